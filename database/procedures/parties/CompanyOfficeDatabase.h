#pragma once
// The reseller's companies and offices: their rows, the company-office links
// and the office's regional stock account. The tables are in PartiesSchema;
// registered from RegisterPartiesDatabase().
void RegisterCompanyOfficeDatabasePart();

// Parts of it, called by RegisterCompanyOfficeDatabasePart.
void RegisterCompaniesProcedures();
void RegisterOfficesProcedures();

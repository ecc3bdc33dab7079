#pragma once
// A dealer customer's own look of its customers' billing documents: one row
// per customer in dbo.BusinessPartnerBillingCustomise (footer logo name, the
// "Powered By" label, the footer logo at the page's bottom).
void RegisterDealerBillingDatabasePart();

// Parts of it, called by RegisterDealerBillingDatabasePart.
void RegisterDealerBillingSchema();
void RegisterDealerBillingProcedures();

#pragma once
// A customer's account transactions: bills of the four kinds with their
// transaction codes, invoice lines, totals, the outstanding balance, the
// bills a payment or an adjustment may take its amounts from, and the
// customer's VAT percentage.
void RegisterBillsDatabasePart();

// Parts of it, called by RegisterBillsDatabasePart.
void RegisterBillsSchema();
void RegisterBillsProcedures();

// Account codes (billing runs) and their groups: get, lists for the pickers
// and reports, the adjustment and payment transaction types.
void RegisterAccountCodesProcedures();

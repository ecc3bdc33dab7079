#pragma once
// Who receives which billing report: one row per person, customer account
// and report type in dbo.BillingReportRecipient, listed by customer (the
// workbench's recipients tree) or by person (the person's subscriptions).
void RegisterBillingReportRecipientsDatabasePart();

// Parts of it, called by RegisterBillingReportRecipientsDatabasePart.
void RegisterBillingReportRecipientsSchema();
void RegisterBillingReportRecipientsProcedures();

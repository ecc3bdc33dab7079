/*
 * Registers the billing recipients part, its schema first, then its procedures.
 */
#include "BillingReportRecipientsDatabase.h"

void RegisterBillingReportRecipientsDatabasePart()
{
    RegisterBillingReportRecipientsSchema();
    RegisterBillingReportRecipientsProcedures();
}

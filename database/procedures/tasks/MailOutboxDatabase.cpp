/*
 * Registers the mail outbox, its schema before its procedures.
 */
#include "MailOutboxDatabase.h"

void RegisterMailOutboxDatabasePart()
{
    RegisterMailOutboxSchema();
    RegisterMailOutboxProcedures();
}

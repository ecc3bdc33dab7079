/*
 * Registers the parts of the customers database in one fixed sequence, with the two shared schemas
 * ahead of the procedures and the other parts.
 */
#include "CustomersDatabase.h"
#include "CustAttachmentsDatabase.h"
#include "CustomerFormDatabase.h"
#include "CustomerFrontDatabase.h"
#include "CustomerPickersDatabase.h"
#include "CustomerRecordDatabase.h"
#include "CustomerSiteTrafficDatabase.h"
#include "MoveCustContactCustomersDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterCustomersDatabase()
{
    // A false result ends the function before anything is registered, which is what makes a second
    // call harmless.
    if (!dbengine::BeginModule(QStringLiteral("customers")))
        return;
    RegisterCustomersSchema();
    RegisterAccountRelationshipsSchema();
    RegisterCustomersProcedures();
    RegisterCustomerPickersDatabasePart();
    RegisterCustomerRecordDatabasePart();
    RegisterCustomerFrontDatabasePart();
    RegisterCustomerSiteTrafficDatabasePart();
    RegisterCustAttachmentsDatabasePart();
    RegisterCustomerFormDatabasePart();
    RegisterMoveCustContactCustomersDatabasePart();
}

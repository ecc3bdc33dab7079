#include "CustomersDatabase.h"
#include "CustomerFrontDatabase.h"
#include "CustomerPickersDatabase.h"
#include "CustomerRecordDatabase.h"
#include "database/engine/EngineApi.h"

void RegisterCustomersDatabase()
{
    if (!dbengine::BeginModule(QStringLiteral("customers")))
        return;
    RegisterCustomersSchema();
    RegisterAccountRelationshipsSchema();
    RegisterCustomersProcedures();
    RegisterCustomerPickersDatabasePart();
    RegisterCustomerRecordDatabasePart();
    RegisterCustomerFrontDatabasePart();
}

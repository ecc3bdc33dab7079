/*
 * Registers the parties subsystem with the database engine. One entry point calls the register
 * function of each part in turn, schema ahead of procedures, so the look-ups, persons and profile
 * data all belong to the module named "parties".
 */
#include "PartiesDatabase.h"
#include "AccountTypesDatabase.h"
#include "CustStatusesDatabase.h"
#include "MasterStatusDatabase.h"
#include "PersonsDatabase.h"
#include "ProfileDataDatabase.h"
#include "TelephonesDatabase.h"
#include "IndustriesDatabase.h"
#include "ClassificationsDatabase.h"
#include "PabxDatabase.h"
#include "CompanyOfficeDatabase.h"
#include "CustGroupsDatabase.h"
#include "GroupingsDatabase.h"
#include "CompanyPickersDatabase.h"
#include "CustPabxDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterPartiesDatabase()
{
    // A false result ends the call before any part registers, which is what makes a repeated call
    // harmless.
    if (!dbengine::BeginModule(QStringLiteral("parties")))
        return;
    RegisterPartiesSchema();
    RegisterPersonsDatabasePart();
    RegisterPartiesProcedures();
    RegisterProfileDataDatabasePart();
    RegisterMasterStatusDatabasePart();
    RegisterCustStatusesDatabasePart();
    RegisterAccountTypesDatabasePart();
    RegisterTelephonesDatabasePart();
    RegisterIndustriesDatabasePart();
    RegisterClassificationsDatabasePart();
    RegisterPabxDatabasePart();
    RegisterCompanyOfficeDatabasePart();
    RegisterCustGroupsDatabasePart();
    RegisterGroupingsDatabasePart();
    RegisterCompanyPickersDatabasePart();
    RegisterCustPabxDatabasePart();
}

// Tables of the service catalogue read by the lookup registry:
//   Country, GroupService (the service groups), Service, PTT, TariffType.
// Later parts of the subsystem add their columns with ALTER TABLE.
#include "database/procedures/catalogue/CatalogueDatabase.h"
#include "dbengine/EngineApi.h"

using namespace dbengine;

// One script creates all five tables, and the other catalogue schema functions register theirs
// under the same module name. The scripts services and tarifftypes alter Service and TariffType,
// so both need this one applied first; a column they add, such as AllowSoftLock, must not also be
// declared here or their ALTER TABLE fails on the duplicate.
void RegisterCatalogueSchema()
{
    const QString module = QStringLiteral("catalogue");
    // GroupID, CountryID and pttId are plain integers without REFERENCES, so the database accepts
    // an id that has no parent row. The flags of Service have no default: a row inserted without
    // isActive holds null, which neither isActive = 1 nor isActive = 0 matches, whereas a group's
    // inbound falls back to 0.
    RegisterSchemaScript(module, QStringLiteral("catalogue"), QStringLiteral(R"(
        CREATE TABLE Country (countryID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL,
            currencyCode NVARCHAR(10), currencyDesc NVARCHAR(50), vatPercent MONEY,
            mainComparativeTelecomSupplier NVARCHAR(50), mainCellularTelecomSupplier NVARCHAR(50));
        CREATE TABLE GroupService (GroupID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL,
            inbound BIT NOT NULL DEFAULT 0, defaultContractLeasCount INT, DefaultAllocateType INT);
        CREATE TABLE Service (serviceID INTEGER PRIMARY KEY, Description NVARCHAR(50) NOT NULL, GroupID INT,
            CompanyID INT, isActive BIT, AutoLineNo BIT, AllowSLA BIT, Billable BIT, BillInArrears BIT, Blocked BIT,
            ProRataItemisedBill BIT, ProRataMinMonthlyCharge BIT, alertableBillingDropMaxPercent INT,
            DefaultContractLeasecount INT, cug BIT, commissionable BIT, NoOfSipTrunc INT, AllocateType INT,
            AutoPassword BIT, PasswordType INT, MinPasswordLength INT, MaxPasswordLength INT,
            SendPasswordEmailAddr NVARCHAR(100));
        CREATE INDEX ixServiceGroup ON dbo.Service (GroupID);
        CREATE TABLE PTT (pttID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL, CountryID INT);
        CREATE TABLE TariffType (tariffTypeID INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL, pttId INT,
            DefaultFactor FLOAT, IsActive BIT, IsDiscountTariff BIT, StdContractMonths INT, PublishToWebsite BIT,
            Prepaid BIT, MaximumDiscount MONEY);
        CREATE INDEX ixTariffTypePtt ON dbo.TariffType (pttId);
    )"));
}

// Tables: the site-information reference lists dbo.TrunkType,
// dbo.CallRoutingType and dbo.PbxOption (the reseller's data), the
// per-customer link tables over them (one row per ticked entry, never two),
// and dbo.CustTrafficFlags (one row per customer). The links go with their
// customer.
#include "database/procedures/customers/CustomerSiteTrafficDatabase.h"
#include "dbengine/EngineApi.h"

// Hands the engine two scripts of the customers module, one for the ticked site lists and one for
// the traffic flags. Both declare foreign keys to Customer, which another script of the same
// module creates, so a customer row has to exist before its ticks or flags are written. Deleting
// that row clears both sets through the cascades.
void RegisterCustomerSiteTrafficSchema()
{
    // The two sides of a link differ on delete: the customer side cascades, while the list side
    // has no delete action, so a list entry still ticked by a customer cannot be removed. The
    // paired key lets customer 7 hold trunk types 1 and 2 but refuses a second (7, 1).
    // CustAvailableTrunkPort and CustScannedTrunk draw on the same TrunkType list, so one type may
    // stand in both.
    dbengine::RegisterSchemaScript(QStringLiteral("customers"), QStringLiteral("site_information"), QStringLiteral(R"(
        CREATE TABLE TrunkType (id INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
        CREATE TABLE CallRoutingType (id INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
        CREATE TABLE PbxOption (id INTEGER PRIMARY KEY, description NVARCHAR(50) NOT NULL);
        CREATE TABLE CustAvailableTrunkPort (
            custID INT NOT NULL REFERENCES Customer (CustID) ON DELETE CASCADE,
            TrunkTypeId INT NOT NULL REFERENCES TrunkType (id),
            PRIMARY KEY (custID, TrunkTypeId));
        CREATE TABLE CustScannedTrunk (
            custID INT NOT NULL REFERENCES Customer (CustID) ON DELETE CASCADE,
            TrunkTypeId INT NOT NULL REFERENCES TrunkType (id),
            PRIMARY KEY (custID, TrunkTypeId));
        CREATE TABLE CustCallRouting (
            custID INT NOT NULL REFERENCES Customer (CustID) ON DELETE CASCADE,
            callRoutingId INT NOT NULL REFERENCES CallRoutingType (id),
            PRIMARY KEY (custID, callRoutingId));
        CREATE TABLE CustPbxOption (
            custID INT NOT NULL REFERENCES Customer (CustID) ON DELETE CASCADE,
            pbxOptionId INT NOT NULL REFERENCES PbxOption (id),
            PRIMARY KEY (custID, pbxOptionId));
    )"));
    // custID is primary key and foreign key at once. An insert naming only custID gives a row of
    // twenty zeros, and an explicit null is refused. A customer may also have no row, which a
    // reader must tell apart from a row of zeros.
    dbengine::RegisterSchemaScript(QStringLiteral("customers"), QStringLiteral("traffic_flags"), QStringLiteral(R"(
        CREATE TABLE CustTrafficFlags (
            custID INTEGER PRIMARY KEY REFERENCES Customer (CustID) ON DELETE CASCADE,
            VoskOutFixedLine BIT NOT NULL DEFAULT 0, VoskOutMobile BIT NOT NULL DEFAULT 0,
            VoskOutInternational BIT NOT NULL DEFAULT 0, VoskOutOther BIT NOT NULL DEFAULT 0,
            VoskOutOverflow BIT NOT NULL DEFAULT 0, VoskInAll BIT NOT NULL DEFAULT 0,
            VoskInPartial BIT NOT NULL DEFAULT 0, VoskInForward BIT NOT NULL DEFAULT 0,
            VoskInCallback BIT NOT NULL DEFAULT 0, VoskInCUG BIT NOT NULL DEFAULT 0,
            ThirdPartyOutFixedLine BIT NOT NULL DEFAULT 0, ThirdPartyOutMobile BIT NOT NULL DEFAULT 0,
            ThirdPartyOutInternational BIT NOT NULL DEFAULT 0, ThirdPartyOutOther BIT NOT NULL DEFAULT 0,
            ThirdPartyOutOverflow BIT NOT NULL DEFAULT 0, ThirdPartyInAll BIT NOT NULL DEFAULT 0,
            ThirdPartyInPartial BIT NOT NULL DEFAULT 0, ThirdPartyInForward BIT NOT NULL DEFAULT 0,
            ThirdPartyInCallback BIT NOT NULL DEFAULT 0, ThirdPartyInCUG BIT NOT NULL DEFAULT 0);
    )"));
}

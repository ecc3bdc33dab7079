// Tables: dbo.Location (a country, a route or another place a call is rated
// by; ParentLocID the place above it), dbo.LocationCode (the dialling
// prefixes of a location, flagged as a country's or a route's code),
// dbo.LocationGroupType (written back by the client's generic save),
// dbo.LocationGroup (the locations gathered under a location, by group type;
// type 2 lists the locations of a route), the rate tables dbo.RateSetType,
// dbo.RateSet and dbo.Rate, and dbo.ContractOutTariffType (the contract
// tariff periods, read here for the viewer's VAT rate).
#include "database/procedures/catalogue/RatingLocationsDatabase.h"
#include "dbengine/EngineApi.h"

void RegisterRatingLocationsSchema()
{
    dbengine::RegisterSchemaScript(QStringLiteral("catalogue"), QStringLiteral("ratinglocations"), QStringLiteral(R"(
        CREATE TABLE Location (LocID INTEGER PRIMARY KEY, Location NVARCHAR(50) NOT NULL, ParentLocID INT);
        CREATE TABLE LocationCode (LocCodeID INTEGER PRIMARY KEY, LocCode NVARCHAR(20) NOT NULL, LocID INT NOT NULL,
            IsCountry BIT NOT NULL DEFAULT 0, IsRoute BIT NOT NULL DEFAULT 0);
        CREATE INDEX ixLocationCodeLoc ON dbo.LocationCode (LocID);
        CREATE TABLE LocationGroupType (ID INTEGER PRIMARY KEY, Description NVARCHAR(50));
        CREATE TABLE LocationGroup (LocGroupID INT NOT NULL, GroupTypeID INT NOT NULL, LocID INT NOT NULL,
            PRIMARY KEY (LocGroupID, GroupTypeID, LocID));
        CREATE TABLE RateSetType (RateSetTypeID INTEGER PRIMARY KEY, TariffTypeID INT NOT NULL, Type NVARCHAR(50),
            Description NVARCHAR(100), Active BIT NOT NULL DEFAULT 1, Discount MONEY, PttID INT,
            RateOption NVARCHAR(50), RateStatusOverride NVARCHAR(50));
        CREATE TABLE RateSet (RateSetID INTEGER PRIMARY KEY, RateSetTypeID INT NOT NULL, Description NVARCHAR(100),
            StartDate DATETIME, EndDate DATETIME, MinimumCharge MONEY, Unit1 INT, Unit2 INT, Rate1 MONEY, Rate2 MONEY,
            TimeGroupTypeID INT, TimeGroupType NVARCHAR(50), AllowRepliesCharge MONEY);
        CREATE TABLE Rate (RateID INTEGER PRIMARY KEY, RateSetID INT NOT NULL, LocIDFrom INT, LocIDTo INT,
            RateBand NVARCHAR(50), Unit1 INT, Unit2 INT, Rate1 MONEY, Rate2 MONEY, RatePerMinExcl FLOAT);
        CREATE TABLE ContractOutTariffType (ID INTEGER PRIMARY KEY, contractID INT, tariffTypeID INT,
            activeDate DATETIME, disconDate DATETIME, discountApplyToItemised BIT, packageDiscount MONEY,
            usageDiscount MONEY, tariffTypeIdAlternate INT, usageDiscountAlternative MONEY,
            channelManagementFeeDiscount MONEY, lastModifiedByContactID INT, lastModifiedDate DATETIME);
        CREATE INDEX ixContractOutTariffTypeContract ON dbo.ContractOutTariffType (contractID);
    )"));
}

// Tables: dbo.ProfBaseDataType (the fixed base types, numbered as the client's
// enumeration), dbo.ProfDataType (user-defined profile fields), dbo.ProfListItem
// (the choices of a list type; an item may hang under another item), and the
// value tables dbo.ProfDataCust and dbo.CustContactProfileData (one filled-in
// field of a customer or of a person).
#include "database/procedures/parties/ProfileDataDatabase.h"
#include "dbengine/EngineApi.h"

// Customers and persons share one set of field definitions: a row in ProfDataCust or
// CustContactProfileData points to its ProfDataType, which in turn points to a base type. The
// value itself is held as text of up to 4000 characters whatever the base type, so code that reads
// it has to look up the type first.
void RegisterProfileDataSchema()
{
    // No reference here cascades, so a field's list items and values have to go before the field
    // itself. CustID and CustContactID carry no REFERENCES clause, and no unique key limits a
    // customer to one value per field, so AllowMultiple = 0 is a rule for the code that writes the
    // values.
    dbengine::RegisterSchemaScript(QStringLiteral("parties"), QStringLiteral("profiledata"), QStringLiteral(R"(
        CREATE TABLE ProfBaseDataType (ProfBaseDataTypeID INTEGER PRIMARY KEY, Name NVARCHAR(50) NOT NULL);
        CREATE TABLE ProfDataType (
            ProfDataTypeID INTEGER PRIMARY KEY,
            Name NVARCHAR(50),
            BaseTypeID INT REFERENCES ProfBaseDataType (ProfBaseDataTypeID),
            AllowMultiple BIT NOT NULL DEFAULT 0,
            AllowNull BIT NOT NULL DEFAULT 0,
            ApplicableCust BIT NOT NULL DEFAULT 0,
            ApplicableContact BIT NOT NULL DEFAULT 0,
            ProfDataTypeGroupID INT);
        CREATE TABLE ProfListItem (
            ProfListItemID INTEGER PRIMARY KEY,
            ProfDataTypeID INT NOT NULL REFERENCES ProfDataType (ProfDataTypeID),
            ParentProfListItemID INT REFERENCES ProfListItem (ProfListItemID),
            Name NVARCHAR(50));
        CREATE INDEX IX_ProfListItem_Type ON ProfListItem (ProfDataTypeID, ParentProfListItemID);
        CREATE TABLE ProfDataCust (
            ProfDataCustID INTEGER PRIMARY KEY,
            CustID INT NOT NULL,
            ProfDataTypeID INT NOT NULL REFERENCES ProfDataType (ProfDataTypeID),
            Value NVARCHAR(4000));
        CREATE INDEX IX_ProfDataCust_Type ON ProfDataCust (ProfDataTypeID);
        CREATE INDEX IX_ProfDataCust_Cust ON ProfDataCust (CustID);
        CREATE TABLE CustContactProfileData (
            ProfDataCustContactID INTEGER PRIMARY KEY,
            CustContactID INT NOT NULL,
            ProfDataTypeID INT NOT NULL REFERENCES ProfDataType (ProfDataTypeID),
            Value NVARCHAR(4000));
        CREATE INDEX IX_CustContactProfileData_Type ON CustContactProfileData (ProfDataTypeID);
    )"));
}

void RegisterProfileDataSeed()
{
    // The IDs are written out because BaseTypeID stores them: a field saved with 6 is a list, and
    // renumbering would change its meaning. 0 is a real row, distinct from a NULL BaseTypeID.
    dbengine::RegisterSeedScript(QStringLiteral("parties"), QStringLiteral("profiledata"), QStringLiteral(R"(
        INSERT INTO dbo.ProfBaseDataType (ProfBaseDataTypeID, Name) VALUES
            (0, N'None'), (1, N'Logical'), (2, N'Number'), (3, N'Text'), (4, N'Date'),
            (5, N'Recurring Date'), (6, N'List'), (7, N'Name and E-mail');
    )"));
}

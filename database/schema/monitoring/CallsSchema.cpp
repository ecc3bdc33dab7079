// Tables of the calls data (docs/CALLS.md describes them):
//   CdrRaw          CDRs as received, per inbound service and import file
//   Calls           calls as rated (or waiting): line, account code, call type,
//                   route, usage, supplier, customer and comparison cost, state
//   Calls_writtenOff_or_invalid
//                   calls taken out of billing, with reason, origin, archive and
//                   recovery marks; the same columns as Calls, then their own
//   CdrImportStat   received usage per inbound service, call day and receiving day
//   InServiceCdrDay a call day's completeness per inbound service
//   InServiceCdrImportSetting
//                   the import thresholds and supplier contacts of an inbound service
#include "database/procedures/monitoring/CallsDatabase.h"
#include "dbengine/EngineApi.h"

QString CallsColumnList()
{
    return QStringLiteral(
        "CallsID, CdrID, InServiceID, CompanyID, OfficeID, LineID, CustID, AccID, LineNo, IMSI, CallFrom, CallTo, "
        "CallDateTime, ReceivedDate, CallTypeID, LocID, Place, LocationFrom, Duration, Minutes, KiloBytes, SmsParts, "
        "Rands, Channels, Other, Units, SupplierCost, CustomerCost, ComparisonCost, TariffTypeID, RateStatus, FromRawCdr, "
        "LateDone");
}

namespace {

// The columns a call keeps wherever it lies.
QString CallColumnsDdl()
{
    return QStringLiteral(
        "CallsID INTEGER PRIMARY KEY, CdrID INT, InServiceID INT NOT NULL, CompanyID INT, OfficeID INT, LineID INT, "
        "CustID INT, AccID INT, LineNo NVARCHAR(20), IMSI NVARCHAR(15), CallFrom NVARCHAR(50), CallTo NVARCHAR(50), "
        "CallDateTime DATETIME NOT NULL, ReceivedDate DATETIME, CallTypeID INT, LocID INT, Place NVARCHAR(50), "
        "LocationFrom NVARCHAR(50), Duration INT NOT NULL DEFAULT 0, Minutes FLOAT NOT NULL DEFAULT 0, "
        "KiloBytes FLOAT NOT NULL DEFAULT 0, SmsParts FLOAT NOT NULL DEFAULT 0, Rands FLOAT NOT NULL DEFAULT 0, "
        "Channels FLOAT NOT NULL DEFAULT 0, Other FLOAT NOT NULL DEFAULT 0, Units FLOAT, SupplierCost MONEY, "
        "CustomerCost MONEY, ComparisonCost MONEY, TariffTypeID INT, RateStatus TINYINT NOT NULL, "
        "FromRawCdr BIT NOT NULL DEFAULT 0, LateDone BIT NOT NULL DEFAULT 0");
}

} // namespace

void RegisterCallsSchema()
{
    const QString module = QStringLiteral("monitoring");
    dbengine::RegisterSchemaScript(module, QStringLiteral("calls"), QStringLiteral(R"(
        CREATE TABLE CdrRaw (CdrID INTEGER PRIMARY KEY, InServiceID INT NOT NULL, ReceivedDate DATETIME NOT NULL,
            FileName NVARCHAR(200), LineNo NVARCHAR(20), IMSI NVARCHAR(15), CallFrom NVARCHAR(50), CallTo NVARCHAR(50),
            CallDateTime DATETIME NOT NULL, Duration INT NOT NULL DEFAULT 0, KiloBytes FLOAT NOT NULL DEFAULT 0,
            SmsParts FLOAT NOT NULL DEFAULT 0, SupplierCost MONEY);
        CREATE INDEX ixCdrRawService ON dbo.CdrRaw (InServiceID, ReceivedDate);
        CREATE TABLE Calls (%1);
        CREATE INDEX ixCallsOrphaned ON dbo.Calls (CompanyID, OfficeID, InServiceID, LineNo, IMSI, CallFrom, FromRawCdr,
            CallDateTime, Minutes, KiloBytes, SmsParts, Rands, Channels, Other, SupplierCost) WHERE RateStatus = 4;
        CREATE INDEX ixCallsOrphanLine ON dbo.Calls (InServiceID, LineNo, CallDateTime) WHERE RateStatus = 4;
        CREATE INDEX ixCallsState ON dbo.Calls (RateStatus, CompanyID, InServiceID);
        CREATE INDEX ixCallsLine ON dbo.Calls (LineID, CallDateTime);
        CREATE INDEX ixCallsCust ON dbo.Calls (CustID, AccID, CallDateTime);
        CREATE INDEX ixCallsServiceDate ON dbo.Calls (InServiceID, CallDateTime);
        CREATE INDEX ixCallsReceived ON dbo.Calls (ReceivedDate) WHERE LateDone = 0;
        CREATE TABLE Calls_writtenOff_or_invalid (%1, WriteOffDT DATETIME NOT NULL, WriteOffReason NVARCHAR(100),
            WriteOffFrom NVARCHAR(100), WrittenOffByContactID INT, Invalid BIT NOT NULL DEFAULT 0,
            Archived BIT NOT NULL DEFAULT 0, Recovered BIT NOT NULL DEFAULT 0);
        CREATE INDEX ixCallsWrittenOffService ON dbo.Calls_writtenOff_or_invalid (InServiceID, Archived, CallDateTime);
        CREATE INDEX ixCallsWrittenOffCust ON dbo.Calls_writtenOff_or_invalid (CustID);
        CREATE TABLE CdrImportStat (InServiceID INT NOT NULL, CallDate DATETIME NOT NULL, ReceivedDate DATETIME NOT NULL,
            NoCalls INT NOT NULL DEFAULT 0, UsageMinutes FLOAT NOT NULL DEFAULT 0, RatedCalls INT NOT NULL DEFAULT 0,
            PendingCalls INT NOT NULL DEFAULT 0, InboundCost MONEY, PRIMARY KEY (InServiceID, CallDate, ReceivedDate));
        CREATE TABLE InServiceCdrDay (InServiceID INT NOT NULL, CallDate DATETIME NOT NULL, Complete BIT,
            CompleteDT DATETIME, Reason NVARCHAR(100), PRIMARY KEY (InServiceID, CallDate));
        CREATE TABLE InServiceCdrImportSetting (InServiceID INTEGER PRIMARY KEY, ServiceIncompleteDropPercent TINYINT,
            ContractAlertableDropPercent TINYINT, AcceptableTimeLagDays INT, EnableSupplierAlerts BIT,
            ProviderName NVARCHAR(50), ProviderEmail NVARCHAR(1000), CCEmail NVARCHAR(1000), BCCEmail NVARCHAR(1000));
    )").arg(CallColumnsDdl()));
}

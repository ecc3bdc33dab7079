#include "CallsFixture.h"
#include "platform/data/Connection.h"

#include <QStringList>

namespace orvotest {

namespace {

constexpr int InboundGroup = 9001, OutboundGroup = 9002;

// The connection binds named markers: each "?" becomes :p1, :p2, ...
QString Named(const QString& Sql)
{
    QString out;
    int n = 0;
    for (QChar ch : Sql)
        out += ch == QLatin1Char('?') ? QStringLiteral(":p%1").arg(++n) : QString(ch);
    return out;
}

struct TNamedSql {
    db::Connection& Db;
    qint64 ExecSQL(const QString& Sql, const QVariantList& Values = {}) { return Db.ExecSQL(Named(Sql), Values); }
    QVariant ExecSQLScalar(const QString& Sql, const QVariantList& Values = {}) { return Db.ExecSQLScalar(Named(Sql), Values); }
};

} // namespace

CallsFixture::Made CallsFixture::Make(const CallsPlan& Plan)
{
    FPlan = Plan;
    FMade = {};
    TNamedSql db{FDb};
    db.ExecSQL(QStringLiteral("insert or ignore into dbo.GroupService (GroupID, description, inbound) values (?, 'Supplier lines', 1), "
                              "(?, 'Customer lines', 0)"),
               {InboundGroup, OutboundGroup});
    int lineSerial = 0;
    for (int k = 0; k < Plan.Companies; ++k) {
        const int id = Plan.FirstID + k;
        const QString n = QString::number(k + 1);
        db.ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName) values (?, ?)"), {id, QStringLiteral("Company ") + n});
        db.ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (?, ?)"), {id, QStringLiteral("Office ") + n});
        db.ExecSQL(QStringLiteral("insert into dbo.CompanyOffice (companyID, officeID) values (?, ?)"), {id, id});
        db.ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (?, ?, ?, ?, 1)"),
                   {id, QStringLiteral("Supplier ") + n, InboundGroup, id});
        const int out = id + 5000;
        db.ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (?, ?, ?, ?, 1)"),
                   {out, QStringLiteral("Cellular ") + n, OutboundGroup, id});
        FMade.CompanyIDs.push_back(id);
        FMade.OfficeIDs.push_back(id);
        FMade.InServiceIDs.push_back(id);
        FMade.OutServiceIDs.push_back(out);
        const auto customer = [&](int CustID) {
            db.ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID) values (?, ?, ?, ?, ?)"),
                       {CustID, QStringLiteral("Customer %1").arg(CustID), QStringLiteral("AC%1").arg(CustID), id, id});
            FMade.CustIDs.push_back(CustID);
            return CustID;
        };
        const auto lease = [&](int LineID, int CustID, const QString& From, const QVariant& To) {
            db.ExecSQL(QStringLiteral("insert into dbo.Contract (CustID, OutServiceID, ActiveDate, DisconDate) values (?, ?, ?, ?)"),
                       {CustID, out, From, To});
            const QVariant contract = db.ExecSQLScalar(QStringLiteral("select max(ContractID) from dbo.Contract"));
            db.ExecSQL(QStringLiteral("insert into dbo.ContractLease (ContractID, ActiveDate, DisconDate, LineID) values (?, ?, ?, ?)"),
                       {contract, From, To, LineID});
        };
        for (int l = 0; l < Plan.LinesPerOffice; ++l) {
            FixtureLine line;
            ++lineSerial;
            line.LineNo = QStringLiteral("08%1").arg(lineSerial, 8, 10, QLatin1Char('0'));
            line.IMSI = QStringLiteral("65510%1").arg(lineSerial, 10, 10, QLatin1Char('0'));
            line.CompanyID = id;
            line.OfficeID = id;
            line.InServiceID = id;
            line.OutServiceID = out;
            db.ExecSQL(QStringLiteral("insert into dbo.Line (ServiceID, LineNo, TriggerNo, NormalisedTriggerNo) values (?, ?, ?, ?)"),
                       {out, line.LineNo, line.LineNo, QStringLiteral("27") + line.LineNo.mid(1)});
            line.LineID = db.ExecSQLScalar(QStringLiteral("select max(LineID) from dbo.Line")).toInt();
            const int custBase = id * 1000 + l * 2 + 1;
            switch (l % 3) {
            case 0:
                line.CurrentCustID = customer(custBase);
                lease(line.LineID, line.CurrentCustID, QStringLiteral("2020-01-01T00:00:00.000"), {});
                break;
            case 1:
                line.BeforeCustID = customer(custBase);
                lease(line.LineID, line.BeforeCustID, QStringLiteral("2020-01-01T00:00:00.000"), QStringLiteral("2026-10-01T00:00:00.000"));
                line.AfterCustID = customer(custBase + 1);
                lease(line.LineID, line.AfterCustID, QStringLiteral("2027-01-01T00:00:00.000"), {});
                break;
            default:
                break;
            }
            FMade.Lines.push_back(line);
        }
    }
    return FMade;
}

void CallsFixture::AddCalls(int N, CallState State)
{
    if (N <= 0 || FMade.Lines.empty())
        return;
    QStringList lines;
    for (std::size_t i = 0; i < FMade.Lines.size(); ++i) {
        const FixtureLine& l = FMade.Lines[i];
        const int holder = l.CurrentCustID ? l.CurrentCustID : 0;
        lines << QStringLiteral("(%1, '%2', '%3', %4, %5, %6, %7, %8)")
                     .arg(i)
                     .arg(l.LineNo, l.IMSI)
                     .arg(l.InServiceID)
                     .arg(l.CompanyID)
                     .arg(l.OfficeID)
                     .arg(State == CallState::Orphaned || !holder ? QStringLiteral("null") : QString::number(l.LineID))
                     .arg(State == CallState::Orphaned || !holder ? QStringLiteral("null") : QString::number(holder));
    }
    const bool written = State == CallState::WrittenOff || State == CallState::Archived;
    const int status = State == CallState::Late || written ? 1 : int(State);
    const QString table = written ? QStringLiteral("Calls_writtenOff_or_invalid") : QStringLiteral("Calls");
    const QString extraColumns = written ? QStringLiteral(", WriteOffDT, WriteOffReason, WriteOffFrom, Archived") : QString();
    const QString extraValues =
        written ? QStringLiteral(", '2026-12-01T00:00:00.000', 'Fixture write-off', 'Fixture', %1").arg(State == CallState::Archived ? 1 : 0)
                : QString();
    // Late calls were received a month after they were made.
    const QString received = State == CallState::Late ? QStringLiteral("'+35 days'") : QStringLiteral("'+1 days'");
    const qint64 firstID = FDb.ExecSQLScalar(QStringLiteral("select coalesce(max(CallsID), 0) from (select CallsID from dbo.Calls "
                                                             "union all select CallsID from dbo.Calls_writtenOff_or_invalid)"))
                               .toLongLong();
    FDb.ExecSQL(QStringLiteral(
                    "with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < %1), "
                    "fl(ix, LineNo, IMSI, InServiceID, CompanyID, OfficeID, LineID, CustID) as (values %2), "
                    "c as (select n.i, fl.*, strftime('%Y-%m-%dT%H:%M:%S.000', '%3', '+' || ((n.i * 37) %% 2592000) || ' seconds') as At "
                    "from n join fl on fl.ix = n.i %% %4) "
                    "insert into dbo.%5 (CallsID, InServiceID, CompanyID, OfficeID, LineID, CustID, LineNo, IMSI, CallFrom, CallTo, "
                    "CallDateTime, ReceivedDate, Duration, Minutes, KiloBytes, SmsParts, Rands, Channels, Other, Units, SupplierCost, "
                    "CustomerCost, ComparisonCost, RateStatus, FromRawCdr%6) "
                    "select %7 + i + 1, InServiceID, CompanyID, OfficeID, LineID, CustID, LineNo, IMSI, LineNo, "
                    "'011' || substr('0000000' || (i %% 9999991), -7), At, strftime('%Y-%m-%dT%H:%M:%S.000', At, %8), "
                    "case when i %% 3 = 0 then (i %% 600) + 1 else 0 end, "
                    "case when i %% 3 = 0 then ((i %% 600) + 1) / 60.0 else 0 end, case when i %% 3 = 1 then (i %% 1000) / 4.0 else 0 end, "
                    "case when i %% 3 = 2 then (i %% 4) + 1 else 0 end, 0, 0, 0, 1, (i %% 500) / 100.0, (i %% 500) / 80.0, "
                    "(i %% 500) / 90.0, %9, case when i %% 7 = 0 then 1 else 0 end%10 from c")
                    .arg(N)
                    .arg(lines.join(QStringLiteral(", ")), FPlan.CallsFrom)
                    .arg(FMade.Lines.size())
                    .arg(table, extraColumns)
                    .arg(firstID)
                    .arg(received)
                    .arg(status)
                    .arg(extraValues)
                    .replace(QStringLiteral("%%"), QStringLiteral("%")));
}

const FixtureLine* CallsFixture::Line(const QString& LineNo) const
{
    for (const FixtureLine& l : FMade.Lines)
        if (l.LineNo == LineNo)
            return &l;
    return nullptr;
}

int CallsFixture::AddCall(const FixtureCall& Call)
{
    const FixtureLine* line = Line(Call.LineNo);
    const auto pick = [](int Own, int FromLine) { return Own ? QVariant(Own) : FromLine ? QVariant(FromLine) : QVariant(); };
    const bool orphan = Call.State == CallState::Orphaned;
    const QVariant company = pick(Call.CompanyID, line ? line->CompanyID : 0);
    const QVariant office = pick(Call.OfficeID, line ? line->OfficeID : 0);
    const QVariant service = pick(Call.InServiceID, line ? line->InServiceID : 0);
    const QVariant lineID = orphan ? QVariant() : pick(Call.LineID, line ? line->LineID : 0);
    const QVariant cust = orphan ? QVariant() : pick(Call.CustID, line ? line->CurrentCustID : 0);
    const QString imsi = !Call.IMSI.isEmpty() ? Call.IMSI : line ? line->IMSI : QString();
    const QString from = !Call.CallFrom.isEmpty() ? Call.CallFrom : Call.LineNo;
    const int status = Call.State == CallState::Late || Call.State == CallState::WrittenOff || Call.State == CallState::Archived
                           ? 1
                           : int(Call.State);
    const qint64 id = FDb.ExecSQLScalar(QStringLiteral("select coalesce(max(CallsID), 0) + 1 from (select CallsID from dbo.Calls "
                                                        "union all select CallsID from dbo.Calls_writtenOff_or_invalid)"))
                          .toLongLong();
    FDb.ExecSQL(QStringLiteral("insert into dbo.Calls (CallsID, InServiceID, CompanyID, OfficeID, LineID, CustID, LineNo, IMSI, CallFrom, "
                               "CallTo, CallDateTime, ReceivedDate, Duration, Minutes, KiloBytes, SmsParts, Rands, Channels, Other, Units, "
                               "SupplierCost, CustomerCost, RateStatus, FromRawCdr) values (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, "
                               ":p10, :p11, :p12, :p13, :p14, :p15, :p16, :p17, :p18, :p19, 1, :p20, :p21, :p22, :p23)"),
                {id, service, company, office, lineID, cust, Call.LineNo, imsi.isEmpty() ? QVariant() : QVariant(imsi), from, Call.CallTo,
                 Call.CallDateTime, Call.CallDateTime, int(Call.Minutes * 60), Call.Minutes, Call.KiloBytes, Call.SmsParts, Call.Rands, Call.Channels,
                 Call.Other, Call.SupplierCost, Call.CustomerCost, status, Call.FromRawCdr ? 1 : 0});
    if (Call.State == CallState::WrittenOff || Call.State == CallState::Archived) {
        FDb.ExecSQL(QStringLiteral("insert into dbo.Calls_writtenOff_or_invalid select *, '2026-12-01T00:00:00.000', 'Fixture write-off', "
                                   "'Fixture', null, 0, :p1, 0 from dbo.Calls where CallsID = :p2"),
                    {Call.State == CallState::Archived ? 1 : 0, id});
        FDb.ExecSQL(QStringLiteral("delete from dbo.Calls where CallsID = :p1"), {id});
    }
    return int(id);
}

void CallsFixture::ActAs(int ContactID, std::initializer_list<int> Rights)
{
    TNamedSql db{FDb};
    db.ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = ?"), {ContactID});
    const int group = 9000 + ContactID;
    db.ExecSQL(QStringLiteral("insert or ignore into dbo.GroupContactControl (GroupID, Description) values (?, 'Calls consoles')"), {group});
    db.ExecSQL(QStringLiteral("insert or ignore into dbo.GroupContactControlContact (GroupID, ContactID) values (?, ?)"), {group, ContactID});
    for (int right : Rights) {
        db.ExecSQL(QStringLiteral("insert or ignore into dbo.ViewPermission (ViewPermissionID, Description) values (?, 'Right')"), {right});
        db.ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (?, ?)"), {group, right});
    }
}

} // namespace orvotest

/*
 * Fills the database with companies, offices, services, lines and customers, and then with calls
 * on those lines. Make() writes the base data and keeps its IDs in FMade, from which AddCalls()
 * and Line() work, so it comes before them. AddCall() writes a single call in detail and takes
 * from the line whatever the caller leaves out. ActAs() stands apart: it names the acting contact
 * and gives him rights.
 */
#include "CallsFixture.h"
#include "platform/data/Connection.h"
#include "sample/un_SampleCalls.h"
#include "sample/un_SampleRows.h"

#include <QStringList>

namespace orvotest {

namespace {

// Fixed IDs, so that every company's services can refer to the same two groups.
constexpr int InboundGroup = 9001, OutboundGroup = 9002;

using TNamedSql = orvosample::TSampleSql;

} // namespace

CallsFixture::Made CallsFixture::Make(const CallsPlan& Plan)
{
    FPlan = Plan;
    // Forgets the IDs of an earlier call, but the rows written then stay in the database. A second
    // plan in the same database needs a FirstID clear of the first.
    FMade = {};
    TNamedSql db{FDb};
    // The groups are shared by all companies and may be there from an earlier call, hence the
    // ignore.
    db.ExecSQL(QStringLiteral("insert or ignore into dbo.GroupService (GroupID, description, inbound) values (?, 'Supplier lines', 1), "
                              "(?, 'Customer lines', 0)"),
               {InboundGroup, OutboundGroup});
    int lineSerial = 0;
    for (int k = 0; k < Plan.Companies; ++k) {
        // One number serves as company, office and inbound service: with FirstID 100 the third
        // company (k = 2) is 102 in all three tables.
        const int id = Plan.FirstID + k;
        const QString n = QString::number(k + 1);
        db.ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName) values (?, ?)"), {id, QStringLiteral("Company ") + n});
        db.ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (?, ?)"), {id, QStringLiteral("Office ") + n});
        db.ExecSQL(QStringLiteral("insert into dbo.CompanyOffice (companyID, officeID) values (?, ?)"), {id, id});
        db.ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (?, ?, ?, ?, 1)"),
                   {id, QStringLiteral("Supplier ") + n, InboundGroup, id});
        // Both kinds of service share one table, so the outbound one is moved up by 5000: 102 gets
        // 5102. Plans of up to 5000 companies keep the two ranges apart.
        const int out = id + 5000;
        db.ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (?, ?, ?, ?, 1)"),
                   {out, QStringLiteral("Cellular ") + n, OutboundGroup, id});
        db.ExecSQL(QStringLiteral("insert into dbo.LinkService (INServiceID, OUTServiceID) values (?, ?)"), {id, out});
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
        // Gives a customer the line for a period, as a contract plus a lease with the same dates.
        // A null end date leaves the period open.
        const auto lease = [&](int LineID, int CustID, const QString& From, const QVariant& To) {
            db.ExecSQL(QStringLiteral("insert into dbo.Contract (CustID, OutServiceID, ActiveDate, DisconDate) values (?, ?, ?, ?)"),
                       {CustID, out, From, To});
            // The contract just inserted is found as the highest ID, which holds as long as IDs
            // rise and nothing else inserts in between.
            const QVariant contract = db.ExecSQLScalar(QStringLiteral("select max(ContractID) from dbo.Contract"));
            db.ExecSQL(QStringLiteral("insert into dbo.ContractLease (ContractID, ActiveDate, DisconDate, LineID) values (?, ?, ?, ?)"),
                       {contract, From, To, LineID});
        };
        for (int l = 0; l < Plan.LinesPerOffice; ++l) {
            FixtureLine line;
            ++lineSerial;
            // Padded with zeros to eight digits, so serial 7 gives 0800000007. The serial runs on
            // across companies, which keeps numbers distinct within one plan, and starts again
            // with the next Make().
            line.LineNo = QStringLiteral("08%1").arg(lineSerial, 8, 10, QLatin1Char('0'));
            line.IMSI = QStringLiteral("65510%1").arg(lineSerial, 10, 10, QLatin1Char('0'));
            line.CompanyID = id;
            line.OfficeID = id;
            line.InServiceID = id;
            line.OutServiceID = out;
            // The normalised number swaps the leading 0 for 27: 0800000007 becomes 27800000007.
            db.ExecSQL(QStringLiteral("insert into dbo.Line (ServiceID, LineNo, TriggerNo, NormalisedTriggerNo) values (?, ?, ?, ?)"),
                       {id, line.LineNo, line.LineNo, QStringLiteral("27") + line.LineNo.mid(1)});
            line.LineID = db.ExecSQLScalar(QStringLiteral("select max(LineID) from dbo.Line")).toInt();
            // Reserves two customer numbers per line: company 102 with l = 4 gives 102009 and
            // 102010, and the next line starts at 102011. Up to 500 lines per office stay clear of
            // the next company's numbers.
            const int custBase = id * 1000 + l * 2 + 1;
            // Lines take turns in three histories: held now, held by one customer until October
            // 2026 and by another from January 2027, or never held. Five lines give two of the
            // first kind, two of the second and one of the third.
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

// Writes calls over the lines of the last Make(), in the state asked for. Late and written-off
// calls count as rated, and the difference lies in the received date or the write-off details.
void CallsFixture::AddCalls(int N, CallState State)
{
    std::vector<orvosample::TSampleCallLine> lines;
    for (const FixtureLine& l : FMade.Lines) {
        // An orphan, or a call on a line nobody holds now, is tied to no line or customer.
        const bool tied = State != CallState::Orphaned && l.CurrentCustID;
        lines.push_back({.LineNo = l.LineNo, .IMSI = l.IMSI, .InServiceID = l.InServiceID, .CompanyID = l.CompanyID,
                         .OfficeID = l.OfficeID, .LineID = tied ? QVariant(l.LineID) : QVariant(),
                         .CustID = tied ? QVariant(l.CurrentCustID) : QVariant()});
    }
    // An archived call is a written-off call with one more mark, so both states share the
    // write-off fields.
    const bool written = State == CallState::WrittenOff || State == CallState::Archived;
    orvosample::AddSampleCalls(FDb, lines,
                               {.Count = N,
                                .RateStatus = State == CallState::Late || written ? orvosample::RatedStatus : int(State),
                                .From = FPlan.CallsFrom,
                                .ReceivedAfterDays = State == CallState::Late ? 35 : 1,
                                .WrittenOff = written,
                                .Archived = State == CallState::Archived,
                                .WriteOffDT = QStringLiteral("2026-12-01T00:00:00.000"),
                                .WriteOffReason = QStringLiteral("Fixture write-off"),
                                .WriteOffFrom = QStringLiteral("Fixture")});
}

// The pointer leads into FMade, so it is good until the next Make(). An unknown number gives null,
// which AddCall() accepts.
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
    // The caller's own value wins, then the line's, and otherwise the column is null. Zero counts
    // as not given: CompanyID 0 on a line of company 102 stores 102.
    const auto pick = [](int Own, int FromLine) { return Own ? QVariant(Own) : FromLine ? QVariant(FromLine) : QVariant(); };
    const bool orphan = Call.State == CallState::Orphaned;
    const QVariant company = pick(Call.CompanyID, line ? line->CompanyID : 0);
    const QVariant office = pick(Call.OfficeID, line ? line->OfficeID : 0);
    const QVariant service = pick(Call.InServiceID, line ? line->InServiceID : 0);
    // An orphan stays without line and customer even if the caller names them, while company,
    // office and service are still filled in.
    const QVariant lineID = orphan ? QVariant() : pick(Call.LineID, line ? line->LineID : 0);
    const QVariant cust = orphan ? QVariant() : pick(Call.CustID, line ? line->CurrentCustID : 0);
    const QString imsi = !Call.IMSI.isEmpty() ? Call.IMSI : line ? line->IMSI : QString();
    const QString from = !Call.CallFrom.isEmpty() ? Call.CallFrom : Call.LineNo;
    // These states have no rating status of their own and are stored as 1; the others store their
    // enum value.
    const int status = Call.State == CallState::Late || Call.State == CallState::WrittenOff || Call.State == CallState::Archived
                           ? 1
                           : int(Call.State);
    // Written-off calls leave the first table, so the highest ID is sought in both; otherwise a
    // moved call's number could be used again. With no calls at all the first ID is 1.
    const qint64 id = FDb.ExecSQLScalar(QStringLiteral("select coalesce(max(CallsID), 0) + 1 from (select CallsID from dbo.Calls "
                                                        "union all select CallsID from dbo.Calls_writtenOff_or_invalid)"))
                          .toLongLong();
    // The call's date also serves as its received date. Duration is in whole seconds, so 1.5
    // minutes become 90. Units is the literal 1 in the middle of the list, so later placeholders
    // do not line up with their column's position.
    FDb.ExecSQL(QStringLiteral("insert into dbo.Calls (CallsID, InServiceID, CompanyID, OfficeID, LineID, CustID, LineNo, IMSI, CallFrom, "
                               "CallTo, CallDateTime, ReceivedDate, Duration, Minutes, KiloBytes, SmsParts, Rands, Channels, Other, Units, "
                               "SupplierCost, CustomerCost, RateStatus, FromRawCdr) values (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, "
                               ":p10, :p11, :p12, :p13, :p14, :p15, :p16, :p17, :p18, :p19, 1, :p20, :p21, :p22, :p23)"),
                {id, service, company, office, lineID, cust, Call.LineNo, imsi.isEmpty() ? QVariant() : QVariant(imsi), from, Call.CallTo,
                 Call.CallDateTime, Call.CallDateTime, int(Call.Minutes * 60), Call.Minutes, Call.KiloBytes, Call.SmsParts, Call.Rands, Call.Channels,
                 Call.Other, Call.SupplierCost, Call.CustomerCost, status, Call.FromRawCdr ? 1 : 0});
    if (Call.State == CallState::WrittenOff || Call.State == CallState::Archived) {
        // A written-off call is first stored like any other and then moved. The star copies the
        // columns by position, so the target table must begin with those of dbo.Calls in the same
        // order, followed by the seven values given here.
        FDb.ExecSQL(QStringLiteral("insert into dbo.Calls_writtenOff_or_invalid select *, '2026-12-01T00:00:00.000', 'Fixture write-off', "
                                   "'Fixture', null, 0, :p1, 0 from dbo.Calls where CallsID = :p2"),
                    {Call.State == CallState::Archived ? 1 : 0, id});
        // Deleted after the copy, which reads its row from this table.
        FDb.ExecSQL(QStringLiteral("delete from dbo.Calls where CallsID = :p1"), {id});
    }
    return int(id);
}

void CallsFixture::ActAs(int ContactID, std::initializer_list<int> Rights)
{
    TNamedSql db{FDb};
    db.ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = ?"), {ContactID});
    // Each contact gets a group of his own, such as 9010 for contact 10, so rights given to one do
    // not reach another.
    const int group = 9000 + ContactID;
    // Group and membership may exist from an earlier call for the same contact, which then just
    // adds further rights.
    db.ExecSQL(QStringLiteral("insert or ignore into dbo.GroupContactControl (GroupID, Description) values (?, 'Calls consoles')"), {group});
    db.ExecSQL(QStringLiteral("insert or ignore into dbo.GroupContactControlContact (GroupID, ContactID) values (?, ?)"), {group, ContactID});
    for (int right : Rights) {
        // The right itself is created if it is missing, before the group is linked to it.
        db.ExecSQL(QStringLiteral("insert or ignore into dbo.ViewPermission (ViewPermissionID, Description) values (?, 'Right')"), {right});
        db.ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (?, ?)"), {group, right});
    }
}

} // namespace orvotest

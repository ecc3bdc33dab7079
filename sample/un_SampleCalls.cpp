/*
 * Builds the calls as SQL text and lets SQLite generate the rows. The lines and destinations
 * become inline tables numbered from 0, a recursive counter supplies i, and joins on remainders
 * pick the line and destination of each call. Values go in as literals made by the small helpers,
 * since no parameters are bound. The highest CallsID is read by a separate query before the insert
 * and no transaction is opened here, so nothing else may add calls between the two.
 */
#include "un_SampleCalls.h"
#include "platform/data/Connection.h"
#include <QStringList>

namespace orvosample {

namespace {

// Unlike SqlID, this keeps a valid 0 as 0; only an invalid or null variant becomes null. Text that
// is not a number would come out as 0.
QString SqlValue(const QVariant& V)
{
    return V.isValid() && !V.isNull() ? QString::number(V.toLongLong()) : QStringLiteral("null");
}

QString SqlID(int ID)
{
    return ID > 0 ? QString::number(ID) : QStringLiteral("null");
}

// Doubles each quote so the text cannot end its literal early: O'Hara becomes 'O''Hara'. An empty
// or null string gives '', not null.
QString SqlText(const QString& S)
{
    return QLatin1Char('\'') + QString(S).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

void AddSampleCalls(db::Connection& Db, const std::vector<TSampleCallLine>& Lines, const TSampleCallsPlan& Plan)
{
    // The recursive counter yields its row 0 before testing Count, so a count of 0 would still
    // insert one call; without lines the values list would be empty, which is not valid SQL.
    if (Plan.Count <= 0 || Lines.empty())
        return;
    QStringList lines;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        const TSampleCallLine& l = Lines[i];
        // The field order must match the fl(...) column list of the insert; i becomes ix, the join
        // key.
        lines << QStringLiteral("(%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                     .arg(i)
                     .arg(SqlText(l.LineNo), SqlText(l.IMSI))
                     .arg(l.InServiceID)
                     .arg(l.CompanyID)
                     .arg(l.OfficeID)
                     .arg(SqlValue(l.LineID), SqlValue(l.CustID), SqlValue(l.AccID));
    }
    const QString table = Plan.WrittenOff ? QStringLiteral("Calls_writtenOff_or_invalid") : QStringLiteral("Calls");
    const QString extraColumns = Plan.WrittenOff ? QStringLiteral(", WriteOffDT, WriteOffReason, WriteOffFrom, Archived") : QString();
    // Starts with a comma and follows the order of extraColumns, so both can be appended to the
    // same insert or left empty together.
    const QString extraValues = Plan.WrittenOff
                                    ? QStringLiteral(", %1, %2, %3, %4")
                                          .arg(SqlText(Plan.WriteOffDT), SqlText(Plan.WriteOffReason), SqlText(Plan.WriteOffFrom))
                                          .arg(Plan.Archived ? 1 : 0)
                                    : QString();
    QStringList destinations;
    for (std::size_t i = 0; i < Plan.Destinations.size(); ++i) {
        const TSampleDestination& d = Plan.Destinations[i];
        destinations << QStringLiteral("(%1, %2, %3, %4)").arg(i).arg(SqlID(d.LocID), SqlText(d.Place), SqlText(d.Code));
    }
    // The join needs at least one row: with this one, every remainder is 0 and each call matches
    // it.
    if (destinations.isEmpty())
        destinations << QStringLiteral("(0, null, null, '011')");
    const QString received = QStringLiteral("'+%1 days'").arg(Plan.ReceivedAfterDays);
    // The IDs go on from the highest of both tables: a call keeps its ID wherever it lies.
    const qint64 firstID = Db.ExecSQLScalar(QStringLiteral("select coalesce(max(CallsID), 0) from (select CallsID from dbo.Calls "
                                                           "union all select CallsID from dbo.Calls_writtenOff_or_invalid)"))
                               .toLongLong();
    // Time and kind follow i, while number, usage, costs and destination follow v = i +
    // FirstValue. With two lines, calls 0 and 1 are voice, 2 and 3 data, 4 and 5 SMS. At the
    // default step and span, call 70055 wraps round to 35 seconds after From; SpanSeconds must be
    // above 0, as SQLite gives null for a remainder by zero. For v = 42 a voice call lasts 43
    // seconds and its number ends in 0000042. The %% replacement comes last because the inserted
    // kind expression carries %% too.
    Db.ExecSQL(QStringLiteral(
                   "with recursive n(i) as (select 0 union all select i + 1 from n where i + 1 < %1), "
                   "fl(ix, LineNo, IMSI, InServiceID, CompanyID, OfficeID, LineID, CustID, AccID) as (values %2), "
                   "d(dx, LocID, Place, Code) as (values %18), "
                   "c as (select n.i, n.i + %17 as v, fl.*, d.*, strftime('%Y-%m-%dT%H:%M:%S.000', %3, '+' || ((n.i * %15) %% %11) || ' seconds') as At "
                   "from n join fl on fl.ix = n.i %% %4 join d on d.dx = (n.i + %17) %% %19) "
                   "insert into dbo.%5 (CallsID, CallTypeID, InServiceID, CompanyID, OfficeID, LineID, CustID, AccID, LineNo, IMSI, "
                   "LocID, Place, CallFrom, CallTo, "
                   "CallDateTime, ReceivedDate, Duration, Minutes, KiloBytes, SmsParts, Rands, Channels, Other, Units, SupplierCost, "
                   "CustomerCost, ComparisonCost, RateStatus, FromRawCdr%6) "
                   "select %7 + i + 1, case %16 when 0 then %12 when 1 then %13 else %14 end, InServiceID, CompanyID, OfficeID, LineID, "
                   "CustID, AccID, LineNo, IMSI, LocID, Place, LineNo, "
                   "Code || substr('0000000' || (v %% 9999991), -7), At, strftime('%Y-%m-%dT%H:%M:%S.000', At, %8), "
                   "case when %16 = 0 then (v %% 600) + 1 else 0 end, "
                   "case when %16 = 0 then ((v %% 600) + 1) / 60.0 else 0 end, case when %16 = 1 then (v %% 1000) / 4.0 else 0 end, "
                   "case when %16 = 2 then (v %% 4) + 1 else 0 end, 0, 0, 0, 1, (v %% 500) / 100.0, ((v %% 500) * 5 / 4) / 100.0, "
                   "((v %% 500) * 3 / 2) / 100.0, %9, case when v %% 7 = 0 then 1 else 0 end%10 from c")
                   .arg(Plan.Count)
                   .arg(lines.join(QStringLiteral(", ")), SqlText(Plan.From))
                   .arg(Lines.size())
                   .arg(table, extraColumns)
                   .arg(firstID)
                   .arg(received)
                   .arg(Plan.RateStatus)
                   .arg(extraValues)
                   .arg(Plan.SpanSeconds)
                   .arg(SqlID(Plan.VoiceCallTypeID), SqlID(Plan.DataCallTypeID), SqlID(Plan.SmsCallTypeID))
                   .arg(Plan.StepSeconds)
                   .arg(Plan.OnlyKind >= 0 ? QString::number(Plan.OnlyKind) : QStringLiteral("((i / %1) %% 3)").arg(Lines.size()))
                   .arg(Plan.FirstValue)
                   .arg(destinations.join(QStringLiteral(", ")))
                   .arg(destinations.size())
                   .replace(QStringLiteral("%%"), QStringLiteral("%")));
}

} // namespace orvosample

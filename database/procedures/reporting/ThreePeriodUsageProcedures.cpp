// The usage summary: per line number of one outbound service the rated calls
// of three periods side by side, each a billing run (@AccIDn) or, without
// one, the days from @DTBeginn to @DTEndn; and the billing runs that follow
// one, which the summary's form offers as the next two periods.
#include "ReportingDatabase.h"
#include "database/procedures/catalogue/ServiceLinksDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The condition on the calls k of period n, its values appended; a period
// with neither a run nor dates holds no calls.
QString PeriodCondition(ProcContext& c, int n, QVariantList& Values)
{
    const QString acc = QStringLiteral("@AccID%1").arg(n);
    if (HasId(c, acc)) {
        Values << c.ArgInt(acc);
        return QStringLiteral("k.AccID = ?");
    }
    const QString begin = QStringLiteral("@DTBegin%1").arg(n), end = QStringLiteral("@DTEnd%1").arg(n);
    if (c.IsNull(begin) && c.IsNull(end))
        return QStringLiteral("0");
    QStringList parts;
    if (!c.IsNull(begin)) {
        parts << QStringLiteral("julianday(k.CallDateTime) >= julianday(?)");
        Values << c.Arg(begin);
    }
    if (!c.IsNull(end)) {
        parts << QStringLiteral("julianday(k.CallDateTime) <= julianday(?)");
        Values << c.Arg(end);
    }
    return parts.join(QStringLiteral(" and "));
}

void RegisterUsageSummary()
{
    std::vector<ProcParam> params{Int("@OutServiceID").Opt(), Int("@ContactID").Opt()};
    for (int n = 1; n <= 3; ++n) {
        params.push_back(Int(QStringLiteral("@AccID%1").arg(n)).Opt());
        params.push_back(DateTime(QStringLiteral("@DTBegin%1").arg(n)).Opt());
        params.push_back(DateTime(QStringLiteral("@DTEnd%1").arg(n)).Opt());
    }
    RegisterProcedure(QStringLiteral("dbo.spViewUsageSummary"), params, [](ProcContext& c) {
        QVariantList values;
        QString sums;
        ColumnTypes types{TextColumn("U_OwnerName"), TextColumn("AcctName"), TextColumn("AcctNo"), TextColumn("LineNo"),
                          TextColumn("companyName")};
        for (int n = 1; n <= 3; ++n) {
            const QString in = PeriodCondition(c, n, values);
            sums += QStringLiteral(", sum(case when %1 then coalesce(k.CustomerCost, 0) else 0 end) as SumMoney%2, "
                                   "sum(case when %1 then k.Duration else 0 end) as sumSeconds%2, "
                                   "sum(case when %1 then k.Duration else 0 end) as SumHMS%2, "
                                   "sum(case when %1 then 1 else 0 end) as CallCount%2")
                        .arg(in)
                        .arg(n);
            // Each condition appears four times, so its values do too.
            const QVariantList last = values.mid(values.size() - (in.count(QLatin1Char('?'))));
            for (int i = 0; i < 3; ++i)
                values << last;
            types.push_back({QStringLiteral("SumMoney%1").arg(n), db::FieldType::Currency});
            types.push_back(IntColumn(QStringLiteral("sumSeconds%1").arg(n)));
            types.push_back(IntColumn(QStringLiteral("SumHMS%1").arg(n)));
            types.push_back(IntColumn(QStringLiteral("CallCount%1").arg(n)));
        }
        QString where = QStringLiteral("where k.RateStatus = 1");
        if (HasId(c, QStringLiteral("@OutServiceID"))) {
            where += QStringLiteral(" and ") + InServiceOfOutService(QStringLiteral("l.ServiceID"));
            values << c.ArgInt(QStringLiteral("@OutServiceID"));
        }
        if (HasId(c, QStringLiteral("@ContactID"))) {
            where += QStringLiteral(" and cu.UOwnerID = ?");
            values << c.ArgInt(QStringLiteral("@ContactID"));
        }
        c.Select(QStringLiteral("select * from (select trim(coalesce(ow.FirstName, '') || ' ' || coalesce(ow.LastName, '')) as U_OwnerName, "
                                "coalesce(cu.AcctName, '') as AcctName, coalesce(cu.AcctNo, '') as AcctNo, "
                                "coalesce(k.LineNo, '') as LineNo, coalesce(co.CompanyName, '') as companyName%1 "
                                "from dbo.Calls k join dbo.Line l on l.LineID = k.LineID join dbo.Customer cu on cu.CustID = k.CustID "
                                "left join dbo.CustContact ow on ow.contactID = cu.UOwnerID "
                                "left join dbo.company co on co.companyID = cu.CompanyID %2 "
                                "group by U_OwnerName, cu.CustID, k.LineNo) "
                                "where CallCount1 + CallCount2 + CallCount3 > 0 order by U_OwnerName, AcctName, AcctNo, LineNo")
                     .arg(sums, where),
                 values, types);
    });
}

// The two billing runs of the monthly group after @AccID, by their short
// descriptions (which sort as the months do).
void RegisterNextAccountCodes()
{
    RegisterProcedure(QStringLiteral("dbo.spGetNextAccountCodes"), {Int("@AccID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select acc2.accID as AccID, acc2.description as Description from dbo.AccountCode acc1 "
                                "join dbo.AccountCode acc2 on acc2.shortDesc > acc1.shortDesc "
                                "where acc1.groupId = 5 and acc2.groupId = 5 and acc1.accID = ? "
                                "order by acc2.shortDesc, acc2.accID limit 2"),
                 {c.Arg(QStringLiteral("@AccID"))}, {IntColumn("AccID"), TextColumn("Description")});
    });
}

} // namespace

void RegisterThreePeriodUsageProcedures()
{
    RegisterUsageSummary();
    RegisterNextAccountCodes();
}

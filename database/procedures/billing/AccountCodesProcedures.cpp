// Procedures of account codes (billing runs) and their groups: one code or
// group, the codes of a group, the first codes from an ID, a customer's
// codes with or without bills, billing dates, the runs of the last three
// months, the codes a savings analysis compares, and the transaction types of
// adjustments and payments.
#include "BillsDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "platform/rtl/DateTime.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The codes of one bill kind in the order the forms list them.
void TransactionTypesOfKind(ProcContext& c, int BillTypeID)
{
    // Direct debit codes are left out, and so is a code whose DirectDebit is null, as null = 0 is
    // not true. AccTransID settles the order of codes with an equal SortOrder.
    c.Select(QStringLiteral("select AccTransID, Description as description from dbo.AccTrans "
                            "where BillTypeID = ? and DirectDebit = 0 order by SortOrder, AccTransID"),
             {BillTypeID});
}

} // namespace

// Nothing is queried here: the lambdas run when their procedure is called. Values are bound to the
// ? marks by position, so a change to the SQL text needs the same change in its list of values.
void RegisterAccountCodesProcedures()
{
    // A call without @AccID looks for ID -1, so it does not list every code.
    RegisterProcedure(QStringLiteral("dbo.spGetAccountCode"), {Int("@AccID").Opt(-1)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select accID as AccID, description, groupId, shortDesc, billingDate from dbo.AccountCode where accID = ?"),
                 {c.Arg(QStringLiteral("@AccID"))});
    });
    RegisterProcedure(QStringLiteral("dbo.spGetAccountCodeGroup"), {Int("@GroupID").Opt(-1)}, [](ProcContext& c) {
        c.Select(QStringLiteral("select groupID as GroupID, Description from dbo.AccountCodeGroup where groupID = ?"),
                 {c.Arg(QStringLiteral("@GroupID"))});
    });

    // The select ends in "where 1 = 1" so that each further condition can be appended as " and
    // ...", whether or not another one came before it.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewAccountCodesForGroup"),
                        .Select = QStringLiteral("select accID as AccID, description as Description, shortDesc as ShortDesc, billingDate "
                                                 "from dbo.AccountCode where 1 = 1"),
                        .Columns = {{QStringLiteral("Description"), QStringLiteral("description")},
                                    {QStringLiteral("ShortDesc"), QStringLiteral("shortDesc")},
                                    {QStringLiteral("billingDate"), QStringLiteral("billingDate")}},
                        .OrderBy = QStringLiteral("order by billingDate desc, accID desc"),
                        .Extra = {Int("@GroupID").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            // Without a group the view covers the codes of all groups. The
                            // condition and its value are appended together, which keeps marks and
                            // values in step.
                            if (HasId(c, QStringLiteral("@GroupID"))) {
                                sql += QStringLiteral(" and groupId = ?");
                                values << c.Arg(QStringLiteral("@GroupID"));
                            }
                        }});

    RegisterProcedure(QStringLiteral("dbo.spGetAccIds"), {Int("@FirstAccID").Opt(), Int("@MaxCount").Opt(0)}, [](ProcContext& c) {
        const int count = c.ArgInt(QStringLiteral("@MaxCount"));
        // A missing first ID counts as 0. A count of 0 or less is passed as -1, and a negative
        // limit means no limit: first ID 10 and count 5 give at most five codes from 10 upwards,
        // count 0 gives all of them from 10.
        c.Select(QStringLiteral("select accID as id, description from dbo.AccountCode where accID >= coalesce(?, 0) "
                                "order by accID limit ?"),
                 {c.Arg(QStringLiteral("@FirstAccID")), count > 0 ? count : -1});
    });

    // A run is generated for the customer once it holds a bill of theirs or
    // its contract usage was generated (of the service, when one is given; of
    // any member of the group).
    RegisterProcedure(QStringLiteral("dbo.spViewAccountCodesForContractUsage"),
                      {Int("@CustID").Opt(), Int("@CustGroupID").Opt(), Int("@OUTServiceID").Opt(), Bit("@IncludeNonGenerated").Opt(false)},
                      [](ProcContext& c) {
                          // Template for a row that belongs to the customer or to a member of the
                          // group, and to the service if one is given. %1 is the table alias and
                          // %2 its service column, so "b" and "ServiceID" end in "b.ServiceID =
                          // ?". With neither customer nor group no row matches, and every code
                          // counts as not generated.
                          const QString whose = QStringLiteral(
                              "(%1.CustID = ? or %1.CustID in (select CustID from dbo.CustCustGroup where ? is not null and CustGroupID = ?)) "
                              "and (? is null or %1.%2 = ?)");
                          // The template is used twice, for bills and for contract usage, because
                          // the two tables name their service column differently. The finished
                          // condition therefore holds ten ? marks.
                          const QString generated = QStringLiteral("(exists (select 1 from dbo.Bill b where b.AccID = a.accID and ")
                                                    + whose.arg(QStringLiteral("b"), QStringLiteral("ServiceID"))
                                                    + QStringLiteral(") or exists (select 1 from dbo.ContractUsage u where u.AccID = a.accID and ")
                                                    + whose.arg(QStringLiteral("u"), QStringLiteral("OutServiceID")) + QStringLiteral("))");
                          const QVariant cust = IdOrNull(c, QStringLiteral("@CustID"));
                          const QVariant group = IdOrNull(c, QStringLiteral("@CustGroupID"));
                          const QVariant service = IdOrNull(c, QStringLiteral("@OUTServiceID"));
                          // Same order as the marks in the template. Group and service stand
                          // twice, once for their null test and once for the comparison.
                          const QVariantList whoseValues{cust, group, group, service, service};
                          QString sql = QStringLiteral("select a.accID, a.description, case when ") + generated
                                        + QStringLiteral(" then 1 else 0 end as Generated from dbo.AccountCode a");
                          // Ten values for the condition inside the case expression, five for each
                          // of its two exists parts.
                          QVariantList values = whoseValues + whoseValues;
                          // The same condition now filters as well, so its ten values are bound a
                          // second time, twenty in all, and each row returned has Generated = 1.
                          if (!c.ArgBool(QStringLiteral("@IncludeNonGenerated"))) {
                              sql += QStringLiteral(" where ") + generated;
                              values << whoseValues << whoseValues;
                          }
                          c.Select(sql + QStringLiteral(" order by a.billingDate desc, a.accID desc"), values, {BitColumn("Generated")});
                      });

    RegisterProcedure(QStringLiteral("dbo.spViewBillingDates"), {DateTime("@StartDate").Opt(), DateTime("@enddate").Opt()},
                      [](ProcContext& c) {
                          // Each bound is passed twice, for its null test and for the comparison.
                          // A null bound leaves that side open, and both ends are inclusive. A
                          // date shared by several codes is returned once.
                          c.Select(QStringLiteral("select distinct billingDate from dbo.AccountCode where billingDate is not null "
                                                  "and (? is null or billingDate >= ?) and (? is null or billingDate <= ?) "
                                                  "order by billingDate"),
                                   {c.Arg(QStringLiteral("@StartDate")), c.Arg(QStringLiteral("@StartDate")),
                                    c.Arg(QStringLiteral("@enddate")), c.Arg(QStringLiteral("@enddate"))},
                                   {DateColumn("billingDate")});
                      });

    // Newest first; the client lists them the other way round.
    RegisterProcedure(QStringLiteral("dbo.spGetLast3MonthBatchAccCodes"), {}, [](ProcContext& c) {
        int year = 0, month = 0, day = 0;
        rtl::DecodeDate(ServerNow(), year, month, day);
        // The current month and the two before it make the three months. In May, 5 - 2 = 3 starts
        // the range in March of the same year. In January, 1 - 2 = -1 is wrapped to 11 and the
        // year goes back by one, so the range starts in November.
        month -= 2;
        if (month < 1) {
            month += 12;
            --year;
        }
        // Starts on the first, so the oldest month counts in full. Zero padding keeps the fixed
        // form: year 2023 and month 11 give 2023-11-01, month 3 gives 2023-03-01.
        const QString from = QStringLiteral("%1-%2-01").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
        // The upper bound leaves out codes dated after the present moment. A code without a
        // billing date fails both comparisons and is left out too.
        c.Select(QStringLiteral("select accID as AccID, description from dbo.AccountCode where billingDate >= ? and billingDate <= ? "
                                "order by billingDate desc, accID desc"),
                 {from, QVariant::fromValue(ServerNow())});
    });

    RegisterProcedure(QStringLiteral("dbo.spGetAccountCodesForSavingsAnalysisEx"), {Int("@CustID").Opt()}, [](ProcContext& c) {
        // With exists instead of a join, a code is listed once however many bills the customer has
        // on it. A missing customer matches no bill and gives an empty list.
        c.Select(QStringLiteral("select a.accID, a.description from dbo.AccountCode a "
                                "where exists (select 1 from dbo.Bill b where b.AccID = a.accID and b.CustID = ?) "
                                "order by a.billingDate desc, a.accID desc"),
                 {c.Arg(QStringLiteral("@CustID"))});
    });

    // The two lists differ only in the BillTypeID they ask for.
    RegisterProcedure(QStringLiteral("dbo.spGetCustAdjustTypes"), {}, [](ProcContext& c) { TransactionTypesOfKind(c, 1); });
    RegisterProcedure(QStringLiteral("dbo.spGetCustPaymentTypes"), {}, [](ProcContext& c) { TransactionTypesOfKind(c, 3); });
}

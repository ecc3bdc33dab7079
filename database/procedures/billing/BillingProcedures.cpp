// View procedures of the billing subsystem that the lookup registry reads, and
// the billing-month procedures of the settings store.
#include "BillingDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The newest account code that matches `where`; nulls when there is none.
void BillingMonthBatch(ProcContext& c, const QString& where)
{
    // `where` is joined into the statement as text, so it must be a fixed condition from this file
    // and never a value from a caller. The latest billing date wins, and among codes of the same
    // date the highest accID.
    const db::RowStore rows = c.Query(QStringLiteral("select accID, shortDesc from dbo.AccountCode where ") + where +
                                      QStringLiteral(" order by billingDate desc, accID desc limit 1"));
    // Finding no code is not an error: the return value is 0 in this case too, so a caller has to
    // test @AccID for null.
    if (rows.RowCount() == 0) {
        c.SetOutput(QStringLiteral("@AccID"), QVariant());
        c.SetOutput(QStringLiteral("@ShortDesc"), QVariant());
    } else {
        // The column numbers follow the select list: 0 is accID, 1 is shortDesc.
        c.SetOutput(QStringLiteral("@AccID"), rows.Value(0, 0));
        c.SetOutput(QStringLiteral("@ShortDesc"), rows.Value(0, 1));
    }
    c.SetReturnValue(0);
}

} // namespace

// The search views take their filters through the "where 1 = 1" at the end of their select. The
// two month procedures share one helper and differ only in the flag they test.
void RegisterBillingProcedures()
{
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewAccountCodeGroups"),
                        .Select = QStringLiteral("select groupID, Description from dbo.AccountCodeGroup where 1 = 1"),
                        .Columns = {{QStringLiteral("groupID"), QStringLiteral("groupID")},
                                    {QStringLiteral("Description"), QStringLiteral("Description")}},
                        .OrderBy = QStringLiteral("order by Description")});
    // The left join keeps codes that have no group. Both tables have a description and a group ID,
    // so the columns need their a. or g. prefix to be unambiguous.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewAccountCodes"),
                        .Select = QStringLiteral("select a.accID, a.groupId, a.description, a.shortDesc, a.billingDate, "
                                                 "g.Description as groupDescription from dbo.AccountCode a "
                                                 "left join dbo.AccountCodeGroup g on g.groupID = a.groupId where 1 = 1"),
                        .Columns = {{QStringLiteral("accID"), QStringLiteral("a.accID")},
                                    {QStringLiteral("description"), QStringLiteral("a.description")},
                                    {QStringLiteral("shortDesc"), QStringLiteral("a.shortDesc")},
                                    {QStringLiteral("groupDescription"), QStringLiteral("g.Description")}},
                        .OrderBy = QStringLiteral("order by a.billingDate desc, a.description"),
                        .Types = {TextColumn("groupDescription")}});
    // Plain lists of ID and description need no join or filter of their own, so the table and its
    // ID column are enough.
    RegisterIdDescriptionView(QStringLiteral("dbo.spViewAccountTypes"), QStringLiteral("AccountType"), QStringLiteral("accountTypeID"));
    RegisterIdDescriptionView(QStringLiteral("dbo.spViewChargeInterestTypes"), QStringLiteral("ChargeInterestType"),
                              QStringLiteral("ID"));

    // BillingMonthBatch sets both outputs by name, so each procedure that uses it must declare
    // both. Sharing the list keeps them alike.
    const std::vector<ProcParam> batchParams{Int("@AccID").Output(), Text("@ShortDesc", 30).Output()};
    // Should several codes carry the flag, the helper's order still gives just one, the newest.
    RegisterProcedure(QStringLiteral("dbo.spGetCurrentMonthBatch"), batchParams,
                      [](ProcContext& c) { BillingMonthBatch(c, QStringLiteral("isCurrent = 1")); });
    // Many codes may be closed off; here the helper's order is what picks the last one.
    RegisterProcedure(QStringLiteral("dbo.spGetLastClosedOffMonthBatch"), batchParams,
                      [](ProcContext& c) { BillingMonthBatch(c, QStringLiteral("closedOff = 1")); });
}

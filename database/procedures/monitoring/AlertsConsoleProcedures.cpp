// The alerts console's procedures. An alert is an open task (not completed,
// not archived) of a subcategory kept for system use: the server raises those.
// Each alert sits under its owner's company (of the owner's account), office
// and department, the office of its customer and its subcategory.
#include "CallsDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// Named rather than file-local: the library's files are compiled in batches.
namespace AlertsConsoleProc {

// One row per alert with the keys the console groups and filters by.
const QString AlertRows = QStringLiteral(
    "with a as (select t.TaskID, t.Subject, t.CreatedDT, t.DueDT, t.TaskSubCategoryID, sc.taskCategoryId as TaskCategoryID, "
    "sc.description as SubCategory, t.ownerID as PersonID, t.OUTServiceID, t.INServiceID, "
    "coalesce(pc.CompanyID, 0) as CompanyID, coalesce(p.OfficeID, 0) as OfficeID, "
    "coalesce((select min(dc.DeptID) from dbo.DeptContact dc where dc.ContactID = t.ownerID), 0) as DeptID, "
    "trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) as Owner, "
    "cu.CustID, coalesce(cu.OfficeID, 0) as CustOfficeID, cu.CompanyID as CustCompanyID, cu.AcctName, cu.AcctNo "
    "from dbo.Task t join dbo.TaskSubCategory sc on sc.TaskSubCategoryID = t.TaskSubCategoryID and sc.systemUse = 1 "
    "left join dbo.CustContact p on p.contactID = t.ownerID left join dbo.Customer pc on pc.CustID = p.CustID "
    "left join dbo.Customer cu on cu.CustID = (select min(x.CustID) from dbo.TaskCust x where x.TaskID = t.TaskID) "
    "where t.CompletedDT is null and t.Archived = 0) ");

// Adds "and <Column> = ?" for a parameter that is given and not -1.
struct TFilters {
    ProcContext& c;
    // The neutral start lets each added condition open with " and " and keeps the clause valid
    // when no filter is given. @CompanyId 5 with @DeptId 0 gives "1 = 1 and a.CompanyID = ? and
    // a.DeptID = ?" and the values 5, 0.
    QString Where = QStringLiteral("1 = 1");
    // One value for each placeholder in Where, in the same order; the caller must bind them after
    // the values of any placeholders that stand earlier in its statement.
    QVariantList Values;
    // Column becomes part of the SQL text and only the parameter's value is bound, so Column must
    // be a fixed name out of AlertRows, never user input.
    void Add(const char* Param, const QString& Column)
    {
        // Zero is a real filter: AlertRows turns a missing company, office, department or customer
        // office into 0, so 0 picks the alerts without one. The total row has the Id -1, which
        // filters nothing when passed back as a key.
        if (c.IsNull(QLatin1String(Param)) || c.ArgInt(QLatin1String(Param)) == -1)
            return;
        Where += QStringLiteral(" and %1 = ?").arg(Column);
        Values << c.ArgInt(QLatin1String(Param));
    }
    // The subcategory parameter names a subcategory or, without the flag, a category.
    void AddSubCategory(const char* Param, const char* FlagParam)
    {
        const bool subcat = !c.IsNull(QLatin1String(FlagParam)) && c.ArgBool(QLatin1String(FlagParam));
        Add(Param, subcat ? QStringLiteral("a.TaskSubCategoryID") : QStringLiteral("a.TaskCategoryID"));
    }
};

constexpr int AlertsConsoleRight = 209;
constexpr int AlertsExportRight = 263;

} // namespace AlertsConsoleProc

// Both procedures put their own select behind the AlertRows text, which defines the CTE a, and
// narrow it with TFilters. The first groups the alerts by one key, the second lists them singly.
void RegisterAlertsConsoleProcedures()
{
    // One level of the console's drill-down: 1 the total, 2 companies,
    // 3 offices, 4 departments, 5 persons, 6 customer offices, 7 subcategories,
    // 8 the alerts. A group without the value (an owner in no department, say)
    // has the ID 0, and opening it picks those alerts.
    RegisterProcedure(
        QStringLiteral("dbo.spViewAlertTasksForConsole"),
        {Int("@Option"), Int("@CompanyId").Opt(), Int("@OfficeId").Opt(), Int("@DeptId").Opt(), Int("@PersonId").Opt(),
         Int("@CustOfficeId").Opt(), Int("@TaskSubCategoryId").Opt(), Bit("@FilterIsTaskSubcat").Opt(), Int("@ServiceFilterId").Opt(),
         Int("@CustCompanyIdFilter").Opt(), Int("@PersonFilterID").Opt(), Int("@InServiceFilterID").Opt()},
        [](ProcContext& c) {
            using namespace AlertsConsoleProc;
            RequireCallsRight(c, AlertsConsoleRight, QStringLiteral("view the alerts console"));
            const int option = c.ArgInt(QStringLiteral("@Option"));
            // The option less one is the index into Keys and Names below, so the range must be
            // checked first and must grow with the arrays.
            if (option < 1 || option > 8)
                c.RaiseError(QStringLiteral("Unknown option %1.").arg(option));
            TFilters f{c};
            f.Add("@CompanyId", QStringLiteral("a.CompanyID"));
            f.Add("@OfficeId", QStringLiteral("a.OfficeID"));
            f.Add("@DeptId", QStringLiteral("a.DeptID"));
            f.Add("@PersonId", QStringLiteral("a.PersonID"));
            f.Add("@CustOfficeId", QStringLiteral("a.CustOfficeID"));
            f.AddSubCategory("@TaskSubCategoryId", "@FilterIsTaskSubcat");
            // The service and customer company columns keep their nulls in AlertRows, so an alert
            // without the value fails such a filter, even one for 0.
            f.Add("@ServiceFilterId", QStringLiteral("a.OUTServiceID"));
            f.Add("@CustCompanyIdFilter", QStringLiteral("a.CustCompanyID"));
            // Works on the same column as @PersonId: when both are given they must name the same
            // person, or no alert is left.
            f.Add("@PersonFilterID", QStringLiteral("a.PersonID"));
            f.Add("@InServiceFilterID", QStringLiteral("a.INServiceID"));
            // Both arrays must keep the same order. Option 4 takes entry 3 of each: a.DeptID as
            // the key and the department's description as the name.
            static const char* const Keys[] = {"-1", "a.CompanyID", "a.OfficeID", "a.DeptID", "a.PersonID", "a.CustOfficeID",
                                               "a.TaskSubCategoryID", "a.TaskID"};
            // The query groups by the key alone, hence the max() around names that are the same
            // throughout a group. Owner needs nullif because AlertRows builds it from coalesced
            // names: without a person it is blank, not null.
            static const char* const Names[] = {"'Total'",
                                                "coalesce(max(co.CompanyName), '<no company>')",
                                                "coalesce(max(o.description), '<no office>')",
                                                "coalesce(max(d.Description), '<no department>')",
                                                "coalesce(nullif(max(a.Owner), ''), '<no person>')",
                                                "coalesce(max(co2.description), '<no office>')",
                                                "coalesce(max(a.SubCategory), '<no subcategory>')",
                                                "coalesce(max(a.Subject), '')"};
            const QString key = QLatin1String(Keys[option - 1]);
            // The time fills the placeholder of the Overdue sum, which stands in the select list
            // ahead of the where clause, so it has to precede the filter values. With @CompanyId 5
            // alone the list is the time, then 5.
            QVariantList values{QVariant::fromValue(ServerNow())};
            values << f.Values;
            // An alert without a due date is not counted as overdue, as a comparison with null
            // takes the else branch. For option 1 "group by 1" means the first output column, the
            // constant -1: all alerts make one group, and with no alerts there is no row at all.
            // For option 8 each group is one alert, so Tasks is 1.
            const QString sql =
                AlertRows
                + QStringLiteral("select %1 as Id, %2 as Description, count(*) as Tasks, sum(case when a.DueDT < ? then 1 else 0 end) as Overdue, "
                                 "min(a.CreatedDT) as Oldest, min(a.DueDT) as Due, %3 as Customer "
                                 "from a left join dbo.company co on co.companyID = a.CompanyID left join dbo.office o on o.officeID = a.OfficeID "
                                 "left join dbo.Department d on d.DeptID = a.DeptID left join dbo.office co2 on co2.officeID = a.CustOfficeID "
                                 "where %4 group by %5 order by 2, 1")
                      .arg(key, QLatin1String(Names[option - 1]), option == 8 ? QStringLiteral("max(a.AcctName)") : QStringLiteral("null"),
                           f.Where, option == 1 ? QStringLiteral("1") : key);
            c.Select(sql, values,
                     {IntColumn("Id"), TextColumn("Description"), IntColumn("Tasks"), IntColumn("Overdue"), DateColumn("Oldest"),
                      DateColumn("Due"), TextColumn("Customer")});
        });

    // Every alert under the filters with its detail, for the console's export.
    RegisterProcedure(
        QStringLiteral("dbo.spViewAlertTasksForConsoleAllDetail"),
        {Int("@CompanyId").Opt(), Int("@OfficeId").Opt(), Int("@DeptId").Opt(), Int("@TaskSubCategoryId").Opt(),
         Bit("@FilterIsTaskSubcat").Opt(), Int("@ServiceId").Opt(), Int("@CustCompanyId").Opt(), Int("@InServiceID").Opt()},
        [](ProcContext& c) {
            using namespace AlertsConsoleProc;
            RequireCallsRight(c, AlertsExportRight, QStringLiteral("export the alerts"));
            TFilters f{c};
            f.Add("@CompanyId", QStringLiteral("a.CompanyID"));
            f.Add("@OfficeId", QStringLiteral("a.OfficeID"));
            f.Add("@DeptId", QStringLiteral("a.DeptID"));
            f.AddSubCategory("@TaskSubCategoryId", "@FilterIsTaskSubcat");
            f.Add("@ServiceId", QStringLiteral("a.OUTServiceID"));
            f.Add("@CustCompanyId", QStringLiteral("a.CustCompanyID"));
            f.Add("@InServiceID", QStringLiteral("a.INServiceID"));
            // No placeholder comes before the where clause, so the filter values are bound as they
            // are. Alerts without a company, office or department stay in, with null in those
            // columns.
            c.Select(AlertRows
                         + QStringLiteral("select a.TaskID, a.Subject, a.CreatedDT as Created, a.DueDT as Due, a.SubCategory, a.Owner, "
                                          "co.CompanyName as Company, o.description as Office, d.Description as Department, "
                                          "a.AcctName as Customer, a.AcctNo from a left join dbo.company co on co.companyID = a.CompanyID "
                                          "left join dbo.office o on o.officeID = a.OfficeID left join dbo.Department d on d.DeptID = a.DeptID "
                                          "where %1 order by a.TaskID")
                               .arg(f.Where),
                     f.Values,
                     {IntColumn("TaskID"), TextColumn("Subject"), DateColumn("Created"), DateColumn("Due"), TextColumn("SubCategory"),
                      TextColumn("Owner"), TextColumn("Company"), TextColumn("Office"), TextColumn("Department"), TextColumn("Customer"),
                      TextColumn("AcctNo")});
        });
}

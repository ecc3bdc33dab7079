// Procedures of the hand-over of a person's incomplete tasks: the count of
// what a transfer would move, and the transfer. The ID lists of the count
// are parsed as integers and bound, never put into the statement.
#include "TasksDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Incomplete: issued and not yet complete.
const QString IncompleteTasks = QStringLiteral(
    "from dbo.Task t where t.StatusID in (1, 2, 3) and t.Archived = 0");

// The accounts of an office or a company: the tasks linked to their customers.
void AddAccountFilter(ProcContext& c, QString& sql, QVariantList& values)
{
    if (HasId(c, QStringLiteral("@officeID"))) {
        sql += QStringLiteral(" and exists (select 1 from dbo.TaskCust tc join dbo.Customer cu on cu.CustID = tc.CustID "
                              "where tc.TaskID = t.TaskID and cu.OfficeID = ?)");
        values << c.Arg(QStringLiteral("@officeID"));
    }
    if (HasId(c, QStringLiteral("@companyId"))) {
        sql += QStringLiteral(" and exists (select 1 from dbo.TaskCust tc join dbo.Customer cu on cu.CustID = tc.CustID "
                              "where tc.TaskID = t.TaskID and cu.CompanyID = ?)");
        values << c.Arg(QStringLiteral("@companyId"));
    }
}

// The IDs of a list that name a row (-1 and 0 stand for none).
QVariantList NamedIds(ProcContext& c, const QString& name)
{
    QVariantList ids;
    for (const QVariant& id : IdListArg(c, name))
        if (id.toInt() > 0)
            ids << id;
    return ids;
}

void AddIdList(const QVariantList& ids, const QString& column, QString& sql, QVariantList& values)
{
    if (ids.isEmpty())
        return;
    sql += QStringLiteral(" and %1 in (%2)").arg(column, Placeholders(ids.size()));
    values << ids;
}

} // namespace

void RegisterTaskTransferProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spCountContactTaskReassign"),
                      {Int("@fromContactID").Opt(), Int("@companyId").Opt(), Int("@officeID").Opt(),
                       Text("@taskSubCategoryIDs", 4000).Opt(QString()), Text("@taskIDs", 4000).Opt(QString()),
                       Int("@count").Output().Opt()},
                      [](ProcContext& c) {
                          QString sql = QStringLiteral("select count(*) ") + IncompleteTasks;
                          QVariantList values;
                          if (HasId(c, QStringLiteral("@fromContactID"))) {
                              sql += QStringLiteral(" and t.ownerID = ?");
                              values << c.Arg(QStringLiteral("@fromContactID"));
                          }
                          AddIdList(NamedIds(c, QStringLiteral("@taskSubCategoryIDs")), QStringLiteral("t.TaskSubCategoryID"), sql,
                                    values);
                          AddIdList(NamedIds(c, QStringLiteral("@taskIDs")), QStringLiteral("t.TaskID"), sql, values);
                          AddAccountFilter(c, sql, values);
                          c.SetOutput(QStringLiteral("@count"), c.Scalar(sql, values).toInt());
                      });

    // One task (@taskID), or the incomplete tasks of @fromContactID narrowed
    // by sub-category, office and company, become @toContactID's. The task
    // transfer dialog opens from "Move tasks to another user" alone.
    RegisterProcedure(QStringLiteral("dbo.spContactTaskReassign"),
                      {Int("@fromContactID").Opt(), Int("@toContactID"), Int("@transferingContactID").Opt(), Int("@companyId").Opt(),
                       Int("@officeID").Opt(), Int("@taskSubCategoryID").Opt(), Int("@taskID").Opt()},
                      [](ProcContext& c) {
                          constexpr int MoveTasksPermission = 215;
                          RequireSessionViewPermission(c, MoveTasksPermission,
                                                       QStringLiteral("You do not have permission to move tasks to another user."));
                          if (!HasId(c, QStringLiteral("@toContactID")))
                              c.RaiseError(QStringLiteral("The person to receive the tasks must be given."));
                          const bool oneTask = HasId(c, QStringLiteral("@taskID"));
                          if (!oneTask && !HasId(c, QStringLiteral("@fromContactID")))
                              c.RaiseError(QStringLiteral("The person whose tasks are moved must be given."));
                          QString sql = QStringLiteral("update dbo.Task set ownerID = ? where TaskID in (select t.TaskID ") + IncompleteTasks;
                          QVariantList values{c.Arg(QStringLiteral("@toContactID"))};
                          if (oneTask) {
                              sql += QStringLiteral(" and t.TaskID = ?");
                              values << c.Arg(QStringLiteral("@taskID"));
                          }
                          if (HasId(c, QStringLiteral("@fromContactID"))) {
                              sql += QStringLiteral(" and t.ownerID = ?");
                              values << c.Arg(QStringLiteral("@fromContactID"));
                          }
                          if (HasId(c, QStringLiteral("@taskSubCategoryID"))) {
                              sql += QStringLiteral(" and t.TaskSubCategoryID = ?");
                              values << c.Arg(QStringLiteral("@taskSubCategoryID"));
                          }
                          AddAccountFilter(c, sql, values);
                          c.Exec(sql + QStringLiteral(")"), values);
                      });
}

/*
 * Runs the stored procedure behind the tasks report with the choices of a task search filter. The
 * constructor declares the query and its nine parameters, and SetTaskSearchFilterSettings fills
 * them from the filter. That call belongs before the load, since the values are copied at that
 * moment and later changes in the filter do not reach the query.
 */
#include "dm_TaskReport.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "tasks_comms/taskfilter/fr_TaskSearchFilter.h"

namespace TaskReportParam {
// Each name has to match its ":name" placeholder in the SQL text, as both the declaration and the
// later lookup go by it.
const QString fromDT = QStringLiteral("fromDT");
const QString toDT = QStringLiteral("toDT");
const QString OfficeIDs = QStringLiteral("OfficeIDs");
const QString DeptIDs = QStringLiteral("DeptIDs");
const QString TaskOwnerIDs = QStringLiteral("TaskOwnerIDs");
const QString CustOwnerIDs = QStringLiteral("CustOwnerIDs");
const QString CategoryIDs = QStringLiteral("CategoryIDs");
const QString SubcategoryIDs = QStringLiteral("SubcategoryIDs");
const QString TaskStatusIDs = QStringLiteral("TaskStatusIDs");
} // namespace TaskReportParam

TdmTaskReport::TdmTaskReport()
{
    using namespace TaskReportParam;
    using db::FieldType;
    // The ID lists are declared as wide strings because each one travels as a single text holding
    // the whole selection.
    qryTaskWeeklyReportsEx = AddQuery(
        QStringLiteral("qryTaskWeeklyReportsEx"),
        QStringLiteral("exec dbo.spTaskWeeklyReportsEx @fromDT = :fromDT, @toDT = :toDT, @OfficeIDs = :OfficeIDs, "
                       "@DeptIDs = :DeptIDs, @TaskOwnerIDs = :TaskOwnerIDs, @CustOwnerIDs = :CustOwnerIDs, "
                       "@CategoryIDs = :CategoryIDs, @SubcategoryIDs = :SubcategoryIDs, @TaskStatusIDs = :TaskStatusIDs"),
        {{fromDT, FieldType::DateTime},
         {toDT, FieldType::DateTime},
         {OfficeIDs, FieldType::WideString},
         {DeptIDs, FieldType::WideString},
         {TaskOwnerIDs, FieldType::WideString},
         {CustOwnerIDs, FieldType::WideString},
         {CategoryIDs, FieldType::WideString},
         {SubcategoryIDs, FieldType::WideString},
         {TaskStatusIDs, FieldType::WideString}});
}

db::DataSet* TdmTaskReport::GetViewDataset() { return qryTaskWeeklyReportsEx; }

// Sets every one of the nine parameters on each call: two dates, five lists and two cleared.
// Nothing from an earlier filter is left behind when the same object is used again.
void TdmTaskReport::SetTaskSearchFilterSettings(const IOrvoTaskSearchFilterSettings& Settings)
{
    using namespace TaskReportParam;
    db::Query& q = *qryTaskWeeklyReportsEx;
    dbproc::SetDBParamNullDateTimeValue(q.ParamByName(fromDT), Settings.GetFromDT());
    dbproc::SetDBParamNullDateTimeValue(q.ParamByName(toDT), Settings.GetToDT());
    q.ParamByName(OfficeIDs).SetAsString(Settings.GetSelectedOffices());
    q.ParamByName(DeptIDs).SetAsString(Settings.GetSelectedDepartments());
    q.ParamByName(TaskOwnerIDs).SetAsString(Settings.GetSelectedTaskOwners());
    q.ParamByName(CustOwnerIDs).Clear();
    q.ParamByName(CategoryIDs).SetAsString(Settings.GetSelectedCategories());
    q.ParamByName(SubcategoryIDs).SetAsString(Settings.GetSelectedSubCategories());
    q.ParamByName(TaskStatusIDs).Clear();
}

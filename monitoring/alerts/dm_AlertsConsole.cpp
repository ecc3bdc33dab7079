/*
 * Runs three queries for the alert tasks: one level of the tree, the detail for the export, and
 * the office of a user. The constructor registers each query once with its typed parameters; the
 * methods close a query and bind every parameter again before it runs, so no value lingers from an
 * earlier call. What is read here is copied into the caller's list and columns before the query
 * closes, so no result depends on an open dataset.
 */
#include "dm_AlertsConsole.h"
#include "monitoring/consoles/un_CdrConsoles.h"
#include "core/data/un_ParamNames.h"
#include "core/data/un_dbProcedures.h"
#include "core/lists/un_IDStringList.h"
#include "core/domain/un_IDStrings.h"
#include "platform/data/DataSet.h"

using db::FieldType;

namespace AlertsConsoleParam {
const QString FilterIsTaskSubcat = QStringLiteral("FilterIsTaskSubcat");

// Closes the dataset when the scope ends, after an early return or an exception as well. It holds
// only a reference, so the dataset must outlive it.
struct TCloseAlertsQuery {
    db::DataSet& DataSet;
    ~TCloseAlertsQuery() { DataSet.Close(); }
};

// Every type not listed gives false. The answer only flags the column for the caller; it has no
// part in how the values are formatted.
bool IsNumeric(FieldType Type)
{
    return Type == FieldType::Integer || Type == FieldType::LargeInt || Type == FieldType::Float || Type == FieldType::Currency;
}

} // namespace AlertsConsoleParam

TdmAlertsConsole::TdmAlertsConsole()
{
    // The names in this list, in the SQL text and in the set calls of LoadData have to agree, so a
    // parameter added in one place must be added in all three.
    qryAlerts = AddQuery(QStringLiteral("qryAlerts"),
                         QStringLiteral("exec dbo.spViewAlertTasksForConsole @Option = :Option, @CompanyId = :CompanyId, @OfficeId = :OfficeId, "
                                        "@DeptId = :DeptId, @PersonId = :PersonId, @CustOfficeId = :CustOfficeId, "
                                        "@TaskSubCategoryId = :TaskSubCategoryId, @FilterIsTaskSubcat = :FilterIsTaskSubcat, "
                                        "@ServiceFilterId = :ServiceFilterId, @CustCompanyIdFilter = :CustCompanyIdFilter, "
                                        "@PersonFilterID = :PersonFilterID, @InServiceFilterID = :InServiceFilterID"),
                         {{QStringLiteral("Option"), FieldType::Integer},
                          {QStringLiteral("CompanyId"), FieldType::Integer},
                          {QStringLiteral("OfficeId"), FieldType::Integer},
                          {QStringLiteral("DeptId"), FieldType::Integer},
                          {QStringLiteral("PersonId"), FieldType::Integer},
                          {QStringLiteral("CustOfficeId"), FieldType::Integer},
                          {QStringLiteral("TaskSubCategoryId"), FieldType::Integer},
                          {AlertsConsoleParam::FilterIsTaskSubcat, FieldType::Boolean},
                          {QStringLiteral("ServiceFilterId"), FieldType::Integer},
                          {QStringLiteral("CustCompanyIdFilter"), FieldType::Integer},
                          {QStringLiteral("PersonFilterID"), FieldType::Integer},
                          {QStringLiteral("InServiceFilterID"), FieldType::Integer}},
                         QStringLiteral("DRMQ"));
    // Takes ServiceId, CustCompanyId and InServiceID where qryAlerts has filter names, and no
    // option or person, so the two parameter lists can't be shared.
    qryAlertsDetail = AddQuery(QStringLiteral("qryAlertsDetail"),
                               QStringLiteral("exec dbo.spViewAlertTasksForConsoleAllDetail @CompanyId = :CompanyId, @OfficeId = :OfficeId, "
                                              "@DeptId = :DeptId, @TaskSubCategoryId = :TaskSubCategoryId, "
                                              "@FilterIsTaskSubcat = :FilterIsTaskSubcat, @ServiceId = :ServiceId, "
                                              "@CustCompanyId = :CustCompanyId, @InServiceID = :InServiceID"),
                               {{QStringLiteral("CompanyId"), FieldType::Integer},
                                {QStringLiteral("OfficeId"), FieldType::Integer},
                                {QStringLiteral("DeptId"), FieldType::Integer},
                                {QStringLiteral("TaskSubCategoryId"), FieldType::Integer},
                                {AlertsConsoleParam::FilterIsTaskSubcat, FieldType::Boolean},
                                {QStringLiteral("ServiceId"), FieldType::Integer},
                                {QStringLiteral("CustCompanyId"), FieldType::Integer},
                                {QStringLiteral("InServiceID"), FieldType::Integer}},
                               QStringLiteral("DRMQ"));
    qryUserOffice = AddQuery(QStringLiteral("qryUserOffice"),
                             QStringLiteral("select OfficeID from dbo.CustContact where contactID = :ContactID"),
                             {{ParamName::ContactID, FieldType::Integer}}, QStringLiteral("DRMQ"));
}

int TdmAlertsConsole::UserOfficeID(int ContactID)
{
    db::Query& q = *qryUserOffice;
    q.Close();
    q.ParamByName(ParamName::ContactID).SetAsInteger(ContactID);
    AlertsConsoleParam::TCloseAlertsQuery closer{q};
    q.Open();
    // No row and a null office both give -1. The value is read before the destructor of closer
    // closes the query.
    return q.Eof() || q.Fields(0).IsNull() ? -1 : q.Fields(0).AsInteger();
}

// Nearly all arguments are plain ints, and their order is not that of the SQL text, so two swapped
// IDs still compile; check each call against this list.
void TdmAlertsConsole::LoadData(IOwnedItemList& Items, int Option, TAlertColumns* Columns, int PersonFilterID, int CustCompanyIdFilter,
                                int InServiceFilterID, int ServiceFilterId, bool FilterIsTaskSubcat, int TaskSubCategoryId,
                                int CustOfficeId, int PersonId, int DeptId, int OfficeId, int CompanyId)
{
    Items.Clear();
    db::Query& q = *qryAlerts;
    q.Close();
    const auto set = [&q](const char* Name, int Value) { q.ParamByName(QLatin1String(Name)).SetAsInteger(Value); };
    set("Option", Option);
    set("CompanyId", CompanyId);
    set("OfficeId", OfficeId);
    set("DeptId", DeptId);
    set("PersonId", PersonId);
    set("CustOfficeId", CustOfficeId);
    set("TaskSubCategoryId", TaskSubCategoryId);
    q.ParamByName(AlertsConsoleParam::FilterIsTaskSubcat).SetAsBoolean(FilterIsTaskSubcat);
    set("ServiceFilterId", ServiceFilterId);
    set("CustCompanyIdFilter", CustCompanyIdFilter);
    set("PersonFilterID", PersonFilterID);
    set("InServiceFilterID", InServiceFilterID);
    // Declared before Open, so the query is closed even when opening it or reading a row throws.
    AlertsConsoleParam::TCloseAlertsQuery closer{q};
    q.Open();
    // The captions come from the fields of the opened result, not from its rows, so they are
    // filled even when no row comes back.
    if (Columns) {
        Columns->clear();
        // The first two fields are skipped because the row loop reads Id and Description by name;
        // the procedure has to return those two first. With five fields, indexes 2, 3 and 4 give
        // three columns.
        for (int i = 2; i < q.FieldCount(); ++i)
            Columns->push_back({q.Fields(i).FieldName(), AlertsConsoleParam::IsNumeric(q.Fields(i).DataType())});
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const auto item = IntfCast<IIDStringWithSubItems>(Items.Add());
        item->setIdDescription(q.FieldByName(QStringLiteral("Id")).AsInteger(), q.FieldByName(QStringLiteral("Description")).AsString());
        const IOwnedItemListPtr subItems = item->GetSubItems();
        // One sub-item per field keeps the positions equal to those in Columns: field 2 is
        // sub-item 0, field 3 is sub-item 1. Leaving a field out here would shift the later values
        // under the wrong captions.
        for (int i = 2; i < q.FieldCount(); ++i)
            IntfCast<IIdentityDescription>(subItems->Add())->setDescription(dbproc::GetDefaultFormatedFieldAsString(q.Fields(i)));
    }
}

void TdmAlertsConsole::ExportData(const QString& FileName, int CompanyId, int CustCompanyId, int InServiceID, int ServiceId,
                                  bool FilterIsTaskSubcat, int TaskSubCategoryId, int DeptId, int OfficeId)
{
    db::Query& q = *qryAlertsDetail;
    q.Close();
    const auto set = [&q](const char* Name, int Value) { q.ParamByName(QLatin1String(Name)).SetAsInteger(Value); };
    set("CompanyId", CompanyId);
    set("OfficeId", OfficeId);
    set("DeptId", DeptId);
    set("TaskSubCategoryId", TaskSubCategoryId);
    q.ParamByName(AlertsConsoleParam::FilterIsTaskSubcat).SetAsBoolean(FilterIsTaskSubcat);
    set("ServiceId", ServiceId);
    set("CustCompanyId", CustCompanyId);
    set("InServiceID", InServiceID);
    // The query is handed over with its parameters bound but not opened here.
    CdrConsoles::SaveDataSetAsSafeCsvFile(q, FileName);
}

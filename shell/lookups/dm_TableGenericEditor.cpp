/*
 * Runs the queries and procedures behind an editor for ID/description tables. Opening or moving in
 * the catalogue query notifies an observer, which reopens the value query for the current table.
 * The update and delete methods execute their procedure and then reload the values the same way.
 * Callers open the catalogue first; until then the selection getters return an ID of -1.
 */
#include "dm_TableGenericEditor.h"
#include "core/data/un_ParamNames.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared.
namespace GenericEditorParam {
// The names used by the two queries must match the :names in their SQL text, because parameters
// are found by name.
const QString TableNameFilter = QStringLiteral("TableNameFilter");
const QString DescriptionFilter = QStringLiteral("DescriptionFilter");
const QString ColNameFilter = QStringLiteral("ColNameFilter");
const QString IdDescrTableId = QStringLiteral("IdDescrTableId");
const QString Value = QStringLiteral("Value");
} // namespace GenericEditorParam

TdmTableGenericEditor::TdmTableGenericEditor()
{
    qryViewIdDescrTables = AddQuery(QStringLiteral("qryViewIdDescrTables"),
                                    QStringLiteral("exec dbo.spViewIdDescrTables @TableNameFilter = :TableNameFilter, "
                                                   "@DescriptionFilter = :DescriptionFilter, @ColNameFilter = :ColNameFilter"),
                                    {{GenericEditorParam::TableNameFilter, FieldType::WideString, QString()},
                                     {GenericEditorParam::DescriptionFilter, FieldType::WideString, QString()},
                                     {GenericEditorParam::ColNameFilter, FieldType::WideString, QString()}});
    qryViewIdDescrTableData = AddQuery(QStringLiteral("qryViewIdDescrTableData"),
                                       QStringLiteral("exec dbo.spViewIdDescrTableData @IdDescrTableId= :IdDescrTableId"),
                                       {{GenericEditorParam::IdDescrTableId, FieldType::Integer}});

    spUpdateIdDescrTableData = AddStoredProc(QStringLiteral("spUpdateIdDescrTableData"), QStringLiteral("dbo.spUpdateIdDescrTableData"),
                                             {db::ReturnValue,
                                              {GenericEditorParam::IdDescrTableId, FieldType::Integer},
                                              {ParamName::ID, FieldType::Integer},
                                              {GenericEditorParam::Value, FieldType::WideString, ParamDirection::Input, 255}});
    spDeleteIdDescrTableData = AddStoredProc(QStringLiteral("spDeleteIdDescrTableData"), QStringLiteral("dbo.spDeleteIdDescrTableData"),
                                             {db::ReturnValue,
                                              {GenericEditorParam::IdDescrTableId, FieldType::Integer},
                                              {ParamName::ID, FieldType::Integer}});

    // Moving in the catalogue reloads the values.
    FTablesObserver = qryViewIdDescrTables->AddObserver([this](db::DataSetEvent E) {
        // The event itself is not passed on: SyncDataQry looks at the catalogue's present state to
        // decide what to load.
        if (E != db::DataSetEvent::RowChanged)
            SyncDataQry();
    });
}

// The observer captures this object, so it is removed before the object goes.
TdmTableGenericEditor::~TdmTableGenericEditor() { qryViewIdDescrTables->RemoveObserver(FTablesObserver); }

// The filters are set before the query is closed and reopened, because new parameter values count
// from the next Open.
void TdmTableGenericEditor::OpenTablesQry(const QString& TableNameFilter, const QString& DescriptionFilter, const QString& ColNameFilter)
{
    dbproc::SetDbParamValue(qryViewIdDescrTables->ParamByName(GenericEditorParam::TableNameFilter), TableNameFilter);
    dbproc::SetDbParamValue(qryViewIdDescrTables->ParamByName(GenericEditorParam::DescriptionFilter), DescriptionFilter);
    dbproc::SetDbParamValue(qryViewIdDescrTables->ParamByName(GenericEditorParam::ColNameFilter), ColNameFilter);
    qryViewIdDescrTables->Close();
    qryViewIdDescrTables->Open();   // its observer loads the values
}

// Closes the value query and, if the catalogue has a current row, opens it for that row's ID. It
// can be called at any time, also with the catalogue closed.
void TdmTableGenericEditor::SyncDataQry()
{
    // The value query's own reopening must not run this again.
    if (FSyncing)
        return;
    FSyncing = true;
    // Clears the flag on the early return and on an exception too; left set, it would block each
    // later reload.
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FSyncing};
    // The field is read only after an open, non-empty catalogue has been found; -1 stands for no
    // table.
    const int wanted = ATableSelected() ? qryViewIdDescrTables->FieldByName(QStringLiteral("id")).AsInteger() : -1;
    db::Param& param = qryViewIdDescrTableData->ParamByName(GenericEditorParam::IdDescrTableId);
    // Closing comes before the test for -1, so without a table the previous table's values do not
    // stay on show.
    qryViewIdDescrTableData->Close();
    if (wanted == -1)
        return;
    param.SetAsInteger(wanted);
    qryViewIdDescrTableData->Open();
}

// Active is tested first, so a closed query is not asked whether it is empty.
bool TdmTableGenericEditor::ATableSelected() const { return qryViewIdDescrTables->Active() && !qryViewIdDescrTables->IsEmpty(); }

bool TdmTableGenericEditor::ADescriptionSelected() const
{
    return qryViewIdDescrTableData->Active() && !qryViewIdDescrTableData->IsEmpty();
}

// The result is a copy of the row, so a caller can go on using it after the catalogue has been
// reopened or moved.
TdmTableGenericEditor::TTableDescr TdmTableGenericEditor::GetSelectedTable() const
{
    TTableDescr result;
    if (!ATableSelected())
        return result;
    db::DataSet& q = *qryViewIdDescrTables;
    result.id = q.FieldByName(QStringLiteral("id")).AsInteger();
    result.TableName = q.FieldByName(QStringLiteral("TableName")).AsString();
    result.IdentityColName = q.FieldByName(QStringLiteral("IdentityColName")).AsString();
    result.DescriptionColName = q.FieldByName(QStringLiteral("DescriptionColName")).AsString();
    result.Description = q.FieldByName(QStringLiteral("Description")).AsString();
    return result;
}

// Does not return null: without a current row the object has ID -1, which callers test before they
// write.
IIdentityDescriptionPtr TdmTableGenericEditor::GetSelectedDescription() const
{
    if (!ADescriptionSelected())
        return std::make_shared<TIdentityDescription>(-1, QString());
    db::DataSet& q = *qryViewIdDescrTableData;
    return std::make_shared<TIdentityDescription>(q.FieldByName(QStringLiteral("id")).AsInteger(),
                                                  q.FieldByName(QStringLiteral("Description")).AsString());
}

void TdmTableGenericEditor::UpdateIdDescrTableData(int IdDescrTableId, int ItemId, const QString& Value)
{
    // -1 is sent as -1 (the insert request), not as null.
    spUpdateIdDescrTableData->ParamByName(GenericEditorParam::IdDescrTableId).SetAsInteger(IdDescrTableId);
    spUpdateIdDescrTableData->ParamByName(ParamName::ID).SetAsInteger(ItemId);
    // The text goes as it is: an empty text stays the empty text.
    spUpdateIdDescrTableData->ParamByName(GenericEditorParam::Value).SetAsString(Value);
    spUpdateIdDescrTableData->ExecProc();
    // Reloads the values of the catalogue's current table, whatever IdDescrTableId was. If
    // ExecProc throws, this is not reached and the loaded values stay.
    SyncDataQry();
}

// Deletes by the IDs passed in, not by the current rows, then reloads so the deleted row leaves
// the list.
void TdmTableGenericEditor::DeleteIdDescrTableData(int IdDescrTableId, int ItemId)
{
    spDeleteIdDescrTableData->ParamByName(GenericEditorParam::IdDescrTableId).SetAsInteger(IdDescrTableId);
    spDeleteIdDescrTableData->ParamByName(ParamName::ID).SetAsInteger(ItemId);
    spDeleteIdDescrTableData->ExecProc();
    SyncDataQry();
}

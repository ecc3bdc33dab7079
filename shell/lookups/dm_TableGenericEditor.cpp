#include "dm_TableGenericEditor.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

TdmTableGenericEditor::TdmTableGenericEditor()
{
    qryViewIdDescrTables = AddQuery(QStringLiteral("qryViewIdDescrTables"),
                                    QStringLiteral("exec dbo.spViewIdDescrTables @TableNameFilter = :TableNameFilter, "
                                                   "@DescriptionFilter = :DescriptionFilter, @ColNameFilter = :ColNameFilter"),
                                    QStringLiteral("DRMQ"));
    for (const char* name : {"TableNameFilter", "DescriptionFilter", "ColNameFilter"})
        qryViewIdDescrTables->ParamByName(QString::fromLatin1(name)).SetAsString(QString());
    qryViewIdDescrTableData = AddQuery(QStringLiteral("qryViewIdDescrTableData"),
                                       QStringLiteral("exec dbo.spViewIdDescrTableData @IdDescrTableId= :IdDescrTableId"),
                                       QStringLiteral("DRMQ"));
    qryViewIdDescrTableData->ParamByName(QStringLiteral("IdDescrTableId")).SetDataType(FieldType::Integer);

    spUpdateIdDescrTableData =
        AddStoredProc(QStringLiteral("spUpdateIdDescrTableData"), QStringLiteral("dbo.spUpdateIdDescrTableData"), QStringLiteral("DRMQ"));
    spUpdateIdDescrTableData->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spUpdateIdDescrTableData->Params().Add(QStringLiteral("@IdDescrTableId"), FieldType::Integer, ParamDirection::Input);
    spUpdateIdDescrTableData->Params().Add(QStringLiteral("@id"), FieldType::Integer, ParamDirection::Input);
    spUpdateIdDescrTableData->Params().Add(QStringLiteral("@Value"), FieldType::WideString, ParamDirection::Input, 255);
    spDeleteIdDescrTableData =
        AddStoredProc(QStringLiteral("spDeleteIdDescrTableData"), QStringLiteral("dbo.spDeleteIdDescrTableData"), QStringLiteral("DRMQ"));
    spDeleteIdDescrTableData->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spDeleteIdDescrTableData->Params().Add(QStringLiteral("@IdDescrTableId"), FieldType::Integer, ParamDirection::Input);
    spDeleteIdDescrTableData->Params().Add(QStringLiteral("@id"), FieldType::Integer, ParamDirection::Input);

    // Moving in the catalogue reloads the values.
    FTablesObserver = qryViewIdDescrTables->AddObserver([this](db::DataSetEvent E) {
        if (E != db::DataSetEvent::RowChanged)
            SyncDataQry();
    });
}

TdmTableGenericEditor::~TdmTableGenericEditor() { qryViewIdDescrTables->RemoveObserver(FTablesObserver); }

void TdmTableGenericEditor::OpenTablesQry(const QString& TableNameFilter, const QString& DescriptionFilter, const QString& ColNameFilter)
{
    dbproc::SetDbParamValue(qryViewIdDescrTables->ParamByName(QStringLiteral("TableNameFilter")), TableNameFilter);
    dbproc::SetDbParamValue(qryViewIdDescrTables->ParamByName(QStringLiteral("DescriptionFilter")), DescriptionFilter);
    dbproc::SetDbParamValue(qryViewIdDescrTables->ParamByName(QStringLiteral("ColNameFilter")), ColNameFilter);
    qryViewIdDescrTables->Close();
    qryViewIdDescrTables->Open();   // its observer loads the values
}

void TdmTableGenericEditor::SyncDataQry()
{
    // The value query's own reopening must not run this again.
    if (FSyncing)
        return;
    FSyncing = true;
    struct TReset {
        bool& Flag;
        ~TReset() { Flag = false; }
    } reset{FSyncing};
    const int wanted = ATableSelected() ? qryViewIdDescrTables->FieldByName(QStringLiteral("id")).AsInteger() : -1;
    db::Param& param = qryViewIdDescrTableData->ParamByName(QStringLiteral("IdDescrTableId"));
    qryViewIdDescrTableData->Close();
    if (wanted == -1)
        return;
    param.SetAsInteger(wanted);
    qryViewIdDescrTableData->Open();
}

bool TdmTableGenericEditor::ATableSelected() const { return qryViewIdDescrTables->Active() && !qryViewIdDescrTables->IsEmpty(); }

bool TdmTableGenericEditor::ADescriptionSelected() const
{
    return qryViewIdDescrTableData->Active() && !qryViewIdDescrTableData->IsEmpty();
}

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
    spUpdateIdDescrTableData->ParamByName(QStringLiteral("@IdDescrTableId")).SetAsInteger(IdDescrTableId);
    spUpdateIdDescrTableData->ParamByName(QStringLiteral("@id")).SetAsInteger(ItemId);
    // The text goes as it is: an empty text stays the empty text.
    spUpdateIdDescrTableData->ParamByName(QStringLiteral("@Value")).SetAsString(Value);
    spUpdateIdDescrTableData->ExecProc();
    SyncDataQry();
}

void TdmTableGenericEditor::DeleteIdDescrTableData(int IdDescrTableId, int ItemId)
{
    spDeleteIdDescrTableData->ParamByName(QStringLiteral("@IdDescrTableId")).SetAsInteger(IdDescrTableId);
    spDeleteIdDescrTableData->ParamByName(QStringLiteral("@id")).SetAsInteger(ItemId);
    spDeleteIdDescrTableData->ExecProc();
    SyncDataQry();
}

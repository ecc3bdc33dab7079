#include "dm_AuditEntries.h"
#include "core/domain/un_AuditEntries.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

TdmAuditEntries::TdmAuditEntries()
{
    qryGetAudit = AddQuery(QStringLiteral("qryGetAudit"), QStringLiteral("EXEC dbo.spGetAudit @AuditID = :AuditID"),
                           QStringLiteral("DRMQ"));
    qryGetAudit->ParamByName(QStringLiteral("AuditID")).SetDataType(FieldType::Integer);
    qryGetAudit->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Audit");
    qryGetAudit->GetUpdateOptions().CheckReadOnly = false;

    qryViewAudit = AddQuery(QStringLiteral("qryViewAudit"),
                            QStringLiteral("EXEC dbo.spViewAudit @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                           "@AuditCatID = :CatID, @AuditTypeID = :TypeID"));
    qryViewAudit->SetCachedUpdates(true);
    for (const char* name : {"SearchColumn", "SearchText", "CatID", "TypeID"})
        qryViewAudit->ParamByName(QString::fromLatin1(name)).SetAsString(QString());

    spInsertAuditEntity = AddStoredProc(QStringLiteral("spInsertAuditEntity"), QStringLiteral("dbo.spAudit"));
    spInsertAuditEntity->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spInsertAuditEntity->Params().Add(QStringLiteral("@Desc"), FieldType::WideString, ParamDirection::Input, 8000);
    spInsertAuditEntity->Params().Add(QStringLiteral("@AuditTypeID"), FieldType::Integer, ParamDirection::Input);
    spInsertAuditEntity->Params().Add(QStringLiteral("@EntityName"), FieldType::WideString, ParamDirection::Input, 256);

    spAuditReportPrinted = AddStoredProc(QStringLiteral("spAuditReportPrinted"), QStringLiteral("dbo.spAuditReportPrinted"));
    spAuditReportPrinted->Params().Add(QStringLiteral("@RETURN_VALUE"), FieldType::Integer, ParamDirection::Result);
    spAuditReportPrinted->Params().Add(QStringLiteral("@ReportName"), FieldType::WideString, ParamDirection::Input, 50);
    spAuditReportPrinted->Params().Add(QStringLiteral("@AuditDescr"), FieldType::WideString, ParamDirection::Input, 8000);
}

TdmDataDef TdmAuditEntries::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoAuditEntry>()); }, QStringLiteral("Audit")};
}

db::DataSet* TdmAuditEntries::GetDataSet() { return qryGetAudit; }
db::DataSet* TdmAuditEntries::GetViewDataset() { return qryViewAudit; }

void TdmAuditEntries::InsertAuditEntity(const QString& ADesc, int AAuditTypeID, const QString& AEntityName)
{
    spInsertAuditEntity->ParamByName(QStringLiteral("@Desc")).SetAsString(ADesc);
    spInsertAuditEntity->ParamByName(QStringLiteral("@AuditTypeID")).SetAsInteger(AAuditTypeID);
    spInsertAuditEntity->ParamByName(QStringLiteral("@EntityName")).SetAsString(AEntityName);
    spInsertAuditEntity->ExecProc();
}

void TdmAuditEntries::SetCatID(const QString& Value) { qryViewAudit->ParamByName(QStringLiteral("CatID")).SetAsString(Value); }
void TdmAuditEntries::SetTypeID(const QString& Value) { qryViewAudit->ParamByName(QStringLiteral("TypeID")).SetAsString(Value); }

/*
 * Declares the statements that read, list and write audit entries and plugs the first two into the
 * base class, whose loading and listing work on whatever GetDataSet and GetViewDataset return.
 * Filters are kept as parameters of the list query until it is run. New entries do not pass
 * through the datasets: InsertAuditEntity fills a stored procedure's parameters and executes it at
 * once.
 */
#include "dm_AuditEntries.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_AuditEntries.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

// Parameters set after their statements are declared.
namespace AuditParam {
const QString CatID = QStringLiteral("CatID");
const QString TypeID = QStringLiteral("TypeID");
const QString Desc = QStringLiteral("Desc");
const QString AuditTypeID = QStringLiteral("AuditTypeID");
const QString EntityName = QStringLiteral("EntityName");
} // namespace AuditParam

TdmAuditEntries::TdmAuditEntries()
{
    qryGetAudit = AddQuery(QStringLiteral("qryGetAudit"), QStringLiteral("EXEC dbo.spGetAudit @AuditID = :AuditID"),
                           {{"AuditID", FieldType::Integer}}, dbproc::MainConnectionName);
    // The SQL is an EXEC and names no table, so the target of updates is stated here.
    qryGetAudit->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Audit");
    qryGetAudit->GetUpdateOptions().CheckReadOnly = false;

    // The category and type filters go as text.
    qryViewAudit = AddQuery(QStringLiteral("qryViewAudit"),
                            QStringLiteral("EXEC dbo.spViewAudit @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                           "@AuditCatID = :CatID, @AuditTypeID = :TypeID"),
                            {SearchColumnParam,
                             SearchTextParam,
                             {AuditParam::CatID, FieldType::WideString, QString()},
                             {AuditParam::TypeID, FieldType::WideString, QString()}});
    // Applies to the list only; the base class's Save looks at the cached updates of qryGetAudit.
    qryViewAudit->SetCachedUpdates(true);

    spInsertAuditEntity = AddStoredProc(QStringLiteral("spInsertAuditEntity"), QStringLiteral("dbo.spAudit"),
                                        {db::ReturnValue,
                                         {AuditParam::Desc, FieldType::WideString, ParamDirection::Input, 8000},
                                         {AuditParam::AuditTypeID, FieldType::Integer},
                                         {AuditParam::EntityName, FieldType::WideString, ParamDirection::Input, 256}});

    // No method of this class sets these parameters, so their names are plain literals.
    spAuditReportPrinted = AddStoredProc(QStringLiteral("spAuditReportPrinted"), QStringLiteral("dbo.spAuditReportPrinted"),
                                         {db::ReturnValue,
                                          {"ReportName", FieldType::WideString, ParamDirection::Input, 50},
                                          {"AuditDescr", FieldType::WideString, ParamDirection::Input, 8000}});
}

TdmDataDef TdmAuditEntries::GetDataDef() const
{
    // Each call of the lambda makes a new entry. The table name Audit becomes MinSearchLen_Audit
    // in TdmData::GetTableName.
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoAuditEntry>()); }, QStringLiteral("Audit")};
}

db::DataSet* TdmAuditEntries::GetDataSet() { return qryGetAudit; }
db::DataSet* TdmAuditEntries::GetViewDataset() { return qryViewAudit; }

void TdmAuditEntries::InsertAuditEntity(const QString& ADesc, int AAuditTypeID, const QString& AEntityName)
{
    // All three inputs are set on each call, so none keeps a value from the entry before.
    spInsertAuditEntity->ParamByName(AuditParam::Desc).SetAsString(ADesc);
    spInsertAuditEntity->ParamByName(AuditParam::AuditTypeID).SetAsInteger(AAuditTypeID);
    spInsertAuditEntity->ParamByName(AuditParam::EntityName).SetAsString(AEntityName);
    spInsertAuditEntity->ExecProc();
}

// Only stores the filter: call LoadViewDataSet or GetEntities afterwards to read the list with it.
void TdmAuditEntries::SetCatID(const QString& Value) { qryViewAudit->ParamByName(AuditParam::CatID).SetAsString(Value); }
void TdmAuditEntries::SetTypeID(const QString& Value) { qryViewAudit->ParamByName(AuditParam::TypeID).SetAsString(Value); }

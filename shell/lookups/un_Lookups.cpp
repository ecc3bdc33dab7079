#include "un_Lookups.h"
#include "platform/data/DataSet.h"

void CopyOrvoLookupDescription(const IOrvoLookupDescription& Source, IOrvoLookupDescription& Destination)
{
    Destination.SetDescription(Source.GetDescription());
}

TdmLookup::TdmLookup(TLookupDataDef Def) : FDef(std::move(Def))
{
    qryGet = AddQuery(QStringLiteral("qryGet"), FDef.GetSQL, QStringLiteral("DRMQ"));
    qryGet->ParamByName(FDef.GetParam).SetDataType(db::FieldType::Integer);
    qryGet->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.") + FDef.TableName;
    qryView = AddQuery(QStringLiteral("qryView"), FDef.ViewSQL, QStringLiteral("DRMQ"));
    for (const char* name : {"SearchColumn", "SearchText"})
        qryView->ParamByName(QString::fromLatin1(name)).SetAsString(QString());
}

db::DataSet* TdmLookup::GetDataSet() { return qryGet; }
db::DataSet* TdmLookup::GetViewDataset() { return qryView; }

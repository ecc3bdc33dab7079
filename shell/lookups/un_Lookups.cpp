#include "un_Lookups.h"
#include "platform/data/DataSet.h"

void CopyOrvoLookupDescription(const IOrvoLookupDescription& Source, IOrvoLookupDescription& Destination)
{
    Destination.SetDescription(Source.GetDescription());
}

TdmLookup::TdmLookup(TLookupDataDef Def) : FDef(std::move(Def))
{
    qryGet = AddQuery(QStringLiteral("qryGet"), FDef.GetSQL, {{FDef.GetParam, db::FieldType::Integer}}, QStringLiteral("DRMQ"));
    qryGet->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.") + FDef.TableName;
    qryView = AddQuery(QStringLiteral("qryView"), FDef.ViewSQL, {SearchColumnParam, SearchTextParam}, QStringLiteral("DRMQ"));
}

db::DataSet* TdmLookup::GetDataSet() { return qryGet; }
db::DataSet* TdmLookup::GetViewDataset() { return qryView; }

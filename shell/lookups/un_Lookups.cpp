/*
 * Builds the get and view queries of a lookup data module from the texts handed to it, and copies
 * a description from one lookup object to another through their interfaces.
 */
#include "un_Lookups.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

void CopyOrvoLookupDescription(const IOrvoLookupDescription& Source, IOrvoLookupDescription& Destination)
{
    Destination.SetDescription(Source.GetDescription());
}

TdmLookup::TdmLookup(TLookupDataDef Def) : FDef(std::move(Def))
{
    // Reads FDef, as the texts of Def have been moved away.
    qryGet = AddQuery(QStringLiteral("qryGet"), FDef.GetSQL, {{FDef.GetParam, db::FieldType::Integer}}, dbproc::MainConnectionName);
    qryGet->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.") + FDef.TableName;
    qryView = AddQuery(QStringLiteral("qryView"), FDef.ViewSQL, {SearchColumnParam, SearchTextParam}, dbproc::MainConnectionName);
}

db::DataSet* TdmLookup::GetDataSet() { return qryGet; }
db::DataSet* TdmLookup::GetViewDataset() { return qryView; }

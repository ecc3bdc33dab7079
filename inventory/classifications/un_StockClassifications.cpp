#include "un_StockClassifications.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

namespace StockClassificationsParam {
const QString ClassificationID = QStringLiteral("ClassificationID");
const QString AtStockID = QStringLiteral("@StockID");
const QString AtClassificationID = QStringLiteral("@ClassificationID");
} // namespace StockClassificationsParam

void CopyOrvoStockClassification(const IOrvoStockClassification& Source, IOrvoStockClassification& Dest)
{
    Dest.SetDescription(Source.GetDescription());
    Dest.SetNote(Source.GetNote());
}

TOrvoStockClassification::TOrvoStockClassification() : TOrvoID(DataModuleClassOf<TdmStockClassifications>()) {}

void TOrvoStockClassification::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoStockClassification*>(&Source))
        CopyOrvoStockClassification(*src, *this);
}

TdmStockClassifications::TdmStockClassifications()
    : TdmLookup({LookupClassOf<TOrvoStockClassification>(), QStringLiteral("ClassificationStock"),
                 QStringLiteral("exec dbo.spGetStockClassification @StockClassificationID = :StockClassificationID"),
                 QStringLiteral("StockClassificationID"),
                 QStringLiteral("exec dbo.spViewStockClassifications @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmStockClassifications")})
{
    using namespace StockClassificationsParam;
    // The setting's name is the module's table name; the row goes to the classifications' own table.
    qryGet->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.StockClassification");
    qryViewStockForClassification =
        AddQuery(QStringLiteral("qryViewStockForClassification"),
                 QStringLiteral("exec dbo.spViewStockForClassification @ClassificationID = :ClassificationID"),
                 {{ClassificationID, db::FieldType::Integer, -1}});
    const std::initializer_list<db::ProcParam> link{db::ReturnValue, {AtStockID, db::FieldType::Integer},
                                                    {AtClassificationID, db::FieldType::Integer}};
    spAddStockClassification = AddStoredProc(QStringLiteral("spAddStockClassification"), QStringLiteral("dbo.spAddStockClassification"), link);
    spRemoveStockClassification =
        AddStoredProc(QStringLiteral("spRemoveStockClassification"), QStringLiteral("dbo.spDeleteStockClassification"), link);
}

void TdmStockClassifications::LoadViewDataSet()
{
    TdmLookup::LoadViewDataSet();
    dbproc::RefreshIt(*qryViewStockForClassification, true);
}

void TdmStockClassifications::LoadStockForClassification(int ClassificationID)
{
    qryViewStockForClassification->Close();
    qryViewStockForClassification->ParamByName(StockClassificationsParam::ClassificationID).SetAsInteger(ClassificationID);
    qryViewStockForClassification->Open();
}

void TdmStockClassifications::RunLink(db::StoredProc& Proc, int StockID, int ClassificationID)
{
    Proc.ParamByName(StockClassificationsParam::AtStockID).SetAsInteger(StockID);
    Proc.ParamByName(StockClassificationsParam::AtClassificationID).SetAsInteger(ClassificationID);
    Proc.ExecProc();
}

void TdmStockClassifications::AddStockClassification(int StockID, int ClassificationID)
{
    RunLink(*spAddStockClassification, StockID, ClassificationID);
}

void TdmStockClassifications::RemoveStockClassification(int StockID, int ClassificationID)
{
    RunLink(*spRemoveStockClassification, StockID, ClassificationID);
}

db::DataSet* TOrvoStockClassifications::StockDataset() const { return Dm().qryViewStockForClassification; }

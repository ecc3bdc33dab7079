#include "dm_Stocks.h"
#include "un_OrvoStock.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "inventory/un_InventoryDataSteps.h"
#include "parties/custgroups/un_CustGroups.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

namespace StocksParam {
const QString StockID = QStringLiteral("StockID");
const QString GroupID = QStringLiteral("GroupID");
const QString Trackable = QStringLiteral("Trackable");
const QString Prorata = QStringLiteral("Prorata");
const QString OnceOffCharge = QStringLiteral("OnceOffCharge");
const QString Allocatable = QStringLiteral("Allocatable");
const QString OutServiceID = QStringLiteral("OutServiceID");
const QString StockClassificationID = QStringLiteral("StockClassificationID");
const QString AtStockID = QStringLiteral("@StockID");
const QString AtSupplierAcctNoList = QStringLiteral("@SupplierAcctNoList");
const QString AtCustID = QStringLiteral("@CustID");
const QString AtStockCustID = QStringLiteral("@StockCustID");
const QString AtStockOffice = QStringLiteral("@StockOffice");
const QString AtStockAcctNo = QStringLiteral("@StockAcctNo");
const QString AtStockAcctName = QStringLiteral("@StockAcctName");
const QString AtMainStockItemID = QStringLiteral("@MainStockItemID");
const QString AtStockIDs = QStringLiteral("@StockIDs");
const QString LevelStockID = QStringLiteral("stockId");
} // namespace StocksParam

TdmStocks::TdmStocks()
{
    using namespace StocksParam;
    qryGetStock = AddQuery(QStringLiteral("qryGetStock"), QStringLiteral("exec dbo.spGetStock @StockID = :StockID"),
                           {{StockID, FieldType::Integer, -1}});
    qryGetStock->SetCachedUpdates(true);
    qryViewStockForGroup = AddQuery(
        QStringLiteral("qryViewStockForGroup"),
        QStringLiteral("exec dbo.spViewStockForGroup @SearchColumn = :SearchColumn, @SearchText = :SearchText, @GroupID = :GroupID, "
                       "@Trackable = :Trackable, @Prorata = :Prorata, @OnceOffCharge = :OnceOffCharge, @Allocatable = :Allocatable"),
        {SearchColumnParam,
         SearchTextParam,
         {GroupID, FieldType::Integer},
         {Trackable, FieldType::Boolean},
         {Prorata, FieldType::Boolean},
         {OnceOffCharge, FieldType::Boolean},
         {Allocatable, FieldType::Boolean}});
    qryViewStock = AddQuery(QStringLiteral("qryViewStock"),
                            QStringLiteral("exec dbo.spViewStocks @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                           "@OutServiceID = :OutServiceID, @Trackable = :Trackable"),
                            {SearchColumnParam, SearchTextParam, {OutServiceID, FieldType::Integer}, {Trackable, FieldType::Boolean}});
    qryGetSuppliers = AddQuery(QStringLiteral("qryGetSuppliers"), QStringLiteral("exec dbo.spGetSuppliersForStock @StockID = :StockID"),
                               {{StockID, FieldType::Integer}});
    qryGetAllSuppliers = AddQuery(QStringLiteral("qryGetAllSuppliers"), QStringLiteral("exec dbo.spViewHardwareSuppliers"));
    qryViewStockByClassification =
        AddQuery(QStringLiteral("qryViewStockByClassification"),
                 QStringLiteral("exec dbo.spViewStockByClassification @StockClassificationID = :StockClassificationID"),
                 {{StockClassificationID, FieldType::Integer}});
    qryViewStockOfficeLevels = AddQuery(QStringLiteral("qryViewStockOfficeLevels"),
                                        QStringLiteral("exec dbo.spViewStockOfficeLevels @stockId = :stockId"),
                                        {{LevelStockID, FieldType::Integer}});
    spUpdateStockOfficeLevel = AddStoredProc(QStringLiteral("spUpdateStockOfficeLevel"), QStringLiteral("dbo.spUpdateStockOfficeLevel"),
                                             {db::ReturnValue,
                                              {QStringLiteral("@id"), FieldType::Integer},
                                              {QStringLiteral("@stockId"), FieldType::Integer},
                                              {QStringLiteral("@officeId"), FieldType::Integer},
                                              {QStringLiteral("@companyId"), FieldType::Integer},
                                              {QStringLiteral("@holdLevel"), FieldType::Integer},
                                              {QStringLiteral("@reorderLevel"), FieldType::Integer}});
    spUpdateStockSuppliers = AddStoredProc(QStringLiteral("spUpdateStockSuppliers"), QStringLiteral("dbo.spUpdateStockSuppliers"),
                                           {db::ReturnValue,
                                            {AtStockID, FieldType::Integer},
                                            {AtSupplierAcctNoList, FieldType::WideString, ParamDirection::Input, 4000}});
    spGetStockAccountForCust = AddStoredProc(QStringLiteral("spGetStockAccountForCust"), QStringLiteral("dbo.spGetStockAccountForCust"),
                                             {db::ReturnValue,
                                              {AtCustID, FieldType::Integer},
                                              {AtStockCustID, FieldType::Integer, ParamDirection::InputOutput},
                                              {AtStockOffice, FieldType::WideString, ParamDirection::InputOutput, 50},
                                              {AtStockAcctNo, FieldType::WideString, ParamDirection::InputOutput, 10},
                                              {AtStockAcctName, FieldType::WideString, ParamDirection::InputOutput, 100}});
    spMergeStockItems = AddStoredProc(QStringLiteral("spMergeStockItems"), QStringLiteral("dbo.spMergeStockItems"),
                                      {db::ReturnValue,
                                       {AtMainStockItemID, FieldType::Integer},
                                       {AtStockIDs, FieldType::WideString, ParamDirection::Input, 8000}});
    spUpdateOrInsertStock = AddStoredProc(
        QStringLiteral("spUpdateOrInsertStock"), QStringLiteral("dbo.spUpdateOrInsertStock"),
        {db::ReturnValue,
         {AtStockID, FieldType::Integer, ParamDirection::InputOutput},
         {QStringLiteral("@Description"), FieldType::WideString, ParamDirection::Input, 100},
         {QStringLiteral("@Price"), FieldType::Currency},
         {QStringLiteral("@GroupID"), FieldType::Integer},
         {QStringLiteral("@VAT"), FieldType::Boolean},
         {QStringLiteral("@Commission"), FieldType::Currency},
         {QStringLiteral("@AutoSerialNo"), FieldType::Boolean},
         {QStringLiteral("@OutServiceID"), FieldType::Integer},
         {QStringLiteral("@allocatable"), FieldType::Boolean},
         {QStringLiteral("@CostPrice"), FieldType::Currency},
         {QStringLiteral("@SerialNoPattern"), FieldType::WideString, ParamDirection::Input, 100},
         {QStringLiteral("@SerialNoPatternDescription"), FieldType::WideString, ParamDirection::Input, 500},
         {QStringLiteral("@leadTime"), FieldType::Integer},
         {QStringLiteral("@obsolete"), FieldType::Boolean},
         {QStringLiteral("@commissionable"), FieldType::Boolean},
         {QStringLiteral("@salesPoints"), FieldType::Currency},
         {QStringLiteral("@ProgrammingInformation"), FieldType::WideMemo},
         {QStringLiteral("@MandatoryIMEI"), FieldType::Boolean},
         {QStringLiteral("@IMEIcount"), FieldType::Integer},
         {QStringLiteral("@Trackable"), FieldType::Boolean},
         {QStringLiteral("@VoicePathSVC"), FieldType::Currency},
         {QStringLiteral("@VoicePathRVC"), FieldType::Currency},
         {QStringLiteral("@prorata"), FieldType::Boolean},
         {QStringLiteral("@onceOffCharge"), FieldType::Boolean},
         {QStringLiteral("@stockCode"), FieldType::WideString, ParamDirection::Input, 15}});
}

TdmDataDef TdmStocks::GetDataDef() const { return {OrvoClassOf<TOrvoStock>(), QStringLiteral("Stock")}; }

void TdmStocks::ReadSuppliers(int StockID, const IListPtr& List, bool WithCustID)
{
    db::Query& q = StockID == -1 ? *qryGetAllSuppliers : *qryGetSuppliers;
    if (StockID != -1)
        q.ParamByName(StocksParam::StockID).SetAsInteger(StockID);
    List->Clear();
    InventoryReadRows(q, [&](db::Query& row) {
        auto supplier = std::make_shared<TOrvoSupplier>();
        if (WithCustID)
            supplier->SetCustID(row.FieldByName(QStringLiteral("CustID")).AsInteger());
        supplier->SetAccountName(row.FieldByName(QStringLiteral("AcctName")).AsString());
        supplier->SetAccountNo(row.FieldByName(QStringLiteral("AcctNo")).AsString());
        List->Add(supplier);
    });
}

void TdmStocks::Load(int ID, IOrvoPersistentObject& Object)
{
    TdmData::Load(ID, Object);
    auto& stock = dynamic_cast<IOrvoStock&>(Object);
    stock.SetProgrammingInformation(qryGetStock->FieldByName(QStringLiteral("ProgrammingInformation")).AsString());
    // A supplier read with its stock type is known by its account number.
    ReadSuppliers(ID, stock.GetSuppliers(), false);
    ReadOfficeLevels(ID, stock.GetStockOfficeLevels());
}

void TdmStocks::ReadOfficeLevels(int StockID, TStockOfficeLevelList& Levels)
{
    Levels.Clear();
    qryViewStockOfficeLevels->ParamByName(StocksParam::LevelStockID).SetAsInteger(StockID);
    InventoryReadRows(*qryViewStockOfficeLevels, [&](db::Query& q) {
        TStockOfficeLevel* level = Levels.AddLevel();
        level->SetID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ID"))));
        level->StockID = dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("StockID")));
        level->OfficeID = dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("OfficeID")));
        level->OfficeDesc = q.FieldByName(QStringLiteral("OfficeDesc")).AsString();
        level->CompanyID = dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("CompanyID")));
        level->CompanyDesc = q.FieldByName(QStringLiteral("CompanyDesc")).AsString();
        level->HoldLevel = q.FieldByName(QStringLiteral("HoldLevel")).AsInteger();
        level->ReorderLevel = q.FieldByName(QStringLiteral("ReorderLevel")).AsInteger();
        level->SetSelected(true);
    });
}

void TdmStocks::SaveOfficeLevels(int StockID, TStockOfficeLevelList& Levels)
{
    db::StoredProc& sp = *spUpdateStockOfficeLevel;
    for (int i = 0; i < Levels.Count(); ++i) {
        TStockOfficeLevel& level = *Levels.Level(i);
        if (level.GetID() == 0)
            level.SetID(-1);
        // Sent, not kept: a new stock type whose save rolls back has no ID to keep.
        dbproc::SetDBIntParamValue(sp.ParamByName(QStringLiteral("@id")), level.GetID());
        dbproc::SetDBIntParamValue(sp.ParamByName(QStringLiteral("@stockId")), level.StockID <= 0 ? StockID : level.StockID);
        dbproc::SetDBIntParamValue(sp.ParamByName(QStringLiteral("@officeId")), level.OfficeID);
        dbproc::SetDBIntParamValue(sp.ParamByName(QStringLiteral("@companyId")), level.CompanyID);
        // Both levels null remove a level the user deleted.
        db::Param& hold = sp.ParamByName(QStringLiteral("@holdLevel"));
        db::Param& reorder = sp.ParamByName(QStringLiteral("@reorderLevel"));
        if (level.GetSelected()) {
            hold.SetAsInteger(level.HoldLevel);
            reorder.SetAsInteger(level.ReorderLevel);
        } else {
            hold.Clear();
            reorder.Clear();
        }
        sp.ExecProc();
    }
    // The stored levels with their new IDs, so that saving again inserts nothing twice.
    ReadOfficeLevels(StockID, Levels);
}

void TdmStocks::Save(IOrvoPersistentObject& Object)
{
    const auto& stock = dynamic_cast<const IOrvoStock&>(Object);
    InventorySaveThroughProc(*this, Object, [&] {
        db::StoredProc& sp = *spUpdateOrInsertStock;
        db::Param& id = sp.ParamByName(StocksParam::AtStockID);
        id.SetAsInteger(Object.GetID());
        sp.ParamByName(QStringLiteral("@Description")).SetAsString(stock.GetDescription());
        sp.ParamByName(QStringLiteral("@Price")).SetAsCurrency(stock.GetPrice());
        sp.ParamByName(QStringLiteral("@Commission")).SetAsCurrency(stock.GetCommission());
        sp.ParamByName(QStringLiteral("@CostPrice")).SetAsCurrency(stock.GetCostPrice());
        sp.ParamByName(QStringLiteral("@VoicePathSVC")).SetAsCurrency(stock.GetVoicePathSVC());
        sp.ParamByName(QStringLiteral("@VoicePathRVC")).SetAsCurrency(stock.GetVoicePathRVC());
        sp.ParamByName(QStringLiteral("@GroupID")).SetAsInteger(stock.GetGroupID());
        sp.ParamByName(QStringLiteral("@VAT")).SetAsBoolean(stock.GetVAT());
        sp.ParamByName(QStringLiteral("@AutoSerialNo")).SetAsBoolean(stock.getAutoSerialNo());
        sp.ParamByName(QStringLiteral("@allocatable")).SetAsBoolean(stock.GetAllocatable());
        sp.ParamByName(QStringLiteral("@obsolete")).SetAsBoolean(stock.GetObsolete());
        sp.ParamByName(QStringLiteral("@commissionable")).SetAsBoolean(stock.GetCommissionable());
        sp.ParamByName(QStringLiteral("@MandatoryIMEI")).SetAsBoolean(stock.GetMandatoryIMEI());
        sp.ParamByName(QStringLiteral("@Trackable")).SetAsBoolean(stock.GetTrackable());
        sp.ParamByName(QStringLiteral("@prorata")).SetAsBoolean(stock.GetProrata());
        sp.ParamByName(QStringLiteral("@onceOffCharge")).SetAsBoolean(stock.GetIsOnceOffCharge());
        sp.ParamByName(QStringLiteral("@OutServiceID")).SetAsInteger(stock.GetOutServiceID());
        sp.ParamByName(QStringLiteral("@SerialNoPattern")).SetAsString(stock.GetSerialNoPattern());
        sp.ParamByName(QStringLiteral("@SerialNoPatternDescription")).SetAsString(stock.GetSerialNoPatternDescription());
        sp.ParamByName(QStringLiteral("@leadTime")).SetAsInteger(stock.GetLeadTime());
        sp.ParamByName(QStringLiteral("@salesPoints")).SetAsCurrency(stock.GetSalesPoints());
        sp.ParamByName(QStringLiteral("@IMEIcount")).SetAsInteger(stock.GetNoOfIMEI());
        sp.ParamByName(QStringLiteral("@ProgrammingInformation")).SetAsMemo(stock.GetProgrammingInformation());
        sp.ParamByName(QStringLiteral("@stockCode")).SetAsString(stock.GetStockCode());
        sp.ExecProc();
        if (Object.GetID() <= 0)
            Object.SetID(dbproc::GetDBIntParamValue(id));
    });
}

void TdmStocks::AfterSave(IOrvoPersistentObject& Object)
{
    TdmData::AfterSave(Object);
    const auto& stock = dynamic_cast<const IOrvoStock&>(Object);
    db::StoredProc& sp = *spUpdateStockSuppliers;
    sp.ParamByName(StocksParam::AtStockID).SetAsInteger(Object.GetID());
    // The same quoted account-number list a customer group's members travel in.
    sp.ParamByName(StocksParam::AtSupplierAcctNoList).SetAsString(CustGroupAcctNoList(*stock.GetSuppliers()));
    sp.ExecProc();
    SaveOfficeLevels(Object.GetID(), stock.GetStockOfficeLevels());
}

void TdmStocks::GetItemList(TOrvoItemList& AList)
{
    if (AList.ItemType() != TOrvoItemClass::Of<TOrvoGroupItem>())
        throw EOrvoException(QStringLiteral("wrong list type in TdmStocks.GetItemList(const AList : TOrvoItemList)"));
    qryViewStock->ParamByName(QStringLiteral("SearchText")).SetAsString(QStringLiteral("%"));
    qryViewStock->ParamByName(QStringLiteral("SearchColumn")).SetAsString(StocksParam::StockID);
    InventoryReadRows(*qryViewStock, [&](db::Query& q) {
        auto* item = static_cast<TOrvoGroupItem*>(AList.Add());
        item->SetID(q.FieldByName(StocksParam::StockID).AsInteger());
        item->SetDescription(q.FieldByName(QStringLiteral("Description")).AsString());
        item->SetGroupID(dbproc::GetDBIntFieldValue(q.FieldByName(StocksParam::GroupID)));
        item->SetSelected(true);
    });
}

void TdmStocks::GetSuppliers(int StockID, TOrvoIDStringList& List)
{
    List.Clear();
    qryGetSuppliers->ParamByName(StocksParam::StockID).SetAsInteger(StockID);
    InventoryReadRows(*qryGetSuppliers, [&](db::Query& q) {
        List.Add(q.FieldByName(QStringLiteral("AcctName")).AsString(), q.FieldByName(QStringLiteral("CustID")).AsInteger());
    });
}

void TdmStocks::LoadAllSuppliers(const IListPtr& List) { ReadSuppliers(-1, List, true); }

void TdmStocks::LoadStock(int GroupID, TOrvoYesNoBoth Trackable, TOrvoYesNoBoth Allocatable, TOrvoYesNoBoth OnceOffCharge,
                          TOrvoYesNoBoth Prorata)
{
    db::Query& q = *qryViewStockForGroup;
    q.Close();
    SetStockFilter(GroupID, Trackable, Allocatable, OnceOffCharge, Prorata);
    SetSearchParams();
    q.Open();
}

void TdmStocks::SetStockFilter(int GroupID, TOrvoYesNoBoth Trackable, TOrvoYesNoBoth Allocatable, TOrvoYesNoBoth OnceOffCharge,
                               TOrvoYesNoBoth Prorata)
{
    db::Query& q = *qryViewStockForGroup;
    // The group goes as it is: -1 stands for every group.
    q.ParamByName(StocksParam::GroupID).SetAsInteger(GroupID);
    dbproc::SetDbParamValue(q.ParamByName(StocksParam::Trackable), Trackable);
    dbproc::SetDbParamValue(q.ParamByName(StocksParam::Allocatable), Allocatable);
    dbproc::SetDbParamValue(q.ParamByName(StocksParam::OnceOffCharge), OnceOffCharge);
    dbproc::SetDbParamValue(q.ParamByName(StocksParam::Prorata), Prorata);
}

static void StocksAddIdDescription(db::Query& Q, IOwnedItemList& AList, const QString& IDField)
{
    const auto item = std::dynamic_pointer_cast<IIdentityDescription>(AList.Add());
    if (!item)
        RaiseIntfCastError();
    item->setIdDescription(Q.FieldByName(IDField).AsInteger(), Q.FieldByName(QStringLiteral("Description")).AsString());
}

void TdmStocks::LoadStock(int GroupID, TOrvoYesNoBoth Trackable, IOwnedItemList& AList, TOrvoYesNoBoth Allocatable,
                          TOrvoYesNoBoth OnceOffCharge, TOrvoYesNoBoth Prorata)
{
    AList.Clear();
    SearchText = QStringLiteral("%");
    db::Query& q = *qryViewStockForGroup;
    try {
        LoadStock(GroupID, Trackable, Allocatable, OnceOffCharge, Prorata);
        for (q.First(); !q.Eof(); q.Next())
            StocksAddIdDescription(q, AList, StocksParam::StockID);
    } catch (...) {
        q.Close();
        throw;
    }
    q.Close();
}

void TdmStocks::GetStockByClassification(int ClassificationID, IOwnedItemList& AList)
{
    AList.Clear();
    qryViewStockByClassification->ParamByName(StocksParam::StockClassificationID).SetAsInteger(ClassificationID);
    InventoryReadRows(*qryViewStockByClassification,
                      [&](db::Query& q) { StocksAddIdDescription(q, AList, QStringLiteral("stockID")); });
}

void TdmStocks::MergeStockItems(int MasterStockID, const std::vector<int>& StockIDs)
{
    if (StockIDs.empty())
        return;
    QStringList ids;
    for (const int id : StockIDs)
        ids << QString::number(id);
    db::StoredProc& sp = *spMergeStockItems;
    sp.ParamByName(StocksParam::AtMainStockItemID).SetAsInteger(MasterStockID);
    sp.ParamByName(StocksParam::AtStockIDs).SetAsString(ids.join(QLatin1Char(',')));
    sp.ExecProc();
}

std::vector<TMergeStockRow> TdmStocks::GetSelectedStock(const std::vector<int>& SelectedRows)
{
    std::vector<TMergeStockRow> rows;
    db::Query& q = *qryViewStockForGroup;
    if (!q.Active() || q.IsEmpty())
        return rows;
    const int current = q.RecNo();
    const std::vector<int> chosen = SelectedRows.empty() ? std::vector<int>{current - 1} : SelectedRows;
    {
        const db::ControlsDisabled quiet(&q);
        for (const int row : chosen) {
            q.SetRecNo(row + 1);
            rows.push_back({q.FieldByName(StocksParam::StockID).AsInteger(), q.FieldByName(QStringLiteral("Description")).AsString(),
                            q.FieldByName(QStringLiteral("StockGroup")).AsString()});
        }
        try {
            q.SetRecNo(current);
        } catch (...) {
            // Staying on another row loses nothing.
        }
    }
    return rows;
}

IOrvoStockAccountForCustInfoPtr TdmStocks::GetStockAccountForCust(int CustID)
{
    using namespace StocksParam;
    db::StoredProc& sp = *spGetStockAccountForCust;
    sp.ParamByName(AtCustID).SetAsInteger(CustID);
    for (const QString& name : {AtStockCustID, AtStockOffice, AtStockAcctNo, AtStockAcctName})
        sp.ParamByName(name).Clear();
    sp.ExecProc();
    auto info = std::make_shared<TStockAccountForCustInfo>();
    info->SetCustID(CustID);
    info->SetStockCustID(dbproc::GetDBIntParamValue(sp.ParamByName(AtStockCustID)));
    info->SetStockOffice(sp.ParamByName(AtStockOffice).AsString());
    info->SetStockAcctNo(sp.ParamByName(AtStockAcctNo).AsString());
    info->SetStockAcctName(sp.ParamByName(AtStockAcctName).AsString());
    return info;
}

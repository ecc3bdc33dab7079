/*
 * Reads and writes stock types, with their suppliers and office levels, through stored procedures.
 * The constructor defines each query and procedure once; the methods fill in the parameters and
 * run them, so a parameter keeps its last value until it is set again. Load fills a stock object
 * and Save writes its main row, while AfterSave sends the suppliers and office levels under the ID
 * that Save obtained. The stock list query is also shared: one LoadStock leaves it open for
 * GetSelectedStock to read, the other copies its rows and closes it.
 */
#include "dm_Stocks.h"
#include "un_OrvoStock.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "inventory/un_InventoryDataSteps.h"
#include "parties/custgroups/un_CustGroups.h"
#include "platform/data/DataSet.h"
#include "core/data/un_ParamNames.h"

using db::FieldType;
using db::ParamDirection;

namespace StocksParam {
// These names link the parameter definitions in the constructor to the ParamByName calls in the
// methods, and some also serve as column names when rows are read. Changing a text here therefore
// changes both what is sent and what is looked up.
const QString StockID = QStringLiteral("StockID");
const QString GroupID = QStringLiteral("GroupID");
const QString Trackable = QStringLiteral("Trackable");
const QString Prorata = QStringLiteral("Prorata");
const QString OnceOffCharge = QStringLiteral("OnceOffCharge");
const QString Allocatable = QStringLiteral("Allocatable");
const QString OutServiceID = QStringLiteral("OutServiceID");
const QString StockClassificationID = QStringLiteral("StockClassificationID");
const QString SupplierAcctNoList = QStringLiteral("SupplierAcctNoList");
const QString CustID = QStringLiteral("CustID");
const QString StockCustID = QStringLiteral("StockCustID");
const QString StockOffice = QStringLiteral("StockOffice");
const QString StockAcctNo = QStringLiteral("StockAcctNo");
const QString StockAcctName = QStringLiteral("StockAcctName");
const QString MainStockItemID = QStringLiteral("MainStockItemID");
const QString StockIDs = QStringLiteral("StockIDs");
const QString HoldLevel = QStringLiteral("holdLevel");
const QString ReorderLevel = QStringLiteral("reorderLevel");
const QString Description = QStringLiteral("Description");
const QString Price = QStringLiteral("Price");
const QString Commission = QStringLiteral("Commission");
const QString CostPrice = QStringLiteral("CostPrice");
const QString VoicePathSVC = QStringLiteral("VoicePathSVC");
const QString VoicePathRVC = QStringLiteral("VoicePathRVC");
const QString VAT = QStringLiteral("VAT");
const QString AutoSerialNo = QStringLiteral("AutoSerialNo");
const QString Obsolete = QStringLiteral("obsolete");
const QString Commissionable = QStringLiteral("commissionable");
const QString MandatoryIMEI = QStringLiteral("MandatoryIMEI");
const QString SerialNoPattern = QStringLiteral("SerialNoPattern");
const QString SerialNoPatternDescription = QStringLiteral("SerialNoPatternDescription");
const QString LeadTime = QStringLiteral("leadTime");
const QString SalesPoints = QStringLiteral("salesPoints");
const QString IMEIcount = QStringLiteral("IMEIcount");
const QString ProgrammingInformation = QStringLiteral("ProgrammingInformation");
const QString StockCode = QStringLiteral("stockCode");
const QString SearchText = QStringLiteral("SearchText");
const QString SearchColumn = QStringLiteral("SearchColumn");
} // namespace StocksParam

TdmStocks::TdmStocks()
{
    using namespace StocksParam;
    // The row this query holds is used beyond loading: Load takes the programming information from
    // it, and Save looks in it for columns that were NULL.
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
                                        {{StocksParam::StockID, FieldType::Integer}});
    spUpdateStockOfficeLevel = AddStoredProc(QStringLiteral("spUpdateStockOfficeLevel"), QStringLiteral("dbo.spUpdateStockOfficeLevel"),
                                             {db::ReturnValue,
                                              {ParamName::ID, FieldType::Integer},
                                              {StocksParam::StockID, FieldType::Integer},
                                              {ParamName::OfficeID, FieldType::Integer},
                                              {ParamName::CompanyID, FieldType::Integer},
                                              {StocksParam::HoldLevel, FieldType::Integer},
                                              {StocksParam::ReorderLevel, FieldType::Integer}});
    // The supplier list travels as one text declared with 4000 characters, which limits how many
    // quoted account numbers fit in one call.
    spUpdateStockSuppliers = AddStoredProc(QStringLiteral("spUpdateStockSuppliers"), QStringLiteral("dbo.spUpdateStockSuppliers"),
                                           {db::ReturnValue,
                                            {StocksParam::StockID, FieldType::Integer},
                                            {StocksParam::SupplierAcctNoList, FieldType::WideString, ParamDirection::Input, 4000}});
    // The four stock account parameters go both ways, so they carry the answer for one customer
    // into the next call unless they are cleared first, as GetStockAccountForCust does.
    spGetStockAccountForCust = AddStoredProc(QStringLiteral("spGetStockAccountForCust"), QStringLiteral("dbo.spGetStockAccountForCust"),
                                             {db::ReturnValue,
                                              {StocksParam::CustID, FieldType::Integer},
                                              {StocksParam::StockCustID, FieldType::Integer, ParamDirection::InputOutput},
                                              {StocksParam::StockOffice, FieldType::WideString, ParamDirection::InputOutput, 50},
                                              {StocksParam::StockAcctNo, FieldType::WideString, ParamDirection::InputOutput, 10},
                                              {StocksParam::StockAcctName, FieldType::WideString, ParamDirection::InputOutput, 100}});
    // The IDs to merge share one text of 8000 characters. Five-digit IDs take six characters each
    // with the comma, so 1333 of them fit.
    spMergeStockItems = AddStoredProc(QStringLiteral("spMergeStockItems"), QStringLiteral("dbo.spMergeStockItems"),
                                      {db::ReturnValue,
                                       {StocksParam::MainStockItemID, FieldType::Integer},
                                       {StocksParam::StockIDs, FieldType::WideString, ParamDirection::Input, 8000}});
    // StockID goes both ways: Save sends the object's ID in it and reads the ID of a new stock
    // type back from it.
    spUpdateOrInsertStock = AddStoredProc(
        QStringLiteral("spUpdateOrInsertStock"), QStringLiteral("dbo.spUpdateOrInsertStock"),
        {db::ReturnValue,
         {StocksParam::StockID, FieldType::Integer, ParamDirection::InputOutput},
         {StocksParam::Description, FieldType::WideString, ParamDirection::Input, 100},
         {StocksParam::Price, FieldType::Currency},
         {StocksParam::GroupID, FieldType::Integer},
         {StocksParam::VAT, FieldType::Boolean},
         {StocksParam::Commission, FieldType::Currency},
         {StocksParam::AutoSerialNo, FieldType::Boolean},
         {StocksParam::OutServiceID, FieldType::Integer},
         {StocksParam::Allocatable, FieldType::Boolean},
         {StocksParam::CostPrice, FieldType::Currency},
         {StocksParam::SerialNoPattern, FieldType::WideString, ParamDirection::Input, 100},
         {StocksParam::SerialNoPatternDescription, FieldType::WideString, ParamDirection::Input, 500},
         {StocksParam::LeadTime, FieldType::Integer},
         {StocksParam::Obsolete, FieldType::Boolean},
         {StocksParam::Commissionable, FieldType::Boolean},
         {StocksParam::SalesPoints, FieldType::Currency},
         {StocksParam::ProgrammingInformation, FieldType::WideMemo},
         {StocksParam::MandatoryIMEI, FieldType::Boolean},
         {StocksParam::IMEIcount, FieldType::Integer},
         {StocksParam::Trackable, FieldType::Boolean},
         {StocksParam::VoicePathSVC, FieldType::Currency},
         {StocksParam::VoicePathRVC, FieldType::Currency},
         {StocksParam::Prorata, FieldType::Boolean},
         {StocksParam::OnceOffCharge, FieldType::Boolean},
         {StocksParam::StockCode, FieldType::WideString, ParamDirection::Input, 15}});
}

TdmDataDef TdmStocks::GetDataDef() const { return {OrvoClassOf<TOrvoStock>(), QStringLiteral("Stock")}; }

// A StockID of -1 selects the list of all suppliers instead of those of one stock type. Without
// WithCustID the customer ID of each supplier is left as its constructor set it, and only the
// account name and number are filled.
void TdmStocks::ReadSuppliers(int StockID, const IListPtr& List, bool WithCustID)
{
    db::Query& q = StockID == -1 ? *qryGetAllSuppliers : *qryGetSuppliers;
    // The query for all suppliers has no StockID parameter, so the ID is set only for the other
    // one.
    if (StockID != -1)
        q.ParamByName(StocksParam::StockID).SetAsInteger(StockID);
    List->Clear();
    InventoryReadRows(q, [&](db::Query& row) {
        // Each row gets an object of its own; reusing one would make all entries of the list the
        // same supplier.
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
    // The base class must load first, because the next lines read the row that this leaves in
    // qryGetStock.
    TdmData::Load(ID, Object);
    // The cast to a reference throws std::bad_cast when the object is not a stock type, so a wrong
    // object never gets as far as the supplier and level reads.
    auto& stock = dynamic_cast<IOrvoStock&>(Object);
    stock.SetProgrammingInformation(qryGetStock->FieldByName(QStringLiteral("ProgrammingInformation")).AsString());
    // A supplier read with its stock type is known by its account number.
    ReadSuppliers(ID, stock.GetSuppliers(), false);
    ReadOfficeLevels(ID, stock.GetStockOfficeLevels());
}

void TdmStocks::ReadOfficeLevels(int StockID, TStockOfficeLevelList& Levels)
{
    // The list is emptied and built anew, so a caller must not go on using level pointers it took
    // before this call.
    Levels.Clear();
    qryViewStockOfficeLevels->ParamByName(StocksParam::StockID).SetAsInteger(StockID);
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
        // Selected means that the level is to be kept. SaveOfficeLevels sends null levels for an
        // entry that is not selected, so without this line saving an untouched list would remove
        // its levels.
        level->SetSelected(true);
    });
}

// Sends one procedure call for each level, then reads the list back. StockID is the stock type
// being saved and serves the levels that do not carry one yet.
void TdmStocks::SaveOfficeLevels(int StockID, TStockOfficeLevelList& Levels)
{
    db::StoredProc& sp = *spUpdateStockOfficeLevel;
    for (int i = 0; i < Levels.Count(); ++i) {
        TStockOfficeLevel& level = *Levels.Level(i);
        // A new level may hold 0 or -1 as its ID; both go out as -1.
        if (level.GetID() == 0)
            level.SetID(-1);
        // Sent, not kept: a new stock type whose save rolls back has no ID to keep.
        dbproc::SetDBIntParamValue(sp.ParamByName(ParamName::ID), level.GetID());
        // A level's own stock type wins if it has one. When stock type 57 is saved, a level
        // holding 0 is sent with 57, and a level holding 31 is sent with 31.
        dbproc::SetDBIntParamValue(sp.ParamByName(StocksParam::StockID), level.StockID <= 0 ? StockID : level.StockID);
        dbproc::SetDBIntParamValue(sp.ParamByName(ParamName::OfficeID), level.OfficeID);
        dbproc::SetDBIntParamValue(sp.ParamByName(ParamName::CompanyID), level.CompanyID);
        // Both levels null remove a level the user deleted.
        db::Param& hold = sp.ParamByName(StocksParam::HoldLevel);
        db::Param& reorder = sp.ParamByName(StocksParam::ReorderLevel);
        // Both branches set both parameters, because the procedure object is reused for the next
        // level. Nulls left by a deleted level would otherwise delete the one after it.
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

// Sets every input parameter of the procedure anew, since they still hold the values of the last
// stock type saved. The suppliers and office levels are not written here; they need the ID that
// this step obtains and follow in AfterSave.
void TdmStocks::Save(IOrvoPersistentObject& Object)
{
    const auto& stock = dynamic_cast<const IOrvoStock&>(Object);
    InventorySaveThroughProc(*this, Object, [&] {
        db::StoredProc& sp = *spUpdateOrInsertStock;
        // A column stored NULL that comes back as its NULL reads (the user left it) stays NULL.
        const auto stillNull = [&](const char* Column, bool ReadsAsNull) {
            // The order of the tests matters: the column is read only when the query is open and
            // has a row. For a stored NULL commission, 0 stays NULL and 12.50 is written; a new
            // stock type has no stored row, so its 0 is written as 0. The row is not compared with
            // the object's ID, so qryGetStock must still hold the stock type being saved.
            return ReadsAsNull && Object.GetID() > 0 && qryGetStock->Active() && !qryGetStock->IsEmpty()
                   && qryGetStock->FieldByName(QString::fromLatin1(Column)).IsNull();
        };
        const auto money = [&](const QString& Param, const char* Column, rtl::Currency Value) {
            // A default Currency is zero, which is also what a NULL amount reads as. A zero typed
            // over a NULL therefore cannot be told from an untouched field and stays NULL as well.
            if (stillNull(Column, Value == rtl::Currency()))
                sp.ParamByName(Param).Clear();
            else
                sp.ParamByName(Param).SetAsCurrency(Value);
        };
        // The reference is kept because the same parameter holds the procedure's answer after
        // ExecProc.
        db::Param& id = sp.ParamByName(StocksParam::StockID);
        id.SetAsInteger(Object.GetID());
        sp.ParamByName(StocksParam::Description).SetAsString(stock.GetDescription());
        // Price, and the cost price below, go without the NULL test: a zero is stored as zero.
        sp.ParamByName(StocksParam::Price).SetAsCurrency(stock.GetPrice());
        money(StocksParam::Commission, "Commission", stock.GetCommission());
        sp.ParamByName(StocksParam::CostPrice).SetAsCurrency(stock.GetCostPrice());
        money(StocksParam::VoicePathSVC, "VoicePathSVC", stock.GetVoicePathSVC());
        money(StocksParam::VoicePathRVC, "VoicePathRVC", stock.GetVoicePathRVC());
        sp.ParamByName(StocksParam::GroupID).SetAsInteger(stock.GetGroupID());
        sp.ParamByName(StocksParam::VAT).SetAsBoolean(stock.GetVAT());
        sp.ParamByName(StocksParam::AutoSerialNo).SetAsBoolean(stock.getAutoSerialNo());
        sp.ParamByName(StocksParam::Allocatable).SetAsBoolean(stock.GetAllocatable());
        sp.ParamByName(StocksParam::Obsolete).SetAsBoolean(stock.GetObsolete());
        sp.ParamByName(StocksParam::Commissionable).SetAsBoolean(stock.GetCommissionable());
        sp.ParamByName(StocksParam::MandatoryIMEI).SetAsBoolean(stock.GetMandatoryIMEI());
        sp.ParamByName(StocksParam::Trackable).SetAsBoolean(stock.GetTrackable());
        sp.ParamByName(StocksParam::Prorata).SetAsBoolean(stock.GetProrata());
        sp.ParamByName(StocksParam::OnceOffCharge).SetAsBoolean(stock.GetIsOnceOffCharge());
        sp.ParamByName(StocksParam::OutServiceID).SetAsInteger(stock.GetOutServiceID());
        sp.ParamByName(StocksParam::SerialNoPattern).SetAsString(stock.GetSerialNoPattern());
        sp.ParamByName(StocksParam::SerialNoPatternDescription).SetAsString(stock.GetSerialNoPatternDescription());
        // A lead time that was never set reads -1 and is written so.
        dbproc::SetDBIntParamValue(sp.ParamByName(StocksParam::LeadTime), stock.GetLeadTime());
        money(StocksParam::SalesPoints, "SalesPoints", stock.GetSalesPoints());
        // A count of 0 gets the same treatment as the amounts: it is sent as NULL if the loaded
        // column was NULL, and as 0 otherwise.
        if (stillNull("IMEIcount", stock.GetNoOfIMEI() == 0))
            sp.ParamByName(StocksParam::IMEIcount).Clear();
        else
            sp.ParamByName(StocksParam::IMEIcount).SetAsInteger(stock.GetNoOfIMEI());
        // An empty text over a stored NULL stays NULL, while a text the user emptied is written as
        // an empty memo.
        if (stillNull("ProgrammingInformation", stock.GetProgrammingInformation().isEmpty()))
            sp.ParamByName(StocksParam::ProgrammingInformation).Clear();
        else
            sp.ParamByName(StocksParam::ProgrammingInformation).SetAsMemo(stock.GetProgrammingInformation());
        sp.ParamByName(StocksParam::StockCode).SetAsString(stock.GetStockCode());
        sp.ExecProc();
        // Only a new object takes over the returned ID: one sent with -1 that comes back as 812
        // becomes 812, and an existing one keeps the ID it had. AfterSave depends on this for the
        // suppliers and levels.
        if (Object.GetID() <= 0)
            Object.SetID(dbproc::GetDBIntParamValue(id));
    });
}

// Runs after the main row is stored, because the supplier list and the office levels are both sent
// with the object's ID. The stock object is const here, yet its office levels are reread in place,
// so the caller sees their new IDs.
void TdmStocks::AfterSave(IOrvoPersistentObject& Object)
{
    TdmData::AfterSave(Object);
    const auto& stock = dynamic_cast<const IOrvoStock&>(Object);
    db::StoredProc& sp = *spUpdateStockSuppliers;
    sp.ParamByName(StocksParam::StockID).SetAsInteger(Object.GetID());
    // The same quoted account-number list a customer group's members travel in.
    sp.ParamByName(StocksParam::SupplierAcctNoList).SetAsString(CustGroupAcctNoList(*stock.GetSuppliers()));
    sp.ExecProc();
    SaveOfficeLevels(Object.GetID(), stock.GetStockOfficeLevels());
}

void TdmStocks::GetItemList(TOrvoItemList& AList)
{
    // This check is what makes the static_cast below valid: a list of another item type would
    // create items that are not TOrvoGroupItem. It comes before the query is touched, so a wrong
    // list changes nothing.
    if (AList.ItemType() != TOrvoItemClass::Of<TOrvoGroupItem>())
        throw EOrvoException(QStringLiteral("wrong list type in TdmStocks.GetItemList(const AList : TOrvoItemList)"));
    // The percent sign is the SQL wildcard for any text, so the search itself leaves nothing out.
    // OutServiceID and Trackable are not set here and go with the values they already have.
    qryViewStock->ParamByName(StocksParam::SearchText).SetAsString(QStringLiteral("%"));
    qryViewStock->ParamByName(StocksParam::SearchColumn).SetAsString(StocksParam::StockID);
    InventoryReadRows(*qryViewStock, [&](db::Query& q) {
        auto* item = static_cast<TOrvoGroupItem*>(AList.Add());
        item->SetID(q.FieldByName(StocksParam::StockID).AsInteger());
        item->SetDescription(q.FieldByName(QStringLiteral("Description")).AsString());
        item->SetGroupID(dbproc::GetDBIntFieldValue(q.FieldByName(StocksParam::GroupID)));
        item->SetSelected(true);
    });
}

// Unlike ReadSuppliers, this gives names paired with customer IDs, and a StockID of -1 has no
// special meaning: it is passed to the query like any other ID.
void TdmStocks::GetSuppliers(int StockID, TOrvoIDStringList& List)
{
    List.Clear();
    qryGetSuppliers->ParamByName(StocksParam::StockID).SetAsInteger(StockID);
    InventoryReadRows(*qryGetSuppliers, [&](db::Query& q) {
        List.Add(q.FieldByName(QStringLiteral("AcctName")).AsString(), q.FieldByName(QStringLiteral("CustID")).AsInteger());
    });
}

// The -1 selects the query for all suppliers, and true keeps their customer IDs.
void TdmStocks::LoadAllSuppliers(const IListPtr& List) { ReadSuppliers(-1, List, true); }

// Leaves the query open on purpose: its rows are the ones GetSelectedStock reads. A caller that
// only wants a copy of them uses the overload that takes a list.
void TdmStocks::LoadStock(int GroupID, TOrvoYesNoBoth Trackable, TOrvoYesNoBoth Allocatable, TOrvoYesNoBoth OnceOffCharge,
                          TOrvoYesNoBoth Prorata)
{
    db::Query& q = *qryViewStockForGroup;
    // Closed first, so that the new parameters take effect with a fresh Open instead of leaving
    // the old rows in place.
    q.Close();
    SetStockFilter(GroupID, Trackable, Allocatable, OnceOffCharge, Prorata);
    SetSearchParams();
    q.Open();
}

// Only sets the parameters; the query has to be opened again before the filter shows. The search
// text and column are not part of it and are set separately.
void TdmStocks::SetStockFilter(int GroupID, TOrvoYesNoBoth Trackable, TOrvoYesNoBoth Allocatable, TOrvoYesNoBoth OnceOffCharge,
                               TOrvoYesNoBoth Prorata)
{
    db::Query& q = *qryViewStockForGroup;
    // The group goes as it is: -1 stands for every group.
    q.ParamByName(StocksParam::GroupID).SetAsInteger(GroupID);
    // These filters have three states and the parameters are Boolean, so the conversion is left to
    // the helper.
    dbproc::SetDbParamValue(q.ParamByName(StocksParam::Trackable), Trackable);
    dbproc::SetDbParamValue(q.ParamByName(StocksParam::Allocatable), Allocatable);
    dbproc::SetDbParamValue(q.ParamByName(StocksParam::OnceOffCharge), OnceOffCharge);
    dbproc::SetDbParamValue(q.ParamByName(StocksParam::Prorata), Prorata);
}

static void StocksAddIdDescription(db::Query& Q, IOwnedItemList& AList, const QString& IDField)
{
    // The list creates the item and the cast finds the interface needed to fill it. On a failed
    // cast the pointer is null and an error is raised, but the new item is already in the list by
    // then.
    const auto item = std::dynamic_pointer_cast<IIdentityDescription>(AList.Add());
    if (!item)
        RaiseIntfCastError();
    item->setIdDescription(Q.FieldByName(IDField).AsInteger(), Q.FieldByName(QStringLiteral("Description")).AsString());
}

// Copies the filtered stock into AList and closes the query, so GetSelectedStock returns nothing
// afterwards until the other LoadStock has run. If reading fails, AList keeps the rows added so
// far.
void TdmStocks::LoadStock(int GroupID, TOrvoYesNoBoth Trackable, IOwnedItemList& AList, TOrvoYesNoBoth Allocatable,
                          TOrvoYesNoBoth OnceOffCharge, TOrvoYesNoBoth Prorata)
{
    AList.Clear();
    // This replaces the search text held by the object, and it is not put back: a later load uses
    // the wildcard until another text is set.
    SearchText = QStringLiteral("%");
    db::Query& q = *qryViewStockForGroup;
    try {
        LoadStock(GroupID, Trackable, Allocatable, OnceOffCharge, Prorata);
        for (q.First(); !q.Eof(); q.Next())
            StocksAddIdDescription(q, AList, StocksParam::StockID);
    } catch (...) {
        // The query must be closed on failure as well, so it is closed here before the exception
        // goes on, and once more below for the normal path.
        q.Close();
        throw;
    }
    q.Close();
}

void TdmStocks::GetStockByClassification(int ClassificationID, IOwnedItemList& AList)
{
    AList.Clear();
    qryViewStockByClassification->ParamByName(StocksParam::StockClassificationID).SetAsInteger(ClassificationID);
    // The helper gets the column name as an argument because this procedure's ID column is spelt
    // differently from the one LoadStock reads.
    InventoryReadRows(*qryViewStockByClassification,
                      [&](db::Query& q) { StocksAddIdDescription(q, AList, QStringLiteral("stockID")); });
}

void TdmStocks::MergeStockItems(int MasterStockID, const std::vector<int>& StockIDs)
{
    // With nothing to merge the procedure is not called at all.
    if (StockIDs.empty())
        return;
    QStringList ids;
    for (const int id : StockIDs)
        ids << QString::number(id);
    db::StoredProc& sp = *spMergeStockItems;
    sp.ParamByName(StocksParam::MainStockItemID).SetAsInteger(MasterStockID);
    // The IDs 12, 15 and 19 are sent as "12,15,19". The master ID goes in its own parameter and is
    // not taken out of the list, so a caller that does not want it there must leave it out.
    sp.ParamByName(StocksParam::StockIDs).SetAsString(ids.join(QLatin1Char(',')));
    sp.ExecProc();
}

// Takes row indexes counted from 0 and returns the stock in the order given, so a row listed twice
// comes back twice. An empty selection means the current row; a closed or empty query gives an
// empty result.
std::vector<TMergeStockRow> TdmStocks::GetSelectedStock(const std::vector<int>& SelectedRows)
{
    std::vector<TMergeStockRow> rows;
    db::Query& q = *qryViewStockForGroup;
    if (!q.Active() || q.IsEmpty())
        return rows;
    const int current = q.RecNo();
    // Record numbers start at 1 and row indexes at 0. With the cursor on record 5 and no
    // selection, the chosen row is 4, which the loop turns back into record 5.
    const std::vector<int> chosen = SelectedRows.empty() ? std::vector<int>{current - 1} : SelectedRows;
    {
        // The controls stay disabled until the end of this block. Going back to the starting
        // record is inside it too, so they do not follow the cursor from row to row.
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
    sp.ParamByName(StocksParam::CustID).SetAsInteger(CustID);
    // These parameters are also inputs, so without clearing them the procedure would receive the
    // stock account of the customer asked for before.
    for (const QString& name : {StocksParam::StockCustID, StocksParam::StockOffice, StocksParam::StockAcctNo, StocksParam::StockAcctName})
        sp.ParamByName(name).Clear();
    sp.ExecProc();
    // A new object is made for each call, so a result a caller holds is not changed by the next
    // one. It is returned whatever the procedure found, so callers must look at its values and not
    // test for null.
    auto info = std::make_shared<TStockAccountForCustInfo>();
    info->SetCustID(CustID);
    info->SetStockCustID(dbproc::GetDBIntParamValue(sp.ParamByName(StocksParam::StockCustID)));
    info->SetStockOffice(sp.ParamByName(StocksParam::StockOffice).AsString());
    info->SetStockAcctNo(sp.ParamByName(StocksParam::StockAcctNo).AsString());
    info->SetStockAcctName(sp.ParamByName(StocksParam::StockAcctName).AsString());
    return info;
}

#include "dm_Inventories.h"
#include "un_OrvoInventory.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/security/un_SecretBox.h"
#include "parties/accounttypes/un_CustTypes.h"
#include "inventory/un_InventoryDataSteps.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

#include <QTreeWidgetItem>

using db::FieldType;
using db::ParamDirection;

namespace InventoriesParam {
const QString InventoryID = QStringLiteral("InventoryID");
const QString AtInventoryID = QStringLiteral("@InventoryID");
const QString AtSerialNo = QStringLiteral("@SerialNo");
const QString AtAllocCustID = QStringLiteral("@AllocCustID");
const QString AtLineID = QStringLiteral("@lineID");
const QString AtLineNo = QStringLiteral("@LineNo");
const QString AtStockID = QStringLiteral("@StockID");
const QString AtResult = QStringLiteral("@result");
const QString AtInventoryIds = QStringLiteral("@InventoryIds");
const QString AtContactID = QStringLiteral("@contactID");
const QString AtNotes = QStringLiteral("@notes");
const QString AtTimeStamped = QStringLiteral("@timeStamped");
const QString AtWriteOffReasonId = QStringLiteral("@WriteOffReasonId");
} // namespace InventoriesParam

void TOrvoInventoryHistoryItem::AssignTo(QTreeWidgetItem& Row) const
{
    TOrvoItem::AssignTo(Row);
    Row.setText(0, GetDescription());
    Row.setText(1, SrcAcctName);
    Row.setText(2, DestAcctName);
    Row.setText(3, rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), Timestamped));
}

void TOrvoInventoryHistoryItem::Assign(QTreeWidgetItem& Row)
{
    TOrvoItem::Assign(Row);
    SrcAcctName = Row.text(1);
    DestAcctName = Row.text(2);
    Timestamped = rtl::StrToDateTime(Row.text(3));
}

TdmInventories::TdmInventories()
{
    using namespace InventoriesParam;
    qryGetInventory = AddQuery(QStringLiteral("qryGetInventory"), QStringLiteral("exec dbo.spGetInventory @InventoryID = :InventoryID"),
                               {{InventoryID, FieldType::Integer}});
    qryGetInventory->SetCachedUpdates(true);
    qryLogInventoryPukAndPinRevealed =
        AddQuery(QStringLiteral("qryLogInventoryPukAndPinRevealed"),
                 QStringLiteral("EXEC [dbo].[spLogInventoryPukAndPinRevealed] @InventoryId = :InventoryId"),
                 {{QStringLiteral("InventoryId"), FieldType::Integer}});
    qryGetAcctName = AddQuery(QStringLiteral("qryGetAcctName"), QStringLiteral("select AcctName from dbo.Customer where CustID = :CustID"),
                              {{QStringLiteral("CustID"), FieldType::Integer}});
    qryViewStockAccounts = AddQuery(QStringLiteral("qryViewStockAccounts"),
                                    QStringLiteral("exec dbo.spViewCustomersForCustType @CustTypeID = :CustTypeID"),
                                    {{QStringLiteral("CustTypeID"), FieldType::Integer}});
    qryViewInventories = AddQuery(
        QStringLiteral("qryViewInventories"),
        QStringLiteral("exec dbo.spViewInventories @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                       "@AllocatedCustID = :AllocatedCustID, @InTransit = :InTransit, @ExcludeServiceStock = :ExcludeServiceStock, "
                       "@UnassignedOnly = :UnassignedOnly, @AllocatableOnly = :AllocatableOnly, @IncludeWrittenOff = :IncludeWrittenOff, "
                       "@IncludeFaulty = :IncludeFaulty, @SortColumn = :SortColumn, @Trackable = :Trackable, @IMEI = :IMEI"),
        {SearchColumnParam,
         SearchTextParam,
         {QStringLiteral("AllocatedCustID"), FieldType::Integer},
         {QStringLiteral("InTransit"), FieldType::Boolean},
         {QStringLiteral("ExcludeServiceStock"), FieldType::Boolean},
         {QStringLiteral("UnassignedOnly"), FieldType::Boolean},
         {QStringLiteral("AllocatableOnly"), FieldType::Boolean},
         {QStringLiteral("IncludeWrittenOff"), FieldType::Boolean},
         {QStringLiteral("IncludeFaulty"), FieldType::Boolean},
         {QStringLiteral("SortColumn"), FieldType::WideString},
         {QStringLiteral("Trackable"), FieldType::Boolean},
         {QStringLiteral("IMEI"), FieldType::WideString}});
    dbproc::SetDbParamValue(qryViewInventories->ParamByName(QStringLiteral("Trackable")), TOrvoYesNoBoth::ynbBoth);
    qryViewInventoryHistory = AddQuery(QStringLiteral("qryViewInventoryHistory"),
                                       QStringLiteral("exec dbo.spViewInventoryHistory @InventoryID = :InventoryID"),
                                       {{InventoryID, FieldType::Integer}});
    qryViewCustomersByInventory = AddQuery(QStringLiteral("qryViewCustomersByInventory"),
                                           QStringLiteral("exec dbo.spViewCustomersByInventory @inventoryId = :inventoryId"),
                                           {{InventoryID, FieldType::Integer}});
    spUpdateInventory = AddStoredProc(
        QStringLiteral("spUpdateInventory"), QStringLiteral("dbo.spUpdateInventory"),
        {db::ReturnValue,
         {AtInventoryID, FieldType::Integer, ParamDirection::InputOutput},
         {AtSerialNo, FieldType::WideString, ParamDirection::Input, 50},
         {QStringLiteral("@IMEI"), FieldType::WideString, ParamDirection::Input, 20},
         {AtStockID, FieldType::Integer},
         {QStringLiteral("@EntityID"), FieldType::Integer},
         {QStringLiteral("@CompanyID"), FieldType::Integer},
         {QStringLiteral("@faulty"), FieldType::Boolean},
         {QStringLiteral("@InTransit"), FieldType::Boolean},
         {QStringLiteral("@ActualCost"), FieldType::Currency},
         {QStringLiteral("@PurchaseDate"), FieldType::DateTime},
         {QStringLiteral("@InvoiceNo"), FieldType::WideString, ParamDirection::Input, 50},
         {QStringLiteral("@miscNumber"), FieldType::WideString, ParamDirection::Input, 30},
         {QStringLiteral("@HTbarcodeNumber"), FieldType::WideString, ParamDirection::Input, 20},
         {QStringLiteral("@imsi"), FieldType::WideString, ParamDirection::Input, 15},
         {QStringLiteral("@ProvisioningGrouping"), FieldType::WideString, ParamDirection::Input, 15},
         {QStringLiteral("@ProvisioningPosition"), FieldType::Integer},
         {QStringLiteral("@Pin1"), FieldType::WideMemo},
         {QStringLiteral("@Puk1"), FieldType::WideMemo},
         {QStringLiteral("@Pin2"), FieldType::WideMemo},
         {QStringLiteral("@Puk2"), FieldType::WideMemo}});
    spGetInventoryIDfromSerialNo = AddStoredProc(QStringLiteral("spGetInventoryIDfromSerialNo"), QStringLiteral("dbo.spGetInventoryIDfromSerialNo"),
                                                 {db::ReturnValue,
                                                  {AtSerialNo, FieldType::WideString, ParamDirection::Input, 50},
                                                  {AtInventoryID, FieldType::Integer, ParamDirection::InputOutput}});
    spGetAllocatedCustIDForInventory =
        AddStoredProc(QStringLiteral("spGetAllocatedCustIDForInventory"), QStringLiteral("dbo.spGetAllocatedCustIDForInventory"),
                      {db::ReturnValue, {AtInventoryID, FieldType::Integer}, {AtAllocCustID, FieldType::Integer, ParamDirection::InputOutput}});
    spGetLineInfoForInventoryItem =
        AddStoredProc(QStringLiteral("spGetLineInfoForInventoryItem"), QStringLiteral("dbo.spGetLineInfoForInventoryItem"),
                      {db::ReturnValue,
                       {AtInventoryID, FieldType::Integer},
                       {AtLineID, FieldType::Integer, ParamDirection::InputOutput},
                       {AtLineNo, FieldType::WideString, ParamDirection::InputOutput, 100}});
    spAssociateLineWithInventoryItem =
        AddStoredProc(QStringLiteral("spAssociateLineWithInventoryItem"), QStringLiteral("dbo.spAssociateLineWithInventoryItem"),
                      {db::ReturnValue, {AtInventoryID, FieldType::Integer}, {AtLineID, FieldType::Integer}});
    spStockItemIsServiceAssociable =
        AddStoredProc(QStringLiteral("spStockItemIsServiceAssociable"), QStringLiteral("dbo.spStockItemIsServiceAssociable"),
                      {db::ReturnValue, {AtStockID, FieldType::Integer}, {AtResult, FieldType::Boolean, ParamDirection::InputOutput}});
    spInventoryItemIsServiceAssociable =
        AddStoredProc(QStringLiteral("spInventoryItemIsServiceAssociable"), QStringLiteral("dbo.spInventoryItemIsServiceAssociable"),
                      {db::ReturnValue, {AtInventoryID, FieldType::Integer}, {AtResult, FieldType::Boolean, ParamDirection::InputOutput}});
    spWriteOffInventory = AddStoredProc(QStringLiteral("spWriteOffInventory"), QStringLiteral("dbo.spWriteOffInventory"),
                                        {db::ReturnValue,
                                         {AtInventoryIds, FieldType::WideMemo},
                                         {AtContactID, FieldType::Integer},
                                         {AtNotes, FieldType::WideMemo},
                                         {AtTimeStamped, FieldType::DateTime},
                                         {AtWriteOffReasonId, FieldType::Integer}});
    spRestoreWrittenOffInventory =
        AddStoredProc(QStringLiteral("spRestoreWrittenOffInventory"), QStringLiteral("dbo.spRestoreWrittenOffInventory"),
                      {db::ReturnValue,
                       {AtInventoryIds, FieldType::WideMemo},
                       {AtContactID, FieldType::Integer},
                       {AtNotes, FieldType::WideMemo},
                       {AtTimeStamped, FieldType::DateTime}});
}

TdmDataDef TdmInventories::GetDataDef() const { return {OrvoClassOf<TOrvoInventory>(), QStringLiteral("Inventory")}; }

void TdmInventories::Save(IOrvoPersistentObject& Object)
{
    const auto& item = dynamic_cast<const IOrvoInventory&>(Object);
    const bool inserting = Object.GetID() == -1;
    InventorySaveThroughProc(*this, Object, [&] {
        db::StoredProc& sp = *spUpdateInventory;
        db::Param& id = sp.ParamByName(InventoriesParam::AtInventoryID);
        if (inserting)
            id.Clear();
        else
            id.SetAsInteger(Object.GetID());
        sp.ParamByName(InventoriesParam::AtSerialNo).SetAsString(item.GetSerialNo());
        sp.ParamByName(QStringLiteral("@IMEI")).SetAsString(item.GetIMEI());
        dbproc::SetDBIntParamValue(sp.ParamByName(InventoriesParam::AtStockID), item.GetStockID());
        dbproc::SetDBIntParamValue(sp.ParamByName(QStringLiteral("@EntityID")), item.GetEntityID());
        dbproc::SetDBIntParamValue(sp.ParamByName(QStringLiteral("@CompanyID")), item.GetCompanyID());
        sp.ParamByName(QStringLiteral("@faulty")).SetAsBoolean(item.getFaulty());
        sp.ParamByName(QStringLiteral("@InTransit")).SetAsBoolean(item.getInTransit());
        sp.ParamByName(QStringLiteral("@ActualCost")).SetAsCurrency(item.getActualCost());
        // An empty purchase date goes as null, not as a date.
        dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(QStringLiteral("@PurchaseDate")), item.getPurchaseDate());
        sp.ParamByName(QStringLiteral("@InvoiceNo")).SetAsString(item.getInvoiceNo());
        sp.ParamByName(QStringLiteral("@miscNumber")).SetAsString(item.getMiscNumber());
        sp.ParamByName(QStringLiteral("@HTbarcodeNumber")).SetAsString(item.GetHTbarcodeNumber());
        sp.ParamByName(QStringLiteral("@imsi")).SetAsString(item.GetIMSI());
        sp.ParamByName(QStringLiteral("@ProvisioningGrouping")).SetAsString(item.GetProvisioningGrouping());
        db::Param& position = sp.ParamByName(QStringLiteral("@ProvisioningPosition"));
        if (item.GetProvisioningPosition() == 0)
            position.Clear();
        else
            position.SetAsInteger(item.GetProvisioningPosition());
        // SIM codes are kept sealed at rest; a code still showing the mask is
        // sent as the mask, which keeps the stored one.
        const auto code = [&](const QString& Name, const QString& Value) {
            sp.ParamByName(Name).SetAsMemo(Value == SimCodeMask ? Value : TSecretBox::Seal(Value));
        };
        code(QStringLiteral("@Pin1"), item.GetPin1());
        code(QStringLiteral("@Puk1"), item.GetPuk1());
        code(QStringLiteral("@Pin2"), item.GetPin2());
        code(QStringLiteral("@Puk2"), item.GetPuk2());
        sp.ExecProc();
        Object.SetID(dbproc::GetDBIntParamValue(id));
    });
}

void TdmInventories::LoadViewDataSet()
{
    db::Query& q = *qryViewInventories;
    q.ParamByName(QStringLiteral("AllocatedCustID")).SetAsInteger(AllocatedCustID);
    dbproc::SetDbParamValue(q.ParamByName(QStringLiteral("InTransit")), InTransit);
    q.ParamByName(QStringLiteral("ExcludeServiceStock")).SetAsBoolean(ExcludeServiceStock);
    q.ParamByName(QStringLiteral("UnassignedOnly")).SetAsBoolean(UnassignedOnly);
    q.ParamByName(QStringLiteral("AllocatableOnly")).SetAsBoolean(AllocatableOnly);
    dbproc::SetDbParamValue(q.ParamByName(QStringLiteral("IncludeWrittenOff")), WrittenOffStatus);
    dbproc::SetDbParamValue(q.ParamByName(QStringLiteral("IncludeFaulty")), Faulty);
    q.ParamByName(QStringLiteral("SortColumn")).SetAsString(SortColumn);
    TdmData::LoadViewDataSet();
}

TOrvoYesNoBoth TdmInventories::GetTrackable() const
{
    return dbproc::GetDbParamAsYesNoBoth(qryViewInventories->ParamByName(QStringLiteral("Trackable")));
}

void TdmInventories::SetTrackable(TOrvoYesNoBoth Value)
{
    dbproc::SetDbParamValue(qryViewInventories->ParamByName(QStringLiteral("Trackable")), Value);
}

QString TdmInventories::GetIMEI() const { return qryViewInventories->ParamByName(QStringLiteral("IMEI")).AsString(); }

void TdmInventories::SetIMEI(const QString& Value) { qryViewInventories->ParamByName(QStringLiteral("IMEI")).SetAsString(Value); }

int TdmInventories::InventoryAllocatedTo(int InventoryID)
{
    db::StoredProc& sp = *spGetAllocatedCustIDForInventory;
    sp.ParamByName(InventoriesParam::AtInventoryID).SetAsInteger(InventoryID);
    sp.ParamByName(InventoriesParam::AtAllocCustID).Clear();
    sp.ExecProc();
    return dbproc::GetDBIntParamValue(sp.ParamByName(InventoriesParam::AtAllocCustID));
}

int TdmInventories::GetInventoryIDfromSerialNo(const QString& SerialNo)
{
    db::StoredProc& sp = *spGetInventoryIDfromSerialNo;
    sp.ParamByName(InventoriesParam::AtSerialNo).SetAsString(SerialNo);
    sp.ParamByName(InventoriesParam::AtInventoryID).Clear();
    sp.ExecProc();
    return dbproc::GetDBIntParamValue(sp.ParamByName(InventoriesParam::AtInventoryID));
}

void TdmInventories::GetLineInfoForInventoryItem(int InventoryID, int& LineID, QString& LineNo)
{
    db::StoredProc& sp = *spGetLineInfoForInventoryItem;
    sp.ParamByName(InventoriesParam::AtInventoryID).SetAsInteger(InventoryID);
    sp.ParamByName(InventoriesParam::AtLineID).Clear();
    sp.ParamByName(InventoriesParam::AtLineNo).Clear();
    sp.ExecProc();
    LineID = dbproc::GetDBIntParamValue(sp.ParamByName(InventoriesParam::AtLineID));
    LineNo = sp.ParamByName(InventoriesParam::AtLineNo).AsString();
}

void TdmInventories::AssociateLineWithInventoryItem(int InventoryID, int LineID)
{
    InTransaction([&] {
        db::StoredProc& sp = *spAssociateLineWithInventoryItem;
        sp.ParamByName(InventoriesParam::AtInventoryID).SetAsInteger(InventoryID);
        dbproc::SetDBIntParamValue(sp.ParamByName(InventoriesParam::AtLineID), LineID);
        sp.ExecProc();
    });
}

static bool InventoriesAssociable(db::StoredProc& Proc, const QString& KeyParam, int ID)
{
    Proc.ParamByName(KeyParam).SetAsInteger(ID);
    Proc.ParamByName(InventoriesParam::AtResult).Clear();
    Proc.ExecProc();
    const db::Param& result = Proc.ParamByName(InventoriesParam::AtResult);
    return !result.IsNull() && result.AsBoolean();
}

bool TdmInventories::InventoryItemIsServiceAssociable(int InventoryID)
{
    return InventoriesAssociable(*spInventoryItemIsServiceAssociable, InventoriesParam::AtInventoryID, InventoryID);
}

bool TdmInventories::StockItemIsServiceAssociable(int StockID)
{
    return InventoriesAssociable(*spStockItemIsServiceAssociable, InventoriesParam::AtStockID, StockID);
}

void TdmInventories::RefreshInventoryHistory(int InventoryID)
{
    db::Query& q = *qryViewInventoryHistory;
    q.Close();
    q.ParamByName(InventoriesParam::InventoryID).SetAsInteger(InventoryID);
    q.Open();
}

void TdmInventories::GetInventoryHistory(int InventoryID, TOrvoInventoryHistoryList& History)
{
    History.Clear();
    qryViewInventoryHistory->ParamByName(InventoriesParam::InventoryID).SetAsInteger(InventoryID);
    InventoryReadRows(*qryViewInventoryHistory, [&](db::Query& q) {
        auto* item = static_cast<TOrvoInventoryHistoryItem*>(History.Add());
        item->SetID(q.FieldByName(QStringLiteral("InvTranID")).AsInteger());
        item->SetDescription(q.FieldByName(QStringLiteral("TransactionNo")).AsString());
        item->SrcAcctName = q.FieldByName(QStringLiteral("SrcAcctName")).AsString();
        item->DestAcctName = q.FieldByName(QStringLiteral("DestAcctName")).AsString();
        item->Timestamped = q.FieldByName(QStringLiteral("Timestamped")).AsDateTime();
    });
}

void TdmInventories::GetInventoryAllocationCustHistory(int InventoryID, TOrvoContractLeaseCustHistoryList& List)
{
    List.Clear();
    qryViewCustomersByInventory->ParamByName(InventoriesParam::InventoryID).SetAsInteger(InventoryID);
    InventoryReadRows(*qryViewCustomersByInventory, [&](db::Query& q) {
        auto* item = static_cast<TOrvoContractLeaseCustHistory*>(List.Add());
        item->SetAcctNo(q.FieldByName(QStringLiteral("AcctNo")).AsString());
        item->SetAcctName(q.FieldByName(QStringLiteral("AcctName")).AsString());
        item->SetActiveDate(q.FieldByName(QStringLiteral("ActiveDate")).AsDateTime());
        dbproc::GetDbFieldAsNullDateTime(q.FieldByName(QStringLiteral("DisconDate")), item->GetDisconDate());
    });
}

void TdmInventories::WriteOffInventory(const QString& InventoryIDs, int ContactID, int WriteoffReasonID, const QString& Notes)
{
    db::StoredProc& sp = *spWriteOffInventory;
    sp.ParamByName(InventoriesParam::AtInventoryIds).SetAsMemo(InventoryIDs);
    dbproc::SetDBIntParamValue(sp.ParamByName(InventoriesParam::AtContactID), ContactID);
    sp.ParamByName(InventoriesParam::AtNotes).SetAsMemo(Notes);
    sp.ParamByName(InventoriesParam::AtTimeStamped).Clear();
    dbproc::SetDBIntParamValue(sp.ParamByName(InventoriesParam::AtWriteOffReasonId), WriteoffReasonID);
    sp.ExecProc();
}

TSimCodes TdmInventories::RevealPinAndPuk(int InventoryID)
{
    db::Query& q = *qryLogInventoryPukAndPinRevealed;
    q.Close();
    q.ParamByName(QStringLiteral("InventoryId")).SetAsInteger(InventoryID);
    q.Open();
    TSimCodes codes;
    if (!q.Eof()) {
        codes.Pin1 = TSecretBox::Open(q.FieldByName(QStringLiteral("Pin1")).AsString());
        codes.Puk1 = TSecretBox::Open(q.FieldByName(QStringLiteral("Puk1")).AsString());
        codes.Pin2 = TSecretBox::Open(q.FieldByName(QStringLiteral("Pin2")).AsString());
        codes.Puk2 = TSecretBox::Open(q.FieldByName(QStringLiteral("Puk2")).AsString());
    }
    q.Close();
    return codes;
}

QString TdmInventories::AccountName(int CustID)
{
    db::Query& q = *qryGetAcctName;
    q.Close();
    q.ParamByName(QStringLiteral("CustID")).SetAsInteger(CustID);
    q.Open();
    const QString name = q.Eof() ? QString() : q.Fields(0).AsString();
    q.Close();
    return name;
}

void TdmInventories::GetStockAccounts(TOrvoIDStringList& List)
{
    List.Clear();
    db::Query& q = *qryViewStockAccounts;
    q.Close();
    q.ParamByName(QStringLiteral("CustTypeID")).SetAsInteger(fctStockAccount);
    q.Open();
    for (; !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("acctName")).AsString(), q.FieldByName(QStringLiteral("custID")).AsInteger());
    q.Close();
}

void TdmInventories::RestoreWrittenOffInventory(const QString& InventoryIDs, int ContactID, const QString& Notes)
{
    db::StoredProc& sp = *spRestoreWrittenOffInventory;
    sp.ParamByName(InventoriesParam::AtInventoryIds).SetAsMemo(InventoryIDs);
    dbproc::SetDBIntParamValue(sp.ParamByName(InventoriesParam::AtContactID), ContactID);
    sp.ParamByName(InventoriesParam::AtNotes).SetAsMemo(Notes);
    sp.ParamByName(InventoriesParam::AtTimeStamped).Clear();
    sp.ExecProc();
}

db::DataSet* TOrvoInventories::HistoryDataset() const { return Dm().qryViewInventoryHistory; }

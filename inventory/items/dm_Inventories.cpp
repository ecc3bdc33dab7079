/*
 * Runs the database side of inventory items: loading, saving, searching, history, line
 * association, write-off and the revealing of SIM codes. The constructor registers the queries and
 * stored procedures with their parameters, and the methods fill those parameters, execute and read
 * the result. These objects are shared by successive calls, so a parameter keeps its last value
 * until it is set or cleared again. List filters are partly members copied in by LoadViewDataSet
 * and partly values kept in the view query itself. SIM codes are sealed in Save and opened in
 * RevealPinAndPuk.
 */
#include "dm_Inventories.h"
#include "un_OrvoInventory.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/security/un_SecretBox.h"
#include "parties/accounttypes/un_CustTypes.h"
#include "inventory/un_InventoryDataSteps.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "core/data/un_ParamNames.h"

#include <QTreeWidgetItem>

using db::FieldType;
using db::ParamDirection;

namespace InventoriesParam {
// Parameter names shared by the declarations in the constructor and the methods that fill them.
// The SQL texts spell them out again as :Name, so a renamed parameter has to be changed there as
// well.
const QString InventoryID = QStringLiteral("InventoryID");
const QString SerialNo = QStringLiteral("SerialNo");
// Output of spGetAllocatedCustIDForInventory, the account one item is allocated to;
// AllocatedCustID further down is the list's filter.
const QString AllocCustID = QStringLiteral("AllocCustID");
const QString LineID = QStringLiteral("lineID");
const QString LineNo = QStringLiteral("LineNo");
const QString StockID = QStringLiteral("StockID");
const QString Result = QStringLiteral("result");
// Several IDs in one text, for write-off and restore; the other calls take a single InventoryID.
const QString InventoryIds = QStringLiteral("InventoryIds");
const QString ContactID = QStringLiteral("contactID");
const QString Notes = QStringLiteral("notes");
const QString TimeStamped = QStringLiteral("timeStamped");
const QString WriteOffReasonId = QStringLiteral("WriteOffReasonId");
const QString CustIDs = QStringLiteral("CustIDs");
const QString Trackable = QStringLiteral("Trackable");
const QString IMEI = QStringLiteral("IMEI");
const QString EntityID = QStringLiteral("EntityID");
// The saved item's own flag; the list's filter on it is IncludeFaulty.
const QString Faulty = QStringLiteral("faulty");
const QString InTransit = QStringLiteral("InTransit");
const QString ActualCost = QStringLiteral("ActualCost");
const QString PurchaseDate = QStringLiteral("PurchaseDate");
const QString InvoiceNo = QStringLiteral("InvoiceNo");
const QString MiscNumber = QStringLiteral("miscNumber");
const QString HTbarcodeNumber = QStringLiteral("HTbarcodeNumber");
const QString Imsi = QStringLiteral("imsi");
const QString ProvisioningGrouping = QStringLiteral("ProvisioningGrouping");
const QString ProvisioningPosition = QStringLiteral("ProvisioningPosition");
const QString AllocatedCustID = QStringLiteral("AllocatedCustID");
const QString ExcludeServiceStock = QStringLiteral("ExcludeServiceStock");
const QString UnassignedOnly = QStringLiteral("UnassignedOnly");
const QString AllocatableOnly = QStringLiteral("AllocatableOnly");
const QString IncludeWrittenOff = QStringLiteral("IncludeWrittenOff");
const QString IncludeFaulty = QStringLiteral("IncludeFaulty");
const QString SortColumn = QStringLiteral("SortColumn");
const QString CustTypeID = QStringLiteral("CustTypeID");
const QString Pin1 = QStringLiteral("Pin1");
const QString Puk1 = QStringLiteral("Puk1");
const QString Pin2 = QStringLiteral("Pin2");
const QString Puk2 = QStringLiteral("Puk2");
} // namespace InventoriesParam

// Column 0 holds the description, which GetInventoryHistory fills with the transaction number. The
// order of the columns must match Assign, which reads them back by number.
void TOrvoInventoryHistoryItem::AssignTo(QTreeWidgetItem& Row) const
{
    TOrvoItem::AssignTo(Row);
    Row.setText(0, GetDescription());
    Row.setText(1, SrcAcctName);
    Row.setText(2, DestAcctName);
    Row.setText(3, rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), Timestamped));
}

// Takes columns 1 to 3 back from the row; column 0 is not read here. The time passes through text
// that ends in seconds, so 14:07:09.250 comes back as 14:07:09, and StrToDateTime has to
// understand the format AssignTo writes.
void TOrvoInventoryHistoryItem::Assign(QTreeWidgetItem& Row)
{
    TOrvoItem::Assign(Row);
    SrcAcctName = Row.text(1);
    DestAcctName = Row.text(2);
    Timestamped = rtl::StrToDateTime(Row.text(3));
}

// Each statement is registered with the full list of its parameters, and the methods below look
// them up by these names. A parameter added to a procedure needs an entry here and a line in the
// method that fills it.
TdmInventories::TdmInventories()
{
    using namespace InventoriesParam;
    qryGetInventory = AddQuery(QStringLiteral("qryGetInventory"), QStringLiteral("exec dbo.spGetInventory @InventoryID = :InventoryID"),
                               {{InventoryID, FieldType::Integer}});
    // Changes to the loaded row are held in the dataset; the write itself goes through
    // spUpdateInventory in Save.
    qryGetInventory->SetCachedUpdates(true);
    // Registered as a query and not as a stored procedure because RevealPinAndPuk reads the four
    // codes from the row it returns.
    qryLogInventoryPukAndPinRevealed =
        AddQuery(QStringLiteral("qryLogInventoryPukAndPinRevealed"),
                 QStringLiteral("EXEC [dbo].[spLogInventoryPukAndPinRevealed] @InventoryId = :InventoryId"),
                 {{InventoriesParam::InventoryID, FieldType::Integer}});
    qryGetAcctName = AddQuery(QStringLiteral("qryGetAcctName"), QStringLiteral("select AcctName from dbo.Customer where CustID = :CustID"),
                              {{ParamName::CustID, FieldType::Integer}});
    qryViewStockAccounts = AddQuery(QStringLiteral("qryViewStockAccounts"),
                                    QStringLiteral("exec dbo.spViewCustomersForCustType @CustTypeID = :CustTypeID"),
                                    {{InventoriesParam::CustTypeID, FieldType::Integer}});
    // The search column and text use parameters declared outside this constructor, and the rest
    // are filters. In-transit, written-off, faulty and trackable have three states but travel in
    // Boolean parameters, so they are set through dbproc::SetDbParamValue and not SetAsBoolean.
    qryViewInventories = AddQuery(
        QStringLiteral("qryViewInventories"),
        QStringLiteral("exec dbo.spViewInventories @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                       "@AllocatedCustID = :AllocatedCustID, @InTransit = :InTransit, @ExcludeServiceStock = :ExcludeServiceStock, "
                       "@UnassignedOnly = :UnassignedOnly, @AllocatableOnly = :AllocatableOnly, @IncludeWrittenOff = :IncludeWrittenOff, "
                       "@IncludeFaulty = :IncludeFaulty, @SortColumn = :SortColumn, @Trackable = :Trackable, @IMEI = :IMEI"),
        {SearchColumnParam,
         SearchTextParam,
         {InventoriesParam::AllocatedCustID, FieldType::Integer},
         {InventoriesParam::InTransit, FieldType::Boolean},
         {InventoriesParam::ExcludeServiceStock, FieldType::Boolean},
         {InventoriesParam::UnassignedOnly, FieldType::Boolean},
         {InventoriesParam::AllocatableOnly, FieldType::Boolean},
         {InventoriesParam::IncludeWrittenOff, FieldType::Boolean},
         {InventoriesParam::IncludeFaulty, FieldType::Boolean},
         {InventoriesParam::SortColumn, FieldType::WideString},
         {InventoriesParam::Trackable, FieldType::Boolean},
         {InventoriesParam::IMEI, FieldType::WideString}});
    // Trackable has no member behind it and LoadViewDataSet does not set it, so its starting value
    // "both" has to be put into the parameter here, before GetTrackable or the first load reads
    // it.
    dbproc::SetDbParamValue(qryViewInventories->ParamByName(InventoriesParam::Trackable), TOrvoYesNoBoth::ynbBoth);
    // Shared by RefreshInventoryHistory, which leaves it open for display, and
    // GetInventoryHistory, which copies its rows into a list.
    qryViewInventoryHistory = AddQuery(QStringLiteral("qryViewInventoryHistory"),
                                       QStringLiteral("exec dbo.spViewInventoryHistory @InventoryID = :InventoryID"),
                                       {{InventoryID, FieldType::Integer}});
    qryViewCustomersByInventory = AddQuery(QStringLiteral("qryViewCustomersByInventory"),
                                           QStringLiteral("exec dbo.spViewCustomersByInventory @inventoryId = :inventoryId"),
                                           {{InventoryID, FieldType::Integer}});
    // InventoryID goes both ways: null asks for a new item and the procedure's value is read back
    // as its ID. Text parameters carry their maximum length, for example 50 for the serial number
    // and 20 for the IMEI. The PIN and PUK codes are memos without a length because Save puts
    // sealed text in them, not the short codes themselves.
    spUpdateInventory = AddStoredProc(
        QStringLiteral("spUpdateInventory"), QStringLiteral("dbo.spUpdateInventory"),
        {db::ReturnValue,
         {InventoriesParam::InventoryID, FieldType::Integer, ParamDirection::InputOutput},
         {InventoriesParam::SerialNo, FieldType::WideString, ParamDirection::Input, 50},
         {InventoriesParam::IMEI, FieldType::WideString, ParamDirection::Input, 20},
         {InventoriesParam::StockID, FieldType::Integer},
         {InventoriesParam::EntityID, FieldType::Integer},
         {ParamName::CompanyID, FieldType::Integer},
         {InventoriesParam::Faulty, FieldType::Boolean},
         {InventoriesParam::InTransit, FieldType::Boolean},
         {InventoriesParam::ActualCost, FieldType::Currency},
         {InventoriesParam::PurchaseDate, FieldType::DateTime},
         {InventoriesParam::InvoiceNo, FieldType::WideString, ParamDirection::Input, 50},
         {InventoriesParam::MiscNumber, FieldType::WideString, ParamDirection::Input, 30},
         {InventoriesParam::HTbarcodeNumber, FieldType::WideString, ParamDirection::Input, 20},
         {InventoriesParam::Imsi, FieldType::WideString, ParamDirection::Input, 15},
         {InventoriesParam::ProvisioningGrouping, FieldType::WideString, ParamDirection::Input, 15},
         {InventoriesParam::ProvisioningPosition, FieldType::Integer},
         {InventoriesParam::Pin1, FieldType::WideMemo},
         {InventoriesParam::Puk1, FieldType::WideMemo},
         {InventoriesParam::Pin2, FieldType::WideMemo},
         {InventoriesParam::Puk2, FieldType::WideMemo}});
    spGetInventoryIDfromSerialNo = AddStoredProc(QStringLiteral("spGetInventoryIDfromSerialNo"), QStringLiteral("dbo.spGetInventoryIDfromSerialNo"),
                                                 {db::ReturnValue,
                                                  {InventoriesParam::SerialNo, FieldType::WideString, ParamDirection::Input, 50},
                                                  {InventoriesParam::InventoryID, FieldType::Integer, ParamDirection::InputOutput}});
    spGetAllocatedCustIDForInventory =
        AddStoredProc(QStringLiteral("spGetAllocatedCustIDForInventory"), QStringLiteral("dbo.spGetAllocatedCustIDForInventory"),
                      {db::ReturnValue, {InventoriesParam::InventoryID, FieldType::Integer}, {InventoriesParam::AllocCustID, FieldType::Integer, ParamDirection::InputOutput}});
    // The line number comes back as text, so its output parameter needs a length, here 100, to
    // receive it.
    spGetLineInfoForInventoryItem =
        AddStoredProc(QStringLiteral("spGetLineInfoForInventoryItem"), QStringLiteral("dbo.spGetLineInfoForInventoryItem"),
                      {db::ReturnValue,
                       {InventoriesParam::InventoryID, FieldType::Integer},
                       {InventoriesParam::LineID, FieldType::Integer, ParamDirection::InputOutput},
                       {InventoriesParam::LineNo, FieldType::WideString, ParamDirection::InputOutput, 100}});
    spAssociateLineWithInventoryItem =
        AddStoredProc(QStringLiteral("spAssociateLineWithInventoryItem"), QStringLiteral("dbo.spAssociateLineWithInventoryItem"),
                      {db::ReturnValue, {InventoriesParam::InventoryID, FieldType::Integer}, {InventoriesParam::LineID, FieldType::Integer}});
    // This and the next procedure differ only in their key parameter, which lets
    // InventoriesAssociable run both.
    spStockItemIsServiceAssociable =
        AddStoredProc(QStringLiteral("spStockItemIsServiceAssociable"), QStringLiteral("dbo.spStockItemIsServiceAssociable"),
                      {db::ReturnValue, {InventoriesParam::StockID, FieldType::Integer}, {InventoriesParam::Result, FieldType::Boolean, ParamDirection::InputOutput}});
    spInventoryItemIsServiceAssociable =
        AddStoredProc(QStringLiteral("spInventoryItemIsServiceAssociable"), QStringLiteral("dbo.spInventoryItemIsServiceAssociable"),
                      {db::ReturnValue, {InventoriesParam::InventoryID, FieldType::Integer}, {InventoriesParam::Result, FieldType::Boolean, ParamDirection::InputOutput}});
    // The item and account IDs are memos, so one call can carry a list of any length.
    spWriteOffInventory = AddStoredProc(QStringLiteral("spWriteOffInventory"), QStringLiteral("dbo.spWriteOffInventory"),
                                        {db::ReturnValue,
                                         {InventoriesParam::InventoryIds, FieldType::WideMemo},
                                         {InventoriesParam::ContactID, FieldType::Integer},
                                         {InventoriesParam::Notes, FieldType::WideMemo},
                                         {InventoriesParam::TimeStamped, FieldType::DateTime},
                                         {InventoriesParam::WriteOffReasonId, FieldType::Integer},
                                         {InventoriesParam::CustIDs, FieldType::WideMemo}});
    // Takes the same parameters as the write-off except for the reason.
    spRestoreWrittenOffInventory =
        AddStoredProc(QStringLiteral("spRestoreWrittenOffInventory"), QStringLiteral("dbo.spRestoreWrittenOffInventory"),
                      {db::ReturnValue,
                       {InventoriesParam::InventoryIds, FieldType::WideMemo},
                       {InventoriesParam::ContactID, FieldType::Integer},
                       {InventoriesParam::Notes, FieldType::WideMemo},
                       {InventoriesParam::TimeStamped, FieldType::DateTime},
                       {InventoriesParam::CustIDs, FieldType::WideMemo}});
}

TdmDataDef TdmInventories::GetDataDef() const { return {OrvoClassOf<TOrvoInventory>(), QStringLiteral("Inventory")}; }

// Object must also be an IOrvoInventory; the cast to a reference throws std::bad_cast otherwise.
// The parameters are filled inside the function given to InventorySaveThroughProc, which captures
// by reference and so depends on the locals of this call.
void TdmInventories::Save(IOrvoPersistentObject& Object)
{
    const auto& item = dynamic_cast<const IOrvoInventory&>(Object);
    // An ID of -1 marks an item that has not been saved yet. The answer is taken before the save,
    // since the last step inside gives the object its ID.
    const bool inserting = Object.GetID() == -1;
    InventorySaveThroughProc(*this, Object, [&] {
        db::StoredProc& sp = *spUpdateInventory;
        db::Param& id = sp.ParamByName(InventoriesParam::InventoryID);
        // The parameter still holds the ID of the item saved before, so an insert has to clear it;
        // otherwise it would name that earlier item.
        if (inserting)
            id.Clear();
        else
            id.SetAsInteger(Object.GetID());
        sp.ParamByName(InventoriesParam::SerialNo).SetAsString(item.GetSerialNo());
        sp.ParamByName(InventoriesParam::IMEI).SetAsString(item.GetIMEI());
        dbproc::SetDBIntParamValue(sp.ParamByName(InventoriesParam::StockID), item.GetStockID());
        dbproc::SetDBIntParamValue(sp.ParamByName(InventoriesParam::EntityID), item.GetEntityID());
        dbproc::SetDBIntParamValue(sp.ParamByName(ParamName::CompanyID), item.GetCompanyID());
        sp.ParamByName(InventoriesParam::Faulty).SetAsBoolean(item.getFaulty());
        sp.ParamByName(InventoriesParam::InTransit).SetAsBoolean(item.getInTransit());
        sp.ParamByName(InventoriesParam::ActualCost).SetAsCurrency(item.getActualCost());
        // An empty purchase date goes as null, not as a date.
        dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(InventoriesParam::PurchaseDate), item.getPurchaseDate());
        sp.ParamByName(InventoriesParam::InvoiceNo).SetAsString(item.getInvoiceNo());
        sp.ParamByName(InventoriesParam::MiscNumber).SetAsString(item.getMiscNumber());
        sp.ParamByName(InventoriesParam::HTbarcodeNumber).SetAsString(item.GetHTbarcodeNumber());
        sp.ParamByName(InventoriesParam::Imsi).SetAsString(item.GetIMSI());
        sp.ParamByName(InventoriesParam::ProvisioningGrouping).SetAsString(item.GetProvisioningGrouping());
        db::Param& position = sp.ParamByName(InventoriesParam::ProvisioningPosition);
        // Position 0 stands for "no position" and goes as null, while 3 goes as 3.
        if (item.GetProvisioningPosition() == 0)
            position.Clear();
        else
            position.SetAsInteger(item.GetProvisioningPosition());
        // SIM codes are kept sealed at rest; a code still showing the mask is
        // sent as the mask, which keeps the stored one.
        const auto code = [&](const QString& Name, const QString& Value) {
            // The comparison is made for each code separately. If only PIN 1 was retyped as 1234,
            // PIN 1 is sealed and the other three go as the mask. Sealing the mask would store it
            // as if it were a code.
            sp.ParamByName(Name).SetAsMemo(Value == SimCodeMask ? Value : TSecretBox::Seal(Value));
        };
        code(QStringLiteral("@Pin1"), item.GetPin1());
        code(QStringLiteral("@Puk1"), item.GetPuk1());
        code(QStringLiteral("@Pin2"), item.GetPin2());
        code(QStringLiteral("@Puk2"), item.GetPuk2());
        sp.ExecProc();
        // Read only after the procedure has run: for an insert this is where the object learns its
        // new ID, so that the next save of the same object is an update.
        Object.SetID(dbproc::GetDBIntParamValue(id));
    });
}

// Copies the filter members into the view query on every load, so setting a member has no effect
// on rows already shown. Trackable and IMEI are missing here because their setters write straight
// into the query.
void TdmInventories::LoadViewDataSet()
{
    db::Query& q = *qryViewInventories;
    // Sent as a plain integer, so the list's "no account" value reaches the procedure as -1 and
    // not as null.
    q.ParamByName(InventoriesParam::AllocatedCustID).SetAsInteger(AllocatedCustID);
    dbproc::SetDbParamValue(q.ParamByName(InventoriesParam::InTransit), InTransit);
    q.ParamByName(InventoriesParam::ExcludeServiceStock).SetAsBoolean(ExcludeServiceStock);
    q.ParamByName(InventoriesParam::UnassignedOnly).SetAsBoolean(UnassignedOnly);
    q.ParamByName(InventoriesParam::AllocatableOnly).SetAsBoolean(AllocatableOnly);
    dbproc::SetDbParamValue(q.ParamByName(InventoriesParam::IncludeWrittenOff), WrittenOffStatus);
    dbproc::SetDbParamValue(q.ParamByName(InventoriesParam::IncludeFaulty), Faulty);
    q.ParamByName(InventoriesParam::SortColumn).SetAsString(SortColumn);
    // Goes last, because the base class loads the data with the parameters as they stand at that
    // moment.
    TdmData::LoadViewDataSet();
}

// The query parameter is the only place this filter is kept, so it is converted back from there.
TOrvoYesNoBoth TdmInventories::GetTrackable() const
{
    return dbproc::GetDbParamAsYesNoBoth(qryViewInventories->ParamByName(InventoriesParam::Trackable));
}

void TdmInventories::SetTrackable(TOrvoYesNoBoth Value)
{
    dbproc::SetDbParamValue(qryViewInventories->ParamByName(InventoriesParam::Trackable), Value);
}

QString TdmInventories::GetIMEI() const { return qryViewInventories->ParamByName(InventoriesParam::IMEI).AsString(); }

// Like Trackable, kept in the query parameter itself and so in force for each load until it is
// replaced; an empty text is passed on as such.
void TdmInventories::SetIMEI(const QString& Value) { qryViewInventories->ParamByName(InventoriesParam::IMEI).SetAsString(Value); }

int TdmInventories::InventoryAllocatedTo(int InventoryID)
{
    db::StoredProc& sp = *spGetAllocatedCustIDForInventory;
    sp.ParamByName(InventoriesParam::InventoryID).SetAsInteger(InventoryID);
    // The parameter is input and output, so without this the account found for the previous item
    // would be sent along. If item 10 gave account 500 and the procedure set nothing for item 11,
    // 500 would be returned for item 11 too.
    sp.ParamByName(InventoriesParam::AllocCustID).Clear();
    sp.ExecProc();
    return dbproc::GetDBIntParamValue(sp.ParamByName(InventoriesParam::AllocCustID));
}

int TdmInventories::GetInventoryIDfromSerialNo(const QString& SerialNo)
{
    db::StoredProc& sp = *spGetInventoryIDfromSerialNo;
    sp.ParamByName(InventoriesParam::SerialNo).SetAsString(SerialNo);
    // Cleared for the same reason as in InventoryAllocatedTo: a serial number without a match must
    // not give back the ID found by the last call.
    sp.ParamByName(InventoriesParam::InventoryID).Clear();
    sp.ExecProc();
    return dbproc::GetDBIntParamValue(sp.ParamByName(InventoriesParam::InventoryID));
}

// Returns the line's ID and number through the two references. Both are overwritten on each call,
// so the caller's earlier values do not survive when the item has no line.
void TdmInventories::GetLineInfoForInventoryItem(int InventoryID, int& LineID, QString& LineNo)
{
    db::StoredProc& sp = *spGetLineInfoForInventoryItem;
    sp.ParamByName(InventoriesParam::InventoryID).SetAsInteger(InventoryID);
    sp.ParamByName(InventoriesParam::LineID).Clear();
    sp.ParamByName(InventoriesParam::LineNo).Clear();
    sp.ExecProc();
    LineID = dbproc::GetDBIntParamValue(sp.ParamByName(InventoriesParam::LineID));
    LineNo = sp.ParamByName(InventoriesParam::LineNo).AsString();
}

void TdmInventories::AssociateLineWithInventoryItem(int InventoryID, int LineID)
{
    // The parameters are filled and the procedure run inside one transaction.
    InTransaction([&] {
        db::StoredProc& sp = *spAssociateLineWithInventoryItem;
        sp.ParamByName(InventoriesParam::InventoryID).SetAsInteger(InventoryID);
        dbproc::SetDBIntParamValue(sp.ParamByName(InventoriesParam::LineID), LineID);
        sp.ExecProc();
    });
}

// Asks one of the two yes/no procedures; KeyParam says whether ID is an item or a stock type and
// must be a parameter that Proc declares.
static bool InventoriesAssociable(db::StoredProc& Proc, const QString& KeyParam, int ID)
{
    Proc.ParamByName(KeyParam).SetAsInteger(ID);
    Proc.ParamByName(InventoriesParam::Result).Clear();
    Proc.ExecProc();
    const db::Param& result = Proc.ParamByName(InventoriesParam::Result);
    // A result the procedure left null counts as "no", and it is tested first so that null is
    // never read as a Boolean.
    return !result.IsNull() && result.AsBoolean();
}

bool TdmInventories::InventoryItemIsServiceAssociable(int InventoryID)
{
    return InventoriesAssociable(*spInventoryItemIsServiceAssociable, InventoriesParam::InventoryID, InventoryID);
}

bool TdmInventories::StockItemIsServiceAssociable(int StockID)
{
    return InventoriesAssociable(*spStockItemIsServiceAssociable, InventoriesParam::StockID, StockID);
}

// Leaves the query open, since its rows are what TOrvoInventories::HistoryDataset gives out for
// display. It is closed first so that reopening runs the procedure again for the new item, also
// when the item is the same and only its history has grown.
void TdmInventories::RefreshInventoryHistory(int InventoryID)
{
    db::Query& q = *qryViewInventoryHistory;
    q.Close();
    q.ParamByName(InventoriesParam::InventoryID).SetAsInteger(InventoryID);
    q.Open();
}

// Uses the same query as RefreshInventoryHistory and sets its item, so a view on HistoryDataset
// showing another item needs a new refresh after this call.
void TdmInventories::GetInventoryHistory(int InventoryID, TOrvoInventoryHistoryList& History)
{
    History.Clear();
    qryViewInventoryHistory->ParamByName(InventoriesParam::InventoryID).SetAsInteger(InventoryID);
    InventoryReadRows(*qryViewInventoryHistory, [&](db::Query& q) {
        // The cast relies on the history list creating TOrvoInventoryHistoryItem objects in Add.
        // The list owns the new item; only its fields are filled here.
        auto* item = static_cast<TOrvoInventoryHistoryItem*>(History.Add());
        // The ID of the transaction, not of the inventory item, and thus the number
        // TInventoryFormSeams::ShowInventoryTran takes.
        item->SetID(q.FieldByName(QStringLiteral("InvTranID")).AsInteger());
        item->SetDescription(q.FieldByName(QStringLiteral("TransactionNo")).AsString());
        item->SrcAcctName = q.FieldByName(QStringLiteral("SrcAcctName")).AsString();
        item->DestAcctName = q.FieldByName(QStringLiteral("DestAcctName")).AsString();
        item->Timestamped = q.FieldByName(QStringLiteral("Timestamped")).AsDateTime();
    });
}

// Lists the accounts the item has been with, one entry per row in the order the procedure returns
// them. Earlier content of List is dropped.
void TdmInventories::GetInventoryAllocationCustHistory(int InventoryID, TOrvoContractLeaseCustHistoryList& List)
{
    List.Clear();
    qryViewCustomersByInventory->ParamByName(InventoriesParam::InventoryID).SetAsInteger(InventoryID);
    InventoryReadRows(*qryViewCustomersByInventory, [&](db::Query& q) {
        auto* item = static_cast<TOrvoContractLeaseCustHistory*>(List.Add());
        item->SetAcctNo(q.FieldByName(QStringLiteral("AcctNo")).AsString());
        item->SetAcctName(q.FieldByName(QStringLiteral("AcctName")).AsString());
        item->SetActiveDate(q.FieldByName(QStringLiteral("ActiveDate")).AsDateTime());
        // The disconnect date may be null, unlike the active date, so the helper fills the entry's
        // nullable date in place.
        dbproc::GetDbFieldAsNullDateTime(q.FieldByName(QStringLiteral("DisconDate")), item->GetDisconDate());
    });
}

// Writes off all items named in InventoryIDs with one procedure call. The ID texts are passed on
// unchanged, so their format is settled between the caller and the procedure.
void TdmInventories::WriteOffInventory(const QString& InventoryIDs, int ContactID, int WriteoffReasonID, const QString& Notes,
                                       const QString& SeenCustIDs)
{
    db::StoredProc& sp = *spWriteOffInventory;
    sp.ParamByName(InventoriesParam::InventoryIds).SetAsMemo(InventoryIDs);
    dbproc::SetDBIntParamValue(sp.ParamByName(InventoriesParam::ContactID), ContactID);
    sp.ParamByName(InventoriesParam::Notes).SetAsMemo(Notes);
    // No time is sent from here: the parameter goes as null.
    sp.ParamByName(InventoriesParam::TimeStamped).Clear();
    dbproc::SetDBIntParamValue(sp.ParamByName(InventoriesParam::WriteOffReasonId), WriteoffReasonID);
    sp.ParamByName(InventoriesParam::CustIDs).SetAsMemo(SeenCustIDs);
    sp.ExecProc();
}

// Each call runs the procedure again, so it should be made only when the codes are really to be
// shown. Without a row the four codes come back as TSimCodes creates them.
TSimCodes TdmInventories::RevealPinAndPuk(int InventoryID)
{
    db::Query& q = *qryLogInventoryPukAndPinRevealed;
    q.Close();
    q.ParamByName(InventoriesParam::InventoryID).SetAsInteger(InventoryID);
    q.Open();
    TSimCodes codes;
    if (!q.Eof()) {
        // The counterpart of the sealing in Save: the columns hold sealed text, and only the
        // opened codes are handed out.
        codes.Pin1 = TSecretBox::Open(q.FieldByName(QStringLiteral("Pin1")).AsString());
        codes.Puk1 = TSecretBox::Open(q.FieldByName(QStringLiteral("Puk1")).AsString());
        codes.Pin2 = TSecretBox::Open(q.FieldByName(QStringLiteral("Pin2")).AsString());
        codes.Puk2 = TSecretBox::Open(q.FieldByName(QStringLiteral("Puk2")).AsString());
    }
    q.Close();
    return codes;
}

// An unknown account gives an empty name, not an error. The name is copied out before the query is
// closed, because its fields belong to the open row.
QString TdmInventories::AccountName(int CustID)
{
    db::Query& q = *qryGetAcctName;
    q.Close();
    q.ParamByName(ParamName::CustID).SetAsInteger(CustID);
    q.Open();
    const QString name = q.Eof() ? QString() : q.Fields(0).AsString();
    q.Close();
    return name;
}

// Fills List with the name and ID of each account of the stock type, in the order the procedure
// returns them. The caller's list is emptied first, so it ends up empty when there are none.
void TdmInventories::GetStockAccounts(TOrvoIDStringList& List)
{
    List.Clear();
    db::Query& q = *qryViewStockAccounts;
    q.Close();
    q.ParamByName(InventoriesParam::CustTypeID).SetAsInteger(fctStockAccount);
    q.Open();
    for (; !q.Eof(); q.Next())
        List.Add(q.FieldByName(QStringLiteral("acctName")).AsString(), q.FieldByName(QStringLiteral("custID")).AsInteger());
    q.Close();
}

// The reverse of WriteOffInventory, with the same ID texts and the same null time but no reason.
// Each parameter is set or cleared on every call, so nothing of an earlier restore is carried
// over.
void TdmInventories::RestoreWrittenOffInventory(const QString& InventoryIDs, int ContactID, const QString& Notes,
                                                const QString& SeenCustIDs)
{
    db::StoredProc& sp = *spRestoreWrittenOffInventory;
    sp.ParamByName(InventoriesParam::InventoryIds).SetAsMemo(InventoryIDs);
    dbproc::SetDBIntParamValue(sp.ParamByName(InventoriesParam::ContactID), ContactID);
    sp.ParamByName(InventoriesParam::Notes).SetAsMemo(Notes);
    sp.ParamByName(InventoriesParam::TimeStamped).Clear();
    sp.ParamByName(InventoriesParam::CustIDs).SetAsMemo(SeenCustIDs);
    sp.ExecProc();
}

// Hands out the data module's own query, not a copy: the caller must not delete it, and its rows
// change with the next RefreshInventoryHistory.
db::DataSet* TOrvoInventories::HistoryDataset() const { return Dm().qryViewInventoryHistory; }

#pragma once
// The inventory items' data module and its front: the item row, its save
// through spUpdateInventory, the look-ups by serial number, account and line,
// line association, write-off and restore, the item's history and the
// customers that had it on hardware contracts.
//
//   TOrvoInventories items;
//   int id = items.GetInventoryIDfromSerialNo("SN1");   // -1 when none
//   TOrvoInventoryHistoryList history;
//   items.GetInventoryHistory(id, history);             // one row per move
#include "core/data/un_DataInterface.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "core/types/un_Types.h"
#include "inventory/items/un_ContractLeaseCustHistoryList.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"

// One transaction that moved the item: ID = InvTranID, description = transaction number.
class TOrvoInventoryHistoryItem : public TOrvoItem {
public:
    QString ClassName() const override { return QStringLiteral("TOrvoInventoryHistoryItem"); }
    // Caption: the transaction number; then source, destination and the time
    // stamp as "yyyy/mm/dd hh:mm:ss"; the row's data: the transaction ID.
    void AssignTo(QTreeWidgetItem& Row) const override;
    // The two account names and the time stamp back from such a row.
    void Assign(QTreeWidgetItem& Row) override;
    using TOrvoItem::Assign;
    using TOrvoItem::AssignTo;
    QString SrcAcctName;
    QString DestAcctName;
    rtl::TDateTime Timestamped = 0;
};

class TOrvoInventoryHistoryList : public TOrvoItemList {
public:
    TOrvoInventoryHistoryList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoInventoryHistoryItem>()) {}
    TOrvoInventoryHistoryItem* Item(int Index) const { return static_cast<TOrvoInventoryHistoryItem*>(GetItem(Index)); }
};

// What the item's row shows for a stored SIM code; saving it back keeps the code.
inline const QString SimCodeMask = QStringLiteral("********");

struct TSimCodes {
    QString Pin1, Puk1, Pin2, Puk2;
};

class TdmInventories : public TdmData {
public:
    TdmInventories();
    QString ClassName() const override { return QStringLiteral("TdmInventories"); }

    db::Query* qryGetInventory = nullptr;
    db::Query* qryViewInventories = nullptr;
    db::Query* qryViewInventoryHistory = nullptr;
    db::Query* qryViewCustomersByInventory = nullptr;
    db::Query* qryLogInventoryPukAndPinRevealed = nullptr;
    db::Query* qryGetAcctName = nullptr;
    db::Query* qryViewStockAccounts = nullptr;
    db::StoredProc* spUpdateInventory = nullptr;
    db::StoredProc* spGetInventoryIDfromSerialNo = nullptr;
    db::StoredProc* spGetAllocatedCustIDForInventory = nullptr;
    db::StoredProc* spGetLineInfoForInventoryItem = nullptr;
    db::StoredProc* spAssociateLineWithInventoryItem = nullptr;
    db::StoredProc* spStockItemIsServiceAssociable = nullptr;
    db::StoredProc* spInventoryItemIsServiceAssociable = nullptr;
    db::StoredProc* spWriteOffInventory = nullptr;
    db::StoredProc* spRestoreWrittenOffInventory = nullptr;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetInventory; }
    db::DataSet* GetViewDataset() override { return qryViewInventories; }
    // The list with the filters below; @Trackable and @IMEI keep what was last set on them.
    void LoadViewDataSet() override;

    // Filters of the list.
    int AllocatedCustID = -1;
    TOrvoYesNoBoth InTransit = TOrvoYesNoBoth::ynbBoth;
    TOrvoYesNoBoth WrittenOffStatus = TOrvoYesNoBoth::ynbNo;
    TOrvoYesNoBoth Faulty = TOrvoYesNoBoth::ynbBoth;
    bool ExcludeServiceStock = false;
    bool UnassignedOnly = false;
    bool AllocatableOnly = false;
    QString SortColumn;
    TOrvoYesNoBoth GetTrackable() const;
    void SetTrackable(TOrvoYesNoBoth Value);
    QString GetIMEI() const;
    void SetIMEI(const QString& Value);
    // The row through spUpdateInventory (the get query is never posted); the
    // new ID from its output. A new item that fails goes back to ID -1.
    void Save(IOrvoPersistentObject& Object) override;

    int InventoryAllocatedTo(int InventoryID);
    int GetInventoryIDfromSerialNo(const QString& SerialNo);
    void GetLineInfoForInventoryItem(int InventoryID, int& LineID, QString& LineNo);
    void AssociateLineWithInventoryItem(int InventoryID, int LineID);
    bool InventoryItemIsServiceAssociable(int InventoryID);
    bool StockItemIsServiceAssociable(int StockID);
    void RefreshInventoryHistory(int InventoryID);
    void GetInventoryHistory(int InventoryID, TOrvoInventoryHistoryList& History);
    // Clears List, then one entry per hardware-contract allocation of the item.
    void GetInventoryAllocationCustHistory(int InventoryID, TOrvoContractLeaseCustHistoryList& List);
    // SeenCustIDs: the accounts the caller saw the items at, in the order of
    // InventoryIDs; the server then refuses an item that has moved since.
    // Empty: wherever the items are.
    void WriteOffInventory(const QString& InventoryIDs, int ContactID, int WriteoffReasonID, const QString& Notes,
                           const QString& SeenCustIDs = QString());
    void RestoreWrittenOffInventory(const QString& InventoryIDs, int ContactID, const QString& Notes,
                                    const QString& SeenCustIDs = QString());
    // The server checks the acting user's right to see them and logs the reveal.
    TSimCodes RevealPinAndPuk(int InventoryID);
    // The account's name; empty when there is no such account.
    QString AccountName(int CustID);
    // The own branches' stock accounts.
    void GetStockAccounts(TOrvoIDStringList& List);
};

class TOrvoInventories : public TDataInterface {
public:
    TOrvoInventories() : TDataInterface(std::make_unique<TdmInventories>()) {}
    int InventoryAllocatedTo(int InventoryID) { return Dm().InventoryAllocatedTo(InventoryID); }
    int GetInventoryIDfromSerialNo(const QString& SerialNo) { return Dm().GetInventoryIDfromSerialNo(SerialNo); }
    void GetLineInfoForInventoryItem(int InventoryID, int& LineID, QString& LineNo)
    {
        Dm().GetLineInfoForInventoryItem(InventoryID, LineID, LineNo);
    }
    void AssociateLineWithInventoryItem(int InventoryID, int LineID) { Dm().AssociateLineWithInventoryItem(InventoryID, LineID); }
    bool InventoryItemIsServiceAssociable(int InventoryID) { return Dm().InventoryItemIsServiceAssociable(InventoryID); }
    bool StockItemIsServiceAssociable(int StockID) { return Dm().StockItemIsServiceAssociable(StockID); }
    void RefreshInventoryHistory(int InventoryID) { Dm().RefreshInventoryHistory(InventoryID); }
    db::DataSet* HistoryDataset() const;

    int GetAllocatedCustID() const { return Dm().AllocatedCustID; }
    void SetAllocatedCustID(int Value) { Dm().AllocatedCustID = Value; }
    TOrvoYesNoBoth GetInTransit() const { return Dm().InTransit; }
    void SetInTransit(TOrvoYesNoBoth Value) { Dm().InTransit = Value; }
    TOrvoYesNoBoth GetWrittenOffStatus() const { return Dm().WrittenOffStatus; }
    void SetWrittenOffStatus(TOrvoYesNoBoth Value) { Dm().WrittenOffStatus = Value; }
    TOrvoYesNoBoth GetFaulty() const { return Dm().Faulty; }
    void SetFaulty(TOrvoYesNoBoth Value) { Dm().Faulty = Value; }
    bool GetExcludeServiceStock() const { return Dm().ExcludeServiceStock; }
    void SetExcludeServiceStock(bool Value) { Dm().ExcludeServiceStock = Value; }
    bool GetUnassignedOnly() const { return Dm().UnassignedOnly; }
    void SetUnassignedOnly(bool Value) { Dm().UnassignedOnly = Value; }
    bool GetAllocatableOnly() const { return Dm().AllocatableOnly; }
    void SetAllocatableOnly(bool Value) { Dm().AllocatableOnly = Value; }
    QString GetSortColumn() const { return Dm().SortColumn; }
    void SetSortColumn(const QString& Value) { Dm().SortColumn = Value; }
    TOrvoYesNoBoth GetTrackable() const { return Dm().GetTrackable(); }
    void SetTrackable(TOrvoYesNoBoth Value) { Dm().SetTrackable(Value); }
    QString GetIMEI() const { return Dm().GetIMEI(); }
    void SetIMEI(const QString& Value) { Dm().SetIMEI(Value); }
    QString GetSearchColumn() const { return Dm().SearchColumn; }
    void SetSearchColumn(const QString& Value) { Dm().SearchColumn = Value; }
    QString GetSearchText() const { return Dm().SearchText; }
    void SetSearchText(const QString& Value) { Dm().SearchText = Value; }
    void GetInventoryHistory(int InventoryID, TOrvoInventoryHistoryList& History) { Dm().GetInventoryHistory(InventoryID, History); }
    void GetInventoryAllocationCustHistory(int InventoryID, TOrvoContractLeaseCustHistoryList& List)
    {
        Dm().GetInventoryAllocationCustHistory(InventoryID, List);
    }
    void WriteOffInventory(const QString& InventoryIDs, int ContactID, int WriteoffReasonID, const QString& Notes,
                           const QString& SeenCustIDs = QString())
    {
        Dm().WriteOffInventory(InventoryIDs, ContactID, WriteoffReasonID, Notes, SeenCustIDs);
    }
    void RestoreWrittenOffInventory(const QString& InventoryIDs, int ContactID, const QString& Notes,
                                    const QString& SeenCustIDs = QString())
    {
        Dm().RestoreWrittenOffInventory(InventoryIDs, ContactID, Notes, SeenCustIDs);
    }
    TSimCodes RevealPinAndPuk(int InventoryID) { return Dm().RevealPinAndPuk(InventoryID); }
    QString AccountName(int CustID) { return Dm().AccountName(CustID); }
    void GetStockAccounts(TOrvoIDStringList& List) { Dm().GetStockAccounts(List); }

private:
    TdmInventories& Dm() const { return Module<TdmInventories>(); }
};

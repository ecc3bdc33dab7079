#pragma once
// Charges a customer or a contract carries for stock items on OUT services
// (the item's ID is the stock ID), in a list the records load and save and
// their forms show: on list views through the charge map, on trees with one
// column per field (charge rows also keep the dealer, upsell and once-off
// state), and the load and save of a customer's charges on a connection.
//
//   TOrvoChargeList charges;
//   LoadCustCharges(connection, custID, companyID, masterStatusID, charges);
//   charges.AssignTo(tree);  ...  charges.Assign(tree);
//   SaveCustCharges(connection, custID, charges);   // joins an open transaction
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_ItemList.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_TreeControl.h"

namespace db { class Connection; }

class TOrvoCharge : public TOrvoItem {
public:
    using TOrvoItem::Assign;
    using TOrvoItem::AssignTo;

    rtl::Currency GetCharge() const { return FCharge; }
    void SetCharge(rtl::Currency Value) { FCharge = Value; }
    rtl::Currency GetDefaultCharge() const { return FDefaultCharge; }
    void SetDefaultCharge(rtl::Currency Value) { FDefaultCharge = Value; }
    int GetServiceID() const { return FServiceID; }
    void SetServiceID(int Value) { FServiceID = Value; }
    QString GetServiceDescr() const { return FServiceDescr; }
    void SetServiceDescr(const QString& Value) { FServiceDescr = Value; }
    int GetQty() const { return FQty; }
    // A negative quantity raises "Quantity must be > 0 (zero)." and is not taken.
    void SetQty(int Value);
    bool GetAllowEdit() const { return FAllowEdit; }
    void SetAllowEdit(bool Value) { FAllowEdit = Value; }
    int GetAllowSetViewPermissionID() const { return FAllowSetViewPermissionID; }
    void SetAllowSetViewPermissionID(int Value) { FAllowSetViewPermissionID = Value; }
    // Made on first use, null.
    INullDateTimePtr GetLastModified() const;
    QString GetLastModifiedBy() const { return FLastModifiedBy; }
    void SetLastModifiedBy(const QString& Value) { FLastModifiedBy = Value; }
    bool GetOnceOff() const { return FOnceOff; }
    void SetOnceOff(bool Value) { FOnceOff = Value; }
    INullDateTimePtr GetOnceOffCompleted() const;
    bool GetClearOnceOffCompleted() const { return FClearOnceOffCompleted; }
    void SetClearOnceOffCompleted(bool Value) { FClearOnceOffCompleted = Value; }
    bool GetForDealer() const { return FForDealer; }
    void SetForDealer(bool Value) { FForDealer = Value; }
    rtl::Currency GetUpsell() const { return FUpsell; }
    void SetUpsell(rtl::Currency Value) { FUpsell = Value; }
    bool GetUpsellMustBeSaved() const { return FUpsellMustBeSaved; }
    void SetUpsellMustBeSaved(bool Value) { FUpsellMustBeSaved = Value; }
    rtl::Currency GetMinCharge() const { return FMinCharge; }
    void SetMinCharge(rtl::Currency Value) { FMinCharge = Value; }
    rtl::Currency GetMaxCharge() const { return FMaxCharge; }
    void SetMaxCharge(rtl::Currency Value) { FMaxCharge = Value; }
    QString GetChargeComments() const { return FChargeComments; }
    void SetChargeComments(const QString& Value) { FChargeComments = Value; }

    // From another charge: the item copy and every field (the dates by value).
    void Assign(const TOrvoItem& Source) override;
    // From a list-view row: HasChanged when the row's charge differs; charge,
    // default charge (thousands separators removed) and service.
    void Assign(QTreeWidgetItem& Row) override;
    void AssignTo(QTreeWidgetItem& Row) const override;
    // From a tree row: ID, quantity, charge, default charge, upsell, service
    // (the tag), and from a charge row its upsell, dealer and clear flags.
    void Assign(ui::TreeItem& Item) override;
    // Every column; the check box follows AllowEdit.
    void AssignTo(ui::TreeItem& Item) const override;
    // The same cells on a grid-tree row: tag = stock ID, data = service ID.
    void AssignTo(ui::GridRow& Row) const override;

private:
    rtl::Currency FCharge, FDefaultCharge, FUpsell, FMinCharge, FMaxCharge;
    int FServiceID = -1;
    QString FServiceDescr;
    int FQty = 0;
    bool FAllowEdit = false;
    int FAllowSetViewPermissionID = -1;
    mutable INullDateTimePtr FLastModified;
    QString FLastModifiedBy;
    bool FOnceOff = false;
    mutable INullDateTimePtr FOnceOffCompleted;
    bool FClearOnceOffCompleted = false;
    bool FForDealer = false;
    bool FUpsellMustBeSaved = false;
    QString FChargeComments;
};

// The columns of a charge on a tree (column 0 is the item's text).
enum TChargeTreeColumn : int {
    cctDescription = 0, cctQty, cctDefaultCharge, cctCharge, cctUpsell, cctOnceOff, cctOnceOffCompleted,
    cctForDealer, cctLastModifiedBy, cctLastModified, cctChargeComments
};

// A tree row of a charge that also keeps what the columns do not say. Setting
// ForDealer writes "Yes" or "No" into its column; the once-off completed
// date is bound to its column. Trees showing charges make their items of
// this class (TreeControl::ItemFactory).
class TChargeElTreeItem : public ui::TreeItem {
public:
    TChargeElTreeItem();
    bool GetUpsellMustBeSaved() const { return FUpsellMustBeSaved; }
    void SetUpsellMustBeSaved(bool Value) { FUpsellMustBeSaved = Value; }
    bool GetForDealer() const { return FForDealer; }
    void SetForDealer(bool Value);
    bool GetClearOnceOffCompleted() const { return FClearOnceOffCompleted; }
    void SetClearOnceOffCompleted(bool Value) { FClearOnceOffCompleted = Value; }
    INullDateTimePtr GetOnceOffCompleted() const { return FOnceOffCompleted; }

private:
    bool FUpsellMustBeSaved = false;
    bool FForDealer = false;
    bool FClearOnceOffCompleted = false;
    INullDateTimePtr FOnceOffCompleted;
};

// The same on a grid-tree (GridTreeControl::RowFactory).
class TChargeElXTreeItem : public ui::GridRow {
public:
    TChargeElXTreeItem();
    bool GetUpsellMustBeSaved() const { return FUpsellMustBeSaved; }
    void SetUpsellMustBeSaved(bool Value) { FUpsellMustBeSaved = Value; }
    bool GetForDealer() const { return FForDealer; }
    void SetForDealer(bool Value);
    bool GetClearOnceOffCompleted() const { return FClearOnceOffCompleted; }
    void SetClearOnceOffCompleted(bool Value) { FClearOnceOffCompleted = Value; }
    INullDateTimePtr GetOnceOffCompleted() const { return FOnceOffCompleted; }

private:
    bool FUpsellMustBeSaved = false;
    bool FForDealer = false;
    bool FClearOnceOffCompleted = false;
    INullDateTimePtr FOnceOffCompleted;
};

class TOrvoChargeList : public TOrvoItemList {
public:
    using TOrvoItemList::Assign;
    using TOrvoItemList::AssignTo;

    TOrvoChargeList();
    // EInvalidCast when the entry is not a charge.
    TOrvoCharge* GetItem(int Index) const;
    // The first charge of that stock item under that service; -1 when none.
    int FindCharge(int StockID, int ServiceID) const;
    // One row per charge, in list order, through the charge map.
    void AssignTo(QTreeWidget& ListView) const override;
};

// Sub-items "DefaultCharge=0", "Charge=1", "ServiceID=2"; money as "#,##0.00".
class TOrvoChargeListViewMap : public TOrvoItemListViewMap {
public:
    static TOrvoChargeListViewMap& GetInstance();
    void ResetSubItemIndexes() override;
    QString GetText(QTreeWidgetItem& Row, const QString& Name);
    void SetText(QTreeWidgetItem& Row, const QString& Name, const QString& Value);
};

// Makes a tree a charge tree: its rows are charge rows (TChargeElTreeItem),
// with check boxes and one section per charge column.
void PrepareChargeTree(ui::TreeControl& Tree);

// "#,##0.00", the form every charge is shown in.
QString FormatChargeAmount(rtl::Currency Value);

// The charges offered to the customer under its company and master status,
// from dbo.spViewCustOutServiceCharges; the list is emptied first. For a
// customer not saved yet (ID 0 or less) the charges the server preselects
// come marked changed, so that its first save stores them.
void LoadCustCharges(db::Connection& Connection, int CustID, int CompanyID, int MasterStatusId, TOrvoChargeList& Charges);
// The changed charges through dbo.spUpdateCustOutserviceCharges. Runs inside
// the connection's open transaction, else in one of its own.
void SaveCustCharges(db::Connection& Connection, int CustID, const TOrvoChargeList& Charges);

#pragma once
// "View Inventories": the inventory items' list and the item picker. A caller
// may pin it to one account and restrict it to unassigned or allocatable
// items; the rows chosen come back as transfer entries (GetBookmarkedItems)
// or as the picker's ID and serial number.
//
//   std::unique_ptr<TfmViewInventories> f(TfmBasic::Create<TfmViewInventories>());
//   f->SetAllowOnlyAllocatedCust(true); f->SetAllocatedCustID(custID);
//   f->SetUnassignedOnly(true); f->SetAllocatableOnly(true);
//   if (f->ShowModal() == ui::ModalResult::mrOk) use(f->GetSelectedID(), f->GetSelectedText());
#include "core/types/un_TypesEnums.h"
#include "inventory/transactions/un_IOrvoInventoryTran.h"
#include "shell/base/fm_DBSearchableSelect.h"
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class TfrYesNoBoth;
class TkvxLabelEditButtonXID;
class TOrvoIDStringList;
class TOrvoInventories;
namespace db {
class DataSet;
}

class TfmViewInventories : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    // Its columns are scaled to the grid's width, titles kept whole.
    bool GetDefaultAutoSizeColumns() const override { return true; }
    explicit TfmViewInventories(QWidget* AOwner = nullptr);
    ~TfmViewInventories() override;

    // The "Inventory Location" report of the list's account and in-transit
    // filters, previewed on screen. Installed by: the reports' init when the
    // inventory location report registers; "&Print" stays hidden until then.
    static inline std::function<void(int CustID, TOrvoYesNoBoth InTransit)> PrintInventoryLocation;

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    void CheckViewPerm() override;

    bool GetAllowOnlyAllocatedCust() const { return FAllowOnlyAllocatedCust; }
    void SetAllowOnlyAllocatedCust(bool Value);
    int GetAllocatedCustID() const;
    void SetAllocatedCustID(int Value);
    TOrvoYesNoBoth GetInTransit() const;
    void SetInTransit(TOrvoYesNoBoth Value);
    void SetAllowChangeInTransit(bool Value);
    TOrvoYesNoBoth GetWrittenOffStatus() const;
    void SetWrittenOffStatus(TOrvoYesNoBoth Value);
    void SetAllowChangeWrittenOffOnly(bool Value);
    TOrvoYesNoBoth GetFaulty() const;
    void SetFaulty(TOrvoYesNoBoth Value);
    bool GetUnassignedOnly() const;
    void SetUnassignedOnly(bool Value);
    bool GetAllocatableOnly() const;
    void SetAllocatableOnly(bool Value);
    void SetExcludeServiceStock(bool Value);
    // One entry per marked row (the current row when none is marked).
    void GetBookmarkedItems(TInventoryTranItemEntries& Items);

    QCheckBox* chkLocation = nullptr;
    TkvxLabelEditButtonXID* lebLocation = nullptr;
    TfrYesNoBoth* rgInTransit = nullptr;
    TfrYesNoBoth* rgWrittenOff = nullptr;
    TfrYesNoBoth* frTrackable = nullptr;
    TfrYesNoBoth* frFaulty = nullptr;
    QCheckBox* chkIMEI = nullptr;
    QLineEdit* edtIMEI = nullptr;
    QLabel* lblWrittenOffNote = nullptr;
    QLabel* lblAllocatableNote = nullptr;
    QLabel* lblUnassignedNote = nullptr;
    TSecureAction* secaLocation = nullptr;
    TSecureAction* secaAllowViewWrittenOff = nullptr;
    TSecureAction* secaAddInventoryToCart = nullptr;
    TSecureAction* actPrint = nullptr;

protected:
    void AfterConstruction() override;
    void InitRefreshData() override;
    void RefreshData() override;

private:
    TOrvoInventories& Front() const;
    void LocationTicked();
    void PickLocation();
    void TitleClicked(int Column);
    void ShowWrittenOffColumns();
    void AddToCart();
    static void ReadEntries(db::DataSet& Ds, const TOrvoIDStringList& Chosen, TInventoryTranItemEntries& Items);
    void Print();
    bool FAllowOnlyAllocatedCust = false;
    bool FAllowChangeWrittenOff = true;
};

// The picker of an allocation: the account's unassigned, allocatable items;
// true on OK with the chosen item's ID and serial number.
bool PickAllocatableInventoryItem(int CustID, int& InventoryID, QString& SerialNo);

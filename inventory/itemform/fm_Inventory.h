#pragma once
// "Inventory": the edit form of one inventory item over its controls (the
// form is an IOrvoInventory, so one copy procedure moves an item between
// object and form). A stored item's fields are locked, each with an unlock
// action of its own right; the SIM codes show masked and are revealed only
// through the server, which checks the right and logs the reveal once per
// form. It shows the item's histories and per-channel IMEIs, its line with
// the line's hunt-group cancellation, and sends the item to the write-off list.
#include "inventory/items/un_OrvoInventory.h"
#include "shell/base/fm_BasicDBEdit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TElDTPNullDateTime;
class TfrInventoryIMEIs;
class TfrSelectCompany;
class TfrSelectEntity;
class TOrvoInventories;
namespace ui {
class NullDateTimePicker;
}

class TfmInventory : public TfmBasicDBEdit, public virtual IOrvoInventory {
    Q_OBJECT
public:
    explicit TfmInventory(QWidget* AOwner = nullptr);
    ~TfmInventory() override;

    static constexpr int SaveSecurityID = 132;

    TfmBasicDBEditDef GetDefinition() const override;
    void InitControls() override;
    void DoDataModeAction() override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Save() override;
    void CheckViewPerm() override;

    int GetCustID();

    // IOrvoInventory over the controls.
    QString getAccount() const override { return FAccount; }
    void setAccount(const QString& Value) override { FAccount = Value; }
    int GetCompanyID() const override;
    void SetCompanyID(int Value) override;
    int GetCurrentCustID() const override;
    int GetEntityID() const override;
    void SetEntityID(int Value) override;
    QString GetHTbarcodeNumber() const override;
    void SetHTbarcodeNumber(const QString& Value) override;
    QString GetIMEI() const override;
    void SetIMEI(const QString& Value) override;
    QString GetIMSI() const override;
    void SetIMSI(const QString& Value) override;
    int GetLineID() const override { return FLineID; }
    void SetLineID(int Value) override;
    QString GetSerialNo() const override;
    void SetSerialNo(const QString& Value) override;
    int GetStockID() const override { return FStockID; }
    void SetStockID(int Value) override;
    rtl::Currency getActualCost() const override;
    void SetActualCost(rtl::Currency Value) override;
    bool getFaulty() const override;
    void setFaulty(bool Value) override;
    bool getInTransit() const override;
    void setInTransit(bool Value) override;
    QString getInvoiceNo() const override;
    void SetInvoiceNo(const QString& Value) override;
    QString getMiscNumber() const override;
    void SetMiscNumber(const QString& Value) override;
    QString GetProvisioningGrouping() const override;
    void SetProvisioningGrouping(const QString& Value) override;
    int GetProvisioningPosition() const override;
    void SetProvisioningPosition(int Value) override;
    INullDateTimePtr getPurchaseDate() const override;
    void SetPurchaseDate(const INullDateTimePtr& Value) override;
    void SetInitialBranchCustID(int Value) override;
    void SetSupplierCustID(int Value) override;
    void LoadFromSerialNo(const QString& SerialNo) override;
    QString GetPin1() const override;
    void SetPin1(const QString& Value) override;
    QString GetPuk1() const override;
    void SetPuk1(const QString& Value) override;
    QString GetPin2() const override;
    void SetPin2(const QString& Value) override;
    QString GetPuk2() const override;
    void SetPuk2(const QString& Value) override;

    QLineEdit* edtSerialNo = nullptr;
    QLineEdit* edtStock = nullptr;
    QToolButton* btnStock = nullptr;
    QLineEdit* edtStockCode = nullptr;
    QLineEdit* edtIMEI = nullptr;
    QLineEdit* edtIMSI = nullptr;
    QLineEdit* edtProvisioningGrouping = nullptr;
    QComboBox* cboProvisioningPosition = nullptr;
    QLineEdit* edtPin1 = nullptr;
    QLineEdit* edtPuk1 = nullptr;
    QLineEdit* edtPin2 = nullptr;
    QLineEdit* edtPuk2 = nullptr;
    QCheckBox* chkReveal = nullptr;
    QGroupBox* gbxNewItem = nullptr;
    TfrSelectCompany* frOwner = nullptr;
    QComboBox* cboSupplier = nullptr;
    QComboBox* cboInitialBranch = nullptr;
    TfrSelectEntity* frEntity = nullptr;
    QCheckBox* chkFaulty = nullptr;
    QCheckBox* chkInTransit = nullptr;
    QLineEdit* edtActualCost = nullptr;
    QLineEdit* edtInvoiceNo = nullptr;
    QLineEdit* edtMisc = nullptr;
    QLineEdit* edtHTbarcodeNumber = nullptr;
    ui::NullDateTimePicker* dtpPurchaseDate = nullptr;
    QLabel* lblLineNo = nullptr;
    QLineEdit* edtLineNo = nullptr;
    QToolButton* btnLine = nullptr;
    QToolButton* btnClearLine = nullptr;
    QLabel* lblAllocatedTo = nullptr;
    QLineEdit* edtSVC = nullptr;
    QLineEdit* edtRVC = nullptr;
    QCheckBox* chkHuntGroupCancel = nullptr;
    QComboBox* cboHuntGroupStatus = nullptr;
    QToolButton* btnClearHuntGroupStatus = nullptr;
    QLineEdit* edtHuntGroupRefNo = nullptr;
    QTabWidget* pcInventory = nullptr;
    QWidget* tsHistory = nullptr;
    QWidget* tsIMEI = nullptr;
    QTreeWidget* lvTransactionHistory = nullptr;
    QTreeWidget* lvAllocationHistory = nullptr;
    TfrInventoryIMEIs* frIMEIs = nullptr;

    TSecureAction* actUnlockSerialNo = nullptr;
    TSecureAction* secaUnlockStock = nullptr;
    TSecureAction* secaUnlockIMEIold = nullptr;
    TSecureAction* secaUnlockActualCost = nullptr;
    TSecureAction* secaUnlockInvoiceNo = nullptr;
    TSecureAction* secUnlockPurchaseDate = nullptr;
    TSecureAction* actUnlockLineNo = nullptr;
    TSecureAction* secaUnlockPinAndPuk = nullptr;
    TSecureAction* secaUnlockOwnerCompany = nullptr;
    TSecureAction* secaRevealPinAndPuk = nullptr;
    TSecureAction* secaHuntGroupCancellation = nullptr;
    TSecureAction* secaAddInventoryToCart = nullptr;

    bool RevealLogged() const { return FRevealLogged; }

protected:
    // After the new object's copy: the purchase date is the server's today, ticked.
    void AfterConstruction() override;

private:
    TOrvoInventories& Front();
    bool IsNewItem() const;
    void ApplyLocks();
    void Reveal(bool On);
    void PickStock();
    void PickLine();
    void ClearLine();
    void LoadHuntGroupCancel();
    void InitialBranchChanged();
    void LoadHistories();
    void AddToCart();
    int FStockID = -1;
    int FLineID = -1;
    int FLoadedLineID = -1;
    QString FAccount;
    bool FRevealLogged = false;
    bool FHasHuntGroupCancel = false;
    std::shared_ptr<TElDTPNullDateTime> FPurchaseDate;
};

// Opens the item form modally for a stored item; true when it closes with OK.
bool OpenInventoryItemForm(int InventoryID);

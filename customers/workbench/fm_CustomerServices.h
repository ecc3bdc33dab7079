#pragma once
// "Customer Services": the workbench the staff work on customers in all day.
// One window for the whole process, made at start-up and never closed; other
// windows bring a customer into view through its search box:
//
//   wb->cboSearchColumns->setCurrentIndex(1);          // "A/c No"
//   wb->cboSearchText->setEditText(acctNo + "%");
//   wb->show(); QCoreApplication::processEvents();
//   wb->actRefresh->Execute();
//
// The customer tabs below the list are frames registered by class name
// (customers/frames/un_CustWorkbenchFrames.h); the workbench hosts what registered.
#include "shell/base/fm_DBSearchable.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QWidget;
class TOrvoCustomers;

class TfmCustomerServices : public TfmDBSearchable {
    Q_OBJECT
public:
    explicit TfmCustomerServices(QWidget* AOwner = nullptr);
    ~TfmCustomerServices() override;

    // Security ID of the developers' test bench: only its users may drop the
    // minimum search length with Ctrl+Shift+Alt+F12.
    static constexpr int TestBenchSecurityID = 315;
    static inline const QString AcctNameNoCaption = QStringLiteral("A/c Name OR A/c No");
    static inline const QString AcctNameNoColumn = QStringLiteral("acctNameNo");

    TfmDBSearchableDef GetDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    void InitSearchColumns() override;
    QString GetDBSearchColumn() const override;
    void RefreshData() override;
    void FormKeyDown(QKeyEvent* Key) override;
    // Edit and Add also for potential customers; several rows for the mass updates.
    void CheckViewPerm() override;

    TOrvoCustomers& Customers() const;
    // The workbench of this process, nullptr before start-up made it.
    static TfmCustomerServices* Instance() { return FInstance; }
    // The current row's AcctNo, "" without one; its custID, -1 without one.
    QString SelectedAcctNo() const;
    int CurrentCustID() const;
    // The Status combo's ID, -1 for none or "<all>".
    int SelCustCatStatID() const;
    // The selected rows' custIDs joined by "," in list order (the current row when none is marked).
    QString SelectedCustIDs() const;
    // Shows the current customer's status message once per change of customer.
    void ShowStatusPopup();
    QTimer* StatusPopupTimer() const { return FStatusPopupTimer; }

    QComboBox* cboStatus = nullptr;
    QComboBox* cboOffice = nullptr;
    QComboBox* cboStrategy = nullptr;
    QComboBox* cboCategory = nullptr;
    QComboBox* cboCustType = nullptr;
    QComboBox* cboDealerOwned = nullptr;
    QCheckBox* chkNewestFirst = nullptr;
    QWidget* pnlListFilter = nullptr;
    QComboBox* cboListFilter = nullptr;
    QPlainTextEdit* memListFilter = nullptr;
    QTabWidget* pcCustomer = nullptr;
    QWidget* pnlNoData = nullptr;
    QMenu* miMassUpdate = nullptr;

    TSecureAction* secaCloneCustomer = nullptr;
    TSecureAction* secaCustMassUpdate = nullptr;
    TSecureAction* secaCustPeopleMassUpdates = nullptr;
    TSecureAction* secMassUpdateSalesIndicators = nullptr;
    TSecureAction* actCustSelectAll = nullptr;
    TSecureAction* actFindCustomer = nullptr;
    TSecureAction* secaViewListFilter = nullptr;

protected:
    void AfterConstruction() override;
    void ApplySearchText() override;
    void UpdateRefreshAction() override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void FillLookupCombos();
    void CurrentCustomerMaybeChanged();
    void UpdateListActions();
    void CloneCustomer();
    void MassUpdatePeople();
    void MassUpdateSalesIndicators();
    void FindCustomer();
    bool ListFiltered() const;

    static inline TfmCustomerServices* FInstance = nullptr;
    QTimer* FStatusPopupTimer = nullptr;
    int FObserver = 0;
    int FLastCustID = -1;
    int FPopupShownFor = -1;
    bool FAlreadyRefreshed = false;
    bool FLookupsFilled = false;
};

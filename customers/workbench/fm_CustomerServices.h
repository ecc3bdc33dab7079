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
//
// The windows of later subsystems that the list actions open are found in the
// main window's form registry by class name and bound to the customer through
// their property "CustID" (setting it loads them); each action shows once its
// class registers:
//
//   TfmMain::RegisterFormClass(TfmCustomerServices::RawCdrClass, [] { return new TfmCustomerRawCdr; });
#include "shell/base/fm_DBSearchable.h"

#include <QColor>
#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QWidget;
class TfrPeopleFilter;
class TfrSelectCompanyIncludeSelectAll;
class TfrSelectSVAstatus;
class TfrViewCustGroups;
class TCustomerTabs;
class TOrvoCustomers;

class TfmCustomerServices : public TfmDBSearchable {
    Q_OBJECT
public:
    // Its columns are scaled to the grid's width, titles kept whole.
    bool GetDefaultAutoSizeColumns() const override { return true; }
    explicit TfmCustomerServices(QWidget* AOwner = nullptr);
    ~TfmCustomerServices() override;

    // Security ID of the developers' test bench: only its users may drop the
    // minimum search length with Ctrl+Shift+Alt+F12.
    static constexpr int TestBenchSecurityID = 315;
    // "Stock Verification Audit: Show in customer services" shows the
    // "Operations Person" column (the grid's eleventh).
    static constexpr int OperationsPersonSecurityID = 331;
    static constexpr int OperationsPersonColumn = 10;
    // The person filter's roles without a people list (role index less one).
    static constexpr int FilterColBRM = 4;
    static constexpr int FilterColSalesAdmin = 5;
    static inline const QString AcctNameNoCaption = QStringLiteral("A/c Name OR A/c No");
    static inline const QString AcctNameNoColumn = QStringLiteral("acctNameNo");
    // Classes of later subsystems' windows, looked up in the main window's registry.
    static inline const QString LoeAndRocClass = QStringLiteral("TfmLoeAndRoc");
    static inline const QString RawCdrClass = QStringLiteral("TfmCustomerRawCdr");
    static inline const QString BillingReportsClass = QStringLiteral("TfmCustReports");
    static inline const QString OtherReportsClass = QStringLiteral("TfmCustOrCustGroupReports");
    // The property through which those windows take the customer.
    static constexpr const char* CustIDProperty = "CustID";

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
    // Brings a customer into view as other windows do: the search column of
    // that index ("A/c No" unless told) searched for AcctNo + "%", the History
    // tab active, the list refreshed.
    void GoToCustomer(const QString& AcctNo, int SearchColumn = 1);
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
    // A customer group was saved: the group panel reloads unless its tree is empty.
    void NotifyCustGroupChanged();
    // How a list cell is drawn: its text and background colours (invalid: the
    // grid's own) and, for the sales indicator, the swatch left of the text.
    struct TCellLook {
        QColor Text;
        QColor Background;
        bool Swatch = false;
        QColor SwatchFill;    // invalid: the cell's background
        QColor SwatchFrame;   // invalid: no frame
    };
    TCellLook CellLook(int Row, int Column, bool Selected) const;
    // The colour a list row's text is drawn in ("CustCatColour": a colour name
    // or number; black when it cannot be read).
    static QColor RowColour(const QVariant& CustCatColour);
    // The frame of the sales-indicator swatch; no frame (invalid) without a colour.
    static QColor SwatchFrameColour(const QVariant& SalesIndicatorColour, bool Selected);
    // The customer tabs below the list (customers/workbench/tabs/).
    TCustomerTabs* Tabs() const { return FTabs; }
    // The attachment form and the hunt-group cancellation call it after storing an attachment.
    void RefreshAttachments();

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
    QToolBar* tbMain = nullptr;
    QToolButton* tbView = nullptr;
    QMenu* pmView = nullptr;
    TfrPeopleFilter* frPeopleFilter = nullptr;
    TfrSelectCompanyIncludeSelectAll* frSelectCompany = nullptr;
    TfrSelectSVAstatus* frSelectSVAstatus = nullptr;
    QSplitter* splCustGroups = nullptr;
    TfrViewCustGroups* frViewCustGroups = nullptr;

    TSecureAction* secaCloneCustomer = nullptr;
    TSecureAction* secaCustMassUpdate = nullptr;
    TSecureAction* secaCustPeopleMassUpdates = nullptr;
    TSecureAction* secMassUpdateSalesIndicators = nullptr;
    TSecureAction* actCustSelectAll = nullptr;
    TSecureAction* actFindCustomer = nullptr;
    TSecureAction* secaViewListFilter = nullptr;
    TSecureAction* secaViewCustGroups = nullptr;
    TSecureAction* actCustMerge = nullptr;
    TSecureAction* secaRemainderOfContractInvoicing = nullptr;
    TSecureAction* actViewCustomerRawCdr = nullptr;
    TSecureAction* secaCustReportNew = nullptr;
    TSecureAction* secaCustReport = nullptr;
    TSecureAction* actSwapToTaskManager = nullptr;
    TSecureAction* secEmailSupport = nullptr;

protected:
    void AfterConstruction() override;
    void ApplySearchText() override;
    void UpdateRefreshAction() override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void FillLookupCombos();
    void CurrentCustomerMaybeChanged();
    void UpdateListActions();
    void DeleteCustomer();
    void CloneCustomer();
    void MassUpdatePeople();
    void MassUpdateSalesIndicators();
    void FindCustomer();
    bool ListFiltered() const;
    int CustGroupFilterID() const;
    void BuildToolBar();
    void BuildPopupMenu();
    void ViewCustGroups();
    void MergeCustomer();
    // A registered window of a later subsystem bound to the current customer;
    // Reuse brings an open one forward instead of making a new one.
    void OpenCustomerWindow(const QString& ClassName, bool Reuse);
    void SaveResults();
    void UpdateRegisteredActions();
    void StripHotKeys();

    static inline TfmCustomerServices* FInstance = nullptr;
    QTimer* FStatusPopupTimer = nullptr;
    TCustomerTabs* FTabs = nullptr;
    int FObserver = 0;
    int FLastCustID = -1;
    int FPopupShownFor = -1;
    bool FAlreadyRefreshed = false;
    bool FLookupsFilled = false;
    QString FFeedbackEmailURL;
};

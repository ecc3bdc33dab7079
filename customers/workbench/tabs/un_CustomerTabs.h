#pragma once
// The customer tabs of the workbench: fifteen pages under the customer list
// that load only when clicked (the tab's icon says whether its contents are
// current), their item actions (Edit, Add, Delete of the active tab) and the
// rules of what is enabled and shown. The workbench makes one over its page
// control and tells it when the current customer changed:
//
//   FTabs = new TCustomerTabs(*this, pcCustomer);
//   FTabs->CustomerChanged();      // the list's row moved or the list reloaded
//
// Tabs whose contents belong to other subsystems host frames registered in
// TCustWorkbenchFrames under the names below; such a tab shows once its frame
// registered. Windows of other subsystems the item actions open are made by
// class name through the main window's form registry (TfmMain).
#include "customers/frames/un_CustWorkbenchFrames.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QWidget;
class TDbGridColumnSelector;
class TOrvoCustAttachments;
class TOrvoCustProfileData;
class TSecureAction;
class TfmBasicDBEdit;
class TfmCustomerServices;
class TfrSelectAttachmentType;
class TfrWebBrowser;
class TkvxWriteToFile;
namespace ui {
class DataGrid;
}

// A hosted frame that also needs the customer's company (the billing presentation).
class ICustWorkbenchCompany {
public:
    virtual ~ICustWorkbenchCompany() = default;
    virtual void SetCompanyID(int CompanyID) = 0;
};

// The frame and window names the tabs look up.
namespace CustTabNames {
// Frames (TCustWorkbenchFrames).
inline const QString Bills = QStringLiteral("TfrCustBills");                 // account-code picker and bills grid
inline const QString History = QStringLiteral("TfrCustTaskHistory");
inline const QString People = QStringLiteral("TfrCustWorkbenchPeople");
inline const QString BillingRecipients = QStringLiteral("TfrCustBillingReports");
inline const QString BillingPresentation = QStringLiteral("TfrBillingPresentation");
inline const QString TechnicianConsole = QStringLiteral("TfrViewTechnicianManagementConsoleForCust");
inline const QString CarrierSearch = QStringLiteral("TfrCarrierSearch");
inline const QString UsageTracking = QStringLiteral("TfrCustUsageTracking");   // the usage-tracking grid
inline const QString Quotes = QStringLiteral("TfrCustQuotes");
// Windows (TfmMain's form registry), each a customer-bound edit window.
inline const QString BillAdjustment = QStringLiteral("TfmCustAdjustment");
inline const QString BillInvoice = QStringLiteral("TfmCustInvoice");
inline const QString BillPayment = QStringLiteral("TfmCustPayment");
inline const QString BillCreditNote = QStringLiteral("TfmCustCreditNote");
inline const QString UsageTrackingForm = QStringLiteral("TfmCustUsageTracking");
} // namespace CustTabNames


// A tab grid's columns: (field, title) in screen order; other fields stay
// hidden (ShowTabGridColumns of customers/workbench/un_WorkbenchTabs.h).
using TTabGridColumns = QList<std::pair<QString, QString>>;

// A cell of the attachments grid: AttachmentSize in kilobytes ("#,##0.#"
// and " kB"), any other number whole ("#,##0").
QString AttachmentCellText(const QString& Field, double Value);

class TCustomerTabs : public QObject {
    Q_OBJECT
public:
    // The pages in their order on the page control.
    enum TTab {
        tabNote, tabWebAccountingBilling, tabKRIB, tabCommission, tabBills, tabHistory, tabPeople,
        tabEmailRecipients, tabAttachments, tabProfile, tabBillingPresentation, tabTMCLog,
        tabCarrierSearch, tabServices, tabQuotes, TabCount
    };
    enum class TTabIcon { Normal, Red, Blank };
    using TItemMode = ICustWorkbenchItems::TItemMode;

    TCustomerTabs(TfmCustomerServices& Workbench, QTabWidget* PageControl);
    ~TCustomerTabs() override;

    // The customer of the list changed or the list was reloaded: every tab
    // unloaded, the hosted parts emptied, the active tab shown red.
    void CustomerChanged();
    // Loads the active tab for the current customer.
    void LoadActiveTab();
    // "Refresh" of the tabs: load, then re-open the tab grid's data.
    void RefreshItem();
    // Edit, Add or Delete of the active tab.
    void RunItemAction(TItemMode Mode);
    // Lists the current customer's attachments of the chosen type.
    void RefreshAttachments();
    // Re-evaluates which tab actions are enabled.
    void UpdateActions();
    // Tab visibility by permission and by the frames registered.
    void CheckViewPerm();
    // A left or right press on the tab bar at a point of the bar.
    void TabBarPressed(Qt::MouseButton Button, const QPoint& At);
    // The middle of the icon of a tab, and a point of its caption off the icon (bar coordinates).
    QPoint IconPoint(int Index) const;
    QPoint CaptionPoint(int Index) const;

    QWidget* Page(TTab Tab) const { return FPages[Tab]; }
    TTab ActiveTab() const;
    void SetActiveTab(TTab Tab);
    bool Loaded(TTab Tab) const;
    TTabIcon Icon(TTab Tab) const { return FIcons[Tab]; }
    bool TabVisible(TTab Tab) const;
    // The hosted frame of a tab, nullptr when none registered.
    TfrCustInfo* Frame(TTab Tab) const { return FFrames[Tab]; }
    // The first data grid of the active tab, depth first; nullptr when none.
    ui::DataGrid* TabGrid() const;
    // The context menu of a tab (nullptr when it has none).
    QMenu* ContextMenu(TTab Tab) const;
    TfrWebBrowser* Browser(TTab Tab) const;
    QTimer* TabChangeTimer() const { return FTabChangeTimer; }
    // The customer's web-accounting page of a browser tab.
    QString WebAccountingUrl(TTab Tab) const;

    QPlainTextEdit* memNote = nullptr;
    TfrSelectAttachmentType* frAttachmentType = nullptr;
    ui::DataGrid* dbgAttachments = nullptr;
    ui::DataGrid* dbgProfile = nullptr;

    TSecureAction* actEditItem = nullptr;
    TSecureAction* actInsertItem = nullptr;
    TSecureAction* actDeleteItem = nullptr;
    TSecureAction* actSaveItemToFile = nullptr;
    TSecureAction* actRefreshItem = nullptr;
    TSecureAction* actInsertBillAdj = nullptr;
    TSecureAction* actInsertBillPayment = nullptr;
    TSecureAction* actInsertBillInvoice = nullptr;
    TSecureAction* actInsertBillCreditNote = nullptr;
    TSecureAction* actEditCustProfile = nullptr;
    TSecureAction* actAddCustProfile = nullptr;
    TSecureAction* actDeleteCustProfile = nullptr;
    TSecureAction* actEditUsageTracking = nullptr;
    TSecureAction* actInsertUsageTracking = nullptr;
    TSecureAction* actEditCustAttachment = nullptr;
    TSecureAction* actInsertCustAttachment = nullptr;
    TSecureAction* secaRefreshWebAccountingBilling = nullptr;
    TSecureAction* secaRefreshKRIB = nullptr;
    TSecureAction* secaRefreshCommission = nullptr;
    TSecureAction* secRefreshTMCLog = nullptr;
    TSecureAction* actEditLine = nullptr;
    TSecureAction* actInsertLine = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The billing presentation for a customer and its company (-1: none).
    void ShowBillingPresentation(int CustID, int CompanyID);
    void BuildPages();
    void BuildActions();
    void BuildMenus();
    void SetIcon(TTab Tab, TTabIcon Icon);
    void SetLoaded(TTab Tab, bool Value);
    // Hides or shows what a tab shows while unloaded (filter bars stay).
    void ShowContents(TTab Tab, bool Shown);
    void CloseTabData(TTab Tab);
    void NavigateBrowser(TTab Tab);
    void RefreshBrowser(TTab Tab);
    TfrWebBrowser* EnsureBrowser(TTab Tab);
    // The second half of the item actions: the window on a grid's current
    // row (the active tab's grid when none is given).
    void RunForm(std::unique_ptr<TfmBasicDBEdit> Form, TItemMode Mode, ui::DataGrid* Grid = nullptr);
    void RunFormByClass(const QString& ClassName, TItemMode Mode, ui::DataGrid* Grid = nullptr);
    void InsertBill(const QString& ClassName);
    void DeleteCustProfile();
    TOrvoCustAttachments& Attachments();
    TOrvoCustProfileData& Profile();
    int CustID() const;
    QString RowText(const QString& Field) const;
    int RowInt(const QString& Field) const;
    bool GridHasRow(const ui::DataGrid* Grid) const;
    QRect IconRect(int Index) const;
    // Whether the workbench and its page control are still what they were
    // made as (not halfway through their destruction).
    bool Whole() const;

    TfmCustomerServices& FWorkbench;
    QTabWidget* FPageControl;
    std::vector<QWidget*> FPages;
    std::vector<TfrCustInfo*> FFrames;
    std::vector<TfrWebBrowser*> FBrowsers;
    std::vector<TTabIcon> FIcons;
    std::vector<QMenu*> FMenus;
    QIcon FIconNormal;
    QIcon FIconRed;
    QIcon FIconBlank;
    QTimer* FTabChangeTimer = nullptr;
    TkvxWriteToFile* FWriteToFile = nullptr;
    std::unique_ptr<TOrvoCustAttachments> FCustAttachments;
    std::unique_ptr<TOrvoCustProfileData> FCustProfileData;
    QPointer<ui::DataGrid> FAttachmentsGrid;
    QPointer<ui::DataGrid> FProfileGrid;
    int FLastActive = -1;
    // Taken while whole, so that the checks during their destruction only
    // ask Qt's type information of them.
    QObject* FWorkbenchObject = nullptr;
    QObject* FPageControlObject = nullptr;
};

/*
 * Runs the customer tabs of the workbench: a change of customer empties them, and a click on the
 * active tab then loads its data. CustomerChanged clears the loaded marks, TabBarPressed decides
 * whether a press loads, reloads or keeps the contents, and LoadActiveTab fills the tab. Contents
 * are frames made by name from a registry, web pages addressed from settings, or a note and grids
 * built here. RunItemAction sends edits to a form or hosted frame, and an accepted form comes back
 * through RefreshItem. A TTab value is page index, PageDefs row and vector index at once, so these
 * orders must agree.
 */
#include "un_CustomerTabs.h"
#include "customers/workbench/un_WorkbenchTabs.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/functions/un_HelperSeams.h"
#include "core/functions/un_functions.h"
#include "customers/attachments/fm_CustAttachments.h"
#include "customers/attachments/fr_SelectAttachmentType.h"
#include "customers/attachments/un_CustAttachments.h"
#include "customers/bases/fm_BasicDBEditCust.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "parties/profilevalues/fm_CustProfileData.h"
#include "parties/profilevalues/un_ProfileData.h"
#include "platform/data/DataSet.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/browser/fr_WebBrowser.h"
#include "shell/frames/un_DbGridColumnSelector.h"
#include "shell/startup/fm_Main.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include "platform/ui/ui_ItemViews.h"
#include "platform/ui/ui_Boundary.h"
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Name becomes the page's object name and, without its first two letters, the end of its menu's
// name; Caption is the text on the tab.
struct TPageDef {
    const char* Name;
    const char* Caption;
};

// A row's position is its TTab value, and BuildPages adds the pages in this order. Moving a row
// without moving the enum value would put contents under the wrong caption.
const TPageDef PageDefs[TCustomerTabs::TabCount] = {
    {"tsCustNote", "Note"},
    {"tsWebAccountingBilling", "Billing [WebAccounting]"},
    {"tsKRIB", "KRIB"},
    {"tsCommission", "Commission"},
    {"tsBills", "Bills"},
    {"tsHistory", "History"},
    {"tsContacts", "People"},
    {"tsEmailRecipients", "Email Billing Recipients"},
    {"tsAttachments", "Attachments"},
    {"tsProfile", "Profile"},
    {"tsBillingPresentation", "Billing Presentation"},
    {"tsTMCLog", "Technician Console"},
    {"tsCarrierSearch", "Carrier Search"},
    {"tsCustUsageTracking", "Services"},
    {"tsQuotes", "Quotes"},
};

// A widget with this property set to true is passed over by ShowContents, so it stays as it is
// while the tab's other contents are hidden.
const char* const LockedProperty = CustTabLockedProperty;

// Loads an icon from the resources. A load that throws and one that leaves a null image end the
// same way, in a 16 by 16 square of the fallback colour, so a missing resource does not stop the
// tabs from being built.
QIcon NamedIcon(const QString& Name, const QColor& Fallback)
{
    QImage image;
    try {
        ResourceHelper::LoadGraphicFromResource(image, Name);
    } catch (const std::exception&) {
        image = {};
    }
    if (image.isNull()) {
        QPixmap p(16, 16);
        p.fill(Fallback);
        return QIcon(p);
    }
    return QIcon(QPixmap::fromImage(image));
}

// Attachment sizes in kilobytes, other numbers whole; both right-aligned.
class TAttachmentDelegate : public ui::TextCellDelegate {
public:
    explicit TAttachmentDelegate(ui::DataGrid* Grid) : ui::TextCellDelegate(Grid), FGrid(Grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        // The base fills the option first, because the alignment and text set below would
        // otherwise be overwritten by it.
        QStyledItemDelegate::initStyleOption(Option, Index);
        db::DataSet* data = FGrid->GetDataSet();
        const QString field = FGrid->ColumnFieldName(Index.column());
        if (!data || !data->Active() || field.isEmpty())
            return;
        // Text columns and columns whose field the dataset lacks keep what the base has set.
        const db::Field* f = data->FindField(field);
        if (!f || !f->IsNumeric())
            return;
        const QVariant v = Index.data(Qt::EditRole);
        // Set before the null test, so an empty cell of a numeric column is right-aligned too,
        // with its text left as the base made it.
        Option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
        if (db::VarIsNull(v))
            return;
        Option->text = AttachmentCellText(field, v.toDouble());
    }

private:
    // Gives the dataset and the column's field name at each paint, so a dataset exchanged by
    // SetDataSet is picked up without telling the delegate.
    ui::DataGrid* FGrid;
};

// Finds a page's grid without knowing the hosted frame's class. Root itself is not tested, and
// null means there is no grid below it. A grid placed earlier among the children becomes the one
// that TabGrid, the menus and the row tests work with.
ui::DataGrid* FirstGrid(QWidget* Root)
{
    if (!Root)
        return nullptr;
    // Depth first, in the order of the children.
    for (QObject* child : Root->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        if (auto* grid = qobject_cast<ui::DataGrid*>(w))
            return grid;
        if (ui::DataGrid* inner = FirstGrid(w))
            return inner;
    }
    return nullptr;
}

using TColumns = TTabGridColumns;

} // namespace

namespace {

// Pairs of field name and heading: the field FullName, for example, is shown as "User Name".
const TColumns AttachmentColumns = {{QStringLiteral("Subject"), QStringLiteral("Subject")},
                                    {QStringLiteral("FullName"), QStringLiteral("User Name")},
                                    {QStringLiteral("FileName"), QStringLiteral("File Name")},
                                    {QStringLiteral("Timestamped"), QStringLiteral("Timestamped")},
                                    {QStringLiteral("AttachmentType"), QStringLiteral("Type")},
                                    {QStringLiteral("AttachmentSize"), QStringLiteral("Attachment Size")}};
const TColumns ProfileColumns = {{QStringLiteral("Name"), QStringLiteral("Name")}, {QStringLiteral("Value"), QStringLiteral("Value")}};

} // namespace

// Turns a numeric cell into text. Only the field AttachmentSize, in any letter case, is taken as
// bytes and divided by 1024: 1536 gives 1.5 and so "1.5 kB", while 2048 gives "2 kB" because the
// decimal is optional. Other fields are shown without decimals.
QString AttachmentCellText(const QString& Field, double Value)
{
    if (Field.compare(QStringLiteral("AttachmentSize"), Qt::CaseInsensitive) == 0)
        return rtl::Format(QStringLiteral("%s kB"), {rtl::FormatFloat(QStringLiteral("#,##0.#"), Value / 1024.0)});
    return rtl::FormatFloat(QStringLiteral("#,##0"), Value);
}

// Builds the whole tab set and leaves it on the note tab. The order matters: the icons come before
// BuildPages, which puts the blank one on its tabs, and the pages and actions come before
// BuildMenus, which joins them.
TCustomerTabs::TCustomerTabs(TfmCustomerServices& Workbench, QTabWidget* PageControl)
    : QObject(&Workbench), FWorkbench(Workbench), FPageControl(PageControl), FPages(TabCount, nullptr),
      FFrames(TabCount, nullptr), FBrowsers(TabCount, nullptr), FIcons(TabCount, TTabIcon::Blank), FMenus(TabCount, nullptr)
{
    setObjectName(QStringLiteral("CustomerTabs"));
    FIconNormal = NamedIcon(QStringLiteral("Refresh"), Qt::green);
    FIconRed = NamedIcon(QStringLiteral("Refresh_RED"), Qt::red);
    FIconBlank = NamedIcon(QStringLiteral("Refresh_Blank"), Qt::transparent);

    // Marks the 100 ms after a tab switch. Its timeout triggers nothing here; TabBarPressed asks
    // whether it is still running to tell the click that switched the tab from a later click on
    // the icon.
    FTabChangeTimer = new QTimer(this);
    FTabChangeTimer->setSingleShot(true);
    FTabChangeTimer->setInterval(100);

    // Made without a grid, since one writer serves all tabs; the save action gives it the active
    // tab's grid before each run.
    FWriteToFile = TkvxWriteToFile::NewResultsWriter(this, nullptr);

    BuildPages();
    BuildActions();
    BuildMenus();

    // Whole captions: the tabs that do not fit are reached by the bar's
    // arrows (shortened to fit, fifteen captions were cut to a letter each).
    FPageControl->setUsesScrollButtons(true);
    FPageControl->setElideMode(Qt::ElideNone);
    // Gives the full caption as a tooltip, read back from the tabs just built.
    for (int i = 0; i < FPageControl->count(); ++i)
        FPageControl->setTabToolTip(i, FPageControl->tabText(i));
    FPageControlObject = FPageControl;
    FWorkbenchObject = &FWorkbench;
    // The bar's filter takes over mouse presses, the page control's filter passes the focus on to
    // the page's own control.
    FPageControl->tabBar()->installEventFilter(this);
    FPageControl->installEventFilter(this);
    ui::Connect(FPageControl, &QTabWidget::currentChanged, this, [this](int Index) {
        if (!Whole())
            return;
        // The tab left behind shows that it is not the one looked at.
        if (FLastActive >= 0 && FLastActive < TabCount && FLastActive != Index)
            SetIcon(TTab(FLastActive), TTabIcon::Blank);
        // The signal brings only the new index, so the old one is kept here for blanking its icon
        // at the next switch. The loaded mark of the tab left behind is not touched, so coming
        // back to it does not load it again.
        FLastActive = Index;
        FTabChangeTimer->start();
        UpdateActions();
    });

    // The list's Edit edits the tab's item while the tab's grid has the focus.
    if (TSecureAction* edit = FWorkbench.actEditRec) {
        // The former handler is copied into the lambda before it is replaced, and still runs
        // whenever the tab's grid lacks the focus. Without that copy, Edit on the customer list
        // itself would stop working.
        edit->OnExecute = [this, list = edit->OnExecute](TSecureAction& Action) {
            if (ui::DataGrid* grid = TabGrid(); grid && grid->hasFocus())
                RunItemAction(TItemMode::Edit);
            else if (list)
                list(Action);
        };
    }

    CheckViewPerm();
    SetActiveTab(tabNote);
    // Set by hand because Qt sends no currentChanged when the note tab is already the current one;
    // the timer is started below for the same reason.
    FLastActive = tabNote;
    FTabChangeTimer->start();
    // Comes last, since it touches pages, frames, actions and icons, all of which must exist by
    // now.
    CustomerChanged();
}

// Takes the datasets off the two grids built here. The grids belong to their pages, while the
// datasets belong to members of this object that are destroyed right after this body, so a
// surviving grid would otherwise point at a dead dataset.
TCustomerTabs::~TCustomerTabs()
{
    // The grids may have gone with the page control already.
    for (const QPointer<ui::DataGrid>& grid : {FAttachmentsGrid, FProfileGrid})
        if (grid)
            grid->SetDataSet(nullptr);
}

// Adds all pages first, in TTab order, then fills them. A hosted name that the registry does not
// know leaves its page empty and its FFrames entry null; CheckViewPerm hides such a tab, and the
// other methods test the entry before use.
void TCustomerTabs::BuildPages()
{
    // Which registry name fills which tab. The tabs not listed are filled here or get a browser on
    // first use.
    static const std::vector<std::pair<TTab, QString>> hosted = {
        {tabBills, CustTabNames::Bills},
        {tabHistory, CustTabNames::History},
        {tabPeople, CustTabNames::People},
        {tabEmailRecipients, CustTabNames::BillingRecipients},
        {tabBillingPresentation, CustTabNames::BillingPresentation},
        {tabTMCLog, CustTabNames::TechnicianConsole},
        {tabCarrierSearch, CustTabNames::CarrierSearch},
        {tabServices, CustTabNames::UsageTracking},
        {tabQuotes, CustTabNames::Quotes},
    };
    for (int t = 0; t < TabCount; ++t) {
        auto* page = new QWidget(FPageControl);
        page->setObjectName(QLatin1String(PageDefs[t].Name));
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        FPages[t] = page;
        FPageControl->addTab(page, FIconBlank, QString::fromLatin1(PageDefs[t].Caption));
        // Tag 0 means not loaded yet; Loaded and SetLoaded read and write this property.
        page->setProperty("Tag", 0);
    }

    memNote = new QPlainTextEdit(FPages[tabNote]);
    memNote->setObjectName(QStringLiteral("memNote"));
    memNote->setReadOnly(true);
    FPages[tabNote]->layout()->addWidget(memNote);

    for (const auto& [tab, name] : hosted) {
        // An unregistered name gives an empty factory, which ends this step without an error.
        if (TCustWorkbenchFrames::TFactory make = TCustWorkbenchFrames::Find(name)) {
            TfrCustInfo* frame = make(FPages[tab]);
            FPages[tab]->layout()->addWidget(frame);
            FFrames[tab] = frame;
        }
    }

    QWidget* attachments = FPages[tabAttachments];
    frAttachmentType = TfrBasic::Create<TfrSelectAttachmentType>(attachments);
    frAttachmentType->SetIsFilterVersion(true);
    // Keeps the type filter in view while the attachments wait for their click; the grid below it
    // is hidden.
    frAttachmentType->setProperty(LockedProperty, true);
    dbgAttachments = new ui::DataGrid(attachments);
    dbgAttachments->setObjectName(QStringLiteral("dbgAttachments"));
    dbgAttachments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAttachments->SetMultiSelect(true);
    dbgAttachments->setItemDelegate(new TAttachmentDelegate(dbgAttachments));
    attachments->layout()->addWidget(frAttachmentType);
    attachments->layout()->addWidget(dbgAttachments);

    dbgProfile = new ui::DataGrid(FPages[tabProfile]);
    dbgProfile->setObjectName(QStringLiteral("dbgProfile"));
    dbgProfile->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FPages[tabProfile]->layout()->addWidget(dbgProfile);

    for (ui::DataGrid* grid : {dbgAttachments, dbgProfile})
        grid->OnSelectionChanged = [this] { UpdateActions(); };
    // The destructor reads these guarded pointers, which turn null if the page control has already
    // deleted the grids.
    FAttachmentsGrid = dbgAttachments;
    FProfileGrid = dbgProfile;
}

// Creates the actions, owned by this object. Several run the same RunItemAction, which goes by the
// active tab and not by the action, so actEditCustProfile and actEditItem differ in SecurityID and
// in the row that enables them, not in what they start.
void TCustomerTabs::BuildActions()
{
    QObject* owner = this;
    const auto make = [owner](const char* Name, const QString& Caption, int SecurityID, std::function<void()> Run,
                              const QString& Hint = {}) {
        return TfmBasic::NewSecureAction(owner, Name, Caption, Hint, SecurityID, std::move(Run));
    };
    actEditItem = make("actEditItem", QStringLiteral("Edit"), -1, [this] { RunItemAction(TItemMode::Edit); });
    actInsertItem = make("actInsertItem", QStringLiteral("Add"), -1, [this] { RunItemAction(TItemMode::Insert); });
    actDeleteItem = make("actDeleteItem", QStringLiteral("Delete"), -1, [this] { RunItemAction(TItemMode::Delete); });
    // Does nothing without a row, so no file is written for the tabs that have no grid or an empty
    // list.
    actSaveItemToFile = make(
        "actSaveItemToFile", QStringLiteral("Save information to text file..."), -1,
        [this] {
            ui::DataGrid* grid = TabGrid();
            if (!GridHasRow(grid))
                return;
            FWriteToFile->SetWinControl(grid);
            FWriteToFile->Execute();
        },
        QStringLiteral("Save grid information to a text file"));
    actRefreshItem = make("actRefreshItem", QStringLiteral("Refresh"), -1, [this] { RefreshItem(); });
    actInsertBillAdj = make("actInsertBillAdj", QStringLiteral("Adjustment"), 16, [this] { InsertBill(CustTabNames::BillAdjustment); },
                            QStringLiteral("Add billing adjustment"));
    actInsertBillPayment = make("actInsertBillPayment", QStringLiteral("Payment"), 17,
                                [this] { InsertBill(CustTabNames::BillPayment); }, QStringLiteral("Add billing payment"));
    actInsertBillInvoice = make("actInsertBillInvoice", QStringLiteral("Invoice"), 18,
                                [this] { InsertBill(CustTabNames::BillInvoice); }, QStringLiteral("Add billing invoice"));
    actInsertBillCreditNote = make("actInsertBillCreditNote", QStringLiteral("Credit Note"), 291,
                                   [this] { InsertBill(CustTabNames::BillCreditNote); });
    actEditCustProfile = make("actEditCustProfile", QStringLiteral("Edit"), 117, [this] { RunItemAction(TItemMode::Edit); });
    actAddCustProfile = make("actAddCustProfile", QStringLiteral("Add"), 115, [this] { RunItemAction(TItemMode::Insert); });
    actDeleteCustProfile = make("actDeleteCustProfile", QStringLiteral("Delete"), 124, [this] { DeleteCustProfile(); });
    actEditUsageTracking = make("actEditUsageTracking", QStringLiteral("Edit"), 83, [this] { RunItemAction(TItemMode::Edit); });
    actInsertUsageTracking = make("actInsertUsageTracking", QStringLiteral("Add"), 82, [this] { RunItemAction(TItemMode::Insert); });
    actEditCustAttachment = make("actEditCustAttachment", QStringLiteral("Edit"), 126, [this] { RunItemAction(TItemMode::Edit); });
    actInsertCustAttachment = make("actInsertCustAttachment", QStringLiteral("Add"), 125, [this] { RunItemAction(TItemMode::Insert); });
    secaRefreshWebAccountingBilling = make("secaRefreshWebAccountingBilling", QStringLiteral("Refresh"), -1,
                                           [this] { RefreshBrowser(tabWebAccountingBilling); });
    secaRefreshKRIB = make("secaRefreshKRIB", QStringLiteral("Refresh"), -1, [this] { RefreshBrowser(tabKRIB); });
    secaRefreshCommission = make("secaRefreshCommission", QStringLiteral("Refresh"), -1, [this] { RefreshBrowser(tabCommission); });
    // LoadActiveTab starts this action also when there is no customer, so the customer is tested
    // here before the frame is loaded.
    secRefreshTMCLog = make("secRefreshTMCLog", QStringLiteral("Refresh"), -1, [this] {
        if (FFrames[tabTMCLog] && CustID() > 0)
            FFrames[tabTMCLog]->Load(CustID());
    });
    // Lines actions carry their rights on this window; the lines themselves open elsewhere.
    actEditLine = make("actEditLine", QStringLiteral("Edit"), 53, {});
    // UpdateActions leaves this action alone; CustomerChanged enables it from the customer's
    // status.
    actInsertLine = make("actInsertLine", QStringLiteral("Add"), 101, {});
}

// Gives tabs their context menus, which open from the grid and, through ContextMenu, from the
// tab's caption. Hosted tabs get one here only if their frame was made; for the hosted tabs not
// named here ContextMenu looks for the frame's own menu.
void TCustomerTabs::BuildMenus()
{
    const auto menu = [this](TTab Tab, std::initializer_list<QAction*> Actions, ui::DataGrid* Grid) {
        auto* m = new QMenu(FPages[Tab]);
        // Drops the leading "ts" of the page name: "tsBills" becomes "pmBills".
        m->setObjectName(QStringLiteral("pm") + QLatin1String(PageDefs[Tab].Name).mid(2));
        for (QAction* a : Actions) {
            // A null entry without a grid is skipped, since there would be no columns to choose
            // from.
            if (a)
                m->addAction(a);
            else if (Grid) {
                auto* selector = new TDbGridColumnSelector(Grid, m->addAction(QStringLiteral("Columns")));
                selector->SetAutoSizeColumns(true);
            }
        }
        FMenus[Tab] = m;
        if (Grid) {
            Grid->setContextMenuPolicy(Qt::CustomContextMenu);
            // The actions are brought up to date first, so the menu opens with what the current
            // row allows. Qt reports the point relative to the viewport for a scroll area, hence
            // the mapping through the viewport and not the grid.
            ui::Connect(Grid, &QWidget::customContextMenuRequested, m, [this, m, Grid](const QPoint& At) {
                UpdateActions();
                m->popup(Grid->viewport()->mapToGlobal(At));
            });
        }
    };
    // nullptr marks the "Columns" entry.
    menu(tabAttachments, {actEditItem, actInsertCustAttachment, nullptr, actRefreshItem, actSaveItemToFile}, dbgAttachments);
    menu(tabProfile, {actEditCustProfile, actAddCustProfile, actDeleteCustProfile, nullptr, actRefreshItem, actSaveItemToFile}, dbgProfile);
    if (FFrames[tabBills]) {
        // A separate action so that the entry reads "View" here; it hands over to actEditItem and
        // opens the same bill window.
        auto* view = new QAction(QStringLiteral("View"), this);
        ui::Connect(view, &QAction::triggered, this, [this] { TfrBasic::ExecuteAction(actEditItem); });
        menu(tabBills, {view, actRefreshItem, actSaveItemToFile, nullptr}, FirstGrid(FPages[tabBills]));
    }
    if (FFrames[tabServices])
        menu(tabServices, {actEditUsageTracking, actInsertUsageTracking, nullptr, actRefreshItem, actSaveItemToFile},
             FirstGrid(FPages[tabServices]));
    menu(tabWebAccountingBilling, {secaRefreshWebAccountingBilling}, nullptr);
    menu(tabKRIB, {secaRefreshKRIB}, nullptr);
    menu(tabCommission, {secaRefreshCommission}, nullptr);
    if (FFrames[tabTMCLog])
        menu(tabTMCLog, {secRefreshTMCLog}, nullptr);
    // A double click edits the row: the profile grid goes through its own edit action, the
    // attachments grid through the general one.
    for (ui::DataGrid* grid : {dbgAttachments, dbgProfile})
        grid->OnDblClick = [this, grid](int, int) {
            TfrBasic::ExecuteAction(grid == dbgProfile ? actEditCustProfile : actEditItem);
        };
    for (ui::DataGrid* grid : {dbgAttachments, dbgProfile})
        grid->installEventFilter(this);
}

// Asked of the workbench at each call and not kept here, so the answer follows the list's current
// row. Callers take any value of 0 or less as no customer.
int TCustomerTabs::CustID() const { return FWorkbench.CurrentCustID(); }

// Text of a field in the customer list's current row; empty without a row or without such a field,
// so callers need no test of their own.
QString TCustomerTabs::RowText(const QString& Field) const
{
    if (!FWorkbench.HasCurrentRow())
        return {};
    const db::Field* f = FWorkbench.DataSource()->FindField(Field);
    return f ? f->AsString() : QString();
}

// The number counterpart of RowText: -1 stands for no row, no such field and a null value alike.
int TCustomerTabs::RowInt(const QString& Field) const
{
    if (!FWorkbench.HasCurrentRow())
        return -1;
    const db::Field* f = FWorkbench.DataSource()->FindField(Field);
    return f && !f->IsNull() ? f->AsInteger() : -1;
}

// An index outside the known tabs, such as the -1 of a page control without a current page,
// becomes the note tab, so the result can be used as a vector index unchecked.
TCustomerTabs::TTab TCustomerTabs::ActiveTab() const
{
    const int index = FPageControl->currentIndex();
    return index >= 0 && index < TabCount ? TTab(index) : tabNote;
}

void TCustomerTabs::SetActiveTab(TTab Tab) { FPageControl->setCurrentIndex(Tab); }

bool TCustomerTabs::Loaded(TTab Tab) const { return FPages[Tab]->property("Tag").toInt() == 1; }

void TCustomerTabs::SetLoaded(TTab Tab, bool Value) { FPages[Tab]->setProperty("Tag", Value ? 1 : 0); }

bool TCustomerTabs::TabVisible(TTab Tab) const { return FPageControl->isTabVisible(Tab); }

// The one place that sets an icon after the pages are built. FIcons must mirror what the bar
// shows: it starts as Blank, like the icon given to addTab, and a direct setTabIcon elsewhere
// would make the test below skip a needed change.
void TCustomerTabs::SetIcon(TTab Tab, TTabIcon Icon)
{
    // Setting a tab's icon lays out and repaints the whole bar, even for the same icon.
    if (FIcons[Tab] == Icon)
        return;
    FIcons[Tab] = Icon;
    FPageControl->setTabIcon(Tab, Icon == TTabIcon::Normal ? FIconNormal : Icon == TTabIcon::Red ? FIconRed : FIconBlank);
}

// Null on tabs without a grid, such as the note, so callers must test it; GridHasRow accepts null.
ui::DataGrid* TCustomerTabs::TabGrid() const { return FirstGrid(FPages[ActiveTab()]); }

// A menu built by BuildMenus comes first. Otherwise the first menu found inside the hosted frame
// is taken, and null means the tab has none.
QMenu* TCustomerTabs::ContextMenu(TTab Tab) const
{
    if (FMenus[Tab])
        return FMenus[Tab];
    // A hosted frame's own menu.
    return FFrames[Tab] ? FFrames[Tab]->findChild<QMenu*>() : nullptr;
}

// Null until the tab is first loaded for a customer, since EnsureBrowser makes the browser at that
// moment.
TfrWebBrowser* TCustomerTabs::Browser(TTab Tab) const { return FBrowsers[Tab]; }

bool TCustomerTabs::GridHasRow(const ui::DataGrid* Grid) const
{
    const db::DataSet* data = Grid ? Grid->GetDataSet() : nullptr;
    return data && data->Active() && !data->IsEmpty();
}

// Hides a tab's contents while it waits for its click and brings them back after loading. For a
// hosted tab it works on the frame's direct children, so the frame itself stays in place. Calling
// it twice with the same value changes nothing more.
void TCustomerTabs::ShowContents(TTab Tab, bool Shown)
{
    QWidget* container = FFrames[Tab] ? static_cast<QWidget*>(FFrames[Tab]) : FPages[Tab];
    // What was hidden here is shown again; what its owner hid stays hidden.
    static const char* const HiddenHere = "orvoHiddenUnloaded";
    for (QObject* child : container->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Child windows such as menus and dialogs are no part of the page's contents.
        if (!w || w->isWindow() || w->property(LockedProperty).toBool())
            continue;
        // isHidden tells of the widget's own hiding, so it is right even while the page lies
        // behind another tab, where isVisible would be false for all of them.
        if (!Shown && !w->isHidden()) {
            w->setProperty(HiddenHere, true);
            w->hide();
        } else if (Shown && w->property(HiddenHere).toBool()) {
            w->setProperty(HiddenHere, false);
            w->show();
        }
    }
}

// Empties one tab without loading anything. The two data objects made on demand are tested by
// pointer, not fetched through Attachments or Profile, so closing does not create them. A tab that
// has neither a frame nor a case of its own falls to the default and stays untouched.
void TCustomerTabs::CloseTabData(TTab Tab)
{
    switch (Tab) {
    case tabAttachments:
        if (FCustAttachments)
            FCustAttachments->ViewDataset()->Close();
        dbgAttachments->SetDataSet(nullptr);
        break;
    case tabProfile:
        if (FCustProfileData)
            FCustProfileData->ViewDataset()->Close();
        dbgProfile->SetDataSet(nullptr);
        break;
    case tabNote:
        memNote->clear();
        break;
    default:
        if (TfrCustInfo* frame = FFrames[Tab]) {
            frame->Clear();
            frame->SetCustID(-1);
        }
        break;
    }
}

// Lets go of the previous customer in all tabs but loads nothing for the new one; that waits for a
// click, so moving quickly through the customer list costs no tab queries here.
void TCustomerTabs::CustomerChanged()
{
    // 1-4: the hosted parts let go of the previous customer.
    for (TTab tab : {tabBills, tabHistory, tabPeople, tabAttachments, tabProfile, tabEmailRecipients, tabTMCLog,
                     tabCarrierSearch, tabServices, tabNote})
        CloseTabData(tab);
    // With the marks cleared, the next left click on the active tab loads it, wherever on the tab
    // it lands.
    for (int t = 0; t < TabCount; ++t)
        SetLoaded(TTab(t), false);
    // Browsers not made yet are left unmade; those that exist must not go on showing the previous
    // customer's page.
    for (TTab tab : {tabWebAccountingBilling, tabKRIB, tabCommission})
        if (FBrowsers[tab])
            FBrowsers[tab]->Navigate(QStringLiteral("about:blank"));
    ShowBillingPresentation(-1, -1);
    if (FFrames[tabQuotes])
        FFrames[tabQuotes]->Load(-1);
    // 5: lines are added only to active customers.
    actInsertLine->SetEnabled(RowText(QStringLiteral("CustCatStatDescr")).compare(QStringLiteral("ACTIVE"), Qt::CaseInsensitive) == 0);
    FTabChangeTimer->start();
    // 8: the active tab waits red for its click, its contents hidden.
    const TTab active = ActiveTab();
    for (int t = 0; t < TabCount; ++t) {
        // Red needs a customer and a visible active tab; the other tabs go blank, and the active
        // one does too when there is nobody to load.
        const bool red = TTab(t) == active && TabVisible(active) && CustID() > 0;
        SetIcon(TTab(t), red ? TTabIcon::Red : TTabIcon::Blank);
        if (red)
            ShowContents(active, false);
    }
    UpdateActions();
}

// Hands customer and company to the hosted frame, with -1 for none. The company goes through a
// separate interface, which the frame need not have. The parameter CustID hides the method of that
// name in here.
void TCustomerTabs::ShowBillingPresentation(int CustID, int CompanyID)
{
    TfrCustInfo* presentation = FFrames[tabBillingPresentation];
    if (!presentation)
        return;
    presentation->SetCustID(CustID);
    if (auto* company = dynamic_cast<ICustWorkbenchCompany*>(presentation))
        company->SetCompanyID(CompanyID);
}

// Loads the active tab, whether or not it was loaded before. The first switch serves tabs that
// need a customer; the second those that must be told of a missing one too, so that they empty
// themselves. Either way the tab ends up marked as loaded, with the normal icon and its contents
// shown.
void TCustomerTabs::LoadActiveTab()
{
    const TTab tab = ActiveTab();
    const int cust = CustID();
    const bool current = cust > 0;
    actRefreshItem->SetEnabled(current);
    if (current) {
        switch (tab) {
        case tabNote: {
            QStringList lines;
            FWorkbench.Customers().GetNote(cust, lines);
            memNote->setPlainText(lines.join(QLatin1Char('\n')));
            break;
        }
        case tabWebAccountingBilling:
        case tabKRIB:
        case tabCommission:
            NavigateBrowser(tab);
            break;
        case tabProfile:
            // The customer is set before the load so that the list opens for it; the grid gets its
            // dataset back because CloseTabData had taken it away.
            Profile().SetCustID(cust);
            Profile().LoadViewDataSet();
            dbgProfile->SetDataSet(Profile().ViewDataset());
            ShowTabGridColumns(*dbgProfile, ProfileColumns);
            actDeleteCustProfile->SetEnabled(true);
            break;
        case tabBills:
        case tabHistory:
        case tabPeople:
        case tabEmailRecipients:
        case tabCarrierSearch:
        case tabServices:
            if (FFrames[tab])
                FFrames[tab]->Load(cust);
            break;
        default:
            break;
        }
    }
    // Loaded with or without a customer (the first three empty for -1).
    switch (tab) {
    case tabBillingPresentation:
        // The company is read from the customer's own row, and both values fall back to -1
        // together.
        ShowBillingPresentation(current ? cust : -1, current ? RowInt(QStringLiteral("CompanyID")) : -1);
        break;
    case tabQuotes:
        if (FFrames[tab])
            FFrames[tab]->Load(current ? cust : -1);
        break;
    case tabAttachments:
        RefreshAttachments();
        break;
    case tabTMCLog:
        TfrBasic::ExecuteAction(secRefreshTMCLog);
        break;
    default:
        break;
    }
    SetLoaded(tab, true);
    SetIcon(tab, TTabIcon::Normal);
    ShowContents(tab, true);
    UpdateActions();
}

// Reloads the active tab after a change, such as an accepted form or a deleted profile value,
// without regard to its loaded mark.
void TCustomerTabs::RefreshItem()
{
    LoadActiveTab();
    // The load re-opened the tab's list for a customer; without one it stays closed.
    if (db::DataSet* data = TabGrid() ? TabGrid()->GetDataSet() : nullptr; data && CustID() <= 0)
        data->Close();
    UpdateActions();
}

// Fills the attachments list for the current customer and the type chosen in the filter; -1 is
// passed when no type is chosen. Customer and type are both set before the load.
void TCustomerTabs::RefreshAttachments()
{
    const int cust = CustID();
    TOrvoCustAttachments& attachments = Attachments();
    attachments.SetCustID(cust);
    const IIdentityDescriptionPtr type = frAttachmentType->GetSelected();
    attachments.SetAttachmentTypeID(type ? type->getId() : -1);
    // A customer of -1 would list every customer's attachments.
    if (cust <= 0)
        attachments.ViewDataset()->Close();
    else
        attachments.LoadViewDataSet();
    // Attached even when closed, since CloseTabData detaches it; the grid then has a dataset but
    // no rows, and GridHasRow answers false.
    dbgAttachments->SetDataSet(attachments.ViewDataset());
    ShowTabGridColumns(*dbgAttachments, AttachmentColumns);
    UpdateActions();
}

// Made on first use and kept from then on, so the address of its dataset stays good for the grid
// until the destructor detaches it.
TOrvoCustAttachments& TCustomerTabs::Attachments()
{
    if (!FCustAttachments)
        FCustAttachments = std::make_unique<TOrvoCustAttachments>();
    return *FCustAttachments;
}

// Made on first use like Attachments; CloseTabData relies on the pointer staying null until then.
TOrvoCustProfileData& TCustomerTabs::Profile()
{
    if (!FCustProfileData)
        FCustProfileData = std::make_unique<TOrvoCustProfileData>();
    return *FCustProfileData;
}

// Builds a web tab's address from a pattern in the settings, into which the account number and the
// CompanyID are put in that order. An empty pattern or a missing customer gives the blank page.
// The billing tab uses the customer's own AcctNo, the other two use OwnerAcctNo.
QString TCustomerTabs::WebAccountingUrl(TTab Tab) const
{
    const QString key = Tab == tabWebAccountingBilling ? QStringLiteral("C_WEBACCOUNTING_BILLING_URL")
                        : Tab == tabKRIB               ? QStringLiteral("C_WEBACCOUNTING_KRIB_URL")
                                                       : QStringLiteral("C_WEBACCOUNTING_COMMISSON_URL");
    const QString pattern = THelperSeams::Setting(key).trimmed();
    if (pattern.isEmpty() || CustID() <= 0)
        return QStringLiteral("about:blank");
    // Account numbers may hold characters that would change the address.
    const QString acctNo = RowText(Tab == tabWebAccountingBilling ? QStringLiteral("AcctNo") : QStringLiteral("OwnerAcctNo"));
    // Percent-encoding turns an account number like "A&1/2" into "A%261%2F2", so it stays a single
    // value within the address.
    return rtl::Format(pattern, {QString::fromLatin1(QUrl::toPercentEncoding(acctNo)), RowInt(QStringLiteral("CompanyID"))});
}

// Makes the tab's browser on first use and puts it into the page's layout, so web tabs that are
// not opened cost nothing.
TfrWebBrowser* TCustomerTabs::EnsureBrowser(TTab Tab)
{
    if (!FBrowsers[Tab]) {
        FBrowsers[Tab] = TfrWebBrowser::CreateWithoutName(FPages[Tab]);
        FPages[Tab]->layout()->addWidget(FBrowsers[Tab]);
    }
    return FBrowsers[Tab];
}

void TCustomerTabs::NavigateBrowser(TTab Tab) { EnsureBrowser(Tab)->Navigate(WebAccountingUrl(Tab)); }

// Without a customer an existing browser is blanked and none is made. With one, the page is
// fetched only if its tab is active and visible; a tab in the background is left as it is.
void TCustomerTabs::RefreshBrowser(TTab Tab)
{
    if (CustID() <= 0) {
        if (FBrowsers[Tab])
            FBrowsers[Tab]->Navigate(QStringLiteral("about:blank"));
        return;
    }
    if (ActiveTab() == Tab && TabVisible(Tab))
        NavigateBrowser(Tab);
}

// Sends Edit, Add or Delete to whatever the active tab holds: a form chosen here, or the hosted
// frame through ICustWorkbenchItems. Tabs without a case, such as the note and the web pages,
// ignore the call.
void TCustomerTabs::RunItemAction(TItemMode Mode)
{
    const TTab tab = ActiveTab();
    switch (tab) {
    case tabBills: {
        // The bill's type names its window; a bill without one opens nothing.
        ui::DataGrid* grid = TabGrid();
        if (CustID() <= 0 || !GridHasRow(grid))
            return;
        // Needed for adding as well: the current bill's type picks the window, so an empty list
        // opens nothing here. InsertBill adds a bill without needing a row.
        const db::Field* type = grid->GetDataSet()->FindField(QStringLiteral("BillTypeID"));
        if (!type || type->IsNull())
            return;
        // The order follows BillTypeID, which counts from 1: type 2 takes forms[1], the invoice.
        // Numbers outside 1 to 4 open nothing.
        static const QStringList forms = {CustTabNames::BillAdjustment, CustTabNames::BillInvoice, CustTabNames::BillPayment,
                                          CustTabNames::BillCreditNote};
        const int id = type->AsInteger();
        if (id >= 1 && id <= forms.size())
            RunFormByClass(forms[id - 1], Mode);
        return;
    }
    case tabHistory:
    case tabPeople:
    case tabEmailRecipients:
        // The cast of a null frame gives null, so a tab whose frame was not made is passed over.
        // The frame runs its own form; only the actions are brought up to date here.
        if (auto* items = dynamic_cast<ICustWorkbenchItems*>(FFrames[tab]); items && CustID() > 0) {
            items->RunItemAction(Mode);
            UpdateActions();
        }
        return;
    case tabServices:
        RunFormByClass(CustTabNames::UsageTrackingForm, Mode);
        return;
    case tabAttachments:
        RunForm(std::unique_ptr<TfmBasicDBEdit>(TfmBasic::Create<TfmCustAttachments>()), Mode);
        return;
    case tabProfile:
        RunForm(std::unique_ptr<TfmBasicDBEdit>(TfmBasic::Create<TfmCustProfileData>()), Mode);
        return;
    default:
        return;
    }
}

// Makes a form from its registered class name and runs it. A name that yields nothing, or a widget
// that is no TfmBasicDBEdit, ends the call quietly, and such a widget is deleted by the pointer
// holding it.
void TCustomerTabs::RunFormByClass(const QString& ClassName, TItemMode Mode, ui::DataGrid* Grid)
{
    std::unique_ptr<QWidget> made(TfmMain::CreateRegisteredForm(ClassName));
    auto* form = dynamic_cast<TfmBasicDBEdit*>(made.get());
    if (!form)
        return;
    // Ownership passes from the widget pointer to the form pointer on the next line; without the
    // release both would delete the same object.
    made.release();
    RunForm(std::unique_ptr<TfmBasicDBEdit>(form), Mode, Grid);
}

// Adds a bill of the given kind from any tab. The Bills tab's grid is passed on explicitly,
// because RunForm would otherwise take the active tab's grid.
void TCustomerTabs::InsertBill(const QString& ClassName)
{
    if (!TabVisible(tabBills))
        return;
    RunFormByClass(ClassName, TItemMode::Insert, FirstGrid(FPages[tabBills]));
}

// Runs an edit form for the current customer and refreshes the active tab if RunTabItemForm
// reports success. The form is owned here and destroyed on return. Grid names the list whose
// dataset the form works on; without it the active tab's grid is used, and null data is passed if
// there is none.
void TCustomerTabs::RunForm(std::unique_ptr<TfmBasicDBEdit> Form, TItemMode Mode, ui::DataGrid* Grid)
{
    // Read once, so the form and the binding below work with the same customer even if the list's
    // current row moves meanwhile.
    const int cust = CustID();
    ui::DataGrid* grid = Grid ? Grid : TabGrid();
    if (!Form)
        return;
    TfmBasicDBEdit* form = Form.get();
    // Tells the form whose record it edits. The profile form is tested first because adding a
    // value needs its CustID set as well; an existing value is left with the one it has.
    const auto bind = [form, cust, Mode] {
        if (auto* profile = dynamic_cast<TfmCustProfileData*>(form)) {
            profile->SetCustomerID(cust);
            if (Mode == TItemMode::Insert)
                profile->SetCustID(cust);
        } else if (auto* bound = dynamic_cast<TfmBasicDBEditCust*>(form)) {
            bound->SetCustomerID(cust);
        }
    };
    // A false result leaves the lists and their current rows as they were.
    if (!RunTabItemForm(*form, cust, grid ? grid->GetDataSet() : nullptr, Mode, bind))
        return;
    FTabChangeTimer->start();
    RefreshItem();
}

// Deletes the profile value in the current row after a question. Any answer but Yes, closing the
// dialog included, keeps it. The ID comes from the viewed row, which is why an empty list is
// turned away first.
void TCustomerTabs::DeleteCustProfile()
{
    if (CustID() <= 0 || !GridHasRow(dbgProfile))
        return;
    if (ui::MessageDlg(QStringLiteral("Delete the selected data for the customer.\r\nAre you sure?"), ui::MsgDlgType::mtWarning,
                       {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbCancel})
        != ui::ModalResult::mrYes)
        return;
    Profile().ProfDataCustDelete(Profile().GetViewedProfDataCustID());
    RefreshItem();
}

// Works out the enabled state of the actions anew from the current customer and rows, so it can be
// called at any time and as often as needed. Adding and the web refreshes need a customer;
// editing, deleting and saving need a row too.
void TCustomerTabs::UpdateActions()
{
    const bool current = CustID() > 0;
    ui::DataGrid* grid = TabGrid();
    bool row = current && GridHasRow(grid);
    // A hosted frame may hold several grids, so it is asked itself; the first grid on the page
    // need not be the one with the current item.
    if (auto* items = dynamic_cast<ICustWorkbenchItems*>(FFrames[ActiveTab()]))
        row = current && items->HasCurrentItem();
    // Taken from the tab's own grid, not the active one, so these actions do not depend on which
    // tab is in front.
    const bool profileRow = current && GridHasRow(dbgProfile);
    const bool servicesRow = current && GridHasRow(FirstGrid(FPages[tabServices]));
    for (TSecureAction* a : {actInsertItem, actAddCustProfile, actInsertUsageTracking, actInsertCustAttachment, actInsertBillAdj,
                             actInsertBillPayment, actInsertBillInvoice, actInsertBillCreditNote, secaRefreshWebAccountingBilling,
                             secaRefreshKRIB, secaRefreshCommission, secRefreshTMCLog})
        a->SetEnabled(current);
    for (TSecureAction* a : {actEditItem, actDeleteItem, actSaveItemToFile, actEditLine})
        a->SetEnabled(row);
    actEditCustAttachment->SetEnabled(current && GridHasRow(dbgAttachments));
    actEditCustProfile->SetEnabled(profileRow);
    actDeleteCustProfile->SetEnabled(profileRow);
    actEditUsageTracking->SetEnabled(servicesRow);
}

// Shows or hides tabs by permission and by whether their frame could be made. The tabs not listed,
// such as Note and Profile, keep the visibility they have. A hidden page must keep its index,
// since TTab values are used as page indexes throughout.
void TCustomerTabs::CheckViewPerm()
{
    const auto hosted = [this](TTab Tab) { return FFrames[Tab] != nullptr; };
    const std::vector<std::pair<TTab, bool>> shown = {
        {tabKRIB, fn::HasViewPermission(527)},
        {tabBills, hosted(tabBills)},
        {tabHistory, hosted(tabHistory)},
        {tabPeople, hosted(tabPeople)},
        {tabEmailRecipients, hosted(tabEmailRecipients)},
        {tabAttachments, true},
        {tabBillingPresentation, hosted(tabBillingPresentation)},
        {tabTMCLog, hosted(tabTMCLog) && fn::HasViewPermission(294)},
        {tabCarrierSearch, hosted(tabCarrierSearch) && fn::HasViewPermission(221)},
        {tabServices, hosted(tabServices) && fn::HasViewPermission(313)},
        {tabQuotes, hosted(tabQuotes) && fn::HasViewPermission(460)},
    };
    for (const auto& [tab, visible] : shown)
        fn::SetTabSheetVisible(FPageControl, tab, visible);
    UpdateActions();
}

// The part of a tab that counts as its icon, from the left edge to just past the picture: half the
// style's horizontal tab space, the icon width and 2 pixels. With a tab starting at 100, a space
// of 24 and an icon of 16, that is 12 + 16 + 2 = 30 pixels, x from 100 to 129.
QRect TCustomerTabs::IconRect(int Index) const
{
    const QTabBar* bar = FPageControl->tabBar();
    const QRect tab = bar->tabRect(Index);
    const int margin = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) / 2;
    return QRect(tab.left(), tab.top(), margin + bar->iconSize().width() + 2, tab.height());
}

// A point on the icon itself, and so inside IconRect: with a right edge of 129 and a 16 pixel
// icon, x is 129 - 8 - 1 = 120.
QPoint TCustomerTabs::IconPoint(int Index) const
{
    const QRect icon = IconRect(Index);
    return QPoint(icon.right() - FPageControl->tabBar()->iconSize().width() / 2 - 1, icon.center().y());
}

// A point outside IconRect, halfway between its right edge and the tab's: with edges at 129 and
// 219, x is 174.
QPoint TCustomerTabs::CaptionPoint(int Index) const
{
    const QRect tab = FPageControl->tabBar()->tabRect(Index);
    return QPoint((IconRect(Index).right() + tab.right()) / 2, tab.center().y());
}

// Decides what a press on the tab bar does. Presses beside the tabs or on a tab that is not
// current are ignored, so the bar must have switched before this is called. The right button opens
// the menu on the caption but not on the icon. The left button loads a tab not loaded yet, and
// reloads a loaded one only from its icon.
void TCustomerTabs::TabBarPressed(Qt::MouseButton Button, const QPoint& At)
{
    const int index = FPageControl->tabBar()->tabAt(At);
    if (index < 0 || index != FPageControl->currentIndex())
        return;
    const TTab tab = TTab(index);
    const bool onIcon = IconRect(index).contains(At);
    if (Button == Qt::RightButton) {
        if (!onIcon)
            if (QMenu* m = ContextMenu(tab)) {
                UpdateActions();
                m->popup(FPageControl->tabBar()->mapToGlobal(At));
            }
        return;
    }
    if (Button != Qt::LeftButton)
        return;
    // A loaded tab keeps its contents unless its icon was clicked.
    if (Loaded(tab) && (FTabChangeTimer->isActive() || !onIcon)) {
        // The switch away had blanked this icon, so it is put back although nothing is loaded.
        SetIcon(tab, TTabIcon::Normal);
        return;
    }
    LoadActiveTab();
}

// True while workbench and page control are both complete. Once a derived destructor has finished,
// an object answers with its base's meta-object, so qobject_cast to the derived class gives null
// although the object still exists.
bool TCustomerTabs::Whole() const
{
    return qobject_cast<TfmCustomerServices*>(FWorkbenchObject) && qobject_cast<QTabWidget*>(FPageControlObject);
}

bool TCustomerTabs::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        // The workbench's and the page control's base destructors still send
        // events here (children removed, focus lost): nothing of theirs is used then.
        if (!Whole())
            return false;
        QTabBar* bar = FPageControl->tabBar();
        if (Watched == bar && Event->type() == QEvent::MouseButtonPress) {
            auto* press = static_cast<QMouseEvent*>(Event);
            const Qt::MouseButton button = press->button();
            const QPoint at = press->position().toPoint();
            // Returning true keeps the right press from the bar, so it does not act on it as well.
            if (button == Qt::RightButton) {
                TabBarPressed(button, at);
                return true;
            }
            if (button == Qt::LeftButton) {
                // The bar switches first; the press then acts on the tab now active.
                static_cast<QObject*>(bar)->event(Event);
                TabBarPressed(button, at);
                return true;
            }
        }
        // The event is not consumed: after moving the focus, the code goes on to the base filter
        // below.
        if (Watched == FPageControl && Event->type() == QEvent::FocusIn) {
            // The page's own control takes the focus: the note, or the history grid.
            if (ActiveTab() == tabNote)
                memNote->setFocus();
            else if (ActiveTab() == tabHistory)
                if (ui::DataGrid* grid = TabGrid())
                    grid->setFocus();
        }
        if ((Watched == dbgAttachments || Watched == dbgProfile) && Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Insert) {
                RunItemAction(key == Qt::Key_Insert ? TItemMode::Insert : TItemMode::Edit);
                return true;
            }
        }
        // Without a customer an open list would show rows that belong to no current customer, so
        // it is closed as soon as its grid gets the focus.
        if ((Watched == dbgAttachments || Watched == dbgProfile) && Event->type() == QEvent::FocusIn && CustID() <= 0)
            if (db::DataSet* data = static_cast<ui::DataGrid*>(Watched)->GetDataSet())
                data->Close();
        return QObject::eventFilter(Watched, Event);
    });
}

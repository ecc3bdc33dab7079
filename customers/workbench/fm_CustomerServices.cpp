/*
 * Runs the customer list window: filters and a search text above a grid, with tabs for the grid's
 * current record below. Filter changes just re-evaluate whether Refresh is enabled; RefreshData
 * then copies the filters to the data module and loads the list. Record moves come back through a
 * data source observer to CurrentCustomerMaybeChanged, which tells the tabs and starts the timer
 * for the status warning. The list actions work on the current record or the grid's selected rows,
 * and several of them end in another RefreshData. Set-up has two stages: the constructor builds
 * widgets and actions, and AfterConstruction adds the tabs, the observer and the lookup contents.
 */
#include "fm_CustomerServices.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/registry/un_Registry.h"
#include "core/registry/un_RegistryItems.h"
#include "core/functions/un_functions.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/record/un_Customers.h"
#include "customers/list/fm_FindCustomer.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/massupdate/fm_CustMassUpdates.h"
#include "customers/massupdate/fm_CustMassUpdatesSalesIndicators.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/session/un_Default.h"
#include "customers/merge/fm_CustMerge.h"
#include "parties/custgroups/fr_ViewCustGroups.h"
#include "parties/pickers/fr_SelectCompanyIncludeSelectAll.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "platform/data/Connection.h"
#include "platform/ui/ui_FlowLayout.h"
#include <QCoreApplication>
#include "platform/data/DataSet.h"
#include "platform/data/Variants.h"
#include "platform/rtl/ColorText.h"
#include "platform/ui/ui_ColorBox.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/frames/fr_SelectSVAstatus.h"
#include "shell/startup/fm_Main.h"
#include "tasks_comms/taskfilter/fr_PeopleFilter.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSplitter>
#include "platform/ui/ui_ItemViews.h"
#include "platform/ui/ui_Boundary.h"
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

const QString AllEntry = QStringLiteral("<all>");

using TRegistryGetter = void (TOrvoRegistry::*)(IOwnedItemListPtr&);

// A lookup list with "<all>" (-1) added, sorted by description in locale
// order without case, so "<all>" comes first; the first entry is selected.
void FillLookup(QComboBox* Box, TRegistryGetter Getter)
{
    // -1 is also what ComboID returns for an empty selection, so both cases read as "no filter" in
    // ListFiltered.
    QList<QPair<int, QString>> entries{{-1, AllEntry}};
    IOwnedItemListPtr list;
    (TOrvoRegistry::getInstance().*Getter)(list);
    // Without a list the combo still gets its "<all>" entry. Items that do not offer
    // IIdentityDescription are left out.
    if (list)
        for (int i = 0; i < list->Count(); ++i)
            if (auto item = std::dynamic_pointer_cast<IIdentityDescription>(list->Item(i)))
                entries.append({item->getId(), item->getDescription()});
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Being stable, the sort keeps entries with equal descriptions in the order the registry gave
    // them.
    std::stable_sort(entries.begin(), entries.end(),
                     [&collator](const auto& a, const auto& b) { return collator.compare(a.second, b.second) < 0; });
    // Clearing and refilling moves the current index, which would otherwise fire the filter
    // handlers while the combo is half filled.
    const QSignalBlocker blocker(Box);
    Box->clear();
    for (const auto& e : entries)
        Box->addItem(e.second, e.first);
    Box->setCurrentIndex(0);
}

// Reads the ID stored as item data, not the position. With no current item the data would convert
// to 0, which could pass for a real ID, hence the explicit -1.
int ComboID(const QComboBox* Box)
{
    return Box->currentIndex() < 0 ? -1 : Box->currentData().toInt();
}

// Serves CellLook twice: to recognise the swatch column and to read that column's value.
const QString SalesIndicatorField = QStringLiteral("SalesIndicatorDescription");

// Draws the list's cells as the workbench decides (CellLook).
class TCustListDelegate : public ui::TextCellDelegate {
public:
    // The form is held by reference, so it must outlive any painting done through this delegate.
    TCustListDelegate(const TfmCustomerServices& Form, QObject* Parent) : ui::TextCellDelegate(Parent), FForm(Form) {}

    // Asks the form for the cell's look, applies it to a copy of the option and leaves the text to
    // the base delegate. A look with nothing set therefore paints a plain cell.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // A cell that merely has the keyboard focus is given the selected look too.
        const bool selected = Option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        const TfmCustomerServices::TCellLook look = FForm.CellLook(Index.row(), Index.column(), selected);
        QStyleOptionViewItem opt(Option);
        if (look.Text.isValid()) {
            // Both text roles are set so that the colour holds whether the base draws the cell as
            // highlighted or not.
            opt.palette.setColor(QPalette::Text, look.Text);
            opt.palette.setColor(QPalette::HighlightedText, look.Text);
        }
        if (look.Background.isValid()) {
            // Highlight gets the same colour as the fill, so a selection drawn by the base does
            // not cover it with the system colour. The fill has to come before the text.
            opt.palette.setColor(QPalette::Highlight, look.Background);
            Painter->fillRect(Option.rect, look.Background);
        }
        if (!look.Swatch)
            return ui::TextCellDelegate::paint(Painter, opt, Index);
        // In a row 20 pixels high the swatch is 16 by 16, starting 2 pixels in from the left and
        // top. The text then starts at 26, leaving 8 pixels after the swatch, which ends at 18.
        const int side = Option.rect.height();
        const QRect swatch(Option.rect.left() + 2, Option.rect.top() + 2, side - 4, side - 4);
        opt.rect = Option.rect.adjusted(side + 2 + 4, 0, -4, 0);
        ui::TextCellDelegate::paint(Painter, opt, Index);
        // The pen set for the frame must not leak into the cells painted next with the same
        // painter.
        Painter->save();
        // With no fill colour the box shows the normal cell base, so it stands out as an empty
        // square even on a coloured background.
        Painter->fillRect(swatch, look.SwatchFill.isValid() ? look.SwatchFill : Option.palette.base().color());
        if (look.SwatchFrame.isValid()) {
            Painter->setPen(look.SwatchFrame);
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the
            // 16 by 16 swatch needs a 15 by 15 rectangle to keep the frame inside it.
            Painter->drawRect(swatch.adjusted(0, 0, -1, -1));
        }
        Painter->restore();
    }

private:
    const TfmCustomerServices& FForm;
};

} // namespace

// The order matters here: signals are connected before the actions exist, so handlers that can
// fire early test for what they need, and the tool bar and popup menu are built only after the
// actions they hold.
TfmCustomerServices::TfmCustomerServices(QWidget* AOwner) : TfmDBSearchable(AOwner)
{
    setObjectName(QStringLiteral("fmCustomerServices"));
    setWindowTitle(QStringLiteral("Customer Services"));
    cboSearchText->lineEdit()->setPlaceholderText(QStringLiteral("<none>"));

    // The filters flow over as many lines beside the search as the window's
    // width needs, so that all of them show.
    QWidget* panel = new QWidget(SecondaryPanel());
    // The panel takes the stretch of the secondary row, which gives the flow layout the width it
    // wraps to.
    panel->setObjectName(QStringLiteral("pnlFilters"));
    SecondaryLayout()->addWidget(panel, 1);
    frPeopleFilter = TfrBasic::Create<TfrPeopleFilter>(panel);
    frPeopleFilter->setObjectName(QStringLiteral("frPeopleFilter"));
    frPeopleFilter->cboPersonFilter->setItemText(2, QStringLiteral("CSM (Servicer)"));
    frSelectCompany = TfrBasic::Create<TfrSelectCompanyIncludeSelectAll>(panel);
    frSelectCompany->setObjectName(QStringLiteral("frSelectCompany"));
    frSelectSVAstatus = TfrBasic::Create<TfrSelectSVAstatus>(panel);
    frSelectSVAstatus->lblCaption->setText(QStringLiteral("SVA Status:"));
    {
        using namespace ui::layout;
        QPushButton* btnClear = nullptr;
        // Each caption stays on one line with its combo.
        Flow{frPeopleFilter,
             Row{"Status: ", Combo{&cboStatus, "cboStatus"}.Hint(QStringLiteral("Show only customers with this Status"))},
             Row{"Office: ", Combo{&cboOffice, "cboOffice"}.Hint(QStringLiteral("Show only customers with this Status"))},
             Row{"Strategy:", Combo{&cboStrategy, "cboStrategy"}},
             Row{"Category:", Combo{&cboCategory, "cboCategory"}},
             Row{"Acct. type:", Combo{&cboCustType, "cboCustType"}},
             Row{"Dealer owned?", Combo{&cboDealerOwned, "cboDealerOwned"}},
             frSelectCompany,
             frSelectSVAstatus,
             Check{&chkNewestFirst, "chkNewestFirst", "List newest first?"},
             Panel{&pnlListFilter, "pnlListFilter",
                   Row{"List Filter:", Combo{&cboListFilter, "cboListFilter"}, Memo{&memListFilter, "memListFilter"},
                       Button{&btnClear, "btnClearListFilter", "X",
                              [this] {
                                  // Clearing the memo fires textChanged and so updates Refresh.
                                  // The combo has no such connection, because ListFiltered looks
                                  // at the memo's text and not at the chosen list filter.
                                  memListFilter->clear();
                                  cboListFilter->setCurrentIndex(0);
                              }}}
                       .Margins(0)}}
            .AttachTo(panel);
    }
    cboDealerOwned->addItems({QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Both")});
    // Index 2, "Both", stands for no filter in ListFiltered, and RefreshData casts the index
    // straight to TOrvoYesNoBoth. The order of these three entries must therefore stay in step
    // with that enum.
    cboDealerOwned->setCurrentIndex(2);
    memListFilter->setLineWrapMode(QPlainTextEdit::NoWrap);
    memListFilter->setMaximumHeight(48);
    // Starts hidden to match the unchecked secaViewListFilter, whose handler shows and hides it.
    pnlListFilter->hide();

    // These handlers only decide whether Refresh is enabled; changing a filter does not reload the
    // list by itself.
    for (QComboBox* box : {cboStatus, cboOffice, cboStrategy, cboCategory, cboCustType, cboDealerOwned})
        ui::Connect(box, &QComboBox::currentIndexChanged, this, [this] { UpdateRefreshAction(); });
    ui::Connect(memListFilter, &QPlainTextEdit::textChanged, this, [this] { UpdateRefreshAction(); });
    // BRM and Sales Admin have no people list: they take any user through the
    // picker, which the frame's own reaction to a role does not offer.
    disconnect(frPeopleFilter->cboPersonFilter, &QComboBox::activated, frPeopleFilter, nullptr);
    ui::Connect(frPeopleFilter->cboPersonFilter, &QComboBox::activated, this, [this] {
        // An error while switching roles is shown here instead of leaving the slot, and Refresh is
        // still re-evaluated afterwards.
        try {
            const int role = frPeopleFilter->GetFilterColumnID();
            if (role == FilterColBRM || role == FilterColSalesAdmin)
                frPeopleFilter->OfferUserPicker();
            else
                frPeopleFilter->cboPersonFilterChange();
        } catch (const std::exception& e) {
            EOrvoException::ShowException(e);
        }
        UpdateRefreshAction();
    });
    ui::Connect(frPeopleFilter->cboPeople, &QComboBox::currentIndexChanged, this, [this] { UpdateRefreshAction(); });
    ui::Connect(frPeopleFilter->sbSelectOwner, &QToolButton::clicked, this, [this] { UpdateRefreshAction(); });
    frSelectCompany->OnChange = [this](QObject*) { UpdateRefreshAction(); };
    frSelectSVAstatus->OnChange = [this](QObject*) { UpdateRefreshAction(); };
    // A second connection on the same combo, beside the one for Refresh. The panel is made further
    // down, so the handler tests for it first.
    ui::Connect(cboOffice, &QComboBox::currentIndexChanged, this, [this] {
        // The group panel shows the chosen office's groups.
        if (frViewCustGroups)
            frViewCustGroups->SetOfficeID(ComboID(cboOffice));
    });

    // The customer-group panel left of the list, hidden until "View Cust Groups".
    frViewCustGroups = TfrBasic::Create<TfrViewCustGroups>(this);
    frViewCustGroups->SetOnGroupIDChange([this](int) { UpdateRefreshAction(); });
    // The list takes four parts of the width to the panel's one.
    SetGridPage(ui::layout::Splitter{&splCustGroups, "splCustGroups", Qt::Horizontal,
                                     {ui::layout::Item(frViewCustGroups).Grow(1), ui::layout::Item(dbgView).Grow(4)}});
    frViewCustGroups->hide();
    // A view does not take ownership of its delegate, so the grid is made its parent to have it
    // freed.
    dbgView->setItemDelegate(new TCustListDelegate(*this, dbgView));

    // Lower half: the customer tabs, or "No Data" while no customer is current.
    pcCustomer = new QTabWidget(this);
    pcCustomer->setObjectName(QStringLiteral("pcCustomer"));
    pnlNoData = new QLabel(QStringLiteral("No Data"), this);
    pnlNoData->setObjectName(QStringLiteral("pnlNoData"));
    pnlNoData->setStyleSheet(QStringLiteral("color: red; font-size: 24pt;"));
    static_cast<QLabel*>(pnlNoData)->setAlignment(Qt::AlignCenter);
    auto* lower = new QWidget(this);
    ui::layout::Column{pcCustomer, pnlNoData}.Margins(0).AttachTo(lower);
    // The starting state matches "no customer": tabs hidden, "No Data" showing.
    // CurrentCustomerMaybeChanged switches the two from then on.
    pcCustomer->hide();
    tsDBGrid->layout()->addWidget(lower);

    // Several of the security IDs given to the actions here are repeated as numbers in
    // CheckViewPerm (1, 2, 206, 217, 497), so a change has to be made in both places.
    actEditRec->SetSecurityID(1);
    actEditRec->setToolTip(QStringLiteral("Edit customer"));
    actInsertRec->SetSecurityID(2);
    actInsertRec->setToolTip(QStringLiteral("Add customer"));
    actDeleteRec->SetSecurityID(119);
    actDeleteRec->OnExecute = [this](TSecureAction&) { DeleteCustomer(); };
    actSaveResults->SetSecurityID(217);

    secaCloneCustomer = NewSecureAction(ActionList, "secaCloneCustomer", QStringLiteral("Clone Account"), {}, 367,
                                        [this] { CloneCustomer(); });
    // Has no handler of its own. UpdateListActions gives it the same caption and enabled state as
    // the miMassUpdate submenu, which holds the two real updates.
    secaCustMassUpdate = NewSecureAction(ActionList, "secaCustMassUpdate", QStringLiteral("Mass Update"), {}, -1, {});
    secaCustPeopleMassUpdates = NewSecureAction(ActionList, "secaCustPeopleMassUpdates",
                                                QStringLiteral("Associated Users / People"), {}, 206,
                                                [this] { MassUpdatePeople(); });
    secMassUpdateSalesIndicators = NewSecureAction(ActionList, "secMassUpdateSalesIndicators",
                                                   QStringLiteral("Sales Indicators"), {}, 497,
                                                   [this] { MassUpdateSalesIndicators(); });
    // Shares security ID 206 with the people mass update, one of the two rights that turn on
    // multiple selection in CheckViewPerm.
    actCustSelectAll = NewSecureAction(ActionList, "actCustSelectAll", QStringLiteral("Select All"), {}, 206,
                                       [this] { dbgView->SelectAllRows(); });
    actCustSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    actFindCustomer = NewSecureAction(ActionList, "actFindCustomer", QStringLiteral("Find"),
                                      QStringLiteral("Find a customer"), 52, [this] { FindCustomer(); });
    // The handler shows the panel from the action's checked state, so it depends on the action
    // being made checkable below. RefreshData reads the same state.
    secaViewListFilter = NewSecureAction(ActionList, "secaViewListFilter", QStringLiteral("List Filter"), {}, 346,
                                         [this] { pnlListFilter->setVisible(secaViewListFilter->isChecked()); });
    secaViewListFilter->setCheckable(true);
    secaViewCustGroups = NewSecureAction(ActionList, "secaViewCustGroups", QStringLiteral("View Cust Groups"), {}, -1,
                                         [this] { ViewCustGroups(); });
    secaViewCustGroups->setCheckable(true);
    actCustMerge = NewSecureAction(ActionList, "actCustMerge", QStringLiteral("Merge"), {}, 120, [this] { MergeCustomer(); });
    // The second argument of OpenCustomerWindow picks between showing the main window's form of
    // that class (true) and making a new window at each call (false).
    secaRemainderOfContractInvoicing = NewSecureAction(ActionList, "secaRemainderOfContractInvoicing",
                                                       QStringLiteral("ROC / LOE Invoicing"), {}, 428,
                                                       [this] { OpenCustomerWindow(LoeAndRocClass, true); });
    actViewCustomerRawCdr = NewSecureAction(ActionList, "actViewCustomerRawCdr", QStringLiteral("View 'raw' cdr"), {}, 233,
                                            [this] { OpenCustomerWindow(RawCdrClass, false); });
    secaCustReportNew = NewSecureAction(ActionList, "secaCustReportNew", QStringLiteral("Billing Reports"), {}, 431,
                                        [this] { OpenCustomerWindow(BillingReportsClass, false); });
    secaCustReport = NewSecureAction(ActionList, "secaCustReport", QStringLiteral("Other Reports"), {}, 433,
                                     [this] { OpenCustomerWindow(OtherReportsClass, true); });
    actSwapToTaskManager = NewSecureAction(ActionList, "actSwapToTaskManager", QStringLiteral("Tasks"),
                                           QStringLiteral("Swap to Task Manager"), -1, [] {
                                               if (TfmMain* main = TfmMain::Instance())
                                                   main->ShowForm(QStringLiteral("TfmTaskManager"));
                                           });
    secEmailSupport = NewSecureAction(ActionList, "secEmailSupport", QStringLiteral("Queries / Feedback"),
                                      QStringLiteral("Send email to The Orvo Support"), -1,
                                      [this] { TShellOpen::OpenURL(FFeedbackEmailURL); });
    {
        TOrvoDefaults defaults;
        // Trimmed so that an address of nothing but spaces counts as empty, which hides the action
        // below.
        FFeedbackEmailURL = defaults.OrvoFeedbackEmailURL().trimmed();
    }
    secEmailSupport->SetVisible(!FFeedbackEmailURL.isEmpty());
    actSaveResults->OnExecute = [this](TSecureAction&) { SaveResults(); };

    // Both builders add the actions by pointer, so they have to follow the last NewSecureAction
    // call.
    BuildToolBar();
    BuildPopupMenu();

    // Each change of customer restarts this timer, so while the user moves quickly through the
    // list nothing pops up. The check runs 100 ms after the last change, on the record then
    // current.
    FStatusPopupTimer = new QTimer(this);
    FStatusPopupTimer->setSingleShot(true);
    FStatusPopupTimer->setInterval(100);
    ui::Connect(FStatusPopupTimer, &QTimer::timeout, this, [this] { ShowStatusPopup(); });

    dbgView->OnSelectionChanged = [this] { UpdateListActions(); };
    // The first window made becomes the shared instance; later ones leave it alone, and the
    // destructor clears it only for its owner.
    if (!FInstance)
        FInstance = this;
}

// Second stage of set-up, for the steps that use the data source and data module. The hot keys are
// stripped last so that the texts set by the earlier steps are covered as well.
void TfmCustomerServices::AfterConstruction()
{
    TfmDBSearchable::AfterConstruction();
    // Made before the observer is added, so the first record event already finds tabs to notify.
    FTabs = new TCustomerTabs(*this, pcCustomer);
    // Every move of the list's record may change the current customer.
    FObserver = DataSource()->AddObserver([this](db::DataSetEvent) { CurrentCustomerMaybeChanged(); });
    FillLookupCombos();
    frSelectCompany->SetActiveOnly(true);
    ResourceHelper::AddActionImages(ImageList)(actFindCustomer, QStringLiteral("Find"))(secEmailSupport, QStringLiteral("Info"))(
        secaCustReportNew, QStringLiteral("Report"))(secaCustReport, QStringLiteral("Report"));
    ResourceHelper::ControlImageListIndex(ImageList)({tbView}, QStringLiteral("Eye"));
    // Run before the list actions are updated, as it sets which actions may be enabled or seen;
    // StripHotKeys runs it once more at the end.
    CheckViewPerm();
    UpdateListActions();
    UpdateRefreshAction();
    StripHotKeys();
}

TfmCustomerServices::~TfmCustomerServices()
{
    // The observer's lambda holds this form, so an event after destruction would call into a dead
    // object. The data source is tested because it may be missing.
    if (FObserver && DataSource())
        DataSource()->RemoveObserver(FObserver);
    if (FInstance == this)
        FInstance = nullptr;
}

// Ties the searchable base to this list: the data class behind it, the form used for editing and
// the key field. Customers() relies on the first of these for its cast.
TfmDBSearchableDef TfmCustomerServices::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoCustomers>(), TfmViewCustomers::CustomerEditFormClass, QStringLiteral("custID")};
}

// Positions count here: InitSearchColumns takes its titles from columns 0 and 3, so a column
// inserted before "A/c Name" would shift the search columns.
std::vector<TDBGridColumn> TfmCustomerServices::GetGridColumns() const
{
    std::vector<TDBGridColumn> columns{{QStringLiteral("AcctNo"), QStringLiteral("A/c No"), 80},
            {QStringLiteral("bpDesc"), QStringLiteral("BV"), 40},
            {QStringLiteral("CustTypes"), QStringLiteral("Type"), 80},
            {QStringLiteral("AcctName"), QStringLiteral("A/c Name"), 200},
            {QStringLiteral("CustCatStatDescr"), QStringLiteral("Status"), 100},
            {QStringLiteral("Office"), QStringLiteral("Office"), 100},
            {QStringLiteral("SalesIndicatorDescription"), QStringLiteral("Sales Indicator"), 120},
            {QStringLiteral("OwnerAccountName"), QStringLiteral("Business Partner"), 150},
            {QStringLiteral("U_OwnerName"), QStringLiteral("A/c Owner"), 120},
            {QStringLiteral("U_ServiceName"), QStringLiteral("CSM"), 120},
            {QStringLiteral("U_TechName"), QStringLiteral("Operations Person"), 120},
            {QStringLiteral("SVAStatus"), QStringLiteral("SVA Status"), 80},
            {QStringLiteral("ActiveContracts"), QStringLiteral("Active CTR"), 70},
            {QStringLiteral("FutureDisconnectedContracts"), QStringLiteral("Pending Discon"), 100},
            {QStringLiteral("DisconnectedContracts"), QStringLiteral("Disconnected"), 90}};
    // The operations person is listed only for users who see the stock verification audit here.
    if (!fn::HasViewPermission(OperationsPersonSecurityID))
        columns.erase(columns.begin() + OperationsPersonColumn);
    return columns;
}

// Gives the base the two titles, lets it initialise, then sets the list again with the combined
// column in front. The list and the combo both end with three entries in the same order, so an
// index means the same in each.
void TfmCustomerServices::InitSearchColumns()
{
    // "A/c No" then "A/c Name", in the grid's order, under the combined column.
    const std::vector<TDBGridColumn> columns = GetGridColumns();
    GetUseTheseSearchColumns() = {columns[0].Title, columns[3].Title};
    TfmDBSearchable::InitSearchColumns();
    GetSearchColumns() = {columns[0].Title, columns[3].Title};
    GetSearchColumns().prepend(AcctNameNoColumn);
    // The combo is rebuilt without signals so that its passing states are not taken for a choice
    // by the user.
    const QSignalBlocker blocker(cboSearchColumns);
    cboSearchColumns->clear();
    cboSearchColumns->addItems({AcctNameNoCaption, columns[0].Title, columns[3].Title});
    cboSearchColumns->setCurrentIndex(0);
}

// Entry 0 shows a caption that differs from the column name the search needs, so it is mapped
// here. No selection (-1) is treated the same way; the other entries go to the base.
QString TfmCustomerServices::GetDBSearchColumn() const
{
    if (cboSearchColumns->currentIndex() <= 0)
        return AcctNameNoColumn;
    return TfmDBSearchable::GetDBSearchColumn();
}

void TfmCustomerServices::ApplySearchText()
{
    // A prefix search unless the user placed the wildcard.
    const QString text = GetSearchText();
    // "1001" becomes "1001%", while "%smith" is passed as typed. An empty text becomes "%". An
    // underscore does not count as a placed wildcard, so "A_1" still gets the ending.
    Customers().SetSearchText(text.contains(QLatin1Char('%')) ? text : text + QStringLiteral("%"));
}

// Gives -1 while the panel is switched off, even if a group is still selected in it, so a hidden
// panel does not filter the list.
int TfmCustomerServices::CustGroupFilterID() const
{
    return secaViewCustGroups->isChecked() ? frViewCustGroups->SelectedCustGroupID() : -1;
}

// True as soon as one filter differs from its neutral value: -1 for the ID filters, "Both" for the
// dealer choice, empty for the memo. UpdateRefreshAction uses it to choose how strictly to measure
// the search text.
bool TfmCustomerServices::ListFiltered() const
{
    for (const QComboBox* box : {cboStatus, cboOffice, cboStrategy, cboCategory, cboCustType})
        if (ComboID(box) != -1)
            return true;
    if (frPeopleFilter->GetContactID() != -1 || frSelectCompany->GetItems()->GetSelectedID() != -1
        || CustGroupFilterID() != -1 || frSelectSVAstatus->GetItems()->GetSelectedID() != -1)
        return true;
    if (cboDealerOwned->currentIndex() != 2)
        return true;
    return !memListFilter->toPlainText().isEmpty();
}

// Enables Refresh when the search text is long enough. With a minimum of 3, "%ab" measures 2 with
// no filter set and Refresh is off; once a status is chosen the same text measures 3 and Refresh
// is on.
void TfmCustomerServices::UpdateRefreshAction()
{
    // Filters being set allow a short search; otherwise wildcards do not count.
    if (!secaViewCustGroups)
        return TfmDBSearchable::UpdateRefreshAction();
    QString text = GetSearchText();
    // Changes a local copy only; the text in the search box keeps its wildcards.
    if (!ListFiltered())
        text.remove(QLatin1Char('%')).remove(QLatin1Char('_'));
    actRefresh->SetEnabled(text.length() >= GetMinSearchLen());
}

void TfmCustomerServices::FillLookupCombos()
{
    // The lookups are filled once per window. A second fill would put every combo back to "<all>"
    // and lose the user's choices.
    if (FLookupsFilled)
        return;
    FLookupsFilled = true;
    FillLookup(cboStatus, &TOrvoRegistry::getCustomerCategoryStatuses);
    FillLookup(cboOffice, &TOrvoRegistry::getOffices);
    FillLookup(cboStrategy, &TOrvoRegistry::getCustomerStrategyTypes);
    FillLookup(cboCategory, &TOrvoRegistry::getCustomerProfileBusinesses);
    FillLookup(cboCustType, &TOrvoRegistry::getCustomerTypes);
    const QSignalBlocker blocker(cboListFilter);
    cboListFilter->clear();
    cboListFilter->addItem(QStringLiteral("<none>"));
    const QString filters = Customers().GetOrvoCustomerServicesListFilters();
    for (const QString& line : filters.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts))
        cboListFilter->addItem(line);
    cboListFilter->setCurrentIndex(0);
}

// Copies every filter to the data module before loading, so that the query and the controls agree.
// Afterwards the tabs, the panel below and the list actions are brought into line with the new
// current record.
void TfmCustomerServices::RefreshData()
{
    TOrvoCustomers& c = Customers();
    c.SetFilterCategoryID(ComboID(cboCategory));
    c.SetFilterStrategyID(ComboID(cboStrategy));
    c.SetFilterUserID(frPeopleFilter->GetContactID());
    c.SetFilterOfficeID(ComboID(cboOffice));
    c.SetFilterUserColID(frPeopleFilter->GetFilterColumnID());
    c.SetSearchCustCatStatID(ComboID(cboStatus));
    c.SetFilterCustTypeID(ComboID(cboCustType));
    c.SetFilterCompanyID(frSelectCompany->GetItems()->GetSelectedID());
    // The index serves directly as the enum value; the clamp keeps it within 0 to 2.
    c.SetFilterDealerAccounts(TOrvoYesNoBoth(std::clamp(cboDealerOwned->currentIndex(), 0, 2)));
    c.SetCustGroupFilterID(CustGroupFilterID());
    c.SetFilterSVAstatusID(frSelectSVAstatus->GetItems()->GetSelectedID());
    const bool listFilter = secaViewListFilter->isChecked();
    c.SetListFilterID(listFilter ? std::max(cboListFilter->currentIndex(), 0) : -1);
    c.SetListFilter(listFilter ? memListFilter->toPlainText() : QString());
    c.SetOrderNewOnTop(chkNewestFirst->isChecked());
    // Callers such as DeleteCustomer and CloneCustomer come here directly and not through the
    // Refresh action, so the length is tested again. The filters are already stored by now, but a
    // short text loads nothing and leaves the list as it was.
    if (GetSearchText().length() < GetMinSearchLen())
        return;
    TfmDBSearchable::RefreshData();
    // A reload counts as a change of customer for the tabs, also for the same one.
    if (FTabs && CurrentCustID() == FLastCustID)
        FTabs->CustomerChanged();
    // Runs for the first completed load only; later loads reach the tabs through CustomerChanged.
    if (FTabs && !FAlreadyRefreshed)
        FTabs->TabChangeTimer()->start();
    FAlreadyRefreshed = true;
    CurrentCustomerMaybeChanged();
    UpdateListActions();
}

// Without the permission, Shift+Ctrl+Alt+F12 is accepted here and goes no further. With it, the
// key reaches the base like any other.
void TfmCustomerServices::FormKeyDown(QKeyEvent* Key)
{
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Masking with the three modifiers ignores extra ones, such as the keypad flag, while still
    // requiring all three together.
    if (Key->key() == Qt::Key_F12 && (Key->modifiers() & all) == all
        && !fn::HasViewPermission(TestBenchSecurityID)) {
        Key->accept();
        return;
    }
    TfmDBSearchable::FormKeyDown(Key);
}

// Applies the user's rights to actions, columns and tabs. It can be run again at any time and has
// to give the same result each time, as AfterConstruction reaches it twice.
void TfmCustomerServices::CheckViewPerm()
{
    TfmDBSearchable::CheckViewPerm();
    // The base may ask for this before the actions or the data source exist; its own part has run
    // by then and the rest waits for a later call.
    if (!secaCloneCustomer || !DataSource())
        return;
    // Either of two rights is enough, for editing and for inserting alike.
    actEditRec->SetAllowEnabled(fn::HasViewPermission(1) || fn::HasViewPermission(105));
    actInsertRec->SetAllowEnabled(fn::HasViewPermission(2) || fn::HasViewPermission(104));
    // Selecting several rows matters for the mass updates, so one of their two rights is needed
    // for it.
    dbgView->SetMultiSelect(fn::HasViewPermission(206) || fn::HasViewPermission(497));
    actSaveResults->setVisible(fn::HasViewPermission(217));
    // Looked up by field, since GetGridColumns may have left the column out; a negative position
    // means there is nothing to show or hide.
    const int opsColumn = dbgView->ColumnOfField(QStringLiteral("U_TechName"));
    if (opsColumn >= 0 && DataSource()->Active())
        dbgView->SetColumnVisible(opsColumn, fn::HasViewPermission(OperationsPersonSecurityID));
    // The report buttons: "Re&port" when it is the only one.
    const bool billing = fn::HasViewPermission(secaCustReportNew->GetSecurityID());
    const bool other = fn::HasViewPermission(secaCustReport->GetSecurityID());
    secaCustReport->setText(other && !billing ? QStringLiteral("Re&port") : QStringLiteral("Other Reports"));
    UpdateRegisteredActions();
    if (FTabs)
        FTabs->CheckViewPerm();
}

// An action for a customer window is visible only when its form class is registered in this
// program and the user holds the action's right. OpenCustomerWindow tests the registration again.
void TfmCustomerServices::UpdateRegisteredActions()
{
    const struct {
        TSecureAction* Action;
        const QString& ClassName;
    } windows[] = {{secaRemainderOfContractInvoicing, LoeAndRocClass},
                   {actViewCustomerRawCdr, RawCdrClass},
                   {secaCustReportNew, BillingReportsClass},
                   {secaCustReport, OtherReportsClass}};
    for (const auto& w : windows)
        w.Action->SetVisible(TfmMain::IsFormClassRegistered(w.ClassName) && fn::HasViewPermission(w.Action->GetSecurityID()));
}

// Brings one customer up from outside: the search is filled in, the History tab is chosen and the
// window shown before the list is loaded. SearchColumn is a position in the search combo: 0
// combined, 1 "A/c No", 2 "A/c Name".
void TfmCustomerServices::GoToCustomer(const QString& AcctNo, int SearchColumn)
{
    cboSearchColumns->setCurrentIndex(SearchColumn);
    // The added wildcard makes this a prefix search, so "1001" also finds "10012" if there is one.
    cboSearchText->setEditText(AcctNo + QStringLiteral("%"));
    if (FTabs)
        FTabs->SetActiveTab(TCustomerTabs::tabHistory);
    show();
    // Lets the pending show and paint events run first, so the window is on screen before the load
    // starts.
    QCoreApplication::processEvents();
    actRefresh->Execute();
}

void TfmCustomerServices::RefreshAttachments()
{
    if (FTabs)
        FTabs->RefreshAttachments();
}

// The cast is unchecked. It holds because GetDefinition names TOrvoCustomers as the data class, so
// the two must change together.
TOrvoCustomers& TfmCustomerServices::Customers() const { return static_cast<TOrvoCustomers&>(*DataModule()); }

QString TfmCustomerServices::SelectedAcctNo() const
{
    return HasCurrentRow() ? DataSource()->FieldByName(QStringLiteral("AcctNo")).AsString() : QString();
}

// -1 means no current record, and the callers test for it before acting on the ID.
int TfmCustomerServices::CurrentCustID() const
{
    return HasCurrentRow() ? DataSource()->FieldByName(QStringLiteral("custID")).AsInteger() : -1;
}

int TfmCustomerServices::SelCustCatStatID() const { return ComboID(cboStatus); }

// Builds a comma-separated list such as "17,42" from the selected rows. With none selected it
// gives the current customer alone, and with no current record an empty text.
QString TfmCustomerServices::SelectedCustIDs() const
{
    QStringList ids;
    db::DataSet* ds = DataSource();
    if (!HasCurrentRow())
        return {};
    const std::vector<int> rows = dbgView->SelectedRows();
    if (rows.empty())
        return QString::number(CurrentCustID());
    // Reading a row means moving the data source to it, so the record the user was on is noted and
    // restored after the loop.
    const int keep = ds->RecNo();
    for (int r : rows) {
        // Grid rows count from 0 and records from 1, so row 4 is record 5.
        ds->SetRecNo(r + 1);
        ids << ds->FieldByName(QStringLiteral("custID")).AsString();
    }
    ds->SetRecNo(keep);
    return ids.join(QLatin1Char(','));
}

// Called for each data source event, so it must be cheap when nothing changed: the visibility is
// set each time, the rest follows only when the ID differs from the last one seen.
void TfmCustomerServices::CurrentCustomerMaybeChanged()
{
    const int id = CurrentCustID();
    pcCustomer->setVisible(id != -1);
    pnlNoData->setVisible(id == -1);
    if (id == FLastCustID)
        return;
    // Stored before the tabs are told, so an event raised while they react finds the same ID and
    // returns early.
    FLastCustID = id;
    if (FTabs)
        FTabs->CustomerChanged();
    FStatusPopupTimer->start();
    UpdateListActions();
}

// Warns about the current customer if it carries a message. Only the last customer checked is
// remembered, so going from A to B and back to A shows A's message again.
void TfmCustomerServices::ShowStatusPopup()
{
    const int id = CurrentCustID();
    // The timer may fire after the list has become empty, or after the user has returned to the
    // customer already dealt with.
    if (id == -1 || id == FPopupShownFor)
        return;
    // Set before the dialog opens, because a modal dialog keeps processing events and the timer
    // could fire again for the same customer.
    FPopupShownFor = id;
    const QString message = DataSource()->FieldByName(QStringLiteral("CustStatusPopupMessage")).AsString();
    if (!message.isEmpty())
        ui::MessageDlg(message, ui::MsgDlgType::mtWarning, {ui::MsgDlgBtn::mbOK});
}

// Single-record actions need a current record; the mass updates need at least one selected row. It
// runs after loads, selection changes and customer changes.
void TfmCustomerServices::UpdateListActions()
{
    const bool row = HasCurrentRow();
    // With no current record the selection counts as empty, whatever the grid reports.
    const int selected = row ? dbgView->SelectedCount() : 0;
    secaCloneCustomer->SetEnabled(row);
    actDeleteRec->SetEnabled(row);
    for (TSecureAction* a : {actCustMerge, secaRemainderOfContractInvoicing, actViewCustomerRawCdr, secaCustReportNew, secaCustReport})
        a->SetEnabled(row);
    actCustSelectAll->SetEnabled(row);
    for (TSecureAction* a : {secaCustMassUpdate, secaCustPeopleMassUpdates, secMassUpdateSalesIndicators})
        a->SetEnabled(selected > 0);
    // With three rows selected the caption reads "Mass Update(3)". Action and submenu are separate
    // objects, so both are set.
    const QString caption = selected > 0 ? QStringLiteral("Mass Update(%1)").arg(selected) : QStringLiteral("Mass Update");
    secaCustMassUpdate->setText(caption);
    miMassUpdate->setTitle(caption);
    miMassUpdate->setEnabled(selected > 0);
    dbgView->setToolTip(selected > 0 ? QStringLiteral("Selected count: %1").arg(selected) : QString());
    if (FTabs)
        FTabs->UpdateActions();
}

void TfmCustomerServices::DeleteCustomer()
{
    const int id = CurrentCustID();
    if (id == -1)
        return;
    // Anything but Yes, closing the dialog included, leaves the customer alone.
    if (ui::MessageDlg(QStringLiteral("Delete the selected customer.\r\nAre you sure?"), ui::MsgDlgType::mtWarning,
                       {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbCancel})
        != ui::ModalResult::mrYes)
        return;
    // The deletion goes through a customer object loaded by ID and not through the list's data
    // set, so the list has to be reloaded afterwards to drop the row.
    auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    customer->Load(id);
    customer->Delete();
    RefreshData();
}

void TfmCustomerServices::CloneCustomer()
{
    const int id = CurrentCustID();
    if (id == -1)
        return;
    if (ui::MessageDlg(QStringLiteral("If you select OK, a copy will be made of the selected account,\r\n including the persons "
                                      "under that account and the billing received by these pesons for this account."),
                       ui::MsgDlgType::mtConfirmation, {ui::MsgDlgBtn::mbOK, ui::MsgDlgBtn::mbCancel})
        != ui::ModalResult::mrOk)
        return;
    const int newID = Customers().CloneCustomer(id);
    // No positive ID means there is no copy to show, so the search and the list stay as they are.
    if (newID <= 0)
        return;
    // Points the search at the copy before reloading: a new ID of 5012 gives "5012%".
    cboSearchText->setEditText(QString::number(newID) + QStringLiteral("%"));
    RefreshData();
}

// The customers are collected after the dialog is confirmed, so Cancel costs nothing. The dialog
// object is still needed then, because its choices are read in the same call.
void TfmCustomerServices::MassUpdatePeople()
{
    std::unique_ptr<TfmCustMassUpdates> f(TfmBasic::Create<TfmCustMassUpdates>());
    if (f->ShowModal() != ui::ModalResult::mrOk)
        return;
    Customers().CustMassUpdates(SelectedCustIDs(), f->GetContactID(), f->ChangeOwner(), f->ChangeServicer(), f->ChangeOps(),
                                f->ChangeDebtCollector(), f->ChangeBRM(), f->ChangeSalesAdmin(), f->GetCascadeOwnerChanges(),
                                f->GetAllowChangeStockAcctOwner());
    RefreshData();
}

// Saves the chosen indicator row by row for the selected customers, moving the data source through
// them as SelectedCustIDs does.
void TfmCustomerServices::MassUpdateSalesIndicators()
{
    std::unique_ptr<TfmCustMassUpdatesSalesIndicators> f(TfmBasic::Create<TfmCustMassUpdatesSalesIndicators>());
    if (f->ShowModal() != ui::ModalResult::mrOk)
        return;
    db::DataSet* ds = DataSource();
    std::vector<int> rows = dbgView->SelectedRows();
    // With no selection the current record stands in, turned from a record number into a grid row
    // because the loop adds the 1 back.
    if (rows.empty())
        rows.push_back(ds->RecNo() - 1);
    db::Connection* conn = Customers().GetDatabaseConnection();
    const int keep = ds->RecNo();
    // One batch: any failure rolls every row back.
    conn->StartTransaction();
    try {
        for (int r : rows) {
            ds->SetRecNo(r + 1);
            // The last argument is the reverse of the row's flag: a customer whose indicator comes
            // from its owner passes false, one with its own passes true.
            Customers().SaveCustSalesIndicator(ds->FieldByName(QStringLiteral("CustId")).AsInteger(), f->GetSalesIndicatorId(),
                                               !ds->FieldByName(QStringLiteral("SalesIndicatorFromOwner")).AsBoolean());
        }
        conn->Commit();
    } catch (...) {
        conn->Rollback();
        // Puts the user back on the original record before the error travels on. After a commit
        // this is not needed, as the list is loaded again.
        ds->SetRecNo(keep);
        throw;
    }
    RefreshData();
}

void TfmCustomerServices::FindCustomer()
{
    std::unique_ptr<TfmFindCustomer> f(TfmBasic::Create<TfmFindCustomer>());
    if (f->ShowModal() != ui::ModalResult::mrOk)
        return;
    // Entry 0 is the combined number and name column. The method fills in the search and makes no
    // call to load the list.
    cboSearchColumns->setCurrentIndex(0);
    cboSearchText->setEditText(f->GetSelectedAcctNo() + QStringLiteral("%"));
}

void TfmCustomerServices::closeEvent(QCloseEvent* Event)
{
    // The workbench lives as long as the program.
    Event->ignore();
}

void TfmCustomerServices::BuildToolBar()
{
    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addActions({actEditRec, actInsertRec, secaCustReportNew, secaCustReport, actRefresh, actFindCustomer,
                        actSwapToTaskManager, secEmailSupport});
    tbMain->addSeparator();
    pmView = new QMenu(tbMain);
    pmView->setObjectName(QStringLiteral("pmView"));
    pmView->addActions({secaViewCustGroups, secaViewListFilter});
    tbView = new QToolButton(tbMain);
    tbView->setObjectName(QStringLiteral("tbView"));
    tbView->setText(QStringLiteral("View.."));
    tbView->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The button has no action of its own, so a plain click opens the menu at once.
    tbView->setPopupMode(QToolButton::InstantPopup);
    tbView->setMenu(pmView);
    tbMain->addWidget(tbView);
    ControlBarLayout()->addWidget(tbMain, 1);
}

void TfmCustomerServices::BuildPopupMenu()
{
    // The base's "Columns" item keeps its place after Delete.
    QAction* columns = PopupMenu->findChild<QAction*>(QStringLiteral("miColumns"));
    // Removing an action from a menu does not delete it, so the ones wanted can be added again in
    // the new order. The loop runs over a copy of the list, which the removals do not disturb.
    for (QAction* a : PopupMenu->actions())
        PopupMenu->removeAction(a);
    PopupMenu->addActions({actEditRec, actInsertRec, actDeleteRec});
    // The item is found by its object name; if the base has none, the menu is built without it.
    if (columns)
        PopupMenu->addAction(columns);
    PopupMenu->addSeparator();
    PopupMenu->addActions({secaCloneCustomer, actCustMerge, secaRemainderOfContractInvoicing});
    PopupMenu->addSeparator();
    PopupMenu->addAction(actViewCustomerRawCdr);
    PopupMenu->addSeparator();
    PopupMenu->addAction(actRefresh);
    PopupMenu->addSeparator();
    miMassUpdate = new QMenu(QStringLiteral("Mass Update"), PopupMenu);
    miMassUpdate->setObjectName(QStringLiteral("miMassUpdate"));
    miMassUpdate->addActions({secaCustPeopleMassUpdates, secMassUpdateSalesIndicators});
    PopupMenu->addMenu(miMassUpdate);
    PopupMenu->addAction(actCustSelectAll);
    PopupMenu->addSeparator();
    PopupMenu->addAction(actSaveResults);
}

// Removes every "&" from the texts of this window and its children as they are now. Text set later
// keeps its marker, so this belongs at the end of set-up.
void TfmCustomerServices::StripHotKeys()
{
    const auto strip = [](QString Text) { return Text.remove(QLatin1Char('&')); };
    for (QAction* a : findChildren<QAction*>())
        a->setText(strip(a->text()));
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        b->setText(strip(b->text()));
    for (QLabel* l : findChildren<QLabel*>())
        l->setText(strip(l->text()));
    for (QMenu* m : findChildren<QMenu*>())
        m->setTitle(strip(m->title()));
    for (QTabWidget* t : findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            t->setTabText(i, strip(t->tabText(i)));
    // The report caption rule may bring its marker back.
    CheckViewPerm();
}

void TfmCustomerServices::ViewCustGroups()
{
    // The action has already toggled when its handler runs, so this is the new state.
    const bool show = secaViewCustGroups->isChecked();
    frViewCustGroups->setVisible(show);
    // The groups are loaded when the panel is first opened, not at start-up, and again on opening
    // as long as it holds none.
    if (show && frViewCustGroups->IsEmpty())
        frViewCustGroups->RefreshFrameData();
    // A selected group counts as a filter only while the panel is on, so switching it can change
    // how the search text is measured.
    UpdateRefreshAction();
}

// A panel with no groups is skipped, as ViewCustGroups loads it when it is shown.
void TfmCustomerServices::NotifyCustGroupChanged()
{
    if (!frViewCustGroups->IsEmpty())
        frViewCustGroups->RefreshFrameData();
}

void TfmCustomerServices::MergeCustomer()
{
    TfmMain* main = TfmMain::Instance();
    const int id = CurrentCustID();
    if (!main || id == -1)
        return;
    // An open merge window is just brought forward. Its customer is left as it was, so a merge in
    // progress is not switched to the record now current.
    for (QWidget* w : main->ChildWindows())
        if (qobject_cast<TfmCustMerge*>(w)) {
            main->ShowForm(QString::fromLatin1(TfmCustMerge::staticMetaObject.className()));
            return;
        }
    // A newly made window gets the customer as a property, once ShowForm has returned it.
    if (QWidget* w = main->ShowForm(QString::fromLatin1(TfmCustMerge::staticMetaObject.className())))
        w->setProperty("CustomerID", id);
}

// Does nothing without a main window, a current customer or a registered class.
void TfmCustomerServices::OpenCustomerWindow(const QString& ClassName, bool Reuse)
{
    TfmMain* main = TfmMain::Instance();
    const int id = CurrentCustID();
    if (!main || id == -1 || !TfmMain::IsFormClassRegistered(ClassName))
        return;
    QWidget* w = nullptr;
    if (Reuse) {
        w = main->ShowForm(ClassName);
    } else if ((w = TfmMain::CreateRegisteredForm(ClassName))) {
        // Joined to the main window before it is shown, so it appears as one of its child windows.
        main->AddChildWindow(w, TFormShowMode::PlainChild);
        w->show();
    }
    // Set after the window is shown, in both branches. A reused window is thereby moved to the
    // current customer, so the form has to respond to the property changing while it is open.
    if (w)
        w->setProperty(CustIDProperty, id);
}

void TfmCustomerServices::SaveResults()
{
    // The file carries the debt collector, which the list does not show.
    const int column = dbgView->ColumnOfField(QStringLiteral("U_DebtCollector"));
    // With no such column in the grid the file is written from the columns as they stand.
    if (column < 0)
        return WriteToFile->Execute();
    // Read before the heading is replaced, because TRestore needs the old one.
    const QString title = dbgView->ColumnTitle(column);
    dbgView->SetColumnTitle(column, QStringLiteral("Debt Collector"));
    struct TRestore {
        ui::DataGrid* Grid;
        int Column;
        QString Title;
        // Runs when SaveResults is left, also by an exception from the export, so the list gets
        // its old heading back and the column ends up hidden.
        ~TRestore()
        {
            Grid->SetColumnTitle(Column, Title);
            Grid->SetColumnVisible(Column, false);
        }
    } restore{dbgView, column, title};
    WriteToFile->Execute();
}

QColor TfmCustomerServices::RowColour(const QVariant& CustCatColour)
{
    // A customer without a category colour passes an empty text, with black given as the fallback
    // colour.
    return ui::ColorTextToQColor(db::VarIsNull(CustCatColour) ? QString() : CustCatColour.toString(), QColor(Qt::black));
}

// Picks a frame that stays visible around the swatch. A fill of red 255 gets a black frame, as one
// part is above 192; a dark blue of 0, 0, 128 is framed in its own colour, or in white on a
// selected row. Exactly 192 still counts as dark.
QColor TfmCustomerServices::SwatchFrameColour(const QVariant& SalesIndicatorColour, bool Selected)
{
    // The invalid colour returned here tells the delegate to draw no frame.
    if (db::VarIsNull(SalesIndicatorColour))
        return {};
    const QColor colour = ui::ToQColor(SalesIndicatorColour.toInt());
    if (colour.red() > 192 || colour.green() > 192 || colour.blue() > 192)
        return QColor(Qt::black);
    return Selected ? QColor(Qt::white) : colour;
}

// Decides colours for one cell without drawing, for the delegate to apply. It reads by row and
// leaves the current record where it is; moving it while painting would set off the customer
// change handling.
TfmCustomerServices::TCellLook TfmCustomerServices::CellLook(int Row, int Column, bool Selected) const
{
    TCellLook look;
    const db::DataSet* ds = DataSource();
    // The view may ask about a row the data set does not have at the moment; the empty look then
    // gives a plain cell.
    if (!ds || !ds->Active() || Row < 0 || Row >= ds->RecordCount())
        return look;
    const auto value = [ds, Row](const QString& Field) {
        const db::Field* f = ds->FindField(Field);
        return f ? ds->ValueAt(Row, f->Index()) : QVariant();
    };
    // Matched by field name, not position, because the set of columns depends on the user's
    // rights.
    if (dbgView->ColumnFieldName(Column).compare(SalesIndicatorField, Qt::CaseInsensitive) == 0) {
        const QVariant colour = value(QStringLiteral("SalesIndicatorColour"));
        look.Swatch = true;
        // The fill needs both a description and a colour. With a colour but no description the
        // cell gets a framed box in the base colour.
        if (!db::VarIsNull(value(SalesIndicatorField)) && !db::VarIsNull(colour))
            look.SwatchFill = ui::ToQColor(colour.toInt());
        look.SwatchFrame = SwatchFrameColour(colour, Selected);
        const QVariant fromOwner = value(QStringLiteral("SalesIndicatorFromOwner"));
        // The button colour as background marks an indicator taken over from the owner, as opposed
        // to the customer's own.
        if (!db::VarIsNull(fromOwner) && fromOwner.toBool())
            look.Background = dbgView->palette().color(QPalette::Button);
        // Returning here keeps the category colour out of this column, so it cannot clash with the
        // swatch.
        return look;
    }
    const QColor colour = RowColour(value(QStringLiteral("CustCatColour")));
    // The category colour changes role with the selection: it is the text colour of a normal row
    // and the background of a selected one, under white text.
    if (Selected) {
        look.Text = QColor(Qt::white);
        look.Background = colour;
    } else {
        look.Text = colour;
    }
    return look;
}

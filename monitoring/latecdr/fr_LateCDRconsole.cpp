/*
 * Shows late calls as a two-level tree and lets the user filter, write off or mark them done.
 * LoadData turns the header menus and the cutoff date into filter arguments and fills the top
 * level with summary rows; ExpandSummary later loads a row's calls using the IDs stored on that
 * row. Those hidden IDs live in the tree items, and the list entries the data module fills only
 * forward to them. Both actions work on the selected calls under the focused call's summary and
 * then remove those rows from the tree.
 */
#include "fr_LateCDRconsole.h"
#include "catalogue/servicepickers/un_ServiceHelper.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Default.h"
#include "monitoring/consoles/un_CdrConsoles.h"
#include "monitoring/orphanedcalls/dm_OrphanedCallsConsole.h"
#include "parties/masterstatus/un_CustCategoryStatuses.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QCursor>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QTimer>

namespace LateCdrFrame {

// The order must follow TColumn and also the data module's Columns array, which supplies the texts
// from index 1 on.
const char* const Captions[TfrLateCDRconsole::ColumnCount] = {
    "Account",      "Client",          "Office",        "Current Account Status", "Provider",        "Call Type Group",
    "1st CDR received", "Last CDR received", "Usage",   "No of Calls",            "Supplier Cost",   "Customer Cost",
    "Bill Cycle of Account", "Line No.", "Call Date & Time"};
// Indexed by TFilter, so the entries must keep that enum's order.
constexpr int FilterColumns[TfrLateCDRconsole::FilterCount] = {TfrLateCDRconsole::colMasterStatus, TfrLateCDRconsole::colProvider,
                                                              TfrLateCDRconsole::colCallTypeGroup, TfrLateCDRconsole::colBillCycle};
// The menu's own entries before the values.
constexpr int CommandCount = 4;

// The ID/description entries of a registry list, sorted by description ignoring case.
void AddSorted(const IOwnedItemListPtr& List, TOrvoIDStringList& Values)
{
    // A null list adds nothing, and entries without an ID and description are skipped.
    for (int i = 0; List && i < List->Count(); ++i)
        if (const auto item = std::dynamic_pointer_cast<IIdentityDescription>(List->Item(i)))
            Values.Add(item->getDescription(), item->getId());
    Values.Sort();
}

} // namespace LateCdrFrame

// The cast relies on the ItemFactory set in the frame's constructor, which makes the tree's rows
// of this type.
ILateCDRConsoleItem& TLateCdrListItem::GetLateCDRConsoleItem()
{
    return static_cast<TLateCdrElTreeItem*>(GetElTreeItem())->LateCdrItem();
}

TfrLateCDRconsole::TfrLateCDRconsole(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frLateCDRconsole"));
    // Must be in place before rows are created, since LateRow and TLateCdrListItem cast rows to
    // this type without a check.
    AnElTree->ItemFactory = [] { return new TLateCdrElTreeItem; };
    QStringList captions;
    for (const char* caption : LateCdrFrame::Captions)
        captions << QString::fromLatin1(caption);
    AnElTree->SetSections(captions);
    AnElTree->setRootIsDecorated(true);
    AnElTree->SetMultiSelect(true);
    for (int column : LateCdrFrame::FilterColumns)
        AnElTree->headerItem()->setIcon(column, style()->standardIcon(QStyle::SP_ArrowDown));
    ui::Connect(AnElTree->header(), &QHeaderView::sectionClicked, this, [this](int Column) {
        bool isFilter = false;
        const TFilter filter = FilterOfColumn(Column, isFilter);
        if (isFilter)
            PopupFilterMenu(filter, QCursor::pos());
    });
    {
        using namespace ui::layout;
        Panel{&pnlTop, "pnlTop",
              Row{Check{&chkCutoff, "chkCutoff", "Received Cutoff Date:"}, DateEdit{&dtpCutoff, "dtpCutoff"},
                  Label{&lblFilters, "lblFilters", "Click black arrows for filters"}, Stretch()}}
            .AddTo(static_cast<QBoxLayout*>(layout()), 0);
    }
    chkCutoff->setChecked(true);
    dtpCutoff->setCalendarPopup(true);
    // Starts at the first day of the server's current month; on 17 May the cutoff is 1 May.
    dtpCutoff->setDate(rtl::ToQDate(rtl::StartOfTheMonth(TOrvoDefaults::ServerToday())));
    ui::Connect(chkCutoff, &QCheckBox::toggled, dtpCutoff, &QWidget::setEnabled);

    secaWriteOff = TfmBasic::NewSecureAction(this, "secaWriteOff", QStringLiteral("Write off selected CDR(s)"));
    secaWriteOff->OnExecute = [this](TSecureAction&) { WriteOff(); };
    secaMarkDone = TfmBasic::NewSecureAction(this, "secaMarkDone", QStringLiteral("Mark selected CDR Done"));
    secaMarkDone->OnExecute = [this](TSecureAction&) { MarkDone(); };
    // Null when the menu is empty, in which case Qt appends the new entries. Otherwise they go on
    // top, with the separator between them and the existing ones.
    QAction* first = pumElTree->actions().value(0);
    pumElTree->insertActions(first, {secaWriteOff, secaMarkDone});
    pumElTree->insertSeparator(first);

    AnElTree->OnItemExpanding = [this](ui::TreeItem* Item, bool&) { ExpandSummary(Item); };
    CdrConsoles::AfterSelectionChanges(*AnElTree, [this] {
        // Calls of one level only; a summary row alone.
        ui::TreeItem* focused = AnElTree->ItemFocused();
        // The focused row decides what may stay selected. With a call focused, selected summary
        // rows are dropped; with a summary focused, every other row is. The flag stops the
        // deselections made here from starting another round.
        if (!FAdjustingSelection && focused && focused->Selected()) {
            FAdjustingSelection = true;
            for (ui::TreeItem* item : AnElTree->SelectedItems())
                if (item != focused && (item->Level() != focused->Level() || focused->Level() == 0))
                    item->SetSelected(false);
            FAdjustingSelection = false;
        }
        UpdateActions();
    });
    // Focus can move without a change of selection, and the actions depend on the focused row.
    AnElTree->OnItemFocused = [this](ui::TreeItem*) { UpdateActions(); };
    UpdateActions();
}

// The callbacks use members of this class, so they are detached before the base class and its tree
// are torn down.
TfrLateCDRconsole::~TfrLateCDRconsole()
{
    AnElTree->OnItemExpanding = nullptr;
    AnElTree->OnSelectionChanged = nullptr;
    AnElTree->OnItemFocused = nullptr;
}

TElTreeItemIDStringClass TfrLateCDRconsole::GetElTreeItemIDStringClass() const
{
    return TElTreeItemIDString::ClassOf<TLateCdrListItem>();
}

// Column 12, colBillCycle, matches index 3 and gives fltBillCycle. For other columns IsFilter is
// false and the returned filter has no meaning.
TfrLateCDRconsole::TFilter TfrLateCDRconsole::FilterOfColumn(int Column, bool& IsFilter)
{
    for (int f = 0; f < FilterCount; ++f)
        if (LateCdrFrame::FilterColumns[f] == Column) {
            IsFilter = true;
            return TFilter(f);
        }
    IsFilter = false;
    return fltMasterStatus;
}

// The IDs put into Values are the ones sent to the query: provider entries go to the InService
// filter and bill cycle entries to the company filter.
void TfrLateCDRconsole::FillFilterValues(TFilter Filter, TOrvoIDStringList& Values)
{
    switch (Filter) {
    case fltMasterStatus:
        TOrvoCustCategoryStatuses().GetCustCategoryStatuses(Values);
        break;
    case fltProvider: {
        IOwnedItemListPtr services;
        TOrvoRegistry::getInstance().getServices(services);
        LateCdrFrame::AddSorted(filterServices(services, TServiceType::stInbound, ServiceStatusAll), Values);
        break;
    }
    case fltCallTypeGroup:
        TdmCallTypeGroups().LoadCallTypeGroups(Values);
        break;
    case fltBillCycle: {
        IOwnedItemListPtr companies;
        TOrvoRegistry::getInstance().getCompanies(companies);
        LateCdrFrame::AddSorted(companies, Values);
        break;
    }
    default:
        break;
    }
}

// The values are read once, and the menu then lives as long as the frame, so the check marks
// survive refreshes.
QMenu* TfrLateCDRconsole::FilterMenu(TFilter Filter)
{
    if (FMenus[Filter])
        return FMenus[Filter];
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pumFilter%1").arg(int(Filter)));
    FMenus[Filter] = menu;
    // Qt closes a menu when an entry is triggered, so the reopening is queued to run after that. A
    // null position means Done was chosen and the menu stays shut.
    const auto again = [this, Filter, menu] {
        // A change keeps the menu open where the user had it.
        if (!FShownAt[Filter].isNull())
            ui::SingleShot(0, menu, [menu, at = FShownAt[Filter]] { menu->popup(at); });
    };
    const auto setAll = [menu, again](const std::function<bool(bool)>& State) {
        const QList<QAction*> actions = menu->actions();
        // Starts after the commands. setChecked does not emit triggered, so the menu is reopened
        // once per command and not once per value.
        for (int i = LateCdrFrame::CommandCount; i < actions.size(); ++i)
            actions[i]->setChecked(State(actions[i]->isChecked()));
        again();
    };
    menu->addAction(QStringLiteral("Select all"), menu, [setAll] { setAll([](bool) { return true; }); });
    menu->addAction(QStringLiteral("Unselect all"), menu, [setAll] { setAll([](bool) { return false; }); });
    menu->addAction(QStringLiteral("Invert selection"), menu, [setAll] { setAll([](bool Checked) { return !Checked; }); });
    menu->addAction(QStringLiteral("Done"), menu, [this, Filter, menu] {
        // Clearing the position keeps the menu closed until the header is clicked again.
        FShownAt[Filter] = QPoint();
        menu->close();
    });
    TOrvoIDStringList values;
    FillFilterValues(Filter, values);
    for (int i = 0; i < values.Count(); ++i) {
        QAction* value = menu->addAction(values.GetDescriptionValue(i));
        value->setCheckable(true);
        value->setChecked(true);
        value->setData(values.GetObjectID(i));
        // Connected to triggered, not toggled, so that only the user's own clicks reopen the menu.
        ui::Connect(value, &QAction::triggered, menu, again);
    }
    return menu;
}

// Goes through FilterMenu, so a filter the user has never opened is filled here with all its
// values checked. Checked IDs 3, 0 and 7 give "3,7"; with nothing checked the text is empty.
QString TfrLateCDRconsole::FilterText(TFilter Filter)
{
    QStringList ids;
    const QList<QAction*> actions = FilterMenu(Filter)->actions();
    for (int i = LateCdrFrame::CommandCount; i < actions.size(); ++i)
        if (actions[i]->isChecked() && actions[i]->data().toInt() > 0)
            ids << QString::number(actions[i]->data().toInt());
    return ids.join(QLatin1Char(','));
}

void TfrLateCDRconsole::PopupFilterMenu(TFilter Filter, const QPoint& At)
{
    // Stored before the popup because the reopening after a click reads it.
    FShownAt[Filter] = At;
    FilterMenu(Filter)->popup(At);
}

std::optional<rtl::TDateTime> TfrLateCDRconsole::Cutoff() const
{
    if (!chkCutoff->isChecked())
        return std::nullopt;
    return rtl::FromQDate(dtpCutoff->date());
}

// Loads summary rows for all customers: -1 as the customer and false for detailed. The last three
// arguments follow LoadLateCDR's order, which differs from the order of the filters on screen.
void TfrLateCDRconsole::LoadData()
{
    const QString statuses = FilterText(fltMasterStatus), services = FilterText(fltProvider), groups = FilterText(fltCallTypeGroup),
                  companies = FilterText(fltBillCycle);
    const IOwnedItemListPtr top = GetListForTreeItem(nullptr, true);
    TdmLateCDRconsole().LoadLateCDR(-1, statuses, *top, false, Cutoff(), groups, services, companies);
    UpdateActions();
}

// ForceButtons marks a summary row whose calls are not loaded yet, so opening it again later costs
// no query.
void TfrLateCDRconsole::ExpandSummary(ui::TreeItem* Item)
{
    if (!Item || Item->Level() != 0 || !Item->ForceButtons())
        return;
    const TLateCdrItem& summary = LateRow(Item)->LateCdrItem();
    const auto one = [](int ID) { return QString::number(ID); };
    AnElTree->BeginUpdate();
    try {
        const IOwnedItemListPtr calls = GetListForTreeItem(Item, false);
        // The summary's own IDs serve as one-element filters in place of the header menus, so
        // changing a menu after the load does not alter which group is opened.
        TdmLateCDRconsole().LoadLateCDR(summary.GetCustID(), one(summary.GetMasterStatusID()), *calls, true, Cutoff(),
                                        one(summary.GetCallGroupTypeID()), one(summary.GetInServiceID()), one(summary.GetCompanyID()));
    } catch (...) {
        // Balances BeginUpdate before the error travels on, so the tree does not stay frozen.
        AnElTree->EndUpdate();
        throw;
    }
    AnElTree->EndUpdate();
    // Reached only after a successful load; after a failure the flag remains and the next
    // expansion tries again.
    Item->SetForceButtons(false);
}

void TfrLateCDRconsole::UpdateActions()
{
    ui::TreeItem* focused = AnElTree->ItemFocused();
    // Only call rows sit at level 1, so both actions are off for summary rows and when nothing has
    // the focus.
    const bool call = focused && focused->Level() == 1;
    secaWriteOff->SetEnabled(call);
    secaMarkDone->SetEnabled(call);
}

// Returns an empty list unless a call is focused. Calls selected under other summaries are left
// out.
std::vector<ui::TreeItem*> TfrLateCDRconsole::SelectedCallsOfFocusedSummary() const
{
    std::vector<ui::TreeItem*> calls;
    ui::TreeItem* focused = AnElTree->ItemFocused();
    if (!focused || focused->Level() != 1)
        return calls;
    ui::TreeItem* summary = focused->Parent();
    for (int i = 0; i < summary->ChildCount(); ++i)
        if (summary->Child(i)->Selected())
            calls.push_back(summary->Child(i));
    return calls;
}

void TfrLateCDRconsole::WriteOff()
{
    // The action is enabled by focus alone, so the selection can still be empty here.
    const std::vector<ui::TreeItem*> calls = SelectedCallsOfFocusedSummary();
    if (calls.empty())
        return;
    QString reason;
    // Without a confirmed reason nothing is written or removed.
    if (!CdrConsoles::AskWriteOffReason(reason))
        return;
    TdmOrphanedCallsConsole dm;
    for (ui::TreeItem* call : calls)
        dm.MoveSingleOrphanedCallTo_calls_writtenOff_or_invalid_Table(LateRow(call)->LateCdrItem().GetCallsID(), reason, WriteOffOrigin);
    AnElTree->DeselectAll();
    // The rows were collected beforehand, so deleting them one by one cannot shift the loop.
    for (ui::TreeItem* call : calls)
        AnElTree->DeleteItem(call);
    UpdateActions();
}

// Follows the same steps as WriteOff, with a yes/no question in place of the reason; any answer
// but Yes leaves everything unchanged.
void TfrLateCDRconsole::MarkDone()
{
    const std::vector<ui::TreeItem*> calls = SelectedCallsOfFocusedSummary();
    if (calls.empty())
        return;
    if (ui::MessageDlg(QStringLiteral("Mark selected CDR as done. Are you sure?"), ui::MsgDlgType::mtConfirmation,
                       {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbNo})
        != ui::ModalResult::mrYes)
        return;
    TdmLateCDRconsole dm;
    // The call IDs are stored on the rows, so the database work comes before the rows are deleted.
    for (ui::TreeItem* call : calls)
        dm.MarkLateCdrDone(LateRow(call)->LateCdrItem().GetCallsID());
    AnElTree->DeselectAll();
    for (ui::TreeItem* call : calls)
        AnElTree->DeleteItem(call);
    UpdateActions();
}

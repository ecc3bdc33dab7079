/*
 * Keeps a list of inventory items and writes off or restores the whole list in one server call.
 * Items arrive by ID or as ready details, become rows that carry their IDs as item data, and are
 * later read back from those rows as comma-separated lists. Changes to the rows, note or reason
 * lead to UpdateActions, which decides which commands are available. After a successful call the
 * remembered actions of the calling windows run, and then the window closes.
 */
#include "fm_InventoryCart.h"
#include "core/data/dm_Orvo.h"
#include "core/lists/un_IDStringList.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "inventory/items/dm_Inventories.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectFromComboBox.h"
#include "shell/startup/fm_Main.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QTreeWidget>

namespace {
// Longer than this, trimmed, is a note the rules accept.
constexpr int MinNoteLength = 10;
// Tag of a row and objects of its columns.
constexpr int ObjectRole = Qt::UserRole + 1;

// The write-off reasons, in the server's order, none chosen.
class TfrSelectWriteOffReason : public TfrSelectFromComboBox {
public:
    // The loader is assigned after construction, because the layout creates the frame before the
    // window connects it to its data module.
    explicit TfrSelectWriteOffReason(QWidget* AOwner = nullptr) : TfrSelectFromComboBox(AOwner) {}
    std::function<void(TOrvoIDStringList&)> Loader;

protected:
    // An unset Loader adds no reasons and is not an error.
    void LoadItems() override
    {
        TfrSelectFromComboBox::LoadItems();
        TOrvoIDStringList reasons;
        if (Loader)
            Loader(reasons);
        for (int i = 0; i < reasons.Count(); ++i)
            AddEntry(reasons.GetObjectID(i), reasons.GetDescriptionValue(i));
        // Adding entries to an empty combo box selects the first one. Resetting to -1 makes
        // ReasonID return -1, so write-off stays disabled until the user picks a reason.
        FComboBox->setCurrentIndex(-1);
    }
};

int CurrentUserID() { return OrvoGlobals().DBOrvo().DataModule().CurrentUserID(); }
} // namespace

TfmInventoryCart::TfmInventoryCart(QWidget* AOwner) : TfmControlBar(AOwner), FData(std::make_unique<TdmInventoyCart>())
{
    setObjectName(QStringLiteral("fmInventoryCart"));
    setWindowTitle(QStringLiteral("Inventory Items to be written off"));
    resize(860, 420);
    ActionList1 = new QObject(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    secaAdd = NewSecureAction(ActionList1, "secaAdd", QStringLiteral("&Add"), {}, [] {
        if (TfmMain* main = TfmMain::Instance())
            main->ShowForm(QStringLiteral("TfmViewInventories"));
    });
    secaRemoveItem = NewSecureAction(ActionList1, "secaRemoveItem", QStringLiteral("&Remove"), {}, [this] { RemoveSelected(); });
    secaWriteOff = NewSecureAction(ActionList1, "secaWriteOff", QStringLiteral("&Write Off"), NoteHint, 220, [this] { WriteOff(); });
    secaRestoreWrittenOff =
        NewSecureAction(ActionList1, "secaRestoreWrittenOff", QStringLiteral("Restore Written Off"), NoteHint, 238, [this] { Restore(); });
    // Only the rows go; the note, the reason and the remembered actions stay.
    secaClear = NewSecureAction(ActionList1, "secaClear", QStringLiteral("&Clear"), {}, [this] {
        tvItems->clear();
        UpdateActions();
    });
    secaCancel = NewSecureAction(ActionList1, "secaCancel", QStringLiteral("&Cancel"), {}, [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    ResourceHelper::AddActionImages(ImageList)(secaAdd, QStringLiteral("New"))(secaRemoveItem, QStringLiteral("Delete"))(
        secaClear, QStringLiteral("Clear"))(secaCancel, QStringLiteral("Close"));
    secaWriteOff->setIcon(ImageList.Icon(ResourceHelper::AddImageListFromIconResources(ImageList, QStringLiteral("GarbageTruck"))));
    secaRestoreWrittenOff->setIcon(ImageList.Icon(ResourceHelper::AddImageListFromIconResources(ImageList, QStringLiteral("Recycle"))));

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ControlBarLayout()->addWidget(tbMain);
    for (TSecureAction* a : {secaAdd, secaRemoveItem, secaWriteOff, secaRestoreWrittenOff, secaClear, secaCancel})
        tbMain->addAction(a);

    using namespace ui::layout;
    Column{Widget<QTreeWidget>{&tvItems, "tvItems"}.Grow(1), Widget<TfrSelectWriteOffReason>{&frReason, "frReason"},
           Group{&gbxNote, "gbxNote", "Note", Memo{&mmoNote, "mmoNote"}.Hint(NoteHint)}}
        .AddTo(MainLayout());
    tvItems->setHeaderLabels({QStringLiteral("Location"), QStringLiteral("Service"), QStringLiteral("Grouping"),
                              QStringLiteral("Stock Descr"), QStringLiteral("Serial No"), QStringLiteral("Written Off Status")});
    tvItems->setRootIsDecorated(false);
    tvItems->setSortingEnabled(true);
    // Column -1 means no sorting, so rows appear in the order they were added until the user
    // clicks a header.
    tvItems->sortByColumn(-1, Qt::AscendingOrder);
    tvItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // With this policy the tree builds its context menu from its own actions, which are added
    // below. Restoring is offered on the toolbar only.
    tvItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (TSecureAction* a : {secaAdd, secaRemoveItem, secaWriteOff, secaClear})
        tvItems->addAction(a);
    ui::Connect(tvItems, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });

    // The cast holds because the layout above builds frReason as this class; the member is
    // declared with the base type.
    auto* reason = static_cast<TfrSelectWriteOffReason*>(frReason);
    reason->lblCaption->setText(QStringLiteral("Reason:"));
    // Set before GetItems so the reasons can be loaded, while OnChange follows it so that filling
    // the box does not call UpdateActions through it.
    reason->Loader = [this](TOrvoIDStringList& List) { FData->GetWriteOffReasons(List); };
    reason->GetItems();
    reason->OnChange = [this](QObject*) { UpdateActions(); };

    // Set before textChanged is connected, so showing the placeholder does not count as an edit.
    mmoNote->setPlainText(NotePlaceholder);
    mmoNote->installEventFilter(this);
    ui::Connect(mmoNote, &QPlainTextEdit::textChanged, this, [this] {
        // Typing counts as entering the note, as focusing it does.
        if (!FNoteEdited && mmoNote->toPlainText() != NotePlaceholder)
            FNoteEdited = true;
        UpdateActions();
    });
    UpdateActions();
}

TfmInventoryCart::~TfmInventoryCart() = default;

// Falls back to the standalone window also when the main window exists but ShowForm does not
// return a cart.
TfmInventoryCart* TfmInventoryCart::ShowCart()
{
    if (TfmMain* main = TfmMain::Instance())
        if (auto* cart = qobject_cast<TfmInventoryCart*>(main->ShowForm(QStringLiteral("TfmInventoryCart"))))
            return cart;
    // Without a main window (a window shown on its own) one plain window serves.
    static QPointer<TfmInventoryCart> standalone;
    if (!standalone) {
        standalone = TfmBasic::Create<TfmInventoryCart>();
        // Closing deletes the window and the QPointer turns null, so the next call creates a new
        // one instead of using a dead pointer.
        standalone->setAttribute(Qt::WA_DeleteOnClose);
    }
    standalone->Show();
    return standalone;
}

// Only watches for focus entering the note; the event still goes to the base class, so focus
// handling continues as usual.
bool TfmInventoryCart::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Watched == mmoNote && Event->type() == QEvent::FocusIn)
            NoteEntered();
        return TfmControlBar::eventFilter(Watched, Event);
    });
}

// Removes the placeholder the first time the note gets focus. Later visits return early, so text
// the user has typed is not wiped.
void TfmInventoryCart::NoteEntered()
{
    if (FNoteEdited)
        return;
    // Set before clear, because clearing emits textChanged and its handler reads this flag.
    FNoteEdited = true;
    mmoNote->clear();
}

// Each action is kept once, so ten items added from one window cause one refresh, not ten. A null
// action is allowed and ignored. The QPointer does not keep the action alive; it turns null when
// the action is destroyed.
void TfmInventoryCart::RememberAction(QAction* Action)
{
    if (!Action)
        return;
    for (const QPointer<QAction>& a : FActionsOnSuccess)
        if (a == Action)
            return;
    FActionsOnSuccess.emplace_back(Action);
}

// An ID the database does not return still gets a row, with zero IDs and empty texts, so its first
// column reads "(0) ".
void TfmInventoryCart::AddInventoryItem(int InventoryID, QAction* ActionToExecuteOnSuccess)
{
    auto detail = std::make_shared<TMemoryInventoryItemDetail>();
    FData->GetInventoryItemDetail(InventoryID, *detail);
    AddInventoryItem(detail, ActionToExecuteOnSuccess);
}

void TfmInventoryCart::AddInventoryItem(const IOrvoInventoryItemDetailPtr& Detail, QAction* ActionToExecuteOnSuccess)
{
    RememberAction(ActionToExecuteOnSuccess);
    AddRow(*Detail);
    UpdateActions();
}

// Adds an item once, by inventory ID; a second add leaves the existing row and its older details
// untouched. Column 0 holds two values: the inventory ID under Qt::UserRole and the account ID
// under ObjectRole. The other columns keep their ID under ObjectRole.
void TfmInventoryCart::AddRow(const IOrvoInventoryItemDetail& Detail)
{
    for (int i = 0; i < tvItems->topLevelItemCount(); ++i)
        if (tvItems->topLevelItem(i)->data(0, Qt::UserRole).toInt() == Detail.GetInventoryID())
            return;
    auto* row = new QTreeWidgetItem;
    row->setData(0, Qt::UserRole, Detail.GetInventoryID());
    // Account 42 named Depot gives "(42) Depot". The number is filled in first, so a percent sign
    // in the name is not taken for a placeholder.
    row->setText(0, QStringLiteral("(%1) %2").arg(Detail.GetCustID()).arg(Detail.GetAcctName()));
    row->setData(0, ObjectRole, Detail.GetCustID());
    const auto column = [&](int Index, const QString& Text, int ID) {
        row->setText(Index, Text);
        row->setData(Index, ObjectRole, ID);
    };
    column(1, Detail.GetOutService(), Detail.GetOutServiceID());
    column(2, Detail.GetGrouping(), Detail.GetEntityID());
    column(3, Detail.GetStockDescr(), Detail.GetStockID());
    column(4, Detail.GetSerialNo(), Detail.GetInventoryID());
    column(5, Detail.GetWriteOffStatus(), Detail.GetWriteOffStatusID());
    // Added last, when its texts are complete, because an active sort places the row by them.
    tvItems->addTopLevelItem(row);
}

// Remembers the action even when Items is empty, then loads each item's details from the database
// by ID instead of using the entries' own data.
void TfmInventoryCart::AddInventoryItems(const TInventoryTranItemEntries& Items, QAction* ActionToExecuteOnSuccess)
{
    RememberAction(ActionToExecuteOnSuccess);
    std::vector<int> ids;
    ids.reserve(Items.size());
    for (const IInventoryTranItemEntryPtr& item : Items)
        ids.push_back(item->GetInventoryID());
    AddInventoryItems(ids);
}

void TfmInventoryCart::AddInventoryItems(const std::vector<int>& InventoryIDs)
{
    // Repainting is held back while rows are added, and the commands are updated once at the end
    // rather than for each row.
    tvItems->setUpdatesEnabled(false);
    for (int id : InventoryIDs) {
        auto detail = std::make_shared<TMemoryInventoryItemDetail>();
        FData->GetInventoryItemDetail(id, *detail);
        AddRow(*detail);
    }
    tvItems->setUpdatesEnabled(true);
    UpdateActions();
}

// Walks the rows exactly as ListedCustIDs does, so the positions match: items 7 and 9, both at
// account 42, give "7,9" and "42,42". Repeated accounts must stay in, or the pairs would shift. An
// empty list gives an empty string.
QString TfmInventoryCart::InventoryIDs() const
{
    QStringList ids;
    for (int i = 0; i < tvItems->topLevelItemCount(); ++i)
        ids << QString::number(tvItems->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return ids.join(QLatin1Char(','));
}

QString TfmInventoryCart::ListedCustIDs() const
{
    QStringList ids;
    for (int i = 0; i < tvItems->topLevelItemCount(); ++i)
        ids << QString::number(tvItems->topLevelItem(i)->data(0, ObjectRole).toInt());
    return ids.join(QLatin1Char(','));
}

// True when each row's written-off state equals the argument. An empty list gives false for both
// arguments, and so does a mixed one: with statuses 1 and 2, neither write-off nor restore is
// enabled.
bool TfmInventoryCart::AllRows(bool WrittenOff) const
{
    const int count = tvItems->topLevelItemCount();
    if (count == 0)
        return false;
    for (int i = 0; i < count; ++i)
        if ((tvItems->topLevelItem(i)->data(5, ObjectRole).toInt() == WrittenOffStatusID) != WrittenOff)
            return false;
    return true;
}

// The flag matters because the placeholder itself is longer than the limit and would otherwise
// pass as a note. Outer spaces do not count: 10 remaining characters fail, 11 pass.
bool TfmInventoryCart::NoteIsLongEnough() const
{
    return FNoteEdited && mmoNote->toPlainText().trimmed().size() > MinNoteLength;
}

// Returns -1 when nothing is chosen. UpdateActions accepts 0 and above, so a reason with ID 0 is
// valid.
int TfmInventoryCart::ReasonID() const
{
    const IIdentityDescriptionPtr reason = frReason->GetSelected();
    return reason ? reason->getId() : -1;
}

// Has to run after any change to rows, note or reason. Restoring needs no reason, unlike writing
// off.
void TfmInventoryCart::UpdateActions()
{
    const bool hasRows = tvItems->topLevelItemCount() > 0;
    secaRemoveItem->SetEnabled(hasRows);
    secaClear->SetEnabled(hasRows);
    secaWriteOff->SetEnabled(NoteIsLongEnough() && AllRows(false) && ReasonID() >= 0);
    secaRestoreWrittenOff->SetEnabled(NoteIsLongEnough() && AllRows(true));
}

void TfmInventoryCart::RemoveSelected()
{
    // Goes from the last row to the first, since taking a row out moves the later ones down by one
    // index.
    for (int i = tvItems->topLevelItemCount() - 1; i >= 0; --i)
        if (tvItems->topLevelItem(i)->isSelected())
            delete tvItems->takeTopLevelItem(i);
    UpdateActions();
}

void TfmInventoryCart::RunActionsOnSuccess()
{
    // Loops over a copy, because an action may lead back to RememberAction, and growing the member
    // vector would invalidate the iterators.
    const std::vector<QPointer<QAction>> actions = FActionsOnSuccess;
    for (const QPointer<QAction>& a : actions) {
        // The window that supplied the action may have been closed since, or an earlier action in
        // this loop may have destroyed it.
        if (!a)
            continue;
        if (auto* secure = qobject_cast<TSecureAction*>(a.data()))
            secure->Execute();
        else
            a->trigger();
    }
}

// Relies on UpdateActions having enabled the command for the list, note and reason. If the server
// call throws, the remembered actions do not run and the window stays open with its list.
// Answering Cancel changes no items but still closes the window.
void TfmInventoryCart::WriteOff()
{
    if (ui::MessageBox(QStringLiteral("Write off the inventory items listed.\r\nAre you sure?"),
                       QStringLiteral("Inventory write off"), ui::MsgDlgType::mtWarning, ui::mbOKCancel)
        == ui::ModalResult::mrOk) {
        TOrvoInventories().WriteOffInventory(InventoryIDs(), CurrentUserID(), ReasonID(), mmoNote->toPlainText(), ListedCustIDs());
        RunActionsOnSuccess();
    }
    CloseWithResult(ui::ModalResult::mrCancel);
}

// Follows the same course as WriteOff, but sends no reason.
void TfmInventoryCart::Restore()
{
    if (ui::MessageBox(QStringLiteral("Restore the written off inventory items listed.\r\nAre you sure?"),
                       QStringLiteral("Inventory write off restore"), ui::MsgDlgType::mtWarning, ui::mbOKCancel)
        == ui::ModalResult::mrOk) {
        TOrvoInventories().RestoreWrittenOffInventory(InventoryIDs(), CurrentUserID(), mmoNote->toPlainText(), ListedCustIDs());
        RunActionsOnSuccess();
    }
    CloseWithResult(ui::ModalResult::mrCancel);
}

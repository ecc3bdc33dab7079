/*
 * Supplies a tree frame with the actions, menus and loading steps that concrete trees share. A
 * refresh runs from actRefresh to ReloadData, which locks the tree and calls LoadData;
 * GetListForTreeItem and FillTreeItem help to fill nodes. Selection changes come back through a
 * hook that enables or disables the actions needing a selection, and the data objects bound to
 * selected nodes are handed out as identity descriptions. The constructor wires the hooks and the
 * destructor releases them before the tree goes.
 */
#include "fr_OrvoBaseELTree.h"
#include "un_SecureAction.h"
#include "core/un_TempCursor.h"
#include "platform/ui/ui_ColumnChooser.h"
#include "platform/ui/ui_ItemViews.h"

#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

// Gives each node fixed black-on-white colours of its own instead of its parent's, and an ID
// string object from the start.
TIdStrElTreeItem::TIdStrElTreeItem()
{
    SetParentColors(false);
    SetColor(Qt::black);
    SetBkColor(Qt::white);
    SetRowBkColor(Qt::white);
    SetUseBkColor(true);
    FIDStr = TElTreeItemIDString::Create<TElTreeItemIDString>(this, -1);
}

namespace {

// Locks the tree's items for a scope, also when the scope throws.
class ElTreeUpdateLock {
public:
    explicit ElTreeUpdateLock(TfrOrvoBaseELTree& Frame) : FFrame(Frame) { FFrame.BeginUpdate(); }
    ~ElTreeUpdateLock() { FFrame.EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    ElTreeUpdateLock(const ElTreeUpdateLock&) = delete;
    ElTreeUpdateLock& operator=(const ElTreeUpdateLock&) = delete;

private:
    TfrOrvoBaseELTree& FFrame;
};

// An item counts as shown only if neither it nor an ancestor is hidden. Collapsed ancestors are
// not looked at, so rows inside a closed branch still count.
bool ElTreeItemShown(const ui::TreeItem* Item)
{
    for (const ui::TreeItem* i = Item; i; i = i->Parent())
        if (i->Hidden())
            return false;
    return true;
}

} // namespace

TfrOrvoBaseELTree::TfrOrvoBaseELTree(QWidget* AOwner) : TfrBasic(AOwner)
{
    AnElTree = new ui::TreeControl(this);
    AnElTree->setObjectName(QStringLiteral("AnElTree"));
    // Nodes the tree creates through this factory are TIdStrElTreeItem and so already carry their
    // ID string.
    AnElTree->ItemFactory = [] { return new TIdStrElTreeItem; };
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(11);
    AnElTree->setFont(font);
    AnElTree->header()->setMinimumHeight(19);
    // Lets Qt measure one row and reuse the height, which keeps large trees fast; rows must
    // therefore not differ in height.
    AnElTree->setUniformRowHeights(true);
    AnElTree->SetHorizontalLines(true);
    AnElTree->SetVerticalLines(true);
    AnElTree->SetShowHeader(true);
    AnElTree->SetSortMode(ui::HeaderSortMode::AddClick);
    // Drops the selection before a selected or focused node goes away, so nothing keeps pointing
    // at it. Deleting one of several selected nodes clears the whole selection.
    AnElTree->OnItemDeletion = [this](ui::TreeItem* Item) {
        if (Item && (Item->Selected() || AnElTree->ItemFocused() == Item))
            AnElTree->DeselectAll();
    };
    AnElTree->OnSelectionChanged = [this] { UpdateSelectionActions(); };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(AnElTree);

    auto secure = [this](const char* Name, const QString& Caption) {
        auto* a = new TSecureAction(Caption, this);
        a->setObjectName(QString::fromLatin1(Name));
        return a;
    };
    actRefresh = secure("actRefresh", QStringLiteral("&Refresh"));
    actRefresh->SetHint(QStringLiteral("Refresh details"));
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 acts only while the focus is in this frame, so several such frames in one window do not
    // compete for the key.
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    actRefresh->OnExecute = [this](TSecureAction&) {
        // Reloading can replace the nodes, so the selection is given up first.
        AnElTree->DeselectAll();
        ReloadData();
    };
    // The shortcut needs the action on a widget; actRefresh is not put in the context menu here.
    addAction(actRefresh);
    secaEdit = secure("secaEdit", QStringLiteral("Edit"));
    secCopy = secure("secCopy", QStringLiteral("Copy"));
    secCopyAll = secure("secCopyAll", QStringLiteral("All"));
    secCopyAll->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    secCopyAll->OnExecute = [this](TSecureAction&) { CopyElTreeToClipboard(AnElTree, true, false, false); };
    secCopySelected = secure("secCopySelected", QStringLiteral("Selected"));
    secCopySelected->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    secCopySelected->OnExecute = [this](TSecureAction&) { CopyElTreeToClipboard(AnElTree, true, true, false); };
    secaCopyCellsOnly = secure("secaCopyCellsOnly", QStringLiteral("Copy Selected Cells Only"));
    // With whole-row selection the shared copy routine does the work; with other selection
    // behaviours the lines are built by CopyCellsOnlyLines.
    secaCopyCellsOnly->OnExecute = [this](TSecureAction&) {
        if (AnElTree->selectionBehavior() == QAbstractItemView::SelectRows)
            CopyElTreeToClipboard(AnElTree, false, true, false);
        else
            ui::CopyLinesToClipboard(CopyCellsOnlyLines());
    };
    secCollapseAll = secure("secCollapseAll", QStringLiteral("Collapse All"));
    secCollapseAll->OnExecute = [this](TSecureAction&) { AnElTree->FullCollapse(); };
    secExpandAll = secure("secExpandAll", QStringLiteral("Expand All"));
    secExpandAll->OnExecute = [this](TSecureAction&) {
        // One lock spans the whole loop, so the tree is not updated after each branch.
        ElTreeUpdateLock lock(*this);
        for (int i = 0; i < AnElTree->TopCount(); ++i)
            AnElTree->TopItem(i)->Expand(true);
    };
    secaFullExpandSelected = secure("secaFullExpandSelected", QStringLiteral("Full expand selected"));
    secaFullExpandSelected->OnExecute = [this](TSecureAction&) {
        if (ui::TreeItem* item = AnElTree->Selected())
            item->Expand(true);
    };
    // These start hidden and have to be shown explicitly where they are wanted. This comes before
    // the Copy submenu is built, which starts hidden to match.
    for (TSecureAction* hidden : {secCopy, secCopyAll, secCopySelected, secCollapseAll, secExpandAll, secaFullExpandSelected})
        hidden->SetVisible(false);

    // The check mark is set before the signal is connected, so building the action does not call
    // the setter; the tree's lines were already switched on above. Set is the setter that each
    // toggle calls.
    auto lines = [this](const char* Name, const QString& Caption, void (ui::TreeControl::*Set)(bool)) {
        auto* a = new QAction(Caption, this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setCheckable(true);
        a->setChecked(true);
        connect(a, &QAction::toggled, this, [this, Set](bool on) { (AnElTree->*Set)(on); });
        return a;
    };
    actHorLines = lines("actHorLines", QStringLiteral("Horizontal"), &ui::TreeControl::SetHorizontalLines);
    actVertLines = lines("actVertLines", QStringLiteral("Vertical"), &ui::TreeControl::SetVerticalLines);
    actAutosizeColumns = new QAction(QStringLiteral("Autosize columns"), this);
    actAutosizeColumns->setObjectName(QStringLiteral("actAutosizeColumns"));
    connect(actAutosizeColumns, &QAction::triggered, this, [this] { AutosizeColumns(); });

    secaWriteToFile = secure("secaWriteToFile", QStringLiteral("Save information to text file..."));
    secaWriteToFile->SetHint(QStringLiteral("Save grid information to a text file"));

    FColumns = new ui::ColumnChooser(AnElTree->header(), this);
    FColumns->CaptionFor = [this](int Column) { return ui::HeaderCaptionForDisplay(AnElTree->SectionText(Column)); };
    pumColumns = FColumns->Menu();

    pumElTree = new QMenu(this);
    pumElTree->setObjectName(QStringLiteral("pumElTree"));
    pumElTree->addAction(secaEdit);
    QMenu* copyMenu = pumElTree->addMenu(secCopy->text());
    copyMenu->menuAction()->setVisible(false);
    // secCopy is not in the menu itself; the submenu's own action stands in for it and copies its
    // visible and enabled state on each change.
    connect(secCopy, &QAction::changed, copyMenu, [this, copyMenu] {
        copyMenu->menuAction()->setVisible(secCopy->isVisible());
        copyMenu->menuAction()->setEnabled(secCopy->isEnabled());
    });
    copyMenu->addActions({secCopyAll, secCopySelected, secaCopyCellsOnly});
    pumElTree->addActions({secCollapseAll, secExpandAll, secaFullExpandSelected});
    QMenu* linesMenu = pumElTree->addMenu(QStringLiteral("Show Lines"));
    linesMenu->addActions({actHorLines, actVertLines});
    QAction* columns = pumElTree->addAction(QStringLiteral("Columns"));
    connect(columns, &QAction::triggered, this, [this] { PopupColumns(QCursor::pos()); });
    pumElTree->addAction(secaWriteToFile);
    pumElTree->addAction(actAutosizeColumns);
    AnElTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped from the viewport and not from
    // the tree, whose header would shift it.
    connect(AnElTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { pumElTree->popup(AnElTree->viewport()->mapToGlobal(Pos)); });
    // Adding the copy actions to the frame lets their shortcuts work without the menu being open.
    addActions({secCopyAll, secCopySelected});
    // Brings the actions in line with the empty selection, as no selection signal has come yet.
    UpdateSelectionActions();
}

// The tree is a child widget and is deleted by the QWidget base destructor, after this class's
// part of the frame is gone. Hooks left in place would then run on a half-destroyed frame.
TfrOrvoBaseELTree::~TfrOrvoBaseELTree()
{
    // Items go before the frame's hooks they call.
    AnElTree->OnItemDeletion = nullptr;
    AnElTree->OnSelectionChanged = nullptr;
}

void TfrOrvoBaseELTree::DoAfterConstruction()
{
    TfrBasic::DoAfterConstruction();
    ResourceHelper::AddActionImages(ImageList)(actRefresh, QStringLiteral("Refresh"))(secaWriteToFile, QStringLiteral("SaveDisk"));
}

void TfrOrvoBaseELTree::UpdateSelectionActions()
{
    const bool any = AnElTree->SelectedCount() > 0;
    secaFullExpandSelected->SetEnabled(any);
    secaWriteToFile->SetEnabled(any);
}

// Goes through the action and not straight to ReloadData, so the selection is dropped just as with
// F5.
void TfrOrvoBaseELTree::RefreshFrameData()
{
    AfterConstruction();
    ExecuteAction(actRefresh);
}

void TfrOrvoBaseELTree::ReloadData()
{
    // Destruction runs in reverse order, so the tree is unlocked before the cursor guard goes.
    // Both happen even if LoadData throws.
    const ITempCursorPtr cursor = CreateTempCursor(Qt::WaitCursor);
    ElTreeUpdateLock lock(*this);
    LoadData();
}

// Null when nothing is selected, and also when the node's data object is not an identity
// description.
IIdentityDescriptionPtr TfrOrvoBaseELTree::SelectedIDString() const
{
    ui::TreeItem* item = AnElTree->Selected();
    return item ? std::dynamic_pointer_cast<IIdentityDescription>(ElTreeItemDataInterface(item)) : nullptr;
}

// Nodes without an identity description are skipped, so the list may be shorter than
// SelectedCount. With no match it is empty, not null.
IListPtr TfrOrvoBaseELTree::SelectedIDStrings() const
{
    auto list = std::make_shared<TOrvoVanillaList>();
    for (ui::TreeItem* item : AnElTree->SelectedItems())
        if (auto bound = std::dynamic_pointer_cast<IIdentityDescription>(ElTreeItemDataInterface(item)))
            list->Add(bound);
    return list;
}

int TfrOrvoBaseELTree::SelectedCount() const { return AnElTree->SelectedCount(); }

TElTreeItemIDStringClass TfrOrvoBaseELTree::GetElTreeItemIDStringClass() const
{
    return TElTreeItemIDString::ClassOf<TElTreeItemIDStringWithSubItems>();
}

// A null Item stands for the top of the tree: the list is then built on the tree itself.
IOwnedItemListPtr TfrOrvoBaseELTree::GetListForTreeItem(ui::TreeItem* Item, bool ForceExpandable)
{
    if (Item)
        return std::make_shared<TElTreeItemIDStringList>(Item, ForceExpandable, 0, GetElTreeItemIDStringClass());
    return std::make_shared<TElTreeItemIDStringList>(AnElTree, ForceExpandable, 0, GetElTreeItemIDStringClass());
}

void TfrOrvoBaseELTree::ClearSortList()
{
    AnElTree->ClearSortList();
    AnElTree->header()->setSortIndicatorShown(false);
}

void TfrOrvoBaseELTree::AddSortSection(int Index, Qt::SortOrder SortMode, bool ReSort)
{
    AnElTree->AddSortSection(Index, SortMode, ReSort);
}

void TfrOrvoBaseELTree::BeginUpdate() { AnElTree->BeginUpdate(); }
void TfrOrvoBaseELTree::EndUpdate() { AnElTree->EndUpdate(); }

// Text that is not a whole number gives the tag -1: " 42 " becomes 42, "A7" becomes -1. Columns
// start after the main text, so Columns[0] belongs to the second section. Column texts beyond the
// given list are left unchanged.
void TfrOrvoBaseELTree::FillTreeItem(ui::TreeItem* Item, const QVariant& ID, const QVariant& Text, const QVariantList& Columns)
{
    if (!Item)
        return;
    bool ok = false;
    const int tag = ID.toString().trimmed().toInt(&ok);
    Item->SetTag(ok ? tag : -1);
    Item->SetText(Text.toString());
    for (int n = 0; n < Columns.size(); ++n)
        Item->SetColumnText(n, Columns[n].toString());
}

// Each shown item gives one line, so line positions follow the tree. An item that is not selected
// leaves its first field empty, and the tab after it keeps the other columns aligned.
QStringList TfrOrvoBaseELTree::CopyCellsOnlyLines() const
{
    QStringList lines;
    const int sections = AnElTree->SectionCount();
    for (ui::TreeItem* item : AnElTree->AllItems()) {
        if (!ElTreeItemShown(item))
            continue;
        QString line = item->Selected() ? item->Text() : QString();
        // One section belongs to the main text: with 4 sections, at most 3 column texts are
        // copied, however many the item holds.
        const int columns = qMin(item->ColumnTextCount(), sections - 1);
        for (int c = 0; c < columns; ++c)
            line += QLatin1Char('\t') + item->ColumnText(c);
        lines << line;
    }
    return lines;
}

void TfrOrvoBaseELTree::AutosizeColumns()
{
    QHeaderView* header = AnElTree->header();
    // The earlier state is restored at the end, so a caller that had already blocked the header's
    // signals keeps them blocked.
    const bool wasBlocked = header->signalsBlocked();
    header->blockSignals(true);
    for (int c = 0; c < AnElTree->SectionCount(); ++c) {
        // Each column is narrowed, fitted to its contents and given 20 pixels of room: a fitted
        // width of 80 ends as 100.
        AnElTree->SetSectionWidth(c, 10);
        AnElTree->resizeColumnToContents(c);
        AnElTree->SetSectionWidth(c, AnElTree->SectionWidth(c) + 20);
    }
    header->blockSignals(wasBlocked);
}

void TfrOrvoBaseELTree::PopupColumns(const QPoint& GlobalPos)
{
    ColumnSelectorPopupPos = GlobalPos;
    FColumns->Popup(GlobalPos);
}

/*
 * Provides a frame around a tree whose items carry ID/description objects, and wires the shared
 * tree commands to it. RefreshFrameData runs actRefresh, whose handler clears the selection and
 * calls ReloadData; that locks the tree and lets the descendant fill it in LoadData. New entries
 * come in through the list from GetListForTreeItem or are written by FillTreeItem. Each change of
 * selection switches the commands that need one, and the destructor unhooks the tree from the
 * frame.
 */
#include "fr_OrvoBaseELTree.h"
#include "shell/base/un_SecureAction.h"
#include "core/controls/un_TempCursor.h"
#include "platform/ui/ui_ColumnChooser.h"
#include "platform/ui/ui_ItemViews.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QHeaderView>
#include <QMenu>

TIdStrElTreeItem::TIdStrElTreeItem()
{
    // The parent's colours are switched off so that the item's own black on white applies.
    SetParentColors(false);
    SetColor(Qt::black);
    SetBkColor(Qt::white);
    SetRowBkColor(Qt::white);
    SetUseBkColor(true);
    // The bound object is made together with the item and starts with ID -1, before any real ID is
    // known.
    FIDStr = TElTreeItemIDString::Create<TElTreeItemIDString>(this, -1);
}

namespace {

// Locks the tree's items for a scope, also when the scope throws.
class ElTreeUpdateLock {
public:
    // Goes through the frame's virtual BeginUpdate, so a descendant's override takes part in the
    // lock.
    explicit ElTreeUpdateLock(TfrOrvoBaseELTree& Frame) : FFrame(Frame) { FFrame.BeginUpdate(); }
    ~ElTreeUpdateLock() { FFrame.EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    ElTreeUpdateLock(const ElTreeUpdateLock&) = delete;
    ElTreeUpdateLock& operator=(const ElTreeUpdateLock&) = delete;

private:
    TfrOrvoBaseELTree& FFrame;
};

// An item counts as shown when neither it nor any ancestor is hidden. A collapsed parent makes no
// difference.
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
    // The tree fills the frame; a descendant may add its bars to this column.
    using namespace ui::layout;
    Column{Widget{&AnElTree, "AnElTree"}.Setup([](ui::TreeControl& Tree) {
        // Set before the tree has any items, so that those it creates are of the type with a bound
        // object.
        Tree.ItemFactory = [] { return new TIdStrElTreeItem; };
        SetupTreeFrameView(Tree);
    })}
        .Margins(0)
        .AttachTo(this);
    AnElTree->SetHorizontalLines(true);
    AnElTree->SetVerticalLines(true);
    AnElTree->SetShowHeader(true);
    AnElTree->SetSortMode(ui::HeaderSortMode::AddClick);
    // When a selected or focused item goes, the whole selection is dropped, so that the selection
    // does not keep pointing at a deleted item.
    AnElTree->OnItemDeletion = [this](ui::TreeItem* Item) {
        if (Item && (Item->Selected() || AnElTree->ItemFocused() == Item))
            AnElTree->DeselectAll();
    };
    AnElTree->OnSelectionChanged = [this] { UpdateSelectionActions(); };

    CreateTreeFrameCommands(this, QStringLiteral("Copy Selected Cells Only"), QStringLiteral("Autosize columns"));
    actRefresh->OnExecute = [this](TSecureAction&) {
        AnElTree->DeselectAll();
        ReloadData();
    };
    secCopyAll->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    // The second flag tells the two copy commands apart: false takes the whole tree, true only the
    // selection.
    secCopyAll->OnExecute = [this](TSecureAction&) { CopyElTreeToClipboard(AnElTree, true, false, false); };
    secCopySelected->OnExecute = [this](TSecureAction&) { CopyElTreeToClipboard(AnElTree, true, true, false); };
    secaCopyCellsOnly->OnExecute = [this](TSecureAction&) {
        // With row selection the tree's selected rows are copied; otherwise the text is put
        // together here, line by line.
        if (AnElTree->selectionBehavior() == QAbstractItemView::SelectRows)
            CopyElTreeToClipboard(AnElTree, false, true, false);
        else
            ui::CopyLinesToClipboard(CopyCellsOnlyLines());
    };
    secCollapseAll->OnExecute = [this](TSecureAction&) { AnElTree->FullCollapse(); };
    secExpandAll->OnExecute = [this](TSecureAction&) {
        // One lock around the loop spares the tree an update after each expanded branch.
        ElTreeUpdateLock lock(*this);
        for (int i = 0; i < AnElTree->TopCount(); ++i)
            AnElTree->TopItem(i)->Expand(true);
    };
    secaFullExpandSelected->OnExecute = [this](TSecureAction&) {
        if (ui::TreeItem* item = AnElTree->Selected())
            item->Expand(true);
    };
    ui::Connect(actHorLines, &QAction::toggled, AnElTree, &ui::TreeControl::SetHorizontalLines);
    ui::Connect(actVertLines, &QAction::toggled, AnElTree, &ui::TreeControl::SetVerticalLines);
    ui::Connect(actAutosizeColumns, &QAction::triggered, this, [this] { AutosizeColumns(); });

    FColumns = new ui::ColumnChooser(AnElTree->header(), this);
    FColumns->CaptionFor = [this](int Column) { return ui::HeaderCaptionForDisplay(AnElTree->SectionText(Column)); };
    pumColumns = FColumns->Menu();

    pumElTree = new QMenu(this);
    pumElTree->setObjectName(QStringLiteral("pumElTree"));
    AddTreeFrameCommands(pumElTree);
    QAction* columns = pumElTree->addAction(QStringLiteral("Columns"));
    ui::Connect(columns, &QAction::triggered, this, [this] { PopupColumns(QCursor::pos()); });
    pumElTree->addAction(secaWriteToFile);
    pumElTree->addAction(actAutosizeColumns);
    AttachTreeFrameMenu(AnElTree, pumElTree);
    // As actions of the frame, they can be reached by a short-cut such as Ctrl+Alt+C without
    // opening the menu.
    addActions({secCopyAll, secCopySelected});
    // No selection change has been reported yet, so the commands get their first state here.
    UpdateSelectionActions();
}

TfrOrvoBaseELTree::~TfrOrvoBaseELTree()
{
    // Items go before the frame's hooks they call.
    AnElTree->OnItemDeletion = nullptr;
    // The tree is a child widget and outlives this destructor body; a late selection change would
    // otherwise call into a frame already partly destroyed.
    AnElTree->OnSelectionChanged = nullptr;
}

void TfrOrvoBaseELTree::DoAfterConstruction()
{
    TfrBasic::DoAfterConstruction();
    ResourceHelper::AddActionImages(ImageList)(actRefresh, QStringLiteral("Refresh"))(secaWriteToFile, QStringLiteral("SaveDisk"));
}

void TfrOrvoBaseELTree::UpdateSelectionActions() { EnableSelectionCommands(AnElTree->SelectedCount() > 0); }

void TfrOrvoBaseELTree::RefreshFrameData()
{
    // Construction must be complete before the first load, since the owner may ask for data right
    // after creating the frame.
    AfterConstruction();
    ExecuteAction(actRefresh);
}

void TfrOrvoBaseELTree::ReloadData()
{
    // The locals are destroyed in reverse order, so the tree is unlocked first and the cursor
    // restored last, also when LoadData throws.
    const ITempCursorPtr cursor = CreateTempCursor(Qt::WaitCursor);
    ElTreeUpdateLock lock(*this);
    LoadData();
}

IIdentityDescriptionPtr TfrOrvoBaseELTree::SelectedIDString() const
{
    ui::TreeItem* item = AnElTree->Selected();
    // The result is null both without a selection and when the item's data is of another kind.
    return item ? std::dynamic_pointer_cast<IIdentityDescription>(ElTreeItemDataInterface(item)) : nullptr;
}

IListPtr TfrOrvoBaseELTree::SelectedIDStrings() const
{
    auto list = std::make_shared<TOrvoVanillaList>();
    // Items bound to another kind of object are skipped, so the list can be shorter than
    // SelectedCount.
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

IOwnedItemListPtr TfrOrvoBaseELTree::GetListForTreeItem(ui::TreeItem* Item, bool ForceExpandable)
{
    // Both branches ask GetElTreeItemIDStringClass, so overriding that one method changes the
    // bound objects at the top level and below an item alike.
    if (Item)
        return std::make_shared<TElTreeItemIDStringList>(Item, ForceExpandable, 0, GetElTreeItemIDStringClass());
    return std::make_shared<TElTreeItemIDStringList>(AnElTree, ForceExpandable, 0, GetElTreeItemIDStringClass());
}

void TfrOrvoBaseELTree::ClearSortList()
{
    AnElTree->ClearSortList();
    // Without this the header would go on showing an arrow for a sort that no longer exists.
    AnElTree->header()->setSortIndicatorShown(false);
}

void TfrOrvoBaseELTree::AddSortSection(int Index, Qt::SortOrder SortMode, bool ReSort)
{
    AnElTree->AddSortSection(Index, SortMode, ReSort);
}

void TfrOrvoBaseELTree::BeginUpdate() { AnElTree->BeginUpdate(); }
void TfrOrvoBaseELTree::EndUpdate() { AnElTree->EndUpdate(); }

void TfrOrvoBaseELTree::FillTreeItem(ui::TreeItem* Item, const QVariant& ID, const QVariant& Text, const QVariantList& Columns)
{
    if (!Item)
        return;
    bool ok = false;
    // The ID is read as text: " 12 " gives tag 12, while "A7" or a null gives -1. An ID of 0 stays
    // 0, because ok and not the number decides.
    const int tag = ID.toString().trimmed().toInt(&ok);
    Item->SetTag(ok ? tag : -1);
    Item->SetText(Text.toString());
    for (int n = 0; n < Columns.size(); ++n)
        Item->SetColumnText(n, Columns[n].toString());
}

QStringList TfrOrvoBaseELTree::CopyCellsOnlyLines() const
{
    QStringList lines;
    const int sections = AnElTree->SectionCount();
    for (ui::TreeItem* item : AnElTree->AllItems()) {
        if (!ElTreeItemShown(item))
            continue;
        QString line = item->Selected() ? item->Text() : QString();
        // The first section belongs to the item's main text, so at most sections - 1 column texts
        // fit: with 3 sections and 5 texts, 2 are written. Without sections the limit is -1 and
        // the loop does not run.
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
    // The earlier state is kept and restored, so a block set by a caller is not lifted here.
    const bool wasBlocked = header->signalsBlocked();
    header->blockSignals(true);
    for (int c = 0; c < AnElTree->SectionCount(); ++c) {
        // Each column is shrunk to 10, fitted to its contents and then given 20 more; contents
        // that need 80 end at 100.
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

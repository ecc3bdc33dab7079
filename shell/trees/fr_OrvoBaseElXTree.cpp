/*
 * Provides a frame around a grid tree with the shared tree commands, a column chooser and commands
 * that work on one column. SetIdentity leads to LoadData, which surrounds DoLoadData with
 * preparation and header setup; RefreshFrameData goes through actRefresh to ReloadData, which runs
 * DoLoadData alone. Both entries finish the construction first, because the class of the rows is
 * set only then. The event filter remembers the header section last clicked with the right button,
 * and the copy-down and check box commands take their column from it.
 */
#include "fr_OrvoBaseElXTree.h"
#include "un_ElXTreeHelper.h"
#include "un_OrvoElXTreeUtils.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "core/controls/un_TempCursor.h"
#include "platform/ui/ui_ColumnChooser.h"
#include "platform/ui/ui_ItemViews.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

// Locks rows and header sections for a scope, also when the scope throws.
class ElXTreeUpdateLock {
public:
    // Uses the frame's BeginUpdate and not the grid's, so painting of the header stops too.
    explicit ElXTreeUpdateLock(TfrOrvoBaseElXTree& Frame) : FFrame(Frame) { FFrame.BeginUpdate(); }
    ~ElXTreeUpdateLock() { FFrame.EndUpdate(); }
    // A copied lock would release the same update twice.
    ElXTreeUpdateLock(const ElXTreeUpdateLock&) = delete;
    ElXTreeUpdateLock& operator=(const ElXTreeUpdateLock&) = delete;

private:
    TfrOrvoBaseElXTree& FFrame;
};

} // namespace

TfrOrvoBaseElXTree::TfrOrvoBaseElXTree(QWidget* AOwner) : TfrBasic(AOwner)
{
    // The grid fills the frame.
    using namespace ui::layout;
    Column{Widget{&AnElXTree, "AnElXTree"}.Setup(SetupTreeFrameView)}.Margins(0).AttachTo(this);
    AnElXTree->SetHorizontalLines(true);
    AnElXTree->SetVerticalLines(true);
    // Cells can be selected singly, which is what the command for copying selected cells works on.
    AnElXTree->SetRowSelect(false);
    AnElXTree->SetMultiSelect(true);
    AnElXTree->SetSortMode(ui::HeaderSortMode::None);
    AnElXTree->setRootIsDecorated(true);
    AnElXTree->OnCellChange = [this](ui::GridRow* Row, int Column) { CellChange(Row, Column); };
    AnElXTree->OnSelectionChanged = [this] { UpdateSelectionActions(); };
    AnElXTree->SetFixedColumns(1);
    // Key presses are watched on the grid, mouse presses on both headers: the fixed column has a
    // header of its own, whose clicks the main one does not see.
    AnElXTree->installEventFilter(this);
    AnElXTree->header()->viewport()->installEventFilter(this);
    AnElXTree->FixedView()->header()->viewport()->installEventFilter(this);

    CreateTreeFrameCommands(this, QStringLiteral("Selected Cells Only"), QStringLiteral("Autosize"));
    actRefresh->OnExecute = [this](TSecureAction&) {
        // The selection is dropped before the reload, so it does not refer to rows that are about
        // to be replaced.
        AnElXTree->DeselectAll();
        ReloadData();
    };
    secCopyAll->OnExecute = [this](TSecureAction&) { CopyElXTreeRowsToClipboard(AnElXTree, true, false); };
    secCopySelected->OnExecute = [this](TSecureAction&) { CopyElXTreeRowsToClipboard(AnElXTree, true, true); };
    secaCopyCellsOnly->OnExecute = [this](TSecureAction&) { CopyElXTreeSelectedCellsToClipboard(AnElXTree); };
    secCollapseAll->OnExecute = [this](TSecureAction&) { AnElXTree->FullCollapse(); };
    secExpandAll->OnExecute = [this](TSecureAction&) {
        // The whole expansion happens under one lock, which is released even if it throws.
        ElXTreeUpdateLock lock(*this);
        AnElXTree->FullExpand();
    };
    secaFullExpandSelected->OnExecute = [this](TSecureAction&) {
        if (ui::GridRow* row = AnElXTree->Selected())
            row->Expand(true);
    };
    ui::Connect(actHorLines, &QAction::toggled, AnElXTree, &ui::GridTreeControl::SetHorizontalLines);
    ui::Connect(actVertLines, &QAction::toggled, AnElXTree, &ui::GridTreeControl::SetVerticalLines);
    ui::Connect(actAutosizeColumns, &QAction::triggered, this, [this] { AnElXTree->AutoSizeColumns(); });

    secaShowGridInspector = TfmBasic::NewSecureAction(this, "secaShowGridInspector", QStringLiteral("Show Grid Inspector"));
    secaShowGridInspector->setCheckable(true);
    secaSelectAll = TfmBasic::NewSecureAction(this, "secaSelectAll", QStringLiteral("Select All"), {},
                                              [this] { AnElXTree->SelectAllRows(); });

    tmrAutosizeColumns = new QTimer(this);
    tmrAutosizeColumns->setInterval(100);
    tmrAutosizeColumns->setSingleShot(true);
    ui::Connect(tmrAutosizeColumns, &QTimer::timeout, this, [this] {
        tmrAutosizeColumns->stop();
        AnElXTree->AutoSizeColumns();
    });

    FColumns = new ui::ColumnChooser(AnElXTree->header(), this);
    FColumns->CaptionFor = [this](int Column) {
        QString caption = AnElXTree->ColumnCaption(Column);
        // A caption may hold a line break for the header; "Net<br />Price" is passed on as "Net
        // Price" to fit one menu line.
        caption.replace(QStringLiteral("<br />"), QStringLiteral(" "));
        return ui::HeaderCaptionForDisplay(caption);
    };
    FColumns->OnColumnToggled = [this](int, bool) { AnElXTree->header()->viewport()->update(); };
    pumColumns = FColumns->Menu();

    // The three commands share ApplyCheckBoxesCommand and differ only in the mode they pass.
    pumCheckBoxesSelection = new QMenu(this);
    pumCheckBoxesSelection->setObjectName(QStringLiteral("pumCheckBoxesSelection"));
    ui::Connect(pumCheckBoxesSelection->addAction(QStringLiteral("Select all")), &QAction::triggered, this,
            [this] { ApplyCheckBoxesCommand(TCheckBoxesCommand::SelectAll); });
    ui::Connect(pumCheckBoxesSelection->addAction(QStringLiteral("Clear all")), &QAction::triggered, this,
            [this] { ApplyCheckBoxesCommand(TCheckBoxesCommand::ClearAll); });
    ui::Connect(pumCheckBoxesSelection->addAction(QStringLiteral("Reverse Selection")), &QAction::triggered, this,
            [this] { ApplyCheckBoxesCommand(TCheckBoxesCommand::Reverse); });

    pumElXTree = new QMenu(this);
    pumElXTree->setObjectName(QStringLiteral("pumElXTree"));
    AddTreeFrameCommands(pumElXTree);
    QMenu* columnsMenu = pumElXTree->addMenu(QStringLiteral("Columns"));
    columnsMenu->addAction(actAutosizeColumns);
    ui::Connect(columnsMenu->addAction(QStringLiteral("Show / Hide")), &QAction::triggered, this,
            [this] { PopupColumns(QCursor::pos()); });
    miEnableColumnLookup = columnsMenu->addAction(QStringLiteral("Enable Column Lookup"));
    miEnableColumnLookup->setCheckable(true);
    ui::Connect(miEnableColumnLookup, &QAction::toggled, this, [this](bool on) { AnElXTree->SetColumnLookup(on); });
    // The toggled signal comes only on a change, so the starting state has to be handed to the
    // grid once by hand.
    AnElXTree->SetColumnLookup(miEnableColumnLookup->isChecked());
    pumElXTree->addAction(secaSelectAll);
    pumElXTree->addAction(secaWriteToFile);
    AttachTreeFrameMenu(AnElXTree, pumElXTree);
    // Gives the selection commands their first state, as no selection change has been reported so
    // far.
    UpdateSelectionActions();
}

TfrOrvoBaseElXTree::~TfrOrvoBaseElXTree()
{
    // The grid is a child widget that is destroyed after this body; its callbacks capture the
    // frame and must not run by then.
    AnElXTree->OnCellChange = nullptr;
    AnElXTree->OnSelectionChanged = nullptr;
}

void TfrOrvoBaseElXTree::DoAfterConstruction()
{
    TfrBasic::DoAfterConstruction();
    // The row class is in place from here on, and LoadData makes sure this has run before it
    // creates rows.
    SetElXTreeItemClassToUse(GetDefaultElXTreeItemClass());
    ResourceHelper::AddActionImages(ImageList)(actRefresh, QStringLiteral("Refresh"))(secaWriteToFile, QStringLiteral("SaveDisk"));
}

TfrOrvoBaseElXTree::TRowClass TfrOrvoBaseElXTree::GetDefaultElXTreeItemClass() const
{
    return ElXTreeItemClassOf<TOrvoBaseElXTreeItem>();
}

void TfrOrvoBaseElXTree::SetElXTreeItemClassToUse(TRowClass Value)
{
    // Value is empty after the move, so the next line has to read the member. Rows that already
    // exist keep their class; only new ones come from the new factory.
    FElXTreeItemClassToUse = std::move(Value);
    AnElXTree->RowFactory = FElXTreeItemClassToUse;
}

void TfrOrvoBaseElXTree::UpdateSelectionActions() { EnableSelectionCommands(AnElXTree->SelectedCount() > 0); }

// Loads on each call, even when the value is the same as before.
void TfrOrvoBaseElXTree::SetIdentity(int Value)
{
    FIdentity = Value;
    LoadData();
}

void TfrOrvoBaseElXTree::LoadData()
{
    // The order matters: construction sets the row class, the lock then covers the whole load, and
    // SetupHeaderSections comes last because it aligns the cells of the rows just loaded.
    AfterConstruction();
    ElXTreeUpdateLock lock(*this);
    BeforeLoadData();
    DoLoadData();
    SetupHeaderSections();
}

void TfrOrvoBaseElXTree::ReloadData()
{
    const ITempCursorPtr cursor = CreateTempCursor(Qt::WaitCursor);
    AnElXTree->BeginUpdate();
    // The destructor of this local unlocks the grid even when DoLoadData throws, and does so
    // before the cursor is restored.
    struct Unlock {
        ui::GridTreeControl* Grid;
        ~Unlock() { Grid->EndUpdate(); }
    } unlock{AnElXTree};
    DoLoadData();
}

void TfrOrvoBaseElXTree::RefreshFrameData()
{
    // An owner's first refresh may come before anything else has completed the construction; the
    // row class would still be unset then.
    AfterConstruction();
    ExecuteAction(actRefresh);
}

void TfrOrvoBaseElXTree::CalculateAllItems()
{
    AnElXTree->ForEachRow([](ui::GridRow* Row) {
        // Rows of a class not derived from TOrvoBaseElXTreeItem are passed over and not
        // calculated.
        if (auto* item = dynamic_cast<TOrvoBaseElXTreeItem*>(Row))
            item->CalculateItem();
    });
}

void TfrOrvoBaseElXTree::CellChange(ui::GridRow*, int) {}

void TfrOrvoBaseElXTree::ClearSortList()
{
    AnElXTree->ClearSortList();
    // Hides the arrow as well, which would otherwise point to a sort that has just been cleared.
    AnElXTree->header()->setSortIndicatorShown(false);
}

void TfrOrvoBaseElXTree::AddSortSection(int Index, Qt::SortOrder SortMode, bool ReSort)
{
    AnElXTree->AddSortSection(Index, SortMode, ReSort);
}

void TfrOrvoBaseElXTree::BeginUpdate()
{
    AnElXTree->BeginUpdate();
    AnElXTree->header()->setUpdatesEnabled(false);
}

// Undoes BeginUpdate in reverse order, so the header can paint again by the time the grid's lock
// is released. Each BeginUpdate needs its EndUpdate.
void TfrOrvoBaseElXTree::EndUpdate()
{
    AnElXTree->header()->setUpdatesEnabled(true);
    AnElXTree->EndUpdate();
}

void TfrOrvoBaseElXTree::SetupHeaderSections()
{
    const int columns = AnElXTree->ColumnCount();
    AnElXTree->ForEachRow([&](ui::GridRow* Row) {
        // A row may have fewer cells than the grid has columns: with 8 columns and 5 cells, only
        // cells 0 to 4 are aligned.
        for (int c = 0; c < qMin(columns, Row->CellCount()); ++c) {
            // Only the horizontal part is taken from the column, so right and top becomes right
            // and vertically centred.
            const Qt::Alignment horizontal = AnElXTree->Column(c).Alignment & Qt::AlignHorizontal_Mask;
            Row->Cell(c).SetAlignment(horizontal | Qt::AlignVCenter);
        }
    });
    AnElXTree->header()->setSortIndicatorShown(false);
    // Editable columns stand out by a white header.
    const QColor buttonFace = palette().color(QPalette::Button);
    // Columns that cannot be edited get the button colour explicitly, so one that was editable
    // before loses its white header.
    for (int c = 0; c < columns; ++c)
        AnElXTree->SetColumnHeaderColor(c, AnElXTree->Column(c).Editable ? QColor(Qt::white) : buttonFace);
}

// Starting a running timer restarts it, so several calls in quick succession lead to one autosize,
// 100 ms after the last.
void TfrOrvoBaseElXTree::AutoSizeAllColumns() { tmrAutosizeColumns->start(); }

// Copies the cell of the first selected row, in the column last clicked with the right button,
// into the other selected rows. Nothing happens without such a column, with fewer than two rows,
// or when the first row has no cell there.
void TfrOrvoBaseElXTree::CopyCellDownSelection()
{
    const int column = LastHeaderSectionRighClicked;
    const std::vector<ui::GridRow*> rows = AnElXTree->SelectedRows();
    if (column < 0 || rows.size() < 2)
        return;
    const ui::GridCell* source = rows.front()->FindCell(column);
    if (!source)
        return;
    // Value and text are taken as copies before the loop, so writing to other cells cannot affect
    // them.
    const QVariant value = source->Value();
    const QString text = source->Text();
    for (size_t i = 1; i < rows.size(); ++i) {
        ui::GridRow* row = rows[i];
        // Child rows and disabled cells are left alone: with A, its child A1 and B selected, the
        // value of A reaches only B.
        if (row->Parent() || !row->Cell(column).Enabled())
            continue;
        row->Cell(column).SetValue(value);
        // The text is set after the value, so that the target shows exactly what the source shows.
        row->Cell(column).SetText(text);
    }
    AnElXTree->viewport()->update();
}

void TfrOrvoBaseElXTree::ApplyCheckBoxesCommand(TCheckBoxesCommand Command)
{
    // Without a remembered header section there is no column to work on.
    if (LastHeaderSectionRighClicked < 0)
        return;
    const TElXCheckBoxesMode mode = Command == TCheckBoxesCommand::SelectAll ? TElXCheckBoxesMode::Check
                                    : Command == TCheckBoxesCommand::ClearAll ? TElXCheckBoxesMode::Clear
                                                                              : TElXCheckBoxesMode::Reverse;
    // The selected rows are noted first and selected again afterwards, so the command leaves the
    // user's selection as it was. The pointers stay good only as long as SetCheckBoxes deletes no
    // rows.
    const std::vector<ui::GridRow*> selected = AnElXTree->SelectedRows();
    SetCheckBoxes(AnElXTree, LastHeaderSectionRighClicked, int(mode));
    AnElXTree->DeselectAll();
    for (ui::GridRow* row : selected)
        row->SetSelected(true);
}

// The check mark of the menu entry is itself the stored state; there is no separate flag to keep
// in step.
bool TfrOrvoBaseElXTree::ColumnLookupEnabled() const { return miEnableColumnLookup->isChecked(); }

void TfrOrvoBaseElXTree::PopupColumns(const QPoint& GlobalPos)
{
    ColumnSelectorPopupPos = GlobalPos;
    FColumns->Popup(GlobalPos);
}

bool TfrOrvoBaseElXTree::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        // The header that received the event is used for the lookup below, because the click
        // position is relative to that header.
        QHeaderView* header = AnElXTree->header();
        if (QTreeView* fixed = AnElXTree->FixedView(); fixed && Watched == fixed->header()->viewport())
            header = fixed->header();
        if (Watched == header->viewport() && Event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(Event);
            // A press with any other button resets the column to -1, as does a right click beyond
            // the last section, so the column commands then do nothing. The press is not consumed
            // and still reaches the header.
            LastHeaderSectionRighClicked =
                mouse->button() == Qt::RightButton ? header->logicalIndexAt(mouse->position().toPoint()) : -1;
        } else if (Watched == AnElXTree && Event->type() == QEvent::KeyPress) {
            // Ctrl+A and Ctrl+C that no short-cut took.
            const QString text = static_cast<QKeyEvent*>(Event)->text();
            // With Ctrl held, the key's text is a control character, 1 for A and 3 for C.
            // Returning true keeps the grid from handling the same key again.
            if (text == QChar(1)) {
                ExecuteAction(secaSelectAll);
                return true;
            }
            if (text == QChar(3)) {
                ExecuteAction(secaCopyCellsOnly);
                return true;
            }
        }
        return TfrBasic::eventFilter(Watched, Event);
    });
}

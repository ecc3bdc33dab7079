/*
 * Builds a window with a titled tree on the left and a client area on the right, and turns input
 * on the tree into actions of data tree entries. ShowDataTree binds a list to the rows, and
 * DataTreeItemOfRow later leads from a row back to its entry. A double click and the Enter key
 * both end in ExecuteDataTreeItem, while a move of the focus goes out through
 * OnDataTreeItemChanged. Tool tips are answered in eventFilter from RowHint.
 */
#include "fm_BasicTreeView.h"
#include "shell/trees/un_DataTree.h"
#include "shell/base/fr_basic.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QToolTip>
#include <QVBoxLayout>

// The layout creates the widgets and fills the member pointers, so the event filters, the handlers
// and the title can only follow after it.
TfmBasicTreeView::TfmBasicTreeView(QWidget* AOwner) : TfmControlBar(AOwner)
{
    using namespace ui::layout;
    // Left the titled tree, right the descendant's client area.
    Splitter{&Splitter1, "Splitter1", Qt::Horizontal,
             {Widget{&pnlTreeView, "pnlTreeView"}.Setup([this](QWidget& Panel) {
                  Column{Label{&pnlTreeViewTitle, "pnlTreeViewTitle", "<Filled in at runtime>"}
                             .Setup([](QLabel& Title) {
                                 // Plain text keeps Qt from reading a caption with tags in it as
                                 // rich text.
                                 Title.setTextFormat(Qt::PlainText);
                                 Title.setAlignment(Qt::AlignCenter);
                                 Title.setFrameShape(QFrame::StyledPanel);
                             }),
                         Widget{&ElXTreeLeft, "ElXTreeLeft"}
                             .Setup([](ui::GridTreeControl& Tree) {
                                 QFont font(QStringLiteral("Tahoma"));
                                 font.setPointSize(8);
                                 Tree.setFont(font);
                                 Tree.setIndentation(18);
                                 // Qt may then take one row's height for all of them, so rows of
                                 // differing heights must not be added.
                                 Tree.setUniformRowHeights(true);
                                 Tree.header()->setMinimumHeight(19);
                                 Tree.header()->setStretchLastSection(true);
                                 Tree.AddColumn(QString(), 200, ui::EditorKind::None, false);
                                 Tree.SetColumnSortable(0, false);
                                 Tree.SetReadOnly(true);
                                 Tree.SetRowSelect(true);
                                 // The single column is a fixed one, so FixedView has to be
                                 // watched for tool tips as well as the tree.
                                 Tree.SetFixedColumns(1);
                             })
                             .Grow(1)}
                      .Margins(0)
                      .Spacing(0)
                      .AttachTo(&Panel);
              }),
              Widget{&pnlClient, "pnlClient"}.Grow(1)}}
        .Setup([](QSplitter& Split) {
            Split.setHandleWidth(4);
            Split.setOpaqueResize(true);
            Split.setChildrenCollapsible(false);
        })
        .Grow(1)
        .AddTo(MainLayout());
    // Tool tip events arrive at the viewports and key presses at the tree itself, hence three
    // filters.
    ElXTreeLeft->viewport()->installEventFilter(this);
    ElXTreeLeft->FixedView()->viewport()->installEventFilter(this);
    ElXTreeLeft->installEventFilter(this);

    // The callback is optional; calling an empty std::function would throw.
    ElXTreeLeft->OnItemFocused = [this](ui::GridRow* row) {
        if (OnDataTreeItemChanged)
            OnDataTreeItemChanged(DataTreeItemOfRow(row));
    };
    ElXTreeLeft->OnDblClick = [this](ui::GridRow* row, int) { ExecuteDataTreeItem(DataTreeItemOfRow(row)); };

    // Clears the placeholder caption and so hides the title until a descendant sets one.
    SetTreeViewTitle(QString());
}

TfmBasicTreeView::~TfmBasicTreeView() = default;

QString TfmBasicTreeView::GetTreeViewTitle() const
{
    return pnlTreeViewTitle->text();
}

void TfmBasicTreeView::SetTreeViewTitle(const QString& Value)
{
    pnlTreeViewTitle->setText(Value);
    pnlTreeViewTitle->setVisible(!Value.isEmpty());
}

void TfmBasicTreeView::ShowDataTree(const TElXTreeDataTreeList& AList)
{
    AssignDataTreeToGridTree(AList, *ElXTreeLeft);
}

TElXTreeDataTreeItem* TfmBasicTreeView::SelectedDataTreeItem() const
{
    return DataTreeItemOfRow(ElXTreeLeft->ItemFocused());
}

QString TfmBasicTreeView::RowHint(const ui::GridRow* ARow) const
{
    return DataTreeRowHint(ARow);
}

bool TfmBasicTreeView::ExecuteDataTreeItem(TElXTreeDataTreeItem* AItem)
{
    // A secure action runs through Execute, so that its error reaches the caller.
    return TfrBasic::ExecuteAction(AItem ? AItem->GetAction() : nullptr);
}

bool TfmBasicTreeView::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    return ui::GuardedEvent(AEvent, [&]() -> bool {
        if ((AWatched == ElXTreeLeft->viewport() || AWatched == ElXTreeLeft->FixedView()->viewport()) &&
            AEvent->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(AEvent);
            // The position is mapped from global to the tree's own viewport, because the event may
            // have come from the fixed view, whose coordinates differ.
            const QString hint = RowHint(ElXTreeLeft->RowAt(ElXTreeLeft->viewport()->mapFromGlobal(help->globalPos())));
            if (hint.isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), hint, static_cast<QWidget*>(AWatched));
            // The event is consumed even without a hint, so no other tool tip handling follows.
            return true;
        }
        if (AWatched == ElXTreeLeft && AEvent->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(AEvent);
            // While a cell is being edited, Enter is left to the editor. The key is consumed only
            // when an action ran; otherwise it goes on to the base class.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !ElXTreeLeft->IsEditing())
                if (ExecuteDataTreeItem(SelectedDataTreeItem()))
                    return true;
        }
        return TfmControlBar::eventFilter(AWatched, AEvent);
    });
}

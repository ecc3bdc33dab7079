#include "fm_BasicTreeView.h"
#include "shell/devbench/un_DataTree.h"
#include "platform/ui/ui_GridTree.h"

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

TfmBasicTreeView::TfmBasicTreeView(QWidget* AOwner) : TfmControlBar(AOwner)
{
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(4);
    Splitter1->setOpaqueResize(true);
    Splitter1->setChildrenCollapsible(false);
    MainLayout()->addWidget(Splitter1, 1);

    pnlTreeView = new QWidget(Splitter1);
    pnlTreeView->setObjectName(QStringLiteral("pnlTreeView"));
    auto* treeLayout = new QVBoxLayout(pnlTreeView);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->setSpacing(0);

    pnlTreeViewTitle = new QLabel(QStringLiteral("<Filled in at runtime>"), pnlTreeView);
    pnlTreeViewTitle->setObjectName(QStringLiteral("pnlTreeViewTitle"));
    pnlTreeViewTitle->setTextFormat(Qt::PlainText);
    pnlTreeViewTitle->setAlignment(Qt::AlignCenter);
    pnlTreeViewTitle->setFrameShape(QFrame::StyledPanel);
    treeLayout->addWidget(pnlTreeViewTitle);

    ElXTreeLeft = new ui::GridTreeControl(pnlTreeView);
    ElXTreeLeft->setObjectName(QStringLiteral("ElXTreeLeft"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    ElXTreeLeft->setFont(font);
    ElXTreeLeft->setIndentation(18);
    ElXTreeLeft->setUniformRowHeights(true);
    ElXTreeLeft->header()->setMinimumHeight(19);
    ElXTreeLeft->header()->setStretchLastSection(true);
    ElXTreeLeft->AddColumn(QString(), 200, ui::EditorKind::None, false);
    ElXTreeLeft->SetColumnSortable(0, false);
    ElXTreeLeft->SetReadOnly(true);
    ElXTreeLeft->SetRowSelect(true);
    ElXTreeLeft->SetFixedColumns(1);
    ElXTreeLeft->viewport()->installEventFilter(this);
    ElXTreeLeft->FixedView()->viewport()->installEventFilter(this);
    ElXTreeLeft->installEventFilter(this);
    treeLayout->addWidget(ElXTreeLeft, 1);

    pnlClient = new QWidget(Splitter1);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    Splitter1->setStretchFactor(0, 0);
    Splitter1->setStretchFactor(1, 1);

    ElXTreeLeft->OnItemFocused = [this](ui::GridRow* row) {
        if (OnDataTreeItemChanged)
            OnDataTreeItemChanged(DataTreeItemOfRow(row));
    };
    ElXTreeLeft->OnDblClick = [this](ui::GridRow* row, int) { ExecuteDataTreeItem(DataTreeItemOfRow(row)); };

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
    QAction* action = AItem ? AItem->GetAction() : nullptr;
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    return true;
}

bool TfmBasicTreeView::eventFilter(QObject* AWatched, QEvent* AEvent)
{
    if ((AWatched == ElXTreeLeft->viewport() || AWatched == ElXTreeLeft->FixedView()->viewport()) &&
        AEvent->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(AEvent);
        const QString hint = RowHint(ElXTreeLeft->RowAt(ElXTreeLeft->viewport()->mapFromGlobal(help->globalPos())));
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, static_cast<QWidget*>(AWatched));
        return true;
    }
    if (AWatched == ElXTreeLeft && AEvent->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(AEvent);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !ElXTreeLeft->IsEditing())
            if (ExecuteDataTreeItem(SelectedDataTreeItem()))
                return true;
    }
    return TfmControlBar::eventFilter(AWatched, AEvent);
}

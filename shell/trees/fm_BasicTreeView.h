#pragma once
// Base of the windows with a tree on the left: a titled tree panel, a
// splitter, and the client area to its right for the descendant's content.
// The tree can show a data tree (un_DataTree): entry captions, the hint of
// each entry's action as the row's tool tip, and Enter or a double click runs
// the chosen entry's action.
#include "shell/base/fm_ControlBar.h"

class QLabel;
class QSplitter;
class TElXTreeDataTreeItem;
class TElXTreeDataTreeList;

namespace ui {
class GridTreeControl;
class GridRow;
} // namespace ui

class TfmBasicTreeView : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmBasicTreeView(QWidget* AOwner = nullptr);
    ~TfmBasicTreeView() override;

    QWidget* GetMDIParentForm() const override { return MainForm(); }

    QWidget* pnlTreeView = nullptr;
    QLabel* pnlTreeViewTitle = nullptr;
    ui::GridTreeControl* ElXTreeLeft = nullptr;
    QSplitter* Splitter1 = nullptr;
    // The descendant's content, right of the splitter.
    QWidget* pnlClient = nullptr;
    // Where the tree's layout is kept among the window's settings.
    QString StoragePath = QStringLiteral("\\Tree");

    // The title panel's caption; the panel shows exactly when it is not empty.
    QString GetTreeViewTitle() const;
    void SetTreeViewTitle(const QString& Value);

    // Fills the tree with the shown entries of the list (the list must outlive the rows).
    void ShowDataTree(const TElXTreeDataTreeList& AList);
    // The entry of the focused row; null for none.
    TElXTreeDataTreeItem* SelectedDataTreeItem() const;
    // The hint the tree shows for a row.
    QString RowHint(const ui::GridRow* ARow) const;
    // Runs the entry's action when it has an enabled one; false otherwise.
    bool ExecuteDataTreeItem(TElXTreeDataTreeItem* AItem);

    // Called when another entry (or none) becomes the focused one.
    std::function<void(TElXTreeDataTreeItem* AItem)> OnDataTreeItemChanged;

protected:
    bool eventFilter(QObject* AWatched, QEvent* AEvent) override;
};

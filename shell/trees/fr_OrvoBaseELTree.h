#pragma once
// Base of the frames that show an ID/description tree: the tree fills the
// frame and carries the standard commands (refresh, copy, expand, lines,
// columns, autosize, save to file). A descendant fills the tree in LoadData
// and gives secaEdit a handler; its owner loads it with RefreshFrameData (F5).
#include "shell/base/fr_basic.h"
#include "un_OrvoEltreeUtils.h"
#include "un_TreeFrameCommon.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_OrvoLists.h"
#include "core/controls/un_ResourceHelper.h"
#include "platform/ui/ui_TreeControl.h"

#include <QPoint>
#include <QVariant>
#include <functional>

class QMenu;
class TSecureAction;
namespace ui { class ColumnChooser; }

// A tree item with its own colours and an ID/description object bound to it
// for the item's life.
class TIdStrElTreeItem : public ui::TreeItem {
public:
    TIdStrElTreeItem();
    IIdentityDescriptionPtr GetIDStr() const { return FIDStr; }

private:
    IIdentityDescriptionPtr FIDStr;
};

class TfrOrvoBaseELTree : public TfrBasic, public TTreeFrameCommands {
    Q_OBJECT
public:
    explicit TfrOrvoBaseELTree(QWidget* AOwner = nullptr);
    ~TfrOrvoBaseELTree() override;

    ui::TreeControl* AnElTree = nullptr;
    QMenu* pumElTree = nullptr;
    QMenu* pumColumns = nullptr;
    TImageList ImageList;
    QPoint ColumnSelectorPopupPos;

    // Clears the selection, then reloads (F5).
    void RefreshFrameData();
    // The bound object of the selected item, or nullptr.
    IIdentityDescriptionPtr SelectedIDString() const;
    // The bound objects of all selected items, in tree order.
    IListPtr SelectedIDStrings() const;
    int SelectedCount() const;

    // An owning list whose new entries are children of Item (top level for nullptr).
    virtual IOwnedItemListPtr GetListForTreeItem(ui::TreeItem* Item, bool ForceExpandable = false);
    // Class of the objects bound to new items.
    virtual TElTreeItemIDStringClass GetElTreeItemIDStringClass() const;

    void ClearSortList();
    void AddSortSection(int Index, Qt::SortOrder SortMode, bool ReSort);
    virtual void BeginUpdate();
    virtual void EndUpdate();
    // Tag := the ID as an integer (-1 when it is not one), text, then column N from Columns[N].
    void FillTreeItem(ui::TreeItem* Item, const QVariant& ID, const QVariant& Text, const QVariantList& Columns);

    // What "Copy Selected Cells Only" puts on the clipboard, one entry per line.
    QStringList CopyCellsOnlyLines() const;
    void AutosizeColumns();
    // Opens the columns popup at a global position.
    void PopupColumns(const QPoint& GlobalPos);
    ui::ColumnChooser* ColumnChooser() const { return FColumns; }

protected:
    virtual void ReloadData();
    // Empty: the descendant fills the tree here.
    virtual void LoadData() {}
    void DoAfterConstruction() override;

private:
    void UpdateSelectionActions();
    ui::ColumnChooser* FColumns = nullptr;
};

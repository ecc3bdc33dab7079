#pragma once
// Base of the frames that show an editable grid-tree for one ID (a customer,
// a contract, ...). A descendant fills the grid in DoLoadData for Identity;
// its owner loads it with LoadData(ID) and refreshes it with RefreshFrameData (F5).
#include "shell/base/fr_basic.h"
#include "un_ElXTreeHelperClasses.h"
#include "un_TreeFrameCommon.h"
#include "core/controls/un_ResourceHelper.h"
#include "platform/ui/ui_GridTree.h"

#include <QPoint>
#include <functional>
#include <memory>

class QMenu;
class QTimer;
class TSecureAction;
namespace ui { class ColumnChooser; }

class TfrOrvoBaseElXTree : public TfrBasic, public TTreeFrameCommands {
    Q_OBJECT
public:
    // The row class of the grid-tree.
    using TRowClass = std::function<std::unique_ptr<ui::GridRow>()>;

    explicit TfrOrvoBaseElXTree(QWidget* AOwner = nullptr);
    ~TfrOrvoBaseElXTree() override;

    ui::GridTreeControl* AnElXTree = nullptr;
    QMenu* pumElXTree = nullptr;
    QMenu* pumColumns = nullptr;
    QMenu* pumCheckBoxesSelection = nullptr;
    QTimer* tmrAutosizeColumns = nullptr;
    TImageList ImageList;
    QPoint ColumnSelectorPopupPos;
    // The column whose header was last pressed with the right button, -1 for none.
    int LastHeaderSectionRighClicked = -1;

    TSecureAction* secaShowGridInspector = nullptr;
    TSecureAction* secaSelectAll = nullptr;
    QAction* miEnableColumnLookup = nullptr;

    int GetIdentity() const { return FIdentity; }
    // Stores the ID and loads the frame.
    virtual void SetIdentity(int Value);
    TRowClass GetElXTreeItemClassToUse() const { return FElXTreeItemClassToUse; }
    void SetElXTreeItemClassToUse(TRowClass Value);

    // Locks rows and header, BeforeLoadData, DoLoadData, SetupHeaderSections.
    virtual void LoadData();
    void LoadData(int AnIdentity) { SetIdentity(AnIdentity); }
    // DoLoadData only, with the wait cursor and the rows locked.
    virtual void ReloadData();
    void RefreshFrameData();
    virtual void CalculateAllItems();
    void ClearAllItems() { AnElXTree->Clear(); }
    int SelectedCount() const { return AnElXTree->SelectedCount(); }
    void ClearSortList();
    void AddSortSection(int Index, Qt::SortOrder SortMode, bool ReSort);
    virtual void BeginUpdate();
    virtual void EndUpdate();
    // Sizes the columns once a burst of calls has settled (100 ms).
    void AutoSizeAllColumns();
    // The cell of the right-clicked column of the first selected row onto the
    // further selected top-level rows whose cell there is enabled.
    void CopyCellDownSelection();
    // Sets every enabled check box of the right-clicked column (through its click).
    enum class TCheckBoxesCommand { SelectAll, ClearAll, Reverse };
    void ApplyCheckBoxesCommand(TCheckBoxesCommand Command);
    bool ColumnLookupEnabled() const;
    void PopupColumns(const QPoint& GlobalPos);
    ui::ColumnChooser* ColumnChooser() const { return FColumns; }

protected:
    // Cell alignment from the header sections.
    virtual void SetupHeaderSections();
    virtual void BeforeLoadData() {}
    virtual void DoLoadData() {}
    virtual TRowClass GetDefaultElXTreeItemClass() const;
    // Cell change (empty here).
    virtual void CellChange(ui::GridRow* Row, int Column);
    void DoAfterConstruction() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void UpdateSelectionActions();
    int FIdentity = -1;
    TRowClass FElXTreeItemClassToUse;
    ui::ColumnChooser* FColumns = nullptr;
};

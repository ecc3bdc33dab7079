#pragma once
// "Task View Permissions": the viewers as first-level nodes and, under each,
// the persons whose task boxes that viewer may see in the task manager.
// Pairs are stored when a viewed person is added under a viewer.
#include "core/controls/un_ResourceHelper.h"
#include "shell/base/fm_Basic.h"

#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TOrvoTaskViewPermissions;

class TfmTaskViewPermissions : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmTaskViewPermissions(QWidget* AOwner = nullptr);
    ~TfmTaskViewPermissions() override;

    QWidget* GetMDIParentForm() const override { return MainForm(); }

    // The person ID a node carries (-1 for the placeholder under an unopened viewer).
    static int NodeID(const QTreeWidgetItem* Node);
    void LoadTree();
    // Reads the viewed persons of a viewer that has none or only the placeholder.
    void ExpandViewer(QTreeWidgetItem* Viewer);
    void AddViewer();
    void AddViewed();
    void RemoveViewed();
    // Which commands the selected node offers.
    void UpdateActions();

    QLabel* lblNote = nullptr;
    QToolBar* tbMain = nullptr;
    QTreeWidget* tvPerms = nullptr;
    QMenu* pumTree = nullptr;
    TSecureAction* actClose = nullptr;
    TSecureAction* actRefresh = nullptr;
    TSecureAction* actAddViewer = nullptr;
    TSecureAction* actAddViewed = nullptr;
    TSecureAction* actRemoveViewed = nullptr;
    // "Close", "Refresh", "New" (both adds) and "Delete".
    TImageList ImageList;

protected:
    void AfterConstruction() override;

private:
    // Errors of the lists reach the error dialog; the tree keeps its state.
    static void Guarded(const std::function<void()>& Step);
    void ReloadViewer(QTreeWidgetItem* Viewer);
    std::unique_ptr<TOrvoTaskViewPermissions> FPerms;
};

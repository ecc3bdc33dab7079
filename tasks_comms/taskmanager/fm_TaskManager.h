#pragma once
// "Task Manager": the current user's boxes and those of every person whose
// tasks he may view, as a tree (Inbox by status, Drafts, Outbox by status);
// the chosen node lists its tasks with the box's columns, overdue tasks in
// red, and a task opens in the task form.
#include "un_TaskManagerNodes.h"
#include "shell/base/fm_DBSearchableSelect.h"

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class TOrvoTasks;

enum class TOrvoTaskBoxType { tbtInbox, tbtDrafts, tbtOutbox };

// EConvertError "'<text>' cannot be converted to TOrvoTaskBoxType" for any
// text but "Inbox", "Drafts" or "Outbox" (case ignored).
TOrvoTaskBoxType StrToTaskBoxType(const QString& Text);

// The text and background of a list row.
struct TTaskRowColours {
    QColor Text;
    QColor Background;
};
TTaskRowColours TaskRowColours(bool Overdue, bool Selected);

struct TTaskManagerWindowSeams {
    // The customer workbench on the account's history (search text acctNo + "%").
    // Installed by: the customer workbench (customers/un_CustomersInit.cpp; "=> Customer" stays hidden without it).
    static inline std::function<void(const QString& AcctNo)> GoToCustomer;
};

class TfmTaskManager : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmTaskManager(QWidget* AOwner = nullptr);
    ~TfmTaskManager() override;

    QWidget* GetMDIParentForm() const override { return MainForm(); }
    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override { return FColumns; }

    TOrvoTaskBoxType GetTaskBox() const { return FTaskBox; }
    TOrvoTasks& Tasks() const;
    const TOrvoTreeNodeCollection& Nodes() const { return FNodes; }

    // Clears and refills the collection, the parameter list and the tree.
    void ReloadTree();
    // Lists the tasks of the tree item's node.
    void SelectNode(QTreeWidgetItem* Item);

    QTreeWidget* tvLeft = nullptr;
    QStatusBar* StatusBar = nullptr;
    TSecureAction* actGoToCustomer = nullptr;
    TImageList TreeImages;

protected:
    void AfterConstruction() override;

private:
    void FillParamList();
    void BuildTree();
    // The box's columns; the status decides about "Completed".
    void PrepareDBGridColumns(TOrvoTaskBoxType Box, int StatusID);
    void GoToCustomer();
    void UpdateGoToCustomer();

    TOrvoTaskBoxType FTaskBox = TOrvoTaskBoxType::tbtInbox;
    TOrvoTreeNodeCollection FNodes;
    std::vector<std::unique_ptr<TOrvoRefreshTaskParams>> FParams;
    std::vector<TDBGridColumn> FColumns;
};

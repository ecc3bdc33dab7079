#pragma once
// The base of the frames shown beside the billing presentation tree for the
// selected node: its "&Add" and "&Edit" work on the node the subclass names
// (GetAddToNode, GetEditNode) and refresh the main frame when they changed
// something. Each subclass has one instance for the whole program, made on
// first use (Instance<T>()), re-pointed at whichever node of its kind is
// selected and placed on the main frame's detail panel while it is; a node
// that goes away takes itself off the frame that shows it first.
//
//   auto& detail = TfrBPDetail::Instance<TfrBPGroupingDetail>();
//   detail.SetGroupingNode(grouping);
//   detail.SetBillingPresentationFrame(mainFrame);
#include "core/controls/un_ResourceHelper.h"
#include "inventory/transactions/un_IOrvoInventoryTran.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/base/fr_basic.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <functional>
#include <vector>

class QGroupBox;
class QMenu;
class TBillingPresentationNode;
class TContractNode;
class TInventoryNode;
class TSecureAction;
class TfrBillingPresentation;

class TfrBPDetail : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrBPDetail(QWidget* AOwner = nullptr);
    ~TfrBPDetail() override;

    // The main frame that shows this frame now; set each time it is placed.
    TfrBillingPresentation* GetBillingPresentationFrame() const { return FBillingPresentationFrame; }
    void SetBillingPresentationFrame(TfrBillingPresentation* Value) { FBillingPresentationFrame = Value; }

    // The node "&Edit" works on, none when nothing is editable.
    virtual TBillingPresentationNode* GetEditNode() = 0;
    // The node "&Add" adds to.
    virtual TBillingPresentationNode* GetAddToNode() = 0;
    // Forgets the shown node and empties the display; subclasses call it first.
    virtual void Clear();
    // The node shown, as the base knows it.
    virtual const TBillingPresentationNode* ShownNode() const = 0;
    // The availability of the actions for the focus and selection.
    virtual void UpdateActions();

    void RunAdd();
    void RunEdit();

    TSecureAction* actAdd = nullptr;
    TSecureAction* actEdit = nullptr;
    // Run by the write-off list once it wrote the items off: the main frame's
    // tree is rebuilt, so the written-off items leave it.
    TSecureAction* actRefreshView = nullptr;
    QMenu* puTreeView = nullptr;
    TImageList ilBillingPresentation;

    // The process-wide frame of the class, made on first use.
    template <class T> static T& Instance()
    {
        static QPointer<T> frame;
        if (!frame) {
            frame = TfrBasic::Create<T>();
            Instances().push_back(frame.data());
        }
        return *frame;
    }
    // Frees every instance (at the end of the program, or when the last main frame goes).
    static void FreeInstances();
    // Takes the node off whichever frame shows it.
    static void Forget(const TBillingPresentationNode* Node);
    // Takes the main frame off every frame that points at it.
    static void ForgetMainFrame(const TfrBillingPresentation* Frame);

    // A read-only grid of whole rows, sortable by a header click, with the
    // columns given and the standard tree popup under "Tree" of its menu.
    static ui::GridTreeControl* NewGrid(QWidget* Parent, const char* Name, const QStringList& Columns, QMenu* Menu);
    // The node a grid row carries.
    static TBillingPresentationNode* NodeOf(const ui::GridRow* Row);
    // Whether the grid (or a part of it) holds its window's focus.
    static bool HasFocus(const QWidget* Grid);
    // The nodes of the selected rows, in row order.
    template <class T> static std::vector<T*> SelectedNodes(const ui::GridTreeControl& Grid);
    // The inventory grid's columns, shared by the root and grouping details.
    static const QStringList& InventoryColumns();
    // One row of the inventory grid.
    static void AddInventoryRow(ui::GridTreeControl& Grid, TInventoryNode& Node);
    // The transaction entry of an item, as the write-off list and the transfer form take it.
    static IInventoryTranItemEntryPtr InventoryEntryOf(const TInventoryNode& Node);
    static TInventoryTranItemEntries InventoryEntriesOf(const std::vector<TInventoryNode*>& Nodes);
    // Row text of a contract in the grouping and expiry-date grids: purple
    // once it has a disconnection date, black without one.
    static QColor ContractColor(const TContractNode& Contract);
    // One row of those grids: description, status, reference, last modified
    // (when and by whom), future cancellation date.
    static void AddContractRow(ui::GridTreeControl& Grid, TContractNode& Contract);
    static inline const QColor Purple{128, 0, 128};
    // Enter in the grid (or the tree) runs Run.
    static void OnEnter(QWidget* Grid, std::function<void()> Run);

protected:
    // "SIM Replace" or "SIM Swop" for the item, modal; true on OK.
    enum class TSimChange { Replace, Swop };
    static bool RunSimChange(TSimChange Kind, int InventoryID);
    // A titled box around one control, for a splitter pane.
    static QGroupBox* NewBox(QWidget* Parent, const char* Name, const QString& Caption, QWidget* Content);
    // The main frame rebuilt for its own customer (SetCustID).
    void RefreshMainFrame();
    // The main frame's tree rebuilt for the customer, keeping its place.
    void RefreshMainView(int CustID);

private:
    static std::vector<QPointer<TfrBPDetail>>& Instances();
    TfrBillingPresentation* FBillingPresentationFrame = nullptr;
};

template <class T> std::vector<T*> TfrBPDetail::SelectedNodes(const ui::GridTreeControl& Grid)
{
    std::vector<T*> out;
    for (ui::GridRow* row : Grid.SelectedRows())
        if (auto* node = dynamic_cast<T*>(NodeOf(row)))
            out.push_back(node);
    return out;
}

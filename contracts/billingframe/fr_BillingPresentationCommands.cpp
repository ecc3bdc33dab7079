// The billing presentation's commands on the selected node: the contract
// moves, clone and CUG migration, the line allocation and SIM dialogs, the
// inventory and report commands other subsystems fill in, the "Tree .."
// commands and the regrouping drop.
#include "fr_BillingPresentation.h"
#include "un_BillingPresentationFrameSeams.h"
#include "un_BPRegroupDrag.h"
#include "contracts/bpdetail/fr_BPDetail.h"
#include "contracts/bulksim/fm_LineAllocationsToContracts.h"
#include "contracts/moves/un_ContractMoves.h"
#include "core/data/un_dbProcedures.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "inventory/cart/fm_InventoryCart.h"
#include "inventory/simswop/fm_SimReplace.h"
#include "inventory/transfers/fm_InventoryTran.h"
#include "inventory/simswop/fm_SimSwop.h"
#include "platform/ui/ui_ItemViews.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QAbstractItemView>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QTreeWidget>
#include <memory>
#include <type_traits>

namespace {

// The service whose contracts move only with "Move Zav Contract".
constexpr int ZavOutServiceID = 52;

// UpdateCommands swaps the two captions on one action: a contract that can be cloned shows the
// first, any other selection the second, disabled.
const QString CloneCaption = QStringLiteral("&Clone Contract");
const QString CloneDisabledCaption = QStringLiteral("&Clone Contract - Only by creator within 3 days");

// Takes the tree's drags and drops before the tree's own handling, which
// would move its items.
class TDropFilter : public QObject {
public:
    // The frame is the filter's QObject parent and deletes it, so BuildCommands keeps no pointer
    // to it.
    explicit TDropFilter(TfrBillingPresentation& Frame) : QObject(&Frame), FFrame(Frame) {}

protected:
    // Returning true ends the event here, so the tree's own drag code does not see it. That holds
    // for refused drags too, which are ignored but still swallowed.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        return ui::GuardedEvent(Event, [&]() -> bool {
            switch (Event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove: {
                // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event
                // types.
                auto* e = static_cast<QDragMoveEvent*>(Event);
                const QPoint at = e->position().toPoint();
                // Collapsed items open under the mouse, so a grouping can be reached.
                if (QTreeWidgetItem* item = FFrame.elxtBillingPresentation->itemAt(at); item && !item->isExpanded())
                    item->setExpanded(true);
                // Asked again on every move, so the cursor shows at each point whether a drop
                // would work there: the drag must come from a regroup source and the point must
                // lie in a grouping.
                if (BPRegroupDrag::SourceOf(e->source()) && FFrame.DropGroupingAt(at))
                    e->acceptProposedAction();
                else
                    e->ignore();
                return true;
            }
            case QEvent::Drop: {
                auto* e = static_cast<QDropEvent*>(Event);
                // DropOn moves the items and rebuilds the tree before it returns. It answers
                // false, with nothing moved, when the source or the target does not fit.
                if (FFrame.DropOn(e->source(), e->position().toPoint()))
                    e->acceptProposedAction();
                else
                    e->ignore();
                return true;
            }
            default:
                // The base filter returns false, so paint, mouse and other events go on to the
                // viewport as usual.
                return QObject::eventFilter(Watched, Event);
            }
        });
    }

private:
    TfrBillingPresentation& FFrame;
};

} // namespace

void BPRegroupDrag::EnableDrag(QAbstractItemView* Grid)
{
    Grid->setDragEnabled(true);
    Grid->setDragDropMode(QAbstractItemView::DragOnly);
    Grid->setDefaultDropAction(Qt::MoveAction);
}

IBPRegroupSource* BPRegroupDrag::SourceOf(QObject* DragSource)
{
    // The drag starts from a grid, while the interface is implemented by the detail frame around
    // it, so the search climbs the parents. IBPRegroupSource is no QObject, hence dynamic_cast and
    // not qobject_cast. A drag from another application has a null source and skips the loop.
    for (QObject* o = DragSource; o; o = o->parent())
        if (auto* source = dynamic_cast<IBPRegroupSource*>(o))
            return source;
    return nullptr;
}

// Needs the popup menu and the tree to exist already. The actions hold no node: each looks up the
// selection when it is triggered, so a rebuilt tree leaves no stale pointer in them.
void TfrBillingPresentation::BuildCommands()
{
    const auto command = [this](const char* Name, const QString& Caption, int SecurityID, std::function<void()> Run) {
        return TfmBasic::NewSecureAction(this, Name, Caption, {}, SecurityID, std::move(Run));
    };
    // -1 means that the selected node is no contract or that nothing is selected; the commands
    // below test for it before they open a dialog.
    const auto contractID = [this] {
        auto* contract = dynamic_cast<TContractNode*>(SelectedNode());
        return contract ? contract->GetID() : -1;
    };
    const auto refresh = [this] { RefreshView(GetCustID()); };

    // The helper lambdas are captured by value. They are locals of BuildCommands, so a reference
    // to them would dangle by the time the action is triggered.
    actCloneContract = command("actCloneContract", CloneCaption, 198, [=, this] {
        if (contractID() == -1)
            return;
        CloneContractWithDialog(contractID());
        refresh(); // also after a cancel
    });
    // The refresh runs only when the dialog reports a move; without a contract the dialog does not
    // open at all.
    actMoveContract = command("actMoveContract", QStringLiteral("Move Contract"), 427, [=, this] {
        if (contractID() != -1 && MoveContractWithDialog(contractID()))
            refresh();
    });
    actMoveZavContract = command("actMoveZavContract", QStringLiteral("Move Zav Contract"), -1, [=, this] {
        auto* contract = dynamic_cast<TContractNode*>(SelectedNode());
        // The service is tested again here, with the same constant that UpdateCommands uses to
        // offer the action.
        if (contract && contract->GetOutServiceID() == ZavOutServiceID && MoveZavContractWithDialog(contract->GetID()))
            refresh();
    });
    // Works on all selected inventory items, not just on one node. Their entries are built before
    // the refresh, which replaces the nodes.
    actMoveInventory = command("actMoveInventory", QStringLiteral("&Move Inventory"), 199, [=, this] {
        const std::vector<TInventoryNode*> items = SelectedInventory();
        if (!items.empty() && NewInventoryTransaction(GetCustID(), TfrBPDetail::InventoryEntriesOf(items)))
            refresh();
    });
    // Only the IDs go to the cart, so it does not depend on nodes of this tree. With no item
    // selected the cart is not opened.
    actWriteOffInventory = command("actWriteOffInventory", QStringLiteral("Write Off Selected Inventory"), 518, [this] {
        std::vector<int> ids;
        for (TInventoryNode* item : SelectedInventory())
            ids.push_back(item->GetID());
        if (!ids.empty())
            TfmInventoryCart::ShowCart()->AddInventoryItems(ids);
    });
    // The two report commands differ only in this flag. The hook is tested first because calling
    // an empty std::function throws.
    const auto report = [this](bool TariffChange) {
        auto* service = dynamic_cast<TServiceNode*>(SelectedNode());
        if (service && TBillingPresentationFrameSeams::ShowContractRenewalReport)
            TBillingPresentationFrameSeams::ShowContractRenewalReport(GetCustID(), service->GetServiceID(), TariffChange);
    };
    actContractRenewalReport = command("actContractRenewalReport", QStringLiteral("Contract Renewal Report"), 234, [=, this] { report(false); });
    actTariffChangeReport = command("actTariffChangeReport", QStringLiteral("Tariff Change Report"), 397, [=, this] { report(true); });
    actAllocateLines = command("actAllocateLines", QStringLiteral("Allocate Lines"), 396, [this] {
        auto* service = dynamic_cast<TServiceNode*>(SelectedNode());
        if (!service)
            return;
        // Created without an owner, so the unique_ptr is what frees the dialog on every way out.
        std::unique_ptr<TfmLineAllocationsToContracts> form(TfmBasic::Create<TfmLineAllocationsToContracts>());
        form->SetCustID(GetCustID());
        form->SetOutServiceID(service->GetServiceID());
        form->SetOutService(service->GetDescription());
        if (form->ShowModal() == ui::ModalResult::mrOk)
            ShowDetail();
    });
    // The SIM dialogs of an item that allows them; after a swop the detail
    // shows again, after a replace the tree is rebuilt.
    const auto simDialog = [this](auto NewForm, bool Rebuild) {
        auto* item = dynamic_cast<TInventoryNode*>(SelectedNode());
        if (!item || !item->GetAllowSimSwop())
            return;
        // The call inside decltype is not evaluated; it only yields the form's type, so a single
        // dialog is created.
        std::unique_ptr<std::remove_pointer_t<decltype(NewForm())>> form(NewForm());
        form->Load(item->GetID());
        if (form->ShowModal() != ui::ModalResult::mrOk)
            return;
        if (Rebuild)
            RefreshView(GetCustID());
        else
            ShowDetail();
    };
    // simDialog carries the frame pointer itself, so copying it into the action is enough. The
    // last argument chooses between a tree rebuild (true) and showing the detail again (false).
    actSimReplace = command("actSimReplace", QStringLiteral("SIM Replace"), 403,
                            [=] { simDialog([] { return TfmBasic::Create<TfmSimReplace>(); }, true); });
    actSimSwop = command("actSimSwop", QStringLiteral("SIM Swop"), 403, [=] { simDialog([] { return TfmBasic::Create<TfmSimSwop>(); }, false); });
    actMigrateCugContracts = command("actMigrateCugContracts", QStringLiteral("Migrate CUG Contracts"), 408, [=, this] {
        // The ID is read once, before the prompt, so the contract that was checked is also the one
        // passed to the procedure.
        const int id = contractID();
        // The prompt starts from the server's date, not the workstation's. If it is cancelled,
        // nothing is executed.
        rtl::TDateTime date = TOrvoDefaults::ServerToday();
        if (id == -1 || !fn::PromptForDate(QStringLiteral("Select Date to Migrate:"), date))
            return;
        dbproc::ExecSQL(QStringLiteral("EXEC [dbo].[spMigrateAllCUGCustContractsOfService] :ContractID, :MigrateDateTime"),
                        {id, QVariant::fromValue(date)});
    });
    actChangeContractService = command("actChangeContractService", QStringLiteral("Change Contract Service"), 422, [=, this] {
        if (contractID() != -1 && ChangeContractServiceWithDialog(contractID()))
            refresh();
    });

    pumBillingPresentation->addActions({actCloneContract, actMoveContract, actMoveZavContract, actMoveInventory, actWriteOffInventory,
                                        actContractRenewalReport, actTariffChangeReport, actAllocateLines, actSimReplace, actSimSwop,
                                        actMigrateCugContracts, actChangeContractService});
    pumBillingPresentation->addSeparator();

    // "Tree ..": the tree's own commands.
    pumTree = pumBillingPresentation->addMenu(QStringLiteral("Tree .."));
    pumTree->setObjectName(QStringLiteral("pumTree"));
    // The iterator walks the items from top to bottom, each parent before its children, including
    // those under collapsed items. An item becomes one line with its columns separated by tabs, so
    // a tree of three columns gives two tabs per line.
    const auto copy = [this](bool SelectedOnly) {
        QStringList lines;
        for (QTreeWidgetItemIterator it(elxtBillingPresentation); *it; ++it) {
            if (SelectedOnly && !(*it)->isSelected())
                continue;
            QStringList cells;
            for (int c = 0; c < elxtBillingPresentation->columnCount(); ++c)
                cells << (*it)->text(c);
            lines << cells.join(QLatin1Char('\t'));
        }
        ui::CopyLinesToClipboard(lines);
    };
    QMenu* copyMenu = pumTree->addMenu(QStringLiteral("Copy"));
    copyMenu->addAction(QStringLiteral("All"), this, [=, this] { copy(false); });
    copyMenu->addAction(QStringLiteral("Selected"), this, [=, this] { copy(true); });
    pumTree->addAction(QStringLiteral("Collapse All"), elxtBillingPresentation, &QTreeWidget::collapseAll);
    pumTree->addAction(QStringLiteral("Expand All"), elxtBillingPresentation, &QTreeWidget::expandAll);

    // The tree takes regrouping drops from a grouping's detail.
    elxtBillingPresentation->setAcceptDrops(true);
    // An item view receives its drag events on the viewport, so the filter has to sit there; on
    // the tree widget itself it would not see them.
    elxtBillingPresentation->viewport()->setAcceptDrops(true);
    elxtBillingPresentation->viewport()->installEventFilter(new TDropFilter(*this));
}

// The company's setting is fetched once here and kept, so UpdateCommands need not ask for it at
// every change of selection.
void TfrBillingPresentation::SetCompanyID(int Value)
{
    FCompanyID = Value;
    FUseRenewalReport = fn::CompanyUseContractRenewalReport(Value);
    UpdateCommands();
}

// Nodes of other kinds are skipped, so a mixed selection yields just its inventory items. The
// nodes still belong to the tree; callers take what they need from them before refreshing.
std::vector<TInventoryNode*> TfrBillingPresentation::SelectedInventory() const
{
    std::vector<TInventoryNode*> items;
    for (QTreeWidgetItem* item : elxtBillingPresentation->selectedItems())
        if (auto* inventory = dynamic_cast<TInventoryNode*>(NodeOf(item)))
            items.push_back(inventory);
    return items;
}

void TfrBillingPresentation::UpdateCommands()
{
    // SetCompanyID can arrive before BuildCommands has run. The clone action is the first one made
    // there, so it stands for the whole set.
    if (!actCloneContract)
        return;
    TBillingPresentationNode* node = SelectedNode();
    auto* contract = dynamic_cast<TContractNode*>(node);
    auto* service = dynamic_cast<TServiceNode*>(node);
    auto* item = dynamic_cast<TInventoryNode*>(node);

    actCloneContract->SetVisible(contract != nullptr);
    // A contract keeps this command visible even when it may not be cloned, so that the disabled
    // caption can tell the user why.
    const bool clonable = contract && contract->GetIsClonable();
    actCloneContract->SetEnabled(clonable);
    actCloneContract->setText(clonable ? CloneCaption : CloneDisabledCaption);
    actCloneContract->setToolTip(actCloneContract->text());
    // The others show only while they can run.
    const auto offer = [](TSecureAction* Action, bool Available) {
        Action->SetVisible(Available);
        Action->SetEnabled(Available);
    };
    offer(actMoveContract, contract && contract->GetAllowMoveContract());
    offer(actMoveZavContract, contract && contract->GetOutServiceID() == ZavOutServiceID);
    offer(actMigrateCugContracts, contract != nullptr);
    // Unlike the offered commands, this one stays visible for every contract and is merely greyed
    // when the service may not be changed.
    actChangeContractService->SetVisible(contract != nullptr);
    actChangeContractService->SetEnabled(contract && contract->GetAllowChangeService());

    // Goes by the whole selection, while the other commands go by the single selected node.
    const bool anyInventory = !SelectedInventory().empty();
    offer(actMoveInventory, anyInventory);
    offer(actWriteOffInventory, anyInventory);
    // Needs a service node, a company that uses the report and a filled hook; if one of them is
    // absent, both report commands disappear.
    const bool reports = service && FUseRenewalReport && TBillingPresentationFrameSeams::ShowContractRenewalReport;
    offer(actContractRenewalReport, reports);
    offer(actTariffChangeReport, reports);
    offer(actAllocateLines, service && FTree->GetRootNode().GetCustMayBeAllocateLines());
    const bool sim = item && item->GetAllowSimSwop();
    offer(actSimSwop, sim);
    offer(actSimReplace, sim);
}

TBillingPresentationNode* TfrBillingPresentation::DropGroupingAt(const QPoint& ViewportPos) const
{
    TBillingPresentationNode* node = NodeOf(elxtBillingPresentation->itemAt(ViewportPos));
    // A drop on a contract or item counts as a drop on its parent. The final cast gives nullptr
    // for empty space, for a service and for a parent that is not a grouping.
    if (node && (dynamic_cast<TContractNode*>(node) || dynamic_cast<TInventoryNode*>(node)))
        node = node->GetParent();
    return dynamic_cast<TGroupingNode*>(node);
}

bool TfrBillingPresentation::DropOn(QObject* DragSource, const QPoint& ViewportPos)
{
    IBPRegroupSource* source = BPRegroupDrag::SourceOf(DragSource);
    TBillingPresentationNode* grouping = DropGroupingAt(ViewportPos);
    // Both ends are checked before anything moves, because the move itself asks nothing.
    if (!source || !grouping)
        return false;
    // The grouping is a node of the present tree, so the move has to come before RefreshView
    // rebuilds it.
    source->MoveSelectedItemsTo(*grouping);
    RefreshView(GetCustID());
    return true;
}

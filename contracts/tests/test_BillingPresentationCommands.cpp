// The billing presentation's commands on a fresh database: which commands
// each kind of node offers, the hooks of the inventory and report commands,
// the CUG migration with its date prompt, and regrouping by drag and drop
// from a grouping's detail with the remembered place selected again.
#include "contracts/billingframe/fr_BillingPresentation.h"
#include "contracts/billingframe/un_BillingPresentationFrameSeams.h"
#include "contracts/billingframe/un_BPRegroupDrag.h"
#include "contracts/moves/fm_CloneContract.h"
#include "contract_fixture.h"
#include "held_rights.h"
#include "inventory/cart/fm_InventoryCart.h"
#include "core/functions/un_functions.h"
#include "shell/base/un_SecureAction.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using namespace contracttest;

// A grouping's detail as the tree sees it: a grid that drags, and the
// contracts and items it moves.
class FakeRegroupSource : public QWidget, public IBPRegroupSource {
public:
    // The grid is a child of this widget, so Qt deletes it along with the widget.
    FakeRegroupSource() : Grid(new QTreeWidget(this)) { BPRegroupDrag::EnableDrag(Grid); }
    void MoveSelectedItemsTo(TBillingPresentationNode& Grouping) override
    {
        // Each node moves itself; this class only supplies the selection that a real detail would
        // read from its grid.
        for (TContractNode* c : Contracts)
            c->MoveToGrouping(Grouping);
        for (TInventoryNode* i : Items)
            i->MoveToGrouping(Grouping);
    }
    QTreeWidget* Grid;
    // Borrowed from the frame's tree, as are the items below. A drop rebuilds that tree, so these
    // pointers must be taken from the current tree and not used after the drop.
    std::vector<TContractNode*> Contracts;
    std::vector<TInventoryNode*> Items;
};

class BillingPresentationCommandsTest : public ContractDbTest {
protected:
    void SetUp() override
    {
        ContractDbTest::SetUp();
        FRights = std::make_unique<contractstest::THeldRights>(Held);
        Exec("update dbo.Service set isActive = 1, BillInArrears = 0, cug = 1 where serviceID in (40, 41)");
        Exec("insert into dbo.CustomerTracking_Usage (ID, CustID, ServiceID, EstimatedTurnover) values (5, 501, 41, 0)");
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (70, 501, 'Head office'), (71, 501, 'Branch A')");
        // Under the cell service each grouping of customer 501 has exactly one contract, so
        // child(0) of Head office is 1001 and that of Branch A is 1004. Contract 1005 belongs to
        // customer 502 and matters only for the CUG migration, which reaches across customers.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, ActiveDate, SignedDate) values "
             "(1001, 501, 41, 70, '2024-01-01 00:00:00', '2023-12-20 00:00:00'), "
             "(1004, 501, 41, 71, '2024-02-01 00:00:00', '2024-01-20 00:00:00'), "
             "(1005, 502, 41, null, '2024-02-01 00:00:00', '2024-01-20 00:00:00')");
        Exec("insert into dbo.Stock (stockID, description, Allocatable) values (310, 'SIM card', 1), (311, 'VAS CUG Charge', 0)");
        Exec("insert into dbo.Inventory (InventoryID, SerialNo, StockID, EntityID, CurrentCustID) values (600, 'SIM-600', 310, 70, 501)");
        Frame = TfrBasic::Create<TfrBillingPresentation>();
        Frame->resize(800, 600);
        Frame->show();
        Frame->SetCustID(501);
        fn::CheckGlobalViewPerms();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the frame goes first, while the rights and the
        // database it was built on still exist.
        delete Frame;
        FRights.reset();
        ContractDbTest::TearDown();
    }
    QTreeWidget& Tree() { return *Frame->elxtBillingPresentation; }
    // Looked up on each call and not kept, because several commands rebuild the tree and old item
    // pointers do not survive that.
    QTreeWidgetItem* Root() { return Tree().topLevelItem(0); }
    static QStringList Texts(QTreeWidgetItem* Item)
    {
        // A null item gives an empty list, so a comparison fails instead of crashing.
        QStringList out;
        for (int i = 0; Item && i < Item->childCount(); ++i)
            out << Item->child(i)->text(0);
        return out;
    }
    void Click(QTreeWidgetItem* Item)
    {
        // Selects through the selection model, without a mouse event. UpdateActions is then called
        // directly, so the commands match the new node before the test looks at them.
        Tree().selectionModel()->setCurrentIndex(Tree().indexFromItem(Item), QItemSelectionModel::ClearAndSelect);
        Frame->UpdateActions();
    }
    // A child by its text, expanded.
    QTreeWidgetItem* Child(QTreeWidgetItem* Parent, const QString& Text)
    {
        // Expanded before the search, so that children filled in on expansion are there to be
        // found. Parent must not be null. The text may match column 0 or column 2, and a null
        // result means no such child.
        Parent->setExpanded(true);
        for (int i = 0; i < Parent->childCount(); ++i)
            if (Parent->child(i)->text(0) == Text || Parent->child(i)->text(2) == Text)
                return Parent->child(i);
        return nullptr;
    }
    // The same grouping appears under more than one service node. This one finds it with the
    // contracts of the cell service; the next one finds it under "<No Service>", where the tests
    // look for inventory items.
    QTreeWidgetItem* Grouping(const QString& Name) { return Child(Child(Root(), QStringLiteral("Cell plan")), Name); }
    QTreeWidgetItem* NoServiceGrouping(const QString& Name) { return Child(Child(Root(), QStringLiteral("<No Service>")), Name); }
    // What the selected node offers: the visible commands, "-" before a disabled one.
    QStringList Offered()
    {
        QStringList out;
        // The result follows the order of this list, not that of a menu, so the expected lists
        // have to keep it. A command left out here goes unnoticed by the tests.
        for (TSecureAction* a : {Frame->actCloneContract, Frame->actMoveContract, Frame->actMoveZavContract, Frame->actMoveInventory,
                                 Frame->actWriteOffInventory, Frame->actContractRenewalReport, Frame->actTariffChangeReport,
                                 Frame->actAllocateLines, Frame->actSimReplace, Frame->actSimSwop, Frame->actMigrateCugContracts,
                                 Frame->actChangeContractService})
            if (a->isVisible())
                out << (a->isEnabled() ? QString() : QStringLiteral("-")) + a->text();
        return out;
    }
    // Sends a drag over the item (a synthetic one has no source control),
    // then drops it there; whether the tree took it.
    bool DragAndDrop(QTreeWidgetItem* Target)
    {
        // Item views take their drag and drop events on the viewport, and the position is in its
        // coordinates.
        QWidget* viewport = Tree().viewport();
        const QPoint at = Tree().visualItemRect(Target).center();
        QMimeData mime;
        mime.setData(QStringLiteral("application/x-qabstractitemmodeldatalist"), QByteArray());
        // A drag begins with an enter event, as in a real one, before any move is sent.
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &move);
        // Qt delivers a drop only where the last move was accepted, so a refused move ends the
        // drag here.
        if (!move.isAccepted())
            return false;
        QDropEvent drop(QPointF(at), Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &drop);
        return drop.isAccepted();
    }

    std::set<int> Held{194, 195, 198, 199, 234, 396, 397, 403, 408, 422, 427, 518};
    // The lambda reads Held at each call, so a changed set takes effect at the next permission
    // check.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FPermissions{
        fn::ViewPermHooks.HasViewPermission, [this](int id) { return Held.count(id) > 0; }};
    // The detail frames check their commands' rights when they are shown.
    std::unique_ptr<contractstest::THeldRights> FRights;
    orvotest::ScopedHook<decltype(TBillingPresentationFrameSeams::ShowContractRenewalReport)> FReport{
        TBillingPresentationFrameSeams::ShowContractRenewalReport};
    TfrBillingPresentation* Frame = nullptr;
};

TEST_F(BillingPresentationCommandsTest, EachKindOfNodeOffersItsCommands)
{
    Click(Root());
    EXPECT_EQ(Offered(), QStringList());
    Click(Child(Root(), QStringLiteral("Cell plan")));
    EXPECT_EQ(Offered(), QStringList{"Allocate Lines"});

    QTreeWidgetItem* head = Grouping(QStringLiteral("Head office"));
    head->setExpanded(true);
    QTreeWidgetItem* contract = head->child(0);
    Click(contract);
    EXPECT_EQ(Offered(), (QStringList{"&Clone Contract", "Move Contract", "Migrate CUG Contracts", "Change Contract Service"}));
    auto* node = dynamic_cast<TContractNode*>(TfrBillingPresentation::NodeOf(contract));
    ASSERT_TRUE(node);
    // The three flags act differently: a contract that can't be cloned keeps its command, disabled
    // and with the reason in its text; one that can't be moved loses the command; one whose
    // service can't change keeps it disabled. The migration depends on none of them.
    node->SetIsClonable(false);
    node->SetAllowMoveContract(false);
    node->SetAllowChangeService(false);
    Frame->UpdateActions();
    EXPECT_EQ(Offered(), (QStringList{"-&Clone Contract - Only by creator within 3 days", "Migrate CUG Contracts", "-Change Contract Service"}));

    QTreeWidgetItem* item = Child(NoServiceGrouping(QStringLiteral("Head office")), QStringLiteral("SIM-600"));
    ASSERT_TRUE(item);
    Click(item);
    EXPECT_EQ(Offered(), (QStringList{"&Move Inventory", "Write Off Selected Inventory"}));
    // One flag brings up both SIM commands.
    dynamic_cast<TInventoryNode*>(TfrBillingPresentation::NodeOf(item))->SetAllowSimSwop(true);
    Frame->UpdateActions();
    EXPECT_EQ(Offered(), (QStringList{"&Move Inventory", "Write Off Selected Inventory", "SIM Replace", "SIM Swop"}));
    Frame->actWriteOffInventory->trigger();
    // The command puts the item in the cart, and ShowCart gives the test access to that cart. The
    // unique_ptr deletes the form at the end.
    std::unique_ptr<TfmInventoryCart> cart(TfmInventoryCart::ShowCart());
    EXPECT_EQ(cart->InventoryIDs(), QStringLiteral("600"));
}

TEST_F(BillingPresentationCommandsTest, TheRenewalReportsShowForAServiceOfACompanyThatUsesThem)
{
    std::vector<std::pair<int, bool>> shown;
    // Stands in for the report, so nothing opens. Both commands go through this one hook and
    // differ only in the last argument, which is why the recorded pairs are (41, false) and (41,
    // true).
    TBillingPresentationFrameSeams::ShowContractRenewalReport = [&](int CustID, int OutServiceID, bool TariffChange) {
        EXPECT_EQ(CustID, 501);
        shown.emplace_back(OutServiceID, TariffChange);
    };
    Click(Child(Root(), QStringLiteral("Cell plan")));
    EXPECT_FALSE(Frame->actContractRenewalReport->isVisible());
    // No UpdateActions follows, so setting the company has to refresh the commands by itself.
    Frame->SetCompanyID(8);
    EXPECT_TRUE(Frame->actContractRenewalReport->isVisible());
    EXPECT_TRUE(Frame->actTariffChangeReport->isVisible());
    Frame->actContractRenewalReport->trigger();
    Frame->actTariffChangeReport->trigger();
    EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{41, false}, {41, true}}));
    Click(Root());
    EXPECT_FALSE(Frame->actTariffChangeReport->isVisible());
}

TEST_F(BillingPresentationCommandsTest, MigratingCugContractsChargesTheGroupsContractsFromTheChosenDate)
{
    Exec("insert into dbo.CugDescription (DescriptionId) values (1)");
    // Both customers are selected in the same group for service 41, so contract 1005 of customer
    // 502 is a candidate too and only its date keeps it out.
    Exec("insert into dbo.CustCug (DescriptionId, custID, ServiceId, Selected) values (1, 501, 41, 1), (1, 502, 41, 1)");
    rtl::TDateTime asked = 0;
    bool answer = false;
    // The hook changes the date even when it answers false. The first trigger therefore shows that
    // a cancelled prompt charges nothing, whatever date it leaves behind.
    orvotest::ScopedHook prompt(fn::PromptForDateHook, [&](const QString& Caption, rtl::TDateTime& Date) {
        EXPECT_EQ(Caption, QStringLiteral("Select Date to Migrate:"));
        asked = Date;
        Date = At(2024, 1, 15);
        return answer;
    });
    QTreeWidgetItem* head = Grouping(QStringLiteral("Head office"));
    head->setExpanded(true);
    Click(head->child(0));
    ASSERT_TRUE(Frame->actMigrateCugContracts->isEnabled());
    Frame->actMigrateCugContracts->trigger();
    EXPECT_EQ(asked, At(2024, 6, 15));   // the server's date
    EXPECT_EQ(Count("select count(*) from dbo.ContractCharge"), 0);
    answer = true;
    Frame->actMigrateCugContracts->trigger();
    // 1004 and 1005 began after the date.
    EXPECT_EQ(Count("select count(*) from dbo.ContractCharge where StockID = 311"), 1);
    // Count is used here to read a single value: the query returns the contract's ID, not a number
    // of rows. 1001 began on 1 January, before the chosen 15 January.
    EXPECT_EQ(Count("select ContractID from dbo.ContractCharge"), 1001);
}

TEST_F(BillingPresentationCommandsTest, CloningRefreshesAlsoAfterACancel)
{
    QTreeWidgetItem* head = Grouping(QStringLiteral("Head office"));
    head->setExpanded(true);
    QTreeWidgetItem* contract = head->child(0);
    Click(contract);
    auto* node = dynamic_cast<TContractNode*>(TfrBillingPresentation::NodeOf(contract));
    // Set by hand so that the command is enabled whatever the contract's creator and age.
    node->SetIsClonable(true);
    Frame->UpdateActions();
    uitest::ModalResponder modal;
    // The answer must be arranged before the trigger, because a modal dialog holds up the call
    // until it is closed. Rejecting it leaves the three contracts of the fixture as they were.
    modal.ExpectDialog<TfmCloneContract>([](TfmCloneContract& d) { d.reject(); });
    Frame->actCloneContract->trigger();
    // A new tree, the contract selected again.
    auto* again = dynamic_cast<TContractNode*>(Frame->SelectedNode());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetID(), 1001);
    EXPECT_EQ(Count("select count(*) from dbo.Contract"), 3);
}

TEST_F(BillingPresentationCommandsTest, ADropRegroupsTheDetailsSelectionAndSelectsThePlaceAgain)
{
    FakeRegroupSource source;
    EXPECT_TRUE(source.Grid->dragEnabled());
    EXPECT_EQ(source.Grid->dragDropMode(), QAbstractItemView::DragOnly);
    QTreeWidgetItem* head = Grouping(QStringLiteral("Head office"));
    head->setExpanded(true);
    // The contract is taken from under the cell service and the item from under "<No Service>", so
    // a single drop has to move nodes from two places in the tree.
    source.Contracts.push_back(dynamic_cast<TContractNode*>(TfrBillingPresentation::NodeOf(head->child(0))));
    source.Items.push_back(
        dynamic_cast<TInventoryNode*>(TfrBillingPresentation::NodeOf(Child(NoServiceGrouping(QStringLiteral("Head office")), "SIM-600"))));
    ASSERT_TRUE(source.Contracts[0] && source.Items[0]);
    // The service's row lies above its groupings, so opening or closing Branch A later does not
    // shift this point.
    const QPoint onService = Tree().visualItemRect(Child(Root(), QStringLiteral("Cell plan"))).center();
    QTreeWidgetItem* branch = Grouping(QStringLiteral("Branch A"));
    Click(branch);
    // Collapsed on purpose, so that the drag below has something to open.
    branch->setExpanded(false);

    // A drag from a control that is no grouping's detail is refused; the
    // collapsed grouping under the mouse opens.
    EXPECT_FALSE(DragAndDrop(branch));
    // The refused drag still opens the grouping, and the next drop needs that: a child of a
    // collapsed item has no visible rectangle to aim at.
    EXPECT_TRUE(branch->isExpanded());
    // A service takes no drop; a contract stands for its grouping.
    EXPECT_FALSE(Frame->DropOn(source.Grid, onService));
    // DropOn is called directly so that the source can be named, which a synthetic event can't do.
    // The child aimed at is contract 1004, whose grouping is 71, so both the contract and the item
    // end up there.
    EXPECT_TRUE(Frame->DropOn(source.Grid, Tree().visualItemRect(branch->child(0)).center()));
    EXPECT_EQ(Count("select EntityID from dbo.Contract where ContractID = 1001"), 71);
    EXPECT_EQ(Count("select EntityID from dbo.Inventory where InventoryID = 600"), 71);
    // The tree is new and the grouping selected before is selected again.
    auto* selected = dynamic_cast<TGroupingNode*>(Frame->SelectedNode());
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->GetID(), 71);
    // Contract 1001 now stands beside 1004. The moved item is not among the children, because this
    // is the grouping under the cell service.
    EXPECT_EQ(Texts(Tree().selectedItems().value(0)), (QStringList{"(1001)", "(1004)"}));
    EXPECT_EQ(Tree().selectedItems().size(), 1);
}

} // namespace

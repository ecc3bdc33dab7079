// The detail frames beside the billing presentation tree on a fresh
// database: which frame the selected node shows, the root's services and
// inventory, the grouping's contracts and items with their commands, an
// item's transactions, and the shared frames outliving the nodes they show.
#include "contracts/billingframe/fr_BillingPresentation.h"
#include "contracts/bpdetail/fr_BPContractDetail.h"
#include "contracts/bpdetail/fr_BPGroupingDetail.h"
#include "contracts/bpdetail/fr_BPInventoryDetail.h"
#include "contracts/bpdetail/fr_BPRootDetail.h"
#include "contracts/bpdetail/fr_BPServiceDetail.h"
#include "core/controls/kvxWriteToFile.h"
#include "contract_fixture.h"
#include "held_rights.h"
#include "core/functions/un_functions.h"
#include "inventory/cart/fm_InventoryCart.h"
#include "inventory/itemform/fm_Inventory.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QGroupBox>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <set>

namespace {

using namespace contracttest;

// Loads a customer with two groupings, contracts and inventory items into a billing presentation
// frame. The tests select a node of the tree with Click and get the frame then shown beside it
// through Detail, which also checks its type.
class BPDetailFramesTest : public ContractDbTest {
protected:
    void SetUp() override
    {
        ContractDbTest::SetUp();
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (20, 'Ann', 'Lee')");
        Exec("update dbo.Service set isActive = 1, BillInArrears = 0 where serviceID in (40, 41)");
        // The turnovers are what the root's services grid shows: 1234.5 appears as 1234.50 and 0
        // as 0.00.
        Exec("insert into dbo.CustomerTracking_Usage (ID, CustID, ServiceID, EstimatedTurnover) values (5, 501, 41, 1234.5), (6, 501, 40, 0)");
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (70, 501, 'Head office'), (71, 501, 'Branch A')");
        // Head office (70) has the open contracts 1001 and 1004. Branch A (71) has 1002, which was
        // disconnected on 2024-05-01, before the tests' clock.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, ActiveDate, DisconDate, SignedDate) values "
             "(1001, 501, 41, 70, '2024-01-01 00:00:00', null, '2023-12-20 00:00:00'), "
             "(1002, 501, 41, 71, '2024-01-01 00:00:00', '2024-05-01 00:00:00', '2023-12-20 00:00:00'), "
             "(1004, 501, 41, 70, '2024-02-01 00:00:00', null, '2024-01-20 00:00:00')");
        Exec("insert into dbo.Stock (stockID, description, Allocatable) values (310, 'SIM card', 1)");
        // 600 is on a line (its SIM may be swopped) and has one transaction; 603 has neither.
        Exec("insert into dbo.Inventory (InventoryID, SerialNo, StockID, EntityID, CurrentCustID, LineID) values "
             "(600, 'SIM-600', 310, 70, 501, 7), (603, 'SIM-603', 310, 70, 501, null)");
        Exec("insert into dbo.InventoryTranEntryDesc (DescID, Description) values (1, 'Delivery')");
        Exec("insert into dbo.InventoryTran (InvTranID, TransactionNo, SrcCustID, DestCustID, contactID) values (40, 'T-40', 502, 501, 20)");
        // Only item 600 gets an entry, so the transaction list of item 603 has to be empty.
        Exec("insert into dbo.InventoryTranEntry (InvTranID, InventoryID, DescID, InTransit) values (40, 600, 1, 1)");
        Frame = TfrBasic::Create<TfrBillingPresentation>();
        Frame->resize(900, 600);
    }
    void TearDown() override
    {
        // The frame goes before the base tear-down, so that it and its tree are gone when the
        // database is.
        delete Frame;
        ContractDbTest::TearDown();
    }
    QTreeWidget& Tree() { return *Frame->elxtBillingPresentation; }
    QTreeWidgetItem* Root() { return Tree().topLevelItem(0); }
    void Click(QTreeWidgetItem* Item)
    {
        // Makes the item current and replaces the former selection, as a click would, without
        // needing a shown window or a mouse event.
        Tree().selectionModel()->setCurrentIndex(Tree().indexFromItem(Item), QItemSelectionModel::ClearAndSelect);
    }
    // A grouping of "<No Service>" (every contract and item of it), expanded.
    QTreeWidgetItem* Grouping(const QString& Name)
    {
        Root()->setExpanded(true);
        // "<No Service>" is the root's last child, so it is found by position and not by its
        // caption.
        QTreeWidgetItem* none = Root()->child(Root()->childCount() - 1);
        none->setExpanded(true);
        for (int i = 0; i < none->childCount(); ++i)
            if (none->child(i)->text(0) == Name) {
                none->child(i)->setExpanded(true);
                return none->child(i);
            }
        // Null when no grouping has the name, so a wrong name shows up where the caller uses the
        // result.
        return nullptr;
    }
    QTreeWidgetItem* ChildWithID(QTreeWidgetItem* Parent, int ID)
    {
        // Compares the ID alone, not the kind of node. That works because the fixture numbers
        // contracts from 1001 and items from 600; a new row whose ID is shared by both kinds under
        // one grouping would make the result depend on their order.
        for (int i = 0; i < Parent->childCount(); ++i)
            if (TfrBillingPresentation::NodeOf(Parent->child(i))->GetID() == ID)
                return Parent->child(i);
        return nullptr;
    }
    // Null when the frame shown is of another kind, so an ASSERT_TRUE on the result tests which
    // frame the selection brought up.
    template <class T> T* Detail() { return dynamic_cast<T*>(Frame->DetailFrame()); }
    // Loads the customer and selects Head office. The frame stays valid when another grouping is
    // only looked up, since Grouping expands nodes but doesn't select them.
    TfrBPGroupingDetail& HeadOfficeDetail()
    {
        Frame->SetCustID(501);
        Click(Grouping("Head office"));
        return *Detail<TfrBPGroupingDetail>();
    }
    static QStringList Column(const ui::GridTreeControl& Grid, int Col)
    {
        QStringList out;
        // Reads the top rows in display order, so an index found in the result is also a row
        // number for TopRow; the tests look rows up in this way.
        for (int i = 0; i < Grid.TopCount(); ++i)
            out << Grid.TopRow(i)->CellText(Col);
        return out;
    }
    static void Focus(ui::GridTreeControl& Grid, int Row)
    {
        // Sets both the grid's focused row and the keyboard focus. The commands look at both:
        // which row is meant, and which of the two grids the user is in.
        Grid.SetItemFocused(Grid.TopRow(Row));
        Grid.setFocus();
    }
    int EntityOf(const char* Table, const char* Key, int ID)
    {
        // Reads the stored value straight from the table, so a move counts only once it is in the
        // database and not just in the tree. Table and column names can't be bound as parameters,
        // so they go into the text.
        return Db().ExecSQLScalar(QStringLiteral("select EntityID from dbo.%1 where %2 = %3").arg(QLatin1String(Table), QLatin1String(Key)).arg(ID)).toInt();
    }

    // The hook below reads this set at each check, so a test may assign a new one and see it at
    // the next UpdateActions. It is declared before the hook, so it is destroyed after it.
    std::set<int> Held{194, 195};
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FPermissions{
        fn::ViewPermHooks.HasViewPermission, [this](int id) { return Held.count(id) > 0; }};
    TfrBillingPresentation* Frame = nullptr;
};

TEST_F(BPDetailFramesTest, TheSelectedNodeShowsTheDetailFrameOfItsKindOnThePanel)
{
    Frame->SetCustID(501);
    auto* root = Detail<TfrBPRootDetail>();
    ASSERT_TRUE(root);
    // The frame has to refer to the tree's own root node and not to a copy, as the commands act on
    // that node.
    EXPECT_EQ(root->GetRootNode(), &Frame->Tree().GetRootNode());
    EXPECT_EQ(root->parentWidget(), Frame->pnlDetail);
    EXPECT_EQ(root->GetBillingPresentationFrame(), Frame);

    QTreeWidgetItem* head = Grouping("Head office");
    Click(head);
    auto* grouping = Detail<TfrBPGroupingDetail>();
    ASSERT_TRUE(grouping);
    EXPECT_EQ(grouping->GetGroupingNode(), TfrBillingPresentation::NodeOf(head));
    // The root's frame left the panel with its node forgotten.
    EXPECT_EQ(root->parentWidget(), nullptr);
    EXPECT_EQ(root->GetRootNode(), nullptr);

    // Item 600 lies under the grouping just shown, so this also checks that the grouping's frame
    // lets go of its node when a child is selected.
    Click(ChildWithID(head, 600));
    auto* item = Detail<TfrBPInventoryDetail>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetInventoryNode()->GetSerialNo(), QStringLiteral("SIM-600"));
    EXPECT_EQ(grouping->GetGroupingNode(), nullptr);

    // A rebuild places the frame of the place selected again.
    Frame->RefreshView(501);
    // The frame object is the same one as before, but its node has to be that of the rebuilt tree.
    // Keeping the former pointer would leave it on a node that the rebuild has replaced.
    ASSERT_EQ(Frame->DetailFrame(), item);
    EXPECT_EQ(item->GetInventoryNode(), Frame->SelectedNode());
}

TEST_F(BPDetailFramesTest, TheRootDetailListsTheServicesAndTheInventoryOnlyWhenAsked)
{
    Frame->SetCustID(501);
    TfrBPRootDetail& root = *Detail<TfrBPRootDetail>();
    const ui::GridTreeControl& services = *root.eltServices;
    // Both real services come before the "<No Service>" entry, which is why the loop below expects
    // a box only for the rows 0 and 1.
    EXPECT_EQ(Column(services, 1), (QStringList{"Cell plan", "Support", "<No Service>"}));
    EXPECT_EQ(Column(services, 3), (QStringList{"1234.50", "0.00", "0.00"}));
    for (int i = 0; i < services.TopCount(); ++i) {
        const ui::GridRow* row = services.TopRow(i);
        // The box is shown on every real service, and never ticked or enabled.
        EXPECT_EQ(row->ShowCheckBox(), i < 2) << i;
        EXPECT_FALSE(row->CheckBoxEnabled()) << i;
        EXPECT_FALSE(row->Checked()) << i;
    }
    // Tests isHidden and not isVisible: the frame has not been shown here, so isVisible would be
    // false whether or not the box was switched on.
    EXPECT_TRUE(root.gbxInventory->isHidden());

    Frame->actShowInventory->setChecked(true);
    // Switching the inventory on must keep the same frame, and the reference taken above relies on
    // it.
    ASSERT_EQ(Frame->DetailFrame(), &root);
    EXPECT_FALSE(root.gbxInventory->isHidden());
    ASSERT_EQ(root.ElTreeInventory->TopCount(), 2);
    const ui::GridRow* sim = root.ElTreeInventory->TopRow(0);
    // Column 3 is skipped in the comparison. Its empty entry only keeps the later values at their
    // own column numbers.
    const QStringList expected{"SIM card", "SIM-600", "", "", "Ann Lee", "Head office", "", "", "No", "No"};
    for (int c = 0; c < expected.size(); ++c)
        if (c != 3)
            EXPECT_EQ(sim->CellText(c), expected[c]) << c;
}

TEST_F(BPDetailFramesTest, GroupingContractsArePurpleOnceTheyHaveADisconnectionDate)
{
    // Switched off before the customer is loaded, so that contract 1002, which is already
    // disconnected, is listed too.
    Frame->actShowActiveAndSignedContracts->setChecked(false);
    struct TCase {
        const char* Grouping;
        int ContractID;
        QColor Color;
    };
    const TCase cases[] = {
        {"Head office", 1001, Qt::black},
        {"Branch A", 1002, TfrBPDetail::Purple},
    };
    Frame->SetCustID(501);
    for (const TCase& c : cases) {
        Click(Grouping(c.Grouping));
        TfrBPGroupingDetail& detail = *Detail<TfrBPGroupingDetail>();
        // Column 2 holds the plain contract ID. An ID that isn't listed gives -1, which the
        // assertion stops before TopRow is called with it.
        const int row = int(Column(*detail.eltContracts, 2).indexOf(QString::number(c.ContractID)));
        ASSERT_GE(row, 0) << c.Grouping;
        EXPECT_EQ(detail.eltContracts->TopRow(row)->TextColor(), c.Color) << c.Grouping;
    }
    // The loop ends on Branch A, so this is that grouping's frame. Adding a case after it or
    // changing the order would break the checks that follow.
    TfrBPGroupingDetail& branch = *Detail<TfrBPGroupingDetail>();
    EXPECT_TRUE(branch.eltContracts->TopRow(0)->CellText(1).startsWith(QStringLiteral("D: 2024/05/01")));
    EXPECT_EQ(branch.eltContracts->TopRow(0)->CellText(0), QStringLiteral("(1002)"));
}

TEST_F(BPDetailFramesTest, AGroupingAddsContractsOnlyFromTheContractsGridAndWithPermission194)
{
    struct TCase {
        bool ContractsFocused;
        bool Held194;
        bool Enabled;
    };
    // The first case meets both conditions; each of the others fails one of them, so either
    // condition alone has to be enough to disable the command.
    const TCase cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    TfrBPGroupingDetail& detail = HeadOfficeDetail();
    // A widget has the keyboard focus only in a shown window, and the Add command depends on which
    // grid has it.
    Frame->show();
    for (const TCase& c : cases) {
        Held = c.Held194 ? std::set<int>{194, 195} : std::set<int>{195};
        Focus(c.ContractsFocused ? *detail.eltContracts : *detail.eltInventory, 0);
        // The command's state is worked out here, so this has to follow the changes of rights and
        // focus.
        detail.UpdateActions();
        EXPECT_EQ(detail.actAdd->GetEnabled(), c.Enabled) << c.ContractsFocused << c.Held194;
    }
}

TEST_F(BPDetailFramesTest, TheInventoryMenusEditOpensTheContractAndADoubleClickTheItem)
{
    TfrBPGroupingDetail& detail = HeadOfficeDetail();
    // The contract row is focused first and the inventory grid after it. Edit must still mean
    // contract 1001, although the user has since moved to the inventory grid.
    Focus(*detail.eltContracts, 0);
    Focus(*detail.eltInventory, 0);
    detail.UpdateActions();
    EXPECT_EQ(detail.GetEditNode()->GetID(), 1001);
    EXPECT_TRUE(detail.puInventory->actions().contains(detail.actEdit));

    uitest::ModalResponder modal;
    // Queued before the double click, since the dialog opens within that call and must be closed
    // for it to return.
    modal.ExpectDialog<TfmInventory>([](TfmInventory& d) { d.reject(); });
    // Calls the grid's handler directly for the first row and column, so no mouse event is needed.
    detail.eltInventory->OnDblClick(detail.eltInventory->TopRow(0), 0);
    // Cancelled: nothing changed, the same tree.
    EXPECT_EQ(Frame->DetailFrame(), &detail);
    // The same node pointer shows that the tree was not rebuilt; a rebuild would have made new
    // nodes.
    EXPECT_EQ(detail.GetGroupingNode(), Frame->SelectedNode());
}

TEST_F(BPDetailFramesTest, SimCommandsAreOfferedOnlyForAnItemOnALine)
{
    TfrBPGroupingDetail& detail = HeadOfficeDetail();
    // The serial numbers give each item's row, so the test doesn't depend on the order in which
    // the grid lists them.
    const QStringList serials = Column(*detail.eltInventory, 1);
    for (const auto& [serial, offered] : {std::pair{"SIM-600", true}, std::pair{"SIM-603", false}}) {
        detail.eltInventory->SetItemFocused(detail.eltInventory->TopRow(int(serials.indexOf(serial))));
        detail.UpdateActions();
        EXPECT_EQ(detail.secaSimSwop->GetVisibleAndEnabled(), offered) << serial;
        EXPECT_EQ(detail.secaSimReplace->GetVisibleAndEnabled(), offered) << serial;
        EXPECT_TRUE(detail.secaMoveInventory->GetEnabled()) << serial;
    }
}

// What a drop of the grids' rows on another grouping of the tree does.
TEST_F(BPDetailFramesTest, DroppingTheSelectedRowsStoresContractsAndItemsInTheGrouping)
{
    TfrBPGroupingDetail& detail = HeadOfficeDetail();
    // Looks the target up without selecting it, so the Head office frame and the rows selected in
    // it stay as they are.
    auto* branch = dynamic_cast<TGroupingNode*>(TfrBillingPresentation::NodeOf(Grouping("Branch A")));
    ASSERT_TRUE(branch);
    detail.eltContracts->SetItemFocused(detail.eltContracts->TopRow(0));
    detail.eltInventory->SetItemFocused(detail.eltInventory->TopRow(0));
    // Adds the second item to the focused one, so both items move, while only the first contract
    // is selected in the other grid.
    detail.eltInventory->TopRow(1)->SetSelected(true);
    for (ui::GridTreeControl* grid : {detail.eltContracts, detail.eltInventory}) {
        EXPECT_TRUE(grid->dragEnabled()) << grid->objectName().toStdString();
        // Both grids answer with the frame itself as their source. The cast makes the two sides
        // the same interface pointer, so the comparison is between like addresses.
        EXPECT_EQ(BPRegroupDrag::SourceOf(grid), static_cast<IBPRegroupSource*>(&detail));
    }
    // The source is taken from the inventory grid, yet contract 1001 moves as well: the frame
    // behind it moves the selected rows of both grids. Contract 1004 was not selected and stays in
    // grouping 70.
    BPRegroupDrag::SourceOf(detail.eltInventory)->MoveSelectedItemsTo(static_cast<TBillingPresentationNode&>(*branch));
    EXPECT_EQ(EntityOf("Contract", "ContractID", 1001), 71);
    EXPECT_EQ(EntityOf("Contract", "ContractID", 1004), 70);
    EXPECT_EQ(EntityOf("Inventory", "InventoryID", 600), 71);
    EXPECT_EQ(EntityOf("Inventory", "InventoryID", 603), 71);
}

TEST_F(BPDetailFramesTest, AnItemMovesToAGroupingAndToNothingElse)
{
    Frame->SetCustID(501);
    QTreeWidgetItem* head = Grouping("Head office");
    // The node is moved directly, with nothing selected and no detail frame involved, so this
    // tests the node's own rule.
    auto* item = dynamic_cast<TInventoryNode*>(TfrBillingPresentation::NodeOf(ChildWithID(head, 603)));
    auto* branch = dynamic_cast<TGroupingNode*>(TfrBillingPresentation::NodeOf(Grouping("Branch A")));
    ASSERT_TRUE(item && branch);
    item->MoveToGrouping(*branch);
    EXPECT_EQ(EntityOf("Inventory", "InventoryID", 603), 71);
    // The root is no grouping, so the move raises an error. The check after it makes sure that the
    // refused move left the stored grouping 71 alone.
    EXPECT_EQ(orvotest::ErrorOf([&] { item->MoveToGrouping(Frame->Tree().GetRootNode()); }),
              QStringLiteral("An inventory item moves only to a grouping"));
    EXPECT_EQ(EntityOf("Inventory", "InventoryID", 603), 71);
}

TEST_F(BPDetailFramesTest, TheRootsWriteOffListsTheItemsAndRebuildsTheTreeOnceTheyAreWrittenOff)
{
    // These rights are checked through the secure action list and not through the hook that reads
    // Held, so this test needs both. The set must outlive the object below, which keeps a
    // reference to it.
    const std::set<int> rights{TfrBPRootDetail::WriteOffSecurityID, TfrBPRootDetail::MoveInventorySecurityID};
    contractstest::THeldRights held(rights);
    Frame->actShowInventory->setChecked(true);
    Frame->SetCustID(501);
    TfrBPRootDetail& root = *Detail<TfrBPRootDetail>();
    fn::CheckGlobalViewPerms();
    Frame->show();
    Focus(*root.ElTreeInventory, 0);
    // With row 0 focused and row 1 selected besides, the command has to take both items.
    root.ElTreeInventory->TopRow(1)->SetSelected(true);
    root.UpdateActions();
    ASSERT_TRUE(root.secaAddToWriteOffList->GetVisibleAndEnabled());
    EXPECT_TRUE(root.secaMoveInventory->GetVisibleAndEnabled());
    root.secaAddToWriteOffList->trigger();
    TfmInventoryCart* cart = TfmInventoryCart::ShowCart();
    // The cart returns the IDs joined with a comma, in the order of the grid's rows.
    EXPECT_EQ(cart->InventoryIDs(), QStringLiteral("600,603"));

    // What the list runs after writing off: the tree loads afresh.
    Exec("update dbo.Inventory set CurrentCustID = 502 where InventoryID = 603");
    // Item 603 now belongs to customer 502, so one row is left after the refresh. The reference to
    // the root frame is still good because the frame is reused for the new tree.
    root.actRefreshView->trigger();
    ASSERT_EQ(Frame->DetailFrame(), &root);
    EXPECT_EQ(root.ElTreeInventory->TopCount(), 1);
    // The test frees the cart itself, before TearDown frees the frame.
    delete cart;
}

TEST_F(BPDetailFramesTest, AnItemsDetailListsItsTransactionsAndEditsTheItem)
{
    Frame->SetCustID(501);
    QTreeWidgetItem* head = Grouping("Head office");
    Click(ChildWithID(head, 600));
    TfrBPInventoryDetail& detail = *Detail<TfrBPInventoryDetail>();
    ASSERT_EQ(detail.elxtInventoryTrans->TopCount(), 1);
    const ui::GridRow* tran = detail.elxtInventoryTrans->TopRow(0);
    // The transaction went from customer 502 to 501, so Other comes before Acme Traders; the
    // InTransit value 1 is shown as Yes.
    const QStringList expected{"T-40", "Ann Lee", "Other", "Acme Traders", "Yes", "Delivery"};
    for (int c = 0; c < expected.size(); ++c)
        EXPECT_EQ(tran->CellText(c), expected[c]) << c;
    // Column 6 only has to hold something; its text is not fixed by the test.
    EXPECT_FALSE(tran->CellText(6).isEmpty());
    // Add and Edit mean the same node here, but nothing can be added to an item, so only Edit is
    // enabled.
    EXPECT_EQ(detail.GetAddToNode(), detail.GetEditNode());
    EXPECT_FALSE(detail.actAdd->GetEnabled());
    EXPECT_TRUE(detail.actEdit->GetEnabled());

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmInventory>([](TfmInventory& d) { d.reject(); });
    // Edit returns false when the dialog is cancelled, which tells its caller that nothing has
    // changed.
    EXPECT_FALSE(detail.GetInventoryNode()->Edit());

    Click(ChildWithID(head, 603));
    // The frame is the one that listed T-40 a moment ago, so an empty list shows that the rows of
    // the former item were cleared.
    EXPECT_EQ(detail.elxtInventoryTrans->TopCount(), 0);
}

TEST_F(BPDetailFramesTest, FreeingTheTreeLeavesTheSharedFrameEmptyNotDangling)
{
    // The tree is built without the billing frame, so its lifetime can end while the detail frames
    // live on.
    auto tree = std::make_unique<TBillingPresentationTree>(501);
    // Index 2 is "<No Service>", after the two real services; the grouping and the item are then
    // found by their IDs.
    TServiceNode* none = tree->GetRootNode().GetService(2);
    TGroupingNode* head = none->GetGrouping(none->IndexOfGrouping(70));
    TInventoryNode* item = head->GetInventory(head->IndexOfInventory(600));
    auto* detail = dynamic_cast<TfrBPInventoryDetail*>(item->GetDetailFrame());
    ASSERT_TRUE(detail);
    // Checked while the tree is alive, so that the zero further down means the list was emptied
    // and not that it was never filled.
    EXPECT_EQ(detail->elxtInventoryTrans->TopCount(), 1);
    auto* grouping = dynamic_cast<TfrBPGroupingDetail*>(head->GetDetailFrame());
    ASSERT_TRUE(grouping);
    // Frees the nodes, so the pointers to the service, the grouping and the item are dead from
    // here on. Only the two frames may be used below.
    tree.reset();
    EXPECT_EQ(detail->GetInventoryNode(), nullptr);
    EXPECT_EQ(detail->elxtInventoryTrans->TopCount(), 0);
    EXPECT_EQ(grouping->GetGroupingNode(), nullptr);
    EXPECT_EQ(grouping->eltInventory->TopCount(), 0);
    EXPECT_FALSE(detail->actEdit->GetEnabled());
}

class BPContractDetailTest : public BPDetailFramesTest {
protected:
    void SetUp() override
    {
        BPDetailFramesTest::SetUp();
        Exec("update dbo.Line set HuntGroupName = 'Sales' where LineID = 7");
        // Open, disconnected from tomorrow, disconnected yesterday (the clock: 2024/06/15 10:00).
        Exec("insert into dbo.ContractLease (Id, ContractID, ActiveDate, DisconDate, LineID) values "
             "(900, 1001, '2024-01-01 00:00:00', null, 7), (901, 1001, '2024-01-01 10:30:00', '2024-06-16 10:00:00', 8), "
             "(902, 1001, '2024-01-01 00:00:00', '2024-06-14 00:00:00', 9)");
        // Switched off so that the allocation that ended yesterday is listed with the other two;
        // it has to come before the customer is loaded.
        Frame->actShowActiveLineAllocations->setChecked(false);
        Frame->SetCustID(501);
        Click(ChildWithID(Grouping("Head office"), 1001));
    }
    // Asks for the frame at each call and doesn't keep it, so it follows a reload. It may be used
    // only while a contract is selected.
    TfrBPContractDetail& Contract() { return *Detail<TfrBPContractDetail>(); }
    // The row of the line 082111000<Index + 1>.
    ui::GridRow* Row(int Index)
    {
        const QString lineNo = QStringLiteral("082111000%1").arg(Index + 1);
        const ui::GridTreeControl& grid = *Contract().elxtContractLeases;
        return grid.TopRow(int(Column(grid, TfrBPContractDetail::colLine).indexOf(lineNo)));
    }
    void SelectRow(int Index)
    {
        Contract().elxtContractLeases->SetItemFocused(Row(Index));
        // Focusing a row is not enough by itself: the commands' states are worked out again here.
        Contract().UpdateActions();
    }
    QList<std::pair<int, int>> Cancelled;
    // Stands in for the request that cancels a hunt group. It notes the customer and the line,
    // then stores the row that such a request leaves, so the grid has a status and a reference
    // number to read afterwards.
    orvotest::ScopedHook<decltype(TBillingPresentationSeams::CancelHuntGroup)> FCancel{
        TBillingPresentationSeams::CancelHuntGroup, [this](int CustID, int LineID) {
            Cancelled << std::pair{CustID, LineID};
            Db().ExecSQL(QStringLiteral("insert into dbo.HuntGroupCancel (LineID, StatusID, RefNo) values (%1, 1, 'R-77')").arg(LineID));
        }};
};

TEST_F(BPContractDetailTest, LineAllocationsShowTheirStateInTheirColour)
{
    ASSERT_TRUE(Detail<TfrBPContractDetail>());
    ASSERT_EQ(Contract().elxtContractLeases->TopCount(), 3);
    // Measured against the clock of 2024/06/15 10:00: no end is black, an end on 2024/06/16 is
    // still to come and blue, and one on 2024/06/14 is past and purple.
    const QColor expected[] = {Qt::black, Qt::blue, TfrBPDetail::Purple};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Row(i)->TextColor(), expected[i]) << i;
    EXPECT_EQ(Row(0)->CellText(TfrBPContractDetail::colLine), QStringLiteral("0821110001"));
    EXPECT_EQ(Row(1)->CellText(TfrBPContractDetail::colActivation), QStringLiteral("2024/01/01 10:30:00"));
    EXPECT_EQ(Row(1)->CellText(TfrBPContractDetail::colDiscon), QStringLiteral("2024/06/16 10:00:00"));
    // None of the lines is on the roaming service.
    EXPECT_FALSE(Contract().elxtContractLeases->ColumnVisible(TfrBPContractDetail::colRoaming));
    EXPECT_TRUE(Contract().secaEditThreshold->GetEnabled());
}

TEST_F(BPContractDetailTest, AHuntGroupCancellationAsksThenReadsEveryRowAgain)
{
    SelectRow(1);
    EXPECT_FALSE(Contract().secaHuntGroupCancel->GetEnabled());
    SelectRow(0);
    ASSERT_TRUE(Contract().secaHuntGroupCancel->GetEnabled());

    uitest::ModalResponder modal;
    // The first answer is Cancel, and the list of requests must still be empty after it. The
    // second is OK and must lead to exactly one request.
    modal.ExpectMessage(TfrBPContractDetail::HuntGroupCancelQuestion, ui::ModalResult::mrCancel);
    Contract().CancelHuntGroup();
    EXPECT_TRUE(Cancelled.isEmpty());

    modal.ExpectMessage(TfrBPContractDetail::HuntGroupCancelQuestion, ui::ModalResult::mrOk);
    Contract().CancelHuntGroup();
    EXPECT_EQ(Cancelled, (QList<std::pair<int, int>>{{501, 7}}));
    // The status and number come from the row the hook stored, so seeing them proves that the grid
    // was read again after the request.
    EXPECT_EQ(Row(0)->CellText(TfrBPContractDetail::colHgcStatus), QStringLiteral("Requested"));
    EXPECT_EQ(Row(0)->CellText(TfrBPContractDetail::colHgcRegNo), QStringLiteral("R-77"));
    SelectRow(0);
    // Once cancelled, not again.
    EXPECT_FALSE(Contract().secaHuntGroupCancel->GetEnabled());
}

TEST_F(BPContractDetailTest, ViewMtnTempTriggerIsOfferedOnlyForALineWhoseTemporaryTriggerRecordApplies)
{
    // Line 7 has an applicable record, line 8 one that does not apply, line 9 none.
    Exec("insert into dbo.MtnTempTrigger (LineID, tempTriggerNo, Applicable) values (7, '0831110007', 1), (8, '0831110008', 0)");
    // SetUp loaded the tree before the trigger records were inserted, so the customer is loaded
    // and the contract selected once more.
    Frame->SetCustID(501);
    Click(ChildWithID(Grouping("Head office"), 1001));
    for (const auto& [row, offered] : {std::pair{0, true}, std::pair{1, false}, std::pair{2, false}}) {
        SelectRow(row);
        EXPECT_EQ(Contract().actViewMtnTempTrigger->GetEnabled(), offered) << row;
    }
    EXPECT_EQ(Row(0)->CellText(TfrBPContractDetail::colTempTrigger), QStringLiteral("0831110007"));
}

// Adds two contracts with the same expiry date, one of them with two charges, and works on the
// frame of a service node, by default that of "Cell plan".
class BPServiceDetailTest : public BPDetailFramesTest {
protected:
    void SetUp() override
    {
        BPDetailFramesTest::SetUp();
        // Expiring on 2024/11/30: one to be disconnected on 2024/07/01, one open.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, ActiveDate, DisconDate, SignedDate, ExpiryDate) values "
             "(1006, 501, 41, 70, '2024-01-01 00:00:00', '2024-07-01 00:00:00', '2023-12-20 00:00:00', '2024-11-30 00:00:00'), "
             "(1007, 501, 41, 70, '2024-01-01 10:30:00', null, '2023-12-20 00:00:00', '2024-11-30 00:00:00')");
        Exec("insert into dbo.Stock (stockID, description, Allocatable) values (300, 'Installation', 0)");
        // Both charges are on contract 1007, which gives one row with the contract's details and
        // one that leaves them blank.
        Exec("insert into dbo.ContractCharge (ContractID, StockID, Qty, Charge) values (1007, 300, 1500, 50), (1007, 310, 1, 20)");
    }
    TfrBPServiceDetail& Service(const QString& Name = QStringLiteral("Cell plan"))
    {
        // Loads the customer again at each call, so a switch changed since the last one takes
        // effect. The frame returned is the same object, which lets a test keep its earlier
        // reference.
        Frame->SetCustID(501);
        Root()->setExpanded(true);
        for (int i = 0; i < Root()->childCount(); ++i)
            if (Root()->child(i)->text(0) == Name)
                Click(Root()->child(i));
        return *Detail<TfrBPServiceDetail>();
    }
    static QStringList VisibleTabs(const QTabWidget& Tabs)
    {
        QStringList out;
        // A hidden tab still counts in count(), so each one has to be asked whether it is visible.
        for (int i = 0; i < Tabs.count(); ++i)
            if (Tabs.isTabVisible(i))
                out << Tabs.tabText(i);
        return out;
    }
};

TEST_F(BPServiceDetailTest, TheTabsFollowTheSwitchesAndAHiddenActiveTabGivesWayToTheFirstShown)
{
    TfrBPServiceDetail& detail = Service();
    ASSERT_TRUE(Detail<TfrBPServiceDetail>());
    // At the start only "Contract Charges" is ticked; the active expiry tab is hidden.
    EXPECT_EQ(VisibleTabs(*detail.pcBPServiceDetail), QStringList{"Contract Charges"});
    // Changing the active tab is put off to a timer of 20 ms. The test calls FixUpTabs itself
    // instead of waiting, and that call also has to stop the timer.
    EXPECT_TRUE(detail.TimerFixUpPcBPServiceDetail->isActive());
    EXPECT_EQ(detail.TimerFixUpPcBPServiceDetail->interval(), 20);
    detail.FixUpTabs();
    EXPECT_FALSE(detail.TimerFixUpPcBPServiceDetail->isActive());
    EXPECT_EQ(detail.pcBPServiceDetail->currentWidget(), detail.tsContractCharges);

    EXPECT_FALSE(detail.pcBPServiceDetail->isHidden());
    Frame->actShowContractCharges->setChecked(false);
    Service();
    // "Contract Charges" was the only tab shown, so switching it off has to hide the whole tab
    // control and not leave an empty one.
    EXPECT_TRUE(detail.pcBPServiceDetail->isHidden());
}

TEST_F(BPServiceDetailTest, ExpiryContractsHaveTheGroupingDetailsColours)
{
    Frame->actShowContractExpiryDates->setChecked(true);
    TfrBPServiceDetail& detail = Service();
    const QStringList dates = Column(*detail.elxtContractExpiryDates, 0);
    // Contracts without an expiry date share one row with its own caption, which is drawn in red.
    const int noDate = int(dates.indexOf(QStringLiteral("<no expiry date>")));
    ASSERT_GE(noDate, 0);
    EXPECT_EQ(detail.elxtContractExpiryDates->TopRow(noDate)->TextColor(), QColor(Qt::red));
    // Takes the other row as the one for 2024/11/30. This holds while the list has just two rows;
    // a contract with a further expiry date would break it.
    const int november = noDate == 0 ? 1 : 0;
    EXPECT_EQ(detail.elxtContractExpiryDates->TopRow(november)->TextColor(), QColor(Qt::black));

    // Focusing a date fills the second grid with the contracts that expire on it, here 1006 and
    // 1007.
    detail.elxtContractExpiryDates->SetItemFocused(detail.elxtContractExpiryDates->TopRow(november));
    const QStringList refs = Column(*detail.elxtContracts, 2);
    ASSERT_EQ(refs.size(), 2);
    // Contract 1006 is disconnected only on 2024/07/01, after the tests' clock, and is purple all
    // the same: having a date is enough. A line allocation with a future end is blue instead.
    for (const auto& [ref, color] : {std::pair{1006, TfrBPDetail::Purple}, std::pair{1007, QColor(Qt::black)}})
        EXPECT_EQ(detail.elxtContracts->TopRow(int(refs.indexOf(QString::number(ref))))->TextColor(), color) << ref;
}

TEST_F(BPServiceDetailTest, ChargesShowTheirContractOnTheFirstRowOnly)
{
    TfrBPServiceDetail& detail = Service();
    const ui::GridTreeControl& grid = *detail.elxtContractCharges;
    ASSERT_EQ(grid.TopCount(), 2);
    EXPECT_EQ(grid.TopRow(0)->CellText(1), QStringLiteral("1007"));
    EXPECT_EQ(grid.TopRow(0)->CellText(10), QStringLiteral("2024/01/01 10:30"));
    EXPECT_EQ(grid.TopRow(0)->CellText(5), QStringLiteral("1,500"));
    EXPECT_EQ(grid.TopRow(0)->CellText(7), QString());
    // The columns that describe the contract are blank on its second charge, so the contract
    // appears once for the group of rows.
    for (int col : {0, 1, 2, 10, 11})
        EXPECT_EQ(grid.TopRow(1)->CellText(col), QString()) << col;
    // The row keeps its contract ID in the tag, so it can still be traced to contract 1007
    // although its cells don't show it.
    EXPECT_EQ(grid.TopRow(1)->Tag(), 1007);
}


TEST_F(BPServiceDetailTest, TheMtnRefreshIsOfferedOnlyForALineWhoseTemporaryTriggerRecordApplies)
{
    Exec("insert into dbo.ContractLease (Id, ContractID, ActiveDate, DisconDate, LineID) values "
         "(910, 1007, '2024-01-01 00:00:00', null, 7), (911, 1007, '2024-01-01 00:00:00', null, 8)");
    Exec("insert into dbo.MtnTempTrigger (LineID, tempTriggerNo, Applicable) values (7, '0831110007', 1)");
    Frame->actShowActiveLineAllocations->setChecked(false);
    Frame->actShowLineAllocations->setChecked(true);
    TfrBPServiceDetail& detail = Service();
    ui::GridTreeControl& grid = *detail.elxtLineAllocations;
    int checked = 0;
    for (int i = 0; i < grid.TopCount(); ++i) {
        const QString text = grid.TopRow(i)->CellText(TfrBPServiceDetail::colLineNo);
        // Rows of other lines are passed over, so the test doesn't depend on what else the service
        // lists.
        if (text != QStringLiteral("0821110001") && text != QStringLiteral("0821110002"))
            continue;
        grid.SetItemFocused(grid.TopRow(i));
        detail.UpdateActions();
        EXPECT_EQ(detail.secaRefreshMtnTempTrigger->GetEnabled(), text == QStringLiteral("0821110001")) << text.toStdString();
        ++checked;
    }
    // Makes sure that both lines were found; without it the test would pass on an empty grid.
    EXPECT_EQ(checked, 2);
}

TEST_F(BPServiceDetailTest, TheLineAllocationsSaveToACommaSeparatedFileWhenThereAreRows)
{
    Exec("insert into dbo.ContractLease (Id, ContractID, ActiveDate, DisconDate, LineID) values (910, 1007, '2024-01-01 00:00:00', null, 7)");
    Frame->actShowActiveLineAllocations->setChecked(false);
    TfrBPServiceDetail& detail = Service();
    QStringList items;
    for (QAction* a : detail.puLineAllocations->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Compares the first seven entries only, with a separator written as a dash, so entries after
    // them may change.
    EXPECT_EQ(items.mid(0, 7), (QStringList{"&Add", "&Edit", "-", "Operations Usage Summary", "-", "Save information to text file...", "-"}));
    ASSERT_GT(detail.elxtLineAllocations->TopCount(), 0);
    // The save command's state is set when the menu is about to open, so the signal is sent by
    // hand in place of opening the menu.
    emit detail.puLineAllocations->aboutToShow();
    EXPECT_TRUE(detail.actSaveLineAllocations->GetEnabled());
    EXPECT_EQ(detail.WriteToFile->GetDefaultExt(), QStringLiteral("csv"));
    detail.WriteToFile->SetOptions({TWriteToFileOption::optUseQuotes, TWriteToFileOption::optWriteHeaders});
    detail.WriteToFile->FillLines();
    const QStringList lines = detail.WriteToFile->StringList()->Text().split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.value(0).startsWith(QStringLiteral("\"Grouping\",\"Line No.\""))) << lines.value(0).toStdString();
    EXPECT_TRUE(lines.value(1).contains(QStringLiteral("\"0821110001\""))) << lines.value(1).toStdString();

    detail.elxtLineAllocations->Clear();
    // The signal is sent again after clearing, since the state is worked out only then; with no
    // rows there is nothing to save.
    emit detail.puLineAllocations->aboutToShow();
    EXPECT_FALSE(detail.actSaveLineAllocations->GetEnabled());
}

} // namespace

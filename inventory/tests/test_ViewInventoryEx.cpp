// The extended inventory view over a fresh database: the filters and their
// captions, the result with its counters and the one-customer actions, the
// pasted serial numbers, and the mass changes: one array call each, checked
// against the user's rights by the server, all or nothing, then a refresh.
#include "inventory_fixture.h"
#include "inventory/cart/fm_InventoryCart.h"
#include "inventory/viewex/dm_ViewInventoryEx.h"
#include "inventory/viewex/fm_ViewInventoryEx.h"
#include "parties/groupings/fm_SelectCustEntity.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "shell/trees/un_ElXTreeManagePopup.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <memory>

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

// Fixture for the view: the acting user is contact 77, whose rights all come through group 9, and
// there are 252 items split over two customers. Counts in the tests rest on that split: 250 items
// of customer 501 in grouping 601, and two of customer 504 in grouping 605.
class ViewInventoryExTest : public InventoryWindowTest {
protected:
    void SetUp() override
    {
        InventoryWindowTest::SetUp();
        // The server checks rights against the contact in the context info, so this has to name
        // the same contact that is put into group 9 below.
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = 77"));
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControl (GroupID, Description) values (9, 'Stores')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (9, 77)"));
        // Ignores rows that are there already, since the base fixture may have its own permission
        // rows.
        Db().ExecSQL(QStringLiteral("insert or ignore into dbo.ViewPermission (ViewPermissionID, Description) values (513, 'Grouping'), "
                                    "(515, 'Stock type'), (522, 'Faulty'), (523, 'In transit')"));
        for (int right : {513, 515, 522, 523})
            Grant(right);
        // 250 items on the main branch's shelf, two at the customer's site.
        Db().ExecSQL(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < 250) "
                                    "insert into dbo.Inventory (InventoryID, SerialNo, StockID, EntityID, CurrentCustID) "
                                    "select 1000 + i, 'HX' || printf('%03d', i), 30, 601, 501 from n"));
        // These IDs lie outside 1001 to 1250, so ShelfItems never includes them and a test can add
        // one as the item that does not belong.
        Db().ExecSQL(QStringLiteral("insert into dbo.Inventory (InventoryID, SerialNo, StockID, EntityID, CurrentCustID) values "
                                    "(2001, 'CU1', 30, 605, 504), (2002, 'CU2', 30, 605, 504)"));
    }
    void Grant(int Right)
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (9, %1)").arg(Right));
    }
    // Deletes the right for every group, not just group 9, so no other membership can still supply
    // it. Grant puts it back for group 9.
    void Revoke(int Right)
    {
        Db().ExecSQL(QStringLiteral("delete from dbo.GroupViewPermission where ViewPermissionID = %1").arg(Right));
    }
    // Where goes into the statement as it stands, so callers pass a complete SQL condition.
    int Count(const QString& Where) { return Scalar(QStringLiteral("select count(*) from dbo.Inventory where ") + Where).toInt(); }
    // The IDs 1001 to 1250, matching the serial numbers HX001 to HX250 that SetUp inserts; both
    // have to change together.
    static std::vector<int> ShelfItems()
    {
        std::vector<int> ids;
        for (int i = 1; i <= 250; ++i)
            ids.push_back(1000 + i);
        return ids;
    }
    // The caller owns the window. Rows a test needs the window to see from the start have to be
    // inserted before this call.
    std::unique_ptr<TfmViewInventoryEx> Window()
    {
        std::unique_ptr<TfmViewInventoryEx> w(TfmBasic::Create<TfmViewInventoryEx>());
        return w;
    }
    // Commands the session sends while Call runs.
    template <class F> int CommandsOf(F&& Call)
    {
        int commands = 0;
        // The hook is held by the token until the function returns, so it is in place for the
        // whole of Call. The counter is declared first because the hook refers to it and the token
        // must go before it does.
        const rtl::TSeamToken counting = db::Connection::SetCommandStartHook([&] { ++commands; });
        Call();
        return commands;
    }
};

// A tick box has three states and spells the current one out in its caption. Faulty starts at Any,
// which does not filter, and one click takes it to Checked.
TEST_F(ViewInventoryExTest, RefreshNeedsATextFilterAndTheTickBoxesShowTheirState)
{
    auto w = Window();
    EXPECT_EQ(w->lblMaxRows->text(), "Max Rows: 1-100000");
    EXPECT_EQ(w->speMaxRows->value(), 1000);
    EXPECT_EQ(w->speMaxRows->maximum(), 100000);
    EXPECT_EQ(w->chkFaulty->text(), "Faulty (Any)");
    EXPECT_EQ(w->chkWrittenOff->text(), "Written Off (Unchecked)");
    w->chkFaulty->click();
    EXPECT_EQ(w->chkFaulty->text(), "Faulty (Checked)");
    // A tick box on its own does not enable the refresh, and neither does a text filter of blanks
    // only.
    EXPECT_FALSE(w->actRefresh->GetEnabled());
    w->cboAcctName->setEditText(QStringLiteral("   "));
    EXPECT_FALSE(w->actRefresh->GetEnabled());
    w->cboAcctName->setEditText(QStringLiteral("Harbour"));
    EXPECT_TRUE(w->actRefresh->GetEnabled());
}

// The result's pop-up carries the standard list commands under "List"; the
// show/hide list leaves out the first column, which stays fixed.
TEST_F(ViewInventoryExTest, TheResultHasTheStandardListCommandsAndAFixedFirstColumn)
{
    auto w = Window();
    // A description shared by all items is enough to enable the refresh and fill the list.
    w->cboStockDescr->setEditText(QStringLiteral("Handset"));
    w->actRefresh->Execute();
    ASSERT_GT(w->tvItems->TopCount(), 0);
    EXPECT_EQ(w->tvItems->FixedColumns(), 1);
    QMenu* list = nullptr;
    for (QAction* a : w->pmMassUpdates->actions())
        if (a->text() == QStringLiteral("List"))
            list = a->menu();
    // The submenu is looked up by its caption, so a renamed or missing entry leaves the pointer
    // null and the test stops here instead of dereferencing it.
    ASSERT_TRUE(list);
    QStringList entries;
    for (QAction* a : list->actions())
        if (!a->isSeparator() && a->isVisible())
            entries << a->text();
    EXPECT_EQ(entries, QStringList({"Copy", "Columns", "Select All", "Save information to text file..."}));
    // The column list is built on demand; the test never pops the menu up, so it asks for the
    // build itself.
    w->ListPopup->RebuildColumnList();
    QStringList columns;
    for (QAction* a : w->ListPopup->ColumnsMenu()->actions())
        if (a->isVisible())
            columns << a->text();
    EXPECT_FALSE(columns.isEmpty());
    EXPECT_FALSE(columns.contains(QStringLiteral("Blank")));
    EXPECT_TRUE(columns.contains(QStringLiteral("Serial No")));
    w->ListPopup->miSelectAll->trigger();
    EXPECT_EQ(w->tvItems->SelectedCount(), w->tvItems->TopCount());
    // Emptied first, so text left over from elsewhere cannot satisfy the check below.
    QGuiApplication::clipboard()->clear();
    w->ListPopup->miCopyAll->trigger();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(w->Item(0)->CellText(TfmViewInventoryEx::colSerialNo)));
}

TEST_F(ViewInventoryExTest, TheResultCountsItsCustomersRowsAndGroupingsAndGuardsTheOneCustomerActions)
{
    auto w = Window();
    w->cboStockDescr->setEditText(QStringLiteral("Handset"));
    w->actRefresh->Execute();
    // 250 shelf items and two at the customer's site. The counters count distinct values: accounts
    // 501 and 504, groupings 601 and 605.
    EXPECT_EQ(w->tvItems->TopCount(), 252);
    EXPECT_EQ(w->edtCustCount->text(), "2");
    EXPECT_EQ(w->edtInventoryCount->text(), "252");
    EXPECT_EQ(w->edtGroupingCount->text(), "2");
    // With two customers in the result the one-customer actions are off and their captions say
    // why, while a flag change works across customers and stays on.
    EXPECT_FALSE(w->secaChangeGrouping->GetEnabled());
    EXPECT_EQ(w->secaChangeGrouping->text(), "Change Grouping - Only enabled for cust count = 1.");
    EXPECT_EQ(w->secaAddToInvTran->text(), "Add To Inventory Tran - Only enabled for cust count = 1.");
    EXPECT_TRUE(w->secaChangeFaultyTrue->GetEnabled());
    const TInventoryExELxi* first = w->Item(0);
    EXPECT_EQ(first->CellText(TfmViewInventoryEx::colRowNo), "1");
    EXPECT_EQ(first->CellText(TfmViewInventoryEx::colAcctName), "Acme");
    EXPECT_EQ(first->CellText(TfmViewInventoryEx::colFaulty), "False");

    // The stock filter is still set, so both apply together and only the two items of account 504
    // remain. With one customer left, the caption loses its explanation and the action comes on.
    w->cboAcctNo->setEditText(QStringLiteral("AC1"));
    w->actRefresh->Execute();
    EXPECT_EQ(w->edtCustCount->text(), "1");
    EXPECT_EQ(w->secaChangeGrouping->text(), "Change Grouping");
    EXPECT_TRUE(w->secaChangeGrouping->GetEnabled());

    // A finder that finds nothing leaves the mass updates off.
    w->cboAcctNo->setEditText(QStringLiteral("nobody"));
    w->actRefresh->Execute();
    EXPECT_EQ(w->edtInventoryCount->text(), "0");
    EXPECT_FALSE(w->secaAddToWriteoffList->GetEnabled());
}

TEST_F(ViewInventoryExTest, PastedSerialNumbersAreTrimmedCountedAndMatchedExactly)
{
    auto w = Window();
    // The text splits into five lines, two of them empty or blank. Those are dropped and the rest
    // trimmed, which leaves three numbers, whether the lines ended in CR LF or LF.
    w->PasteSerialNumbers(QStringLiteral("  HX001 \r\n\r\n   \nHX002\n CU1"));
    EXPECT_EQ(w->mmoSerialNos->toPlainText(), "HX001\nHX002\nCU1");
    EXPECT_EQ(w->lblSerialNos->text(), "Serial No(s) ( 3 ):");
    // No other filter is set: serial numbers alone are enough for a refresh, and the three found
    // belong to different customers.
    w->actRefresh->Execute();
    EXPECT_EQ(w->tvItems->TopCount(), 3);
    w->mmoSerialNos->clear();
    EXPECT_EQ(w->lblSerialNos->text(), "Serial No(s):");
}

TEST_F(ViewInventoryExTest, AMassChangeOf250ItemsIsOneArrayCall)
{
    // Works on the data module without a window, so the counted commands are those of the change
    // itself and not of a refresh.
    TdmViewInventoryEx dm;
    EXPECT_EQ(CommandsOf([&] { dm.ChangeInventoryFaulty(ShelfItems(), true); }), 1);
    EXPECT_EQ(Count(QStringLiteral("faulty = 1")), 250);
    // An empty list returns without sending anything to the server.
    EXPECT_EQ(CommandsOf([&] { dm.ChangeInventoryFaulty({}, false); }), 0);
    EXPECT_EQ(CommandsOf([&] { dm.ChangeInventoryInTransit(ShelfItems(), true); }), 1);
    EXPECT_EQ(Count(QStringLiteral("InTransit = 1")), 250);
    EXPECT_EQ(CommandsOf([&] { dm.ChangeInventoryStockIds({2001, 2002}, Handset); }), 1);
    // The source account goes along with the items, because the server refuses an item that is not
    // at that account.
    EXPECT_EQ(CommandsOf([&] { dm.ChangeInventoryEntities(MainBranch, ShelfItems(), MainReturns); }), 1);
    EXPECT_EQ(Count(QStringLiteral("EntityID = 602")), 250);
}

TEST_F(ViewInventoryExTest, TheServerChecksEachRightAndAFailingElementLeavesNoneChanged)
{
    TdmViewInventoryEx dm;
    // One right, the change that needs it and the server's refusal. The changes refer to dm, which
    // therefore has to be declared before the table.
    struct Case {
        int Right;
        std::function<void()> Change;
        QString Error;
    };
    const std::vector<Case> cases{
        {522, [&] { dm.ChangeInventoryFaulty(ShelfItems(), true); }, "You do not have permission to change the faulty flag of inventory items."},
        {523, [&] { dm.ChangeInventoryInTransit(ShelfItems(), true); },
         "You do not have permission to change the in transit flag of inventory items."},
        {515, [&] { dm.ChangeInventoryStockIds(ShelfItems(), Handset); },
         "You do not have permission to change the stock type of inventory items."},
        {513, [&] { dm.ChangeInventoryEntities(MainBranch, ShelfItems(), MainReturns); },
         "You do not have permission to change the grouping of inventory items."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Right);
        // Takes away one right at a time and returns it afterwards, so each refusal can come only
        // from the right under test.
        Revoke(c.Right);
        EXPECT_EQ(ErrorOf(c.Change), c.Error);
        Grant(c.Right);
    }
    std::vector<int> ids = ShelfItems();
    ids.push_back(2001);   // not at the branch: the whole array is refused
    EXPECT_EQ(ErrorOf([&] { dm.ChangeInventoryEntities(MainBranch, ids, MainReturns); }), "Inventory item 2001 is not at account 501.");
    // Grouping 605 belongs to account 504, so the target is checked against the source account as
    // well as the items.
    EXPECT_EQ(ErrorOf([&] { dm.ChangeInventoryEntities(MainBranch, {1001}, CustomerSite); }),
              "Grouping 605 is not a grouping of account 501.");
    // Item 1001 is valid and comes first, so this shows that an element ahead of the failing one
    // is not kept either.
    EXPECT_EQ(ErrorOf([&] { dm.ChangeInventoryFaulty({1001, 9999}, true); }), "Inventory item 9999 does not exist.");
    // None of the refused calls left a trace, and none left its transaction open.
    EXPECT_EQ(Count(QStringLiteral("faulty = 1 or EntityID = 602")), 0);
    EXPECT_FALSE(Db().InTransaction());
}

TEST_F(ViewInventoryExTest, ChangeFaultyAsksThenChangesEveryListedItemAndRefreshes)
{
    auto w = Window();
    w->cboAcctNo->setEditText(QStringLiteral("HS1"));
    w->actRefresh->Execute();
    ASSERT_EQ(w->InventoryIDs().size(), 250u);
    const QString question = QStringLiteral("Change all items \"Faulty\" to \"True\".\r\nAre you sure?");
    uitest::ModalResponder modal;
    // The answer has to be lined up before Execute, which does not return until the question is
    // closed. Cancel leaves every row alone.
    modal.ExpectMessage(question, ui::ModalResult::mrCancel);
    w->secaChangeFaultyTrue->Execute();
    EXPECT_EQ(Count(QStringLiteral("faulty = 1")), 0);
    modal.ExpectMessage(question, ui::ModalResult::mrOk);
    w->secaChangeFaultyTrue->Execute();
    EXPECT_EQ(Count(QStringLiteral("faulty = 1")), 250);
    // The test does not refresh here; the new value shows because the action reloads the list
    // after a change.
    EXPECT_EQ(w->Item(0)->CellText(TfmViewInventoryEx::colFaulty), "True");

    // A refused change leaves the list as it was.
    Revoke(523);
    // The right is withdrawn while the window is open, so the user is still asked and the refusal
    // comes from the server after the confirmation.
    modal.ExpectMessage(QStringLiteral("Change all items \"In Transit\" to \"True\".\r\nAre you sure?"), ui::ModalResult::mrOk);
    EXPECT_EQ(ErrorOf([&] { w->secaChangeInTransitTrue->Execute(); }),
              "You do not have permission to change the in transit flag of inventory items.");
    EXPECT_EQ(w->tvItems->TopCount(), 250);
}

TEST_F(ViewInventoryExTest, ChangeGroupingMovesEveryItemOfTheOneCustomerToTheChosenGrouping)
{
    // Gives customer 504 a second grouping to move to, before the window and its dialog read the
    // list.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerEntity (ID, CustID, Description) values (606, 504, 'Store room')"));
    auto w = Window();
    // Narrows the result to one customer, without which the action would be disabled.
    w->cboAcctNo->setEditText(QStringLiteral("AC1"));
    w->actRefresh->Execute();
    uitest::ModalResponder modal;
    // The callback runs while the dialog is open inside Execute and presses OK itself, which lets
    // Execute go on.
    modal.ExpectDialog<TfmSelectCustEntity>([](TfmSelectCustEntity& d) {
        EXPECT_EQ(d.windowTitle(), "Select grouping:");
        EXPECT_EQ(d.GetPromptCaption(), "Grouping:");
        d.frSelectEntity->cbEntities->setCurrentIndex(d.frSelectEntity->cbEntities->findText("Store room"));
        d.bbtOKClick();
    });
    w->secaChangeGrouping->Execute();
    EXPECT_EQ(Count(QStringLiteral("EntityID = 606")), 2);
    EXPECT_EQ(w->Item(0)->CellText(TfmViewInventoryEx::colGrouping), "Store room");
}

TEST_F(ViewInventoryExTest, AddToWriteOffListSendsEachListedItemOnce)
{
    auto w = Window();
    w->cboAcctNo->setEditText(QStringLiteral("AC1"));
    w->actRefresh->Execute();
    w->secaAddToWriteoffList->Execute();
    TfmInventoryCart* cart = TfmInventoryCart::ShowCart();
    ASSERT_TRUE(cart);
    // Both listed items arrive, each once and in list order.
    EXPECT_EQ(cart->InventoryIDs(), "2001,2002");
    // Closed so that the cart does not stay open into later tests.
    cart->close();
}

using ViewInventoryExMenuRowTest = InventoryMenuRowTest;

// Runs on the menu fixture, so none of the items or rights set up for the tests above exist here.
TEST_F(ViewInventoryExMenuRowTest, TheViewOpensFromItsMenuRow)
{
    ExpectRowsOpenTheirWindows({{"secaViewInventoryEx", 511, "TfmViewInventoryEx", "Extended View Inventories"}});
}

} // namespace

// The stock-account and grouping picker through its real tree on the
// offscreen platform: the accounts of a customer's office with their
// groupings and "<new entity>", what a choice gives, the name a new grouping
// needs, and that a second load for the same customer changes nothing.
#include "inventory_fixture.h"
#include "inventory/stock/fr_SelectStockAcctAndGrouping.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

// Each test gets its own shown picker on top of the base fixture's database, and reads the tree
// widget directly. Rows are addressed by position, so the tests also depend on the order in which
// the picker lists accounts and groupings.
class StockAcctPickerTest : public InventoryTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up before the frame exists, and TearDown goes the other way
        // round.
        InventoryTest::SetUp();
        Frame = std::make_unique<TfrSelectStockAcctAndGrouping>();
        Frame->resize(600, 300);
        Frame->show();
    }
    void TearDown() override
    {
        // Resetting here destroys the frame while the base fixture is still up; left to the
        // member's destructor, that would happen only after the base TearDown.
        Frame.reset();
        InventoryTest::TearDown();
    }
    // Row(1) is the second account and Row(0, 1) the second child of the first; a negative Child
    // means the account row itself. Nothing checks the position, so tests assert the counts before
    // relying on a row.
    ui::TreeItem* Row(int Account, int Child = -1) const
    {
        ui::TreeItem* account = Frame->AnElTree->TopItem(Account);
        return Child < 0 ? account : account->Child(Child);
    }
    void Choose(ui::TreeItem* Item) { Frame->AnElTree->setCurrentItem(Item); }
    // Types Text into the row's in-place editor and confirms it with Return.
    void TypeInto(ui::TreeItem* Item, const QString& Text)
    {
        // The open editor is a child widget of the viewport, which is how it is found below. A
        // failed ASSERT there leaves only this helper, and the calling test runs on.
        Frame->AnElTree->editItem(Item, 0);
        auto* editor = Frame->AnElTree->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        // Clearing the old text by key lets an empty Text work too: no characters are then typed
        // and Return confirms an empty name.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits a confirmed editor through a posted call.
        QApplication::sendPostedEvents();
        // A plain sendPostedEvents does not deliver deferred deletes outside an event loop.
        // Without this call the closed editor could linger, and the next TypeInto might find it
        // instead of the new one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<TfrSelectStockAcctAndGrouping> Frame;
};

TEST_F(StockAcctPickerTest, TheOfficesStockAccountsShowTheirGroupingsAndANewEntityRowLast)
{
    Frame->Load(Customer);
    ASSERT_EQ(Frame->AnElTree->TopCount(), 2);
    ui::TreeItem* main = Row(0);
    EXPECT_EQ(main->text(0), "Harbour Stock");
    EXPECT_EQ(main->Tag(), MainBranch);
    // ColumnTexts leaves out column 0, the name checked above.
    EXPECT_EQ(main->ColumnTexts(), (QStringList{"HS1", "Yes", "No"}));
    ASSERT_EQ(main->childCount(), 3);
    EXPECT_EQ(Row(0, 0)->text(0), "Returns");
    EXPECT_EQ(Row(0, 0)->Tag(), MainReturns);
    EXPECT_EQ(Row(0, 1)->text(0), "Shelf");
    EXPECT_EQ(Row(0, 2)->text(0), "<new entity>");
    EXPECT_EQ(Row(0, 2)->Tag(), TfrSelectStockAcctAndGrouping::NewEntityTag);
    ui::TreeItem* spares = Row(1);
    EXPECT_EQ(spares->text(0), "Harbour Spares");
    EXPECT_EQ(spares->ColumnTexts(), (QStringList{"HS2", "No", "Yes"}));
    ASSERT_EQ(spares->childCount(), 2);
    EXPECT_EQ(Row(1, 1)->text(0), "<new entity>");
}

TEST_F(StockAcctPickerTest, AnAccountWithoutGroupingsStillOffersANewEntity)
{
    // The delete has to precede Load, which reads the groupings; 502 is the second account, so
    // only its "<new entity>" row remains.
    Db().ExecSQL(QStringLiteral("delete from dbo.CustomerEntity where CustID = 502"));
    Frame->Load(Customer);
    ASSERT_EQ(Frame->AnElTree->TopCount(), 2);
    ASSERT_EQ(Row(1)->childCount(), 1);
    EXPECT_EQ(Row(1, 0)->Tag(), TfrSelectStockAcctAndGrouping::NewEntityTag);
}

TEST_F(StockAcctPickerTest, ChoosingAGroupingGivesItAndItsAccountAndAnAccountRowGivesNothing)
{
    Frame->Load(Customer);
    EXPECT_EQ(Frame->GetEntityID(), -1);
    Choose(Row(0, 1));
    EXPECT_EQ(Frame->GetEntityID(), MainShelf);
    EXPECT_EQ(Frame->GetEntityDescr(), "Shelf");
    EXPECT_EQ(Frame->GetSelectedStockCustID(), MainBranch);
    Choose(Row(1));
    EXPECT_EQ(Frame->GetEntityID(), -1);
    EXPECT_EQ(Frame->GetEntityDescr(), "");
    // An account row clears this ID as well, although the row itself stands for a stock account.
    EXPECT_EQ(Frame->GetSelectedStockCustID(), -1);
    // Passing ValidateOther does not mean a grouping was chosen; -1 from GetEntityID tells that.
    EXPECT_EQ(ErrorOf([&] { Frame->ValidateOther(); }), "no error");
}

TEST_F(StockAcctPickerTest, ANewEntityTakesTheNameTypedIntoItsRow)
{
    Frame->Load(Customer);
    ui::TreeItem* row = Row(1, 1);
    Choose(row);
    EXPECT_EQ(Frame->GetEntityID(), -2);
    // Left as it is, or emptied, the new grouping has no name.
    EXPECT_EQ(ErrorOf([&] { Frame->ValidateOther(); }), "Please select a name for the new entity");

    TypeInto(row, QString());
    EXPECT_EQ(row->text(0), "");
    EXPECT_EQ(ErrorOf([&] { Frame->ValidateOther(); }), "Please select a name for the new entity");

    TypeInto(row, QStringLiteral("Van stock"));
    EXPECT_EQ(ErrorOf([&] { Frame->ValidateOther(); }), "no error");
    // Naming the row assigns no ID: -2 still marks a new grouping, with its name and account given
    // separately.
    EXPECT_EQ(Frame->GetEntityID(), -2);
    EXPECT_EQ(Frame->GetEntityDescr(), "Van stock");
    EXPECT_EQ(Frame->GetSelectedStockCustID(), SecondBranch);
    // The rows that came from the server keep their texts.
    EXPECT_FALSE(Row(1, 0)->flags().testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(Row(1)->flags().testFlag(Qt::ItemIsEditable));
}

TEST_F(StockAcctPickerTest, ASecondLoadForTheSameCustomerNeitherReloadsNorDuplicates)
{
    Frame->Load(Customer);
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerEntity (ID, CustID, Description) values (620, 501, 'Added later')"));
    Frame->Load(Customer);
    EXPECT_EQ(Frame->AnElTree->TopCount(), 2);
    // A reload would show the inserted grouping as a fourth child, and appending without clearing
    // would turn two accounts into four.
    EXPECT_EQ(Row(0)->childCount(), 3);
}

TEST_F(StockAcctPickerTest, ACustomerWithoutStockAccountsGivesAnEmptyTree)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID) values (520, 'Far away', 'F1', 9)"));
    Frame->Load(520);
    EXPECT_EQ(Frame->AnElTree->TopCount(), 0);
    // The customer counts as loaded even when no rows were found.
    EXPECT_EQ(Frame->GetLoadedCustID(), 520);
}

TEST_F(StockAcctPickerTest, LoadingAnotherCustomerReplacesTheRows)
{
    Frame->Load(Customer);
    Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID) values (520, 'Far away', 'F1', 9)"));
    Frame->Load(520);
    // The second load adds no rows, so a count of zero proves that the first customer's two
    // accounts were removed.
    EXPECT_EQ(Frame->AnElTree->TopCount(), 0);
}

} // namespace

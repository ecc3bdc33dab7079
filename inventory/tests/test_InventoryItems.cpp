// The inventory item on a fresh database: a new item's save writes the row
// and its opening transaction from the supplier in one unit, the read-back of
// every field (null conventions, sealed SIM codes), the checks in their order
// with their exact texts, and the look-ups by serial number and account.
#include "inventory_fixture.h"
#include "core/security/un_SecretBox.h"
#include "inventory/items/dm_Inventories.h"
#include "inventory/items/dm_InventoryIMEIs.h"
#include "inventory/items/un_ViewInventoryItems.h"
#include "inventory/items/un_OrvoInventory.h"
#include "testing/CaseNames.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

#include <QTreeWidgetItem>
#include <functional>

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

// Each call asks the factory for a new object. Tests that save and then read back take a second
// one, so the values they compare have come through the database and not from the setters.
IOrvoInventoryPtr NewItem() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventory>(); }

// A new item that passes every check.
IOrvoInventoryPtr ValidItem(const QString& Serial = QStringLiteral("SN-100"))
{
    // Sets just the fields a new item must have: serial number, stock type, company, grouping,
    // invoice, supplier and initial branch. IMEI, cost, line and provisioning stay unset, so a
    // test that changes one thing here gets the error for that thing alone. Two items saved in one
    // test need different serial numbers, because the default is the same for both and a duplicate
    // is refused.
    IOrvoInventoryPtr item = NewItem();
    item->SetSerialNo(Serial);
    item->SetStockID(Handset);
    item->SetCompanyID(Company);
    item->SetEntityID(MainShelf);
    item->SetInvoiceNo(QStringLiteral("INV-9"));
    item->SetSupplierCustID(Supplier);
    item->SetInitialBranchCustID(MainBranch);
    return item;
}

class InventoryItemTest : public InventoryTest {};

TEST_F(InventoryItemTest, ANewItemIsSavedWithItsOpeningTransactionFromTheSupplierToTheInitialBranch)
{
    IOrvoInventoryPtr item = ValidItem();
    item->Save();
    // An unsaved item has the ID -1. The queries below are built from this ID, so the test stops
    // here if the save gave none.
    ASSERT_GT(item->GetID(), 0);

    auto row = Open(QStringLiteral("select CurrentCustID, EntityID, InTransit from dbo.Inventory where InventoryID = %1").arg(item->GetID()));
    // The test sets no current account, only the initial branch. The item's place is therefore
    // filled in by the save itself.
    EXPECT_EQ(row->Fields(0).AsInteger(), MainBranch);
    EXPECT_EQ(row->Fields(1).AsInteger(), MainShelf);
    EXPECT_FALSE(row->Fields(2).AsBoolean());
    // The header row holds the two accounts, the contact and the number, while the entry row holds
    // the item and its grouping. The join starts from the item and so finds the transaction that
    // carries it.
    auto tran = Open(QStringLiteral("select t.SrcCustID, t.DestCustID, t.contactID, e.DescID, e.EntityID, t.TransactionNo "
                                    "from dbo.InventoryTran t join dbo.InventoryTranEntry e on e.InvTranID = t.InvTranID "
                                    "where e.InventoryID = %1")
                         .arg(item->GetID()));
    ASSERT_FALSE(tran->Eof());
    EXPECT_EQ(tran->Fields(0).AsInteger(), Supplier);
    EXPECT_EQ(tran->Fields(1).AsInteger(), MainBranch);
    EXPECT_EQ(tran->Fields(2).AsInteger(), UserID);
    EXPECT_EQ(tran->Fields(3).AsInteger(), 4);
    EXPECT_EQ(tran->Fields(4).AsInteger(), MainShelf);
    // The number is generated, so only its presence is checked here. Its value is used below,
    // where the history must show it as the description.
    EXPECT_FALSE(tran->Fields(5).AsString().isEmpty());

    TOrvoInventoryHistoryList history;
    TOrvoInventories().GetInventoryHistory(item->GetID(), history);
    ASSERT_EQ(history.Count(), 1);
    EXPECT_EQ(history.Item(0)->SrcAcctName, "Device Supply");
    EXPECT_EQ(history.Item(0)->DestAcctName, "Harbour Stock");
    EXPECT_EQ(history.Item(0)->GetDescription(), tran->Fields(5).AsString());
}

TEST_F(InventoryItemTest, ALoadedItemReadsBackEveryFieldWithItsNullConventions)
{
    IOrvoInventoryPtr item = ValidItem();
    item->SetIMEI(QStringLiteral("356938035643809"));
    item->SetActualCost(rtl::Currency(0.0));
    item->SetMiscNumber(QStringLiteral("M1"));
    item->SetHTbarcodeNumber(QStringLiteral("BC1"));
    item->SetIMSI(QStringLiteral("655011234567890"));
    item->SetProvisioningGrouping(QStringLiteral("B7"));
    item->SetProvisioningPosition(3);
    item->setFaulty(true);
    item->SetPin1(QStringLiteral("1234"));
    item->SetPuk1(QStringLiteral("87654321"));
    item->Save();

    // A separate object is loaded, so a field that the save or the load drops would show up as its
    // default and not as the value set above.
    IOrvoInventoryPtr back = NewItem();
    back->Load(item->GetID());
    EXPECT_EQ(back->GetSerialNo(), "SN-100");
    EXPECT_EQ(back->GetIMEI(), "356938035643809");
    EXPECT_EQ(back->GetStockID(), Handset);
    EXPECT_EQ(back->GetCompanyID(), Company);
    EXPECT_EQ(back->GetEntityID(), MainShelf);
    EXPECT_EQ(back->GetCurrentCustID(), MainBranch);
    EXPECT_EQ(back->getAccount(), "Harbour Stock");
    EXPECT_EQ(back->getInvoiceNo(), "INV-9");
    EXPECT_EQ(back->getMiscNumber(), "M1");
    EXPECT_EQ(back->GetHTbarcodeNumber(), "BC1");
    EXPECT_EQ(back->GetIMSI(), "655011234567890");
    EXPECT_EQ(back->GetProvisioningGrouping(), "B7");
    EXPECT_EQ(back->GetProvisioningPosition(), 3);
    EXPECT_TRUE(back->getFaulty());
    // The getter gives 0 although the column holds null, as the query at the end shows. A caller
    // cannot tell a cost of 0 from a cost that was never entered.
    EXPECT_EQ(back->getActualCost(), rtl::Currency(0.0));
    EXPECT_TRUE(back->getPurchaseDate()->GetIsNull());
    // Stored SIM codes come back masked; only the logged reveal gives them.
    EXPECT_EQ(back->GetPin1(), SimCodeMask);
    EXPECT_EQ(back->GetPuk1(), SimCodeMask);
    // Pin2 was never set. It reads as empty and not as the mask, so the mask tells the caller that
    // a code is stored.
    EXPECT_EQ(back->GetPin2(), "");
    EXPECT_EQ(back->GetLineID(), -1);
    // A cost of 0 is kept as null; the SIM codes are sealed at rest.
    auto row = Open(QStringLiteral("select ActualCost, Pin1, Pin2 from dbo.Inventory where InventoryID = %1").arg(item->GetID()));
    EXPECT_TRUE(row->Fields(0).IsNull());
    EXPECT_TRUE(TSecretBox::IsSealed(row->Fields(1).AsString()));
    EXPECT_TRUE(row->Fields(2).IsNull());
}

TEST_F(InventoryItemTest, AStoredItemSavesItsChangesWithoutSupplierBranchOrInvoice)
{
    // The lambda lets go of the first object and keeps only its ID. What follows works on an item
    // known from the database, with no supplier or initial branch set on it by the test.
    const int id = [] {
        IOrvoInventoryPtr item = ValidItem();
        item->Save();
        return item->GetID();
    }();
    IOrvoInventoryPtr item = NewItem();
    item->Load(id);
    // A new item without an invoice number is refused, as the NoInvoice case shows. A stored item
    // must pass with the number taken away.
    item->SetInvoiceNo(QString());
    item->SetEntityID(MainReturns);
    item->SetActualCost(rtl::Currency(125.5));
    item->Save();

    IOrvoInventoryPtr back = NewItem();
    back->Load(id);
    EXPECT_EQ(back->GetEntityID(), MainReturns);
    EXPECT_EQ(back->getActualCost(), rtl::Currency(125.5));
    // The one transaction is the opening one. Changing the grouping through a plain save moves the
    // item to MainReturns without recording a second transaction.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.InventoryTran")).toInt(), 1);
}

// One way to spoil a valid item. Change is applied to the result of ValidItem before the save, and
// Error is the whole message expected, compared exactly, so a changed wording fails the case.
struct ValidationCase {
    const char* Name;
    std::function<void(IOrvoInventory&)> Change;
    const char* Error;
};

// Joins the database fixture with the parameter interface. GoogleTest builds a new fixture object
// for each case, so the row counts of 0 are not affected by the cases run before.
class InventoryItemValidation : public InventoryTest, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(InventoryItemValidation, RefusesTheItemWithTheFirstFailingCheckAndWritesNothing)
{
    IOrvoInventoryPtr item = ValidItem();
    GetParam().Change(*item);
    EXPECT_EQ(ErrorOf([&] { item->Save(); }), QString::fromUtf8(GetParam().Error));
    // The ID must still be -1 after a refusal. An object that had taken an ID would look like a
    // stored item although no row exists.
    EXPECT_EQ(item->GetID(), -1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Inventory")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.InventoryTran")).toInt(), 0);
}

// The IMEI cases surround the rule from both sides: 14 and 16 digits miss the length, while seven
// digits, a blank and seven digits, or 14 digits and a letter, have 15 characters and still fail.
// A length test alone would let the last two through. A serial number of three blanks counts as
// missing.
INSTANTIATE_TEST_SUITE_P(
    Checks, InventoryItemValidation,
    ::testing::Values(
        ValidationCase{"BlankSerial", [](IOrvoInventory& i) { i.SetSerialNo(QStringLiteral("   ")); }, "Please specify a serial number."},
        ValidationCase{"NoStock", [](IOrvoInventory& i) { i.SetStockID(-1); }, "Please specify a stock type."},
        ValidationCase{"Imei14", [](IOrvoInventory& i) { i.SetIMEI(QStringLiteral("35693803564380")); }, "IMEI must be 15 digits long."},
        ValidationCase{"Imei16", [](IOrvoInventory& i) { i.SetIMEI(QStringLiteral("3569380356438091")); }, "IMEI must be 15 digits long."},
        ValidationCase{"ImeiWithBlank", [](IOrvoInventory& i) { i.SetIMEI(QStringLiteral("3569380 5643809")); },
                       "IMEI must be 15 digits long."},
        ValidationCase{"ImeiLetter", [](IOrvoInventory& i) { i.SetIMEI(QStringLiteral("35693803564380A")); },
                       "IMEI must be 15 digits long."},
        ValidationCase{"NoSupplierBeforeBranchAndInvoice",
                       [](IOrvoInventory& i) {
                           // Three faults are set at once and only the supplier's message may come
                           // back, which fixes that check ahead of those for branch and invoice.
                           i.SetSupplierCustID(-1);
                           i.SetInitialBranchCustID(-1);
                           i.SetInvoiceNo(QString());
                       },
                       "A supplier must be selected"},
        ValidationCase{"NoBranchBeforeInvoice",
                       [](IOrvoInventory& i) {
                           // With the supplier in place, branch and invoice are both missing and
                           // the branch is reported. Together with the case before, this fixes the
                           // order supplier, branch, invoice.
                           i.SetInitialBranchCustID(-1);
                           i.SetInvoiceNo(QString());
                       },
                       "An initial branch must be selected."},
        ValidationCase{"NoCompany", [](IOrvoInventory& i) { i.SetCompanyID(-1); }, "A company must be selected."},
        ValidationCase{"NoGrouping", [](IOrvoInventory& i) { i.SetEntityID(-1); }, "A grouping must be selected."},
        ValidationCase{"NoInvoice", [](IOrvoInventory& i) { i.SetInvoiceNo(QString()); }, "An Invoice number must be supplied."},
        ValidationCase{"GroupingWithoutPosition", [](IOrvoInventory& i) { i.SetProvisioningGrouping(QStringLiteral("B7")); },
                       "If Provisioning Grouping is entered then Provisioning Position MUST be selected."},
        ValidationCase{"PositionWithoutGrouping", [](IOrvoInventory& i) { i.SetProvisioningPosition(3); },
                       "If Provisioning Position is selected then Provisioning Grouping MUST be entered."}),
    orvotest::CaseName());

// The counterpart of the refusals above. An empty IMEI skips the 15-digit rule, and position 0
// counts as no position: with an empty grouping it passes, where position 3 is refused.
TEST_F(InventoryItemTest, AnEmptyImeiAndNoProvisioningPass)
{
    IOrvoInventoryPtr item = ValidItem();
    item->SetIMEI(QString());
    item->SetProvisioningGrouping(QString());
    item->SetProvisioningPosition(0);
    EXPECT_EQ(ErrorOf([&] { item->Save(); }), "no error");
}

TEST_F(InventoryItemTest, ANewItemWhoseTransactionFailsLeavesNeitherItemNorTransaction)
{
    IOrvoInventoryPtr item = ValidItem();
    // The supplier's grouping is not one of the receiving branch.
    item->SetEntityID(SupplierShelf);
    // A grouping is set, so the item passes its own checks and the failure comes from the opening
    // transaction. The item row must then be undone with it, and the object must go back to the ID
    // -1, or the retry below would not be treated as a new item.
    EXPECT_EQ(ErrorOf([&] { item->Save(); }), "Grouping 604 does not belong to the destination account.");
    EXPECT_EQ(item->GetID(), -1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Inventory")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.InventoryTran")).toInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.InventoryTranEntry")).toInt(), 0);

    // Mended, the same object saves as a new item.
    item->SetEntityID(MainShelf);
    item->Save();
    EXPECT_GT(item->GetID(), 0);
    // Exactly one entry exists after the retry, so the refused attempt added nothing to the count.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.InventoryTranEntry")).toInt(), 1);
}

TEST_F(InventoryItemTest, ASecondItemWithTheSameSerialNumberIsRefused)
{
    // Both calls build their own object with the default serial number. The refusal therefore
    // rests on the row already stored and not on any state in the object.
    ValidItem()->Save();
    EXPECT_EQ(ErrorOf([] { ValidItem()->Save(); }), "An inventory item with serial number 'SN-100' already exists.");
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Inventory")).toInt(), 1);
}

TEST_F(InventoryItemTest, TheCarriedLineIsAssociatedOnSave)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Line (LineID, LineNo) values (41, '0215550001')"));
    IOrvoInventoryPtr item = ValidItem();
    // The item has no ID yet, so the line can only be held in the object until the save has
    // created the row to associate it with.
    item->SetLineID(41);
    item->Save();
    // The output variables start with values that differ from the expected ones, so a look-up that
    // leaves them untouched fails the test.
    int line = -1;
    QString number;
    TOrvoInventories().GetLineInfoForInventoryItem(item->GetID(), line, number);
    EXPECT_EQ(line, 41);
    EXPECT_EQ(number, "0215550001");
}

TEST_F(InventoryItemTest, LookUpsGiveMinusOneForWhatIsNotThere)
{
    TOrvoInventories items;
    // Both look-ups answer -1 for something unknown and raise no error, unlike Load, which refuses
    // an ID without a row. Callers must test for -1 before using the result.
    EXPECT_EQ(items.GetInventoryIDfromSerialNo(QStringLiteral("nothing")), -1);
    EXPECT_EQ(items.InventoryAllocatedTo(999), -1);
    IOrvoInventoryPtr item = ValidItem();
    item->Save();
    EXPECT_EQ(items.GetInventoryIDfromSerialNo(QStringLiteral("SN-100")), item->GetID());
    EXPECT_EQ(items.InventoryAllocatedTo(item->GetID()), MainBranch);
}

TEST_F(InventoryItemTest, LoadFromSerialNoLoadsTheItemAndLeavesTheObjectAloneForAnUnknownNumber)
{
    IOrvoInventoryPtr saved = ValidItem();
    saved->Save();
    IOrvoInventoryPtr item = NewItem();
    item->LoadFromSerialNo(QStringLiteral("SN-100"));
    EXPECT_EQ(item->GetID(), saved->GetID());
    // An unknown number raises no error and keeps the item loaded before. A caller that reuses an
    // object has to compare the serial number or ID afterwards to know whether the load found
    // anything.
    item->LoadFromSerialNo(QStringLiteral("unknown"));
    EXPECT_EQ(item->GetID(), saved->GetID());
    EXPECT_EQ(item->GetSerialNo(), "SN-100");
}

TEST_F(InventoryItemTest, LoadingAnIdWithoutARowIsRefused)
{
    IOrvoInventoryPtr item = NewItem();
    // ErrorOf gives "no error" when nothing was thrown. The test asks only that some error is
    // raised and leaves its text open.
    EXPECT_NE(ErrorOf([&] { item->Load(999); }), "no error");
}

TEST_F(InventoryItemTest, WriteOffAndRestoreMarkAndUnmarkTheListedItems)
{
    IOrvoInventoryPtr a = ValidItem(QStringLiteral("A"));
    a->Save();
    IOrvoInventoryPtr b = ValidItem(QStringLiteral("B"));
    b->Save();
    ActWithWriteOffRights();
    TOrvoInventories items;
    // The items are passed as one text of IDs separated by commas, such as "1,2" for the IDs 1 and
    // 2. The caller gives the contact, reason and note; the status 2 expected below is not an
    // argument and is set by the call.
    items.WriteOffInventory(QStringLiteral("%1,%2").arg(a->GetID()).arg(b->GetID()), UserID, 3, QStringLiteral("Lost"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Inventory where WriteOffStatusID = 2 and WriteOffReasonID = 3 "
                                    "and WriteOffNote = 'Lost' and WrittenOffByContactID = 77")).toInt(),
              2);
    // Restoring sets the status back to null for the listed item only. Item b keeps its status, so
    // one row of the two matches.
    items.RestoreWrittenOffInventory(QString::number(a->GetID()), UserID, QStringLiteral("Found"));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Inventory where WriteOffStatusID is null")).toInt(), 1);
    // The list is bound, never part of the statement.
    EXPECT_NE(ErrorOf([&] { items.WriteOffInventory(QStringLiteral("1); delete from dbo.Inventory; --"), UserID, 3, QString()); }),
              "no error");
    // Both rows are still there, so the text after the semicolon was not run as a statement.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Inventory")).toInt(), 2);
}

TEST_F(InventoryItemTest, CopyCarriesTheItemsPropertiesButNotWhereItIs)
{
    IOrvoInventoryPtr item = ValidItem();
    item->SetIMEI(QStringLiteral("356938035643809"));
    item->SetPuk2(QStringLiteral("99"));
    item->SetLineID(8);
    IOrvoInventoryPtr copy = NewItem();
    // The source was never saved, so everything checked below comes from the object's memory and
    // not from a row.
    copy->Copy_(*item);
    EXPECT_EQ(copy->GetSerialNo(), "SN-100");
    EXPECT_EQ(copy->GetIMEI(), "356938035643809");
    EXPECT_EQ(copy->GetPuk2(), "99");
    EXPECT_EQ(copy->GetLineID(), 8);
    EXPECT_EQ(copy->GetEntityID(), MainShelf);
    // Supplier and branch stay unset: a copy is no new delivery.
    copy->SetSerialNo(QStringLiteral("SN-101"));
    EXPECT_EQ(ErrorOf([&] { copy->Save(); }), "A supplier must be selected");
}

} // namespace

namespace {

using namespace inventorytest;

class InventoryIMEITest : public InventoryTest {};

TEST_F(InventoryIMEITest, RowsAreWrittenAsChannelsInTheirOrderWhateverChannelsTheyHadWhenRead)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Inventory (InventoryID, SerialNo) values (1, 'R1')"));
    // The stored channels 2 and 5 leave gaps and do not start at 1, so the renumbering by Save can
    // be seen.
    Db().ExecSQL(QStringLiteral("insert into dbo.InventoryIMEI (id, InventoryID, Channel, IMEI) values (10, 1, 2, 'a'), (11, 1, 5, 'b')"));
    TdmInventoryIMEIs imeis;
    TResultset rows;
    imeis.GetInventoryIMEIs(1, rows);
    // The result is arranged by column first: rows[3][1] is column 3 of the second record. The
    // outer size is thus the 11 columns, and the number of records is the size of any one column.
    ASSERT_EQ(rows.size(), 11);
    ASSERT_EQ(rows[0].size(), 2);
    std::vector<TIMEIrec> recs;
    // Only the ID and the IMEI are carried over, and the channel read is dropped. Save has nothing
    // but the position in the vector to number the rows by.
    for (int r = 0; r < rows[0].size(); ++r)
        recs.push_back({rows[0][r].toInt(), rows[3][r].toString(), QString(), QString()});
    // The ID -1 marks a record that is not stored yet. The blanks around the number are trimmed on
    // the way to the database, as the read-back shows.
    recs.push_back({-1, QStringLiteral(" 356938035643809 "), QStringLiteral("8927"), QString()});
    imeis.Save(1, recs);

    imeis.GetInventoryIMEIs(1, rows);
    ASSERT_EQ(rows[0].size(), 3);
    // Channels 2 and 5 became 1 and 2, and the added record got 3. The first record still has the
    // ID 10, so saving keeps the identity of an existing row.
    EXPECT_EQ(rows[2], (QVariantList{1, 2, 3}));
    EXPECT_EQ(rows[0][0].toInt(), 10);
    EXPECT_EQ(rows[3][0].toString(), "a");
    EXPECT_EQ(rows[3][1].toString(), "b");
    EXPECT_EQ(rows[3][2].toString(), "356938035643809");
    EXPECT_EQ(rows[4][2].toString(), "8927");
}

} // namespace

namespace {

using namespace inventorytest;

// Four items that differ in one respect each: A is plain, B is in transit, C is faulty and at
// another account, and D is written off. Each filter can so be recognised by the letters it
// leaves.
class InventoryListTest : public InventoryTest {
protected:
    void SetUp() override
    {
        // The base class must run first, because the insert needs the database it prepares.
        InventoryTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Inventory (InventoryID, SerialNo, StockID, CurrentCustID, InTransit, faulty, "
                                    "WriteOffStatusID) values (1, 'A', 30, 501, 0, 0, null), (2, 'B', 30, 501, 1, 0, null), "
                                    "(3, 'C', 30, 502, 0, 1, null), (4, 'D', 30, 501, 0, 0, 2)"));
    }
    // Loads the list again with the filters now set on Items and collects the serial numbers in
    // the order of the rows. The comparisons therefore check the sorting as well as the selection.
    QStringList Serials(TOrvoInventories& Items)
    {
        Items.LoadViewDataSet();
        QStringList result;
        db::DataSet& ds = *Items.ViewDataset();
        for (ds.First(); !ds.Eof(); ds.Next())
            result << ds.FieldByName(QStringLiteral("SerialNo")).AsString();
        return result;
    }
};

TEST_F(InventoryListTest, TheListShowsItemsNotWrittenOffUnlessAskedAndFiltersThreeWays)
{
    TOrvoInventories items;
    EXPECT_EQ(Serials(items), (QStringList{"A", "B", "C"}));
    // Yes shows the written-off items alone and does not add them to the others; Both does that.
    // The filters stay set from one call of Serials to the next.
    items.SetWrittenOffStatus(TOrvoYesNoBoth::ynbYes);
    EXPECT_EQ(Serials(items), (QStringList{"D"}));
    EXPECT_EQ(dynamic_cast<db::Query*>(items.ViewDataset())->ParamByName(QStringLiteral("IncludeWrittenOff")).Value(), QVariant(true));
    items.SetWrittenOffStatus(TOrvoYesNoBoth::ynbBoth);
    items.SetInTransit(TOrvoYesNoBoth::ynbNo);
    items.SetAllocatedCustID(MainBranch);
    // B drops out as in transit and C as allocated elsewhere. D stays, because written-off items
    // are included since the step above.
    EXPECT_EQ(Serials(items), (QStringList{"A", "D"}));
    items.SetInTransit(TOrvoYesNoBoth::ynbBoth);
    items.SetAllocatedCustID(-1);
    items.SetFaulty(TOrvoYesNoBoth::ynbYes);
    EXPECT_EQ(Serials(items), (QStringList{"C"}));
    // Both is sent as null, which leaves the filter off.
    EXPECT_TRUE(dynamic_cast<db::Query*>(items.ViewDataset())->ParamByName(QStringLiteral("InTransit")).IsNull());
    EXPECT_EQ(items.GetTrackable(), TOrvoYesNoBoth::ynbBoth);
}

} // namespace

namespace {

// Needs no database, so it runs without the inventory fixture.
TEST(InventoryHistoryItem, ShowsItsMoveInAListRowAndReadsItBack)
{
    TOrvoInventoryHistoryItem item;
    item.SetID(12);
    item.SetDescription(QStringLiteral("IT000012"));
    item.SrcAcctName = QStringLiteral("Device Supply");
    item.DestAcctName = QStringLiteral("Harbour Stock");
    item.Timestamped = rtl::EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
    QTreeWidgetItem row;
    item.AssignTo(row);
    EXPECT_EQ(row.text(0), "IT000012");
    EXPECT_EQ(row.text(1), "Device Supply");
    EXPECT_EQ(row.text(2), "Harbour Stock");
    EXPECT_EQ(row.text(3), "2024/03/05 14:07:09");

    TOrvoInventoryHistoryItem back;
    back.Assign(row);
    EXPECT_EQ(back.GetID(), 12);
    EXPECT_EQ(back.DestAcctName, "Harbour Stock");
    // The text in column 3 ends at whole seconds. The time set above has 0 milliseconds, so the
    // value read back can equal it exactly.
    EXPECT_EQ(back.Timestamped.Value, item.Timestamped.Value);
}

} // namespace

namespace {

TEST(ViewInventoryItemList, KeepsItsItemsInOrderAndRefusesABadIndex)
{
    TOrvoViewInventoryItemList items;
    TOrvoViewInventoryItem* b = items.Add();
    b->SerialNo = QStringLiteral("B");
    // Inserting at 0 pushes the item added first to index 1. Both calls return the new item for
    // the caller to fill in while it is already in the list.
    TOrvoViewInventoryItem* a = items.Insert(0);
    a->ID = 1;
    a->SerialNo = QStringLiteral("A");
    a->Description = QStringLiteral("Handset X");
    a->TimeStamped = 5;
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items[0]->SerialNo, "A");
    EXPECT_EQ(items[1]->SerialNo, "B");
    TOrvoViewInventoryItem copy;
    copy.AssignFrom(*a);
    EXPECT_EQ(copy.ID, 1);
    EXPECT_EQ(copy.Description, "Handset X");
    EXPECT_EQ(copy.SerialNo, "A");
    // AssignFrom copies the ID, description and serial number but not the time: the source holds 5
    // and the copy stays at 0.
    EXPECT_EQ(copy.TimeStamped.Value, 0);
    // With two items the valid indexes are 0 and 1, so 2 is the first one out of bounds. The
    // refused call removes nothing, and the next Delete still finds both items.
    EXPECT_EQ(orvotest::ErrorOf([&] { items.Delete(2); }), "List index out of bounds: 2");
    items.Delete(0);
    EXPECT_EQ(items[0]->SerialNo, "B");
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
}

} // namespace

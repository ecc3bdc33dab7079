// The inventory transaction on a fresh database: a move of two items from one
// stock account to another (header, entries, the items' rows and history),
// the checks with their exact texts, the save joining a transaction its
// caller has open, a failed save that can be tried again, the read-back of
// the entries, and a customer's groupings with their hardware contracts.
#include "inventory_fixture.h"
#include "inventory/items/dm_Inventories.h"
#include "inventory/items/un_OrvoInventory.h"
#include "inventory/transactions/dm_InventoryTrans.h"
#include "inventory/transactions/un_OrvoInventoryTran.h"
#include "inventory/transactions/un_OrvoInventoryTranEntry.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

// Must match the DescID 7 that SetUp inserts; one test also repeats it as a literal in its SQL.
constexpr int TransferReason = 7;

class InventoryTranTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.InventoryTranEntryDesc (DescID, Description) values (7, 'Branch transfer')"));
        // Each item arrives by a delivery transaction with one entry. The counts below therefore
        // start at two transactions and two entries before a test saves anything.
        First = NewStockItem(QStringLiteral("SN-1"));
        Second = NewStockItem(QStringLiteral("SN-2"));
    }
    // An item delivered to the main branch's shelf.
    static int NewStockItem(const QString& Serial) { return NewHandset(Serial); }
    // A new transaction has the ID -1 until its first successful Save.
    static IOrvoInventoryTranPtr NewTran() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventoryTran>(); }
    // Both items from the main branch to the second branch's shelf, the second in transit.
    IOrvoInventoryTranPtr TransferBoth()
    {
        // The transaction is handed back unsaved, so that a test can still change an entry or set
        // a number before it calls Save.
        IOrvoInventoryTranPtr tran = NewTran();
        tran->SetSrcCustID(MainBranch);
        tran->SetDestCustID(SecondBranch);
        // The order fixes the positions the tests rely on: GetEntries()[0] is the first item and
        // GetEntries()[1] the second, the one in transit.
        for (const int id : {First, Second}) {
            IInventoryTranItemEntryPtr entry = tran->AddEntry();
            entry->SetInventoryID(id);
            entry->setReasonID(TransferReason);
            entry->setDestGroupingID(SecondShelf);
            entry->setInTransit(id == Second);
        }
        return tran;
    }
    // The text is pasted behind "dbo.", so a caller may add a condition to the table name, as in
    // "Inventory where InTransit = 1".
    int Count(const QString& Table) { return Scalar(QStringLiteral("select count(*) from dbo.%1").arg(Table)).toInt(); }

    int First = -1;
    int Second = -1;
};

TEST_F(InventoryTranTest, MovingTwoItemsWritesTheHeaderTheEntriesAndWhereEachItemIsNow)
{
    IOrvoInventoryTranPtr tran = TransferBoth();
    tran->Save();
    ASSERT_GT(tran->GetID(), 0);
    EXPECT_FALSE(tran->GetTransactionNo().isEmpty());
    // Save writes the new keys back into the entries the caller holds, so they can be used without
    // loading the transaction again.
    for (const IInventoryTranItemEntryPtr& entry : tran->GetEntries())
        EXPECT_GT(entry->GetInvTranEntryID(), 0);

    auto header = Open(QStringLiteral("select SrcCustID, DestCustID, contactID, TransactionNo, Timestamped from dbo.InventoryTran "
                                      "where InvTranID = %1")
                           .arg(tran->GetID()));
    EXPECT_EQ(header->Fields(0).AsInteger(), MainBranch);
    EXPECT_EQ(header->Fields(1).AsInteger(), SecondBranch);
    // No user was set on the transaction; the save enters the current one.
    EXPECT_EQ(header->Fields(2).AsInteger(), UserID);
    EXPECT_EQ(header->Fields(3).AsString(), tran->GetTransactionNo());
    EXPECT_FALSE(header->Fields(4).IsNull());
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.InventoryTranEntry where InvTranID = %1 and DescID = 7 and EntityID = 603")
                         .arg(tran->GetID()))
                  .toInt(),
              2);

    // The fresh database holds just the two items, so the query needs no condition. The in-transit
    // flag must follow each entry: set for the second item, clear for the first.
    auto items = Open(QStringLiteral("select InventoryID, CurrentCustID, EntityID, InTransit from dbo.Inventory order by InventoryID"));
    for (; !items->Eof(); items->Next()) {
        EXPECT_EQ(items->Fields(1).AsInteger(), SecondBranch);
        EXPECT_EQ(items->Fields(2).AsInteger(), SecondShelf);
        EXPECT_EQ(items->Fields(3).AsBoolean(), items->Fields(0).AsInteger() == Second);
    }

    TOrvoInventoryHistoryList history;
    TOrvoInventories().GetInventoryHistory(Second, history);
    // The delivery comes first and this move second, so the destination of row 0 is the source of
    // row 1.
    ASSERT_EQ(history.Count(), 2);
    EXPECT_EQ(history.Item(0)->DestAcctName, "Harbour Stock");
    EXPECT_EQ(history.Item(1)->SrcAcctName, "Harbour Stock");
    EXPECT_EQ(history.Item(1)->DestAcctName, "Harbour Spares");
    EXPECT_EQ(history.Item(1)->GetID(), tran->GetID());
}

TEST_F(InventoryTranTest, ALoadedTransactionReadsBackItsHeaderAndEntries)
{
    IOrvoInventoryTranPtr saved = TransferBoth();
    saved->Save();
    // A second object is loaded, so the values compared come from the database and not from what
    // the first one still holds in memory.
    IOrvoInventoryTranPtr tran = NewTran();
    tran->Load(saved->GetID());
    EXPECT_EQ(tran->GetSrcCustID(), MainBranch);
    EXPECT_EQ(tran->GetDestCustID(), SecondBranch);
    EXPECT_EQ(tran->GetUserID(), UserID);
    EXPECT_EQ(tran->GetTransactionNo(), saved->GetTransactionNo());
    EXPECT_EQ(tran->GetTimestamped().Value, TestNow().Value);
    ASSERT_EQ(tran->GetEntries().size(), 2u);
    const IInventoryTranItemEntryPtr& second = tran->GetEntries()[1];
    EXPECT_EQ(second->GetInventoryID(), Second);
    EXPECT_EQ(second->getSerialNo(), "SN-2");
    EXPECT_EQ(second->getAccount(), "Harbour Spares");
    EXPECT_EQ(second->getReasonID(), TransferReason);
    EXPECT_EQ(second->getReason(), "Branch transfer");
    EXPECT_EQ(second->getStockDescr(), "Handset X");
    EXPECT_EQ(second->getDestGroupingID(), SecondShelf);
    EXPECT_EQ(second->getDestGrouping(), "Spares shelf");
    EXPECT_TRUE(second->getInTransit());
    // A null contract in the table reads back as -1, the value that stands for "none" throughout
    // these records.
    EXPECT_EQ(second->GetHardwareContractID(), -1);
}

// Saving a loaded transaction updates its entries. The entry count stays at 4, two from the
// deliveries and two from the move, where inserting again would give 6. The flag is cleared in two
// places, on the entry and on the item.
TEST_F(InventoryTranTest, ReceivingAStoredEntryClearsInTransitOnTheEntryAndTheItem)
{
    IOrvoInventoryTranPtr saved = TransferBoth();
    saved->Save();
    IOrvoInventoryTranPtr tran = NewTran();
    tran->Load(saved->GetID());
    tran->GetEntries()[1]->setInTransit(false);
    tran->Save();
    EXPECT_EQ(Count(QStringLiteral("InventoryTranEntry where InTransit = 1")), 0);
    EXPECT_EQ(Count(QStringLiteral("Inventory where InTransit = 1")), 0);
    EXPECT_EQ(Count(QStringLiteral("InventoryTranEntry")), 4);
}

// One fault is mended at a time, so each text shows which check comes next: destination, source,
// then entries. The final count shows that none of the three attempts left a header behind.
TEST_F(InventoryTranTest, TheChecksRefuseInTheirOrderBeforeAnythingIsWritten)
{
    IOrvoInventoryTranPtr tran = NewTran();
    EXPECT_EQ(ErrorOf([&] { tran->Save(); }), "Please specify a destination account.");
    tran->SetDestCustID(SecondBranch);
    EXPECT_EQ(ErrorOf([&] { tran->Save(); }), "Please specify a source account.");
    tran->SetSrcCustID(MainBranch);
    EXPECT_EQ(ErrorOf([&] { tran->Save(); }),
              "You are not allowed to save an empty Transaction! Please specify at least one Inventory item.");
    EXPECT_EQ(Count(QStringLiteral("InventoryTran")), 2);   // the two deliveries
}

TEST_F(InventoryTranTest, ANumberTheCallerFetchedIsKept)
{
    // The number is fetched ahead of the save, as a form does that shows it at once. Save must
    // take it over and not draw another.
    const QString number = TOrvoInventoryTrans().GetNewTransactionNo();
    IOrvoInventoryTranPtr tran = TransferBoth();
    tran->SetTransactionNo(number);
    tran->Save();
    EXPECT_EQ(tran->GetTransactionNo(), number);
    EXPECT_EQ(Scalar(QStringLiteral("select TransactionNo from dbo.InventoryTran where InvTranID = %1").arg(tran->GetID())).toString(),
              number);
    // Every call hands out another number.
    EXPECT_NE(TOrvoInventoryTrans().GetNewTransactionNo(), TOrvoInventoryTrans().GetNewTransactionNo());
}

TEST_F(InventoryTranTest, TheSaveJoinsATransactionTheCallerHasOpen)
{
    Db().StartTransaction();
    IOrvoInventoryTranPtr tran = TransferBoth();
    tran->Save();
    // The transaction is still open after Save, so the save did not commit what its caller began.
    // The rollback then takes back the header and the moves of both items, while the two
    // deliveries, made before it, remain.
    EXPECT_TRUE(Db().InTransaction());
    Db().Rollback();
    EXPECT_EQ(Count(QStringLiteral("InventoryTran")), 2);
    EXPECT_EQ(Count(QStringLiteral("Inventory where CurrentCustID = 502")), 0);
}

TEST_F(InventoryTranTest, AFailedSaveLeavesNothingAndCanBeTriedAgain)
{
    IOrvoInventoryTranPtr tran = TransferBoth();
    // The main branch's grouping is not the second branch's: the second entry is refused.
    tran->GetEntries()[1]->setDestGroupingID(MainReturns);
    EXPECT_EQ(ErrorOf([&] { tran->Save(); }), "Grouping 602 does not belong to the destination account.");
    // The first entry was good and the second was refused. The IDs of the header and of the first
    // entry must both be back at -1, or the next Save would take them for stored rows and update
    // what does not exist.
    EXPECT_EQ(tran->GetID(), -1);
    EXPECT_EQ(tran->GetEntries()[0]->GetInvTranEntryID(), -1);
    EXPECT_EQ(Count(QStringLiteral("InventoryTran")), 2);
    EXPECT_EQ(Count(QStringLiteral("Inventory where CurrentCustID = 502")), 0);

    tran->GetEntries()[1]->setDestGroupingID(SecondShelf);
    tran->Save();
    EXPECT_GT(tran->GetID(), 0);
    EXPECT_EQ(tran->GetSrcCustID(), MainBranch);
    // Two entries under the new ID show that the retry stored both items, the one accepted in the
    // first attempt included.
    EXPECT_EQ(Count(QStringLiteral("InventoryTranEntry where InvTranID = ") + QString::number(tran->GetID())), 2);
}

TEST_F(InventoryTranTest, ANewEntryWithoutAGroupingIsStoredWithANullGrouping)
{
    IOrvoInventoryTranPtr tran = TransferBoth();
    // In the record -1 means no grouping. It must reach the entry and the item as NULL, because no
    // grouping has that ID.
    tran->GetEntries()[0]->setDestGroupingID(-1);
    tran->Save();
    EXPECT_TRUE(Scalar(QStringLiteral("select EntityID from dbo.InventoryTranEntry where InvTranEntryID = %1")
                           .arg(tran->GetEntries()[0]->GetInvTranEntryID()))
                    .isNull());
    EXPECT_TRUE(Scalar(QStringLiteral("select EntityID from dbo.Inventory where InventoryID = %1").arg(First)).isNull());
}

TEST_F(InventoryTranTest, AnEntryIsSearchedByItsItem)
{
    // The entry's general ID is the inventory item's, not the key of its row, which is still -1
    // here. That is what lets a list of entries be searched by item. A new entry also starts with
    // the current time as its lease date.
    TInventoryTranItemEntry entry;
    entry.setId(12);
    EXPECT_EQ(entry.GetInventoryID(), 12);
    EXPECT_EQ(entry.getContractLeaseActiveDate().Value, TestNow().Value);
    EXPECT_EQ(entry.GetInvTranEntryID(), -1);
    EXPECT_EQ(entry.getReasonID(), -1);
    EXPECT_EQ(entry.getDestGroupingID(), -1);
}

TEST_F(InventoryTranTest, TheTransferCheckIsEmptyForAllowedAccountsAndNamesWhatIsWrong)
{
    TOrvoInventoryTrans trans;
    // An empty text means the move is allowed; otherwise the text says what is wrong.
    EXPECT_EQ(trans.CheckValidInvTrans(MainBranch, SecondBranch, UserID), "");
    EXPECT_EQ(trans.CheckValidInvTrans(MainBranch, 999, UserID), "Account 999 does not exist.");
}

TEST_F(InventoryTranTest, ACustomersGroupingsComeWithTheirContractsOrNotSet)
{
    // The customer already has the grouping "Site" without a contract. The added one has contract
    // 90, so the list shows both kinds, the new grouping first.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerEntity (ID, CustID, Description) values (606, 504, 'Branch office')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, EntityID) values (90, 504, 606)"));
    TOrvoInventoryTrans trans;
    TCustEntityAndContractList list;
    trans.GetHardwareContractsForCust(Customer, list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->GetEntity()->getId(), 606);
    EXPECT_EQ(list[0]->GetContract()->getId(), 90);
    EXPECT_EQ(list[1]->GetEntity()->getDescription(), "Site");
    // A grouping without a contract still gets a contract object, with the ID -1 and "<not set>"
    // as its text, so a caller need not test for null.
    EXPECT_EQ(list[1]->GetContract()->getId(), -1);
    EXPECT_EQ(list[1]->GetContract()->getDescription(), "<not set>");
    // The list still holds two pairs from the call before; a customer ID of 0 must empty it and
    // not leave them standing.
    trans.GetHardwareContractsForCust(0, list);
    EXPECT_TRUE(list.empty());
}

} // namespace

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

class InventoryTranEntryTest : public InventoryTest {};

TEST_F(InventoryTranEntryTest, AStoredEntryReadsBackAndNeedsAGroupingOrAContract)
{
    // The rows are inserted directly, so the entry can lack both grouping and contract, the state
    // that Validate has to refuse.
    Db().ExecSQL(QStringLiteral("insert into dbo.Inventory (InventoryID, SerialNo, StockID) values (1, 'S1', 30)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.InventoryTran (InvTranID, TransactionNo, SrcCustID, DestCustID) values (5, 'T5', 503, 501)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.InventoryTranEntry (InvTranEntryID, InvTranID, InventoryID, DescID, EntityID) "
                                "values (9, 5, 1, 4, null)"));
    TOrvoInventoryTranEntry entry;
    entry.Load(9);
    EXPECT_EQ(entry.GetInvTranID(), 5);
    EXPECT_EQ(entry.GetInventoryID(), 1);
    EXPECT_EQ(entry.GetSerialNo(), "S1");
    EXPECT_EQ(entry.GetDescID(), 4);
    EXPECT_EQ(entry.GetReason(), "New stock from supplier");
    EXPECT_EQ(entry.GetStockDescr(), "Handset X");
    EXPECT_EQ(entry.GetDestEntityID(), -1);
    EXPECT_EQ(ErrorOf([&] { entry.Validate(); }), "\"Grouping\" must be selected.");
    // Either of the two is enough: first the contract alone, then, with the contract back at -1,
    // the grouping alone. ErrorOf answers "no error" when nothing was thrown.
    entry.SetHardwareContractID(90);
    EXPECT_EQ(ErrorOf([&] { entry.Validate(); }), "no error");
    entry.SetHardwareContractID(-1);
    entry.SetDestEntityID(MainShelf);
    EXPECT_EQ(ErrorOf([&] { entry.Validate(); }), "no error");
}

} // namespace

namespace {

using namespace inventorytest;

class InventoryTranEntryFactoryTest : public InventoryTest {};

TEST_F(InventoryTranEntryFactoryTest, TheFactoryMakesANewEntryByItsInterfaceID)
{
    // The ID is written out once more, so that a change to the interface's own constant is noticed
    // here.
    EXPECT_EQ(IOrvoInventoryTranEntry::IID, QUuid(QStringLiteral("{63DF1C67-320D-4BD2-995C-D826A3DF4D87}")));
    // The factory hands the object back as the general persistent type; the casts below show that
    // it is the entry's interface and its concrete class.
    const IOrvoPersistentObjectPtr made =
        TOrvoDomainObjectFactory::GetInstance().CreatePersistentObject(IOrvoInventoryTranEntry::IID);
    const auto entry = std::dynamic_pointer_cast<IOrvoInventoryTranEntry>(made);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetID(), -1);
    EXPECT_NE(dynamic_cast<TOrvoInventoryTranEntry*>(entry.get()), nullptr);
}

} // namespace

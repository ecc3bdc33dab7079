// The entries' grid-editing route on a fresh database: rows appended to the
// entries view of a stored transaction with their placeholders, the reason
// following its text, the checks with their exact texts, a store that writes
// every row or none, and what was stored read back through the entry record
// and the transaction's window.
#include "inventory_fixture.h"
#include "inventory/transactions/dm_InventoryTrans.h"
#include "inventory/transactions/un_OrvoInventoryTran.h"
#include "inventory/transactions/un_OrvoInventoryTranEntry.h"
#include "inventory/transfers/fm_InventoryTran.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QTreeWidget>

namespace entryroute {
namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

// Must equal the DescID of the 'Branch transfer' row that SetUp inserts with a literal 7; the
// tests look the reason up both by this ID and by that text.
constexpr int TransferReason = 7;
constexpr int Router = 31;           // an allocatable stock type
// SetUp stores this contract for account 502 and grouping 603, the second branch and its shelf, so
// it fits the destination of the transaction under test.
constexpr int SpareContract = 901;   // a hardware contract of the second branch

const QString NonTransactionEntries = "Attempt to add non-transaction entries to a transaction failed.";
const QString ReasonRequired = "Reason must be selected";
const QString HardwareContractRequired = "Allocatable Inventory item MUST be assigned to a hardware contract";
const QString DestGroupingRequired = "Dest grouping MUST be selected";

// Derives from the collection item but not from the entry record, so a collection holding one must
// be refused as a whole.
class OtherItem : public TOrvoCollectionItem {};

// A DescID of -1 means no reason chosen: the row then shows an empty DescID and Description.
// Allocatable decides whether the contract cell starts as "<required>" or "<N/A>".
std::shared_ptr<TOrvoInventoryTranEntryRec> Rec(int InventoryID, int DescID, bool Allocatable = false)
{
    auto r = std::make_shared<TOrvoInventoryTranEntryRec>();
    r->InventoryID = InventoryID;
    r->DescID = DescID;
    r->Allocatable = Allocatable;
    return r;
}

class InventoryTranEntryRouteTest : public InventoryWindowTest {
protected:
    void SetUp() override
    {
        InventoryWindowTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.InventoryTranEntryDesc (DescID, Description) values (7, 'Branch transfer')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Stock (stockID, description, GroupID, Allocatable) values (31, 'Router Y', 2, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, EntityID) values (901, 502, 603)"));
        First = NewHandset(QStringLiteral("SN-1"));
        Second = NewHandset(QStringLiteral("SN-2"));
        Routed = NewHandset(QStringLiteral("RT-1"));
        // NewHandset gives the item the handset's stock type, so its row is switched to type 31,
        // which is allocatable. The contract check and the "Router Y" read-back depend on this.
        Db().ExecSQL(QStringLiteral("update dbo.Inventory set StockID = 31 where InventoryID = %1").arg(Routed));
        // A stored move of the first item to the second branch, through the record.
        auto tran = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventoryTran>();
        tran->SetSrcCustID(MainBranch);
        tran->SetDestCustID(SecondBranch);
        IInventoryTranItemEntryPtr entry = tran->AddEntry();
        entry->SetInventoryID(First);
        entry->setReasonID(TransferReason);
        entry->setDestGroupingID(SecondShelf);
        tran->Save();
        Tran = tran->GetID();
        // From here the view belongs to a transaction with one stored row, the first item's, which
        // is why the tests count from 1.
        Entries.SetInventoryTranID(Tran);
    }
    db::DataSet& View() { return *Entries.ViewDataset(); }
    // Goes to the view row of the item, as a grid's click does.
    void GoTo(int InventoryID) { ASSERT_TRUE(View().Locate(QStringLiteral("InventoryID"), InventoryID)); }
    // Moves the current row to the item and leaves it there, so a test that cares about the
    // position must call GoTo afterwards. Post changes the view's row; the database stays as it
    // was until SaveNewEntries.
    void SetCell(int InventoryID, const QString& Field, const QVariant& Value)
    {
        GoTo(InventoryID);
        View().Edit();
        if (Value.isNull())
            View().FieldByName(Field).Clear();
        else
            View().FieldByName(Field).SetValue(Value);
        View().Post();
    }
    QString Cell(int InventoryID, const QString& Field)
    {
        GoTo(InventoryID);
        return View().FieldByName(Field).AsString();
    }
    // Counts in the table and not in the view, so rows that are appended but not yet saved do not
    // show here.
    int StoredEntries() { return Scalar(QStringLiteral("select count(*) from dbo.InventoryTranEntry where InvTranID = %1").arg(Tran)).toInt(); }
    int At(int Item) { return Scalar(QStringLiteral("select CurrentCustID from dbo.Inventory where InventoryID = %1").arg(Item)).toInt(); }
    // The second handset and the router on the route, as the grid then fills them in.
    void AddBothAndFillThemIn()
    {
        Entries.NewEntries({Rec(Second, TransferReason), Rec(Routed, TransferReason, true)});
        SetCell(Second, "EntityID", SecondShelf);
        SetCell(Routed, "EntityID", SecondShelf);
        SetCell(Routed, "HardwareContractID", SpareContract);
    }

    TOrvoInventoryTranEntries Entries;
    int First = -1;
    int Second = -1;
    int Routed = -1;
    int Tran = -1;
};

// The two records differ in what they bring: the handset has a reason ID and gets its text, the
// router has -1 and gets neither. Neither has a grouping yet, so both show "<required>" there.
TEST_F(InventoryTranEntryRouteTest, NewEntriesAppendRowsWithTheirPlaceholdersAfterTheStoredOnesAndWriteNothing)
{
    Entries.NewEntries({Rec(Second, TransferReason), Rec(Routed, -1, true)});
    ASSERT_EQ(View().RecordCount(), 3);
    EXPECT_EQ(Cell(First, "SerialNo"), "SN-1");
    EXPECT_EQ(Cell(First, "DestHardwareContract"), "");

    const struct {
        int Item;
        const char* DescID;
        const char* Description;
        const char* Contract;
        const char* Serial;
        const char* Allocatable;
    } rows[] = {{Second, "7", "Branch transfer", "<N/A>", "SN-2", "False"}, {Routed, "", "", "<required>", "RT-1", "True"}};
    for (const auto& r : rows) {
        EXPECT_EQ(Cell(r.Item, "InvTranID"), QString::number(Tran)) << r.Serial;
        EXPECT_EQ(Cell(r.Item, "DescID"), r.DescID) << r.Serial;
        EXPECT_EQ(Cell(r.Item, "Description"), r.Description) << r.Serial;
        EXPECT_EQ(Cell(r.Item, "DestHardwareContract"), r.Contract) << r.Serial;
        EXPECT_EQ(Cell(r.Item, "EntityDescription"), "<required>") << r.Serial;
        EXPECT_EQ(Cell(r.Item, "SerialNo"), r.Serial);
        EXPECT_EQ(Cell(r.Item, "Allocatable"), r.Allocatable) << r.Serial;
        // The entry's key stays empty until the row is stored; the test of a valid save checks
        // that it is then filled in.
        EXPECT_EQ(Cell(r.Item, "InvTranEntryID"), "") << r.Serial;
    }
    EXPECT_EQ(StoredEntries(), 1);
    EXPECT_EQ(At(Second), MainBranch);
}

// The foreign item stands before and after a good record, and a null pointer counts as foreign
// too. A row count still at 1 in the later positions shows that the good record ahead of it left
// nothing behind.
TEST_F(InventoryTranEntryRouteTest, ACollectionWithAnyOtherItemIsRefusedAndAddsNoRow)
{
    const std::vector<std::pair<const char*, TOrvoCollection>> cases{
        {"other first", {std::make_shared<OtherItem>(), Rec(Second, TransferReason)}},
        {"other later", {Rec(Second, TransferReason), std::make_shared<OtherItem>()}},
        {"empty slot", {Rec(Second, TransferReason), nullptr}},
    };
    Entries.LoadViewDataSet();
    for (const auto& [name, collection] : cases) {
        EXPECT_EQ(ErrorOf([&] { Entries.NewEntries(collection); }), NonTransactionEntries) << name;
        EXPECT_EQ(View().RecordCount(), 1) << name;
    }
    // An empty collection holds nothing foreign, so it passes without an error and without a row.
    EXPECT_NO_THROW(Entries.NewEntries({}));
    EXPECT_EQ(View().RecordCount(), 1);
}

// Item 9999 and reason 8888 do not exist. The first call has a good record ahead of the bad one,
// and its row must be gone as well.
TEST_F(InventoryTranEntryRouteTest, AnItemThatCannotBeReadLeavesNoneOfTheCollectionsRows)
{
    EXPECT_FALSE(ErrorOf([&] { Entries.NewEntries({Rec(Second, TransferReason), Rec(9999, TransferReason)}); }).isEmpty());
    EXPECT_EQ(View().RecordCount(), 1);
    EXPECT_FALSE(ErrorOf([&] { Entries.NewEntry(*Rec(Second, 8888)); }).isEmpty());
    EXPECT_EQ(View().RecordCount(), 1);
    EXPECT_EQ(Entries.ValidateNewEntries(), "");
}

TEST_F(InventoryTranEntryRouteTest, TheFirstRowThatMayNotBeStoredGivesItsTextAndTheCurrentRowStays)
{
    struct Case {
        const char* Name;
        std::function<void()> Change;
        QString Expected;
    };
    // Each change starts from two rows that may be stored. An allocatable item is judged by its
    // contract and a plain one by its grouping, whatever the other cell holds. In the last case
    // both rows fail, and the handset's text wins because its row was added first.
    const std::vector<Case> cases{
        {"all filled in", [] {}, ""},
        {"reason text cleared", [&] { SetCell(Second, "Description", QString()); }, ReasonRequired},
        {"a reason no one has", [&] { SetCell(Second, "Description", "Nonsense"); }, ReasonRequired},
        {"a cleared reason ID follows its text again", [&] { SetCell(Routed, "DescID", QVariant()); }, ""},
        {"allocatable without contract", [&] { SetCell(Routed, "HardwareContractID", QVariant()); }, HardwareContractRequired},
        {"allocatable needs no grouping", [&] { SetCell(Routed, "EntityID", QVariant()); }, ""},
        {"plain item without grouping", [&] { SetCell(Second, "EntityID", QVariant()); }, DestGroupingRequired},
        {"plain item with a contract still needs a grouping",
         [&] { SetCell(Second, "EntityID", QVariant()); SetCell(Second, "HardwareContractID", SpareContract); }, DestGroupingRequired},
        {"rows in order: the handset before the router",
         [&] { SetCell(Routed, "HardwareContractID", QVariant()); SetCell(Second, "EntityID", QVariant()); }, DestGroupingRequired},
    };
    for (const Case& c : cases) {
        // Closing the view drops the rows and edits of the case before; without it the handset and
        // the router would pile up from case to case.
        View().Close();
        AddBothAndFillThemIn();
        c.Change();
        GoTo(Second);
        // Taken after the change, because SetCell moves the current row. The check walks the rows
        // and has to come back to this one.
        const int here = View().RecNo();
        EXPECT_EQ(Entries.ValidateNewEntries(), c.Expected) << c.Name;
        EXPECT_EQ(View().RecNo(), here) << c.Name;
    }
}

TEST_F(InventoryTranEntryRouteTest, EditingAReasonsTextLooksItsIDUp)
{
    Entries.NewEntries({Rec(Second, -1)});
    EXPECT_EQ(Cell(Second, "DescID"), "");
    SetCell(Second, "Description", "Branch transfer");
    EXPECT_EQ(Cell(Second, "DescID"), "7");
}

TEST_F(InventoryTranEntryRouteTest, EntriesThatMayNotBeStoredAreRefusedWithTheirTextAndWriteNothing)
{
    AddBothAndFillThemIn();
    SetCell(Routed, "HardwareContractID", QVariant());
    EXPECT_EQ(ErrorOf([&] { Entries.SaveNewEntries(); }), HardwareContractRequired);
    EXPECT_EQ(StoredEntries(), 1);
    EXPECT_EQ(At(Second), MainBranch);
    EXPECT_EQ(At(Routed), MainBranch);

    // With the contract restored, the cleared reason is the one fault left, so the second refusal
    // can come from nothing else.
    SetCell(Routed, "HardwareContractID", SpareContract);
    SetCell(Second, "Description", QString());
    EXPECT_EQ(ErrorOf([&] { Entries.SaveNewEntries(); }), ReasonRequired);
    EXPECT_EQ(StoredEntries(), 1);
}

TEST_F(InventoryTranEntryRouteTest, ValidEntriesAreStoredMoveTheirItemsAndReadBackThroughTheRecordAndTheWindow)
{
    AddBothAndFillThemIn();
    Entries.SaveNewEntries();
    ASSERT_EQ(StoredEntries(), 3);
    auto rows = Open(QStringLiteral("select InventoryID, DescID, EntityID, HardwareContractID, InTransit, Faulty, CtrLeaseActiveDT, InvTranEntryID "
                                    "from dbo.InventoryTranEntry where InvTranID = %1 and InventoryID in (%2, %3) order by InventoryID")
                         .arg(Tran)
                         .arg(Second)
                         .arg(Routed));
    std::map<int, int> entryOf;
    for (; !rows->Eof(); rows->Next()) {
        const int item = rows->Fields(0).AsInteger();
        EXPECT_EQ(rows->Fields(1).AsInteger(), TransferReason);
        EXPECT_EQ(rows->Fields(2).AsInteger(), SecondShelf);
        // Compares both ways at once: the handset's contract must be null and the router's must
        // not be.
        EXPECT_EQ(rows->Fields(3).IsNull(), item == Second);
        EXPECT_FALSE(rows->Fields(4).AsBoolean());
        EXPECT_FALSE(rows->Fields(5).AsBoolean());
        // The test never sets a lease date, so the store itself must have filled in the current
        // time, here the fixed test clock.
        EXPECT_EQ(rows->Fields(6).AsDateTime().Value, TestNow().Value);
        entryOf[item] = rows->Fields(7).AsInteger();
        EXPECT_EQ(Cell(item, "InvTranEntryID"), QString::number(entryOf[item]));
    }
    ASSERT_EQ(entryOf.size(), 2u);
    EXPECT_EQ(At(Second), SecondBranch);
    EXPECT_EQ(At(Routed), SecondBranch);
    EXPECT_FALSE(View().UpdatesPending());
    // Nothing is left to store a second time.
    Entries.SaveNewEntries();
    EXPECT_EQ(StoredEntries(), 3);

    auto stored = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventoryTranEntry>();
    stored->Load(entryOf[Routed]);
    EXPECT_EQ(stored->GetInvTranID(), Tran);
    EXPECT_EQ(stored->GetSerialNo(), "RT-1");
    EXPECT_EQ(stored->GetDescID(), TransferReason);
    EXPECT_EQ(stored->GetReason(), "Branch transfer");
    EXPECT_EQ(stored->GetDestEntityID(), SecondShelf);
    EXPECT_EQ(stored->GetHardwareContractID(), SpareContract);
    EXPECT_TRUE(stored->GetIsAllocatable());
    EXPECT_EQ(stored->GetStockDescr(), "Router Y");

    uitest::ModalResponder modal;
    // The expectation is set before the window opens, since the modal window holds the call until
    // it is closed. The handler therefore ends with reject. The rows must come in the order they
    // were stored: the first item, then the two new ones.
    modal.ExpectDialog<TfmInventoryTran>([](TfmInventoryTran& F) {
        QStringList serials;
        for (int r = 0; r < F.elXtItems->topLevelItemCount(); ++r)
            serials << F.elXtItems->topLevelItem(r)->text(TfmInventoryTran::colSerialNo);
        EXPECT_EQ(serials, QStringList({"SN-1", "SN-2", "RT-1"}));
        EXPECT_EQ(F.elXtItems->topLevelItem(2)->text(TfmInventoryTran::colReason), "Branch transfer");
        F.reject();
    });
    OpenInventoryTransaction(Tran);
}

// The wrong grouping passes the entries' own checks, because the router has its contract, and is
// refused by the server. The handset's row is a good one, yet it may not stay stored either.
TEST_F(InventoryTranEntryRouteTest, AStoreTheServerRefusesWritesNoRowAndTheSameRowsStoreOnceCorrected)
{
    AddBothAndFillThemIn();
    // The main branch's shelf is not a grouping of the destination.
    SetCell(Routed, "EntityID", MainShelf);
    EXPECT_EQ(ErrorOf([&] { Entries.SaveNewEntries(); }), "Grouping 601 does not belong to the destination account.");
    EXPECT_EQ(StoredEntries(), 1);
    EXPECT_EQ(At(Second), MainBranch);
    // The rows are still pending after the refusal, so correcting one cell is enough and they need
    // not be added again.
    EXPECT_TRUE(View().UpdatesPending());

    SetCell(Routed, "EntityID", SecondShelf);
    Entries.SaveNewEntries();
    EXPECT_EQ(StoredEntries(), 3);
    // Two entries are expected: the delivery that brought the handset in and the move just stored.
    // A third would mean that the refused attempt had left one behind.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.InventoryTranEntry where InventoryID = %1").arg(Second)).toInt(), 2);
}

} // namespace
} // namespace entryroute

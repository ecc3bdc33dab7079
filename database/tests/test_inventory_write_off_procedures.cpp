// Writing items off, restoring them and moving them, as the engine guards
// them: the rights and the acting user are the session's, each item changes
// only from the state and the account its caller saw, and a written-off item
// moves only for a holder of the right to move written-off items. Two
// processes racing a write-off against a transfer of the same 300 items on
// one database file leave every item in exactly one state.
#include "testing/FreshDatabase.h"
#include "dbengine/EmbeddedDriver.h"
#include "dbengine/EngineApi.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The four contacts get their rights through the groups filled in AddStockAndPeople: 77 holds 132,
// 78 holds 219, 220, 238 and 132, 79 holds 219 alone, and 80 holds 442 and 132. The expected
// refusals follow from exactly this spread, so a changed group link changes which message a test
// must get.
constexpr int Stores = 77;      // moves items (a new transaction's right); holds no write-off right
constexpr int Auditor = 78;     // writes off and restores
constexpr int Clerk = 79;       // holds the list's right only
constexpr int Mover = 80;       // may move written-off items
// The SQL and the expected strings spell 501 out as well, so a new value here has to be carried
// over to them.
constexpr int Source = 501;
constexpr int Destination = 502;

// What both fixtures put into a database: two stock accounts of one office,
// the people and their rights, and Items handsets at the source, each with
// its opening move so that it counts as placed there.
void AddStockAndPeople(db::Connection& Db, int Items)
{
    // The statements run in this order, so a row stands before the rows that name it. The
    // permissions use "insert or ignore", which lets a row that already has one of these ids
    // stand. The last statement is the opening transaction 1, to which the item loop attaches its
    // entries.
    const char* const setup[] = {
        "insert into dbo.office (officeID, description, RegionalStockAccountCustID) values (3, 'Harbour', 501)",
        "insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID) values (501, 'Alpha Stock', 'A1', 3), "
        "(502, 'Main Stock', 'M1', 3), (503, 'Supplier', 'S1', 3)",
        "insert into dbo.customerLinkCustType (custID, custTypeID) values (501, 5), (502, 5)",
        "insert into dbo.CustomerEntity (ID, CustID, Description) values (61, 501, 'Shelf'), (62, 502, 'Bin')",
        "insert into dbo.Stock (stockID, description) values (30, 'Handset X')",
        "insert into dbo.CustContact (contactID, OfficeID, FirstName, LastName) values (77, 3, 'Sam', 'Stores'), "
        "(78, 3, 'Ada', 'Auditor'), (79, 3, 'Cy', 'Clerk'), (80, 3, 'Mo', 'Mover')",
        "insert or ignore into dbo.ViewPermission (ViewPermissionID, Description) values (219, 'Write Off'), "
        "(220, 'secaWriteOff'), (238, 'secaRestoreWrittenOff'), (442, 'secaAllowMoveWrittenOff'), (132, 'New transaction')",
        "insert into dbo.GroupContactControl (GroupID, Description) values (21, 'Write-off'), (22, 'List only'), (23, 'Movers'), "
        "(24, 'Stock room')",
        "insert into dbo.GroupContactControlContact (GroupID, ContactID) values (21, 78), (22, 79), (23, 80), (24, 77), (24, 78), (24, 80)",
        "insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (21, 219), (21, 220), (21, 238), (22, 219), (23, 442), "
        "(24, 132)",
        "insert into dbo.InventoryTran (InvTranID, TransactionNo, SrcCustID, DestCustID, contactID) values (1, 'IT000001', 503, 501, 77)",
    };
    for (const char* sql : setup)
        Db.ExecSQL(QString::fromUtf8(sql));
    // One transaction spans both inserts of the whole loop, so 300 items mean 600 statements but a
    // single commit.
    Db.StartTransaction();
    // Ids start at 1001: 3 items give 1001 to 1003, and 300 give 1001 to 1300. Run counts on the
    // same range.
    for (int item = 1001; item <= 1000 + Items; ++item) {
        // The serial number is built from the id (1001 becomes SN1001), and the message helpers
        // below rebuild it the same way. WriteOffStatusID is not set, so an item that was never
        // written off holds null there, not 0.
        Db.ExecSQL(QStringLiteral("insert into dbo.Inventory (InventoryID, SerialNo, StockID, CurrentCustID, EntityID) "
                                  "values (:i, 'SN' || :i, 30, 501, 61)"),
                   {item});
        // The opening entry hangs on transaction 1, which is why the race test counts entries with
        // InvTranID above 1 to find the real transfers.
        Db.ExecSQL(QStringLiteral("insert into dbo.InventoryTranEntry (InvTranID, InventoryID, EntityID, InTransit, Faulty) "
                                  "values (1, :i, 61, 0, 0)"),
                   {item});
    }
    Db.Commit();
}

// The acting user is kept by the connection's session, so it has to be set on each connection and
// holds until the next call. Contact 0 stands for nobody.
void ActAs(db::Connection& Db, int Contact)
{
    Db.ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {Contact});
}

// Items and SeenAt are comma-separated lists matched by position: "1001,1002" with "501,502" says
// that 1002 was seen at account 502. The @contactID of 99 is none of the contacts set up above, so
// a procedure that believed it would show up in the recorded contact.
void WriteOff(db::Connection& Db, const QString& Items, const QString& SeenAt)
{
    Db.ExecSQL(QStringLiteral("exec dbo.spWriteOffInventory @InventoryIds = :i, @contactID = 99, @notes = 'Lost in transit', "
                              "@WriteOffReasonId = 2, @CustIDs = :c"),
               {Items, SeenAt});
}

// Takes the same paired lists as WriteOff and sends the same foreign contact, so the right to
// restore must come from the session too.
void Restore(db::Connection& Db, const QString& Items, const QString& SeenAt)
{
    Db.ExecSQL(QStringLiteral("exec dbo.spRestoreWrittenOffInventory @InventoryIds = :i, @contactID = 99, @notes = 'Found', "
                              "@CustIDs = :c"),
               {Items, SeenAt});
}

// As the transfer form saves: the header, then the entry, in one transaction.
void Transfer(db::Connection& Db, int Item)
{
    // The header is stored before the entry can be refused, so both need one transaction;
    // otherwise a refused item would leave a header with no entry.
    Db.StartTransaction();
    try {
        // The header names contact 77 whoever acts, so a refusal that differs between users comes
        // from the session and not from this value.
        Db.ExecSQL(QStringLiteral("insert into dbo.InventoryTran (TransactionNo, SrcCustID, DestCustID, contactID) values "
                                  "('T' || :i, 501, 502, 77)"),
                   {Item});
        // The highest id is this header's as long as ids grow and no other connection adds a
        // header before the commit. In the race the other process runs write-offs alone, so the
        // headers come from one side.
        const int tran = Db.ExecSQLScalar(QStringLiteral("select max(InvTranID) from dbo.InventoryTran")).toInt();
        // Entity 62 belongs to account 502. A moved item must therefore end with both the new
        // account and the new entity, and the race test checks the two together.
        Db.ExecSQL(QStringLiteral("exec dbo.spInsertInventoryTranEntriesForTran @InventoryID = :i, @DescID = null, @InvTranID = :t, "
                                  "@EntityID = 62, @InTransit = 0, @Faulty = 0"),
                   {Item, tran});
        Db.Commit();
    } catch (...) {
        // The rollback ends the transaction before the error goes on, so the same connection can
        // start the next item's transfer. Run depends on that, as it keeps going after a loss.
        Db.Rollback();
        // The engine's error is passed on unchanged because callers compare its exact text.
        throw;
    }
}

QString WrittenOffText(int Item)
{
    // A single arg call fills both places of %1, so 1001 gives "item 1001 (S/N SN1001)".
    return QStringLiteral("Inventory item %1 (S/N SN%1) is written off; only a user allowed to move written-off items may move it.").arg(Item);
}

QString MovedText(int Item)
{
    // This is what a write-off gets when it names account 501 as seen but a transfer has already
    // taken the item to 502.
    return QStringLiteral("Inventory item %1 (S/N SN%1) is no longer at account Alpha Stock(A1); it is at account Main Stock(M1) now.")
        .arg(Item);
}

class InventoryWriteOffTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        AddStockAndPeople(Db(), 3);
    }
    QString Cell(const QString& Sql) { return Db().ExecSQLScalar(Sql).toString(); }
    // "item:status:account:by" of the three items.
    QString Items()
    {
        // The coalesce calls are needed because joining text with a null gives null, and
        // group_concat would then drop the item silently. "1001:2:501:78" reads as item 1001 with
        // status 2, at account 501, written off by contact 78; an untouched item reads
        // "1001:0:501:-".
        return Cell(QStringLiteral("select group_concat(InventoryID || ':' || coalesce(WriteOffStatusID, 0) || ':' || CurrentCustID || ':' "
                                   "|| coalesce(WrittenOffByContactID, '-'), ' ') from (select * from dbo.Inventory order by InventoryID)"));
    }
};

TEST_F(InventoryWriteOffTest, TheRightsAndTheUserAreTheSessionsAndEachItemChangesOnlyFromWhatItsCallerSaw)
{
    const QString untouched = QStringLiteral("1001:0:501:- 1002:0:501:- 1003:0:501:-");
    // Each row is a list that must be refused as a whole. In the row "seen at another account",
    // 1001 matches 501 but 1002 was not at 502, and 1001 must stay unchanged as well.
    const struct {
        const char* Name;
        int Contact;
        const char* Items;
        const char* SeenAt;
        bool Restore;
        QString Error;
    } refusals[] = {
        {"a session acting for nobody", 0, "1001", "501", false, "You do not have permission to write off inventory items."},
        {"without the list's right", Stores, "1001", "501", false, "You do not have permission to write off inventory items."},
        {"with the list's right only", Clerk, "1001", "501", false, "You do not have permission to write off inventory items."},
        {"restore for nobody", 0, "1001", "501", true, "You do not have permission to restore written-off inventory items."},
        {"restore with the list's right only", Clerk, "1001", "501", true,
         "You do not have permission to restore written-off inventory items."},
        {"seen at another account", Auditor, "1001,1002", "501,502", false,
         "Inventory item 1002 (S/N SN1002) is no longer at account Main Stock(M1); it is at account Alpha Stock(A1) now."},
        {"restore of an item not written off", Auditor, "1001", "501", true, "Inventory item 1001 (S/N SN1001) is not written off."},
        {"an item that is not there", Auditor, "1001,4242", "", false, "Inventory item 4242 does not exist."},
        {"fewer accounts than items", Auditor, "1001,1002", "501", false, "The list names 2 inventory items but 1 accounts."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.Name);
        // The session keeps its user between rows, so it is set again for every row, including the
        // rows acting for nobody.
        ActAs(Db(), r.Contact);
        const QString items = QString::fromUtf8(r.Items), seen = QString::fromUtf8(r.SeenAt);
        EXPECT_EQ(orvotest::ErrorOf([&] { r.Restore ? Restore(Db(), items, seen) : WriteOff(Db(), items, seen); }), r.Error);
        EXPECT_EQ(Items(), untouched) << "a refused list changes no item";
    }

    // The engine records its session's user, not the @contactID sent (99).
    ActAs(Db(), Auditor);
    // Item 1001 is named twice in one list. It is written off once and the repeat is not taken for
    // an item written off already, a refusal that the later call does get for 1002.
    WriteOff(Db(), QStringLiteral("1001,1002,1001"), QStringLiteral("501,501,501"));
    // The 2 here is the status the procedure stores; the 2 in the next check is the reason passed
    // in by WriteOff.
    EXPECT_EQ(Items(), QStringLiteral("1001:2:501:78 1002:2:501:78 1003:0:501:-"));
    EXPECT_EQ(Cell(QStringLiteral("select WriteOffReasonID || '/' || WriteOffNote from dbo.Inventory where InventoryID = 1001")),
              QStringLiteral("2/Lost in transit"));
    // 1003 could be written off and comes first in the list, but 1002 cannot, so the check below
    // expects 1003 to be untouched.
    EXPECT_EQ(orvotest::ErrorOf([&] { WriteOff(Db(), QStringLiteral("1003,1002"), QString()); }),
              QStringLiteral("Inventory item 1002 (S/N SN1002) is written off already."));
    EXPECT_EQ(Items(), QStringLiteral("1001:2:501:78 1002:2:501:78 1003:0:501:-"));
    // Restoring clears the contact along with the status, so 1002 reads as it did at the start
    // while 1001 stays written off.
    Restore(Db(), QStringLiteral("1002"), QStringLiteral("501"));
    EXPECT_EQ(Items(), QStringLiteral("1001:2:501:78 1002:0:501:- 1003:0:501:-"));
}

TEST_F(InventoryWriteOffTest, AWrittenOffItemMovesOnlyForAUserAllowedToMoveWrittenOffItems)
{
    ActAs(Db(), Auditor);
    WriteOff(Db(), QStringLiteral("1001"), QStringLiteral("501"));
    // Contact 0 fails on the right to move at all. Stores and Auditor both hold that right (132)
    // but not 442, so they get as far as the item's state; being allowed to write off and restore
    // does not help the Auditor here.
    for (int contact : {0, Stores, Auditor}) {
        SCOPED_TRACE(contact);
        ActAs(Db(), contact);
        EXPECT_EQ(orvotest::ErrorOf([&] { Transfer(Db(), 1001); }),
                  contact == 0 ? QStringLiteral("You do not have permission to move inventory.") : WrittenOffText(1001));
        EXPECT_EQ(Cell(QStringLiteral("select CurrentCustID from dbo.Inventory where InventoryID = 1001")), QStringLiteral("501"));
    }
    // The one header is the opening transaction from the setup; the three refused transfers have
    // rolled theirs back.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.InventoryTran")), QStringLiteral("1")) << "no header is left behind";
    ActAs(Db(), Mover);
    // The move changes the account alone: status 2 and contact 78 stay with the item, so moving it
    // does not restore it.
    Transfer(Db(), 1001);
    EXPECT_EQ(Items(), QStringLiteral("1001:2:502:78 1002:0:501:- 1003:0:501:-"));
    // An item not written off moves for anyone the transfer rules let move it.
    ActAs(Db(), Stores);
    Transfer(Db(), 1002);
    EXPECT_EQ(Items(), QStringLiteral("1001:2:502:78 1002:0:502:- 1003:0:501:-"));
}

// Two processes, one file: one transfers each item while the other writes it off.
class InventoryRaceTest : public ::testing::Test {
protected:
    static constexpr int Items = 300;
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no process is forked
        // without a folder for the database.
        ASSERT_TRUE(FDir.isValid());
        dbengine::RegisterEmbeddedDriver();
        // The database is a file in a folder, so two processes can each open a connection of their
        // own to the same data. BusyTimeout lets one side wait while the other holds the file; a
        // lock error would otherwise be counted under Other.
        db::ConnectionManager::Instance().AddConnectionDef(QString::fromLatin1(DefName), QString::fromLatin1(dbengine::EmbeddedDriverId),
                                                           {QStringLiteral("Database=StockRace"), QStringLiteral("Folder=") + FDir.path(),
                                                            QStringLiteral("BusyTimeout=20000")});
    }
    void TearDown() override { db::ConnectionManager::Instance().RemoveConnectionDef(QString::fromLatin1(DefName)); }
    // The user is set after Open because it belongs to the session. Each process calls this for
    // itself and shares no connection with the other.
    static std::unique_ptr<db::Connection> Connect(int Contact)
    {
        auto c = std::make_unique<db::Connection>();
        c->SetConnectionDefName(QString::fromLatin1(DefName));
        c->Open();
        ActAs(*c, Contact);
        return c;
    }
    // Each item once: wins, and losses with the message a loser must get;
    // anything else counts apart. The two sides go through the items from
    // opposite ends, so each wins some and they meet in the middle.
    struct TOutcome {
        // After a full Run the three add up to Items. They are plain ints, so the child can send
        // the struct through a pipe as raw bytes.
        int Wins = 0, ClearLosses = 0, Other = 0;
    };
    static TOutcome Run(db::Connection& c, bool Transfers)
    {
        TOutcome o;
        for (int i = 1; i <= Items; ++i) {
            // Transfers go from 1001 up to 1300 and write-offs from 1300 down to 1001: with i = 1
            // the two sides take 1001 and 1300.
            const int item = Transfers ? 1000 + i : 1000 + Items + 1 - i;
            try {
                if (Transfers)
                    Transfer(c, item);
                else
                    WriteOff(c, QString::number(item), QString::number(Source));
                ++o.Wins;
            } catch (const rtl::Exception& e) {
                // The comparison is made first, and the conditional then picks the counter that is
                // incremented. A transfer must lose to a written-off item and a write-off to a
                // moved one; a lock error or a wrong text lands in Other and fails the test.
                ++(e.Message() == (Transfers ? WrittenOffText(item) : MovedText(item)) ? o.ClearLosses : o.Other);
            }
        }
        return o;
    }
    static constexpr const char* DefName = "OrvoStockRace";
    QTemporaryDir FDir;
};

TEST_F(InventoryRaceTest, AWriteOffRacingATransferOfEachItemLeavesEveryItemInExactlyOneState)
{
    // The temporary connection is destroyed at the end of this statement, before the fork, so the
    // child does not inherit an open database connection.
    AddStockAndPeople(*Connect(0), Items);
    // The child reports on ready that it is connected, the parent starts it through go, and the
    // child's counts come back on result.
    int ready[2], go[2], result[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    ASSERT_EQ(::pipe(result), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        ::close(result[0]);
        ::alarm(600);   // a wedged child ends instead of holding the suite
        // The preset puts all items under Other. If connecting or running throws, this is what
        // gets sent, and the parent's check on Other fails.
        TOutcome o{0, 0, Items};
        // No exception may leave this branch, or the child would carry on as a second copy of the
        // test program.
        try {
            auto c = Connect(Auditor);
            const char up = 'r';
            char start = 0;
            // The read blocks until the parent gives the start. If the parent ends first, it
            // returns 0, as the child has closed its own copy of the writing end, and the race is
            // skipped.
            if (::write(ready[1], &up, 1) == 1 && ::read(go[0], &start, 1) == 1)
                o = Run(*c, false);
        } catch (...) {
        }
        (void)!::write(result[1], &o, sizeof o);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    ::close(result[1]);
    char up = 0;
    // The parent has closed its writing end, so a child that dies early gives a read of 0 and a
    // failed assertion instead of an endless wait.
    ASSERT_EQ(::read(ready[0], &up, 1), 1);
    ::close(ready[0]);
    // The parent connects before it gives the start, so neither side spends the race opening the
    // database.
    auto mover = Connect(Stores);
    const char start = 'g';
    ASSERT_EQ(::write(go[1], &start, 1), 1);
    ::close(go[1]);
    const TOutcome transfers = Run(*mover, true);
    // Run cannot count to -1, so this value can't pass for a real result.
    TOutcome writeOffs{0, 0, -1};
    // This waits until the child has finished its run; a short read means that it ended without
    // sending its counts.
    ASSERT_EQ(::read(result[0], &writeOffs, sizeof writeOffs), ssize_t(sizeof writeOffs));
    ::close(result[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child ended by a signal, such as its own alarm, has not exited normally and fails here.
    ASSERT_TRUE(WIFEXITED(status));

    // The split differs from run to run, so it is recorded for the report and not checked against
    // fixed numbers.
    RecordProperty("TransfersWon", transfers.Wins);
    RecordProperty("WriteOffsWon", writeOffs.Wins);
    EXPECT_EQ(transfers.Other, 0);
    EXPECT_EQ(writeOffs.Other, 0);
    EXPECT_EQ(transfers.Wins + writeOffs.Wins, Items) << "one winner per item";
    EXPECT_EQ(transfers.ClearLosses + writeOffs.ClearLosses, Items) << "one loser per item, told why";
    // If 140 transfers win, the write-offs must have lost exactly 140 items with the message for a
    // moved item, and won the other 160.
    EXPECT_EQ(transfers.Wins, writeOffs.ClearLosses);
    // A new connection reads what is stored in the file, independent of the session that ran the
    // transfers.
    auto c = Connect(0);
    // The stored rows must agree with the counts: an item that was written off still has its first
    // account and entity, so no half of a transfer reached it.
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("select count(*) from dbo.Inventory where WriteOffStatusID = 2 and CurrentCustID = 501 "
                                              "and EntityID = 61")).toInt(),
              writeOffs.Wins);
    // A transferred item has a null status, since the setup never gave it one and a refused
    // write-off must not leave one behind.
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("select count(*) from dbo.Inventory where WriteOffStatusID is null and CurrentCustID = 502 "
                                              "and EntityID = 62")).toInt(),
              transfers.Wins);
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("select count(*) from dbo.InventoryTranEntry where InvTranID > 1")).toInt(), transfers.Wins)
        << "a refused transfer leaves no entry";
    // The one extra header is the opening transaction.
    EXPECT_EQ(c->ExecSQLScalar(QStringLiteral("select count(*) from dbo.InventoryTran")).toInt(), transfers.Wins + 1)
        << "nor a header";
}

} // namespace

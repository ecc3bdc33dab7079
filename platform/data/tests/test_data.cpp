// The parts of the data layer that need no real driver; a scripted one stands
// in where a lost link is the point.
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Fields.h"
#include "platform/data/RowStore.h"
#include "platform/data/Variants.h"
#include <gtest/gtest.h>

TEST(ParamNames, PlaceholdersInOrderOutsideLiteralsAndComments)
{
    // In the second case :A and :a count as one name and the first spelling is kept, giving A and
    // b. In the third, the colons inside quotes, brackets and both kinds of comment are passed
    // over, leaving Yes and Y2. A double colon, as in a::int, starts no name.
    struct { const char* Sql; QStringList Names; } cases[] = {
        {"EXEC dbo.spGetAudit @AuditID = :AuditID", {"AuditID"}},
        {"exec dbo.spX @A = :A, @B= :b, @C = :a", {"A", "b"}},
        {"select ':no' as x, [a:b], \"c:d\" from t where x = :Yes -- :comment\n and y = :Y2 /* :z */", {"Yes", "Y2"}},
        {"select a::int, '10:30' from t", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::ParseParamNames(QString::fromUtf8(c.Sql)), c.Names) << c.Sql;
}

TEST(RowStore, KeepsTypedValuesAndNulls)
{
    using db::FieldType;
    std::vector<db::ColumnDesc> cols;
    for (auto [name, type] : std::initializer_list<std::pair<const char*, FieldType>>{
             {"I", FieldType::Integer}, {"C", FieldType::Currency}, {"S", FieldType::WideString},
             {"D", FieldType::DateTime}, {"B", FieldType::Boolean}, {"X", FieldType::Blob}}) {
        db::ColumnDesc c;
        c.Name = QString::fromLatin1(name);
        c.Type = type;
        cols.push_back(c);
    }
    db::RowStore rs(std::move(cols));
    const int r = rs.AppendRow();
    rs.SetValue(r, 0, 42);
    rs.SetValue(r, 1, QVariant::fromValue(rtl::Currency::FromRaw(12345)));
    rs.SetValue(r, 2, QStringLiteral("Ünïcode"));
    // Text given to a DateTime or Boolean column is converted on the way in; the checks below read
    // back a date and a bool, not the strings.
    rs.SetValue(r, 3, QStringLiteral("2024-02-29T12:00:00.000"));
    rs.SetValue(r, 4, QStringLiteral("true"));
    // The new row pushes the written one from index 0 to 1, so r is out of date and the checks use
    // 1.
    rs.InsertRow(0);
    EXPECT_TRUE(rs.IsNull(0, 0));
    EXPECT_EQ(rs.Value(1, 0).toInt(), 42);
    EXPECT_EQ(rs.Value(1, 1).value<rtl::Currency>().Raw(), 12345);
    EXPECT_EQ(rs.Value(1, 2).toString(), QStringLiteral("Ünïcode"));
    EXPECT_DOUBLE_EQ(rs.Value(1, 3).value<rtl::TDateTime>().Value, rtl::EncodeDateTime(2024, 2, 29, 12, 0, 0, 0).Value);
    EXPECT_TRUE(rs.Value(1, 4).toBool());
    // Column X was never written, and a null reads back as an invalid QVariant.
    EXPECT_FALSE(rs.Value(1, 5).isValid());
    EXPECT_THROW(rs.SetValue(1, 0, QStringLiteral("abc")), rtl::EConvertError);
    // A row id belongs to the row and not to its position: taken at index 1, it is found at index
    // 0 once the row above is removed.
    const auto id = rs.RowId(1);
    rs.RemoveRow(0);
    EXPECT_EQ(rs.FindRowId(id), 0);
}

// Rows and text span many fixed-size blocks; inserts, removals and copies keep every value.
TEST(RowStore, ManyRowsAcrossBlocksSurviveInsertRemoveAndCopy)
{
    using db::FieldType;
    db::ColumnDesc i, s;
    i.Name = QStringLiteral("I");
    i.Type = FieldType::Integer;
    s.Name = QStringLiteral("S");
    s.Type = FieldType::WideString;
    db::RowStore rs({i, s});
    const int rows = 20000;
    for (int r = 0; r < rows; ++r) {
        rs.AppendRow();
        rs.SetInt(r, 0, r);
        // Every seventh row, starting with row 0, keeps a null text, so nulls are spread through
        // all the blocks.
        if (r % 7)
            rs.SetText(r, 1, QStringLiteral("text %1").arg(r));
    }
    const QByteArray big(200000, 'x');   // larger than a text chunk
    rs.SetBytes(5, 1, big.constData(), big.size());
    rs.InsertRow(3);
    // The insert has already moved the rows up by one, so index 15000 holds row 14999 and that is
    // the row removed. Index 14999 then holds row 14998, and from index 15000 on, index and row
    // number agree again.
    rs.RemoveRow(15000);
    EXPECT_EQ(rs.RowCount(), rows);
    auto expect = [&](const db::RowStore& st) {
        EXPECT_TRUE(st.IsNull(3, 0));
        EXPECT_EQ(st.Int(2, 0), 2);
        EXPECT_EQ(st.Int(4, 0), 3);
        EXPECT_EQ(st.Bytes(6, 1).size(), big.size());
        EXPECT_TRUE(st.IsNull(8, 1));   // row 7
        EXPECT_EQ(st.Value(14999, 1).toString(), QStringLiteral("text 14998"));
        EXPECT_EQ(st.Value(15000, 1).toString(), QStringLiteral("text 15000"));
        EXPECT_EQ(st.Value(rows - 2, 1).toString(), QStringLiteral("text %1").arg(rows - 2));
        EXPECT_TRUE(st.IsNull(rows - 1, 1));   // row 19999, a multiple of 7
    };
    expect(rs);
    auto copy = std::make_unique<db::RowStore>(rs);
    // The source is emptied before the copy is checked, so a copy that relied on the source
    // keeping its contents would fail here.
    rs = db::RowStore();
    expect(*copy);
    EXPECT_GT(copy->MemoryBytes(), std::size_t(rows) * 3 * 8);
}

// A store made under a spill limit keeps about that much in memory and the
// rest in its temporary file: values written, changed after their piece went
// out, inserted, removed and copied all read back, in order and out of order.
TEST(RowStore, SpilledStoreReadsBackEveryValueWithinItsLimit)
{
    using db::FieldType;
    db::ColumnDesc i, s, f;
    i.Name = QStringLiteral("I");
    i.Type = FieldType::Integer;
    s.Name = QStringLiteral("S");
    s.Type = FieldType::WideString;
    f.Name = QStringLiteral("F");
    f.Type = FieldType::Float;
    constexpr std::size_t limit = 512 * 1024;
    // Held by pointer so the store can be made inside the scope and used after it. The limit is
    // taken at construction: the rows below are written with no scope in force, and the store
    // still spills.
    std::unique_ptr<db::RowStore> made;
    {
        const db::RowStore::SpillScope spill(limit);
        made = std::make_unique<db::RowStore>(std::vector<db::ColumnDesc>{i, s, f});
    }
    db::RowStore& rs = *made;
    const int rows = 60000;
    auto text = [](int r) { return QStringLiteral("Customer \"%1\"").arg(r); };
    for (int r = 0; r < rows; ++r) {
        rs.AppendRow();
        rs.SetInt(r, 0, r);
        if (r % 7)
            rs.SetText(r, 1, text(r));
        rs.SetDouble(r, 2, r * 0.5);
    }
    ASSERT_TRUE(rs.Spilled());
    // The limit is approximate, so the bound is twice its value: 1 MiB for a limit of 512 KiB.
    EXPECT_LT(rs.MemoryBytes(), 2 * limit);
    const QByteArray big(200000, 'x');   // its own chunk, kept in memory
    // Rows 5, 10 and 20 are changed before the insert and the removal, so `expect` knows them by
    // their original numbers, which source() returns.
    rs.SetBytes(5, 1, big.constData(), big.size());
    rs.SetInt(10, 0, -10);                // a piece long moved out, changed
    rs.SetText(20, 1, QStringLiteral("changed"));
    rs.InsertRow(3);
    rs.RemoveRow(45000);
    EXPECT_EQ(rs.RowCount(), rows);
    // The row at index k: row k - 1 past the inserted one, row k past the removed one.
    auto source = [](int k) { return k < 3 ? k : k < 45000 ? k - 1 : k; };
    auto expect = [&](const db::RowStore& st, const char* what) {
        // Mismatches are counted and asserted once, so a broken store gives one failure for each
        // `expect` call and not one for each value.
        int wrong = 0;
        auto check = [&](int k) {
            if (k == 3) {
                wrong += !st.IsNull(3, 0) || !st.IsNull(3, 1);
                return;
            }
            const int r = source(k);
            wrong += st.Int(k, 0) != (r == 10 ? -10 : r);
            // Halves of these whole numbers are exact in a double, so comparing with != is correct
            // here.
            wrong += st.Double(k, 2) != r * 0.5;
            if (r == 5)
                wrong += st.Bytes(k, 1).size() != big.size();
            else if (r == 20)
                wrong += st.Value(k, 1).toString() != QStringLiteral("changed");
            else if (r % 7 == 0)
                wrong += !st.IsNull(k, 1);
            else
                wrong += st.Value(k, 1).toString() != text(r);
        };
        for (int k = 0; k < rows; ++k)
            check(k);
        // Jumps around the store in a repeatable order: 17, then (17 * 7919 + 13) % 60000 = 14636,
        // and so on. The largest product is about 475 million, which fits in an int.
        for (int n = 0, k = 17; n < 5000; ++n, k = (k * 7919 + 13) % rows)
            check(k);
        // The test comes before the decrement takes effect in the body, so k runs from rows - 1
        // down to 0.
        for (int k = rows; k-- > 0;)
            check(k);
        EXPECT_EQ(wrong, 0) << what;
    };
    expect(rs, "spilled");
    // The large value stays in memory, so its 200000 bytes are added to the bound.
    EXPECT_LT(rs.MemoryBytes(), 2 * limit + big.size());
    // The copy is made with no scope in force, so it holds everything in memory although its
    // source is spilled.
    const db::RowStore copy(rs);
    EXPECT_FALSE(copy.Spilled());
    expect(copy, "copy");
    db::RowStore moved(std::move(*made));
    // `rs` refers to the object destroyed here and must not be used from now on. The moved store
    // has to keep reading its spilled rows after the old one is gone.
    made.reset();
    expect(moved, "moved");
    moved.Clear();
    EXPECT_FALSE(moved.Spilled());
    EXPECT_EQ(moved.RowCount(), 0);
}

// Without a limit in force (or once the scope is gone) a store keeps everything in memory.
TEST(RowStore, StoreMadeOutsideASpillScopeStaysInMemory)
{
    db::ColumnDesc i;
    i.Name = QStringLiteral("I");
    i.Type = db::FieldType::Integer;
    {
        // The scope opens and closes without a store being made in it; its limit must not carry
        // over to the store below.
        const db::RowStore::SpillScope spill(64 * 1024);
    }
    db::RowStore rs(std::vector<db::ColumnDesc>{i});
    // Even at one byte a row, 100000 rows would pass the 64 KiB limit, so a limit still in force
    // would show.
    for (int r = 0; r < 100000; ++r)
        rs.SetInt(rs.AppendRow(), 0, r);
    EXPECT_FALSE(rs.Spilled());
    EXPECT_EQ(rs.Int(99999, 0), 99999);
}

// Results of one statement share their column descriptors: changing one
// store's list leaves the others as they were.
TEST(RowStore, EditedColumnsLeaveStoresSharingTheListUnchanged)
{
    db::ColumnDesc a;
    a.Name = QStringLiteral("A");
    a.Type = db::FieldType::Integer;
    // Both stores are given this same const list, so EditColumns has to give `first` a list of its
    // own before the type is changed.
    const auto shared = std::make_shared<const std::vector<db::ColumnDesc>>(std::vector<db::ColumnDesc>{a});
    db::RowStore first(shared), second(shared);
    first.EditColumns()[0].Type = db::FieldType::Float;
    EXPECT_EQ(first.Column(0).Type, db::FieldType::Float);
    EXPECT_EQ(second.Column(0).Type, db::FieldType::Integer);
    EXPECT_EQ((*shared)[0].Type, db::FieldType::Integer);

    // The same rule for a store that was copied: renaming a column in the source leaves the copy's
    // name alone.
    db::RowStore own(std::vector<db::ColumnDesc>{a});
    const db::RowStore copy(own);
    own.EditColumns()[0].Name = QStringLiteral("B");
    EXPECT_EQ(copy.Column(0).Name, QStringLiteral("A"));
    // Lookup by name ignores case and sees the new name straight after the edit.
    EXPECT_EQ(own.ColumnIndex(QStringLiteral("b")), 0);
}

// Two stores of different row widths, together larger than the free memory
// kept for reuse, are freed and made again: every value reads back as written.
TEST(RowStore, BuffersReusedPastTheKeptFreeMemoryHoldTheirOwnValues)
{
    // Gives `ints` integer columns followed by one text column, so the two stores below have 2 and
    // 10 columns.
    auto columns = [](int ints) {
        std::vector<db::ColumnDesc> cols;
        for (int c = 0; c <= ints; ++c) {
            db::ColumnDesc d;
            d.Name = QStringLiteral("C%1").arg(c);
            d.Type = c < ints ? db::FieldType::Integer : db::FieldType::WideString;
            cols.push_back(d);
        }
        return cols;
    };
    const int rows = 20000;
    // The letter shifts with the round, the store and the row, so bytes left over from the
    // previous round do not match: row 0 of store 0 is a thousand 'a' in round 0 and a thousand
    // 'b' in round 1. The row number at the end tells apart rows that share a letter.
    auto text = [](int round, int store, int r) { return QByteArray(1000, char('a' + (r + store + round) % 26)) + QByteArray::number(r); };
    for (int round = 0; round < 2; ++round) {
        // Destroyed at the end of each round, so the second round is written after the first
        // round's buffers, over 40 MB of text, were given back.
        std::vector<std::unique_ptr<db::RowStore>> stores;
        stores.push_back(std::make_unique<db::RowStore>(columns(1)));
        stores.push_back(std::make_unique<db::RowStore>(columns(9)));
        // Rows go to the two stores in turn, so their requests for memory are interleaved.
        for (int r = 0; r < rows; ++r)
            for (int s = 0; s < 2; ++s) {
                db::RowStore& st = *stores[std::size_t(s)];
                st.AppendRow();
                for (int c = 0; c + 1 < st.ColumnCount(); ++c)
                    st.SetInt(r, c, std::int64_t(r) * 100 + c + s + round);
                const QByteArray t = text(round, s, r);
                st.SetBytes(r, st.ColumnCount() - 1, t.constData(), t.size());
            }
        for (int s = 0; s < 2; ++s) {
            const db::RowStore& st = *stores[std::size_t(s)];
            int wrong = 0;
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c + 1 < st.ColumnCount(); ++c)
                    wrong += st.Int(r, c) != std::int64_t(r) * 100 + c + s + round;
                wrong += st.Bytes(r, st.ColumnCount() - 1) != text(round, s, r);
            }
            EXPECT_EQ(wrong, 0) << "round " << round << ", store " << s;
        }
    }
}

TEST(Params, FoundWithOrWithoutAt)
{
    db::Params p;
    p.Add("@RETURN_VALUE", db::FieldType::Integer, db::ParamDirection::Result);
    p.Add("@contactID", db::FieldType::Integer, db::ParamDirection::InputOutput);
    // The name matches without regard to case and with @, : or no prefix, and the result points at
    // the element in the list, not at a copy.
    EXPECT_EQ(p.FindParam("CONTACTID"), &p[1]);
    EXPECT_EQ(p.FindParam(":contactID"), &p[1]);
    try {
        p.ParamByName("nope");
        // Reached only if the lookup did not throw.
        ADD_FAILURE();
    } catch (const db::EDataSetError& e) {
        EXPECT_EQ(e.Message(), "Parameter 'nope' not found");
    }
    db::Param text("x");
    text.SetValue(QStringLiteral("   "));
    EXPECT_EQ(text.AsString(), "   ");   // parameters keep blank text
}

TEST(Connections, NamesResolveToOneObjectWhileItLives)
{
    {
        db::Connection c("DRMQ_T");
        c.AddConnectionName("Alias_T");
        EXPECT_EQ(db::Connection::FindByName("drmq_t"), &c);
        EXPECT_EQ(db::Connection::FindByName("ALIAS_T"), &c);
        // Setting an unknown definition name raises nothing by itself; the error comes from Open.
        c.SetConnectionDefName("NoSuchDef");
        try {
            c.Open();
            ADD_FAILURE();
        } catch (const db::EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "Connection definition [NoSuchDef] is not found");
        }
    }
    EXPECT_EQ(db::Connection::FindByName("DRMQ_T"), nullptr);
}

TEST(Connections, ALaterConnectionTakesTheNameOverUntilItGoes)
{
    db::Connection first("Shared_T");
    {
        db::Connection second("SHARED_T");
        EXPECT_EQ(db::Connection::FindByName("shared_t"), &second);
        first.SetConnectionName("Other_T");   // not the name's holder: the name stays with the second
        EXPECT_EQ(db::Connection::FindByName("Shared_T"), &second);
        EXPECT_EQ(db::Connection::FindByName("other_t"), &first);
    }
    // The name went with its last holder. It does not fall back to `first`, which has been renamed
    // since.
    EXPECT_EQ(db::Connection::FindByName("Shared_T"), nullptr);
    EXPECT_EQ(db::Connection::FindByName("Other_T"), &first);
    // The whole name has to match; the start of one is not enough.
    EXPECT_EQ(db::Connection::FindByName("Other"), nullptr);
}

namespace {
// A server whose link drops on the N-th command of its first session.
struct FlakyServer {
    // Counted from 1, so the default 0 means the link never drops.
    int DropOnCommand = 0;
    int Sessions = 0;
    QStringList Sent;        // "session:sql"
};

// Numbers itself from the server's count, starting at 1, and writes what it ran to Sent, so a test
// can tell which session ran a command. Rollback leaves no entry there; Commit does.
class FlakySession : public db::IDriverConnection {
public:
    FlakySession(FlakyServer& Server) : FServer(Server), FSession(++Server.Sessions) {}
    void Execute(const QString& sql, std::vector<db::CommandParam>&, db::CommandResult&) override
    {
        // Only the first session counts its commands, so every later session works. The throw
        // comes before the entry in Sent, so a dropped command leaves no trace there.
        if (FSession == 1 && ++FCommands == FServer.DropOnCommand) {
            db::ErrorItem lost;
            lost.Kind = db::ErrorKind::ServerGone;
            lost.Message = QStringLiteral("Communication link failure");
            throw db::EDatabaseError({lost}, sql);
        }
        FServer.Sent << QStringLiteral("%1:%2").arg(FSession).arg(sql);
    }
    void ExecProc(const QString& name, std::vector<db::CommandParam>& params, db::CommandResult& result) override
    {
        Execute(name, params, result);
    }
    std::vector<db::ProcParamDesc> DescribeProc(const QString&) override { return {}; }
    void StartTransaction() override { ++FDepth; }
    void Commit() override
    {
        FServer.Sent << QStringLiteral("%1:commit").arg(FSession);
        // One commit or rollback ends the transaction at any depth.
        FDepth = 0;
    }
    void Rollback() override { FDepth = 0; }
    int TransactionCount() override { return FDepth; }
    void Reset() override {}

private:
    FlakyServer& FServer;
    int FSession;
    int FCommands = 0;
    int FDepth = 0;
};

class FlakyDriver : public db::IDriver {
public:
    explicit FlakyDriver(FlakyServer& Server) : FServer(Server) {}
    QString Id() const override { return QStringLiteral("flaky"); }
    std::unique_ptr<db::IDriverConnection> Connect(const db::DriverParams&) override
    {
        return std::make_unique<FlakySession>(FServer);
    }

private:
    FlakyServer& FServer;
};

class LostLink : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done for each test, so sessions opened in it report to this fixture's own Server.
        db::ConnectionManager::Instance().RegisterDriver(std::make_shared<FlakyDriver>(Server));
        Conn.SetDriverName(QStringLiteral("flaky"));
    }
    // Declared before Conn so that it is destroyed after it: a session still open in Conn holds a
    // reference to this object.
    FlakyServer Server;
    db::Connection Conn;
};
} // namespace

TEST_F(LostLink, OutsideATransactionTheCommandIsSentAgainOnANewSession)
{
    // The first send fails on session 1, and the retry is the first command of session 2. Sent
    // therefore holds a single entry, and it begins with 2.
    Server.DropOnCommand = 1;
    Conn.ExecSQL(QStringLiteral("update a"));
    EXPECT_EQ(Server.Sent, QStringList{QStringLiteral("2:update a")});
}

TEST_F(LostLink, InsideATransactionTheLossIsRaisedAndNothingIsRetriedOrCommitted)
{
    // StartTransaction does not pass through Execute and is not counted, so command 2 is the
    // second insert.
    Server.DropOnCommand = 2;
    Conn.StartTransaction();
    Conn.ExecSQL(QStringLiteral("insert first"));
    EXPECT_THROW(Conn.ExecSQL(QStringLiteral("insert second")), db::EDatabaseError);
    EXPECT_FALSE(Conn.InTransaction());
    // The transaction is already gone with its session; a caller's usual Rollback after the error
    // must still be accepted without throwing.
    Conn.Rollback();
    EXPECT_EQ(Server.Sent, QStringList{QStringLiteral("1:insert first")}) << "the second insert never ran alone";

    Conn.ExecSQL(QStringLiteral("select 1"));
    EXPECT_EQ(Server.Sent.last(), QStringLiteral("2:select 1")) << "the next command opens a new session";
}

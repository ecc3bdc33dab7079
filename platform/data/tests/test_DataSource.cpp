// Data sources, master-detail links and the before-scroll hook, over a
// scripted server: "customers" answers three rows (two share a CustID),
// anything else answers one row echoing the parameters it was sent.
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Variants.h"
#include <gtest/gtest.h>

namespace {

// Holds the log the tests check. It belongs to the fixture, and the driver and its sessions only
// refer to it, so it must outlive them.
struct Server {
    QStringList Sent;   // "sql CustID=<value>" per detail command
};

db::ColumnDesc Column(const char* name, db::FieldType type)
{
    db::ColumnDesc c;
    c.Name = QString::fromLatin1(name);
    c.Type = type;
    return c;
}

// Plays the database: it tells commands apart by their SQL text alone. Every detail command is
// logged and also returned as the row, so a test can check both what was fetched and what the
// detail now shows.
class Session : public db::IDriverConnection {
public:
    explicit Session(Server& s) : FServer(s) {}
    void Execute(const QString& sql, std::vector<db::CommandParam>& params, db::CommandResult& result) override
    {
        if (sql == QLatin1String("customers")) {
            db::RowStore rs({Column("CustID", db::FieldType::Integer), Column("AcctName", db::FieldType::WideString)});
            // CustID 9 appears twice so that a move between the last two rows changes the master's
            // row without changing the value a detail depends on.
            const std::pair<int, const char*> rows[] = {{7, "Seven"}, {9, "Nine"}, {9, "Nine again"}};
            for (const auto& [id, name] : rows) {
                const int r = rs.AppendRow();
                rs.SetValue(r, 0, id);
                rs.SetValue(r, 1, QString::fromLatin1(name));
            }
            result.ResultSets.push_back(std::move(rs));
            // Returns before the log is touched: opening the master leaves Sent empty, and the log
            // counts detail fetches only.
            return;
        }
        QString sent = sql;
        db::RowStore rs({Column("Sent", db::FieldType::WideString)});
        // NULL is written as "null", since VarToString would give empty text and hide the
        // difference. Parameters are added in the order they were sent.
        for (const db::CommandParam& p : params)
            sent += QStringLiteral(" %1=%2").arg(p.Name, db::VarIsNull(p.Value) ? QStringLiteral("null") : db::VarToString(p.Value));
        rs.SetValue(rs.AppendRow(), 0, sent);
        result.ResultSets.push_back(std::move(rs));
        FServer.Sent << sent;
    }
    void ExecProc(const QString& name, std::vector<db::CommandParam>& params, db::CommandResult& result) override
    {
        Execute(name, params, result);
    }
    std::vector<db::ProcParamDesc> DescribeProc(const QString&) override { return {}; }
    void StartTransaction() override {}
    void Commit() override {}
    void Rollback() override {}
    int TransactionCount() override { return 0; }
    void Reset() override {}

private:
    Server& FServer;
};

class Driver : public db::IDriver {
public:
    explicit Driver(Server& s) : FServer(s) {}
    QString Id() const override { return QStringLiteral("masterdetail"); }
    std::unique_ptr<db::IDriverConnection> Connect(const db::DriverParams&) override { return std::make_unique<Session>(FServer); }

private:
    Server& FServer;
};

// Members are destroyed in reverse order, so the queries go before the connection they use, and
// the connection before the server log.
class MasterDetail : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The driver refers to this fixture's own Srv, so each test registers a new one under the
        // same id.
        db::ConnectionManager::Instance().RegisterDriver(std::make_shared<Driver>(Srv));
        Conn.SetDriverName(QStringLiteral("masterdetail"));
        Customers.SetConnection(&Conn);
        Customers.SetSQL(QStringLiteral("customers"));
        Contracts.SetConnection(&Conn);
        // :CustID has the name of a customers column and is filled from the master; :Other matches
        // none, so its 5 must come through every fetch unchanged.
        Contracts.SetSQL(QStringLiteral("contracts :CustID :Other"));
        Contracts.ParamByName(QStringLiteral("Other")).SetAsInteger(5);
    }
    QString DetailRow() const { return Contracts.FieldByName(QStringLiteral("Sent")).AsString(); }

    Server Srv;
    db::Connection Conn;
    db::Query Customers;
    db::Query Contracts;
};

} // namespace

// Follows one detail through its master's moves. The log proves the absence of needless fetches,
// which the detail's row alone could not show.
TEST_F(MasterDetail, AnOpenDetailFollowsTheMastersRowAndReopensOnlyWhenItsValuesChange)
{
    db::DataSource source(&Customers);
    Contracts.SetMasterSource(&source);
    EXPECT_EQ(Contracts.MasterSource(), &source);
    EXPECT_EQ(source.Details(), std::vector<db::DataSet*>{&Contracts});
    Customers.Open();
    EXPECT_TRUE(Srv.Sent.isEmpty()) << "a closed detail stays closed when its master opens";

    Contracts.Open();
    EXPECT_EQ(DetailRow(), QStringLiteral("contracts :CustID :Other CustID=7 Other=5"))
        << "the parameter named like a master field takes its value; the other keeps its own";
    Customers.Next();
    EXPECT_EQ(DetailRow(), QStringLiteral("contracts :CustID :Other CustID=9 Other=5"));
    Customers.Next();   // the same CustID: nothing to fetch
    // Back to CustID 7, then straight to the third row with 9: two more fetches. With the first
    // two, and none for the move between the equal rows, the log reads 7, 9, 7, 9.
    Customers.First();
    Customers.Locate(QStringLiteral("AcctName"), QStringLiteral("Nine again"));
    EXPECT_EQ(Srv.Sent, (QStringList{QStringLiteral("contracts :CustID :Other CustID=7 Other=5"),
                                     QStringLiteral("contracts :CustID :Other CustID=9 Other=5"),
                                     QStringLiteral("contracts :CustID :Other CustID=7 Other=5"),
                                     QStringLiteral("contracts :CustID :Other CustID=9 Other=5")}));

    Contracts.Close();
    // The master moves from 9 to 7 while the detail is closed, so the later Open must read the
    // master's values afresh to show 7.
    Customers.First();
    EXPECT_FALSE(Contracts.Active()) << "a closed detail is not opened by a move of its master";
    Contracts.Open();
    EXPECT_EQ(DetailRow(), QStringLiteral("contracts :CustID :Other CustID=7 Other=5")) << "but opens at the current row";
}

TEST_F(MasterDetail, AMasterWithoutARowSendsNullAndAClosedMasterLeavesTheParameters)
{
    db::DataSource source(&Customers);
    Contracts.SetMasterSource(&source);
    // A value of its own, different from every CustID in the master, shows whether the parameter
    // was left alone or overwritten.
    Contracts.ParamByName(QStringLiteral("CustID")).SetAsInteger(3);
    Contracts.Open();
    EXPECT_EQ(DetailRow(), QStringLiteral("contracts :CustID :Other CustID=3 Other=5")) << "master closed";

    Customers.Open();
    EXPECT_EQ(DetailRow(), QStringLiteral("contracts :CustID :Other CustID=7 Other=5")) << "the master's opening moves it";
    // Empties the master while it stays open. Having no current row is not the same as being
    // closed: the first sends NULL, the second leaves the parameter as it was.
    while (!Customers.IsEmpty())
        Customers.Delete();
    EXPECT_EQ(DetailRow(), QStringLiteral("contracts :CustID :Other CustID=null Other=5"));
    Customers.Close();
    EXPECT_TRUE(Contracts.Active()) << "closing the master leaves the detail as it is";
}

// Destroys the source, the master and the detail in turn while the others are still linked. Each
// link is held at both ends, so whichever object goes first has to be dropped by the one that
// remains.
TEST_F(MasterDetail, SourcesAndDetailsUnlinkWhicheverGoesFirst)
{
    Customers.Open();
    {
        db::DataSource source(&Customers);
        Contracts.SetMasterSource(&source);
    }
    EXPECT_EQ(Contracts.MasterSource(), nullptr);
    // Customers must have forgotten the destroyed source by now, or this move would notify an
    // object that no longer exists.
    Customers.Next();   // no source left to notify

    db::DataSource source;
    EXPECT_EQ(source.GetDataSet(), nullptr);
    {
        db::Query detail(&Conn);
        detail.SetSQL(QStringLiteral("detail :CustID"));
        detail.SetMasterSource(&source);
        // Held by pointer so that it can be destroyed in the middle of the block, while the source
        // and the open detail are still alive.
        auto master = std::make_unique<db::Query>(&Conn);
        master->SetSQL(QStringLiteral("customers"));
        source.SetDataSet(master.get());
        master->Open();
        detail.Open();
        EXPECT_EQ(detail.FieldByName(QStringLiteral("Sent")).AsString(), QStringLiteral("detail :CustID CustID=7"));
        master.reset();
        EXPECT_EQ(source.GetDataSet(), nullptr) << "the source lets go of a destroyed dataset";
    }
    EXPECT_TRUE(source.Details().empty()) << "and of a destroyed detail";

    // Pointing a source at another dataset moves its open details along.
    db::DataSource moving;
    Contracts.SetMasterSource(&moving);
    // The source has no dataset yet, so CustID keeps its unset value and is sent as null.
    Contracts.Open();
    EXPECT_EQ(DetailRow(), QStringLiteral("contracts :CustID :Other CustID=null Other=5"));
    Customers.Last();
    // No move follows this call: the attachment itself must refetch the open detail, at the row
    // the master already stands on.
    moving.SetDataSet(&Customers);
    EXPECT_EQ(DetailRow(), QStringLiteral("contracts :CustID :Other CustID=9 Other=5"));
    Contracts.SetMasterSource(nullptr);
    EXPECT_TRUE(moving.Details().empty());

    // A dataset cannot be its own master, whichever link is made last.
    for (const std::function<void()>& link : std::vector<std::function<void()>>{
             [&] { db::DataSource own(&Customers); Customers.SetMasterSource(&own); },
             [&] { db::DataSource own; Customers.SetMasterSource(&own); own.SetDataSet(&Customers); }}) {
        try {
            link();
            ADD_FAILURE() << "linked to itself";
        } catch (const db::EDataSetError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Circular datalinks are not allowed"));
        }
    }
    // In the second order Customers was already linked to the source when the error came; the
    // source's destruction on the way out clears that link.
    EXPECT_EQ(Customers.MasterSource(), nullptr);
}

// Each real move logs a pair, the old row's name and then "-> " with the new one. The hooks are
// set after Open, so opening adds nothing.
TEST_F(MasterDetail, BeforeScrollRunsBeforeEveryMoveWithTheOldRowCurrent)
{
    Customers.Open();
    QStringList seen;
    Customers.BeforeScroll = [&](db::DataSet& ds) { seen << ds.FieldByName(QStringLiteral("AcctName")).AsString(); };
    Customers.AfterScroll = [&](db::DataSet& ds) { seen << QStringLiteral("-> ") + ds.FieldByName(QStringLiteral("AcctName")).AsString(); };
    Customers.Next();
    Customers.Prior();
    Customers.Last();
    Customers.Next();   // at the end: no move, neither hook
    Customers.First();
    Customers.Prior();  // at the start: likewise
    // Two rows are crossed but only one pair is logged, from "Seven" to "Nine again".
    Customers.MoveBy(2);
    // Record numbers start at 1, so this lands on "Nine".
    Customers.SetRecNo(2);
    const QByteArray first = [&] { Customers.First(); return Customers.GetBookmark(); }();
    // Two rows have CustID 9; the log expects the first of them, "Nine".
    Customers.Locate(QStringLiteral("CustID"), 9);
    Customers.GotoBookmark(first);
    // A search that finds nothing leaves the row where it is and runs neither hook, so the list
    // ends with the bookmark's pair.
    EXPECT_FALSE(Customers.Locate(QStringLiteral("CustID"), 1));
    EXPECT_EQ(seen, (QStringList{"Seven", "-> Nine", "Nine", "-> Seven", "Seven", "-> Nine again", "Nine again", "-> Seven",
                                 "Seven", "-> Nine again", "Nine again", "-> Nine", "Nine", "-> Seven", "Seven", "-> Nine",
                                 "Nine", "-> Seven"}));
}

TEST_F(MasterDetail, BeforeScrollSeesThePendingEditPostedFirst)
{
    Customers.Open();
    Customers.Edit();
    Customers.FieldByName(QStringLiteral("AcctName")).SetAsString(QStringLiteral("Edited"));
    // Starts as a value the hook should not see, so the checks below also fail if the hook never
    // runs.
    db::DataSetState state = db::DataSetState::Inactive;
    QString name;
    Customers.BeforeScroll = [&](db::DataSet& ds) {
        state = ds.State();
        name = ds.FieldByName(QStringLiteral("AcctName")).AsString();
    };
    // Leaving the row posts the edit first, so the hook finds the dataset back in Browse with the
    // new name in place.
    Customers.Next();
    EXPECT_EQ(state, db::DataSetState::Browse);
    EXPECT_EQ(name, QStringLiteral("Edited"));
}

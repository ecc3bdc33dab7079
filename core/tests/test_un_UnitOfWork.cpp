/*
 * Drives transaction scopes on the fixture's connection Main, through dbproc::DoInTransaction or a
 * unit from CreateUnitOfWork, and ends them by return, by exception or by dropping the last
 * reference. After an ending the tests compare two things: TransactionCount, which shows whether a
 * transaction is still open, and usually the rows in dbo.UowItem, which show whether the work was
 * kept or undone.
 */
#include "dbproc_fixture.h"
#include "core/domain/un_Exceptions.h"
#include "core/data/un_UnitOfWork.h"

namespace {

class UnitOfWorkTest : public DbprocDatabaseTest {
protected:
    void SetUp() override
    {
        DbprocDatabaseTest::SetUp();
        // Has no "if not exists", so the setup relies on a database without this table, and row
        // counts begin at zero.
        Main->ExecSQL(QStringLiteral("create table dbo.UowItem (ID INTEGER PRIMARY KEY, Name NVARCHAR(50))"));
    }
    void Insert(const QString& name)
    {
        Main->ExecSQL(QStringLiteral("insert into dbo.UowItem (Name) values (:Name)"), {name});
    }
    int Items() { return Count(QStringLiteral("dbo.UowItem")); }
};

TEST_F(UnitOfWorkTest, CommitsOnReturnAndRollsBackWhenAnExceptionPasses)
{
    dbproc::DoInTransaction(*Main, [&] {
        Insert(QStringLiteral("kept"));
        EXPECT_EQ(Main->TransactionCount(), 1);
    });
    EXPECT_EQ(Main->TransactionCount(), 0);
    EXPECT_EQ(Items(), 1);

    // Both inserts precede the exception, so the count staying at 1 proves that the whole block
    // was undone, not just its last statement.
    EXPECT_THROW(dbproc::DoInTransaction(*Main,
                                         [&] {
                                             Insert(QStringLiteral("a"));
                                             Insert(QStringLiteral("b"));
                                             throw EValidationException(QStringLiteral("stop"));
                                         }),
                 EValidationException);
    EXPECT_EQ(Main->TransactionCount(), 0);
    EXPECT_EQ(Items(), 1);
}

TEST_F(UnitOfWorkTest, NestedCallsJoinAndOnlyTheOutermostCommits)
{
    dbproc::DoInTransaction(*Main, [&] {
        Insert(QStringLiteral("outer"));
        // The inner call finds the count already at 1, joins that transaction and must not commit
        // when it returns.
        dbproc::DoInTransaction(*Main, [&] { Insert(QStringLiteral("inner")); });
        // The inner call left the transaction to its owner.
        EXPECT_EQ(Main->TransactionCount(), 1);
    });
    EXPECT_EQ(Main->TransactionCount(), 0);
    EXPECT_EQ(Items(), 2);

    // An error in the inner call rolls back the outer work as well.
    EXPECT_THROW(dbproc::DoInTransaction(*Main,
                                         [&] {
                                             Insert(QStringLiteral("outer2"));
                                             dbproc::DoInTransaction(*Main, [&] {
                                                 Insert(QStringLiteral("inner2"));
                                                 // Crosses both calls on its way out. The outer one,
                                                 // which began the transaction, undoes outer2 and
                                                 // inner2, so the total stays at 2.
                                                 throw EOrvoException(QStringLiteral("inner failed"));
                                             });
                                         }),
                 EOrvoException);
    EXPECT_EQ(Main->TransactionCount(), 0);
    EXPECT_EQ(Items(), 2);
}

TEST_F(UnitOfWorkTest, AUnitInsideAnOpenTransactionNeitherCommitsNorRollsBack)
{
    Main->StartTransaction();
    {
        IUnitOfWorkPtr unit = CreateUnitOfWork(Main);
        // False marks the unit as a guest: it found a transaction open, so ending it must leave
        // the count at 1.
        EXPECT_FALSE(std::dynamic_pointer_cast<TBase_UnitOfWork>(unit)->GetStartedTransaction());
        Insert(QStringLiteral("x"));
    }
    EXPECT_EQ(Main->TransactionCount(), 1);
    // The same ending by exception. The unit is destroyed during unwinding, before the handler
    // runs, and still may not touch the caller's transaction.
    try {
        IUnitOfWorkPtr unit = CreateUnitOfWork(Main);
        throw EOrvoException(QStringLiteral("x"));
    } catch (const EOrvoException&) {
    }
    EXPECT_EQ(Main->TransactionCount(), 1);
    // The owner's rollback is what removes x, hence no rows.
    Main->Rollback();
    EXPECT_EQ(Items(), 0);
}

TEST_F(UnitOfWorkTest, ReleaseWhileUnwindingRollsBackAndPlainReleaseCommits)
{
    try {
        IUnitOfWorkPtr unit = CreateUnitOfWork(Main);
        Insert(QStringLiteral("lost"));
        throw EOrvoException(QStringLiteral("x"));
    } catch (const EOrvoException&) {
    }
    EXPECT_EQ(Main->TransactionCount(), 0);
    EXPECT_EQ(Items(), 0);
    {
        IUnitOfWorkPtr unit = CreateUnitOfWork(Main);
        IUnitOfWorkPtr second = unit;   // the last reference ends the scope
        // One reference is still held by second, so the transaction stays open and the next insert
        // belongs to it.
        unit.reset();
        EXPECT_EQ(Main->TransactionCount(), 1);
        Insert(QStringLiteral("kept"));
    }
    EXPECT_EQ(Main->TransactionCount(), 0);
    EXPECT_EQ(Items(), 1);
}

TEST_F(UnitOfWorkTest, CommitEndsTransactionsAProcedureLeftOpen)
{
    // Two BeginTran calls without a matching commit, on top of the scope's own transaction, give 1
    // + 2 = 3.
    dbengine::RegisterProcedure(QStringLiteral("dbo.spTestUowLeavesTwoOpen"), {}, [](dbengine::ProcContext& c) {
        c.GetSession().BeginTran();
        c.GetSession().BeginTran();
        c.Exec(QStringLiteral("insert into dbo.UowItem (Name) values ('proc')"));
    });
    dbproc::DoInTransaction(*Main, [&] {
        Main->ExecSQL(QStringLiteral("exec dbo.spTestUowLeavesTwoOpen"));
        EXPECT_EQ(Main->TransactionCount(), 3);
    });
    // One return from the scope has to bring the count from 3 to 0; stopping at 2 would leave the
    // row uncommitted.
    EXPECT_EQ(Main->TransactionCount(), 0);
    EXPECT_EQ(Items(), 1);

    // Rolling back ends them too.
    EXPECT_THROW(dbproc::DoInTransaction(*Main,
                                         [&] {
                                             Main->ExecSQL(QStringLiteral("exec dbo.spTestUowLeavesTwoOpen"));
                                             throw EOrvoException(QStringLiteral("x"));
                                         }),
                 EOrvoException);
    EXPECT_EQ(Main->TransactionCount(), 0);
    EXPECT_EQ(Items(), 1);
}

TEST_F(UnitOfWorkTest, AFailedCommitRaisesAndLeavesNoTransactionOpen)
{
    Main->ExecSQL(QStringLiteral("create table dbo.UowParent (ID INTEGER PRIMARY KEY)"));
    // The deferred foreign key is checked at commit, not at the insert. Parent 99 does not exist,
    // so the insert succeeds and the commit is the statement that fails.
    Main->ExecSQL(QStringLiteral("create table dbo.UowChild (ID INTEGER PRIMARY KEY, ParentID INT "
                                 "REFERENCES UowParent(ID) DEFERRABLE INITIALLY DEFERRED)"));
    try {
        dbproc::DoInTransaction(*Main, [&] {
            Insert(QStringLiteral("with the orphan"));
            Main->ExecSQL(QStringLiteral("insert into dbo.UowChild (ParentID) values (99)"));
        });
        // FAIL returns from the test function rather than throwing, so the handler below cannot
        // swallow it.
        FAIL() << "the commit must fail";
    } catch (const db::EDatabaseError& e) {
        EXPECT_TRUE(e.CommandText().contains(QStringLiteral("COMMIT"), Qt::CaseInsensitive)) << qPrintable(e.CommandText());
    }
    EXPECT_EQ(Main->TransactionCount(), 0);
    EXPECT_EQ(Items(), 0);
    EXPECT_EQ(Count(QStringLiteral("dbo.UowChild")), 0);
}

TEST_F(UnitOfWorkTest, MissingConnectionIsRefused)
{
    try {
        CreateUnitOfWork(nullptr);
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TFireDAC_UnitOfWork.Create MUST specify a value"));
    }
    dbproc::DoInTransaction(*Main, {});   // nothing to do
    EXPECT_EQ(Main->TransactionCount(), 0);
}

} // namespace

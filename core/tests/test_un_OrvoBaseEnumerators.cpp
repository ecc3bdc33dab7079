/*
 * Checks the enumerators that let a range-based for loop walk a dataset or a query. They open the
 * data, step through the rows and close it again, so the loop body only sees the current row,
 * either as the dataset itself or as a dictionary keyed by column name.
 */
#include "dbproc_fixture.h"
#include "core/domain/un_Exceptions.h"
#include "core/data/un_OrvoBaseEnumerators.h"

namespace {

class EnumeratorTest : public DbprocDatabaseTest {
protected:
    // The base SetUp runs first because the statements use Main. IDs are left to the database,
    // which numbers a, b and c as 1, 2 and 3; the queries below rely on that.
    void SetUp() override
    {
        DbprocDatabaseTest::SetUp();
        Main->ExecSQL(QStringLiteral("create table dbo.EnumItem (ID INTEGER PRIMARY KEY, Name NVARCHAR(20))"));
        for (const char* n : {"a", "b", "c"})
            Main->ExecSQL(QStringLiteral("insert into dbo.EnumItem (Name) values (:N)"), {QString::fromLatin1(n)});
    }
};

TEST_F(EnumeratorTest, DataSetEnumeratorOpensWalksAndCloses)
{
    auto q = Q(QStringLiteral("select * from dbo.EnumItem order by ID"));
    QStringList names;
    for (db::DataSet& row : TDataSetEnumerator(*q))
        names << row.FieldByName(QStringLiteral("Name")).AsString();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_FALSE(q->Active());

    // An open dataset starts again from its first row.
    dbproc::RefreshIt(*q, false);
    // Moving to the last row first shows that the enumerator rewinds: without that, fewer than 3
    // rows would be counted.
    q->Last();
    int rows = 0;
    for (db::DataSet& row : TDataSetEnumerator(*q)) {
        (void)row;
        ++rows;
    }
    EXPECT_EQ(rows, 3);

    auto empty = Q(QStringLiteral("select * from dbo.EnumItem where ID < 0"));
    for (db::DataSet& row : TDataSetEnumerator(*empty)) {
        (void)row;
        ADD_FAILURE() << "no rows expected";
    }
}

TEST_F(EnumeratorTest, QueryEnumeratorsBindByPositionAndGiveRowsOrDictionaries)
{
    QList<int> ids;
    // Values are matched to placeholders by order, not name: 2 goes to :A and 3 to :B.
    for (db::Query& row : TQryEnumDataSet(QStringLiteral("select ID from dbo.EnumItem where ID >= :A and ID <= :B"), {2, 3}))
        ids << row.Fields(0).AsInteger();
    EXPECT_EQ(ids, (QList<int>{2, 3}));

    QStringList seen;
    for (const TFieldValueDictionary& row : TQryEnumDictionary(QStringLiteral("select ID, Name from dbo.EnumItem where ID = :ID"), {1})) {
        EXPECT_EQ(row.size(), 2);
        seen << row.value(QStringLiteral("Name")).toString() + QString::number(row.value(QStringLiteral("ID")).toInt());
    }
    EXPECT_EQ(seen, QStringList{QStringLiteral("a1")});

    try {
        // The count is checked on construction, before any row is requested: two placeholders
        // cannot take three values.
        TQryEnumDataSet e(QStringLiteral("select ID from dbo.EnumItem where ID between :A and :B"), {1, 2, 3});
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("max 2 params allowed but 3 supplied"));
    }
}

} // namespace

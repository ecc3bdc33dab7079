// The master-status procedures: the groups of a status with their ticks, the
// replacement of a status's groups from an ID list (bound, never spliced),
// and the list with its search columns.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Writes group links through dbo.spSetCustCatStatGroups and compares what is stored afterwards
// with exact strings. SetGroups does the writing, Pairs reads the link table directly and GroupsOf
// reads it back through the listing procedure. RefusalOf turns a refused write into a plain code
// and message, so a test can go on to check that the stored links did not move. The expected
// strings rest on the two statuses and three groups laid down in SetUp.
struct MasterStatusRefusal {
    int Code = 0;
    QString Message;
};

class MasterStatusProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("delete from dbo.CustCategoryStatus"));
        // The case matters: '%act%' has to find 'ACTIVE' regardless of it, and must not find
        // 'Potential'.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustCategoryStatus (custCategoryStatusID, description, colour, CheckCustData) values "
                                    "(1, 'ACTIVE', 'clGreen', 1), (2, 'Potential', '$00123456', 0)"));
        Db().ExecSQL(QStringLiteral("delete from dbo.GroupContactControl"));   // the seed's own groups
        // By description the order is Billing, Sales, Stock, so 12, 7, 13; a list sorted by ID
        // would give 7, 12, 13 and be noticed.
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControl (GroupID, Description) values "
                                    "(7, 'Sales'), (12, 'Billing'), (13, 'Stock')"));
        // The window's right, held through one of the test's own groups.
        orvotest::ActWithRight(Db(), 7, 109);
    }
    void SetGroups(const QVariant& Status, const QString& List)
    {
        db::Query q(&Db());
        q.SetSQL(QStringLiteral("exec dbo.spSetCustCatStatGroups @CustCatStatID = :CustCatStatID, @GroupIDList = :GroupIDList"));
        // A null QVariant carries no type of its own, so the integer type is stated for the test
        // that sends NULL as the status.
        q.ParamByName(QStringLiteral("CustCatStatID")).SetDataType(db::FieldType::Integer);
        q.ParamByName(QStringLiteral("CustCatStatID")).SetValue(Status);
        q.ParamByName(QStringLiteral("GroupIDList")).SetAsString(List);
        q.ExecSQL();
    }
    MasterStatusRefusal RefusalOf(const QVariant& Status, const QString& List)
    {
        try {
            SetGroups(Status, List);
        } catch (const db::EDatabaseError& e) {
            return {e.ErrorCode(), e.Message()};
        }
        return {0, QStringLiteral("no error")};
    }
    QString Pairs()
    {
        // The inner select sorts before the pairs are joined, which keeps the text comparable, as
        // in "1:7 1:12 2:7".
        return Db()
            .ExecSQLScalar(QStringLiteral("select group_concat(p, ' ') from (select CustCatStatID || ':' || GroupID as p "
                                          "from dbo.CustCatStatGroup order by CustCatStatID, GroupID)"))
            .toString();
    }
    // "GroupID:Selected" of every row of spGetCustCatStatGroups, in its order.
    QStringList GroupsOf(int Status)
    {
        auto q = Open(QStringLiteral("exec dbo.spGetCustCatStatGroups @CustCatStatID = %1").arg(Status));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringLiteral("%1:%2").arg(q->FieldByName(QStringLiteral("GroupID")).AsInteger())
                        .arg(q->FieldByName(QStringLiteral("Selected")).AsBoolean() ? 1 : 0);
        return rows;
    }
};

TEST_F(MasterStatusProceduresTest, TheListedGroupsBecomeTheWholeSetAndAnEmptyListClearsIt)
{
    SetGroups(1, QStringLiteral("7,12"));
    // Spaces, a repeated 7 and a trailing comma: the list must still store 7 and 13 once each.
    SetGroups(2, QStringLiteral(" 13 , 7,7,"));
    EXPECT_EQ(Pairs(), QStringLiteral("1:7 1:12 2:7 2:13"));
    EXPECT_EQ(GroupsOf(1), (QStringList{"12:1", "7:1", "13:0"})) << "every group, by description";
    // Replaces rather than adds: 7 and 12 go from status 1, while the rows of status 2 stay.
    SetGroups(1, QStringLiteral("13"));
    EXPECT_EQ(Pairs(), QStringLiteral("1:13 2:7 2:13"));
    SetGroups(2, QString());
    EXPECT_EQ(Pairs(), QStringLiteral("1:13"));
    EXPECT_EQ(GroupsOf(2), (QStringList{"12:0", "7:0", "13:0"}));
    // No status -1 exists, yet the call is not refused: it returns the full group list without
    // ticks.
    EXPECT_EQ(GroupsOf(-1), (QStringList{"12:0", "7:0", "13:0"})) << "a new status";

    auto all = Open(QStringLiteral("exec dbo.spGetAllCustCatStatGroups"));
    ASSERT_EQ(all->RecordCount(), 1);
    EXPECT_EQ(all->FieldByName(QStringLiteral("CustCatStatID")).AsInteger(), 1);
    EXPECT_EQ(all->FieldByName(QStringLiteral("GroupID")).AsInteger(), 13);
}

TEST_F(MasterStatusProceduresTest, AGroupListWithAnythingButIntegersIsRefusedAndChangesNothing)
{
    // One stored link to begin with, so that "unchanged" can be told from "emptied".
    SetGroups(1, QStringLiteral("7"));
    // Part is the piece the message must quote. In "7,x" the first piece is valid, so the row also
    // shows that a good start is not stored on its own.
    const struct {
        const char* List;
        const char* Part;
    } cases[] = {
        {"7,x", "x"},
        {"12;delete from dbo.CustCatStatGroup", "12;delete from dbo.CustCatStatGroup"},
        {"7) or (1=1", "7) or (1=1"},
        {"12,13.0", "13.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.List);
        const MasterStatusRefusal r = RefusalOf(1, QString::fromLatin1(c.List));
        EXPECT_EQ(r.Code, 245);
        EXPECT_EQ(r.Message,
                  QStringLiteral("Conversion failed when converting the nvarchar value '%1' to data type int.").arg(QLatin1String(c.Part)));
        EXPECT_EQ(Pairs(), QStringLiteral("1:7"));
    }
}

TEST_F(MasterStatusProceduresTest, AnUnknownStatusOrGroupIsRefusedAndChangesNothing)
{
    SetGroups(1, QStringLiteral("7"));
    EXPECT_EQ(RefusalOf(99, QStringLiteral("7")).Message, QStringLiteral("Customer category status 99 does not exist."));
    EXPECT_EQ(RefusalOf(QVariant(), QStringLiteral("7")).Message, QStringLiteral("Customer category status NULL does not exist."));
    // Group 12 exists and 40 does not; the check of Pairs below shows that 12 was not added
    // either.
    EXPECT_EQ(RefusalOf(1, QStringLiteral("12,40")).Message, QStringLiteral("User group 40 does not exist."));
    EXPECT_EQ(Pairs(), QStringLiteral("1:7"));
}

TEST_F(MasterStatusProceduresTest, TheListSearchesTheWindowsColumnsAndRefusesOthers)
{
    const struct {
        const char* Column;
        const char* Text;
        QList<int> IDs;
    } cases[] = {
        {"", "", {1, 2}},
        {"Description", "%act%", {1}},
        {"Colour", "$%", {2}},
        {"CheckCustData", "1", {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Column);
        // One arg call fills both places in a single pass, so percent signs in a search text are
        // not read as place marks.
        auto q = Open(QStringLiteral("exec dbo.spViewCustCategoryStatuses @SearchColumn = '%1', @SearchText = '%2'")
                          .arg(QLatin1String(c.Column), QLatin1String(c.Text)));
        // The loop below reads the ID by position, so the column order is part of what is checked.
        EXPECT_EQ(q->Fields(0).FieldName(), QStringLiteral("ID"));
        QList<int> ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->Fields(0).AsInteger();
        EXPECT_EQ(ids, c.IDs);
    }
    EXPECT_THROW(Open(QStringLiteral("exec dbo.spViewCustCategoryStatuses @SearchColumn = 'colour; drop table x', @SearchText = '%'")),
                 db::EDatabaseError);
}

} // namespace

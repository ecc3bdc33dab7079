// The exclusion catalogue's procedures: a display order is the position among
// the siblings before which the row goes, out-of-range positions end first or
// last, the siblings are renumbered, and details move only among their
// status's details.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// The statuses start at display orders 0 to 3, equal to id - 1, and a detail's id begins with the
// digit of its status: 11 and 12 belong to status 1, 21 to status 2.
class ExclusionProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.LineAllocationExclusionStatus (id, Description, displayOrder) values "
                                    "(1, 'A', 0), (2, 'B', 1), (3, 'C', 2), (4, 'D', 3)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.LineAllocationExclusionDetail "
                                    "(id, Description, LineAllocationExclusionStatusID, displayOrder) values "
                                    "(11, 'a1', 1, 0), (12, 'a2', 1, 1), (21, 'b1', 2, 0)"));
        // The maintenance window's user.
        const int user = People().AddPerson({.LastName = QStringLiteral("Maintainer")});
        // The procedures run as a person granted right 472, so the errors expected below concern
        // the rows and not the user.
        orvotest::GrantRights(Db(), user, {472});
        orvotest::ActAs(Db(), user);
    }
    // Sorting by description and id after displayOrder keeps the text stable even if two rows
    // share an order, and the duplicate number then shows in the comparison.
    QString Order(const QString& Table, const QString& Where = QStringLiteral("1 = 1"))
    {
        return Db()
            .ExecSQLScalar(QStringLiteral("select group_concat(Description || ':' || displayOrder, ' ') from "
                                          "(select Description, displayOrder from dbo.%1 where %2 order by displayOrder, Description, id)")
                               .arg(Table, Where))
            .toString();
    }
    QString Statuses() { return Order(QStringLiteral("LineAllocationExclusionStatus")); }
    QString DetailsOf(int Status)
    {
        return Order(QStringLiteral("LineAllocationExclusionDetail"),
                     QStringLiteral("LineAllocationExclusionStatusID = %1").arg(Status));
    }
    // An empty result means that the statement passed. Exceptions of other types are not caught
    // and fail the test.
    QString ErrorOf(const QString& SQL)
    {
        try {
            Db().ExecSQL(SQL);
        } catch (const db::EDatabaseError& e) {
            return e.Message();
        }
        return {};
    }
};

TEST_F(ExclusionProceduresTest, AStatusMovesBeforeTheSiblingAtTheGivenPosition)
{
    // Positions refer to the order before the move. Moving B (at 1) to position 3 puts it before
    // D, and once the row is taken out and the rest renumbered B stands at 2. Position 5 is beyond
    // the four siblings and ends last, and -1 ends first.
    const struct {
        int ID;
        int Position;
        const char* Order;
    } cases[] = {
        {1, -1, "A:0 B:1 C:2 D:3"},     // the first one up
        {2, 0, "B:0 A:1 C:2 D:3"},      // up: position - 1
        {2, 3, "A:0 C:1 B:2 D:3"},      // down: position + 2
        {4, 5, "A:0 B:1 C:2 D:3"},      // the last one down
        {3, 3, "A:0 B:1 C:2 D:3"},      // unchanged: position + 1
        {1, 4, "B:0 C:1 D:2 A:3"},      // the number of siblings: last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Position);
        // The orders go back to id - 1, so no case builds on the one before.
        Db().ExecSQL(QStringLiteral("update dbo.LineAllocationExclusionStatus set displayOrder = id - 1"));
        Db().ExecSQL(QStringLiteral("exec dbo.spLineAllocExclusionStatusChangeDisplayOrder @ID = %1, @displayOrder = %2")
                         .arg(c.ID)
                         .arg(c.Position));
        EXPECT_EQ(Statuses(), QString::fromLatin1(c.Order));
    }
}

TEST_F(ExclusionProceduresTest, SavingInsertsForMinusOneOrNullAndPlacesTheRow)
{
    Db().ExecSQL(QStringLiteral("exec dbo.spSaveLineAllocationExclusionStatus @id = -1, @Description = 'New', @displayOrder = 1"));
    EXPECT_EQ(Statuses(), QStringLiteral("A:0 New:1 B:2 C:3 D:4"));
    // C stands at 3 after the insert above, so position 4 means before D, where it already is: the
    // text changes and the order does not.
    Db().ExecSQL(QStringLiteral("exec dbo.spSaveLineAllocationExclusionStatus @id = 3, @Description = 'C2', @displayOrder = 4"));
    EXPECT_EQ(Statuses(), QStringLiteral("A:0 New:1 B:2 C2:3 D:4")) << "an edit resends position + 1";
    // A null id inserts just as -1 does. Position 0 puts the new detail first and moves a1 and a2
    // down by one.
    Db().ExecSQL(QStringLiteral("exec dbo.spSaveLineAllocationExclusionDetail @id = NULL, @LineAllocationExclusionStatusID = 1, "
                                "@Description = 'a0', @displayOrder = 0"));
    EXPECT_EQ(DetailsOf(1), QStringLiteral("a0:0 a1:1 a2:2"));
    EXPECT_EQ(DetailsOf(2), QStringLiteral("b1:0")) << "another status's details stay";
    // Detail 12 is a2, now at 2; position 0 puts it before a0, and the others are renumbered.
    Db().ExecSQL(QStringLiteral("exec dbo.spLineAllocExclusionDetailChangeDisplayOrder @ID = 12, @displayOrder = 0"));
    EXPECT_EQ(DetailsOf(1), QStringLiteral("a2:0 a0:1 a1:2"));
}

TEST_F(ExclusionProceduresTest, UnknownRowsAndAMissingStatusAreRefused)
{
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spLineAllocExclusionStatusChangeDisplayOrder @ID = 99, @displayOrder = 0")),
              QStringLiteral("Line allocation exclusion status 99 does not exist."));
    // The id of -1 asks for an insert, so what is refused here is the missing status 9.
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spSaveLineAllocationExclusionDetail @id = -1, "
                                     "@LineAllocationExclusionStatusID = 9, @Description = 'x', @displayOrder = 0")),
              QStringLiteral("Line allocation exclusion status 9 does not exist."));
    // 77 is neither -1 nor null, so this is an edit of a row that does not exist; it must not turn
    // into an insert.
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spSaveLineAllocationExclusionDetail @id = 77, "
                                     "@LineAllocationExclusionStatusID = 1, @Description = 'x', @displayOrder = 0")),
              QStringLiteral("Line allocation exclusion detail 77 does not exist."));
}

} // namespace

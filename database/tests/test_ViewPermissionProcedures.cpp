// The view permission procedures: get by ID, and the list with a search
// column mapped to the view's columns.
#include "testing/FreshDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

namespace {

// Checks the two view permission procedures against three known rows: one fetches a permission by
// ID, the other lists them by a search column and text. Registration happens once for the suite,
// while the rows are replaced before each test.
class ViewPermissionProceduresTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterViewPermissionProcedures(); }
    void SetUp() override
    {
        // The base set-up has to run first, because the statements below need its database.
        OrvoDbTest::SetUp();
        // The fresh installation's permissions give way to a known few.
        Db().ExecSQL(QStringLiteral("delete from dbo.ViewPermission"));
        // Only row 6 has the flag set, so reading it back as true cannot be a common default.
        Db().ExecSQL(QStringLiteral("insert into dbo.ViewPermission (ViewPermissionID, Description, TestDatabaseOnly) values "
                                    "(5, 'Customers: edit', 0), (6, 'Billing: run', 1), (7, 'Customers: view', 0)"));
    }

};

TEST_F(ViewPermissionProceduresTest, GetReturnsTheRowWithItsFlag)
{
    auto q = Open(QStringLiteral("EXEC dbo.spGetViewPermission @ID = 6"));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->Fields(0).FieldName(), QStringLiteral("ViewPermissionID"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Description")).AsString(), QStringLiteral("Billing: run"));
    EXPECT_TRUE(q->FieldByName(QStringLiteral("TestDatabaseOnly")).AsBoolean());
    // An unknown ID gives an empty result, not an error.
    EXPECT_EQ(Open(QStringLiteral("EXEC dbo.spGetViewPermission @ID = 999999"))->RecordCount(), 0);
}

TEST_F(ViewPermissionProceduresTest, ListFiltersByTheSearchColumnIdFirst)
{
    struct Case {
        const char* Column;
        const char* Text;
        QList<int> IDs;
    } cases[] = {
        {"Description", "%cust%", {5, 7}},
        {"ViewPermissionID", "%6%", {6}},
        {"", "", {5, 6, 7}},
        {"Description", "%%", {5, 6, 7}},
    };
    for (const Case& c : cases) {
        // Both values go into one arg call, which replaces in a single pass, so the %6 inside
        // \"%6%\" is not taken for a place marker.
        auto q = Open(QStringLiteral("exec dbo.spViewViewPermissions @SearchColumn = '%1', @SearchText = '%2'")
                          .arg(QString::fromLatin1(c.Column), QString::fromLatin1(c.Text)));
        QList<int> ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->Fields(0).AsInteger();
        // A QList compares in order, so the rows must also arrive sorted by ID.
        EXPECT_EQ(ids, c.IDs) << c.Column << " " << c.Text;
        EXPECT_EQ(q->Fields(0).FieldName(), QStringLiteral("ViewPermissionID"));
    }
}

TEST_F(ViewPermissionProceduresTest, AnUnknownSearchColumnIsRefused)
{
    // The column must match a known name; a condition in its place is an error.
    EXPECT_THROW(Open(QStringLiteral("exec dbo.spViewViewPermissions @SearchColumn = 'Description = 1 or 1', @SearchText = '%'")),
                 db::EDatabaseError);
}

} // namespace

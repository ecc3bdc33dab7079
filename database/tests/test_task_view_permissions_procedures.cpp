// The task view permission pairs: viewers and viewed persons by name, a pair
// stored once, the delete of one pair only.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Runs the stored procedures that keep pairs of viewer and viewed person, against a database
// filled with three people for each test. The first test acts as an administrator and follows
// pairs through adding, listing, a refused duplicate and a delete. The second acts as a person who
// was given no rights and shows that both changing procedures refuse him. Refusals are compared by
// their message text, and the stored pairs are then read back through the listing procedures.
class TaskViewPermissionsProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (10, 'Ann', 'Zulu'), (11, 'Bob', 'Moss'), "
             "(12, null, 'Nel')");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QStringList Rows(const QString& SQL)
    {
        // Columns are read by position: the ID comes first and the name second, so swapping them
        // in either listing procedure breaks every expectation here.
        QStringList rows;
        auto q = Open(SQL);
        for (q->First(); !q->Eof(); q->Next())
            rows << q->Fields(1).AsString() + QLatin1Char('=') + q->Fields(0).AsString();
        return rows;
    }
};

TEST_F(TaskViewPermissionsProceduresTest, PairsAreListedByNameStoredOnceAndDeletedOneByOne)
{
    orvotest::ActAsAdministrator(Db());
    Exec("exec dbo.spAddContactTaskViewPermission @contactId = 10, @contactIdViewed = 11");
    Exec("exec dbo.spAddContactTaskViewPermission @contactId = 10, @contactIdViewed = 12");
    Exec("exec dbo.spAddContactTaskViewPermission @contactId = 11, @contactIdViewed = 10");
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewContactsWithTaskViewPerms")), (QStringList{"Moss, Bob=11", "Zulu, Ann=10"}));
    // Contact 12 has a null first name, so he is listed as plain "Nel", without a comma.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewContactTaskViewPermissions @contactID = 10")),
              (QStringList{"Moss, Bob=11", "Nel=12"}));
    try {
        Exec("exec dbo.spAddContactTaskViewPermission @contactId = 10, @contactIdViewed = 11");
        ADD_FAILURE() << "stored twice";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The person may already view these tasks."));
    }
    Exec("exec dbo.spDeleteContactTaskViewPermission @contactId = 10, @contactIdViewed = 11");
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewContactTaskViewPermissions @contactID = 10")), (QStringList{"Nel=12"}));
    // The pair 11 to 10 is the reverse of the deleted 10 to 11 and has to survive it.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewContactTaskViewPermissions @contactID = 11")), (QStringList{"Zulu, Ann=10"}));
}

TEST_F(TaskViewPermissionsProceduresTest, APersonWithoutTheWindowsRightChangesNoPair)
{
    Exec("insert into dbo.ContactTaskViewPermission (contactID, contactIDViewed) values (11, 12)");
    Exec("exec dbo.spSetUserContactIdToContextInfo @contactID = 10");
    for (const char* sql : {"exec dbo.spAddContactTaskViewPermission @contactId = 10, @contactIdViewed = 11",
                            "exec dbo.spDeleteContactTaskViewPermission @contactId = 11, @contactIdViewed = 12"}) {
        try {
            Exec(sql);
            ADD_FAILURE() << sql;
        } catch (const db::EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("You do not have permission to change who may view other users' tasks.")) << sql;
        }
    }
    // A stored add would have listed "Zulu, Ann=10" as well, and a completed delete would have
    // left no row.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewContactsWithTaskViewPerms")), (QStringList{"Moss, Bob=11"}));
}

} // namespace

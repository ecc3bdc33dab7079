// The first administrator of a fresh installation.
#include "shell_users_fixture.h"
#include "core/domain/un_Exceptions.h"
#include "shell/startup/un_FirstAdministrator.h"
#include "platform/data/DatabaseError.h"

namespace {
// Adds nothing to the database fixture. The test relies on it starting without any user.
class FirstAdministratorTest : public ShellUsersDbTest {};
} // namespace

TEST_F(FirstAdministratorTest, CreatesOneAdministratorInTheAdministratorsGroup)
{
    EXPECT_FALSE(HasAnyUser(Db()));
    // Empty, blank and badly formed logins are all refused, and the final count shows that none of
    // them left a row behind.
    for (const char* bad : {"", "   ", "two words", "semi;colon", "quote'", ".dot", "x\"y"})
        EXPECT_THROW(CreateFirstAdministrator(Db(), QString::fromLatin1(bad)), EOrvoException) << bad;
    EXPECT_THROW(CreateFirstAdministrator(Db(), QString(51, QLatin1Char('a'))), EOrvoException);
    // Outer spaces are trimmed before the login is judged: " admin " is stored as "admin", while
    // the inner space of "two words" is refused.
    const int id = CreateFirstAdministrator(Db(), QStringLiteral(" admin "));
    ASSERT_GT(id, 0);
    EXPECT_TRUE(HasAnyUser(Db()));
    EXPECT_EQ(Scalar(QStringLiteral("select login from dbo.CustContact where contactID = :c"), {id}).toString(), QStringLiteral("admin"));
    // The join gives one row for each membership in a group that holds view permission 0, so 1
    // means exactly one such membership.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.GroupContactControlContact m join dbo.GroupViewPermission g "
                                   "on g.GroupID = m.GroupID where m.ContactID = :c and g.ViewPermissionID = 0"),
                    {id}),
              1);
    EXPECT_EQ(Scalar(QStringLiteral("select OfficeID from dbo.CustContact where contactID = :c"), {id}).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select CustID from dbo.CustContact where contactID = :c"), {id}).toInt(), 1);
    // A well-formed login fails as well once a user exists. The failure is a database error, and
    // no transaction stays open.
    EXPECT_THROW(CreateFirstAdministrator(Db(), QStringLiteral("another")), db::EDatabaseError);
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact")), 1);
}

// "--create-admin NAME" with the password on the first line of standard input.
#include "app/un_OrvoProgram.h"
#include "database/BackOfficeDatabase.h"
#include "shell/startup/fm_FirstAdministrator.h"
#include "shell/startup/un_FirstAdministrator.h"
#include "testing/FreshDatabase.h"
#include "testing/ScopedHook.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// Each test feeds text through ReadPasswordLine and then a tool function, the same path OrvoMain
// takes with standard input, but without a process or a log-in service. The hook FStore takes the
// place of the service's password store and records what would have been stored.
class CreateAdminCommandLine : public OrvoDbTest {
protected:
    void SetUp() override
    {
        RegisterBackOfficeDatabase();
        OrvoDbTest::SetUp();
    }
    // The exit code and what went to standard error.
    std::pair<int, std::string> Run(const QString& name, const std::string& input,
                                    int (*tool)(const QString&, const QString&) = &CreateAdminFromCommandLine)
    {
        std::istringstream in(input);
        const QString password = ReadPasswordLine(in);
        ::testing::internal::CaptureStderr();
        const int code = tool(name, password);
        return {code, ::testing::internal::GetCapturedStderr()};
    }
    QStringList Stored;

private:
    orvotest::ScopedHook<decltype(TfmFirstAdministrator::PasswordStore)> FStore{
        TfmFirstAdministrator::PasswordStore, [this](const QString& name, int contactID, const QString& password) {
            // A call is kept as "admin/7/[right horse 42]" for contact 7. The brackets make a
            // stray space or carriage return at either end show up in a comparison.
            Stored << QStringLiteral("%1/%2/[%3]").arg(name).arg(contactID).arg(password);
        }};
};

} // namespace

// Only a carriage return that ends the line is dropped: "pass\rword 42" keeps the one inside. An
// empty stream and a bare line end both compare equal to QString(), since Qt treats null and empty
// strings as equal there.
TEST(ReadPasswordLine, TakesTheFirstLineWithoutItsLineEnd)
{
    const struct {
        std::string Input;
        QString Expected;
    } cases[] = {
        {"right horse 42\r\n", QStringLiteral("right horse 42")},
        {"right horse 42\nsecond line\n", QStringLiteral("right horse 42")},
        {"right horse 42", QStringLiteral("right horse 42")},
        {" spaced 42 \r\n", QStringLiteral(" spaced 42 ")},   // spaces are the password's own
        {"pass\rword 42\r\n", QStringLiteral("pass\rword 42")},
        {"\r\n", QString()},
        {"", QString()},
        {"gr\xc3\xbc\xc3\x9f 42\r\n", QStringLiteral(u"grüß 42")},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.Input);
        EXPECT_EQ(ReadPasswordLine(in), c.Expected) << c.Input;
    }
}

// "right horse" has 11 characters, so it passes the length rule and reaches the rule on digits. A
// bare "\n" becomes an empty password and gets the length message, with no message of its own.
TEST_F(CreateAdminCommandLine, RefusesAPasswordThatBreaksTheRulesWithTheRulesText)
{
    const struct {
        const char* Input;
        const char* Message;
    } cases[] = {
        {"x\r\n", "A password must be at least 8 characters long.\n"},
        {"\n", "A password must be at least 8 characters long.\n"},
        {"right horse\r\n", "A password must contain at least two numeric characters.\n"},
    };
    for (const auto& c : cases) {
        const auto [code, err] = Run(QStringLiteral("admin"), c.Input);
        EXPECT_EQ(code, 1) << c.Input;
        EXPECT_EQ(err, c.Message);
    }
    // A refusal must leave nothing half made: neither a user row nor a stored password.
    EXPECT_FALSE(HasAnyUser(Db()));
    EXPECT_TRUE(Stored.isEmpty());
}

TEST_F(CreateAdminCommandLine, StoresThePasswordOfACrLfLineWithoutTheCarriageReturn)
{
    const auto [code, err] = Run(QStringLiteral("admin"), "right horse 42\r\n");
    ASSERT_EQ(code, 0) << err;
    ASSERT_TRUE(HasAnyUser(Db()));
    // The database assigns the ID, so it is read back rather than assumed. The same number must
    // appear in the stored entry and in the message.
    const int id = Db().ExecSQLScalar(QStringLiteral("select contactID from dbo.CustContact where login = 'admin'")).toInt();
    EXPECT_EQ(Stored, QStringList{QStringLiteral("admin/%1/[right horse 42]").arg(id)});
    EXPECT_EQ(err, QStringLiteral("Administrator admin created (contact ID %1).\n").arg(id).toStdString());

    // Only the first administrator is made this way.
    EXPECT_EQ(Run(QStringLiteral("second"), "right horse 42\n"), std::make_pair(1, std::string("The database already has a user.\n")));
}

TEST_F(CreateAdminCommandLine, SetsThePasswordOfAnExistingUserOnlyAndByThePasswordRules)
{
    ASSERT_EQ(Run(QStringLiteral("admin"), "right horse 42\n").first, 0);
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (CustID, FirstName, login) values (1, 'Clerk', 'clerk')"));
    const int clerk = Db().ExecSQLScalar(QStringLiteral("select contactID from dbo.CustContact where login = 'clerk'")).toInt();
    // Creating the administrator already recorded an entry. It is cleared so that the last check
    // sees only what the cases below store.
    Stored.clear();
    const struct {
        const char* Name;
        const char* Input;
        int Code;
        std::string Message;
    } cases[] = {
        {"nobody", "right horse 42\n", 1, "No user has the log-in name \"nobody\".\n"},
        {"", "right horse 42\n", 1, "No user has the log-in name \"\".\n"},
        {"clerk", "short 1\n", 1, "A password must be at least 8 characters long.\n"},
        {"clerk", "green fields\n", 1, "A password must contain at least two numeric characters.\n"},
        {"clerk", "green fields 17\r\n", 0, QStringLiteral("Password of clerk set (contact ID %1).\n").arg(clerk).toStdString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Run(QString::fromUtf8(c.Name), c.Input, &SetPasswordFromCommandLine), std::make_pair(c.Code, c.Message)) << c.Name << " " << c.Input;
    // Five runs leave one entry, so the four refused ones never reached the store. "short 1" fails
    // with 7 characters, one below the limit.
    EXPECT_EQ(Stored, QStringList{QStringLiteral("clerk/%1/[green fields 17]").arg(clerk)});
}

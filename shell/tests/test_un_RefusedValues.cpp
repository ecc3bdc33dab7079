// The start's report of stored values the rules refuse: counted again each
// time, logged, and shown once to an administrator and never to a clerk.
#include "shell_users_fixture.h"
#include "shell/startup/un_FirstAdministrator.h"
#include "shell/startup/un_RefusedValues.h"
#include "testing/ui/ModalResponder.h"

namespace {

class RefusedValuesTest : public ShellUsersDbTest {
protected:
    void SetUp() override
    {
        ShellUsersDbTest::SetUp();
        // What an upgraded file holds: dates kept from before the rules, and the upgrade's count of them.
        Db().ExecSQL(QStringLiteral("create table dbo.Kept (ID INTEGER PRIMARY KEY, DT DATETIME)"));
        Db().ExecSQL(QStringLiteral("pragma ignore_check_constraints = 1"));
        // A star says nothing of the columns: the values go in as they are.
        Db().ExecSQL(QStringLiteral("insert into dbo.Kept select * from (values (1, '2024-02-30'), (2, '2024-06-01'), (3, '1700-01-01'))"));
        Db().ExecSQL(QStringLiteral("pragma ignore_check_constraints = 0"));
        Db().ExecSQL(QStringLiteral("create table dbo.EngineRefusedValues (TableName TEXT PRIMARY KEY, Refused INTEGER NOT NULL, "
                                    "Shown INTEGER NOT NULL DEFAULT 0)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.EngineRefusedValues (TableName, Refused) values ('Kept', 2)"));
    }
};

TEST_F(RefusedValuesTest, AnAdministratorIsToldOnceAndAClerkNever)
{
    const int admin = CreateFirstAdministrator(Db(), QStringLiteral("admin"));
    const int clerk = AddPerson(QStringLiteral("Clerk"), QStringLiteral("Carl"), QStringLiteral("carl"));
    {
        uitest::ModalResponder modal;
        ReportRefusedValues(Db(), clerk);
    }
    const QString text = QStringLiteral("The database holds 2 stored value(s) that its rules refuse, kept from an earlier version: Kept (2).");
    {
        uitest::ModalResponder modal;
        modal.ExpectMessageContaining(text, ui::ModalResult::mrOk);
        ReportRefusedValues(Db(), admin);
    }
    {
        uitest::ModalResponder modal;
        ReportRefusedValues(Db(), admin);
    }
    // A row written again is counted no more.
    Db().ExecSQL(QStringLiteral("update dbo.Kept set DT = '2024-02-29' where ID = 1"));
    const TRefusedValues left = CountRefusedValues(Db());
    EXPECT_EQ(left.Count, 1);
    EXPECT_EQ(left.Tables, QStringList{QStringLiteral("Kept (1)")});
    EXPECT_TRUE(left.Shown);
}

} // namespace

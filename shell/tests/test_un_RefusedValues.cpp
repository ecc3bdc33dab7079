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
        // What an upgraded file holds: dates and a number kept from before the rules, and the upgrade's count of them.
        Db().ExecSQL(QStringLiteral("create table dbo.Kept (ID INTEGER PRIMARY KEY, DT DATETIME, Qty INT)"));
        Db().ExecSQL(QStringLiteral("pragma ignore_check_constraints = 1"));
        // A star says nothing of the columns: the values go in as they are.
        Db().ExecSQL(QStringLiteral("insert into dbo.Kept select * from (values (1, '2024-02-30', 1), (2, '2024-06-01', 2), "
                                    "(3, '1700-01-01', 3), (4, '2024-06-01', 'many'))"));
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
    const QString text = QStringLiteral("The database holds 3 stored value(s) that its rules refuse, kept from an earlier version: Kept (3).");
    {
        uitest::ModalResponder modal;
        modal.ExpectMessageContaining(text, ui::ModalResult::mrOk);
        ReportRefusedValues(Db(), admin);
    }
    {
        uitest::ModalResponder modal;
        ReportRefusedValues(Db(), admin);
    }
    // A row written again is counted no more, whether a date or a number was refused.
    Db().ExecSQL(QStringLiteral("update dbo.Kept set DT = '2024-02-29' where ID = 1"));
    const TRefusedValues left = CountRefusedValues(Db());
    EXPECT_EQ(left.Count, 2);
    EXPECT_EQ(left.Tables, QStringList{QStringLiteral("Kept (2)")});
    EXPECT_TRUE(left.Shown);
    Db().ExecSQL(QStringLiteral("update dbo.Kept set Qty = 4 where ID = 4"));
    EXPECT_EQ(CountRefusedValues(Db()).Count, 1);
}

} // namespace

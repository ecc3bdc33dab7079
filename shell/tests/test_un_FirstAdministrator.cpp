// The first administrator of a fresh installation.
#include "shell_users_fixture.h"
#include "core/domain/un_Exceptions.h"
#include "shell/startup/fm_FirstAdministrator.h"
#include "shell/startup/un_FirstAdministrator.h"
#include "platform/data/DatabaseError.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include "shell_form_checks.h"
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
class FirstAdministratorTest : public ShellUsersDbTest {};

// Records what the dialog stores; puts the program's store back afterwards.
class RecordedPasswordStore {
public:
    // Declared before the hook that writes to it, so the list is built first and outlives the hook
    // on destruction.
    QStringList Stored;

private:
    orvotest::ScopedHook<decltype(TfmFirstAdministrator::PasswordStore)> FStore{
        TfmFirstAdministrator::PasswordStore, [this](const QString& name, int contactID, const QString& password) {
            // One entry per call, such as "admin/7/secret" for name, contact number and password.
            Stored << QStringLiteral("%1/%2/%3").arg(name).arg(contactID).arg(password);
        }};
};
} // namespace

TEST_F(FirstAdministratorTest, CreatesOneAdministratorInTheAdministratorsGroup)
{
    EXPECT_FALSE(HasAnyUser(Db()));
    // Covers an empty name, blanks alone, a blank inside, a semicolon, both kinds of quote and a
    // leading dot. None of them may create a user, as the successful call below needs an empty
    // system.
    for (const char* bad : {"", "   ", "two words", "semi;colon", "quote'", ".dot", "x\"y"})
        EXPECT_THROW(CreateFirstAdministrator(Db(), QString::fromLatin1(bad)), EOrvoException) << bad;
    // One character over the limit: the log-in field of the dialog stops at 50.
    EXPECT_THROW(CreateFirstAdministrator(Db(), QString(51, QLatin1Char('a'))), EOrvoException);
    // Blanks around the name are trimmed, as the stored login below is "admin", whereas the blank
    // inside "two words" was refused.
    const int id = CreateFirstAdministrator(Db(), QStringLiteral(" admin "));
    // The queries below look the contact up by this number, so there is no point in going on
    // without it.
    ASSERT_GT(id, 0);
    EXPECT_TRUE(HasAnyUser(Db()));
    EXPECT_EQ(Scalar(QStringLiteral("select login from dbo.CustContact where contactID = :c"), {id}).toString(), QStringLiteral("admin"));
    // Joins the contact's group membership to the permissions of that group. A count of 1 shows
    // that permission 0 reaches the new user through a group.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.GroupContactControlContact m join dbo.GroupViewPermission g "
                                   "on g.GroupID = m.GroupID where m.ContactID = :c and g.ViewPermissionID = 0"),
                    {id}),
              1);
    EXPECT_EQ(Scalar(QStringLiteral("select OfficeID from dbo.CustContact where contactID = :c"), {id}).toInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("select CustID from dbo.CustContact where contactID = :c"), {id}).toInt(), 1);
    // A valid name is refused once a user exists, and with a database error instead of the
    // exception for bad names. The two checks after it make sure that the failed call leaves no
    // transaction open and no second contact behind.
    EXPECT_THROW(CreateFirstAdministrator(Db(), QStringLiteral("another")), db::EDatabaseError);
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact")), 1);
}

TEST_F(FirstAdministratorTest, PasswordFollowsTheSystemsPasswordRules)
{
    const QString good = QStringLiteral("right horse 42");
    // Several passwords break more than one rule, which fixes the order of the checks: "x" and the
    // 129 sevens also lack digits or letters, yet the message is about length. The last row sits
    // exactly on the upper limit with 2 letters and 126 digits, 128 in all. An empty Expected
    // means the password is accepted.
    const struct {
        QString Password;
        QString Confirmation;
        QString Expected;
    } cases[] = {
        {QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("A password must be at least 8 characters long.")},
        {QString(), QString(), QStringLiteral("A password must be at least 8 characters long.")},
        {QString(129, QLatin1Char('7')), QString(129, QLatin1Char('7')),
         QStringLiteral("A password may be a maximum of 128 characters long.")},
        {QStringLiteral("right horse"), QStringLiteral("right horse"),
         QStringLiteral("A password must contain at least two numeric characters.")},
        {QStringLiteral("12345678a"), QStringLiteral("12345678a"),
         QStringLiteral("A password must contain at least two non-numeric characters.")},
        {good, QStringLiteral("right horse 24"),
         QStringLiteral("The passwords you typed do not match. Please type the same password in both text boxes.")},
        {good, good, QString()},
        {QStringLiteral("ab") + QString(126, QLatin1Char('1')), QStringLiteral("ab") + QString(126, QLatin1Char('1')), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstAdministratorPasswordProblem(c.Password, c.Confirmation), c.Expected) << c.Password.toStdString();
}

TEST_F(FirstAdministratorTest, DialogRefusesAPasswordThatBreaksTheRulesWithTheRulesText)
{
    // Stands in for the real store, so the test can see which password would be saved and for
    // whom.
    RecordedPasswordStore store;
    uitest::ModalResponder modal;
    TfmFirstAdministrator dlg;
    dlg.edtLoginName->setText(QStringLiteral("admin"));
    const struct {
        const char* Password;
        const char* Confirmation;
        QString Message;
    } refused[] = {
        {"x", "x", QStringLiteral("A password must be at least 8 characters long.")},
        {"right horse 42", "right horse 24",
         QStringLiteral("The passwords you typed do not match. Please type the same password in both text boxes.")},
    };
    for (const auto& c : refused) {
        dlg.edtPassword->setText(QString::fromLatin1(c.Password));
        dlg.edtConfirmPassword->setText(QString::fromLatin1(c.Confirmation));
        // Must be lined up before the call, since the refusal opens a message that waits for an
        // answer.
        modal.ExpectMessage(c.Message, ui::ModalResult::mrOk);
        dlg.actCreateExecute();
        // The result is still 0, so the dialog has not been accepted and the user can correct the
        // entry. That no user exists either shows the password is judged before anything is
        // created.
        EXPECT_EQ(dlg.result(), 0);
        EXPECT_FALSE(HasAnyUser(Db()));
    }
    EXPECT_TRUE(store.Stored.isEmpty());

    // The password field still holds "right horse 42" from the last refused case, so correcting
    // the confirmation is enough.
    dlg.edtConfirmPassword->setText(QStringLiteral("right horse 42"));
    dlg.actCreateExecute();
    EXPECT_EQ(ui::ModalResultOfCode(dlg.result()), ui::ModalResult::mrOk);
    ASSERT_GT(dlg.CreatedContactID, 0);
    // Comparing the whole list also proves that the password was stored once, under the number of
    // the contact just created.
    EXPECT_EQ(store.Stored, QStringList{QStringLiteral("admin/%1/right horse 42").arg(dlg.CreatedContactID)});
}

TEST(FirstAdministratorDialog, AsksForNameAndHiddenPasswordTwiceInThatOrder)
{
    TfmFirstAdministrator dlg;
    // The fields are checked as a table: object name, echo mode, and a label that is also the
    // field's buddy, so that a shortcut in the label would lead to the right field.
    const struct {
        QLineEdit* Edit;
        const char* Name;
        const char* Label;
        QLineEdit::EchoMode Echo;
    } edits[] = {
        {dlg.edtLoginName, "edtLoginName", "Log-in name", QLineEdit::Normal},
        {dlg.edtPassword, "edtPassword", "Password", QLineEdit::Password},
        {dlg.edtConfirmPassword, "edtConfirmPassword", "Password again", QLineEdit::Password},
    };
    auto* form = dlg.findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    for (const auto& e : edits) {
        ASSERT_NE(e.Edit, nullptr) << e.Name;
        EXPECT_EQ(e.Edit->objectName(), QLatin1String(e.Name));
        EXPECT_EQ(e.Edit->echoMode(), e.Echo) << e.Name;
        auto* label = qobject_cast<QLabel*>(form->labelForField(e.Edit));
        ASSERT_NE(label, nullptr) << e.Name;
        EXPECT_EQ(label->text(), QLatin1String(e.Label));
        EXPECT_EQ(label->buddy(), e.Edit) << e.Name;
    }
    EXPECT_EQ(dlg.edtLoginName->maxLength(), 50);
    EXPECT_EQ(CaptionOf(dlg.btnOK), QStringLiteral("OK"));
    EXPECT_EQ(CaptionOf(dlg.btnCancel), QStringLiteral("Cancel"));
    EXPECT_TRUE(dlg.btnOK->isDefault());
    // The list is both the set of widgets asked about and the order expected of them, so any swap
    // in the tab order shows up as a difference.
    const QList<QWidget*> order{dlg.edtLoginName, dlg.edtPassword, dlg.edtConfirmPassword, dlg.btnOK, dlg.btnCancel};
    EXPECT_EQ(TabOrderOf(order), order);

    uitest::ModalResponder modal;
    // ShowModal() does not return until the dialog is closed, so the click on Cancel has to be
    // arranged first.
    modal.ExpectDialog<TfmFirstAdministrator>([](TfmFirstAdministrator& d) { d.btnCancel->click(); });
    EXPECT_EQ(dlg.ShowModal(), ui::ModalResult::mrCancel);
}

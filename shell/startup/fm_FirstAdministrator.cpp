/*
 * Creates the first user of an empty database and hands the password to an installed store. The
 * dialog and the windowless calls share the same static methods, so both follow the same rules.
 * Input is checked first, then a separate connection is opened, the person is created or looked
 * up, and the resulting contact ID goes to PasswordStore together with the password. PasswordStore
 * must therefore be installed before any of these calls.
 */
#include "fm_FirstAdministrator.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "un_Application.h"
#include "un_FirstAdministrator.h"
#include "fm_Login.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
// A connection of its own on the program's definition; nothing of the session.
std::unique_ptr<db::Connection> firstAdminConnection()
{
    auto c = std::make_unique<db::Connection>(QStringLiteral("FirstAdministrator"));
    c->SetConnectionDefName(QStringLiteral("SqlServerPooledForOrvo"));
    c->Open();
    return c;
}
} // namespace

TfmFirstAdministrator::TfmFirstAdministrator(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmFirstAdministrator"));
    setWindowTitle(QStringLiteral("Create the first administrator"));
    QLabel* lblIntro = nullptr;

    using namespace ui::layout;
    Column{Label{&lblIntro, nullptr,
                 "The database has no user yet. Choose the log-in name and the password of the first administrator."}
               .Setup([](QLabel& Intro) { Intro.setWordWrap(true); }),
           Form{{"Log-in name", Edit{&edtLoginName, "edtLoginName"}.MaxLength(50)},
                {"Password", Edit{&edtPassword, "edtPassword"}.Password()},
                {"Password again", Edit{&edtConfirmPassword, "edtConfirmPassword"}.Password()}},
           Row{Stretch(), Button{&btnOK, nullptr, "OK", [this] { actCreateExecute(); }}.Default(),
               Button{&btnCancel, nullptr, "Cancel", [this] { SetModalResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
}

int TfmFirstAdministrator::CreateAdministrator(const QString& ALoginName, const QString& APassword,
                                               const QString& AConfirmation)
{
    // Only the name is trimmed, so " admin " becomes "admin"; blanks in the password count as
    // typed.
    const QString login = ALoginName.trimmed();
    if (!IsValidFirstAdministratorLogin(login))
        throw EOrvoException(QStringLiteral("The log-in name may hold only letters, digits and . _ - @ and must begin "
                                            "with a letter or a digit."));
    const QString problem = FirstAdministratorPasswordProblem(APassword, AConfirmation);
    if (!problem.isEmpty())
        throw EOrvoException(problem);
    // Tested before the database is touched, so that a run without a store does not leave behind
    // an administrator who has no password.
    if (!PasswordStore)
        throw EOrvoException(QStringLiteral("No password store is available."));
    auto conn = firstAdminConnection();
    const int contactID = CreateFirstAdministrator(*conn, login);
    PasswordStore(login, contactID, APassword);
    // The log-in window that follows then offers this name.
    TfmLogin::RememberUserName(login);
    return contactID;
}

int TfmFirstAdministrator::SetUserPassword(const QString& ALoginName, const QString& APassword)
{
    const QString login = ALoginName.trimmed();
    const QString problem = FirstAdministratorPasswordProblem(APassword, APassword);
    if (!problem.isEmpty())
        throw EOrvoException(problem);
    if (!PasswordStore)
        throw EOrvoException(QStringLiteral("No password store is available."));
    auto conn = firstAdminConnection();
    // An empty name skips the lookup and takes the same -1 as an unknown one, so one test below
    // rejects both.
    const int contactID = login.isEmpty() ? -1 : ContactIDForLogin(*conn, login);
    if (contactID < 0)
        throw EOrvoException(QStringLiteral("No user has the log-in name \"%1\".").arg(login));
    PasswordStore(login, contactID, APassword);
    return contactID;
}

void TfmFirstAdministrator::actCreateExecute()
{
    // CreateAdministrator repeats this check; doing it here first shows a password problem as a
    // plain warning and puts the focus back on the password.
    const QString problem = FirstAdministratorPasswordProblem(edtPassword->text(), edtConfirmPassword->text());
    if (!problem.isEmpty()) {
        ui::MessageDlg(problem, ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK);
        edtPassword->setFocus();
        return;
    }
    // mrOk is set only after the creation went through; on an error the dialog stays open with the
    // typed text.
    try {
        CreatedContactID = CreateAdministrator(edtLoginName->text(), edtPassword->text(), edtConfirmPassword->text());
    } catch (...) {
        TOrvoApplication::HandleCurrentException();
        return;
    }
    SetModalResult(ui::ModalResult::mrOk);
}

bool TfmFirstAdministrator::IsNeeded()
{
    auto conn = firstAdminConnection();
    return !HasAnyUser(*conn);
}

bool TfmFirstAdministrator::ExecuteIfNeeded()
{
    // True tells the caller to go on, whether no dialog was needed or the administrator has just
    // been created.
    if (!IsNeeded())
        return true;
    TfmFirstAdministrator dlg;
    return dlg.ShowModal() == ui::ModalResult::mrOk;
}

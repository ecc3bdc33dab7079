#pragma once
// The start-up dialogs of the end-to-end tests, answered as "admin": the first
// administrator when the database has none yet, then the log-in.
#include "shell/startup/fm_FirstAdministrator.h"
#include "shell/startup/fm_Login.h"
#include "shell/startup/un_Startup.h"
#include "testing/ui/ModalResponder.h"
#include <QLineEdit>

namespace apptest {

inline const QString AdminName = QStringLiteral("admin");
inline const QString AdminPassword = QStringLiteral("right horse 42");

inline void ExpectAdminLogIn(uitest::ModalResponder& Modal)
{
    if (TfmFirstAdministrator::IsNeeded())
        Modal.ExpectDialog<TfmFirstAdministrator>([](TfmFirstAdministrator& d) {
            d.edtLoginName->setText(AdminName);
            d.edtPassword->setText(AdminPassword);
            d.edtConfirmPassword->setText(AdminPassword);
            d.actCreateExecute();
        });
    Modal.ExpectDialog<TfmLogin>([](TfmLogin& d) {
        d.edtUserName->setText(AdminName);
        d.edtPassword->setText(AdminPassword);
        d.actLoginExecute();
    });
}

// Starts the program logged in as "admin"; its main window, or null.
inline TfmMain* StartAsAdmin(uitest::ModalResponder& Modal, TOrvoStartup& Startup)
{
    ExpectAdminLogIn(Modal);
    return Startup.Start() ? Startup.MainWindow() : nullptr;
}

} // namespace apptest

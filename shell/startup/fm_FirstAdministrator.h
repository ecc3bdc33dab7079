#pragma once
// The first administrator of a fresh installation: a log-in name and a
// password typed twice. Shown before the log-in window while the database has
// no user; the password goes to the log-in service's store, never to the
// database's person row.
#include "shell/base/fm_Basic.h"
#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
namespace db { class Connection; }

class TfmFirstAdministrator : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmFirstAdministrator(QWidget* AOwner = nullptr);

    // Checks the input, creates the administrator and stores the password;
    // stays open with a message when something is wrong.
    void actCreateExecute();

    // Where the password is kept for the new contact ID (the log-in
    // service's store; the program installs it).
    // Installed by: the program (app/un_OrvoProgram.cpp).
    static inline std::function<void(const QString& ALoginName, int AContactID, const QString& APassword)> PasswordStore;

    // True when the database has no user yet; opens its own connection on
    // the program's connection definition.
    static bool IsNeeded();
    // Shows the dialog when needed; false when it was needed and cancelled.
    static bool ExecuteIfNeeded();
    // Creates the administrator without a window (the --create-admin switch).
    // Returns the contact ID; EOrvoException on invalid input, with the
    // password rule's own text for a password that breaks it.
    static int CreateAdministrator(const QString& ALoginName, const QString& APassword,
                                   const QString& AConfirmation);
    // The password of an existing user (the confirmation is the password itself),
    // by the same rules; EOrvoException when no person has that log-in name.
    // Returns the contact ID.
    static int SetUserPassword(const QString& ALoginName, const QString& APassword);

    QLineEdit* edtLoginName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtConfirmPassword = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    int CreatedContactID = -1;
};

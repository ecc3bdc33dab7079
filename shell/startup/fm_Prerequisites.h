#pragma once
// The two prerequisite windows of the start-up: the SQL Server ODBC driver and
// the browser runtime. Nothing is downloaded: each names the Debian package
// that brings what is missing, and OK looks again whether it is there now.
//
//   TfmSqlDriversPrerequisites dlg;
//   if (dlg.ShowModal() != ui::ModalResult::mrOk)
//       return false;   // cancelled, or still no driver (the error box was shown)
#include "shell/base/fm_Basic.h"
#include "un_Startup.h"
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TRadioGroup;

// What both windows share: the message, the package to install, a progress
// bar, and OK that checks again.
class TfmPrerequisites : public TfmBasic {
    Q_OBJECT
public:
    // True when what the window asks for is installed now.
    std::function<bool()> Installed;
    bool Cancelled() const { return FCancelled; }

    // OK: the modal result OK when Installed says so; otherwise the error
    // box and Cancel.
    void actOKExecute();
    void actCancelExecute();

    QLabel* lblMessage = nullptr;
    QLabel* lblPackage = nullptr;
    QLineEdit* edtInstallCommand = nullptr;
    // What the package needs besides (hidden when nothing).
    QPlainTextEdit* memSetup = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    // APackageText says where the package comes from and what to do; ASetup
    // (may be empty) is shown below the install command. AChoice (may be null)
    // goes above the progress bar; AIgnore shows "Ignore".
    TfmPrerequisites(QWidget* AOwner, const QString& ACaption, const QString& AMessage, const QString& APackage,
                     const QString& APackageText, const QString& ASetup, const QString& AFailureText, QWidget* AChoice,
                     bool AIgnore);
    QPushButton* FIgnore = nullptr;
    QString FFailureText;
    bool FCancelled = false;
};

class TfmSqlDriversPrerequisites : public TfmPrerequisites {
    Q_OBJECT
public:
    // FreeTDS: Debian's SQL Server driver, registered under the name the connection asks for.
    static inline const QString Package = QStringLiteral("tdsodbc");
    static inline const QString FailureText = QStringLiteral("The Orvo cannot be run because the SQL Drivers could not be installed.");
    // The entry of /etc/odbcinst.ini that names the package's driver as the connection's.
    static QString DriverProfile();
    // Installed defaults to the driver check of the database manager.
    explicit TfmSqlDriversPrerequisites(QWidget* AOwner = nullptr);
};

class TfmEdgeChromiumPrerequisites : public TfmPrerequisites {
    Q_OBJECT
public:
    static inline const QString Package = QStringLiteral("libqt6webenginecore6-bin");
    static inline const QString FailureText = QStringLiteral("The Orvo cannot be run because Edge Chromium could not be installed.");
    // The caller sets Installed (the browser's runtime check).
    explicit TfmEdgeChromiumPrerequisites(QWidget* AOwner = nullptr);

    // The modal run mapped: OK Installed, Ignore Ignored, anything else Cancelled.
    TEdgeInstResult Execute();

    // "Download from:": kept as laid out; nothing is fetched, so it is off.
    TRadioGroup* rgDownloadFrom = nullptr;
    // "Ignore": go on without the runtime.
    QPushButton* btnIgnore = nullptr;
};

/*
 * Builds both prerequisite windows from one base constructor, which lays out the texts, the
 * install command and the buttons, while the derived classes supply the wording and the options.
 * Control then rests on the Installed callback: OK asks it once and closes the window either way,
 * with mrOk or, after an error box, with mrCancel. The driver window sets the callback itself; the
 * browser window leaves that to its caller and turns the modal result into a TEdgeInstResult.
 */
#include "fm_Prerequisites.h"
#include "core/controls/un_RadioGroup.h"
#include "core/data/dm_DataBaseManager.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

const QString kSelectOK = QStringLiteral("Please select OK to install or Cancel to exit");

QString plainPackageText(const QString& APackage)
{
    return QStringLiteral("On this computer it comes with the Debian package %1: install it as root, then select OK.").arg(APackage);
}

// Where Debian puts the package's driver on this architecture.
QString tdsDriverPath()
{
#if defined(__aarch64__)
    // The path only goes into the text shown to the user; nothing here opens it or looks whether
    // it exists.
    return QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so");
#else
    return QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so");
#endif
}

// Returns the group without a parent; the base constructor's layout takes ownership by placing it
// in the window.
TRadioGroup* downloadChoice()
{
    auto* group = new TRadioGroup;
    group->setObjectName(QStringLiteral("rgDownloadFrom"));
    group->setTitle(QStringLiteral("Download from:"));
    group->Items().Add(QStringLiteral("Vosk Qel"));
    group->Items().Add(QStringLiteral("Microsoft"));
    group->ItemsChanged();
    // The index counts from 0, so 1 is the second entry, Microsoft.
    group->SetItemIndex(1);
    group->setEnabled(false);
    return group;
}

} // namespace

TfmPrerequisites::TfmPrerequisites(QWidget* AOwner, const QString& ACaption, const QString& AMessage, const QString& APackage,
                                   const QString& APackageText, const QString& ASetup, const QString& AFailureText,
                                   QWidget* AChoice, bool AIgnore)
    : TfmBasic(AOwner), FFailureText(AFailureText)
{
    setWindowTitle(ACaption);
    QWidget* choice = nullptr;
    using namespace ui::layout;
    // The Setup lambdas hold references to constructor parameters, which works because the layout
    // is built and attached within this statement.
    Column{Label{&lblMessage, "lblMessage", AMessage + QLatin1Char('\n') + kSelectOK},
           Label{&lblPackage, "lblPackage", APackageText},
           // Selectable, to copy into a terminal.
           Edit{&edtInstallCommand, "edtInstallCommand"}.ReadOnly().Setup(
               [&APackage](QLineEdit& E) { E.setText(QStringLiteral("apt-get install %1").arg(APackage)); }),
           Memo{&memSetup, "memSetup"}.Setup([&ASetup](QPlainTextEdit& M) {
               M.setReadOnly(true);
               M.setPlainText(ASetup);
               M.setVisible(!ASetup.isEmpty());
           }),
           Widget{&choice, "pnlChoice"},
           Widget{&ProgressBar, "ProgressBar"}.Setup([](QProgressBar& Bar) { Bar.setValue(0); }),
           Row{Stretch(), Button{&btnOK, "btnOK", "OK", [this] { actOKExecute(); }}.Default(),
               Button{&FIgnore, "btnIgnore", "Ignore", [this] { ui::CloseModal(*this, ui::ModalResult::mrIgnore); }},
               Button{&btnCancel, "btnCancel", "Cancel", [this] { actCancelExecute(); }}}}
        .AttachTo(this);
    lblMessage->setWordWrap(true);
    lblPackage->setWordWrap(true);
    if (AChoice) {
        // Possible only now that AttachTo has made the placeholder. Adding AChoice makes it a
        // child of the placeholder, so it is deleted with the window.
        auto* inside = new QVBoxLayout(choice);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->addWidget(AChoice);
    } else {
        choice->hide();
    }
    // The button exists in both windows and is merely hidden, so FIgnore is never null after this
    // constructor.
    FIgnore->setVisible(AIgnore);
}

// An unset Installed counts as not installed. There is no second try in the same window: a failed
// check closes it, and the caller has to open a new one.
void TfmPrerequisites::actOKExecute()
{
    if (Installed && Installed()) {
        ui::CloseModal(*this, ui::ModalResult::mrOk);
        return;
    }
    ui::MessageDlg(FFailureText, ui::MsgDlgType::mtError, ui::MsgDlgBtn::mbOK, 0, this);
    ui::CloseModal(*this, ui::ModalResult::mrCancel);
}

void TfmPrerequisites::actCancelExecute()
{
    // Tells a deliberate cancel from a failed check, since both end with mrCancel but only this
    // one sets the flag.
    FCancelled = true;
    ui::CloseModal(*this, ui::ModalResult::mrCancel);
}

TfmSqlDriversPrerequisites::TfmSqlDriversPrerequisites(QWidget* AOwner)
    : TfmPrerequisites(AOwner, QStringLiteral("Install required database ODBC drivers"),
                       QStringLiteral("The Orvo requires Microsoft\u00AE ODBC Driver for SQL Server to be downloaded and installed."),
                       Package,
                       QStringLiteral("On this computer the Debian package %1 (FreeTDS) gives it: install it as root, add its "
                                      "driver to /etc/odbcinst.ini under the name the program looks for, as below, then select OK.")
                           .arg(Package),
                       DriverProfile(), FailureText, nullptr, false)
{
    setObjectName(QStringLiteral("fmSqlDriversPrerequisites"));
    // Set after the base constructor, which never calls it; a caller may still replace it before
    // the window is shown.
    Installed = &TdmDataBaseManager::IsOdbcDriverInstalled;
}

// Static because the constructor needs the text for its base class, before the object exists. The
// section name comes from the database manager's own constant, so the entry shown follows any
// change of that name.
QString TfmSqlDriversPrerequisites::DriverProfile()
{
    return QStringLiteral("[%1]\nDescription = FreeTDS\nDriver = %2\n")
        .arg(QString::fromLatin1(TdmDataBaseManager::OdbcDriverName), tdsDriverPath());
}

// The empty setup text hides the memo, and the final true shows Ignore. Until the caller sets
// Installed, OK ends in the failure message.
TfmEdgeChromiumPrerequisites::TfmEdgeChromiumPrerequisites(QWidget* AOwner)
    : TfmPrerequisites(AOwner, QStringLiteral("Install required Microsoft\u00AE WebView2 Runtime"),
                       QStringLiteral("The Orvo requires Microsoft\u00AE WebView2 Runtime to be downloaded and installed."), Package,
                       plainPackageText(Package), QString(), FailureText, downloadChoice(), true)
{
    setObjectName(QStringLiteral("fmEdgeChromiumPrerequisites"));
    // The base constructor has already put the group inside this window, so it can be found by the
    // object name downloadChoice gave it.
    rgDownloadFrom = findChild<TRadioGroup*>(QStringLiteral("rgDownloadFrom"));
    btnIgnore = FIgnore;
}

TEdgeInstResult TfmEdgeChromiumPrerequisites::Execute()
{
    switch (ShowModal()) {
    case ui::ModalResult::mrOk: return TEdgeInstResult::Installed;
    case ui::ModalResult::mrIgnore: return TEdgeInstResult::Ignored;
    // An OK whose check failed also lands here, because actOKExecute closes with mrCancel.
    default: return TEdgeInstResult::Cancelled;
    }
}

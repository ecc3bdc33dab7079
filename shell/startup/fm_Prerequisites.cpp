#include "fm_Prerequisites.h"
#include "core/controls/un_RadioGroup.h"
#include "core/data/dm_DataBaseManager.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

const QString kSelectOK = QStringLiteral("Please select OK to install or Cancel to exit");

TRadioGroup* downloadChoice()
{
    auto* group = new TRadioGroup;
    group->setObjectName(QStringLiteral("rgDownloadFrom"));
    group->setTitle(QStringLiteral("Download from:"));
    group->Items().Add(QStringLiteral("Vosk Qel"));
    group->Items().Add(QStringLiteral("Microsoft"));
    group->ItemsChanged();
    group->SetItemIndex(1);
    group->setEnabled(false);
    return group;
}

} // namespace

TfmPrerequisites::TfmPrerequisites(QWidget* AOwner, const QString& ACaption, const QString& AMessage, const QString& APackage,
                                   const QString& AFailureText, QWidget* AChoice, bool AIgnore)
    : TfmBasic(AOwner), FFailureText(AFailureText)
{
    setWindowTitle(ACaption);
    QWidget* choice = nullptr;
    using namespace ui::layout;
    Column{Label{&lblMessage, "lblMessage", AMessage + QLatin1Char('\n') + kSelectOK},
           Label{&lblPackage, "lblPackage",
                 QStringLiteral("On this computer it comes with the Debian package %1: install it as root, then select OK.")
                     .arg(APackage)},
           // Selectable, to copy into a terminal.
           Edit{&edtInstallCommand, "edtInstallCommand"}.ReadOnly().Setup(
               [&APackage](QLineEdit& E) { E.setText(QStringLiteral("apt-get install %1").arg(APackage)); }),
           Widget{&choice, "pnlChoice"},
           Widget{&ProgressBar, "ProgressBar"}.Setup([](QProgressBar& Bar) { Bar.setValue(0); }),
           Row{Stretch(), Button{&btnOK, "btnOK", "OK", [this] { actOKExecute(); }}.Default(),
               Button{&FIgnore, "btnIgnore", "Ignore", [this] { ui::CloseModal(*this, ui::ModalResult::mrIgnore); }},
               Button{&btnCancel, "btnCancel", "Cancel", [this] { actCancelExecute(); }}}}
        .AttachTo(this);
    lblMessage->setWordWrap(true);
    lblPackage->setWordWrap(true);
    if (AChoice) {
        auto* inside = new QVBoxLayout(choice);
        inside->setContentsMargins(0, 0, 0, 0);
        inside->addWidget(AChoice);
    } else {
        choice->hide();
    }
    FIgnore->setVisible(AIgnore);
}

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
    FCancelled = true;
    ui::CloseModal(*this, ui::ModalResult::mrCancel);
}

TfmSqlDriversPrerequisites::TfmSqlDriversPrerequisites(QWidget* AOwner)
    : TfmPrerequisites(AOwner, QStringLiteral("Install required database ODBC drivers"),
                       QStringLiteral("The Orvo requires Microsoft\u00AE ODBC Driver for SQL Server to be downloaded and installed."),
                       Package, FailureText, nullptr, false)
{
    setObjectName(QStringLiteral("fmSqlDriversPrerequisites"));
    Installed = &TdmDataBaseManager::IsOdbcDriverInstalled;
}

TfmEdgeChromiumPrerequisites::TfmEdgeChromiumPrerequisites(QWidget* AOwner)
    : TfmPrerequisites(AOwner, QStringLiteral("Install required Microsoft\u00AE WebView2 Runtime"),
                       QStringLiteral("The Orvo requires Microsoft\u00AE WebView2 Runtime to be downloaded and installed."), Package,
                       FailureText, downloadChoice(), true)
{
    setObjectName(QStringLiteral("fmEdgeChromiumPrerequisites"));
    rgDownloadFrom = findChild<TRadioGroup*>(QStringLiteral("rgDownloadFrom"));
    btnIgnore = FIgnore;
}

TEdgeInstResult TfmEdgeChromiumPrerequisites::Execute()
{
    switch (ShowModal()) {
    case ui::ModalResult::mrOk: return TEdgeInstResult::Installed;
    case ui::ModalResult::mrIgnore: return TEdgeInstResult::Ignored;
    default: return TEdgeInstResult::Cancelled;
    }
}

/*
 * Presents one FTP destination as a modal dialog whose getters and setters work straight on the
 * controls. The registered hook copies a destination in, shows the dialog and copies the values
 * back only on OK. The password is the exception to the direct mapping: the stored value lives in
 * a field, and the edit holds just what the user types over it.
 */
#include "fm_FTPAddress.h"
#include "fr_CdrExportFtpSettings.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>
#include <QToolBar>
#include <memory>

TfmFTPAddress::TfmFTPAddress(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmFTPAddress"));
    setWindowTitle(QStringLiteral("FTP Details"));
    using namespace ui::layout;
    Form{{"Address: ", Edit{&edtAddress, "edtAddress"}.MinWidth(260)},
         {"Port:", Spin{&spePort, "spePort"}.Range(0, 9999999)},
         {"User Name:", Edit{&edtUserName, "edtUserName"}},
         {"Password:", Row{Edit{&edtPassword, "edtPassword"}.Password().Setup([](QLineEdit& e) {
                               // Qt takes the mask character as a Unicode number; 42 is the
                               // asterisk.
                               e.setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
                           }),
                           ToolButton{&btnClearPassword, "btnClearPassword", "X", [this] { ClearPassword(); }}.Hint(
                               "Remove the stored password")}},
         {"Folder:", Edit{&edtFolder, "edtFolder"}},
         {Check{&chkActiveMode, "chkActiveMode", "Active Mode:"}.TextLeft()}}
        .Margins(8)
        .AddTo(MainLayout());
    // The usual FTP control port, in place until SetFtpPort is called. It has to follow the form,
    // which creates the spin edit.
    spePort->setValue(21);
    btnClearPassword->setEnabled(false);
    HidePreview();
}

TfmFTPAddress::~TfmFTPAddress() = default;

QString TfmFTPAddress::GetFtpAddress() const { return edtAddress->text(); }
void TfmFTPAddress::SetFtpAddress(const QString& Value) { edtAddress->setText(Value); }
// The spin edit goes past 16 bits; the destination keeps 16 of them.
qint16 TfmFTPAddress::GetFtpPort() const { return qint16(spePort->value()); }
void TfmFTPAddress::SetFtpPort(qint16 Value) { spePort->setValue(Value); }
QString TfmFTPAddress::GetFtpUserName() const { return edtUserName->text(); }
void TfmFTPAddress::SetFtpUserName(const QString& Value) { edtUserName->setText(Value); }

QString TfmFTPAddress::GetFtpPassword() const
{
    // With "abc" stored, an empty box gives "abc" and a typed "xyz" gives "xyz".
    return edtPassword->text().isEmpty() ? FPassword : edtPassword->text();
}

void TfmFTPAddress::SetFtpPassword(const QString& Value)
{
    FPassword = Value;
    // Typed text would win over the new value in GetFtpPassword, so it has to go; this is also
    // what makes ClearPassword end with an empty password.
    edtPassword->clear();
    edtPassword->setPlaceholderText(Value.isEmpty() ? QString() : QStringLiteral("(unchanged)"));
    btnClearPassword->setEnabled(!Value.isEmpty());
}

// An empty box keeps the stored password; this removes it.
void TfmFTPAddress::ClearPassword() { SetFtpPassword(QString()); }

QString TfmFTPAddress::GetFtpFolder() const { return edtFolder->text(); }
void TfmFTPAddress::SetFtpFolder(const QString& Value) { edtFolder->setText(Value); }
bool TfmFTPAddress::GetftpActiveMode() const { return chkActiveMode->isChecked(); }
void TfmFTPAddress::SetftpActiveMode(bool Value) { chkActiveMode->setChecked(Value); }

IOwnedItemListPtr TfmFTPAddress::GetServices()
{
    // Created on first use and then kept, so repeated calls return the same list.
    if (!FServices)
        FServices = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TOrvoCdrExportFtpSettingsService>());
    return FServices;
}

void RegisterFtpDetailsDialog()
{
    // Until this is set, the frame disables its Add and Edit actions, so registration belongs
    // before the frame is used.
    TfrCdrExportFtpSettings::EditFtpDetails = [](IOrvoCdrExportFtpSettings& Values) {
        std::unique_ptr<TfmFTPAddress> dialog(TfmBasic::Create<TfmFTPAddress>());
        CopyOrvoCdrExportFtpSettings(Values, *dialog);
        if (dialog->ShowModal() != ui::ModalResult::mrOk)
            return false;
        // Reached only on OK; a cancelled dialog leaves Values as it was.
        CopyOrvoCdrExportFtpSettings(*dialog, Values);
        return true;
    };
}

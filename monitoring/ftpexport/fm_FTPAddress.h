#pragma once
// "FTP Details": edits one CDR export FTP destination. The dialog is the
// destination over its controls, so the destinations' frame copies a
// destination in, shows the dialog modally and copies it back on OK:
//
//   std::unique_ptr<TfmFTPAddress> d(TfmBasic::Create<TfmFTPAddress>());
//   CopyOrvoCdrExportFtpSettings(ftp, *d);
//   if (d->ShowModal() == ui::ModalResult::mrOk) CopyOrvoCdrExportFtpSettings(*d, ftp);
//
// The password is write-only: the dialog never shows the one copied in; its
// masked edit starts empty, and left empty keeps that password; the "X"
// beside it removes the stored one.
#include "un_OrvoCdrExportFtpSettings.h"
#include "shell/base/fm_BasicEdit.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

class TfmFTPAddress : public TfmBasicEdit, public virtual IOrvoCdrExportFtpSettings {
    Q_OBJECT
public:
    explicit TfmFTPAddress(QWidget* AOwner = nullptr);
    ~TfmFTPAddress() override;

    // The destination's ID is the dialog's.
    int GetId() const override { return GetID(); }
    void SetId(int Value) override { SetID(Value); }
    QString GetFtpAddress() const override;
    void SetFtpAddress(const QString& Value) override;
    qint16 GetFtpPort() const override;
    void SetFtpPort(qint16 Value) override;
    QString GetFtpUserName() const override;
    void SetFtpUserName(const QString& Value) override;
    // What was typed, else the password copied in.
    QString GetFtpPassword() const override;
    // Kept, not shown; the edit is emptied.
    void SetFtpPassword(const QString& Value) override;
    QString GetFtpFolder() const override;
    void SetFtpFolder(const QString& Value) override;
    bool GetftpActiveMode() const override;
    void SetftpActiveMode(bool Value) override;
    IOwnedItemListPtr GetServices() override;
    // Stored and handed back unchanged.
    TModifiedStatus GetModifiedStatus() const override { return FModifiedStatus; }
    void SetModifiedStatus(TModifiedStatus Value) override { FModifiedStatus = Value; }

    QString GetAddress() const { return GetFtpAddress(); }
    QString GetUserName() const { return GetFtpUserName(); }
    QString GetPassword() const { return GetFtpPassword(); }
    QString GetFolder() const { return GetFtpFolder(); }

    QLineEdit* edtAddress = nullptr;
    QSpinBox* spePort = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtFolder = nullptr;
    QCheckBox* chkActiveMode = nullptr;
    QToolButton* btnClearPassword = nullptr;

private:
    void ClearPassword();
    QString FPassword;
    IOwnedItemListPtr FServices;
    TModifiedStatus FModifiedStatus = TModifiedStatus::Unchanged;
};

// Fills TfrCdrExportFtpSettings::EditFtpDetails with this dialog.
void RegisterFtpDetailsDialog();

#pragma once
// The e-mail page of the send dialog: To, Cc and Bcc (";"-separated), subject
// and body; "To...", "Cc..." and "Bcc..." open the recipient picker of the
// customer's contacts. Validate refuses a missing To or a badly formatted
// address with the offending field focused.
#include "customers/bases/fm_BasicCustDetail.h"
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TfmEmailRecipient;

class TfmEmail : public TfmBasicCustDetail {
    Q_OBJECT
public:
    explicit TfmEmail(QWidget* AOwner = nullptr);
    // Embedded in AParent.
    TfmEmail(QWidget* AOwner, QWidget* AParent);

    void FillDetails(int CustID) override;
    void Validate() override;

    QString GetToAddress() const;
    void SetToAddress(const QString& Value);
    QString GetCcAddress() const;
    void SetCcAddress(const QString& Value);
    QString GetBccAddress() const;
    void SetBccAddress(const QString& Value);
    QString GetSubject() const;
    void SetSubject(const QString& Value);
    QStringList GetBodyText() const;
    void SetBodyText(const QStringList& Value);
    int GetCustomerID() const { return FCustomerID; }

    // Opens the picker (made on first use for the page's customer); after Go
    // the three address fields take its lists.
    void PickRecipients();
    TfmEmailRecipient* Picker() const { return FPicker; }

    QComboBox* cbTo = nullptr;
    QComboBox* cbCc = nullptr;
    QComboBox* cbBcc = nullptr;
    QLineEdit* edtSubject = nullptr;
    QPlainTextEdit* memBody = nullptr;
    QPushButton* btnTo = nullptr;
    QPushButton* btnCc = nullptr;
    QPushButton* btnBcc = nullptr;

    static constexpr const char* NoToText = "Please specify at least one \"To Address\".";
    static constexpr const char* BadToText = "The \"To Address\" field contains a badly formatted e-mail address.";
    static constexpr const char* BadCcText = "The \"Cc Address\" field contains a badly formatted e-mail address.";
    static constexpr const char* BadBccText = "The \"Bcc Address\" field contains a badly formatted e-mail address.";
    // Every ";"-separated part must be an address; else Field is focused and Text raised.
    static void CheckAddressText(const QString& Addresses, QWidget* Field, const char* Text);

private:
    void Build();

    int FCustomerID = -1;
    TfmEmailRecipient* FPicker = nullptr;
};

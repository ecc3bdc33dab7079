#pragma once
// The console's e-mail: subject, body, attachments, the sender (the chosen
// company or the user) and copies to the customers' staff. Filtered, one
// message per ticked contact and a history task per customer, then one copy
// per staff person; not filtered, one message per typed To address with the
// typed Cc and Bcc.
#include "fr_CommsConsole.h"
#include <QStringList>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;
class TfrSelectCompany;
class TOrvoBasicEmail;

struct TSenderNameAndAddress {
    QString Name;
    QString Address;
};

class TfrCommsConsoleEmail : public TfrCommsConsole {
    Q_OBJECT
public:
    static constexpr const char* EmptyFileText = "Error -- Cannot save empty files!";
    static constexpr const char* StaffCopyHeading = "This email was sent to :";
    static constexpr const char* TaskSubjectText = "Comms Console: Email('s) Sent To :";
    static constexpr const char* NotSentSubjectText = "Comms Console: Email('s) Not Sent To :";
    // The status line a bulk send ends with.
    static constexpr const char* SentSummaryText = "Sent: %1 e-mail(s).";
    static constexpr const char* NotSentSummaryText = " Not sent: %1 (%2).";
    // Followed by each distinct reason a send failed for.
    static constexpr const char* ReasonSummaryText = " Reason: %1";
    static QString SendSummary(int SentCount, const QStringList& NotSent, const QStringList& Reasons = {});

    explicit TfrCommsConsoleEmail(QWidget* AOwner = nullptr);
    ~TfrCommsConsoleEmail() override;

    bool Execute(TOrvoCommsConsoleCustList& List) override { return Execute(List, QString()); }
    bool Execute(TOrvoCommsConsoleCustList& List, const QString& TestAddress);
    void Refresh(TOrvoCommsConsoleCustList& List) override;
    // The To, Cc and Bcc fields; the three refusals name the field.
    void Validate();
    // Shows or hides the typed addresses (hidden while filtered).
    void SetAddressFieldsVisible(bool Value);

    QString GetSubject() const;
    void SetSubject(const QString& Value);
    QStringList GetBodyText() const;
    void SetBodyText(const QStringList& Value);
    QString GetToAddress() const;
    void SetToAddress(const QString& Value);
    QString GetCcAddress() const;
    void SetCcAddress(const QString& Value);
    QString GetBccAddress() const;
    void SetBccAddress(const QString& Value);
    TSenderNameAndAddress SenderNameAndAddress() const;
    bool CCClientService() const;
    bool CCDebtCollector() const;
    bool CCOwner() const;

    // Attachments: each chosen file in order; an empty file stops with
    // "Error -- Cannot save empty files!".
    void AddAttachments(const QStringList& Files);
    void AddAttachment();        // asks for a file
    void ViewAttachment();
    void DeleteAttachment();
    void DeleteAllAttachments();
    QStringList AttachmentPaths() const;

    // Made on first use (they point at the user's office's server).
    TOrvoBasicEmail& CustomerSender();
    TOrvoBasicEmail& StaffSender();

    QLineEdit* edtSubject = nullptr;
    QPlainTextEdit* memBody = nullptr;
    QLabel* lblTo = nullptr;
    QLineEdit* edtTo = nullptr;
    QLabel* lblCc = nullptr;
    QLineEdit* edtCc = nullptr;
    QLabel* lblBcc = nullptr;
    QLineEdit* edtBcc = nullptr;
    QTreeWidget* lvAttachments = nullptr;
    QRadioButton* rbCompany = nullptr;
    QRadioButton* rbUser = nullptr;
    TfrSelectCompany* frSelectCompany = nullptr;
    QCheckBox* chkClientServices = nullptr;
    QCheckBox* chkDebtCollector = nullptr;
    QCheckBox* chkOwner = nullptr;
    QAction* actAdd = nullptr;
    QAction* actView = nullptr;
    QAction* actDelete = nullptr;
    QAction* actDeleteAll = nullptr;

protected:
    void DoAfterConstruction() override;

private:
    void Prepare(TOrvoBasicEmail& Sender, const TSenderNameAndAddress& From);
    void SendStaffCopies(const TOrvoCommsConsoleCustList& List);
    void ExecuteTyped();

    std::unique_ptr<TOrvoBasicEmail> FCustomerSender;
    std::unique_ptr<TOrvoBasicEmail> FStaffSender;
    QStringList FDestinations;
    QStringList FFailures;   // "address: reason" of the sends under way
};

#pragma once
// The console's SMS: one batch to the gateway for every ticked contact's cell
// number (filtered) or for the numbers typed into "Tel No(s):", and, filtered,
// a history task per customer once the batch went.
#include "fr_CommsConsole.h"
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TOrvoBasicSMS;

class TfrCommsConsoleSMS : public TfrCommsConsole {
    Q_OBJECT
public:
    static constexpr int ApplicationID = 44;
    static constexpr const char* TaskSubjectText = "SMS('s) Sent To :";
    // The gateway account's settings; the password is kept sealed.
    static constexpr const char* UserIDKey = "SMSGatewayUserID";
    static constexpr const char* PasswordKey = "SMSGatewayPassword";

    explicit TfrCommsConsoleSMS(QWidget* AOwner = nullptr);

    bool Execute(TOrvoCommsConsoleCustList& List) override;
    void Refresh(TOrvoCommsConsoleCustList& List) override;
    void AuditSMS(TOrvoCommsConsoleCustList& List);
    // "+" and the number's digits.
    static QString NormalisedCellNo(const QString& CellNo);
    const QStringList& Destinations() const { return FDestinations; }

    QLabel* lblTelNos = nullptr;
    QLineEdit* edtTelNos = nullptr;
    QPlainTextEdit* memMessage = nullptr;

private:
    QStringList FDestinations;
};

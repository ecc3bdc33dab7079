/*
 * Sends one text message to a batch of cell numbers and, when the console is filtered, records it
 * as a history task per selected customer. Refresh turns the ticked contacts into FDestinations,
 * which a filtered Execute hands to the gateway as it stands; otherwise Execute splits the typed
 * numbers. Execute does not rebuild the list, so Refresh has to run after the ticks change and
 * before sending.
 */
#include "fr_CommsConsoleSMS.h"
#include "tasks_comms/sms/un_OrvoBasicSMS.h"
#include "core/security/un_SecretBox.h"
#include "core/session/un_Default.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"

TfrCommsConsoleSMS::TfrCommsConsoleSMS(QWidget* AOwner) : TfrCommsConsole(AOwner)
{
    setObjectName(QStringLiteral("frCommsConsoleSMS"));
    using namespace ui::layout;
    Column{Row{Label{&lblTelNos, "lblTelNos", "Tel No(s):"}, Edit{&edtTelNos, "edtTelNos"}.Grow(1)},
           "Message:", Memo{&memMessage, "memMessage"}.Grow(1)}
        .AttachTo(this);
    memMessage->setPlainText(QStringLiteral("This is a test."));
}

// Drops spaces, brackets, dashes and a leading plus, then puts one plus in front: "(011) 555-0004"
// becomes "+0115550004". No country code is added, and text without digits gives a bare "+".
QString TfrCommsConsoleSMS::NormalisedCellNo(const QString& CellNo)
{
    QString digits;
    for (const QChar c : CellNo)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    return QLatin1Char('+') + digits;
}

void TfrCommsConsoleSMS::Refresh(TOrvoCommsConsoleCustList& List)
{
    // Both sources are emptied first, so a repeated Refresh does not add the same contacts twice.
    edtTelNos->clear();
    FDestinations.clear();
    // A contact without a number sends nothing.
    ForEachTickedContact(List, [this](TOrvoCommsConsoleCustItem&, TOrvoCommsConsoleContactItem& c) {
        if (!c.CellNo.trimmed().isEmpty())
            FDestinations << NormalisedCellNo(c.CellNo);
    });
}

bool TfrCommsConsoleSMS::Execute(TOrvoCommsConsoleCustList& List)
{
    TOrvoBasicSMS sms;
    TOrvoDefaults& settings = *GetOrvoDefaults();
    sms.ApplicationID = ApplicationID;
    sms.UserID = settings.TextDefault(QString::fromLatin1(UserIDKey));
    sms.Password = TSecretBox::Open(settings.TextDefault(QString::fromLatin1(PasswordKey)));
    if (IsFiltered)
        sms.GetDestinationList() = FDestinations;
    else
        sms.GetDestinationList() = SplitAddressText(edtTelNos->text());
    sms.MessagePart = memMessage->toPlainText();
    sms.ReplyAddress = UserEmailAddress;
    sms.Version = QStringLiteral("TheOrvo ") + fn::GetAppBuildVersionStr();
    // A refused or failed batch raises before anything is audited.
    sms.Send();
    // Typed numbers belong to no customer in List, so there is nobody to write a task for.
    if (IsFiltered)
        AuditSMS(List);
    return true;
}

void TfrCommsConsoleSMS::AuditSMS(TOrvoCommsConsoleCustList& List)
{
    for (int i = 0; i < List.Count(); ++i) {
        TOrvoCommsConsoleCustItem* cust = List.GetCustomer(i);
        if (cust->GetSelected())
            WriteHistoryTask(cust->CustID, QString::fromLatin1(TaskSubjectText) + CommaText(cust->GetSelectedCellNos()),
                             memMessage->toPlainText());
    }
}

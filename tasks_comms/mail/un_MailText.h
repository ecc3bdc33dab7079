#pragma once
// The text of an outgoing e-mail: checks of addresses and subjects (no line
// breaks, one valid address per entry), RFC 2047 encoding of header words, and
// the whole RFC 5322 / MIME message the SMTP client sends.
#include "core/system/un_EmailUtils.h"
#include "tasks_comms/mail/un_MailMessage.h"
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace mailtext {

// The refusals, as the caller sees them.
inline constexpr const char* SubjectLineBreakText = "The e-mail subject may not contain a line break.";
inline constexpr const char* AddressLineBreakText = "The e-mail address may not contain a line break.";
inline constexpr const char* InvalidAddressText = "The e-mail address \"%1\" is not valid.";
inline constexpr const char* NoRecipientText = "TO not specified.";
inline constexpr const char* HeaderLineBreakText = "The e-mail header \"%1\" may not contain a line break.";
inline constexpr const char* HeaderNameText = "\"%1\" is not a valid e-mail header name.";
inline constexpr const char* AttachmentUnreadableText = "The attachment \"%1\" cannot be read.";

// One entry of an address list: "ann@example.com" or "Ann Owner <ann@example.com>".
using TMailAddress = TEmailAddressItem;

// Splits and checks one entry; EOrvoException with the texts above.
TMailAddress ParseAddress(const QString& Entry);
// EOrvoException when the subject holds CR or LF.
void CheckSubject(const QString& Subject);
// A subject the program builds from stored texts (names, descriptions): each
// line break (CR LF, CR or LF) becomes one blank, so that a name typed over
// two lines does not stop the mail. Typed subjects stay refused by CheckSubject.
QString GeneratedSubject(const QString& Text);
// Checks sender, every recipient, the further headers and the subject; "TO not specified." when
// the message has no recipient at all.
void CheckMessage(const TMailMessage& Message);

// The header value: unchanged when it is plain printable ASCII, else UTF-8
// encoded words ("=?UTF-8?B?...?="), folded so that no line passes 76 characters.
QByteArray EncodeHeaderText(const QString& Text);
// "Name <addr>" with the name quoted or encoded as needed.
QByteArray FormatAddress(const TMailAddress& Address);

// The envelope: the sender's bare address and every recipient (To, Cc, Bcc)
// once, in that order.
QString EnvelopeSender(const TMailMessage& Message);
QStringList EnvelopeRecipients(const TMailMessage& Message);

// The message as sent, CR LF line ends; Bcc never appears in it. The files of
// Message.Attachments are read here (EOrvoException when one cannot be read).
QByteArray Compose(const TMailMessage& Message, const QString& MailAgent);

} // namespace mailtext

/*
 * Turns a TMailMessage into the bytes of an e-mail and into the plain addresses of the SMTP
 * envelope. CheckMessage refuses bad input first; Compose then writes the header, the body and any
 * attachments, encoding whatever plain ASCII cannot carry. ParseAddress is the one way from an
 * entry to an address, so the check, the header and the envelope agree on it. Line breaks in
 * addresses, subjects and header values are refused, because a break there would start a new
 * header line.
 */
#include "un_MailText.h"
#include "core/domain/un_Exceptions.h"
#include "core/system/un_EmailUtils.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

namespace mailtext {

namespace {

bool HasLineBreak(const QString& Text)
{
    return Text.contains(QLatin1Char('\r')) || Text.contains(QLatin1Char('\n'));
}

bool IsPrintableAscii(const QString& Text)
{
    for (QChar c : Text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    return true;
}

bool HasControl(const QString& Text)
{
    for (QChar c : Text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return true;
    return false;
}

// What the SMTP envelope and the header may carry of an address, whatever the
// configured pattern accepts: printable ASCII without blanks or specials.
bool IsSafeAddress(const QString& Address)
{
    if (Address.isEmpty() || Address.count(QLatin1Char('@')) != 1) return false;
    static const QString specials = QStringLiteral(" <>()[]\\,;:\"");
    for (QChar c : Address)
        if (c.unicode() <= 0x20 || c.unicode() > 0x7E || specials.contains(c)) return false;
    return true;
}

bool IsAtomText(const QString& Text)
{
    // The dot is not in the set, so a name such as "Dept. 4" is not atom text and FormatAddress
    // puts it in quotes.
    static const QString allowed = QStringLiteral("!#$%&'*+-/=?^_`{|}~ ");
    for (QChar c : Text)
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && !allowed.contains(c)) return false;
    return true;
}

[[noreturn]] void RefuseAddress(const QString& Entry)
{
    throw EOrvoException(QString::fromLatin1(InvalidAddressText).arg(Entry));
}

QByteArray CrLf(const QString& Text)
{
    QString t = Text;
    // CR LF must be reduced before the lone CR, or it would count as two breaks. "a\r\nb\rc"
    // becomes three lines, each ending in CR LF; an empty text stays empty.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QByteArray out = t.toUtf8();
    out.replace("\n", "\r\n");
    if (!out.isEmpty() && !out.endsWith("\r\n")) out += "\r\n";
    return out;
}

bool Is7Bit(const QByteArray& CrLfText)
{
    qsizetype lineLength = 0;
    for (char ch : CrLfText) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80 || c == 0) return false;
        // The count restarts at LF but includes the CR before it: a line of 997 characters passes,
        // one of 998 makes the body go out as Base64.
        if (c == '\n') lineLength = 0;
        else if (++lineLength > 998) return false;
    }
    return true;
}

QByteArray Base64Lines(const QByteArray& Data)
{
    const QByteArray b64 = Data.toBase64();
    QByteArray out;
    out.reserve(b64.size() + b64.size() / 38 + 2);
    // 100 bytes give 136 characters, written as lines of 76 and 60. Every line ends in CR LF, the
    // last one too, so a boundary can follow directly; empty data gives no line.
    for (qsizetype i = 0; i < b64.size(); i += 76) out += b64.mid(i, 76) + "\r\n";
    return out;
}

QByteArray AddressList(const QStringList& Entries)
{
    QByteArray out;
    for (const QString& e : Entries) {
        // The blank after the break marks the next line as a continuation of the same header
        // field.
        if (!out.isEmpty()) out += ",\r\n ";
        out += FormatAddress(ParseAddress(e));
    }
    return out;
}

// The file's name as a header parameter: quoted ASCII, else RFC 2231 UTF-8.
QByteArray FileNameParam(const QString& Param, const QString& Name)
{
    if (IsPrintableAscii(Name)) {
        QString q = Name;
        // Backslashes are doubled before quotes are escaped; the other order would double the
        // backslashes just added.
        q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        q.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return Param.toLatin1() + "=\"" + q.toLatin1() + "\"";
    }
    // The star after the parameter name announces the encoded form: "é.txt" is written as
    // utf-8''%C3%A9.txt.
    return Param.toLatin1() + "*=utf-8''" + QUrl::toPercentEncoding(Name);
}

// Chooses the transfer encoding from the body's bytes and reports it through Base64; the caller
// must write the body to match. The blank line that ends the headers is left to the caller.
QByteArray TextPartHeaders(const QByteArray& Body, bool& Base64)
{
    Base64 = !Is7Bit(Body);
    return QByteArray("Content-Type: text/plain; charset=\"utf-8\"\r\nContent-Transfer-Encoding: ")
        + (Base64 ? "base64" : "7bit") + "\r\n";
}

} // namespace

TMailAddress ParseAddress(const QString& Entry)
{
    // Tested before trimming, which would silently drop a break at either end of the entry.
    if (HasLineBreak(Entry)) throw EOrvoException(QString::fromLatin1(AddressLineBreakText));
    const QString text = Entry.trimmed();
    TMailAddress a;
    // The last "<" counts, so the name itself may contain one. In a text of 13 characters with "<"
    // at 5, the address is the 6 characters from position 6.
    const qsizetype open = text.lastIndexOf(QLatin1Char('<'));
    if (text.endsWith(QLatin1Char('>')) && open >= 0) {
        a.Address = text.mid(open + 1, text.size() - open - 2).trimmed();
        a.Name = text.left(open).trimmed();
        // The length test keeps a lone quote from being taken as both the opening and the closing
        // one.
        if (a.Name.size() >= 2 && a.Name.startsWith(QLatin1Char('"')) && a.Name.endsWith(QLatin1Char('"')))
            a.Name = a.Name.mid(1, a.Name.size() - 2);
    } else {
        a.Address = text;
    }
    // The fixed character rules apply along with IsValidEmail, so a looser pattern there cannot
    // let blanks or brackets into the envelope.
    if (HasControl(a.Name) || !IsSafeAddress(a.Address) || !IsValidEmail(a.Address)) RefuseAddress(text);
    return a;
}

void CheckSubject(const QString& Subject)
{
    if (HasLineBreak(Subject)) throw EOrvoException(QString::fromLatin1(SubjectLineBreakText));
}

QString GeneratedSubject(const QString& Text)
{
    QString out = Text;
    // Replaced first so that CR LF becomes one blank, not two. The result holds no line break and
    // so passes CheckSubject.
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

void CheckMessage(const TMailMessage& Message)
{
    CheckSubject(Message.Subject);
    if (!Message.From.isEmpty()) ParseAddress(Message.From);
    // The parsed addresses are dropped; the calls are made only for their refusals.
    for (const QStringList* list : {&Message.Recipients, &Message.CCList, &Message.BccList})
        for (const QString& e : *list) ParseAddress(e);
    for (const auto& [name, value] : Message.Headers) {
        // Printable ASCII without blank and colon, since the first colon ends a field's name.
        static const QRegularExpression token(QStringLiteral("^[!-9;-~]+$"));
        if (!token.match(name).hasMatch())
            throw EOrvoException(QString::fromLatin1(HeaderNameText).arg(name));
        if (value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n')))
            throw EOrvoException(QString::fromLatin1(HeaderLineBreakText).arg(name));
    }
    // Comes last, so that callers who quietly accept a missing recipient still hear of a bad
    // sender, subject or header.
    if (Message.Recipients.isEmpty() && Message.CCList.isEmpty() && Message.BccList.isEmpty())
        throw EOrvoException(QString::fromLatin1(NoRecipientText));
}

QByteArray EncodeHeaderText(const QString& Text)
{
    // Plain text containing "=?" is encoded too, as a mail reader could take it for an encoded
    // word. Text over 900 characters is encoded because encoded words can be spread over several
    // lines.
    if (IsPrintableAscii(Text) && !Text.contains(QStringLiteral("=?")) && Text.size() <= 900) return Text.toLatin1();
    // 45 bytes of UTF-8 make 60 characters of Base64: each word stays within 75.
    constexpr qsizetype maxBytes = 45;
    QByteArray out;
    QByteArray word;
    auto flush = [&] {
        if (word.isEmpty()) return;
        // Mail readers drop the white space between neighbouring encoded words, so this fold adds
        // no blank to the text.
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + word.toBase64() + "?=";
        word.clear();
    };
    for (qsizetype i = 0; i < Text.size();) {
        // A surrogate pair stays in one word.
        const qsizetype n = Text.at(i).isHighSurrogate() && i + 1 < Text.size() ? 2 : 1;
        const QByteArray bytes = Text.mid(i, n).toUtf8();
        // Checked before the character is added, so its bytes are not split between words. Thirty
        // times "é" is 60 bytes: the first word takes 22 of them (44 bytes), the second the other
        // 8.
        if (word.size() + bytes.size() > maxBytes) flush();
        word += bytes;
        i += n;
    }
    flush();
    return out;
}

QByteArray FormatAddress(const TMailAddress& Address)
{
    const QByteArray addr = Address.Address.toLatin1();
    if (Address.Name.isEmpty()) return addr;
    QByteArray name;
    if (IsPrintableAscii(Address.Name) && IsAtomText(Address.Name) && !Address.Name.contains(QStringLiteral("=?"))) {
        name = Address.Name.toLatin1();
    } else if (IsPrintableAscii(Address.Name) && !Address.Name.contains(QStringLiteral("=?"))) {
        // ASCII names with characters outside the atom set, such as the comma in "Sales, North",
        // are quoted; unquoted, the comma would separate two addresses.
        QString q = Address.Name;
        q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        q.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        name = "\"" + q.toLatin1() + "\"";
    } else {
        name = EncodeHeaderText(Address.Name);
        if (name == Address.Name.toLatin1()) name = "=?UTF-8?B?" + Address.Name.toUtf8().toBase64() + "?=";
    }
    return name + " <" + addr + ">";
}

QString EnvelopeSender(const TMailMessage& Message)
{
    return Message.From.isEmpty() ? QString() : ParseAddress(Message.From).Address;
}

// Gathers the addresses the server is to deliver to. Bcc entries count here although Compose
// writes no line for them, which is what keeps them hidden from the other recipients.
QStringList EnvelopeRecipients(const TMailMessage& Message)
{
    QStringList out;
    for (const QStringList* list : {&Message.Recipients, &Message.CCList, &Message.BccList})
        for (const QString& e : *list) {
            const QString a = ParseAddress(e).Address;
            // An address listed twice gets the message once.
            bool seen = false;
            // Case is ignored in the comparison and the first spelling is kept; the order stays
            // To, Cc, Bcc.
            for (const QString& o : out)
                if (o.compare(a, Qt::CaseInsensitive) == 0) seen = true;
            if (!seen) out << a;
        }
    return out;
}

QByteArray Compose(const TMailMessage& Message, const QString& MailAgent)
{
    // Must come before any output: it guarantees that the subject and addresses written below have
    // passed the checks.
    CheckMessage(Message);
    QByteArray head;
    head += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    if (!Message.From.isEmpty()) head += "From: " + FormatAddress(ParseAddress(Message.From)) + "\r\n";
    if (!Message.Recipients.isEmpty()) head += "To: " + AddressList(Message.Recipients) + "\r\n";
    if (!Message.CCList.isEmpty()) head += "Cc: " + AddressList(Message.CCList) + "\r\n";
    head += "Subject: " + EncodeHeaderText(Message.Subject) + "\r\n";
    const QString sender = EnvelopeSender(Message);
    // The part after "@" of the sender's address; a message without a sender uses "localhost".
    const QString domain = sender.isEmpty() ? QStringLiteral("localhost") : sender.mid(sender.indexOf(QLatin1Char('@')) + 1);
    head += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + domain.toLatin1() + ">\r\n";
    if (!MailAgent.isEmpty()) head += "X-Mailer: " + EncodeHeaderText(MailAgent) + "\r\n";
    for (const auto& [name, value] : Message.Headers)
        if (!value.isEmpty()) head += name.toLatin1() + ": " + EncodeHeaderText(value) + "\r\n";
    head += "MIME-Version: 1.0\r\n";

    // Converted before the encoding is chosen, because Is7Bit measures lines by their final LF.
    const QByteArray body = CrLf(Message.Body);
    bool base64 = false;
    if (Message.Attachments.isEmpty()) {
        head += TextPartHeaders(body, base64);
        return head + "\r\n" + (base64 ? Base64Lines(body) : body);
    }

    // Base64 text cannot contain "=_", and the fresh UUID makes a match with a plain body
    // practically impossible.
    const QByteArray boundary = "=_Orvo_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    head += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
    QByteArray out = head + "\r\nThis is a multi-part message in MIME format.\r\n";
    out += "--" + boundary + "\r\n" + TextPartHeaders(body, base64) + "\r\n";
    // The line break before a boundary belongs to the boundary: the body keeps its own.
    out += (base64 ? Base64Lines(body) : body) + "\r\n";
    for (const QString& path : Message.Attachments) {
        QFile f(path);
        // Throws instead of skipping the file, so no message leaves with an attachment missing
        // from the list it was given.
        if (!f.open(QIODevice::ReadOnly)) throw EOrvoException(QString::fromLatin1(AttachmentUnreadableText).arg(path));
        const QByteArray data = f.readAll();
        const QString name = QFileInfo(path).fileName();
        out += "--" + boundary + "\r\n";
        out += "Content-Type: application/octet-stream; " + FileNameParam(QStringLiteral("name"), name) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment; " + FileNameParam(QStringLiteral("filename"), name) + "\r\n\r\n";
        out += Base64Lines(data);
    }
    // The two closing hyphens mark the end of the last part.
    out += "--" + boundary + "--\r\n";
    return out;
}

} // namespace mailtext

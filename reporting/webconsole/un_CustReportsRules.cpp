/*
 * Turns a report request into its URL, the service's answer into a message or a file name, and a
 * delivery into history and e-mail texts. The functions keep no state between calls apart from
 * constant tables, so they can be used in any order and tested without the window. Input that must
 * not go further (an unknown report, a refused address or document type) raises EOrvoException,
 * while softer cases yield a fallback text.
 */
#include "un_CustReportsRules.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/system/un_EmailUtils.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <zlib.h>

// The comparison is exact and case-sensitive. An empty or unknown caption does not raise:
// "INVALID" travels in the query of the itemised bill.
QString CustReportsRules::GroupedBy(const QString& AGroupByCaption)
{
    if (AGroupByCaption == QLatin1String("Description"))
        return QStringLiteral("DESCRIPTION");
    if (AGroupByCaption == QLatin1String("Line No"))
        return QStringLiteral("LINENO");
    if (AGroupByCaption == QLatin1String("Extension"))
        return QStringLiteral("EXTENSION");
    return QStringLiteral("INVALID");
}

QString CustReportsRules::BuildURL(const QString& ABase, const TCustReportRequest& R)
{
    // The segments are positional, so an id that was not chosen still takes its place as "-1".
    // Report 2 with format "pdf", customer 12, service 3, month 45 and "Line No" gives
    // "/itemised/pdf/12/3/45?summary=false&comparative=false&groupedBy=LINENO" after the base.
    const auto n = [](int v) { return QString::number(v); };
    QStringList parts;
    QString query;
    switch (R.ReportID) {
    case 1: parts = {QStringLiteral("invoice"), R.Format, n(R.BillID)}; break;
    case 2:
        parts = {QStringLiteral("itemised"), R.Format, n(R.CustID), n(R.ServiceID), n(R.AccID)};
        query = QStringLiteral("?summary=%1&comparative=%2&groupedBy=%3")
                    .arg(R.Summary ? QStringLiteral("true") : QStringLiteral("false"),
                         R.Comparative ? QStringLiteral("true") : QStringLiteral("false"), GroupedBy(R.GroupBy));
        break;
    case 3: parts = {QStringLiteral("statement"), R.Format, n(R.CustID)}; break;
    case 5: parts = {QStringLiteral("routeUsage"), R.Format, n(R.CustID), n(R.ServiceID), n(R.AccID)}; break;
    // The billing months go in as one comma-separated segment, unlike the single AccID of the
    // other reports.
    case 9: parts = {QStringLiteral("billingAnalysis"), R.Format, n(R.CustID), n(R.ServiceID), R.AccIdList}; break;
    case 10: parts = {QStringLiteral("topNumbers"), R.Format, n(R.CustID), n(R.ServiceID), n(R.AccID)}; break;
    default: throw EOrvoException(CustReportsText::InvalidReportID.arg(R.ReportID));
    }
    // The slash is added here, so the base is expected without one at its end.
    return ABase + QLatin1Char('/') + parts.join(QLatin1Char('/')) + query;
}

QString CustReportsRules::ReasonPhrase(int AStatus)
{
    static const QHash<int, QString> phrases{
        {100, "Continue"}, {101, "Switching Protocols"}, {200, "OK"}, {201, "Created"}, {202, "Accepted"},
        {203, "Non-Authoritative Information"}, {204, "No Content"}, {205, "Reset Content"}, {206, "Partial Content"},
        {300, "Multiple Choices"}, {301, "Moved Permanently"}, {302, "Moved Temporarily"}, {303, "See Other"},
        {304, "Not Modified"}, {305, "Use Proxy"}, {400, "Bad Request"}, {401, "Unauthorized"}, {402, "Payment Required"},
        {403, "Forbidden"}, {404, "Not Found"}, {405, "Method Not Allowed"}, {406, "None Acceptable"},
        {407, "Proxy Authentication Required"}, {408, "Request Timeout"}, {409, "Conflict"}, {410, "Gone"},
        {411, "Length Required"}, {412, "Unless True"}, {500, "Internal Server Error"}, {501, "Not Implemented"},
        {502, "Bad Gateway"}, {503, "Service Unavailable"}, {504, "Gateway Timeout"}};
    // An unknown status gives an empty phrase, and StatusMessage then shows just the number in
    // brackets.
    return phrases.value(AStatus);
}

QString CustReportsRules::AnswerText(const QByteArray& ARaw, const QString& AContentEncoding)
{
    if (AContentEncoding.toLower() != QLatin1String("gzip") || ARaw.isEmpty())
        return QString::fromUtf8(ARaw);
    z_stream z{};
    // 31 is the largest window (15) plus 16, which tells zlib to expect a gzip header and trailer;
    // a bare zlib stream is rejected by inflate.
    if (inflateInit2(&z, 31) != Z_OK)
        return {};
    QByteArray out;
    char buf[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(ARaw.constData()));
    z.avail_in = uInt(ARaw.size());
    int rc = Z_OK;
    // The size is tested before each pass, so a small answer that unpacks to a huge one stops at
    // most one 16 KiB buffer past 1 MiB. Damaged or cut-off input also ends the loop, and the text
    // unpacked so far is returned.
    while (rc == Z_OK && out.size() < 1024 * 1024) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        // avail_out is what inflate left unused: 16000 left of 16384 means 384 new bytes.
        // Appending before rc is looked at keeps the final block, which arrives together with
        // Z_STREAM_END.
        out.append(buf, qsizetype(sizeof buf - z.avail_out));
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    return QString::fromUtf8(out);
}

QString CustReportsRules::StatusMessage(int AStatus, const QString& AContent)
{
    if (AStatus < 200)
        return {};
    if (AStatus == 204)
        return CustReportsText::NoData;
    // Tested before the general phrase, so that this server error is shown as a wrong password
    // whatever status came with it.
    if (AContent.contains(QLatin1String("because \"contact\" is null"), Qt::CaseInsensitive))
        return CustReportsText::InvalidPasswordFromServer;
    return ReasonPhrase(AStatus) + QStringLiteral(" (") + QString::number(AStatus) + QLatin1Char(')');
}

bool CustReportsRules::IsLoopbackHost(const QString& AHost)
{
    if (AHost.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    static const QRegularExpression v4(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$"));
    return AHost == QLatin1String("::1") || v4.match(AHost).hasMatch();
}

void CustReportsRules::CheckServiceURL(const QString& AURL)
{
    const QUrl url(AURL);
    const QString scheme = url.scheme().toLower();
    // Text without a scheme fails both tests and raises, as does plain HTTP to another host.
    if (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && IsLoopbackHost(url.host())))
        return;
    throw EOrvoException(CustReportsText::NeedsHttps.arg(AURL));
}

bool CustReportsRules::IsAllowedDocumentType(const QString& AFormat)
{
    static const QStringList allowed{"pdf", "txt", "csv", "xlsx", "zip"};
    return allowed.contains(AFormat.toLower());
}

QString CustReportsRules::DocumentFileName(const QString& AContentDisposition, const QString& AFormat)
{
    // The type is checked first because the format, not the name sent by the server, decides the
    // extension of the stored file.
    if (!IsAllowedDocumentType(AFormat))
        throw EOrvoException(CustReportsText::RefusedDocumentType.arg(AFormat));
    // The name carries the blank that follows ";" in the header.
    QString name = fn::ValueFromNameValueString(AContentDisposition, QLatin1Char(';'), QStringLiteral(" filename"));
    // Both folder separators are made one, so the cut below works for either style. With format
    // "PDF", "C:\out\Bill.7.PDF" becomes "Bill.7.PDF", then "Bill.7", and finally "Bill.7.pdf".
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // A name such as ".pdf" is empty once its extension is cut, and "...pdf" leaves "..", which
    // would mean the parent folder; both become "report".
    if (name.trimmed().isEmpty() || name == QLatin1String(".."))
        name = QStringLiteral("report");
    return name + QLatin1Char('.') + AFormat.toLower();
}

QString CustReportsRules::HistoryAction(int ADestination)
{
    // The numbers match TDestination of the queue entry (view 0, e-mail 1, print 2) and have to
    // change together with it.
    switch (ADestination) {
    case 0: return QStringLiteral("Viewed");
    case 1: return QStringLiteral("Emailed");
    case 2: return QStringLiteral("Printed");
    default: return QStringLiteral("Generated");
    }
}

QString CustReportsRules::HistorySubject(int ADestination, const QString& AReport)
{
    return QStringLiteral("Report ") + HistoryAction(ADestination) + QStringLiteral(" by user: ") + AReport;
}

QString CustReportsRules::FailedEmailSubject(const QString& AReport)
{
    return QStringLiteral("Report Email failed by user: ") + AReport;
}

QString CustReportsRules::TrimChars(const QString& AText, const QString& AExtra)
{
    // AExtra is a set of single characters, not a word. With ";" the text "; A;B; " becomes "A;B":
    // the inner semicolon stays. Text made up entirely of such characters gives an empty result,
    // since b then reaches e.
    const QString chars = QStringLiteral("\r\n\t ") + AExtra;
    qsizetype b = 0, e = AText.size();
    while (b < e && chars.contains(AText.at(b)))
        ++b;
    while (e > b && chars.contains(AText.at(e - 1)))
        --e;
    return AText.mid(b, e - b);
}

QString CustReportsRules::HistoryNote(const QString& ANote, const QString& AHistoryDescription)
{
    // Trimming removes the joining CRLF when the note is empty, and the CRLF that ends the history
    // description.
    return TrimChars(ANote + QStringLiteral("\r\n") + AHistoryDescription);
}

QString CustReportsRules::EmailNote(const QString& ATo, const QString& ACc, const QString& ABcc)
{
    // The "To:" part is written even for an empty address, while CC and BCC are left out when
    // empty.
    QString note = QStringLiteral("To: ") + ATo;
    if (!ACc.isEmpty())
        note += QStringLiteral("\r\nCC: ") + ACc;
    if (!ABcc.isEmpty())
        note += QStringLiteral("\r\nBCC: ") + ABcc;
    return TrimChars(note);
}

QString CustReportsRules::BillingHelpText(const QString& AEnquiriesEmail, const QString& ACompanyDisplayAs, const QString& ATelephone)
{
    // The three values are filled in by one arg call, so a "%2" inside a company name is not
    // replaced in turn.
    return QStringLiteral("For further assistance please email %1 or call\r\n%2 Customer Services on %3.\r\n\r\n")
               .arg(AEnquiriesEmail, ACompanyDisplayAs, ATelephone)
           + QStringLiteral("Documents sent zipped are compressed in ZIP format: open them with a zip reader such as the "
                            "file manager of your computer or 7-Zip (www.7-zip.org).\r\n\r\n"
                            "The attached files are of these kinds: \".txt\" files are plain fixed-width text (print long "
                            "lines in a smaller font or in landscape); \".pdf\" documents need a PDF viewer, such as the one "
                            "of your web browser; \".CSV\" files are comma-separated text whose first row holds the column "
                            "names.\r\n");
}

QString CustReportsRules::BillingEmailBody(const QString& AAcctNo, const QString& AHelpText)
{
    rtl::TStringList lines;
    lines.SetText(QStringLiteral("Account No: ") + AAcctNo + QStringLiteral("\r\n\r\n") + AHelpText);
    // Wrapping comes after the account line and help text are joined, so the 80-column limit
    // covers the whole body.
    fn::WrapStrings(lines, 80);
    return lines.Text();
}

QString CustReportsRules::BillingEmailSubject(const QString& ACompanyDisplayAs, const QString& AAcctNo)
{
    return QStringLiteral("%1 Billing").arg(ACompanyDisplayAs) + QStringLiteral(" (") + AAcctNo + QLatin1Char(')');
}


int CustReportsRules::PdfPageCount(const QString& AFileName)
{
    QFile f(AFileName);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // Reads at most 64 MiB; page objects beyond that are not counted.
    const QByteArray data = f.read(64 << 20);
    if (!data.startsWith("%PDF"))
        return 0;
    // The lookahead keeps out "/Type /Pages", the nodes that group pages. One such node and three
    // "/Type /Page" objects count as 3.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![A-Za-z])"));
    int pages = 0;
    // Latin-1 maps each byte to one character, so the binary parts of the file cannot upset the
    // decoding.
    for (QRegularExpressionMatchIterator it = page.globalMatch(QString::fromLatin1(data)); it.hasNext(); it.next())
        ++pages;
    return pages;
}

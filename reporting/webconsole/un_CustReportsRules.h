#pragma once
// The billing-report console's rules as plain functions: the request URL of
// a queued document, the texts of the service's answers, the name a
// downloaded document is kept under, the check of the service's address and
// the history task of a delivered document. The window and its tests share them.
#include <QByteArray>
#include <QString>
#include <QStringList>

// What one request names; -1 / empty for what its report does not take.
struct TCustReportRequest {
    int ReportID = -1;
    QString Format;           // the format's name, also the file extension
    int CustID = -1;
    int ServiceID = -1;
    int AccID = -1;           // the billing month
    QString AccIdList;        // billing analysis: "3,7,12"
    int BillID = -1;          // invoice
    QString GroupBy;          // "Description", "Line No", "Extension"; empty: none chosen
    bool Summary = false;
    bool Comparative = false;
};

namespace CustReportsText {
inline const QString NoData = QStringLiteral("No report data is available. (204)");
inline const QString InvalidPassword = QStringLiteral("Invalid password");
inline const QString InvalidPasswordFromServer = QStringLiteral("Invalid Password");
inline const QString Done = QStringLiteral("Done");
inline const QString InvalidReportID = QStringLiteral("TfmCustReports.BuildURL, invalid ReportID: %1");
inline const QString NeedsHttps =
    QStringLiteral("The reporting service must be reached over HTTPS; \"%1\" is refused.");
inline const QString RefusedDocumentType =
    QStringLiteral("The reporting service sent a document of the type \"%1\", which is not opened here.");
inline const QString ReportDescriptionSeparator = QStringLiteral(" - Report: ");
} // namespace CustReportsText

class CustReportsRules {
public:
    CustReportsRules() = delete;
    // Base, the report's path segments and (itemised bill) its query; raises
    // EOrvoException InvalidReportID for a report that has no request.
    static QString BuildURL(const QString& ABase, const TCustReportRequest& ARequest);
    // "DESCRIPTION", "LINENO", "EXTENSION", or "INVALID".
    static QString GroupedBy(const QString& AGroupByCaption);
    // The HTTP client's phrase; empty for a status it does not know.
    static QString ReasonPhrase(int AStatus);
    // The text of an answer, unpacked when it came gzip-encoded (bounded: it
    // is only read for its message).
    static QString AnswerText(const QByteArray& ARaw, const QString& AContentEncoding);
    // The entry's message for a status other than 200.
    static QString StatusMessage(int AStatus, const QString& AContent);
    // Credentials travel only over HTTPS, or plain HTTP to this computer.
    // Raises EOrvoException NeedsHttps otherwise.
    static void CheckServiceURL(const QString& AURL);
    static bool IsLoopbackHost(const QString& AHost);
    // The file name the answer's "Content-Disposition" names, without any
    // folder, its extension replaced by the format; raises EOrvoException
    // RefusedDocumentType for a format outside pdf, txt, csv, xlsx and zip.
    static QString DocumentFileName(const QString& AContentDisposition, const QString& AFormat);
    static bool IsAllowedDocumentType(const QString& AFormat);
    // "Report <action> by user: <report>"; the action by destination index.
    static QString HistorySubject(int ADestination, const QString& AReport);
    static QString HistoryAction(int ADestination);
    // "Report Email failed by user: <report>"
    static QString FailedEmailSubject(const QString& AReport);
    // The note, CRLF and the entry's history description, trimmed.
    static QString HistoryNote(const QString& ANote, const QString& AHistoryDescription);
    // "To: a\r\nCC: b\r\nBCC: c" with only the parts that are not empty, trimmed.
    static QString EmailNote(const QString& ATo, const QString& ACc, const QString& ABcc);
    // The pages of a PDF as its page objects count them; 0 when they cannot
    // be counted (not a PDF, or pages kept in compressed object streams).
    static int PdfPageCount(const QString& AFileName);
    // Trims CR, LF, TAB, blank and the extra characters at both ends.
    static QString TrimChars(const QString& AText, const QString& AExtra = {});

    // The e-mail of customer documents (this console's and the local report
    // console's): the body with the account and where to ask, wrapped at 80
    // columns, and "<company> Billing (<account>)".
    static QString BillingHelpText(const QString& AEnquiriesEmail, const QString& ACompanyDisplayAs, const QString& ATelephone);
    static QString BillingEmailBody(const QString& AAcctNo, const QString& AHelpText);
    static QString BillingEmailSubject(const QString& ACompanyDisplayAs, const QString& AAcctNo);
};

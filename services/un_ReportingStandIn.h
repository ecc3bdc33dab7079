#pragma once
// Stand-in of the reporting web service: plain HTTP on 127.0.0.1, checking
// basic credentials against the log-in stand-in's accounts and the user's
// right to see the customer, then asking the renderer the program installs
// for the document.
//
//   GET <base>/invoice/<format>/<BillId>
//   GET <base>/itemised/<format>/<CustID>/<ServiceId>/<AccId>?summary=..&comparative=..&groupedBy=..
//   GET <base>/statement/<format>/<CustID>
//   GET <base>/routeUsage/<format>/<CustID>/<ServiceId>/<AccId>
//   GET <base>/billingAnalysis/<format>/<CustID>/<ServiceId>/<AccIdList>
//   GET <base>/topNumbers/<format>/<CustID>/<ServiceId>/<AccId>
//
//   200  the document, "Content-Disposition: attachment; filename=..." and
//        gzip-encoded when the client accepts gzip
//   204  no data;  400 unknown format or one the report is not made in;
//   401  bad credentials (a challenge, and a body saying "contact" is null)
//   403  the user may not see the customer;  404 no such bill
//   500  no renderer installed, or the renderer failed
//
// The renderer gets the path values and the query items in Query: "BillId",
// "ServiceId", "AccId", "AccIdList" as the path names them, and the query
// items by their own names ("summary", "comparative", "groupedBy").
// A refusal (403) writes one line to the program's log (category
// "orvo.services.reporting", warning): the user's log-in name and contact,
// the client's address, the customer asked for and the route, e.g.
//   Refused user "bob" (contact 12) from 127.0.0.1 the documents of customer 40 on route invoice/pdf/100
// Nothing else about a request is logged, and never a password.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <functional>
#include <memory>

class TLoginStandIn;

struct TReportingStandInRequest {
    int ReportTypeID;
    int CustID;
    int ContactID /* the authenticated user */;
    QMap<QString, QString> Query /* every query item as sent, by the names the console sends */;
    int FormatCode;
    QString Format;   // the format's name as the path gives it
};

struct TReportingStandInDocument {
    int Status = 204;
    QByteArray Body;
    QString FileName;
    QString ContentType;
    QString Error;
};

using TReportingRenderer = std::function<TReportingStandInDocument(const TReportingStandInRequest&)>;

class TReportingStandIn {
public:
    static constexpr const char* BasePath = "/Vosk/reporting";
    static constexpr const char* BadCredentialsBody = R"(Cannot find the user because "contact" is null)";
    static constexpr const char* NoRendererText = "No report renderer is installed.";

    // The log-in stand-in answers for the credentials and must outlive this one.
    explicit TReportingStandIn(TLoginStandIn& logins,
                               QString connectionDefName = QStringLiteral("SqlServerPooledForOrvo"));
    ~TReportingStandIn();
    TReportingStandIn(const TReportingStandIn&) = delete;
    TReportingStandIn& operator=(const TReportingStandIn&) = delete;

    // Installed by: the program (the renderer over the system's report forms); tests install a fake.
    // May be called while running.
    void SetRenderer(TReportingRenderer);

    // Listens on 127.0.0.1; port 0 takes a free port. Returns the bound port;
    // raises EOrvoException when it cannot listen.
    int Start(int port = 0);
    void Stop();
    bool Running() const;
    int Port() const;
    QString BaseURL() const;   // "http://127.0.0.1:<port>/Vosk/reporting"

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};

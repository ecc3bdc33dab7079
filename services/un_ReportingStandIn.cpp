/*
 * Answers HTTP GET requests for report documents, with the documents themselves made by a renderer
 * callback that the owner sets. Start installs a single handler, which matches the path against a
 * route table and passes it on with its checked segments. The request is then authenticated
 * through the log-in service, its format and customer are looked up in the database, and the
 * customer is checked against the caller's rights before the renderer runs. Requests share one
 * database connection and one renderer, each behind its own mutex. Failures on the way end as
 * status codes, with an unavailable store kept apart from other errors.
 */
#include "un_ReportingStandIn.h"
#include "un_LoginStandIn.h"
#include "un_StandInHttp.h"
#include "un_StandInListener.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include <httplib.h>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

Q_LOGGING_CATEGORY(lcReportingStandIn, "orvo.services.reporting")

namespace reportingstandin {

// Thrown when the connection cannot be opened or the log-in check reports its store unavailable.
// The handler in Start turns it into 503; a query that fails on an open connection throws
// something else and ends as 500.
class StoreUnavailable : public std::exception {};

struct TRoute {
    const char* Segment;
    int ReportTypeID;
    // The path values after the format, by the names the renderer gets them.
    std::vector<const char*> Names;
};

// Segment is unique in the table, and RouteOfPath relies on that by giving up after the first name
// that matches. The order of Names is the order of the values in the path.
const std::vector<TRoute>& Routes()
{
    static const std::vector<TRoute> routes{
        {"invoice", 1, {"BillId"}},
        {"itemised", 2, {"CustID", "ServiceId", "AccId"}},
        {"statement", 3, {"CustID"}},
        {"routeUsage", 5, {"CustID", "ServiceId", "AccId"}},
        {"billingAnalysis", 9, {"CustID", "ServiceId", "AccIdList"}},
        {"topNumbers", 10, {"CustID", "ServiceId", "AccId"}},
    };
    return routes;
}

// Finds the route and strips its word from the list, so Handle gets the format at index 0 and the
// values from index 1: "statement/pdf/42" becomes "pdf", "42". When nullptr is returned the list
// is unchanged.
const TRoute* RouteOfPath(QStringList& segments)
{
    static const QRegularExpression format(QStringLiteral("^[A-Za-z0-9]+$"));
    static const QRegularExpression id(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression idList(QStringLiteral("^[0-9,]+$"));
    if (segments.isEmpty())
        return nullptr;
    for (const TRoute& route : Routes()) {
        if (segments[0] != QLatin1String(route.Segment))
            continue;
        // The 2 stands for the route word and the format: "itemised" has three names and so needs
        // five segments. A trailing slash adds an empty segment and is refused by the count.
        if (segments.size() != qsizetype(route.Names.size()) + 2 || !format.match(segments[1]).hasMatch())
            return nullptr;
        for (size_t i = 0; i < route.Names.size(); ++i) {
            // Only the last value of report type 9 may be a comma-separated list such as "12,15".
            // The list pattern has no minus sign, so negative numbers pass in the single values
            // alone.
            const bool list = i + 1 == route.Names.size() && route.ReportTypeID == 9;
            if (!(list ? idList : id).match(segments[qsizetype(i) + 2]).hasMatch())
                return nullptr;
        }
        segments.removeFirst();
        return &route;
    }
    return nullptr;
}

void Answer(httplib::Response& res, int status, const QString& text)
{
    res.status = status;
    res.set_content(text.toStdString(), "text/plain; charset=utf-8");
}

// A text from the request as one line of the log: nothing in it can start another.
QString LogText(const QString& Text)
{
    // Cut first, so a very long text costs no more than 200 characters of checking and of log. A
    // line break becomes "?".
    QString t = Text.left(200);
    for (QChar& c : t)
        if (!c.isPrint())
            c = QLatin1Char('?');
    return t;
}

// One line per refusal: who asked, for which customer, by which route.
void LogRefusal(const httplib::Request& Req, int ContactID, int CustID, const QString& Route)
{
    // Read from the request again, since Handle keeps only the contact ID.
    const auto credentials = standinhttp::BasicCredentials(Req);
    qCWarning(lcReportingStandIn).noquote()
        << QStringLiteral("Refused user \"%1\" (contact %2) from %3 the documents of customer %4 on route %5")
               .arg(LogText(credentials ? credentials->Name : QString()))
               .arg(ContactID)
               .arg(LogText(QString::fromStdString(Req.remote_addr)))
               .arg(CustID)
               .arg(LogText(Route));
}

// A name for the header that cannot end it early or name a folder.
std::string SafeFileName(const QString& name)
{
    QString n = name;
    for (QChar& c : n)
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('/') || c < QLatin1Char(' '))
            c = QLatin1Char('_');
    return n.isEmpty() ? std::string("report") : n.toStdString();
}

} // namespace reportingstandin

// The log-in service is held by reference and must outlive this object. StoreLock guards Conn, and
// RendererLock guards Renderer.
struct TReportingStandIn::TImpl {
    TLoginStandIn& Logins;
    QString DefName;
    std::unique_ptr<db::Connection> Conn;
    std::mutex StoreLock;
    std::mutex RendererLock;
    TReportingRenderer Renderer;
    httplib::Server Server;
    std::thread Listener;
    // Stop does not reset it, so a port here does not mean that the service is running.
    int Port = 0;

    TImpl(TLoginStandIn& logins, QString def) : Logins(logins), DefName(std::move(def)) {}

    // Call under StoreLock.
    db::Connection& Store()
    {
        // Tried again on each call while the connection is not open, so a failed opening costs
        // that request a 503 and the next one makes a new attempt.
        try {
            if (!Conn)
                Conn = std::make_unique<db::Connection>();
            if (!Conn->Connected()) {
                Conn->SetConnectionDefName(DefName);
                Conn->Open();
            }
        } catch (const std::exception&) {
            throw reportingstandin::StoreUnavailable();
        }
        return *Conn;
    }

    int Authenticate(const httplib::Request& req)
    {
        // Gives the contact ID, or -1 alike for missing credentials, a wrong password, an expired
        // account or an inactive one. An unavailable store throws instead, so that an outage is
        // not answered as a bad password.
        const auto c = standinhttp::BasicCredentials(req);
        if (!c)
            return -1;
        int contactID = -1;
        switch (Logins.CheckPassword(c->Name, c->Password, &contactID)) {
        case TLoginStandIn::TPasswordCheck::Accepted: return contactID;
        case TLoginStandIn::TPasswordCheck::Unavailable: throw reportingstandin::StoreUnavailable();
        default: return -1;
        }
    }

    QVariant Scalar(const QString& sql, const QVariantList& values)
    {
        // Held for one query only: requests take turns at the connection but not at rendering. The
        // mutex is not recursive, so a caller must not hold it already.
        std::lock_guard<std::mutex> g(StoreLock);
        return Store().ExecSQLScalar(sql, values);
    }

    // Segments: the format, then the route's values in its order.
    void Handle(const reportingstandin::TRoute& route, const QStringList& segments, const httplib::Request& req,
                httplib::Response& res)
    {
        using reportingstandin::Answer;
        // Comes before any lookup, so a caller without valid credentials learns nothing about
        // formats, bills or customers.
        const int contactID = Authenticate(req);
        if (contactID < 0) {
            res.set_header("WWW-Authenticate", "Basic realm=\"ORVO\"");
            return Answer(res, 401, QString::fromLatin1(BadCredentialsBody));
        }
        TReportingStandInRequest r{route.ReportTypeID, -1, contactID, {}, -1, segments[0]};
        for (size_t i = 0; i < route.Names.size(); ++i)
            r.Query.insert(QString::fromLatin1(route.Names[i]), segments[qsizetype(i) + 1]);
        for (const auto& [name, value] : req.params)
            r.Query.insert(QString::fromStdString(name), QString::fromStdString(value));
        // The format must both exist by name and be listed as valid for this report type; without
        // such a row the result is null and the answer 400.
        const QVariant format = Scalar(QStringLiteral("select f.FormatId from dbo.ReportFormat f join dbo.ReportValidFormat v "
                                                      "on v.FormatId = f.FormatId and v.ReportId = :r where f.Format = :f"),
                                       {route.ReportTypeID, r.Format});
        if (format.isNull() || !format.isValid())
            return Answer(res, 400, QStringLiteral("The report is not made in the format \"%1\".").arg(r.Format));
        r.FormatCode = format.toInt();
        // An invoice path names no customer, so the bill's owner is looked up for the permission
        // check. The path pattern does not limit the number of digits: 99999999999 does not fit an
        // int, leaves ok false and gives 404 without a query.
        if (route.ReportTypeID == 1) {
            bool ok = false;
            const int bill = r.Query.value(QStringLiteral("BillId")).toInt(&ok);
            const QVariant cust = ok ? Scalar(QStringLiteral("select CustID from dbo.Bill where BillID = :b"), {bill}) : QVariant();
            if (cust.isNull() || !cust.isValid())
                return Answer(res, 404, QStringLiteral("No such invoice."));
            r.CustID = cust.toInt();
        } else {
            bool ok = false;
            r.CustID = r.Query.value(QStringLiteral("CustID")).toInt(&ok);
            // The customer travels in its own field from here on, so the renderer does not find it
            // among the query values.
            r.Query.remove(QStringLiteral("CustID"));
            if (!ok)
                return Answer(res, 404, QStringLiteral("No such customer."));
        }
        const QVariant canView = Scalar(QStringLiteral("exec dbo.spReportingCanViewCustomer @ContactID = :p, @CustID = :c"),
                                        {contactID, r.CustID});
        // Anything but 1 refuses, including a null result, which converts to 0.
        if (canView.toInt() != 1) {
            reportingstandin::LogRefusal(req, contactID, r.CustID, QString::fromLatin1(route.Segment) + QLatin1Char('/') + segments.join(QLatin1Char('/')));
            return Answer(res, 403, QStringLiteral("The user may not see this customer's documents."));
        }

        // Copied under the lock and called outside it, so a slow report holds up neither
        // SetRenderer nor other requests. Nothing here serialises the calls, so a renderer must
        // cope with several at once.
        TReportingRenderer renderer;
        {
            std::lock_guard<std::mutex> g(RendererLock);
            renderer = Renderer;
        }
        if (!renderer)
            return Answer(res, 500, QString::fromLatin1(NoRendererText));
        const TReportingStandInDocument doc = renderer(r);
        if (doc.Status == 204) {
            res.status = 204;
            return;
        }
        if (doc.Status != 200)
            return Answer(res, doc.Status, doc.Error);
        QByteArray body = doc.Body;
        if (standinhttp::AcceptsGzip(req)) {
            body = standinhttp::Gzip(body);
            res.set_header("Content-Encoding", "gzip");
        }
        res.set_header("Content-Disposition", "attachment; filename=\"" + reportingstandin::SafeFileName(doc.FileName) + "\"");
        res.status = 200;
        // A sized provider: the library would gzip a text body a second time.
        auto bytes = std::make_shared<std::string>(body.toStdString());
        res.set_content_provider(bytes->size(),
                                 doc.ContentType.isEmpty() ? std::string("application/octet-stream") : doc.ContentType.toStdString(),
                                 [bytes](size_t offset, size_t length, httplib::DataSink& sink) {
                                     return sink.write(bytes->data() + offset, std::min(length, bytes->size() - offset));
                                 });
    }
};

TReportingStandIn::TReportingStandIn(TLoginStandIn& logins, QString connectionDefName)
    : F(std::make_unique<TImpl>(logins, std::move(connectionDefName)))
{
}

// Stops first, because destroying a thread that is still joinable ends the program, and the
// handler uses this object.
TReportingStandIn::~TReportingStandIn() { Stop(); }

// Can be called while the service runs; a request that has already taken its copy finishes with
// the old renderer. With an empty one, requests that reach the rendering step get 500.
void TReportingStandIn::SetRenderer(TReportingRenderer renderer)
{
    std::lock_guard<std::mutex> g(F->RendererLock);
    F->Renderer = std::move(renderer);
}

int TReportingStandIn::Start(int port)
{
    // A second Start changes nothing: the port asked for is ignored and the current one returned.
    if (Running())
        return F->Port;
    auto& s = F->Server;
    s.set_payload_max_length(64 * 1024);
    s.set_read_timeout(5);
    s.set_write_timeout(30);
    s.set_keep_alive_timeout(2);
    // One route for the six documents: a pattern per document cost a regular expression's
    // compilation each at start-up; the path's segments are checked here instead.
    s.Get(std::string(BasePath) + "/(.+)", [this](const httplib::Request& req, httplib::Response& res) {
        QStringList segments = QString::fromStdString(req.matches[1].str()).split(QLatin1Char('/'));
        const reportingstandin::TRoute* route = reportingstandin::RouteOfPath(segments);
        if (!route) {
            res.status = 404;
            return;
        }
        try {
            F->Handle(*route, segments, req, res);
        } catch (const reportingstandin::StoreUnavailable&) {
            // A fresh response drops headers set before the throw, so they do not go out with the
            // error.
            res = httplib::Response();
            res.status = 503;
        } catch (...) {
            res = httplib::Response();
            reportingstandin::Answer(res, 500, QStringLiteral("The report could not be made."));
        }
    });
    {
        // The store's connection is the service's for its run, opened on first use.
        std::lock_guard<std::mutex> g(F->StoreLock);
        if (!F->Conn) {
            F->Conn = std::make_unique<db::Connection>();
            F->Conn->SetConnectionDefName(F->DefName);
        }
    }
    // Last, so that the route and the connection object are in place before the first request can
    // arrive.
    F->Port = BindAndListen(s, port, QStringLiteral("reporting service"), F->Listener);
    return F->Port;
}

void TReportingStandIn::Stop()
{
    // The listener goes before the connection; the other way round, a request still in progress
    // could reopen the connection through Store.
    StopListening(F->Server, F->Listener);
    std::lock_guard<std::mutex> g(F->StoreLock);
    CloseStandInConnection(F->Conn);
}

// A thread stays joinable until it is joined, even if its function has returned.
bool TReportingStandIn::Running() const { return F->Listener.joinable(); }

int TReportingStandIn::Port() const { return F->Port; }

QString TReportingStandIn::BaseURL() const
{
    // Meaningful only after Start: until then the port in the address is 0.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(F->Port).arg(QString::fromLatin1(BasePath));
}

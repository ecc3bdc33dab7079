#include "un_AttachmentStandIn.h"
#include "un_StandInListener.h"
#include "un_StandInHttp.h"
#include "un_LoginStandIn.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include <QDateTime>
#include <httplib.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

// Named: the service units are compiled together.
namespace attachstandin {


using standinhttp::AcceptsGzip;
using standinhttp::BasicCredentials;
using standinhttp::Credentials;
using standinhttp::Gzip;

// Tells a database that cannot be reached apart from other failures: Guarded answers 503 for this
// and 500 for the rest.
class StoreUnavailable : public std::exception {};

// The ID the path names; none when it is past int.
std::optional<int> PathID(const httplib::Request& req)
{
    // The routes let only digits through, so toInt fails only on size: 2147483647 is returned,
    // 2147483648 gives none.
    bool ok = false;
    const int id = QString::fromStdString(req.matches[1].str()).toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

} // namespace attachstandin


struct TAttachmentStandIn::TImpl {
    TLoginStandIn& Logins;
    QString DefName;
    // Created and opened by Store on first use, closed by Stop; touched only under StoreLock.
    std::unique_ptr<db::Connection> Conn;
    std::mutex StoreLock;
    httplib::Server Server;
    std::mutex LimitsLock;
    TLimits Limits;
    // Joinable while the service runs; Running tests just that.
    std::thread Listener;
    // Read by the workers in Pause and between download pieces, hence atomic.
    std::atomic<bool> Stopping{false};
    int Port = 0;

    TImpl(TLoginStandIn& logins, QString def) : Logins(logins), DefName(std::move(def)) {}

    TLimits CurrentLimits()
    {
        // Hands out a copy, so the lock is free again before the caller starts to wait or send.
        std::lock_guard<std::mutex> g(LimitsLock);
        return Limits;
    }

    // Sleeps in short slices so that a stopping service is not kept waiting.
    void Pause(int ms)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!Stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    // Call under StoreLock.
    db::Connection& Store()
    {
        if (!Conn) Conn = std::make_unique<db::Connection>();
        // Tested on each call, so a connection that has dropped is opened again by the next
        // request.
        if (!Conn->Connected()) {
            Conn->SetConnectionDefName(DefName);
            Conn->Open();
        }
        return *Conn;
    }

    // The contact ID of the user, or -1 for bad credentials.
    int Authenticate(const httplib::Request& req)
    {
        const std::optional<attachstandin::Credentials> c = attachstandin::BasicCredentials(req);
        if (!c) return -1;
        int contactID = -1;
        // Expired and locked accounts fall to the default and are answered like a wrong password;
        // only an unreachable store is kept apart.
        switch (Logins.CheckPassword(c->Name, c->Password, &contactID)) {
        case TLoginStandIn::TPasswordCheck::Accepted: return contactID;
        case TLoginStandIn::TPasswordCheck::Unavailable: throw attachstandin::StoreUnavailable();
        default: return -1;
        }
    }

    static void AnswerBadCredentials(httplib::Response& res)
    {
        res.status = 401;
        res.set_content(BadCredentialsBody, "text/plain");
    }

    void HandleUpload(const httplib::Request& req, httplib::Response& res)
    {
        // The delay comes before the credential check, so refusals are slowed as well.
        Pause(CurrentLimits().DelayMs);
        const int contactID = Authenticate(req);
        if (contactID < 0) return AnswerBadCredentials(res);
        if (!req.is_multipart_form_data() || !req.has_file("filename") || !req.has_file("subject")) {
            res.status = 400;
            res.set_content("A subject and a file part \"filename\" are required", "text/plain");
            return;
        }
        // A number past int is not refused yet; it ends in the same 404 as an unknown customer
        // below.
        const std::optional<int> custID = attachstandin::PathID(req);
        const httplib::MultipartFormData file = req.get_file_value("filename");
        const QString subject = QString::fromStdString(req.get_file_value("subject").content);
        QVariant typeID;   // null unless sent
        if (req.has_file("typeId")) {
            bool ok = false;
            const int t = QString::fromStdString(req.get_file_value("typeId").content).toInt(&ok);
            if (!ok) {
                res.status = 400;
                res.set_content("typeId is not a number", "text/plain");
                return;
            }
            typeID = t;
        }
        const QByteArray content = QByteArray::fromStdString(file.content);
        // Only the name part of what the client calls the file.
        QString name = QString::fromStdString(file.filename);
        // Works on either separator: in C:\dir\a.txt the last backslash is at 6, so the name
        // starts at 7. Without a separator both searches give -1 and the whole name is kept from
        // 0.
        name = name.mid(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))) + 1);
        int id = 0;
        {
            // Held over the customer check, the insert and the read-back of the ID, so no other
            // upload through this object comes between them.
            std::lock_guard<std::mutex> g(StoreLock);
            db::Connection* c = nullptr;
            // Only a failure to open the store becomes 503 here; an error in the statements below
            // leaves as it is and ends as 500.
            try {
                c = &Store();
            } catch (const std::exception&) {
                throw attachstandin::StoreUnavailable();
            }
            // The order matters: custID may be dereferenced only once it is known to be set.
            if (!custID
                || c->ExecSQLScalar(QStringLiteral("select count(*) from dbo.Customer where CustID = :CustID"), {*custID}).toInt() == 0) {
                res.status = 404;
                res.set_content("No such customer", "text/plain");
                return;
            }
            // The content is stored as received, with a CompressTypeId other than the 3 that
            // HandleDownload takes for gzip. An empty file name or subject is stored as null.
            c->ExecSQL(QStringLiteral("insert into dbo.Attachments (FileName, TypeID, AttachmentSize, CustID, Subject, "
                                      "Timestamped, contactID, CompressTypeId, content) values (:FileName, :TypeID, "
                                      ":AttachmentSize, :CustID, :Subject, :Timestamped, :contactID, 1, :content)"),
                       {name.isEmpty() ? QVariant() : QVariant(name), typeID, int(content.size()), *custID,
                        subject.isEmpty() ? QVariant() : QVariant(subject), QDateTime::currentDateTime(), contactID,
                        content});
            id = c->ExecSQLScalar(QStringLiteral("select max(AttachID) from dbo.Attachments")).toInt();
        }
        res.status = 201;
        // The new ID is the last part of the path: ID 17 gives a path ending in attachmentsNew/17.
        res.set_header("Location", QStringLiteral("http://127.0.0.1:%1%2/%3")
                                       .arg(Port).arg(QString::fromLatin1(BasePath)).arg(id).toStdString());
    }

    void HandleDownload(const httplib::Request& req, httplib::Response& res)
    {
        // One copy serves the whole download, so a later SetLimits does not change the pieces of
        // one already under way.
        const TLimits limits = CurrentLimits();
        Pause(limits.DelayMs);
        const int contactID = Authenticate(req);
        if (contactID < 0) return AnswerBadCredentials(res);
        const std::optional<int> id = attachstandin::PathID(req);
        if (!id) {
            res.status = 404;
            return;
        }
        QByteArray content;
        int compressType = 1;
        {
            // The row is read out completely under the lock and sent after it is released, so a
            // slow client does not hold up the store.
            std::lock_guard<std::mutex> g(StoreLock);
            try {
                db::Query q(&Store());
                // A row with Staged set is answered like a missing one.
                q.SetSQL(QStringLiteral("select content, CompressTypeId from dbo.Attachments where AttachID = :AttachID and Staged = 0"));
                q.ParamByName(QStringLiteral("AttachID")).SetValue(*id);
                q.Open();
                if (q.Eof()) {
                    res.status = 404;
                    return;
                }
                content = q.FieldByName(QStringLiteral("content")).AsBytes();
                compressType = q.FieldByName(QStringLiteral("CompressTypeId")).AsInteger();
            } catch (const std::exception&) {
                throw attachstandin::StoreUnavailable();
            }
        }
        // Decided before any encoding, since gzip of nothing is not empty and would turn the 204
        // into a 200.
        if (content.isEmpty()) {
            res.status = 204;
            return;
        }
        // Stored gzip travels as it is; the rest is gzipped for a client that takes it.
        const bool gzipped = compressType == 3 || attachstandin::AcceptsGzip(req);
        // Type 3 is already gzip; compressing it again would leave the client with gzip after
        // decoding. It gets the header even if the client did not ask for gzip.
        if (gzipped && compressType != 3) content = attachstandin::Gzip(content);
        if (gzipped) res.set_header("Content-Encoding", "gzip");
        res.status = 200;
        // Shared with the provider below, which httplib calls after this handler has returned.
        auto body = std::make_shared<QByteArray>(std::move(content));
        // At least 1: with a size of 0 a piece would carry nothing and the offset would never
        // move.
        const size_t chunk = size_t(std::max(1, limits.ChunkBytes));
        const int delay = limits.ChunkDelayMs;
        // httplib calls back with the offset reached and the length left. With pieces of 65536, a
        // body of 150000 bytes goes out as 65536, 65536 and 18928.
        res.set_content_provider(size_t(body->size()), "application/octet-stream",
                                 [this, body, chunk, delay](size_t offset, size_t length, httplib::DataSink& sink) {
                                     if (offset > 0) Pause(delay);
                                     // Tested after the pause, which a stop cuts short; false
                                     // makes httplib give up the transfer.
                                     if (Stopping) return false;
                                     const size_t n = std::min(chunk, length);
                                     return sink.write(body->constData() + offset, n);
                                 });
    }

    template <class F> void Guarded(httplib::Response& res, F&& f)
    {
        try {
            f();
        } catch (const attachstandin::StoreUnavailable&) {
            // Starts from a fresh response, so headers or a body set before the exception are not
            // sent with the error.
            res = httplib::Response();
            res.status = 503;
        } catch (...) {
            res = httplib::Response();
            res.status = 500;
        }
    }
};

TAttachmentStandIn::TAttachmentStandIn(TLoginStandIn& logins, QString connectionDefName)
    : F(std::make_unique<TImpl>(logins, std::move(connectionDefName)))
{
}

TAttachmentStandIn::~TAttachmentStandIn()
{
    // A std::thread destroyed while joinable ends the program, so the listener has to be finished
    // first.
    Stop();
}

int TAttachmentStandIn::Start(int port)
{
    // A second start changes nothing and ignores the port asked for.
    if (Running()) return F->Port;
    // Left set by an earlier Stop, it would cancel the pauses and break off each download.
    F->Stopping = false;
    auto& s = F->Server;
    // Read only here: a new MaxBodyBytes counts from the next Start, while the delays and the
    // piece size are read per request.
    s.set_payload_max_length(size_t(F->CurrentLimits().MaxBodyBytes));
    s.set_read_timeout(5);
    s.set_write_timeout(5);
    s.set_keep_alive_timeout(2);
    const std::string base = BasePath;
    s.Post(base + "/([0-9]+)", [this](const httplib::Request& req, httplib::Response& res) {
        F->Guarded(res, [&] { F->HandleUpload(req, res); });
    });
    s.Get(base + "/download/([0-9]+)", [this](const httplib::Request& req, httplib::Response& res) {
        F->Guarded(res, [&] { F->HandleDownload(req, res); });
    });
    F->Port = BindAndListen(s, port, QStringLiteral("attachment service"), F->Listener);
    return F->Port;
}

void TAttachmentStandIn::Stop()
{
    // Raised before the listener is stopped, so that handlers in Pause return early and downloads
    // break off.
    if (F->Listener.joinable())
        F->Stopping = true;
    StopListening(F->Server, F->Listener);
    std::lock_guard<std::mutex> g(F->StoreLock);
    CloseStandInConnection(F->Conn);
}

bool TAttachmentStandIn::Running() const
{
    return F->Listener.joinable();
}

int TAttachmentStandIn::Port() const
{
    // 0 before the first Start; after Stop it still gives the last port.
    return F->Port;
}

void TAttachmentStandIn::SetLimits(const TLimits& limits)
{
    std::lock_guard<std::mutex> g(F->LimitsLock);
    F->Limits = limits;
}

QString TAttachmentStandIn::UploadURL() const
{
    // Built from the bound port, so ask for it after Start.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(F->Port).arg(QString::fromLatin1(BasePath));
}

QString TAttachmentStandIn::DownloadURL() const
{
    return UploadURL() + QStringLiteral("/download");
}

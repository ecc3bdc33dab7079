/*
 * Uploads and downloads attachments over HTTP against a REST service, running each transfer on the
 * calling thread. Save and Load prepare one shared client, request and response, then hand over to
 * Execute, which performs the transfer and completes the request with its result. Error answers
 * become exceptions, partly through the protocol-error handlers and, for downloads, through a
 * check of the status afterwards. FRequestCancelled links the progress callbacks, the cancel
 * function and both calls: once it is set, they end without reporting an error. Because the client
 * and request are shared, calls on one object must not overlap.
 */
#include "un_AttachmentREST.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_DbSrv.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "core/system/un_TempFileDeleter.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <zlib.h>

namespace {

// -1 stands for "not set", both as the default asked for and in the test at the end, so a stored
// -1 also gives the built-in value while a stored 0 is kept. The hook, when present, replaces the
// lookup in the defaults completely.
int SettingOr(const QString& key, int builtIn)
{
    int v = -1;
    if (TAttachmentREST::ReadIntSetting)
        v = TAttachmentREST::ReadIntSetting(key, -1);
    else
        GetOrvoDefaults()->GetDefaultValue(key, v, -1);
    return v == -1 ? builtIn : v;
}

// Asked anew by each Save and Load, so a changed profile takes effect with the next call.
TDbSrv Profile()
{
    return TAttachmentREST::ServerProfile ? TAttachmentREST::ServerProfile() : GetDbSrv();
}

// The fixed texts win over the server's phrase, which is used only for statuses outside the list,
// such as 422.
QString ReasonPhrase(int status, const QString& fromServer)
{
    switch (status) {
    case 201: return QStringLiteral("Created");
    case 202: return QStringLiteral("Accepted");
    case 204: return QStringLiteral("No Content");
    case 301: return QStringLiteral("Moved Permanently");
    case 302: return QStringLiteral("Found");
    case 304: return QStringLiteral("Not Modified");
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 405: return QStringLiteral("Method Not Allowed");
    case 408: return QStringLiteral("Request Timeout");
    case 409: return QStringLiteral("Conflict");
    case 410: return QStringLiteral("Gone");
    case 413: return QStringLiteral("Payload Too Large");
    case 415: return QStringLiteral("Unsupported Media Type");
    case 429: return QStringLiteral("Too Many Requests");
    case 500: return QStringLiteral("Internal Server Error");
    case 501: return QStringLiteral("Not Implemented");
    case 502: return QStringLiteral("Bad Gateway");
    case 503: return QStringLiteral("Service Unavailable");
    case 504: return QStringLiteral("Gateway Timeout");
    }
    return fromServer;
}

// The text of an answer sent gzip-encoded (an error page may be, as we accept
// gzip); bounded, as it is only read for its message.
QString AnswerText(const net::TRestResponse& r)
{
    if (r.ContentEncoding.compare(QLatin1String("gzip"), Qt::CaseInsensitive) != 0 || r.RawBytes.isEmpty())
        return r.Content();
    z_stream z{};
    // 31 is the largest window, 15, plus 16, which tells zlib to expect a gzip header and trailer.
    if (inflateInit2(&z, 31) != Z_OK) return r.Content();
    QByteArray out;
    char buf[16384];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(r.RawBytes.constData()));
    z.avail_in = uInt(r.RawBytes.size());
    int rc = Z_OK;
    // Stops after 64 full buffers, as 64 * 16384 is 1048576 bytes. The code is still Z_OK then, so
    // the text cut at that point is returned.
    while (rc == Z_OK && out.size() < 1024 * 1024) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        // avail_out is the room left in the buffer, so the difference is what this pass produced.
        out.append(buf, qsizetype(sizeof buf - z.avail_out));
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    // A body that breaks off ends in Z_BUF_ERROR and still yields the part that was unpacked.
    // Corrupt data gives the answer's own content instead.
    return rc == Z_OK || rc == Z_STREAM_END || rc == Z_BUF_ERROR ? QString::fromUtf8(out) : r.Content();
}

// The temp folder's cleaner must not take a file the call is writing.
class TPauseTempDeleter {
public:
    // Held as a local by Save and Load, so cleaning resumes however they end, by return or by
    // exception.
    TPauseTempDeleter() { GetTempFileDeleter().SetPauseDelete(true); }
    ~TPauseTempDeleter() { GetTempFileDeleter().SetPauseDelete(false); }
};

// The blank line written before the data ends the part's headers. The closing boundary is not
// added here; Save appends it after the last part.
QByteArray MultipartPart(const QByteArray& boundary, const QByteArray& disposition, const QByteArray& type,
                         const QByteArray& data)
{
    QByteArray p = "--" + boundary + "\r\nContent-Disposition: form-data; " + disposition + "\r\n";
    if (!type.isEmpty()) p += "Content-Type: " + type + "\r\n";
    return p + "\r\n" + data + "\r\n";
}

// Quotes and line breaks would end the header parameter early.
QByteArray QuotedName(const QString& name)
{
    QByteArray n = name.toUtf8();
    // A file called a"b.txt is sent as "a%22b.txt"; other characters go out as plain UTF-8.
    n.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + n + '"';
}

} // namespace

// FOrvoRest points to the object FOwnedRest holds, so FOwnedRest must stay declared before it in
// the class.
TAttachmentREST::TAttachmentREST() : FOwnedRest(std::make_unique<TOrvoRestBasic>()), FOrvoRest(FOwnedRest.get())
{
    net::TRestClient* client = FOrvoRest->Client();
    FOrvoRest->SetOnClientHTTPProtocolError([client](void*) { throw EOrvoRestClientException(QString(), client); });
    FOrvoRest->SetOnRequestHTTPProtocolError([this](void*) { OnRequestProtocolError(); });
}

TAttachmentREST::~TAttachmentREST() = default;

int TAttachmentREST::MaxAttachmentUploadSize()
{
    return SettingOr(QStringLiteral("C_MaxAttachmentUploadSize"), BuiltInMaxUploadSize);
}

int TAttachmentREST::MaxAttachmentDownloadSize()
{
    return SettingOr(QStringLiteral("C_MaxAttachmentDownloadSize"), BuiltInMaxDownloadSize);
}

void TAttachmentREST::CheckUploadFileSize(const QString& AFileName)
{
    const int limit = MaxAttachmentUploadSize();
    // A file of exactly the limit passes.
    if (fn::GetFileSize(AFileName) > limit)
        throw EOrvoException(QStringLiteral("Max attachment size allowed is %1")
                                 .arg(fn::ConvertBytes(std::uint32_t(limit), QStringLiteral("#.00"))));
}

void TAttachmentREST::CheckDownLoadFileSize(qint64 AFileSize)
{
    const int limit = MaxAttachmentDownloadSize();
    if (AFileSize > limit)
        throw EOrvoException(QStringLiteral("Max attachment size that can be opened  is %1")
                                 .arg(fn::ConvertBytes(std::uint32_t(limit), QStringLiteral("#.00"))));
}

void TAttachmentREST::OnRequestProtocolError()
{
    const net::TRestResponse* r = FOrvoRest->Response();
    const int status = r->StatusCode;
    // A status of 200 or less, which includes a call that got no answer, raises nothing here.
    // Neither does 204, for which Load has its own message.
    if (status <= 200 || status == 204) return;
    const QString content = AnswerText(*r);
    // The server's own text comes first and the reason phrase only fills in for an empty one: an
    // empty 404 reads "Not Found (404)", one with the body "No such customer" reads "No such
    // customer (404)".
    throw EOrvoRestRequestException(
        (content.isEmpty() ? ReasonPhrase(status, r->StatusText) : content) + QStringLiteral(" (%1)").arg(status),
        FOrvoRest->Request());
}

// Save and Load each call this twice. Assigning a new request discards the time-outs and event
// setting made on the old one, so they have to be applied again afterwards.
void TAttachmentREST::ApplyCommonSettings()
{
    net::TRestClient* c = FOrvoRest->Client();
    net::TRestRequest* q = FOrvoRest->Request();
    c->AcceptCharset = QStringLiteral("UTF-8, *;q=0.8");
    c->ConnectTimeout = CallTimeOutMs;
    c->ReadTimeout = CallTimeOutMs;
    c->SecureProtocols = net::TLS12 | net::TLS13;
    net::TRestClient* client = c;
    FOrvoRest->SetOnClientHTTPProtocolError([client](void*) { throw EOrvoRestClientException(QString(), client); });
    q->ConnectTimeout = CallTimeOutMs;
    q->ReadTimeout = CallTimeOutMs;
    q->SynchronizedEvents = false;
    FOrvoRest->SetOnRequestHTTPProtocolError([this](void*) { OnRequestProtocolError(); });
    // Read at each call, so the request goes out as whoever is logged in at that moment.
    FOrvoRest->Authenticator()->Username = OrvoGlobals().LoggedInUserName;
    FOrvoRest->Authenticator()->Password = OrvoGlobals().LoggedInUserPassword;
    // Without the switch the protocol version is left as it is.
    if (TCommandLine::FindCmdLineSwitch(QStringLiteral("Use_http2")))
        FOrvoRest->SetProtocolVersion(net::THTTPProtocolVersion::HTTP_2);
}

// Runs the transfer on this thread. Each progress call first asks whether to
// cancel, then forwards the progress, then keeps the user interface alive.
void TAttachmentREST::Execute(bool AUpload)
{
    net::THTTPClient* http = FOrvoRest->GetHTTPClient();
    // The wrapper refers to the callback member instead of copying it, so this object must outlive
    // the transfer. It is installed even when the callback is empty, because it also keeps events
    // running.
    auto forward = [this](const TDataCallback& cb) {
        return [this, &cb](qint64 total, qint64 done) {
            if (cb) {
                bool abort = false;
                cb(this, total, done, abort);
                if (abort) FRequestCancelled = true;
            }
            // User input is handled in the middle of the transfer here, so nothing reached from it
            // may start another Save or Load on this object.
            QCoreApplication::processEvents();
        };
    };
    if (http) {
        // Only the direction that carries the file reports progress; the other handler is emptied
        // so that nothing from an earlier call stays in place.
        http->OnSendData = AUpload ? forward(SendDataCallBack) : std::function<void(qint64, qint64)>();
        http->OnReceiveData = AUpload ? std::function<void(qint64, qint64)>() : forward(ReceiveDataCallBack);
    }
    net::TTransferSpec spec = FOrvoRest->Request()->BuildTransfer();
    // The flag latches: whether a progress callback or CancelRequestFunc set it, the function is
    // not asked again and the answer stays true.
    spec.Cancelled = [this] {
        if (!FRequestCancelled && CancelRequestFunc && CancelRequestFunc()) FRequestCancelled = true;
        return FRequestCancelled;
    };
    const net::TTransferResult result = net::PerformTransfer(spec);
    // Both handlers capture this object, so they are taken off the client as soon as the transfer
    // returns.
    if (http) {
        http->OnSendData = nullptr;
        http->OnReceiveData = nullptr;
    }
    FOrvoRest->Request()->Complete(result);
}

QString TAttachmentREST::DescribeCall() const
{
    const net::TRestClient* c = FOrvoRest->Client();
    const net::TRestRequest* q = FOrvoRest->Request();
    const net::TRestResponse* r = FOrvoRest->Response();
    QString t = QStringLiteral("Client\r\n  BaseURL = %1\r\n  Accept = %2\r\n  AcceptCharset = %3\r\n"
                               "  ConnectTimeout = %4\r\n  ReadTimeout = %5\r\n  User = %6\r\n")
                    .arg(c->BaseURL, c->Accept, c->AcceptCharset)
                    .arg(c->ConnectTimeout)
                    .arg(c->ReadTimeout)
                    .arg(FOrvoRest->Authenticator()->Username);
    t += QStringLiteral("\r\nRequest\r\n  Method = %1\r\n").arg(int(q->Method));
    for (const auto& h : q->ExtraHeaders()) t += QStringLiteral("  %1: %2\r\n").arg(h.first, h.second);
    // Save shows this text before the transfer starts, so the status there is not yet that of the
    // call described.
    t += QStringLiteral("\r\nResponse\r\n  StatusCode = %1\r\n").arg(r->StatusCode);
    return t;   // the password is never shown
}

// Sends the file as a multipart form and returns the new attachment's ID, taken from the answer's
// Location header. The result is -1 if the call was cancelled or the header holds no usable ID;
// other failures throw.
int TAttachmentREST::Save(int CustID, const QString& subject, int typeId, const QString& filename)
{
    int result = -1;
    if (!QFileInfo(filename).isFile())
        throw EOrvoException(QStringLiteral("File does not exist: %1").arg(filename));
    // Checked before the file is opened, because its whole content is read into memory and copied
    // into the body.
    CheckUploadFileSize(filename);
    TPauseTempDeleter paused;

    net::TRestClient* c = FOrvoRest->Client();
    net::TRestRequest* q = FOrvoRest->Request();
    // Load leaves its download types on the shared client, so they are cleared before an upload.
    c->ContentType.clear();
    c->Accept.clear();
    ApplyCommonSettings();
    c->RaiseExceptionOn500 = false;
    c->BaseURL = QStringLiteral("%1/%2").arg(Profile().AttachmentUploadURL).arg(CustID);

    *q = net::TRestRequest(c, FOrvoRest->Response());
    ApplyCommonSettings();
    q->Method = net::TRESTRequestMethod::rmPOST;
    QFile f(filename);
    if (!f.open(QIODevice::ReadOnly)) throw EOrvoException(QStringLiteral("File does not exist: %1").arg(filename));
    // A random 64-bit number makes it practically impossible for the boundary to occur within the
    // content. The parts, the closing line and the content type must all carry this same value.
    const QByteArray boundary = "----OrvoBoundary" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    QByteArray body = MultipartPart(boundary, "name=\"subject\"", "text/plain; charset=utf-8", subject.toUtf8());
    // With 0 or -1 there is no type, and the field is left out instead of being sent with that
    // number.
    if (typeId > 0) body += MultipartPart(boundary, "name=\"typeId\"", "text/plain", QByteArray::number(typeId));
    body += MultipartPart(boundary, "name=\"filename\"; filename=" + QuotedName(QFileInfo(filename).fileName()),
                          "application/octet-stream", f.readAll());
    // The two extra dashes mark the end of the form; without them a receiver cannot tell that the
    // last part is complete.
    body += "--" + boundary + "--\r\n";
    f.close();
    q->AddBody(body, QStringLiteral("multipart/form-data; boundary=") + QString::fromLatin1(boundary));

    if (Debug) fn::ShowInMemo(QStringLiteral("REST"), QStringLiteral("AMemoTitle"), DescribeCall(), false);
    try {
        Execute(true);
        if (!FRequestCancelled) {
            const QString location = FOrvoRest->Response()->HeaderValue(QStringLiteral("Location"));
            bool ok = false;
            // A location ending in /attachments/123 gives 123. An empty value or a trailing slash
            // leaves an empty last piece, the conversion fails and the result stays -1.
            const int id = location.split(QLatin1Char('/')).last().toInt(&ok);
            if (ok && id > 0) result = id;
            if (Debug) fn::ShowInMemo(QStringLiteral("LRestLocation"), QStringLiteral("LRestLocation"), location, false);
        }
    } catch (const std::exception& e) {
        // Stopping a transfer may surface as an exception, so the flag is looked at first and a
        // cancel is not reported as a failure.
        if (FRequestCancelled) return -1;
        throw EOrvoRestRequestException(fn::GetExceptionHierarchy(e), q);
    }
    return FRequestCancelled ? -1 : result;
}

// Fetches the whole answer into memory, then writes it to filename, replacing what was there. A
// cancel returns without an exception and without writing the file, so a normal return alone does
// not prove that the file exists.
void TAttachmentREST::Load(int AttachId, const QString& filename, bool DoOpen)
{
    TPauseTempDeleter paused;
    net::TRestClient* c = FOrvoRest->Client();
    net::TRestRequest* q = FOrvoRest->Request();
    net::TRestResponse* r = FOrvoRest->Response();
    c->ContentType = QStringLiteral("multipart/form-data");
    c->Accept = QStringLiteral("application/octet-stream");
    ApplyCommonSettings();
    c->RaiseExceptionOn500 = true;
    c->BaseURL = QStringLiteral("%1/%2").arg(Profile().AttachmentDownloadURL).arg(AttachId);

    *q = net::TRestRequest(c, r);
    ApplyCommonSettings();
    q->AddHeader(QStringLiteral("Accept"), QStringLiteral("application/octet-stream"));
    q->AddHeader(QStringLiteral("Content-Type"), QStringLiteral("application/octet-stream"));
    // Asking for gzip means that the body may arrive packed; it is unpacked below according to the
    // answer's encoding.
    q->AddHeader(QStringLiteral("Accept-Encoding"), QStringLiteral("gzip"));
    q->Method = net::TRESTRequestMethod::rmGET;
    // The status tests below read this object, so what an earlier call left in it must be gone
    // before the transfer.
    r->Clear();
    // This value does not equal "gzip", so unless the answer sets its own encoding the body is
    // written as it came.
    r->ContentEncoding = QStringLiteral("gzip, deflate");

    try {
        Execute(false);
    } catch (const std::exception& e) {
        if (FRequestCancelled) return;
        // An answer that came back is judged by its status below; only a
        // call that got none (transport, time-out) is a request failure.
        if (r->StatusCode <= 200) throw EOrvoRestRequestException(fn::GetExceptionHierarchy(e), q);
    }
    if (FRequestCancelled) return;

    const int status = r->StatusCode;
    if (status > 200) {
        // The server's text is searched only for the mark of a failed login and is not shown; the
        // message is built from the status, as in "Not Found (404)". A 204 counts as a failure
        // here because there is nothing to write.
        QString msg;
        if (status == 204)
            msg = QStringLiteral("No file data is available. (204)");
        else if (AnswerText(*r).contains(QStringLiteral("\"contact\" is null"), Qt::CaseInsensitive))
            msg = QStringLiteral("Invalid Password");
        else
            msg = ReasonPhrase(status, r->StatusText) + QStringLiteral(" (%1)").arg(status);
        throw EOrvoRestResponseException(msg, r);
    }
    if (status == 200) {
        if (r->ContentEncoding.toLower() == QLatin1String("gzip")) {
            OrvoCompressionUtils::DecompressGZipBytesToFile(r->RawBytes, filename);
        } else {
            // A short write is treated like a file that cannot be opened, so a partly written file
            // is not taken for a complete one.
            QFile out(filename);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(r->RawBytes) != r->RawBytes.size())
                throw EOrvoException(QStringLiteral("Cannot write file: %1").arg(filename));
        }
        // Only the owner may read or write the file, and it is not executable.
        QFile::setPermissions(filename, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The limit holds for what was unpacked, not only for what travelled.
        const qint64 written = QFileInfo(filename).size();
        try {
            CheckDownLoadFileSize(written);
        } catch (...) {
            // The content is already on disk when the limit is tested, so a refused file is
            // removed before the exception goes on to the caller.
            QFile::remove(filename);
            throw;
        }
        // Comes after the size check, so a file over the limit is never opened.
        if (DoOpen)
            fn::ShellExecUsingRunAction(filename, QFileInfo(filename).absolutePath(), QStringLiteral("open"), QString(),
                                        TShowCmd::Normal);
        // The program started above may still be using the file when Load returns, so its deletion
        // is put off. This applies to a file that was not opened as well.
        fn::DeleteFileOnReboot(filename);
        return;
    }
    // Reached only with a status below 200 and no exception so far; any text that came with it is
    // raised as the error.
    if (const QString text = AnswerText(*r); !text.isEmpty()) throw EOrvoException(text);
}

#include "un_LoginStandIn.h"
#include "core/domain/un_Exceptions.h"
#include "database/engine/EngineApi.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include <QDateTime>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <httplib.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

const char* const ModuleName = "services.login";

const char* const LoginAccountDdl = R"(
CREATE TABLE dbo.LoginAccount (
    LoginAccountID INTEGER PRIMARY KEY,
    LoginName NVARCHAR(100) NOT NULL UNIQUE,
    ContactID INT NOT NULL,
    Salt VARCHAR(64) NOT NULL,
    Hash VARCHAR(128) NOT NULL,
    Iterations INT NOT NULL,
    Expired BIT NOT NULL DEFAULT 0,
    LoginStatus INT NOT NULL DEFAULT 0
))";

// Tokens of the contact step live this long and serve one request.
constexpr qint64 TokenLifeMs = 60000;

struct Credentials {
    QString Name;
    QString Password;
};

std::optional<Credentials> SplitCredentials(const QByteArray& base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    const QByteArray& d = *decoded;
    const qsizetype colon = d.indexOf(':');
    if (colon < 0) return std::nullopt;
    return Credentials{QString::fromUtf8(d.left(colon)), QString::fromUtf8(d.mid(colon + 1))};
}

std::optional<Credentials> BasicCredentials(const httplib::Request& req)
{
    const std::string h = req.get_header_value("Authorization");
    if (h.size() < 6 || strncasecmp(h.c_str(), "Basic ", 6) != 0) return std::nullopt;
    return SplitCredentials(QByteArray::fromStdString(h.substr(6)));
}

struct Account {
    int ContactID = 0;
    TLoginHash Stored;
    bool Expired = false;
    int LoginStatus = 0;
};

class StoreUnavailable : public std::exception {};

} // namespace

void RegisterLoginStandInSchema()
{
    if (!dbengine::BeginModule(QString::fromLatin1(ModuleName))) return;
    dbengine::RegisterSchemaScript(QString::fromLatin1(ModuleName), QStringLiteral("LoginAccount"),
                                   QString::fromLatin1(LoginAccountDdl));
}

TLoginHash TLoginStandIn::HashPassword(const QString& password, int iterations)
{
    TLoginHash h;
    h.Iterations = iterations;
    h.Salt.resize(SaltSize);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(h.Salt.data()), SaltSize) != 1)
        throw EOrvoException(QStringLiteral("No random source for the password salt"));
    h.Hash.resize(32);
    const QByteArray pw = password.toUtf8();
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(h.Salt.constData()),
                          int(h.Salt.size()), iterations, EVP_sha256(), int(h.Hash.size()),
                          reinterpret_cast<unsigned char*>(h.Hash.data())) != 1)
        throw EOrvoException(QStringLiteral("Password hashing failed"));
    return h;
}

bool TLoginStandIn::VerifyPassword(const QString& password, const TLoginHash& stored)
{
    if (stored.Iterations <= 0 || stored.Hash.isEmpty() || stored.Salt.isEmpty()) return false;
    QByteArray out(stored.Hash.size(), '\0');
    const QByteArray pw = password.toUtf8();
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()), reinterpret_cast<const unsigned char*>(stored.Salt.constData()),
                          int(stored.Salt.size()), stored.Iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        return false;
    return CRYPTO_memcmp(out.constData(), stored.Hash.constData(), size_t(out.size())) == 0;
}

struct TLoginStandIn::TImpl {
    QString DefName;
    std::unique_ptr<db::Connection> Conn;
    std::mutex StoreLock;   // one connection, one user at a time
    httplib::Server Server;
    std::thread Listener;
    int Port = 0;

    struct Token {
        QString LoginName;
        int ContactID = 0;
        qint64 ExpiresAt = 0;
    };
    std::mutex TokenLock;
    QHash<QString, Token> Tokens;
    // Hashed once, so that an unknown name costs as much as a wrong password.
    TLoginHash Decoy;
    std::vector<std::function<void(httplib::Server&)>> ExtraRoutes;

    db::Connection& Store()
    {
        if (!Conn) Conn = std::make_unique<db::Connection>();
        if (!Conn->Connected()) {
            Conn->SetConnectionDefName(DefName);
            Conn->Open();
        }
        return *Conn;
    }

    // Opens the store; a database made before the table was registered gets it now.
    void PrepareStore()
    {
        std::lock_guard<std::mutex> g(StoreLock);
        try {
            db::Connection& c = Store();
            try {
                c.ExecSQLScalar(QStringLiteral("select count(*) from dbo.LoginAccount"));
            } catch (const std::exception&) {
                c.ExecSQL(QString::fromLatin1(LoginAccountDdl));
            }
        } catch (const std::exception&) {
            // Unavailable: the requests answer 404 until it comes back.
        }
    }

    std::optional<Account> Find(const QString& loginName)
    {
        std::lock_guard<std::mutex> g(StoreLock);
        try {
            db::Query q(&Store());
            q.SetSQL(QStringLiteral("select ContactID, Salt, Hash, Iterations, Expired, LoginStatus "
                                    "from dbo.LoginAccount where LoginName = :LoginName"));
            q.ParamByName(QStringLiteral("LoginName")).SetValue(loginName);
            q.Open();
            if (q.Eof()) return std::nullopt;
            Account a;
            a.ContactID = q.FieldByName(QStringLiteral("ContactID")).AsInteger();
            a.Stored.Salt = QByteArray::fromHex(q.FieldByName(QStringLiteral("Salt")).AsString().toLatin1());
            a.Stored.Hash = QByteArray::fromHex(q.FieldByName(QStringLiteral("Hash")).AsString().toLatin1());
            a.Stored.Iterations = q.FieldByName(QStringLiteral("Iterations")).AsInteger();
            a.Expired = q.FieldByName(QStringLiteral("Expired")).AsBoolean();
            a.LoginStatus = q.FieldByName(QStringLiteral("LoginStatus")).AsInteger();
            return a;
        } catch (const std::exception&) {
            throw StoreUnavailable();
        }
    }

    // Empty body: refused. Otherwise the 401 text, or empty optional when accepted.
    enum class Verdict { Accepted, Refused, Expired, InvalidStatus };
    Verdict Check(const Credentials& c, Account* out)
    {
        const std::optional<Account> a = Find(c.Name);
        if (!a) {
            VerifyPassword(c.Password, Decoy);
            return Verdict::Refused;
        }
        if (!VerifyPassword(c.Password, a->Stored)) return Verdict::Refused;
        if (out) *out = *a;
        if (a->LoginStatus != 0) return Verdict::InvalidStatus;
        if (a->Expired) return Verdict::Expired;
        return Verdict::Accepted;
    }

    static void Answer401(httplib::Response& res, Verdict v)
    {
        res.status = 401;
        const char* body = v == Verdict::Expired ? "EXPIRED" : v == Verdict::InvalidStatus ? "INVALID_LOGIN_STATUS" : "";
        res.set_content(body, "text/plain");
    }

    void HandlePost(const httplib::Request& req, httplib::Response& res)
    {
        const std::optional<Credentials> header = BasicCredentials(req);
        const std::optional<Credentials> body = SplitCredentials(QByteArray::fromStdString(req.body));
        // The body repeats the credentials of the header.
        if (!header || !body || header->Name != body->Name || header->Password != body->Password)
            return Answer401(res, Verdict::Refused);
        Account a;
        const Verdict v = Check(*header, &a);
        if (v != Verdict::Accepted) return Answer401(res, v);

        QByteArray raw(16, '\0');
        if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), int(raw.size())) != 1) {
            res.status = 500;
            return;
        }
        const QString token = QString::fromLatin1(raw.toHex());
        {
            std::lock_guard<std::mutex> g(TokenLock);
            const qint64 now = QDateTime::currentMSecsSinceEpoch();
            for (auto it = Tokens.begin(); it != Tokens.end();)
                it = it->ExpiresAt < now ? Tokens.erase(it) : std::next(it);
            Tokens.insert(token, Token{header->Name, a.ContactID, now + TokenLifeMs});
        }
        res.status = 201;
        res.set_header("Location", QStringLiteral("http://127.0.0.1:%1%2/contact/%3")
                                       .arg(Port).arg(QString::fromLatin1(BasePath), token).toStdString());
    }

    void HandleContact(const httplib::Request& req, httplib::Response& res)
    {
        const QString token = QString::fromStdString(req.matches[1].str());
        const std::optional<Credentials> header = BasicCredentials(req);
        if (!header) return Answer401(res, Verdict::Refused);
        const Verdict v = Check(*header, nullptr);
        if (v != Verdict::Accepted) return Answer401(res, v);
        Token t;
        {
            std::lock_guard<std::mutex> g(TokenLock);
            auto it = Tokens.find(token);
            if (it == Tokens.end() || it->ExpiresAt < QDateTime::currentMSecsSinceEpoch() ||
                it->LoginName.compare(header->Name, Qt::CaseInsensitive) != 0)
                return Answer401(res, Verdict::Refused);
            t = *it;
            Tokens.erase(it);
        }
        QJsonObject o;
        o.insert(QStringLiteral("id"), t.ContactID);
        res.status = 200;
        res.set_content(QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString(), "application/json");
    }

    template <class F> void Guarded(httplib::Response& res, F&& f)
    {
        try {
            f();
        } catch (const StoreUnavailable&) {
            res = httplib::Response();
            res.status = 404;
        } catch (...) {
            res = httplib::Response();
            res.status = 500;
        }
    }
};

TLoginStandIn::TLoginStandIn(QString connectionDefName) : F(std::make_unique<TImpl>())
{
    F->DefName = std::move(connectionDefName);
    F->Decoy = HashPassword(QStringLiteral("decoy"));
}

TLoginStandIn::~TLoginStandIn()
{
    Stop();
}

int TLoginStandIn::Start(int port)
{
    if (Running()) return F->Port;
    F->PrepareStore();
    auto& s = F->Server;
    s.new_task_queue = [] { return new httplib::ThreadPool(4); };
    s.set_read_timeout(5, 0);
    s.set_write_timeout(5, 0);
    const std::string base = BasePath;
    s.Post(base, [this](const httplib::Request& req, httplib::Response& res) {
        F->Guarded(res, [&] { F->HandlePost(req, res); });
    });
    s.Get(base + "/contact/([0-9a-f]{32})", [this](const httplib::Request& req, httplib::Response& res) {
        F->Guarded(res, [&] { F->HandleContact(req, res); });
    });
    for (const auto& install : F->ExtraRoutes) install(s);
    const int bound = port == 0 ? s.bind_to_any_port("127.0.0.1") : (s.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0) throw EOrvoException(QStringLiteral("The log-in service cannot listen on 127.0.0.1:%1").arg(port));
    F->Port = bound;
    F->Listener = std::thread([this] { F->Server.listen_after_bind(); });
    return bound;
}

void TLoginStandIn::Stop()
{
    if (F->Listener.joinable()) {
        F->Server.stop();
        F->Listener.join();
    }
    std::lock_guard<std::mutex> g(F->StoreLock);
    if (F->Conn) {
        try {
            F->Conn->Close();
        } catch (...) {
        }
        F->Conn.reset();
    }
}

bool TLoginStandIn::Running() const
{
    return F->Listener.joinable();
}

int TLoginStandIn::Port() const
{
    return F->Port;
}

QString TLoginStandIn::BaseURL() const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(F->Port).arg(QString::fromLatin1(BasePath));
}

void TLoginStandIn::SetPassword(const QString& loginName, int contactID, const QString& password)
{
    const TLoginHash h = HashPassword(password);
    const QString salt = QString::fromLatin1(h.Salt.toHex());
    const QString hash = QString::fromLatin1(h.Hash.toHex());
    std::lock_guard<std::mutex> g(F->StoreLock);
    db::Connection& c = F->Store();
    const int n = c.ExecSQLScalar(QStringLiteral("select count(*) from dbo.LoginAccount where LoginName = :LoginName"),
                                  {loginName}).toInt();
    if (n > 0)
        c.ExecSQL(QStringLiteral("update dbo.LoginAccount set ContactID = :ContactID, Salt = :Salt, Hash = :Hash, "
                                 "Iterations = :Iterations, Expired = 0, LoginStatus = 0 where LoginName = :LoginName"),
                  {contactID, salt, hash, h.Iterations, loginName});
    else
        c.ExecSQL(QStringLiteral("insert into dbo.LoginAccount (LoginName, ContactID, Salt, Hash, Iterations, Expired, LoginStatus) "
                                 "values (:LoginName, :ContactID, :Salt, :Hash, :Iterations, 0, 0)"),
                  {loginName, contactID, salt, hash, h.Iterations});
}

void TLoginStandIn::SetExpired(const QString& loginName, bool expired)
{
    std::lock_guard<std::mutex> g(F->StoreLock);
    F->Store().ExecSQL(QStringLiteral("update dbo.LoginAccount set Expired = :Expired where LoginName = :LoginName"),
                       {expired ? 1 : 0, loginName});
}

void TLoginStandIn::SetLoginStatus(const QString& loginName, int status)
{
    std::lock_guard<std::mutex> g(F->StoreLock);
    F->Store().ExecSQL(QStringLiteral("update dbo.LoginAccount set LoginStatus = :LoginStatus where LoginName = :LoginName"),
                       {status, loginName});
}

void TLoginStandIn::AddRoutes(std::function<void(httplib::Server&)> Installer)
{
    F->ExtraRoutes.push_back(std::move(Installer));
}

TLoginStandIn::TPasswordCheck TLoginStandIn::CheckPassword(const QString& loginName, const QString& password,
                                                           int* contactID)
{
    try {
        Account a;
        const TImpl::Verdict v = F->Check(Credentials{loginName, password}, &a);
        if (contactID) *contactID = v == TImpl::Verdict::Refused ? -1 : a.ContactID;
        switch (v) {
        case TImpl::Verdict::Accepted: return TPasswordCheck::Accepted;
        case TImpl::Verdict::Expired: return TPasswordCheck::Expired;
        case TImpl::Verdict::InvalidStatus: return TPasswordCheck::InvalidStatus;
        case TImpl::Verdict::Refused: break;
        }
        return TPasswordCheck::Refused;
    } catch (const StoreUnavailable&) {
        return TPasswordCheck::Unavailable;
    }
}

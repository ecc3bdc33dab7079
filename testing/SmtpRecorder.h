#pragma once
// A real SMTP server for tests (aiosmtpd run by /usr/bin/python3 on
// 127.0.0.1, a free port): each message it accepts is kept as a JSON summary
// (envelope, decoded headers, body, attachments, whether it came over TLS
// and after a log-in) in a folder of its own. Given a certificate, its key
// and a log-in it requires STARTTLS and that log-in. RefuseAfter(N) makes it
// refuse (554) every message after the next N it accepts, until Clear.
#include "platform/data/Connection.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace smtptest {

// The recorder: refuses recipients whose name starts with "refuse" (550), and
// every message once the inbox holds as many as the file refuse_after names.
inline constexpr const char* RecorderScript = R"PY(
import asyncio, base64, email, email.policy, io, json, os, socket, sys, threading, zipfile
from aiosmtpd.smtp import SMTP, AuthResult

# Gone with the test: its end closes our standard input, even when it crashed
# (a recorder left running would hold the test runner's output open).
def _end_with_parent():
    sys.stdin.read()
    os._exit(0)
threading.Thread(target=_end_with_parent, daemon=True).start()

folder = sys.argv[1]
tls = None
login = None
if len(sys.argv) > 2:
    import ssl
    tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls.load_cert_chain(sys.argv[2], sys.argv[3])
    login = (sys.argv[4].encode(), sys.argv[5].encode())

def authenticator(server, session, envelope, mechanism, auth_data):
    return AuthResult(success=(auth_data.login, auth_data.password) == login, handled=False)

class Recorder:
    def __init__(self):
        self.count = 0
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith('refuse'):
            return '550 5.1.1 No such user'
        envelope.rcpt_tos.append(address)
        return '250 OK'
    async def handle_DATA(self, server, session, envelope):
        limit = os.path.join(os.path.dirname(folder), 'refuse_after')
        if os.path.exists(limit):
            with open(limit) as f:
                allowed = int(f.read())
            if len([n for n in os.listdir(folder) if n.endswith('.json')]) >= allowed:
                return '554 5.3.4 Message refused'
        self.count += 1
        raw = envelope.original_content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body = msg.get_body(preferencelist=('plain',))
        attachments = []
        for part in msg.iter_attachments():
            data = part.get_content()
            item = {'name': part.get_filename(), 'data': base64.b64encode(data).decode()}
            if item['name'].endswith('.zip'):
                with zipfile.ZipFile(io.BytesIO(data)) as z:
                    item['entries'] = [{'name': i.filename, 'deflated': i.compress_type == zipfile.ZIP_DEFLATED,
                                        'data': base64.b64encode(z.read(i)).decode()} for i in z.infolist()]
            attachments.append(item)
        summary = {'from': envelope.mail_from, 'rcpt': envelope.rcpt_tos,
                   'subject': str(msg['Subject'] or ''), 'to': str(msg['To'] or ''), 'cc': str(msg['Cc'] or ''),
                   'bcc_header': 'Bcc' in msg, 'mailer': str(msg['X-Mailer'] or ''),
                   'body': body.get_content().replace('\r\n', '\n') if body is not None else None, 'attachments': attachments,
                   'raw': raw.decode('latin-1'), 'tls': session.ssl is not None,
                   'authenticated': bool(session.authenticated)}
        path = os.path.join(folder, '%04d.json' % self.count)
        with open(path + '.tmp', 'w') as f:
            json.dump(summary, f)
        os.rename(path + '.tmp', path)
        return '250 Message accepted'

async def main():
    sock = socket.socket()
    sock.bind(('127.0.0.1', 0))
    sock.listen(16)
    recorder = Recorder()
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(recorder, hostname='recorder', tls_context=tls, require_starttls=tls is not None,
                     auth_required=login is not None, auth_require_tls=True,
                     authenticator=authenticator if login else None), sock=sock)
    print(sock.getsockname()[1], flush=True)
    await server.serve_forever()

asyncio.run(main())
)PY";

struct TSmtpRecorderLogin {
    QString CertFile, KeyFile, User, Password;
};

class TSmtpRecorder {
public:
    TSmtpRecorder() : TSmtpRecorder(TSmtpRecorderLogin{}) {}
    explicit TSmtpRecorder(const TSmtpRecorderLogin& Login)
    {
        const QString script = FDir.filePath(QStringLiteral("recorder.py"));
        QFile f(script);
        if (!f.open(QIODevice::WriteOnly)) return;
        f.write(RecorderScript);
        f.close();
        QDir(FDir.path()).mkdir(QStringLiteral("inbox"));
        FProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{script, Inbox()};
        if (!Login.CertFile.isEmpty()) args << Login.CertFile << Login.KeyFile << Login.User << Login.Password;
        FProcess.start(QStringLiteral("/usr/bin/python3"), args);
        QByteArray line;
        while (!line.contains('\n') && FProcess.waitForReadyRead(30000)) line += FProcess.readAllStandardOutput();
        FPort = line.trimmed().toInt();
    }
    ~TSmtpRecorder()
    {
        FProcess.kill();
        FProcess.waitForFinished();
    }
    int Port() const { return FPort; }
    QString Inbox() const { return FDir.filePath(QStringLiteral("inbox")); }
    void Clear()
    {
        QDir inbox(Inbox());
        for (const QString& name : inbox.entryList(QDir::Files)) inbox.remove(name);
        QFile::remove(FDir.filePath(QStringLiteral("refuse_after")));
    }
    // From now on the server accepts only Count more messages (counted in
    // the inbox) and refuses the rest with 554.
    void RefuseAfter(int Count)
    {
        QFile f(FDir.filePath(QStringLiteral("refuse_after")));
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray::number(Messages().size() + Count));
    }
    // The messages accepted since the last Clear, in order.
    QList<QJsonObject> Messages() const
    {
        QList<QJsonObject> out;
        QDir inbox(Inbox());
        for (const QString& name : inbox.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile f(inbox.filePath(name));
            if (f.open(QIODevice::ReadOnly)) out << QJsonDocument::fromJson(f.readAll()).object();
        }
        return out;
    }

private:
    QTemporaryDir FDir;
    QProcess FProcess;
    int FPort = 0;
};

// A loopback port nobody listens on.
inline int ClosedPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

// The user who sends (contact 10, Ann Owner) sits in office 901, whose SMTP
// server is 127.0.0.1 on Port (the setting "SMTPPort"); the caller signs
// the user in.
inline constexpr int SenderContactID = 10;
inline void SendThroughLoopback(db::Connection& Db, int Port)
{
    Db.ExecSQL(QStringLiteral("insert into dbo.office (officeID, description, smtpUrl) values (901, 'Mail office', '127.0.0.1')"));
    Db.ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, FirstName, LastName, OfficeID, EMailAddr) "
                              "values (10, 'Ann', 'Owner', 901, 'ann@example.com')"));
    Db.ExecSQL(QStringLiteral("delete from dbo.Defaults where description = 'SMTPPort'"));
    Db.ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values ('SMTPPort', :v)"), {QString::number(Port)});
}

} // namespace smtptest

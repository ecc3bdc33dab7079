/*
 * Works out which database server, database and web addresses a run uses. GetDbSrv takes the names
 * from FireDAC.cfg or, when that file cannot be opened, from the switches, fills in whatever is
 * still empty and looks the pair up among the built-in profiles. A pair outside that table gets a
 * profile made on the spot. Nothing is kept between calls, so a changed file or argument list
 * shows in the next result.
 */
#include "un_DbSrv.h"
#include "un_CommandLine.h"
#include "un_InstallConfig.h"
#include "core/system/un_Paths.h"
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

// The default handler does not return. A replacement that does return makes GetDbSrv hand back an
// empty TDbSrv.
std::function<void(const QString&)> OnDbSrvCommandLineError = [](const QString& msg) {
    std::fprintf(stderr, "%s\n", msg.toLocal8Bit().constData());
    std::exit(1);
};

bool TDbSrv::IsEmbedded() const {
    return Server.compare(TInstallConfig::EmbeddedServer, Qt::CaseInsensitive) == 0;
}

// Production must stay first: GetDbSrv takes its default server, and the log-in address of
// unlisted pairs, from element 0.
QVector<TDbSrv> BuiltInDbSrvs() {
    const QString prodDb = TInstallConfig::ProductionDbServer();
    const QString testDb = TInstallConfig::TestDbServer();
    const QString prodWeb = TInstallConfig::ProductionWebHost();
    const QString testWeb = TInstallConfig::TestWebHost();
    auto profile = [&](const QString& server, const QString& db, bool live, const QString& param,
                       const QString& loginBase, const QString& webBase, const QString& attachBase) {
        TDbSrv s;
        s.Server = server;
        s.Database = db;
        s.IsLive = live;
        s.CmdLineParam = param;
        s.RestLoginURL = loginBase + "/Vosk/authentication";
        s.RecaptchaLoginURL = webBase + "/OrvoOnline/login";
        s.ForgotPasswordURL = webBase + "/PasswordCtrl/forgot";
        s.AttachmentUploadURL = attachBase + "/Vosk/customer/attachmentsNew";
        s.AttachmentDownloadURL = attachBase + "/Vosk/customer/attachmentsNew/download";
        return s;
    };
    // The quality-assurance and test log-in services use HTTPS like production:
    // the log-in sends the user's password.
    return {
        profile(prodDb, "DRMQ", true, "LIVE", "https://" + prodWeb, "https://" + prodWeb, "https://" + prodWeb),
        profile(testDb, "Orvo_QA", false, "MOCK", "https://" + testWeb + ":8080",
                "https://" + prodWeb + ":8080", "https://" + testWeb + ":8443"),
        profile(testDb, "Orvo_TEST", false, "ORVO_TEST", "https://" + testWeb + ":8180",
                "https://" + prodWeb + ":8180", "https://" + testWeb + ":8543"),
    };
}

// Brackets stay in the parts: "[a.b].[c]" gives "[a.b]" and "[c]", while "a.b.c" gives three
// parts. Text without a dot, even empty text, gives one part. A ']' with no open '[' leaves the
// depth at 0.
QStringList SplitDbSrvName(const QString& text) {
    QStringList parts;
    QString cur;
    int depth = 0;
    for (QChar c : text) {
        if (c == '[') ++depth;
        else if (c == ']' && depth > 0) --depth;
        if (c == '.' && depth == 0) {
            parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    parts << cur;
    return parts;
}

// Only the part before the first dot outside brackets is shown: server "sql1.local" with database
// "Orvo_QA" becomes "[sql1].[Orvo_QA]".
QString GetDbSrvCaption(const TDbSrv& srv) {
    if (srv.IsLive) return {};
    return QStringLiteral("[%1].[%2]").arg(SplitDbSrvName(srv.Server).value(0), srv.Database);
}

namespace {
// Removes either kind of bracket from both ends, whereas stripDb takes only '[' from the front and
// ']' from the back.
QString stripBoth(QString s) {
    while (!s.isEmpty() && (s.front() == '[' || s.front() == ']')) s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == '[' || s.back() == ']')) s.chop(1);
    return s;
}

QString stripDb(QString s) {
    while (s.startsWith('[')) s.remove(0, 1);
    while (s.endsWith(']')) s.chop(1);
    return s;
}

// The result says whether the file could be opened, not whether it held a name. Once it opens,
// GetDbSrv ignores the switches, even if both names are still empty.
bool readCfgFile(QString& server, QString& database) {
    QFile f(QDir(TOrvoPaths::ProgramFolder()).filePath("FireDAC.cfg"));
    if (!f.exists() || !f.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int eq = line.indexOf('=');
        if (eq < 0) continue;
        const QString name = line.left(eq).trimmed();
        // The text after the first '=' is taken untrimmed, and a later line with the same name
        // replaces an earlier one.
        if (name.compare("Server", Qt::CaseInsensitive) == 0) server = line.mid(eq + 1);
        else if (name.compare("Database", Qt::CaseInsensitive) == 0) database = line.mid(eq + 1);
    }
    return true;
}
} // namespace

TDbSrv GetDbSrv() {
    const QVector<TDbSrv> profiles = BuiltInDbSrvs();
    QString server, database;

    if (!readCfgFile(server, database)) {
        const auto srvSwitch = TCommandLine::SwitchValue("server");
        const auto dbSwitch = TCommandLine::SwitchValue("database");
        const auto both = TCommandLine::SwitchValue("server_database");
        // Separate server and database switches win over the combined one, and the profile
        // switches count only when neither form is given.
        if (srvSwitch && dbSwitch) {
            server = *srvSwitch;
            database = *dbSwitch;
            if (server.isEmpty() || database.isEmpty()) {
                OnDbSrvCommandLineError(
                    QStringLiteral("Command line error: Invalid server and / or database [Server].[Database] specified: [%1].[%2]")
                        .arg(server, database));
                return TDbSrv();
            }
        } else if (both) {
            const QStringList parts = SplitDbSrvName(*both);
            if (parts.size() == 2) {
                server = parts[0];
                database = parts[1];
            }
        } else {
            for (const TDbSrv& p : profiles)
                if (TCommandLine::FindCmdLineSwitch(p.CmdLineParam)) return p;
        }
    }

    // Each name is filled in by itself, so a file that gives only a database still gets the
    // production server.
    if (server.isEmpty()) server = profiles[0].Server;
    if (database.isEmpty()) database = "DRMQ";
    // Brackets come off before the key puts its own around the names; otherwise "[Orvo_QA]" would
    // become "[[Orvo_QA]]" and match no profile.
    server = stripBoth(server);
    database = stripDb(database);

    const QString key = QStringLiteral("[%1].[%2]").arg(server, database);
    for (const TDbSrv& p : profiles)
        if (key.compare(QStringLiteral("[%1].[%2]").arg(p.Server, p.Database), Qt::CaseInsensitive) == 0) return p;

    // A pair outside the table counts as not live, so GetDbSrvCaption shows its names. Of the web
    // addresses only the log-in one is set; the others stay empty.
    TDbSrv s;
    s.Server = server;
    s.Database = database;
    s.IsLive = false;
    s.RestLoginURL = profiles[0].RestLoginURL;
    return s;
}

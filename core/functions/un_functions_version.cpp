// Version check and forced update of fn.
#include "core/system/VersionInfo.h"
#include "core/domain/un_Exceptions.h"
#include "un_HelperSeams.h"
#include "core/session/un_InstallConfig.h"
#include "core/system/un_Paths.h"
#include "un_functions.h"
#include "platform/ui/ui_Boundary.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>

namespace {
// Takes one 16-bit field, 0 to 65535, out of a packed version. For 0x0001000200030004, shift 48
// gives "1", shift 32 gives "2" and shift 0 gives "4".
QString verPart(std::int64_t v, int shift) { return QString::number((quint64(v) >> shift) & 0xFFFF); }

// split on an empty string would return one empty part, so the empty case is handled apart: it has
// zero parts, and two empty versions compare as equal.
QStringList verSplit(const QString& s)
{
    return s.isEmpty() ? QStringList() : s.split(QLatin1Char('.'));
}

// The installer's address when the database names none: the host comes from the
// installation's configuration.
QString verDefaultUpdateURL()
{
    const QString host = TInstallConfig::Value(QStringLiteral("Update/Host"), TInstallConfig::ProductionWebHost());
    return QStringLiteral("https://") + host + QStringLiteral("/duPRAVELO_update.exe");
}

QString verFileSha256(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw rtl::EStreamError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, f.errorString()));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        throw rtl::EStreamError(QStringLiteral("Stream read error: %1").arg(f.errorString()));
    return QString::fromLatin1(hash.result().toHex());
}
} // namespace

std::int64_t fn::GetAppVersion()
{
    const TVersionInfo info(QCoreApplication::applicationFilePath());
    return info.Valid() ? info.FileVersion() : 0;
}

QString fn::GetAppVersionStr() { return VersionToString(GetAppVersion()); }

QString fn::GetAppBuildVersionStr()
{
    const std::int64_t v = GetAppVersion();
    return verPart(v, 48) + QLatin1Char('.') + verPart(v, 32) + QLatin1Char('.') + verPart(v, 16);
}

QString fn::VersionToString(std::int64_t Version)
{
    return verPart(Version, 48) + QLatin1Char('.') + verPart(Version, 32) + QLatin1Char('.') +
           verPart(Version, 16) + QLatin1Char('.') + verPart(Version, 0);
}

QString fn::getDatabaseVersionStr()
{
    return THelperSeams::Setting(QStringLiteral("duPRAVELO_Version"));
}

int fn::CompareVersionStrings(const QString& Version1, const QString& Version2)
{
    const QStringList a = verSplit(Version1);
    const QStringList b = verSplit(Version2);
    if (a.size() != b.size())
        throw EOrvoException(QStringLiteral("Uncomparable versions: number of dots differ!"));
    for (qsizetype i = 0; i < a.size(); ++i) {
        bool ok1 = false, ok2 = false;
        int p1 = a.at(i).toInt(&ok1);
        int p2 = b.at(i).toInt(&ok2);
        // A part that is not a number ranks as -1, below 0; two such parts count as equal,
        // whatever their text.
        if (!ok1)
            p1 = -1;
        if (!ok2)
            p2 = -1;
        if (p1 < p2)
            return 1;
        if (p1 > p2)
            return -1;
    }
    return 0;
}

bool fn::OrvoCheckVersion(QString& Msg)
{
    const QString current = GetAppVersionStr();
    const QString latest = getDatabaseVersionStr();
    // The program's own version has four parts, so a database value with another number of parts,
    // an empty one included, raises from CompareVersionStrings instead of returning a result.
    if (CompareVersionStrings(current, latest) == 1) {
        Msg = QStringLiteral("Your current version (%1) of The ORVO is too old and has been rendered obsolete.").arg(current) +
              QStringLiteral("\r\n\r\n") + QStringLiteral("The latest available version is: %1").arg(latest) +
              QStringLiteral("\r\n\r\n") +
              QStringLiteral("Please log off your workstation and login again, and \"The Orvo\" will be updated automatically.");
        return false;
    }
    // Msg is not cleared on this path: text the caller left in it makes the result false even when
    // the version is current.
    return Msg.isEmpty();
}

void fn::ForceOrvoUpdate(bool /*ATerminateIfCancelled*/)
{
    QString url = THelperSeams::Setting(QStringLiteral("C_DefaultOrvoUpdateURL")).trimmed();
    if (url.isEmpty())
        url = verDefaultUpdateURL();
    // A fresh name in the private temp folder: nobody else can place or swap the file.
    const QString target = GetTmpFileName(TOrvoPaths::UserTempFolder(), QStringLiteral("duPRAVELO_update"),
                                          QStringLiteral(".exe"));
    // Download closes its file before it returns, so the checksum below is computed over what is
    // on disk.
    Download(url, target);

    // Started only when it is the installer the database announced.
    const QString expected = THelperSeams::Setting(QStringLiteral("duPRAVELO_UpdateSHA256")).trimmed().toLower();
    const QString actual = verFileSha256(target);
    // A missing checksum is refused just like a wrong one. The file is deleted before the
    // exception, so a refused installer does not stay in the temp folder.
    if (expected.isEmpty() || expected != actual) {
        QFile::remove(target);
        throw EOrvoException(
            expected.isEmpty()
                ? QStringLiteral("The update was not started: the database announces no SHA-256 checksum for the installer.")
                : QStringLiteral("The update was not started: the downloaded installer does not match the SHA-256 checksum "
                                 "announced by the database."));
    }
    // The execute permission comes after the checksum test, and the start below depends on it.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Started detached, so that the installer goes on running when this process ends in the next
    // step.
    QProcess::startDetached(target, {});
    TerminateApplication();
}

void fn::TerminateApplication()
{
    // The hook may be unset, so it is tested before the call. When it returns true, the window's
    // closing is relied on and no quit is queued.
    if (THelperSeams::CloseMainWindowWithoutWarning && THelperSeams::CloseMainWindowWithoutWarning())
        return;
    // No main window yet: the event loop ends as soon as it runs.
    if (auto* app = QCoreApplication::instance())
        ui::InvokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

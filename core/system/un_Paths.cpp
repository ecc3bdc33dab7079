/*
 * Resolves the per-user folders, either from QStandardPaths or, while a test root is set, as fixed
 * subfolders of that root. Each lookup reads the root again through RootSeam, so an override takes
 * effect at once.
 */
#include "un_Paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
const QString& testRoot() {
    return TOrvoPaths::RootSeam().Current();
}

// `sub` counts only below a test root or in the home fallback: root "/tmp/t" with "data" gives
// "/tmp/t/data", while normally the standard location is used as it is.
QString folder(QStandardPaths::StandardLocation loc, const QString& sub) {
    QString base = testRoot().isEmpty() ? QStandardPaths::writableLocation(loc) : testRoot() + "/" + sub;
    if (base.isEmpty()) base = QDir::homePath() + "/.orvo/" + sub;
    TOrvoPaths::EnsurePrivateFolder(base);
    return base;
}
} // namespace

QString TOrvoPaths::ProgramFolder() {
    if (!testRoot().isEmpty()) return folder(QStandardPaths::AppDataLocation, "program");
    return QCoreApplication::applicationDirPath();
}
QString TOrvoPaths::UserDataFolder() { return folder(QStandardPaths::AppDataLocation, "data"); }
QString TOrvoPaths::ConfigFolder() { return folder(QStandardPaths::AppConfigLocation, "config"); }

QString TOrvoPaths::UserTempFolder() {
    if (!testRoot().isEmpty()) return folder(QStandardPaths::TempLocation, "temp");
    QString t = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/temp";
    EnsurePrivateFolder(t);
    return t;
}

// The mode is set on every call, so an existing folder with wider rights is narrowed too. Only the
// last level is restricted, not parents that mkpath creates.
bool TOrvoPaths::EnsurePrivateFolder(const QString& path) {
    if (!QDir().mkpath(path)) return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

rtl::TSeam<QString>& TOrvoPaths::RootSeam() {
    // Never destroyed: a token may go after every other static object.
    static auto* seam = new rtl::TSeam<QString>();
    return *seam;
}
rtl::TSeamToken TOrvoPaths::SetRootForTests(const QString& root) { return RootSeam().Override(root); }
QString TOrvoPaths::RootForTests() { return testRoot(); }

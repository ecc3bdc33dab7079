/*
 * Runs the ODBC tests against a private driver-manager configuration in a temporary folder. main
 * points the environment at that folder, writes an empty odbc.ini and the driver list, and only
 * then sets up the listeners and runs the tests. g_dir points at a local of main, so ConfigDir and
 * WriteOdbcInst may be called only once main has set it and while main is still running.
 */
#include "testing/StateListener.h"
#include "testing/watch/PlatformOdbcState.h"
#include "OdbcTestEnv.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>

namespace odbctest {

namespace {
QTemporaryDir* g_dir = nullptr;
}

QString SqliteDriverLibrary()
{
    const QString lib = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
    return QFile::exists(lib) ? lib : QString();
}

QString ConfigDir() { return g_dir->path(); }

void WriteOdbcInst(bool withFakeSqlServer)
{
    QFile f(QDir(ConfigDir()).filePath(QStringLiteral("odbcinst.ini")));
    // Truncating drops the earlier driver list, so a later call with false really takes the second
    // driver away.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    QByteArray text = "[SQLite3 Test]\nDescription=SQLite3 for the tests\nDriver=" + SqliteDriverLibrary().toUtf8() + "\n\n";
    if (withFakeSqlServer)
        text += "[ODBC Driver 17 for SQL Server]\nDescription=stand-in\nDriver=" + SqliteDriverLibrary().toUtf8() + "\n\n";
    f.write(text);
}

} // namespace odbctest

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    odbctest::g_dir = &dir;
    // Before any ODBC call: the driver manager caches where its files are.
    const QByteArray path = dir.path().toUtf8();
    setenv("ODBCSYSINI", path.constData(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (path + "/odbc.ini").constData(), 1);
    QFile ini(dir.filePath(QStringLiteral("odbc.ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return 2;
    ini.close();
    odbctest::WriteOdbcInst(true);
    ::testing::InitGoogleTest(&argc, argv);
    orvotest::InstallStateListener();
    orvotest::watch::PlatformOdbc();
    return RUN_ALL_TESTS();
}

#pragma once
// SQLite's own tool (sqlite3) on a database file, with or without the
// engine's extension: its exit code and what it printed.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <QProcessEnvironment>
#include <link.h>
#endif

namespace orvotest {

struct SqliteToolRun {
    int Exit;
    QString Out, Err;
};

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer build makes the extension with the sanitizers too: the tool,
// built without them, gets their runtimes first, as this process has them.
inline void GiveTheToolTheSanitizerRuntimes(QProcess& Tool)
{
    QStringList preload;
    dl_iterate_phdr(
        [](dl_phdr_info* Info, size_t, void* Data) {
            const QString name = QString::fromLocal8Bit(Info->dlpi_name);
            // Qt Core too: the extension brings it, and the tool's unloading of
            // the extension would take Qt's own start-up data with it, which
            // the leak check then counts; the extension's own leaks still show.
            if (name.contains(QLatin1String("/libasan.so")) || name.contains(QLatin1String("/libubsan.so")) ||
                name.contains(QLatin1String("/libQt6Core.so")))
                static_cast<QStringList*>(Data)->append(name);
            return 0;
        },
        &preload);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), preload.join(QLatin1Char(':')));
    // Leaks are looked for in the tool's run, the extension's among them
    // (this run's suppressions apply to it too).
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=1:new_delete_type_mismatch=0"));
    Tool.setProcessEnvironment(env);
}
#endif

// The tool on `file` running `sql`; with the extension at `extension` unless it is empty.
inline SqliteToolRun RunSqliteTool(const QString& extension, const QString& file, const QString& sql)
{
    QProcess p;
    QStringList args;
    if (!extension.isEmpty())
        args << QStringLiteral("-cmd") << QStringLiteral(".load %1").arg(extension);
    args << file << sql;
#if defined(__SANITIZE_ADDRESS__)
    GiveTheToolTheSanitizerRuntimes(p);
#endif
    p.start(QStringLiteral("sqlite3"), args);
    p.waitForFinished(30000);
    SqliteToolRun run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QString::fromUtf8(p.readAllStandardError()).trimmed()};
    EXPECT_FALSE(run.Err.contains(QLatin1String("Sanitizer"))) << sql.toStdString() << ": " << run.Err.toStdString();
    return run;
}

} // namespace orvotest

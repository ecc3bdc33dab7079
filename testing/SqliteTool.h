#pragma once
// SQLite's own tool (sqlite3) on a database file, with or without the
// engine's extension: its exit code and what it printed.
#include <QProcess>
#include <QString>
#include <QStringList>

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
            if (name.contains(QLatin1String("/libasan.so")) || name.contains(QLatin1String("/libubsan.so")))
                static_cast<QStringList*>(Data)->append(name);
            return 0;
        },
        &preload);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_PRELOAD"), preload.join(QLatin1Char(':')));
    // The tool's own allocations are not ours to judge.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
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
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

} // namespace orvotest

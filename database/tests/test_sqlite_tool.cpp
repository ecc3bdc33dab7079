// SQLite's own tool on a file the program made, with the engine's extension
// loaded: it checks the file, orders text as the engine does and writes
// under the same column rules.
#include "testing/FreshDatabase.h"
#include "platform/data/Connection.h"
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <QProcessEnvironment>
#include <link.h>
#endif

namespace {

#if defined(__SANITIZE_ADDRESS__)
// A sanitizer build makes the extension with the sanitizers too: the tool,
// built without them, gets their runtimes first, as this process has them.
void GiveTheToolTheSanitizerRuntimes(QProcess& Tool)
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

struct ToolRun {
    int Exit;
    QString Out, Err;
};

ToolRun RunSqlite(const QString& file, const QString& sql, bool withExtension = true)
{
    QProcess p;
    QStringList args;
    if (withExtension)
        args << QStringLiteral("-cmd") << QStringLiteral(".load %1").arg(QStringLiteral(ORVO_SQLITE_EXTENSION_FILE));
    args << file << sql;
#if defined(__SANITIZE_ADDRESS__)
    GiveTheToolTheSanitizerRuntimes(p);
#endif
    p.start(QStringLiteral("sqlite3"), args);
    p.waitForFinished(30000);
    ToolRun run{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QString::fromUtf8(p.readAllStandardError()).trimmed()};
    EXPECT_FALSE(run.Err.contains(QLatin1String("Sanitizer"))) << sql.toStdString() << ": " << run.Err.toStdString();
    return run;
}

TEST(SqliteTool, ChecksOrdersAndWritesAFileTheProgramMadeUnderTheEnginesRules)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QString file;
    {
        orvotest::ScopedFreshDatabase made(dir.path());
        made.Session().ExecSQL(QStringLiteral("insert into dbo.Industry (Description) values ('zeta'), (:a), ('Elan2'), ('elan')"),
                               {QString::fromUtf8("\u00e9lan")});
        file = QDir(dir.path()).filePath(made.DatabaseName() + QLatin1String(".db"));
    }
    ASSERT_TRUE(QFile::exists(file));
    // Without the extension the tool stops at the first rule it does not know.
    EXPECT_NE(RunSqlite(file, QStringLiteral("pragma integrity_check"), false).Out, QStringLiteral("ok"));

    EXPECT_EQ(RunSqlite(file, QStringLiteral("pragma integrity_check")).Out, QStringLiteral("ok"));
    EXPECT_EQ(RunSqlite(file, QStringLiteral("select group_concat(Description, '|') from (select Description from Industry "
                                             "order by Description)"))
                  .Out,
              QString::fromUtf8("elan|\u00e9lan|Elan2|zeta"));
    EXPECT_EQ(RunSqlite(file, QStringLiteral("select count(*) from Industry where Description = 'ELAN'")).Out, QStringLiteral("1"));

    // An allowed write, compared by the instant it names; refused ones with the server's messages.
    const ToolRun allowed = RunSqlite(file, QStringLiteral("insert into OrvoComputerInfoLog (Logged) values ('2024-06-01 09:00'); "
                                                           "select count(*) from OrvoComputerInfoLog where Logged = '2024-06-01T09:00:00.000'"));
    EXPECT_EQ(allowed.Exit, 0) << allowed.Err.toStdString();
    EXPECT_EQ(allowed.Out, QStringLiteral("1"));
    const ToolRun badDate = RunSqlite(file, QStringLiteral("insert into OrvoComputerInfoLog (Logged) values ('2024-02-30')"));
    EXPECT_NE(badDate.Exit, 0);
    EXPECT_TRUE(badDate.Err.contains(QLatin1String("Conversion failed when converting date and/or time from character string.")))
        << badDate.Err.toStdString();
    const ToolRun longText = RunSqlite(file, QStringLiteral("insert into Industry (Description) values ('%1')").arg(QString(51, QLatin1Char('x'))));
    EXPECT_NE(longText.Exit, 0);
    EXPECT_TRUE(longText.Err.contains(QStringLiteral("String or binary data would be truncated in table 'dbo.Industry', column "
                                                     "'Description'. Truncated value: '%1'.")
                                          .arg(QString(50, QLatin1Char('x')))))
        << longText.Err.toStdString();
    EXPECT_EQ(RunSqlite(file, QStringLiteral("select count(*) from OrvoComputerInfoLog; select count(*) from Industry")).Out,
              QStringLiteral("1\n4"));
    EXPECT_EQ(RunSqlite(file, QStringLiteral("pragma integrity_check")).Out, QStringLiteral("ok"));
}

} // namespace

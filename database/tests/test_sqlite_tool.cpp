// SQLite's own tool on a file the program made, with the engine's extension
// loaded: it checks the file, orders text as the engine does and writes
// under the same column rules.
#include "testing/FreshDatabase.h"
#include "platform/data/Connection.h"
#include "testing/SqliteTool.h"
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ToolRun = orvotest::SqliteToolRun;

ToolRun RunSqlite(const QString& file, const QString& sql, bool withExtension = true)
{
    return orvotest::RunSqliteTool(withExtension ? QStringLiteral(ORVO_SQLITE_EXTENSION_FILE) : QString(), file, sql);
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
    // Numbers as the server's types hold them. The tool writes a value as it is given: one the
    // server would convert (5 into a bit) is refused rather than stored unconverted.
    const ToolRun notANumber = RunSqlite(file, QStringLiteral("insert into Holiday (DT, HolidayDescriptionId) values ('2024-01-01', 'abc')"));
    EXPECT_NE(notANumber.Exit, 0);
    EXPECT_TRUE(notANumber.Err.contains(QLatin1String("Conversion failed when converting the varchar value 'abc' to data type int.")))
        << notANumber.Err.toStdString();
    const ToolRun unconverted =
        RunSqlite(file, QStringLiteral("insert into Holiday (DT, HolidayDescriptionId, Country_SA) values ('2024-01-01', 1, 5)"));
    EXPECT_NE(unconverted.Exit, 0);
    EXPECT_TRUE(unconverted.Err.contains(QLatin1String("CHECK constraint failed"))) << unconverted.Err.toStdString();
    const ToolRun number =
        RunSqlite(file, QStringLiteral("insert into Holiday (DT, HolidayDescriptionId, Country_SA) values ('2024-01-01', '7', 1)"));
    EXPECT_EQ(number.Exit, 0) << number.Err.toStdString();
    EXPECT_EQ(RunSqlite(file, QStringLiteral("select quote(HolidayDescriptionId) || ' ' || Country_SA from Holiday")).Out, QStringLiteral("7 1"));
    EXPECT_EQ(RunSqlite(file, QStringLiteral("select count(*) from OrvoComputerInfoLog; select count(*) from Industry")).Out,
              QStringLiteral("1\n4"));
    EXPECT_EQ(RunSqlite(file, QStringLiteral("pragma integrity_check")).Out, QStringLiteral("ok"));
}

} // namespace

// The print tests on a machine whose own print system has a default printer,
// per-user options and a client setting: the tests run again in a process
// that starts with all of them, and print only on their own queue.
#include "testing/PrintQueue.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Write(const QString& Path, const QByteArray& Text)
{
    QDir().mkpath(QFileInfo(Path).path());
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << Path.toStdString();
    f.write(Text);
}

TEST(MachinePrintSystem, ThePrintTestsPrintOnTheirOwnQueueInWrittenAndShuffledOrder)
{
    // The machine's scheduler: a default printer of its own, and one named as the tests' queue.
    orvotest::PdfPrintQueue machine;
    ORVO_START_PRINT_QUEUE(machine);
    ASSERT_TRUE(machine.AddQueue(QStringLiteral("Machine_Default"), true));
    const QByteArray socket = qgetenv("CUPS_SERVER");
    QTemporaryDir box;
    ASSERT_TRUE(box.isValid());
    // The user's and the system's client settings name that scheduler, its
    // default, and options that would change every page printed.
    const QByteArray options = "Default Machine_Default\nDest Orvo_Test_PDF copies=2 number-up=2\n";
    Write(box.filePath(QStringLiteral("home/.cups/lpoptions")), options);
    Write(box.filePath(QStringLiteral("home/.cups/client.conf")), "ServerName " + socket + "\n");
    Write(box.filePath(QStringLiteral("etc/lpoptions")), options);
    Write(box.filePath(QStringLiteral("etc/client.conf")), "ServerName " + socket + "\n");

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), box.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("CUPS_SERVER"), QString::fromLocal8Bit(socket));
    env.insert(QStringLiteral("CUPS_SERVERROOT"), box.filePath(QStringLiteral("etc")));
    env.insert(QStringLiteral("LPDEST"), QStringLiteral("Machine_Default"));
    env.insert(QStringLiteral("PRINTER"), QStringLiteral("Machine_Default"));
    const QString tests = QStringLiteral("--gtest_filter=RptBasicTest.*Print*:CustReportsTest.*Print*:ReportBatchersTest.*Print*");
    for (const QStringList& order : {QStringList{tests}, QStringList{tests, QStringLiteral("--gtest_shuffle"), QStringLiteral("--gtest_random_seed=7")},
                                     QStringList{tests, QStringLiteral("--gtest_shuffle"), QStringLiteral("--gtest_random_seed=4242")}}) {
        SCOPED_TRACE(order.join(QLatin1Char(' ')).toStdString());
        QProcess run;
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(box.path());
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(), order);
        ASSERT_TRUE(run.waitForStarted(10000));
        // A print that went to the machine's printer would end in a message box nobody answers.
        if (!run.waitForFinished(240000)) {
            run.kill();
            run.waitForFinished(5000);
            ADD_FAILURE() << "the tests did not finish:\n" << run.readAll().right(4000).toStdString();
            continue;
        }
        const QString out = QString::fromLocal8Bit(run.readAll());
        EXPECT_EQ(run.exitCode(), 0) << out.right(6000).toStdString();
        EXPECT_FALSE(out.contains(QLatin1String("[  SKIPPED ]"))) << out.right(3000).toStdString();
    }
    // Nothing reached the machine's queues, and nothing was left in the working folder.
    EXPECT_EQ(machine.WaitForPdfs(0).size(), 0);
    EXPECT_EQ(machine.JobCount(QStringLiteral("Machine_Default")) + machine.JobCount(), 0);
    EXPECT_EQ(QDir(box.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(), 0)
        << QDir(box.path()).entryList(QDir::Files).join(QLatin1Char(' ')).toStdString();
}

} // namespace

// The print tests on a machine whose own print system has a default printer,
// per-user options and a client setting: the tests run again in a process
// that starts with all of them, and print only on their own queue. A print
// test killed while its queue runs leaves no scheduler and nothing in the
// working folder or the system's CUPS folder; its temporary folders go with
// the next test process.
#include "testing/PrintQueue.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QDeadlineTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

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

// The scheduler a process started: a cupsd whose parent it is; 0 while there is none.
qint64 SchedulerOf(qint64 Parent)
{
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ..."
        const QString text = QString::fromLatin1(stat.readAll());
        const qsizetype close = text.lastIndexOf(QLatin1Char(')'));
        const QStringList after = text.mid(close + 2).split(QLatin1Char(' '));
        if (text.contains(QLatin1String("(cupsd)")) && after.value(1).toLongLong() == Parent)
            return pid;
    }
    return 0;
}

TEST(MachinePrintSystem, AKilledTestLeavesNoSchedulerAndNothingInTheWorkingOrTheSystemsCupsFolder)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd")) || geteuid() != 0) {
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "the print queue cannot start: no cupsd, or not root";
        GTEST_SKIP() << "the print queue cannot start: no cupsd, or not root";
    }
    const QStringList systemBefore = QDir(QStringLiteral("/etc/cups")).entryList(QDir::Files);
    QTemporaryDir box;
    ASSERT_TRUE(box.isValid());
    QProcess run;
    run.setWorkingDirectory(box.path());
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=RptBasicTest.ThePreviewsPrintReachesThePrintQueueWithThePagesItShowsWithAndWithoutPrintAsPdf")});
    ASSERT_TRUE(run.waitForStarted(10000));
    const qint64 child = run.processId();
    qint64 scheduler = 0;
    for (QDeadlineTimer up(60000); !scheduler && !up.hasExpired() && run.state() == QProcess::Running; QThread::msleep(5))
        scheduler = SchedulerOf(child);
    ASSERT_NE(scheduler, 0) << "the test's scheduler never ran: " << run.readAll().right(3000).toStdString();
    // Killed as a time-out kills it: nothing of its own runs after it.
    ::kill(pid_t(child), SIGKILL);
    run.waitForFinished(10000);
    QDeadlineTimer gone(10000);
    while (QFileInfo::exists(QStringLiteral("/proc/%1").arg(scheduler)) && !gone.hasExpired())
        QThread::msleep(20);
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(scheduler))) << "the scheduler outlived its test";
    EXPECT_EQ(QDir(box.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // Other processes may add theirs meanwhile: none of the new files is this test's.
    const QString killed = QStringLiteral("-%1-").arg(child);
    for (const QString& f : QDir(QStringLiteral("/etc/cups")).entryList(QDir::Files))
        if (!systemBefore.contains(f))
            EXPECT_FALSE(f.contains(killed)) << f.toStdString();
    // The next test process takes the killed one's temporary folders away.
    const auto left = [&killed] {
        return QDir::temp().entryList({QStringLiteral("orvo-cups-*") + killed + QStringLiteral("*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    };
    // A test process that ctest started beside this one may have swept them already.
    if (!left().isEmpty()) {
        QProcess next;
        next.setWorkingDirectory(box.path());
        next.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_list_tests")});
        ASSERT_TRUE(next.waitForFinished(60000));
    }
    EXPECT_EQ(left(), QStringList());
}

} // namespace

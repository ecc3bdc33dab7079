/*
 * Exercises the program's temporary files from naming to deletion: the private managed folder, the
 * rounds that delete stale files, the locker that holds files back from them, and the purge list
 * for files left to a later start. Deletion rounds go by a file's age and whether it is in use,
 * the purge list by the boot ID and process ID recorded with each path. The tests work on real
 * files under a root set up by the base fixture, and several rely on the state left by their
 * earlier steps.
 */
#include "helpers_fixture.h"
#include "core/system/un_TempFileDeleter.h"
#include "core/functions/un_functions.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QDir>
#include <QFileInfo>

namespace {
class TempFilesTest : public HelpersTempRootTest {
protected:
    QString Folder() { return fn::GetOrvoInstanceManagedTempFolderName(); }
    // Creates a file in the managed folder and moves its modification time back from FNow. Qt can
    // set the time only on an open file, hence the open before setFileTime; the file is closed
    // again on return.
    QString AgedFile(const QString& name, int ageSeconds)
    {
        const QString path = Folder() + "/" + name;
        WriteFile(path, "x");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadWrite));
        EXPECT_TRUE(f.setFileTime(FNow.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        return path;
    }
    // One fixed moment serves both for ageing the files and as the deleter's current time, so ages
    // such as 299 and 301 seconds stay exact however long the test takes.
    QDateTime FNow = QDateTime::currentDateTime();
};
} // namespace

TEST_F(TempFilesTest, InstanceFolderIsPrivateUnderTheUserTempFolder)
{
    const QString folder = Folder();
    EXPECT_EQ(folder, TOrvoPaths::UserTempFolder() + "/ORVO_TEMP");
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                 QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
}

TEST_F(TempFilesTest, RoundDeletesOnlyStaleUnlockedFilesAndNeverSubFolders)
{
    const QString young = AgedFile("young.txt", 299);
    // The limit is exclusive: a file of exactly 300 seconds stays, one of 301 goes.
    const QString edge = AgedFile("edge.txt", 300);
    const QString stale = AgedFile("stale.txt", 301);
    const QString locked = AgedFile("locked.txt", 3600);
    ASSERT_TRUE(QDir(Folder()).mkdir("sub"));
    const QString inSub = Folder() + "/sub/old.txt";
    WriteFile(inSub, "x");
    {
        // The time is set back an hour so that the file is old enough to delete; only its place in
        // a subfolder can then explain why it survives.
        QFile f(inSub);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(FNow.addSecs(-3600), QFileDevice::FileModificationTime);
    }
    // At an hour old the file is well past the limit, so only the lock keeps it. The lock is taken
    // through the common locker, whose holds FileInUse reports and the deleter respects.
    ASSERT_TRUE(GetFileLocker().AddFile(locked));
    EXPECT_TRUE(fn::FileInUse(locked));
    EXPECT_FALSE(fn::FileInUse(stale));

    TTempFileDeleter deleter;
    deleter.DeleteStaleFiles(FNow);
    EXPECT_TRUE(QFile::exists(young));
    EXPECT_TRUE(QFile::exists(edge));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(locked));
    EXPECT_TRUE(QFile::exists(inSub));

    // With the lock gone, a round with the same time deletes the file, which shows that nothing
    // else held it back.
    GetFileLocker().RemoveFile(locked);
    EXPECT_FALSE(fn::FileInUse(locked));
    deleter.DeleteStaleFiles(FNow);
    EXPECT_FALSE(QFile::exists(locked));
}

TEST_F(TempFilesTest, PausedThreadSkipsItsRoundsAndStopsOnTerminate)
{
    const QString stale = AgedFile("stale.txt", 3600);
    TTempFileDeleter deleter;
    // The pause must be set before the thread starts, or an early round could delete the stale
    // file.
    deleter.SetPauseDelete(true);
    deleter.start();
    QThread::msleep(1300);
    EXPECT_TRUE(QFile::exists(stale));
    deleter.Terminate();
    // The thread is already finished when Terminate returns, so Terminate waits for it. That
    // matters because Qt aborts the program when a QThread is destroyed while still running.
    EXPECT_TRUE(deleter.isFinished());
}

TEST_F(TempFilesTest, LockerRefusesASecondHoldAndRaisesForAMissingFile)
{
    const QString path = AgedFile("held.txt", 0);
    TFileLocker locker;
    EXPECT_TRUE(locker.AddFile(path));
    EXPECT_FALSE(locker.AddFile(path));
    locker.RemoveFile(path);
    locker.RemoveFile(path);    // not held: nothing happens
    EXPECT_FALSE(locker.IsLocked(path));
    // A file that does not exist raises an error, whereas false is the answer for a file already
    // held.
    EXPECT_THROW(locker.AddFile(Folder() + "/missing.txt"), rtl::EStreamError);
}

TEST_F(TempFilesTest, ManagedNameKeepsAFreeNameElseAddsRandomDigits)
{
    // Just the file name of the given path is used, placed in the managed folder, and "*" keeps
    // its extension. The call does not create the file, so the test writes it to make the name
    // taken for the next call.
    const QString first = fn::GetOrvoManagedTempFileName("/some/where/report.pdf", "*");
    EXPECT_EQ(first, Folder() + "/report.pdf");
    EXPECT_FALSE(QFile::exists(first));
    WriteFile(first, "x");
    const QString second = fn::GetOrvoManagedTempFileName("report.pdf", "*");
    const QString name = QFileInfo(second).fileName();
    EXPECT_TRUE(name.startsWith("report"));
    EXPECT_TRUE(name.endsWith(".pdf"));
    // "report" takes 6 characters and ".pdf" 4, so this cuts out what was put between them:
    // "report123.pdf" has 13 characters, and mid(6, 3) gives "123".
    const QString digits = name.mid(6, name.size() - 10);
    EXPECT_FALSE(digits.isEmpty());
    EXPECT_TRUE(fn::IsNumeric(digits)) << name.toStdString();

    // The given extension replaces the old one before the name is tested: "report.pdf" is taken,
    // but "report.zip" is free and needs no digits. An empty extension still leaves the dot.
    EXPECT_EQ(QFileInfo(fn::GetOrvoManagedTempFileName("report.pdf", "zip")).fileName(), "report.zip");
    EXPECT_EQ(QFileInfo(fn::GetOrvoManagedTempFileName("noext", "")).fileName(), "noext.");
}

TEST_F(TempFilesTest, TmpFileNameReplacesIllegalCharsAndNumbersTakenNames)
{
    const QString folder = Root();
    // Unlike the managed names above, this call creates the file, which is why the same request
    // gives "_1_" and then "_2_". The colon becomes an underscore, and a slash at the end of the
    // folder is not doubled.
    const QString a = fn::GetTmpFileName(folder, "rep:ort", ".pdf");
    const QString b = fn::GetTmpFileName(folder + "/", "rep:ort", ".pdf");
    const QString c = fn::GetTmpFileName(folder, "rep:ort", ".pdf");
    EXPECT_EQ(a, folder + "/rep_ort.pdf");
    EXPECT_EQ(b, folder + "/rep_ort_1_.pdf");
    EXPECT_EQ(c, folder + "/rep_ort_2_.pdf");
    for (const QString& f : {a, b, c})
        EXPECT_TRUE(QFile::exists(f));

    // With a single argument the folder given is dropped in favour of the managed one. A name
    // without an extension gets ".tmp", and one that is nothing but an extension gets "~" in
    // front.
    EXPECT_EQ(fn::GetTmpFileName("/x/y/data"), Folder() + "/data.tmp");
    EXPECT_EQ(fn::GetTmpFileName("/x/y/.csv"), Folder() + "/~.csv");
}

namespace {
// The purge list's lines as the program writes them.
QByteArray PurgeList()
{
    QFile f(fn::PurgeListFileName());
    // A list that does not exist reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A process ID that no process has now.
qint64 EndedPid()
{
    QProcess p;
    p.start(QStringLiteral("true"), {});
    p.waitForFinished();
    return p.processId() ? p.processId() : 999999;
}
} // namespace

TEST_F(TempFilesTest, APurgeRunDeletesTheFilesOfEndedInstancesAndEarlierSystemStartsOnly)
{
    ASSERT_TRUE(fn::DeleteFileOnReboot(Root() + "/probe"));   // learns this start's boot ID from the list
    const QString thisBoot = QString::fromUtf8(PurgeList().split('\t').value(0));
    // Removes the probe's entry, so that the run below sees just the lines written here.
    QFile::remove(fn::PurgeListFileName());

    const QString running = Root() + "/running.zip";   // process 1 always runs
    const QString ended = Root() + "/ended.pdf";
    const QString earlier = Root() + "/earlier.pdf";
    const QString folder = Root() + "/folder";
    for (const QString& f : {running, ended, earlier}) WriteFile(f, "x");
    ASSERT_TRUE(QDir().mkdir(folder));
    const qint64 gonePid = EndedPid();
    {
        // Each line holds a boot ID, a process ID and a path, separated by tabs. The block closes
        // the file, so its lines are on disk before the purge run reads them.
        QFile f(fn::PurgeListFileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("%1\t1\t%2\n").arg(thisBoot, running).toUtf8());
        f.write(QStringLiteral("%1\t%2\t%3\n").arg(thisBoot).arg(gonePid).arg(ended).toUtf8());
        // Process 1 is running, but the boot ID is not the current one, so the recorded process
        // belongs to an earlier start and the file is due.
        f.write(QStringLiteral("another-boot\t1\t%1\n").arg(earlier).toUtf8());
        f.write(QStringLiteral("%1\t%2\t%3\n").arg(thisBoot).arg(gonePid).arg(Root() + "/gone.txt").toUtf8());
        f.write(QStringLiteral("another-boot\t1\t%1\n").arg(folder).toUtf8());
        f.write("garbage line\n\t\trelative/path\n");
    }
    // Counts files really deleted: "ended" and "earlier". The entries for the vanished file, the
    // folder and the malformed lines add nothing to the count and are dropped, so that only the
    // running process's line remains.
    EXPECT_EQ(fn::RunPurgeList(), 2);
    EXPECT_FALSE(QFile::exists(ended));
    EXPECT_FALSE(QFile::exists(earlier));
    EXPECT_TRUE(QFile::exists(running)) << "a running instance keeps its files";
    EXPECT_TRUE(QFileInfo(folder).isDir()) << "a folder is never deleted";
    EXPECT_EQ(QString::fromUtf8(PurgeList()), QStringLiteral("%1\t1\t%2\n").arg(thisBoot, running));
}

TEST_F(TempFilesTest, AnEntryOfThisProcessIDFromBeforeItStartedIsDue)
{
    const QString file = Root() + "/mine.zip";
    WriteFile(file, "zip");
    ASSERT_TRUE(fn::DeleteFileOnReboot(file));
    // The list holds a single line, so splitting at tabs gives exactly three fields, the last
    // still ending in the newline.
    const QStringList entry = QString::fromUtf8(PurgeList()).split(u'\t');
    ASSERT_EQ(entry.size(), 3);
    EXPECT_FALSE(entry[0].isEmpty()) << "the system's boot ID";
    EXPECT_EQ(entry[1], QString::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(entry[2], file + "\n");
    // At this process's own start its ID can only be an earlier process's.
    EXPECT_EQ(fn::RunPurgeList(), 1);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(QFile::exists(fn::PurgeListFileName())) << "an empty list leaves no file";
    EXPECT_EQ(fn::RunPurgeList(), 0);
}

TEST_F(TempFilesTest, ANameThatWouldSplitItsLineIsNotListed)
{
    // Tab and newline are the list's own separators, so a path containing one would read back as
    // other fields or entries. Such a path and an empty one are refused before anything is
    // written.
    EXPECT_FALSE(fn::DeleteFileOnReboot(QString()));
    EXPECT_FALSE(fn::DeleteFileOnReboot(Root() + "/a\nb"));
    EXPECT_FALSE(fn::DeleteFileOnReboot(Root() + "/a\tb"));
    EXPECT_TRUE(PurgeList().isEmpty());
}

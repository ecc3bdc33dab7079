// Where the optional modules are looked for, which files are trusted, and
// what a failed load says.
#include "platform/modules/un_ModuleLoader.h"
#include "testing/ScopedHook.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ModuleLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.isValid());
        ASSERT_TRUE(QDir(Root.path()).mkpath(QStringLiteral("a")));
        ASSERT_TRUE(QDir(Root.path()).mkpath(QStringLiteral("b")));
        // mkpath creates folders subject to the umask, so the mode is set outright; every test
        // then starts from folders that only their owner may write to.
        chmod(Folder("a").toLocal8Bit().constData(), 0755);
        chmod(Folder("b").toLocal8Bit().constData(), 0755);
    }
    QString Folder(const char* name) const { return QDir(Root.path()).filePath(QString::fromLatin1(name)); }
    // A file named like the module, not a real library.
    QString PutModule(const char* folder, const QString& name, mode_t mode = 0644) const
    {
        const QString path = QDir(Folder(folder)).filePath(TOrvoModules::FileName(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a library");
        f.close();
        // Set after creation because the umask would strip bits from a new file: under 022, a
        // requested 0646 would become 0644.
        chmod(path.toLocal8Bit().constData(), mode);
        return path;
    }
    QTemporaryDir Root;
    orvotest::ScopedHook<QStringList> FFolders{TOrvoModules::FoldersOverride};
};

} // namespace

TEST_F(ModuleLoaderTest, TheFirstFolderHoldingTheModuleWinsAndRelativeFoldersAreNeverSearched)
{
    // A module in the current directory is never taken.
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(Folder("a")));
    PutModule("a", QStringLiteral("orvo_probe"));
    const QString inB = PutModule("b", QStringLiteral("orvo_probe"));
    // The current directory is `a`, so "." would find the copy there. It and the empty entry are
    // skipped, and `b` wins as the first absolute folder although `a` holds the module too.
    TOrvoModules::FoldersOverride = {QStringLiteral("."), QString(), Folder("b"), Folder("a")};
    EXPECT_EQ(TOrvoModules::Find(QStringLiteral("orvo_probe")), inB);
    TOrvoModules::FoldersOverride = {QStringLiteral("."), QStringLiteral("a")};
    QString problem;
    EXPECT_EQ(TOrvoModules::Find(QStringLiteral("orvo_probe"), &problem), QString());
    // Skipped folders are not listed as searched, hence the empty place after "looked in".
    EXPECT_EQ(problem, QStringLiteral("The module orvo_probe.so was not found (looked in )."));
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow.
    QDir::setCurrent(cwd);
}

TEST_F(ModuleLoaderTest, AMissingModuleSaysWhereItWasLookedFor)
{
    TOrvoModules::FoldersOverride = {Folder("a"), Folder("b")};
    QString problem;
    EXPECT_EQ(TOrvoModules::Find(QStringLiteral("orvo_nothing"), &problem), QString());
    EXPECT_EQ(problem, QStringLiteral("The module orvo_nothing.so was not found (looked in %1, %2).").arg(Folder("a"), Folder("b")));
}

TEST_F(ModuleLoaderTest, FilesOthersMayWriteOrOwnAreRefused)
{
    struct Case {
        const char* name;
        mode_t fileMode, folderMode;
        bool otherOwner;
        const char* problem;   // after "<file> is not loaded: "
    } const cases[] = {
        {"plain", 0644, 0755, false, nullptr},
        {"own_group", 0664, 0775, false, nullptr},   // the user's own group (umask 002)
        {"world_file", 0646, 0755, false, "other users may write to the file"},
        {"world_folder", 0644, 0757, false, "other users may write to its folder"},
        {"stranger", 0644, 0755, true, "the file belongs to another user"},
    };
    TOrvoModules::FoldersOverride = {Folder("a")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without root the chown below would fail, so the case is passed over and not reported as
        // an error.
        if (c.otherOwner && geteuid() != 0)
            continue;   // only root can give a file away
        chmod(Folder("a").toLocal8Bit().constData(), 0755);
        const QString path = PutModule("a", QString::fromLatin1(c.name), c.fileMode);
        if (c.otherOwner) {
            // The case runs only as root, so this owner is neither the current user nor root, the
            // two owners that are accepted.
            ASSERT_EQ(chown(path.toLocal8Bit().constData(), 65534, 65534), 0);
        }
        // The folder's mode is changed only once the file is in place, and is reset at the end of
        // the round so that the next case starts from 0755.
        chmod(Folder("a").toLocal8Bit().constData(), c.folderMode);
        QString problem;
        EXPECT_EQ(TOrvoModules::IsTrusted(path, &problem), c.problem == nullptr);
        // Find applies the same checks, so a refused file gives an empty path even though it
        // exists.
        EXPECT_EQ(TOrvoModules::Find(QString::fromLatin1(c.name)), c.problem ? QString() : path);
        if (c.problem) {
            EXPECT_EQ(problem, QStringLiteral("%1 is not loaded: %2").arg(path, QString::fromLatin1(c.problem)));
        }
        chmod(Folder("a").toLocal8Bit().constData(), 0755);
        QFile::remove(path);
    }
}

TEST_F(ModuleLoaderTest, AFileThatIsNoModuleIsRefusedOnceAndForAll)
{
    // The default modes pass the ownership and permission checks, so the refusal comes from the
    // attempt to load the file.
    const QString path = PutModule("a", QStringLiteral("orvo_broken"));
    TOrvoModules::FoldersOverride = {Folder("a")};
    QString problem;
    EXPECT_EQ(TOrvoModules::Load(QStringLiteral("orvo_broken"), &problem), nullptr);
    // Only the start is compared; the rest is the plugin loader's own error text.
    EXPECT_TRUE(problem.startsWith(QStringLiteral("The module %1 could not be loaded: ").arg(path))) << problem.toStdString();
    // The outcome is kept: a second call does not try again.
    QFile::remove(path);
    // A second attempt would now report that the module was not found, so an equal text shows the
    // first outcome was returned. Outcomes are kept by name for the process, so another test needs
    // a module name of its own.
    QString again;
    EXPECT_EQ(TOrvoModules::Load(QStringLiteral("orvo_broken"), &again), nullptr);
    EXPECT_EQ(again, problem);
}

/*
 * Runs the helpers for machine details, files, printing, downloads, logging and opening documents,
 * mostly on real files below a temp root. Where the outside world is needed, something local takes
 * its place: an absent printer or a PDF queue for printing, file URLs for downloads, and a
 * recording object for the desktop. That recorder is a QObject declared in this source file, which
 * is why the moc output is included at the end.
 */
#include "helpers_fixture.h"
#include "core/functions/un_functions.h"
#include "platform/report/report_Printers.h"
#include "testing/ErrorText.h"
#include "testing/PrintQueue.h"
#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QUrl>

TEST(FnWorkstation, IdentityAndClock)
{
    EXPECT_FALSE(fn::GetComputerName().isEmpty());
    EXPECT_FALSE(fn::GetWindowsUserName().isEmpty());
    // The fields start filled, so the check holds whether the call finds a serial number or leaves
    // the old one; it fails only if the call blanks it.
    TOrvoComputerInfo info{"keepM", "keepModel", "keepSerial"};
    fn::GetSystemInfo(info);
    EXPECT_FALSE(info.SerialNo.isEmpty());
    EXPECT_LE(double(fn::GetLastBootDateTime()), double(rtl::FromQDateTime(QDateTime::currentDateTime())));
    EXPECT_EQ(fn::MyVersionString().count('\n'), 3);
    EXPECT_FALSE(fn::RunAsAdmin(nullptr, "/bin/true", ""));
    fn::InstallIdleWatcher();
    // The bound is nearly 28 hours, loose enough for any test machine but far below what a
    // negative value wrapped to unsigned would give.
    EXPECT_LT(fn::SecondsIdle(), 100000u);
}

TEST_F(HelpersTempRootTest, FileAndStreamHelpers)
{
    const QString f = Root() + "/raw.bin";
    // The length is given because the leading zero byte would otherwise end the literal at once.
    fn::SaveRawBytesToFile(QByteArray("\x00\x01\x02", 3), f);
    EXPECT_EQ(ReadFile(f), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(fn::GetFileSize(f), 3);
    EXPECT_EQ(fn::FileSize(f), 3);
    // The two size helpers differ on a missing file: FileSize returns -1, GetFileSize raises.
    EXPECT_EQ(fn::FileSize(Root() + "/missing"), -1);
    EXPECT_THROW(fn::GetFileSize(Root() + "/missing"), rtl::EStreamError);

    QBuffer src;
    src.setData(QByteArray(50, 'a'));
    src.open(QIODevice::ReadOnly);
    // Copying starts at the current position, so of 50 bytes only 50 - 20 = 30 are left although
    // 100 are asked for. The second call finds the source at its end and adds nothing.
    src.seek(20);
    QBuffer dst;
    dst.open(QIODevice::WriteOnly);
    EXPECT_EQ(fn::SafeCopyStreamToStream(src, dst, 100), 30);
    EXPECT_EQ(dst.data().size(), 30);
    EXPECT_EQ(fn::SafeCopyStreamToStream(src, dst, 100), 0);
    EXPECT_EQ(dst.data().size(), 30);

    // The extension alone decides here: the file does not exist, yet the answer is this text and
    // not an error.
    EXPECT_EQ(fn::GetShortcutTarget(Root() + "/a.txt"), "NOT a shortuct by extension!");
    // The upper-case extension checks that the test for a shortcut ignores case.
    QFile::link(f, Root() + "/raw.LNK");
    EXPECT_EQ(fn::GetShortcutTarget(Root() + "/raw.LNK"), f);
    EXPECT_FALSE(fn::FindFileInEnvironmentPath("sh").isEmpty());
    EXPECT_EQ(fn::FindFileInEnvironmentPath("no_such_program_here"), "");
    fn::PrintDocuments({});    // an empty list never reaches the printer
}

TEST_F(HelpersTempRootTest, PrintingADocumentWithoutAPrinterSaysSoAndThroughAQueueReachesIt)
{
    const QString doc = Root() + "/note.txt";
    WriteFile(doc, "A note for the printer\n");
    {
        // The block ends the printerless state before the queue below is started. Inside it,
        // naming a printer makes no difference to the error.
        orvotest::NoPrinters none;
        EXPECT_EQ(orvotest::ErrorOf([&] { fn::PrintDocuments({doc}); }), report::NoPrinterText);
        EXPECT_EQ(orvotest::ErrorOf([&] { fn::PrintDocument(doc, QStringLiteral("Office Laser")); }), report::NoPrinterText);
    }
    orvotest::PdfPrintQueue queue;
    ORVO_START_PRINT_QUEUE(queue);
    // lp's own refusal (a printer the scheduler does not know) is the error's text.
    const QString unknown = orvotest::ErrorOf([&] { fn::PrintDocument(doc, QStringLiteral("No_Such_Printer")); });
    EXPECT_TRUE(unknown.startsWith(QStringLiteral("Printing note.txt on "))) << unknown.toStdString();
    fn::PrintDocuments({doc});
    // One PDF is expected in all, so the refused job above must not have left one.
    const QStringList printed = queue.WaitForPdfs(1);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(orvotest::PdfPages(printed[0]).value(0).contains(QStringLiteral("A note for the printer")));
}

TEST_F(HelpersTempRootTest, DownloadAndTextFetchOverFileUrls)
{
    const QString src = Root() + "/page.txt";
    WriteFile(src, "hello \xc3\xa9");
    const QString target = Root() + "/got.txt";
    // These 18 bytes are longer than the 8 that replace them, so a download that failed to
    // truncate the target would leave a tail.
    WriteFile(target, "old longer content");
    fn::Download(QUrl::fromLocalFile(src).toString(), target);
    EXPECT_EQ(ReadFile(target), "hello \xc3\xa9");
    EXPECT_EQ(fn::GetTextFromURL(QUrl::fromLocalFile(src).toString()), QString::fromUtf8("hello \xc3\xa9"));
    EXPECT_THROW(fn::Download(QUrl::fromLocalFile(Root() + "/none").toString(), target), rtl::Exception);
    // A failed download must not delete the target that was already there.
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_THROW(fn::Download("gopher://example.invalid/x", target), rtl::Exception);
}

TEST_F(HelpersTempRootTest, DebugLogAppendsTabSeparatedLines)
{
    QObject owner;
    owner.setObjectName("ownerName");
    // Declared after its parent so that it is destroyed first and detaches itself; in the other
    // order the parent would try to delete an object on the stack.
    QObject child(&owner);
    child.setObjectName("childName");
    fn::DebugLog("first", &child);
    fn::DebugLog("second", nullptr);
    const QStringList logs = QDir(TOrvoPaths::UserTempFolder()).entryList({"orvo_audit_log_*.txt"});
    ASSERT_EQ(logs.size(), 1);
    // Each line ends in a line break, and skipping empty parts drops the empty piece after the
    // last one.
    const QStringList lines = QString::fromUtf8(ReadFile(TOrvoPaths::UserTempFolder() + "/" + logs[0])).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const QStringList f = lines[0].split('\t');
    ASSERT_EQ(f.size(), 9);
    EXPECT_EQ(f[1], "first");
    EXPECT_EQ(f[3], "QObject");
    EXPECT_EQ(f[4], "childName");
    EXPECT_EQ(f[7], "ownerName");
    EXPECT_EQ(f[8], "");
    // Without a component the line still has all nine columns, so readers can rely on fixed
    // positions.
    EXPECT_EQ(lines[1].split('\t').size(), 9);
}

namespace {

// Stands in for the desktop: records what "open" handed over.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    // Qt calls this by the name given to setUrlHandler, so it must stay a slot with exactly this
    // name.
    void Open(const QUrl& Url) { Opened << Url; }
};

} // namespace

TEST_F(HelpersTempRootTest, OpenHandsDocumentsToTheDesktopAndNeverRunsAProgram)
{
    DesktopRecorder desktop;
    for (const char* scheme : {"file", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "Open");
    // The literal is split because "E" is a hex digit and would be read as part of the \x7f
    // escape. With the zero bytes the content is 64 bytes long.
    const QByteArray elf = QByteArray("\x7f" "ELF", 4) + QByteArray(60, '\0');
    // The executable bit does not decide: a PDF that has it is opened, while a launcher without it
    // is refused. An empty verb acts like "open", and passing parameters is enough to refuse even
    // a plain document.
    const struct {
        const char* Name;
        QByteArray Content;
        bool Executable;
        const char* Verb;
        const char* Parameters;
        bool Opened;
    } cases[] = {
        {"statement.pdf", "%PDF-1.4", false, "open", "", true},
        {"notes.txt", "hello", false, "", "", true},
        {"copied-from-a-share.pdf", "%PDF-1.4", true, "open", "", true},   // a document with the executable bit
        {"install.sh", "#!/bin/sh\ntouch ran\n", true, "open", "", false},
        {"tool", elf, true, "open", "", false},
        {"launcher.desktop", "[Desktop Entry]\nExec=touch ran\n", false, "open", "", false},
        {"statement2.pdf", "%PDF-1.4", false, "open", "--print", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Root() + "/" + QString::fromLatin1(c.Name);
        WriteFile(path, c.Content);
        if (c.Executable)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Emptied for each case so that a refused file cannot pass on the URL of the one before.
        desktop.Opened.clear();
        EXPECT_EQ(fn::ShellExecUsingRunAction(QString::fromLatin1(c.Name), Root(), QString::fromLatin1(c.Verb),
                                              QString::fromLatin1(c.Parameters), TShowCmd{}),
                  c.Opened);
        EXPECT_EQ(desktop.Opened, c.Opened ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
    }
    desktop.Opened.clear();
    EXPECT_TRUE(fn::ShellExecUsingRunAction("https://example.invalid/bill", QString(), "open", QString(), TShowCmd{}));
    EXPECT_EQ(desktop.Opened, QList<QUrl>{QUrl("https://example.invalid/bill")});
    // The handlers point at the local recorder, so they are removed before it goes out of scope.
    for (const char* scheme : {"file", "https"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

#include "test_un_functions_workstation.moc"

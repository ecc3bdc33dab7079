// The main window without a database: the menu table, child windows, the
// exit question, the error display's markers and the update window.
#include "core/session/un_CommandLine.h"
#include "core/functions/un_HelperSeams.h"
#include "shell/preview/fm_CustomPreview.h"
#include "shell/startup/fm_Main.h"
#include "shell/dialogs/fm_MultiLineErrorDlg.h"
#include "shell/startup/fm_NewVersionUpdate.h"
#include "shell/dialogs/fm_OrvoFireDACErrorDlg.h"
#include "core/system/un_Paths.h"
#include "platform/data/DatabaseError.h"
#include "testing/ui/ModalResponder.h"
#include "shell/startup/un_MainMenu.h"
#include "shell/base/un_ServerMarkers.h"
#include "shell/base/un_ShellOpen.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTimer>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Q_OBJECT gives this empty window its own class name at run time, the same name it is registered
// under. The moc include at the end of the file supplies its meta-object code.
class TfmViewMainTestList : public QWidget {
    Q_OBJECT
};

namespace {

// Goes through the table once, in order. At each row the set of paths holds only the rows before
// it, so a child placed ahead of its parent fails.
TEST(MainMenuTable, ParentsComeFirstAndActionsAreUnique)
{
    QSet<QString> paths, actions;
    for (const TMainMenuRow& row : MainMenuRows()) {
        const QString parent = MainMenuParentPath(row);
        EXPECT_TRUE(parent.isEmpty() || paths.contains(parent)) << row.Path;
        paths.insert(QString::fromLatin1(row.Path));
        const QString action = QString::fromLatin1(row.Action);
        // Rows without an action are left out, since several of them would otherwise count as
        // duplicates of the empty name.
        if (!action.isEmpty()) {
            EXPECT_FALSE(actions.contains(action)) << row.Action;
            actions.insert(action);
        }
        // Holds in both directions: a row that opens a form must name a class, and any other row
        // must not.
        EXPECT_EQ(row.Kind == TMainMenuKind::OpensForm, row.FormClass[0] != '\0') << row.Path;
    }
}

class MainWindowTest : public ::testing::Test {
protected:
    // The root folder, the arguments and the hooks are process-wide and are all in place before
    // the main window is built. TearDown puts each of them back.
    void SetUp() override
    {
        ASSERT_TRUE(FRoot.isValid());
        TOrvoPaths::SetRootForTests(FRoot.path());
        TCommandLine::SetArguments({QStringLiteral("-noversioncheck")});
        // An empty function takes the place of the permission reload, because there is no database
        // to read from.
        TfmMain::ReloadPermissionSet = [] {};
        InstallShellExceptionDialogs();
        TfmMain::RegisterFormClass(QStringLiteral("TfmViewMainTestList"), [] { return new TfmViewMainTestList; });
        Main = new TfmMain;
    }
    void TearDown() override
    {
        // Set before the delete so that taking the window down cannot bring up the exit question,
        // which no responder would answer.
        Main->FCloseWithoutWarning = true;
        // The window goes while its form class and the other global settings are still in place.
        delete Main;
        TfmMain::UnregisterFormClass(QStringLiteral("TfmViewMainTestList"));
        TfmMain::ReloadPermissionSet = nullptr;
        UninstallShellExceptionDialogs();
        TCommandLine::ResetArguments();
        TOrvoPaths::ResetRoot();
    }
    QTemporaryDir FRoot;
    TfmMain* Main = nullptr;
};

TEST_F(MainWindowTest, ShowFormKeepsOneWindowPerClassAndRestoresAMinimisedOne)
{
    QWidget* first = Main->ShowForm(QStringLiteral("TfmViewMainTestList"));
    ASSERT_NE(first, nullptr);
    // The name differs only in case and must find the open window, not create a second one.
    EXPECT_EQ(Main->ShowForm(QStringLiteral("tfmviewmaintestlist")), first);
    ASSERT_EQ(Main->MdiArea->subWindowList().size(), 1);
    QMdiSubWindow* sub = Main->MdiArea->subWindowList().first();
    EXPECT_TRUE(sub->isMaximized());
    // Minimised by hand, so the next ShowForm has to find the window and also maximise it again.
    sub->showMinimized();
    EXPECT_EQ(Main->ShowForm(QStringLiteral("TfmViewMainTestList")), first);
    EXPECT_TRUE(sub->isMaximized());
    // An unknown class yields null and no exception, so callers have to check the result.
    EXPECT_EQ(Main->ShowForm(QStringLiteral("TfmNotRegistered")), nullptr);
}

TEST_F(MainWindowTest, ExitAsksUnlessClosedWithoutWarning)
{
    uitest::ModalResponder modal;
    Main->show();
    // No and Cancel both keep the window open, and the second round shows that the question is
    // asked again each time.
    for (ui::ModalResult answer : {ui::ModalResult::mrNo, ui::ModalResult::mrCancel}) {
        modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), answer);
        Main->Action(QStringLiteral("actFileExit"))->trigger();
        EXPECT_TRUE(Main->isVisible());
    }
    // The seam the time-out and the forced update use: no question.
    ASSERT_TRUE(THelperSeams::CloseMainWindowWithoutWarning);
    // No message is expected here, so the window has to close without asking.
    EXPECT_TRUE(THelperSeams::CloseMainWindowWithoutWarning());
    EXPECT_FALSE(Main->isVisible());
}

TEST_F(MainWindowTest, CloseAllKeepsReportPreviews)
{
    Main->ShowForm(QStringLiteral("TfmViewMainTestList"));
    // The main window takes the preview in as a child, so the test does not delete it.
    auto* preview = new TfmCustomPreview;
    Main->AddChildWindow(preview);
    ASSERT_EQ(Main->MdiArea->subWindowList().size(), 2);
    Main->CloseAllChildWindows();
    // Closed child windows are deleted later, from the event loop. None runs here, so the pending
    // deletions are carried out by hand before the windows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Main->MdiArea->subWindowList().size(), 1);
    EXPECT_EQ(Main->MdiArea->subWindowList().first()->widget(), preview);
}

// Visibility can only be judged once the main window itself is shown. The Lines menu is hidden
// together with its entry, so no empty submenu is left standing.
TEST_F(MainWindowTest, UnguardedRowsShowAndUnbuiltWindowsStayHidden)
{
    Main->show();
    EXPECT_TRUE(Main->MenuItem(QStringLiteral("File > Exit"))->isVisible());
    EXPECT_TRUE(Main->MenuItem(QStringLiteral("Help > Check for new version"))->isVisible());
    EXPECT_FALSE(Main->MenuItem(QStringLiteral("Maintenance > Lines > View Lines"))->isVisible());
    EXPECT_FALSE(Main->MenuItem(QStringLiteral("Maintenance > Lines"))->isVisible());
    // The timers exist and are never started.
    EXPECT_FALSE(Main->NewTasksTimer->isActive());
    EXPECT_FALSE(Main->timerCheckVersion->isActive());
    EXPECT_FALSE(Main->tmrOrvoIdle->isActive());
    EXPECT_EQ(Main->tmrOrvoIdle->interval(), 2000);
    EXPECT_EQ(Main->pnlTasks->text(), QStringLiteral("Tasks :"));
}

TEST_F(MainWindowTest, TerminationMarkerClosesWithoutTheQuestion)
{
    uitest::ModalResponder modal;
    Main->show();
    modal.ExpectDialog<TfmOrvoFireDACErrorDlg>();
    // The marker sits at the end of an ordinary message. The error is still displayed first, and
    // then the main window closes without the question.
    Main->ApplicationException(db::EDatabaseError(QStringLiteral("Stop now ") + QLatin1String(OrvoTerminateMarker)));
    EXPECT_FALSE(Main->isVisible());
}

// The type of the exception picks the dialog: a database error goes to the one with the error
// list, anything else to the multi-line one. Without the marker the client carries on.
TEST_F(MainWindowTest, OtherErrorsGoToTheMultiLineDialog)
{
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmOrvoFireDACErrorDlg>();
    Main->ApplicationException(db::EDatabaseError(QStringLiteral("deadlock")));
    modal.ExpectDialog<TfmMultiLineErrorDlg>();
    Main->ApplicationException(rtl::Exception(QStringLiteral("plain")));
    Main->show();
    EXPECT_TRUE(Main->isVisible());
}

// The update window with a scripted download.
class UpdateWindowTest : public MainWindowTest {
protected:
    // Builds on the main window fixture and shows the window, so that a test can tell by its
    // visibility whether the client was closed.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Main->show();
        // Records the program and reports success; nothing is really started.
        TShellOpen::StartProgramHook = [this](const QString& program, const QStringList&) {
            Started << program;
            return true;
        };
        // Reads Announced at the time of the call, so a test may set the checksum after SetUp. Any
        // other key gives an empty value.
        THelperSeams::ReadSetting = [this](const QString& key) {
            return key == QLatin1String("duPRAVELO_UpdateSHA256") ? Announced : QString();
        };
    }
    void TearDown() override
    {
        // These hooks are static and two of them hold a pointer to the fixture, so they are
        // cleared before it goes.
        TfmNewVersionUpdate::Downloader = nullptr;
        TShellOpen::StartProgramHook = nullptr;
        THelperSeams::ReadSetting = nullptr;
        MainWindowTest::TearDown();
    }
    // Installs a download that delivers the given bytes in one piece. The arguments are captured
    // by value because the hook is called after Serve has returned.
    static void Serve(const QByteArray& body, bool fail = false)
    {
        TfmNewVersionUpdate::Downloader = [body, fail](const TUpdateServer&, const QString& file, QIODevice& sink,
                                                       const TfmNewVersionUpdate::TProgress& progress) {
            EXPECT_EQ(file, QStringLiteral("duPRAVELO_update.exe"));
            sink.write(body);
            // Progress is reported once, with everything received. A failing transfer throws only
            // after that, so a complete body alone does not make the download a success.
            progress(body.size(), body.size());
            if (fail)
                throw rtl::Exception(QStringLiteral("Connection closed"));
        };
    }
    QStringList Started;
    QString Announced;
};

TEST_F(UpdateWindowTest, MatchingInstallerIsStartedAndTheClientCloses)
{
    const QByteArray installer("installer bytes");
    // Computed from the very bytes being served, so the announced checksum matches.
    Announced = QString::fromLatin1(QCryptographicHash::hash(installer, QCryptographicHash::Sha256).toHex());
    Serve(installer);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmNewVersionUpdate>([](TfmNewVersionUpdate& d) {
        EXPECT_TRUE(d.Forced());
        // Runs the update action directly inside the open dialog: download, comparison, start of
        // the installer.
        d.actGetUpdateExecute();
    });
    Main->OpenUpdateWindow(true);
    ASSERT_EQ(Started.size(), 1);
    EXPECT_TRUE(Started.first().contains(QStringLiteral("duPRAVELO_update")));
    EXPECT_FALSE(Main->isVisible());
}

TEST_F(UpdateWindowTest, FailuresAreShownAndTheClientStaysOpen)
{
    // The three ways to fail: the transfer breaks off, no checksum is announced, or the checksum
    // differs. In the first case "00" would not match either, but the connection error is what has
    // to be shown.
    const struct {
        QByteArray Body;
        bool TransferFails;
        QString Announced;
        QString Message;
    } cases[] = {
        {"bytes", true, QStringLiteral("00"), QStringLiteral("Connection closed")},
        {"bytes", false, QString(),
         QStringLiteral("The update was not started: the database announces no SHA-256 checksum for the installer.")},
        {"bytes", false, QStringLiteral("ab12"),
         QStringLiteral("The update was not started: the downloaded installer does not match the SHA-256 checksum "
                        "announced by the database.")},
    };
    for (const auto& c : cases) {
        Announced = c.Announced;
        Serve(c.Body, c.TransferFails);
        // The handlers answer in the order in which the windows open: the update window first,
        // then the error raised by its action.
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmNewVersionUpdate>([](TfmNewVersionUpdate& d) { d.actGetUpdateExecute(); });
        modal.ExpectDialog<TfmMultiLineErrorDlg>([&](TfmMultiLineErrorDlg& d) {
            EXPECT_TRUE(d.memMessage->toPlainText().contains(c.Message)) << d.memMessage->toPlainText().toStdString();
            d.accept();
        });
        Main->OpenUpdateWindow(true);   // forced, yet the work stays open
        EXPECT_TRUE(Main->isVisible()) << c.Message.toStdString();
        EXPECT_TRUE(Started.isEmpty());
    }
}

// Unlike a failure, a cancel by the user does close the client when the update is forced.
TEST_F(UpdateWindowTest, CancelledForcedUpdateClosesTheClient)
{
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmNewVersionUpdate>([](TfmNewVersionUpdate& d) {
        // Asks whether the label would show within its own dialog: a forced update must not be
        // called optional.
        EXPECT_FALSE(d.lblOptional->isVisibleTo(&d));
        d.actCancelDownloadExecute();
    });
    Main->OpenUpdateWindow(true);
    EXPECT_FALSE(Main->isVisible());
}

} // namespace

#include "test_MainWindow.moc"

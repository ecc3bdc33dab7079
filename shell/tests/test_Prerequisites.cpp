// The start-up's prerequisite windows (nothing is downloaded: OK looks again
// for what the named package brings), a wrong server switch in a message box,
// the leak-report switch and the notice while the first connection opens.
#include "core/session/un_CommandLine.h"
#include "core/session/un_DbSrv.h"
#include "core/controls/un_RadioGroup.h"
#include "shell/startup/fm_Prerequisites.h"
#include "shell/startup/un_Startup.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Lists the captions of the buttons on offer, in a fixed order. It asks isHidden and not
// isVisible, because these windows are never opened and nothing in them counts as visible. A
// button the window does not have is skipped.
QStringList ButtonsShown(const QWidget& Window)
{
    QStringList out;
    for (const char* name : {"btnOK", "btnIgnore", "btnCancel"})
        if (auto* b = Window.findChild<QPushButton*>(QLatin1String(name)); b && !b->isHidden())
            out << b->text();
    return out;
}

} // namespace

TEST(PrerequisiteWindows, EachSaysWhatIsMissingAndWhichPackageBringsIt)
{
    TfmSqlDriversPrerequisites odbc;
    EXPECT_EQ(odbc.windowTitle(), QStringLiteral("Install required database ODBC drivers"));
    EXPECT_EQ(odbc.lblMessage->text(),
              QStringLiteral("The Orvo requires Microsoft\u00AE ODBC Driver for SQL Server to be downloaded and installed.\n"
                             "Please select OK to install or Cancel to exit"));
    // Debian's own SQL Server driver, entered under the name the connection and the check look for.
    EXPECT_EQ(odbc.lblPackage->text(),
              QStringLiteral("On this computer the Debian package tdsodbc (FreeTDS) gives it: install it as root, add its driver "
                             "to /etc/odbcinst.ini under the name the program looks for, as below, then select OK."));
    EXPECT_EQ(odbc.edtInstallCommand->text(), QStringLiteral("apt-get install tdsodbc"));
    EXPECT_TRUE(odbc.edtInstallCommand->isReadOnly());
    // Only this window needs a driver entry typed in, so its text box is on display; the other
    // window hides the same box.
    EXPECT_FALSE(odbc.memSetup->isHidden());
    EXPECT_TRUE(odbc.memSetup->isReadOnly());
    const QStringList profile = odbc.memSetup->toPlainText().split(QLatin1Char('\n'));
    // Checked before the first three lines are read by index.
    ASSERT_GE(profile.size(), 3);
    EXPECT_EQ(profile[0], QStringLiteral("[ODBC Driver 17 for SQL Server]"));
    EXPECT_EQ(profile[1], QStringLiteral("Description = FreeTDS"));
    // Only the two ends are compared, because Debian puts a directory between them that depends on
    // the processor, such as x86_64-linux-gnu.
    EXPECT_TRUE(profile[2].startsWith(QStringLiteral("Driver = /usr/lib/")) && profile[2].endsWith(QStringLiteral("/odbc/libtdsodbc.so")))
        << profile[2].toStdString();
    EXPECT_EQ(odbc.ProgressBar->value(), 0);
    EXPECT_EQ(ButtonsShown(odbc), QStringList({"OK", "Cancel"}));
    EXPECT_TRUE(odbc.btnOK->isDefault());

    TfmEdgeChromiumPrerequisites edge;
    EXPECT_EQ(edge.windowTitle(), QStringLiteral("Install required Microsoft\u00AE WebView2 Runtime"));
    EXPECT_EQ(edge.lblMessage->text(),
              QStringLiteral("The Orvo requires Microsoft\u00AE WebView2 Runtime to be downloaded and installed.\n"
                             "Please select OK to install or Cancel to exit"));
    EXPECT_EQ(edge.lblPackage->text(),
              QStringLiteral("On this computer it comes with the Debian package libqt6webenginecore6-bin: install it as root, then select OK."));
    EXPECT_EQ(edge.edtInstallCommand->text(), QStringLiteral("apt-get install libqt6webenginecore6-bin"));
    EXPECT_TRUE(edge.memSetup->isHidden());
    // Ignore is offered here but not for the database driver, without which the program can only
    // exit.
    EXPECT_EQ(ButtonsShown(edge), QStringList({"OK", "Ignore", "Cancel"}));
    ASSERT_NE(edge.rgDownloadFrom, nullptr);
    EXPECT_EQ(edge.rgDownloadFrom->title(), QStringLiteral("Download from:"));
    ASSERT_EQ(edge.rgDownloadFrom->ButtonGroup()->buttons().size(), 2);
    EXPECT_EQ(edge.rgDownloadFrom->ButtonGroup()->buttons().at(0)->text(), QStringLiteral("Vosk Qel"));
    EXPECT_EQ(edge.rgDownloadFrom->ButtonGroup()->buttons().at(1)->text(), QStringLiteral("Microsoft"));
    // Index 1 is the second button, Microsoft. The choice is shown but cannot be changed.
    EXPECT_EQ(edge.rgDownloadFrom->ItemIndex(), 1);
    EXPECT_FALSE(edge.rgDownloadFrom->isEnabled()) << "nothing is downloaded";
}

TEST(PrerequisiteWindows, OkLooksAgainAndAStillMissingDriverEndsInTheFailureBox)
{
    // With the driver present, OK gives mrOk. With it still missing, OK leads to the failure box
    // and mrCancel, yet Cancelled stays false, so a caller can tell this from a press on Cancel.
    const struct {
        const char* Button;
        bool Installed;
        bool FailureBox;
        ui::ModalResult Result;
        bool Cancelled;
    } cases[] = {
        {"btnOK", true, false, ui::ModalResult::mrOk, false},
        {"btnOK", false, true, ui::ModalResult::mrCancel, false},
        {"btnCancel", true, false, ui::ModalResult::mrCancel, true},
    };
    for (const auto& c : cases) {
        TfmSqlDriversPrerequisites dlg;
        int looked = 0;
        // Replaces the real check for the driver and counts how often it is asked.
        dlg.Installed = [&] {
            ++looked;
            return c.Installed;
        };
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmSqlDriversPrerequisites>(
            [&](TfmSqlDriversPrerequisites& d) { d.findChild<QPushButton*>(QLatin1String(c.Button))->click(); });
        // The box is queued only for the case that should bring it up, and after the window, since
        // it opens second.
        if (c.FailureBox)
            modal.ExpectMessage(TfmSqlDriversPrerequisites::FailureText, ui::ModalResult::mrOk);
        EXPECT_EQ(dlg.ShowModal(), c.Result) << c.Button << c.Installed;
        EXPECT_EQ(dlg.Cancelled(), c.Cancelled);
        // OK looks exactly once. Cancel never looks, even though the driver would have been found
        // in that case.
        EXPECT_EQ(looked, QString::fromLatin1(c.Button) == QLatin1String("btnOK") ? 1 : 0);
    }
}

TEST(CommandLineError, AnIncompleteServerAndDatabaseIsShownInAMessageBoxThenTheProgramEnds)
{
    // Takes hold of the process-wide error handler before the next lines replace it, so that the
    // replacement stays within this test.
    orvotest::ScopedHook<decltype(OnDbSrvCommandLineError)> kept{OnDbSrvCommandLineError};
    int ended = 0;
    // The callback that would end the program only counts here, so the test can go on after the
    // message.
    TOrvoStartup::InstallCommandLineErrorMessage([&ended] { ++ended; });
    // "-server" is followed at once by the next switch and so has no value. That is why the
    // message shows an empty server beside the database: [].[X].
    TCommandLine::SetArguments({QStringLiteral("-server"), QStringLiteral("-database"), QStringLiteral("X")});
    uitest::ModalResponder modal;
    modal.ExpectMessage(
        QStringLiteral("Command line error: Invalid server and / or database [Server].[Database] specified: [].[X]"),
        ui::ModalResult::mrOk);
    (void)GetDbSrv();
    // The program is ended once, after the message has been answered.
    EXPECT_EQ(ended, 1);
    TCommandLine::ResetArguments();
}

// Without the switch the result is empty. With it, the text must fit the build, so the expected
// sentence is picked by LeakCheckerBuilt and the test holds with or without a leak checker.
TEST(LeakReportSwitch, IsReadAndSaysWhatItDoesInThisBuild)
{
    TCommandLine::SetArguments({});
    EXPECT_EQ(TOrvoStartup::ApplyLeakReportSwitch(), QString()) << "without the switch nothing is said";
    TCommandLine::SetArguments({QStringLiteral("/ReportMemoryLeaksOnShutdown")});
    EXPECT_EQ(TOrvoStartup::ApplyLeakReportSwitch(),
              TOrvoStartup::LeakCheckerBuilt()
                  ? QStringLiteral("ReportMemoryLeaksOnShutdown: the leaks are reported at exit.")
                  : QStringLiteral("ReportMemoryLeaksOnShutdown has no effect: this build has no leak checker."));
    TCommandLine::ResetArguments();
}

TEST(DatabaseAccessNotice, IsOnScreenWhileItsOwnerWaitsAndGoneAfter)
{
    QString caption;
    bool visible = false;
    // Called while the notice is being constructed. Caption and visibility are copied at that
    // moment because the window no longer exists when they are compared.
    orvotest::ScopedHook shown(TDatabaseAccessNotice::OnShown, [&](QWidget& w) {
        caption = w.windowTitle();
        visible = w.isVisible();
    });
    {
        // Constructing the notice is enough to show it, and leaving the block takes it away again.
        TDatabaseAccessNotice notice;
        EXPECT_TRUE(visible);
    }
    EXPECT_EQ(caption, QStringLiteral("Accessing the database.."));
    // The notice is already destroyed, so it can only be looked for by caption among the windows
    // that are left.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->windowTitle(), caption) << "closed with its owner";
}

/*
 * Drives the shell's small windows (errors, debug value, time-out, about box) through their real
 * controls and checks what they show and how they close. A modal window blocks its caller, so a
 * test first queues a handler with ModalResponder and then opens the window; the handler checks
 * the contents and ends the dialog. Other tests build a window without showing it and read its
 * controls directly. The exception tests also depend on process-wide handlers, which their fixture
 * installs and removes around each test.
 */
#include "shell/startup/fm_AboutOrvo.h"
#include "shell/dialogs/fm_DebugInfo.h"
#include "shell/dialogs/fm_MultiLineErrorDlg.h"
#include "shell/dialogs/fm_OrvoFireDACErrorDlg.h"
#include "shell/startup/fm_TimeOut.h"

#include "core/domain/un_Exceptions.h"
#include "testing/ui/ModalResponder.h"
#include "shell_form_checks.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextEdit>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// ShowException reaches a dialog through handlers that hold for the whole process. They are
// removed after each test so that later tests do not open windows by surprise.
class ShellExceptionDialogs : public ::testing::Test {
protected:
    void SetUp() override { InstallShellExceptionDialogs(); }
    void TearDown() override { UninstallShellExceptionDialogs(); }
};

TEST_F(ShellExceptionDialogs, ShowExceptionShowsMessageAndClassName)
{
    // Each case pairs a thrown exception with the text of both tabs. An empty message leaves the
    // first tab blank but still names the class, and an exception from outside the application's
    // own hierarchy is reported under the general name Exception.
    struct Case {
        const char* name;
        std::function<void()> raise;
        QString message;
        QString moreInfo;
    } cases[] = {
        {"domain error", [] { throw EValidationException(QStringLiteral("Name is missing")); },
         QStringLiteral("Name is missing"), QStringLiteral("Exception Class: EValidationException")},
        {"empty message", [] { throw EOrvoException(QString()); }, QString(),
         QStringLiteral("Exception Class: EOrvoException")},
        {"foreign error", [] { throw std::runtime_error("boom"); }, QStringLiteral("boom"),
         QStringLiteral("Exception Class: Exception")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new responder for each case, with its handler queued before the exception is raised,
        // because ShowException does not return until the dialog is closed.
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmMultiLineErrorDlg>([&](TfmMultiLineErrorDlg& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Error:"));
            // The message tab must be in front when the window opens; the class name waits on the
            // second tab.
            EXPECT_EQ(d.pcMain->currentWidget(), d.tsMessage);
            EXPECT_EQ(d.pcMain->tabText(0), QStringLiteral("Message:"));
            EXPECT_EQ(d.pcMain->tabText(1), QStringLiteral("More Info:"));
            EXPECT_EQ(d.memMessage->toPlainText(), c.message);
            EXPECT_EQ(d.memMoreInfo->toPlainText(), c.moreInfo);
            EXPECT_TRUE(d.memMessage->isReadOnly());
            d.btnOK->click();
        });
        // The exception is really thrown and then caught as std::exception, so the class name in
        // the dialog has to come from the object itself and not from the type of the reference.
        try {
            c.raise();
        } catch (const std::exception& e) {
            EOrvoException::ShowException(e);
        }
    }
}

TEST(MultiLineErrorDlg, WordWrapSwitchesBothMemos)
{
    TfmMultiLineErrorDlg d;
    // Wrapping is on at the start, so the first click turns it off in both memos and the second
    // brings it back.
    EXPECT_TRUE(d.cbWordWrap->isChecked());
    d.cbWordWrap->click();
    EXPECT_EQ(d.memMessage->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(d.memMoreInfo->lineWrapMode(), QPlainTextEdit::NoWrap);
    d.cbWordWrap->click();
    EXPECT_EQ(d.memMoreInfo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
}

TEST(OrvoFireDACErrorDlg, ShowsItemsAndCommandText)
{
    // Three errors of different kinds, so that the rows, the kind names and the joined message
    // text can each be told apart.
    std::vector<db::ErrorItem> items(3);
    items[0] = {2812, db::ErrorKind::ObjectNotFound, 16, 1, QStringLiteral("Could not find stored procedure 'spX'."),
                QStringLiteral("spX"), 0};
    items[1] = {2627, db::ErrorKind::UniqueKey, 14, 1, QStringLiteral("Violation of UNIQUE KEY"), QStringLiteral("Cust"), 5};
    // A kind without a name of its own in this list: the row shows it as ekOther.
    items[2] = {50000, db::ErrorKind::ServerRaised, 16, 1, QStringLiteral("Raised"), QString(), -1};
    const db::EDatabaseError err(items, QStringLiteral("exec dbo.spX @ID = 1"));

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmOrvoFireDACErrorDlg>([](TfmOrvoFireDACErrorDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Error:"));
        EXPECT_EQ(d.pcMain->currentWidget(), d.tsMemo);
        ASSERT_EQ(d.tvErrors->topLevelItemCount(), 3);
        const QTreeWidgetItem* row = d.tvErrors->topLevelItem(1);
        // The columns do not follow the order of the fields. The last field, 5, comes first, the 1
        // after the severity is not shown, and the row index in the last column is -1.
        const QStringList expected{"5", "2627", "ekUKViolated", "14", "Violation of UNIQUE KEY", "Cust", "-1"};
        for (int col = 0; col < expected.size(); ++col)
            EXPECT_EQ(row->text(col), expected[col]) << col;
        EXPECT_EQ(d.tvErrors->topLevelItem(0)->text(2), QStringLiteral("ekObjNotExists"));
        EXPECT_EQ(d.tvErrors->topLevelItem(2)->text(2), QStringLiteral("ekOther"));
        // The messages of all three items stand one per line, in the order of the items.
        EXPECT_EQ(d.memErrors->toPlainText(),
                  QStringLiteral("Could not find stored procedure 'spX'.\nViolation of UNIQUE KEY\nRaised"));
        EXPECT_EQ(d.memSQL->toPlainText(), QStringLiteral("exec dbo.spX @ID = 1"));
        EXPECT_TRUE(d.memSQL->isReadOnly());
        d.btnOK->click();
    });
    // One dialog object serves both errors, which is what makes the check for leftovers below
    // meaningful.
    TfmOrvoFireDACErrorDlg dlg;
    dlg.DisplayErrors(err);
    EXPECT_EQ(ui::ShowModal(dlg), ui::ModalResult::mrOk);

    // Shown again with another error: nothing of the first remains.
    dlg.DisplayErrors(db::EDatabaseError(std::vector<db::ErrorItem>{}, QStringLiteral("select 1")));
    // The second error carries a command, "select 1", but no items. The command box stays empty as
    // well, so command text appears only along with at least one item.
    EXPECT_EQ(dlg.tvErrors->topLevelItemCount(), 0);
    EXPECT_TRUE(dlg.memErrors->toPlainText().isEmpty());
    EXPECT_TRUE(dlg.memSQL->toPlainText().isEmpty());
}

TEST(DebugInfo, ShowsValueAndCopiesIt)
{
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmDebugInfo>([](TfmDebugInfo& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Debug Information"));
        EXPECT_EQ(d.leDebugValue->text(), QStringLiteral("TfmCustomer 1234"));
        EXPECT_EQ(d.actCopy->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        d.actCopy->trigger();
        d.btnOK->click();
    });
    // Emptied first, so the text found afterwards can only come from the copy action.
    QApplication::clipboard()->clear();
    TfmDebugInfo::ShowDebugValue(QStringLiteral("TfmCustomer 1234"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("TfmCustomer 1234"));
}

// Covers both ways out: the button gives mrCancel, the end of the countdown gives mrClose. The
// first case has its own block, so its dialog and responder are gone before the second begins.
TEST(TimeOut, CancelOrCountdownToClose)
{
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmTimeOut>([](TfmTimeOut& d) { d.btnCancel->click(); });
        TfmTimeOut dlg;
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Time Out"));
        EXPECT_EQ(dlg.tmrCountDown->interval(), 1000);
        // The countdown already runs once the window is constructed, before it is shown.
        EXPECT_TRUE(dlg.tmrCountDown->isActive());
        EXPECT_EQ(ui::ShowModal(dlg), ui::ModalResult::mrCancel);
    }
    uitest::ModalResponder modal;
    int ticks = 0;
    modal.ExpectDialog<TfmTimeOut>([&](TfmTimeOut& d) {
        EXPECT_EQ(d.dtpTime->time(), QTime(0, 1, 0));
        EXPECT_EQ(d.dtpTime->displayFormat(), QStringLiteral("mm:ss"));
        // Calls the tick handler directly instead of waiting a minute. A result of 0 means the
        // dialog is still open, and the limit of 100 ends the loop should it never close.
        while (d.result() == 0 && ticks < 100) {
            d.tmrCountDownTimer();
            ++ticks;
        }
        // The last tick leaves the time at 00:00; it must not wrap round to the end of the day.
        EXPECT_EQ(d.dtpTime->time(), QTime(0, 0, 0));
    });
    TfmTimeOut dlg;
    EXPECT_EQ(ui::ShowModal(dlg), ui::ModalResult::mrClose);
    // From 01:00, sixty ticks reach 00:00 and the sixty-first closes the window.
    EXPECT_EQ(ticks, 61) << "closes on the tick after 00:00";
}

TEST(SmallShellDialogs, ControlsKeepTheirCaptionsAndTabOrder)
{
    TfmAboutOrvo about;
    TfmTimeOut timeOut;
    // Construction has started the countdown, and this window only has its controls read, so the
    // timer is stopped.
    timeOut.tmrCountDown->stop();
    TfmDebugInfo debug;
    TfmMultiLineErrorDlg error;
    TfmOrvoFireDACErrorDlg dbError;
    // One row per window: captions, default button and tab order. A null default button skips that
    // check, as for the time-out window, whose Cancel button is checked separately below.
    const struct {
        const char* Window;
        QList<QPair<QObject*, QString>> Captions;
        QPushButton* Default;
        QList<QWidget*> TabOrder;
    } cases[] = {
        {"about", {{about.btnOK, "OK"}}, about.btnOK, {about.reAbout, about.btnOK}},
        {"time-out", {{timeOut.btnCancel, "Cancel"}}, nullptr, {timeOut.dtpTime, timeOut.btnCancel}},
        {"debug information",
         {{debug.btnCopy, "Copy"}, {debug.btnOK, "OK"}, {debug.leDebugValue, ""}},
         debug.btnOK,
         {debug.leDebugValue, debug.btnCopy, debug.btnOK}},
        {"error",
         {{error.cbWordWrap, "Word wrap"}, {error.btnOK, "OK"}},
         error.btnOK,
         {error.pcMain, error.memMessage, error.memMoreInfo, error.cbWordWrap, error.btnOK}},
        {"database error",
         {{dbError.btnOK, "OK"}},
         dbError.btnOK,
         {dbError.pcMain, dbError.tvErrors, dbError.memErrors, dbError.memSQL, dbError.btnOK}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Window);
        // The class name in the failure text tells which control has the wrong caption, since the
        // trace names only the window.
        for (const auto& [control, caption] : c.Captions)
            EXPECT_EQ(CaptionOf(control), caption) << control->metaObject()->className();
        if (c.Default) {
            EXPECT_TRUE(c.Default->isDefault());
        }
        EXPECT_EQ(TabOrderOf(c.TabOrder), c.TabOrder);
    }
    EXPECT_FALSE(timeOut.btnCancel->isDefault());
    // The alignment value also holds vertical bits; the mask leaves the horizontal ones for the
    // comparison.
    EXPECT_EQ(debug.leDebugValue->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_TRUE(debug.leDebugValue->isReadOnly());
    EXPECT_EQ(debug.btnCopy->defaultAction(), debug.actCopy);
    auto* debugLabel = debug.findChild<QLabel*>();
    ASSERT_NE(debugLabel, nullptr);
    EXPECT_EQ(debugLabel->text(), QStringLiteral("Debug Value:"));
    // The buddy link lets the label lead the keyboard focus to the value field.
    EXPECT_EQ(debugLabel->buddy(), debug.leDebugValue);
    EXPECT_EQ(dbError.tvErrors->headerItem()->text(6), QStringLiteral("Row Index"));
    EXPECT_FALSE(dbError.tvErrors->rootIsDecorated());

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmAboutOrvo>([](TfmAboutOrvo& d) { d.btnOK->click(); });
    EXPECT_EQ(ui::ShowModal(about), ui::ModalResult::mrOk);
}

TEST(AboutOrvo, VersionLineAndFileDate)
{
    // The running test program serves as the file, since it surely exists and has a date.
    const QString text = TfmAboutOrvo::AboutText(QCoreApplication::applicationFilePath());
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QRegularExpression(QStringLiteral("^Orvo Version: \\d+\\.\\d+\\.\\d+$")))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QRegularExpression(QStringLiteral("^File Date & Time: \\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"))))
        << lines[1].toStdString();
    // An unreadable file leaves the date out.
    EXPECT_EQ(TfmAboutOrvo::AboutText(QStringLiteral("/nonexistent/program")).split(u'\n').size(), 1);

    TfmAboutOrvo box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Orvo"));
    EXPECT_TRUE(box.reAbout->isReadOnly());
    EXPECT_TRUE(box.reAbout->toPlainText().startsWith(QStringLiteral("Orvo Version: ")));
}

} // namespace

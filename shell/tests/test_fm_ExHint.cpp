// The floating hint and the date prompt's copy of the format settings.
#include "shell/dialogs/fm_DatePrompt.h"
#include "shell/dialogs/fm_ExHint.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "testing/ScopedHook.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

namespace {

// Checks how the floating hint shows its text and releases itself, and that the date prompt reads
// dates through its own copy of the format settings. The hint tests hold the window in a QPointer,
// make it close, call this helper and expect the pointer to be null. The helper runs the pending
// events first and then sends the deferred deletes explicitly, because processEvents alone does
// not deliver them outside a running event loop.
void ProcessDeferredDeletes()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ExHint, ShowsAtTheMouseAsRichOrPlainText)
{
    QWidget owner;
    // The flag decides how markup is read: unflagged braces and control words appear literally,
    // while the flagged document is interpreted and leaves "Bold end".
    struct Case {
        QString Text;
        bool IsRich;
        QString Shown;
    } cases[] = {
        {QStringLiteral("plain {\\b text}"), false, QStringLiteral("plain {\\b text}")},
        {QStringLiteral("{\\rtf1\\ansi {\\b Bold} end}"), true, QStringLiteral("Bold end")},
        // Not rich text after all: shown as it loads, plain.
        {QStringLiteral("no rtf here"), true, QStringLiteral("no rtf here")},
    };
    for (const Case& c : cases) {
        QPointer<TfmExHint> hint = ShowExHint(&owner, c.Text, c.IsRich);
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->RichEdit->toPlainText().trimmed(), c.Shown) << c.Text.toStdString();
        EXPECT_TRUE(hint->RichEdit->isReadOnly());
        EXPECT_TRUE(hint->isVisible());
        EXPECT_FALSE(hint->isModal());
        // The corner lies 10 pixels up and left of the mouse, so the pointer starts inside the
        // hint: a cursor at (300, 200) gives (290, 190).
        EXPECT_EQ(hint->pos(), QCursor::pos() - QPoint(10, 10));
        EXPECT_EQ(hint->parent(), &owner);
        hint->close();
        ProcessDeferredDeletes();
        EXPECT_TRUE(hint.isNull());
    }
}

TEST(ExHint, LeavingStartsTheOneSecondCloseAndLosingActivationCloses)
{
    QWidget owner;
    QPointer<TfmExHint> hint = ShowExHint(&owner, QStringLiteral("hint"), false);
    ASSERT_TRUE(hint);
    EXPECT_FALSE(hint->tmrAutoClose->isActive());
    EXPECT_EQ(hint->tmrAutoClose->interval(), 1000);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(hint, &leave);
    EXPECT_TRUE(hint->tmrAutoClose->isActive());
    // Fires the timer's signal directly, which spares the test the real 1000 ms wait.
    QMetaObject::invokeMethod(hint->tmrAutoClose, "timeout");
    ProcessDeferredDeletes();
    EXPECT_TRUE(hint.isNull()) << "the timer releases the window";

    hint = ShowExHint(&owner, QStringLiteral("hint"), false);
    ASSERT_TRUE(hint);
    // Qt sends ActivationChange for gaining activation as well as losing it, so the window must be
    // inactive for the event below to mean a loss.
    ASSERT_FALSE(hint->isActiveWindow());
    QEvent deactivated(QEvent::ActivationChange);
    QCoreApplication::sendEvent(hint, &deactivated);
    ProcessDeferredDeletes();
    EXPECT_TRUE(hint.isNull()) << "losing activation releases the window";
}

TEST(DatePromptFormats, HoldsItsOwnCopyUntilTakenAgain)
{
    const rtl::TFormatSettings saved = rtl::FormatSettings();
    orvotest::ScopedHook kept(rtl::FormatSettings());
    CopyProcessFormatSettingsToDatePrompt();
    EXPECT_EQ(DatePromptFormatSettings().ShortDateFormat, rtl::FormatSettings().ShortDateFormat);

    rtl::FormatSettings().DateSeparator = u'-';
    rtl::FormatSettings().ShortDateFormat = QStringLiteral("dd-MM-yyyy");
    EXPECT_EQ(DatePromptFormatSettings().DateSeparator, saved.DateSeparator) << "a copy, not the process settings";
    CopyProcessFormatSettingsToDatePrompt();
    EXPECT_EQ(DatePromptFormatSettings().DateSeparator, u'-');
    EXPECT_EQ(DatePromptFormatSettings().ShortDateFormat, QStringLiteral("dd-MM-yyyy"));
    // Date texts are read with that copy, whatever the process settings say since.
    rtl::FormatSettings() = saved;
    // The process settings are back to the saved ones, yet the copy still says dd-MM-yyyy: day 29,
    // month 2, year 2024 is read, and a year-first text is refused.
    EXPECT_EQ(fn::FormatStrToDateTime(QString(), QStringLiteral("29-02-2024")).Value, rtl::EncodeDate(2024, 2, 29).Value);
    EXPECT_THROW(fn::FormatStrToDateTime(QString(), QStringLiteral("2024/02/29")), rtl::EConvertError);

    // The copy lives outside this test and would otherwise carry dd-MM-yyyy into later ones.
    CopyProcessFormatSettingsToDatePrompt();
}

TEST(ExHint, TheTextFillsTheHintEdgeToEdgeWithItsScrollBarsShown)
{
    QWidget owner;
    QPointer<TfmExHint> hint = ShowExHint(&owner, QStringLiteral("hint"), false);
    ASSERT_TRUE(hint);
    // Runs the layout now, so the geometry compared next is final.
    hint->layout()->activate();
    EXPECT_EQ(hint->RichEdit->geometry(), hint->rect());
    EXPECT_EQ(hint->RichEdit->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(hint->RichEdit->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(hint->RichEdit->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(hint->RichEdit->palette().color(QPalette::Base), QToolTip::palette().color(QPalette::ToolTipBase));
    hint->close();
    ProcessDeferredDeletes();
}

} // namespace

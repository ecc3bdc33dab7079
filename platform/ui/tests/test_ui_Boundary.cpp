/*
 * Makes slots, queued calls, timers and event handlers throw behind the ui boundary functions and
 * checks where each error ends up. The fixture installs a handler that turns the current exception
 * into a text in a static list, and the tests compare that list with what was thrown. Without a
 * handler the error becomes a message box, which a modal responder must answer. The handler is
 * shared by the whole process, so each fixture test sets it before its body and takes it out
 * after.
 */
#include "platform/ui/ui_Boundary.h"
#include "platform/rtl/Exception.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace {

// A receiver with member slots of each shape.
class TReceiver : public QObject {
public:
    QStringList Calls;
    void NoArgs() { Calls << QStringLiteral("none"); }
    void Text(const QString& T) { Calls << T; }
    void Fail() { throw rtl::Exception(QStringLiteral("member failed")); }
};

// Errors a boundary handed on, instead of the error message.
class BoundaryTest : public ::testing::Test {
protected:
    // Record is installed without an object, so it has to be static, and so does the list it
    // fills.
    void SetUp() override { ui::SetExceptionHandler(&BoundaryTest::Record); }
    void TearDown() override
    {
        // The list outlives the fixture object; left uncleared, its texts would turn up in the
        // next test's comparison.
        ui::SetExceptionHandler(nullptr);
        Shown().clear();
    }
    static QStringList& Shown()
    {
        static QStringList shown;
        return shown;
    }
    // The handler is given no argument. It rethrows the exception now being handled to find out
    // its type, so it may be called only while a catch block is active; a bare throw with no
    // current exception terminates the program.
    static void Record()
    {
        try {
            throw;
        } catch (const std::exception& e) {
            Shown() << rtl::ExceptionMessage(e);
        } catch (...) {
            // Reached by thrown values that do not derive from std::exception, such as the int 42
            // below.
            Shown() << QStringLiteral("unknown");
        }
    }
};

TEST_F(BoundaryTest, AnErrorOfAClickedSlotGoesToTheHandlerAndTheNextSlotsStillRun)
{
    QPushButton button(QStringLiteral("Save"));
    int later = 0;
    ui::Connect(&button, &QPushButton::clicked, &button, [] { throw rtl::Exception(QStringLiteral("Description cannot be empty.")); });
    // Qt runs the slots of a signal in the order they were connected, so the throwing slot comes
    // first and this one shows that the rest still run.
    ui::Connect(&button, &QPushButton::clicked, &button, [&later](bool Checked) {
        EXPECT_FALSE(Checked);
        ++later;
    });
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Description cannot be empty.")});
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(button.isDown()) << "the button is released after the error";

    // A foreign exception and one that is no exception at all.
    QAction action(QStringLiteral("Go"));
    ui::Connect(&action, &QAction::triggered, &action, [] { throw std::runtime_error("disk full"); });
    ui::Connect(&action, &QAction::triggered, &action, [] { throw 42; });
    action.trigger();
    // The list grows over the whole test: the first text is still the one from the click above.
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("Description cannot be empty."), QStringLiteral("disk full"),
                                    QStringLiteral("unknown")}));
}

TEST_F(BoundaryTest, ASlotGetsAsManyLeadingSignalArgumentsAsItTakes)
{
    QComboBox combo;
    // Filling the empty box makes "a" current before anything is connected, so the later step to
    // index 1 is the first change the slots see.
    combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
    TReceiver r;
    QStringList seen;
    ui::Connect(&combo, &QComboBox::currentTextChanged, &r, [&seen] { seen << QStringLiteral("none"); });
    ui::Connect(&combo, &QComboBox::currentTextChanged, &r, [&seen](const QString& T) { seen << T; });
    ui::Connect(&combo, &QComboBox::currentTextChanged, &r, &TReceiver::Text);
    ui::Connect(&combo, &QComboBox::currentTextChanged, &r, &TReceiver::NoArgs);
    // A functor without a context object, and a mutable one that keeps its own count.
    ui::Connect(&combo, &QComboBox::currentIndexChanged, [&seen](int Index) { seen << QString::number(Index); });
    // The count lives in the functor itself; a single change of index gives "#1".
    ui::Connect(&combo, &QComboBox::currentIndexChanged, &r, [&seen, n = 0]() mutable { seen << QStringLiteral("#%1").arg(++n); });
    combo.setCurrentIndex(1);
    // The combo box tells the index before the text.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1"), QStringLiteral("#1"), QStringLiteral("none"), QStringLiteral("b")}));
    // Text was connected before NoArgs, hence "b" before "none".
    EXPECT_EQ(r.Calls, (QStringList{QStringLiteral("b"), QStringLiteral("none")}));
    EXPECT_TRUE(Shown().isEmpty());

    // A signal with a private last argument.
    QTimer timer;
    int fired = 0;
    ui::Connect(&timer, &QTimer::timeout, &r, [&fired] { ++fired; });
    ui::Connect(&timer, &QTimer::timeout, &r, &TReceiver::Fail);
    // An interval of an hour keeps the timer from firing by itself. The event sent by hand makes
    // it emit timeout, and it must carry the id that the timer has only while it runs.
    timer.start(3600000);
    QTimerEvent due(timer.timerId());
    QCoreApplication::sendEvent(&timer, &due);
    timer.stop();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("member failed")});
}

TEST_F(BoundaryTest, AConnectionEndsWithItsContextObject)
{
    QAction action(QStringLiteral("Go"));
    int calls = 0;
    auto context = std::make_unique<QObject>();
    ui::Connect(&action, &QAction::triggered, context.get(), [&calls] { ++calls; });
    action.trigger();
    // Destroying the context cuts the connection although the action, which is the sender, lives
    // on; the second trigger must leave the count at 1.
    context.reset();
    action.trigger();
    EXPECT_EQ(calls, 1);
}

TEST_F(BoundaryTest, QueuedCallsAndTimersRunGuarded)
{
    QObject context;
    QStringList ran;
    ui::InvokeMethod(&context, [&ran] { ran << QStringLiteral("queued"); throw rtl::Exception(QStringLiteral("queued failed")); },
                     Qt::QueuedConnection);
    ui::SingleShot(0, &context, [&ran] { ran << QStringLiteral("timer"); throw rtl::Exception(QStringLiteral("timer failed")); });
    // Neither call may run before events are delivered, even with a delay of 0.
    EXPECT_TRUE(ran.isEmpty());
    // One pass over the posted events, without an event loop, is expected to run both calls in the
    // order they were made; the error of the first must not stop the second.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("queued"), QStringLiteral("timer")}));
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("queued failed"), QStringLiteral("timer failed")}));

    // At once, and a slot named by its text.
    QLineEdit edit(QStringLiteral("old"));
    EXPECT_TRUE(ui::InvokeMethod(&edit, "clear"));
    EXPECT_TRUE(edit.text().isEmpty());
    // The result says that the call was made, not that it succeeded: it is true although the
    // functor threw.
    EXPECT_TRUE(ui::InvokeMethod(&context, [] { throw rtl::Exception(QStringLiteral("direct failed")); }, Qt::DirectConnection));
    EXPECT_EQ(Shown().last(), QStringLiteral("direct failed"));
}

TEST_F(BoundaryTest, AnEventWhoseHandlingFailedCountsAsHandledAndAFailedCloseKeepsTheWindowOpen)
{
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    // With no error the handler's own answer is passed through, here false.
    EXPECT_FALSE(ui::GuardedEvent(&key, [] { return false; }));
    EXPECT_TRUE(ui::GuardedEvent(&key, []() -> bool { throw rtl::Exception(QStringLiteral("refresh failed")); }));
    EXPECT_TRUE(key.isAccepted());

    QCloseEvent close;
    // A close event starts out accepted, so the refusal below can come only from the guarded call.
    EXPECT_TRUE(close.isAccepted());
    EXPECT_TRUE(ui::GuardedEvent(&close, []() -> bool { throw rtl::Exception(QStringLiteral("save failed")); }));
    EXPECT_FALSE(close.isAccepted()) << "a close whose handler failed is refused";
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("refresh failed"), QStringLiteral("save failed")}));
}

// An abort ends the step silently: it reaches neither the handler nor, without
// one, the error message; the next error is shown again.
TEST_F(BoundaryTest, AnAbortFromASlotIsSilentWithOrWithoutAHandler)
{
    QAction action(QStringLiteral("Save attachment"));
    bool abort = true;
    ui::Connect(&action, &QAction::triggered, &action, [&abort] {
        if (abort)
            throw rtl::EAbort(QStringLiteral("Operation aborted"));
        throw rtl::Exception(QStringLiteral("disk full"));
    });
    action.trigger();
    EXPECT_EQ(Shown(), QStringList());

    // The second half runs without a handler, so an error that is shown would now reach the
    // responder as a message box.
    ui::SetExceptionHandler(nullptr);
    uitest::ModalResponder modal;
    action.trigger();
    EXPECT_TRUE(modal.Asked().empty());
    abort = false;
    // The answer is laid down before the trigger, because the box is modal and has to be answered
    // while trigger is still running.
    modal.ExpectMessage(QStringLiteral("disk full"), ui::ModalResult::mrOk);
    action.trigger();
    EXPECT_EQ(modal.Asked().size(), 1u);
}

TEST(BoundaryDefault, WithoutAHandlerTheErrorIsAnErrorMessageWithItsText)
{
    // This test does not use the fixture and so clears the handler itself instead of relying on
    // the test before it.
    ui::SetExceptionHandler(nullptr);
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("printer jammed"), ui::ModalResult::mrOk);
    // The thrown 7 carries no text, so the second box is expected to fall back to a fixed one.
    modal.ExpectMessage(QStringLiteral("Unknown error"), ui::ModalResult::mrOk);
    QAction action(QStringLiteral("Print"));
    bool fail = true;
    ui::Connect(&action, &QAction::triggered, &action, [&fail] {
        if (fail)
            throw rtl::Exception(QStringLiteral("printer jammed"));
        throw 7;
    });
    action.trigger();
    fail = false;
    action.trigger();
    // An assertion rather than an expectation, since the next lines index into the list.
    ASSERT_EQ(modal.Asked().size(), 2u);
    EXPECT_EQ(modal.Asked()[0].Type, ui::MsgDlgType::mtError);
    EXPECT_EQ(modal.Asked()[0].Buttons, ui::MsgDlgButtons(ui::MsgDlgBtn::mbOK));
}

} // namespace

// Small dialogs and message frames: message list, status window, date
// prompt, trigger number, input memo.
#include "shell/dialogs/fm_DatePrompt.h"
#include "shell/dialogs/fm_EditTriggerNo.h"
#include "shell/dialogs/fm_InputMemo.h"
#include "shell/dialogs/fm_StatusMult.h"
#include "shell/frames/fr_MessageList.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"
#include "shell/base/un_SecureAction.h"
#include "shell_form_checks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

// Three adds that differ at most in case leave one line, and a removal in yet another spelling
// still finds it, so adding and removing compare in the same way.
TEST(MessageList, AddsOnceIgnoringCaseAndRemovesEveryEqualLine)
{
    TfrMessageList frame;
    frame.AddMessage(QStringLiteral("No SIM selected"));
    frame.AddMessage(QStringLiteral("No SIM selected"));
    frame.AddMessage(QStringLiteral("no sim SELECTED"));
    EXPECT_EQ(frame.Count(), 1);
    // The first spelling is the one that stays; a later equal message does not replace it.
    EXPECT_EQ(frame.memoMessages->toPlainText(), QStringLiteral("No SIM selected"));
    frame.RemoveMessage(QStringLiteral("NO SIM SELECTED"));
    EXPECT_EQ(frame.Count(), 0);
    EXPECT_TRUE(frame.memoMessages->toPlainText().isEmpty());
}

// ShowOrHideMessage returns something that takes the next message and condition, so one statement
// can settle a whole set of messages from left to right.
TEST(MessageList, AChainOfConditionsLeavesTheTrueOnes)
{
    TfrMessageList frame;
    frame.AddMessage(QStringLiteral("second"));
    // The list starts with "second". True adds "first", false takes "second" out, true adds
    // "third", and false for "fourth", which was not in the list, changes nothing.
    frame.ShowOrHideMessage(QStringLiteral("first"), true)(QStringLiteral("second"), false)(QStringLiteral("third"), true)(
        QStringLiteral("fourth"), false);
    EXPECT_EQ(frame.Messages(), (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
}

TEST(StatusWindow, HidingTheBottomShrinksOnceAndShowingRestoresTheHeight)
{
    // The window frees itself when it is closed, so a QPointer watches it; a unique_ptr would
    // delete it a second time.
    QPointer<TfmStatusMult> form = TfmBasic::Create<TfmStatusMult>();
    const int height = form->height();
    EXPECT_TRUE(form->GetBottomVisible());
    EXPECT_EQ(form->GetCaption1(), QStringLiteral("Progress..."));
    form->SetBottomVisible(false);
    const int shrunk = form->height();
    EXPECT_LT(shrunk, height);
    EXPECT_TRUE(form->GetCaption2().isEmpty());
    // Hiding what is already hidden must not take the bottom's height off again, or showing it
    // once could not bring back the first height.
    form->SetBottomVisible(false);
    EXPECT_EQ(form->height(), shrunk);
    form->SetBottomVisible(true);
    EXPECT_EQ(form->height(), height);

    form->SetProgressBar1Max(10);
    form->SetProgressBar2Max(10);
    // The two positions differ, so a setter that moved the wrong bar would show up.
    form->SetProgressBar1Pos(3);
    form->SetProgressBar2Pos(7);
    EXPECT_EQ(form->Frame->pb1->value(), 3);
    EXPECT_EQ(form->Frame->pb2->value(), 7);

    int cancels = 0;
    // The count adds 1 for a call with the form as sender and 100 for one with another sender. A
    // total of 1 therefore proves both a single call and the right sender; two right calls would
    // give 2.
    form->OnCancelEvent = [&](QObject* Sender) { cancels += Sender == form ? 1 : 100; };
    form->btnCancel->click();
    EXPECT_EQ(cancels, 1);
    form->close();
    // No event loop runs here, so a deletion put off until later would stay in the queue. Sending
    // the DeferredDelete events by hand carries it out before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "closing frees the window";
}

TEST(DatePrompt, ReturnsTheDateWithoutTime)
{
    std::unique_ptr<TfmDatePrompt> form(TfmBasic::Create<TfmDatePrompt>());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Select Date:"));
    // 13:05 on a leap day goes in, and GetDate must give 00:00 of the same day.
    form->dtpDate->setDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 5)));
    EXPECT_EQ(rtl::ToQDateTime(form->GetDate()), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));

    uitest::ModalResponder modal;
    // The dialogs are answered in the order they are queued: the first PromptForDate meets the one
    // that selects, the second the one that cancels and so returns false.
    modal.ExpectDialog<TfmDatePrompt>([](TfmDatePrompt& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Run date"));
        // The date handed in is 0, yet the prompt opens on today's date.
        EXPECT_EQ(d.dtpDate->date(), QDate::currentDate());
        d.dtpDate->setDateTime(QDateTime(QDate(2025, 3, 1), QTime(8, 30)));
        d.actSelect->Execute();
    });
    modal.ExpectDialog<TfmDatePrompt>([](TfmDatePrompt& d) { d.actCancel->Execute(); });
    rtl::TDateTime date{0};
    ASSERT_TRUE(TfmDatePrompt::PromptForDate(QStringLiteral("Run date"), date));
    EXPECT_EQ(rtl::ToQDateTime(date), QDateTime(QDate(2025, 3, 1), QTime(0, 0)));
    EXPECT_FALSE(TfmDatePrompt::PromptForDate(QStringLiteral("Run date"), date));
}

// The steps build on each other: the number added here stays in the list while the selection is
// cleared and a new number is then edited in.
TEST(EditTriggerNo, UnknownNumberIsAddedAndSelectedEmptySelectsNothing)
{
    std::unique_ptr<TfmEditTriggerNo> form(TfmBasic::Create<TfmEditTriggerNo>());
    form->SetTriggerNoList({QStringLiteral("0111111111"), QStringLiteral("0222222222")});
    form->SetTriggerNo(QStringLiteral("0222222222"));
    EXPECT_EQ(form->elcboTriggerNo->currentIndex(), 1);
    // This number is in neither of the two entries, so it is appended as the third, at index 2,
    // and selected there.
    form->SetTriggerNo(QStringLiteral("27333333333"));
    EXPECT_EQ(form->elcboTriggerNo->count(), 3);
    EXPECT_EQ(form->elcboTriggerNo->currentIndex(), 2);
    EXPECT_EQ(form->GetTriggerNo(), QStringLiteral("27333333333"));
    form->sbtnClear->click();
    // Index -1 is Qt's "nothing selected" in a combo box; GetTriggerNo turns it into an empty
    // string.
    EXPECT_EQ(form->elcboTriggerNo->currentIndex(), -1);
    EXPECT_TRUE(form->GetTriggerNo().isEmpty());

    {
        // The hook stands in for the telephone number editor until this block closes. It receives
        // the number by reference, writes the new one into it and returns true to have it taken
        // over.
        orvotest::ScopedHook edit(TfmEditTriggerNo::EditTelephoneNumber, [](QString& Number, int Digits, const QString& Country) {
            // The clear button was clicked just before, so the editor starts from an empty number.
            EXPECT_TRUE(Number.isEmpty());
            // The 11 digits include the country code: 27 and the nine digits after it.
            EXPECT_EQ(Digits, 11);
            EXPECT_EQ(Country, QStringLiteral("27"));
            Number = QStringLiteral("27444444444");
            return true;
        });
        form->sbtnEdit->click();
    }
    EXPECT_EQ(form->GetTriggerNo(), QStringLiteral("27444444444"));
}

TEST(InputMemo, ShowInMemoKeepsTheDefaultCaptionWhenEmptyAndWrapFollowsTheBox)
{
    uitest::ModalResponder modal;
    // These checks run while ShowInMemo has the dialog open, so they have to be queued before that
    // call.
    modal.ExpectDialog<TfmInputMemo>([](TfmInputMemo& d) {
        EXPECT_EQ(d.GetMemoCaption(), QStringLiteral("Input Memo"));
        EXPECT_EQ(d.GetMemoTitle(), QStringLiteral("Reasons"));
        // The text is passed as "one\ntwo" and comes back as two lines, split at the line feed.
        EXPECT_EQ(d.GetMemoTextLines(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
        EXPECT_TRUE(d.GetMemoReadOnly());
        EXPECT_FALSE(d.chkWrapText->isChecked());
        // A click is used so that the box changes as it does for a user; the wrap mode of the memo
        // has to follow it.
        d.chkWrapText->click();
        EXPECT_EQ(d.Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        d.btnOK->click();
    });
    TfmInputMemo::ShowInMemo(QString(), QStringLiteral("Reasons"), QStringLiteral("one\ntwo"), true);
}

TEST(SmallDialogLayouts, ControlsKeepTheirNamesCaptionsHintsAndWindow)
{
    std::unique_ptr<TfmDatePrompt> date(TfmBasic::Create<TfmDatePrompt>());
    std::unique_ptr<TfmEditTriggerNo> trigger(TfmBasic::Create<TfmEditTriggerNo>());
    std::unique_ptr<TfmInputMemo> memo(TfmBasic::Create<TfmInputMemo>());
    std::unique_ptr<TfmStatusMult> status(TfmBasic::Create<TfmStatusMult>());
    // An empty Name, Caption or Hint is an expectation too: the control must have none. Control is
    // a QObject because the table also holds actions beside the widgets.
    const struct {
        QWidget* Window;
        QObject* Control;
        const char* Name;
        const char* Caption;
        const char* Hint;
    } controls[] = {
        {date.get(), date->lblPrompt, "", "Please select date:", ""},
        {date.get(), date->dtpDate, "dtpDate", "", ""},
        {date.get(), date->actSelect, "actSelect", "&Select", ""},
        {date.get(), date->actCancel, "actCancel", "&Cancel", ""},
        {trigger.get(), trigger->lblTriggerNo, "", "Trigger No:", ""},
        {trigger.get(), trigger->elcboTriggerNo, "elcboTriggerNo", "", ""},
        {trigger.get(), trigger->sbtnEdit, "", "...", "Edit"},
        {trigger.get(), trigger->sbtnClear, "", "X", "Clear"},
        {trigger.get(), trigger->btnOK, "", "OK", ""},
        {trigger.get(), trigger->bbtCancel, "", "Cancel", ""},
        {memo.get(), memo->lblInstructions, "", "Instructions", ""},
        {memo.get(), memo->Memo, "Memo", "", ""},
        {memo.get(), memo->chkWrapText, "", "Wrap", ""},
        {memo.get(), memo->btnOK, "", "OK", ""},
        {memo.get(), memo->bbtCancel, "", "Cancel", ""},
        {status.get(), status->Frame, "", "", ""},
        {status.get(), status->btnCancel, "", "Cancel", ""},
    };
    for (const auto& c : controls) {
        // All rows fail on the same source lines, so this text tells which window and control was
        // meant.
        const std::string what = c.Window->objectName().toStdString() + " " + c.Caption + c.Name;
        // A missing control ends the test here, before the next checks use the pointer.
        ASSERT_NE(c.Control, nullptr) << what;
        EXPECT_EQ(c.Control->objectName(), QLatin1String(c.Name)) << what;
        EXPECT_EQ(CaptionOf(c.Control), QLatin1String(c.Caption)) << what;
        EXPECT_EQ(HintOf(c.Control), QLatin1String(c.Hint)) << what;
        // findChildren goes through all levels below the window, so a control inside a panel
        // counts as well.
        EXPECT_TRUE(c.Window->findChildren<QObject*>().contains(c.Control)) << what << ": owned by its window";
    }

    // The buddy is the control that gets the focus when the label's shortcut is used.
    EXPECT_EQ(date->lblPrompt->buddy(), date->dtpDate);
    EXPECT_EQ(date->dtpDate->displayFormat(), QStringLiteral("yyyy/MM/dd"));
    EXPECT_TRUE(date->dtpDate->calendarPopup());
    EXPECT_EQ(date->dtpDate->minimumDate(), QDate(1901, 1, 1));
    EXPECT_EQ(date->dtpDate->maximumDate(), QDate(4637, 11, 25));
    EXPECT_EQ(trigger->lblTriggerNo->buddy(), trigger->elcboTriggerNo);
    EXPECT_FALSE(trigger->elcboTriggerNo->isEditable());
    EXPECT_TRUE(trigger->btnOK->isDefault());
    EXPECT_FALSE(trigger->bbtCancel->isDefault());
    EXPECT_TRUE(memo->lblInstructions->wordWrap());
    // The memo starts without wrapping, which matches the unticked box that the InputMemo test
    // finds.
    EXPECT_EQ(memo->Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(memo->btnOK->isDefault());
    // With SetMinimumSize the layout keeps the window from being made smaller than its contents
    // need.
    EXPECT_EQ(memo->layout()->sizeConstraint(), QLayout::SetMinimumSize);
    EXPECT_EQ(status->btnCancel->parentWidget(), status->pnlBottom);
    // Without a constraint the layout leaves the window's size alone, and SetBottomVisible changes
    // this window's height.
    EXPECT_EQ(status->layout()->sizeConstraint(), QLayout::SetNoConstraint);
}

TEST(SmallDialogLayouts, TabGoesTopToBottomAndLeftToRight)
{
    std::unique_ptr<TfmEditTriggerNo> trigger(TfmBasic::Create<TfmEditTriggerNo>());
    std::unique_ptr<TfmInputMemo> memo(TfmBasic::Create<TfmInputMemo>());
    // Each list is both the set of controls to look at and the order in which Tab has to reach
    // them.
    const QList<QWidget*> orders[] = {
        {trigger->elcboTriggerNo, trigger->sbtnEdit, trigger->sbtnClear, trigger->btnOK, trigger->bbtCancel},
        {memo->Memo, memo->chkWrapText, memo->btnOK, memo->bbtCancel},
    };
    for (const QList<QWidget*>& order : orders)
        EXPECT_EQ(TabOrderOf(order), order) << order.front()->window()->objectName().toStdString();
}

} // namespace

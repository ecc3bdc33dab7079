// Small dialogs and message frames: message list, status window, date
// prompt, trigger number, input memo.
#include "shell/dialogs/fm_DatePrompt.h"
#include "shell/dialogs/fm_EditTriggerNo.h"
#include "shell/dialogs/fm_InputMemo.h"
#include "shell/dialogs/fm_StatusMult.h"
#include "shell/frames/fr_MessageList.h"
#include "testing/ui/ModalResponder.h"
#include "shell/base/un_SecureAction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

TEST(MessageList, AddsOnceIgnoringCaseAndRemovesEveryEqualLine)
{
    TfrMessageList frame;
    frame.AddMessage(QStringLiteral("No SIM selected"));
    frame.AddMessage(QStringLiteral("No SIM selected"));
    frame.AddMessage(QStringLiteral("no sim SELECTED"));
    EXPECT_EQ(frame.Count(), 1);
    EXPECT_EQ(frame.memoMessages->toPlainText(), QStringLiteral("No SIM selected"));
    frame.RemoveMessage(QStringLiteral("NO SIM SELECTED"));
    EXPECT_EQ(frame.Count(), 0);
    EXPECT_TRUE(frame.memoMessages->toPlainText().isEmpty());
}

TEST(MessageList, AChainOfConditionsLeavesTheTrueOnes)
{
    TfrMessageList frame;
    frame.AddMessage(QStringLiteral("second"));
    frame.ShowOrHideMessage(QStringLiteral("first"), true)(QStringLiteral("second"), false)(QStringLiteral("third"), true)(
        QStringLiteral("fourth"), false);
    EXPECT_EQ(frame.Messages(), (QStringList{QStringLiteral("first"), QStringLiteral("third")}));
}

TEST(StatusWindow, HidingTheBottomShrinksOnceAndShowingRestoresTheHeight)
{
    QPointer<TfmStatusMult> form = TfmBasic::Create<TfmStatusMult>();
    const int height = form->height();
    EXPECT_TRUE(form->GetBottomVisible());
    EXPECT_EQ(form->GetCaption1(), QStringLiteral("Progress..."));
    form->SetBottomVisible(false);
    const int shrunk = form->height();
    EXPECT_LT(shrunk, height);
    EXPECT_TRUE(form->GetCaption2().isEmpty());
    form->SetBottomVisible(false);
    EXPECT_EQ(form->height(), shrunk);
    form->SetBottomVisible(true);
    EXPECT_EQ(form->height(), height);

    form->SetProgressBar1Max(10);
    form->SetProgressBar2Max(10);
    form->SetProgressBar1Pos(3);
    form->SetProgressBar2Pos(7);
    EXPECT_EQ(form->Frame->pb1->value(), 3);
    EXPECT_EQ(form->Frame->pb2->value(), 7);

    int cancels = 0;
    form->OnCancelEvent = [&](QObject* Sender) { cancels += Sender == form ? 1 : 100; };
    form->btnCancel->click();
    EXPECT_EQ(cancels, 1);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "closing frees the window";
}

TEST(DatePrompt, ReturnsTheDateWithoutTime)
{
    std::unique_ptr<TfmDatePrompt> form(TfmBasic::Create<TfmDatePrompt>());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Select Date:"));
    form->dtpDate->setDateTime(QDateTime(QDate(2024, 2, 29), QTime(13, 5)));
    EXPECT_EQ(rtl::ToQDateTime(form->GetDate()), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmDatePrompt>([](TfmDatePrompt& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Run date"));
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

TEST(EditTriggerNo, UnknownNumberIsAddedAndSelectedEmptySelectsNothing)
{
    std::unique_ptr<TfmEditTriggerNo> form(TfmBasic::Create<TfmEditTriggerNo>());
    form->SetTriggerNoList({QStringLiteral("0111111111"), QStringLiteral("0222222222")});
    form->SetTriggerNo(QStringLiteral("0222222222"));
    EXPECT_EQ(form->elcboTriggerNo->currentIndex(), 1);
    form->SetTriggerNo(QStringLiteral("27333333333"));
    EXPECT_EQ(form->elcboTriggerNo->count(), 3);
    EXPECT_EQ(form->elcboTriggerNo->currentIndex(), 2);
    EXPECT_EQ(form->GetTriggerNo(), QStringLiteral("27333333333"));
    form->sbtnClear->click();
    EXPECT_EQ(form->elcboTriggerNo->currentIndex(), -1);
    EXPECT_TRUE(form->GetTriggerNo().isEmpty());

    TfmEditTriggerNo::EditTelephoneNumber = [](QString& Number, int Digits, const QString& Country) {
        EXPECT_TRUE(Number.isEmpty());
        EXPECT_EQ(Digits, 11);
        EXPECT_EQ(Country, QStringLiteral("27"));
        Number = QStringLiteral("27444444444");
        return true;
    };
    form->sbtnEdit->click();
    TfmEditTriggerNo::EditTelephoneNumber = nullptr;
    EXPECT_EQ(form->GetTriggerNo(), QStringLiteral("27444444444"));
}

TEST(InputMemo, ShowInMemoKeepsTheDefaultCaptionWhenEmptyAndWrapFollowsTheBox)
{
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmInputMemo>([](TfmInputMemo& d) {
        EXPECT_EQ(d.GetMemoCaption(), QStringLiteral("Input Memo"));
        EXPECT_EQ(d.GetMemoTitle(), QStringLiteral("Reasons"));
        EXPECT_EQ(d.GetMemoTextLines(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
        EXPECT_TRUE(d.GetMemoReadOnly());
        EXPECT_FALSE(d.chkWrapText->isChecked());
        d.chkWrapText->click();
        EXPECT_EQ(d.Memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        d.btnOK->click();
    });
    TfmInputMemo::ShowInMemo(QString(), QStringLiteral("Reasons"), QStringLiteral("one\ntwo"), true);
}

} // namespace

// A box that no test answers fails its test within the listener's limit,
// with what the box says, and is closed so that the test goes on.
#include "platform/ui/ui_Modal.h"
#include "testing/ScopedHook.h"
#include "testing/StateListener.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using ui::ModalResult;
using ui::MsgDlgType;

namespace {

class UnansweredBoxTest : public ::testing::Test {
protected:
    // Short, so that the case costs little; the run's own limit is seconds.
    orvotest::ScopedHook<int> FLimit{orvotest::UnansweredBoxLimitMs(), 300};
};

TEST_F(UnansweredBoxTest, AMessageNoTestAnswersFailsItsTestWithItsTitleAndText)
{
    ASSERT_EQ(ui::CurrentResponder(), nullptr);
    ModalResult answer = ModalResult::mrNone;
    EXPECT_NONFATAL_FAILURE(answer = ui::MessageDlg("Delete the three lines?", MsgDlgType::mtConfirmation, ui::mbYesNo),
                            "A box no test answers stayed up 300 ms: QMessageBox \"\", title \"Confirm\", text \"Delete "
                            "the three lines?\"");
    // Closed unanswered: cancelled, never the answer that goes on.
    EXPECT_EQ(answer, ModalResult::mrCancel);
}

TEST_F(UnansweredBoxTest, ADialogNoTestAnswersFailsItsTestWithWhatItShows)
{
    QDialog dialog;
    dialog.setObjectName("dlgMoveLines");
    dialog.setWindowTitle("Move Lines");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("Move 3 lines to the new account?"));
    ModalResult result = ModalResult::mrNone;
    EXPECT_NONFATAL_FAILURE(result = ui::ShowModal(dialog),
                            "QDialog \"dlgMoveLines\", title \"Move Lines\", text \"Move 3 lines to the new account?\"");
    EXPECT_EQ(result, ModalResult::mrCancel);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace

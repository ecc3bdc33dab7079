// The test listener: a hook a test leaves changed is named and put back; a
// box that no test answers fails its test within the limit, with what the box
// says, and is closed so that the test goes on.
#include "platform/ui/ui_Modal.h"
#include "testing/ScopedHook.h"
#include "testing/StateListener.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

// Hooks of this test alone, watched as the listener watches the program's.
std::function<int(int)> GRateHook;
void (*GPlainHook)() = nullptr;
QString GRootSetting;
void PlainTarget() {}

TEST(KeptProcessState, NamesWhatATestLeftChangedAndPutsItBack)
{
    orvotest::WatchHook("test GRateHook", GRateHook);
    orvotest::WatchHook("test GPlainHook", GPlainHook);
    orvotest::WatchHook("test GRootSetting", GRootSetting);
    std::vector<std::vector<std::string>> changes;
    {
        orvotest::KeptProcessState kept;
        EXPECT_TRUE(kept.Changes().empty());
        GRateHook = [](int x) { return x * 2; };
        GPlainHook = PlainTarget;
        GRootSetting = QStringLiteral("/tmp/elsewhere");
        changes = kept.Changes();
    }
    ASSERT_EQ(changes.size(), 3u);
    const std::string names = changes[0][0] + "|" + changes[1][0] + "|" + changes[2][0];
    EXPECT_EQ(names, "test GRateHook|test GPlainHook|test GRootSetting");
    EXPECT_EQ(changes[0][1], "none");
    EXPECT_NE(changes[0][2], "none");
    EXPECT_EQ(changes[2][2], "/tmp/elsewhere");
    // Put back at the end of the scope, as the listener does after a test.
    EXPECT_FALSE(GRateHook);
    EXPECT_EQ(GPlainHook, nullptr);
    EXPECT_TRUE(GRootSetting.isEmpty());
}

TEST(KeptProcessState, AWindowLeftOpenIsNamed)
{
    orvotest::KeptProcessState kept;
    QDialog left;
    left.setWindowTitle("Left Behind");
    left.show();
    bool named = false;
    for (const auto& c : kept.Changes())
        named = named || (c[0] == "the open windows" && c[2].find("QDialog \"Left Behind\"") != std::string::npos);
    EXPECT_TRUE(named);
}

} // namespace

// Windows laid out larger than their room scroll inside it; smaller ones open
// at least at the size their layout needs and no larger than the room.
#include "shell/base/un_FitToScreen.h"
#include "shell/base/fm_Basic.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A window whose content needs Width x Height at least.
struct LaidOutWindow {
    LaidOutWindow(int Width, int Height)
    {
        auto* layout = new QVBoxLayout(&Window);
        Edit = new QLineEdit(&Window);
        Edit->setMinimumSize(Width, Height);
        layout->addWidget(Edit);
    }
    QWidget Window;
    QLineEdit* Edit = nullptr;
};

TEST(FitToScreen, ContentLargerThanTheRoomScrollsInAWindowNoLargerThanTheRoom)
{
    const struct {
        const char* Case;
        int Width, Height;
        bool Scrolls;
    } cases[] = {{"wider", 1009, 100, true}, {"taller", 100, 900, true}, {"both", 1200, 900, true}, {"fits", 600, 400, false}};
    const QSize room(1024, 700);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        LaidOutWindow w(c.Width, c.Height);
        w.Window.show();
        EXPECT_EQ(FitWindowIntoRoom(w.Window, room - QSize(24, 0)), c.Scrolls);
        auto* area = w.Window.findChild<QScrollArea*>(QStringLiteral("scrollContent"));
        EXPECT_EQ(area != nullptr, c.Scrolls);
        if (!c.Scrolls) {
            EXPECT_EQ(w.Edit->parentWidget(), &w.Window);
            continue;
        }
        EXPECT_EQ(w.Edit->parentWidget(), area->widget()) << "the controls moved, not copied";
        EXPECT_TRUE(w.Edit->isVisible());
        EXPECT_LE(w.Window.width(), 1000);
        EXPECT_LE(w.Window.height(), 700);
        EXPECT_FALSE(FitWindowIntoRoom(w.Window, QSize(200, 200))) << "once per window";
        EXPECT_EQ(w.Window.findChildren<QScrollArea*>().size(), 1);
    }
}

TEST(FitToScreen, AWindowWithoutLayoutOrRoomIsLeftAlone)
{
    QWidget bare;
    EXPECT_FALSE(FitWindowIntoRoom(bare, QSize(10, 10)));
    LaidOutWindow w(500, 500);
    EXPECT_FALSE(FitWindowIntoRoom(w.Window, QSize()));
}

TEST(FitToScreen, AWindowSizedInCodeTakesWhatItsLayoutNeedsWithinTheRoom)
{
    const struct {
        const char* Case;
        QSize Set, Need, Expected;
    } cases[] = {
        {"smaller than its fields", {640, 300}, {600, 700}, {640, 700}},
        {"narrower", {300, 500}, {600, 400}, {600, 500}},
        {"taller than the room", {500, 1039}, {400, 600}, {500, 950}},
        {"as it is", {700, 800}, {600, 700}, {700, 800}},
    };
    const QSize room(1600, 950);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        LaidOutWindow w(c.Need.width(), c.Need.height());
        w.Window.layout()->setContentsMargins(0, 0, 0, 0);
        // A minimum below the layout's keeps the layout from growing the window.
        w.Window.setMinimumSize(300, 300);
        w.Window.resize(c.Set);
        EXPECT_FALSE(FitWindowIntoRoom(w.Window, room));
        EXPECT_EQ(w.Window.size(), c.Expected);
        EXPECT_EQ(w.Window.findChild<QScrollArea*>(), nullptr);
    }
}

TEST(FitToScreen, ABaseWindowShownOnItsOwnOpensAtItsLayoutsSize)
{
    auto* form = new TfmBasic;
    auto* layout = new QVBoxLayout(form);
    auto* edit = new QLineEdit(form);
    edit->setMinimumSize(420, 380);
    layout->addWidget(edit);
    form->setMinimumSize(200, 150);
    form->resize(640, 300);
    form->show();
    EXPECT_GE(form->height(), layout->totalMinimumSize().height());
    EXPECT_EQ(form->width(), 640);
    EXPECT_GE(edit->height(), 380);
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    form->hide();
    delete form;
}

TEST(FitToScreen, AMainWindowFillsTheAvailableAreaOfItsScreen)
{
    QWidget main;
    main.resize(1066, 666);
    FillScreen(main);
    EXPECT_EQ(main.geometry(), main.screen()->availableGeometry());
}

} // namespace

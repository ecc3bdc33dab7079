// Windows laid out larger than their room scroll inside it; smaller ones are
// left as they are.
#include "shell/base/un_FitToScreen.h"

#include <QLabel>
#include <QLineEdit>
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

} // namespace

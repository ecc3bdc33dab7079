// Windows laid out larger than their room scroll inside it; smaller ones open
// at least at the size their layout needs and no larger than the room.
#include "shell/base/un_FitToScreen.h"
#include "shell/base/fm_Basic.h"
#include "platform/ui/ui_WindowFrame.h"
#include "core/functions/un_functions.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"

#include <QFontMetrics>
#include <QInputDialog>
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
        // The room less the title bar and borders a window manager adds.
        {"taller than the room", {500, 1039}, {400, 600}, {500, 1039}},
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
        const QSize frame = ui::WindowFrameAllowance(w.Window);
        EXPECT_EQ(w.Window.size(), c.Expected.boundedTo(room - frame));
        EXPECT_LE(w.Window.height() + frame.height(), room.height());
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

TEST(FitToScreen, AFramedWindowLeavesRoomForAWindowManagersTitleBarAndShowsItsTitleWhole)
{
    // Before a window manager frames it, a window reckons with a title bar as
    // high as two lines of bold text (the frame measured under one: 39 px).
    LaidOutWindow w(100, 100);
    EXPECT_GE(ui::WindowFrameAllowance(w.Window).height(), 2 * QFontMetrics(w.Window.font()).height());
    // A small dialog with a long title is as wide as the title and the title
    // bar's buttons on either side.
    w.Window.setWindowTitle(QStringLiteral("Add Contract Renewal"));
    w.Window.resize(270, 172);
    EXPECT_FALSE(FitWindowIntoRoom(w.Window, QSize(1280, 1000)));
    QFont bold = w.Window.font();
    bold.setBold(true);
    const int bar = 2 * QFontMetrics(bold).height();
    EXPECT_GE(w.Window.width(), QFontMetrics(bold).horizontalAdvance(w.Window.windowTitle()) + 6 * bar);
    EXPECT_EQ(w.Window.width(), ui::TitleBarWidthNeed(w.Window));
    // No room for the title: the window still fits its room.
    LaidOutWindow narrow(100, 100);
    narrow.Window.setWindowTitle(QStringLiteral("Add Contract Renewal"));
    EXPECT_FALSE(FitWindowIntoRoom(narrow.Window, QSize(300, 400)));
    EXPECT_LE(narrow.Window.width(), 300);
}

TEST(FitToScreen, ATextPromptIsWideEnoughForItsTitle)
{
    uitest::ModalResponder modal;
    int width = 0, need = 0;
    modal.ExpectDialog<QInputDialog>([&](QInputDialog& d) {
        width = d.width();
        need = ui::TitleBarWidthNeed(d);
        uitest::Press(d, QStringLiteral("Cancel"));
    });
    QString text;
    EXPECT_FALSE(fn::InputQueryMaxLen(QStringLiteral("Group Permission"), QStringLiteral("Description"), 255, text));
    EXPECT_GT(need, 0);
    EXPECT_GE(width, need);
}

TEST(FitToScreen, AMainWindowFillsTheAvailableAreaOfItsScreen)
{
    QWidget main;
    main.resize(1066, 666);
    FillScreen(main);
    EXPECT_EQ(main.geometry(), main.screen()->availableGeometry());
}

} // namespace

#include "ui_WindowFrame.h"

#include <QFontMetrics>
#include <QSize>
#include <QWidget>

namespace ui {
namespace {

constexpr int FrameBorder = 4;
constexpr int TitleButtonsPerSide = 3;

QFontMetrics TitleMetrics(const QWidget& Window)
{
    QFont font = Window.font();
    font.setBold(true);
    return QFontMetrics(font);
}

// Title bars are about twice as high as a line of their text; a button is square.
int TitleBarHeight(const QWidget& Window) { return 2 * TitleMetrics(Window).height(); }

} // namespace

QSize WindowFrameAllowance(const QWidget& Window)
{
    if (Window.isWindow()) {
        const QSize drawn = Window.frameGeometry().size() - Window.size();
        if (drawn.width() > 0 && drawn.height() > 0)
            return drawn;
    }
    return {2 * FrameBorder, TitleBarHeight(Window) + 2 * FrameBorder};
}

int TitleBarWidthNeed(const QWidget& Window)
{
    const QString title = Window.windowTitle();
    if (title.isEmpty())
        return 0;
    return TitleMetrics(Window).horizontalAdvance(title) + 2 * TitleButtonsPerSide * TitleBarHeight(Window) + 2 * FrameBorder;
}

} // namespace ui

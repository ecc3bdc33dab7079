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

// Title bars are about twice as high as a line of their text, with a border's
// padding above and below; a button is square.
int TitleBarHeight(const QWidget& Window) { return 2 * TitleMetrics(Window).height() + 2 * FrameBorder; }

} // namespace

QSize WindowFrameAllowance(const QWidget& Window)
{
    const QSize estimate(2 * FrameBorder, TitleBarHeight(Window) + 2 * FrameBorder);
    // A frame the platform reports before a window manager framed the window
    // may be a thin one of its own: never count on less than a title bar.
    if (Window.isWindow())
        return (Window.frameGeometry().size() - Window.size()).expandedTo(estimate);
    return estimate;
}

int TitleBarWidthNeed(const QWidget& Window)
{
    const QString title = Window.windowTitle();
    if (title.isEmpty())
        return 0;
    return TitleMetrics(Window).horizontalAdvance(title) + 2 * TitleButtonsPerSide * TitleBarHeight(Window) + 2 * FrameBorder;
}

} // namespace ui

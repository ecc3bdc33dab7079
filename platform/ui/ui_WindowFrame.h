#pragma once
// What a window manager adds around a top-level window, and what its title bar
// needs. The frame a window manager draws is known only once the window is on
// screen (and not at all without one), so until then it is reckoned from the
// font titles are drawn in: a window sized to its screen must leave room for it.
class QSize;
class QWidget;

namespace ui {

// The frame of Window once the window manager has drawn one; before that, and
// without a window manager, the room a title bar and borders take.
QSize WindowFrameAllowance(const QWidget& Window);
// The least width at which a title bar shows Window's whole title: the title
// in bold, clear of three buttons on either side (a centred title keeps away
// from both). 0 for a window without a title.
int TitleBarWidthNeed(const QWidget& Window);

} // namespace ui

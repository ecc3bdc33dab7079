#pragma once
// Windows laid out larger than the room they open in: their content moves
// into a scroll area, and the window is made no larger than the room. Others
// open at least at the size their layout needs, as wide as their grids'
// column titles need, and within the room.
class QSize;
class QWidget;

// Once per window: when the laid-out minimum of Window's content is wider or
// taller than Room, the content scrolls inside the window and the window
// shrinks to fit Room; else the window is resized to no less than that
// minimum and no more than Room. True when it now scrolls.
bool FitWindowIntoRoom(QWidget& Window, const QSize& Room);
// The room of a top-level window: the available area of its screen.
bool FitWindowToScreen(QWidget& Window);
// A main window takes the available area of its screen before it is shown
// maximised: a desktop without a window manager ignores maximising.
void FillScreen(QWidget& Window);

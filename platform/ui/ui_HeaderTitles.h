#pragma once
// Column titles that a header shows whole.
class QHeaderView;
class QWidget;

namespace ui {

// Keeps each section of the header at least as wide as its title needs as
// the header paints it (bold, as for a selected row, with its margins and
// sort arrow), whatever width a window, the default section size or a reset
// of the data gives it; a width the user drags stays his. For the grids and
// trees, whose windows set their widths and titles in either order. A
// second call on the same header fits it again.
void KeepTitlesWhole(QHeaderView& header);
// The same for every horizontal header inside the widget.
void KeepTitlesWholeIn(QWidget& widget);

} // namespace ui

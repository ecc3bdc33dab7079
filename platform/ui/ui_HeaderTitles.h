#pragma once
// Column titles and values that a grid shows whole.
class QHeaderView;
class QWidget;

namespace ui {

// Keeps each section of the header at least as wide as its title needs as
// the header paints it (bold, as for a selected row, with its margins and
// sort arrow), whatever width a window, the default section size or a reset
// of the data gives it, and widens it to its view's values up to
// ValueWidthLimit; a value wider than that is elided, its whole text the
// cell's tip. A width the user drags stays his. For the grids and trees,
// whose windows set their widths and titles in either order. A second call
// on the same header fits it again.
void KeepTitlesWhole(QHeaderView& header);
// The same for every horizontal header inside the widget.
void KeepTitlesWholeIn(QWidget& widget);

// The widest a column grows for its values in a view of that font.
int ValueWidthLimit(const QWidget& view);

// A header whose widths a proportional sizing to its grid's width gives:
// its titles are kept whole, its values left to that sizing.
void SetProportionalColumns(QHeaderView& header, bool proportional);

} // namespace ui

#pragma once
// Small pieces shared by the tree, the grid-tree and the data grid.
#include <QString>
#include <QStringList>
#include <Qt>

class QPainter;
class QStyleOptionViewItem;

namespace ui {

// Check box of a tree item or grid row: a plain two-state box or one that
// also takes the grayed (partial) state.
enum class CheckBoxType { Normal, ThreeState };

// Lines joined the way the clipboard exports want them: every line,
// the last one included, ends with CR LF.
QString JoinLinesCrLf(const QStringList& lines);
void CopyLinesToClipboard(const QStringList& lines);

// A header caption as shown: "<br>" / "<br />" tags become line breaks,
// other markup is dropped.
QString HeaderCaptionForDisplay(const QString& caption);

// The state a parent takes from its children: grayed when any child is
// grayed or both checked and unchecked ones are present, else checked when no
// child is unchecked (so a childless item is checked), else unchecked.
Qt::CheckState ParentCheckState(int unchecked, int checked, int grayed);

// Default compare of two cell texts: as numbers when both are numbers, else
// case-insensitive. Negative, 0 or positive.
int CompareItemTexts(const QString& a, const QString& b);

// Thin cell borders for trees and grids that show horizontal or vertical lines.
void PaintCellLines(QPainter* painter, const QStyleOptionViewItem& option, bool horizontal, bool vertical);

} // namespace ui

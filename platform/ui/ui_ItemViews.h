#pragma once
// Small pieces shared by the tree, the grid-tree and the data grid.
#include <QString>
#include <QStyledItemDelegate>
#include <QStringList>
#include <Qt>

class QComboBox;
class QPainter;
class QStyleOptionViewItem;

namespace ui {

// Check box of a tree item or grid row: a plain two-state box or one that
// also takes the grayed (partial) state, or a radio button: a user tick on
// one clears the radio buttons among its siblings (one choice per parent).
enum class CheckBoxType { Normal, ThreeState, RadioButton };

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

// Walks from `item` up to the root giving each its children's parent state; a
// grayed item becomes three-state, others normal. For tree items and grid rows.
template <class Item>
void UpdateParentCheckStatesOf(Item* item)
{
    for (; item; item = item->Parent()) {
        int counts[3] = {0, 0, 0};
        for (int i = 0; i < item->ChildCount(); ++i)
            if (Item* c = item->Child(i))
                ++counts[c->CheckBoxState() == Qt::Checked ? 1 : c->CheckBoxState() == Qt::PartiallyChecked ? 2 : 0];
        const Qt::CheckState s = ParentCheckState(counts[0], counts[1], counts[2]);
        if (s != item->CheckBoxState()) {
            item->SetCheckBoxType(s == Qt::PartiallyChecked ? CheckBoxType::ThreeState : CheckBoxType::Normal);
            item->SetCheckBoxState(s);
        }
    }
}

// Default compare of two cell texts: as numbers when both are numbers, else
// case-insensitive. Negative, 0 or positive.
int CompareItemTexts(const QString& a, const QString& b);

// Item texts that begin with "<html>" (any case) are drawn as rich text by
// trees and grids whose item or row is marked as HTML.
bool IsHtmlText(const QString& text);

// Draws an item like QStyledItemDelegate does (the option already filled by
// initStyleOption), with a radio indicator in place of the check box and/or
// the text laid out as rich text.
void PaintSpecialItem(QPainter* painter, const QStyleOptionViewItem& option, bool radio, bool html);

// Paints an item as QStyledItemDelegate does, its option filled by
// initStyleOption: a cell of one line of plain text (no check box, icon,
// editor or focus frame, no wrapping of a text too wide, in a style without
// style sheet) is laid out once and drawn straight; anything else goes
// through the style. A grid's
// screen is mostly such cells, and the style lays each one out four times.
void PaintViewItem(QPainter* painter, const QStyleOptionViewItem& filled);

// QStyledItemDelegate painting through PaintViewItem; subclasses change the
// option in initStyleOption as they would for QStyledItemDelegate.
class TextCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Thin cell borders for trees and grids that show horizontal or vertical lines.
void PaintCellLines(QPainter* painter, const QStyleOptionViewItem& option, bool horizontal, bool vertical);

// Puts Text at the top of a combo box's drop-down history (moved there when it
// is already in it, compared exactly), keeps at most Max entries and selects
// the top one; no change signals are sent.
void PushComboHistory(QComboBox& Box, const QString& Text, int Max);

} // namespace ui

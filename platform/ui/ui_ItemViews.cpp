/*
 * Draws item-view cells and handles the texts around them: header captions, sorting, clipboard
 * lines, parent check states and combo box history. A delegate's paint copies its option, lets
 * initStyleOption fill it from the model, then passes it to PaintViewItem, which lays out plain
 * cells itself and leaves the rest to the style. PaintSpecialItem serves radio and rich-text cells
 * from an option filled the same way. The functions keep no state between calls, and the painting
 * ones restore the painter's pen, clip and offset where they change them.
 */
#include "ui_ItemViews.h"
#include <QComboBox>
#include <QSignalBlocker>
#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

namespace ui {

QString JoinLinesCrLf(const QStringList& lines)
{
    QString out;
    for (const QString& l : lines) {
        out += l;
        out += QStringLiteral("\r\n");
    }
    return out;
}

void CopyLinesToClipboard(const QStringList& lines)
{
    QApplication::clipboard()->setText(JoinLinesCrLf(lines));
}

QString HeaderCaptionForDisplay(const QString& caption)
{
    if (!caption.contains(QLatin1Char('<')))
        return caption;
    static const QRegularExpression br(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString s = caption;
    // Line breaks go first, because the general tag pattern matches "<br>" too and would delete
    // it. "Net<br/><b>kg</b>" becomes "Net", a line break and "kg".
    s.replace(br, QStringLiteral("\n"));
    s.remove(tag);
    return s;
}

Qt::CheckState ParentCheckState(int unchecked, int checked, int grayed)
{
    // Two unchecked and one checked give the partial state; 0, 3, 0 gives checked and 2, 0, 0
    // unchecked.
    if (grayed > 0 || (unchecked > 0 && checked > 0))
        return Qt::PartiallyChecked;
    return unchecked == 0 ? Qt::Checked : Qt::Unchecked;
}

int CompareItemTexts(const QString& a, const QString& b)
{
    bool okA = false, okB = false;
    const double da = a.toDouble(&okA);
    const double db = b.toDouble(&okB);
    if (okA && okB)
        return da < db ? -1 : (da > db ? 1 : 0);
    return a.compare(b, Qt::CaseInsensitive);
}

bool IsHtmlText(const QString& text)
{
    return text.startsWith(QLatin1String("<html>"), Qt::CaseInsensitive);
}

void PaintSpecialItem(QPainter* painter, const QStyleOptionViewItem& option, bool radio, bool html)
{
    const QWidget* w = option.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    QStyleOptionViewItem o(option);
    QString markup;
    // With its text emptied, the style still draws background, icon and check box; the markup is
    // painted over them below.
    if (html) {
        markup = o.text;
        o.text.clear();
    }
    if (radio && (o.features & QStyleOptionViewItem::HasCheckIndicator)) {
        // The indicator's place must be asked for while the option still has its check feature,
        // and the panel drawn while its rectangle is whole, so that the background reaches under
        // the radio button.
        const QRect check = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &o, w);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, painter, w);
        QStyleOptionButton b;
        b.rect = check;
        b.palette = o.palette;
        b.state = (o.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off) | (o.state & QStyle::State_Enabled);
        style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &b, painter, w);
        // The rest of the item right of the indicator, where the check box would have left it.
        o.features &= ~QStyleOptionViewItem::HasCheckIndicator;
        o.rect.setLeft(check.right() + 1 + style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w));
    }
    style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
    if (!html)
        return;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &o, w);
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(o.font);
    doc.setHtml(markup);
    QAbstractTextDocumentLayout::PaintContext ctx;
    const bool selected = o.state & QStyle::State_Selected;
    // The document takes its default text colour from this palette, so a selected item's text has
    // to be given the highlighted colour here.
    ctx.palette.setColor(QPalette::Text, o.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Centres the text: a 14 pixel document in a 20 pixel cell starts 3 pixels down. One taller
    // than the cell starts at the top and loses its end, not its beginning.
    const qreal top = textRect.top() + std::max<qreal>(0, (textRect.height() - doc.size().height()) / 2);
    painter->save();
    painter->setClipRect(textRect, Qt::IntersectClip);
    painter->translate(textRect.left() + 2, top);
    doc.documentLayout()->draw(painter, ctx);
    painter->restore();
}

void PaintViewItem(QPainter* painter, const QStyleOptionViewItem& o)
{
    const QWidget* w = o.widget;
    QStyle* style = w ? w->style() : QApplication::style();
    const bool plain = !(o.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration)) &&
                       !(o.state & (QStyle::State_HasFocus | QStyle::State_Editing)) && o.icon.isNull() &&
                       o.direction == Qt::LeftToRight && !o.text.contains(QLatin1Char('\n')) &&
                       !o.text.contains(QChar::LineSeparator) && !style->inherits("QStyleSheetStyle");
    if (!plain) {
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        return;
    }
    // The same inset Qt's common style gives an item's text, so cells drawn here line up with
    // those the style draws.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    const QRect textRect = o.rect.adjusted(margin, 0, -margin, 0);
    QTextOption option;
    // Without automatic wrapping the whole text stays on one line, and its natural width tells
    // whether it fits.
    option.setWrapMode(QTextOption::ManualWrap);
    option.setTextDirection(o.direction);
    option.setAlignment(QStyle::visualAlignment(o.direction, o.displayAlignment));
    QTextLayout layout(o.text, o.font);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(textRect.width());
    layout.endLayout();
    const bool tooWide = line.isValid() && line.naturalTextWidth() > textRect.width();
    // Wrapping changes only a text too wide for its line.
    if (tooWide && (o.features & QStyleOptionViewItem::WrapText)) {
        // Nothing has been painted up to here, so the style can still take over the whole cell.
        style->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
        return;
    }
    painter->save();
    painter->setClipRect(o.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, painter, w);
    if (!o.text.isEmpty()) {
        QPalette::ColorGroup cg = o.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        // A selected cell in a window that is not active takes the inactive group's colour, to
        // match its paler highlight.
        if (cg == QPalette::Normal && !(o.state & QStyle::State_Active))
            cg = QPalette::Inactive;
        painter->setPen(o.palette.color(cg, o.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        if (tooWide) {
            // A new text discards the old layout, so the line has to be made again before it is
            // measured or drawn.
            layout.setText(QFontMetrics(o.font).elidedText(o.text, o.textElideMode, textRect.width()));
            layout.beginLayout();
            line = layout.createLine();
            line.setLineWidth(textRect.width());
            layout.endLayout();
        }
        const QSize size(textRect.width(), qCeil(line.height()));
        const QRect placed = QStyle::alignedRect(Qt::LeftToRight, o.displayAlignment & Qt::AlignVertical_Mask, size, textRect);
        layout.draw(painter, QPointF(textRect.x(), placed.top()));
    }
    painter->restore();
}

void TextCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    PaintViewItem(painter, o);
}

void PaintCellLines(QPainter* painter, const QStyleOptionViewItem& option, bool horizontal, bool vertical)
{
    if (!horizontal && !vertical)
        return;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    const QRect r = option.rect;
    // A cell draws its bottom and right edges alone, so the border between two neighbours is one
    // line, not two.
    if (horizontal)
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    if (vertical)
        painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

void PushComboHistory(QComboBox& Box, const QString& Text, int Max)
{
    const QSignalBlocker blocker(&Box);
    Box.setUpdatesEnabled(false);
    // With Max 3 and a, b, c in the list, pushing c finds it at 2 and moves it up: c, a, b.
    // Pushing d then finds nothing (-1), inserts it and drops b from the end. A text already at 0
    // stays where it is.
    const int at = Box.findText(Text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (at != 0) {
        if (at > 0)
            Box.removeItem(at);
        Box.insertItem(0, Text);
    }
    while (Box.count() > Max)
        Box.removeItem(Box.count() - 1);
    Box.setCurrentIndex(0);
    Box.setUpdatesEnabled(true);
}

} // namespace ui

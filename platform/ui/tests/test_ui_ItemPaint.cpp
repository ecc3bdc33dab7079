// A plain text cell drawn straight looks exactly as the style draws it.
#include "platform/ui/ui_ItemViews.h"
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace itempaint {

// One cell look to compare. Name only labels a failure, and Extra is added to the enabled state,
// so an empty Extra means an ordinary unselected cell.
struct Case {
    const char* Name;
    const char* Text;
    int Alignment;
    QStyle::State Extra;
    Qt::TextElideMode Elide;
    bool Bold;
    int Height;
};

// Renders the same option by one of two routes, so that the results can be compared pixel by
// pixel. The option's widget must be set, since the style is taken from it.
QImage Draw(const QStyleOptionViewItem& o, bool straight)
{
    // The callers place the rectangle at (2, 2), so 4 extra pixels leave a margin of 2 on every
    // side: a 160 x 24 cell gives a 164 x 28 image. Painting that spills over the cell edge then
    // counts as a difference.
    QImage img(o.rect.size() + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without the fill two equal drawings could compare as
    // different.
    img.fill(Qt::white);
    QPainter p(&img);
    if (straight)
        ui::PaintViewItem(&p, o);
    else
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, &p, o.widget);
    return img;
}

} // namespace itempaint

TEST(ItemPaint, PlainCellsLookAsTheStyleDrawsThem)
{
    using itempaint::Case;
    const char* longText = "A description far too long for the narrow column it is shown in";
    const Case cases[] = {
        {"plain", "Bravo permission 17", Qt::AlignLeft | Qt::AlignVCenter, {}, Qt::ElideRight, false, 24},
        {"selected", "Bravo permission 17", Qt::AlignLeft | Qt::AlignVCenter, QStyle::State_Selected, Qt::ElideRight, false, 24},
        {"right", "1,234.50", Qt::AlignRight | Qt::AlignVCenter, {}, Qt::ElideRight, false, 24},
        {"centred", "Yes", Qt::AlignHCenter | Qt::AlignVCenter, {}, Qt::ElideRight, false, 24},
        {"top of a tall row", "Top", Qt::AlignLeft | Qt::AlignTop, {}, Qt::ElideRight, false, 41},
        {"bottom of a tall row", "Bottom", Qt::AlignLeft | Qt::AlignBottom, {}, Qt::ElideRight, false, 41},
        {"elided right", longText, Qt::AlignLeft | Qt::AlignVCenter, {}, Qt::ElideRight, false, 24},
        {"elided in the middle", longText, Qt::AlignLeft | Qt::AlignVCenter, {}, Qt::ElideMiddle, false, 24},
        {"elided left, selected", longText, Qt::AlignRight | Qt::AlignVCenter, QStyle::State_Selected, Qt::ElideLeft, false, 24},
        {"bold", "Bold text", Qt::AlignLeft | Qt::AlignVCenter, {}, Qt::ElideRight, true, 23},
        {"empty", "", Qt::AlignLeft | Qt::AlignVCenter, QStyle::State_Selected, Qt::ElideRight, false, 24},
    };
    QTableWidget view;
    view.resize(400, 300);
    // Table views wrap by default: a text that fits is drawn alike either way.
    for (const Case& c : cases)
        for (const bool active : {true, false})
            for (const bool wrap : {false, true}) {
                // The 11 cases run active and inactive, with and without wrapping, which makes 44
                // comparisons; the trace tells which one failed.
                SCOPED_TRACE(std::string(c.Name) + (active ? ", active" : ", inactive") + (wrap ? ", wrapping" : ""));
                QStyleOptionViewItem o;
                o.initFrom(view.viewport());
                o.widget = &view;
                o.rect = QRect(2, 2, 160, c.Height);
                o.state = QStyle::State_Enabled | c.Extra;
                if (active)
                    o.state |= QStyle::State_Active;
                else
                    o.state &= ~QStyle::State_Active;
                o.features = QStyleOptionViewItem::HasDisplay;
                if (wrap)
                    o.features |= QStyleOptionViewItem::WrapText;
                o.text = QString::fromUtf8(c.Text);
                o.displayAlignment = Qt::Alignment(c.Alignment);
                o.textElideMode = c.Elide;
                o.font = view.font();
                // The option holds its own copy of the font, so bold does not carry over to the
                // view or to the next case.
                o.font.setBold(c.Bold);
                // The metrics taken by initFrom belong to the regular font. They have to be
                // rebuilt after the bold setting, or text would be measured and shortened with the
                // wrong widths.
                o.fontMetrics = QFontMetrics(o.font);
                // Gives the option a text colour the view does not have, so drawing with the
                // view's palette instead of the option's would be noticed.
                if (c.Extra == QStyle::State_None && active)
                    o.palette.setColor(QPalette::Text, Qt::darkRed);
                EXPECT_EQ(itempaint::Draw(o, true), itempaint::Draw(o, false));
            }
}

// Anything the straight way does not draw goes through the style: a check box,
// the focus frame, a second line.
TEST(ItemPaint, OtherCellsGoThroughTheStyle)
{
    QTableWidget view;
    QStyleOptionViewItem o;
    o.initFrom(view.viewport());
    o.widget = &view;
    // Taller than the usual 24 pixels to leave room for the second line of text.
    o.rect = QRect(2, 2, 160, 40);
    o.state = QStyle::State_Enabled | QStyle::State_Active;
    o.features = QStyleOptionViewItem::HasDisplay;
    o.font = view.font();
    o.fontMetrics = QFontMetrics(o.font);
    o.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    o.text = QStringLiteral("Two\nlines");
    EXPECT_EQ(itempaint::Draw(o, true), itempaint::Draw(o, false));
    o.text = QStringLiteral("Focused");
    o.state |= QStyle::State_HasFocus;
    EXPECT_EQ(itempaint::Draw(o, true), itempaint::Draw(o, false));
    // The same option is reused, so the focus is taken off before the check box is added; each
    // comparison then tests one special feature at a time.
    o.state &= ~QStyle::State_HasFocus;
    o.features |= QStyleOptionViewItem::HasCheckIndicator;
    // The state only matters together with the HasCheckIndicator feature set above, which tells
    // the style to draw a box.
    o.checkState = Qt::Checked;
    EXPECT_EQ(itempaint::Draw(o, true), itempaint::Draw(o, false));
}

/*
 * Draws a horizontal header that grows a second line on top once bands are set. SetBands stores
 * the bands and has the owning view lay out again if that line comes or goes. sizeHint doubles the
 * height and paintSection splits it in half again, so the two must change together.
 */
#include "ui_GridTreeHeader.h"
#include <QPainter>
#include <QStyleOptionHeader>
#include <algorithm>

namespace ui {

BandedHeaderView::BandedHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // What a tree view gives its own header.
    setSectionsMovable(true);
    setStretchLastSection(true);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void BandedHeaderView::SetBands(const std::vector<HeaderBand>& bands)
{
    // Only going from no bands to some, or back, alters the height; other changes just need a
    // repaint.
    const bool heightChanges = bands.empty() != FBands.empty();
    FBands = bands;
    if (heightChanges) {
        updateGeometry();
        emit geometriesChanged();   // the view makes room for the band line
    }
    viewport()->update();
}

// The first match wins where bands overlap. The pointer leads into FBands and is good only until
// the next SetBands.
const HeaderBand* BandedHeaderView::BandOf(int column) const
{
    for (const HeaderBand& b : FBands)
        if (column >= b.FirstColumn && column <= b.LastColumn)
            return &b;
    return nullptr;
}

QSize BandedHeaderView::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (!FBands.empty())
        s.setHeight(s.height() * 2);
    return s;
}

void BandedHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (FBands.empty()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // A height of 49 gives the band 24 and leaves the section 25.
    const int bandHeight = rect.height() / 2;
    painter->save();
    QHeaderView::paintSection(painter, rect.adjusted(0, bandHeight, 0, 0), logicalIndex);
    painter->restore();

    // Each section draws the whole band clipped to its own part, so the parts
    // meet seamlessly whichever of them is repainted.
    const QRect piece(rect.left(), rect.top(), rect.width(), bandHeight);
    QRect whole = piece;
    const HeaderBand* band = BandOf(logicalIndex);
    if (band) {
        int left = piece.left(), right = piece.right();
        // Hidden columns add nothing, and count() stops a band that reaches past the last column.
        // With sections at 100 and 180, 80 and 60 wide, the band runs from 100 to 239 whichever of
        // them is painted.
        for (int c = band->FirstColumn; c <= band->LastColumn && c < count(); ++c)
            if (!isSectionHidden(c)) {
                const int pos = sectionViewportPosition(c);
                left = std::min(left, pos);
                right = std::max(right, pos + sectionSize(c) - 1);
            }
        whole = QRect(QPoint(left, piece.top()), QPoint(right, piece.bottom()));
    }
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = whole;
    opt.section = logicalIndex;
    opt.position = QStyleOptionHeader::Middle;
    opt.textAlignment = Qt::AlignCenter;
    opt.text = band ? band->Caption : QString();
    opt.state |= QStyle::State_Raised;
    if (isEnabled())
        opt.state |= QStyle::State_Enabled;
    painter->save();
    painter->setClipRect(piece, Qt::IntersectClip);
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
}

} // namespace ui

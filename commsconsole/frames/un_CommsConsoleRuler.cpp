/*
 * Draws a ruler for a text editor and lets the mouse drag the current paragraph's indents. Marker
 * places are not stored: MarkerX derives them from the block format at the text cursor, and
 * painting and hit testing both use it. A left press puts the marker under it in FDragging; moves
 * and the release feed MoveMarker, which writes the indent back into the editor.
 */
#include "un_CommsConsoleRuler.h"
#include "platform/ui/ui_Boundary.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {
constexpr int MarkerHalfWidth = 4;
constexpr int RulerHeight = 22;
} // namespace

TCommsConsoleRuler::TCommsConsoleRuler(QTextEdit* Editor, QWidget* AOwner) : QWidget(AOwner), FEditor(Editor)
{
    setObjectName(QStringLiteral("rulCommsConsole"));
    setFixedHeight(RulerHeight);
    // The cursor may have entered a paragraph with other indents, so the markers are redrawn. The
    // overload is named because QWidget::update has several.
    ui::Connect(FEditor, &QTextEdit::cursorPositionChanged, this, qOverload<>(&QWidget::update));
}

QSize TCommsConsoleRuler::sizeHint() const { return {200, RulerHeight}; }

int TCommsConsoleRuler::TextLeft() const
{
    // The ruler sits flush with the editor: its text starts past the frame and the document margin.
    return FEditor->frameWidth() + int(FEditor->document()->documentMargin());
}

int TCommsConsoleRuler::TextWidth() const
{
    const QTextDocument* doc = FEditor->document();
    // A document without a set text width reports a value that is not positive; the visible width
    // serves then. The document margin is taken off on both sides, and a very narrow editor gives
    // 0.
    const double width = doc->textWidth() > 0 ? doc->textWidth() : FEditor->viewport()->width();
    return qMax(0, int(width - 2 * doc->documentMargin()));
}

int TCommsConsoleRuler::MarkerX(Marker Which) const
{
    const QTextBlockFormat f = FEditor->textCursor().blockFormat();
    switch (Which) {
    case Marker::FirstIndent: return TextLeft() + qRound(f.leftMargin() + f.textIndent());
    case Marker::LeftIndent: return TextLeft() + qRound(f.leftMargin());
    case Marker::RightIndent: return TextLeft() + TextWidth() - qRound(f.rightMargin());
    case Marker::None: break;
    }
    return -1;
}

void TCommsConsoleRuler::MoveMarker(Marker Which, int X)
{
    if (Which == Marker::None)
        return;
    QTextCursor c = FEditor->textCursor();
    QTextBlockFormat f = c.blockFormat();
    // Ruler pixels become text pixels, held inside the text area, so a drag past either end stops
    // at the edge.
    const int x = qBound(0, X - TextLeft(), TextWidth());
    // Taken before the switch changes the left margin, because textIndent is relative to it. With
    // margin 40 and indent 20 the first line is at 60; dragging the left marker to 80 gives margin
    // 80 and indent -20, still 60.
    const double firstLine = f.leftMargin() + f.textIndent();
    switch (Which) {
    case Marker::FirstIndent: f.setTextIndent(PointsToPixels(PixelsToPoints(x)) - f.leftMargin()); break;
    case Marker::LeftIndent:
        f.setLeftMargin(PointsToPixels(PixelsToPoints(x)));
        f.setTextIndent(firstLine - f.leftMargin());
        break;
    case Marker::RightIndent: f.setRightMargin(PointsToPixels(PixelsToPoints(TextWidth() - x))); break;
    case Marker::None: break;
    }
    c.setBlockFormat(f);
    FEditor->setTextCursor(c);
    // Setting the cursor back at the same position need not signal a move, so the repaint is asked
    // for here.
    update();
}

TCommsConsoleRuler::Marker TCommsConsoleRuler::MarkerAt(const QPoint& Position) const
{
    // The first-line marker hangs from the top, the other two stand on the bottom.
    const bool top = Position.y() < height() / 2;
    // Named arrays: a list made inside the condition would be gone before the loop reads it.
    static constexpr Marker fromTop[] = {Marker::FirstIndent, Marker::LeftIndent, Marker::RightIndent};
    static constexpr Marker fromBottom[] = {Marker::LeftIndent, Marker::RightIndent, Marker::FirstIndent};
    // The first match wins, so the array order settles overlaps. With no first-line indent two
    // markers share one X: a press in the top half takes the first-line marker, one in the bottom
    // half the left indent.
    for (Marker m : top ? fromTop : fromBottom)
        if (qAbs(Position.x() - MarkerX(m)) <= MarkerHalfWidth)
            return m;
    return Marker::None;
}

void TCommsConsoleRuler::mousePressEvent(QMouseEvent* Event)
{
    FDragging = Event->button() == Qt::LeftButton ? MarkerAt(Event->position().toPoint()) : Marker::None;
}

void TCommsConsoleRuler::mouseMoveEvent(QMouseEvent* Event)
{
    if (FDragging != Marker::None)
        MoveMarker(FDragging, Event->position().toPoint().x());
}

void TCommsConsoleRuler::mouseReleaseEvent(QMouseEvent* Event)
{
    // The release point is applied before the drag ends, as it may differ from the last move.
    if (FDragging != Marker::None)
        MoveMarker(FDragging, Event->position().toPoint().x());
    FDragging = Marker::None;
}

void TCommsConsoleRuler::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const int left = TextLeft(), width = TextWidth(), mid = height() / 2;
    p.fillRect(QRect(left, mid - 4, width, 8), palette().base());
    p.setPen(palette().text().color());
    // A tick every quarter inch (24 pixels at 96 per inch), a longer one every inch.
    for (int x = 0; x <= width; x += 24)
        p.drawLine(left + x, mid - (x % 96 == 0 ? 4 : 2), left + x, mid + (x % 96 == 0 ? 4 : 2));
    // A positive dy points the tip down, a negative one up. At height 22 the tips reach y 10 and
    // 11, so markers sharing an X meet without overlapping.
    auto triangle = [&p](int x, int y, int dy) {
        const QPoint pts[] = {{x - MarkerHalfWidth, y}, {x + MarkerHalfWidth, y}, {x, y + dy}};
        p.drawPolygon(pts, 3);
    };
    p.setBrush(palette().button());
    triangle(MarkerX(Marker::FirstIndent), 0, mid - 1);
    triangle(MarkerX(Marker::LeftIndent), height() - 1, -(mid - 1));
    triangle(MarkerX(Marker::RightIndent), height() - 1, -(mid - 1));
}

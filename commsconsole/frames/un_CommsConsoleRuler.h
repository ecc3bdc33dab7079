#pragma once
// The ruler above the console's rich-text editor: markers for the current
// paragraph's first-line indent, left indent and right indent. Dragging a
// marker sets that indent in whole points (one point is 4/3 pixels); the
// first line keeps its place when the left indent moves.
#include <QWidget>

class QTextEdit;

class TCommsConsoleRuler : public QWidget {
    Q_OBJECT
public:
    enum class Marker { None, FirstIndent, LeftIndent, RightIndent };

    explicit TCommsConsoleRuler(QTextEdit* Editor, QWidget* AOwner = nullptr);

    // The markers' places in ruler pixels, from the ruler's left edge.
    int MarkerX(Marker Which) const;
    // Moves a marker to X (ruler pixels) and sets the paragraph's indent.
    void MoveMarker(Marker Which, int X);
    Marker MarkerAt(const QPoint& Position) const;

    // Points to pixels and back, as the indents are kept.
    static double PointsToPixels(int Points) { return Points * 4.0 / 3.0; }
    static int PixelsToPoints(double Pixels) { return qRound(Pixels * 3.0 / 4.0); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    // Where the text area begins and how wide it is, in ruler pixels.
    int TextLeft() const;
    int TextWidth() const;
    QTextEdit* FEditor;
    Marker FDragging = Marker::None;
};

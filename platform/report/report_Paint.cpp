#include "report_Paint.h"
#include "report_Fonts.h"
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace report {

QPaintDevice* MeasureDevice() {
    static QImage device = [] {
        QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
        const int dpm = qRound(MeasureDpi / 0.0254);
        img.setDotsPerMeterX(dpm);
        img.setDotsPerMeterY(dpm);
        return img;
    }();
    return &device;
}

QFontMetricsF MeasureMetrics(const FontSpec& font) {
    static auto* made = new FaceCache<QFontMetricsF>;   // outlives the application's last font
    if (const QFontMetricsF* m = made->Find(font)) return *m;
    const QFontMetricsF m(MakeFont(font), MeasureDevice());
    made->Add(font, m);
    return m;
}

double LeftOverhangMm(const FontSpec& font, const QString& text, int at) {
    if (at < 0 || at >= text.size()) return 0;
    return std::max(0.0, -MeasureMetrics(font).leftBearing(text.at(at))) * MmPerMeasurePx;
}

namespace {

QPen MakePen(const DrawCommand& c, double pxPerMm) {
    if (!c.penVisible) return Qt::NoPen;
    QPen pen(c.penColor);
    pen.setWidthF(c.penWidthMm > 0 ? c.penWidthMm * pxPerMm : 0);
    pen.setCosmetic(c.penWidthMm <= 0);
    return pen;
}

QRectF ToPx(const QRectF& r, double k) { return {r.left() * k, r.top() * k, r.width() * k, r.height() * k}; }

void PaintRichText(QPainter& p, const DrawCommand& c, double k) {
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(MeasureDevice());
    doc.setDocumentMargin(0);
    SetRichTextHtml(doc, c.html, c.font);
    doc.setTextWidth(c.rect.width() / MmPerMeasurePx);
    const double s = k * MmPerMeasurePx;   // measure px -> device px
    p.save();
    p.translate(c.rect.left() * k, c.rect.top() * k);
    p.scale(s, s);
    const QRectF clip(0, c.clipTopMm / MmPerMeasurePx, c.rect.width() / MmPerMeasurePx, c.rect.height() / MmPerMeasurePx);
    p.translate(0, -clip.top());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = clip;
    p.setClipRect(clip);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
}

// The face resolved for the measure device, once per face: each text's layout
// would otherwise resolve it again.
QFont MeasureFont(const FontSpec& font) {
    static auto* made = new FaceCache<QFont>;   // outlives the application's last font
    if (const QFont* f = made->Find(font)) return *f;
    const QFont f(MakeFont(font), MeasureDevice());
    made->Add(font, f);
    return f;
}

// Lays a text out in a box BoxWidth measure px wide, as it is measured and
// painted alike: lines stacked as QFontMetricsF::boundingRect stacks them, a
// left-aligned line set in by its first glyph's overhang. Stops below StopAt;
// returns the lines' height.
double LayOut(QTextLayout& layout, const FontSpec& font, double boxWidth, bool wrap, int alignment, double stopAt) {
    const QFontMetricsF fm = MeasureMetrics(font);
    QTextOption opt;
    opt.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::ManualWrap);
    opt.setTabStopDistance(fm.horizontalAdvance(u'x') * 8);
    if (!wrap) opt.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(opt);
    const bool left = !(alignment & (Qt::AlignRight | Qt::AlignHCenter));
    const double leading = fm.leading();
    double height = -leading;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        const double in = left ? LeftOverhangMm(font, layout.text(), line.textStart()) / MmPerMeasurePx : 0;
        line.setLineWidth(wrap ? std::max(0.0, boxWidth - in) : 0x01000000);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(in, height));
        height += line.height();
        if (height >= stopAt) break;
    }
    layout.endLayout();
    return height;
}

QString LayoutText(const QString& text) {
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QChar::LineSeparator);
}

// A text laid out as the layout measured it, on the measure device, and scaled
// onto the device: a device whose own glyph metrics differ would break lines
// elsewhere and run them out of the box the layout gave the text.
void PaintText(QPainter& p, const DrawCommand& c, double k) {
    QTextLayout layout(LayoutText(c.text), MeasureFont(c.font));
    const QSizeF box(c.rect.width() / MmPerMeasurePx, c.rect.height() / MmPerMeasurePx);
    const bool clip = !(c.alignment & Qt::TextDontClip);
    const double height = LayOut(layout, c.font, box.width(), c.wordWrap, c.alignment, clip ? box.height() : HUGE_VAL);
    double dy = 0;
    if (c.alignment & Qt::AlignBottom) dy = box.height() - height;
    else if (c.alignment & Qt::AlignVCenter) dy = (box.height() - height) / 2;
    const double s = k * MmPerMeasurePx;   // measure px -> device px
    // As drawText does: a clip only for a text that runs out of its box (one
    // per text would weigh on every page of a PDF).
    double right = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        right = std::max(right, line.position().x() + line.naturalTextWidth());
    }
    const bool clipped = clip && (right > box.width() + 1e-6 || height > box.height() + 1e-6 || dy < -1e-6);
    const QTransform was = p.worldTransform();
    if (clipped) p.save();
    p.translate(c.rect.left() * k, c.rect.top() * k);
    p.scale(s, s);
    if (clipped) p.setClipRect(QRectF(QPointF(0, 0), box), Qt::IntersectClip);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const double advance = line.horizontalAdvance();
        double dx = 0;
        if (c.alignment & Qt::AlignRight) dx = box.width() - advance;
        else if (c.alignment & Qt::AlignHCenter) dx = (box.width() - advance) / 2;
        line.draw(&p, QPointF(dx, dy));
    }
    if (clipped) p.restore();
    else p.setWorldTransform(was);
}

} // namespace

double TextHeightMm(const FontSpec& font, const QString& text, double widthMm, int alignment) {
    QTextLayout layout(LayoutText(text), MeasureFont(font));
    return LayOut(layout, font, widthMm / MmPerMeasurePx, true, alignment, HUGE_VAL) * MmPerMeasurePx;
}

void PaintPage(QPainter& p, const Page& page, double k) {
    // The text colour the pen has, while no other command changed the pen.
    const QColor* textPen = nullptr;
    for (const DrawCommand& c : page.commands) {
        const QRectF r = ToPx(c.rect, k);
        if (c.kind != DrawKind::Text) textPen = nullptr;
        switch (c.kind) {
        case DrawKind::Text: {
            if (c.text.isEmpty()) break;   // kept in the page for the text device's columns
            if (!textPen || *textPen != c.font.color) {
                p.setPen(c.font.color);
                textPen = &c.font.color;
            }
            PaintText(p, c, k);
            break;
        }
        case DrawKind::Line:
            p.setPen(MakePen(c, k));
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case DrawKind::Rect:
        case DrawKind::RoundRect:
        case DrawKind::Ellipse:
            p.setPen(MakePen(c, k));
            p.setBrush(c.brushColor.isValid() ? QBrush(c.brushColor) : QBrush(Qt::NoBrush));
            if (c.kind == DrawKind::Rect) p.drawRect(r);
            else if (c.kind == DrawKind::Ellipse) p.drawEllipse(r);
            else p.drawRoundedRect(r, c.cornerMm * k, c.cornerMm * k);
            p.setBrush(Qt::NoBrush);
            break;
        case DrawKind::Image:
            if (!c.image.isNull()) p.drawImage(r, c.image);
            break;
        case DrawKind::RichText:
            PaintRichText(p, c, k);
            break;
        case DrawKind::Picture: {
            QSvgRenderer svg(c.svg);
            if (svg.isValid()) svg.render(&p, r);
            break;
        }
        }
    }
}

} // namespace report

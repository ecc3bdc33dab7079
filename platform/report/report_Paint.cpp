#include "report_Paint.h"
#include "report_Fonts.h"
#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextDocument>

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
    doc.setHtml(c.html);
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

} // namespace

void PaintPage(QPainter& p, const Page& page, double k) {
    // Shapes and lines between texts leave the painter's font as it was.
    const FontSpec* lastFont = nullptr;
    // The text colour the pen has, while no other command changed the pen.
    const QColor* textPen = nullptr;
    for (const DrawCommand& c : page.commands) {
        const QRectF r = ToPx(c.rect, k);
        if (c.kind != DrawKind::Text) textPen = nullptr;
        switch (c.kind) {
        case DrawKind::Text: {
            if (c.text.isEmpty()) break;   // kept in the page for the text device's columns
            if (!lastFont || !(*lastFont == c.font)) {
                p.setFont(MakeFont(c.font));
                lastFont = &c.font;
            }
            if (!textPen || *textPen != c.font.color) {
                p.setPen(c.font.color);
                textPen = &c.font.color;
            }
            int flags = c.alignment;
            if (c.wordWrap) flags |= Qt::TextWordWrap;
            p.drawText(r, flags, c.text);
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
            lastFont = nullptr;
            break;
        case DrawKind::Picture: {
            QSvgRenderer svg(c.svg);
            if (svg.isValid()) svg.render(&p, r);
            lastFont = nullptr;
            break;
        }
        }
    }
}

} // namespace report

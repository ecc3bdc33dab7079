#include "report_Paint.h"
#include "report_Fonts.h"
#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QTextLayout>
#include <QThread>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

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

// A face's Latin-1 characters as the measure device sets them, for a text
// that needs no shaping of its own: a character's glyph and advance are the
// same wherever it stands (kerning is off), but for the soft hyphen, a tab
// and the f-ligatures some faces have.
struct PlainFace {
    explicit PlainFace(const FontSpec& font) : metrics(MeasureMetrics(font)) {}
    QFontMetricsF metrics;
    QRawFont raw;                         // at the measure device's size
    std::array<quint32, 256> glyph{};     // 0: not in the face
    std::array<double, 256> advance{};    // measure px
    double lineHeight = 0, ascent = 0;
    // How far a glyph reaches left of where it is set, or right of its
    // advance; measure px. Asked of a text's first and last characters only.
    double Overhang(QChar c, bool left) const {
        auto& known = left ? fLeft : fRight;
        double& v = known[c.unicode()];
        if (std::isnan(v)) v = std::max(0.0, -(left ? metrics.leftBearing(c) : metrics.rightBearing(c)));
        return v;
    }

private:
    using Known = std::array<double, 256>;
    static Known Unknown() {
        Known k;
        k.fill(std::nan(""));
        return k;
    }
    mutable Known fLeft = Unknown(), fRight = Unknown();
};

std::shared_ptr<const PlainFace> MakePlainFace(const FontSpec& font) {
    auto face = std::make_shared<PlainFace>(font);
    const QFont f = MeasureFont(font);
    face->raw = QRawFont::fromFont(f);
    if (!face->raw.isValid()) return nullptr;
    QString chars;
    for (int ch = 0x20; ch < 0x100; ++ch) chars += QChar(ch);
    std::array<quint32, 0xE0> glyphs{};
    std::array<QPointF, 0xE0> advances{};
    int n = int(glyphs.size());
    if (!face->raw.glyphIndexesForChars(chars.constData(), int(chars.size()), glyphs.data(), &n) || n != int(glyphs.size()))
        return nullptr;
    face->raw.advancesForGlyphIndexes(glyphs.data(), advances.data(), n);
    for (int i = 0; i < n; ++i) {
        const int ch = 0x20 + i;
        if (ch >= 0x7F && ch < 0xA0) continue;
        face->glyph[size_t(ch)] = glyphs[size_t(i)];
        face->advance[size_t(ch)] = advances[size_t(i)].x();
    }
    face->glyph[0xAD] = 0;
    // What the layout makes of a line of every printable character must be
    // their advances added up, or the face shapes and is laid out as any text.
    QString probe;
    double sum = 0;
    for (int ch = 0x21; ch < 0x7F; ++ch) {
        probe += QChar(ch);
        probe += QLatin1Char(' ');
        sum += face->advance[ch] + face->advance[0x20];
    }
    QTextLayout layout(probe, f);
    QTextOption opt;
    opt.setWrapMode(QTextOption::ManualWrap);
    opt.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(opt);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(0x01000000);
    layout.endLayout();
    if (std::abs(line.horizontalAdvance() - sum) > 1e-6) return nullptr;
    face->lineHeight = line.height();
    face->ascent = line.ascent();
    return face;
}

const PlainFace* PlainFaceOf(const FontSpec& font) {
    using Made = std::shared_ptr<const PlainFace>;
    static auto* made = new FaceCache<Made>;   // outlives the application's last font
    if (!made->Keeps()) return nullptr;
    if (const Made* f = made->Find(font)) return f->get();
    made->Add(font, MakePlainFace(font));
    return made->Find(font)->get();
}

// The one line a text is set in when it needs no layout of its own: no line
// break in it, every character the face's own and set alone, and, wrapped,
// no trailing space and room for it in the box. Its advances, measure px.
using Advances = QVarLengthArray<double, 128>;

bool PlainLine(const PlainFace& face, const QString& text, bool wrap, double room, Advances* advances, double* width) {
    if (text.isEmpty()) return false;
    double w = 0;
    QChar last;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0xFF || !face.glyph[u]) return false;
        if (last == u'f' && (u == u'f' || u == u'i' || u == u'l')) return false;
        if (advances) advances->push_back(face.advance[u]);
        w += face.advance[u];
        last = c;
    }
    if (wrap && (last == u' ' || w > room)) return false;
    *width = w;
    return true;
}

enum class Breaks { None, Words, WordsOrAnywhere };

// Lays a text out in a box BoxWidth measure px wide, as it is measured and
// painted alike, the one place that decides where its lines break: lines
// stacked as QFontMetricsF::boundingRect stacks them, a left-aligned line set
// in by its first glyph's overhang. Stops below StopAt; returns the lines' height.
double LayOut(QTextLayout& layout, const FontSpec& font, double boxWidth, Breaks breaks, int alignment, double stopAt) {
    const QFontMetricsF fm = MeasureMetrics(font);
    QTextOption opt;
    opt.setWrapMode(breaks == Breaks::None ? QTextOption::ManualWrap
                    : breaks == Breaks::Words ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    opt.setTabStopDistance(fm.horizontalAdvance(u'x') * 8);
    if (breaks == Breaks::None) opt.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(opt);
    const bool left = !(alignment & (Qt::AlignRight | Qt::AlignHCenter));
    const double leading = fm.leading();
    double height = -leading;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        const double in = left ? LeftOverhangMm(font, layout.text(), line.textStart()) / MmPerMeasurePx : 0;
        line.setLineWidth(breaks != Breaks::None ? std::max(0.0, boxWidth - in) : 0x01000000);
        height = std::ceil(height + leading);
        line.setPosition(QPointF(in, height));
        height += line.height();
        if (height >= stopAt) break;
    }
    layout.endLayout();
    return height;
}

// How far a text's one line is set in: by its first glyph's overhang when it is left-aligned; measure px.
double LineInset(const PlainFace& face, const QString& text, int alignment) {
    if (text.isEmpty() || (alignment & (Qt::AlignRight | Qt::AlignHCenter))) return 0;
    const char16_t u = text.at(0).unicode();
    return u <= 0xFF ? face.Overhang(text.at(0), true) : 0;
}

QString LayoutText(const QString& text) {
    if (!text.contains(u'\n')) return text;
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QChar::LineSeparator);
}

// The measure face's glyphs at the size they come out on the device, once per face and size.
QRawFont DeviceFace(const QRawFont& measured, double scale) {
    struct Made { QRawFont measured; double scale; QRawFont device; };
    static auto* made = new std::vector<Made>;   // outlives the application's last font
    for (auto it = made->rbegin(); it != made->rend(); ++it)
        if (it->scale == scale && it->measured == measured) return it->device;
    QRawFont device = measured;
    device.setPixelSize(measured.pixelSize() * scale);
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        if (made->size() >= 64) made->erase(made->begin());
        made->push_back({measured, scale, device});
    }
    return device;
}

// A text is set as the measure device sets it, glyph by glyph, and drawn on
// the device in its own pixels: a device whose own glyph metrics differ would
// break lines elsewhere and run them out of the box the layout gave the text.
// The painter's transform stays as it is, so a PDF gains no graphics state per text.
// The face of the texts a page draws one after another, looked up again only
// where a text's face differs from the one before.
class PageFaces {
public:
    const PlainFace* Plain(const FontSpec& font) {
        if (!fKnown || !SameFace(font, fSpec)) {
            fSpec = font;
            fPlain = PlainFaceOf(font);
            fDeviceScale = 0;
            fKnown = true;
        }
        return fPlain;
    }
    // The plain face's glyphs on the device (Plain asked first).
    const QRawFont& Device(double scale) {
        if (scale != fDeviceScale) {
            fDevice = DeviceFace(fPlain->raw, scale);
            fDeviceScale = scale;
        }
        return fDevice;
    }

private:
    static bool SameFace(const FontSpec& a, const FontSpec& b) {
        return a.sizePt == b.sizePt && a.bold == b.bold && a.italic == b.italic && a.underline == b.underline
            && a.strikeOut == b.strikeOut && a.family == b.family;
    }
    bool fKnown = false;
    FontSpec fSpec;
    const PlainFace* fPlain = nullptr;
    QRawFont fDevice;
    double fDeviceScale = 0;
};

class TextPainter {
public:
    TextPainter(QPainter& p, const DrawCommand& c, double k, PageFaces& faces)
        : fP(p), fC(c), fK(k), fS(k * MmPerMeasurePx),
          fBox(c.rect.width() / MmPerMeasurePx, c.rect.height() / MmPerMeasurePx),
          fClip(!(c.alignment & Qt::TextDontClip)), fFaces(faces) {}

    void Paint() {
        if (const PlainFace* face = fFaces.Plain(fC.font)) {
            const double in = LineInset(*face, fC.text, fC.alignment);
            double width = 0;
            fAdvances.clear();
            if (PlainLine(*face, fC.text, fC.wordWrap, fBox.width() - in, &fAdvances, &width)) {
                PaintPlain(*face, in, width);
                return;
            }
        }
        PaintLaidOut();
    }

private:
    double Dy(double height) const {
        if (fC.alignment & Qt::AlignBottom) return fBox.height() - height;
        if (fC.alignment & Qt::AlignVCenter) return (fBox.height() - height) / 2;
        return 0;
    }
    // Where a line Advance wide goes beyond its position, its first and last
    // glyphs reaching out Lo and Ro: inside the box, as far as it has room.
    double Dx(double advance, double lo, double ro) const {
        if (fC.alignment & Qt::AlignRight) return fBox.width() - advance - ro;
        if (fC.alignment & Qt::AlignHCenter) return lo + (fBox.width() - advance - lo - ro) / 2;
        return 0;
    }
    // As drawText does: a clip only for a text that runs out of its box (one
    // per text would weigh on every page of a PDF).
    bool Clipped(double right, double height, double dy) const {
        return fClip && (right > fBox.width() + 1e-6 || height > fBox.height() + 1e-6 || dy < -1e-6);
    }
    void BeginClip(bool clipped) {
        if (!clipped) return;
        fP.save();
        fP.setClipRect(ToPx(fC.rect, fK), Qt::IntersectClip);
    }
    void EndClip(bool clipped) {
        if (clipped) fP.restore();
    }
    double Overhang(const QString& text, int at, bool left) const {
        if (at < 0 || at >= text.size()) return 0;
        const QFontMetricsF fm = MeasureMetrics(fC.font);
        return std::max(0.0, -(left ? fm.leftBearing(text.at(at)) : fm.rightBearing(text.at(at))));
    }
    static int LastInk(const QString& text, const QTextLine& line) {
        int at = line.textStart() + line.textLength() - 1;
        while (at > line.textStart() && text.at(at).isSpace()) --at;
        return at;
    }
    QPointF ToDevice(double x, double y) const { return {fC.rect.left() * fK + x * fS, fC.rect.top() * fK + y * fS}; }

    void PaintPlain(const PlainFace& face, double in, double width) {
        const double height = face.lineHeight;
        const double dy = Dy(height);
        const bool clipped = Clipped(in + width, height, dy);
        fGlyphs.clear();
        fPositions.clear();
        const QString& t = fC.text;
        double x = in + Dx(width, face.Overhang(t.front(), true), face.Overhang(t.back(), false));
        const double y = dy + face.ascent;
        for (int i = 0; i < int(fC.text.size()); ++i) {
            fGlyphs.push_back(face.glyph[fC.text.at(i).unicode()]);
            fPositions.push_back(ToDevice(x, y));
            x += fAdvances[i];
        }
        QGlyphRun run;
        run.setRawFont(fFaces.Device(fS));
        run.setRawData(fGlyphs.data(), fPositions.data(), int(fGlyphs.size()));
        run.setUnderline(fC.font.underline);
        run.setStrikeOut(fC.font.strikeOut);
        BeginClip(clipped);
        fP.drawGlyphRun(QPointF(), run);
        EndClip(clipped);
    }

    void PaintLaidOut() {
        QTextLayout layout(LayoutText(fC.text), MeasureFont(fC.font));
        layout.setCacheEnabled(true);   // shaped once, for the layout and the glyphs drawn
        const Breaks breaks = fC.wordWrap ? Breaks::Words : Breaks::None;
        const double height = LayOut(layout, fC.font, fBox.width(), breaks, fC.alignment, fClip ? fBox.height() : HUGE_VAL);
        const double dy = Dy(height);
        double right = 0;
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            right = std::max(right, line.position().x() + line.naturalTextWidth());
        }
        const bool clipped = Clipped(right, height, dy);
        BeginClip(clipped);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const double dx = Dx(line.horizontalAdvance(), Overhang(layout.text(), line.textStart(), true),
                                 Overhang(layout.text(), LastInk(layout.text(), line), false));
            for (QGlyphRun run : line.glyphRuns()) {
                QList<QPointF> at = run.positions();
                for (QPointF& pt : at) pt = ToDevice(pt.x() + dx, pt.y() + dy);
                run.setPositions(at);
                run.setRawFont(DeviceFace(run.rawFont(), fS));
                fP.drawGlyphRun(QPointF(), run);
            }
        }
        EndClip(clipped);
    }

    QPainter& fP;
    const DrawCommand& fC;
    const double fK, fS;   // device px per mm; per measure px
    const QSizeF fBox;     // measure px
    const bool fClip;
    PageFaces& fFaces;
    Advances fAdvances;
    QVarLengthArray<quint32, 128> fGlyphs;
    QVarLengthArray<QPointF, 128> fPositions;
};

} // namespace

double TextHeightMm(const FontSpec& font, const QString& text, double widthMm, int alignment) {
    const double width = widthMm / MmPerMeasurePx;
    if (const PlainFace* face = PlainFaceOf(font)) {
        double w = 0;
        if (PlainLine(*face, text, true, width - LineInset(*face, text, alignment), nullptr, &w))
            return face->lineHeight * MmPerMeasurePx;
    }
    QTextLayout layout(LayoutText(text), MeasureFont(font));
    return LayOut(layout, font, width, Breaks::Words, alignment, HUGE_VAL) * MmPerMeasurePx;
}

double TextExtentMm(const FontSpec& font, const QString& text) {
    if (text.isEmpty()) return 0;
    if (const PlainFace* face = PlainFaceOf(font)) {
        double w = 0;
        if (PlainLine(*face, text, false, 0, nullptr, &w))
            return (w + face->Overhang(text.front(), true) + face->Overhang(text.back(), false)) * MmPerMeasurePx;
    }
    const QFontMetricsF fm = MeasureMetrics(font);
    return (fm.horizontalAdvance(text) + std::max(0.0, -fm.leftBearing(text.front())) + std::max(0.0, -fm.rightBearing(text.back())))
         * MmPerMeasurePx;
}

QStringList WrapTextLines(const FontSpec& font, const QString& paragraph, double widthMm, int alignment) {
    const double width = widthMm / MmPerMeasurePx;
    if (const PlainFace* face = PlainFaceOf(font)) {
        double w = 0;
        if (PlainLine(*face, paragraph, true, width - LineInset(*face, paragraph, alignment), nullptr, &w))
            return {paragraph.trimmed()};
    }
    QTextLayout layout(paragraph, MeasureFont(font));
    LayOut(layout, font, width, Breaks::WordsOrAnywhere, alignment, HUGE_VAL);
    QStringList out;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine l = layout.lineAt(i);
        out << paragraph.mid(l.textStart(), l.textLength()).trimmed();
    }
    return out;
}

void PaintPage(QPainter& p, const Page& page, double k) {
    // The text colour the pen has, while no other command changed the pen.
    const QColor* textPen = nullptr;
    PageFaces faces;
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
            TextPainter(p, c, k, faces).Paint();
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

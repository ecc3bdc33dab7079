#pragma once
// A printed document looked at as pages: each page is drawn as the devices
// draw it, at a resolution where antialiasing does not decide, and every text
// box is checked there.
//
//   pagecheck::Printed doc = pagecheck::Print(*report);   // LoadData, PrepareReport, pages and where each band landed
//   const QStringList faults = pagecheck::Faults(doc);    // "page 2, lblTitle "Call Profiling": cut at its right ..."
#include "PageContrast.h"
#include "reporting/base/rpt_Basic.h"
#include "platform/report/report_Fonts.h"
#include "platform/report/report_Paint.h"
#include "platform/report/report_Report.h"
#include <QFontInfo>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTextItem>
#include <QtMath>
#include <algorithm>
#include <map>
#include <optional>

namespace pagecheck {

using report::DrawCommand;

constexpr double PxPerMm = 8;   // about 200 dots per inch
// Ink closer than this beside another text's ink runs into it, as the words of
// one phrase do (a word space of small print leaves about 0.9 mm); lines
// stacked closer than this touch.
constexpr double TouchGapMm = 1.0, StackGapMm = 0.25;
constexpr double MinContrast = 3.0;

// The pixels of Area (mm on the sheet) with the commands that reach into it
// drawn in page order on the sheet's colour, all but the one at Without.
inline QImage Drawn(const report::Page& Page, const QRectF& Area, std::optional<size_t> Without = std::nullopt, QColor Sheet = Qt::white)
{
    report::Page part;
    part.sizeMm = Page.sizeMm;
    for (size_t i = 0; i < Page.commands.size(); ++i) {
        QRectF r = Page.commands[i].rect.normalized();
        // Lines have no area.
        r.adjust(-0.5, -0.5, 0.5, 0.5);
        if (i != Without && r.intersects(Area))
            part.commands.push_back(Page.commands[i]);
    }
    QImage image(qMax(1, qCeil(Area.width() * PxPerMm)), qMax(1, qCeil(Area.height() * PxPerMm)), QImage::Format_RGB32);
    // Point sizes map onto the millimetres of the page.
    image.setDotsPerMeterX(qRound(PxPerMm * 1000));
    image.setDotsPerMeterY(qRound(PxPerMm * 1000));
    image.fill(Sheet);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(-Area.left() * PxPerMm, -Area.top() * PxPerMm);
    report::PaintPage(p, part, PxPerMm);
    return image;
}

// The colour most of the image has.
inline QColor Commonest(const QImage& Image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < Image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
        for (int x = 0; x < Image.width(); ++x)
            ++counts[line[x] & 0xFFFFFF];
    }
    const auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor::fromRgb(most->first);
}

// The colour most of the image has where Mask is set (all of it without a mask).
inline QColor CommonestWhere(const QImage& Image, const std::vector<bool>& Mask)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < Image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
        for (int x = 0; x < Image.width(); ++x)
            if (Mask[size_t(y) * size_t(Image.width()) + size_t(x)])
                ++counts[line[x] & 0xFFFFFF];
    }
    if (counts.empty())
        return {};
    const auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor::fromRgb(most->first);
}

// Where two drawings of one area differ: the ink of what one has and the other not.
inline std::vector<bool> Differ(const QImage& A, const QImage& B)
{
    std::vector<bool> mask(size_t(A.width()) * size_t(A.height()), false);
    for (int y = 0; y < A.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(A.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(B.constScanLine(y));
        for (int x = 0; x < A.width(); ++x)
            mask[size_t(y) * size_t(A.width()) + size_t(x)] = (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF);
    }
    return mask;
}

inline bool Any(const std::vector<bool>& Mask) { return std::find(Mask.begin(), Mask.end(), true) != Mask.end(); }

// A run of text as the painter hands it to its device: its face, its colour
// and where it lies (mm on the sheet).
struct Run {
    QString text;
    QFont font;
    QColor color;
    QRectF rect;
};

namespace detail {

class RunEngine : public QPaintEngine {
public:
    RunEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    std::vector<Run>* runs = nullptr;
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawTextItem(const QPointF& At, const QTextItem& Item) override
    {
        const QRectF px = painter()->worldTransform().mapRect(QRectF(At.x(), At.y() - Item.ascent(), Item.width(), Item.ascent() + Item.descent()));
        runs->push_back({Item.text(), Item.font(), painter()->pen().color(),
                         QRectF(px.left() / PxPerMm, px.top() / PxPerMm, px.width() / PxPerMm, px.height() / PxPerMm)});
    }
};

class RunDevice : public QPaintDevice {
public:
    explicit RunDevice(QSizeF SizeMm) : fSize(SizeMm) {}
    mutable RunEngine engine;
    QPaintEngine* paintEngine() const override { return &engine; }

protected:
    int metric(PaintDeviceMetric M) const override
    {
        switch (M) {
        case PdmWidth: return qCeil(fSize.width() * PxPerMm);
        case PdmHeight: return qCeil(fSize.height() * PxPerMm);
        case PdmWidthMM: return qCeil(fSize.width());
        case PdmHeightMM: return qCeil(fSize.height());
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return qRound(PxPerMm * 25.4);
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSizeF fSize;
};

} // namespace detail

// The runs of text one command paints.
inline std::vector<Run> RunsOf(const DrawCommand& c, QSizeF SheetMm = {210, 297})
{
    std::vector<Run> runs;
    detail::RunDevice device(SheetMm);
    device.engine.runs = &runs;
    report::Page alone;
    alone.sizeMm = SheetMm;
    alone.commands.push_back(c);
    QPainter p(&device);
    report::PaintPage(p, alone, PxPerMm);
    p.end();
    return runs;
}

// The faces a rich text names: its object's and those its runs name (the
// body's is the one it was made on, not one chosen for it).
inline QStringList NamedFaces(const DrawCommand& c)
{
    QStringList faces{report::MapFontFamily(c.font.family)};
    static const QRegularExpression named(QStringLiteral("<(?!body)[^>]*font-family:\\s*([^;\"]*)"));
    for (const QRegularExpressionMatch& m : named.globalMatch(c.html))
        for (QString f : m.captured(1).split(u','))
            if (!(f = report::MapFontFamily(f.trimmed().remove(u'\'').remove(QStringLiteral("&quot;")))).isEmpty() && !faces.contains(f))
                faces << f;
    return faces;
}

using pagecolours::Contrast;

// A text drawn alone, uncut, around its box: where its ink lies and where it
// runs out of its box (which cuts it there).
struct Ink {
    std::optional<QRectF> inBox;   // the ink that prints (inside the box), mm on the sheet
    QStringList cutAt;             // the sides of the box the ink runs out of
};

inline Ink InkOf(const DrawCommand& c)
{
    const double wide = report::MeasureMetrics(c.font).horizontalAdvance(c.text) * report::MmPerMeasurePx + 2;
    const double high = c.rect.height() + 2;
    const QRectF around = c.rect.adjusted(-wide, -high, wide, high);
    report::Page alone;
    DrawCommand uncut = c;
    uncut.alignment |= Qt::TextDontClip;
    alone.commands.push_back(uncut);
    // On a sheet the ink stands out from.
    const QColor sheet = c.font.color.isValid() && c.font.color.lightnessF() > 0.5 ? Qt::black : Qt::white;
    const QImage image = Drawn(alone, around, std::nullopt, sheet);
    // The box in pixels, with a pixel for the edge's antialiasing.
    const QRectF box((c.rect.left() - around.left()) * PxPerMm - 1, (c.rect.top() - around.top()) * PxPerMm - 1,
                     c.rect.width() * PxPerMm + 2, c.rect.height() * PxPerMm + 2);
    Ink out;
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    const QRgb paper = sheet.rgb() & 0xFFFFFF;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == paper)
                continue;
            const QPointF at(x + 0.5, y + 0.5);
            if (box.contains(at)) {
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
                continue;
            }
            const QString side = at.x() < box.left()    ? QStringLiteral("left")
                                 : at.x() > box.right() ? QStringLiteral("right")
                                 : at.y() < box.top()   ? QStringLiteral("top")
                                                        : QStringLiteral("bottom");
            if (!out.cutAt.contains(side))
                out.cutAt << side;
        }
    }
    if (right >= 0)
        out.inBox = QRectF(around.left() + left / PxPerMm, around.top() + top / PxPerMm, (right - left + 1) / PxPerMm,
                           (bottom - top + 1) / PxPerMm);
    return out;
}

// A report's pages with the places its bands landed on them.
struct Printed {
    report::Document doc;
    std::vector<report::BandPlacement> bands;
};

// The pages of a banded report with the places its bands landed.
inline Printed Generate(report::Report& r)
{
    Printed out;
    r.OnBandPlaced = [&out](const report::BandPlacement& b) { out.bands.push_back(b); };
    try {
        out.doc = r.Generate();
    } catch (...) {
        r.OnBandPlaced = nullptr;
        throw;
    }
    r.OnBandPlaced = nullptr;
    return out;
}

// The report's pages as it prints them: its data loaded and its layout prepared
// as Print does, then generated.
inline Printed Print(TrptBasic& Report)
{
    Report.SetSilentExceptions(true);
    if (!Report.IsLoaded) {
        Report.LoadData();
        Report.PrepareReport();
    }
    return Generate(Report.Report());
}

// Writes the pages as PNG files "<Dir>/<Name>-<page>.png" at PxPerMm, to look at.
inline void SavePages(const report::Document& Doc, const QString& Dir, const QString& Name, double Scale = PxPerMm)
{
    for (size_t p = 0; p < Doc.pages.size(); ++p) {
        const report::Page& page = Doc.pages[p];
        QImage image(qCeil(page.sizeMm.width() * Scale), qCeil(page.sizeMm.height() * Scale), QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(Scale * 1000));
        image.setDotsPerMeterY(qRound(Scale * 1000));
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        report::PaintPage(painter, page, Scale);
        painter.end();
        image.save(QStringLiteral("%1/%2-%3.png").arg(Dir, Name).arg(p + 1));
    }
}

namespace detail {

inline bool IsText(const DrawCommand& c) { return c.kind == report::DrawKind::Text && !c.text.trimmed().isEmpty(); }

inline QString Quoted(const DrawCommand& c) { return QStringLiteral("%1 \"%2\"").arg(c.objectName, QString(c.text).replace(u'\n', u' ')); }

// Whether two texts' ink runs into each other: overlapping, side by side
// closer than a word space, or stacked without room between the lines.
// A check box or tick (Symbol) may stand a word space or less from its caption.
inline std::optional<QString> RunInto(const QRectF& a, const QRectF& b, bool Symbol)
{
    const double dx = std::max(a.left(), b.left()) - std::min(a.right(), b.right());
    const double dy = std::max(a.top(), b.top()) - std::min(a.bottom(), b.bottom());
    if (dx < 0 && dy < 0)
        return QStringLiteral("overlap");
    if (dy < 0 && dx < (Symbol ? StackGapMm : TouchGapMm))
        return QStringLiteral("touch (%1 mm apart)").arg(dx, 0, 'f', 2);
    if (dx < 0 && dy < StackGapMm)
        return QStringLiteral("touch (%1 mm apart, one above the other)").arg(dy, 0, 'f', 2);
    return std::nullopt;
}

// A single sign that is no letter or digit: a check box, a tick.
inline bool IsSymbol(const DrawCommand& c) { return c.text.trimmed().size() == 1 && !c.text.trimmed().at(0).isLetterOrNumber(); }

inline QString BandName(const report::Band& B)
{
    if (!B.name.isEmpty())
        return B.name;
    static const char* const kinds[] = {"title", "page header", "detail", "group header", "group footer", "page footer", "summary"};
    return QString::fromLatin1(kinds[int(B.Kind())]) + (B.GetGroup() ? QStringLiteral(" of ") + B.GetGroup()->name : QString());
}

// The box (mm on the sheet) of the ink set in Mask, over an image of Area.
inline std::optional<QRectF> InkBox(const std::vector<bool>& Mask, int Width, const QRectF& Area)
{
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (size_t k = 0; k < Mask.size(); ++k)
        if (Mask[k]) {
            const int x = int(k % size_t(Width)), y = int(k / size_t(Width));
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < 0)
        return std::nullopt;
    return QRectF(Area.left() + left / PxPerMm, Area.top() + top / PxPerMm, (right - left + 1) / PxPerMm, (bottom - top + 1) / PxPerMm);
}

// The chart object that drew the command At of page Page, from the bands placed there.
inline const report::Chart* ChartOf(const Printed& Doc, size_t Page, size_t At)
{
    for (const report::BandPlacement& b : Doc.bands)
        if (size_t(b.pageIndex) == Page && At >= b.firstCommand && At < b.endCommand)
            if (const report::ReportObject* o = b.band->Find(Doc.doc.pages[Page].commands[At].objectName); o && o->Kind() == report::ObjectKind::Chart)
                return static_cast<const report::Chart*>(o);
    return nullptr;
}

// Each series of a chart must stand out from the chart's background, by its
// fill or by its edge. Its shape is where the chart drawn with the series in a
// marking colour differs from the chart drawn without it; its edge the rim of
// that shape, its fill the rest; each pixel is measured against the pixel the
// chart has there without any series.
inline QStringList SeriesFaults(const Printed& Doc, size_t Page, size_t At, const QString& AtPage)
{
    const report::Page& page = Doc.doc.pages[Page];
    const DrawCommand& c = page.commands[At];
    const report::Chart* chart = ChartOf(Doc, Page, At);
    if (!chart)
        return {};
    QStringList out;
    const report::ChartSpec spec = chart->Build();
    const QImage with = Drawn(page, c.rect);
    const auto drawnAs = [&](const report::ChartSpec& Spec) {
        report::Page other = page;
        other.commands[At].svg = chart->Render(Spec);
        return Drawn(other, c.rect);
    };
    // The chart's background: the chart drawn without any series.
    report::ChartSpec bare = spec;
    for (report::ChartSeries& s : bare.series)
        s.color = s.edge = Qt::transparent;
    const QImage background = drawnAs(bare);
    const int w = with.width(), h = with.height();
    constexpr int Rim = 2;   // pixels: about an edge's width
    for (int s = 0; s < spec.series.size(); ++s) {
        if (spec.series[s].kind == report::ChartSeriesKind::Pie)
            continue;
        report::ChartSpec hidden = spec, marked = spec;
        hidden.series[s].color = hidden.series[s].edge = Qt::transparent;
        marked.series[s].color = marked.series[s].edge = QColor(0xff, 0x00, 0xff);
        const QImage without = drawnAs(hidden);
        const std::vector<bool> shape = Differ(drawnAs(marked), without);
        const QString what = AtPage + QStringLiteral("%1 series \"%2\": ").arg(c.objectName, spec.series[s].name);
        if (!Any(shape) || !Any(Differ(with, without))) {
            if (std::any_of(spec.series[s].points.begin(), spec.series[s].points.end(), [](const report::ChartPoint& p) { return p.value != 0; }))
                out << what + QStringLiteral("not drawn");
            continue;
        }
        std::vector<bool> rim(shape.size(), false), inside(shape.size(), false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t k = size_t(y) * size_t(w) + size_t(x);
                if (!shape[k])
                    continue;
                bool nearOut = false;
                for (int dy = -Rim; dy <= Rim && !nearOut; ++dy)
                    for (int dx = -Rim; dx <= Rim && !nearOut; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        nearOut = nx < 0 || ny < 0 || nx >= w || ny >= h || !shape[size_t(ny) * size_t(w) + size_t(nx)];
                    }
                (nearOut ? rim : inside)[k] = true;
            }
        // The contrast a third of a part's pixels reach against what is under
        // each (an edge's antialiased pixels beside it reach less).
        const auto reached = [&](const std::vector<bool>& Part) {
            std::vector<double> seen;
            for (size_t k = 0; k < Part.size(); ++k)
                if (Part[k]) {
                    const QRgb a = reinterpret_cast<const QRgb*>(with.constScanLine(int(k / size_t(w))))[k % size_t(w)];
                    const QRgb b = reinterpret_cast<const QRgb*>(background.constScanLine(int(k / size_t(w))))[k % size_t(w)];
                    seen.push_back(Contrast(QColor::fromRgb(a), QColor::fromRgb(b)));
                }
            if (seen.empty())
                return 1.0;
            const auto third = seen.begin() + std::ptrdiff_t(seen.size() * 2 / 3);
            std::nth_element(seen.begin(), third, seen.end());
            return *third;
        };
        const double best = std::max(reached(rim), reached(inside));
        if (best < MinContrast) {
            const QColor under = CommonestWhere(background, shape), edge = CommonestWhere(with, rim);
            const QColor fill = Any(inside) ? CommonestWhere(with, inside) : edge;
            out << what + QStringLiteral("fill %1, edge %2 on %3 (contrast %4)").arg(fill.name(), edge.name(), under.name()).arg(best, 0, 'f', 1);
        }
    }
    return out;
}

} // namespace detail

// Every fault of the pages, each named by page and text: a text not drawn, in a
// colour that does not stand out from what lies under it, cut by its own box,
// out of its page or its band, or running into another text; and a group
// heading left at a page's foot without a row of its group.
inline QStringList Faults(const Printed& Doc)
{
    using detail::BandName;
    using detail::IsText;
    using detail::Quoted;
    QStringList out;
    const auto& pages = Doc.doc.pages;
    for (size_t p = 0; p < pages.size(); ++p) {
        const report::Page& page = pages[p];
        const QString at = QStringLiteral("page %1, ").arg(p + 1);
        const QRectF sheet(QPointF(0, 0), page.sizeMm);
        std::vector<std::optional<QRectF>> inks(page.commands.size());
        for (size_t i = 0; i < page.commands.size(); ++i) {
            const DrawCommand& c = page.commands[i];
            if (c.kind == report::DrawKind::Picture) {
                out << detail::SeriesFaults(Doc, p, i, at);
                continue;
            }
            const bool rich = c.kind == report::DrawKind::RichText && !c.text.trimmed().isEmpty();
            if (!IsText(c) && !rich)
                continue;
            const QString what = at + Quoted(c) + QStringLiteral(": ");
            if (!sheet.contains(c.rect))
                out << what + QStringLiteral("out of its page");
            if (!rich) {
                const Ink ink = InkOf(c);
                inks[i] = ink.inBox;
                if (!ink.cutAt.isEmpty())
                    out << what + QStringLiteral("cut at its %1 (box %2 x %3 mm)").arg(ink.cutAt.join(QStringLiteral(", "))).arg(c.rect.width(), 0, 'f', 1).arg(c.rect.height(), 0, 'f', 1);
            }
            const QImage with = Drawn(page, c.rect), without = Drawn(page, c.rect, i);
            const std::vector<bool> ink = Differ(with, without);
            if (!Any(ink)) {
                out << what + QStringLiteral("not drawn");
                continue;
            }
            // Against what lies under the ink, not under the whole box.
            const QColor under = CommonestWhere(without, ink);
            if (!rich) {
                const QColor color = c.font.color.isValid() ? c.font.color : QColor(Qt::black);
                if (Contrast(color, under) < MinContrast)
                    out << what + QStringLiteral("%1 on %2 (contrast %3)").arg(color.name(), under.name()).arg(Contrast(color, under), 0, 'f', 1);
                continue;
            }
            inks[i] = detail::InkBox(ink, with.width(), c.rect);
            const QStringList faces = NamedFaces(c);
            for (const Run& r : RunsOf(c, page.sizeMm)) {
                if (r.text.trimmed().isEmpty())
                    continue;
                const QString run = what + QStringLiteral("run \"%1\" ").arg(r.text.trimmed());
                const QString face = QFontInfo(r.font).family();
                if (std::none_of(faces.begin(), faces.end(), [&](const QString& f) { return face.startsWith(f, Qt::CaseInsensitive); }))
                    out << run + QStringLiteral("prints in %1, not in %2").arg(face, faces.join(QStringLiteral(" or ")));
                if (Contrast(r.color, under) < MinContrast)
                    out << run + QStringLiteral("%1 on %2 (contrast %3)").arg(r.color.name(), under.name()).arg(Contrast(r.color, under), 0, 'f', 1);
            }
        }
        for (size_t i = 0; i < inks.size(); ++i)
            for (size_t j = i + 1; j < inks.size() && inks[i]; ++j) {
                if (!inks[j])
                    continue;
                // One object's lines too (a memo's, a column's rows): they may follow closely, but not touch.
                const auto runs = detail::RunInto(*inks[i], *inks[j], detail::IsSymbol(page.commands[i]) || detail::IsSymbol(page.commands[j]));
                if (runs)
                    out << at + Quoted(page.commands[i]) + QStringLiteral(" and ") + Quoted(page.commands[j]) + QStringLiteral(": ") + *runs;
            }
    }
    // The bands: their texts inside them; no group heading left at a page's foot.
    std::vector<const report::BandPlacement*> heads;
    const auto headsLeft = [&](int page) {
        for (const report::BandPlacement* h : heads) {
            QStringList texts;
            for (size_t i = h->firstCommand; i < h->endCommand; ++i)
                if (IsText(pages[size_t(page)].commands[i]))
                    texts << pages[size_t(page)].commands[i].text;
            if (!texts.isEmpty())
                out << QStringLiteral("page %1, group heading \"%2\" (%3): at the page's foot without a row of its group")
                           .arg(page + 1).arg(texts.join(QLatin1Char(' ')), BandName(*h->band));
        }
        heads.clear();
    };
    int page = -1;
    for (const report::BandPlacement& b : Doc.bands) {
        if (b.pageIndex != page) {
            if (page >= 0)
                headsLeft(page);
            page = b.pageIndex;
        }
        const report::Page& onPage = pages[size_t(b.pageIndex)];
        const QRectF area = b.area.adjusted(-0.05, -0.05, 0.05, 0.05);
        for (size_t i = b.firstCommand; i < b.endCommand && i < onPage.commands.size(); ++i) {
            const DrawCommand& c = onPage.commands[i];
            if (IsText(c) && !area.contains(c.rect))
                out << QStringLiteral("page %1, %2: out of its band %3 (box %4 to %5 mm down, band %6 to %7)")
                           .arg(b.pageIndex + 1).arg(Quoted(c), BandName(*b.band)).arg(c.rect.top(), 0, 'f', 2).arg(c.rect.bottom(), 0, 'f', 2)
                           .arg(b.area.top(), 0, 'f', 2).arg(b.area.bottom(), 0, 'f', 2);
        }
        switch (b.band->Kind()) {
        case report::BandKind::GroupHeader:
            heads.push_back(&b);
            break;
        case report::BandKind::Detail: case report::BandKind::GroupFooter: case report::BandKind::Summary:
            heads.clear();
            break;
        default:
            break;
        }
    }
    // The last page's headings end the report.
    return out;
}

} // namespace pagecheck

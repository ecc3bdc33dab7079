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
#include <QPainter>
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
            if (!IsText(c))
                continue;
            const QString what = at + Quoted(c) + QStringLiteral(": ");
            if (!sheet.contains(c.rect))
                out << what + QStringLiteral("out of its page");
            const Ink ink = InkOf(c);
            inks[i] = ink.inBox;
            if (!ink.cutAt.isEmpty())
                out << what + QStringLiteral("cut at its %1 (box %2 x %3 mm)").arg(ink.cutAt.join(QStringLiteral(", "))).arg(c.rect.width(), 0, 'f', 1).arg(c.rect.height(), 0, 'f', 1);
            const QImage with = Drawn(page, c.rect), without = Drawn(page, c.rect, i);
            if (with == without) {
                out << what + QStringLiteral("not drawn");
                continue;
            }
            const QColor under = Commonest(without);
            const QColor color = c.font.color.isValid() ? c.font.color : QColor(Qt::black);
            if (Contrast(color, under) < MinContrast)
                out << what + QStringLiteral("%1 on %2 (contrast %3)").arg(color.name(), under.name()).arg(Contrast(color, under), 0, 'f', 1);
        }
        for (size_t i = 0; i < inks.size(); ++i)
            for (size_t j = i + 1; j < inks.size() && inks[i]; ++j) {
                if (!inks[j])
                    continue;
                const auto runs = detail::RunInto(*inks[i], *inks[j], detail::IsSymbol(page.commands[i]) || detail::IsSymbol(page.commands[j]));
                // One object's lines (a memo's, a column's rows) follow each other as its font and band set them.
                const bool oneText = page.commands[i].objectName == page.commands[j].objectName && !inks[i]->intersects(*inks[j]);
                if (runs && !oneText)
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

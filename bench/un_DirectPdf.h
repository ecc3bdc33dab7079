#pragma once
// The raw side of the document benchmarks: pages drawn straight onto a
// QPdfWriter with QPainter in millimetres, and amounts written by plain code.
// Nothing of the report engine is used but its font choice (the same faces).
//
// Texts are drawn the cheapest direct way: each face's Latin-1 glyphs and
// advances looked up once (set as a 1200 dpi device sets them, the glyphs
// scaled to the PDF's pixels) and every text one drawGlyphRun, placed in its
// box as the documents place a one-line text. DrawMode::DrawText draws them
// with QPainter::drawText instead (itemised, shaped and laid out each time),
// the second figure the benches print.
#include "bench/un_Paired.h"
#include "platform/report/report_Fonts.h"
#include "platform/report/report_Page.h"

#include <QFile>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <tuple>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bench {

enum class DrawMode { GlyphRuns, DrawText };

// What a direct side drew: a text in its box (mm) on a page, for the check
// that it is what the program's pages hold.
struct DirectText {
    int Page = 0;
    QRectF Rect;
    QString Text;
    int Flags = 0;
    QFont Font;
};

// A face's glyph table: glyphs and advances of Latin-1 as the 1200 dpi device
// sets them, and what a glyph reaches out left or right of its advance.
class GlyphFace {
public:
    static constexpr double MeasureDpi = 1200;

    explicit GlyphFace(const QFont& font)
    {
        static QImage device = [] {
            QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
            const int dpm = qRound(MeasureDpi / 0.0254);
            img.setDotsPerMeterX(dpm);
            img.setDotsPerMeterY(dpm);
            return img;
        }();
        const QFont measured(font, &device);
        const QFontMetricsF fm(measured, &device);
        Ascent = fm.ascent();
        LineHeight = fm.ascent() + fm.descent();
        Raw = QRawFont::fromFont(measured);
        QString chars;
        for (int ch = 0x20; ch < 0x100; ++ch)
            chars += QChar(ch);
        std::array<quint32, 0xE0> glyphs{};
        std::array<QPointF, 0xE0> advances{};
        int n = int(glyphs.size());
        if (!Raw.isValid() || !Raw.glyphIndexesForChars(chars.constData(), int(chars.size()), glyphs.data(), &n))
            return;
        Raw.advancesForGlyphIndexes(glyphs.data(), advances.data(), n);
        for (int i = 0; i < n; ++i) {
            const int ch = 0x20 + i;
            if ((ch >= 0x7F && ch < 0xA0) || ch == 0xAD)
                continue;
            Glyph[std::size_t(ch)] = glyphs[std::size_t(i)];
            Advance[std::size_t(ch)] = advances[std::size_t(i)].x();
            Left[std::size_t(ch)] = std::max(0.0, -fm.leftBearing(QChar(ch)));
            Right[std::size_t(ch)] = std::max(0.0, -fm.rightBearing(QChar(ch)));
        }
    }
    // The glyphs at the size they come out on a device of Scale device px per measure px.
    const QRawFont& OnDevice(double scale)
    {
        if (scale != fScale) {
            fDevice = Raw;
            fDevice.setPixelSize(Raw.pixelSize() * scale);
            fScale = scale;
        }
        return fDevice;
    }

    QRawFont Raw;
    std::array<quint32, 256> Glyph{};   // 0: not in the face
    std::array<double, 256> Advance{}, Left{}, Right{};   // measure px
    double Ascent = 0, LineHeight = 0;

private:
    QRawFont fDevice;
    double fScale = 0;
};

class DirectPdf {
public:
    DirectPdf(const QString& file, const QString& title, DrawMode mode = DrawMode::GlyphRuns,
              std::vector<DirectText>* drawn = nullptr)
        : fWriter(file), fMode(mode), fDrawn(drawn)
    {
        fWriter.setResolution(600);
        fWriter.setTitle(title);
        fWriter.setPageSize(QPageSize(QPageSize::A4));
        fWriter.setPageMargins(QMarginsF(0, 0, 0, 0));
        fPainter.begin(&fWriter);
    }
    ~DirectPdf() { fPainter.end(); }
    void NewPage()
    {
        fWriter.newPage();
        ++fPage;
    }
    void Font(const QFont& f)
    {
        if (&f == fFont)
            return;
        fFont = &f;
        if (fMode == DrawMode::DrawText)
            fPainter.setFont(f);
        // The faces seen so far, by the fonts' addresses (each side keeps its fonts).
        static std::map<const QFont*, std::pair<QFont, std::unique_ptr<GlyphFace>>> faces;
        auto& [font, face] = faces[&f];
        if (!face || font != f) {
            font = f;
            face = std::make_unique<GlyphFace>(f);
        }
        fFace = face.get();
        fPainterFont = false;
    }
    // The width a one-line text of the current face takes: its advances and
    // what its first and last glyphs reach out beyond them (mm).
    double ExtentMm(const QString& s) const
    {
        if (s.isEmpty())
            return 0;
        const GlyphFace& f = *fFace;
        double w = f.Left[s.front().unicode() & 0xFF] + f.Right[s.back().unicode() & 0xFF];
        for (const QChar c : s)
            w += c.unicode() <= 0xFF ? f.Advance[c.unicode()] : 0;
        return w * 25.4 / GlyphFace::MeasureDpi;
    }
    void Color(const QColor& c)
    {
        if (c != fPainter.pen().color())
            fPainter.setPen(c);
    }
    void Text(double x, double y, double w, double h, const QString& s, int flags = Qt::AlignLeft | Qt::AlignTop)
    {
        if (fDrawn && !(BreakRaw() && fDrawn->empty()))   // broken: the first text is missing from the check
            fDrawn->push_back({fPage, QRectF(x, y, w, h), s, flags, *fFont});
        if (fMode == DrawMode::GlyphRuns) {
            if (fFace && GlyphText(x, y, w, h, s, flags))
                return;
            if (!fPainterFont && fFont) {   // a character outside the table
                fPainter.setFont(*fFont);
                fPainterFont = true;
            }
        }
        fPainter.drawText(QRectF(x * K, y * K, w * K, h * K), flags, s);
    }
    // A shaded shape as the documents design it: filled, and outlined by a
    // hairline of the same colour.
    void Fill(double x, double y, double w, double h, const QColor& c)
    {
        const QPen pen = fPainter.pen();
        QPen outline(c);
        outline.setWidthF(0);
        outline.setCosmetic(true);
        fPainter.setPen(outline);
        fPainter.setBrush(c);
        fPainter.drawRect(QRectF(x * K, y * K, w * K, h * K));
        fPainter.setBrush(Qt::NoBrush);
        fPainter.setPen(pen);
    }
    static constexpr double K = 600 / 25.4;                  // device px per mm
    static constexpr double S = 600 / GlyphFace::MeasureDpi;  // device px per measure px

private:
    // A one-line text of the face's own characters as one glyph run: set in by
    // its first glyph's overhang when left-aligned, kept inside the box by its
    // last glyph's when right-aligned; false for any other text.
    bool GlyphText(double x, double y, double w, double h, const QString& s, int flags)
    {
        const GlyphFace& f = *fFace;
        if (s.isEmpty())
            return true;
        double width = 0;
        fGlyphs.clear();
        fAdvances.clear();
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            if (u > 0xFF || !f.Glyph[u])
                return false;
            fGlyphs.push_back(f.Glyph[u]);
            fAdvances.push_back(f.Advance[u]);
            width += f.Advance[u];
        }
        const double boxW = w * GlyphFace::MeasureDpi / 25.4, boxH = h * GlyphFace::MeasureDpi / 25.4;
        const double lo = f.Left[s.front().unicode()], ro = f.Right[s.back().unicode()];
        double at = 0;
        if (flags & Qt::AlignRight)
            at = boxW - width - ro;
        else if (flags & Qt::AlignHCenter)
            at = lo + (boxW - width - lo - ro) / 2;
        else
            at = lo;
        double top = 0;
        if (flags & Qt::AlignBottom)
            top = boxH - f.LineHeight;
        else if (flags & Qt::AlignVCenter)
            top = (boxH - f.LineHeight) / 2;
        const double baseline = y * K + (top + f.Ascent) * S;
        fPositions.clear();
        double px = x * K + at * S;
        for (const double advance : fAdvances) {
            fPositions.push_back(QPointF(px, baseline));
            px += advance * S;
        }
        QGlyphRun run;
        run.setRawFont(fFace->OnDevice(S));
        run.setRawData(fGlyphs.data(), fPositions.data(), int(fGlyphs.size()));
        fPainter.drawGlyphRun(QPointF(), run);
        return true;
    }

    QPdfWriter fWriter;
    QPainter fPainter;
    const DrawMode fMode;
    std::vector<DirectText>* const fDrawn;
    const QFont* fFont = nullptr;
    GlyphFace* fFace = nullptr;
    bool fPainterFont = false;
    int fPage = 0;
    QVarLengthArray<quint32, 128> fGlyphs;
    QVarLengthArray<double, 128> fAdvances;
    QVarLengthArray<QPointF, 128> fPositions;
};

// Whether the direct side drew the texts of the program's pages, each in the
// same box (to a hundredth of a mm) with the same alignment and face; the
// first difference, or empty. Texts the pages keep empty draw nothing.
inline std::string OtherTexts(const std::vector<report::Page>& pages, const std::vector<DirectText>& drawn)
{
    struct Key {
        int Page;
        QString Text, Face;
        int Flags;
        QRectF Rect;
        bool operator<(const Key& o) const
        {
            return std::tuple(Page, Text, Face, Flags, Rect.top(), Rect.left()) <
                   std::tuple(o.Page, o.Text, o.Face, o.Flags, o.Rect.top(), o.Rect.left());
        }
        bool Same(const Key& o) const
        {
            const auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
            return Page == o.Page && Text == o.Text && Face == o.Face && Flags == o.Flags && near(Rect.left(), o.Rect.left()) &&
                   near(Rect.top(), o.Rect.top()) && near(Rect.width(), o.Rect.width()) && near(Rect.height(), o.Rect.height());
        }
        std::string Say() const
        {
            return QStringLiteral("page %1 \"%2\" at %3, %4 mm, %5 x %6 (%7, flags %8)")
                .arg(Page + 1)
                .arg(Text)
                .arg(Rect.left(), 0, 'f', 3)
                .arg(Rect.top(), 0, 'f', 3)
                .arg(Rect.width(), 0, 'f', 3)
                .arg(Rect.height(), 0, 'f', 3)
                .arg(Face)
                .arg(Flags)
                .toStdString();
        }
    };
    constexpr int aligns = Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask;
    const auto key = [&](int page, const QRectF& r, int flags, const QString& text, const QFont& font) {
        return Key{page, text, font.family() + QStringLiteral(" %1%2").arg(font.pointSizeF()).arg(font.bold() ? QStringLiteral(" bold") : QString()),
                   flags & aligns, r};
    };
    std::vector<Key> want, got;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const report::DrawCommand& c : pages[p].commands)
            if (c.kind == report::DrawKind::Text && !c.text.isEmpty())
                want.push_back(key(int(p), c.rect, c.alignment, c.text, report::MakeFont(c.font)));
    for (const DirectText& d : drawn)
        if (!d.Text.isEmpty())
            got.push_back(key(d.Page, d.Rect, d.Flags, d.Text, d.Font));
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    const std::size_t n = std::min(want.size(), got.size());
    for (std::size_t i = 0; i < n; ++i)
        if (!want[i].Same(got[i]))
            return "the program's pages have " + want[i].Say() + " where the direct side drew " + got[i].Say() + " (" +
                   std::to_string(want.size()) + " texts against " + std::to_string(got.size()) + ")";
    if (want.size() != got.size())
        return "the program's pages have " + std::to_string(want.size()) + " texts, the direct side drew " + std::to_string(got.size()) +
               "; the first more: " + (want.size() > n ? want[n] : got[n]).Say();
    return {};
}

// Where the glyphs of each page of a PDF that QPdfWriter wrote stand: every
// text object's numbers (face size, matrix, glyph positions in device px;
// the glyphs' own numbers are left out, as a font's subset numbers them in
// the order a file first used them), sorted, page by page.
using GlyphBlock = std::vector<double>;
inline std::vector<std::vector<GlyphBlock>> GlyphPlaces(const QString& pdf)
{
    QFile f(pdf);
    std::vector<std::vector<GlyphBlock>> pages;
    if (!f.open(QIODevice::ReadOnly))
        return pages;
    const QByteArray data = f.readAll();
    static const QRegularExpression block(QStringLiteral("BT\\n(.*?)ET\\n"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression glyphs(QStringLiteral("<[0-9A-F]*> Tj|/F[0-9]+ "));
    static std::vector<unsigned char> out(std::size_t(16) << 20);
    for (qsizetype at = data.indexOf("stream"); at >= 0; at = data.indexOf("stream", at + 1)) {
        qsizetype start = at + 6;
        if (data.mid(start, 2) == "\r\n")
            start += 2;
        else if (data.mid(start, 1) == "\n")
            start += 1;
        else
            continue;
        const qsizetype end = data.indexOf("endstream", start);
        if (end < 0)
            break;
        uLongf size = uLongf(out.size());
        if (uncompress(out.data(), &size, reinterpret_cast<const Bytef*>(data.constData() + start), uLong(end - start)) != Z_OK)
            continue;
        // A page's content is the only stream that begins with its graphics state.
        const QString content = QString::fromLatin1(reinterpret_cast<const char*>(out.data()), qsizetype(size));
        if (!content.startsWith(QLatin1String("/GSa gs")))
            continue;
        std::vector<GlyphBlock> places;
        for (auto m = block.globalMatch(content); m.hasNext();) {
            GlyphBlock numbers;
            for (const QString& token : m.next().captured(1).replace(glyphs, QString()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                bool ok = false;
                const double v = token.trimmed().toDouble(&ok);
                if (ok)
                    numbers.push_back(v);
            }
            places.push_back(std::move(numbers));
        }
        std::sort(places.begin(), places.end());
        pages.push_back(std::move(places));
        at = end;
    }
    return pages;
}

// Whether two PDFs set their glyphs in the same places (to a tenth of a
// device pixel: the two sides add up their millimetres apart); the first
// difference, or empty.
inline std::string OtherGlyphPlaces(const QString& programPdf, const QString& directPdf)
{
    const auto program = GlyphPlaces(programPdf), direct = GlyphPlaces(directPdf);
    if (program.empty())
        return "the program's PDF has no pages";
    if (program.size() != direct.size())
        return "the program's PDF has " + std::to_string(program.size()) + " pages, the direct one " + std::to_string(direct.size());
    const auto say = [](const GlyphBlock& b) {
        QStringList s;
        for (std::size_t i = 0; i < b.size() && i < 12; ++i)
            s << QString::number(b[i], 'f', 3);
        return s.join(QLatin1Char(' ')).toStdString();
    };
    for (std::size_t p = 0; p < program.size(); ++p) {
        if (program[p].size() != direct[p].size())
            return "page " + std::to_string(p + 1) + ": " + std::to_string(program[p].size()) + " texts set against " +
                   std::to_string(direct[p].size());
        for (std::size_t i = 0; i < program[p].size(); ++i) {
            const GlyphBlock &a = program[p][i], &b = direct[p][i];
            bool same = a.size() == b.size();
            for (std::size_t k = 0; same && k < a.size(); ++k)
                same = std::abs(a[k] - b[k]) <= 0.1;
            if (!same)
                return "page " + std::to_string(p + 1) + ": the program sets " + say(a) + ", the direct side " + say(b);
        }
    }
    return {};
}

// Whether a direct side draws what a report prints, before the pair is timed:
// Draw(file, drawn) draws it into a file, recording its texts; the report
// prints to PDF as FileName. Otherwise the pair fails and runs no iteration.
template <class Printed, class Draw>
bool DrawsAsPrinted(benchmark::State& state, const std::string& label, Printed& report, const QString& fileName, const QString& directFile,
                    Draw&& draw)
{
    std::vector<DirectText> drawn;
    draw(directFile, &drawn);
    std::string other = OtherTexts(report.Report().Generate().pages, drawn);
    if (other.empty()) {
        report.FileName = fileName;
        report.Print();
        other = OtherGlyphPlaces(report.FileName, directFile);
        QFile::remove(report.FileName);
    }
    QFile::remove(directFile);
    if (other.empty())
        return true;
    FailPair(label, "the direct side does not draw the document's texts where it draws them: " + other);
    state.SkipWithError("the direct side draws other texts");
    for (auto _ : state) {
    }
    return false;
}

// "#,##0.00" of an amount in hundredths.
inline QString Amount2(std::int64_t cents)
{
    char buf[32];
    char* p = buf + sizeof buf;
    std::uint64_t v = std::uint64_t(std::llabs(cents));
    *--p = char('0' + v % 10);
    v /= 10;
    *--p = char('0' + v % 10);
    v /= 10;
    *--p = '.';
    int digits = 0;
    do {
        if (digits && digits % 3 == 0)
            *--p = ',';
        *--p = char('0' + v % 10);
        v /= 10;
        ++digits;
    } while (v);
    if (cents < 0)
        *--p = '-';
    return QString::fromLatin1(p, int(buf + sizeof buf - p));
}

} // namespace bench

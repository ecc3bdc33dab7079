#pragma once
// The raw side of the document benchmarks: pages drawn straight onto a
// QPdfWriter with QPainter in millimetres, and amounts written by plain code.
// Nothing of the report engine is used but its font choice (the same faces).
#include "platform/report/report_Fonts.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdint>
#include <cstdlib>

namespace bench {

class DirectPdf {
public:
    DirectPdf(const QString& file, const QString& title) : fWriter(file)
    {
        fWriter.setResolution(600);
        fWriter.setTitle(title);
        fWriter.setPageSize(QPageSize(QPageSize::A4));
        fWriter.setPageMargins(QMarginsF(0, 0, 0, 0));
        fPainter.begin(&fWriter);
    }
    ~DirectPdf() { fPainter.end(); }
    void NewPage() { fWriter.newPage(); }
    void Font(const QFont& f)
    {
        if (&f != fFont) {
            fPainter.setFont(f);
            fFont = &f;
        }
    }
    void Text(double x, double y, double w, double h, const QString& s, int flags = Qt::AlignLeft | Qt::AlignTop)
    {
        fPainter.drawText(QRectF(x * K, y * K, w * K, h * K), flags, s);
    }
    // A shaded shape as the documents design it: filled, and outlined by a
    // hairline of the same colour.
    void Fill(double x, double y, double w, double h, const QColor& c)
    {
        QPen outline(c);
        outline.setWidthF(0);
        outline.setCosmetic(true);
        fPainter.setPen(outline);
        fPainter.setBrush(c);
        fPainter.drawRect(QRectF(x * K, y * K, w * K, h * K));
        fPainter.setBrush(Qt::NoBrush);
        fPainter.setPen(Qt::black);
    }
    static constexpr double K = 600 / 25.4;

private:
    QPdfWriter fWriter;
    QPainter fPainter;
    const QFont* fFont = nullptr;
};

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

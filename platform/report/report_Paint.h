#pragma once
// Painting the page model with QPainter, and the reference device text is measured on.
#include "report_Page.h"
#include <QFontMetricsF>
#include <QStringList>

class QPainter;
class QPaintDevice;

namespace report {

// The device layout measures text on (1200 dpi), and its millimetres per pixel.
QPaintDevice* MeasureDevice();
constexpr double MeasureDpi = 1200.0;
constexpr double MmPerMeasurePx = 25.4 / MeasureDpi;
QFontMetricsF MeasureMetrics(const FontSpec& font);

// How far the glyph at At reaches left of where it is set (an italic p or j).
double LeftOverhangMm(const FontSpec& font, const QString& text, int at);
// The height of a word-wrapped text in a box WidthMm wide, as PaintPage paints it.
double TextHeightMm(const FontSpec& font, const QString& text, double widthMm, int alignment);
// The width a one-line text takes: its advance and what its first and last glyphs reach out beyond it.
double TextExtentMm(const FontSpec& font, const QString& text);
// The lines a paragraph breaks into in a box WidthMm wide (a word longer than
// the box broken where it runs out), each trimmed: where PaintPage would break it.
QStringList WrapTextLines(const FontSpec& font, const QString& paragraph, double widthMm, int alignment);

// Paints one page; the painter's device maps pxPerMm device pixels to a millimetre,
// with the sheet's top-left corner at the painter's origin.
void PaintPage(QPainter& painter, const Page& page, double pxPerMm);

} // namespace report

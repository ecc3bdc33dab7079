#pragma once
// A report chart described without the chart kit, and the interface of the
// renderer that draws it. The kit lives in the module orvo_charts
// (platform/charts/, a Qt plugin) loaded with the first chart printed,
// so that the program does not load it at start. Header only: the module
// shares nothing else with the program.
//
//   auto& chart = band.Add<report::Chart>("chart");
//   chart.OnBuild = [](report::ChartSpec& c) {
//       c.title = "Calls per type";
//       c.series.push_back({report::ChartSeriesKind::Pie, "Calls", {}, {{"Voice", 3}, {"Data", 1}}});
//   };
#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QtPlugin>

namespace report {

enum class ChartSeriesKind { Bar, Line, Pie };

struct ChartPoint {
    QString label;   // the category (bars, lines) or the slice (pie)
    double value = 0;
};

struct ChartSeries {
    ChartSeriesKind kind = ChartSeriesKind::Bar;
    QString name;
    QColor color;   // invalid: the kit's colour; a pie's slices keep the kit's colours
    QList<ChartPoint> points;
    // Stacked bars: bars of one stack group pile up; each group is its own pile.
    bool stacked = false;
    int stackGroup = 0;
    bool inLegend = true;
    // The outline of its bars and line: invalid, a darker shade of its colour
    // (so that a white bar reads on a white chart); transparent, none.
    QColor edge = QColor();
};

// Bars and lines share one category axis (the labels in order of first
// appearance) and one value axis; a pie has no axes.
struct ChartSpec {
    QString title;
    bool legendVisible = true;
    Qt::Alignment legendAlignment = Qt::AlignBottom;
    QString valueAxisTitle;
    QString valueAxisFormat;   // printf-style ("%.2f"); empty: the kit's
    double valueAxisMax = 0;   // 0: fitted to the values
    int categoryLabelAngle = 0; // degrees; -90 stands long labels on end rather than shortening them
    // false: the chart paints no background, so that a picture under it shows.
    bool backgroundVisible = true;
    // Bars drawn as boxes seen from above and to the left (their tops and right
    // sides show), on a floor and a left wall of that depth.
    bool view3D = false;
    QColor leftWallColor = Qt::black;
    QList<ChartSeries> series;
};

class IChartRenderer {
public:
    virtual ~IChartRenderer() = default;
    // The chart laid out on ASizePx (4 px per mm), as SVG.
    virtual QByteArray RenderSvg(const ChartSpec& AChart, const QSizeF& ASizePx) = 0;
};

} // namespace report

// Changes of the interface change the number: an older module is refused.
#define ReportChartRenderer_iid "orvo.report.IChartRenderer/5"
Q_DECLARE_INTERFACE(report::IChartRenderer, ReportChartRenderer_iid)

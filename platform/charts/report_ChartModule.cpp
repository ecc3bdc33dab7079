// The chart module: report::IChartRenderer over Qt Charts. Everything that
// touches the chart kit is here; the report reaches it only through
// platform/report/report_Chart.h.
#include "platform/report/report_Chart.h"
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QMap>
#include <QStackedBarSeries>
#include <QBuffer>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QBarLegendMarker>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QSvgGenerator>
#include <QValueAxis>
#include <algorithm>

namespace {

// A bar or line as the module paints it: the kit lays out the axes, the grid and
// the legend over invisible series, and the series are painted over its plot.
struct TBar {
    int Set = 0;   // index into TPainted::Sets
    int Category = 0;
    // From is the lower and To the upper value, for negative bars too: a bar of -3 has From -3 and
    // To 0. PaintSeries takes To as the top edge.
    double From = 0, To = 0;   // values the bar spans
    double Left = 0, Width = 0;   // in categories, from the category's centre
};

struct TPaintedSet {
    QColor Color, Edge;
};

// What FillChart works out and PaintSeries draws. It holds values and category units instead of
// pixels, because the plot's final place is known only after the layout.
struct TPainted {
    QList<TPaintedSet> Sets;
    QList<TBar> Bars;   // in painting order
    QList<QPair<int, QList<QPointF>>> Lines;   // set, (category, value) points
    int Categories = 0;
};

// The outline a series names, else its fill darkened: darker(250) divides the brightness by 2.5,
// so 250 becomes 100. The alpha is carried over so that an invisible fill does not gain a visible
// outline.
QColor EdgeOf(const report::ChartSeries& ASeries, const QColor& AColor)
{
    if (ASeries.edge.isValid())
        return ASeries.edge;
    QColor edge = AColor.darker(250);
    edge.setAlpha(AColor.alpha());
    return edge;
}

// Builds the kit's chart and the painted description together: series go into the chart and onto
// the axes, then the colours the kit settled on are copied out and its own drawing is hidden, and
// last come the bar spans and line points. The order matters, as theme colours and legend markers
// exist only once a series is in the chart.
void FillChart(QChart& AChart, const report::ChartSpec& ASpec, TPainted& APainted)
{
    using report::ChartSeriesKind;
    AChart.setTitle(ASpec.title);
    AChart.setBackgroundVisible(ASpec.backgroundVisible);
    AChart.legend()->setVisible(ASpec.legendVisible);
    AChart.legend()->setAlignment(ASpec.legendAlignment);

    // Labels in the order they first appear across bars and lines: Jan, Mar in one series and Feb,
    // Jan in the next give Jan, Mar, Feb. The indexOf calls below therefore find every bar or line
    // label.
    QStringList categories;
    for (const report::ChartSeries& s : ASpec.series)
        if (s.kind != ChartSeriesKind::Pie)
            for (const report::ChartPoint& p : s.points)
                if (!categories.contains(p.label))
                    categories << p.label;
    APainted.Categories = int(categories.size());

    struct TPile {
        QStackedBarSeries* Series = nullptr;
        QList<int> Sets;   // series indexes in ASpec
    };
    QBarSeries* bars = nullptr;
    QList<int> barSets;
    QMap<int, TPile> piles;
    // Groups stand in the order they first turn up, which is also their painting order within a
    // category. As -1 stands for the side-by-side bars, a stack group number has to be zero or
    // more.
    QList<int> groupOrder;   // -1: the side-by-side bars; else a stack group
    QList<QAbstractSeries*> onAxes;
    QList<QPair<QBarSet*, bool>> legend;
    QList<QPair<int, QObject*>> made;   // series index, its kit series or bar set
    for (int i = 0; i < ASpec.series.size(); ++i) {
        const report::ChartSeries& s = ASpec.series[i];
        switch (s.kind) {
        case ChartSeriesKind::Bar: {
            QAbstractBarSeries* into = nullptr;
            if (s.stacked) {
                // The lookup adds a new group at once, so piles.size() already counts it below:
                // the first pile is 0.8 wide, the second 0.8 / 1.5 = 0.53, the third 0.8 / 2 =
                // 0.4.
                TPile& pile = piles[s.stackGroup];
                if (!pile.Series) {
                    pile.Series = new QStackedBarSeries;
                    // Later piles stand narrower in front of the first.
                    pile.Series->setBarWidth(0.8 / (1 + 0.5 * (piles.size() - 1)));
                    onAxes << pile.Series;
                    groupOrder << s.stackGroup;
                }
                pile.Sets << i;
                into = pile.Series;
            } else {
                if (!bars) {
                    bars = new QBarSeries;
                    onAxes << bars;
                    groupOrder << -1;
                }
                barSets << i;
                into = bars;
            }
            auto* set = new QBarSet(s.name);
            legend << qMakePair(set, s.inLegend);
            // A category for which the series has no point counts as 0, which keeps the values of
            // all sets aligned with the axis.
            QList<qreal> values(categories.size(), 0.0);
            for (const report::ChartPoint& p : s.points)
                values[categories.indexOf(p.label)] = p.value;
            set->append(values);
            if (s.color.isValid())
                set->setColor(s.color);
            into->append(set);
            made << qMakePair(i, static_cast<QObject*>(set));
            break;
        }
        case ChartSeriesKind::Line: {
            auto* line = new QLineSeries;
            line->setName(s.name);
            // The category's index is the x value, since the category axis centres its first
            // category on 0 and the second on 1.
            for (const report::ChartPoint& p : s.points)
                line->append(categories.indexOf(p.label), p.value);
            if (s.color.isValid())
                line->setColor(s.color);
            onAxes << line;
            made << qMakePair(i, static_cast<QObject*>(line));
            break;
        }
        case ChartSeriesKind::Pie: {
            auto* pie = new QPieSeries;
            pie->setName(s.name);
            for (const report::ChartPoint& p : s.points)
                pie->append(p.label, p.value);
            AChart.addSeries(pie);
            break;
        }
        }
    }
    if (onAxes.isEmpty())
        return;
    // A series has to be in the chart before axes can be attached to it; the chart owns it from
    // here on.
    for (QAbstractSeries* s : onAxes)
        AChart.addSeries(s);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    x->setLabelsAngle(ASpec.categoryLabelAngle);
    auto* y = new QValueAxis;
    y->setTitleText(ASpec.valueAxisTitle);
    if (!ASpec.valueAxisFormat.isEmpty())
        y->setLabelFormat(ASpec.valueAxisFormat);
    AChart.addAxis(x, Qt::AlignBottom);
    AChart.addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* s : onAxes) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    // After attaching: attaching a series fits the axis to its values again.
    if (ASpec.valueAxisMax > 0)
        y->setMax(ASpec.valueAxisMax);

    // The colours the kit gave (its theme's where the series names none); the
    // kit's own drawing of the series is made invisible, its legend keeps them.
    QMap<int, int> setOf;   // series index -> painted set
    for (const auto& [index, object] : made) {
        const report::ChartSeries& s = ASpec.series[index];
        TPaintedSet painted;
        if (auto* set = qobject_cast<QBarSet*>(object)) {
            // Read before the set is made transparent, since afterwards the kit's colour is gone.
            painted.Color = set->color();
            set->setColor(Qt::transparent);
            set->setBorderColor(Qt::transparent);
        } else if (auto* line = qobject_cast<QLineSeries*>(object)) {
            painted.Color = line->color();
            line->setPen(QPen(Qt::transparent));
        }
        painted.Edge = EdgeOf(s, painted.Color);
        setOf[index] = int(APainted.Sets.size());
        APainted.Sets << painted;
        for (QLegendMarker* m : AChart.legend()->markers()) {
            // The sets of one bar series share its series(), so a bar's marker is told by its
            // barset() and a line's by the series itself. The marker is then coloured by hand,
            // because what it stands for has just been made transparent.
            const bool mine = m->series() == object || (qobject_cast<QBarLegendMarker*>(m) && static_cast<QBarLegendMarker*>(m)->barset() == object);
            if (mine) {
                m->setBrush(painted.Color);
                m->setPen(painted.Edge.alpha() ? QPen(painted.Edge, 1.2) : QPen(Qt::NoPen));
            }
        }
    }
    for (const auto& [set, shown] : legend)
        if (!shown)
            for (QLegendMarker* m : AChart.legend()->markers())
                if (auto* b = qobject_cast<QBarLegendMarker*>(m); b && b->barset() == set)
                    m->setVisible(false);

    // The bars in painting order: category by category from the left, each
    // group as the kit places it, a pile from its foot up.
    const auto valueOf = [&](int AIndex, int ACategory) {
        for (const report::ChartPoint& p : ASpec.series[AIndex].points)
            if (categories.indexOf(p.label) == ACategory)
                return p.value;
        return 0.0;
    };
    for (int c = 0; c < categories.size(); ++c)
        for (const int group : groupOrder) {
            if (group < 0) {
                // The sets share the bar width: at 0.5 with two sets each is 0.25 wide, with Left
                // -0.25 and 0.
                const double width = bars->barWidth() / barSets.size();
                for (int j = 0; j < barSets.size(); ++j) {
                    const double v = valueOf(barSets[j], c);
                    APainted.Bars << TBar{setOf[barSets[j]], c, std::min(0.0, v), std::max(0.0, v), -bars->barWidth() / 2 + j * width, width};
                }
                continue;
            }
            const TPile& pile = piles[group];
            const double width = pile.Series->barWidth();
            // Positive values pile upwards from 0 and negative ones downwards, each on its own
            // running sum: 3, -2, 4 give the spans 0 to 3, -2 to 0 and 3 to 7.
            double up = 0, down = 0;
            QList<TBar> segments;
            for (const int index : pile.Sets) {
                const double v = valueOf(index, c);
                TBar b{setOf[index], c, 0, 0, -width / 2, width};
                if (v >= 0) {
                    b.From = up;
                    b.To = up += v;
                } else {
                    b.To = down;
                    b.From = down += v;
                }
                segments << b;
            }
            // Lowest segment first, so that a box standing on another covers the top face of the
            // one below. Being stable, the sort keeps the series order where tops are equal.
            std::stable_sort(segments.begin(), segments.end(), [](const TBar& a, const TBar& b) { return a.To < b.To; });
            APainted.Bars << segments;
        }
    for (const auto& [index, object] : made)
        if (auto* line = qobject_cast<QLineSeries*>(object))
            APainted.Lines << qMakePair(setOf[index], line->points());
}

// Paints the series over the chart's plot: in the three-dimensional view each
// bar is a box whose top and right side show, standing on a floor beside a
// left wall; every face outlined in the series' edge.
void PaintSeries(QPainter& APainter, QChart& AChart, const report::ChartSpec& ASpec, const TPainted& APainted)
{
    if (APainted.Categories == 0)
        return;
    // An axis without a span would make the scaling below divide by zero.
    auto* y = qobject_cast<QValueAxis*>(AChart.axes(Qt::Vertical).value(0));
    if (!y || y->max() <= y->min())
        return;
    // Scene coordinates fit the painter because RenderSvg maps the scene rectangle onto the page
    // one to one.
    const QRectF plot = AChart.mapToScene(AChart.plotArea()).boundingRect();
    const double category = plot.width() / APainted.Categories;
    // Turns a category position and a value into a point, holding the value to the axis range. On
    // a plot 400 wide and 200 high with four categories and an axis from 0 to 100, category 1 and
    // value 50 lie 150 right of the left edge and 100 above the bottom.
    const auto at = [&](double ACategory, double AValue) {
        const double v = std::clamp(AValue, y->min(), y->max());
        return QPointF(plot.left() + (ACategory + 0.5) * category, plot.bottom() - (v - y->min()) / (y->max() - y->min()) * plot.height());
    };
    // A fifth of the category's width, held between 2 and 12: 40 gives 8, 100 gives 12. In the
    // flat view it is 0, which leaves out floor, wall and side faces.
    const double depth = ASpec.view3D ? std::clamp(category * 0.2, 2.0, 12.0) : 0;
    const QPointF back(depth, -depth);
    const auto face = [&](const QList<QPointF>& APoints, const QColor& AFill, const QColor& AEdge) {
        APainter.setBrush(AFill.alpha() ? QBrush(AFill) : QBrush(Qt::NoBrush));
        APainter.setPen(AEdge.alpha() ? QPen(AEdge, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin) : QPen(Qt::NoPen));
        APainter.drawPolygon(QPolygonF(APoints));
    };
    APainter.save();
    if (depth > 0) {
        const QColor floor(0xd8, 0xd8, 0xd8);
        face({plot.bottomLeft(), plot.bottomRight(), plot.bottomRight() + back, plot.bottomLeft() + back}, floor, floor.darker(150));
        face({plot.bottomLeft(), plot.bottomLeft() + back, plot.topLeft() + back, plot.topLeft()}, ASpec.leftWallColor,
             ASpec.leftWallColor.darker(150));
    }
    for (const TBar& b : APainted.Bars) {
        const TPaintedSet& set = APainted.Sets[b.Set];
        if (set.Color.alpha() == 0 && set.Edge.alpha() == 0)
            continue;
        const QPointF topLeft = at(b.Category + b.Left, b.To), bottomRight = at(b.Category + b.Left + b.Width, b.From);
        const QRectF front(topLeft, bottomRight);
        if (depth > 0) {
            const QColor side = set.Color.darker(130), top = set.Color.darker(112);
            face({front.topRight(), front.topRight() + back, front.bottomRight() + back, front.bottomRight()}, side, set.Edge);
            face({front.topLeft(), front.topLeft() + back, front.topRight() + back, front.topRight()}, top, set.Edge);
        }
        // A bar of value 0, or one wholly outside the axis range, has no height and so no front;
        // in the 3D view its top face still shows as a flat plate.
        if (front.height() > 0)
            face({front.topLeft(), front.topRight(), front.bottomRight(), front.bottomLeft()}, set.Color, set.Edge);
    }
    APainter.setBrush(Qt::NoBrush);
    // Lines come after the bars and lie over them. The colour stroke, 2 wide, covers the middle of
    // an outline 4 wide, which leaves 1 showing on each side.
    for (const auto& [index, points] : APainted.Lines) {
        const TPaintedSet& set = APainted.Sets[index];
        QPolygonF line;
        for (const QPointF& p : points)
            line << at(p.x(), p.y());
        if (set.Edge.alpha()) {
            APainter.setPen(QPen(set.Edge, 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            APainter.drawPolyline(line);
        }
        if (set.Color.alpha()) {
            APainter.setPen(QPen(set.Color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            APainter.drawPolyline(line);
        }
    }
    APainter.restore();
}

} // namespace

// The plugin object behind the renderer interface. It has no fields: each RenderSvg call builds
// and discards its own scene.
class TReportChartModule : public QObject, public report::IChartRenderer {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ReportChartRenderer_iid)
    Q_INTERFACES(report::IChartRenderer)
public:
    // Lays the chart out off screen and returns it as an SVG document. The layout is forced before
    // PaintSeries, which reads the final plot area, and the scene is rendered first so that the
    // painted series lie over the grid.
    QByteArray RenderSvg(const report::ChartSpec& ASpec, const QSizeF& ASizePx) override
    {
        QGraphicsScene scene;
        auto* chart = new QChart;
        // An animated chart would be caught at the start of its animation.
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setBackgroundRoundness(0);
        scene.addItem(chart);
        chart->resize(ASizePx);
        TPainted painted;
        FillChart(*chart, ASpec, painted);
        chart->resize(ASizePx);
        // The chart lays itself out on posted events; do it now, off screen.
        if (chart->layout())
            chart->layout()->activate();
        QCoreApplication::sendPostedEvents();
        if (chart->layout())
            chart->layout()->activate();
        scene.setSceneRect(QRectF(QPointF(0, 0), ASizePx));
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(ASizePx.toSize());
        svg.setViewBox(QRectF(QPointF(0, 0), ASizePx));
        svg.setResolution(102);   // 4 px per mm
        QPainter p(&svg);
        p.setRenderHint(QPainter::Antialiasing);
        scene.render(&p, QRectF(QPointF(0, 0), ASizePx), QRectF(QPointF(0, 0), ASizePx));
        PaintSeries(p, *chart, ASpec, painted);
        // The generator writes the document out when painting ends, so the buffer is complete only
        // after this.
        p.end();
        return buffer.data();
    }
};

#include "report_ChartModule.moc"

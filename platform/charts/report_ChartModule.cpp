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

namespace {

void FillChart(QChart& AChart, const report::ChartSpec& ASpec)
{
    using report::ChartSeriesKind;
    AChart.setTitle(ASpec.title);
    AChart.setBackgroundVisible(ASpec.backgroundVisible);
    AChart.legend()->setVisible(ASpec.legendVisible);
    AChart.legend()->setAlignment(ASpec.legendAlignment);

    QStringList categories;
    for (const report::ChartSeries& s : ASpec.series)
        if (s.kind != ChartSeriesKind::Pie)
            for (const report::ChartPoint& p : s.points)
                if (!categories.contains(p.label))
                    categories << p.label;

    QBarSeries* bars = nullptr;
    QMap<int, QStackedBarSeries*> piles;
    QList<QAbstractSeries*> onAxes;
    QList<QPair<QBarSet*, bool>> legend;
    for (const report::ChartSeries& s : ASpec.series) {
        switch (s.kind) {
        case ChartSeriesKind::Bar: {
            QAbstractBarSeries* into = nullptr;
            if (s.stacked) {
                QStackedBarSeries*& pile = piles[s.stackGroup];
                if (!pile) {
                    pile = new QStackedBarSeries;
                    // Later piles stand narrower in front of the first.
                    pile->setBarWidth(0.8 / (1 + 0.5 * (piles.size() - 1)));
                    onAxes << pile;
                }
                into = pile;
            } else {
                if (!bars) {
                    bars = new QBarSeries;
                    onAxes << bars;
                }
                into = bars;
            }
            auto* set = new QBarSet(s.name);
            legend << qMakePair(set, s.inLegend);
            QList<qreal> values(categories.size(), 0.0);
            for (const report::ChartPoint& p : s.points)
                values[categories.indexOf(p.label)] = p.value;
            set->append(values);
            if (s.color.isValid())
                set->setColor(s.color);
            into->append(set);
            break;
        }
        case ChartSeriesKind::Line: {
            auto* line = new QLineSeries;
            line->setName(s.name);
            for (const report::ChartPoint& p : s.points)
                line->append(categories.indexOf(p.label), p.value);
            if (s.color.isValid())
                line->setColor(s.color);
            onAxes << line;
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
    for (const auto& [set, shown] : legend)
        if (!shown)
            for (QLegendMarker* m : AChart.legend()->markers())
                if (auto* b = qobject_cast<QBarLegendMarker*>(m); b && b->barset() == set)
                    m->setVisible(false);
}

} // namespace

class TReportChartModule : public QObject, public report::IChartRenderer {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ReportChartRenderer_iid)
    Q_INTERFACES(report::IChartRenderer)
public:
    QByteArray RenderSvg(const report::ChartSpec& ASpec, const QSizeF& ASizePx) override
    {
        QGraphicsScene scene;
        auto* chart = new QChart;
        chart->setAnimationOptions(QChart::NoAnimation);
        chart->setBackgroundRoundness(0);
        scene.addItem(chart);
        chart->resize(ASizePx);
        FillChart(*chart, ASpec);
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
        p.end();
        return buffer.data();
    }
};

#include "report_ChartModule.moc"

/*
 * Puts a stretched, centred picture behind a chart and gives the chart's own background up for it.
 */
#include "un_ChartBackImage.h"

namespace usagechart {

report::Image& AddBackImage(report::Band& Band)
{
    report::Image& image = Band.Add<report::Image>(QStringLiteral("ppChartBackImage"));
    image.stretch = true;
    image.keepAspect = true;
    image.hAlign = report::ImageAlign::Center;
    image.vAlign = report::ImageAlign::Center;
    return image;
}

void SetBackImage(report::Image& Image, const report::Chart& Chart, report::ChartSpec& Spec, const QString& ResourceName)
{
    Image.SetBounds(Chart.left, Chart.top, Chart.width, Chart.height);
    // The old picture is dropped first, so a name that loads nothing leaves a null image and the
    // chart's background visible.
    Image.image = QImage();
    Image.resourceName = ResourceName;
    Image.LoadResource();
    Spec.backgroundVisible = Image.image.isNull();
}

} // namespace usagechart

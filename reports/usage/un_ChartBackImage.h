#pragma once
// A named picture centred behind a report chart (the usage charts draw the
// globe so): an image object on the chart's bounds, placed in the band before
// the chart so that it is drawn first, fitted to the chart's height; the
// chart then paints no background of its own.
//
//   ppChartBackImage = &usagechart::AddBackImage(title);   // before the chart
//   ppChart = &title.Add<report::Chart>(QStringLiteral("ppChart"));
//   ...
//   usagechart::SetBackImage(*ppChartBackImage, *ppChart, FChart, QStringLiteral("Globe"));   // while preparing
#include "platform/report/report_Chart.h"
#include "platform/report/report_Report.h"
#include <QString>

namespace usagechart {

// The picture's object, empty until SetBackImage names its picture.
report::Image& AddBackImage(report::Band& Band);
// Lays the named picture on the chart's bounds, centred, and clears the
// chart's background (an empty name: no picture, the chart's background).
void SetBackImage(report::Image& Image, const report::Chart& Chart, report::ChartSpec& Spec, const QString& ResourceName);

} // namespace usagechart

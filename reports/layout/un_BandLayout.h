#pragma once
// Texts placed on a report band in millimetres, as the layouts of the
// operational reports write them:
//
//   PlaceLabel(band, "Total", {0, 1, 20, 4.5}, {"Arial", 8, true});
//   PlaceField(band, pipeline, "AcctName", {22, 1, 60, 4.5}, font).displayFormat = "#,##0";
#include "platform/report/report_Objects.h"
#include <QRectF>

namespace report {
class Band;
class Pipeline;
} // namespace report

report::Label& PlaceLabel(report::Band& Band, const QString& Caption, const QRectF& Mm, const report::FontSpec& Font);
// A field of Pipeline (the report's own when null), named "dbt" + Field.
report::DataText& PlaceField(report::Band& Band, report::Pipeline* Pipeline, const QString& Field, const QRectF& Mm,
                             const report::FontSpec& Font, const QString& Format = {});

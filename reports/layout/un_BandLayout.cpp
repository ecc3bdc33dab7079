/*
 * Creates a label or a data field on a band, gives it bounds and font, and returns a reference so
 * that the caller can adjust it further.
 */
#include "un_BandLayout.h"
#include "platform/report/report_Report.h"

report::Label& PlaceLabel(report::Band& Band, const QString& Caption, const QRectF& Mm, const report::FontSpec& Font)
{
    report::Label& o = Band.Add<report::Label>();
    // The rectangle is read as left, top, width and height.
    o.SetBounds(Mm.left(), Mm.top(), Mm.width(), Mm.height());
    o.caption = Caption;
    o.font = Font;
    return o;
}

report::DataText& PlaceField(report::Band& Band, report::Pipeline* Pipeline, const QString& Field, const QRectF& Mm,
                             const report::FontSpec& Font, const QString& Format)
{
    report::DataText& o = Band.Add<report::DataText>(QStringLiteral("dbt") + Field);
    o.SetBounds(Mm.left(), Mm.top(), Mm.width(), Mm.height());
    o.pipeline = Pipeline;
    o.fieldName = Field;
    o.font = Font;
    o.displayFormat = Format;
    return o;
}

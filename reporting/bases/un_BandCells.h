#pragma once
// The cells of the in-house reports' bands: 8 pt Arial on one line, money and
// times right-aligned, money as "#,##0.00".
#include "platform/report/report_Objects.h"
#include "platform/report/report_Report.h"

namespace bandcells {

inline const QString Money = QStringLiteral("#,##0.00");

template <class T> T& Cell(report::Band& Band, const QString& Name, double Left, double Width, bool Right = false, double Top = 0.3)
{
    auto& o = Band.Add<T>(Name);
    o.font = {QStringLiteral("Arial"), 8, false};
    o.SetBounds(Left, Top, Width, 3.9);
    if (Right)
        o.alignment = Qt::AlignRight | Qt::AlignTop;
    return o;
}

inline report::Label& Caption(report::Band& Band, const QString& Name, const QString& Text, double Left, double Width,
                              bool Right = false, double Top = 0.3)
{
    auto& l = Cell<report::Label>(Band, Name, Left, Width, Right, Top);
    l.caption = Text;
    l.font.bold = true;
    return l;
}

// A field's value, right-aligned when it has a display format.
inline report::DataText& Field(report::Band& Band, const QString& FieldName, double Left, double Width, const QString& Format = {})
{
    auto& d = Cell<report::DataText>(Band, QStringLiteral("dbt") + FieldName, Left, Width, !Format.isEmpty());
    d.fieldName = FieldName;
    d.displayFormat = Format;
    return d;
}

// A money sum of the field over the group (the whole report when null).
inline report::Calc& Sum(report::Band& Band, const QString& Name, const QString& FieldName, double Left, double Width, report::Group* Reset)
{
    auto& c = Cell<report::Calc>(Band, Name, Left, Width, true);
    c.fieldName = FieldName;
    c.displayFormat = Money;
    c.resetGroup = Reset;
    c.font.bold = true;
    return c;
}

} // namespace bandcells

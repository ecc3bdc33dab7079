#pragma once
// The cells of the in-house call reports' bands: 8 pt Arial on one line,
// money and times right-aligned.
#include "platform/report/report_Report.h"
#include "platform/report/report_Objects.h"

namespace inhouse {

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

} // namespace inhouse

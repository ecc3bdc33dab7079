#pragma once
// How the itemised bill layouts place their page objects: Arial 8 in bands
// (bold in regions), background shapes that colour with the report, and the
// text files' rules.
#include "platform/report/report_Objects.h"
#include "platform/report/report_Report.h"
#include <QString>

namespace iblayout {

template <class T> T& Put(report::Band& Band, const QString& Name, double Left, double Width)
{
    T& o = Band.Add<T>(Name);
    o.SetBounds(Left, 0.3, Width, 3.8);
    o.font = {QStringLiteral("Arial"), 8, false};
    return o;
}

// A column heading stands in the middle of the 5.556 mm heading bar.
constexpr double HeadingTop = 0.8;

template <class T> T& PutIn(report::Region& Region, const QString& Name, double Left, double Width)
{
    T& o = Region.Add<T>(Name);
    o.SetBounds(Left, 1, Width, 4);
    o.font = {QStringLiteral("Arial"), 8, true};
    return o;
}

inline report::Shape& Background(report::Band& Band, const QString& Name)
{
    auto& s = Band.Add<report::Shape>(Name);
    s.SetBounds(0, 0, 184.6, Band.height);
    s.brushColor = QColor();
    s.penVisible = false;
    s.stretchWithBand = true;
    return s;
}

inline void AlignRight(report::ReportObject& Object) { Object.alignment = Qt::AlignRight | Qt::AlignTop; }

inline QString Rule(int Length) { return QString(Length, u'-'); }

} // namespace iblayout

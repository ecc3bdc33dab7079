#pragma once
// What the stock reports share: placing their texts on the bands, and the
// small text rules of their text files.
#include "platform/report/report_Report.h"
#include <QString>
#include <QStringList>

namespace db {
class Field;
}

// Every value in double quotes, inner double quotes doubled, joined by ",".
QString QuotedLine(const QStringList& Values);
// The value as it is, or in double quotes with inner quotes doubled when it
// holds a comma, a double quote or a line break.
QString QuotedWhenNeeded(const QString& Value);
// Where a list's saved file is proposed: the user's documents folder (the
// home folder without one) with that name; the folder alone for an empty name.
QString ProposedListFile(const QString& Name);
// The field's date and time in that format; empty when null.
QString DateTimeText(const db::Field& Field, const QString& Format);
// The field's amount in that format; empty when null.
QString MoneyText(const db::Field& Field, const QString& Format);

namespace stocklayout {

// An Arial text of that size at (Left, Top), Width wide, right-aligned when asked.
template <class T> T& Put(report::Band& Band, const QString& Name, double Left, double Top, double Width, double Size = 8, bool Right = false)
{
    T& o = Band.Add<T>(Name);
    o.SetBounds(Left, Top, Width, Size / 2);
    o.font = {QStringLiteral("Arial"), Size, false};
    if (Right)
        o.alignment = Qt::AlignRight | Qt::AlignTop;
    return o;
}

// A bold caption.
inline report::Label& Caption(report::Band& Band, const QString& Name, const QString& Text, double Left, double Top, double Width,
                              double Size = 8, bool Right = false)
{
    auto& l = Put<report::Label>(Band, Name, Left, Top, Width, Size, Right);
    l.caption = Text;
    l.font.bold = true;
    return l;
}

} // namespace stocklayout

/*
 * Collects the columns of one text line and renders them as padded text or as CSV. The Add
 * overloads end in one list, and numbers are formatted on entry, so the mask must be set before
 * they are added. Rendering empties the list, ready for the next line.
 */
#include "un_utils.h"
#include "platform/rtl/Format.h"
#include "un_functions.h"
#include <QStringList>

void TLineFormatter::Add(double DoubleValue, int TabStop, TAlignment Align)
{
    Add(TLineFormatterRecord{rtl::FormatFloat(FMask, DoubleValue), TabStop, Align});
}

void TLineFormatter::Add(const QString& StrValue, int TabStop, TAlignment Align)
{
    Add(TLineFormatterRecord{StrValue, TabStop, Align});
}

void TLineFormatter::Add(const TLineFormatterRecord& Value)
{
    FData.append(Value);
}

QString TLineFormatter::GetLine()
{
    QString line;
    int previousStop = 0;
    for (int i = 0; i < FData.size(); ++i) {
        const TLineFormatterRecord& col = FData[i];
        // Stops 10 and 25 give widths 10 and 15; a column whose stop does not pass the previous
        // one is left out.
        const int width = i == 0 ? col.TabStop : col.TabStop - previousStop;
        previousStop = col.TabStop;
        if (width <= 0) continue;
        QString piece;
        switch (col.Align) {
        case TAlignment::taLeftJustify:
            piece = col.Value.leftJustified(width, FFillChar);
            break;
        case TAlignment::taRightJustify:
            piece = col.Value.rightJustified(width, FFillChar);
            break;
        case TAlignment::taCenter:
            // With width 10 and 4 characters, the text is first padded on the left to 7, then on
            // the right to 10.
            piece = col.Value.rightJustified(width - (width - int(col.Value.size())) / 2, FFillChar)
                        .leftJustified(width, FFillChar);
            break;
        }
        line += piece.left(width);
    }
    Clear();
    return line;
}

QString TLineFormatter::GetCSVLine()
{
    QStringList values;
    values.reserve(FData.size());
    for (const TLineFormatterRecord& col : FData) values.append(col.Value);
    Clear();
    return fn::MakeCSVLine(values);
}

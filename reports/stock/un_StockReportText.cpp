/*
 * Small text helpers for the stock reports: quoting for comma-separated lines, formatting of
 * nullable fields and a proposed file path.
 */
#include "un_StockReportText.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>

QString QuotedLine(const QStringList& Values)
{
    QStringList quoted;
    quoted.reserve(Values.size());
    // Each value is taken by copy because replace changes it in place. The values a"b and c become
    // "a""b","c", and an empty list gives an empty line.
    for (QString v : Values)
        quoted << QLatin1Char('"') + v.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    return quoted.join(QLatin1Char(','));
}

QString QuotedWhenNeeded(const QString& Value)
{
    static const QRegularExpression needs(QStringLiteral("[,\"\r\n]"));
    // A value such as 1,5 is quoted as a one-item list, while 15 passes through unchanged.
    return Value.contains(needs) ? QuotedLine({Value}) : Value;
}

QString DateTimeText(const db::Field& Field, const QString& Format)
{
    return Field.IsNull() ? QString() : rtl::FormatDateTime(Format, Field.AsDateTime());
}

QString MoneyText(const db::Field& Field, const QString& Format)
{
    return Field.IsNull() ? QString() : rtl::FormatCurr(Format, Field.AsCurrency());
}

QString ProposedListFile(const QString& Name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A documents path can be reported without the folder existing, so both cases fall back to the
    // home folder.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    return folder + QLatin1Char('/') + Name;
}

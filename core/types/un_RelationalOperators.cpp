/*
 * Turns relational operators into texts and back by walking RelOpOrder in both directions, so that
 * one table fixes both the list order and the accepted spellings.
 */
#include "un_RelationalOperators.h"
#include "core/domain/un_Exceptions.h"

void AssignRelOpStrings(rtl::TStringList& Strings)
{
    if (Strings.Count() > 0)
        Strings.Clear();
    for (const auto& e : RelOpOrder)
        Strings.Add(QString::fromLatin1(e.Text));
}

QString RelOpToStr(TRelationalOperator Op)
{
    for (const auto& e : RelOpOrder)
        if (e.Op == Op)
            return QString::fromLatin1(e.Text);
    // Reached when a value has no table entry, for example a newly added enumerator.
    throw EOrvoException(QStringLiteral("RelOpOrder in un_RelationalOperators must be updated"));
}

TRelationalOperator StrToRelOp(const QString& Text)
{
    for (const auto& e : RelOpOrder)
        if (Text == QLatin1String(e.Text))
            return e.Op;
    throw ENotARelOp(QStringLiteral("string '%1' is not a relational operator").arg(Text));
}

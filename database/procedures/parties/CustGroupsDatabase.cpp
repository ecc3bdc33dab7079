/*
 * Registers the customer groups' schema and then their procedures, and parses the quoted account
 * numbers from which a group's membership is replaced. The parser walks the text once and gathers
 * the numbers in a local list, which reaches the caller only after the whole text has been
 * accepted.
 */
#include "CustGroupsDatabase.h"

void RegisterCustGroupsDatabasePart()
{
    RegisterCustGroupsSchema();
    RegisterCustGroupsProcedures();
}

bool ParseQuotedAccountNumbers(const QString& Text, QStringList& Numbers)
{
    Numbers.clear();
    QStringList found;
    qsizetype i = 0;
    const qsizetype n = Text.size();
    auto skipBlanks = [&] {
        while (i < n && Text.at(i).isSpace())
            ++i;
    };
    skipBlanks();
    if (i == n)
        return true;
    for (;;) {
        if (Text.at(i) != QLatin1Char('\''))
            return false;
        ++i;
        QString number;
        for (;;) {
            if (i == n)
                return false;   // no closing quote
            if (Text.at(i) == QLatin1Char('\'')) {
                // A doubled quote stands for one quote inside the number: 'A''1' gives A'1.
                if (i + 1 < n && Text.at(i + 1) == QLatin1Char('\'')) {
                    number += QLatin1Char('\'');
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            number += Text.at(i++);
        }
        found << number;
        skipBlanks();
        if (i == n)
            break;
        if (Text.at(i) != QLatin1Char(','))
            return false;
        ++i;
        skipBlanks();
        if (i == n)
            return false;   // a trailing comma
    }
    Numbers = found;
    return true;
}

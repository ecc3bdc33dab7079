/*
 * Copies names through the interface and joins their parts into one text.
 */
#include "un_OrvoName.h"

void TOrvoName::Assign(const IOrvoName& Source)
{
    SetFirstName(Source.GetFirstName());
    SetLastName(Source.GetLastName());
}

QString TOrvoName::GetFullName() const
{
    if (!FLastName.isEmpty() && !FFirstName.isEmpty())
        return FLastName + QStringLiteral(", ") + FFirstName;
    // At least one part is empty here, so no separator is needed.
    return FLastName + FFirstName;
}

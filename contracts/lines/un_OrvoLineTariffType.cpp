/*
 * Implements one stored tariff period over its row, with setters that refuse a missing line or
 * tariff type before the row is touched.
 */
#include "un_OrvoLineTariffType.h"
#include "dm_LineTariffTypes.h"
#include "core/domain/un_Exceptions.h"

// The copy runs through the destination's setters, so a source with LineID -1 makes a
// TOrvoLineTariffType throw ECannotBeEmpty after both dates have been set.
void CopyOrvoLineTariffType(const IOrvoLineTariffType& Source, IOrvoLineTariffType& Destination)
{
    Destination.SetActiveDate(Source.GetActiveDate());
    Destination.SetDisconDate(Source.GetDisconDate());
    Destination.SetLineID(Source.GetLineID());
    Destination.SetTariffTypeID(Source.GetTariffTypeID());
}

TOrvoLineTariffType::TOrvoLineTariffType() : TOrvoID(DataModuleClassOf<TdmLineTariffTypes>()) {}

void TOrvoLineTariffType::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoLineTariffType*>(&Source))
        CopyOrvoLineTariffType(*src, *this);
}

void TOrvoLineTariffType::SetLineID(int Value)
{
    if (Value == -1)
        throw ECannotBeEmpty(QStringLiteral("Line"));
    SetFieldInt(QStringLiteral("LineID"), Value);
}

void TOrvoLineTariffType::SetTariffTypeID(int Value)
{
    if (Value == -1)
        throw ECannotBeEmpty(QStringLiteral("Tariff Type"));
    SetFieldInt(QStringLiteral("TariffTypeID"), Value);
}

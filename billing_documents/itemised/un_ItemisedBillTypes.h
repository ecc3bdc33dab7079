#pragma once
// The small types of the itemised bill: the names of the calls stores a
// detailed bill reads, the style a service calls for, and the four values that name one
// layout.
#include "core/types/un_TypesEnums.h"
#include <QString>
#include <QStringList>

// The texts the options list offers for the calls stores (TCallsViewToUse), in its order.
inline QStringList CallsViewToUseTexts()
{
    return {QStringLiteral("Normal  less than 12 months"), QStringLiteral("All Calls less than 24 months."), QStringLiteral("All Calls")};
}

enum class TOrvoItemisedBillStyle { ibsNormal, ibsSMS, ibsPrepaidSMS, ibsKVT };

// What a layout serves; each layout class answers one of these.
struct TOrvoItemisedBillProperties {
    bool IsComparative = false;
    bool IsDetailed = false;
    bool IsGroupedByLineNo = false;
    TOrvoItemisedBillStyle Style = TOrvoItemisedBillStyle::ibsNormal;
    bool operator==(const TOrvoItemisedBillProperties&) const = default;
};

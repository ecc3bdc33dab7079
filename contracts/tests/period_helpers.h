#pragma once
// Dates and nullable dates written briefly, for the period tests.
#include "core/domain/un_NullDateTime.h"
#include "platform/rtl/DateTime.h"
#include <optional>

namespace periodtest {

inline rtl::TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return rtl::EncodeDateTime(y, mo, d, h, mi, s, ms);
}

// Null for no value.
inline INullDateTimePtr NullDate(std::optional<rtl::TDateTime> Value)
{
    auto date = CreateNullDateTime();
    if (Value)
        date->SetDateTime(false, *Value);
    return date;
}

} // namespace periodtest

#pragma once
// The figures of the rates viewer's grid: a per-minute rate held as money
// (four decimals, halves to even), its VAT-inclusive value, the what-if
// discounted rate, and the texts they are shown with.
//
//   const rtl::Currency excl = RatePerMinute(QVariant(0.123456));   // 0.1235
//   RateText(excl);                                                  // "0.1235000"
//   RateText(RateInclVAT(rtl::Currency::FromRaw(5000), 15));          // "0.5750000"
#include "platform/rtl/Currency.h"

#include <QString>
#include <QVariant>

// The sentinel of a rate that is null or no number.
inline constexpr rtl::Currency NoRate = rtl::Currency(-1);

// The value as money; null and values that are no number give NoRate.
rtl::Currency RatePerMinute(const QVariant& Value);
// Excl * (1 + VAT / 100) as money, halves to even, worked out on the
// fixed-point values. A VAT percentage of 0 gives the excl. rate.
rtl::Currency RateInclVAT(rtl::Currency Excl, rtl::Currency VATPercent);
// (100 - discount) * excl / 100.
long double DiscountedRate(rtl::Currency Excl, long double DiscountPercent);
// Seven decimals with thousands separators: "1,234.5000000".
QString RateText(long double Value);
inline QString RateText(rtl::Currency Value) { return RateText(Value.ToExtended()); }
// A grid text read back as a number: thousands commas dropped; false when it is none.
bool ReadRateText(const QString& Text, long double& Value);

#pragma once
// The money rules of bills, exact on fixed-point amounts: a percentage of
// an amount rounded to cents (halves away from zero), the amount before a
// percentage was added, and the percentage two amounts differ by.
//
//   PercentOf(99.99, 15)          // 15.00
//   ExclOfIncl(115, 15, excl)     // true, excl = 100.00
#include "platform/rtl/Currency.h"

// Amount × Percent / 100 in cents, halves away from zero.
rtl::Currency PercentOf(rtl::Currency Amount, rtl::Currency Percent);
// Incl / (1 + Percent / 100) in cents; false (Excl 0) when 100 + Percent is 0.
bool ExclOfIncl(rtl::Currency Incl, rtl::Currency Percent, rtl::Currency& Excl);
// (Incl / Excl - 1) × 100 to four decimals; false (Percent 0) when Excl is 0.
bool PercentBetween(rtl::Currency Excl, rtl::Currency Incl, rtl::Currency& Percent);
// The magnitude.
inline rtl::Currency Abs(rtl::Currency Value) { return Value < rtl::Currency() ? -Value : Value; }

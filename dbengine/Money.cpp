// Money in the engine. A MONEY column holds the amount as a REAL: SQLite has
// no decimal type, and the procedures' SQL computes with amounts in units
// (against counts, rates, literals and round()), which stored ten-thousandths
// would silently rescale. A double holds every amount of four decimals below
// 2^39 (549,755,813,888) exactly: converted back it names its ten-thousandths
// again. Sums are where doubles lose cents, so the engine's sum() and total()
// add the ten-thousandths each value stands for as integers; a sum that is a
// whole select item may exceed what a double holds and then leaves as the
// exact decimal text, which a money column reads back exactly. The type's range
// holds at every door: a money column's check refuses a value past it, and an
// amount past it, or NaN, never becomes ten-thousandths (8115).
#include "EngineInternal.h"
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace dbengine {

namespace {

constexpr double MoneyScale = double(rtl::Currency::Scale);
// Past this the ten-thousandths no longer fit a 64-bit integer.
constexpr double LargestScaled = 9.2e18;
// 2^51: below it the double of four decimals, times 10,000, rounds to its
// ten-thousandths; from there on a double is within a unit of some.
constexpr double ExactlyScaled = 2251799813685248.0;
// Sums and products of amounts land within a few units of the last place of a decimal.
constexpr double ComputedSlack = 4e-15;

// Past 2^51 the product by 10,000 may have rounded away from the
// ten-thousandths whose double d is: r, the rounded product, becomes those.
void NearestRaw(double d, double& r)
{
    if (r / MoneyScale == d)
        return;
    for (const double n : {r + 1, r - 1})
        if (n / MoneyScale == d) {
            r = n;
            return;
        }
}

// The ten-thousandths a money value stands for: the decimal it is the double
// of, or lies within a few units of the last place of; false for other numbers.
bool DecimalRaw(double d, std::int64_t& raw)
{
    const double q = d * MoneyScale;
    const double size = std::fabs(q);
    if (!(size < LargestScaled))
        return false;
    double r = std::nearbyint(q);
    if (size >= ExactlyScaled)
        NearestRaw(d, r);
    else if (std::fabs(q - r) > size * ComputedSlack)
        return false;
    raw = std::int64_t(r);
    return true;
}

double RawToDouble(__int128 raw)
{
    // One rounding while the ten-thousandths are exact as a double.
    if (raw > -(__int128(1) << 53) && raw < (__int128(1) << 53))
        return double(std::int64_t(raw)) / MoneyScale;
    return double(raw) / MoneyScale;
}

QByteArray RawText(std::int64_t raw)
{
    const bool negative = raw < 0;
    // The magnitude of the smallest raw does not fit: go by unsigned.
    const std::uint64_t m = negative ? 0 - std::uint64_t(raw) : std::uint64_t(raw);
    QByteArray s = QByteArray::number(quint64(m / 10000)) + '.' + QByteArray::number(quint64(m % 10000)).rightJustified(4, '0');
    return negative ? '-' + s : s;
}

// ---- the exact sum

enum class SumKind { Sum, Total, MoneySum, MoneyTotal };

struct ExactSum {
    std::int64_t Count;
    std::int64_t IntSum;      // while every value is whole
    bool Approx;              // a value that is not whole was added: the result is REAL
    bool Overflow;
    bool HasRest;
    // The ten-thousandths of every decimal value, in two halves: SQLite's
    // aggregate memory is aligned for 64-bit values only.
    std::uint64_t RawLow;
    std::int64_t RawHigh;
    double Rest, Compensation; // the others, compensated

    __int128 Raw() const { return static_cast<__int128>((static_cast<unsigned __int128>(RawHigh) << 64) | RawLow); }
    void AddRaw(__int128 v)
    {
        const __int128 r = Raw() + v;
        RawLow = std::uint64_t(r);
        RawHigh = std::int64_t(r >> 64);
    }
};

void AddRest(ExactSum& s, double d)
{
    s.HasRest = true;
    const double t = s.Rest + d;
    s.Compensation += std::fabs(s.Rest) >= std::fabs(d) ? (s.Rest - t) + d : (d - t) + s.Rest;
    s.Rest = t;
}

void AddToSum(sqlite3_context* ctx, sqlite3_value* v, int sign)
{
    const int type = sqlite3_value_numeric_type(v);
    if (type == SQLITE_NULL)
        return;
    auto* s = static_cast<ExactSum*>(sqlite3_aggregate_context(ctx, sizeof(ExactSum)));
    if (!s)
        return sqlite3_result_error(ctx, "out of memory", -1);
    s->Count += sign;
    if (type == SQLITE_INTEGER) {
        const std::int64_t i = sqlite3_value_int64(v);
        if (!s->Approx && !s->Overflow
            && (sign > 0 ? __builtin_add_overflow(s->IntSum, i, &s->IntSum) : __builtin_sub_overflow(s->IntSum, i, &s->IntSum)))
            s->Overflow = true;
        s->AddRaw(__int128(i) * rtl::Currency::Scale * sign);
        return;
    }
    s->Approx = true;
    const double d = sqlite3_value_double(v);
    std::int64_t raw = 0;
    if (DecimalRaw(d, raw))
        s->AddRaw(__int128(raw) * sign);
    else
        AddRest(*s, d * sign);
}

void SumStep(sqlite3_context* ctx, int, sqlite3_value** argv) { AddToSum(ctx, argv[0], 1); }
void SumInverse(sqlite3_context* ctx, int, sqlite3_value** argv) { AddToSum(ctx, argv[0], -1); }

void SumResult(sqlite3_context* ctx, bool final)
{
    const auto kind = SumKind(reinterpret_cast<std::intptr_t>(sqlite3_user_data(ctx)));
    const bool total = kind == SumKind::Total || kind == SumKind::MoneyTotal;
    // The final call of a group without rows is the only one that may not allocate.
    const auto* s = static_cast<const ExactSum*>(sqlite3_aggregate_context(ctx, final ? 0 : sizeof(ExactSum)));
    if (!s || s->Count == 0)
        return total ? sqlite3_result_double(ctx, 0.0) : sqlite3_result_null(ctx);
    if (!total && s->Overflow)
        return sqlite3_result_error(ctx, "integer overflow", -1);
    if (!total && !s->Approx)
        return sqlite3_result_int64(ctx, s->IntSum);
    const __int128 raw = s->Raw();
    const double value = RawToDouble(raw) + (s->Rest + s->Compensation);
    std::int64_t back = 0;
    if ((kind == SumKind::MoneySum || kind == SumKind::MoneyTotal) && !s->HasRest && raw >= INT64_MIN && raw <= INT64_MAX
        && (!TryCurrencyRawFromDouble(value, back) || back != std::int64_t(raw))) {
        const QByteArray text = RawText(std::int64_t(raw));
        return sqlite3_result_text(ctx, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    sqlite3_result_double(ctx, value);
}

void SumValue(sqlite3_context* ctx) { SumResult(ctx, false); }
void SumFinal(sqlite3_context* ctx) { SumResult(ctx, true); }

} // namespace

bool TryCurrencyRawFromDouble(double d, std::int64_t& raw)
{
    // The limits have no double of their own: each reads back from the one nearest it.
    static const double largest = double(std::numeric_limits<std::int64_t>::max()) / MoneyScale;
    if (d == largest || d == -largest) {
        raw = d > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
        return true;
    }
    // Four decimals, halves to even (the default rounding mode).
    const double q = d * MoneyScale;
    double r = std::nearbyint(q);
    // NaN fails both tests; 2^63 is the first double past the 64-bit range.
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0))
        return false;
    if (std::fabs(q) >= ExactlyScaled && std::fabs(q) < LargestScaled)
        NearestRaw(d, r);
    raw = std::int64_t(r);
    return true;
}

std::int64_t CurrencyRawFromDouble(double d)
{
    std::int64_t raw = 0;
    if (!TryCurrencyRawFromDouble(d, raw))
        RaiseMoneyOverflow();
    return raw;
}

void RaiseMoneyOverflow()
{
    RaiseSqlError(8115, QString::fromLatin1(MoneyOverflowText), db::ErrorKind::Conversion);
}

bool CurrencyRawFromText(const char* s, int n, std::int64_t& raw)
{
    int i = 0;
    while (i < n && s[i] == ' ') ++i;
    const bool negative = i < n && s[i] == '-';
    if (i < n && (s[i] == '-' || s[i] == '+')) ++i;
    std::uint64_t units = 0, fraction = 0;
    int whole = 0, decimals = 0;
    for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++whole)
        if (__builtin_mul_overflow(units, 10u, &units) || __builtin_add_overflow(units, unsigned(s[i] - '0'), &units))
            return false;
    if (i < n && s[i] == '.')
        for (++i; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++decimals) {
            if (decimals >= 4)
                return false;
            fraction = fraction * 10 + unsigned(s[i] - '0');
        }
    while (i < n && s[i] == ' ') ++i;
    if (i != n || whole + decimals == 0)
        return false;
    for (int k = decimals; k < 4; ++k) fraction *= 10;
    // The magnitude of the smallest amount is one more than the largest's.
    std::uint64_t m = 0;
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    if (__builtin_mul_overflow(units, std::uint64_t(rtl::Currency::Scale), &m) || __builtin_add_overflow(m, fraction, &m) || m > limit)
        return false;
    raw = negative ? std::int64_t(0 - m) : std::int64_t(m);
    return true;
}

void RegisterMoneyFunctions(sqlite3* db)
{
    const struct { const char* Name; SumKind Kind; } sums[] = {
        {"sum", SumKind::Sum}, {"total", SumKind::Total}, {"orvo_money_sum", SumKind::MoneySum}, {"orvo_money_total", SumKind::MoneyTotal}};
    for (const auto& f : sums)
        sqlite3_create_window_function(db, f.Name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                 reinterpret_cast<void*>(std::intptr_t(f.Kind)), SumStep, SumFinal, SumValue, SumInverse, nullptr);
}

} // namespace dbengine

#pragma once
// TDateTime: days since 1899-12-30 as a double; the fraction is the time of day.
// Negative values count days before the epoch with a positive time fraction
// (-1.25 is 1899-12-29 06:00), as in the original.
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <cstdint>

namespace rtl {

struct TDateTime {
    double Value = 0.0;
    constexpr TDateTime() = default;
    constexpr TDateTime(double v) : Value(v) {}
    constexpr operator double() const { return Value; }
};

constexpr double HoursPerDay = 24, MinsPerDay = 24 * 60, SecsPerDay = 24 * 60 * 60;
constexpr double MSecsPerDay = SecsPerDay * 1000;
constexpr std::int64_t DateDelta = 693594;   // days from 0001-01-01 to 1899-12-30
constexpr double UnixDateDelta = 25569;       // 1970-01-01
constexpr double MinDateTime = -693593.0;                  // 0001-01-01 00:00
constexpr double MaxDateTime = 2958465.0 + 86399999.0 / MSecsPerDay; // 9999-12-31 23:59:59.999

struct TSystemTime { int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0, MSec = 0; };

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
bool IsValidDate(int y, int m, int d);
bool TryEncodeDate(int y, int m, int d, TDateTime& out);
bool TryEncodeTime(int h, int n, int s, int ms, TDateTime& out);
bool TryEncodeDateTime(int y, int m, int d, int h, int n, int s, int ms, TDateTime& out);
TDateTime EncodeDate(int y, int m, int d);                 // EConvertError on bad date
TDateTime EncodeTime(int h, int n, int s, int ms);          // EConvertError on bad time
TDateTime EncodeDateTime(int y, int m, int d, int h, int n, int s, int ms);
void DecodeDate(TDateTime dt, int& y, int& m, int& d);
void DecodeTime(TDateTime dt, int& h, int& n, int& s, int& ms);
TSystemTime DecodeDateTime(TDateTime dt);                   // millisecond exact
int DayOfWeek(TDateTime dt);                                // 1 = Sunday .. 7 = Saturday
int DayOfTheWeek(TDateTime dt);                             // ISO: 1 = Monday .. 7 = Sunday

TDateTime DateOf(TDateTime dt);
TDateTime TimeOf(TDateTime dt);
int YearOf(TDateTime dt);
int MonthOf(TDateTime dt);
int DayOf(TDateTime dt);
int HourOf(TDateTime dt);
int MinuteOf(TDateTime dt);
int SecondOf(TDateTime dt);
int MilliSecondOf(TDateTime dt);

TDateTime IncMonth(TDateTime dt, int months = 1);           // clamps day to month end
TDateTime IncYear(TDateTime dt, int years = 1);
TDateTime IncDay(TDateTime dt, double days = 1);
TDateTime IncHour(TDateTime dt, std::int64_t n = 1);
TDateTime IncMinute(TDateTime dt, std::int64_t n = 1);
TDateTime IncSecond(TDateTime dt, std::int64_t n = 1);
TDateTime IncMilliSecond(TDateTime dt, std::int64_t n = 1);
TDateTime StartOfTheMonth(TDateTime dt);
TDateTime EndOfTheMonth(TDateTime dt);                      // 23:59:59.999 of the last day
TDateTime StartOfTheDay(TDateTime dt);
TDateTime EndOfTheDay(TDateTime dt);
TDateTime StartOfTheYear(TDateTime dt);
TDateTime EndOfTheYear(TDateTime dt);
int DaysBetween(TDateTime a, TDateTime b);                  // whole days, absolute
int MonthsBetween(TDateTime a, TDateTime b);                // as the original (approximate)
int YearsBetween(TDateTime a, TDateTime b);
std::int64_t SecondsBetween(TDateTime a, TDateTime b);
std::int64_t MilliSecondsBetween(TDateTime a, TDateTime b);
int CompareDateTime(TDateTime a, TDateTime b);              // -1/0/1, to the millisecond
int CompareDate(TDateTime a, TDateTime b);
bool SameDateTime(TDateTime a, TDateTime b);
bool SameDate(TDateTime a, TDateTime b);
bool DateTimeInRange(TDateTime v, TDateTime from, TDateTime to, bool inclusive = true);

// Workstation clock (local time).
TDateTime Now();
TDateTime Date();
TDateTime Time();

QDateTime ToQDateTime(TDateTime dt);        // local-time QDateTime, ms exact
QDate ToQDate(TDateTime dt);
TDateTime FromQDateTime(const QDateTime& dt);
TDateTime FromQDate(const QDate& d);

// ISO text "yyyy-mm-ddThh:nn:ss.zzz" for storage; parses with or without 'T',
// seconds and milliseconds.
QString DateTimeToISO(TDateTime dt);
bool TryISOToDateTime(const QString& s, TDateTime& out);

} // namespace rtl

Q_DECLARE_METATYPE(rtl::TDateTime)

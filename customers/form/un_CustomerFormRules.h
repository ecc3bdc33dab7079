#pragma once
// The customer form's rules on what it lets through: the debit-order discount
// (its reading and the limit a user's rights give), the master telephone
// number's excluded prefixes, the VAT registration number, the business
// partner agreement's cut-off date and how close the renewal is, which right
// guards an account type's tick, and who may save. Plain functions of plain
// values, so the form and its tests share one statement of them.
#include "platform/rtl/Currency.h"
#include <QDate>
#include <QString>
#include <optional>

namespace customerform {

inline const QString BankAccountTypeText =
    QStringLiteral("A bank account type must be specified\r\nPlease Use \"Current (cheque)\" if not used or unknown.");
inline const QString OfficeText = QStringLiteral("Please specify an office.");
inline const QString InvalidMasterTelNoText = QStringLiteral("Invalid Master Tel number");
inline const QString VatRegNoText = QStringLiteral("VAT Registration no. must be 10 digits and start with a \"4\"");

// The one country whose VAT numbers and partial banking view the form knows.
constexpr int HomeCountryID = 1;

// ---- debit-order settlement discount

// The discount as typed: two decimals, a half going to the even digit; an
// empty box is none, a text that is no number is refused (rtl::EConvertError).
rtl::Currency ParseDiscount(const QString& Text);
// The highest discount, in hundredths of a percent: 3% with the "max 3%"
// right, 2% with the plain one, none without either.
int DiscountLimitHundredths(bool MayEditUpTo3Percent, bool MayEdit);
// The message for a discount outside 0..limit; nothing when it is inside.
std::optional<QString> DiscountOutOfRange(rtl::Currency Discount, int LimitHundredths);

// ---- numbers

QString DigitsOf(const QString& Text);
// The message when the number's digits begin with an entry of the exclusion
// setting (entries split at commas and at blanks outside double quotes).
std::optional<QString> MasterTelNoExcluded(const QString& Digits, const QString& ExclusionSetting);
// A home-country VAT number is ten digits starting with 4; an empty one passes,
// and other countries' numbers are not checked.
bool IsValidVatRegNo(const QString& VatRegNo, int CompanyCountryID);

// ---- business partner agreement

// The cut-off date: 120 days before the term ends.
QDate BpCutOffDate(const QDate& Signed, int TermMonths);
// How the days from cut-off to renewal are shown: red below 91, green up to
// 120, not at all beyond.
enum class TBpDaysBand { Red, Green, Hidden };
TBpDaysBand BpDaysBand(qint64 DaysToRenewal);

// ---- rights

// The right that guards ticking an account type.
enum class TCustTypeRight { None, StockAccounts, BusinessPartner };
TCustTypeRight CustTypeRight(int CustTypeID);

struct TSaveRights {
    bool InsertOrEdit = false;
    bool InsertPotential = false;
    bool EditPotential = false;
};
// Full rights save any customer; the potential-customer rights save one whose
// master status is the configured potential category (-1: none configured).
bool MaySave(const TSaveRights& Rights, int MasterStatusID, int PotentialStatusID);

} // namespace customerform

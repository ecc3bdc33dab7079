/*
 * Decides what a customer entry may contain and who may store it, using only the arguments given.
 * Discounts pass through in two steps, read and rounded first and then held against the limit from
 * the user's rights; telephone numbers are likewise reduced to digits before the prefix check.
 * Checks with a message return it as an optional, where an empty optional means the value is
 * accepted.
 */
#include "un_CustomerFormRules.h"
#include "platform/rtl/StringList.h"
#include <QRegularExpression>
#include <cmath>

namespace customerform {

rtl::Currency ParseDiscount(const QString& Text)
{
    const QString text = Text.trimmed();
    const double value = text.isEmpty() ? 0.0 : rtl::StrToCurr(text).ToDouble();
    // Halves go to the even hundredth under the default rounding mode: 1.125 becomes 112.5, then
    // 112, so 1.12; 1.375 becomes 137.5, then 138, so 1.38.
    return rtl::Currency(std::nearbyint(value * 100.0) / 100.0);
}

int DiscountLimitHundredths(bool MayEditUpTo3Percent, bool MayEdit)
{
    // The higher right is tested first, so it wins when a user holds both.
    if (MayEditUpTo3Percent)
        return 300;
    if (MayEdit)
        return 200;
    return 0;
}

std::optional<QString> DiscountOutOfRange(rtl::Currency Discount, int LimitHundredths)
{
    // Dividing by the raw size of one hundredth gives whole hundredths, so the comparison is
    // exact: with a limit of 200, 2.00 passes and 2.01 (201) does not. Expects a value already
    // rounded by ParseDiscount.
    const qint64 hundredths = Discount.Raw() / (rtl::Currency(1).Raw() / 100);
    if (hundredths >= 0 && hundredths <= LimitHundredths)
        return std::nullopt;
    return QStringLiteral("Debit order discount must be between 0 and %1").arg(QString::number(LimitHundredths / 100.0, 'f', 2));
}

QString DigitsOf(const QString& Text)
{
    QString digits;
    for (const QChar c : Text)
        if (c.isDigit())
            digits += c;
    return digits;
}

std::optional<QString> MasterTelNoExcluded(const QString& Digits, const QString& ExclusionSetting)
{
    rtl::TStringList entries;
    entries.SetCommaText(ExclusionSetting);
    // Empty entries are skipped because startsWith accepts an empty prefix, which would exclude
    // every number.
    for (int i = 0; i < entries.Count(); ++i)
        if (const QString entry = entries.Strings(i); !entry.isEmpty() && Digits.startsWith(entry))
            return QStringLiteral("Master Tel no may not begin with any of: ") + ExclusionSetting;
    return std::nullopt;
}

bool IsValidVatRegNo(const QString& VatRegNo, int CompanyCountryID)
{
    // The number must be ten digits starting with 4, all of it.
    static const QRegularExpression vatPattern(QStringLiteral("^4\\d{9}$"), QRegularExpression::CaseInsensitiveOption);
    return CompanyCountryID != HomeCountryID || VatRegNo.isEmpty() || vatPattern.match(VatRegNo).hasMatch();
}

// Months are added before the days come off, and addMonths stops at the month's end: 31 August
// plus 6 months is the last day of February, from which 120 days are taken.
QDate BpCutOffDate(const QDate& Signed, int TermMonths) { return Signed.addMonths(TermMonths).addDays(-120); }

// The edges are 90 red, 91 and 120 green, 121 hidden; negative counts are red too.
TBpDaysBand BpDaysBand(qint64 DaysToRenewal)
{
    if (DaysToRenewal < 91)
        return TBpDaysBand::Red;
    if (DaysToRenewal <= 120)
        return TBpDaysBand::Green;
    return TBpDaysBand::Hidden;
}

TCustTypeRight CustTypeRight(int CustTypeID)
{
    if (CustTypeID == 2 || CustTypeID == 5)
        return TCustTypeRight::StockAccounts;
    if (CustTypeID == 6)
        return TCustTypeRight::BusinessPartner;
    return TCustTypeRight::None;
}

bool MaySave(const TSaveRights& Rights, int MasterStatusID, int PotentialStatusID)
{
    // The test against -1 matters when the master status is -1 as well: the two would be equal and
    // let a potential-only user save.
    return Rights.InsertOrEdit
        || ((Rights.InsertPotential || Rights.EditPotential) && MasterStatusID == PotentialStatusID && PotentialStatusID != -1);
}

} // namespace customerform

// The customer form's rules as plain functions: the discount's reading and
// limits, the master number's excluded prefixes, the VAT number, the
// agreement's cut-off band and who may save.
#include "customers/form/un_CustomerFormRules.h"
#include "platform/rtl/Exception.h"
#include <gtest/gtest.h>

using namespace customerform;

TEST(CustomerFormRules, TheDiscountIsReadToTwoDecimalsAndKeptWithinTheLimitOfTheUsersRight)
{
    // Blank input reads as a zero discount and does not raise; the malformed "1..2" below does.
    EXPECT_EQ(ParseDiscount(QStringLiteral("  ")).Raw(), rtl::Currency(0).Raw());
    // Raw values are compared, so the third decimal must really be gone from the stored amount and
    // not just from its display.
    EXPECT_EQ(ParseDiscount(QStringLiteral("1.234")).Raw(), rtl::Currency(1.23).Raw());
    EXPECT_THROW(ParseDiscount(QStringLiteral("1..2")), rtl::EConvertError);

    // The first right outranks the second: with both set the limit is 300, with the second alone
    // 200, with neither 0.
    EXPECT_EQ(DiscountLimitHundredths(true, true), 300);
    EXPECT_EQ(DiscountLimitHundredths(false, true), 200);
    EXPECT_EQ(DiscountLimitHundredths(false, false), 0);
    // Limits are in hundredths, so 200 stands for 2.00. Both ends are allowed: 2.0 passes under
    // 200 and 2.01 is refused. A limit of 0 still accepts a discount of 0, and -0.01 is refused
    // even under 300.
    const struct {
        double Discount;
        int Limit;
        bool Refused;
    } cases[] = {{0, 0, false}, {0.01, 0, true}, {2.0, 200, false}, {2.01, 200, true},
                 {3.0, 300, false}, {3.01, 300, true}, {-0.01, 300, true}};
    for (const auto& c : cases)
        EXPECT_EQ(DiscountOutOfRange(rtl::Currency(c.Discount), c.Limit).has_value(), c.Refused) << c.Discount << " " << c.Limit;
    // The empty fallback turns a missing refusal into a plain text mismatch.
    EXPECT_EQ(DiscountOutOfRange(rtl::Currency(2.5), 200).value_or(QString()),
              QStringLiteral("Debit order discount must be between 0 and 2.00"));
}

TEST(CustomerFormRules, TheMasterNumberMayNotBeginWithAnExcludedPrefix)
{
    // Entries are split at commas. The blank before 27 is dropped, so 27115551234 matches it,
    // while the quoted entry ends in a blank that a number of digits cannot contain.
    const QString setting = QStringLiteral("0860, \"0800 \" 27");
    EXPECT_EQ(DigitsOf(QStringLiteral("+27 (11) 555-1234")), QStringLiteral("27115551234"));
    EXPECT_EQ(MasterTelNoExcluded(QStringLiteral("27115551234"), setting).value_or(QString()),
              QStringLiteral("Master Tel no may not begin with any of: 0860, \"0800 \" 27"));
    EXPECT_TRUE(MasterTelNoExcluded(QStringLiteral("0860123456"), setting).has_value());
    EXPECT_FALSE(MasterTelNoExcluded(QStringLiteral("0800123456"), setting).has_value()) << "the quoted entry keeps its blank";
    EXPECT_FALSE(MasterTelNoExcluded(QStringLiteral("0115551234"), setting).has_value());
    EXPECT_FALSE(MasterTelNoExcluded(QStringLiteral("0115551234"), QString()).has_value());
}

TEST(CustomerFormRules, AHomeCountryVatNumberIsTenDigitsStartingWithFour)
{
    // An empty number is accepted. For the home country 9 or 11 digits, a leading 5 or a letter
    // fail; country 2 skips these checks, so "GB123" passes.
    const struct {
        const char* Vat;
        int Country;
        bool Valid;
    } cases[] = {{"4123456789", HomeCountryID, true}, {"", HomeCountryID, true},      {"412345678", HomeCountryID, false},
                 {"41234567890", HomeCountryID, false}, {"5123456789", HomeCountryID, false}, {"4a23456789", HomeCountryID, false},
                 {"GB123", 2, true}};
    for (const auto& c : cases)
        EXPECT_EQ(IsValidVatRegNo(QString::fromLatin1(c.Vat), c.Country), c.Valid) << c.Vat << " " << c.Country;
}

TEST(CustomerFormRules, TheAgreementsCutOffIs120DaysBeforeTheTermEndsAndTheRenewalIsBandedByTheDaysLeft)
{
    // Twelve months from 31 January 2024 end on 31 January 2025, and 120 days earlier is 3 October
    // 2024.
    EXPECT_EQ(BpCutOffDate(QDate(2024, 1, 31), 12), QDate(2024, 10, 3));
    // The term's end keeps within its month: 29 February ends on the 28th.
    EXPECT_EQ(BpCutOffDate(QDate(2024, 2, 29), 12), QDate(2024, 10, 31));
    // Both sides of each border are tried: up to 90 days is red, including days already past, 91
    // to 120 is green, and 121 is hidden.
    const struct {
        qint64 Days;
        TBpDaysBand Band;
    } cases[] = {{-5, TBpDaysBand::Red}, {90, TBpDaysBand::Red}, {91, TBpDaysBand::Green}, {120, TBpDaysBand::Green}, {121, TBpDaysBand::Hidden}};
    for (const auto& c : cases)
        EXPECT_EQ(BpDaysBand(c.Days), c.Band) << c.Days;
}

TEST(CustomerFormRules, FullRightsSaveAnyCustomerAndThePotentialRightsOnlyAPotentialOne)
{
    // The first right saves whatever the status. Either of the other two needs the status to equal
    // the potential one, as 7 and 7 do, but -1 and -1 do not count as a match.
    const struct {
        TSaveRights Rights;
        int Status;
        int Potential;
        bool Saves;
    } cases[] = {{{true, false, false}, 3, -1, true},  {{false, true, false}, 7, 7, true}, {{false, false, true}, 7, 7, true},
                 {{false, true, true}, 3, 7, false},   {{false, true, false}, -1, -1, false}, {{false, false, false}, 7, 7, false}};
    for (const auto& c : cases)
        EXPECT_EQ(MaySave(c.Rights, c.Status, c.Potential), c.Saves) << c.Status << " " << c.Potential;
    EXPECT_EQ(CustTypeRight(2), TCustTypeRight::StockAccounts);
    EXPECT_EQ(CustTypeRight(5), TCustTypeRight::StockAccounts);
    EXPECT_EQ(CustTypeRight(6), TCustTypeRight::BusinessPartner);
    EXPECT_EQ(CustTypeRight(1), TCustTypeRight::None);
}

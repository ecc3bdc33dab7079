// The remainder-of-contract amounts and the request document, without windows.
#include "billing/rocloe/un_RocLoeRules.h"
#include "testing/QtPrint.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Midnight at the start of the given day. A fraction added to the result is a part of a day, so +
// 0.1 means 02:24.
rtl::TDateTime At(int Y, int M, int D) { return rtl::EncodeDate(Y, M, D); }

// Reads an expected document from the golden folder in the source tree. A file that can't be
// opened gives a marker text with its name, so the comparison fails and shows which file was not
// found.
QString RocGolden(const QString& Name)
{
    QFile f(QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/golden/") + Name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing %1>").arg(Name);
}

TEST(RocLoeRules, LapsedMonthsAreTheCeilingOfTheRoundedDecimalMonths)
{
    // The rounding to two decimals comes before the ceiling. A tenth of a day is about 0.003 of a
    // month and rounds away, leaving 2.00 and so 2; two tenths are about 0.006, which makes 2.01
    // and so 3. Reversed dates give 0, not a negative count.
    const struct {
        const char* Name;
        rtl::TDateTime From, To;
        int Expected;
    } cases[] = {
        {"15 June to 15 July is 0.98 of a month", At(2024, 6, 15), At(2024, 7, 15), 1},
        {"two whole months", At(2024, 1, 1), At(2024, 3, 1), 2},
        {"a part below 0.005 of a month is dropped", At(2024, 1, 1), At(2024, 3, 1) + 0.1, 2},
        {"any larger part counts whole", At(2024, 1, 1), At(2024, 3, 1) + 0.2, 3},
        {"activation after the disconnection", At(2024, 7, 15), At(2024, 6, 15), 0},
        {"the same moment", At(2024, 7, 15), At(2024, 7, 15), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RocLapsedMonths(c.From, c.To), c.Expected) << c.Name;
}

TEST(RocLoeRules, RemainingAndNoticeMonths)
{
    // Raw 4 (5 months ahead, in advance) shows 3; raw 5 (in arrears) shows 4.
    EXPECT_EQ(RocRemainingShown(4), 3);
    EXPECT_EQ(RocRemainingShown(5), 4);
    // Raw values 1 and 0 come back unchanged, unlike 4 and 5, which each lose one month.
    EXPECT_EQ(RocRemainingShown(1), 1);
    EXPECT_EQ(RocRemainingShown(0), 0);
    EXPECT_EQ(NoticeMonthsOfDays(30), 1);
    EXPECT_EQ(NoticeMonthsOfDays(90), 3);
}

TEST(RocLoeRules, MonthsChargedFollowTheNoticeAndTheCpaCap)
{
    // The inputs are the charge, whether it is monthly, the remaining months, the notice months,
    // the CPA flag and the bill choice. The larger of remaining and notice counts, so 2 remaining
    // with 3 months' notice gives 3 x 100 = 300. The last case is 33.3335 x 3 = 100.0005, shown as
    // 100; rounding the charge first would give 99.99.
    const struct {
        const char* Name;
        TRocInput In;
        int Months;
        const char* Default;
        const char* Override;
    } cases[] = {
        {"Yes bills the remaining months", {100, true, 3, 1, false, TRocBill::Yes}, 3, "300", "300"},
        {"No proposes the amount and bills nothing", {100, true, 3, 1, false, TRocBill::No}, 3, "300", "0"},
        {"- proposes nothing", {100, true, 3, 1, false, TRocBill::None}, 0, "0", "0"},
        {"no expiry with a 30-day notice", {100, true, 0, 1, false, TRocBill::Yes}, 1, "100", "100"},
        {"a 90-day notice above the remaining months", {100, true, 2, 3, false, TRocBill::Yes}, 3, "300", "300"},
        {"CPA caps at 24", {10, true, 30, 1, true, TRocBill::Yes}, 24, "240", "240"},
        {"no cap without CPA", {10, true, 30, 1, false, TRocBill::Yes}, 30, "300", "300"},
        {"CPA with 2 months and a 3-month notice", {10, true, 2, 3, true, TRocBill::Yes}, 3, "30", "30"},
        {"once off bills the charge once", {250, false, 5, 1, false, TRocBill::Yes}, 5, "250", "250"},
        {"amounts are rounded to cents", {rtl::Currency::FromRaw(333335), true, 3, 1, false, TRocBill::Yes}, 3, "100", "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRocAmounts a = CalculateRocAmounts(c.In);
        EXPECT_EQ(a.MonthsCharged, c.Months);
        EXPECT_EQ(rtl::CurrToStr(a.DefaultRoc), QString::fromLatin1(c.Default));
        EXPECT_EQ(rtl::CurrToStr(a.OverrideAmount), QString::fromLatin1(c.Override));
    }
}

// Builds a new request on each call, so a test can drop or change parts of it without affecting
// another.
TRocLoeRequest FullRequest()
{
    TRocLoeRequest r;
    r.CustId = 11;
    r.ContactId = 31;
    // The reason text holds an ampersand-free mix of angle brackets and quotes next to "&", so the
    // golden file also pins how special XML characters are escaped.
    r.Loe = TLoeRequest{2, 90, QStringLiteral("Lost & <stolen> \"A\""),
                        {{5, 500, true, true, rtl::Currency(1500)}, {5, 501, false, true, rtl::Currency(0)}}};
    r.Roc = TRocRequest{-1, 4, rtl::EncodeDateTime(2024, 6, 30, 17, 5, 0, 0),
                        {{5, 100, 70, true, true, rtl::Currency::FromRaw(5970000), 6, rtl::Currency::FromRaw(995000), 1, true},
                         {6, 101, -1, false, true, rtl::Currency(0), 1, rtl::Currency(20), -1, false}}};
    return r;
}

// Compares the whole text, so a change in attribute order, spacing or line ends fails as much as a
// wrong value does.
TEST(RocLoeRules, TheRequestDocumentEqualsItsGoldenFile)
{
    EXPECT_EQ(RocLoeRequestXml(FullRequest()), RocGolden(QStringLiteral("roc_loe_request.xml")));
    TRocLoeRequest rocOnly = FullRequest();
    rocOnly.Loe.reset();
    // Sets the disconnection to midnight, where the full request has 17:05, so both forms of the
    // date are covered.
    rocOnly.Roc->DisconDateTime = At(2024, 6, 30);
    EXPECT_EQ(RocLoeRequestXml(rocOnly), RocGolden(QStringLiteral("roc_request.xml")));
    TRocLoeRequest none = FullRequest();
    none.Loe.reset();
    // With both parts absent the root element remains, closed in itself, with just the customer
    // and contact IDs.
    none.Roc.reset();
    EXPECT_EQ(RocLoeRequestXml(none), QStringLiteral("<?xml version=\"1.0\"?>\n<root custId=\"11\" contactId=\"31\"/>\n"));
}

} // namespace

// Report values that hold money read as money and as their exact number: a
// sum over a money field keeps its currency, and nothing reads it as 0.
#include "platform/report/report_Objects.h"
#include <gtest/gtest.h>

using rtl::Currency;

namespace {

QVariant Money(const char* Text) { return QVariant::fromValue(rtl::StrToCurr(QString::fromLatin1(Text))); }

TEST(ReportMoneyValues, ASumOfMoneyReadsAsItsMoneyAndItsExactNumber)
{
    report::Calc sum;
    sum.Reset();
    for (const char* v : {"12.3375", "20.05", "13.6625"})
        sum.Accumulate(Money(v));
    EXPECT_EQ(sum.Value().userType(), qMetaTypeId<Currency>());
    EXPECT_EQ(sum.Money(), rtl::StrToCurr(QStringLiteral("46.05")));
    EXPECT_DOUBLE_EQ(sum.Number(), 46.05);
    // The number a QVariant of money gives, wherever it is read.
    EXPECT_DOUBLE_EQ(sum.Value().toDouble(), 46.05);
    EXPECT_DOUBLE_EQ(Money("-0.0125").toDouble(), -0.0125);
}

TEST(ReportMoneyValues, EveryKindOfValueReadsAsMoneyAndAsANumber)
{
    const struct {
        const char* What;
        QVariant Value;
        const char* Money;
        double Number;
    } cases[] = {
        {"money", Money("1.9188"), "1.9188", 1.9188},
        {"a whole number", QVariant(qint64(24)), "24", 24},
        {"a number", QVariant(2.5), "2.5", 2.5},
        {"a number past four decimals", QVariant(1.23456), "1.2346", 1.23456},
        {"nothing", QVariant(), "0", 0},
        {"null", QVariant(QMetaType::fromType<double>()), "0", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(report::MoneyOf(c.Value), rtl::StrToCurr(QString::fromLatin1(c.Money)));
        EXPECT_DOUBLE_EQ(report::NumberOf(c.Value), c.Number);
    }
    // A sum over mixed values is a number, and reads as money to the ten-thousandth.
    report::Calc mixed;
    mixed.Reset();
    mixed.Accumulate(Money("1.25"));
    mixed.Accumulate(QVariant(0.5));
    EXPECT_EQ(mixed.Money(), rtl::StrToCurr(QStringLiteral("1.75")));
    report::Variable v;
    v.value = Money("3.1");
    EXPECT_EQ(v.Money(), rtl::StrToCurr(QStringLiteral("3.1")));
    EXPECT_DOUBLE_EQ(v.Number(), 3.1);
}

} // namespace

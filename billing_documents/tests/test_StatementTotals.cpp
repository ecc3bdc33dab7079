// Random statements, some with bills dated after the statement date: the
// printed boxes add up to Total Now Due and hold what each bucket's bills
// add up to, and the text's five ageing lines add up to its total.
#include "ItemisedBillFixture.h"
#include "billing_documents/statement/rpt_Statement.h"

#include <QRandomGenerator>
#include <array>
#include <numeric>

using namespace ibtest;

namespace {

// An amount as the statement writes it ("1,234.50", "-12.00") in cents.
qint64 CentsOf(QString Text)
{
    Text.remove(QLatin1Char(','));
    const bool negative = Text.startsWith(QLatin1Char('-'));
    const QStringList parts = Text.mid(negative ? 1 : 0).split(QLatin1Char('.'));
    const qint64 cents = parts[0].toLongLong() * 100 + (parts.size() > 1 ? parts[1].toLongLong() : 0);
    return negative ? -cents : cents;
}

struct TBill {
    QDate Day;
    qint64 Cents;   // amount and VAT together
};

// The statement's day is 2026/12/16 (the fixture's server clock).
const QDate StatementDay(2026, 12, 16);

// Box of a bill: 0 current (also a bill dated later), 1 to 5 the 30 to 150
// days, 6 the 180 days and more.
int BucketOf(const QDate& Day)
{
    const qint64 age = Day.daysTo(StatementDay);
    return age < 30 ? 0 : int(std::min<qint64>(age / 30, 6));
}

class StatementTotalsTest : public BillingDocumentTest {
protected:
    void SetUp() override
    {
        BillingDocumentTest::SetUp();
        Exec("insert into dbo.AccountCode (accID, description, closedOff) values (7, 'November 2026', 1)");
    }
    // One to twelve bills from a year before the statement day to a month and
    // a half after it, of whole cents either way.
    std::vector<TBill> StoreRandomBills(QRandomGenerator& Random)
    {
        Exec("delete from dbo.Bill where CustID = 35");
        std::vector<TBill> bills(size_t(1 + Random.bounded(12)));
        for (TBill& b : bills) {
            b.Day = StatementDay.addDays(Random.bounded(-400, 46));
            const qint64 amount = qint64(Random.bounded(2000000)) - 400000;
            const qint64 vat = amount * 15 / 100;
            b.Cents = amount + vat;
            Db().ExecSQL(QStringLiteral("insert into dbo.Bill (CustID, TransactionDate, Description, InvNo, Amount, VAT, AccID, History) "
                                        "values (35, :d, 'Bill', 'R1', :a, :v, 7, 0)"),
                         {b.Day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000"),
                          QVariant::fromValue(rtl::Currency::FromRaw(amount * 100)), QVariant::fromValue(rtl::Currency::FromRaw(vat * 100))});
        }
        return bills;
    }
    std::unique_ptr<TrptStatement> Statement()
    {
        std::unique_ptr<TrptStatement> r(TfmBasic::Create<TrptStatement>());
        r->SetCustomerID(35);
        r->SetSilentExceptions(true);
        return r;
    }
};

TEST_F(StatementTotalsTest, TheBoxesAndTheTextLinesAddUpToTheirTotals)
{
    QRandomGenerator random(121);
    int later = 0;
    for (int n = 0; n < 150; ++n) {
        SCOPED_TRACE(testing::Message() << "statement " << n);
        const std::vector<TBill> bills = StoreRandomBills(random);
        std::array<qint64, 7> buckets{};
        for (const TBill& b : bills) {
            buckets[size_t(BucketOf(b.Day))] += b.Cents;
            later += b.Day > StatementDay ? 1 : 0;
        }

        // The printed boxes, left to right 180+, 150, ..., 30 days, Current, Total Now Due.
        auto pdf = Statement();
        pdf->LoadData();
        pdf->PrepareReport();
        std::array<qint64, 8> boxes{};
        for (size_t i = 0; i < boxes.size(); ++i)
            boxes[i] = CentsOf(pdf->AgeingAmounts[i]->caption);
        for (size_t i = 0; i < 7; ++i)
            EXPECT_EQ(boxes[i], buckets[6 - i]) << pdf->AgeingAmounts[i]->name.toStdString();
        EXPECT_EQ(std::accumulate(boxes.begin(), boxes.begin() + 7, qint64(0)), boxes[7]);

        // The text: "120 days:" to "Current:", then "Total Now Due:".
        auto txt = Statement();
        const QStringList text = QString::fromLatin1(Output(*txt, TOrvoReportFileFormat::ffTXT)).split(QStringLiteral("\r\n"));
        const qsizetype first = std::find_if(text.begin(), text.end(), [](const QString& l) { return l.startsWith(QStringLiteral("120 days:")); }) -
                                text.begin();
        ASSERT_LT(first + 5, text.size());
        qint64 lines = 0;
        for (qsizetype i = first; i < first + 5; ++i)
            lines += CentsOf(text[i].mid(15).trimmed());
        ASSERT_TRUE(text[first + 5].startsWith(QStringLiteral("Total Now Due:")));
        EXPECT_EQ(lines, CentsOf(text[first + 5].mid(15).trimmed()));
        EXPECT_EQ(lines, buckets[0] + buckets[1] + buckets[2] + buckets[3] + buckets[4]);
    }
    EXPECT_GT(later, 50) << "the seed dates enough bills after the statement day";
}

} // namespace

// The engine's money sums: a procedure's sum over a hundred thousand random
// amounts of four decimals (up to 10,000,000.0000 each) equals the exact sum to
// the fourth decimal, for each table that holds money. A balance of such rows
// reaches 10^12, where a double's last place is already 1.2e-4.
#include "testing/FreshDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Currency.h"

#include <gtest/gtest.h>
#include <cstdint>
#include <functional>
#include <random>

namespace {

using rtl::Currency;

// Writes random money amounts row by row, keeps their exact totals as 64-bit integers in
// ten-thousandths and compares these with the sums a procedure returns. A SumCase holds the
// insert, the call and the summed columns, and its Make function supplies both the values to bind
// and what the row adds to each column. One loop runs the cases in turn on a shared random
// generator, so changing the order or number of draws in one case changes the amounts of the later
// ones.
constexpr int Amounts = 100000;
constexpr std::int64_t LargestRaw = 10000000LL * Currency::Scale;

// What a case writes for row i (each value a Currency, or a whole number) and
// what that row adds to each summed column, in ten-thousandths.
struct AmountRow {
    QVariantList Values;
    // Holds one entry for each of the case's Columns, in the same order, because the test adds
    // them up by index.
    std::vector<std::int64_t> Adds;
};

struct SumCase {
    // Serves only as the label in failure messages.
    const char* Table;
    const char* Insert;
    const char* Call;                 // the procedure that sums
    std::vector<const char*> Columns; // its summed columns
    // Takes the generator by reference, so each call moves it on. A Make function may also keep
    // state of its own, such as a row counter.
    std::function<AmountRow(std::mt19937_64&)> Make;
};

QVariant AsMoney(std::int64_t raw) { return QVariant::fromValue(Currency::FromRaw(raw)); }

// Both ends are included, so zero and the largest amount can occur.
std::int64_t RandomRaw(std::mt19937_64& g) { return std::uniform_int_distribution<std::int64_t>(0, LargestRaw)(g); }

class MoneySumTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Sums of the tables no procedure sums, as a procedure would.
        for (const auto& [name, sql] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"dbo.spSumOfPrepaymentsForTest", "select sum(TransactionAmount) as Total from dbo.CustPrepayment where CustID = 1"},
                 {"dbo.spSumOfContractChargesForTest", "select sum(Charge * Qty) as Total from dbo.ContractCharge where ContractID = 1"},
                 {"dbo.spSumOfServiceChargesForTest",
                  "select coalesce(sum(Charge), 0) as Total from dbo.CustOutServiceCharge where CustID = 1"},
             }) {
            const QString text = QString::fromLatin1(sql);
            // The procedure keeps its own copy of the SQL text and runs it after this loop has
            // ended. Total is declared as Currency, the type the test demands of each summed
            // column.
            dbengine::RegisterProcedure(QString::fromLatin1(name), {}, [text](dbengine::ProcContext& c) {
                c.Select(text, {}, {{QStringLiteral("Total"), db::FieldType::Currency}});
            });
        }
    }
};

TEST_F(MoneySumTest, SumsOfAHundredThousandAmountsAreExact)
{
    const std::vector<SumCase> cases{
        {"bills", "insert into dbo.Bill (CustID, History, BillTypeID, Amount, VAT) values (1, 0, 2, :A, :B)",
         "exec dbo.spGetOutstandingBalance @CustID = 1", {"Balance"},
         [](std::mt19937_64& g) {
             // Declaring both in one statement draws amount before vat, a fixed order that keeps
             // the sequence repeatable.
             const std::int64_t amount = RandomRaw(g), vat = RandomRaw(g);
             return AmountRow{{AsMoney(amount), AsMoney(vat)}, {amount + vat}};
         }},
        {"payments", "insert into dbo.Bill (CustID, History, BillTypeID, Amount) values (2, 0, 3, :A)",
         "exec dbo.spGetOutstandingBalance @CustID = 2", {"Balance"},
         [](std::mt19937_64& g) {
             // Payments are stored as negative amounts and without a VAT value. They belong to
             // customer 2 because the bills of customer 1 lie in the same table and would enter
             // the same balance.
             const std::int64_t paid = -RandomRaw(g);
             return AmountRow{{AsMoney(paid)}, {paid}};
         }},
        {"prepayments", "insert into dbo.CustPrepayment (CustID, ServiceID, TransactionAmount) values (1, 1, :A)",
         "exec dbo.spSumOfPrepaymentsForTest", {"Total"},
         [](std::mt19937_64& g) {
             const std::int64_t amount = RandomRaw(g);
             return AmountRow{{AsMoney(amount)}, {amount}};
         }},
        {"invoice lines", "insert into dbo.Invoice (BillID, Qty, Price, VAT) values (1, :A, :B, :C)",
         "exec dbo.spBillInvTotals @BillID = 1", {"TotPrice", "TotVAT", "GrandTotal"},
         [](std::mt19937_64& g) {
             // Price and VAT are both per unit. With quantity 2, price 10.0000 and VAT 1.5000, the
             // row adds 200000, 30000 and 230000 to the three columns.
             const int qty = std::uniform_int_distribution<int>(1, 3)(g);
             const std::int64_t price = RandomRaw(g), vat = RandomRaw(g);
             return AmountRow{{qty, AsMoney(price), AsMoney(vat)}, {price * qty, vat * qty, (price + vat) * qty}};
         }},
        {"contract charges", "insert into dbo.ContractCharge (ContractID, StockID, Qty, Charge) values (1, :A, :B, :C)",
         "exec dbo.spSumOfContractChargesForTest", {"Total"},
         [n = 0](std::mt19937_64& g) mutable {
             // The counter gives each row a StockID of its own, from 1 upwards, and lives in the
             // lambda between calls, hence mutable.
             const int qty = std::uniform_int_distribution<int>(1, 3)(g);
             const std::int64_t charge = RandomRaw(g);
             return AmountRow{{++n, qty, AsMoney(charge)}, {charge * qty}};
         }},
        {"service charges", "insert into dbo.CustOutServiceCharge (CustID, ServiceID, StockID, Charge) values (1, 1, :A, :B)",
         "exec dbo.spSumOfServiceChargesForTest", {"Total"},
         [n = 0](std::mt19937_64& g) mutable {
             const std::int64_t charge = RandomRaw(g);
             return AmountRow{{++n, AsMoney(charge)}, {charge}};
         }},
    };
    Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = OFF"));
    // A fixed seed makes a failing run repeatable.
    std::mt19937_64 random(20240615);
    for (const SumCase& c : cases) {
        SCOPED_TRACE(c.Table);
        // These totals cannot overflow: the largest row adds 6 * 10^11, so 100000 rows reach at
        // most 6 * 10^16, far below the limit of about 9.2 * 10^18.
        std::vector<std::int64_t> expected(c.Columns.size(), 0);
        // One transaction for each case spares a commit for each of its 100000 inserts.
        Db().StartTransaction();
        for (int i = 0; i < Amounts; ++i) {
            const AmountRow r = c.Make(random);
            Db().ExecSQL(QString::fromLatin1(c.Insert), r.Values);
            for (std::size_t k = 0; k < expected.size(); ++k)
                expected[k] += r.Adds[k];
        }
        Db().Commit();
        auto q = Open(QString::fromLatin1(c.Call));
        ASSERT_EQ(q->RecordCount(), 1);
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const db::Field& f = q->FieldByName(QString::fromLatin1(c.Columns[k]));
            EXPECT_EQ(f.DataType(), db::FieldType::Currency) << c.Columns[k];
            // Comparing raw integers shows an error of a single ten-thousandth, which a comparison
            // of doubles could hide.
            EXPECT_EQ(f.AsCurrency().Raw(), expected[k]) << c.Columns[k] << " in ten-thousandths";
        }
    }
    Db().ExecSQL(QStringLiteral("PRAGMA foreign_keys = ON"));
}

} // namespace

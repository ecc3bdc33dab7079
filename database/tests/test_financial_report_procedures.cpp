// The financial reports' procedures: the kinds and periods of the financial
// summary, the ageing and the balance condition of the outstanding balance
// (an operator outside the six refused), the commissions over the
// commissionable stock, and the activations and disconnections of detailed sales.
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

// Runs the financial report procedures over one small set of bills, invoice lines and contracts,
// and compares their rows with expected text. SetUp fixes the server clock and loads the data, and
// Rows flattens chosen columns of a result into one string, so a comparison covers values, number
// of rows and order at once. The tests share this data, so a changed amount, date or owner can
// shift expected results in several of them. TearDown puts the clock back.
class FinancialProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // Ageing counts days back from the server's date, so a fixed clock keeps each bill in the
        // same age column whenever the tests run.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2026, 12, 16, 9, 0, 0, 0); });
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (20, 'Olga', 'Owner'), (21, 'Dan', 'Debt'), (22, 'Sue', 'Servicer')");
        Exec("insert into dbo.CustCategoryStatus (custCategoryStatusID, description) values (1, 'Active'), (2, 'Suspended')");
        Exec("insert into dbo.office (officeID, description) values (3, 'North'), (4, 'South')");
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, AccountTypeID, MasterStatusID, UOwnerID, "
             "UDebtCollectorID, UServiceID) values (40, 'Acme', 'AC400', 1, 3, 7, 1, 20, 21, 22), (41, 'Beta', 'BT410', 2, 4, 8, 2, null, null, null), "
             "(42, 'Zero', 'ZE420', 1, 3, 7, 1, 20, null, null)");
        // Cable has the highest rate but is not commissionable, so a commission on it would show
        // up at once in the results.
        Exec("insert into dbo.Stock (stockID, description, Commission, Commissionable) values (1, 'Handset', 10, 1), (2, 'Airtime', 12, 1), "
             "(3, 'Cable', 50, 0)");
        // Acme's bills aged on 2026/12/16: 6 days, 45, 75, 100, 200.
        Exec("insert into dbo.Bill (BillID, CustID, AccID, AccTransID, BillTypeID, Amount, VAT, TransactionDate, Timestamped, ServiceID, Description) values "
             "(1, 40, 5, 5, 2, 100, 15, '2026-12-10T00:00:00.000', '2026-12-11T10:30:00.000', 9, 'December'), "
             "(2, 40, 5, 5, 2, 200, 0, '2026-11-01T00:00:00.000', '2026-11-01T00:00:00.000', 9, 'November'), "
             "(3, 40, 5, 46, 3, -50, 0, '2026-10-02T00:00:00.000', '2026-12-01T00:00:00.000', null, 'Cash'), "
             "(4, 40, 4, 81, 4, -10, 0, '2026-09-07T00:00:00.000', '2026-09-07T00:00:00.000', 9, 'Credit'), "
             "(5, 40, 4, 5, 2, 30, 0, '2026-05-30T00:00:00.000', '2026-05-30T00:00:00.000', 9, 'May'), "
             "(6, 41, 5, 5, 2, 80, 0, '2026-12-01T00:00:00.000', '2026-12-01T00:00:00.000', 9, 'Beta'), "
             "(7, 42, 5, 5, 2, 10, 0, '2026-12-01T00:00:00.000', '2026-12-01T00:00:00.000', 9, 'Zero'), "
             "(8, 42, 5, 46, 3, -10, 0, '2026-12-02T00:00:00.000', '2026-12-02T00:00:00.000', null, 'Zero paid')");
        Exec("insert into dbo.Invoice (InvoiceID, BillID, StockID, Description, Qty, Price) values (1, 1, 1, 'Handset', 1, 100), "
             "(2, 2, 2, 'Airtime', 2, 50), (3, 2, 3, 'Cable', 1, 100), (4, 7, 2, '', 1, 10), (5, 4, 1, 'Handset back', 1, 10)");
        Exec("insert into dbo.Service (serviceID, Description) values (9, 'Cellular')");
        // Contract 100 names no owner while its customer has one; for 101 it is the other way
        // round. 102 ends at 15:00 on November 30, which tests how the last day of a period is
        // treated.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate, DisconDate, OwnerContactID) values "
             "(100, 40, 9, '2026-11-03T00:00:00.000', null, null), (101, 41, 9, '2026-11-04T00:00:00.000', '2026-11-20T00:00:00.000', 20), "
             "(102, 40, 9, '2025-01-01T00:00:00.000', '2026-11-30T15:00:00.000', null), (103, 40, 9, '2026-12-01T00:00:00.000', null, null)");
    }
    void TearDown() override
    {
        // The clock is set through a free function, not on the fixture, so it is cleared here
        // before later tests can pick up the fixed date.
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // The named columns of every row, joined by "|", rows by ",".
    QString Rows(const QString& Sql, const QStringList& Columns)
    {
        // Names such as "Owner, Olga" contain the row separator themselves, so the result is meant
        // for comparing as a whole, not for splitting wherever a comma may occur in the data.
        auto q = Open(Sql);
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList row;
            for (const QString& c : Columns)
                row << q->FieldByName(c).AsString();
            rows << row.join(QLatin1Char('|'));
        }
        return rows.join(QLatin1Char(','));
    }
};

TEST_F(FinancialProcTest, TheFinancialSummaryListsTheChosenKindsOfARunOrAPeriod)
{
    const QStringList cols{QStringLiteral("BillDescr"), QStringLiteral("Description"), QStringLiteral("Total")};
    // IncludeStr picks bills by AccTransID, and an empty list picks none. Totals include VAT:
    // December is 100 + 15 = 115. The last two cases differ in the date they use: Cash is dated
    // October 2 but was entered on December 1, so only the entered-date case finds it, while
    // December, entered at 10:30 on the 11th, misses that period's end by half an hour.
    const struct {
        const char* Args;
        const char* Expected;
    } cases[] = {
        {"@AccID = 5, @IncludeStr = '5,46'", "Cash|Cash|-50,Zero paid|Cash|-10,November|Invoice|200,Beta|Invoice|80,Zero|Invoice|10,December|Invoice|115"},
        {"@AccID = 5, @IncludeStr = '46'", "Cash|Cash|-50,Zero paid|Cash|-10"},
        {"@AccID = 5, @IncludeStr = ''", ""},
        {"@AccID = 5, @IncludeStr = '5', @CompanyID = 2", "Beta|Invoice|80"},
        {"@AccID = 5, @IncludeStr = '5', @CompanyID = 0, @OfficeIDs = '4'", "Beta|Invoice|80"},
        {"@IncludeStr = '5,46,81', @UseAccID = 0, @DateTimeFrom = '2026-11-01T00:00:00.000', @DateTimeTo = '2026-12-01T12:00:00.000', "
         "@DateTimeIsEnteredDate = 0", "November|Invoice|200,Beta|Invoice|80,Zero|Invoice|10"},
        {"@IncludeStr = '5,46', @UseAccID = 0, @DateTimeFrom = '2026-12-01T00:00:00.000', @DateTimeTo = '2026-12-11T10:00:00.000', "
         "@DateTimeIsEnteredDate = 1", "Cash|Cash|-50,Zero paid|Cash|-10,Beta|Invoice|80,Zero|Invoice|10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewFinancialSummaryDetail ") + QString::fromLatin1(c.Args), cols), QString::fromLatin1(c.Expected));
    }
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewFinancialSummaryDetail @AccID = 5, @IncludeStr = '5'"), {QStringLiteral("BillDescr")}),
              QStringLiteral("November,Beta,Zero,December"));
    // Only the first three options are compared; splitting at commas works because these
    // descriptions have none.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewFinancialSummaryOptions"), {QStringLiteral("AccID"), QStringLiteral("Description")})
                  .section(QLatin1Char(','), 0, 2),
              QStringLiteral("50|Bank Transfer,46|Cash,47|Cheque"));
}

TEST_F(FinancialProcTest, TheOutstandingBalanceAgesEveryBillAndKeepsTheBalancesTheConditionAllows)
{
    const QStringList cols{QStringLiteral("AcctNo"),  QStringLiteral("Bal_NowCurrent"), QStringLiteral("Bal_30"), QStringLiteral("Bal_60"),
                           QStringLiteral("Bal_90"), QStringLiteral("Bal_120"),        QStringLiteral("TotalBal")};
    // Acme's five bills fall into one age column each: 115 + 200 - 50 - 10 + 30 = 285. Zero's 10
    // and -10 cancel out, so it appears for "= 0". Beta stands at exactly 80 and is therefore left
    // out by "< 80". Seen from November 30, the November bill is 29 days old and moves to the
    // current column, and the October one at 59 days moves to Bal_30, for a total of 170.
    const struct {
        const char* Args;
        const char* Expected;
    } cases[] = {
        {"@BalOperator = '<>', @BalAmount = 0", "AC400|115|200|-50|-10|30|285,BT410|80|0|0|0|0|80"},
        {"@BalOperator = '=', @BalAmount = 0", "ZE420|0|0|0|0|0|0"},
        {"@BalOperator = '>=', @BalAmount = 285", "AC400|115|200|-50|-10|30|285"},
        {"@BalOperator = '<', @BalAmount = 80", "ZE420|0|0|0|0|0|0"},
        {"@BalOperator = '<>', @BalAmount = 0, @CompanyID = 2", "BT410|80|0|0|0|0|80"},
        {"@BalOperator = '<>', @BalAmount = 0, @AccountTypeID = '7', @CustCategoryStatusIDs = '1'", "AC400|115|200|-50|-10|30|285"},
        {"@BalOperator = '<>', @BalAmount = 0, @DebtCollectorID = 21", "AC400|115|200|-50|-10|30|285"},
        {"@BalOperator = '<>', @BalAmount = 0, @ServiceContactId = 22, @ContactID = 20", "AC400|115|200|-50|-10|30|285"},
        // Balances as they stood on 2026/11/30: December's bill is not there yet.
        {"@BalOperator = '<>', @BalAmount = 0, @OfficeIDs = '3', @TransactionDate = '2026-11-30T23:59:59.000'", "AC400|200|-50|-10|0|30|170"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewOutstandingBalanceDetail ") + QString::fromLatin1(c.Args), cols), QString::fromLatin1(c.Expected));
    }
    // Account type 7 covers Acme and Zero, but no operator is given and only Acme comes back: the
    // zero balance is left out by default.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewOutstandingBalanceDetail @AccountTypeID = '7'"),
                   {QStringLiteral("customerStatus"), QStringLiteral("OfficeDesc"), QStringLiteral("OwnerName"), QStringLiteral("ServiceContactName")}),
              QStringLiteral("Active|North|Owner, Olga|Servicer, Sue"));
}

TEST_F(FinancialProcTest, ABalanceOperatorOutsideTheSixIsRefused)
{
    // The parameter holds two characters: as on the server, a longer text arrives cut to them.
    const struct { const char* Given; const char* Refusal; } ops[] = {
        {"!=", "Invalid balance operator '!='."}, {"like", "Invalid balance operator 'li'."}, {"= 0 or 1 =", "no error"}};
    // "like" is reported as "li" because of the cut. The last text shrinks to "= ", which passes
    // as an equals sign, so the rest of it never reaches the condition.
    for (const auto& op : ops) {
        SCOPED_TRACE(op.Given);
        EXPECT_EQ(orvotest::ErrorOf([&] {
                      Db().ExecSQL(QStringLiteral("exec dbo.spViewOutstandingBalanceDetail @BalOperator = :op, @BalAmount = 0"),
                                   {QString::fromLatin1(op.Given)});
                  }),
                  QString::fromLatin1(op.Refusal));
    }
    // The office list must convert to whole numbers, so text added behind a valid ID ends in a
    // conversion error.
    EXPECT_EQ(orvotest::ErrorOf([&] { Open(QStringLiteral("exec dbo.spViewOutstandingBalanceDetail @OfficeIDs = '3 or 1=1'")); }),
              QStringLiteral("Conversion failed when converting the nvarchar value '3 or 1=1' to data type int."));
}

TEST_F(FinancialProcTest, CommissionsCountTheCommissionableStockOfTheOwnersCustomers)
{
    // Airtime is 2 x 50 = 100, and 12 percent of it is 12. VAT stays out, as Handset shows with
    // 100 and not 115. Zero's line has an empty description, so the name Airtime comes from the
    // stock item. Beta has no owner and no invoice lines.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewCommissions @AccID = 5"),
                   {QStringLiteral("UserName"), QStringLiteral("AcctNo"), QStringLiteral("Description"), QStringLiteral("Amount"),
                    QStringLiteral("CommPercent"), QStringLiteral("CommAmount")}),
              QStringLiteral("Owner, Olga|AC400|Handset|100|10|10,Owner, Olga|AC400|Airtime|100|12|12,Owner, Olga|ZE420|Airtime|10|12|1.2"));
    // The summary adds up per stock item over the owner's customers: Airtime is 100 + 10 = 110,
    // which gives 13.2. In run 4 the line price of 10 counts as -10, so the sign follows the
    // credit note, not the line.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewAgentCommissionSummary @AccID = 5, @ServiceID = 9"),
                   {QStringLiteral("FullName"), QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("CommPercent"),
                    QStringLiteral("CommAmount")}),
              QStringLiteral("Owner, Olga|Airtime|110|12|13.2,Owner, Olga|Handset|100|10|10"));
    // A credit note's lines count against the run.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewAgentCommissionSummary @AccID = 4, @ServiceID = null"),
                   {QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("CommAmount")}),
              QStringLiteral("Handset|-10|-1"));
    // Bills without a service, here the two cash payments, drop out when service 9 is asked for,
    // and the amounts are without VAT.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewBillingForContact @ContactID = 20, @AccID = 5, @ServiceID = 9"),
                   {QStringLiteral("AcctNo"), QStringLiteral("Description"), QStringLiteral("Amount")}),
              QStringLiteral("AC400|November|200,AC400|December|100,ZE420|Zero|10"));
}

TEST_F(FinancialProcTest, DetailedSalesListsTheActivationsAndDisconnectionsOfThePeriod)
{
    const QStringList cols{QStringLiteral("OfficeDesc"), QStringLiteral("FullName"), QStringLiteral("ContractStatus"), QStringLiteral("AcctName")};
    // An owner or office of -1 sets no limit. Contract 102 ended at 15:00 on the last day and is
    // still listed, so the end date covers the whole day. Olga appears for Acme through the
    // customer and for Beta through the contract.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewDetailedSalesReport @OwnerID = -1, @OfficeID = -1, @ServiceID = 9, "
                                  "@StartDate = '2026-11-01T00:00:00.000', @EndDate = '2026-11-30T00:00:00.000'"),
                   cols),
              QStringLiteral("North|Owner, Olga|Activation|Acme,North|Owner, Olga|Disconnection|Acme,South|Owner, Olga|Activation|Beta,"
                             "South|Owner, Olga|Disconnection|Beta"));
    // Beta's disconnection on November 20 lies after this shorter period, so only its activation
    // on the 4th is left. Owner and service are left out altogether and do not narrow the list.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewDetailedSalesReport @OfficeID = 4, @StartDate = '2026-11-01T00:00:00.000', "
                                  "@EndDate = '2026-11-10T00:00:00.000'"),
                   cols),
              QStringLiteral("South|Owner, Olga|Activation|Beta"));
}

} // namespace

// The remainder-of-contract frame loaded from contracts with and without an
// expiry date, on a fresh database with the server's clock at 2024/06/15.
#include "billing/rocloe/fr_CustROC.h"
#include "billing/un_BillingInit.h"
#include "dbengine/EngineApi.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Holds one customer, one monthly stock item and two services that differ in when they bill: 5 in
// advance and 6 in arrears. Each case adds its own contract.
class CustRocFrameTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterBillingDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The remaining months are counted from the server's date, so without a fixed clock the
        // expected numbers would change as real time passes.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2024, 6, 15, 10, 0, 0, 0); });
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (11, 'Alpha', 'A100')");
        Exec("insert into dbo.Service (serviceID, Description, BillInArrears) values (5, 'Cellular', 0), (6, 'Fixed', 1)");
        Exec("insert into dbo.Stock (stockID, description, OnceOffCharge) values (1, 'Monthly fee', 0)");
    }
    void TearDown() override
    {
        // An empty function takes the fixed clock away again, so tests that run later in the same
        // process don't inherit June 2024.
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // Leaves exactly one contract, number 100, with one charge line. The old rows are deleted
    // first because the cases share one test and one database and reuse the number.
    void Contract(int Service, const char* Expiry)
    {
        Db().ExecSQL(QStringLiteral("delete from dbo.Contract"));
        Db().ExecSQL(QStringLiteral("delete from dbo.ContractCharge"));
        // A null Expiry is bound as an empty QVariant, so the contract is stored without an expiry
        // date.
        Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate, ExpiryDate) "
                                    "values (100, 11, :s, '2023-01-01', :e)"),
                     {Service, Expiry ? QVariant(QString::fromLatin1(Expiry)) : QVariant()});
        // One item at 10 makes each expected total ten times the months charged.
        Exec("insert into dbo.ContractCharge (ContractID, StockID, Qty, Charge) values (100, 1, 1, 10)");
    }
};

TEST_F(CustRocFrameTest, TheExpiryGivesTheRemainingAndChargedMonthsAndTheTotal)
{
    // Five calendar months ahead billed in advance: raw 4, shown 3; the
    // notice months are the least that is charged.
    const struct {
        // For a contract billed in advance, an October expiry is four months after June: raw 3,
        // shown 2, total 20.00. With three months' notice the same contract still shows 2 but
        // charges 3, so 30.00. January 2025 is seven months ahead and shows 5, which is above the
        // notice and is charged as it is.
        const char* Name;
        int Service;
        const char* Expiry;
        int Notice;
        const char* Shown;
        int Remaining, Charged;
        const char* Total;
    } cases[] = {
        {"no expiry", 5, nullptr, 1, "", 0, 1, "10.00"},
        {"this month", 5, "2024-06-30", 1, "2024/06/30", 0, 1, "10.00"},
        {"next month", 5, "2024-07-20", 1, "2024/07/20", 0, 1, "10.00"},
        {"two months ahead", 5, "2024-08-20", 1, "2024/08/20", 1, 1, "10.00"},
        {"four months ahead", 5, "2024-10-20", 1, "2024/10/20", 2, 2, "20.00"},
        {"five months ahead", 5, "2024-11-20", 1, "2024/11/20", 3, 3, "30.00"},
        {"five months ahead, in arrears", 6, "2024-11-20", 1, "2024/11/20", 4, 4, "40.00"},
        {"a three-month notice over two remaining", 5, "2024-10-20", 3, "2024/10/20", 2, 3, "30.00"},
        {"a three-month notice under five remaining", 5, "2025-01-20", 3, "2025/01/20", 5, 5, "50.00"},
        {"an expiry at a time of day", 5, "2024-11-20T17:30:00.000", 1, "2024/11/20 17:30", 3, 3, "30.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Contract(c.Service, c.Expiry);
        // Each case gets its own frame, so no rows or totals carry over. It has no parent, which
        // leaves the unique_ptr as its one owner.
        std::unique_ptr<TfrCustROC> frame(TfrBasic::Create<TfrCustROC>(nullptr));
        // The notice months are set before the load, so they are in place when the rows are built.
        frame->SetContractNoticeMonths(c.Notice);
        frame->LoadData(11);
        // Stops the case if the row is not there, because the next line takes element 0.
        ASSERT_EQ(frame->Rows().size(), 1u);
        TElXTreeItemRoc* row = frame->Rows()[0];
        EXPECT_EQ(row->Expire->GetIsNull(), c.Expiry == nullptr);
        // Bills the only row, which is why the frame's total must equal that row's default amount.
        frame->SetAllBill(TRocBill::Yes);
        EXPECT_EQ(row->Cell(TfrCustROC::colExpiry).Text(), QString::fromLatin1(c.Shown));
        EXPECT_EQ(row->Cell(TfrCustROC::colRemaining).Text(), QString::number(c.Remaining));
        EXPECT_EQ(row->Cell(TfrCustROC::colMonthsCharged).Text(), QString::number(c.Charged));
        EXPECT_EQ(row->Cell(TfrCustROC::colDefault).Text(), QString::fromLatin1(c.Total));
        EXPECT_EQ(frame->edtTotal->text(), QString::fromLatin1(c.Total));
    }
}

} // namespace

// The procedures of bills, invoice lines and account codes that the client
// tests do not reach: the bill of an invoice number, a bill's lines, the
// runs generated for a customer or a group, one account code group, and the
// VAT percentage without a setting.
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include <gtest/gtest.h>

namespace {

// The two customers hold opposite cases. Customer 40 has a current bill for code 1; customer 41
// has an archived one (History 1) for code 2 and is reached through group 9. Code 3 has no bill,
// so it stands for a run not generated.
class BillsProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (40, 'Acme', 'AC400'), (41, 'Beta', 'BT410')");
        Exec("insert into dbo.CustGroup (ID, Description) values (9, 'Group')");
        Exec("insert into dbo.CustCustGroup (CustGroupID, CustID) values (9, 41)");
        Exec("insert into dbo.AccountCodeGroup (groupID, Description) values (5, 'Monthly')");
        Exec("insert into dbo.AccountCode (accID, groupId, description, billingDate) values "
             "(1, 5, 'Jan', '2026-01-31'), (2, 5, 'Feb', '2026-02-28'), (3, 5, 'Mar', '2026-03-31')");
        Exec("insert into dbo.Bill (BillID, CustID, AccID, BillTypeID, InvNo, ServiceID, History) values "
             "(10, 40, 1, 2, 'INV/10', 4, 0), (11, 41, 2, 2, 'INV/11', null, 1)");
        // The VAT is an amount per unit: the first line comes to 2 x (5 + 0.75) = 11.5 and the
        // second to 1 x 3 = 3.
        Exec("insert into dbo.Invoice (InvoiceID, BillID, StockID, Qty, Price, VAT) values (1, 10, 1, 2, 5, 0.75), (2, 10, 2, 1, 3, 0)");
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // "a:b" of two columns per row.
    QString Rows(const char* Sql, const char* First, const char* Second)
    {
        // The caller names the two columns to show, so one helper serves procedures with different
        // results. A result without rows gives an empty text.
        auto q = Open(QString::fromUtf8(Sql));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldByName(QString::fromLatin1(First)).AsString() + QLatin1Char(':') +
                        q->FieldByName(QString::fromLatin1(Second)).AsString();
        return rows.join(QLatin1Char(','));
    }
};

TEST_F(BillsProcTest, EachProcedureAnswersWithItsRows)
{
    // An archived bill is found by its number just when it is asked for, yet it counts as
    // generated in the group's list. With service 7, which neither bill has, the three codes are
    // returned as not generated, the latest first. The totals are 2 + 1 = 3 units and 11.5 + 3 =
    // 14.5.
    const struct {
        const char* Sql;
        const char* First;
        const char* Second;
        const char* Expected;
    } cases[] = {
        {"exec dbo.spGetBillForInvoice @InvoiceNo = 'INV/10'", "BillID", "CustID", "10:40"},
        {"exec dbo.spGetBillForInvoice @InvoiceNo = 'INV/11'", "BillID", "CustID", ""},
        {"exec dbo.spGetBillForInvoice @InvoiceNo = 'INV/11', @IncludeArchived = 1", "BillID", "CustID", "11:41"},
        {"exec dbo.spGetInvoicesForBill @billID = 10", "InvoiceID", "Qty", "1:2,2:1"},
        {"exec dbo.spViewAccountCodesForContractUsage @CustID = 40, @CustGroupID = null, @OUTServiceID = null, "
         "@IncludeNonGenerated = 0", "accID", "Generated", "1:True"},
        {"exec dbo.spViewAccountCodesForContractUsage @CustID = 40, @CustGroupID = null, @OUTServiceID = 7, "
         "@IncludeNonGenerated = 1", "accID", "Generated", "3:False,2:False,1:False"},
        {"exec dbo.spViewAccountCodesForContractUsage @CustID = null, @CustGroupID = 9, @OUTServiceID = null, "
         "@IncludeNonGenerated = 0", "accID", "Generated", "2:True"},
        {"exec dbo.spGetAccountCodeGroup @GroupID = 5", "GroupID", "Description", "5:Monthly"},
        {"exec dbo.spViewAccountCodesForGroup @GroupID = 5, @SearchColumn = 'Description', @SearchText = 'F%'", "AccID", "Description", "2:Feb"},
        {"exec dbo.spBillInvTotals @BillID = 10", "TotQty", "GrandTotal", "3:14.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rows(c.Sql, c.First, c.Second), QString::fromUtf8(c.Expected)) << c.Sql;
}

TEST_F(BillsProcTest, TheVatPercentageIsZeroWithoutTheSetting)
{
    // One prepared procedure is run twice, so the second run also shows that the setting is read
    // anew and not kept from the first.
    db::StoredProc sp(&Db());
    sp.SetStoredProcName(QStringLiteral("dbo.spGetVatPercentForCustomer"));
    sp.Prepare();
    sp.ParamByName(QStringLiteral("@custId")).SetAsInteger(40);
    sp.ExecProc();
    // A missing setting is no error: the output parameter comes back as a zero amount.
    EXPECT_EQ(sp.ParamByName(QStringLiteral("@vatPercent")).AsCurrency(), rtl::Currency());
    Exec("insert into dbo.Defaults (description, Value) values ('vatrate', '14.5')");
    sp.ExecProc();
    // Both sides are currency values, so the comparison is exact and needs no tolerance.
    EXPECT_EQ(sp.ParamByName(QStringLiteral("@vatPercent")).AsCurrency(), rtl::StrToCurr(QStringLiteral("14.5")));
}

} // namespace

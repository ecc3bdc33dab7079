// Invoice lines over a fresh database: VAT at the customer's rate with the
// line rule's signs and totals, the Vatable toggle, deleting only while new,
// and the totals of a new and of a stored bill.
#include "BillsFixture.h"
#include "custbills/invoices/un_Invoices.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "customers/front/un_OrvoCustomers.h"
#include "platform/data/Fields.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

#include "platform/rtl/DateTime.h"

#include <QStringList>
#include <deque>
#include <gtest/gtest.h>

namespace {

using rtl::Currency;

// The tests drive the line list through its public steps only. NewLines prepares a bill that is
// not stored yet, and Line flattens the current row into one text, so a single comparison covers
// price, VAT, total and quantity.
class InvoiceLinesTest : public BillsTest {
protected:
    // A new bill's line list for the customer and kind.
    std::unique_ptr<TOrvoInvoices> NewLines(int Customer, TOrvoInvoiceType Type)
    {
        auto lines = std::make_unique<TOrvoInvoices>();
        lines->SetDataMode(TUpdateKind::ukInsert);
        lines->SetCustomerID(Customer);
        lines->SetInvoiceType(Type);
        // The bill has no stored ID yet, hence -1. Customer and kind are set before a line is
        // added, since the tests below expect them to decide the line's VAT rate and sign.
        lines->SetBillID(-1);
        lines->RefreshInvoicesForBill();
        return lines;
    }
    static QString Line(db::DataSet& Lines)
    {
        // The three amounts go in through one arg call, which takes texts only; the integer
        // quantity needs a second call, and that one fills the remaining %4.
        return QStringLiteral("%1|%2|%3|%4")
            .arg(rtl::CurrToStr(Lines.FieldByName(QStringLiteral("Price")).AsCurrency()),
                 rtl::CurrToStr(Lines.FieldByName(QStringLiteral("VAT")).AsCurrency()),
                 rtl::CurrToStr(Lines.FieldByName(QStringLiteral("Total")).AsCurrency()))
            .arg(Lines.FieldByName(QStringLiteral("Qty")).AsInteger());
    }
};

TEST_F(InvoiceLinesTest, TheCustomersRateComesFromTheServerAndAnExemptCustomerPaysNone)
{
    EXPECT_EQ(TOrvoCustomers().GetVatPercentForCustomer(CustID), Currency(15));
    // Customer 41 is the exempt one, so a rate of zero is expected rather than an error.
    EXPECT_EQ(TOrvoCustomers().GetVatPercentForCustomer(41), Currency());
}

// The rows GetInvoices hands over, as "bill:number:service".
class TInvoiceRows : public IOrvoInvoiceServiceInfoList {
public:
    // Each setter appends to the same text, so the result also shows the order of the calls: ID,
    // number, service. A bill without a service still leaves its colon, as in "11:I11:".
    struct TRow : IOrvoInvoiceServiceInfo {
        QString Text;
        void SetBillID(int Value) override { Text += QString::number(Value); }
        void SetInvoiceNo(const QString& Value) override { Text += u':' + Value; }
        void SetService(const QString& Value) override { Text += u':' + Value; }
    };
    void Clear() override { Rows.clear(); }
    // The caller keeps the returned reference while it fills the row. A deque leaves references to
    // its elements valid when another is added at the end; a vector might move them.
    IOrvoInvoiceServiceInfo& Add() override { return Rows.emplace_back(); }
    QString Joined() const
    {
        QStringList texts;
        for (const TRow& row : Rows)
            texts << row.Text;
        return texts.join(u',');
    }
    std::deque<TRow> Rows;
};

TEST_F(InvoiceLinesTest, GetInvoicesListsTheCustomersInvoicesOfARunOrOfAPeriod)
{
    Exec("insert into dbo.Service (serviceID, Description) values (4, 'Voice')");
    // The four bills differ in what the two calls must tell apart: account 54 or 56, May or June,
    // History set or not, and type 3 without an invoice number.
    Exec("insert into dbo.Bill (BillID, CustID, AccID, BillTypeID, InvNo, ServiceID, History, TransactionDate) values "
         "(10, 40, 54, 2, 'I10', 4, 0, '2026-05-10'), (11, 40, 56, 2, 'I11', null, 0, '2026-06-10'), "
         "(12, 40, 56, 2, 'I12', null, 1, '2026-06-11'), (13, 40, 56, 3, null, null, 0, '2026-06-12')");
    TInvoiceRows rows;
    // An empty row is put in first. If GetInvoices did not clear the list, the joined text would
    // begin with a comma.
    rows.Add();
    TOrvoCustomers().GetInvoices(CustID, 56, rows, false, true, 0, 0);
    // For account 56 just bill 11 remains: 10 is on account 54, 12 has History 1, and 13 has type
    // 3 and no number.
    EXPECT_EQ(rows.Joined(), QStringLiteral("11:I11:"));
    // The later date is passed first. With -1 as the account, bills of both accounts come back,
    // and bill 12 with its History flag is among them.
    TOrvoCustomers().GetInvoices(CustID, -1, rows, true, false, rtl::EncodeDate(2026, 6, 30), rtl::EncodeDate(2026, 5, 1));
    EXPECT_EQ(rows.Joined(), QStringLiteral("10:I10:Voice,11:I11:,12:I12:"));
}

TEST_F(InvoiceLinesTest, ALinesVatAndTotalFollowTheRateTheKindAndTheQuantity)
{
    // VAT is held per unit and rounded to cents: 15 % of 99.99 is 14.9985, stored as 15, and two
    // units total 2 x 114.99 = 229.98. The sign follows the kind, not the stock price, so stock 4
    // comes out positive on an invoice and a credit note turns all three amounts negative.
    const struct {
        const char* Name;
        int Customer;
        TOrvoInvoiceType Type;
        int StockID;
        int Qty;   // typed after the line was added; 0 leaves it at 1
        const char* Expected;   // price|VAT|total|qty
    } cases[] = {
        {"99.99 at 15 %", CustID, TOrvoInvoiceType::itInvoice, 1, 0, "99.99|15|114.99|1"},
        {"two units", CustID, TOrvoInvoiceType::itInvoice, 1, 2, "99.99|15|229.98|2"},
        {"a credit note", CustID, TOrvoInvoiceType::itCreditNote, 1, 0, "-99.99|-15|-114.99|1"},
        {"a negative stock price on an invoice", CustID, TOrvoInvoiceType::itInvoice, 4, 0, "99.99|15|114.99|1"},
        {"0.05 rounds its VAT half away", CustID, TOrvoInvoiceType::itInvoice, 2, 0, "0.05|0.01|0.06|1"},
        {"a minus quantity is stored as its magnitude", CustID, TOrvoInvoiceType::itInvoice, 2, -3, "0.05|0.01|0.18|3"},
        {"a stock item without VAT", CustID, TOrvoInvoiceType::itInvoice, 3, 0, "10|0|10|1"},
        {"no customer, no rate", -1, TOrvoInvoiceType::itInvoice, 1, 0, "99.99|0|99.99|1"},
    };
    for (const auto& c : cases) {
        auto lines = NewLines(c.Customer, c.Type);
        lines->NewInvoice(c.StockID, QStringLiteral("item"));
        db::DataSet& data = *lines->InvoicesForBillDataset();
        if (c.Qty != 0) {
            // The quantity is changed on the posted row, so the expected total also proves that it
            // is worked out again: -3 becomes 3 and 3 x 0.06 gives 0.18.
            data.Edit();
            data.FieldByName(QStringLiteral("Qty")).SetAsInteger(c.Qty);
            data.Post();
        }
        EXPECT_EQ(Line(data), QString::fromLatin1(c.Expected)) << c.Name;
        // A line of a new bill has no ID from the server yet.
        EXPECT_EQ(data.FieldByName(QStringLiteral("InvoiceID")).AsInteger(), -1) << c.Name;
    }
}

TEST_F(InvoiceLinesTest, TogglingVatableDropsTheVatAndTotalsANewBillFromItsRows)
{
    auto lines = NewLines(CustID, TOrvoInvoiceType::itInvoice);
    TCustBillInvoiceTotals totals = lines->GetBillInvTotals();
    // A list without rows totals zero instead of failing.
    EXPECT_EQ(totals.GrandTotal, Currency());
    lines->NewInvoice(1, QStringLiteral("Handset"));
    lines->ToggleVatable();
    EXPECT_EQ(Line(*lines->InvoicesForBillDataset()), QStringLiteral("99.99|0|99.99|1"));
    // The second toggle brings the VAT back; the 15 expected in the totals below depends on it.
    lines->ToggleVatable();
    lines->NewInvoice(3, QStringLiteral("Cable"));
    // The cable was added last and is the current row, so the edit gives it quantity 2 and leaves
    // the handset at 1.
    db::DataSet& data = *lines->InvoicesForBillDataset();
    data.Edit();
    data.FieldByName(QStringLiteral("Qty")).SetAsInteger(2);
    data.Post();
    totals = lines->GetBillInvTotals();
    EXPECT_EQ(totals.TotQty, Currency(3));
    // 99.99 + 2 x 10 = 119.99; with 15 VAT from the handset and none from the cable the bill comes
    // to 134.99.
    EXPECT_EQ(totals.TotPrice, Money("119.99"));
    EXPECT_EQ(totals.TotVAT, Currency(15));
    EXPECT_EQ(totals.GrandTotal, Money("134.99"));
    lines->DeleteCurrentInvoice();
    EXPECT_EQ(data.RecordCount(), 1);
}

TEST_F(InvoiceLinesTest, AStoredBillIsTotalledByTheServerAndItsLinesCannotBeDeleted)
{
    // Price and VAT are per unit: 2 x 10 + 5 = 25, and 2 x 1.5 + 0 = 3, which makes 28 in all.
    Exec("insert into dbo.Invoice (InvoiceID, BillID, StockID, Qty, Price, VAT) values "
         "(1, 8, 1, 2, 10, 1.5), (2, 8, 3, 1, 5, 0)");
    TOrvoInvoices lines;
    lines.SetDataMode(TUpdateKind::ukModify);
    lines.SetBillID(8);
    lines.RefreshInvoicesForBill();
    EXPECT_EQ(lines.InvoicesForBillDataset()->RecordCount(), 2);
    EXPECT_EQ(lines.InvoicesForBillDataset()->FieldByName(QStringLiteral("StockDescr")).AsString(), QStringLiteral("Handset"));
    const TCustBillInvoiceTotals totals = lines.GetBillInvTotals();
    EXPECT_EQ(totals.TotQty, Currency(3));
    EXPECT_EQ(totals.TotPrice, Currency(25));
    EXPECT_EQ(totals.TotVAT, Currency(3));
    EXPECT_EQ(totals.GrandTotal, Currency(28));
    // The whole message is compared, so this text has to change together with the one the class
    // raises.
    EXPECT_EQ(orvotest::ErrorOf([&] { lines.DeleteCurrentInvoice(); }), QStringLiteral("Attempted to Delete a commited invoice"));
}

} // namespace

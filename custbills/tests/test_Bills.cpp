// Bills of the four kinds over a fresh database: codes and signs per kind,
// rounding to cents, the conversion errors, validation, the invoice's due
// date, saving only new lines, several payments in one transaction, and the
// customer's bill list and balance.
#include "BillsFixture.h"
#include "custbills/bills/dm_Bills.h"
#include "custbills/bills/un_Bills.h"
#include "custbills/invoices/dm_Invoices.h"
#include "custbills/invoices/un_InvoiceList.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "platform/data/Fields.h"
#include "platform/rtl/DateTime.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

using rtl::Currency;

// Asks the factory for a new bill by interface ID, so the kinds come out as main registered them;
// the cast gives null if the object is not a bill.
IOrvoBillPtr NewBill(const QUuid& IID)
{
    return std::dynamic_pointer_cast<IOrvoBill>(TOrvoDomainObjectFactory::GetInstance().CreatePersistentObject(IID));
}

TEST(BillMoney, RoundUpOnMoneyRoundsHalvesAwayFromZeroExactly)
{
    // The values come from text, not from double literals: 1.005 and 2.675 have no exact binary
    // form and lie just below the half, so they would round to 1.00 and 2.67. Despite its name
    // RoundUp goes to the nearest cent, 0.0049 to 0.
    const struct {
        const char* In;
        const char* Out;
    } cases[] = {{"1.005", "1.01"}, {"12.345", "12.35"}, {"-12.345", "-12.35"}, {"0.0049", "0"}, {"2.675", "2.68"}, {"-0.005", "-0.01"}};
    for (const auto& c : cases)
        EXPECT_EQ(fn::RoundUp(Money(c.In)), Money(c.Out)) << c.In;
}

class BillRecordTest : public BillsTest {};

TEST_F(BillRecordTest, EachKindHasItsCodeAndStoresItsAmountsWithItsSign)
{
    // The two inputs have opposite signs, -12.345 and 1.5, yet each kind stores both with its own
    // sign: the first is rounded to 12.35, and an invoice keeps both positive while a payment
    // keeps both negative. The positive payment shares code 50 with the payment and is made
    // directly, not by the factory.
    const struct {
        const char* Name;
        std::function<IOrvoBillPtr()> Make;
        int AccTransID;
        const char* Amount;   // after SetAmountExcl(-12.345) and SetVAT(1.5)
        const char* VAT;
    } cases[] = {
        {"invoice", [] { return NewBill(IOrvoCustInvoice::IID); }, 5, "12.35", "1.5"},
        {"credit note", [] { return NewBill(IOrvoCustCreditNote::IID); }, 81, "-12.35", "-1.5"},
        {"payment", [] { return NewBill(IOrvoCustPayment::IID); }, 50, "-12.35", "-1.5"},
        {"positive payment", [] { return IOrvoBillPtr(std::make_shared<TOrvoCustPositivePayment>()); }, 50, "12.35", "1.5"},
        {"adjustment (credit)", [] { return NewBill(IOrvoCustAdjustment::IID); }, 43, "-12.35", "-1.5"},
    };
    for (const auto& c : cases) {
        const IOrvoBillPtr bill = c.Make();
        auto* row = dynamic_cast<TOrvoID*>(bill.get());
        EXPECT_EQ(row->GetDataSet()->FieldByName(QStringLiteral("AccTransID")).AsInteger(), c.AccTransID) << c.Name;
        // 56 is the run the fixture marks as current, which a new bill takes on without being
        // told.
        EXPECT_EQ(bill->GetAccID(), 56) << c.Name;
        EXPECT_EQ(bill->GetAmountExcl(), Currency()) << c.Name;
        bill->SetAmountExcl(Money("-12.345"));
        bill->SetVAT(Money("1.5"));
        EXPECT_EQ(bill->GetAmountExcl(), Money(c.Amount)) << c.Name;
        EXPECT_EQ(bill->GetVAT(), Money(c.VAT)) << c.Name;
        EXPECT_EQ(bill->GetAmountIncl(), Money(c.Amount) + Money(c.VAT)) << c.Name;
    }

    // The base class on its own stores neither amount: the setters leave both fields null, so
    // amounts have to be set on one of the kinds.
    TOrvoBill plain;
    plain.SetAmountExcl(100);
    plain.SetVAT(15);
    EXPECT_TRUE(plain.GetDataSet()->FieldByName(QStringLiteral("Amount")).IsNull());
    EXPECT_TRUE(plain.GetDataSet()->FieldByName(QStringLiteral("VAT")).IsNull());
}

TEST_F(BillRecordTest, ChangingTheKindOfAnAdjustmentResignsBothAmounts)
{
    TOrvoCustAdjustment adjustment;
    adjustment.SetAmountExcl(100);
    adjustment.SetVAT(15);
    EXPECT_EQ(adjustment.GetAmountIncl(), Currency(-115));
    // The amounts went in positive and were stored as -100 and -15, because a new adjustment is a
    // credit. Changing the kind has to flip both; if one kept its sign the total would be 85 or
    // -85 instead of 115.
    adjustment.SetAdjustmentType(TOrvoCustAdjustmentType::Debit);
    EXPECT_EQ(adjustment.GetAmountExcl(), Currency(100));
    EXPECT_EQ(adjustment.GetVAT(), Currency(15));
    // An adjustment keeps no service, so the 7 is dropped and reads back as -1.
    adjustment.SetServiceID(7);
    EXPECT_EQ(adjustment.GetServiceID(), -1);
}

TEST_F(BillRecordTest, CodesOutsideTheTablesRaiseTheRecordsAndTheConvertersTexts)
{
    Exec("insert into dbo.Bill (BillID, CustID, AccTransID, Amount, VAT, BillTypeID) values (9, 40, 48, -50, 0, 3)");
    TOrvoCustPayment payment;
    // Load does not check the bill's kind against the class, so one row of code 48 serves both
    // records, and the error comes when the type is read. The three texts differ in their first
    // letter or in the quotes, so each has to be matched as it stands.
    payment.Load(9);
    EXPECT_EQ(orvotest::ErrorOf([&] { payment.GetPaymentType(); }), QStringLiteral("cannot convert Integer 48 to TOrvoCustPaymentType"));
    TOrvoCustAdjustment adjustment;
    adjustment.Load(9);
    EXPECT_EQ(orvotest::ErrorOf([&] { adjustment.GetAdjustmentType(); }),
              QStringLiteral("Cannot convert Integer 48 to TOrvoCustAdjustmentType"));
    EXPECT_EQ(orvotest::ErrorOf([] { IntToCustPaymentType(48); }), QStringLiteral("Cannot convert Integer '48' to TOrvoCustPaymentType"));
}

TEST_F(BillRecordTest, NewPaymentsAndAdjustmentsNeedAReferenceAndEveryBillACode)
{
    TOrvoCustPayment payment;
    payment.SetCustID(CustID);
    // Blanks count as empty, so spaces alone do not get past the check.
    payment.SetReference(QStringLiteral("  "));
    EXPECT_EQ(orvotest::ErrorOf([&] { payment.Save(); }), QStringLiteral("Reference cannot be empty."));
    TOrvoCustAdjustment adjustment;
    adjustment.SetCustID(CustID);
    EXPECT_EQ(orvotest::ErrorOf([&] { adjustment.Save(); }), QStringLiteral("Please enter a reference no."));
    TOrvoBill plain;
    plain.GetDataSet()->FieldByName(QStringLiteral("AccTransID")).Clear();
    EXPECT_EQ(orvotest::ErrorOf([&] { plain.Save(); }), QStringLiteral("GetAccTransID cannot be empty."));
}

TEST_F(BillRecordTest, AStoredPaymentReadsBackWithItsKindCodeAndReference)
{
    TOrvoCustPayment payment;
    payment.SetCustID(CustID);
    payment.SetPaymentType(TOrvoCustPaymentType::Cheque);
    payment.SetReference(QStringLiteral("CHQ 1001"));
    payment.SetAmountExcl(250);
    payment.Save();
    ASSERT_GT(payment.GetID(), 0);
    // Joins type, code and amount: the 250 went in positive and is stored as -250, the sign of a
    // payment.
    EXPECT_EQ(Scalar(QStringLiteral("select BillTypeID || ':' || AccTransID || ':' || Amount from dbo.Bill where BillID = %1").arg(payment.GetID())),
              QStringLiteral("3:47:-250"));

    TOrvoCustPayment stored;
    stored.Load(payment.GetID());
    EXPECT_EQ(stored.GetReference(), QStringLiteral("CHQ 1001"));
    // A copy takes the bill's and the payment's values but not the reference.
    TOrvoCustPayment copy;
    copy.Copy_(stored);
    EXPECT_EQ(copy.GetPaymentType(), TOrvoCustPaymentType::Cheque);
    EXPECT_EQ(copy.GetReference(), QString());
    EXPECT_EQ(copy.GetAmountExcl(), Currency(-250));
}

TEST_F(BillRecordTest, AnInvoiceWithoutDueDateIsDueOnItsTransactionDateAndOnlyItsNewLinesAreInserted)
{
    Exec("insert into dbo.Invoice (InvoiceID, BillID, StockID, Qty, Price, VAT) values (70, 1, 3, 1, 10, 0)");
    TOrvoCustInvoice invoice;
    invoice.SetCustID(CustID);
    invoice.SetAmountExcl(20);
    const auto lines = invoice.GetInvoices();
    for (int stock : {1, 2}) {
        auto line = std::make_shared<TOrvoInvoice>();
        line->SetStockID(stock);
        // The quantity goes in as -2, and the count below asks for rows with Qty = 2, so the sign
        // has to be gone by the time the line is stored.
        line->SetQty(-2);
        line->SetPrice(5);
        lines->Add(line);
    }
    auto stored = std::make_shared<TOrvoInvoice>();
    stored->Load(70);
    lines->Add(stored);
    EXPECT_EQ(orvotest::ErrorOf([&] { lines->Add(std::make_shared<TOrvoCustPayment>()); }),
              QStringLiteral("Cannot add a non-invoice to a TOrvoInvoiceList"));
    invoice.Save();

    const int billID = invoice.GetID();
    ASSERT_GT(billID, 0);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Invoice where BillID = %1 and Qty = 2").arg(billID)), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("select BillID from dbo.Invoice where InvoiceID = 70")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("select BillTypeID from dbo.Bill where BillID = %1").arg(billID)), QStringLiteral("2"));
    TOrvoCustInvoice reread;
    reread.Load(billID);
    ASSERT_FALSE(reread.GetDueDate()->GetIsNull());
    EXPECT_DOUBLE_EQ(reread.GetDueDate()->GetDateTime().Value, reread.GetTransactionDate().Value);
}

TEST_F(BillRecordTest, ALineWithoutQuantityRollsTheWholeInvoiceBack)
{
    TOrvoCustInvoice invoice;
    invoice.SetCustID(CustID);
    auto line = std::make_shared<TOrvoInvoice>();
    line->SetStockID(1);
    line->SetQty(0);
    invoice.GetInvoices()->Add(line);
    EXPECT_EQ(orvotest::ErrorOf([&] { invoice.Save(); }), QStringLiteral("Qty cannot be zero"));
    // The failed save has to undo the bill as well: the ID is back at -1, which marks the invoice
    // as new, and the table is empty.
    EXPECT_EQ(invoice.GetID(), -1);
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Bill")), QStringLiteral("0"));
}

TEST_F(BillRecordTest, SavePaymentsKeepsAllOrNone)
{
    TOrvoVanillaList payments;
    // The valid payment comes first, so it has been stored by the time the second one fails; that
    // is what makes the rollback visible.
    for (const char* reference : {"R1", ""}) {
        auto payment = std::make_shared<TOrvoCustPayment>();
        payment->SetCustID(CustID);
        payment->SetReference(QString::fromLatin1(reference));
        payment->SetAmountExcl(10);
        payments.Add(payment);
    }
    TOrvoBills bills;
    EXPECT_EQ(orvotest::ErrorOf([&] { bills.SavePayments(payments); }), QStringLiteral("Reference cannot be empty."));
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from dbo.Bill")), QStringLiteral("0"));
    // The rolled-back payment is new again, so the next save stores it.
    EXPECT_EQ(payments.Item(0) ? std::dynamic_pointer_cast<IOrvoCustPayment>(payments.Item(0))->GetID() : 0, -1);

    std::dynamic_pointer_cast<IOrvoCustPayment>(payments.Item(1))->SetReference(QStringLiteral("R2"));
    bills.SavePayments(payments);
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(Reference) from dbo.Bill")), QStringLiteral("R1,R2"));
}

TEST_F(BillRecordTest, TheBillListShowsACustomersBillsOfOneOrEveryAccountCodeAndTheBalance)
{
    Exec("insert into dbo.Bill (BillID, CustID, AccID, AccTransID, BillTypeID, Amount, VAT, Description, TransactionDate) values "
         "(1, 40, 54, 5, 2, 100, 15, 'May invoice', '2026-05-31'), (2, 40, 56, 47, 3, -50, 0, 'Cheque', '2026-06-02'), "
         "(3, 41, 56, 5, 2, 10, 0, 'Other', '2026-06-03')");
    TOrvoBills bills;
    bills.SetCustID(CustID);
    // -1 stands for every account code; the list then holds bills 1 and 2, while bill 3 belongs to
    // customer 41.
    bills.SetAccID(-1);
    bills.LoadViewDataSet();
    db::DataSet* list = bills.DataSetViewCustBills();
    ASSERT_EQ(list->RecordCount(), 2);
    EXPECT_EQ(list->Fields(0).FieldName(), QStringLiteral("BillID"));
    EXPECT_EQ(list->FieldByName(QStringLiteral("BillType")).AsString(), QStringLiteral("Payment"));
    // The selected bill is that of the row the list stands on, here the cheque of 2 June, the
    // later of the two.
    EXPECT_EQ(bills.SelectedCustBill(), 2);
    bills.SetAccID(54);
    bills.LoadViewDataSet();
    ASSERT_EQ(list->RecordCount(), 1);
    EXPECT_EQ(list->FieldByName(QStringLiteral("Total")).AsCurrency(), Currency(115));
    // The balance ignores the account code chosen for the list: 115 from May less the 50 paid in
    // June is 65, although the list shows the May bill alone.
    EXPECT_EQ(bills.GetOutstandingBalance(CustID), Currency(65));
}

} // namespace

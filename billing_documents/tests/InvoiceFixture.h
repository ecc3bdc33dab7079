/*
 * Gives invoice tests a database with a small, fixed set of bills and a short way to create the
 * report for one of them. The suite-level step registers domain classes, the per-test step adds
 * rows on top of those of the base fixture, and NewInvoice then picks a bill by its number. The
 * rows depend on one another through their ids, so an id changed in one insert has to be changed
 * in the others.
 */
#pragma once
// Customer 34's tax invoice INV/10 (bill 10, service 5100 "Cellular") of
// four lines under two descriptions, one of them a call-charge item and one
// of quantity 0; the credit note CN/11 (bill 11); the archived invoice
// INV/12; INV/13 with the interest-charge item; the company's banking details.
#include "ItemisedBillFixture.h"
#include "billing_documents/invoice/rpt_Invoice.h"
#include "custbills/un_CustBillsInit.h"

namespace invtest {

// Derives from BillingDocumentTest and not from ItemisedBillTest, which inserts service 5100 and
// account code 7 itself and would clash with the rows added here.
class InvoiceTest : public ibtest::BillingDocumentTest {
protected:
    // Static, so it hides the base version instead of overriding it; GoogleTest calls just this
    // one, and the base has to be called by hand.
    static void SetUpTestSuite()
    {
        BillingDocumentTest::SetUpTestSuite();
        RegisterCustBillsDomainClasses();
    }
    void SetUp() override
    {
        // Must come first: the update below needs company 31 to exist already, and would otherwise
        // change no row without reporting an error.
        BillingDocumentTest::SetUp();
        Exec("update dbo.company set BankName = 'First Bank', BankBranchName = 'Rivonia', BankBranchNo = '250655', "
             "BankAccName = 'Letter Telecom', BankAccNo = '62000000001' where companyID = 31");
        Exec("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (5100, 'Cellular', 9002, 31, 1)");
        Exec("insert into dbo.AccountCode (accID, description, closedOff) values (7, 'November 2026', 1)");
        Exec("insert into dbo.Stock (stockID, description, Price, VAT) values (13, 'Call charges', 0, 1), (220, 'Interest', 0, 0), "
             "(301, 'Line rental', 100, 1), (302, 'Itemised billing fee', 10, 1), (303, 'Handset', 2500, 1)");
        Exec("insert into dbo.Bill (BillID, CustID, AccID, AccTransID, BillTypeID, Amount, VAT, Description, InvNo, ServiceID, "
             "TransactionDate, DueDate, History) values "
             "(10, 34, 7, 5, 2, 1300, 195, 'Billing for November 2026', 'INV/10', 5100, '2026-11-30T00:00:00.000', '2026-12-25T00:00:00.000', 0), "
             "(11, 34, 7, 81, 4, -100, -15, 'Credit for a double charge', 'CN/11', 5100, '2026-12-02T00:00:00.000', '2026-12-02T00:00:00.000', 0), "
             "(12, 34, 7, 5, 2, 50, 0, 'Old invoice', 'INV/12', 5100, '2026-01-31T00:00:00.000', '2026-02-25T00:00:00.000', 1), "
             "(13, 34, 7, 5, 2, 20, 0, 'Interest for November', 'INV/13', 5100, '2026-11-30T00:00:00.000', '2026-12-25T00:00:00.000', 0)");
        // Quantities times prices add up to the bills' amounts, and so does the VAT, which is held
        // per unit. For bill 10: 2 × 100 + 0 × 10 + 1 × 1100 + 1 × 0 = 1300, and 2 × 15 + 0 × 1.5
        // + 165 + 0 = 195. Keep both in step when changing a line.
        Exec("insert into dbo.Invoice (InvoiceID, BillID, StockID, Desc2, Description, Qty, Price, VAT) values "
             "(1, 10, 301, 'Monthly charges', '0821110001', 2, 100, 15), "
             "(2, 10, 302, 'Monthly charges', '0821110001', 0, 10, 1.5), "
             "(3, 10, 13, 'Usage', '0821110001', 1, 1100, 165), "
             "(4, 10, 303, 'Monthly charges', '0821110002', 1, 0, 0), "
             "(5, 11, 301, 'Corrections', '0821110001', 1, -100, -15), "
             "(6, 12, 301, 'Monthly charges', '', 1, 50, 0), "
             "(7, 13, 220, 'Interest', '', 1, 20, 0)");
    }
    std::unique_ptr<TrptInvoice> NewInvoice(const QString& Number)
    {
        // Create hands back a raw pointer; the unique_ptr takes it over at once, so the report is
        // deleted when the test lets go of it.
        std::unique_ptr<TrptInvoice> r(TfmBasic::Create<TrptInvoice>());
        r->SetInvoiceNumber(Number);
        r->SetSilentExceptions(true);
        return r;
    }
};

} // namespace invtest

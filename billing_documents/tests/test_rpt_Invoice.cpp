// The tax invoice and the credit note: the text document and the CSV against
// their golden files, the titles, the empty-report refusals, the totals and
// the file name's stamp.
#include "InvoiceFixture.h"
#include "billing_documents/invoice/rpt_Invoice.h"
#include "platform/data/DataSet.h"

using namespace invtest;

namespace {

// Checks the tax invoice and credit note report, which NewInvoice creates for a given bill number.
// A test sets its flags on the report first, then calls LoadData and PrepareReport and reads
// titles and totals from the labels, or has Output produce the whole document as bytes. LoadData
// is also where a report without data is refused, with EEmptyReport. The cases rest on the bills
// INV/10, CN/11, INV/12 and INV/13.
class TaxInvoiceTest : public InvoiceTest {};

TEST_F(TaxInvoiceTest, TheTextInvoiceMatchesItsGoldenFile)
{
    auto r = NewInvoice(QStringLiteral("INV/10"));
    const QByteArray text = Output(*r, TOrvoReportFileFormat::ffTXT, QStringLiteral("invoice.txt"));
    EXPECT_EQ(text, Golden(QStringLiteral("invoice.txt")));
    // Every line of the document fits its 79 columns (the title is centred at 81 and trimmed).
    for (const QByteArray& l : text.split('\n'))
        EXPECT_LE(l.trimmed().size(), 81) << l.toStdString();
    // The slash of "INV/10" is dropped, since it would separate folders in a path. Only the start
    // of the name is compared, so what follows the number is left open.
    EXPECT_TRUE(QFileInfo(r->FileName).fileName().startsWith(QStringLiteral("Cellular_ACM001_invoice_INV10"))) << r->FileName.toStdString();
}

TEST_F(TaxInvoiceTest, TheCsvHasItsHeaderAndOneLinePerItem)
{
    auto r = NewInvoice(QStringLiteral("INV/10"));
    const QByteArray csv = Output(*r, TOrvoReportFileFormat::ffCSV, QStringLiteral("invoice.csv"));
    EXPECT_EQ(csv, Golden(QStringLiteral("invoice.csv")));
    // The header is checked apart from the golden file, with its quotes and its CR LF line end.
    EXPECT_TRUE(csv.startsWith("\"Legend\",\"Description\",\"Qty\",\"Price\",\"VAT\",\"Total\"\r\n")) << csv.toStdString();
}

TEST_F(TaxInvoiceTest, TheTitleFollowsTheBillKindAndTheCopyFlag)
{
    // The kind comes from the bill itself and the copy flag from the request, so the four cases
    // cover both kinds with and without the flag.
    const struct {
        const char* Number;
        bool Copy;
        const char* Title;
    } cases[] = {{"INV/10", false, "Tax Invoice"}, {"INV/10", true, "Copy of Tax Invoice"}, {"CN/11", false, "Credit Note"},
                 {"CN/11", true, "Copy of Credit Note"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        auto r = NewInvoice(QString::fromLatin1(c.Number));
        r->SetIsCopyOfInvoice(c.Copy);
        r->LoadData();
        r->PrepareReport();
        EXPECT_EQ(r->GetReportTitle(), QString::fromLatin1(c.Title));
    }
}

TEST_F(TaxInvoiceTest, TheSummaryMultipliesByQuantityAndABlankQuantityIsOneUnit)
{
    auto r = NewInvoice(QStringLiteral("INV/10"));
    r->LoadData();
    r->PrepareReport();
    // 2 x 100 + 1 x 10 + 1 x 1100 + 1 x 0; VAT 2 x 15 + 1 x 1.5 + 1 x 165; the
    // line of quantity 0 totals one unit.
    EXPECT_EQ(r->lblTotalPrice->caption, QStringLiteral("1,310.00"));
    EXPECT_EQ(r->lblTotalVAT->caption, QStringLiteral("196.50"));
    // The total is price plus VAT: 1,310.00 + 196.50 = 1,506.50.
    EXPECT_EQ(r->lblTotal->caption, QStringLiteral("1,506.50"));
    EXPECT_EQ(r->lblTotalCaption->caption, QStringLiteral("Total (ZAR):"));
    EXPECT_EQ(r->lblDueDate->caption, QStringLiteral("Due Date: 2026/12/25"));
    EXPECT_EQ(r->lblInvoiceNumber->caption, QStringLiteral("Invoice Number: INV/10"));
    EXPECT_EQ(r->GetDate(), rtl::EncodeDate(2026, 11, 30));
    // A call-charge item brings the usage message.
    EXPECT_TRUE(r->GetInvoiceMessage().startsWith(QStringLiteral("Usage charge items on this invoice include usage")));
    EXPECT_EQ(r->ppMemoBank2->lines, QStringList{"** Please use your account number: ACM001 as the reference **"});
    // The same form of the number as in the file name: "INV/10" without its slash.
    EXPECT_EQ(r->GetTimeStamp(), QStringLiteral("INV10"));
    EXPECT_EQ(r->GetReportOptionID(), 1);
    EXPECT_TRUE(r->GetDeliveryDescription().endsWith(QStringLiteral("Invoice Number: INV/10\r"))) << r->GetDeliveryDescription().toStdString();
}

TEST_F(TaxInvoiceTest, WhatIsNotPrintedIsAnEmptyReport)
{
    // The first two refusals share one message, so an archived invoice that was not asked for
    // looks like an unknown number. An interest invoice that is held back gets a message of its
    // own.
    const struct {
        const char* Name;
        const char* Number;
        bool IncludeArchived;
        bool PrintIfInterestCharged;
        const char* Message;
    } cases[] = {
        {"unknown number", "NOPE/1", false, true, "There is no data for the report: Invoice"},
        {"archived, not asked for", "INV/12", false, true, "There is no data for the report: Invoice"},
        {"interest charged", "INV/13", false, false, "There is no data for the report: Invoice with Interest Charged item not printed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto r = NewInvoice(QString::fromLatin1(c.Number));
        // With silent exceptions off the refusal also shows a message, which the responder must be
        // ready to answer before LoadData runs.
        r->SetSilentExceptions(false);
        r->SetIncludeArhcived(c.IncludeArchived);
        r->SetPrintIfInterestCharged(c.PrintIfInterestCharged);
        uitest::ModalResponder responder;
        responder.ExpectMessage(QString::fromLatin1(c.Message), ui::ModalResult::mrOk);
        // LoadData alone refuses, so PrepareReport is not needed to find out that there is nothing
        // to print.
        EXPECT_THROW(r->LoadData(), EEmptyReport);
        // The title must be a real one even though loading was refused.
        EXPECT_NE(r->GetReportTitle(), QStringLiteral("???"));
    }
}

TEST_F(TaxInvoiceTest, ArchivedAndInterestChargedInvoicesPrintWhenAsked)
{
    auto archived = NewInvoice(QStringLiteral("INV/12"));
    // This flag is the difference from the refused "archived" case above, which uses the same
    // invoice.
    archived->SetIncludeArhcived(true);
    archived->LoadData();
    EXPECT_EQ(archived->Invoice().InvoicesQuery()->RecordCount(), 1);
    auto interest = NewInvoice(QStringLiteral("INV/13"));
    // No interest flag is set here, so this prints with the setting NewInvoice leaves. The refusal
    // above needed the flag switched off.
    interest->LoadData();
    EXPECT_EQ(interest->GetReportTitle(), QStringLiteral("Tax Invoice"));
    // The opposite of INV/10, whose call charge item brings the usage message.
    EXPECT_FALSE(interest->Invoice().GetHasCallChargeItems());
}

} // namespace

// The report printer: each report option queues on its batcher with its file
// format (fax and unknown options refused before anything is made), the
// statement request's choices reach the statement, and an itemised bill
// request finds its layout or is refused with the request in the text.
#include "UsageFixture.h"
#include "billing_documents/statement/rpt_Statement.h"
#include "reports/printer/un_OrvoReportPrinter.h"
#include "testing/ErrorText.h"

using namespace usagetest;

namespace {

class ReportPrinterTest : public UsageTest {
protected:
    static int Held(TOrvoReportPrinter& P)
    {
        return P.GetEmailBatcher().Reports().Count() + P.GetPrintBatcher().Reports().Count() + P.GetScreenBatcher().Reports().Count() +
               P.GetRBScreenBatcher().Reports().Count();
    }
};

TEST_F(ReportPrinterTest, EachOptionQueuesOnItsBatcherWithItsFormat)
{
    enum TWhere { Email, Print, Screen, Preview, Refused };
    const struct {
        int Option;
        TWhere Where;
        TOrvoReportFileFormat Format;
        const char* Error;
    } cases[] = {
        {1, Email, TOrvoReportFileFormat::ffTXT, ""},         {4, Email, TOrvoReportFileFormat::ffPDF, ""},
        {6, Email, TOrvoReportFileFormat::ffCSV, ""},         {7, Email, TOrvoReportFileFormat::ffXSLReport, ""},
        {8, Email, TOrvoReportFileFormat::ffXSLData, ""},     {3, Print, TOrvoReportFileFormat::ffTXT, ""},
        {5, Screen, TOrvoReportFileFormat::ffTXT, ""},        {-99999, Preview, TOrvoReportFileFormat::ffTXT, ""},
        {2, Refused, {}, "RPT_OPT_FAX is no longer available."}, {42, Refused, {}, "Unknown ReportOptionID: 42"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Option);
        TOrvoReportPrinter printer;
        TStatementRequest r;
        r.ReportOptionID = c.Option;
        r.CustID = Acme;
        r.ID = 7;
        r.BillID = 9;
        if (c.Where == Refused) {
            EXPECT_EQ(orvotest::ErrorOf([&] { printer.PrepareStatement(r); }), QString::fromLatin1(c.Error));
            EXPECT_EQ(Held(printer), 0);
            continue;
        }
        TrptStatement* s = printer.PrepareStatement(r);
        TOrvoCustomBatcher* batchers[] = {&printer.GetEmailBatcher(), &printer.GetPrintBatcher(), &printer.GetScreenBatcher(),
                                          &printer.GetRBScreenBatcher()};
        EXPECT_TRUE(batchers[c.Where]->HoldsReport(*s));
        EXPECT_EQ(Held(printer), 1);
        EXPECT_EQ(s->fileFormat, c.Format);
        EXPECT_EQ(s->ID, 7);
        EXPECT_EQ(s->BillID, 9);
    }
}

TEST_F(ReportPrinterTest, TheStatementGetsTheRequestsOptionDateAndDepositSlip)
{
    TOrvoReportPrinter printer;
    TStatementRequest r;
    r.CustID = Acme;
    r.Option = TOrvoStatementOption::soPrintFrom;
    r.PrintFrom = std::make_shared<TNullDateTime>();
    r.PrintFrom->SetDateTime(false, rtl::EncodeDate(2026, 10, 1));
    r.DoExcludeBankDepositSlip = true;
    r.PrintIfZeroBalance = false;
    TrptStatement* s = printer.PrepareStatement(r);
    EXPECT_EQ(s->GetOption(), TOrvoStatementOption::soPrintFrom);
    EXPECT_EQ(s->GetPrintFrom()->GetDateTime(), rtl::EncodeDate(2026, 10, 1));
    EXPECT_TRUE(s->GetExcludeBankDepositSlip());
    EXPECT_FALSE(s->GetPrintIfZeroBalance());
    EXPECT_EQ(s->GetCustomerID(), Acme);
    EXPECT_EQ(printer.GetReportTypeDescription(*s), QStringLiteral("Printer"));
}

TEST_F(ReportPrinterTest, AnItemisedBillRequestFindsItsLayoutOrIsRefused)
{
    const struct {
        int ServiceGroup, AcctType;
        bool Comparative, Summary, ByLine;
        const char* Layout;
    } cases[] = {
        {9002, -1, false, false, true, "TrptItemisedBillDetailed"},
        {9002, -1, false, false, false, "TrptItemisedBillDetailedEntity"},
        {6, 4, false, false, true, "TrptItemisedBillPrepaidSMSDetailed"},
        {6, 1, false, false, true, "TrptItemisedBillSMSDetailed"},
        {8, -1, false, false, false, "TrptItemisedBillVelioDetailedEntity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Layout);
        TOrvoReportPrinter printer;
        TItemisedBillRequest r;
        r.CustID = Acme;
        r.ServiceID = Service;
        r.ServiceGroupID = c.ServiceGroup;
        r.AcctTypeID = c.AcctType;
        r.Comparative = c.Comparative;
        r.Summary = c.Summary;
        r.GroupedByLineNo = c.ByLine;
        r.AccountCodeID = November;
        TrptItemisedBill* bill = printer.PrepareItemisedBill(r);
        EXPECT_EQ(QString::fromLatin1(bill->metaObject()->className()), QString::fromLatin1(c.Layout));
        EXPECT_EQ(bill->GetAccountCodeID(), November);
        EXPECT_FALSE(bill->GetIsExtension());
    }
    TOrvoReportPrinter printer;
    TItemisedBillRequest r;
    r.CustID = Acme;
    r.ServiceID = Service;
    r.ServiceGroupID = 8;
    r.AcctTypeID = 2;
    r.Comparative = true;
    EXPECT_EQ(orvotest::ErrorOf([&] { printer.PrepareItemisedBill(r); }),
              QStringLiteral("Invalid Itemised Bill Properties: CustID=34,ServiceID=5100,ServiceGroupID=8,Comparative=-1,"
                             "GroupedByLineNo=-1,Summary=0,AcctTypeID=2"));
    EXPECT_EQ(Held(printer), 0);
}

TEST_F(ReportPrinterTest, ServicesBilledByExtensionMakeAnExtensionBill)
{
    for (const int service : {43, 52, 53, 170})
        EXPECT_TRUE(IsExtensionService(service)) << service;
    EXPECT_FALSE(IsExtensionService(Service));
}

} // namespace

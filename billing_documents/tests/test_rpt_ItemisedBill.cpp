// The itemised bill's report base: what it is made with, its period label and
// file stamp, the group bands, the letterhead's VAT number and the delivery text.
#include "ItemisedBillFixture.h"
#include "billing_documents/itemised/rpt_ItemisedBillDetailed.h"
#include <QFileInfo>

using namespace ibtest;

namespace {

// Checks what the itemised bill layouts share, using the detailed bill as the concrete report. The
// probe class makes inherited members readable: the file suffix, the group band choice and two
// captions. Tests about starting values create the probe directly, while the others take a
// prepared bill from the fixture's Bill helper. Period caption, file name and page count are read
// after Output or Print has run the report, because the run, dates and options are set on it
// before that.
class TrptBillProbe : public TrptItemisedBillDetailed {
public:
    using TrptItemisedBillDetailed::TrptItemisedBillDetailed;
    using TrptItemisedBill::GetFileSuffix;
    using TrptItemisedBill::UseGroupBands;
    QStringList MessageLines() const { return ppMemoItemisedBillMessage->lines; }
    QString VatLabel() const { return ppLabelCompanyVARregNo->caption; }
};

// Adds nothing to the fixture and gives these tests a suite name of their own.
class ItemisedBillBaseTest : public ItemisedBillTest {};

TEST_F(ItemisedBillBaseTest, ABillIsMadeForTheCurrentRunWithDestinationsAndTheBillingMessage)
{
    // Created without the Bill helper, so the values below are the report's own defaults, with no
    // customer, run or group chosen yet.
    std::unique_ptr<TrptBillProbe> r(TfmBasic::Create<TrptBillProbe>());
    EXPECT_EQ(r->GetCustomerID(), -1);
    EXPECT_EQ(r->GetAccountCodeID(), -1);
    EXPECT_EQ(r->GetCustGroupID(), -1);
    EXPECT_EQ(r->GetOption(), TOrvoGenerationOption::goBillingPeriod);
    EXPECT_TRUE(r->GetPrintDestination());
    EXPECT_TRUE(r->ShowCallTimeSeconds);
    EXPECT_FALSE(r->CallCost4Decimals);
    EXPECT_EQ(r->GetDateCaption(), QStringLiteral("Date"));
    EXPECT_EQ(r->GetReportOptionID(), 2);
    EXPECT_EQ(r->BillReportType(), 2);
    EXPECT_TRUE(r->GetAllowCSV());
    EXPECT_EQ(r->GetFileSuffix(), QStringLiteral("_itemised"));
    EXPECT_EQ(r->GetReportTitle(), QStringLiteral("Itemised Calls"));
    EXPECT_EQ(r->MessageLines(),
              (QStringList{"This statement includes all calls charged for in this billing cycle, and may include usage not charged "
                           "for in prior months' bills.",
                           " All usage is VAT exclusive."}));
}

TEST_F(ItemisedBillBaseTest, PeriodLabelAndFileStamp)
{
    // Puts a call in the starred run, so that the third case has something to bill.
    Call(601, "2026-11-30T12:00:00", "0115550011", 81, 30, 0, 0, 1, 1, StarredRun);
    // A date range is named by its two dates, a billing period by the description of its run. The
    // asterisks of "*Nov 2026*" stay in the caption but are left out of the file name, where
    // Windows does not allow them.
    const struct {
        TOrvoGenerationOption Option;
        int Run;
        const char *Caption, *FileName;
    } cases[] = {{TOrvoGenerationOption::goDateRange, November, "Period: 2026/11/01 - 2026/11/30",
                  "Cellular_ACM001_itemised_20261101-20261130.txt"},
                 {TOrvoGenerationOption::goBillingPeriod, November, "Period: November 2026", "Cellular_ACM001_itemised_November 2026.txt"},
                 {TOrvoGenerationOption::goBillingPeriod, StarredRun, "Period: *Nov 2026*", "Cellular_ACM001_itemised_Nov 2026.txt"}};
    for (const auto& c : cases) {
        auto r = Bill<TrptItemisedBillDetailed>();
        r->SetOption(c.Option);
        r->SetAccountCodeID(c.Run);
        // The dates are set in every case, so the two billing period cases also show that they are
        // ignored there.
        r->GetFromDate()->SetDateTime(false, rtl::EncodeDate(2026, 11, 1));
        r->GetToDate()->SetDateTime(false, rtl::EncodeDate(2026, 11, 30));
        Output(*r, TOrvoReportFileFormat::ffTXT);
        EXPECT_EQ(r->GetPeriodCaption(), QString::fromLatin1(c.Caption));
        EXPECT_EQ(QFileInfo(r->FileName).fileName(), QString::fromLatin1(c.FileName));
    }
}

TEST_F(ItemisedBillBaseTest, AnUnknownBillingRunFailsInPreparation)
{
    auto r = Bill<TrptItemisedBillDetailed>();
    // The setter accepts the unknown ID. The error comes from the run inside ErrorOf, when the
    // record is looked up.
    r->SetAccountCodeID(99);
    EXPECT_EQ(orvotest::ErrorOf([&] { Output(*r, TOrvoReportFileFormat::ffTXT); }),
              QStringLiteral("Record(s) was not found with ID: 99 for object TdmAccountCodes."));
}

TEST_F(ItemisedBillBaseTest, OnlyAPositiveGroupUsesTheGroupBands)
{
    // Both -1, the starting value, and 0 mean that no customer group was chosen.
    for (const auto& [group, used] : {std::pair{-1, false}, std::pair{0, false}, std::pair{Group, true}}) {
        std::unique_ptr<TrptBillProbe> r(TfmBasic::Create<TrptBillProbe>());
        r->SetCustGroupID(group);
        EXPECT_EQ(r->UseGroupBands(), used) << group;
    }
}

TEST_F(ItemisedBillBaseTest, TheLetterheadCarriesNoVatNumber)
{
    std::unique_ptr<TrptBillProbe> r(TfmBasic::Create<TrptBillProbe>());
    r->SetAccountCodeID(November);
    r->SetCustomerID(Acme);
    r->SetServiceID(Service);
    r->SetSilentExceptions(true);
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffPDF;
    // Printing comes first because the label and the PDF are both checked as the finished report
    // leaves them.
    r->Print();
    EXPECT_EQ(r->VatLabel(), QString());
    // The "-" makes pdftotext write to standard output, so the text comes back without a second
    // file.
    const QString pdf = rpttest::RunTool(QStringLiteral("pdftotext"), {r->FileName, QStringLiteral("-")});
    EXPECT_FALSE(pdf.contains(QStringLiteral("4410012345"))) << pdf.toStdString();
    // The customer's own VAT number stays.
    EXPECT_TRUE(pdf.contains(QStringLiteral("VAT No: 4999988888")));
}

TEST_F(ItemisedBillBaseTest, DeliveryTextNamesThePeriodAndTheOptions)
{
    auto r = Bill<TrptItemisedBillDetailed>();
    // The delivery text names the number of pages, so the report has to run before it is asked
    // for.
    Output(*r, TOrvoReportFileFormat::ffTXT);
    const QString base = QStringLiteral("Service: Cellular\r\nPages: %1\r").arg(r->GetPageCount());
    EXPECT_EQ(r->GetDeliveryDescription(), base + QStringLiteral("Period: November 2026\r\nOptions:\r  Print Call Destination"));
    // Changed after the run, and the text follows at once: it is put together from the current
    // options. With none set, "Options: " ends in a space and no line break.
    r->SetPrintDestination(false);
    EXPECT_EQ(r->GetDeliveryDescription(), base + QStringLiteral("Period: November 2026\r\nOptions: "));
}

TEST_F(ItemisedBillBaseTest, SecondsAsDecimalMinutes)
{
    // Seconds are divided by 60 and shown with two decimals. 3725 seconds are 62 minutes and 5
    // seconds, 5 / 60 is 0.083, hence "62.08". 600000 seconds give 10000 minutes, which shows the
    // thousands separator.
    const struct {
        qint64 Seconds;
        const char* Text;
    } cases[] = {{0, "0.00"}, {90, "1.50"}, {3725, "62.08"}, {600000, "10,000.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(TrptItemisedBill::FormatSecondsAsMinutes(c.Seconds), QString::fromLatin1(c.Text)) << c.Seconds;
}

} // namespace

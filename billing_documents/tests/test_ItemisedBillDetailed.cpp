// The call-by-call itemised bills: each layout's text and CSV files against
// golden files, its PDF captions, and the page rules they share.
#include "ItemisedBillFixture.h"
#include "PageModel.h"
#include "billing_documents/itemised/rpt_ItemisedBillDetailed.h"

using namespace ibtest;

using TMakeLayout = std::function<std::unique_ptr<TrptItemisedBillDetailed>()>;

namespace {

class ItemisedBillDetailedTest : public ItemisedBillTest {
protected:
    // Shortens the calls in the tests below; the texts come back as a list, one per printed object
    // of that name, so list sizes count printed rows.
    static QStringList Printed(const report::Document& Doc, const QString& ObjectName) { return PrintedTexts(Doc, ObjectName); }
    // Writes the same report object twice, first as text and then as CSV, so it also covers a
    // second output from a report that has already run.
    template <class T> void ExpectGolden(T& Report, const char* Name)
    {
        const QString base = QString::fromLatin1(Name);
        for (const auto& [format, ext] : {std::pair{TOrvoReportFileFormat::ffTXT, ".txt"}, std::pair{TOrvoReportFileFormat::ffCSV, ".csv"}}) {
            const QString golden = base + QString::fromLatin1(ext);
            // A run leaves the name of its file in FileName, which PdfText relies on; it is
            // cleared here so that the CSV does not start from the text file's name.
            Report.FileName.clear();
            const QByteArray out = Output(Report, format, golden);
            EXPECT_EQ(out.toStdString(), Golden(golden).toStdString()) << golden.toStdString();
        }
    }
    // A November bill of that layout for customer 34 (or the group), by extension when asked.
    template <class T> TMakeLayout Make(bool Extension = false, bool ForGroup = false)
    {
        // The report is created when the factory is called, not when the table of cases is built,
        // so a case never sees another's settings. The lambda keeps the test's this pointer and
        // must not outlive the test.
        return [this, Extension, ForGroup] {
            auto r = Bill<T>(ForGroup);
            r->SetIsExtension(Extension);
            // The pointer is handed on as the base type so that one table can hold different
            // layouts; T therefore has to derive from TrptItemisedBillDetailed.
            return std::unique_ptr<TrptItemisedBillDetailed>(std::move(r));
        };
    }
    // Prints to a real PDF and returns what pdftotext reads from it. The -layout option keeps
    // words of one printed line together, and the final "-" sends the text to standard output
    // instead of a file.
    template <class T> QString PdfText(T& Report)
    {
        Report.Destination = TOrvoReportDestination::rdFile;
        Report.fileFormat = TOrvoReportFileFormat::ffPDF;
        Report.Print();
        return rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Report.FileName, QStringLiteral("-")});
    }
};

// PdfCaptions are looked for anywhere in the PDF's text: neither their order nor their position is
// checked, while the golden files compare the text and CSV byte for byte.
struct LayoutCase {
    const char* Golden;
    TMakeLayout Make;
    QStringList PdfCaptions;
};

} // namespace

TEST_F(ItemisedBillDetailedTest, EachLayoutWritesItsGoldenTextAndCsvAndPrintsItsCaptions)
{
    // The extension cases reuse the entity classes with the flag set, and the group case reuses
    // the plain class for a group; the golden name is what tells them apart.
    const LayoutCase cases[] = {
        {"detailed", Make<TrptItemisedBillDetailed>(), {"Line:", "0821110001 - Boss", "Total Due for Line:", "Account Total (ZAR):"}},
        {"detailed_group", Make<TrptItemisedBillDetailed>(false, true),
         {"Acme Mining (ACM001)", "Beta Ltd (BET002)", "Total Due for Line:", "Account Total (ZAR):"}},
        {"detailed_entity", Make<TrptItemisedBillDetailedEntity>(), {"Detail For:", "Sales", "Total Due for:", "Account Total (ZAR):"}},
        {"detailed_extension", Make<TrptItemisedBillDetailedEntity>(true),
         {"Calls For Extension:", "x601", "Total For Extension:", "Account Total (ZAR):"}},
        {"sms", Make<TrptItemisedBillSMSDetailed>(), {"Messages For : 0821110003", "Total Due for:", "Account Total (ZAR):"}},
        {"prepaid_sms", Make<TrptItemisedBillPrepaidSMSDetailed>(), {"Messages For : 0821110003", "Total for:", "Account Total (Credits):"}},
        {"sms_entity", Make<TrptItemisedBillSMSDetailedEntity>(), {"Messages for : Admin", "Total Due :", "Account Total (ZAR):"}},
        {"sms_extension", Make<TrptItemisedBillSMSDetailedEntity>(true),
         {"Messages for Extension : x603", "Total Due For Ext :", "Account Total (ZAR):"}},
        {"prepaid_sms_entity", Make<TrptItemisedBillPrepaidSMSDetailedEntity>(), {"Messages for : Admin", "Total for:", "Account Total (Credits):"}},
        {"velio", Make<TrptItemisedBillVelioDetailed>(), {"Extensions Active:", "Total For:", "Account Total (ZAR):"}},
        {"velio_entity", Make<TrptItemisedBillVelioDetailedEntity>(), {"Extensions Active:", "Sales", "Total For:", "Account Total (ZAR):"}},
    };
    for (const LayoutCase& c : cases) {
        // The golden name is added to the failure messages of this pass, since the checks inside
        // ExpectGolden are shared by all the layouts.
        SCOPED_TRACE(c.Golden);
        auto r = c.Make();
        ExpectGolden(*r, c.Golden);
        const QString pdf = PdfText(*r);
        for (const QString& caption : c.PdfCaptions)
            EXPECT_TRUE(pdf.contains(caption)) << caption.toStdString() << "\n" << pdf.toStdString();
    }
}

TEST_F(ItemisedBillDetailedTest, SummarisedDataPrintsAsItsTotalAndFreeUsageIsMarked)
{
    // The two passes differ in rows but not in money: nine charges with each session listed, seven
    // when the two data sessions give way to their total. The line totals stay 35.25, 0.65 and
    // 1.25, which make 37.15 both times.
    for (bool eachSession : {false, true}) {
        auto r = Bill<TrptItemisedBillDetailed>();
        r->SetDontSummarizeData(eachSession);
        r->Print();   // loads and prepares; the page is generated below
        const report::Document doc = r->Report().Generate();
        EXPECT_EQ(Printed(doc, QStringLiteral("dbtCallCostCust")).size(), eachSession ? 9 : 7);
        // Rows that are not free print an empty mark; the pattern "." keeps texts with at least
        // one character, leaving the two real marks.
        EXPECT_EQ(Printed(doc, QStringLiteral("ppDBTextFreeCallAsterisk")).filter(QRegularExpression(QStringLiteral("."))),
                  (QStringList{"*", "**"}));
        EXPECT_EQ(Printed(doc, QStringLiteral("ppMemoFreeCalls")),
                  (QStringList{"*  - Denotes Free Minutes", "** - Denotes Free SMS"}));
        EXPECT_EQ(Printed(doc, QStringLiteral("ppDBTextCallsFor")), (QStringList{"0821110001 - Boss", "0821110002 PABX", "0821110003"}));
        EXPECT_EQ(Printed(doc, QStringLiteral("dbcCallCostCustPerAccessNo")), (QStringList{"35.25", "0.65", "1.25"}));
        EXPECT_EQ(Printed(doc, QStringLiteral("ppDBCalcItemisedBillDetailedTotalDue")), QStringList{"37.15"});
        // The first line's two data sessions, 2,560 kB for 4.00, as their total in the place of their rows.
        EXPECT_EQ(Printed(doc, QStringLiteral("lblDataTotal")), eachSession ? QStringList() : QStringList{"Data Total"});
        EXPECT_EQ(Printed(doc, QStringLiteral("ppvDataUsage")), eachSession ? QStringList() : QStringList{"2.5 MB"});
        EXPECT_EQ(Printed(doc, QStringLiteral("dbcDataCharge")), eachSession ? QStringList() : QStringList{"4.00"});
    }
    // Without free rows the legend is hidden.
    auto paid = Bill<TrptItemisedBillDetailed>();
    // With the zero-rated calls left out there is no marked row for the legend to explain.
    paid->SetExludeZeroRated(true);
    paid->Print();
    EXPECT_TRUE(Printed(paid->Report().Generate(), QStringLiteral("ppMemoFreeCalls")).isEmpty());
}

// One charge is 0.6543, so the two settings can be told apart: the text's amount is 37.15 with two
// decimals and 35.25 + 0.6543 + 1.25 = 37.1543 with four. The two options are switched in opposite
// directions, so each is seen both on and off.
TEST_F(ItemisedBillDetailedTest, FourDecimalChargesAndCallTimes)
{
    const struct {
        bool FourDecimals, Seconds;
        const char *Charge, *Time, *Amount;
    } cases[] = {{false, true, "0.65", "08:05:09", "     Amount:   R37.15 (excl VAT)"},
                 {true, false, "0.6543", "8:05", "     Amount:   R37.1543 (excl VAT)"}};
    for (const auto& c : cases) {
        auto r = Bill<TrptItemisedBillDetailed>();
        // Both options are set before the output, which loads and formats the report.
        r->CallCost4Decimals = c.FourDecimals;
        r->ShowCallTimeSeconds = c.Seconds;
        const QString text = QString::fromLatin1(Output(*r, TOrvoReportFileFormat::ffTXT));
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.Amount) + "\r\n")) << text.toStdString();
        const report::Document doc = r->Report().Generate();
        // Index 3 is the fourth printed charge, the one of 0.6543. value() gives an empty string
        // when the list is too short, so a missing row fails the comparison instead of ending the
        // run.
        EXPECT_EQ(Printed(doc, QStringLiteral("dbtCallCostCust")).value(3), QString::fromLatin1(c.Charge));
        // Without seconds the hour also loses its leading zero: 08:05:09 becomes 8:05.
        EXPECT_EQ(Printed(doc, QStringLiteral("dbtTime")).value(0), QString::fromLatin1(c.Time));
        // The account total keeps two decimals.
        EXPECT_EQ(Printed(doc, QStringLiteral("ppDBCalcItemisedBillDetailedTotalDue")), QStringList{"37.15"});
    }
}

TEST_F(ItemisedBillDetailedTest, SmsLinesTotalTheirChargeInCellularFormatAndPrintTheirMessages)
{
    auto r = Bill<TrptItemisedBillSMSDetailed>();
    r->Print();
    const report::Document doc = r->Report().Generate();
    // This format keeps a third decimal unless it is zero: 0.6543 prints as 0.654, while 35.250
    // and 1.250 print as 35.25 and 1.25.
    EXPECT_EQ(Printed(doc, QStringLiteral("dbcCallCostCustPerAccessNo")), (QStringList{"35.25", "0.654", "1.25"}));
    // The line's messages, once: 270 s of SMS are 4 (4.5 rounded to even); the extra usage field prints nothing.
    EXPECT_EQ(Printed(doc, QStringLiteral("ppvDurationTotal")).value(2), QStringLiteral("4"));
    // Joining the texts makes the check hold whether the field is printed empty several times or
    // not at all.
    EXPECT_EQ(Printed(doc, QStringLiteral("ppvMessagesTotal")).join(QString()), QString());
    EXPECT_TRUE(Printed(doc, QStringLiteral("ppLabelCallsFor")).isEmpty());
}

TEST_F(ItemisedBillDetailedTest, EachLayoutDeclaresTheRequestItServes)
{
    using S = TOrvoItemisedBillStyle;
    const struct {
        // A reference, so the table compares the object the class itself hands out and not a copy
        // made for the test.
        const TOrvoItemisedBillProperties& Properties;
        TOrvoItemisedBillProperties Expected;
    } cases[] = {
        {TrptItemisedBillDetailed::GetProperties(), {false, true, true, S::ibsNormal}},
        {TrptItemisedBillDetailedEntity::GetProperties(), {false, true, false, S::ibsNormal}},
        {TrptItemisedBillSMSDetailed::GetProperties(), {false, true, true, S::ibsSMS}},
        {TrptItemisedBillSMSDetailedEntity::GetProperties(), {false, true, false, S::ibsSMS}},
        {TrptItemisedBillPrepaidSMSDetailed::GetProperties(), {false, true, true, S::ibsPrepaidSMS}},
        {TrptItemisedBillPrepaidSMSDetailedEntity::GetProperties(), {false, true, false, S::ibsPrepaidSMS}},
        {TrptItemisedBillVelioDetailed::GetProperties(), {false, true, true, S::ibsKVT}},
        {TrptItemisedBillVelioDetailedEntity::GetProperties(), {false, true, false, S::ibsKVT}},
    };
    // The by-line and entity classes of a style differ in the third flag alone; were two classes
    // to declare the same values, a lookup by properties could not tell them apart.
    for (const auto& c : cases)
        EXPECT_TRUE(c.Properties == c.Expected);
    // One object per class.
    EXPECT_EQ(&TrptItemisedBillDetailed::GetProperties(), &TrptItemisedBillDetailed::GetProperties());
}

TEST_F(ItemisedBillDetailedTest, ALineOfSummarisedDataOnlyHasNoHeadingOnThePageButItsRowInTheText)
{
    // The new line reaches customer 34 through contract 1505 and its lease 505; the three rows
    // refer to each other by these numbers. Its single call is data, 1,024 kB for 2.00, which the
    // text shows as 1 MB.
    Exec("insert into dbo.Line (LineID, ServiceID, LineNo) values (605, 5100, '0821110005')");
    Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate) values (1505, 34, 5100, '2026-01-01T00:00:00.000')");
    Exec("insert into dbo.ContractLease (Id, ContractID, ActiveDate, LineID) values (505, 1505, '2026-01-01T00:00:00.000', 605)");
    Call(605, "2026-11-11T08:00:00", "internet", 0, 0, 1024, 0, 2.00, 2.00);
    auto r = Bill<TrptItemisedBillDetailed>();
    const QString text = QString::fromLatin1(Output(*r, TOrvoReportFileFormat::ffTXT));
    EXPECT_TRUE(text.contains(QStringLiteral("2026/11/11 08:00:00 0821110005                   Data                1 MB    2.00\r\n")))
        << text.toStdString();
    const report::Document doc = r->Report().Generate();
    EXPECT_EQ(Printed(doc, QStringLiteral("ppDBTextCallsFor")), (QStringList{"0821110001 - Boss", "0821110002 PABX", "0821110003"}));
    r->SetDontSummarizeData(true);
    // The report has already loaded its data for the summarised form. Clearing IsLoaded makes
    // Print load it again under the new setting, and the line's session then brings the fourth
    // heading.
    r->IsLoaded = false;
    r->Print();
    EXPECT_EQ(Printed(r->Report().Generate(), QStringLiteral("ppDBTextCallsFor")).size(), 4);
}

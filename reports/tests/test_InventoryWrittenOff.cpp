// The written-off stock report: its text file against a golden file, the
// heading of the user's company beside the reported owner, the owner
// company sent as -1 when none is chosen, and an empty period as no data.
#include "StockReportFixture.h"
#include "reports/stock/rpt_InventoryWrittenOff.h"

using namespace stocktest;

namespace {

// Prints the report of stock written off in a period and checks its text file, its heading and its
// filters. SetUp writes off three items in November 2026, two for the fixture's company and one
// for a second owner. WrittenOff() builds a report for that month with the given owner, where -1
// takes in all owners. The heading names the company the user works for and the owner line the
// company reported on, so the data keeps those two apart.
class InventoryWrittenOffTest : public StockReportTest {
protected:
    void SetUp() override
    {
        StockReportTest::SetUp();
        // The user works for the fixture's company 31; item 3 belongs to another owner.
        Exec("update dbo.CustContact set CustID = 41 where contactID = 10");
        Exec("insert into dbo.company (companyID, CompanyName, DisplayAs) values (36, 'Other Owner Ltd', 'Other Owner')");
        Exec("update dbo.Inventory set CompanyID = 36 where InventoryID = 3");
        // Items 1 and 2 share moment, reason and note. The comma and the quotes in the note have
        // to come through to the output unchanged, as the last test checks, and 1234.5 has to
        // print as 1,234.50.
        Exec("update dbo.Inventory set WriteOffStatusID = 2, WriteOffReasonID = 1, WriteOffNote = 'Dropped, \"at sea\"', "
             "WrittenOffDate = '2026-11-10 11:00:00', WrittenOffByContactID = 33, ActualCost = 1234.5 where InventoryID = 1");
        Exec("update dbo.Inventory set WriteOffStatusID = 2, WriteOffReasonID = 1, WriteOffNote = 'Dropped, \"at sea\"', "
             "WrittenOffDate = '2026-11-10 11:00:00', WrittenOffByContactID = 33 where InventoryID = 2");
        // Item 3 differs in day, reason and owner and has no note, so that a report for owner 36
        // shows this item alone.
        Exec("update dbo.Inventory set WriteOffStatusID = 2, WriteOffReasonID = 2, WrittenOffDate = '2026-11-20 08:30:00', "
             "WrittenOffByContactID = 33 where InventoryID = 3");
        // A transfer of item 1 from account 34 to 41, dated by the fixture's defaults; the other
        // two items get none here.
        Exec("insert into dbo.InventoryTran (InvTranID, TransactionNo, SrcCustID, DestCustID, contactID) values (80, 'T0080', 34, 41, 33)");
        Exec("insert into dbo.InventoryTranEntry (InvTranID, InventoryID, DescID) values (80, 1, 4)");
    }
    std::unique_ptr<TrptInventoryWrittenOff> WrittenOff(int Owner)
    {
        std::unique_ptr<TrptInventoryWrittenOff> r(TfmBasic::Create<TrptInventoryWrittenOff>());
        r->SetSilentExceptions(true);
        r->SetOwnerCompanyID(Owner);
        // The period covers the whole of November, from midnight on the 1st to the last second of
        // the 30th, so write-offs on the 10th at 11:00 and the 20th at 08:30 both fall inside.
        r->SetFromDT(rtl::EncodeDateTime(2026, 11, 1, 0, 0, 0, 0));
        r->SetToDT(rtl::EncodeDateTime(2026, 11, 30, 23, 59, 59, 0));
        return r;
    }
};

} // namespace

TEST_F(InventoryWrittenOffTest, TheTextFileListsEveryWrittenOffItem)
{
    auto r = WrittenOff(-1);
    ExpectGoldenText(*r, "written_off.txt");
}

TEST_F(InventoryWrittenOffTest, TheHeadingNamesTheUsersCompanyAndTheOwnerLineTheReportedOne)
{
    auto r = WrittenOff(36);
    // Company 31 is in the heading although owner 36 was asked for; the times of the period are
    // left off.
    EXPECT_EQ(r->Heading(), QStringLiteral("Letter Telecom Inventory Write-Offs from 2026/11/01 to 2026/11/30"));
    const QString text = PdfText(*r);
    for (const char* shown : {"Stock Written-Off", "Letter Telecom Inventory Write-Offs from 2026/11/01 to 2026/11/30", "Owner:",
                              "Other Owner Ltd", "Date:", "2026-11-20", "User:", "Sam Servicer", "Lost", "S-001", "Grand Total for Report:"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    EXPECT_FALSE(text.contains(QStringLiteral("H-001"))) << "another owner's items stay out";
}

TEST_F(InventoryWrittenOffTest, NoOwnerCompanySendsMinusOneAndAnEmptyPeriodIsNoData)
{
    auto r = WrittenOff(-1);
    const QString text = PdfText(*r);
    // Read after printing, because the run is what fills the query's parameter.
    EXPECT_EQ(r->Params().qryViewInventoryWrittenOffReport->ParamByName(QStringLiteral("OwnerCompanyID")).AsInteger(), -1);
    for (const char* shown : {"H-001", "H-002", "S-001", "Dropped, \"at sea\"", "1,234.50", "1,291.50"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    auto empty = WrittenOff(-1);
    // All three write-offs lie in November, so December finds nothing even with every owner
    // allowed.
    empty->SetFromDT(rtl::EncodeDateTime(2026, 12, 1, 0, 0, 0, 0));
    empty->SetToDT(rtl::EncodeDateTime(2026, 12, 31, 0, 0, 0, 0));
    empty->Destination = TOrvoReportDestination::rdFile;
    EXPECT_THROW(empty->Print(), EEmptyReport);
}

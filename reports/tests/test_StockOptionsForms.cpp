// The stock reports' options forms hand their choices to a new report.
#include "StockReportFixture.h"
#include "reports/stock/fm_RPTStockForms.h"
#include "reports/stock/rpt_InventoryWrittenOff.h"
#include "reports/stock/rpt_StockReorder.h"
#include "platform/ui/ui_TreeControl.h"
#include <QDateTimeEdit>

namespace stockformstest {
namespace {

// Exercises three stock options forms from the inside: each test creates a form, ticks tree nodes
// or leaves the defaults, calls NewReport and reads the choices back from the report it returns.
// Branches and companies are identified by the Tag of their tree node, and the ID lists are built
// from the ticked nodes.
class StockOptionsFormsTest : public stocktest::StockReportTest {};

TEST_F(StockOptionsFormsTest, TheWeeklyFormSendsOneFromBranchAndTheTickedToBranches)
{
    std::unique_ptr<TfmRptInterOfficeStockDistributionWeekly> f(TfmBasic::Create<TfmRptInterOfficeStockDistributionWeekly>());
    // Child(1) is used below, so the test stops here if fewer than two branches are listed.
    ASSERT_GE(f->tnFrom->ChildCount(), 2);
    EXPECT_EQ(f->GetFromOfficeID(), -1);
    EXPECT_EQ(f->GetToOfficeIDs(), QString()) << "none ticked";
    ui::TreeItem* letter = f->tnFrom->Child(0);
    ui::TreeItem* harbour = f->tnFrom->Child(1);
    harbour->SetChecked(true);
    // The handler is called by hand after each SetChecked. Once it has run for letter, harbour
    // must have lost its tick.
    f->tvFrom->OnItemChecked(harbour);
    letter->SetChecked(true);
    f->tvFrom->OnItemChecked(letter);
    EXPECT_FALSE(harbour->Checked()) << "one branch to distribute from";
    f->tnTo->Child(1)->SetChecked(true);
    std::unique_ptr<TRptInterOfficeStockDistributionWeekly> r = f->NewReport();
    EXPECT_EQ(r->Params().FromOfficeID, letter->Tag());
    // One ticked branch out of at least two gives that node's Tag as decimal text.
    EXPECT_EQ(r->Params().ToOfficeIDs, QString::number(f->tnTo->Child(1)->Tag()));
    EXPECT_TRUE(r->Params().Summary);
    EXPECT_TRUE(r->Params().ExcludeFaultyUnits);
    // Ticking every branch gives the same empty list as ticking none.
    for (int i = 0; i < f->tnTo->ChildCount(); ++i)
        f->tnTo->Child(i)->SetChecked(true);
    EXPECT_EQ(f->GetToOfficeIDs(), QString()) << "all ticked";
}

TEST_F(StockOptionsFormsTest, TheReorderFormSendsTheTickedCompaniesAndItsSwitches)
{
    std::unique_ptr<TfmRPTStockReorder> f(TfmBasic::Create<TfmRPTStockReorder>());
    ASSERT_GE(f->tnCompanies->ChildCount(), 1);
    for (int i = 0; i < f->tnCompanies->ChildCount(); ++i)
        f->tnCompanies->Child(i)->SetChecked(true);
    EXPECT_EQ(f->GetCompanyIDs(), QString()) << "every company ticked";
    // Only the node tagged 31 keeps its tick.
    for (int i = 0; i < f->tnCompanies->ChildCount(); ++i)
        f->tnCompanies->Child(i)->SetChecked(f->tnCompanies->Child(i)->Tag() == 31);
    f->tnSummary->SetChecked(false);
    std::unique_ptr<TrptStockReorder> r = f->NewReport();
    // If 31 is the only company listed, ticking it means all are ticked, so the list is empty.
    EXPECT_EQ(r->Params().CompanyIDs, f->tnCompanies->ChildCount() == 1 ? QString() : QStringLiteral("31"));
    EXPECT_FALSE(r->Params().Summary);
    EXPECT_TRUE(r->Params().ExcludeFaultyUnits);
    EXPECT_TRUE(r->Params().OnlyOutOfStocks);
}

TEST_F(StockOptionsFormsTest, TheWrittenOffFormStartsOnTheServersMonthWithNoOwnerCompany)
{
    std::unique_ptr<TfmRPTStockWrittenOff> f(TfmBasic::Create<TfmRPTStockWrittenOff>());
    std::unique_ptr<TrptInventoryWrittenOff> r = f->NewReport();
    EXPECT_EQ(r->GetOwnerCompanyID(), -1);
    // The range runs from midnight on the 1st to the last millisecond of the 31st, so the whole
    // last day counts.
    EXPECT_EQ(rtl::ToQDateTime(r->GetFromDT()), QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    EXPECT_EQ(rtl::ToQDateTime(r->GetToDT()), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999)));
    EXPECT_EQ(f->dtpStart->displayFormat(), QStringLiteral("yyyy/MM/dd"));
}

} // namespace
} // namespace stockformstest

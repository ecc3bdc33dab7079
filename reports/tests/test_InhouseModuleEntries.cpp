// The report module's "Find Calls" and "Call Recon (Service Provider)": the
// entry's form made by the catalogue, its run queuing the report with the
// form's values, and the batcher previewing it, refusing it or skipping it.
#include "InhouseCallsFixture.h"
#include "reports/inhouse/fm_RPTCallReconServiceProvider.h"
#include "reports/inhouse/fm_RPTFindCalls.h"
#include "reports/inhouse/rpt_CallReconServiceProvider.h"
#include "reports/inhouse/rpt_FindCalls.h"
#include "reports/inhouse/un_InhouseReportsInit.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "catalogue/servicepickers/fr_SelectOutOrInboundService.h"
#include "testing/ErrorText.h"
#include <QLineEdit>

namespace inhouseentriestest {
namespace {

using namespace inhousetest;

// Runs two report entries the way the module does: the catalogue makes the form, the test fills
// it, the entry's Run queues a report with the form's values, and the batcher's Execute previews
// it. The entries live in a static catalogue, so they are registered for each test and cleared
// after it. Opened counts the previews, which shows whether a report was opened, refused or
// skipped.
class InhouseModuleEntriesTest : public InhouseCallsTest {
protected:
    void SetUp() override
    {
        InhouseCallsTest::SetUp();
        RegisterInhouseReportEntries();
    }
    void TearDown() override
    {
        // Cleared before the fixture is torn down, so that the next SetUp registers into an empty
        // catalogue.
        TReportCatalogue::Clear();
        InhouseCallsTest::TearDown();
    }
    // The entry's form as the module makes it.
    template <class F> std::unique_ptr<F> EntryForm(const char* Action)
    {
        // Returns null for an unknown action, an entry without a form or a form of another type,
        // which the callers' ASSERT_TRUE turns into a test failure.
        const TReportCatalogueFill* fill = TReportCatalogue::Find(QString::fromLatin1(Action));
        if (!fill || !fill->MakeForm)
            return nullptr;
        std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
        // The type is checked while the first pointer still owns the form, so a mismatch deletes
        // it; release follows only once the cast is known to hold.
        if (!dynamic_cast<F*>(form.get()))
            return nullptr;
        return std::unique_ptr<F>(static_cast<F*>(form.release()));
    }
    static void Run(const char* Action, TfmBasic& Form, TOrvoCustomBatcher& Batcher)
    {
        // The entry has to exist; the tests ensure this by getting its form through EntryForm
        // first.
        TReportCatalogue::Find(QString::fromLatin1(Action))->Run(&Form, Batcher);
    }
};

TEST_F(InhouseModuleEntriesTest, FindCallsQueuesTheFormsSearchAndRefusesOneNothingNarrows)
{
    auto form = EntryForm<TfmRPTFindCalls>("actRptFindCalls");
    ASSERT_TRUE(form);
    form->edtCalledFrom->setText(QStringLiteral("0821"));
    form->SetSelection(TOrvoGenerationOption::goBillingPeriod);
    form->SetAccountID(NovemberRun);
    TOrvoScreenBatcher batcher(true);
    Run("actRptFindCalls", *form, batcher);
    ASSERT_EQ(batcher.Reports().Count(), 1);
    // The batcher holds the report and Execute empties its queue, so the values are checked before
    // that.
    auto* r = dynamic_cast<TrptFindCalls*>(batcher.Reports().GetReport(0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->GetCalledFrom(), QStringLiteral("0821%"));
    EXPECT_EQ(r->GetAccountID(), NovemberRun);
    EXPECT_EQ(r->GetOption(), TOrvoGenerationOption::goBillingPeriod);
    batcher.Execute();
    EXPECT_EQ(Opened.size(), 1) << "previewed as PDF";
    EXPECT_EQ(batcher.Reports().Count(), 0);

    // No number or account is left. The billing period is still set, but a period alone does not
    // narrow the search.
    form->edtCalledFrom->clear();
    Run("actRptFindCalls", *form, batcher);
    // Queuing accepts the search; the refusal comes when Execute loads the report, and it reaches
    // the caller.
    EXPECT_EQ(orvotest::ErrorOf([&] { batcher.Execute(); }), QStringLiteral("Incorrect searching values"));
    EXPECT_EQ(Opened.size(), 1);
}

TEST_F(InhouseModuleEntriesTest, CallReconQueuesTheFormsServiceAndPeriodAndSkipsAnEmptyOne)
{
    auto form = EntryForm<TfmRPTCallReconServiceProvider>("actRptCallReconServiceProvider");
    ASSERT_TRUE(form);
    form->SetSelection(TOrvoGenerationOption::goBillingPeriod);
    form->SetAccountID(NovemberRun);
    IIdentityDescriptionPtr picked;
    form->frSelectService->GetItems()->SelectID(SupplierA, picked);
    TOrvoScreenBatcher batcher(true);
    Run("actRptCallReconServiceProvider", *form, batcher);
    ASSERT_EQ(batcher.Reports().Count(), 1);
    auto* r = dynamic_cast<TrptCallReconServiceProvider*>(batcher.Reports().GetReport(0));
    ASSERT_NE(r, nullptr);
    // Shows that the service picked in the frame reached the report.
    EXPECT_EQ(r->GetServiceID(), SupplierA);
    EXPECT_EQ(r->GetAccountID(), NovemberRun);
    batcher.Execute();
    EXPECT_EQ(Opened.size(), 1);

    // Supplier B had no call in November.
    form->frSelectService->GetItems()->SelectID(SupplierB, picked);
    // The form keeps its November run, so only the service changes between the two reports.
    Run("actRptCallReconServiceProvider", *form, batcher);
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("There is no data for the report: Call Recon (Service Provider)"), ui::ModalResult::mrOk);
    // The user gets the message, but unlike the refused search the empty report raises no error
    // out of Execute.
    EXPECT_EQ(orvotest::ErrorOf([&] { batcher.Execute(); }), QStringLiteral("no error"));
    EXPECT_EQ(Opened.size(), 1) << "an empty report is skipped";
}

} // namespace
} // namespace inhouseentriestest

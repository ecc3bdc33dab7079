// The daily usage summary's parameter form through its real widgets: its
// start, the view rules, the customer picker and the refusal of a run with
// nothing chosen.
#include "UsageFixture.h"
#include "reports/usage/fm_RPTDailyUsage.h"
#include "reports/usage/rpt_DailyUsage.h"
#include "catalogue/servicepickers/fr_SelectOutOrInboundService.h"
#include "customers/list/fm_ViewCustomers.h"
#include "parties/pickers/fr_SelectCompanyIncludeSelectAll.h"
#include "parties/pickers/fr_SelectOffice.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

using namespace usagetest;

namespace {

// Holds a real form for the length of one test, over the database rows of the base fixture.
class DailyUsageFormTest : public UsageTest {
protected:
    void SetUp() override
    {
        UsageTest::SetUp();
        // Account code 55 must exist before the form is created, since the form selects it at its
        // start.
        Exec("insert into dbo.AccountCode (accID, description, shortDesc) values (55, 'May 2020', '2020/05')");
        form.reset(TfmBasic::Create<TfmRPTDailyUsage>());
    }
    void TearDown() override
    {
        // The form goes before the base tears down. Left to the member's destructor, it would
        // outlive TearDown.
        form.reset();
        UsageTest::TearDown();
    }
    std::unique_ptr<TfmRPTDailyUsage> form;
};

} // namespace

TEST_F(DailyUsageFormTest, ItStartsAtAccountCode55WithNothingElseChosen)
{
    EXPECT_EQ(form->GetAccountID(), 55);
    EXPECT_EQ(form->GetCompanyID(), -1);
    EXPECT_EQ(form->GetUserID(), -1);
    EXPECT_EQ(form->GetCustID(), -1);
    EXPECT_EQ(form->lebCustomer->Edit()->text(), QStringLiteral("<all>"));
    EXPECT_EQ(form->GetViewFor(), TOrvoDailyUsageOption::duoCompany);
}

// Going to the service view drops the company, and going back to the company view drops the user
// and the service. An id that a view doesn't use therefore reads -1 afterwards.
TEST_F(DailyUsageFormTest, TheViewClearsWhatItDoesNotUse)
{
    form->SetCompanyID(31);
    EXPECT_EQ(form->GetCompanyID(), 31);
    form->SetViewFor(TOrvoDailyUsageOption::duoService);
    EXPECT_EQ(form->GetCompanyID(), -1);
    // The item's data, 33, is what GetUserID returns; the text is only shown.
    form->cboUser->addItem(QStringLiteral("Sam"), 33);
    form->cboUser->setCurrentIndex(0);
    EXPECT_EQ(form->GetUserID(), 33);
    form->SetViewFor(TOrvoDailyUsageOption::duoCompany);
    EXPECT_EQ(form->GetUserID(), -1);
    EXPECT_EQ(form->frSelectOutOrInboundService->FComboBox->currentIndex(), -1);
    form->SetOfficeID(32);
    form->btnClearOffice->click();
    EXPECT_EQ(form->GetOfficeID(), -1);
}

TEST_F(DailyUsageFormTest, TheCustomerComesFromTheCustomerListAndClears)
{
    // The form's user sees every customer, as the administrators do.
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (1, :c)"), {smtptest::SenderContactID});
    Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = %1").arg(smtptest::SenderContactID));
    uitest::ModalResponder modal;
    // The answer is set up before the click, because the modal list holds up ButtonClick until it
    // closes. The responder picks the row with CustID 34.
    modal.ExpectPick<TfmViewCustomers>(QStringLiteral("CustID"), 34);
    form->lebCustomer->ButtonClick();
    EXPECT_EQ(form->GetCustID(), 34);
    EXPECT_EQ(form->lebCustomer->Edit()->text(), QStringLiteral("Acme Mining (ACM001)"));
    form->btnClearCustomer->click();
    EXPECT_EQ(form->GetCustID(), -1);
    EXPECT_EQ(form->lebCustomer->Edit()->text(), QStringLiteral("<all>"));
}

// Account code 55 is already chosen when the form opens, so the refusal shows that a period alone
// is not enough. The same report object is then filled by a second ApplyTo once a company is set.
TEST_F(DailyUsageFormTest, NothingButTheDatesIsRefusedAndAChoiceReachesTheReport)
{
    std::unique_ptr<TrptDailyUsage> report(TfmBasic::Create<TrptDailyUsage>());
    // ErrorOf turns the exception from ApplyTo into its text, so the exact message is compared.
    EXPECT_EQ(orvotest::ErrorOf([&] { form->ApplyTo(*report); }),
              QStringLiteral("Please specify at least one of a company, a service or a customer."));
    form->SetCompanyID(31);
    form->SetOfficeID(32);
    form->ApplyTo(*report);
    EXPECT_EQ(report->GetCompanyID(), 31);
    EXPECT_EQ(report->GetOfficeID(), 32);
    EXPECT_EQ(report->GetCustID(), -1);
    EXPECT_EQ(report->GetAccountID(), 55);
    EXPECT_EQ(report->GetViewFor(), TOrvoDailyUsageOption::duoCompany);
}

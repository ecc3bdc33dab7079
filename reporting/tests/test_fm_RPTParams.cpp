// The parameter forms of the report families on real widgets: their
// defaults, the pickers they open, and the rules between their controls.
#include "ParamFamilyFixture.h"
#include "reporting/params/fm_RPTParams.h"
#include "billing/accountcodes/fm_AccountCodes.h"
#include "core/session/un_Default.h"
#include "customers/list/fm_ViewCustomers.h"
#include "parties/custgroups/fm_ViewCustGroups.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace rpttest;

namespace {

using ReportParamFormTest = ParamFamilyTest;

TEST_F(ReportParamFormTest, TheAccountCodeFormStartsAtTheLastClosedOffMonth)
{
    auto form = New<TfmRPTAccountID>();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("fmRPTBasic"));
    // The fixture's account code 4 is November 2026, and 5, picked below, is December.
    EXPECT_EQ(form->GetAccountID(), 4);
    EXPECT_EQ(form->lebAccountID->Edit()->text(), QStringLiteral("November 2026"));
    EXPECT_EQ(form->lebAccountID->LabelControl().GetCaption(), QStringLiteral("A/c Code: "));

    uitest::ModalResponder modal;
    modal.ExpectPick<TfmViewAccountCodes>(QStringLiteral("AccID"), 5);
    form->lebAccountID->ButtonClick();
    EXPECT_EQ(form->GetAccountID(), 5);
    EXPECT_EQ(form->lebAccountID->Edit()->text(), QStringLiteral("December 2026"));
    // Closing the list without a choice must keep the earlier pick, so the ID stays 5.
    modal.ExpectDialog<TfmViewAccountCodes>([](TfmViewAccountCodes& list) { list.reject(); });
    form->lebAccountID->ButtonClick();
    EXPECT_EQ(form->GetAccountID(), 5);

    // The value -1 stands for no account code, and the text of the edit is cleared with it.
    form->SetAccountID(-1);
    EXPECT_EQ(form->lebAccountID->Edit()->text(), QString());
}

TEST_F(ReportParamFormTest, TheDateRangeFormCoversTheServersMonthAndKeepsTheOrder)
{
    auto form = New<TfmRPTDateRange>();
    // The expected dates come from the server's clock, since the form uses that and the local
    // clock may be on another day. With a server date of 14 February 2024 the range would be 1 to
    // 29 February.
    const QDate today = rtl::ToQDate(TOrvoDefaults::ServerDateTime());
    EXPECT_EQ(form->dtpFrom->Date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(form->dtpTo->Date(), QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_EQ(form->gbDateRange->title(), QStringLiteral(" Date Range "));

    // Moving "from" past "to" drags "to" along.
    form->dtpTo->SetDate(QDate(2026, 11, 30));
    // The start passes the end by five days, and the end follows to the same day, leaving a range
    // of one day and not an inverted one.
    form->dtpFrom->SetDate(QDate(2026, 12, 5));
    EXPECT_EQ(form->dtpTo->Date(), QDate(2026, 12, 5));

    // An end before the start stops the call silently and leaves the end.
    form->SetStartDate(TestDay(2026, 11, 1));
    // The start is already 1 November, so this end passes the check and is the value that must
    // survive the refused call.
    form->SetEndDate(TestDay(2026, 11, 30));
    uitest::ModalResponder none;
    // EAbort is the exception that stops a call without a message, hence the responder with
    // nothing queued.
    EXPECT_THROW(form->SetEndDate(TestDay(2026, 10, 31)), rtl::EAbort);
    EXPECT_EQ(form->GetEndDate()->GetAsFmtOrvoDateTimeString(QStringLiteral("yyyy/mm/dd")), QStringLiteral("2026/11/30"));
    form->SetShowEndDateCheckBox(true);
    EXPECT_TRUE(form->GetShowEndDateCheckBox());
}

TEST_F(ReportParamFormTest, TheAccountOrDateRangeFormShowsOneChoiceAtATime)
{
    auto form = New<TfmRPTAccDateRange>();
    // The form must be shown first: isVisible() is false for a child as long as its window is not
    // shown, and the checks below would say nothing.
    form->show();
    EXPECT_EQ(form->GetSelection(), TOrvoGenerationOption::goBillingPeriod);
    EXPECT_EQ(form->GetAccountID(), 4);
    EXPECT_TRUE(form->AccountForm().isVisible());
    EXPECT_FALSE(form->DateForm().isVisible());
    // Inside this form the two nested forms lose the captions they carry when used alone, "A/c
    // Code: " and " Date Range ".
    EXPECT_EQ(form->AccountForm().lebAccountID->LabelControl().GetCaption(), QString());
    EXPECT_EQ(form->DateForm().gbDateRange->title(), QString());

    form->rbDateRange->click();
    EXPECT_EQ(form->GetSelection(), TOrvoGenerationOption::goDateRange);
    // With the date range chosen the account ID reads -1, so a caller can pass it on without
    // asking which option is selected.
    EXPECT_EQ(form->GetAccountID(), -1);
    EXPECT_FALSE(form->AccountForm().isVisible());
    EXPECT_TRUE(form->DateForm().isVisible());

    // The cases run in turn on one form and each starts from the selection the last one left. The
    // first finds the date range chosen, the second has to move the choice to the billing period,
    // and the third, which allows both, must end on the billing period.
    const struct {
        TOrvoGenerationOptionSet Allowed;
        bool AccEnabled, RangeEnabled;
        TOrvoGenerationOption Selected;
    } cases[] = {
        {{TOrvoGenerationOption::goDateRange}, false, true, TOrvoGenerationOption::goDateRange},
        {{TOrvoGenerationOption::goBillingPeriod}, true, false, TOrvoGenerationOption::goBillingPeriod},
        {{TOrvoGenerationOption::goBillingPeriod, TOrvoGenerationOption::goDateRange}, true, true,
         TOrvoGenerationOption::goBillingPeriod},
    };
    for (const auto& c : cases) {
        form->SetSelectionType(c.Allowed);
        EXPECT_EQ(form->rbAccCode->isEnabled(), c.AccEnabled);
        EXPECT_EQ(form->rbDateRange->isEnabled(), c.RangeEnabled);
        EXPECT_EQ(form->GetSelection(), c.Selected);
        EXPECT_EQ(form->GetSelectionType().Bits(), c.Allowed.Bits());
    }
    // The last case left the billing period selected, so forbidding it has to uncheck its button
    // as well as disable it, and the account ID goes back to -1.
    form->SetSelectionType({TOrvoGenerationOption::goDateRange});
    EXPECT_FALSE(form->rbAccCode->isChecked());
    EXPECT_EQ(form->GetAccountID(), -1);
    form->close();
}

TEST_F(ReportParamFormTest, PickingAGroupClearsTheCustomerAndTheOtherWayRound)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.CustGroup (ID, Description) values (7, 'Mines')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (34, 'Acme Mining', 'ACM001')"));
    // The form's user sees every customer, as the administrators do.
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (1, :c)"), {smtptest::SenderContactID});
    Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = %1").arg(smtptest::SenderContactID));
    auto form = New<TfmRPTCustomerOrCustGroup>();
    // Nothing is chosen at the start, and each of the three IDs says so with -1.
    EXPECT_EQ(form->GetCustID(), -1);
    EXPECT_EQ(form->GetCustGroupID(), -1);
    EXPECT_EQ(form->GetContactID(), -1);

    // Only the ID is given; the form finds the name and the account number itself and shows them
    // as "name (number)".
    form->SetCustID(34);
    EXPECT_EQ(form->lebCustomer->Edit()->text(), QStringLiteral("Acme Mining (ACM001)"));
    uitest::ModalResponder modal;
    // The customer set above is still in place when the group is picked, so this shows the
    // clearing. Both the ID and the text must go: a text left behind would show a customer that no
    // longer applies.
    modal.ExpectPick<TfmViewCustGroups>(QStringLiteral("ID"), 7);
    form->lebGroup->ButtonClick();
    EXPECT_EQ(form->GetCustGroupID(), 7);
    EXPECT_EQ(form->lebGroup->Edit()->text(), QStringLiteral("Mines"));
    EXPECT_EQ(form->GetCustID(), -1);
    EXPECT_EQ(form->lebCustomer->Edit()->text(), QString());

    // The same rule in the other direction: picking the customer puts the group back to -1 and
    // empties its edit.
    modal.ExpectPick<TfmViewCustomers>(QStringLiteral("CustID"), 34);
    form->lebCustomer->ButtonClick();
    EXPECT_EQ(form->GetCustID(), 34);
    EXPECT_EQ(form->GetCustGroupID(), -1);
    EXPECT_EQ(form->lebGroup->Edit()->text(), QString());
}

} // namespace

#include "reporting/frames/fr_RPTProperties.h"

namespace {

TEST_F(ReportParamFormTest, TheMonthOrRangeFrameStartsAtTheClosedOffMonthWithTheServersMonth)
{
    // Create returns a bare pointer and no parent is given, so the smart pointer owns the frame
    // and deletes it at the end of the test.
    std::unique_ptr<TfrRPTAccDateRange> frame(TfrBasic::Create<TfrRPTAccDateRange>());
    const QDate today = rtl::ToQDate(TOrvoDefaults::ServerDateTime());
    EXPECT_EQ(frame->dtpFrom->Date(), QDate(today.year(), today.month(), 1));
    EXPECT_EQ(frame->dtpTo->Date(), QDate(today.year(), today.month(), today.daysInMonth()));
    EXPECT_TRUE(frame->rbAccountCode->isChecked());
    // The pickers already hold the month's first and last day but stay disabled until the date
    // option is chosen.
    EXPECT_FALSE(frame->dtpFrom->isEnabled());
    EXPECT_FALSE(frame->dtpTo->isEnabled());
    EXPECT_EQ(frame->GetAccountCodeID(), 4);
    EXPECT_EQ(frame->lebAccountCode->Edit()->text(), QStringLiteral("November 2026"));
    EXPECT_TRUE(frame->IsValid());

    // Both events write to one list, so the final comparison checks which fired, how often and in
    // what order.
    QStringList fired;
    frame->OnOptionChange = [&](QObject*) { fired << QStringLiteral("option"); };
    frame->OnAccountCodeChange = [&](QObject*) { fired << QStringLiteral("account"); };
    frame->rbDate->click();
    // The option is a plain bool: true means the date range, false the account code.
    EXPECT_TRUE(frame->GetOption());
    EXPECT_TRUE(frame->dtpFrom->isEnabled());
    EXPECT_FALSE(frame->lebAccountCode->isEnabled());
    // The account code is still shown, but the date range applies.
    EXPECT_EQ(frame->GetAccountCodeID(), -1);
    EXPECT_EQ(frame->lebAccountCode->Edit()->text(), QStringLiteral("November 2026"));

    uitest::ModalResponder modal;
    modal.ExpectPick<TfmViewAccountCodes>(QStringLiteral("AccID"), 5);
    // The action is executed while the date option is on and the account edit is disabled. The
    // pick is kept all the same, and its ID 5 can be read once the option is back on the account
    // code.
    frame->actSelectAccountCode->Execute();
    frame->SetOption(false);
    EXPECT_EQ(frame->GetAccountCodeID(), 5);
    // The three entries come from the click on the date button, the pick, and SetOption(false): a
    // change made from code fires the event just as a click does.
    EXPECT_EQ(fired, (QStringList{QStringLiteral("option"), QStringLiteral("account"), QStringLiteral("option")}));
}

} // namespace

namespace {

TEST_F(ReportParamFormTest, TheServiceFrameSelectsACustomersOnlyServiceAndIsValidWithOne)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (5, 'Voice Out'), (6, 'Data Out')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (34, 'Acme Mining', 'ACM001'), "
                                "(35, 'Beta', 'BET001')"));
    // Customer 34 has one contract, on service 5. Customer 35 has two, on services 5 and 6. The
    // frame's choice below depends on this difference.
    Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (1, 34, 5), (2, 35, 5), (3, 35, 6)"));
    std::unique_ptr<TfrRPTAccDateRangeService> frame(TfrBasic::Create<TfrRPTAccDateRangeService>());
    // Without a service the frame is not valid, although its account code or date range already
    // has a default.
    EXPECT_FALSE(frame->IsValid());
    frame->SetCustID(34);
    EXPECT_EQ(frame->GetServiceID(), 5);
    EXPECT_EQ(frame->GetServiceDescription(), QStringLiteral("Voice Out"));
    EXPECT_TRUE(frame->IsValid());
    // Two services: none is chosen for the user.
    frame->SetCustID(35);
    EXPECT_EQ(frame->cboService->count(), 2);
    // The switch of customer must also drop service 5, chosen for customer 34, even though
    // customer 35 has that service too.
    EXPECT_EQ(frame->GetServiceID(), -1);
    EXPECT_FALSE(frame->IsValid());
    frame->SetServiceID(6);
    EXPECT_EQ(frame->GetServiceDescription(), QStringLiteral("Data Out"));
    EXPECT_TRUE(frame->IsValid());
}

} // namespace

#include "catalogue/servicepickers/fr_SelectOutOrInboundService.h"
#include "core/registry/un_Registry.h"
#include "testing/ui/ComboTexts.h"
#include <QRadioButton>

namespace {

// Adds two service groups and three services to the parameter form fixture, so that the service
// lists have an inbound and an outbound side to choose from.
class ReportServiceFormTest : public ReportParamFormTest {
protected:
    void SetUp() override
    {
        ReportParamFormTest::SetUp();
        // Group 1 is inbound and group 2 is not. Service 50 is therefore an inbound one, while 40
        // and 42 are outbound; the tests rely on this split.
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Cellular', 1), "
                                    "(2, 'Contracts', 0)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (ServiceID, Description, GroupID, CompanyID, isActive) values "
                                    "(50, 'SIM lines', 1, 1, 1), (40, 'Fibre', 2, 1, 1), (42, 'Voice', 2, 1, 1)"));
        // Drops the registry's shared instance, so that one made by an earlier test is not carried
        // into this one.
        TOrvoRegistry::FreeInstance();
    }
};

TEST_F(ReportServiceFormTest, TheAccountAndServiceFormStartsAtTheDefaultOutboundService)
{
    // The setting has to be written before the form is made, because the form chooses its first
    // service as it starts.
    SetSetting(QStringLiteral("DefaultOutBoundServiceID"), QStringLiteral("42"));
    auto form = New<TfmRPTAccService>();
    EXPECT_EQ(form->GetAccountID(), 4);
    // No entry for all services.
    EXPECT_EQ(orvotest::ComboTexts(*form->frSelectOutOrInboundService->FComboBox), (QStringList{"Fibre", "Voice"}));
    // Service 42 is the second entry of the list, so it can't have been chosen just for being
    // first.
    EXPECT_EQ(form->GetServiceID(), 42);
    form->SetServiceID(40);
    EXPECT_EQ(form->frSelectOutOrInboundService->FComboBox->currentText(), QStringLiteral("Fibre"));
    form->SetServiceTypes(TOrvoServiceTypeSet{TOrvoServiceType::stInbound});
    EXPECT_EQ(form->GetServiceTypes(), TOrvoServiceTypeSet{TOrvoServiceType::stInbound});
}

TEST_F(ReportServiceFormTest, TheAccountOrRangeServiceFormKeepsBothChoices)
{
    auto form = New<TfmRPTAccDateRangeService>();
    EXPECT_EQ(form->GetAccountID(), 4);
    const QDate today = rtl::ToQDate(TOrvoDefaults::ServerDateTime());
    EXPECT_EQ(rtl::ToQDate(form->GetStartDate()->GetDateTime()), QDate(today.year(), today.month(), 1));
    form->SetServiceID(40);
    EXPECT_EQ(form->GetServiceID(), 40);
    // Service 50 is in the inbound group, so the list is switched to inbound before it is set; the
    // list of outbound services does not hold it.
    form->frSelectOutOrInboundService->rbInbound->click();
    form->SetServiceID(50);
    EXPECT_EQ(form->GetServiceID(), 50);
}

} // namespace

// Usage-tracking records over a fresh database: the validation order, the
// save that queues only the trigger numbers a user ticked, the fractions of
// the service level agreement, the form's refusal of a second record of a
// customer's service and of an unreadable minimum billing, and the
// workbench's "Services" tab.
#include "testing/ActingUser.h"
#include "monitoring/un_MonitoringInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "customers/un_CustomersInit.h"
#include "parties/un_PartiesInit.h"
#include "shell/users/un_ShellUsersInit.h"
#include "monitoring/usagetracking/fm_CustUsageTracking.h"
#include "monitoring/usagetracking/fr_CustUsageTracking.h"
#include "monitoring/usagetracking/un_OrvoCustUsageTracking.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/data/dm_Orvo.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/CallsFixture.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace usagetrackingtest {

// Drives usage-tracking records through the domain object, the edit form and the workbench tab,
// over one seeded customer. The fixture gives that customer three lines of one service, a stored
// record with ID 5 and one queued trigger number, so the three lines stand for a free, a queued
// and an unqueueable trigger. Tests change the record or the form, save, and then compare error
// texts and table contents. The form tests build on the same fixture through a derived class. The
// permission check is shared by the whole program, so it is replaced for each test and put back
// afterwards.
class CustUsageTrackingTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The program's session acts for a user of the usage-tracking form's Save.
        const int user = orvotest::ActWithRights(Db(), {82});
        OrvoGlobals().DBOrvo().SetDataBaseContextInfoForCustContact(OrvoGlobals().DBOrvo().DatabaseConnection(), user);
        InitializePermissionSet();
        // The old check is kept before it is replaced; TearDown needs it to undo the change on the
        // shared action list.
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        TSecureAction::GetSecureActionList()->SetPermissionCheck([](int) { return true; });
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterCatalogueDomainClasses();
        RegisterCustomersDomainClasses();
        RegisterMonitoringDomainClasses();
        OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->SetID(0);
        Calls = std::make_unique<orvotest::CallsFixture>(Db());
        // Cust() and Service() read the first line made here, so they can be used only from this
        // point on.
        Made = Calls->Make({.Companies = 1, .LinesPerOffice = 1});
        // A second line of the customer's service, already queued once.
        const orvotest::FixtureLine& line = Made.Lines[0];
        // The normalised number 27829 is what ties this line to the queue row inserted below; the
        // plain 0829 would not match it.
        Db().ExecSQL("insert into dbo.Line (LineID, ServiceID, LineNo, TriggerNo, NormalisedTriggerNo) values (90, :p1, '0829', '0829', '27829')",
                     {line.OutServiceID});
        Db().ExecSQL("insert into dbo.ContractLease (ContractID, ActiveDate, LineID) select ContractID, ActiveDate, 90 from dbo.ContractLease "
                     "where LineID = :p1",
                     {line.LineID});
        // NormalisedTriggerNo is left out and stays null, which gives the tests a trigger number
        // that cannot be queued.
        Db().ExecSQL("insert into dbo.Line (LineID, ServiceID, LineNo, TriggerNo) values (91, :p1, '0830', '0830')", {line.OutServiceID});
        Db().ExecSQL("insert into dbo.ContractLease (ContractID, ActiveDate, LineID) select ContractID, ActiveDate, 91 from dbo.ContractLease "
                     "where LineID = :p1",
                     {line.LineID});
        // The level 97.25 has a fraction on purpose: a load or a form that rounds it would show.
        Db().ExecSQL("insert into dbo.CustomerTracking_Usage (ID, CustID, ServiceID, ServiceLevelAgreement, minBillingAmount) values "
                     "(5, :p1, :p2, 97.25, 0)",
                     {Cust(), Service()});
        Db().ExecSQL("insert into dbo.MtnHuntGroupQueue (CustTrackingUsageID, TriggerNo, Queued) values (5, '27829', '2026-12-01')");
    }
    void TearDown() override
    {
        TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck);
        OrvoDbTest::TearDown();
    }
    int Cust() const { return Made.Lines[0].CurrentCustID; }
    int Service() const { return Made.Lines[0].OutServiceID; }
    IOrvoCustUsageTrackingPtr Record() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustUsageTracking>(); }
    // Reads the queue in order of id, that is in the order the rows were added, so a test can
    // compare the whole list and see a new number at its end.
    QStringList Queued()
    {
        QStringList rows;
        auto q = Open(QStringLiteral("select TriggerNo from dbo.MtnHuntGroupQueue order by id"));
        for (q->First(); !q->Eof(); q->Next())
            rows << q->Fields(0).AsString();
        return rows;
    }

    std::unique_ptr<orvotest::CallsFixture> Calls;
    orvotest::CallsFixture::Made Made;
    TSecureActionList::TPermissionCheck FSavedCheck;
};

TEST_F(CustUsageTrackingTest, ValidationAsksForTheServiceBeforeTheMinimumBilling)
{
    // The "neither" case breaks both rules and expects the service message, which is what proves
    // the order. The pair -0.01 and 0 marks the limit: the first is refused, the second is saved.
    struct Case {
        const char* Name;
        bool Service;
        double MinBilling;
        const char* Error;
    };
    for (const Case& c : {Case{"neither", false, -1, "Service must be selected."},
                          Case{"no service", false, 10, "Service must be selected."},
                          Case{"negative", true, -0.01, "Minimum Billing amount MUST be >= 0"},
                          Case{"zero", true, 0, "no error"}}) {
        SCOPED_TRACE(c.Name);
        // Each case starts without records, so neither record 5 nor a record saved by an earlier
        // case can affect the result.
        Db().ExecSQL("delete from dbo.CustomerTracking_Usage");
        IOrvoCustUsageTrackingPtr u = Record();
        u->Load(-1);
        u->SetCustID(Cust());
        u->SetServiceID(c.Service ? Service() : -1);
        u->SetMinBillingAmount(rtl::Currency(c.MinBilling));
        EXPECT_EQ(orvotest::ErrorOf([&] { u->Save(); }), QString::fromLatin1(c.Error));
    }
}

TEST_F(CustUsageTrackingTest, ASaveQueuesOnlyTheTriggerNumbersTheUserTickedAndALoadForgetsTheTicks)
{
    IOrvoCustUsageTrackingPtr u = Record();
    u->Load(5);
    // The reference is used across both saves; after the reload the test asks the record for its
    // queue again.
    TProvionHuntingGroupQueue& queue = u->GetProvisionHuntGroups();
    ASSERT_EQ(queue.Count(), 3);
    const orvotest::FixtureLine& line = Made.Lines[0];
    // By trigger number: the fixture's line (free), 0829 (queued), 0830 (no normalised number).
    EXPECT_EQ(queue.Item(0).TriggerNo, line.LineNo);
    // Checked has three states here: 0 for a free number, 1 for a queued one, and -1 for one
    // without a normalised number.
    EXPECT_EQ(queue.Item(0).Checked, 0);
    EXPECT_EQ(queue.Item(1).Checked, 1);
    EXPECT_EQ(queue.Item(1).id, 1);
    EXPECT_EQ(queue.Item(2).Checked, -1);
    EXPECT_EQ(queue.Item(2).id, -1);
    // With no tick by the user the queue keeps its one seeded row: the free number is not added,
    // and the queued one is not added a second time.
    u->Save();
    EXPECT_EQ(Queued(), QStringList{"27829"});
    // The user's own tick decides what is queued, not Checked, which is already 1 for the queued
    // row.
    queue.Item(0).CheckedByUser = true;
    u->Save();
    EXPECT_EQ(Queued(), (QStringList{"27829", queue.Item(0).NormalisedTriggerNo}));
    // Loading again drops the tick, so it cannot carry over into a later save of the same object.
    u->Load(5);
    for (int i = 0; i < u->GetProvisionHuntGroups().Count(); ++i)
        EXPECT_FALSE(u->GetProvisionHuntGroups().Item(i).CheckedByUser);
    EXPECT_DOUBLE_EQ(u->GetServiceLevelAgreement(), 97.25);
    EXPECT_FALSE(u->GetLastModified()->GetIsNull());
}

class CustUsageTrackingFormTest : public CustUsageTrackingTest {
protected:
    // Gives a form in insert mode for the fixture's customer. The caller still has to run
    // DoDataModeAction before choosing a service.
    std::unique_ptr<TfmCustUsageTracking> NewForm()
    {
        std::unique_ptr<TfmCustUsageTracking> f(TfmBasic::Create<TfmCustUsageTracking>());
        f->DataModule()->SetDataMode(TUpdateKind::ukInsert);
        f->SetCustomerID(Cust());
        return f;
    }
    // Returns the text of the error that Save raises, or "no error" when it goes through.
    QString SaveError(TfmCustUsageTracking& Form) { return orvotest::ErrorOf([&] { Form.Save(); }); }
};

TEST_F(CustUsageTrackingFormTest, ASecondRecordOfTheCustomersServiceIsRefusedByName)
{
    std::unique_ptr<TfmCustUsageTracking> f = NewForm();
    f->DoDataModeAction();
    f->SetServiceID(Service());
    EXPECT_EQ(f->cboService->currentText(), "Cellular 1");
    // A valid amount, so that the refusal comes from the duplicate of record 5 and not from the
    // minimum billing.
    f->edtMinBillingForService->setText("0.00");
    EXPECT_EQ(SaveError(*f), TfmCustUsageTracking::DuplicateServiceText.arg("Cellular 1"));
}

TEST_F(CustUsageTrackingFormTest, TheMinimumBillingAndTurnoverTextsAreReadAsDecimalsOrRefused)
{
    // Without record 5 the service is free again, and the last save of this test can succeed.
    Db().ExecSQL("delete from dbo.CustomerTracking_Usage");
    std::unique_ptr<TfmCustUsageTracking> f = NewForm();
    f->DoDataModeAction();
    f->SetServiceID(Service());
    // An empty text gets the same message as a negative amount, while a text such as "1x" is
    // quoted back as unreadable.
    f->edtMinBillingForService->setText("");
    EXPECT_EQ(SaveError(*f), "Minimum Billing amount MUST be >= 0");
    f->edtMinBillingForService->setText("1x");
    EXPECT_EQ(SaveError(*f), "'1x' is not a valid minimum billing amount.");
    // The comma is taken as a thousands separator. Currency counts in ten-thousandths, so 1,250.50
    // becomes raw 12505000 and 0.1 becomes raw 1000, both exact.
    f->edtMinBillingForService->setText("1,250.50");
    f->edtEstimatedTurnover->setText("0.1");
    EXPECT_EQ(f->GetEstimatedTurnover(), rtl::Currency::FromRaw(1000));
    EXPECT_EQ(f->GetMinBillingAmount(), rtl::Currency::FromRaw(12505000));
    // Spaces around the number are ignored.
    f->edtGetServiceLevelAgreement->setText(" 12.5 ");
    EXPECT_DOUBLE_EQ(f->GetServiceLevelAgreement(), 12.5);
    EXPECT_EQ(SaveError(*f), "no error");
    EXPECT_EQ(Db().ExecSQLScalar("select minBillingAmount || '/' || EstimatedTurnover from dbo.CustomerTracking_Usage").toString(),
              "1250.5/0.1");
}

TEST_F(CustUsageTrackingFormTest, AStoredRecordLocksItsServiceAndShowsItsTriggerRowsByState)
{
    std::unique_ptr<TfmCustUsageTracking> f(TfmBasic::Create<TfmCustUsageTracking>());
    f->DataModule()->SetDataMode(TUpdateKind::ukModify);
    f->SetCustomerID(Cust());
    f->SetID(5);
    f->DoDataModeAction();
    EXPECT_FALSE(f->cboService->isEnabled());
    EXPECT_EQ(f->GetServiceID(), Service());
    EXPECT_EQ(f->edtGetServiceLevelAgreement->text(), "97.25");
    ui::GridTreeControl& tree = *f->elxtProvisionHuntGroupTriggers;
    ASSERT_EQ(tree.TopCount(), 3);
    // The three rows show the three states: a free number has a box to tick, a queued one has a
    // ticked box that cannot be changed, and one without a normalised number has no box.
    EXPECT_TRUE(tree.TopRow(0)->ShowCheckBox() && tree.TopRow(0)->CheckBoxEnabled() && !tree.TopRow(0)->Checked());
    EXPECT_TRUE(tree.TopRow(1)->ShowCheckBox() && !tree.TopRow(1)->CheckBoxEnabled() && tree.TopRow(1)->Checked());
    EXPECT_FALSE(tree.TopRow(2)->ShowCheckBox());
    // Only the free row the user ticks is queued.
    tree.TopRow(0)->SetChecked(true);
    EXPECT_EQ(SaveError(*f), "no error");
    // One row was seeded and one was ticked, which makes two.
    EXPECT_EQ(Queued().size(), 2);
}

TEST_F(CustUsageTrackingFormTest, AChosenOwnerCascadesToThePaidForAccountsOnlyWhenTheUserSaysYes)
{
    // Owner 3 differs from both 40 and 41, so it is plain whether the cascade reached this
    // account.
    Db().ExecSQL("insert into dbo.Customer (CustID, AcctName, AcctNo, UOwnerID) values (77, 'Branch', 'BR77', 3)");
    Db().ExecSQL("insert into dbo.CustAccountRelationship (SlaveCustID, MasterCustID, Timestamped) values (77, :p1, '2026-01-01')",
                 {Cust()});
    // "No" has to come first: after a "Yes" account 77 would already hold owner 41, and the check
    // for the untouched 3 would fail.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        std::unique_ptr<TfmCustUsageTracking> f(TfmBasic::Create<TfmCustUsageTracking>());
        f->DataModule()->SetDataMode(TUpdateKind::ukModify);
        f->SetCustomerID(Cust());
        f->SetID(5);
        f->DoDataModeAction();
        {
            uitest::ModalResponder modal;
            // The answer is prepared before OwnerChosen, because the question is modal and would
            // otherwise wait for a user.
            modal.ExpectMessage(QStringLiteral("Cascade Owner changes (downwards only)?"), yes ? ui::ModalResult::mrYes : ui::ModalResult::mrNo);
            f->OwnerChosen(yes ? 41 : 40, QStringLiteral("New Owner"));
        }
        EXPECT_EQ(f->edtOwner->text(), "New Owner");
        EXPECT_EQ(SaveError(*f), "no error");
        // The record's own owner changes with either answer; the question decides only about the
        // account below.
        EXPECT_EQ(Db().ExecSQLScalar("select OwnerContactID from dbo.CustomerTracking_Usage where ID = 5").toInt(), yes ? 41 : 40);
        EXPECT_EQ(Db().ExecSQLScalar("select UOwnerID from dbo.Customer where CustID = 77").toInt(), yes ? 41 : 3);
    }
}

TEST_F(CustUsageTrackingTest, TheServicesTabListsTheCustomersRecords)
{
    TCustWorkbenchFrames::TFactory make = TCustWorkbenchFrames::Find(CustTabNames::UsageTracking);
    ASSERT_TRUE(make);
    // The frame is made without a parent, so the unique_ptr is its one owner.
    std::unique_ptr<TfrCustInfo> frame(make(nullptr));
    // The checked cast proves that the name leads to this frame type; the ASSERT stops the test
    // before a null pointer is used.
    auto* tab = dynamic_cast<TfrCustUsageTracking*>(frame.get());
    ASSERT_NE(tab, nullptr);
    tab->Load(Cust());
    ASSERT_NE(tab->dbgUsageTracking->GetDataSet(), nullptr);
    EXPECT_EQ(tab->dbgUsageTracking->GetDataSet()->RecordCount(), 1);
    EXPECT_EQ(tab->dbgUsageTracking->GetDataSet()->FieldByName(QStringLiteral("ServiceDesc")).AsString(), "Cellular 1");
    EXPECT_TRUE(TfmMain::IsFormClassRegistered(CustTabNames::UsageTrackingForm));
}

} // namespace usagetrackingtest

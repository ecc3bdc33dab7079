// A customer's closed user group through the real frame on a fresh database:
// the load with and without the save right, the save's checks and document,
// accounts found and added, the rollback of a failed save, and the "CUG" page
// of the real customer form.
#include "contracts/cug/fr_CustCUG.h"
#include "contracts/un_ContractsInit.h"
#include "core/session/un_Global.h"
#include "dbengine/EngineApi.h"
#include "platform/rtl/DateTime.h"
#include "testing/FreshDatabase.h"
#include "customers/form/fm_Customer.h"
#include "customers/tests/customer_form_fixture.h"
#include "customers/tests/customers_fixture.h"
#include "platform/ui/ui_GridTree.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>
#include <tuple>
#include <vector>
#include "held_rights.h"

namespace {

// The tests load a customer's group into a frame, tick boxes through the tree's model, and then
// compare the visible rows, the frame's modified state and the stored rows. Which rights are held
// is shared state that must be set before a frame is loaded. Services are addressed by these ids,
// which match the rows the first fixture inserts. A second fixture opens the whole customer form
// and checks when its page creates and fills the frame.
constexpr int Fst = 213, FstPlus = 214, CallDivert = 225;

using customerstest::HeldViewPermissions;

// Holds one frame at a time and the helpers that find, tick and print its rows. The rights come
// from the Held set of the second base class, which a test can change between two loads.
class CustCugTest : public OrvoDbTest, public HeldViewPermissions {
protected:
    // The single right in Held is what lets the frame save: the first test clears the set and gets
    // a locked frame. Delta, customer 14, is left without a group so that tests can create one or
    // add the account to an existing one.
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        contractstest::ActAsContractsUser(Db());
        Held = {437};
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (11, 'Alpha', 'A100'), (12, 'Beta', 'B200'), "
             "(13, 'Gamma', 'C300'), (14, 'Delta', 'D400')");
        Exec("insert into dbo.Service (serviceID, Description, cug, isActive) values (213, 'FST', 1, 1), (214, 'FST Plus', 1, 1), "
             "(225, 'Call Divert', 1, 1)");
        // Group 1 holds Alpha and Beta with FST; Gamma is in group 2.
        Exec("insert into dbo.CugDescription (DescriptionId) values (1), (2)");
        // The ids are given explicitly because a test checks that Beta's FST row carries id 6.
        // Three rows in all is the count a refused save must leave behind.
        Exec("insert into dbo.CustCug (id, DescriptionId, custID, ServiceId, Selected) values (5, 1, 11, 213, 1), (6, 1, 12, 213, 1), "
             "(7, 2, 13, 213, 1)");
    }
    // The frame was handed a pointer to the database, so it goes before the base class tears that
    // down. The clock is reset so that a fixed time set by one test does not reach the next.
    void TearDown() override
    {
        Frame.reset();
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    int Scalar(const char* Sql) { return Db().ExecSQLScalar(QString::fromUtf8(Sql)).toInt(); }

    // Builds a new frame for every call and destroys the previous one, so row pointers taken
    // earlier are no longer valid. The connection has to be set before the data is loaded.
    TfrCustCUG& Load(int CustID)
    {
        Frame.reset(TfrBasic::Create<TfrCustCUG>());
        Frame->SetDatabaseConnection(&Db());
        Frame->LoadData(CustID);
        return *Frame;
    }
    // Without a service id it returns the account's own row, otherwise the child row of that
    // service, and nullptr if either is not there. Tests call it again after each save or load
    // instead of keeping the pointer.
    TElXTreeItemCustCUG* Row(int CustID, int ServiceID = -1)
    {
        TElXTreeItemCustCUG* account = Frame->FindAccountRow(CustID);
        if (!account || ServiceID < 0)
            return account;
        for (int i = 0; i < account->ChildCount(); ++i)
            if (auto* row = dynamic_cast<TElXTreeItemCustCUG*>(account->Child(i)); row->GetserviceID() == ServiceID)
                return row;
        return nullptr;
    }
    // Ticks or unticks as a click on the box does.
    void Tick(int CustID, int ServiceID, bool On)
    {
        ui::GridTreeControl* tree = Frame->AnElXTree;
        TElXTreeItemCustCUG* row = Row(CustID, ServiceID);
        // A fatal assertion in a helper only leaves the helper, so the calling test goes on after
        // a missing row.
        ASSERT_NE(row, nullptr);
        // Going through the model with the check state role runs the same handling as an edit in
        // the view, which is what updates the modified marks.
        tree->model()->setData(tree->IndexOf(row, 0), int(On ? Qt::Checked : Qt::Unchecked), Qt::CheckStateRole);
    }
    // "account|service|ticked|modified cell|charge cell|descr id" of every shown row.
    QStringList Shown()
    {
        QStringList rows;
        for (ui::GridRow* r : Frame->AnElXTree->AllRows()) {
            // Rows hidden for lack of the save right are left out, so the two loads of one group
            // give different lists.
            if (r->Hidden())
                continue;
            // A ticked FST row of group 1 reads "|FST|x|||1": no account text, a tick, nothing
            // modified, no charge warning. Account rows have no box and show "-" in its place.
            rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                        .arg(r->CellText(TElXTreeItemCustCUG::ColAccount), r->CellText(TElXTreeItemCustCUG::ColService))
                        .arg(r->ShowCheckBox() ? (r->Checked() ? "x" : "o") : "-")
                        .arg(r->CellText(TElXTreeItemCustCUG::ColModified), r->CellText(TElXTreeItemCustCUG::ColCharge),
                             r->CellText(TElXTreeItemCustCUG::ColDescrId));
        }
        return rows;
    }
    // Beta has an active contract of FST Plus without the CUG charge.
    void UnchargedFstPlusForBeta()
    {
        // The time is fixed in June 2024, after both active dates, so the contracts count as
        // active whenever the test is run.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2024, 6, 15, 10, 0, 0, 0); });
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate) values (1, 12, 214, '2024-01-01 00:00:00'), "
             "(2, 12, 213, '2024-01-01 00:00:00')");
    }

    std::unique_ptr<TfrCustCUG> Frame;
};

// With the right, all services of each member are shown and can be ticked. Without it the same
// data shrinks to the ticked rows, and the boxes and the look-up are disabled.
TEST_F(CustCugTest, TheGroupLoadsEveryMemberWithItsServicesAndWithoutTheRightShowsOnlyTheTickedOnesLocked)
{
    Load(11);
    EXPECT_TRUE(Frame->GetCugLoaded());
    EXPECT_FALSE(Frame->GetModified());
    EXPECT_TRUE(Frame->IsAllowedToSave());
    EXPECT_FALSE(Frame->secaSave->isEnabled());
    EXPECT_FALSE(Frame->lblModified->isVisibleTo(Frame.get()));
    EXPECT_EQ(Frame->GetDescriptionId(), 1);
    EXPECT_EQ(Shown(), QStringList({"A100 - Alpha||-|||1", "|Call Divert|o|||1", "|FST|x|||1", "|FST Plus|o|||1", "B200 - Beta||-|||1",
                                    "|Call Divert|o|||1", "|FST|x|||1", "|FST Plus|o|||1"}));
    EXPECT_TRUE(Row(11, Fst)->CheckBoxEnabled());
    EXPECT_EQ(Row(12, Fst)->Getid(), 6);
    EXPECT_TRUE(Frame->edtAccountLookup->isEnabled());
    EXPECT_EQ(Frame->edtAccountLookup->placeholderText(), QStringLiteral("Account Lookup"));

    // The right is taken away before a new frame is loaded, so the second half does not depend on
    // a loaded frame noticing the change.
    Held.clear();
    Load(11);
    EXPECT_FALSE(Frame->IsAllowedToSave());
    EXPECT_EQ(Shown(), QStringList({"A100 - Alpha||-|||1", "|FST|x|||1", "B200 - Beta||-|||1", "|FST|x|||1"}));
    EXPECT_FALSE(Row(11, Fst)->CheckBoxEnabled());
    EXPECT_FALSE(Frame->edtAccountLookup->isEnabled());
    EXPECT_FALSE(Frame->lblAccountLookup->isEnabled());
}

// Modified means different from the loaded state, not merely touched: after the second click the
// row's mark is gone, the frame is unmodified again and the save is disabled.
TEST_F(CustCugTest, TickingMarksTheRowAndTheFrameModifiedAndUntickingBackClearsIt)
{
    Load(11);
    Tick(11, FstPlus, true);
    EXPECT_EQ(Row(11, FstPlus)->CellText(TElXTreeItemCustCUG::ColModified), QStringLiteral("Modified"));
    EXPECT_TRUE(Frame->GetModified());
    EXPECT_TRUE(Frame->secaSave->isEnabled());
    EXPECT_TRUE(Frame->lblModified->isVisibleTo(Frame.get()));
    Tick(11, FstPlus, false);
    EXPECT_EQ(Row(11, FstPlus)->CellText(TElXTreeItemCustCUG::ColModified), QString());
    EXPECT_FALSE(Frame->GetModified());
    EXPECT_FALSE(Frame->secaSave->isEnabled());
}

TEST_F(CustCugTest, TheSaveIsRefusedForCallDivertWithoutFstAndForANewTickOfAnAccountMissingTheCugCharge)
{
    // Ticks lists customer, service and new state in the order they are applied. A SelectedCust of
    // 0 marks a case that must pass, for which no selection and no save are checked.
    struct Case {
        const char* Name;
        std::vector<std::tuple<int, int, bool>> Ticks;
        QString Error;
        int SelectedCust, SelectedService;
    };
    const Case cases[] = {
        {"call divert alone", {{11, CallDivert, true}, {11, Fst, false}}, QStringLiteral("If Call Divert is checked, then FST must be checked as well."), 11,
         CallDivert},
        {"call divert with fst plus", {{11, CallDivert, true}, {11, Fst, false}, {11, FstPlus, true}}, QStringLiteral("no error"), 0, 0},
        {"new tick missing the charge", {{12, FstPlus, true}},
         QStringLiteral("Active Contract(s) exist WITHOUT the \"Fixed Monthly Charge: VAS CUG Charge\" charge"), 12, FstPlus},
        {"a tick loaded with the charge missing passes", {{11, FstPlus, true}}, QStringLiteral("no error"), 0, 0},
    };
    // Both of Beta's contracts lack the charge: the one for FST, which is already ticked when
    // loaded, and the one for FST Plus, which is not.
    UnchargedFstPlusForBeta();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a new load, which drops the ticks of the one before. Passing cases
        // are only validated and not saved, so the stored rows stay the same for all of them.
        Load(11);
        // This row has the charge missing and is ticked from the start, yet the last case passes.
        // Only a tick made since loading is refused for a missing charge.
        ASSERT_EQ(Row(12, Fst)->CellText(TElXTreeItemCustCUG::ColCharge), QStringLiteral("Missing VAS CUG Charge"));
        for (const auto& [cust, service, on] : c.Ticks)
            Tick(cust, service, on);
        // Validating may move the selection but must not change what the rows show, whether it
        // passes or fails.
        const QStringList before = Shown();
        EXPECT_EQ(orvotest::ErrorOf([&] { Frame->Validate(); }), c.Error);
        EXPECT_EQ(Shown(), before);
        if (c.SelectedCust > 0) {
            // On a refusal the offending row becomes the only selected one, so the user sees where
            // the problem is.
            EXPECT_EQ(Frame->AnElXTree->SelectedRows(), std::vector<ui::GridRow*>{Row(c.SelectedCust, c.SelectedService)});
            // The save has to run the same checks by itself and stop before anything is written,
            // hence still three rows.
            EXPECT_EQ(orvotest::ErrorOf([&] { Frame->SaveCUG(); }), c.Error);
            EXPECT_EQ(Scalar("select count(*) from dbo.CustCug"), 3);
        }
    }
}

// Delta starts without a group, shown by the id -1. The group is only created when there is a
// change to send; after the save the frame reloads and shows the new group id and the new row id.
TEST_F(CustCugTest, AFirstSaveMakesTheGroupSendsOnlyTheChangedRowsAndReloads)
{
    Load(14);
    EXPECT_EQ(Frame->GetDescriptionId(), -1);
    Frame->SaveCUG();
    EXPECT_EQ(Scalar("select count(*) from dbo.CugDescription"), 2) << "nothing changed, nothing sent";

    Tick(14, Fst, true);
    ASSERT_TRUE(Frame->secaSave->isEnabled());
    EXPECT_TRUE(Frame->secaSave->Execute());
    // The seeded groups are 1 and 2, so the new one is 3.
    const int group = Scalar("select max(DescriptionId) from dbo.CugDescription");
    EXPECT_EQ(group, 3);
    EXPECT_EQ(Scalar("select count(*) from dbo.CustCug where DescriptionId = 3 and custID = 14 and ServiceId = 213 and Selected = 1"), 1);
    EXPECT_EQ(Scalar("select count(*) from dbo.CustCug where custID = 14"), 1) << "unchanged rows are not sent";
    EXPECT_FALSE(Frame->GetModified());
    EXPECT_EQ(Shown(), QStringList({"D400 - Delta||-|||3", "|Call Divert|o|||3", "|FST|x|||3", "|FST Plus|o|||3"}));
    // A positive id shows that the row was read back from the table after the save.
    EXPECT_GT(Row(14, Fst)->Getid(), 0);

    // As the customer form saves: a second save after the first sends nothing and makes no second group.
    Tick(14, FstPlus, true);
    Frame->SaveCUG();
    EXPECT_FALSE(Frame->GetModified());
    // This call has nothing left to send. The group count stays at 3, and the two ticked services
    // are the only selected rows.
    Frame->SaveCUG();
    EXPECT_EQ(Scalar("select count(*) from dbo.CugDescription"), 3);
    EXPECT_EQ(Scalar("select count(*) from dbo.CustCug where DescriptionId = 3 and custID = 14 and Selected = 1"), 2);
}

// The other group's row is inserted after the load, so the frame still believes the account is
// free and the clash only appears during the save.
TEST_F(CustCugTest, AFailedSaveRollsBackTheGroupItMadeAndLeavesTheFrameAsItWas)
{
    Load(14);
    Tick(14, Fst, true);
    // Meanwhile Delta joins group 2.
    Exec("insert into dbo.CustCug (DescriptionId, custID, ServiceId, Selected) values (2, 14, 214, 1)");
    EXPECT_EQ(orvotest::ErrorOf([&] { Frame->SaveCUG(); }), QStringLiteral("Account D400 - Delta is already in another CUG group."));
    // Still the two seeded groups: the one made for this save was undone along with the rest.
    EXPECT_EQ(Scalar("select count(*) from dbo.CugDescription"), 2);
    // The one row is the insert made above, not something from the failed save.
    EXPECT_EQ(Scalar("select count(*) from dbo.CustCug where custID = 14"), 1);
    EXPECT_FALSE(Db().InTransaction());
    // The frame keeps its tick, its modified state and the group id -1, so it does not refer to a
    // group that no longer exists.
    EXPECT_TRUE(Frame->GetModified());
    EXPECT_EQ(Frame->GetDescriptionId(), -1);
    EXPECT_EQ(Row(14, Fst)->CellText(TElXTreeItemCustCUG::ColModified), QStringLiteral("Modified"));
}

// Covers the outcomes of adding in turn: already in the tree, in another group, free, and free but
// with no services to offer. Only the third adds a row.
TEST_F(CustCugTest, AnAccountIsAddedWithItsServicesOnlyWhenItIsInNoOtherGroupAndHasCugServices)
{
    Load(11);
    Frame->AddCustomer(12);
    EXPECT_EQ(Frame->AnElXTree->TopCount(), 2) << "an account in the tree is only selected";
    EXPECT_EQ(Frame->AnElXTree->SelectedRows(), std::vector<ui::GridRow*>{Row(12)});
    // An account that was loaded as a member cannot be removed this way; the action becomes
    // available for one that was added in this frame.
    EXPECT_FALSE(Frame->secaRemoveCustomer->isEnabled());

    EXPECT_EQ(orvotest::ErrorOf([&] { Frame->AddCustomer(13); }), QStringLiteral("Account C300 - Gamma may is already in another CUG group!"));
    EXPECT_EQ(Frame->AnElXTree->TopCount(), 2);

    Frame->AddCustomer(14);
    ASSERT_NE(Row(14), nullptr);
    // The account row and its service rows both carry the added mark, and the services already
    // have the group id of the loaded customer.
    EXPECT_TRUE(Row(14)->GetIsAddedCust());
    EXPECT_TRUE(Row(14, Fst)->GetIsAddedCust());
    EXPECT_EQ(Row(14, Fst)->GetDescriptionId(), 1);
    EXPECT_EQ(Frame->AnElXTree->SelectedRows(), std::vector<ui::GridRow*>{Row(14)});
    EXPECT_TRUE(Frame->secaRemoveCustomer->isEnabled());
    EXPECT_EQ(Frame->pumElXTree->actions().value(0), Frame->secaRemoveCustomer);
    Tick(14, Fst, true);
    EXPECT_TRUE(Frame->GetModified());
    // Removing the account takes its ticked service with it, so nothing is left to save and the
    // frame is unmodified again.
    EXPECT_TRUE(TfrBasic::ExecuteAction(Frame->secaRemoveCustomer));
    EXPECT_EQ(Row(14), nullptr);
    EXPECT_FALSE(Frame->GetModified());

    // With no service flagged, the account has nothing to show and is refused. The two accounts
    // already loaded stay in the tree.
    Exec("update dbo.Service set cug = 0");
    EXPECT_EQ(orvotest::ErrorOf([&] { Frame->AddCustomer(14); }), QStringLiteral("No CUG services avalable for this account"));
    EXPECT_EQ(Frame->AnElXTree->TopCount(), 2);
}

// Typing only starts a timer, and the search runs when it fires. The test calls the search
// directly instead of waiting for the 1000 ms to pass.
TEST_F(CustCugTest, TypingStartsTheLookUpWhoseChoiceAddsTheAccountAndEscapeEmptiesIt)
{
    Load(11);
    // A child widget only counts as visible once its parents are shown, and the combo's visibility
    // is checked below.
    Frame->show();
    QTest::keyClicks(Frame->edtAccountLookup, QStringLiteral("Del"));
    EXPECT_TRUE(Frame->tmrAccountLookup->isActive());
    EXPECT_EQ(Frame->tmrAccountLookup->interval(), 1000);
    Frame->RunAccountLookup();
    EXPECT_FALSE(Frame->tmrAccountLookup->isActive());
    ASSERT_EQ(Frame->cboAccountLookup->count(), 1);
    EXPECT_EQ(Frame->cboAccountLookup->itemText(0), QStringLiteral("D400 - Delta"));
    EXPECT_EQ(Frame->cboAccountLookup->currentIndex(), 0);
    EXPECT_TRUE(Frame->cboAccountLookup->isVisible());
    EXPECT_EQ(Frame->cboAccountLookup->maxVisibleItems(), 10);
    Frame->ChooseLookupEntry(0);
    EXPECT_NE(Row(14), nullptr);
    EXPECT_EQ(Frame->cboAccountLookup->count(), 0);
    EXPECT_TRUE(Frame->edtAccountLookup->text().isEmpty());

    // A failed add empties the look-up too.
    QTest::keyClicks(Frame->edtAccountLookup, QStringLiteral("Gam"));
    Frame->RunAccountLookup();
    ASSERT_EQ(Frame->cboAccountLookup->count(), 1);
    // The error still reaches the caller, but the entry field and the choices are cleared all the
    // same.
    EXPECT_EQ(orvotest::ErrorOf([&] { Frame->ChooseLookupEntry(0); }), QStringLiteral("Account C300 - Gamma may is already in another CUG group!"));
    EXPECT_EQ(Frame->cboAccountLookup->count(), 0);
    EXPECT_TRUE(Frame->edtAccountLookup->text().isEmpty());

    QTest::keyClicks(Frame->edtAccountLookup, QStringLiteral("Be"));
    // Escape has to stop the timer as well as clear the text, or a search would still start for a
    // field that is now empty.
    QTest::keyClick(Frame->edtAccountLookup, Qt::Key_Escape);
    EXPECT_TRUE(Frame->edtAccountLookup->text().isEmpty());
    EXPECT_FALSE(Frame->tmrAccountLookup->isActive());
}

// A row of the document as the frame hands it over.
struct TStubCugItem : ICugItem {
    int id, cust, service;
    bool checked;
    TStubCugItem(int I, int C, int S, bool On) : id(I), cust(C), service(S), checked(On) {}
    int Getid() const override { return id; }
    // The same group id that the test passes to CugSaveDocument.
    int GetDescriptionId() const override { return 7; }
    int GetCustID() const override { return cust; }
    int GetserviceID() const override { return service; }
    bool GetModified() const override { return true; }
    bool GetChecked() const override { return checked; }
};

// Compares the complete document text, so a change in layout or attribute order fails as well as a
// wrong value. The file is opened without text mode, which means that its line endings are
// compared as they are stored.
TEST_F(CustCugTest, TheSaveDocumentHoldsOneItemPerChangedRowWithSelectedTrueOrFalse)
{
    QFile golden(QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/cug_two_items.golden.xml"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    // The first row has id -1, as one not stored yet, and the second has a stored id, so the
    // document covers a new tick and the removal of an old one.
    const TStubCugItem ticked(-1, 11, FstPlus, true), unticked(5, 12, Fst, false);
    EXPECT_EQ(CugSaveDocument(7, {&ticked, &unticked}), QString::fromUtf8(golden.readAll()));
}

// ---- the "CUG" page of the customer form

class CustomerCugPageTest : public customerstest::CustomerTest, public HeldViewPermissions {
protected:
    // The forms are registered before any test builds one, and the stored customer is inserted
    // after the base has set up its database. One flagged service is enough for the page to show a
    // service row.
    void SetUp() override
    {
        CustomerTest::SetUp();
        Held = {2, 104, 105, 205, 251, 268, 393, 437, 438, 446, 447, 449, 457, 485, 495};
        RegisterContractsForms();
        customerstest::InsertStoredFormCustomer(Db());
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, cug, isActive) values (213, 'FST', 1, 1)"));
    }
    void TearDown() override
    {
        // The session facade the form made goes before the connections it holds.
        OrvoGlobals().FreeMembers();
        CustomerTest::TearDown();
    }

    // As a member it is constructed before SetUp runs, so it takes hold of the seam before the
    // contract forms are registered.
    orvotest::ScopedHook<decltype(TCustomerFormSeams::CugFrameClass)> FCugFrame{TCustomerFormSeams::CugFrameClass};
    uitest::ModalResponder Modal;
};

// The frame is created on demand: the pointer is null and the waiting text stays on the label
// until the tab is selected. After that the label is empty and the frame sits on the tab with the
// customer loaded.
TEST_F(CustomerCugPageTest, AStoredCustomersGroupLoadsWhenTheCugTabIsFirstShown)
{
    auto f = customerstest::NewCustomerForm(TUpdateKind::ukModify, customerstest::StoredFormCustomer);
    f->show();
    EXPECT_EQ(f->FfrCustCUG, nullptr);
    EXPECT_EQ(f->lblCUG->text(), QStringLiteral("CUG will only be available once the customer data is saved."));
    f->pcMain->setCurrentWidget(f->tsCUG);
    auto* frame = dynamic_cast<TfrCustCUG*>(f->FfrCustCUG);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->GetCugLoaded());
    EXPECT_TRUE(frame->IsAllowedToSave());
    EXPECT_EQ(frame->GetIdentity(), customerstest::StoredFormCustomer);
    EXPECT_EQ(frame->parentWidget(), f->tsCUG);
    ASSERT_EQ(frame->AnElXTree->TopCount(), 1);
    EXPECT_EQ(frame->AnElXTree->TopRow(0)->CellText(TElXTreeItemCustCUG::ColAccount), QStringLiteral("ST400 - Stored Ltd"));
    EXPECT_TRUE(f->lblCUG->text().isEmpty());

    // Shown again, the page keeps what it loaded.
    Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, cug, isActive) values (214, 'FST Plus', 1, 1)"));
    f->pcMain->setCurrentWidget(f->tsGeneral);
    f->pcMain->setCurrentWidget(f->tsCUG);
    // A second flagged service now exists, so a reload would give two child rows; one shows that
    // returning to the tab did not load again.
    EXPECT_EQ(frame->AnElXTree->TopRow(0)->ChildCount(), 1);
}

// Selecting the tab is the same step that builds the frame for a stored customer, but here the
// pointer stays null and the text remains.
TEST_F(CustomerCugPageTest, ANewCustomersCugPageOnlySaysItWaitsForTheSave)
{
    auto f = customerstest::NewCustomerForm(TUpdateKind::ukInsert);
    f->show();
    f->pcMain->setCurrentWidget(f->tsCUG);
    EXPECT_EQ(f->FfrCustCUG, nullptr);
    EXPECT_EQ(f->lblCUG->text(), QStringLiteral("CUG will only be available once the customer data is saved."));
}

} // namespace

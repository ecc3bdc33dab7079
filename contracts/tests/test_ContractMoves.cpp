// The dialogs acting on one stored contract: each move and the change of
// service reach their procedure with the dialog's values, the refusals
// come before anything is written, and the clone dialog's values reach the
// billing presentation's clone.
#include "contract_fixture.h"
#include "contracts/moves/fm_ChangeContractService.h"
#include "contracts/moves/fm_CloneContract.h"
#include "contracts/moves/fm_MoveContract.h"
#include "contracts/moves/fm_MoveZavContract.h"
#include "contracts/moves/un_ContractMoves.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "shell/base/un_SecureAction.h"
#include "platform/rtl/DateTime.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace contracttest;
using orvotest::ErrorOf;

// Runs the contract dialogs against a database seeded afresh for each test, either through their
// launcher functions or on forms created directly. A handler queued on Modal() plays the user's
// part while the launcher runs, so it must be queued before the launcher is called. An
// ArgRecorder, also made beforehand, notes the arguments a stored procedure receives, and queries
// afterwards show whether the row changed. Refusals are compared by their exact text, with the
// recorder's empty list showing that the procedure was not reached.
constexpr int Mover = 20; // the signed-in user's contact

class ContractMovesTest : public ContractDbTest {
protected:
    // The base fixture goes first because customers 501 and 502, used below, come from it. The
    // rows added here are shared by the tests, so a changed id or registration number can alter
    // the outcome of several of them.
    void SetUp() override
    {
        ContractDbTest::SetUp();
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (20, 'Ann', 'Lee')");
        // The signed-in user holds the rights of Move Contract, Change Contract Service, the contract's Save and Clone Contract.
        const int desk = People().AddGroup(QStringLiteral("Contracts desk"), 0, {Mover});
        // The rights are given to the group, and contact 20 holds them through membership of it.
        for (const int right : {427, 422, 101, 198})
            Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, :p)"), {desk, right});
        // Names the same contact to the database session that the FContact hook names to the
        // client code, so both sides agree on who is acting.
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {Mover});
        // 501 and 502 share one registration number while 503 has another, so a move away from 501
        // has 502 as its single destination.
        Exec("update dbo.Customer set RegNo = '2001/0042/07' where CustID in (501, 502)");
        // The number of 504 is two spaces, not null, so the refusal is tested with a value that is
        // present but blank.
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, RegNo) values (503, 'Stranger', 'ST003', '1999/0001/07'), "
             "(504, 'No Reg', 'NR004', '  ')");
        // Grouping 70 belongs to 501 and 73 to 502, so a contract going to 502 with a grouping has
        // to take 73.
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (70, 501, 'Head office'), (73, 502, 'Elsewhere')");
        // 1001 has a grouping and an owner with a registration number. 1002 has neither, which
        // suits the refusal and lets the gateway move show a grouping being filled in from null.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, ActiveDate, SignedDate, SalesDate) values "
             "(1001, 501, 41, 70, '2024-01-01 00:00:00', '2023-12-20 00:00:00', '2023-12-20 00:00:00'), "
             "(1002, 504, 43, null, '2024-01-01 00:00:00', '2023-12-20 00:00:00', null)");
        Exec("insert into dbo.ContractOutTariffType (ID, contractID, tariffTypeID, activeDate) values (1, 1001, 11, '2023-12-20 00:00:00')");
    }
    // Reads one value as text, so ids and joined columns can be compared in the same way.
    QString Row(const char* SQL) { return Db().ExecSQLScalar(QString::fromUtf8(SQL)).toString(); }
    uitest::ModalResponder& Modal() { return FModal; }

private:
    // Supplies the contact id that the tests expect to find recorded as @contactId=20.
    orvotest::ScopedHook<std::function<int()>> FContact{TContractMoveSeams::CurrentContactID, [] { return Mover; }};
    uitest::ModalResponder FModal;
};

TEST_F(ContractMovesTest, AContractMovesToTheSelectedAccountOfTheSameRegNoOnceMoveIsPressed)
{
    ArgRecorder moves(QStringLiteral("dbo.spMoveContract"), {"@contractId", "@newCustId", "@contactId"});
    Modal().ExpectDialog<TfmMoveContract>([](TfmMoveContract& d) {
        EXPECT_EQ(d.lblRegNo->text(), QStringLiteral("Company Reg No: 2001/0042/07"));
        // Account 501 shares the registration number but is not offered as its own destination.
        // This is an assertion because the next line dereferences the item, and a failure here
        // leaves the handler early.
        ASSERT_EQ(d.lvDestinations->topLevelItemCount(), 1);
        const QTreeWidgetItem* other = d.lvDestinations->topLevelItem(0);
        EXPECT_EQ(QStringList({other->text(0), other->text(1)}), QStringList({"OT002", "Other"}));
        // Nothing is selected when the dialog opens, so Move stays disabled until a destination
        // becomes the current item.
        EXPECT_FALSE(d.secaMove->GetEnabled());
        d.lvDestinations->setCurrentItem(d.lvDestinations->topLevelItem(0));
        EXPECT_TRUE(d.secaMove->GetEnabled());
        d.secaMove->Execute();
    });
    // Queued after the dialog because the completion message is shown once the move has gone
    // through.
    Modal().ExpectMessage(TfmMoveContract::CompletedText, ui::ModalResult::mrOk);

    EXPECT_TRUE(MoveContractWithDialog(1001));
    EXPECT_EQ(moves.Calls, QStringList{"spMoveContract @contractId=1001 @newCustId=502 @contactId=20"});
    EXPECT_EQ(Row("select CustID from dbo.Contract where ContractID = 1001"), QStringLiteral("502"));
}

// 1002 belongs to customer 504, whose number is blank. The error comes out of the launcher itself,
// and no dialog is queued because none should open.
TEST_F(ContractMovesTest, AContractOfACustomerWithoutARegNoIsRefusedBeforeTheDialogOpens)
{
    ArgRecorder moves(QStringLiteral("dbo.spMoveContract"), {"@contractId"});
    EXPECT_EQ(ErrorOf([] { MoveContractWithDialog(1002); }), TfmMoveContract::NoRegNoText);
    EXPECT_TRUE(moves.Calls.isEmpty());
}

TEST_F(ContractMovesTest, ClosingThePlainMoveMovesNothing)
{
    ArgRecorder moves(QStringLiteral("dbo.spMoveContract"), {"@contractId"});
    Modal().ExpectDialog<TfmMoveContract>([](TfmMoveContract& d) { d.secaClose->Execute(); });
    // False tells the caller that nothing was moved; the cancelled clone further down returns true
    // instead.
    EXPECT_FALSE(MoveContractWithDialog(1001));
    EXPECT_TRUE(moves.Calls.isEmpty());
}

TEST_F(ContractMovesTest, AnSmsGatewayContractMovesToTheChosenCustomerGroupingAndDate)
{
    // The command is shown for, and the database moves, a contract on service 52 only.
    Exec("update dbo.Contract set OutServiceID = 52 where ContractID = 1002");
    ArgRecorder moves(QStringLiteral("dbo.spMoveZavContract"), {"@contractId", "@newCustId", "@newEntityId", "@MoveDT", "@contactId"});
    Modal().ExpectDialog<TfmMoveZavContract>([](TfmMoveZavContract& d) {
        // Picks the customer by id and name without a lookup window; the edit box then shows the
        // name followed by the id in brackets.
        d.ChooseCustomer(502, QStringLiteral("Other"));
        EXPECT_EQ(d.edtCustomer->text(), QStringLiteral("Other (502)"));
        // Set after the customer, since 73 is one of the groupings of 502.
        d.frGrouping->SetEntityID(73);
        d.dtpMoveDate->setDate(QDate(2024, 7, 1));
        d.secaMove->Execute();
    });
    Modal().ExpectMessage(TfmMoveZavContract::CompletedText, ui::ModalResult::mrOk);

    EXPECT_TRUE(MoveZavContractWithDialog(1002));
    EXPECT_EQ(moves.Calls,
              QStringList{"spMoveZavContract @contractId=1002 @newCustId=502 @newEntityId=73 @MoveDT=2024-07-01 @contactId=20"});
    // Customer and grouping are joined into one string, so a move that changed just one of them
    // would fail here.
    EXPECT_EQ(Row("select CustID || '/' || EntityID from dbo.Contract where ContractID = 1002"), QStringLiteral("502/73"));
}

TEST_F(ContractMovesTest, TheSmsGatewayMoveStartsAtTodayAndRefusesAMoveWithoutACustomer)
{
    ArgRecorder moves(QStringLiteral("dbo.spMoveZavContract"), {"@contractId"});
    std::unique_ptr<TfmMoveZavContract> form(TfmBasic::Create<TfmMoveZavContract>());
    form->SetContractIdFrom(1002);
    // The expected date is fixed, so this relies on the fixture holding today at 15 June 2024.
    EXPECT_EQ(form->dtpMoveDate->date(), QDate(2024, 6, 15));
    // Move is called on the form directly, so the error goes straight to ErrorOf and no dialog has
    // to be scripted.
    EXPECT_EQ(ErrorOf([&] { form->Move(); }), TfmMoveZavContract::NoCustomerText);
    EXPECT_TRUE(moves.Calls.isEmpty());
}

TEST_F(ContractMovesTest, TheSmsGatewayMoveRefusesACustomerWithoutAGroupingChosenOrTyped)
{
    ArgRecorder moves(QStringLiteral("dbo.spMoveZavContract"), {"@contractId"});
    std::unique_ptr<TfmMoveZavContract> form(TfmBasic::Create<TfmMoveZavContract>());
    form->SetContractIdFrom(1002);
    // The customer is chosen but no grouping is set or typed, so the check gets past the customer
    // rule and stops at the next one.
    form->ChooseCustomer(503, QStringLiteral("Stranger"));
    EXPECT_EQ(ErrorOf([&] { form->Move(); }), TfmMoveZavContract::NoGroupingText);
    EXPECT_TRUE(moves.Calls.isEmpty());
}

TEST_F(ContractMovesTest, AFailedSmsGatewayMoveIsNotReportedAsCompleted)
{
    std::unique_ptr<TfmMoveZavContract> form(TfmBasic::Create<TfmMoveZavContract>());
    // Customer and grouping are both filled in below, so neither of those refusals applies and the
    // missing contract is what stops the move.
    form->SetContractIdFrom(9999);
    form->ChooseCustomer(502, QStringLiteral("Other"));
    form->frGrouping->SetEntityID(73);
    EXPECT_EQ(ErrorOf([&] { form->Move(); }), QStringLiteral("Contract 9999 does not exist."));
    // No message was asked for, so the completion text did not appear after the failure.
    EXPECT_TRUE(Modal().Asked().empty());
}

TEST_F(ContractMovesTest, TheCloneDialogsValuesReachTheClone)
{
    Modal().ExpectDialog<TfmCloneContract>([](TfmCloneContract& d) {
        EXPECT_EQ(d.GetNumberOfCopies(), 1);
        EXPECT_EQ(d.GetFirstGroupingNumber(), 1);
        // Two copies starting at number 5 give the groupings "Branch 5" and "Branch 6".
        d.seNumberOfCopies->setValue(2);
        d.edtGroupingDescription->setText(QStringLiteral("Branch"));
        d.seFirstGroupingNumber->setValue(5);
        d.btnOK->click();
    });
    EXPECT_TRUE(CloneContractWithDialog(1001));
    // The source contract is left out, and the inner query sorts the descriptions so the joined
    // text does not depend on the order of insertion.
    EXPECT_EQ(Row("select group_concat(e.Description, ',') from (select e.Description from dbo.Contract k "
                  "join dbo.CustomerEntity e on e.ID = k.EntityID where k.ContractID <> 1001 and k.CustID = 501 "
                  "order by e.Description) e"),
              QStringLiteral("Branch 5,Branch 6"));
}

TEST_F(ContractMovesTest, ACancelledCloneCopiesNothingButStillAsksForARefresh)
{
    Modal().ExpectDialog<TfmCloneContract>([](TfmCloneContract& d) { d.btnCancel->click(); });
    // Cancelling still returns true; the count of 1 below is the source contract alone.
    EXPECT_TRUE(CloneContractWithDialog(1001));
    EXPECT_EQ(Count("select count(*) from dbo.Contract where CustID = 501"), 1);
}

// One row of the service list test: the changes permitted from service 41 and the state the form
// should then show.
struct TServiceListCase {
    const char* Name;
    const char* Allowed; // the valid-change rows from service 41
    QStringList Shown;
    bool ListEnabled;
    bool ChangeEnabled;
};

class ChangeServiceListTest : public ContractMovesTest, public ::testing::WithParamInterface<TServiceListCase> {};

TEST_P(ChangeServiceListTest, TheServiceListFollowsTheNumberOfAllowedServices)
{
    // The case without allowed services has no statement to run.
    if (*GetParam().Allowed)
        Exec(GetParam().Allowed);
    std::unique_ptr<TfmChangeContractService> form(TfmBasic::Create<TfmChangeContractService>());
    form->Load(1001);
    QStringList shown;
    for (int i = 0; i < form->cboServices->count(); ++i)
        shown << form->cboServices->itemText(i);
    EXPECT_EQ(shown, GetParam().Shown);
    // The first service is preselected; -1 is the combo box's index when it has no entries.
    EXPECT_EQ(form->cboServices->currentIndex(), GetParam().Shown.isEmpty() ? -1 : 0);
    EXPECT_EQ(form->cboServices->isEnabled(), GetParam().ListEnabled);
    EXPECT_EQ(form->btnChange->isEnabled(), GetParam().ChangeEnabled);
}

// A single service needs no choice, so the list is disabled while Change is enabled. With several,
// "Router lease" (42) comes before "Support" (40) although 40 is inserted first, so the list is
// ordered by name.
INSTANTIATE_TEST_SUITE_P(
    Counts, ChangeServiceListTest,
    ::testing::Values(TServiceListCase{"None", "", {}, false, false},
                      TServiceListCase{"One", "insert into dbo.ContractServiceValidChange (ServiceIdFrom, ServiceIdTo) values (41, 40)",
                                       {"Support"}, false, true},
                      TServiceListCase{"Several",
                                       "insert into dbo.ContractServiceValidChange (ServiceIdFrom, ServiceIdTo) values (41, 40), (41, 42)",
                                       {"Router lease", "Support"}, true, true}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST_F(ContractMovesTest, ChangeMovesTheContractToTheSingleAllowedService)
{
    Exec("insert into dbo.ContractServiceValidChange (ServiceIdFrom, ServiceIdTo) values (41, 40)");
    ArgRecorder changes(QStringLiteral("dbo.spChangeContractService"), {"@contractID", "@NewOutServiceID"});
    // The handler only clicks Change, because the single allowed service is already selected when
    // the dialog opens.
    Modal().ExpectDialog<TfmChangeContractService>([](TfmChangeContractService& d) { d.btnChange->click(); });
    EXPECT_TRUE(ChangeContractServiceWithDialog(1001));
    EXPECT_EQ(changes.Calls, QStringList{"spChangeContractService @contractID=1001 @NewOutServiceID=40"});
    EXPECT_EQ(Row("select OutServiceID from dbo.Contract where ContractID = 1001"), QStringLiteral("40"));
}

TEST_F(ContractMovesTest, ChangeWithNoAllowedServiceIsRefusedAndChangesNothing)
{
    ArgRecorder changes(QStringLiteral("dbo.spChangeContractService"), {"@contractID"});
    std::unique_ptr<TfmChangeContractService> form(TfmBasic::Create<TfmChangeContractService>());
    form->Load(1001);
    // The button is disabled in this state, so Change is called directly to show that the method
    // refuses as well.
    EXPECT_EQ(ErrorOf([&] { form->Change(); }), TfmChangeContractService::NoServiceText);
    EXPECT_TRUE(changes.Calls.isEmpty());
}

TEST_F(ContractMovesTest, TheServerRefusesAChangeToAServiceNotAllowed)
{
    // Bypasses the dialog to show that the procedure checks the permitted changes itself: no row
    // allows 41 to become 42, and the contract stays on 41.
    EXPECT_EQ(ErrorOf([&] {
                  Db().ExecSQL(QStringLiteral("exec dbo.spChangeContractService @contractID = :contractID, @NewOutServiceID = :id"),
                               {1001, 42});
              }),
              QStringLiteral("The contract may not be changed to this service."));
    EXPECT_EQ(Row("select OutServiceID from dbo.Contract where ContractID = 1001"), QStringLiteral("41"));
}

} // namespace

// Bulk allocation of SIMs to a customer's unallocated contracts on a fresh
// database: counting, matching scanned serial numbers, the validation list
// that blocks "Allocate Line(s)", and the all-or-nothing allocation.
#include "contracts/bulksim/dm_LineAllocationsToContract.h"
#include "contracts/bulksim/fm_LineAllocationsToContracts.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "shell/base/un_SecureAction.h"
#include "shell/dialogs/fm_EditTriggerNo.h"
#include "shell/frames/fr_MessageList.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "testing/ErrorText.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"
#include "contract_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include "platform/ui/ui_GridTree.h"
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace {

using namespace contracttest;
using Form = TfmLineAllocationsToContracts;

// The account that holds all the SIMs seeded in SetUp; a successful allocation moves them from
// here to customer 501.
constexpr int StockAccount = 503;
constexpr int FstService = 213;
const QString Sim1 = QStringLiteral("8927000000000001");
const QString Sim2 = QStringLiteral("8927000000000002");

// Seeds contracts and SIMs that each miss or meet one condition for being allocatable, replaces
// the permission check with a set the test controls, and drives the window through small helpers.
// The counts expected in the tests depend on these rows, so a new contract or SIM here can change
// several of them.
class LineAllocationsToContractsTest : public ContractDbTest {
protected:
    void SetUp() override
    {
        ContractDbTest::SetUp();
        InitializePermissionSet();
        // The action list is shared by the whole process, so its check is kept here and put back
        // in TearDown.
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        // The lambda looks into Held at every call, but an open window only notices a change to
        // Held after ApplyPermissions runs again. It captures this, so it must not remain
        // installed once the test object is gone.
        TSecureAction::GetSecureActionList()->SetPermissionCheck([this](int id) { return Held.count(id) > 0; });
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (503, 'Main Stock', 'ST003')");
        Exec("insert into dbo.Service (serviceID, Description, GroupID, AllocateType) values (213, 'Fixed cellular', 3, 1)");
        Exec("insert into dbo.Stock (stockID, description) values (300, 'SIM card')");
        // One number starts with zero and the other with 27; the CUG test depends on that
        // difference.
        Exec("insert into dbo.Line (LineID, ServiceID, LineNo) values (10, 50, '0821110010'), (11, 50, '27821110011')");
        // 1001 and 1002 await a line; 1003 has one; 1004 is another customer's; 1005 is disconnected.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (1001, 501, 41), (1002, 501, 41), "
             "(1003, 501, 41), (1004, 502, 41), (1006, 501, 213)");
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, DisconDate) values (1005, 501, 41, '2024-01-01 00:00:00')");
        Exec("insert into dbo.ContractLease (ContractID, ActiveDate, LineID) values (1003, '2024-01-01 00:00:00', 9)");
        Exec("insert into dbo.Inventory (InventoryID, SerialNo, StockID, CurrentCustID, LineID) values "
             "(800, '8927000000000001', 300, 503, 7), (801, '8927000000000002', 300, 503, 8), "
             "(802, '8927000000000003', 300, 503, 9), (803, '8927000000000004', 300, 503, null), "
             "(804, '8927000000000011', 300, 503, 11), (805, '5500000000000101', 300, 503, 10)");
    }
    void TearDown() override
    {
        // The window goes first, while the test's permission check and the database are still in
        // place.
        F.reset();
        TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck);
        ContractDbTest::TearDown();
    }

    // Creates the window with customer and service set, but leaves the activation unassigned. The
    // reference is valid until F is reset.
    Form& Open(int ServiceID = CellService)
    {
        F.reset(TfmBasic::Create<Form>());
        F->SetCustID(Customer);
        F->SetOutServiceID(ServiceID);
        F->SetOutService(QStringLiteral("Cell plan"));
        // Applied last, so a test that needs a right has to fill Held before calling Open or apply
        // the permissions again itself.
        TSecureAction::GetSecureActionList()->ApplyPermissions();
        return *F;
    }
    // Shown and active, so that the grid can take the focus.
    void ShowActive()
    {
        F->show();
        // Qt gives keyboard focus only to widgets in the active window, so without this the
        // hasFocus checks would fail.
        QApplication::setActiveWindow(F.get());
    }
    void Activate(rtl::TDateTime At)
    {
        F->ElDateTimePicker_ActiveDT->SetDateTime(rtl::ToQDateTime(At));
        // The picker already holds a date while it is null, so setting the value isn't enough; the
        // null mark has to be taken off for the activation to count as selected.
        F->ElDateTimePicker_ActiveDT->SetNull(false);
    }
    void Scan(const QString& Serial)
    {
        F->SetSerialNo(Serial);
        // Setting the text only starts the one-second timer. Calling the match directly spares the
        // tests the wait and also works for texts too short to start the timer.
        F->MatchSerialNo();
    }
    // The number is added to the list first because the box can only select an existing entry.
    // Rows scanned afterwards take it over.
    void ChooseTriggerNo(const QString& Number)
    {
        F->elcboTriggerNo->addItem(Number);
        F->elcboTriggerNo->setCurrentIndex(F->elcboTriggerNo->findText(Number));
    }
    QStringList Messages() const { return F->frMessageList->Messages(); }
    int Rows() const { return F->ElXTreeLines->TopCount(); }
    QString Cell(int Row, int Column) const { return F->ElXTreeLines->TopRow(Row)->CellText(Column); }
    // Runs "Allocate Line(s)" in the modal window; its error, or "no error".
    // ThenMessage: a message the window shows after the allocation, answered OK.
    ui::ModalResult AllocateModally(QString* Error, const QString& ThenMessage = {})
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<Form>([&](Form& d) {
            // Registered before the save starts, because the message opens while Execute is still
            // running.
            if (!ThenMessage.isEmpty())
                modal.ExpectMessage(ThenMessage, ui::ModalResult::mrOk);
            *Error = orvotest::ErrorOf([&d] { d.SecureAction_Save->Execute(); });
            // A failed save leaves the window open, so it is rejected to end ShowModal; callers
            // see that as mrCancel.
            if (*Error != QStringLiteral("no error"))
                d.reject();
        });
        return F->ShowModal();
    }

    // Ids of the rights the user has in this test. Empty by default, which leaves the CUG and
    // backdating boxes disabled.
    std::set<int> Held;
    std::unique_ptr<Form> F;

private:
    TSecureActionList::TPermissionCheck FSavedCheck;
};

TEST_F(LineAllocationsToContractsTest, OpeningLeavesTheActivationUnassignedForTomorrowAndSaysWhatIsMissing)
{
    // Created without Open, so that neither customer nor service is set.
    F.reset(TfmBasic::Create<Form>());
    EXPECT_EQ(F->GetCustID(), -1);
    EXPECT_EQ(F->GetOutServiceID(), -1);
    EXPECT_TRUE(F->ElDateTimePicker_ActiveDT->IsNull());
    // The tests run on 15 June 2024, so the proposed activation is midnight of the 16th, although
    // the picker is still null.
    EXPECT_EQ(F->ElDateTimePicker_ActiveDT->DateTime(), QDateTime(QDate(2024, 6, 16), QTime(0, 0)));
    // The order of the messages is part of the check.
    EXPECT_EQ(Messages(), (QStringList{QStringLiteral("Activation MUST be selected."), QStringLiteral("No new contracts to allocate to."),
                                       QStringLiteral("No lines to allocated.")}));
    EXPECT_FALSE(F->SecureAction_Save->isEnabled());
    EXPECT_FALSE(F->ElEdit_SN->isEnabled());
    EXPECT_EQ(F->LabeledEdit_ContractCount->text(), QStringLiteral("0"));
}

TEST_F(LineAllocationsToContractsTest, TheCustomersUnallocatedContractsOfTheServiceAreCounted)
{
    Open();
    // 1001 and 1002 remain: 1003 has a lease, 1004 belongs to customer 502, 1005 is disconnected
    // and 1006 is for service 213.
    EXPECT_EQ(F->GetContractCount(), 2);
    EXPECT_EQ(F->LabeledEdit_ContractCount->text(), QStringLiteral("2"));
    EXPECT_EQ(F->GetOutService(), QStringLiteral("Cell plan"));
    EXPECT_TRUE(F->ElEdit_SN->isEnabled());
    EXPECT_FALSE(Messages().contains(QStringLiteral("No new contracts to allocate to.")));
}

TEST_F(LineAllocationsToContractsTest, TheTriggerNumbersOfTheCustomersLinesOfTheServiceAreOffered)
{
    Open();
    ASSERT_EQ(F->elcboTriggerNo->count(), 1);
    EXPECT_EQ(F->elcboTriggerNo->itemText(0), QStringLiteral("0215550009"));
    EXPECT_EQ(F->elcboTriggerNo->currentIndex(), -1);
    F.reset(TfmBasic::Create<Form>());
    F->SetCustID(OtherCustomer);
    F->SetOutServiceID(CellService);
    // The other customer's contract 1004 has no line, so there is no number to offer.
    EXPECT_EQ(F->elcboTriggerNo->count(), 0);
}

TEST_F(LineAllocationsToContractsTest, TypingTwoCharactersDoesNotSearchAndTheThirdStartsTheWait)
{
    Open();
    F->SetSerialNo(QStringLiteral("89"));
    EXPECT_FALSE(F->tmrSerialNo->isActive());
    F->SetSerialNo(QStringLiteral("892"));
    EXPECT_TRUE(F->tmrSerialNo->isActive());
    EXPECT_TRUE(F->tmrSerialNo->isSingleShot());
    EXPECT_EQ(F->tmrSerialNo->interval(), 1000);
    // Falling below three characters stops a wait that is already running, so no search starts for
    // a text the user has just shortened.
    F->SetSerialNo(QStringLiteral("8"));
    EXPECT_FALSE(F->tmrSerialNo->isActive());
}

TEST_F(LineAllocationsToContractsTest, ASingleMatchAddsARowWithTheSimAndItsLine)
{
    Open();
    // Chosen before the scan because the row takes the trigger number that is selected at that
    // moment.
    ChooseTriggerNo(QStringLiteral("+27 (21) 5550001"));
    Scan(QStringLiteral("0000001"));  // the ending of Sim1
    ASSERT_EQ(Rows(), 1);
    // In column order, one entry per column. The loop below runs to colCount, so a new column
    // needs an entry here too.
    const QStringList expected{QStringLiteral("1"), Sim1, QStringLiteral("SIM card"), QStringLiteral("SIM line"),
                               QStringLiteral("0821110001"), QStringLiteral("+27 (21) 5550001"), QStringLiteral("No"),
                               QStringLiteral("Main Stock")};
    for (int column = 0; column < Form::colCount; ++column)
        EXPECT_EQ(Cell(0, column), expected[column]) << column;
    const ui::GridRow& row = *F->ElXTreeLines->TopRow(0);
    // The visible texts aren't enough to allocate: the tags carry the ids of SIM, line and stock
    // account, the same three that AllocateLine takes.
    EXPECT_EQ(row.CellTag(Form::colSerialNo), 800);
    EXPECT_EQ(row.CellTag(Form::colLineNo), 7);
    EXPECT_EQ(row.CellTag(Form::colStockAcct), StockAccount);
    // The row number column stays in view while the grid scrolls sideways.
    EXPECT_EQ(F->ElXTreeLines->FixedColumns(), 1);
    EXPECT_EQ(F->ElXTreeLines->ColumnCaption(Form::colNo), QString());
    // A match empties the box, leaving it ready for the next scan.
    EXPECT_EQ(F->GetSerialNo(), QString());
    EXPECT_EQ(F->LabeledEdit_Matches->text(), QString());
}

TEST_F(LineAllocationsToContractsTest, NoOrSeveralMatchesAddNothingAndKeepTheText)
{
    struct Case {
        QString Typed;
        QString Matches;
    };
    Open();
    // The first two exist in stock but aren't allocatable, so they count as 0 matches just like an
    // unknown text. "01" reports 2, because a partial serial must not pick one of several SIMs on
    // its own.
    for (const Case& c : {Case{QStringLiteral("8927000000000003"), QStringLiteral("0")},  // its line is allocated
                          Case{QStringLiteral("8927000000000004"), QStringLiteral("0")},  // no line
                          Case{QStringLiteral("nothing-like-it"), QStringLiteral("0")},
                          Case{QStringLiteral("01"), QStringLiteral("2")}}) {            // ends Sim1 and 5500000000000101
        Scan(c.Typed);
        EXPECT_EQ(Rows(), 0) << c.Typed.toStdString();
        EXPECT_EQ(F->LabeledEdit_Matches->text(), c.Matches) << c.Typed.toStdString();
        // The text stays, so the user can correct it or type more characters.
        EXPECT_EQ(F->GetSerialNo(), c.Typed);
    }
}

TEST_F(LineAllocationsToContractsTest, ScanningTheSameSerialTwiceSelectsTheExistingRow)
{
    Open();
    Scan(Sim1);
    Scan(Sim2);
    Scan(Sim1);
    EXPECT_EQ(Rows(), 2);
    // Sim2 was added last, so focus on the first row shows that the repeated scan moved it there.
    EXPECT_EQ(F->ElXTreeLines->ItemFocused(), F->ElXTreeLines->TopRow(0));
}

TEST_F(LineAllocationsToContractsTest, TheSerialBoxClosesAtAsManyRowsAsContractsAndReopensAfterADelete)
{
    Open();
    ShowActive();
    Scan(Sim1);
    EXPECT_TRUE(F->ElEdit_SN->isEnabled());
    Scan(Sim2);
    // Two contracts are waiting and two rows are filled, so another SIM would have no contract to
    // go to.
    EXPECT_FALSE(F->ElEdit_SN->isEnabled());

    F->ElXTreeLines->setFocus();
    // Delete works on the focused row and is disabled unless the grid has the focus, hence the
    // set-up with ShowActive and setFocus.
    F->ElXTreeLines->SetItemFocused(F->ElXTreeLines->TopRow(0));
    ASSERT_TRUE(F->ElXTreeLines->hasFocus());
    ASSERT_TRUE(F->actDelete->isEnabled());
    EXPECT_TRUE(TfrBasic::ExecuteAction(F->actDelete));
    ASSERT_EQ(Rows(), 1);
    // Sim2 was row 2 and moves up to 1, so the numbers are renewed after a delete. With one row
    // for two contracts the serial box opens again.
    EXPECT_EQ(Cell(0, Form::colNo), QStringLiteral("1"));
    EXPECT_EQ(Cell(0, Form::colSerialNo), Sim2);
    EXPECT_TRUE(F->ElEdit_SN->isEnabled());
}

TEST_F(LineAllocationsToContractsTest, RowCommandsNeedTheGridFocusedOnARow)
{
    Open();
    ShowActive();
    Scan(Sim1);
    // Focus is in the serial box, which is still open because one row is fewer than two contracts.
    // The row itself exists, so focus alone decides here.
    F->ElEdit_SN->setFocus();
    EXPECT_FALSE(F->actDelete->isEnabled());
    EXPECT_FALSE(F->secaEditTriggerNo->isEnabled());
    EXPECT_FALSE(F->secaClearTriggerNo->isEnabled());
    F->ElXTreeLines->setFocus();
    EXPECT_TRUE(F->actDelete->isEnabled());
    EXPECT_TRUE(F->secaEditTriggerNo->isEnabled());
    EXPECT_TRUE(F->secaClearTriggerNo->isEnabled());
}

// The sanitizer build reports a focus handler that runs on the half-destroyed window.
TEST_F(LineAllocationsToContractsTest, TheWindowGoesWhileItsGridHasTheFocus)
{
    Open();
    ShowActive();
    Scan(Sim1);
    F->ElXTreeLines->setFocus();
    ASSERT_TRUE(F->ElXTreeLines->hasFocus());
    // Destroyed with the focus still inside, the situation in which Qt reports a focus change
    // during destruction.
    F.reset();
    // A second window then takes the focus, so a leftover reference to the old grid would be used
    // at this point.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    other.setFocus();
    EXPECT_EQ(QApplication::focusWidget(), &other);
}

TEST_F(LineAllocationsToContractsTest, AnFstRowWithoutTriggerNumberBlocksUntilItIsFilled)
{
    Exec("update dbo.Inventory set LineID = 11 where InventoryID = 800");
    Exec("update dbo.Inventory set LineID = null where InventoryID = 804");
    // Contract 1006 is the customer's one contract for this service, enough for the single row
    // scanned below.
    Open(FstService);
    ShowActive();
    // With the activation set, the missing trigger number is the one thing left to block the save.
    Activate(At(2024, 6, 16));
    Scan(Sim1);
    EXPECT_TRUE(Messages().contains(QStringLiteral("Lines allocated to FST contracts needs Trigger No.")));
    EXPECT_FALSE(F->SecureAction_Save->isEnabled());

    // The edit command is enabled only while the grid has the focus.
    F->ElXTreeLines->setFocus();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmEditTriggerNo>([](TfmEditTriggerNo& d) {
        d.SetTriggerNo(QStringLiteral("+27 (21) 5550001"));
        uitest::Press(d, "OK");
    });
    EXPECT_TRUE(TfrBasic::ExecuteAction(F->secaEditTriggerNo));
    EXPECT_EQ(Cell(0, Form::colTriggerNo), QStringLiteral("+27 (21) 5550001"));
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_TRUE(F->SecureAction_Save->isEnabled());

    // Clearing the number brings the message back, so the list is validated again after every
    // change to the row and not just after a scan.
    EXPECT_TRUE(TfrBasic::ExecuteAction(F->secaClearTriggerNo));
    EXPECT_TRUE(Messages().contains(QStringLiteral("Lines allocated to FST contracts needs Trigger No.")));
}

TEST_F(LineAllocationsToContractsTest, InCugModeOnlyLinesNotStartingWithZeroNeedATriggerNumber)
{
    // Set before Open, which applies the permissions and thereby enables the CUG box.
    Held = {369};
    Exec("update dbo.Inventory set LineID = null where InventoryID = 804");
    Exec("update dbo.Inventory set LineID = 11 where InventoryID = 801");  // line 27821110011
    Open();
    ASSERT_TRUE(F->CheckBox_CUG->isEnabled());
    F->CheckBox_CUG->setChecked(true);
    // The window isn't shown in this test, so isVisible would be false in any case; isVisibleTo
    // asks whether the box would appear if the window were.
    EXPECT_TRUE(F->ComboBoxEx_CUG->isVisibleTo(F.get()));
    EXPECT_TRUE(Messages().contains(QStringLiteral("No CUG Rate set(s) available.")));
    Scan(Sim1);  // 0821110001
    EXPECT_FALSE(Messages().contains(QStringLiteral("CUG Line Nos not starting with zero needs Trigger No.")));
    Scan(Sim2);
    // The number 27821110011 of Sim2 needs a trigger number, while 0821110001 of Sim1 did not. One
    // such row is enough to raise the message.
    EXPECT_TRUE(Messages().contains(QStringLiteral("CUG Line Nos not starting with zero needs Trigger No.")));
    EXPECT_FALSE(Messages().contains(QStringLiteral("Lines allocated to FST contracts needs Trigger No.")));
    EXPECT_EQ(F->GetCugRateSetTypeId(), -1);
}

TEST_F(LineAllocationsToContractsTest, TheCugAndBackdatingBoxesNeedTheirRights)
{
    Open();
    EXPECT_FALSE(F->CheckBox_CUG->isEnabled());
    EXPECT_FALSE(F->chkAllowBackDatedActivation->isEnabled());
}

TEST_F(LineAllocationsToContractsTest, APermissionCheckDoesNotEnableCommandsTheRowsAndMessagesKeepOff)
{
    Open();
    Scan(Sim1);
    // Save needs no right from Held, as other tests save with an empty set. Applying the
    // permissions must therefore not switch it on while a message still blocks it.
    TSecureAction::GetSecureActionList()->ApplyPermissions();
    EXPECT_FALSE(F->SecureAction_Save->isEnabled());  // activation still unassigned
    EXPECT_FALSE(F->actDelete->isEnabled());          // the grid has no focus
    EXPECT_FALSE(F->secaEditTriggerNo->isEnabled());
}

TEST_F(LineAllocationsToContractsTest, AnActivationOfYesterdayIsRefusedUnlessBackdatingIsAllowed)
{
    Open();
    Scan(Sim1);
    Activate(At(2024, 6, 14, 9, 0, 0));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Invalid backdated activation.")});
    EXPECT_FALSE(F->SecureAction_Save->isEnabled());
    // Execute is called although the action is disabled, which shows that the save checks the date
    // itself and doesn't rely on the button state.
    EXPECT_EQ(orvotest::ErrorOf([this] { F->SecureAction_Save->Execute(); }),
              QStringLiteral("Activation Date may NOT be in the past"));
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease"), 1);

    Held = {404};
    // The window is already open, so the new right takes effect only with this call.
    TSecureAction::GetSecureActionList()->ApplyPermissions();
    ASSERT_TRUE(F->chkAllowBackDatedActivation->isEnabled());
    // The right alone changes nothing for the date; the box must also be checked before the
    // message goes away.
    F->chkAllowBackDatedActivation->setChecked(true);
    EXPECT_EQ(Messages(), QStringList());
    EXPECT_TRUE(F->SecureAction_Save->isEnabled());
    QString error;
    EXPECT_EQ(AllocateModally(&error), ui::ModalResult::mrOk);
    EXPECT_EQ(error, QStringLiteral("no error"));
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease where LineID = 7 and ActiveDate like '2024-06-14%'"), 1);
}

TEST_F(LineAllocationsToContractsTest, AllocatingGivesEachRowOneOfTheCustomersContractsInOneGo)
{
    Open();
    ChooseTriggerNo(QStringLiteral("+27 (21) 5550001"));
    Activate(At(2024, 6, 16));
    Scan(Sim1);
    F->elcboTriggerNo->setCurrentIndex(-1);
    Scan(Sim2);
    ASSERT_EQ(Messages(), QStringList());
    ASSERT_TRUE(F->SecureAction_Save->isEnabled());
    QString error;
    EXPECT_EQ(AllocateModally(&error), ui::ModalResult::mrOk);
    EXPECT_EQ(error, QStringLiteral("no error"));
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease where ContractID = 1001 and LineID = 7 and DisconDate is null"), 1);
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease where ContractID = 1002 and LineID = 8 and DisconDate is null"), 1);
    EXPECT_EQ(Count("select count(*) from dbo.Inventory where InventoryID in (800, 801) and CurrentCustID = 501"), 2);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select TriggerNo from dbo.Line where LineID = 7")).toString(),
              QStringLiteral("+27 (21) 5550001"));
    // A row without a trigger number leaves the column null, not an empty string.
    EXPECT_TRUE(Db().ExecSQLScalar(QStringLiteral("select TriggerNo from dbo.Line where LineID = 8")).isNull());
    EXPECT_EQ(Count("select count(*) from dbo.Contract where ContractID in (1001, 1002) and ActiveDate like '2024-06-16%'"), 2);
}

TEST_F(LineAllocationsToContractsTest, AContractAllocatedMeanwhileAbortsWithNothingAllocated)
{
    Open();
    Activate(At(2024, 6, 16));
    Scan(Sim1);
    Scan(Sim2);
    // Another user gives contract 1002 a line.
    Exec("insert into dbo.ContractLease (ContractID, ActiveDate, LineID) values (1002, '2024-06-15 00:00:00', 10)");
    QString error;
    EXPECT_EQ(AllocateModally(&error), ui::ModalResult::mrCancel);
    // The save counts the contracts again and compares with the number shown. 1002 now has a
    // lease, so 2 became 1 and it stops before the first row.
    EXPECT_EQ(error, QStringLiteral("No. of unallocated contracts changed from 2 to 1!\r\nCannot Save!"));
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease where LineID in (7, 8)"), 0);
    EXPECT_EQ(Count("select count(*) from dbo.Inventory where CurrentCustID = 501"), 0);
    // The window shows the new count after the refusal, and the scanned rows stay, so the user
    // needn't scan them again.
    EXPECT_EQ(F->LabeledEdit_ContractCount->text(), QStringLiteral("1"));
    EXPECT_EQ(Rows(), 2);
}

TEST_F(LineAllocationsToContractsTest, AServerErrorOnALaterRowRollsBackTheEarlierOnes)
{
    Open();
    Activate(At(2024, 6, 16));
    Scan(Sim1);
    Scan(Sim2);
    // The second SIM leaves the stock account meanwhile.
    Exec("update dbo.Inventory set CurrentCustID = 502 where InventoryID = 801");
    QString error;
    EXPECT_EQ(AllocateModally(&error), ui::ModalResult::mrCancel);
    // The second row fails, after the first has already been processed.
    EXPECT_EQ(error, QStringLiteral("SIM 801 of line 8 is no longer in stock account 503."));
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease where LineID in (7, 8)"), 0);
    EXPECT_EQ(Count("select CurrentCustID from dbo.Inventory where InventoryID = 800"), StockAccount);
    EXPECT_EQ(Rows(), 2);
}

// Counted and handed out at the activation shown, not at the moment of the click.
TEST_F(LineAllocationsToContractsTest, TheContractsInForceAtTheActivationAreTheOnesHandedOut)
{
    // 1003's line ends this evening; 1000 is disconnected this evening.
    Exec("update dbo.ContractLease set DisconDate = '2024-06-15T18:00:00.000' where ContractID = 1003");
    Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, DisconDate) values (1000, 501, 41, '2024-06-15T20:00:00.000')");
    Open();
    Activate(At(2024, 6, 16));
    // 1001, 1002 and 1003, since by midnight of the 16th 1003 is free and 1000 is gone. Counted
    // before that evening, 1000, 1001 and 1002 would make 3 as well, so only the lease checks
    // below tell the two apart.
    ASSERT_EQ(F->GetContractCount(), 3);
    Scan(Sim1);
    Scan(Sim2);
    Scan(QStringLiteral("8927000000000011"));
    ASSERT_EQ(Rows(), 3);
    QString error;
    EXPECT_EQ(AllocateModally(&error), ui::ModalResult::mrOk);
    EXPECT_EQ(error, QStringLiteral("no error"));
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease where ContractID = 1001 and LineID = 7"), 1);
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease where ContractID = 1002 and LineID = 8"), 1);
    // The old lease of 1003 has an end date, so the new one is recognised by its null DisconDate.
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease where ContractID = 1003 and LineID = 11 and DisconDate is null"), 1);
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease where ContractID = 1000"), 0);
}

TEST_F(LineAllocationsToContractsTest, RowsBeyondTheContractsTheServerHandsOutAreNotAllocatedAndNamed)
{
    Open();
    Activate(At(2024, 6, 16));
    Scan(Sim1);
    Scan(Sim2);
    // A copy of the registered procedure, kept so that it can be put back after the run.
    const dbengine::ProcedureDef original = *dbengine::FindProcedure(QStringLiteral("dbo.spViewCustAllocatableServiceContracts"));
    dbengine::ProcedureDef onlyOne = original;
    // Returns one contract whatever the arguments. The count shown stays at 2, so the save gets
    // past its comparison and meets the shortage only when it hands out contracts.
    onlyOne.Body = [](dbengine::ProcContext& c) { c.Select(QStringLiteral("select 1002 as ContractID")); };
    dbengine::RegisterProcedure(onlyOne);
    QString error;
    const ui::ModalResult result =
        AllocateModally(&error, QStringLiteral("Only 1 unallocated contract(s) were handed out for 2 SIM(s).\r\nNot allocated: ") + Sim2);
    // Restored before the checks, because the registry is shared and later tests need the real
    // procedure.
    dbengine::RegisterProcedure(original);
    EXPECT_EQ(result, ui::ModalResult::mrOk);
    EXPECT_EQ(error, QStringLiteral("no error"));
    // The first row takes the one contract handed out. The save still counts as successful, and
    // Sim2 stays in stock.
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease where ContractID = 1002 and LineID = 7"), 1);
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease where LineID = 8"), 0);
    EXPECT_EQ(Count("select CurrentCustID from dbo.Inventory where InventoryID = 801"), StockAccount);
}

TEST_F(LineAllocationsToContractsTest, TheEditButtonEntersATriggerNumberIntoTheList)
{
    Open();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmTelephoneNoEntry>([](TfmTelephoneNoEntry& d) {
        d.SetTelNo(QStringLiteral("+27 (21) 5550002"));
        d.done(int(ui::ModalResult::mrOk));
    });
    F->sbtnEdit->click();
    EXPECT_EQ(F->elcboTriggerNo->currentText(), QStringLiteral("+27 (21) 5550002"));
    // The number offered from the customer's line plus the new one.
    EXPECT_EQ(F->elcboTriggerNo->count(), 2);
    // A number already listed is selected, not added again.
    modal.ExpectDialog<TfmTelephoneNoEntry>([](TfmTelephoneNoEntry& d) {
        d.SetTelNo(QStringLiteral("+27 (21) 5550002"));
        d.done(int(ui::ModalResult::mrOk));
    });
    // Moves the selection away first; otherwise the second entry would leave the same text
    // selected and prove nothing.
    F->elcboTriggerNo->setCurrentIndex(0);
    F->sbtnEdit->click();
    EXPECT_EQ(F->elcboTriggerNo->currentText(), QStringLiteral("+27 (21) 5550002"));
    EXPECT_EQ(F->elcboTriggerNo->count(), 2);
}

TEST_F(LineAllocationsToContractsTest, CopyAllPutsCaptionsAndRowsOnTheClipboardTabSeparated)
{
    Open();
    Scan(Sim1);
    EXPECT_TRUE(TfrBasic::ExecuteAction(F->secaCopyTree));
    // The number column has no caption, so the first line starts with a tab. An empty trigger
    // number keeps its place as two tabs in a row, and there is no line break after the last row.
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("\tSim Serial No\tSIM Description\tInbound Service\tLineNo\tTrigger No\tPorted?\tSim Stock Account\n"
                             "1\t8927000000000001\tSIM card\tSIM line\t0821110001\t\tNo\tMain Stock"));
}

TEST_F(LineAllocationsToContractsTest, TheServerRefusesALineOrContractAlreadyAllocated)
{
    struct Case {
        const char* Name;
        int Contract;
        int Line;
        int Sim;
        QString Error;
    };
    const rtl::TDateTime active = At(2024, 6, 16);
    for (const Case& c : {Case{"contract with a line", 1003, 7, 800, QStringLiteral("Contract 1003 already has a line allocated.")},
                          Case{"line in use", 1001, 9, 802, QStringLiteral("Line 0821110003 is already allocated.")},
                          Case{"no such contract", 9999, 7, 800, QStringLiteral("Contract 9999 does not exist.")},
                          Case{"SIM of another line", 1001, 8, 800, QStringLiteral("SIM 800 of line 8 is no longer in stock account 503.")}}) {
        const QString error = orvotest::ErrorOf([&] {
            // A new data module for each case, so a failed call leaves nothing behind for the
            // next.
            TdmLineAllocationsToContract dm;
            dm.AllocateLine(c.Contract, c.Line, c.Sim, StockAccount, active, -1, -1, QString(), false);
        });
        EXPECT_EQ(error, c.Error) << c.Name;
    }
    // Still the one seeded lease of contract 1003, so none of the refused calls wrote anything.
    EXPECT_EQ(Count("select count(*) from dbo.ContractLease"), 1);
}

} // namespace

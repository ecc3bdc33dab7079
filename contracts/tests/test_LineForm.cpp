// The line form through its widgets on a fresh database: the service rules
// (credit limit, automatic numbers, stored lines), the customer history, the
// tariff periods with the proposed expiry, the renewal dates, the trigger
// number entry and the future-status permission.
#include "catalogue/un_CatalogueInit.h"
#include "contracts/lineform/fm_Line.h"
#include "contracts/lines/fm_LineTariffType.h"
#include "contracts/renewals/fm_LineRenewal.h"
#include "contracts/futurestatuses/fr_SelectLineStatus.h"
#include "contracts/un_ContractsInit.h"
#include "core/data/un_DataInterface.h"
#include "core/session/un_Default.h"
#include "dbengine/EngineApi.h"
#include "contracts/lineform/un_TempTriggerSeam.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "parties/un_PartiesInit.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include "held_rights.h"
#include "period_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace lineformtest {

using periodtest::At;

// Fixed server time for the whole fixture. Expected dates such as 2024/06/15 23:59:59 follow from
// this day, so changing it means changing those literals too.
rtl::TDateTime Now() { return At(2024, 6, 15, 10, 0, 0); }

// These IDs must match the Service rows inserted in SetUp.
constexpr int FixedService = 1;
constexpr int AutoNumberedService = 9;
// Its row differs from service 1 only in ID and description, so no column of the test data
// switches the credit limit on.
constexpr int CreditLimitService = 187;
// The tests that call Save on the form use this service, because they store a line without adding
// a tariff period to it.
constexpr int NoPeriodsService = 48;

// Each test inserts its lines with InsertLine, opens the form through NewLine or StoredLine and
// reads the public widgets. Dialogs that the form opens are answered by a ModalResponder, whose
// expectations have to be queued before the call that opens them. A test that depends on user
// rights assigns Held before it creates the form.
class LineFormTest : public contractstest::HeldRightsTest {
protected:
    void SetUp() override
    {
        HeldRightsTest::SetUp();
        contractstest::RegisterLineWindowClasses();
        // The domain defaults and the engine each have their own clock. Both get the same
        // function, so dates proposed by the form and dates produced by the engine agree.
        TOrvoDefaults::SetServerClock(Now);
        dbengine::SetServerClock(Now);
        Db().ExecSQL("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Feeds', 1)");
        // AutoLineNo is 1 for service 9 alone, which is what separates the automatic number test
        // from the rest.
        Db().ExecSQL("insert into dbo.Service (serviceID, Description, GroupID, AutoLineNo, isActive) values "
                     "(1, 'Fixed lines', 1, 0, 1), (9, 'Numbered', 1, 1, 1), (187, 'Credit', 1, 0, 1), (48, 'Bare', 1, 0, 1)");
        // StdContractMonths drives the expiry proposal: 24 for type 11 gives a date, 0 for type 12
        // gives none.
        Db().ExecSQL("insert into dbo.TariffType (tariffTypeID, description, StdContractMonths) values (11, 'Standard', 24), "
                     "(12, 'Business', 0)");
        // A fresh installation holds status 1 already.
        Db().ExecSQL("delete from dbo.HuntGroupCancelStatus");
        Db().ExecSQL("insert into dbo.HuntGroupCancelStatus (Id, Description, seq) values (1, 'Requested', 1)");
    }
    void TearDown() override
    {
        // The clocks are set through static functions and would outlive the fixture, so both are
        // emptied here. Otherwise later tests in the same program would still run on 15 June 2024.
        TOrvoDefaults::SetServerClock({});
        dbengine::SetServerClock({});
        HeldRightsTest::TearDown();
    }
    // Gives an empty form in insert mode. The mode is set on the data module first because
    // DoDataModeAction acts on it. The caller owns the form.
    std::unique_ptr<TfmLine> NewLine()
    {
        std::unique_ptr<TfmLine> f(TfmBasic::Create<TfmLine>());
        f->DataModule()->SetDataMode(TUpdateKind::ukInsert);
        f->DoDataModeAction();
        return f;
    }
    // Opens the form on a row that must already be in dbo.Line. The ID goes in after the mode and
    // before DoDataModeAction, so that it is known when the action loads the line.
    std::unique_ptr<TfmLine> StoredLine(int ID)
    {
        std::unique_ptr<TfmLine> f(TfmBasic::Create<TfmLine>());
        f->DataModule()->SetDataMode(TUpdateKind::ukModify);
        f->SetID(ID);
        f->DoDataModeAction();
        return f;
    }
    // Disconnected is pasted into the SQL as it stands: a date must bring its own quotes, as in
    // "'2024-12-31 23:59:59'", while the default is the bare word null. The activation date
    // 2024-01-01 is the base of the expiry calculations below.
    void InsertLine(int ID, int Service, const char* Disconnected = "null")
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.Line (LineID, ServiceID, LineNo, ReceivedDate, ActiveDate, DisconDate) values "
                                    "(%1, %2, '0215550001', '2024-01-01', '2024-01-01', %3)")
                         .arg(ID)
                         .arg(Service)
                         .arg(QString::fromUtf8(Disconnected)));
    }
    // Selects by the ID stored as item data, not by caption. An ID that is not in the list makes
    // findData return -1, which leaves the combo without a selection.
    static void ChooseService(TfmLine& F, int ServiceID) { F.cboService->setCurrentIndex(F.cboService->findData(ServiceID)); }
    // Answers the period dialog with a tariff type and dates.
    static void ExpectPeriod(uitest::ModalResponder& Modal, int TariffTypeID, const QString& Name, rtl::TDateTime Start,
                             std::optional<rtl::TDateTime> End, INullDateTimePtr* Proposed = nullptr)
    {
        // The lambda runs later, when the form opens the dialog, so it copies its arguments.
        // Proposed is copied as a pointer, and the variable it points to must still exist at that
        // time.
        Modal.ExpectDialog<TfmLineTariffType>([=](TfmLineTariffType& d) {
            // The date the form proposed is taken before the setters below overwrite it. Assigning
            // it to a new object keeps the caller's value apart from the dialog's.
            if (Proposed) {
                *Proposed = CreateNullDateTime();
                (*Proposed)->Assign(d.GetDisconDateOutbound());
            }
            d.SetTariffTypeIDOutbound(TariffTypeID);
            d.SetTariffTypeOutbound(Name);
            d.SetActiveDateOutbound(periodtest::NullDate(Start));
            d.SetDisconDateOutbound(periodtest::NullDate(End));
            uitest::Press(d, "Save");
        });
    }
    static void ExpectRenewal(uitest::ModalResponder& Modal, rtl::TDateTime Day)
    {
        Modal.ExpectDialog<TfmLineRenewal>([=](TfmLineRenewal& d) {
            d.SetRenewalDate(Day);
            uitest::Press(d, "Save");
        });
    }
};

TEST_F(LineFormTest, ANewLineOnTheCreditServiceShowsFiveHundredAndAnotherServiceHidesItAtZero)
{
    auto f = NewLine();
    EXPECT_EQ(f->windowTitle(), "Line");
    EXPECT_TRUE(f->cboService->isEnabled());
    ChooseService(*f, CreditLimitService);
    // isHidden reads the widget's own flag, so the check holds even when the window itself has not
    // been shown.
    EXPECT_FALSE(f->edtNetworkCreditLimit->isHidden());
    EXPECT_EQ(f->edtNetworkCreditLimit->text(), "500.00");
    EXPECT_EQ(f->GetNetworkCreditLimit(), rtl::Currency(500));
    // Leaving the credit service must also reset the amount; a hidden field still holding 500.00
    // would be a value the user cannot see.
    ChooseService(*f, FixedService);
    EXPECT_TRUE(f->edtNetworkCreditLimit->isHidden());
    EXPECT_TRUE(f->lblNetworkCreditLimit->isHidden());
    EXPECT_EQ(f->edtNetworkCreditLimit->text(), "0.00");
}

TEST_F(LineFormTest, ANewLineOnAnAutoNumberedServiceDisablesTheNumber)
{
    auto f = NewLine();
    ChooseService(*f, AutoNumberedService);
    EXPECT_FALSE(f->edtLineNo->isEnabled());
    EXPECT_FALSE(f->lblLineNo->isEnabled());
    EXPECT_EQ(f->lblAutoLineNo->text(), "Line numbers for this service are generated automatically.");
    // Going back to an ordinary service has to undo both effects, the disabled field and the
    // explanatory text.
    ChooseService(*f, FixedService);
    EXPECT_TRUE(f->edtLineNo->isEnabled());
    EXPECT_FALSE(f->edtLineNo->isReadOnly());
    EXPECT_EQ(f->lblAutoLineNo->text(), "");
}

TEST_F(LineFormTest, ANewLineHasNoHistoryAndAStoredLineIsLockedToItsServiceAndNumber)
{
    auto fresh = NewLine();
    EXPECT_TRUE(fresh->lvCustHistory->isHidden());
    EXPECT_FALSE(fresh->secaUnlockHuntGroupName->GetEnabled());

    InsertLine(7, FixedService);
    auto f = StoredLine(7);
    EXPECT_EQ(f->GetServiceID(), FixedService);
    EXPECT_EQ(f->GetLineNo(), "0215550001");
    EXPECT_FALSE(f->cboService->isEnabled());
    EXPECT_TRUE(f->edtLineNo->isReadOnly());
    EXPECT_TRUE(f->secaUnlockHuntGroupName->GetEnabled());
    EXPECT_TRUE(f->eledtHuntGroupName->isReadOnly());
    // Triggering a disabled QAction does nothing, so the enabled check above is a precondition for
    // this step.
    f->secaUnlockHuntGroupName->trigger();
    EXPECT_FALSE(f->eledtHuntGroupName->isReadOnly());
    // Never allocated: one row.
    EXPECT_FALSE(f->lvCustHistory->isHidden());
    // This has to be an ASSERT: with an empty list the next line would dereference a null item.
    ASSERT_EQ(f->lvCustHistory->topLevelItemCount(), 1);
    EXPECT_EQ(f->lvCustHistory->topLevelItem(0)->text(0), "Unassigned...");
    // No cancellation record: nothing ticked, status and reference locked.
    EXPECT_FALSE(f->chkHuntGroupCancel->isChecked());
    EXPECT_FALSE(f->elcboHuntGroupCancelStatus->isEnabled());
    EXPECT_FALSE(f->eledHuntGroupCancelRefNo->isEnabled());
}

TEST_F(LineFormTest, UncheckedPickersProposeTodaysServerDateWhileStayingUnticked)
{
    InsertLine(7, FixedService);
    auto f = StoredLine(7);
    EXPECT_TRUE(f->dtpDisconDate->IsNull());
    // The picker holds the last second of the server's day, here 10:00 on 15 June turned into
    // 23:59:59, although IsNull still reports that no date is set.
    EXPECT_EQ(f->dtpDisconDate->DateTime().toString("yyyy/MM/dd HH:mm:ss"), "2024/06/15 23:59:59");
    EXPECT_TRUE(f->dtpExpiryDate->IsNull());
}

TEST_F(LineFormTest, TheFirstPeriodStartsFromTheLinesDatesAndTheLineKeepsItsDisconnection)
{
    InsertLine(7, FixedService, "'2024-12-31 23:59:59'");
    auto f = StoredLine(7);
    INullDateTimePtr proposed;
    uitest::ModalResponder modal;
    // The answer repeats the line's own dates, so the disconnection date checked afterwards is the
    // one the line started with. The proposal is captured separately in proposed.
    ExpectPeriod(modal, 12, "Business", At(2024, 1, 1), At(2024, 12, 31, 23, 59, 59), &proposed);
    f->InsertLineTariffType();
    ASSERT_TRUE(proposed);
    // With no earlier period in the list, the dialog is offered the line's disconnection date as
    // the end of the period.
    EXPECT_EQ(proposed->GetAsString(), "2024/12/31 23:59:59");
    EXPECT_EQ(f->GetDisconDate()->GetAsString(), "2024/12/31 23:59:59");
    ASSERT_EQ(f->lvTariffTypes->topLevelItemCount(), 1);
    EXPECT_EQ(f->lvTariffTypes->topLevelItem(0)->text(0), "Business");
    EXPECT_EQ(f->lvTariffTypes->topLevelItem(0)->text(1), "2024/01/01 00:00:00");
}

TEST_F(LineFormTest, ASecondOpenPeriodClosesTheFirstOneSecondBeforeItStarts)
{
    InsertLine(7, FixedService);
    auto f = StoredLine(7);
    uitest::ModalResponder modal;
    // Both answers are queued up front and used in order, one for each InsertLineTariffType call.
    ExpectPeriod(modal, 12, "Business", At(2024, 1, 1), {});
    ExpectPeriod(modal, 12, "Business", At(2024, 3, 1), {});
    f->InsertLineTariffType();
    f->InsertLineTariffType();
    ASSERT_EQ(f->lvTariffTypes->topLevelItemCount(), 2);
    // The second period starts at 2024-03-01 00:00:00. One second earlier is 2024-02-29 23:59:59,
    // as 2024 is a leap year.
    EXPECT_EQ(f->lvTariffTypes->topLevelItem(0)->text(2), "2024/02/29 23:59:59");
    EXPECT_EQ(f->lvTariffTypes->topLevelItem(1)->text(2), "");
    EXPECT_EQ(f->lvTariffTypes->currentItem(), f->lvTariffTypes->topLevelItem(1));
    // The rows on screen and the list behind them are checked separately, since the closing date
    // has to reach both.
    TOrvoLineTariffTypeList& periods = f->GetLineTariffTypes();
    ASSERT_EQ(periods.Count(), 2);
    EXPECT_EQ(periods.Period(0)->GetTariffTypeID(), 12);
    EXPECT_EQ(periods.Period(0)->GetDisconDate()->GetAsString(), "2024/02/29 23:59:59");
}

TEST_F(LineFormTest, TheExpiryIsProposedFromTheOpenPeriodsStandardContractMonths)
{
    InsertLine(7, FixedService);
    auto f = StoredLine(7);
    uitest::ModalResponder modal;
    ExpectPeriod(modal, 12, "Business", At(2024, 1, 1), {});   // no standard months
    f->InsertLineTariffType();
    EXPECT_TRUE(f->GetExpiryDate()->GetIsNull());
    ExpectPeriod(modal, 11, "Standard", At(2024, 2, 1), {});   // 24 months from the line's activation
    f->InsertLineTariffType();
    // Counted from the line's activation and not from the period's start: 2024-01-01 plus 24
    // months is 2026-01-01, whereas the start of 2024-02-01 would have given 2026-02-01.
    EXPECT_EQ(f->GetExpiryDate()->GetAsString(), "2026/01/01 00:00:00");
}

TEST_F(LineFormTest, AStoredExpiryIsNotReplacedByTheProposal)
{
    InsertLine(7, FixedService);
    Db().ExecSQL("update dbo.Line set ExpiryDate = '2025-05-05' where LineID = 7");
    auto f = StoredLine(7);
    uitest::ModalResponder modal;
    ExpectPeriod(modal, 11, "Standard", At(2024, 1, 1), {});
    f->InsertLineTariffType();
    // The same type and activation date would propose 2026-01-01, so the earlier date shows that
    // the stored value won.
    EXPECT_EQ(f->GetExpiryDate()->GetAsString(), "2025/05/05 00:00:00");
}

TEST_F(LineFormTest, ARenewalDayAlreadyListedIsRefusedAndOnlyTheNewDaysAreStored)
{
    InsertLine(7, NoPeriodsService);
    Db().ExecSQL("insert into dbo.LineRenewal (LineID, RenewalDate) values (7, '2023-06-01')");
    auto f = StoredLine(7);
    ASSERT_EQ(f->lvLineRenewals->topLevelItemCount(), 1);
    uitest::ModalResponder modal;
    // The first and third answers fall on the same day at 09:30 and 16:00. The third must be
    // refused, which shows that renewals are compared by day and not by time.
    ExpectRenewal(modal, At(2024, 7, 1, 9, 30, 0));
    ExpectRenewal(modal, At(2024, 8, 1));
    ExpectRenewal(modal, At(2024, 7, 1, 16, 0, 0));
    // This day is already in the database and not among the days added here, so the comparison has
    // to cover the stored rows as well.
    ExpectRenewal(modal, At(2023, 6, 1));
    f->InsertRenewal();
    f->InsertRenewal();
    EXPECT_EQ(orvotest::ErrorOf([&] { f->InsertRenewal(); }), "Duplicate dates not allowed");
    EXPECT_EQ(orvotest::ErrorOf([&] { f->InsertRenewal(); }), "Duplicate dates not allowed");
    // One stored day plus two accepted ones; the refused days leave no row behind.
    ASSERT_EQ(f->lvLineRenewals->topLevelItemCount(), 3);
    EXPECT_EQ(f->lvLineRenewals->topLevelItem(1)->text(0), "2024/07/01");
    // This list holds just the added days, while the widget shows the stored one too. Save
    // therefore inserts two rows and the table ends with three.
    ASSERT_EQ(f->GetLineRenewals().Count(), 2);
    f->Save();
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.LineRenewal where LineID = 7").toInt(), 3);
    // The half-open range finds 1 July whatever time of day was stored with it.
    EXPECT_EQ(Db().ExecSQLScalar("select count(*) from dbo.LineRenewal where LineID = 7 and RenewalDate >= '2024-07-01' "
                                 "and RenewalDate < '2024-07-02'")
                  .toInt(),
              1);
}

TEST_F(LineFormTest, TheTriggerNumberIsEnteredThroughTheTelephoneDialogAndClearedWithX)
{
    InsertLine(7, FixedService);
    auto f = StoredLine(7);
    EXPECT_TRUE(f->edtTriggerNo->isReadOnly());
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmTelephoneNoEntry>([](TfmTelephoneNoEntry& d) {
        EXPECT_EQ(d.GetRequiredDigitCount(), 11);
        EXPECT_EQ(d.GetCompulsaryCountryCode(), "27");
        // The 11 required digits include the country code: 27, then 11, then 5550001. The plus
        // sign, the spaces and the brackets do not count.
        d.SetTelNo(QStringLiteral("+27 (11) 5550001"));
        uitest::Press(d, "Save");
    });
    f->btnEnterTriggerNo->click();
    // Only the presence of a number is checked, so the format in which it is kept is not fixed by
    // this test.
    EXPECT_FALSE(f->GetTriggerNo().isEmpty());
    f->btnClearTriggerNo->click();
    EXPECT_EQ(f->GetTriggerNo(), "");
}

TEST_F(LineFormTest, TheFutureStatusPickerShowsOnlyWithAViewOrChangeRight)
{
    struct Case {
        std::set<int> Held;
        bool Visible;
    };
    for (const Case& c : {Case{{}, false}, Case{{338}, true}, Case{{339}, true}}) {
        // Set before the form is created, because the picker's visibility is read straight
        // afterwards. Either right is enough by itself.
        Held = c.Held;
        auto f = NewLine();
        EXPECT_EQ(!f->frSelectLineStatus->isHidden(), c.Visible) << c.Held.size();
        EXPECT_EQ(f->frSelectLineStatus->lblCaption->text(), "Future Status:");
    }
    EXPECT_EQ(TfrSelectLineStatus().lblCaption->text(), "Status:") << "the picker elsewhere keeps its caption";
}

TEST_F(LineFormTest, ACancellationRecordIsEditableWithTheRightAndSavedWithTheChosenStatusAndTrimmedReference)
{
    InsertLine(7, NoPeriodsService);
    // The status is null on purpose, so the combo must start without a selection (index -1) while
    // the reference is filled.
    Db().ExecSQL("insert into dbo.HuntGroupCancel (LineID, ExcelSpreadsheetName, StatusID, RefNo) values (7, 'book.xlsx', null, 'R1')");
    Db().ExecSQL("insert into dbo.HuntGroupCancelStatus (Id, Description, seq) values (2, 'Done', 2)");
    {
        // The first form is opened without rights and closed by the inner scope before Held
        // changes, so the two forms do not overlap.
        auto locked = StoredLine(7);
        EXPECT_TRUE(locked->chkHuntGroupCancel->isChecked());
        EXPECT_FALSE(locked->chkHuntGroupCancel->isEnabled());
        EXPECT_FALSE(locked->elcboHuntGroupCancelStatus->isEnabled());
    }
    Held = {500};
    auto f = StoredLine(7);
    EXPECT_EQ(f->elcboHuntGroupCancelStatus->currentIndex(), -1);
    EXPECT_EQ(f->eledHuntGroupCancelRefNo->text(), "R1");
    ASSERT_TRUE(f->elcboHuntGroupCancelStatus->isEnabled());
    f->elcboHuntGroupCancelStatus->setCurrentIndex(f->elcboHuntGroupCancelStatus->findText("Done"));
    f->eledHuntGroupCancelRefNo->setText("  R2 ");
    f->Save();
    // Joins both columns into one value: status 2 is "Done", and "  R2 " has lost its spaces.
    EXPECT_EQ(Db().ExecSQLScalar("select StatusID || '/' || RefNo from dbo.HuntGroupCancel where LineID = 7").toString(), "2/R2");
}

TEST_F(LineFormTest, TheTemporaryTriggerTabShowsWhenItsRecordAppliesAndItsPortRequestFollowsTheSave)
{
    InsertLine(7, NoPeriodsService);
    int loadedLine = 0, portRequests = 0;
    bool applies = true;
    // The hooks replace the seam's functions for this test. They are declared before the forms and
    // after the variables they capture, so on leaving the test the forms go first, then the hooks,
    // then the variables.
    orvotest::ScopedHook<decltype(TTempTriggerSeam::CreateFrame)> create{TTempTriggerSeam::CreateFrame,
                                                               [](QWidget* Owner) { return new QWidget(Owner); }};
    orvotest::ScopedHook<decltype(TTempTriggerSeam::Load)> load{TTempTriggerSeam::Load, [&](QWidget*, int LineID) { loadedLine = LineID; }};
    orvotest::ScopedHook<decltype(TTempTriggerSeam::Applicable)> applicable{TTempTriggerSeam::Applicable, [&](QWidget*) { return applies; }};
    orvotest::ScopedHook<decltype(TTempTriggerSeam::TrySubmitPort)> submit{TTempTriggerSeam::TrySubmitPort, [&](QWidget*) { ++portRequests; }};
    auto f = StoredLine(7);
    EXPECT_EQ(loadedLine, 7);
    ASSERT_NE(f->frMtnTempTriggerInfo, nullptr);
    EXPECT_TRUE(f->pcMain->isTabVisible(f->pcMain->indexOf(f->tsMtnTempTrigger)));
    f->SelectMtnTempTriggerInfoTabIfVisible();
    EXPECT_EQ(f->pcMain->currentWidget(), f->tsMtnTempTrigger);
    // The port request is counted by the hook, so exactly one must result from one Save.
    f->Save();
    EXPECT_EQ(portRequests, 1);

    // The hook captures applies by reference, so this changes the answer for the next form without
    // installing another hook.
    applies = false;
    auto g = StoredLine(7);
    EXPECT_FALSE(g->pcMain->isTabVisible(g->pcMain->indexOf(g->tsMtnTempTrigger)));
    // Asking for a hidden tab must leave the general page in front.
    g->SelectMtnTempTriggerInfoTabIfVisible();
    EXPECT_EQ(g->pcMain->currentWidget(), g->tsGeneral);
}

TEST_F(LineFormTest, KeyFiltersKeepDigitsInNumbersAndAMinusOnlyFirstInTheCreditLimit)
{
    auto f = NewLine();
    ChooseService(*f, CreditLimitService);
    // The typed keys go in at the cursor, so any text already in the field would mix with the
    // result.
    f->edtLineNo->clear();
    QTest::keyClicks(f->edtLineNo, "02a1 5.x");
    // The letters and the space are dropped, but the point is kept along with the digits.
    EXPECT_EQ(f->edtLineNo->text(), "0215.");
    f->edtNetworkCreditLimit->clear();
    QTest::keyClicks(f->edtNetworkCreditLimit, "-12-3.5");
    // The first minus opens the text and stays; the second comes after "12" and is dropped, giving
    // -123.5.
    EXPECT_EQ(f->edtNetworkCreditLimit->text(), "-123.5");
}

TEST_F(LineFormTest, ALineThatAlreadyCarriesItemsIsShownOnItsSimsTabAndTheUserMayBackOut)
{
    InsertLine(7, FixedService);
    InsertLine(8, FixedService);
    Db().ExecSQL("insert into dbo.Stock (stockID, description) values (3, 'SIM card')");
    Db().ExecSQL("insert into dbo.Inventory (InventoryID, SerialNo, StockID, LineID) values (40, '8927000001', 3, 7)");
    const QString question = QStringLiteral("The line that you have chosen already has\r\nassociated sims. Do you want to view the details?");
    EXPECT_TRUE(ConfirmLineWithItems(8)) << "a line without items asks nothing";

    // Both passes look at the line and differ only in the final answer, which alone decides what
    // ConfirmLineWithItems returns.
    for (const auto answer : {ui::ModalResult::mrNo, ui::ModalResult::mrYes}) {
        uitest::ModalResponder modal;
        modal.ExpectMessage(question, ui::ModalResult::mrYes);
        modal.ExpectDialog<TfmLine>([](TfmLine& d) {
            EXPECT_EQ(d.pcMain->currentWidget(), d.tsInventoryItems);
            EXPECT_EQ(d.eltAssociatedInventoryItems->topLevelItemCount(), 1);
            EXPECT_EQ(d.eltAssociatedInventoryItems->topLevelItem(0)->text(1), QStringLiteral("8927000001"));
            // Closes the line form without saving; the question whether to continue is expected
            // after that.
            d.reject();
        });
        modal.ExpectMessage(QStringLiteral("Continue with the changes?"), answer);
        EXPECT_EQ(ConfirmLineWithItems(7), answer == ui::ModalResult::mrYes);
    }
    uitest::ModalResponder modal;
    modal.ExpectMessage(question, ui::ModalResult::mrNo);
    // Declining the details skips the form and the second question, so one queued message is
    // enough.
    EXPECT_TRUE(ConfirmLineWithItems(7)) << "not looking goes on with the choice";
}

} // namespace lineformtest

// The spend-threshold frame and dialog: person lists of the customer's active
// contacts, what choosing a person enables, "Delete?" on unsaved and stored
// thresholds, and the amount checks that keep the dialog open.
#include "contracts/thresholds/fm_LineAllocationThreshold.h"
#include "contracts/thresholds/fr_LineAllocationThreshold.h"
#include "contracts/leases/dm_ContractLeases.h"
#include "contracts/leases/un_LineAllocation.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include "contract_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace contracttest;

// These ids match the CustContact rows inserted in SetUp. A test that wants no person passes -1,
// which is also what the frame returns when no one is chosen.
constexpr int Ann = 60;
constexpr int Bo = 61;
constexpr int Retired = 62;  // no longer active

// Each test gets a new dialog over a freshly seeded contact table. Nothing is loaded until the
// test calls SetCustID, so a test can still change the data first.
class LineAllocationThresholdTest : public ContractDbTest {
protected:
    void SetUp() override
    {
        ContractDbTest::SetUp();
        // Cy is inactive and Di belongs to customer 502, so a list that ignored the Active flag or
        // the customer would show more than the two expected names.
        Exec("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, Active) values "
             "(60, 501, 'Ann', 'Zulu', 1), (61, 501, 'Bo', 'Alpha', 1), (62, 501, 'Cy', 'Old', 0), (63, 502, 'Di', 'Else', 1)");
        Dialog.reset(TfmBasic::Create<TfmLineAllocationThresshold>());
        Frame = Dialog->frLineAllocationThreshold;
    }
    void TearDown() override
    {
        // The dialog is destroyed before the base class tears down, so nothing in it outlives the
        // database it read from. Frame dangles from here on.
        Dialog.reset();
        ContractDbTest::TearDown();
    }
    // Returns the texts in list order, so callers that don't care about sorting use contains
    // instead of comparing the whole list.
    static QStringList Entries(const QComboBox& Box)
    {
        QStringList texts;
        for (int i = 0; i < Box.count(); ++i)
            texts << Box.itemText(i);
        return texts;
    }

    std::unique_ptr<TfmLineAllocationThresshold> Dialog;
    // Borrowed from Dialog, which owns the frame; valid only as long as Dialog is.
    TfrLineAllocationThreshold* Frame = nullptr;
};

TEST_F(LineAllocationThresholdTest, TheCustomerFillsBothPersonListsWithItsActiveContactsAndChoosesNoOne)
{
    Dialog->SetCustID(Customer);
    for (QComboBox* box : {Frame->elcboPerson1, Frame->elcboPerson2}) {
        // A size of 2 together with the two contains checks pins the exact content while leaving
        // the order open.
        EXPECT_EQ(Entries(*box).size(), 2);
        EXPECT_TRUE(Entries(*box).contains(QStringLiteral("Zulu, Ann")));
        EXPECT_TRUE(Entries(*box).contains(QStringLiteral("Alpha, Bo")));
        EXPECT_EQ(box->currentIndex(), -1);
    }
    EXPECT_EQ(Frame->GetThresholdContactID1(), -1);
    EXPECT_EQ(Frame->GetThresholdContact1(), QString());
    // Customer -1 stands for no customer and must empty both lists, not leave the previous
    // customer's people in them.
    Dialog->SetCustID(-1);
    EXPECT_EQ(Frame->elcboPerson1->count(), 0);
    EXPECT_EQ(Frame->elcboPerson2->count(), 0);
}

TEST_F(LineAllocationThresholdTest, ChoosingAPersonEnablesTheRowAndOnlyTheSecondMaySoftLock)
{
    Dialog->SetCustID(Customer);
    EXPECT_FALSE(Frame->elceThreshold1->isEnabled());
    EXPECT_FALSE(Frame->chkDelete1->isEnabled());
    EXPECT_FALSE(Frame->elceThreshold2->isEnabled());
    EXPECT_FALSE(Frame->chkSoftLock2->isEnabled());

    Frame->SetThresholdContactID1(Ann);
    EXPECT_TRUE(Frame->elceThreshold1->isEnabled());
    EXPECT_TRUE(Frame->chkDelete1->isEnabled());
    // The first threshold can't soft-lock even with a person chosen, while the second can, as
    // checked further down.
    EXPECT_FALSE(Frame->chkSoftLock1->isEnabled());
    EXPECT_EQ(Frame->GetThresholdContact1(), QStringLiteral("Zulu, Ann"));

    Frame->SetThresholdContactID2(Bo);
    EXPECT_TRUE(Frame->elceThreshold2->isEnabled());
    EXPECT_TRUE(Frame->chkDelete2->isEnabled());
    EXPECT_TRUE(Frame->chkSoftLock2->isEnabled());
    EXPECT_EQ(Frame->GetThresholdContactID2(), Bo);

    // An id of 0 matches no contact, so the box falls back to no choice. The getter then reports
    // -1, not the 0 that was passed in, and the row is disabled again.
    Frame->SetThresholdContactID2(0);
    EXPECT_EQ(Frame->GetThresholdContactID2(), -1);
    EXPECT_FALSE(Frame->chkSoftLock2->isEnabled());
}

TEST_F(LineAllocationThresholdTest, AStoredThresholdOfAContactNoLongerActiveStillShowsThatPerson)
{
    Dialog->SetCustID(Customer);
    // Stands in for a stored record. Only the first threshold gets an id, a person and a date; the
    // second gets nothing but its soft lock, which shows that the two rows are copied
    // independently.
    TOrvoLineAllocation allocation;
    allocation.SetThresholdID1(5);
    allocation.SetThresholdAmount1(rtl::Currency(250));
    allocation.SetThresholdContactID1(Retired);
    allocation.GetThresholdLastUpdated1()->SetDateTime(false, At(2024, 3, 4, 5, 6, 7));
    allocation.SetSoftLock2(true);
    // Cy isn't among the two active contacts loaded by SetCustID, so setting his id has to add him
    // to the list, which takes the count from 2 to 3. Without that, opening and saving an old
    // record would lose its person.
    CopyLineAllocationThreshold(allocation, *Dialog->GetLineAllocationThreshold());

    EXPECT_EQ(Frame->GetThresholdContactID1(), Retired);
    EXPECT_EQ(Frame->GetThresholdContact1(), QStringLiteral("Old, Cy"));
    EXPECT_EQ(Frame->elcboPerson1->count(), 3);
    EXPECT_EQ(Frame->GetThresholdAmount1(), rtl::Currency(250));
    EXPECT_EQ(Frame->edtModified1->text(), QStringLiteral("2024/03/04 05:06:07"));
    EXPECT_TRUE(Frame->edtModified1->isReadOnly());
    // No date was set for the second threshold, so its box stays blank instead of showing a
    // default date.
    EXPECT_EQ(Frame->edtModified2->text(), QString());
    // The soft lock is carried over although the second row has no person.
    EXPECT_TRUE(Frame->GetSoftLock2());
    EXPECT_EQ(Frame->GetThresholdID1(), 5);

    // Copies back out of the dialog to prove that the round trip keeps the inactive person, the
    // timestamp to the second, and the null state of the date that was never set.
    TOrvoLineAllocation back;
    CopyLineAllocationThreshold(*Dialog->GetLineAllocationThreshold(), back);
    EXPECT_EQ(back.GetThresholdContactID1(), Retired);
    EXPECT_EQ(back.GetThresholdContact1(), QStringLiteral("Old, Cy"));
    EXPECT_EQ(back.GetThresholdLastUpdated1()->GetDateTime(), At(2024, 3, 4, 5, 6, 7));
    EXPECT_TRUE(back.GetThresholdLastUpdated2()->GetIsNull());
}

TEST_F(LineAllocationThresholdTest, DeleteOnAnUnsavedThresholdEmptiesItsRowAtOnce)
{
    Dialog->SetCustID(Customer);
    Frame->SetThresholdContactID2(Bo);
    Frame->SetThresholdAmount2(rtl::Currency(80));
    Frame->SetSoftLock2(true);
    // No id was set, so the row counts as unsaved (id -1). There is nothing in the database to
    // delete, and the click clears the row immediately.
    Frame->chkDelete2->click();
    EXPECT_EQ(Frame->GetThresholdID2(), -1);
    EXPECT_EQ(Frame->GetThresholdAmount2(), rtl::Currency(0));
    EXPECT_EQ(Frame->GetThresholdContactID2(), -1);
    EXPECT_FALSE(Frame->GetSoftLock2());
    // The check box clears itself along with the row; otherwise the next threshold typed into this
    // row would already be marked for deletion.
    EXPECT_FALSE(Frame->GetThresholdDelete2());
    EXPECT_TRUE(Frame->GetThresholdLastUpdated2()->GetIsNull());
}

TEST_F(LineAllocationThresholdTest, DeleteOnAStoredThresholdStaysCheckedForTheNextSave)
{
    Dialog->SetCustID(Customer);
    // An id above zero marks the threshold as stored. The click then only sets the mark, and id,
    // person and amount must stay so that the save can find the record to remove.
    Frame->SetThresholdID1(9);
    Frame->SetThresholdContactID1(Ann);
    Frame->SetThresholdAmount1(rtl::Currency(80));
    Frame->chkDelete1->click();
    EXPECT_TRUE(Frame->GetThresholdDelete1());
    EXPECT_EQ(Frame->GetThresholdID1(), 9);
    EXPECT_EQ(Frame->GetThresholdContactID1(), Ann);
    EXPECT_EQ(Frame->GetThresholdAmount1(), rtl::Currency(80));
}

// One row of the table below. A contact of -1 leaves that threshold without a person.
struct ThresholdCheckCase {
    const char* Name;
    int Contact1;
    int Contact2;
    double Amount1;
    double Amount2;
    QString Error;  // empty: the dialog closes with OK
};

// Inherits the fixture, so every case runs with its own database set-up and its own dialog.
class ThresholdChecksTest : public LineAllocationThresholdTest,
                            public ::testing::WithParamInterface<ThresholdCheckCase> {};

TEST_P(ThresholdChecksTest, SaveRefusesBadAmountsWhenBothHaveAPersonAndStaysOpen)
{
    const ThresholdCheckCase& c = GetParam();
    Dialog->SetCustID(Customer);
    QStringList shown;
    // Catches what the form would report to the user and collects the texts. An rtl::Exception
    // carries its text in Message(); other exceptions are read through what().
    orvotest::ScopedHook errors(TfmBasic::HandleException, [&shown](const std::exception& e) {
        const auto* orvo = dynamic_cast<const rtl::Exception*>(&e);
        shown << (orvo ? orvo->Message() : QString::fromUtf8(e.what()));
    });
    ui::ModalResult afterFirstClick = ui::ModalResult::mrNone;
    uitest::ModalResponder modal;
    // The lambda is only registered here. It runs once ShowModal below has opened the dialog.
    modal.ExpectDialog<TfmLineAllocationThresshold>([&](TfmLineAllocationThresshold& d) {
        d.GetLineAllocationThreshold()->SetThresholdContactID1(c.Contact1);
        d.GetLineAllocationThreshold()->SetThresholdContactID2(c.Contact2);
        d.GetLineAllocationThreshold()->SetThresholdAmount1(rtl::Currency(c.Amount1));
        d.GetLineAllocationThreshold()->SetThresholdAmount2(rtl::Currency(c.Amount2));
        d.btnSave->click();
        // Read between the two clicks, because after Cancel the result could no longer tell
        // whether Save had closed the dialog.
        afterFirstClick = ui::ModalResultOfCode(d.result());
        // A refused save leaves the dialog open, so it has to be cancelled here or ShowModal would
        // not return.
        if (!c.Error.isEmpty())
            d.btnCancel->click();
    });
    const ui::ModalResult result = Dialog->ShowModal();
    if (c.Error.isEmpty()) {
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(result, ui::ModalResult::mrOk);
    } else {
        // Comparing the whole list also proves that a single message appears, even where more than
        // one check might fail.
        EXPECT_EQ(shown, QStringList{c.Error});
        EXPECT_NE(afterFirstClick, ui::ModalResult::mrOk);
        EXPECT_EQ(result, ui::ModalResult::mrCancel);
    }
}

// The second amount must be strictly greater: 100.00 against 100.00 is refused, 100.01 passes.
// With only one person chosen nothing is checked, so amounts of 0 are accepted. The names become
// part of the test names, so they must be unique and contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThresholdChecksTest,
    ::testing::Values(
        ThresholdCheckCase{"FirstZero", Ann, Bo, 0, 50, QStringLiteral("Thresehold 1 must be more than zero!")},
        ThresholdCheckCase{"FirstNegative", Ann, Bo, -1, 50, QStringLiteral("Thresehold 1 must be more than zero!")},
        ThresholdCheckCase{"SecondZero", Ann, Bo, 50, 0, QStringLiteral("Thresehold 2 must be more than zero!")},
        ThresholdCheckCase{"Equal", Ann, Bo, 100.00, 100.00, QStringLiteral("Thresehold 2 must be more than Thresehold 1!")},
        ThresholdCheckCase{"Falling", Ann, Bo, 200, 100, QStringLiteral("Thresehold 2 must be more than Thresehold 1!")},
        ThresholdCheckCase{"OneCentAbove", Ann, Bo, 100.00, 100.01, QString()},
        ThresholdCheckCase{"OnlyFirstWithZero", Ann, -1, 0, 0, QString()},
        ThresholdCheckCase{"OnlySecondWithZero", -1, Bo, 0, 0, QString()}),
    [](const ::testing::TestParamInfo<ThresholdCheckCase>& info) { return std::string(info.param.Name); });

TEST_F(LineAllocationThresholdTest, WhatTheDialogHoldsIsSavedAndReadBackThroughTheLeaseDataModule)
{
    Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (900, 501, 41)");
    Exec("insert into dbo.ContractLease (Id, ContractID, ActiveDate, LineID) values (77, 900, '2024-01-01 00:00:00', 7)");
    Dialog->SetCustID(Customer);
    ILineAllocationThreshold& t = *Dialog->GetLineAllocationThreshold();
    t.SetThresholdContactID1(Ann);
    t.SetThresholdAmount1(rtl::Currency(100));
    t.SetThresholdContactID2(Bo);
    // Raw values count ten-thousandths, so 1000100 is exactly 100.01 without passing through a
    // double.
    t.SetThresholdAmount2(rtl::Currency::FromRaw(1000100));  // 100.01
    t.SetSoftLock2(true);
    {
        // This data module is gone before the next one loads, so the values read back come from
        // the database and not from its memory.
        TdmContractLeases leases;
        leases.SaveLineAllocationThresholds(77, t);
    }
    TOrvoLineAllocation allocation;
    // The load finds its thresholds through this id, the ContractLease row 77 inserted above.
    allocation.SetID(77);
    TdmContractLeases leases;
    leases.LoadLineAllocationThresholds(allocation);
    // The dialog never had an id, so a positive one shows that the save created a record.
    EXPECT_GT(allocation.GetThresholdID1(), 0);
    EXPECT_EQ(allocation.GetThresholdContactID1(), Ann);
    EXPECT_EQ(allocation.GetThresholdAmount1(), rtl::Currency(100));
    EXPECT_FALSE(allocation.GetSoftLock1());
    EXPECT_EQ(allocation.GetThresholdContactID2(), Bo);
    EXPECT_EQ(allocation.GetThresholdAmount2(), rtl::Currency::FromRaw(1000100));
    EXPECT_TRUE(allocation.GetSoftLock2());

    // Back into a fresh dialog, the stored first threshold deleted by the next save.
    std::unique_ptr<TfmLineAllocationThresshold> again(TfmBasic::Create<TfmLineAllocationThresshold>());
    again->SetCustID(Customer);
    CopyLineAllocationThreshold(allocation, *again->GetLineAllocationThreshold());
    // The copied id makes this a stored threshold, so the click marks it and the record disappears
    // only with the save below.
    again->frLineAllocationThreshold->chkDelete1->click();
    leases.SaveLineAllocationThresholds(77, *again->GetLineAllocationThreshold());
    EXPECT_EQ(Count("select count(*) from dbo.LineAllocationThreshold where LineAllocationID = 77"), 1);
    // Count returns the first value of the query, here the contact id. That is unambiguous because
    // the line above has established that one row is left.
    EXPECT_EQ(Count("select contactID from dbo.LineAllocationThreshold where LineAllocationID = 77"), Bo);
}

TEST_F(LineAllocationThresholdTest, CancelClosesWithoutChecking)
{
    Dialog->SetCustID(Customer);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmLineAllocationThresshold>([](TfmLineAllocationThresshold& d) {
        // Two persons without amounts are a combination that Save would refuse, so closing with
        // mrCancel shows that Cancel skips the checks.
        d.GetLineAllocationThreshold()->SetThresholdContactID1(Ann);
        d.GetLineAllocationThreshold()->SetThresholdContactID2(Bo);
        d.btnCancel->click();
    });
    EXPECT_EQ(Dialog->ShowModal(), ui::ModalResult::mrCancel);
}

} // namespace

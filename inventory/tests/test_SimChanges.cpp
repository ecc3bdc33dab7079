// SIM swop and SIM-and-line replace on the offscreen platform over a fresh
// database: what each dialog shows, when its one command is enabled, the
// FST rule in the dialog and in the server, and the change the server makes.
#include "inventory_fixture.h"
#include "inventory/simswop/fm_SimReplace.h"
#include "inventory/simswop/fm_SimSwop.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/frames/fr_MessageList.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <memory>

namespace {

using namespace inventorytest;
using orvotest::ErrorOf;

constexpr int InVoice = 10;
constexpr int OutVoice = 20;
constexpr int OutFst = 213;
constexpr int SwopSimStock = 31;
constexpr int Contract = 900;
constexpr int OldSim = 1001;     // on line 1, at the customer
constexpr int SpareA = 1002;     // unlinked, at the main branch
constexpr int SpareB = 1003;
constexpr int LinkedSpare = 1004;   // on the unallocated line 2, at the main branch
constexpr int LooseSim = 1005;   // at the customer, on no line

class SimChangeTest : public InventoryWindowTest {
protected:
    void SetUp() override
    {
        InventoryWindowTest::SetUp();
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = 77"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (10, 'In Voice'), (20, 'Out Voice'), "
                                    "(213, 'Out FST')"));
        // Inbound service 10 is linked to both outbound services, so a test can turn contract 900
        // into an FST contract by changing its outbound service alone, with the line left as it
        // is.
        Db().ExecSQL(QStringLiteral("insert into dbo.LinkService (INServiceID, OUTServiceID) values (10, 20), (10, 213)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Stock (stockID, description, GroupID) values (31, 'SIM 64K', 2)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.ServiceRequiredStock (ServiceID, StockID) values (10, 31)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Line (LineID, ServiceID, LineNo, TriggerNo) values (1, 10, '0821110000', '0215550000'), "
                                    "(2, 10, '0822220000', '0216660000')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID) values (900, 504, 20, 605)"));
        // The lease has no disconnect date and so is open; the replace is later expected to fill
        // that date in.
        Db().ExecSQL(QStringLiteral("insert into dbo.ContractLease (ContractID, ActiveDate, LineID) values (900, '2023-01-01', 1)"));
        // The serial numbers are chosen for the searches: "SIM-B" matches two spares, "SIM-B1"
        // exactly one, and "SIM-LOOSE" only a SIM held by the customer.
        Db().ExecSQL(QStringLiteral("insert into dbo.Inventory (InventoryID, SerialNo, StockID, CurrentCustID, EntityID, LineID) values "
                                    "(1001, 'SIM-OLD', 31, 504, 605, 1), (1002, 'SIM-B1', 31, 501, 601, null), "
                                    "(1003, 'SIM-B2', 31, 501, 601, null), (1004, 'SIM-C1', 31, 501, 601, 2), "
                                    "(1005, 'SIM-LOOSE', 31, 504, 605, null)"));
    }
    QVariant Of(const QString& SQL) { return Scalar(SQL); }
};

// ---- swop

class SimSwopTest : public SimChangeTest {
protected:
    // The dialog is loaded but not shown, so its widgets can be read straight away; the caller
    // owns it.
    std::unique_ptr<TfmSimSwop> Open(int Sim)
    {
        std::unique_ptr<TfmSimSwop> d(TfmBasic::Create<TfmSimSwop>());
        d->Load(Sim);
        return d;
    }
    // Calls DoSearch itself, so that no test has to wait for the one-second timer that typing
    // starts.
    static void SearchFor(TfmSimSwop& D, const QString& Text)
    {
        D.edtSearch->setText(Text);
        D.DoSearch();
    }
};

TEST_F(SimSwopTest, TheDialogShowsTheSimOnItsLineAndTheSwopStartsTomorrow)
{
    auto d = Open(OldSim);
    EXPECT_EQ(d->windowTitle(), "Sim Swop");
    EXPECT_EQ(d->lblAccount->text(), "Acme");
    EXPECT_EQ(d->lblLineAccount->text(), "Acme");
    EXPECT_EQ(d->lblLine->text(), "0821110000");
    EXPECT_EQ(d->lblCurrentSim->text(), "SIM-OLD");
    // DateOf drops the time of day and 1.0 adds one day, so the picker is expected at midnight at
    // the start of tomorrow.
    EXPECT_EQ(d->dtpSwop->DateTime(), rtl::ToQDateTime(rtl::DateOf(TestNow()) + 1.0));
    // Nothing has been searched for yet, so there is no new SIM to swop to.
    EXPECT_FALSE(d->secaSwop->isEnabled());

    auto loose = Open(LooseSim);
    EXPECT_EQ(loose->lblLineAccount->text(), "<None>");
    EXPECT_TRUE(loose->lblLineAccount->styleSheet().contains("red"));
    EXPECT_EQ(loose->lblLine->text(), "<None>");
}

TEST_F(SimSwopTest, OnlyOneMatchAtAStockAccountIsSelected)
{
    auto d = Open(OldSim);
    // Two characters do not start the search timer and the third does, which keeps very short
    // texts from being searched.
    d->edtSearch->setText(QStringLiteral("SI"));
    EXPECT_FALSE(d->tmrSearch->isActive());
    d->edtSearch->setText(QStringLiteral("SIM"));
    EXPECT_TRUE(d->tmrSearch->isActive());
    EXPECT_EQ(d->tmrSearch->interval(), 1000);

    // With two matches the dialog does not pick one for the user: the new SIM's ID stays -1 and
    // the command stays off.
    SearchFor(*d, QStringLiteral("SIM-B"));
    EXPECT_EQ(d->lblMatches->text(), "Matches: 2");
    EXPECT_EQ(d->NewSim().InventoryID, -1);
    EXPECT_FALSE(d->secaSwop->isEnabled());

    SearchFor(*d, QStringLiteral("SIM-B1"));
    EXPECT_EQ(d->lblMatches->text(), "Matches: 1");
    EXPECT_EQ(d->lblSerialNo->text(), "SIM-B1");
    EXPECT_EQ(d->lblSimType->text(), "SIM 64K");
    EXPECT_EQ(d->lblLocation->text(), "Harbour Stock");
    EXPECT_TRUE(d->secaSwop->isEnabled());

    // The loose SIM is at the customer, not at a stock account.
    SearchFor(*d, QStringLiteral("SIM-LOOSE"));
    EXPECT_EQ(d->lblMatches->text(), "Matches: 0");
    // The command was on for SIM-B1 a moment ago, so a search without a match must also take back
    // the earlier choice.
    EXPECT_FALSE(d->secaSwop->isEnabled());
}

TEST_F(SimSwopTest, ASimAtAnotherAccountThanTheLineIsNeverSwopped)
{
    // Moves the old SIM to account 502 while contract 900 stays with 504. It has to happen before
    // the dialog loads, as Load reads the SIM's account.
    Db().ExecSQL(QStringLiteral("update dbo.Inventory set CurrentCustID = 502 where InventoryID = 1001"));
    auto d = Open(OldSim);
    SearchFor(*d, QStringLiteral("SIM-B1"));
    // The new SIM was found and chosen, so only the differing accounts can be keeping the command
    // off.
    EXPECT_EQ(d->NewSim().InventoryID, SpareA);
    EXPECT_FALSE(d->secaSwop->isEnabled());
}

TEST_F(SimSwopTest, SwopPutsTheNewSimOnTheLineAtTheCustomer)
{
    auto d = Open(OldSim);
    uitest::ModalResponder modal;
    // Registered before ShowModal, which blocks until the command, run inside this handler, closes
    // the dialog with mrOk.
    modal.ExpectDialog<TfmSimSwop>([](TfmSimSwop& D) {
        SearchFor(D, QStringLiteral("SIM-B1"));
        D.secaSwop->Execute();
    });
    EXPECT_EQ(d->ShowModal(), ui::ModalResult::mrOk);
    EXPECT_TRUE(Of(QStringLiteral("select LineID from dbo.Inventory where InventoryID = 1001")).isNull());
    EXPECT_EQ(Of(QStringLiteral("select LineID from dbo.Inventory where InventoryID = 1002")).toInt(), 1);
    EXPECT_EQ(Of(QStringLiteral("select CurrentCustID from dbo.Inventory where InventoryID = 1002")).toInt(), Customer);
    EXPECT_EQ(Of(QStringLiteral("select count(*) from dbo.InventoryTranEntry where InventoryID = 1002")).toInt(), 1);
    // A SIM already on a line cannot be swopped on again.
    EXPECT_EQ(ErrorOf([&] {
                  Db().ExecSQL(QStringLiteral("exec dbo.spSwopSim @ContractId = 900, @LineId = 1, @OldSimId = 1002, @NewSimId = 1004, "
                                              "@SwopDT = '2024-01-02'"));
              }),
              "SIM 1004 may not be swopped onto line 1.");
}

// ---- replace

class SimReplaceTest : public SimChangeTest {
protected:
    std::unique_ptr<TfmSimReplace> Open(int Sim)
    {
        std::unique_ptr<TfmSimReplace> d(TfmBasic::Create<TfmSimReplace>());
        d->Load(Sim);
        return d;
    }
    static void SearchFor(TfmSimReplace& D, const QString& Text)
    {
        D.edtSearch->setText(Text);
        D.DoSearch();
    }
    // Selects by the ID stored with the entry, not by its text. An ID that is not listed gives -1,
    // which clears the choice.
    static void Choose(QComboBox& Box, int ID) { Box.setCurrentIndex(Box.findData(ID)); }
    // Removes both things that block a freshly loaded dialog, the missing replacement and the
    // missing return target. The date and the trigger number stay as the dialog set them.
    static void ReadyToReplace(TfmSimReplace& D)
    {
        SearchFor(D, QStringLiteral("SIM-C1"));
        // The account comes before the grouping, because changing the account empties the
        // grouping.
        Choose(*D.cboAccount, MainBranch);
        Choose(*D.cboGrouping, MainReturns);
    }
};

TEST_F(SimReplaceTest, ValidationListsWhatBlocksTheReplaceUntilAllIsChosen)
{
    auto d = Open(OldSim);
    EXPECT_EQ(d->windowTitle(), "Sim Replace");
    EXPECT_EQ(d->edtCurrentTriggerNo->text(), "0215550000");
    // The whole list is compared, so an extra message or another order fails as surely as a
    // missing one.
    EXPECT_EQ(d->frValidation->Messages(), QStringList({TfmSimReplace::NoReplacement, TfmSimReplace::NoReturnTarget}));
    EXPECT_FALSE(d->secaReplace->isEnabled());

    SearchFor(*d, QStringLiteral("SIM-C1"));
    EXPECT_EQ(d->lblNewLine->text(), "0822220000 : In Voice");
    EXPECT_EQ(d->edtNewTriggerNo->text(), "0216660000");
    EXPECT_EQ(d->frValidation->Messages(), QStringList({TfmSimReplace::NoReturnTarget}));

    Choose(*d->cboAccount, MainBranch);
    EXPECT_EQ(d->cboGrouping->count(), 2);
    Choose(*d->cboGrouping, MainReturns);
    EXPECT_TRUE(d->secaReplace->isEnabled());
    // Another account empties the grouping, which blocks again.
    Choose(*d->cboAccount, SecondBranch);
    EXPECT_EQ(d->cboGrouping->currentIndex(), -1);
    EXPECT_EQ(d->frValidation->Messages(), QStringList({TfmSimReplace::NoReturnTarget}));
    EXPECT_FALSE(d->secaReplace->isEnabled());

    // Unticking the picker leaves it without a date. The validation is then refreshed by hand, so
    // the test does not depend on the picker announcing the change.
    d->dtpReplace->SetChecked(false);
    d->RefreshValidation();
    EXPECT_EQ(d->frValidation->Messages(), QStringList({TfmSimReplace::NoReturnTarget, TfmSimReplace::NoReplaceDate}));
}

TEST_F(SimReplaceTest, CopyThenClearLeavesTheNewTriggerNumberEmpty)
{
    auto d = Open(OldSim);
    // Copied first, so that the clear has a number to remove; the copy takes the trigger number of
    // the old SIM's line.
    d->btnCopyTriggerNo->click();
    EXPECT_EQ(d->NewTriggerNo(), "0215550000");
    d->btnClearTriggerNo->click();
    EXPECT_EQ(d->NewTriggerNo(), "");
}

TEST_F(SimReplaceTest, AnFstContractNeedsATriggerNumberInTheDialogAndAtTheServer)
{
    Db().ExecSQL(QStringLiteral("update dbo.Contract set OutServiceID = 213 where ContractID = 900"));
    auto d = Open(OldSim);
    ReadyToReplace(*d);
    d->btnClearTriggerNo->click();
    // A missing trigger number does not disable the command; the rule is applied only when the
    // command runs.
    ASSERT_TRUE(d->secaReplace->isEnabled());
    EXPECT_EQ(ErrorOf([&] { d->secaReplace->Execute(); }), TfmSimReplace::FstMessage);
    EXPECT_EQ(Of(QStringLiteral("select LineID from dbo.Inventory where InventoryID = 1001")).toInt(), 1);
    EXPECT_EQ(ErrorOf([&] {
                  // Two blanks count as no trigger number at the server too. It must answer with
                  // the same wording as the dialog's constant, so a change to the text belongs in
                  // both places.
                  Db().ExecSQL(QStringLiteral("exec dbo.spReplaceSimAndLine @ContractId = 900, @SimIdToBeReplaced = 1001, "
                                              "@SimIdReplacement = 1004, @SimToBeReplacedDestCustId = 501, "
                                              "@SimToBeReplacedDestGroupingId = 602, @ReplaceDT = '2024-01-02', @TriggerNo = '  '"));
              }),
              TfmSimReplace::FstMessage);
}

TEST_F(SimReplaceTest, ReplaceMovesTheContractToTheNewLineAndTheOldSimBackToStock)
{
    auto d = Open(OldSim);
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmSimReplace>([](TfmSimReplace& D) {
        ReadyToReplace(D);
        D.secaReplace->Execute();
    });
    EXPECT_EQ(d->ShowModal(), ui::ModalResult::mrOk);
    // The old lease is closed with a date and kept as a record, not deleted.
    EXPECT_FALSE(Of(QStringLiteral("select DisconDate from dbo.ContractLease where ContractID = 900 and LineID = 1")).isNull());
    EXPECT_TRUE(Of(QStringLiteral("select DisconDate from dbo.ContractLease where ContractID = 900 and LineID = 2")).isNull());
    // Account and grouping are joined to be checked as one value. The old SIM goes from 504/605 to
    // 501/602, the chosen return target, and the new one from 501/601 to 504/605.
    EXPECT_EQ(Of(QStringLiteral("select CurrentCustID || '/' || EntityID from dbo.Inventory where InventoryID = 1001")).toString(), "501/602");
    EXPECT_EQ(Of(QStringLiteral("select CurrentCustID || '/' || EntityID from dbo.Inventory where InventoryID = 1004")).toString(), "504/605");
    EXPECT_EQ(Of(QStringLiteral("select TriggerNo from dbo.Line where LineID = 2")).toString(), "0216660000");
}

} // namespace

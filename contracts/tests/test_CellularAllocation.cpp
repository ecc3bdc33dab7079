// The cellular allocation dialog: where the SIM of a disconnected line goes
// (back to a stock grouping, a new one included, or with the line to another
// contract), and the exclusion questions and refusals on OUT service 4.
#include "allocation_fixture.h"
#include "contracts/allocations/fm_CellularLineAllocation.h"
#include "contracts/exclusions/fr_SelectLineAllocationExclusion.h"
#include "inventory/stock/fr_SelectStockAcctAndGrouping.h"
#include "platform/ui/ui_TreeControl.h"
#include "testing/ui/ModalResponder.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QTabBar>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using namespace allocationtest;

// The transfer list holds this contract beside 901 and 902, so the tree test can check that the
// dialog leaves it out.
constexpr int OwnContract = 900;

// Each test opens the form through Open, moves the disconnection tick with Disconnect or
// Reconnect, then reads the controls or the lease as it stands after a save.
class CellularAllocationTest : public AllocationTest {
protected:
    std::unique_ptr<TfmCellularLineAllocation> Open(int OutServiceID, int ExclusionDetailID = -1)
    {
        TOrvoLineAllocation stored;
        stored.Assign(SavedLease(5, At(2024, 1, 1)));
        stored.SetLineID(7);
        stored.SetLineNo(QStringLiteral("0821110001"));
        stored.SetSimInventoryID(15);
        stored.SetSimSerialNo(QStringLiteral("SIM-15"));
        stored.SetOutServiceID(OutServiceID);
        stored.SetExclusionDetailID(ExclusionDetailID);
        stored.SetExclusionStatus(QStringLiteral("Short term"));
        stored.SetExclusionDetail(QStringLiteral("Lost"));
        std::unique_ptr<TfmCellularLineAllocation> f(TfmBasic::Create<TfmCellularLineAllocation>());
        // The local allocation dies when Open returns, so the later GetContractLease calls rely on
        // the form holding a lease of its own.
        f->SetContractLease(stored);
        f->SetOutServiceID(OutServiceID);
        f->SetCustID(Customer);
        return f;
    }
    // As the user does: the date, then a tick.
    static void Disconnect(TfmCellularLineAllocation& f, rtl::TDateTime At)
    {
        f.eldtpDisconDateTime->SetDateTime(rtl::ToQDateTime(At));
        // A click toggles the box, so it is sent only while the field is still null; on a ticked
        // box it would undo the disconnection. With the date set first, whatever the tick triggers
        // already finds the right time.
        if (f.eldtpDisconDateTime->IsNull())
            f.eldtpDisconDateTime->CheckBox()->click();
    }
    static void Reconnect(TfmCellularLineAllocation& f)
    {
        // The same guard the other way round: clicking an unticked box would disconnect the line.
        if (!f.eldtpDisconDateTime->IsNull())
            f.eldtpDisconDateTime->CheckBox()->click();
    }

    // Replaces the contract lookup with one fixed grouping of three contracts, whatever arguments
    // the form passes. The form's own contract is among them, so dropping it is left to the
    // dialog.
    orvotest::ScopedHook<decltype(TfmCellularLineAllocation::TransferContracts)> FContracts{
        TfmCellularLineAllocation::TransferContracts, [](int, int) {
            return std::vector<TfmCellularLineAllocation::TTransferGrouping>{
                {QStringLiteral("Head office"),
                 {{OwnContract, QStringLiteral("Own"), QStringLiteral("Std")},
                  {901, QStringLiteral("Second"), QStringLiteral("Gold")},
                  {902, QStringLiteral("Third"), QStringLiteral("Silver")}}}};
        }};
};

TEST_F(CellularAllocationTest, DisconnectingALineWithASimAsksWhereTheSimGoes)
{
    auto f = Open(CellService);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Celullar Line Allocation"));
    EXPECT_TRUE(f->gbDisconSim->isHidden());
    // SimChoice gives 0 while the question is hidden, 1 on the stock tab and 2 on the transfer
    // tab.
    EXPECT_EQ(f->SimChoice(), 0);
    Disconnect(*f, At(2024, 6, 10, 12, 0, 0));
    EXPECT_FALSE(f->gbDisconSim->isHidden());
    EXPECT_EQ(f->SimChoice(), 1);
    EXPECT_EQ(f->lblSimCardMsg->text(), QStringLiteral("Sim card s/n SIM-15 must either be"));
    // The proposed start is one second after the disconnection: 12:00:00 gives 12:00:01.
    EXPECT_EQ(f->dtpReallocActiveDate->DateTime(), rtl::ToQDateTime(At(2024, 6, 10, 12, 0, 1)));
    EXPECT_EQ(f->frSelectStockAcctAndGrouping->GetLoadedCustID(), Customer);
    Reconnect(*f);
    EXPECT_TRUE(f->gbDisconSim->isHidden());
}

// Asked where the SIM goes, the dialog grows to show both choices' captions
// whole and the stock accounts' titles within the tree.
TEST_F(CellularAllocationTest, TheSimQuestionShowsItsTabsAndTheStockTitlesWhole)
{
    auto f = Open(CellService);
    f->show();
    Disconnect(*f, At(2024, 6, 10, 12, 0, 0));
    // The group box appears only on the tick, so the layout has to run before widths are measured;
    // otherwise the old sizes would be compared.
    QApplication::processEvents();
    ASSERT_FALSE(f->gbDisconSim->isHidden());
    QTabBar* bar = f->pctSimReturnOrTransfer->tabBar();
    EXPECT_GE(bar->width(), bar->sizeHint().width()) << "the tabs' captions are cut";
    QTreeWidget* stock = f->frSelectStockAcctAndGrouping->AnElTree;
    EXPECT_LE(stock->header()->length(), stock->viewport()->width()) << "titles run out of the tree";
    f->hide();
}

TEST_F(CellularAllocationTest, TheContractTreeLeavesOutTheOwnContractAndNestsFurtherOnes)
{
    auto f = Open(CellService);
    Disconnect(*f, At(2024, 6, 10, 12, 0, 0));
    f->pctSimReturnOrTransfer->setCurrentIndex(1);
    EXPECT_EQ(f->SimChoice(), 2);
    QTreeWidget* tree = f->eltContractForInternalTransfer;
    // Of the three contracts 900 drops out. The first one left, 901, shares the top row with the
    // grouping's name, and 902 becomes its child.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* top = tree->topLevelItem(0);
    EXPECT_EQ(top->text(0), QStringLiteral("Head office"));
    EXPECT_EQ(top->text(1), QStringLiteral("Second"));
    EXPECT_EQ(top->text(2), QStringLiteral("Gold"));
    ASSERT_EQ(top->childCount(), 1);
    EXPECT_EQ(top->child(0)->text(1), QStringLiteral("Third"));
    // Nothing was clicked in the tree, so the first contract offered is already selected.
    EXPECT_EQ(f->SelectedContractID(), 901);
}

TEST_F(CellularAllocationTest, ATransferNeedsAContractAndAStartNotBeforeTheDisconnection)
{
    auto f = Open(CellService);
    Disconnect(*f, At(2024, 6, 10, 12, 0, 0));
    f->pctSimReturnOrTransfer->setCurrentIndex(1);
    QTreeWidget* tree = f->eltContractForInternalTransfer;
    // The preselected contract has to be cleared first, or the save would not reach this refusal.
    tree->clearSelection();
    EXPECT_EQ(SaveOf(*f), QStringLiteral("You MUST select a reallcoation contract!"));

    tree->setCurrentItem(tree->topLevelItem(0)->child(0));
    // One second before the disconnection is refused, while the very same second, tried next, is
    // accepted.
    Pick(*f->dtpReallocActiveDate, At(2024, 6, 10, 11, 59, 59));
    EXPECT_EQ(SaveOf(*f), QStringLiteral("New allocation must start AFTER old one is disconnected!"));
    Pick(*f->dtpReallocActiveDate, At(2024, 6, 10, 12, 0, 0));
    EXPECT_EQ(SaveOf(*f), QStringLiteral("no error"));
    auto* allocation = static_cast<TOrvoLineAllocation*>(f->GetContractLease());
    EXPECT_EQ(allocation->GetRealocationContractID(), 902);
    EXPECT_EQ(allocation->GetRealocationDT(), At(2024, 6, 10, 12, 0, 0));
    // A transfer and a return to stock exclude each other; -1 marks the one not chosen.
    EXPECT_EQ(allocation->GetSimReturnToStockEntityID(), -1);
    EXPECT_TRUE(allocation->GetIsModified());

    // Changing one's mind leaves no transfer behind.
    Reconnect(*f);
    // The tab and the picked contract are left as they were, so it is the save of a reconnected
    // line that resets the contract to -1.
    EXPECT_EQ(SaveOf(*f), QStringLiteral("no error"));
    EXPECT_EQ(static_cast<TOrvoLineAllocation*>(f->GetContractLease())->GetRealocationContractID(), -1);
}

TEST_F(CellularAllocationTest, ASimReturnedIntoANewGroupingReachesTheSaveAsANewGrouping)
{
    // These rows make customer 502 the stock account of office 3, with one grouping, 601. They go
    // in before the form opens so that its stock tree can show them.
    Exec("insert into dbo.office (officeID, description, RegionalStockAccountCustID) values (3, 'Harbour', 502)");
    Exec("update dbo.Customer set OfficeID = 3 where CustID in (501, 502)");
    Exec("insert into dbo.customerLinkCustType (custID, custTypeID) values (502, 5)");
    Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (601, 502, 'Shelf')");
    auto f = Open(CellService);
    Disconnect(*f, At(2024, 6, 10, 12, 0, 0));
    ui::TreeControl* tree = f->frSelectStockAcctAndGrouping->AnElTree;
    ASSERT_GE(tree->TopCount(), 1);
    ui::TreeItem* account = tree->TopItem(0);
    tree->setCurrentItem(account);
    // The account row is only a parent: a SIM has to go into one of the groupings below it.
    EXPECT_EQ(SaveOf(*f), QStringLiteral("You MUST select a grouping"));

    tree->setCurrentItem(account->Child(0));
    EXPECT_EQ(SaveOf(*f), QStringLiteral("no error"));
    EXPECT_EQ(static_cast<TOrvoLineAllocation*>(f->GetContractLease())->GetSimReturnToStockEntityID(), 601);

    // The last child under an account is the entry for a new grouping, recognised by its tag; its
    // text becomes the description.
    ui::TreeItem* newEntity = account->Child(account->ChildCount() - 1);
    ASSERT_EQ(newEntity->Tag(), TfrSelectStockAcctAndGrouping::NewEntityTag);
    tree->setCurrentItem(newEntity);
    newEntity->SetText(QStringLiteral("Van stock"));
    EXPECT_EQ(SaveOf(*f), QStringLiteral("no error"));
    auto* allocation = static_cast<TOrvoLineAllocation*>(f->GetContractLease());
    // An ID of 0 asks for a new grouping, unlike 601 for an existing one and -1 for none. The
    // description and the account's customer, 502, travel with it.
    EXPECT_EQ(allocation->GetSimReturnToStockEntityID(), 0);
    EXPECT_EQ(allocation->GetSimReturnToStockEntityDescr(), QStringLiteral("Van stock"));
    EXPECT_EQ(allocation->GetOfficeStockCustID(), 502);
}

TEST_F(CellularAllocationTest, OnServiceFourAnExcludedLineIsOnlyDisconnectedAfterClearingItsExclusion)
{
    // The text joins the status and detail set in Open, "Short term" and "Lost", with a slash.
    const QString question =
        QStringLiteral("Disconnection will clear the current exclusion status/detail Short term/Lost\r\nContinue?");
    struct Case {
        std::set<int> Rights;
        int Detail;
        QString Asked;            // empty: nothing asked
        ui::ModalResult Answer;
        bool StaysDisconnected;
        int DetailAfter;
    };
    const QString refusal = QStringLiteral("You may not disconnect a line with a short or long term exclusion!");
    // Details 14 and -1 disconnect without a message and keep their value. Detail 21 brings the
    // question when either right 302 or 297 is held: No takes the tick back and keeps 21, Yes
    // disconnects and leaves -1. With neither right there is only the refusal, and the line stays
    // connected.
    const Case cases[] = {
        {{}, 14, QString(), ui::ModalResult::mrNone, true, 14},
        {{}, -1, QString(), ui::ModalResult::mrNone, true, -1},
        {{302}, 21, question, ui::ModalResult::mrNo, false, 21},
        {{297}, 21, question, ui::ModalResult::mrYes, true, -1},
        {{}, 21, refusal, ui::ModalResult::mrOk, false, 21},
    };
    for (const Case& c : cases) {
        Held = c.Rights;
        auto f = Open(4, c.Detail);
        EXPECT_FALSE(f->pnlLineAllocationExclusion->isHidden());
        EXPECT_FALSE(f->chkRoamingPermitted->isHidden());
        uitest::ModalResponder modal;
        // The answer is arranged before the tick, because the message is modal and would hold up
        // the test inside Disconnect.
        if (!c.Asked.isEmpty())
            modal.ExpectMessage(c.Asked, c.Answer);
        Disconnect(*f, At(2024, 6, 10, 12, 0, 0));
        EXPECT_EQ(!f->eldtpDisconDateTime->IsNull(), c.StaysDisconnected) << c.Detail;
        EXPECT_EQ(f->frSelectLineAllocationExclusion->GetDetailID(), c.DetailAfter) << c.Detail;
        // The exclusion can be chosen only while the line is connected.
        EXPECT_EQ(f->frSelectLineAllocationExclusion->secaSelect->GetEnabled(), !c.StaysDisconnected);
    }
}

TEST_F(CellularAllocationTest, ASaveStillDisconnectingAnExcludedLineIsRefused)
{
    auto f = Open(4, 21);
    f->eldtpDisconDateTime->SetDateTime(rtl::ToQDateTime(At(2024, 6, 10)));
    // Ticked directly instead of by a click, and with no message expected, the line reaches the
    // save with detail 21 still set, so the save has to refuse by itself.
    f->eldtpDisconDateTime->SetChecked(true);
    EXPECT_EQ(SaveOf(*f), QStringLiteral("A line with a short term or long term exclusion may not be disconnected."));
}

TEST_F(CellularAllocationTest, OtherServicesShowNeitherTheExclusionNorRoaming)
{
    // Detail 21 is the one that stops a disconnection on service 4; here the tick holds and no
    // message is answered.
    auto f = Open(CellService, 21);
    EXPECT_TRUE(f->pnlLineAllocationExclusion->isHidden());
    EXPECT_TRUE(f->chkRoamingPermitted->isHidden());
    Disconnect(*f, At(2024, 6, 10, 12, 0, 0));
    EXPECT_FALSE(f->eldtpDisconDateTime->IsNull());
}

} // namespace

// The technician console of a customer: its technician log (archived entries
// on request) and bandwidth lists, "View Details" writing the entry's page
// into a private temporary file for the viewer, the bandwidth page behind
// its permission, and the frame's registration for the workbench.
#include "customers_fixture.h"
#include "testing/ScopedHook.h"
#include "core/functions/un_functions.h"
#include "core/system/un_Paths.h"
#include "customers/frames/fr_ViewTechnicianManagementConsoleForCust.h"
#include "customers/frames/un_CustWorkbenchFrames.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "tasks_comms/technicians/dm_TechnicianManagementConsole.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace customerstest;

namespace {

// A file that cannot be opened yields a marker text instead of an empty string. The test of the
// deleted entry relies on this: comparing with QString() passes only if the page file exists and
// is empty.
QString ReadFile(const QString& Name)
{
    QFile f(Name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<unreadable>");
}

// Goes through the columns by index and skips the hidden ones, so one comparison checks both which
// columns show and their order.
QStringList VisibleTitles(const ui::DataGrid& Grid)
{
    QStringList titles;
    for (int c = 0; c < Grid.ColumnCount(); ++c)
        if (Grid.ColumnVisible(c))
            titles << Grid.ColumnTitle(c);
    return titles;
}

// Acme (20) has two log entries, one archived, and two bandwidth records;
// Beta (21) has one log entry.
class TechnicianConsoleTest : public CustomerTest {
protected:
    // The root is redirected and the rows are stored before the frame is created. The ids are
    // fixed because the tests compare selected ids and match page texts to single rows.
    void SetUp() override
    {
        CustomerTest::SetUp();
        ASSERT_TRUE(FRoot.isValid());
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());
        // Entry 2 is the only archived one, so customer 20 lists one entry by default and two with
        // the archived included.
        Db().ExecSQL(QStringLiteral("insert into dbo.TechnicianLog (id, custID, LogDate, JobRef, BriefSummary, HistoryLog, Archived) "
                                    "values (1, 20, '2025-03-01 10:00:00', 'J-1', 'Installed switch', '<p>switch</p>', 0), "
                                    "(2, 20, '2024-01-05 08:00:00', 'J-0', 'Old survey', '<p>survey</p>', 1), "
                                    "(3, 21, '2025-02-01 09:00:00', 'J-7', 'Other customer', '<p>other</p>', 0)"));
        // Record 6 is dated a day after record 5, which makes 'Fibre B' the newest record and the
        // one expected to be current after loading.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustBandwidth (id, custID, Network, Date, BandWidth) values "
                                    "(5, 20, 'Fibre A', '2025-03-02 00:00:00', '<p>100 Mb</p>'), "
                                    "(6, 20, 'Fibre B', '2025-03-03 00:00:00', '<p>50 Mb</p>')"));
        Frame.reset(TfrBasic::Create<TfrViewTechnicianManagementConsoleForCust>());
    }
    // Undoes SetUp in reverse: the frame goes while the database and the redirected root are still
    // there, then the root is released, then the base fixture ends.
    void TearDown() override
    {
        Frame.reset();
        FRootToken.Release();
        CustomerTest::TearDown();
    }
    int HistoryRows() { return Frame->Console().qryViewTechnicianManagementConsoleForCust->RecordCount(); }
    int BandwidthRows() { return Frame->Console().qryViewCustBandwidth->RecordCount(); }

    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    QStringList Opened;
    // Takes the place of the shell's open call: the path is recorded and true is returned, so no
    // viewer starts. The lambda writes to Opened, which is declared above and so outlives the
    // hook.
    orvotest::ScopedHook<decltype(TShellOpen::OpenURLHook)> FOpen{TShellOpen::OpenURLHook, [this](const QString& URL) {
                                                                       Opened << URL;
                                                                       return true;
                                                                   }};
    std::unique_ptr<TfrViewTechnicianManagementConsoleForCust> Frame;
};

TEST_F(TechnicianConsoleTest, ACustomersLogListsItsCurrentEntriesAndTheArchivedOnRequest)
{
    Frame->Load(20);
    EXPECT_EQ(HistoryRows(), 1);
    // Entry 1 is customer 20's only entry that is not archived, so it must be the selected one.
    EXPECT_EQ(Frame->Console().GetSelectedHistoryLogID(), 1);
    EXPECT_EQ(VisibleTitles(*Frame->dbgHistoryLog), (QStringList{"Log Date", "JobRef", "Brief Summary"}));
    EXPECT_EQ(BandwidthRows(), 2);
    EXPECT_EQ(VisibleTitles(*Frame->dbgBandwidth), (QStringList{"Network", "Date"}));

    // Ticking the box is enough to refresh the list; no second Load is made before the count is
    // read.
    Frame->chkIncludeArchived->setChecked(true);
    EXPECT_EQ(HistoryRows(), 2);
    Frame->Load(21);
    EXPECT_EQ(HistoryRows(), 1);
    EXPECT_EQ(Frame->Console().GetSelectedHistoryLogID(), 3);
    // No bandwidth row was stored for customer 21. The two records of customer 20 must be gone
    // from the list, and -1 stands for no selected record.
    EXPECT_EQ(BandwidthRows(), 0);
    EXPECT_EQ(Frame->Console().GetSelectedBandwidthID(), -1);
}

TEST_F(TechnicianConsoleTest, AnEmptyLogLeavesViewDetailsDisabledAndClearForgetsTheCustomer)
{
    // Customer 22 has no row in either table, so both lists are empty and both view actions must
    // be off.
    Frame->Load(22);
    EXPECT_EQ(HistoryRows(), 0);
    EXPECT_FALSE(Frame->secaShowHistoryLog->GetEnabled());
    EXPECT_FALSE(Frame->secaShowBandwidth->GetEnabled());
    // The same frame is loaded again, which shows that the disabled state follows the rows and
    // does not stick after an empty customer.
    Frame->Load(20);
    EXPECT_TRUE(Frame->secaShowHistoryLog->GetEnabled());
    EXPECT_EQ(Frame->secaShowHistoryLog->GetSecurityID(), 390);
    EXPECT_EQ(Frame->secaShowBandwidth->GetSecurityID(), 391);
    Frame->Clear();
    EXPECT_EQ(Frame->GetCustID(), -1);
    // Clear closes the query instead of leaving it open without rows; the customer id falls back
    // to -1.
    EXPECT_FALSE(Frame->Console().qryViewTechnicianManagementConsoleForCust->Active());
    EXPECT_FALSE(Frame->secaShowHistoryLog->GetEnabled());
}

TEST_F(TechnicianConsoleTest, ViewDetailsWritesThePageIntoAPrivateFileAndOpensItInTheDefaultViewer)
{
    Frame->Load(20);
    EXPECT_EQ(Frame->cbxViewIn->currentText(), QStringLiteral("Default HTML Viewer"));
    // The handler is called directly with its own action as the argument, so this step does not go
    // through the action's Execute.
    Frame->secaShowHistoryLog->OnExecute(*Frame->secaShowHistoryLog);
    // A fatal check, because the next lines index Opened[0].
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_TRUE(Opened[0].endsWith(QStringLiteral(".htm"))) << Opened[0].toStdString();
    EXPECT_TRUE(Opened[0].contains(QStringLiteral("TheOrvoTMC_temp")));
    EXPECT_EQ(ReadFile(Opened[0]), QStringLiteral("<p>switch</p>"));
    // The mask leaves out the owner's bits; the result is empty only if none of the three named
    // group and other bits is set.
    EXPECT_EQ(QFile::permissions(Opened[0]) & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions{});

    Frame->secaShowBandwidth->OnExecute(*Frame->secaShowBandwidth);
    ASSERT_EQ(Opened.size(), 2);
    EXPECT_NE(Opened[1], Opened[0]) << "each page gets a file of its own";
    EXPECT_EQ(ReadFile(Opened[1]), QStringLiteral("<p>50 Mb</p>")) << "the newest record is current";
}

TEST_F(TechnicianConsoleTest, AnEntryWhoseHTMLIsGoneOpensAnEmptyPage)
{
    Frame->Load(20);
    // The row goes after Load, so the list still has entry 1 selected while its HTML can no longer
    // be found. The page text is therefore read when it is viewed, not along with the list.
    Db().ExecSQL(QStringLiteral("delete from dbo.TechnicianLog where id = 1"));
    Frame->secaShowHistoryLog->OnExecute(*Frame->secaShowHistoryLog);
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_EQ(ReadFile(Opened[0]), QString());
    // No entry has id 0; an unknown id gives an empty text and raises nothing.
    EXPECT_EQ(Frame->Console().GetHistoryLogItemHTML(0), QString());
    EXPECT_FALSE(Frame->Console().qryGetTechnicianManagementConsoleHtmlForCust->Active()) << "closed after reading";
}

TEST_F(TechnicianConsoleTest, TheBrowserWindowShowsThePageWithTheViewsCaption)
{
    QStringList shown;
    // The page is read inside the hook and stored next to its caption, so each call adds exactly
    // two strings to the list.
    orvotest::ScopedHook browser(TfrViewTechnicianManagementConsoleForCust::ShowInBrowserHook,
                                 [&](const QString& Caption, const QString& File) { shown << Caption << ReadFile(File); });
    // Replaces the frame from SetUp, which was created before this hook was in place.
    Frame.reset(TfrBasic::Create<TfrViewTechnicianManagementConsoleForCust>());
    Frame->Load(20);
    ASSERT_EQ(Frame->cbxViewIn->count(), 2);
    EXPECT_EQ(Frame->cbxViewIn->itemText(1), QStringLiteral("Orvo Edge Browser"));
    Frame->cbxViewIn->setCurrentIndex(1);
    Frame->secaShowHistoryLog->OnExecute(*Frame->secaShowHistoryLog);
    // One caption and one page mean the browser hook ran once; the empty Opened below shows that
    // the default viewer was not used as well.
    EXPECT_EQ(shown, (QStringList{"Technician Log - Details", "<p>switch</p>"}));
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(TechnicianConsoleTest, TheBandwidthPageShowsOnlyWithItsPermission)
{
    std::set<int> held;
    // The lambda holds the set by reference, so inserting an id later changes the answer without
    // installing another hook.
    orvotest::ScopedHook perm(fn::ViewPermHooks.HasViewPermission, [&](int ID) { return held.count(ID) > 0; });
    Frame->Intitialize();
    EXPECT_EQ(Frame->pcConsole->currentWidget(), Frame->tsHistoryLog);
    // The permission is asked again at each call: with an empty set the tab is hidden, and once
    // 391 is held the same call brings it back.
    Frame->CheckViewPerm();
    EXPECT_FALSE(Frame->pcConsole->isTabVisible(Frame->pcConsole->indexOf(Frame->tsBandwidth)));
    held.insert(391);
    Frame->CheckViewPerm();
    EXPECT_TRUE(Frame->pcConsole->isTabVisible(Frame->pcConsole->indexOf(Frame->tsBandwidth)));
}

TEST_F(TechnicianConsoleTest, TheFrameIsRegisteredForTheCustomerWorkbenchByClassName)
{
    // Find returns a creator for the class name, and the test checks it before calling it.
    const auto make = TCustWorkbenchFrames::Find(QStringLiteral("TfrViewTechnicianManagementConsoleForCust"));
    ASSERT_TRUE(make);
    std::unique_ptr<TfrCustInfo> frame(make(nullptr));
    // The creator hands back the base type TfrCustInfo; the cast proves that the object behind it
    // is the console frame.
    EXPECT_TRUE(dynamic_cast<TfrViewTechnicianManagementConsoleForCust*>(frame.get()));
}

} // namespace

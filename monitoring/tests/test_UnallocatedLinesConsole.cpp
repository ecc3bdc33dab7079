// The unallocated lines console over a fresh database filled by the calls
// fixture: the levels loaded as rows open (once), the IDs a row passes down,
// red lines past their expiry, the country list, the tariff-type filter, the
// future-status column's right and "Go to Line".
#include "monitoring/un_MonitoringInit.h"
#include "monitoring/unallocatedlines/fm_UnallocatedLinesConsole.h"
#include "monitoring/unallocatedlines/fr_UnallocatedLinesConsole.h"
#include "contracts/lineform/fm_Line.h"
#include "contracts/un_ContractsInit.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "monitoring/tests/CdrConsoleTest.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace unallocatedlinestest {

using TFrame = TfrUnallocatedLinesConsole;

// Drives the unallocated lines tree the way a user would, against four free lines in two offices,
// and compares what the rows show. Setup adds the countries, tariff types, SIMs and expiry dates
// that decide where a line lands in the tree. Tests call Load first, which builds the frame once
// and refreshes it at each call, then open rows with OpenAll and pick one by its text. The frame
// is shared through one member, so a test that needs a fresh start drops it before calling Load
// again.
class UnallocatedLinesConsoleTest : public cdrconsoletest::CdrConsoleTest {
protected:
    void SetUp() override
    {
        // Comes first: the statements below need the database and the Made lines that the base
        // class prepares.
        CdrConsoleTest::SetUp();
        // Lines 1, 2, 4 and 5 are held by nobody now.
        Db().ExecSQL("insert into dbo.Country (countryID, description) values (1, 'South Africa'), (2, 'Namibia'), (3, 'Botswana')");
        Db().ExecSQL("update dbo.Customer set CountryID = 1");
        Db().ExecSQL("insert into dbo.TariffType (tariffTypeID, description) values (1, 'Business'), (2, 'Prepaid')");
        Db().ExecSQL("insert into dbo.LineFutureStatus (ID, description) values (1, 'Reuse')");
        for (int l : {1, 2, 4, 5})
            Db().ExecSQL("insert into dbo.LineTariffType (LineID, TariffTypeID, ActiveDate) values (:p1, :p2, '2020-01-01')",
                         {Made.Lines[std::size_t(l)].LineID, l == 4 ? 2 : 1});
        // Lines 2 and 5 sit on stock accounts through their SIMs.
        for (int l : {2, 5})
            Db().ExecSQL("insert into dbo.Inventory (SerialNo, CurrentCustID, LineID) values (:p1, :p2, :p3)",
                         {QStringLiteral("SIM%1").arg(l), Made.Lines[std::size_t(l - 1)].AfterCustID, Made.Lines[std::size_t(l)].LineID});
        Db().ExecSQL("update dbo.Line set ExpiryDate = '2026-12-15', LineFutureStatusID = 1 where LineID = :p1", {Made.Lines[1].LineID});
        Db().ExecSQL("update dbo.Line set ExpiryDate = '2026-12-16' where LineID = :p1", {Made.Lines[2].LineID});
    }
    void TearDown() override
    {
        // The frame goes before the base class takes down what it works on.
        Frame.reset();
        CdrConsoleTest::TearDown();
    }
    TFrame& Load()
    {
        // Permissions are applied only when the frame is built. A test that changes a right has to
        // reset Frame first, or Load just refreshes the old one.
        if (!Frame) {
            Frame.reset(TfrBasic::Create<TFrame>());
            TSecureAction::GetSecureActionList()->ApplyPermissions();
        }
        Frame->RefreshFrameData();
        return *Frame;
    }
    // Opens every row down to the lines; "text|No Lines" indented by level.
    QStringList OpenAll()
    {
        // Opening a row adds its children to the list, so the size is asked again on each pass and
        // the index is used instead of an iterator. Rows that appear on the way are opened in
        // their turn, down to the lines.
        for (std::size_t i = 0; i < Frame->AnElTree->AllItems().size(); ++i)
            Frame->AnElTree->AllItems()[i]->SetExpanded(true);
        QStringList rows;
        for (ui::TreeItem* r : Frame->AnElTree->AllItems())
            rows << QString(r->Level() * 2, QLatin1Char(' ')) + r->Text() + "|" + r->CellText(TFrame::colNoLines);
        return rows;
    }
    ui::TreeItem* Row(const QString& Text) const
    {
        // The first match in tree order wins, and nullptr means no such row. "Business" stands
        // under both offices, so asking for it gives the one under Office 1.
        for (ui::TreeItem* r : Frame->AnElTree->AllItems())
            if (r->Text() == Text)
                return r;
        return nullptr;
    }
    QString Line(int L) const { return Made.Lines[std::size_t(L)].LineNo; }
    // One arg() fills both places marked %1: 7 gives "Customer 7 (AC7)".
    QString Holder(int CustID) const { return QStringLiteral("Customer %1 (AC%1)").arg(CustID); }

    std::unique_ptr<TFrame> Frame;
};

TEST_F(UnallocatedLinesConsoleTest, RowsOpenLevelByLevelWithExpiredLinesInRed)
{
    TFrame& frame = Load();
    ASSERT_EQ(frame.AnElTree->TopCount(), 1);
    EXPECT_EQ(frame.AnElTree->TopItem(0)->Text(), "Total");
    EXPECT_EQ(frame.AnElTree->TopItem(0)->CellText(TFrame::colNoLines), "4");
    // A group shows the earliest expiry below it: of 2026-12-15 and 2026-12-16 the first.
    EXPECT_EQ(frame.AnElTree->TopItem(0)->CellText(TFrame::colExpiryDate), "2026/12/15");
    const int after0 = Made.Lines[1].AfterCustID, after3 = Made.Lines[4].AfterCustID;
    // Counts add up level by level: Office 1 has 2 Business lines, Office 2 has 1 Business and 1
    // Prepaid, together 4. Office 2 repeats its holder under both tariff types, since the holder
    // is grouped below the tariff.
    EXPECT_EQ(OpenAll(), (QStringList{"Total|4", "  Office 1|2", "    Business|2", "      " + Holder(after0) + "|2",
                                      "        <no service>|2", "          " + Line(1) + "|1", "          " + Line(2) + "|1",
                                      "  Office 2|2", "    Business|1", "      " + Holder(after3) + "|1", "        <no service>|1",
                                      "          " + Line(5) + "|1", "    Prepaid|1", "      " + Holder(after3) + "|1",
                                      "        <no service>|1", "          " + Line(4) + "|1"}));
    ui::TreeItem* expired = Row(Line(1));
    EXPECT_EQ(expired->Color(), QColor(Qt::red));
    EXPECT_EQ(expired->CellText(TFrame::colLineFutureStatus), "Reuse");
    EXPECT_EQ(expired->CellText(TFrame::colLastLoc), Holder(after0));
    EXPECT_FALSE(expired->ForceButtons());
    // Expiring today is not red.
    EXPECT_NE(Row(Line(2))->Color(), QColor(Qt::red));
    EXPECT_EQ(Row(Line(2))->CellText(TFrame::colSimSerialNo), "SIM2");
    // A row loads once: a later change shows only after Refresh.
    Db().ExecSQL("update dbo.Line set DisconDate = '2026-12-01'");
    // By now the update has disconnected every line, so a new query would find nothing. The one
    // child still there after reopening shows that the row kept what it had loaded.
    Row("Office 1")->SetExpanded(false);
    Row("Office 1")->SetExpanded(true);
    EXPECT_EQ(Row("Office 1")->ChildCount(), 1);
    Load();
    // With no lines left even the "Total" row is gone, not shown with a 0.
    EXPECT_EQ(frame.AnElTree->TopCount(), 0);
}

TEST_F(UnallocatedLinesConsoleTest, TheTariffFilterNarrowsTheTopAndARowPassesItsOwnTariffTypeDown)
{
    TFrame& frame = Load();
    OpenAll();
    ui::TreeItem* prepaid = Row("Prepaid");
    ASSERT_NE(prepaid, nullptr);
    // The action works on the focused and selected row, and UpdateActions has to run after that
    // for the enabled state to be current.
    frame.AnElTree->SetItemFocused(prepaid);
    prepaid->SetSelected(true);
    frame.UpdateActions();
    ASSERT_TRUE(frame.secFilterOnThisTariffType->GetEnabled());
    TfrBasic::ExecuteAction(frame.secFilterOnThisTariffType);
    EXPECT_EQ(frame.TariffTypeID(), 2);
    EXPECT_EQ(frame.edtTariffType->text(), "Prepaid");
    EXPECT_EQ(OpenAll(), (QStringList{"Total|1", "  Office 2|1", "    Prepaid|1", "      " + Holder(Made.Lines[4].AfterCustID) + "|1",
                                      "        <no service>|1", "          " + Line(4) + "|1"}));
    // Clearing goes back to -1, the value for no filter, and reloads the tree without a call to
    // Load.
    frame.btnClearTariffType->click();
    EXPECT_EQ(frame.TariffTypeID(), -1);
    EXPECT_EQ(frame.edtTariffType->text(), "");
    EXPECT_EQ(frame.AnElTree->TopItem(0)->CellText(TFrame::colNoLines), "4");
}

TEST_F(UnallocatedLinesConsoleTest, TheCountryListStartsOnTheDefaultCountryOrOnNone)
{
    TFrame& frame = Load();
    // IDs with a 1 or a 2, by name; no default country: no choice, every country.
    EXPECT_EQ(frame.cboCountry->count(), 2);
    // Botswana, ID 3, is not offered, and Namibia precedes South Africa by name although its ID is
    // higher.
    EXPECT_EQ(frame.cboCountry->itemText(0), "Namibia");
    EXPECT_EQ(frame.CountryID(), -1);
    EXPECT_EQ(frame.AnElTree->TopItem(0)->CellText(TFrame::colNoLines), "4");
    // SetUp put the customers in country 1, so choosing Namibia, ID 2, leaves no rows. The change
    // of index alone reloads the tree.
    frame.cboCountry->setCurrentIndex(0);
    EXPECT_EQ(frame.AnElTree->TopCount(), 0);
    // The default country is looked at for a new frame, so the old one is dropped here, and the
    // registry instance is freed once the row is in, before Load builds the next frame.
    Frame.reset();
    Db().ExecSQL("insert into dbo.Defaults (DefaultID, description, Value) values (901, 'DefaultCountryID', '1')");
    TOrvoRegistry::FreeInstance();
    EXPECT_EQ(Load().CountryID(), 1);
    EXPECT_EQ(Frame->AnElTree->TopItem(0)->CellText(TFrame::colNoLines), "4");
}

TEST_F(UnallocatedLinesConsoleTest, TheFutureStatusColumnNeedsItsRight)
{
    EXPECT_TRUE(Load().AnElTree->SectionVisible(TFrame::colLineFutureStatus));
    // Load has to build a new frame, because a refused right takes effect only when permissions
    // are applied.
    Frame.reset();
    Refused.insert(340);
    EXPECT_FALSE(Load().AnElTree->SectionVisible(TFrame::colLineFutureStatus));
}

TEST_F(UnallocatedLinesConsoleTest, GoToLineOpensTheLineFormOnALineRow)
{
    RegisterMonitoringDomainClasses();
    RegisterContractsDomainClasses();
    std::unique_ptr<QWidget> made(TfmMain::CreateRegisteredForm(QStringLiteral("TfmUnallocatedLinesConsole")));
    auto* console = dynamic_cast<TfmUnallocatedLinesConsole*>(made.get());
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->windowTitle(), "Unallocated Lines Console");
    // Lends the console's frame to the fixture, so that Load, OpenAll and Row work on the frame
    // inside the real window. From here the console is deleted by hand at the end of the test.
    Frame.reset(console->frUnallocatedLinesConsole);
    made.release();
    // The window opens empty; rows come with the first refresh.
    EXPECT_EQ(Frame->AnElTree->TopCount(), 0);
    EXPECT_EQ(Frame->secCopy->GetSecurityID(), 264);
    Load();
    OpenAll();
    ui::TreeItem* line = Row(Line(5));
    EXPECT_EQ(Frame->secaEdit->text(), "Go to Line");
    Frame->AnElTree->SetItemFocused(line);
    line->SetSelected(true);
    Frame->UpdateActions();
    ASSERT_TRUE(Frame->secaEdit->GetEnabled());
    {
        // The responder has to be in place before the action runs, because the line form is modal
        // and the call returns only once it is closed.
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmLine>([this](TfmLine& d) {
            // The row carries the ID of its line, not just the number it shows.
            EXPECT_EQ(d.GetID(), Made.Lines[5].LineID);
            d.reject();
        });
        TfrBasic::ExecuteAction(Frame->secaEdit);
    }
    // The 16 rows that OpenAll opened are still there after the form is cancelled.
    EXPECT_EQ(Frame->AnElTree->ItemCount(), 16);
    // Frame lets go before the console is deleted with its frame; otherwise TearDown would delete
    // that frame a second time.
    Frame.release();
    delete console;
}

} // namespace unallocatedlinestest

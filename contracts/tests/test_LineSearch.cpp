// The line search through its widgets on a fresh database: the rules that
// tie the direction, assignment, state and office controls together, the
// properties callers set, the search column, the minimum search length,
// the grid's columns and the future-status column.
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "catalogue/servicepickers/fr_SelectOutService.h"
#include "contracts/linesearch/fm_ViewLines.h"
#include "contracts/un_ContractsInit.h"
#include "parties/companyform/un_CompanyFormSeams.h"
#include "testing/ui/ModalResponder.h"
#include "catalogue/un_CatalogueInit.h"
#include "parties/un_PartiesInit.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Default.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "held_rights.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include "platform/ui/ui_DataGrid.h"
#include <QMap>
#include <gtest/gtest.h>
#include <memory>
#include <set>

namespace linesearchtest {

// Runs a real TfmViewLines over a small database: two offices, an inbound and an outbound service
// group with one service apiece, and two lines on the inbound service. A test opens the window,
// clicks or sets its controls, calls RefreshData where it needs rows, and then reads the controls,
// the data set or the grid. Held lists the rights the session has, and some tests change it while
// a window is open.
class LineSearchTest : public contractstest::HeldRightsTest {
protected:
    void SetUp() override
    {
        HeldRightsTest::SetUp();
        contractstest::RegisterLineWindowClasses();
        // The service pickers read the process-wide registry: fresh for this database.
        TOrvoRegistry::FreeInstance();
        Db().ExecSQL("insert into dbo.office (officeID, description) values (5, 'Cape'), (6, 'Durban')");
        Db().ExecSQL("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Feeds', 1), (2, 'Sales', 0)");
        Db().ExecSQL("insert into dbo.Service (serviceID, Description, GroupID, isActive) values (1, 'Fixed lines', 1, 1), "
                     "(5, 'Fixed sales', 2, 1)");
        Db().ExecSQL("insert into dbo.Line (LineID, ServiceID, LineNo, grouping, ActiveDate) values "
                     "(1, 1, '0215550001', '0215', '2024-01-01'), (2, 1, '0215550002', 'X', '2024-01-01')");
    }
    void TearDown() override
    {
        // Freed before the database goes, so that the next fixture does not meet entries read from
        // this one.
        TOrvoRegistry::FreeInstance();
        HeldRightsTest::TearDown();
    }
    // The caller owns the window. It is shown without a modal loop, so the test goes on while it
    // is open.
    std::unique_ptr<TfmViewLines> Window()
    {
        std::unique_ptr<TfmViewLines> f(TfmBasic::Create<TfmViewLines>());
        f->show();
        return f;
    }
    // Both lines, inbound and outbound, listed by their common prefix.
    std::unique_ptr<TfmViewLines> BothLinesOf0215()
    {
        auto f = Window();
        // Inbound has to come first: the window opens on Outbound, which disables rbBoth, and
        // click() on a disabled button does nothing.
        f->rbInbound->click();
        f->rbBoth->click();
        f->cboSearchText->setEditText("0215");
        f->RefreshData();
        return f;
    }
    // Walks the window's own data set, so it returns the rows of the last RefreshData in their
    // order and leaves the cursor at the end.
    static QStringList Lines(TfmViewLines& F)
    {
        QStringList lines;
        db::DataSet& rows = *F.DataSource();
        for (rows.First(); !rows.Eof(); rows.Next())
            lines << rows.FieldByName("LineNo").AsString();
        return lines;
    }
};

TEST_F(LineSearchTest, FreshlyOpenedOutboundForcesAssignedAndTheOfficeListsAllOffices)
{
    auto f = Window();
    EXPECT_EQ(f->windowTitle(), "View Lines");
    EXPECT_TRUE(f->rbOutbound->isChecked());
    EXPECT_TRUE(f->rbAssigned->isChecked());
    EXPECT_FALSE(f->rbAssigned->isEnabled());
    EXPECT_FALSE(f->rbUnassigned->isEnabled());
    EXPECT_FALSE(f->rbBoth->isEnabled());
    EXPECT_TRUE(f->frSelectOutService->isEnabled());
    EXPECT_FALSE(f->frSelectInService->isEnabled());
    EXPECT_TRUE(f->cboOffice->isEnabled());
    EXPECT_EQ(f->cboOffice->currentText(), "<all>");
    // Counted from the table instead of written as a number, because a fresh database may hold
    // offices beyond the two inserted here. The added 1 is the "<all>" entry.
    EXPECT_EQ(f->cboOffice->count(), 1 + Db().ExecSQLScalar("select count(*) from dbo.office").toInt());
    EXPECT_NE(f->cboOffice->findText("Durban"), -1);
    EXPECT_EQ(f->cboPorted->currentText(), "Any");
    EXPECT_EQ(f->AssignedOption(), TOrvoViewAssignedLinesOption::valoAssigned);
    EXPECT_EQ(f->FilterInService(), -1);
}

TEST_F(LineSearchTest, InboundUnlocksTheAssignmentAndBothResetsTheOffice)
{
    auto f = Window();
    // Picked while still on Outbound, to show that the move to Inbound keeps the office (6) and
    // that the later click on Both drops it to -1.
    f->cboOffice->setCurrentIndex(f->cboOffice->findText("Durban"));
    EXPECT_EQ(f->OfficeID(), 6);
    f->rbInbound->click();
    EXPECT_TRUE(f->rbAssigned->isEnabled());
    EXPECT_TRUE(f->rbBoth->isEnabled());
    EXPECT_TRUE(f->frSelectInService->isEnabled());
    EXPECT_FALSE(f->frSelectOutService->isEnabled());
    EXPECT_EQ(f->FilterOutService(), -1);
    EXPECT_EQ(f->OfficeID(), 6);
    f->rbBoth->click();
    EXPECT_FALSE(f->cboOffice->isEnabled());
    EXPECT_EQ(f->cboOffice->currentText(), "<all>");
    EXPECT_EQ(f->OfficeID(), -1);
    EXPECT_EQ(f->AssignedOption(), TOrvoViewAssignedLinesOption::valoAll);
    // Back to Outbound: Assigned again, office usable.
    f->rbOutbound->click();
    EXPECT_TRUE(f->rbAssigned->isChecked());
    EXPECT_TRUE(f->cboOffice->isEnabled());
}

// The setters run on a window that is already shown, so a property has to move the live controls
// at once and not just the next time the window opens.
TEST_F(LineSearchTest, CallersPropertiesForceTheirChoices)
{
    struct Case {
        const char* Name;
        std::function<void(TfmViewLines&)> Set;
        std::function<void(TfmViewLines&)> Check;
    };
    const std::vector<Case> cases{
        {"only active lines",
         [](TfmViewLines& f) { f.SetAllowNonActive(false); },
         [](TfmViewLines& f) {
             EXPECT_TRUE(f.chkActive->isChecked());
             EXPECT_FALSE(f.chkExpired->isChecked());
             EXPECT_FALSE(f.chkDisconnected->isChecked());
             for (QWidget* w : std::initializer_list<QWidget*>{f.chkActive, f.chkExpired, f.chkDisconnected, f.cboPorted})
                 EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
         }},
        {"only unassigned lines",
         [](TfmViewLines& f) { f.SetAllowAssigned(false); },
         [](TfmViewLines& f) {
             EXPECT_TRUE(f.rbUnassigned->isChecked());
             EXPECT_FALSE(f.rbUnassigned->isEnabled());
             EXPECT_FALSE(f.cboOffice->isEnabled());
         }},
        {"an outbound service of the caller",
         [](TfmViewLines& f) { f.SetFilterOutServiceID(5); },
         [](TfmViewLines& f) {
             // The window opened on Outbound, so the setter itself has moved the direction. A
             // caller that brings outbound service 5 is left to search among the inbound ones.
             EXPECT_TRUE(f.rbInbound->isChecked());
             EXPECT_FALSE(f.rbOutbound->isEnabled());
             EXPECT_TRUE(f.frSelectInService->isEnabled());
         }},
        {"an inbound service of the caller",
         [](TfmViewLines& f) { f.SetInboundServiceID(1); },
         [](TfmViewLines& f) {
             EXPECT_TRUE(f.rbInbound->isChecked());
             EXPECT_EQ(f.GetInboundServiceID(), 1);
             // The caller gave only the service; group 1 follows from the row of service 1.
             EXPECT_EQ(f.GetInboundGroupServiceID(), 1);
             EXPECT_EQ(f.FilterOutService(), -1);
         }},
        {"no change of service",
         [](TfmViewLines& f) { f.SetAllowChangeService(false); },
         [](TfmViewLines& f) {
             EXPECT_FALSE(f.rbInbound->isEnabled());
             EXPECT_FALSE(f.frSelectOutService->isEnabled());
             EXPECT_EQ(f.FilterOutService(), -1);
         }},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since the cases share one test body.
        SCOPED_TRACE(c.Name);
        auto f = Window();
        c.Set(*f);
        c.Check(*f);
    }
}

TEST_F(LineSearchTest, UnlockingTheFilterOptionsLiftsTheCallersLimits)
{
    // Held is filled before ApplyPermissions runs, so that the secure actions are set from a list
    // that already contains the right.
    Held = {157};
    auto f = Window();
    TSecureAction::GetSecureActionList()->ApplyPermissions();
    f->SetAllowAssigned(false);
    f->SetAllowNonActive(false);
    f->actUnlockFilter->trigger();
    EXPECT_TRUE(f->GetAllowAssigned());
    EXPECT_TRUE(f->GetAllowNonActive());
    EXPECT_TRUE(f->chkExpired->isEnabled());
    // The action is a toggle: the second trigger brings back the limits the caller set, and with
    // them the forced choice of Unassigned.
    f->actUnlockFilter->trigger();
    EXPECT_FALSE(f->GetAllowAssigned());
    EXPECT_TRUE(f->rbUnassigned->isChecked());
}

TEST_F(LineSearchTest, TheSearchColumnDecidesWhichParameterTheTextGoesTo)
{
    auto f = Window();
    EXPECT_EQ(f->cboSearchColumns->currentText(), "Line No");
    f->rbInbound->click();
    f->rbBoth->click();
    f->cboSearchText->setEditText("0215");
    f->RefreshData();
    EXPECT_EQ(Lines(*f), QStringList({"0215550001", "0215550002"}));
    f->cboSearchColumns->setCurrentIndex(f->cboSearchColumns->findText("Grouping"));
    EXPECT_EQ(f->LineViewFilterType(), TLineViewFilterType::Grouping);
    f->RefreshData();
    EXPECT_EQ(Lines(*f), QStringList({"0215550001"}));
}

TEST_F(LineSearchTest, ATextShorterThanTheMinimumQueriesNothingAndSaysNothing)
{
    auto f = Window();
    // One character below the minimum, taken from the window so that the test still fits if the
    // minimum changes.
    f->cboSearchText->setEditText(QString(f->GetMinSearchLen() - 1, u'0'));
    // The refusal arrives as EAbort and the data set is still closed afterwards, which shows that
    // no query was opened.
    EXPECT_THROW(f->RefreshData(), rtl::EAbort);
    EXPECT_FALSE(f->DataSource()->Active());
}

TEST_F(LineSearchTest, TheCompanyFormNamesAndPicksItsReminderLineThroughTheLineLibrary)
{
    // Has to precede the calls through TCompanyFormSeams, which reach the contracts code by way of
    // what is registered.
    RegisterContractsForms();
    QString lineNo, service;
    TCompanyFormSeams::LineNoAndService(1, lineNo, service);
    EXPECT_EQ(lineNo, QStringLiteral("0215550001"));
    EXPECT_EQ(service, QStringLiteral("Fixed lines"));
    EXPECT_ANY_THROW(TCompanyFormSeams::LineNoAndService(99, lineNo, service));

    // The answer is prepared before PickReminderLine, because that call does not return until its
    // dialog has closed.
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewLines>([](TfmViewLines& d) {
        EXPECT_TRUE(d.GetAllowAssigned());
        EXPECT_FALSE(d.GetAllowNonActive());
        d.reject();
    });
    int lineID = -1;
    // Rejecting the dialog gives false and leaves lineID at the -1 it came in with.
    EXPECT_FALSE(TCompanyFormSeams::PickReminderLine(lineID, lineNo, service));
    EXPECT_EQ(lineID, -1);
}

TEST_F(LineSearchTest, TheGridShowsItsTitledColumnsInOrderAndHidesTheOtherFields)
{
    auto f = BothLinesOf0215();
    ui::DataGrid& grid = *f->DataView();
    // A QMap sorts by key. With the visual position as key, values() gives the titles from left to
    // right even if the columns were created in another order.
    QMap<int, QString> shown;
    for (int c = 0; c < grid.ColumnCount(); ++c)
        if (grid.ColumnVisible(c))
            shown.insert(grid.ColumnPosition(c), grid.ColumnTitle(c));
    EXPECT_EQ(shown.values(), QStringList({"Service", "Line No", "Grouping", "Trigger No", "Ported/Advertised Number?", "CRDB Port ID",
                                           "Activation Date", "Disconnection Date", "Expiry Date", "Last Modified Date",
                                           "Last Modified By"}));
}

TEST_F(LineSearchTest, ThePortedFlagReadsYesOrNo)
{
    Db().ExecSQL("update dbo.Line set Ported = case LineID when 1 then 1 else 0 end");
    auto f = BothLinesOf0215();
    ui::DataGrid& grid = *f->DataView();
    const int ported = grid.ColumnOfField("ported");
    // Stops the test if the field has no column, since the index below would then be invalid.
    ASSERT_GE(ported, 0);
    QStringList shown;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        shown << grid.model()->index(r, ported).data().toString();
    EXPECT_EQ(Lines(*f), QStringList({"0215550001", "0215550002"}));
    EXPECT_EQ(shown, QStringList({"Yes", "No"}));
}

TEST_F(LineSearchTest, TheFutureStatusColumnNeedsItsViewRight)
{
    const auto hasColumn = [](TfmViewLines& f) {
        for (const TDBGridColumn& c : f.GetGridColumns())
            if (c.Title == "Future Status")
                return true;
        return false;
    };
    auto f = Window();
    EXPECT_FALSE(hasColumn(*f));
    // Granted while the same window is open and without applying permissions again: GetGridColumns
    // looks at the right when it is called.
    Held = {337};
    EXPECT_TRUE(hasColumn(*f));
}

} // namespace linesearchtest

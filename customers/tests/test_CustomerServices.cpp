// "Customer Services", the workbench: its prefix search, the Refresh rule with
// and without filters, the status pop-up, the mass-update caption, the clone,
// the hidden minimum-length key, and other windows driving it by its search;
// the person, company, SVA and group filters, the list's drawing, the saved
// file, the windows of later subsystems opened by class name, the tool bar
// and the context menu.
#include "customers_fixture.h"
#include "staff_fixture.h"
#include "customers/attachments/fm_CustAttachments.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/massupdate/fm_CustMassUpdatesSalesIndicators.h"
#include "customers/merge/fm_CustMerge.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "tasks_comms/taskmanager/fm_TaskManager.h"
#include "core/controls/kvxWriteToFile.h"
#include "parties/custgroups/fr_ViewCustGroups.h"
#include "parties/custgroups/un_CustGroupSeams.h"
#include "parties/pickers/fr_SelectCompanyIncludeSelectAll.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/frames/fr_SelectSVAstatus.h"
#include "tasks_comms/taskfilter/fr_PeopleFilter.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "shell/dialogs/fm_DebugInfo.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ErrorText.h"
#include "testing/ui/ComboTexts.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

using namespace customerstest;

// Stand-ins for the windows of later subsystems, under their class names:
// each counts the customers it was bound to.
class TFakeCustomerWindow : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int CustID READ CustID WRITE SetCustID)
public:
    // The most recently bound customer, or -1 as long as none was bound.
    int CustID() const { return Loaded.isEmpty() ? -1 : Loaded.back(); }
    // Appends instead of replacing, so the list tells a reused window, which holds 10 and then 11,
    // from a new one, which holds a single customer.
    void SetCustID(int Value) { Loaded << Value; }
    QList<int> Loaded;
};
// The windows test finds its windows by the class name in the meta-object, so each subclass needs
// its own Q_OBJECT; without it the name of the base class would be reported.
class TfmLoeAndRoc : public TFakeCustomerWindow {
    Q_OBJECT
};
class TfmCustomerRawCdr : public TFakeCustomerWindow {
    Q_OBJECT
};
class TfmCustReports : public TFakeCustomerWindow {
    Q_OBJECT
};
class TfmCustOrCustGroupReports : public TFakeCustomerWindow {
    Q_OBJECT
};

namespace workbenchtest {

// The expected question word for word, with its line break as CR LF. The clone test hands it to
// the responder for both the Cancel and the OK answer.
const QString CloneQuestion = QStringLiteral(
    "If you select OK, a copy will be made of the selected account,\r\n including the persons under that account and the "
    "billing received by these pesons for this account.");

// Collects the ids in list order by walking the dataset itself, so it moves the current row of the
// window under test.
std::vector<int> Ids(db::DataSet& ds)
{
    std::vector<int> r;
    // A list that has not been opened has no rows to walk and counts as empty.
    if (!ds.Active())
        return r;
    for (ds.First(); !ds.Eof(); ds.Next())
        r.push_back(ds.FieldByName(QStringLiteral("custID")).AsInteger());
    // Puts the cursor back on the first row; otherwise the window would be left past the end, with
    // no current customer for the steps that follow.
    ds.First();
    return r;
}

// The user's customers Acme (ACTIVE, status "Watch"),
// Acme Two (ACTIVE) and Beta Trading (VETTED, office 7).
class CustomerServicesTest : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        // The result of the lookup is used unchecked, so a connection of this name has to exist by
        // now. The base set-up therefore runs first.
        db::Connection::FindByName(QStringLiteral("DRMQ"))
            ->ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = :c"), {UserID});
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (7, 'North')"));
        // The rows are chosen so that filters can tell them apart: 1201 and 1202 share the prefix
        // 12 while BT200 does not, and only Beta Trading has office 7 and status 2.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID, UOwnerID) values "
            "(10, 'Acme', '1201', 1, 1, 1, 77), (11, 'Acme Two', '1202', 1, 1, 1, 77), "
            "(12, 'Beta Trading', 'BT200', 1, 7, 2, 77)"));
        // Links Acme to status 2, the one that the pop-up test gives a message.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustLinkStatus (CustID, StatusCustID) values (10, 2)"));
    }
    void TearDown() override
    {
        // The responder goes first, then the window, and the base class last, so the window is
        // gone before the fixture under it is taken down.
        Modal.reset();
        Workbench.reset();
        CustomerTest::TearDown();
    }
    // Replaces the window of an earlier call, so references to that one end here. The new window
    // is created before the old one is destroyed, and for a moment both exist.
    TfmCustomerServices& Make()
    {
        Workbench.reset(TfmBasic::Create<TfmCustomerServices>());
        return *Workbench;
    }
    // Goes the way a user does: column, text, then the Refresh action. The wildcard rule and the
    // filters are thus part of each search made through it.
    static void Search(TfmCustomerServices& W, int Column, const QString& Text)
    {
        W.cboSearchColumns->setCurrentIndex(Column);
        W.cboSearchText->setEditText(Text);
        W.actRefresh->Execute();
    }
    // Made on first use. Tests that loop over cases reset it after a pass, and the next call then
    // starts with no expectations and no recorded questions.
    uitest::ModalResponder& Responder()
    {
        if (!Modal)
            Modal = std::make_unique<uitest::ModalResponder>();
        return *Modal;
    }
    std::unique_ptr<TfmCustomerServices> Workbench;
    std::unique_ptr<uitest::ModalResponder> Modal;
};

TEST_F(CustomerServicesTest, TheWorkbenchSearchesByPrefixUnlessTheUserPlacedTheWildcard)
{
    TfmCustomerServices& w = Make();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Customer Services"));
    EXPECT_EQ(orvotest::ComboTexts(*w.cboSearchColumns), (QStringList{"A/c Name OR A/c No", "A/c No", "A/c Name"}));
    EXPECT_EQ(w.cboSearchColumns->currentIndex(), 0);
    EXPECT_FALSE(w.HasCurrentRow()) << "the list stays empty until the first Refresh";

    // What is typed, what the list receives from it, and which customers come back, so that a
    // wrong result can be traced to the sending or to the query.
    struct Case {
        int Column;
        const char* Text;
        const char* SentColumn;
        const char* SentText;
        std::vector<int> Listed;
    };
    // "12" has no wildcard and becomes "12%", which finds 1201 and 1202. "%02" already has one and
    // goes unchanged, finding only 1202. "Trad" becomes "Trad%" and finds nothing, because Beta
    // Trading holds it only in the middle.
    const std::vector<Case> cases = {
        {1, "12", "AcctNo", "12%", {10, 11}},
        {1, "%02", "AcctNo", "%02", {11}},
        {1, "12%1", "AcctNo", "12%1", {10}},
        {2, "Acme", "AcctName", "Acme%", {10, 11}},
        {0, "BT", "acctNameNo", "BT%", {12}},
        {0, "Trad", "acctNameNo", "Trad%", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Search(w, c.Column, QString::fromLatin1(c.Text));
        EXPECT_EQ(w.Customers().GetSearchColumn(), QString::fromLatin1(c.SentColumn));
        EXPECT_EQ(w.Customers().GetSearchText(), QString::fromLatin1(c.SentText));
        EXPECT_EQ(Ids(*w.DataSource()), c.Listed);
    }
}

TEST_F(CustomerServicesTest, RefreshCountsWildcardsOnlyWhileAFilterIsSet)
{
    struct Case {
        const char* Name;
        const char* MinLen;      // the setting; nullptr when absent
        bool StatusFilter;
        int DealerOwned;         // 0 Yes, 1 No, 2 Both
        const char* ListFilter;
        const char* Text;
        bool Enabled;
    };
    // Without a filter the wildcards are left out of the count: "%%" counts 0 and "%1" counts 1.
    // With a filter the whole text counts, so "%%" is 2, enough by default but short of a minimum
    // of 3. "1%20" has three real characters and meets that minimum without a filter.
    const std::vector<Case> cases = {
        {"no filter, wildcards only", nullptr, false, 2, "", "%%", false},
        {"no filter, one real character", nullptr, false, 2, "", "%1", true},
        {"no filter, minimum 0", "0", false, 2, "", "%%", true},
        {"status filter", nullptr, true, 2, "", "%%", true},
        {"dealer owned Yes", nullptr, false, 0, "", "%_", true},
        {"list filter text while hidden", nullptr, false, 2, "x", "%%", true},
        {"filter set, text still too short", "3", true, 2, "", "%%", false},
        {"minimum 3 met without wildcards", "3", false, 2, "", "1%20", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from empty settings and puts its own in before the window is made, so
        // the minimum of one case cannot leak into the next.
        Settings.clear();
        if (c.MinLen)
            Settings.insert(QStringLiteral("MinSearchLen_Customer"), QString::fromLatin1(c.MinLen));
        TfmCustomerServices& w = Make();
        // Index 0 is "<all>", which is no filter.
        w.cboStatus->setCurrentIndex(c.StatusFilter ? w.cboStatus->findText(QStringLiteral("ACTIVE")) : 0);
        w.cboDealerOwned->setCurrentIndex(c.DealerOwned);
        w.memListFilter->setPlainText(QString::fromLatin1(c.ListFilter));
        w.cboSearchText->setEditText(QString::fromLatin1(c.Text));
        EXPECT_EQ(w.actRefresh->isEnabled(), c.Enabled);
    }
}

TEST_F(CustomerServicesTest, RefreshPassesTheFiltersToTheList)
{
    TfmCustomerServices& w = Make();
    EXPECT_EQ(orvotest::ComboTexts(*w.cboStatus), (QStringList{"<all>", "ACTIVE", "CLOSED", "VETTED"}));
    EXPECT_EQ(orvotest::ComboTexts(*w.cboDealerOwned), (QStringList{"Yes", "No", "Both"}));
    EXPECT_EQ(w.cboDealerOwned->currentText(), QStringLiteral("Both"));
    // -1 stands for "no filter" here and in the values passed to the list.
    EXPECT_EQ(w.SelCustCatStatID(), -1);

    Search(w, 0, QStringLiteral("%"));
    EXPECT_EQ(Ids(*w.DataSource()), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(w.Customers().GetSearchCustCatStatID(), -1);

    w.cboStatus->setCurrentIndex(w.cboStatus->findText(QStringLiteral("VETTED")));
    // The id comes from the status, not from its place in the box: VETTED is the fourth entry, at
    // index 3, but has id 2.
    EXPECT_EQ(w.SelCustCatStatID(), 2);
    w.actRefresh->Execute();
    EXPECT_EQ(Ids(*w.DataSource()), (std::vector<int>{12}));

    // The status goes back to "<all>" first. Beta Trading is the only hit of both filters, so with
    // the status left on, the result would not show that the office filter works.
    w.cboStatus->setCurrentIndex(0);
    w.cboOffice->setCurrentIndex(w.cboOffice->findText(QStringLiteral("North")));
    w.actRefresh->Execute();
    EXPECT_EQ(w.Customers().GetFilterOfficeID(), 7);
    EXPECT_EQ(Ids(*w.DataSource()), (std::vector<int>{12}));

    // The list-filter text goes to the list only while "List Filter" is ticked.
    w.memListFilter->setPlainText(QStringLiteral("anything"));
    w.actRefresh->Execute();
    // The text typed above is not passed on, so the list keeps its "none" values: -1 for the id
    // and an empty string for the text.
    EXPECT_EQ(w.Customers().GetListFilterID(), -1);
    EXPECT_EQ(w.Customers().GetListFilter(), QString());
}

TEST_F(CustomerServicesTest, TheStatusPopUpShowsOncePerChangeOfCustomer)
{
    // Only here: the pop-up's timer would put the box up in any test slow enough.
    Db().ExecSQL(QStringLiteral("update dbo.StatusCust set OrvoPopupMessage = 'Call the debt desk first' where statusCustID = 2"));
    TfmCustomerServices& w = Make();
    Search(w, 1, QStringLiteral("12"));
    ASSERT_EQ(w.CurrentCustID(), 10);
    EXPECT_TRUE(w.StatusPopupTimer()->isActive());
    EXPECT_EQ(w.StatusPopupTimer()->interval(), 100);

    // The box is modal and holds up the call that opens it, so the answer has to be arranged
    // before the pop-up is asked for.
    Responder().ExpectMessage(QStringLiteral("Call the debt desk first"), ui::ModalResult::mrOk);
    // Called directly instead of waiting out the 100 ms, which keeps the test independent of its
    // own speed.
    w.ShowStatusPopup();
    ASSERT_EQ(Responder().Asked().size(), 1u);
    EXPECT_EQ(Responder().Asked()[0].Type, ui::MsgDlgType::mtWarning);

    // Repaints and a second tick on the same customer stay quiet.
    w.dbgView->viewport()->repaint();
    w.ShowStatusPopup();
    // A customer without a message shows nothing.
    w.DataSource()->Next();
    // Acme Two has no linked status. The timer still starts, since the customer changed; that
    // there is nothing to say only shows when the pop-up is asked for.
    ASSERT_EQ(w.CurrentCustID(), 11);
    EXPECT_TRUE(w.StatusPopupTimer()->isActive());
    w.ShowStatusPopup();
    // Still the one question from the first customer, after two further calls.
    EXPECT_EQ(Responder().Asked().size(), 1u);

    // Back to the first customer: a new change, so the message again.
    Responder().ExpectMessage(QStringLiteral("Call the debt desk first"), ui::ModalResult::mrOk);
    w.DataSource()->First();
    w.ShowStatusPopup();
    EXPECT_EQ(Responder().Asked().size(), 2u);
}

TEST_F(CustomerServicesTest, MassUpdateCaptionCarriesTheSelectedCount)
{
    // The rights are held before the window is made, because the grid's multiple selection depends
    // on them.
    THeldRights rights({206});
    TfmCustomerServices& w = Make();
    ASSERT_TRUE(w.dbgView->MultiSelect());
    EXPECT_EQ(w.miMassUpdate->title(), QStringLiteral("Mass Update"));
    EXPECT_FALSE(w.miMassUpdate->isEnabled());

    Search(w, 0, QStringLiteral("%"));
    // A search leaves a current row but no selected one, so there is no count in the caption and
    // the update stays disabled.
    EXPECT_EQ(w.miMassUpdate->title(), QStringLiteral("Mass Update"));
    EXPECT_FALSE(w.secaCustPeopleMassUpdates->isEnabled());

    w.actCustSelectAll->Execute();
    EXPECT_EQ(w.miMassUpdate->title(), QStringLiteral("Mass Update(3)"));
    EXPECT_EQ(w.secaCustMassUpdate->text(), QStringLiteral("Mass Update(3)"));
    EXPECT_TRUE(w.miMassUpdate->isEnabled());
    EXPECT_TRUE(w.secaCustPeopleMassUpdates->isEnabled());
    EXPECT_EQ(w.dbgView->toolTip(), QStringLiteral("Selected count: 3"));
    // The ids follow the order of the list, separated by commas without blanks.
    EXPECT_EQ(w.SelectedCustIDs(), QStringLiteral("10,11,12"));

    // Takes the second row, customer 11, out of the selection. Count and id list must follow a
    // change made in the grid itself, not only one made by the action.
    w.dbgView->SelectRow(1, false);
    EXPECT_EQ(w.miMassUpdate->title(), QStringLiteral("Mass Update(2)"));
    EXPECT_EQ(w.SelectedCustIDs(), QStringLiteral("10,12"));
}

TEST_F(CustomerServicesTest, ASalesIndicatorBatchLeavesTheRowsWhoseIndicatorComesFromTheirOwner)
{
    // Comes before the rights are held, so that making the window does not put the permission set
    // over them.
    InitializePermissionSet();
    THeldRights rights({497});
    // The owner belongs to Beta Trading, an account-owner account: Acme and
    // Acme Two show its indicator; Beta Trading's is its own.
    Db().ExecSQL(QStringLiteral("update dbo.CustType set AcctOwnerFlag = 1 where custTypeID = 6"));
    Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (12, 6)"));
    // Contact 77 is inserted again below under Beta Trading, so an existing row with that id has
    // to go first.
    Db().ExecSQL(QStringLiteral("delete from dbo.CustContact where contactID = 77"));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName) values (77, 12, 'Sam', 'Owner')"));
    TfmCustomerServices& w = Make();
    Search(w, 0, QStringLiteral("%"));
    w.actCustSelectAll->Execute();
    // Arranged before the action runs, because the dialog is modal: the function picks indicator 1
    // and presses Save while the action is still waiting.
    Responder().ExpectDialog<TfmCustMassUpdatesSalesIndicators>([](TfmCustMassUpdatesSalesIndicators& d) {
        d.SetSalesIndicatorId(1);
        uitest::Press(d, "Save");
    });
    w.secMassUpdateSalesIndicators->Execute();
    // All three rows were selected, but only 12 may carry the indicator. Customers 10 and 11 take
    // theirs from their owner's account, so nothing is written to them.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select group_concat(CustID) from dbo.Customer where SalesIndicatorId = 1")).toString(),
              QStringLiteral("12"));
}

// The counterpart of the caption test: with an empty set of rights there is no multiple selection,
// and so no batch to start.
TEST_F(CustomerServicesTest, WithoutTheMassUpdateRightsTheListSelectsOneRow)
{
    THeldRights rights({});
    EXPECT_FALSE(Make().dbgView->MultiSelect());
}

TEST_F(CustomerServicesTest, CloneOnOkPutsTheNewIdWithWildcardInTheSearchBox)
{
    THeldRights rights({367});
    TfmCustomerServices& w = Make();
    Search(w, 1, QStringLiteral("1202"));
    ASSERT_EQ(w.CurrentCustID(), 11);
    ASSERT_TRUE(w.secaCloneCustomer->isEnabled());

    // The count is taken before the question is asked, so that Cancel can be shown to have added
    // no customer.
    const int before = Count(QStringLiteral("select count(*) from dbo.Customer"));
    // Cancel leaves the search alone.
    Responder().ExpectMessage(CloneQuestion, ui::ModalResult::mrCancel);
    w.secaCloneCustomer->Execute();
    // An ordinary search adds its wildcard only to the text sent to the list; the box keeps what
    // was typed. After a clone the box itself carries the "%".
    EXPECT_EQ(w.GetSearchText(), QStringLiteral("1202"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer")), before);

    Responder().ExpectMessage(CloneQuestion, ui::ModalResult::mrOk);
    w.secaCloneCustomer->Execute();
    // The set-up's highest id is 12, so the highest id now belongs to the clone, provided it is
    // above 12.
    const int cloneID = Db().ExecSQLScalar(QStringLiteral("select max(CustID) from dbo.Customer")).toInt();
    ASSERT_GT(cloneID, 12);
    EXPECT_EQ(w.GetSearchText(), QString::number(cloneID) + QStringLiteral("%"));
    // The same text has also reached the list, so the clone was searched for and not just written
    // into the box.
    EXPECT_EQ(w.Customers().GetSearchText(), QString::number(cloneID) + QStringLiteral("%"));
}

TEST_F(CustomerServicesTest, DeleteAsksThenDeletesThroughTheGuardedProcedureAndReloads)
{
    // The first window made installs the permission set: it goes first.
    InitializePermissionSet();
    THeldRights rights({119});
    TfmCustomerServices& w = Make();
    Search(w, 1, QStringLiteral("1202"));
    ASSERT_EQ(w.CurrentCustID(), 11);
    ASSERT_TRUE(w.actDeleteRec->isEnabled());
    // The same question is expected three times: once cancelled, once confirmed but refused by the
    // database, once carried out.
    const QString question = QStringLiteral("Delete the selected customer.\r\nAre you sure?");

    Responder().ExpectMessage(question, ui::ModalResult::mrCancel);
    w.actDeleteRec->Execute();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where CustID = 11")), 1);

    // A customer with a contract is refused with the procedure's reason.
    Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID) values (90, 11)"));
    // The user agrees this time, so the refusal can only come from the procedure. Its text has to
    // leave the action as an error, and the row has to stay.
    Responder().ExpectMessage(question, ui::ModalResult::mrYes);
    EXPECT_EQ(orvotest::ErrorOf([&] { w.actDeleteRec->Execute(); }),
              QStringLiteral("The customer cannot be deleted while it still has contracts."));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where CustID = 11")), 1);

    // Removes the only obstacle, so that the next attempt differs from the refused one in nothing
    // else.
    Db().ExecSQL(QStringLiteral("delete from dbo.Contract"));
    Responder().ExpectMessage(question, ui::ModalResult::mrYes);
    w.actDeleteRec->Execute();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where CustID = 11")), 0);
    // The search was for 1202 alone, so after the reload no row is left and the current id falls
    // back to -1.
    EXPECT_EQ(w.CurrentCustID(), -1) << "the list was reloaded";
}

TEST_F(CustomerServicesTest, AStoredAttachmentRefreshesTheWorkbenchsAttachmentsThroughTheFormsHook)
{
    ASSERT_TRUE(bool(TfmCustAttachments::RefreshAttachments)) << "installed with the customers' classes";
    TfmCustAttachments::RefreshAttachments();   // without a workbench: nothing to do
    TfmCustomerServices& w = Make();
    Search(w, 1, QStringLiteral("1202"));
    ASSERT_EQ(w.CurrentCustID(), 11);
    ASSERT_NE(w.Tabs(), nullptr);
    // Written straight to the table after the customer was found, so the window is not told of the
    // new row except through the hook.
    Db().ExecSQL(QStringLiteral("insert into dbo.Attachments (AttachID, FileName, CustID, Subject) values (30, 'a.pdf', 11, 'Deal')"));
    TfmCustAttachments::RefreshAttachments();
    ASSERT_NE(w.Tabs()->dbgAttachments->GetDataSet(), nullptr);
    EXPECT_EQ(w.Tabs()->dbgAttachments->GetDataSet()->RecordCount(), 1);
}

TEST_F(CustomerServicesTest, TheHiddenKeyDropsTheMinimumLengthOnlyForTestBenchUsers)
{
    // Set before the windows are made, so each starts with a minimum of 3 and a drop to 0 can be
    // put down to the key.
    Settings.insert(QStringLiteral("MinSearchLen_Customer"), QStringLiteral("3"));
    struct Case {
        std::set<int> Held;
        int MinLenAfter;
    };
    // Two passes: with no rights the minimum stays at 3, with the test bench right it falls to 0.
    for (const Case& c : {Case{{}, 3}, Case{{TfmCustomerServices::TestBenchSecurityID}, 0}}) {
        SCOPED_TRACE(c.MinLenAfter);
        THeldRights rights(c.Held);
        TfmCustomerServices& w = Make();
        ASSERT_EQ(w.GetMinSearchLen(), 3);
        // For bench users the key goes on to the window's debug information.
        if (c.MinLenAfter == 0)
            Responder().ExpectDialog<TfmDebugInfo>([](TfmDebugInfo& d) { d.reject(); });
        // The event is built here and given straight to the handler, so the test needs neither
        // focus nor a visible window.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_F12, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        w.FormKeyDown(&key);
        EXPECT_EQ(w.GetMinSearchLen(), c.MinLenAfter);
        // Drops the responder with this pass, so that its expectation and its record do not reach
        // the next one.
        Modal.reset();
    }
}

TEST_F(CustomerServicesTest, StartUpMakesTheWorkbenchThatOtherWindowsDriveByItsSearch)
{
    ASSERT_TRUE(TOrvoStartup::CreateCustomerServices);
    // The workbench is placed in this window's MDI area and lives and dies with it, as the end of
    // the test shows.
    auto main = std::make_unique<TfmMain>();
    TOrvoStartup::CreateCustomerServices(*main);
    TfmCustomerServices* w = TfmCustomerServices::Instance();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(main->MdiArea->subWindowList().size(), 1);
    EXPECT_TRUE(main->MdiArea->subWindowList().front()->isMaximized());

    // The task manager brings a task's customer into view through its seam.
    ASSERT_TRUE(TTaskManagerWindowSeams::GoToCustomer);
    // The seam takes only an account number. The window then chooses the "A/c No" column, searches
    // with the wildcard added and turns to the history tab.
    TTaskManagerWindowSeams::GoToCustomer(QStringLiteral("BT200"));
    EXPECT_EQ(w->SelectedAcctNo(), QStringLiteral("BT200"));
    EXPECT_EQ(w->Customers().GetSearchText(), QStringLiteral("BT200%"));
    EXPECT_EQ(w->cboSearchColumns->currentText(), QStringLiteral("A/c No"));
    EXPECT_EQ(w->Tabs()->ActiveTab(), TCustomerTabs::tabHistory);
    TTaskManagerWindowSeams::GoToCustomer(QStringLiteral("1202"));
    EXPECT_EQ(w->CurrentCustID(), 11);

    // A close request leaves it open.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(TfmCustomerServices::Instance(), w);
    // Destroying the main window is what ends the workbench. The instance pointer must become null
    // then, or callers would be left with a dangling one.
    main.reset();
    EXPECT_EQ(TfmCustomerServices::Instance(), nullptr);
}


// ---- the list's filters, drawing, saved file, actions and menus

// The stand-in windows registered under their class names for a test.
struct TRegisteredWindows {
    // Registers a factory under each class name the workbench looks for. Objects of this type have
    // to exist before the window is made if its actions are to be shown.
    TRegisteredWindows()
    {
        TfmMain::RegisterFormClass(TfmCustomerServices::LoeAndRocClass, [] { return new TfmLoeAndRoc; });
        TfmMain::RegisterFormClass(TfmCustomerServices::RawCdrClass, [] { return new TfmCustomerRawCdr; });
        TfmMain::RegisterFormClass(TfmCustomerServices::BillingReportsClass, [] { return new TfmCustReports; });
        TfmMain::RegisterFormClass(TfmCustomerServices::OtherReportsClass, [] { return new TfmCustOrCustGroupReports; });
    }
    // Takes the names out again, because another test starts by expecting the actions hidden while
    // no such class is registered.
    ~TRegisteredWindows()
    {
        for (const QString& name : {TfmCustomerServices::LoeAndRocClass, TfmCustomerServices::RawCdrClass,
                                    TfmCustomerServices::BillingReportsClass, TfmCustomerServices::OtherReportsClass})
            TfmMain::UnregisterFormClass(name);
    }
};

// Item texts in order, "-" for a separator; a tool bar's as its buttons show them.
QStringList MenuTexts(const QWidget& Menu)
{
    QStringList r;
    // Goes through the actions, not what is on screen, so hidden items are listed as well and the
    // order can be checked without any rights.
    for (QAction* a : Menu.actions())
        r << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return r;
}

QStringList ToolBarTexts(QToolBar& Bar)
{
    QStringList r;
    for (QAction* a : Bar.actions()) {
        // The button's text is read instead of the action's, since the two can differ. "?" marks
        // an action that has no tool button, such as an embedded widget.
        auto* button = qobject_cast<QToolButton*>(Bar.widgetForAction(a));
        r << (a->isSeparator() ? QStringLiteral("-") : button ? button->text() : QStringLiteral("?"));
    }
    return r;
}

// Picks the windows of one type out of the main window's children, in the order it returns them;
// windows of other types are skipped by the cast.
template <class T> QList<T*> WindowsOf(TfmMain& Main)
{
    QList<T*> r;
    for (QWidget* w : Main.ChildWindows())
        if (auto* t = qobject_cast<T*>(w))
            r << t;
    return r;
}

void SelectIn(QComboBox* Box, const QString& Text)
{
    // A missing text ends only this helper, not the calling test, which goes on with the box
    // unchanged. The failure message names the text.
    const int i = Box->findText(Text);
    ASSERT_GE(i, 0) << Text.toStdString();
    Box->setCurrentIndex(i);
}

void ChooseRole(TfmCustomerServices& W, const QString& Role)
{
    QComboBox* roles = W.frPeopleFilter->cboPersonFilter;
    SelectIn(roles, Role);
    // Qt sends this signal only for a choice made by the user, not for an index set in code, so
    // the test has to send it for the filter to notice the new role.
    emit roles->activated(roles->currentIndex());
}

TEST_F(CustomerServicesTest, PersonCompanySvaAndGroupFiltersCountForRefreshAndNarrowTheList)
{
    StaffLists staff;
    const int rita = People().AddPerson({.LastName = "Roe", .FirstName = "Rita", .Login = "rroe"});
    // "Old Co" is disabled, which lets the end of the test check that the company box leaves such
    // companies out.
    Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, enabled) values (2, 'Beta Co', 1), (3, 'Old Co', 0)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.SVAStatus (id, Description) values (1, 'Checked')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustGroup (ID, Description, CompanyID, OfficeID, ParentGroupID) values "
                                "(5, 'Key accounts', 1, null, null)"));
    // Here and in the updates below each filter gets exactly one customer it can find: 11 through
    // the group and the servicer, 12 through the BRM and the company, 10 through the SVA status.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustCustGroup (CustGroupID, CustID) values (5, 11)"));
    Db().ExecSQL(QStringLiteral("update dbo.Customer set UServiceID = 21 where CustID = 11"));
    Db().ExecSQL(QStringLiteral("update dbo.Customer set BRMcontactID = :r, CompanyID = 2 where CustID = 12"), {rita});
    Db().ExecSQL(QStringLiteral("update dbo.Customer set SVAStatusID = 1 where CustID = 10"));

    struct Case {
        const char* Name;
        // A step that makes one filter choice in a fresh window. An assertion failing inside it
        // ends only the step, and the checks after it still run.
        std::function<void(TfmCustomerServices&)> Apply;
        std::vector<int> Sent;   // person, role, company, SVA status, group
        std::vector<int> Listed;
    };
    const std::vector<Case> cases = {
        {"CSM from its people list",
         [](TfmCustomerServices& w) {
             // The role comes first: it decides which people the second box refers to, and both
             // values are sent, here person 21 with role 1.
             ChooseRole(w, QStringLiteral("CSM (Servicer)"));
             SelectIn(w.frPeopleFilter->cboPeople, QStringLiteral("Service, Sue"));
         },
         {21, 1, -1, -1, -1},
         {11}},
        {"BRM through the user picker",
         [this](TfmCustomerServices& w) {
             ChooseRole(w, QStringLiteral("BRM"));
             ASSERT_TRUE(w.frPeopleFilter->sbSelectOwner->isEnabled());
             // The picker is modal, so the choice of user is arranged before the click that opens
             // it.
             ExpectUserPicked(Responder(), QStringLiteral("rroe"));
             w.frPeopleFilter->sbSelectOwner->click();
         },
         {rita, 4, -1, -1, -1},
         {12}},
        {"active company", [](TfmCustomerServices& w) { SelectIn(w.frSelectCompany->FComboBox, QStringLiteral("Beta Co")); },
         {-1, -1, 2, -1, -1},
         {12}},
        {"SVA status", [](TfmCustomerServices& w) { SelectIn(w.frSelectSVAstatus->FComboBox, QStringLiteral("Checked")); },
         {-1, -1, -1, 1, -1},
         {10}},
        {"customer group",
         [](TfmCustomerServices& w) {
             // The tree is filled only when the panel is shown, so this has to come before the
             // tree is looked at.
             w.secaViewCustGroups->trigger();
             ASSERT_TRUE(w.frViewCustGroups->isVisibleTo(&w));
             ui::TreeItem* root = w.frViewCustGroups->AnElTree->TopItem(0);
             ASSERT_NE(root, nullptr) << "showing the panel loads the empty tree";
             root->SetExpanded(true);
             ASSERT_EQ(root->childCount(), 1);
             root->child(0)->setSelected(true);
         },
         {-1, -1, -1, -1, 5},
         {11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TfmCustomerServices& w = Make();
        w.cboSearchText->setEditText(QStringLiteral("%"));
        EXPECT_FALSE(w.actRefresh->isEnabled()) << "wildcards alone do not count without a filter";
        // The text stays "%" throughout, so it is the filter alone that turns Refresh from
        // disabled to enabled.
        c.Apply(w);
        EXPECT_TRUE(w.actRefresh->isEnabled());
        w.actRefresh->Execute();
        const TOrvoCustomers& f = w.Customers();
        // All five values are compared, so a filter that set one of the others by mistake would
        // show up as something other than -1.
        EXPECT_EQ((std::vector<int>{f.GetFilterUserID(), f.GetFilterUserColID(), f.GetFilterCompanyID(), f.GetFilterSVAstatusID(),
                                    f.GetCustGroupFilterID()}),
                  c.Sent);
        EXPECT_EQ(Ids(*w.DataSource()), c.Listed);
        Modal.reset();
    }

    TfmCustomerServices& w = Make();
    EXPECT_FALSE(orvotest::ComboTexts(*w.frSelectCompany->FComboBox).contains(QStringLiteral("Old Co")));
    EXPECT_EQ(w.frSelectSVAstatus->lblCaption->text(), QStringLiteral("SVA Status:"));
    // A group chosen in a hidden panel does not filter; the office goes to the panel.
    w.secaViewCustGroups->trigger();
    ui::TreeItem* root = w.frViewCustGroups->AnElTree->TopItem(0);
    root->SetExpanded(true);
    root->child(0)->setSelected(true);
    // The second trigger hides the panel again while its group is still selected.
    w.secaViewCustGroups->trigger();
    w.cboSearchText->setEditText(QStringLiteral("%"));
    EXPECT_FALSE(w.actRefresh->isEnabled());
    SelectIn(w.cboOffice, QStringLiteral("North"));
    EXPECT_EQ(w.frViewCustGroups->GetOfficeID(), 7);

    // A saved group reloads a loaded tree, and leaves an empty one alone.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustGroup (ID, Description, CompanyID, OfficeID, ParentGroupID) values "
                                "(6, 'North accounts', 1, 7, null)"));
    ASSERT_TRUE(TCustGroupSeams::NotifyCustGroupChanged);
    TCustGroupSeams::NotifyCustGroupChanged();
    // The root is looked up again because the reload may have replaced the items, and the earlier
    // pointer must not be relied on.
    root = w.frViewCustGroups->AnElTree->TopItem(0);
    ASSERT_NE(root, nullptr);
    root->SetExpanded(true);
    // There are two groups by now, but office 7 was chosen above, and the tree shows a single one
    // for it.
    EXPECT_EQ(root->childCount(), 1);
    w.frViewCustGroups->AnElTree->Clear();
    TCustGroupSeams::NotifyCustGroupChanged();
    EXPECT_TRUE(w.frViewCustGroups->IsEmpty());
}

TEST_F(CustomerServicesTest, RowsAreDrawnInTheirStatusColourAndTheSwatchFramedByItsRule)
{
    struct RowCase {
        QVariant Value;
        QColor Expected;
    };
    // Numeric colours hold blue in the high byte and red in the low one: "$00FF0000" is pure blue,
    // and 32768, which is hex 8000, is green at 128. Text that is no colour and null both fall
    // back to black.
    for (const RowCase& c : {RowCase{QStringLiteral("clRed"), QColor(255, 0, 0)}, RowCase{QStringLiteral("$00FF0000"), QColor(0, 0, 255)},
                             RowCase{QStringLiteral("32768"), QColor(0, 128, 0)}, RowCase{QStringLiteral("pink-ish"), QColor(Qt::black)},
                             RowCase{QVariant(), QColor(Qt::black)}}) {
        SCOPED_TRACE(c.Value.toString().toStdString());
        EXPECT_EQ(TfmCustomerServices::RowColour(c.Value), c.Expected);
    }
    struct FrameCase {
        QVariant Colour;
        bool Selected;
        QColor Expected;
    };
    // No colour means no frame. The red and green at hex C1, which is 193, get a black one. The
    // blue at hex C0 is framed in its own colour, 0, 0, 192, until the row is selected, and in
    // white after that.
    for (const FrameCase& c : {FrameCase{QVariant(), false, QColor()}, FrameCase{0x0000C1, false, QColor(Qt::black)},
                               FrameCase{0x00C100, true, QColor(Qt::black)}, FrameCase{0xC00000, false, QColor(0, 0, 192)},
                               FrameCase{0xC00000, true, QColor(Qt::white)}}) {
        SCOPED_TRACE(c.Colour.toString().toStdString() + (c.Selected ? " selected" : ""));
        EXPECT_EQ(TfmCustomerServices::SwatchFrameColour(c.Colour, c.Selected), c.Expected);
    }

    // Acme is ACTIVE (red) with the indicator "Hot" (red); Beta Trading's status has no colour.
    Db().ExecSQL(QStringLiteral("update dbo.CustCategoryStatus set colour = 'clRed' where custCategoryStatusID = 1"));
    Db().ExecSQL(QStringLiteral("update dbo.Customer set SalesIndicatorId = 1 where CustID = 10"));
    TfmCustomerServices& w = Make();
    Search(w, 0, QStringLiteral("%"));
    ASSERT_EQ(Ids(*w.DataSource()), (std::vector<int>{10, 11, 12}));
    // Columns are found by field name, so the test holds if their order changes.
    const int name = w.dbgView->ColumnOfField(QStringLiteral("AcctName"));
    const int sales = w.dbgView->ColumnOfField(QStringLiteral("SalesIndicatorDescription"));
    const QColor red(255, 0, 0);
    EXPECT_EQ(w.CellLook(0, name, false).Text, red);
    EXPECT_FALSE(w.CellLook(0, name, false).Background.isValid());
    // Selection swaps the roles: the status colour moves from the text to the background, and the
    // text turns white.
    EXPECT_EQ(w.CellLook(0, name, true).Text, QColor(Qt::white));
    EXPECT_EQ(w.CellLook(0, name, true).Background, red);
    EXPECT_EQ(w.CellLook(2, name, false).Text, QColor(Qt::black));
    const TfmCustomerServices::TCellLook hot = w.CellLook(0, sales, false);
    EXPECT_TRUE(hot.Swatch);
    EXPECT_EQ(hot.SwatchFill, red);
    EXPECT_EQ(hot.SwatchFrame, QColor(Qt::black));
    const TfmCustomerServices::TCellLook none = w.CellLook(1, sales, false);
    // Acme Two has no indicator. An invalid colour tells the drawing code to leave out both fill
    // and frame.
    EXPECT_FALSE(none.SwatchFill.isValid());
    EXPECT_FALSE(none.SwatchFrame.isValid());

    // On screen: the swatch's middle is the indicator's colour.
    w.resize(1400, 900);
    w.show();
    QCoreApplication::processEvents();
    const QRect cell = w.dbgView->visualRect(w.dbgView->model()->index(0, sales));
    ASSERT_FALSE(cell.isEmpty());
    const QImage image = w.dbgView->viewport()->grab().toImage();
    // The swatch is sampled half a cell height in from the left edge and halfway down. In a cell
    // 20 pixels high, that is 10 pixels in.
    EXPECT_EQ(QColor(image.pixel(cell.left() + cell.height() / 2, cell.center().y())), red);
}

TEST_F(CustomerServicesTest, TheSavedFileCarriesTheDebtCollectorThatTheListDoesNotShow)
{
    THeldRights rights({217});
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, LastName, FirstName) values (23, 1, 'Debt', 'Dan')"));
    // Only Acme gets a debt collector, and the search below lists only Acme, so the file must hold
    // a header and one row.
    Db().ExecSQL(QStringLiteral("update dbo.Customer set UDebtCollectorID = 23 where CustID = 10"));
    TfmCustomerServices& w = Make();
    Search(w, 1, QStringLiteral("1201"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Results.txt"));
    w.WriteToFile->SetFileName(path);
    w.WriteToFile->SetOptions({TWriteToFileOption::optUseQuotes, TWriteToFileOption::optWriteResultsToFile,
                               TWriteToFileOption::optWriteHeaders});
    w.actSaveResults->Execute();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The last line ends in a break too, so empty parts are dropped; otherwise the two lines would
    // count as three.
    const QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Quoted fields: split between the quotes (a name holds a comma).
    const auto fields = [](const QString& Line) { return Line.mid(1, Line.size() - 2).split(QStringLiteral("\",\"")); };
    // The position found in the header is used for the data row, so the test does not depend on
    // the order of the columns.
    const qsizetype at = fields(lines[0]).indexOf(QStringLiteral("Debt Collector"));
    ASSERT_GE(at, 0) << lines[0].toStdString();
    EXPECT_EQ(fields(lines[1]).value(at), QStringLiteral("Debt, Dan")) << lines[1].toStdString();
    EXPECT_FALSE(fields(lines[0]).contains(QStringLiteral("custID"))) << "fields the list only carries are not written";

    const int column = w.dbgView->ColumnOfField(QStringLiteral("U_DebtCollector"));
    EXPECT_FALSE(w.dbgView->ColumnVisible(column));
    // The heading written to the file is set apart from the grid's own title, so the name checked
    // above cannot have come from the grid.
    EXPECT_NE(w.dbgView->ColumnTitle(column), QStringLiteral("Debt Collector"));
}

TEST_F(CustomerServicesTest, TheOperationsPersonColumnNeedsTheStockVerificationAuditRight)
{
    // The same search with and without the right: only the person column may change, while the
    // status column next to the check stays visible both times.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held);
        THeldRights rights(held ? std::set<int>{TfmCustomerServices::OperationsPersonSecurityID} : std::set<int>{});
        TfmCustomerServices& w = Make();
        Search(w, 0, QStringLiteral("%"));
        EXPECT_EQ(w.dbgView->ColumnVisible(w.dbgView->ColumnOfField(QStringLiteral("U_TechName"))), held);
        EXPECT_TRUE(w.dbgView->ColumnVisible(w.dbgView->ColumnOfField(QStringLiteral("SVAStatus"))));
    }
}

TEST_F(CustomerServicesTest, WindowsOfLaterSubsystemsShowOnceTheirClassRegistersAndTakeTheCustomer)
{
    THeldRights rights({428, 233, 431, 433});
    auto main = std::make_unique<TfmMain>();
    using Action = TSecureAction* TfmCustomerServices::*;
    // Pointers to members instead of actions, so that one list serves both windows made in this
    // test.
    const std::vector<Action> actions = {&TfmCustomerServices::secaRemainderOfContractInvoicing,
                                         &TfmCustomerServices::actViewCustomerRawCdr, &TfmCustomerServices::secaCustReportNew,
                                         &TfmCustomerServices::secaCustReport};
    {
        // The first window is made while none of the four classes is registered. Its actions are
        // hidden, and executing them all the same must open nothing.
        TfmCustomerServices& w = Make();
        Search(w, 1, QStringLiteral("12"));
        for (Action a : actions) {
            EXPECT_FALSE((w.*a)->isVisible()) << (w.*a)->text().toStdString();
            (w.*a)->Execute();
        }
        EXPECT_TRUE(main->ChildWindows().isEmpty());
    }

    TRegisteredWindows registered;
    // A new window after the registration, so that its actions can be checked with the classes
    // known from the start.
    TfmCustomerServices& w = Make();
    EXPECT_FALSE(w.secaCustReport->isEnabled()) << "no customer yet";
    Search(w, 1, QStringLiteral("12"));
    for (Action a : actions)
        EXPECT_TRUE((w.*a)->isVisible()) << (w.*a)->text().toStdString();
    // Twice, for customers 10 and 11: the invoicing window and the other
    // reports are reused, the raw CDR and billing reports windows are new each time.
    for (int custID : {10, 11}) {
        // Moves the current row without a new search, so each action has to take the customer from
        // the list at the moment it runs.
        w.DataSource()->Locate(QStringLiteral("custID"), custID);
        for (Action a : actions)
            (w.*a)->Execute();
    }
    const auto windows = [&main](const QString& ClassName) {
        // Compares class names because that is how the workbench knows these windows. The cast
        // holds because each name asked for below belongs to a class derived from the common base.
        QList<TFakeCustomerWindow*> r;
        for (QWidget* w : main->ChildWindows())
            if (QString::fromLatin1(w->metaObject()->className()) == ClassName)
                r << static_cast<TFakeCustomerWindow*>(w);
        return r;
    };
    for (const QString& reused : {TfmCustomerServices::LoeAndRocClass, TfmCustomerServices::OtherReportsClass}) {
        SCOPED_TRACE(reused.toStdString());
        ASSERT_EQ(windows(reused).size(), 1);
        // One window that was bound twice, first to 10 and then to 11.
        EXPECT_EQ(windows(reused)[0]->Loaded, (QList<int>{10, 11}));
    }
    for (const QString& fresh : {TfmCustomerServices::RawCdrClass, TfmCustomerServices::BillingReportsClass}) {
        SCOPED_TRACE(fresh.toStdString());
        const QList<TFakeCustomerWindow*> made = windows(fresh);
        ASSERT_EQ(made.size(), 2);
        // Joined in the order the windows were made, the two lists must give 10 and then 11, with
        // no customer bound twice.
        EXPECT_EQ(made[0]->Loaded + made[1]->Loaded, (QList<int>{10, 11}));
    }
}

TEST_F(CustomerServicesTest, OtherReportsIsCalledReportWhenBillingReportsIsNotAllowed)
{
    // Registered for the whole test, so that what is shown or hidden below depends on the rights
    // alone.
    TRegisteredWindows registered;
    struct Case {
        std::set<int> Held;
        const char* Caption;
        bool BillingShown;
        bool OtherShown;
    };
    // The caption follows the right to the billing reports, not the action's own: with 431 alone
    // the action reads "Other Reports" although it is hidden.
    for (const Case& c : {Case{{433}, "Re&port", false, true}, Case{{431, 433}, "Other Reports", true, true},
                          Case{{431}, "Other Reports", true, false}}) {
        SCOPED_TRACE(c.Caption);
        THeldRights rights(c.Held);
        TfmCustomerServices& w = Make();
        EXPECT_EQ(w.secaCustReport->text(), QString::fromLatin1(c.Caption));
        EXPECT_EQ(w.secaCustReportNew->isVisible(), c.BillingShown);
        EXPECT_EQ(w.secaCustReport->isVisible(), c.OtherShown);
        auto* billing = qobject_cast<QToolButton*>(w.tbMain->widgetForAction(w.secaCustReportNew));
        ASSERT_NE(billing, nullptr);
        EXPECT_EQ(billing->text(), QStringLiteral("Billing Reports"));
    }
}

TEST_F(CustomerServicesTest, TheFiltersFlowOverLinesSoThatAllShowInANarrowWindowAndTakeOneInAWideOne)
{
    TfmCustomerServices& w = Make();
    w.show();
    QWidget* filters = w.findChild<QWidget*>(QStringLiteral("pnlFilters"));
    ASSERT_NE(filters, nullptr);
    const QList<QWidget*> items{w.cboStatus, w.cboOffice, w.cboStrategy, w.cboCategory, w.cboCustType, w.cboDealerOwned,
                                static_cast<QWidget*>(w.chkNewestFirst)};
    // Counts lines by collecting the distinct top positions of the filters, and checks on the way
    // that none is cut off.
    const auto lines = [&] {
        QSet<int> tops;
        for (QWidget* item : items) {
            // Each position is converted to the panel's coordinates, because a filter may sit
            // inside a holder of its own.
            const QRect at(item->mapTo(filters, QPoint(0, 0)), item->size());
            EXPECT_TRUE(item->isVisible() && filters->rect().contains(at)) << item->objectName().toStdString() << " is cut off";
            // A filter in a holder counts by the holder's top, so that its offset within the
            // holder is not taken for another line.
            tops.insert(item->parentWidget() == filters ? at.top() : item->parentWidget()->geometry().top());
        }
        return tops.size();
    };
    w.resize(2600, 900);
    // The new size reaches the layout only when pending events are handled, so this has to come
    // before measuring.
    QCoreApplication::processEvents();
    EXPECT_EQ(lines(), 1);
    w.resize(900, 900);
    QCoreApplication::processEvents();
    EXPECT_GT(lines(), 2);
    EXPECT_LE(w.width(), 900) << "the filters do not hold the window wider";
}

TEST_F(CustomerServicesTest, ToolBarAndContextMenuHoldTheirItemsInOrderWithoutHotKeyMarkers)
{
    // The feedback action is hidden without an address, so one is stored before the window is
    // made.
    Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values ('OrvoFeedbackEmailURL', 'mailto:help@orvo.test')"));
    TfmCustomerServices& w = Make();
    EXPECT_EQ(ToolBarTexts(*w.tbMain), (QStringList{"Edit", "Add", "Billing Reports", "Other Reports", "Refresh", "Find", "Tasks",
                                                    "Queries / Feedback", "-", "View.."}));
    EXPECT_EQ(w.tbView->menu(), w.pmView);
    EXPECT_EQ(MenuTexts(*w.pmView), (QStringList{"View Cust Groups", "List Filter"}));
    EXPECT_TRUE(w.secaViewCustGroups->isCheckable());
    EXPECT_TRUE(w.secaViewListFilter->isCheckable());
    EXPECT_EQ(MenuTexts(*w.PopupMenu),
              (QStringList{"Edit", "Add", "Delete", "Columns", "-", "Clone Account", "Merge", "ROC / LOE Invoicing", "-",
                           "View 'raw' cdr", "-", "Refresh", "-", "Mass Update", "Select All", "-", "Save information to text file..."}));
    EXPECT_EQ(MenuTexts(*w.miMassUpdate), (QStringList{"Associated Users / People", "Sales Indicators"}));
    // Searches every action below the window, so a marker left in one outside these menus is found
    // as well.
    for (const QAction* a : w.findChildren<QAction*>())
        EXPECT_FALSE(a->text().contains(QLatin1Char('&'))) << a->text().toStdString();
}

TEST_F(CustomerServicesTest, QueriesAndFeedbackMailsTheSettingsAddressAndIsHiddenWithoutOne)
{
    for (const char* url : {"", "mailto:help@orvo.test"}) {
        SCOPED_TRACE(url);
        // The old value is deleted first, so that each pass leaves a single row for this setting,
        // with either an empty or a real address.
        Db().ExecSQL(QStringLiteral("delete from dbo.Defaults where description = 'OrvoFeedbackEmailURL'"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values ('OrvoFeedbackEmailURL', :v)"),
                     {QString::fromLatin1(url)});
        QStringList opened;
        // Catches the address instead of passing it to the system, so no mail program starts, and
        // reports success to the caller.
        orvotest::ScopedHook open(TShellOpen::OpenURLHook, [&opened](const QString& URL) {
            opened << URL;
            return true;
        });
        TfmCustomerServices& w = Make();
        EXPECT_EQ(w.secEmailSupport->isVisible(), *url != 0);
        EXPECT_EQ(w.secEmailSupport->toolTip(), QStringLiteral("Send email to The Orvo Support"));
        if (*url) {
            w.secEmailSupport->Execute();
            EXPECT_EQ(opened, QStringList{QString::fromLatin1(url)});
        }
    }
}

TEST_F(CustomerServicesTest, MergeOpensOneWindowForTheCurrentCustomerAndBringsAnOpenOneForward)
{
    THeldRights rights({120});
    auto main = std::make_unique<TfmMain>();
    TfmCustomerServices& w = Make();
    Search(w, 1, QStringLiteral("12"));
    ASSERT_EQ(w.CurrentCustID(), 10);
    w.actCustMerge->Execute();
    // Moves on to customer 11 before merging again. The open window must come back unchanged,
    // still for customer 10, instead of a second one being made or the first being switched over.
    w.DataSource()->Next();
    w.actCustMerge->Execute();
    const QList<TfmCustMerge*> merges = WindowsOf<TfmCustMerge>(*main);
    ASSERT_EQ(merges.size(), 1);
    EXPECT_EQ(merges[0]->GetCustomerID(), 10);
}

} // namespace workbenchtest

#include "test_CustomerServices.moc"

// The workbench's customer tabs: loaded on the first click, kept while the
// user switches within one customer, reloaded on the icon, red after a change
// of customer; the no-customer loads; the web-accounting address; the item
// actions' rules; the tabs shown by permission and by the frames registered.
#include "customers_fixture.h"
#include "core/functions/un_HelperSeams.h"
#include "customers/attachments/fr_SelectAttachmentType.h"
#include "customers/bases/fm_BasicDBEditCust.h"
#include "customers/frames/un_CustWorkbenchFrames.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/browser/fr_WebBrowser.h"
#include "shell/startup/fm_Main.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "customers/workbench/taskhistory/fr_CustTaskHistory.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMap>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

using namespace customerstest;

namespace {

using TTab = TCustomerTabs::TTab;
using TTabIcon = TCustomerTabs::TTabIcon;
using TItemMode = ICustWorkbenchItems::TItemMode;

// A frame standing in for a tab of another subsystem: a grid over the rows of
// Rows (opened on Load), and what the workbench asked of it.
class TFakeTabFrame : public TfrCustInfo, public ICustWorkbenchItems, public ICustWorkbenchCompany {
public:
    // Data has to be bound to a connection when it is constructed, so DRMQ is looked up in the
    // initialiser list. The grid is attached here once and stays attached; Load and Clear only
    // open and close the query behind it.
    explicit TFakeTabFrame(QWidget* Parent) : TfrCustInfo(Parent), Data(db::Connection::FindByName(QStringLiteral("DRMQ")))
    {
        auto* column = new QVBoxLayout(this);
        Grid = new ui::DataGrid(this);
        column->addWidget(Grid);
        Grid->SetDataSet(&Data);
    }
    // Data, a member, is destroyed before the QWidget base deletes its child Grid. Detaching first
    // keeps the grid from pointing at a query that is already gone.
    ~TFakeTabFrame() override { Grid->SetDataSet(nullptr); }
    using TfrCustInfo::Load;
    // Notes the customer held at that moment, then reopens the query. Closing first lets a changed
    // Rows take effect on a reload. With Rows empty the query stays closed, which is how a test
    // gets a tab that is loaded but has no open list.
    void Load() override
    {
        Loads.push_back(GetCustID());
        Data.Close();
        if (!Rows.isEmpty()) {
            Data.SetSQL(Rows);
            Data.Open();
        }
    }
    void Clear() override
    {
        ++Clears;
        Data.Close();
    }
    // The base must still receive the value, because Load reads it back through GetCustID; the
    // list beside it only keeps the sequence for the tests.
    void SetCustID(int Value) override
    {
        TfrCustInfo::SetCustID(Value);
        CustIDs.push_back(Value);
    }
    void SetCompanyID(int Value) override { CompanyIDs.push_back(Value); }
    void RunItemAction(TItemMode Mode) override { Items.push_back(Mode); }
    // A closed query and an open one without rows both count as having no current item, so the
    // emptiness test runs only once the query is known to be active.
    bool HasCurrentItem() const override { return Data.Active() && !Data.IsEmpty(); }

    ui::DataGrid* Grid = nullptr;
    db::Query Data;
    // SQL text read at each Load, not at construction, so a test can set it after the workbench
    // has built its frames. Changing it does nothing to the grid until the next Load.
    QString Rows;
    // One entry for each Load, holding the customer ID of that moment: {10, 10} means loaded twice
    // for customer 10, and -1 means loaded with no customer.
    std::vector<int> Loads;
    std::vector<int> CustIDs;
    std::vector<int> CompanyIDs;
    std::vector<TItemMode> Items;
    int Clears = 0;
};

// Walks the header by visual position and translates each to its logical column, so the titles
// come out in the order seen on screen, with hidden columns left out.
QStringList VisibleTitles(ui::DataGrid& Grid)
{
    QStringList titles;
    QHeaderView* header = Grid.horizontalHeader();
    for (int v = 0; v < header->count(); ++v) {
        const int column = header->logicalIndex(v);
        if (!Grid.isColumnHidden(column))
            titles << Grid.model()->headerData(column, Qt::Horizontal).toString();
    }
    return titles;
}

// A bill or usage-tracking window standing in for the real ones: records how
// it was opened instead of showing.
struct TOpened {
    // The name the window was registered under. One fake class serves all the names, so this is
    // what tells a payment window from a credit note.
    QString Class;
    TUpdateKind Mode;
    int CustomerID;
    int ID;
};

// ShowModal returns at once with Answer and never starts a modal loop, so an action that opens the
// window runs straight through in a test. Mode, customer and ID are read at that moment; whatever
// the opener sets after ShowModal would go unrecorded.
class TfmFakeItemForm : public TfmBasicDBEditCust {
public:
    TfmBasicDBEditDef GetDefinition() const override { return {DataInterfaceClassOf<TOrvoCustomers>(), IOrvoCustomer::IID}; }
    void SetID(int Value) override { FID = Value; }
    ui::ModalResult ShowModal() override
    {
        Opened->push_back({Class, DataModule()->GetDataMode(), GetCustomerID(), FID});
        return Answer;
    }
    QString Class;
    std::vector<TOpened>* Opened = nullptr;
    // Copied from the fixture's FormAnswer when the window is created; mrCancel unless the test
    // chose otherwise beforehand.
    ui::ModalResult Answer = ui::ModalResult::mrCancel;

private:
    // Stays at -1 until SetID is called, so an add that passes no ID is recorded as -1.
    int FID = -1;
};

// Tabs whose frame is replaced by TFakeTabFrame. History is not among them, so its test works with
// the real TfrCustTaskHistory.
const QStringList FakeFrameNames = {CustTabNames::Bills,         CustTabNames::People,         CustTabNames::BillingRecipients,
                                    CustTabNames::BillingPresentation, CustTabNames::CarrierSearch, CustTabNames::UsageTracking,
                                    CustTabNames::Quotes};
const QStringList FakeFormNames = {CustTabNames::BillAdjustment, CustTabNames::BillInvoice, CustTabNames::BillPayment,
                                   CustTabNames::BillCreditNote, CustTabNames::UsageTrackingForm};

// Customers Acme (10, ACTIVE, number "A&B 1/2"), Acme Two (11) and Beta (12,
// VETTED); attachments of Acme and of Beta.
class CustomerTabsTest : public CustomerTest {
protected:
    // This static function hides the base's one of the same name, and GoogleTest calls only this
    // one, so the base has to be called explicitly.
    static void SetUpTestSuite()
    {
        CustomerTest::SetUpTestSuite();
        RegisterTasksCommsDomainClasses();
    }
    void SetUp() override
    {
        CustomerTest::SetUp();
        // The first window of the process installs the permission hooks; the
        // test's own hooks go over them.
        InitializePermissionSet();
        // SQL Server keeps context info per session, so the user's contact ID is set through the
        // DRMQ connection itself, the one the fake frames query on.
        db::Connection::FindByName(QStringLiteral("DRMQ"))
            ->ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = :c"), {UserID});
        // Two names start with Acme, so a search for it lists 10 and then 11, and Next() on that
        // list is a change of customer. Only Acme has a note, and its account number holds
        // characters that must be encoded in an address. Beta has another status and is reached by
        // searching for "%".
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID, UOwnerID, Note) values "
            "(10, 'Acme', 'A&B 1/2', 1, 1, 1, 77, 'Pays late'), (11, 'Acme Two', 'A&B 2', 1, 1, 1, 77, null), "
            "(12, 'Beta', 'BT200', 1, 1, 2, 77, null)"));
        // Acme has one attachment, Acme Two none and Beta one. The counts therefore show whether a
        // grid was reloaded for the new customer and whether another customer's rows slipped in.
        Db().ExecSQL(QStringLiteral("insert into dbo.Attachments (AttachID, FileName, AttachmentSize, CustID, Subject) values "
                                    "(1, 'a.pdf', 2048, 10, 'Contract'), (2, 'b.pdf', 10, 12, 'Beta only')"));
        for (const QString& name : FakeFrameNames) {
            // The present factory has to be fetched before Register replaces it; TearDown puts it
            // back. The fake factories capture this fixture and must not stay registered once it
            // is gone.
            FKeptFrames.insert(name, TCustWorkbenchFrames::Find(name));
            TCustWorkbenchFrames::Register(name, [this, name](QWidget* Parent) {
                auto* frame = new TFakeTabFrame(Parent);
                // Each newly built workbench overwrites the entry, so Frame() gives the frame of
                // the latest one. The parent widget owns the frame; this pointer dangles once its
                // workbench is destroyed.
                Frames[name] = frame;
                return frame;
            });
        }
        for (const QString& name : FakeFormNames)
            TfmMain::RegisterFormClass(name, [this, name]() -> QWidget* {
                auto* form = TfmBasic::Create<TfmFakeItemForm>();
                form->Class = name;
                form->Opened = &Opened;
                // Read when the window is created, so a test must set FormAnswer before it runs
                // the action that opens the window.
                form->Answer = FormAnswer;
                return form;
            });
    }
    void TearDown() override
    {
        Modal.reset();
        // The workbench owns the fake frames and their queries on DRMQ, so it goes before the
        // factories are restored and before the base's TearDown.
        Workbench.reset();
        for (const QString& name : FakeFormNames)
            TfmMain::UnregisterFormClass(name);
        // Also undoes a registration made inside a test, such as the empty factory that hides the
        // Bills tab.
        for (auto it = FKeptFrames.cbegin(); it != FKeptFrames.cend(); ++it)
            TCustWorkbenchFrames::Register(it.key(), it.value());
        CustomerTest::TearDown();
    }
    // The new workbench is complete before reset destroys the previous one, so for a moment both
    // exist. References from an earlier Make(), and frames belonging to it, are invalid
    // afterwards. The fake frames exist as soon as this returns, before any tab is clicked.
    TfmCustomerServices& Make()
    {
        Workbench.reset(TfmBasic::Create<TfmCustomerServices>());
        Workbench->show();
        // Larger than the test screen: a window opens within its screen.
        Workbench->resize(1400, 900);
        return *Workbench;
    }
    TCustomerTabs& Tabs() { return *Workbench->Tabs(); }
    // Throws std::out_of_range if no workbench has yet built a frame of that name, so call Make()
    // first.
    TFakeTabFrame& Frame(const QString& Name) { return *Frames.at(Name); }
    // Sets the text as if typed and runs the refresh action, so the customer list is reloaded and
    // its first match becomes current: "Acme" leaves customer 10 selected.
    void Search(const QString& Text)
    {
        Workbench->cboSearchColumns->setCurrentIndex(0);
        Workbench->cboSearchText->setEditText(Text);
        Workbench->actRefresh->Execute();
    }
    // A left click on the tab's icon or its caption.
    void Click(TTab Tab, bool OnIcon)
    {
        QTabBar* bar = Workbench->pcCustomer->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, OnIcon ? Tabs().IconPoint(Tab) : Tabs().CaptionPoint(Tab));
    }
    // Time enough passed for the tab-change timer.
    void TimerRanOut() { Tabs().TabChangeTimer()->stop(); }
    uitest::ModalResponder& Responder()
    {
        // Created on first use, so tests that expect no dialog run without a responder; TearDown
        // drops it before the workbench.
        if (!Modal)
            Modal = std::make_unique<uitest::ModalResponder>();
        return *Modal;
    }

    std::unique_ptr<TfmCustomerServices> Workbench;
    std::unique_ptr<uitest::ModalResponder> Modal;
    std::map<QString, TFakeTabFrame*> Frames;
    std::vector<TOpened> Opened;
    ui::ModalResult FormAnswer = ui::ModalResult::mrCancel;
    // Makes the runtime check answer false for the life of the fixture. The tests then judge a
    // browser tab by LastUrl alone, with no browser runtime needed on the machine.
    orvotest::ScopedHook<decltype(TfrWebBrowser::BrowserRuntimeCheck)> FNoBrowser{TfrWebBrowser::BrowserRuntimeCheck,
                                                                                    [] { return false; }};

private:
    QMap<QString, TCustWorkbenchFrames::TFactory> FKeptFrames;
};

TEST_F(CustomerTabsTest, ATabLoadsOnItsFirstClickKeepsItsContentsWhenRevisitedAndReloadsOnItsIcon)
{
    TfmCustomerServices& w = Make();
    Search(QStringLiteral("Acme"));
    ASSERT_EQ(w.CurrentCustID(), 10);
    TFakeTabFrame& bills = Frame(CustTabNames::Bills);
    // Setting the rows loads nothing; they are picked up by the Load that the first click brings
    // about.
    bills.Rows = QStringLiteral("select 1 as ID, 2 as BillTypeID");
    EXPECT_EQ(Tabs().ActiveTab(), TCustomerTabs::tabNote);
    EXPECT_FALSE(Tabs().Loaded(TCustomerTabs::tabBills));

    Click(TCustomerTabs::tabBills, false);
    EXPECT_EQ(Tabs().ActiveTab(), TCustomerTabs::tabBills);
    // Exactly one entry: the click both switches the tab and lands on it, and the two together
    // must not load twice.
    EXPECT_EQ(bills.Loads, (std::vector<int>{10}));
    EXPECT_TRUE(Tabs().Loaded(TCustomerTabs::tabBills));
    EXPECT_EQ(Tabs().Icon(TCustomerTabs::tabBills), TTabIcon::Normal);
    EXPECT_EQ(Tabs().Icon(TCustomerTabs::tabNote), TTabIcon::Blank) << "the tab left behind";

    // Away and back within the same customer: the kept contents.
    Click(TCustomerTabs::tabNote, false);
    EXPECT_EQ(w.Tabs()->memNote->toPlainText(), QStringLiteral("Pays late"));
    Click(TCustomerTabs::tabBills, true);
    EXPECT_EQ(bills.Loads.size(), 1u) << "the click that switched tabs landed on the icon, yet nothing reloads";
    // A click made while the tab-change timer runs still belongs to the switch. Ending the timer
    // makes the next click one on a tab that was already active.
    TimerRanOut();
    Click(TCustomerTabs::tabBills, false);
    EXPECT_EQ(bills.Loads.size(), 1u) << "a click off the icon of a loaded tab";

    TimerRanOut();
    // Same tab and same customer as the click before; only the place differs. On the icon it
    // reloads, so Loads grows from {10} to {10, 10}.
    Click(TCustomerTabs::tabBills, true);
    EXPECT_EQ(bills.Loads, (std::vector<int>{10, 10}));

    // A tab reached by keyboard stays unloaded until clicked.
    Tabs().SetActiveTab(TCustomerTabs::tabProfile);
    EXPECT_FALSE(Tabs().Loaded(TCustomerTabs::tabProfile));
}

TEST_F(CustomerTabsTest, AtTheDefaultSizeTheCaptionsAreWholeAndTheLastTabIsReachedByTheArrows)
{
    TfmCustomerServices& w = Make();
    Search(QStringLiteral("Acme"));
    // Replaces the 1400 by 900 of Make(), at which the bar has more room and the check would prove
    // less.
    w.resize(1000, 700);
    // Lets the pending resize and layout events run, so that tabRect() below measures the bar at
    // its new width.
    QCoreApplication::processEvents();
    QTabBar& bar = *w.pcCustomer->tabBar();
    for (int i = 0; i < bar.count(); ++i)
        if (bar.isTabVisible(i))
            EXPECT_GE(bar.tabRect(i).width(), bar.fontMetrics().horizontalAdvance(bar.tabText(i)))
                << qPrintable(bar.tabText(i)) << " is cut";
    // Tabs hidden for want of a right still count in the bar, so step back from the end to the
    // last one that is visible.
    int last = bar.count() - 1;
    while (last > 0 && !bar.isTabVisible(last))
        --last;
    bar.setCurrentIndex(last);
    EXPECT_TRUE(bar.rect().contains(bar.tabRect(last).center())) << "the bar scrolled to it";
}

TEST_F(CustomerTabsTest, AfterAChangeOfCustomerTheActiveTabIsRedWithItsGridHiddenUntilClicked)
{
    TfmCustomerServices& w = Make();
    Search(QStringLiteral("Acme"));
    Click(TCustomerTabs::tabAttachments, false);
    ASSERT_TRUE(Tabs().Loaded(TCustomerTabs::tabAttachments));
    // The single attachment of customer 10. The count of 0 expected after the move to customer 11
    // means something only because it starts at 1.
    ASSERT_EQ(w.Tabs()->dbgAttachments->GetDataSet()->RecordCount(), 1);
    EXPECT_FALSE(w.Tabs()->dbgAttachments->isHidden());
    EXPECT_EQ(VisibleTitles(*w.Tabs()->dbgAttachments),
              (QStringList{"Subject", "User Name", "File Name", "Timestamped", "Type", "Attachment Size"}));

    // Moves from Acme to Acme Two within the same search result, without touching the tabs.
    w.DataSource()->Next();
    ASSERT_EQ(w.CurrentCustID(), 11);
    EXPECT_FALSE(Tabs().Loaded(TCustomerTabs::tabAttachments));
    EXPECT_EQ(Tabs().Icon(TCustomerTabs::tabAttachments), TTabIcon::Red);
    EXPECT_EQ(Tabs().Icon(TCustomerTabs::tabNote), TTabIcon::Blank);
    EXPECT_TRUE(w.Tabs()->dbgAttachments->isHidden());
    EXPECT_FALSE(w.Tabs()->dbgAttachments->GetDataSet()) << "the grid let go of the previous customer's rows";
    EXPECT_FALSE(w.Tabs()->frAttachmentType->isHidden()) << "the filter stays";

    TimerRanOut();
    Click(TCustomerTabs::tabAttachments, false);
    EXPECT_EQ(Tabs().Icon(TCustomerTabs::tabAttachments), TTabIcon::Normal);
    EXPECT_FALSE(w.Tabs()->dbgAttachments->isHidden());
    // A dataset is attached again and holds no rows, since customer 11 has no attachments; a 1
    // here would be Acme's row still showing.
    EXPECT_EQ(w.Tabs()->dbgAttachments->GetDataSet()->RecordCount(), 0);

    // Reloading the list counts as a change too, also for the same customer.
    w.actRefresh->Execute();
    EXPECT_EQ(Tabs().Icon(TCustomerTabs::tabAttachments), TTabIcon::Red);
}

TEST_F(CustomerTabsTest, WithNoCustomerQuotesAndBillingPresentationLoadForNoneBehindNoData)
{
    // Right 460 is the one that makes the Quotes tab visible. No search follows Make(), so the
    // workbench has no current customer.
    THeldRights rights({460});
    TfmCustomerServices& w = Make();
    EXPECT_TRUE(w.pcCustomer->isHidden());
    EXPECT_FALSE(w.pnlNoData->isHidden());

    TFakeTabFrame& quotes = Frame(CustTabNames::Quotes);
    // Drops whatever building the workbench may have recorded, so the list compared below holds
    // only the load asked for here.
    quotes.Loads.clear();
    Tabs().SetActiveTab(TCustomerTabs::tabQuotes);
    // SetActiveTab alone does not load, as the first test shows for the Profile tab, so the load
    // is a separate call.
    Tabs().LoadActiveTab();
    EXPECT_EQ(quotes.Loads, (std::vector<int>{-1}));

    TFakeTabFrame& presentation = Frame(CustTabNames::BillingPresentation);
    presentation.CustIDs.clear();
    presentation.CompanyIDs.clear();
    Tabs().SetActiveTab(TCustomerTabs::tabBillingPresentation);
    Tabs().LoadActiveTab();
    EXPECT_EQ(presentation.CustIDs, (std::vector<int>{-1}));
    EXPECT_EQ(presentation.CompanyIDs, (std::vector<int>{-1}));

    // Not every customer's attachments: none.
    Tabs().SetActiveTab(TCustomerTabs::tabAttachments);
    Tabs().LoadActiveTab();
    // The grid does have a dataset, but it is left closed, so Beta's and Acme's attachments cannot
    // appear while no customer is chosen.
    EXPECT_FALSE(w.Tabs()->dbgAttachments->GetDataSet()->Active());
    EXPECT_TRUE(w.pcCustomer->isHidden());

    // With a customer, the presentation gets the customer and its company.
    Search(QStringLiteral("Acme"));
    Tabs().SetActiveTab(TCustomerTabs::tabBillingPresentation);
    Tabs().LoadActiveTab();
    // Only the last value is compared, because the search may have handed the frame IDs of its own
    // before this load. Company 1 is Acme's CompanyID from SetUp.
    EXPECT_EQ(presentation.CustIDs.back(), 10);
    EXPECT_EQ(presentation.CompanyIDs.back(), 1);
}

TEST_F(CustomerTabsTest, TheWebAccountingPageCarriesThePercentEncodedAccountNumberAndIsBlankAfterAChange)
{
    // %s takes the account number and %d the company ID. Left unencoded, the "&" in the number
    // would end the acct parameter early.
    Settings.insert(QStringLiteral("C_WEBACCOUNTING_BILLING_URL"), QStringLiteral("https://accounts.example/bill?acct=%s&co=%d"));
    TfmCustomerServices& w = Make();
    Search(QStringLiteral("Acme"));
    Click(TCustomerTabs::tabWebAccountingBilling, false);
    TfrWebBrowser* browser = Tabs().Browser(TCustomerTabs::tabWebAccountingBilling);
    ASSERT_TRUE(browser);
    // "A&B 1/2" becomes A%26B%201%2F2: %26 for the ampersand, %20 for the space and %2F for the
    // slash.
    EXPECT_EQ(browser->LastUrl(), QStringLiteral("https://accounts.example/bill?acct=A%26B%201%2F2&co=1"));

    // The page is blanked at once on the move to customer 11, so the previous customer's account
    // is never left on view beside the new one.
    w.DataSource()->Next();
    EXPECT_EQ(browser->LastUrl(), QStringLiteral("about:blank"));
    // The tab's own Refresh navigates only while it is the active tab.
    TfrBasic::ExecuteAction(w.Tabs()->secaRefreshWebAccountingBilling);
    EXPECT_EQ(browser->LastUrl(), QStringLiteral("https://accounts.example/bill?acct=A%26B%202&co=1"));
    Tabs().SetActiveTab(TCustomerTabs::tabNote);
    w.DataSource()->First();
    ASSERT_EQ(w.CurrentCustID(), 10);
    // Note is the active tab by now, so the action leaves the page blank even though customer 10
    // has an account number to show.
    TfrBasic::ExecuteAction(w.Tabs()->secaRefreshWebAccountingBilling);
    EXPECT_EQ(browser->LastUrl(), QStringLiteral("about:blank"));
}

TEST_F(CustomerTabsTest, TheItemActionsOpenTheirWindowOnlyWithACustomerAnOpenListAndARowUnlessAdding)
{
    THeldRights rights({313});
    struct Case {
        const char* Name;
        TTab Tab;
        bool Customer;
        const char* Rows;        // the tab grid's rows; nullptr: the list stays closed
        TItemMode Mode;
        // Names of the windows expected to open, in order; empty means none may open, and then
        // Kind and ID are not compared.
        std::vector<QString> Opened;
        TUpdateKind Kind;
        int ID;
    };
    const QString usage = CustTabNames::UsageTrackingForm;
    // The bill cases follow BillTypeID: 3 opens the payment window and 4 the credit note, while
    // null and 9 open nothing. In "payment" the row has ID 5, so BillPayment opens with ukModify
    // and ID 5. "closed list" shows that adding needs no row but does need an open list.
    const std::vector<Case> cases = {
        {"no customer", TCustomerTabs::tabServices, false, "select 7 as ID", TItemMode::Edit, {}, {}, -1},
        {"closed list", TCustomerTabs::tabServices, true, nullptr, TItemMode::Insert, {}, {}, -1},
        {"edit without a row", TCustomerTabs::tabServices, true, "select 7 as ID where 0 = 1", TItemMode::Edit, {}, {}, -1},
        {"add without a row", TCustomerTabs::tabServices, true, "select 7 as ID where 0 = 1", TItemMode::Insert, {usage},
         TUpdateKind::ukInsert, -1},
        {"edit a row", TCustomerTabs::tabServices, true, "select 7 as ID", TItemMode::Edit, {usage}, TUpdateKind::ukModify, 7},
        {"bill without a type", TCustomerTabs::tabBills, true, "select 5 as ID, null as BillTypeID", TItemMode::Edit, {}, {}, -1},
        {"bill of an unknown type", TCustomerTabs::tabBills, true, "select 5 as ID, 9 as BillTypeID", TItemMode::Edit, {}, {}, -1},
        {"payment", TCustomerTabs::tabBills, true, "select 5 as ID, 3 as BillTypeID", TItemMode::Edit, {CustTabNames::BillPayment},
         TUpdateKind::ukModify, 5},
        {"credit note", TCustomerTabs::tabBills, true, "select 6 as ID, 4 as BillTypeID", TItemMode::Edit,
         {CustTabNames::BillCreditNote}, TUpdateKind::ukModify, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Destroys the previous case's workbench before the next is built, so the two never exist
        // together and each case starts without a customer.
        Workbench.reset();
        Make();
        if (c.Customer)
            Search(QStringLiteral("Acme"));
        const QString frameName = c.Tab == TCustomerTabs::tabBills ? CustTabNames::Bills : CustTabNames::UsageTracking;
        TFakeTabFrame& frame = Frame(frameName);
        // A null Rows becomes an empty string, for which the fake's Load leaves the query closed.
        frame.Rows = c.Rows ? QString::fromLatin1(c.Rows) : QString();
        Tabs().SetActiveTab(c.Tab);
        Tabs().LoadActiveTab();
        // The list belongs to the fixture and is shared by the cases, so it is emptied just before
        // the action under test.
        Opened.clear();
        Tabs().RunItemAction(c.Mode);
        std::vector<QString> classes;
        for (const TOpened& o : Opened)
            classes.push_back(o.Class);
        EXPECT_EQ(classes, c.Opened);
        // Guards the element access for the cases in which no window opens.
        if (!Opened.empty()) {
            EXPECT_EQ(Opened[0].Mode, c.Kind);
            EXPECT_EQ(Opened[0].CustomerID, 10);
            EXPECT_EQ(Opened[0].ID, c.ID);
        }
    }
}

TEST_F(CustomerTabsTest, OnOkTheItemWindowReloadsTheTabAndTheFramesWithItemsTakeTheirOwnActions)
{
    // With no rights held, editing a bill is still possible, while adding an invoice is not until
    // right 18 is given further down.
    THeldRights rights({});
    TfmCustomerServices& w = Make();
    Search(QStringLiteral("Acme"));
    TFakeTabFrame& bills = Frame(CustTabNames::Bills);
    bills.Rows = QStringLiteral("select 5 as ID, 1 as BillTypeID");
    Click(TCustomerTabs::tabBills, false);
    // Must come before the action, because the factory copies the answer into the window as it
    // creates it.
    FormAnswer = ui::ModalResult::mrOk;
    TfrBasic::ExecuteAction(w.Tabs()->actEditItem);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0].Class, CustTabNames::BillAdjustment);
    // The first 10 is from the click and the second from the reload after mrOk.
    EXPECT_EQ(bills.Loads, (std::vector<int>{10, 10}));
    // The bill kinds' own Add, through the same window registry.
    TfrBasic::ExecuteAction(w.Tabs()->actInsertBillInvoice);
    ASSERT_EQ(Opened.size(), 1u) << "without the right (18) the action is not allowed";

    TFakeTabFrame& people = Frame(CustTabNames::People);
    TimerRanOut();
    Click(TCustomerTabs::tabPeople, false);
    TfrBasic::ExecuteAction(w.Tabs()->actInsertItem);
    Tabs().RunItemAction(TItemMode::Delete);
    // The People frame received both modes itself, in order. Opened is still at one entry when the
    // invoice is added below, so no item window was involved.
    EXPECT_EQ(people.Items, (std::vector<TItemMode>{TItemMode::Insert, TItemMode::Delete}));

    // With its right, an invoice is added on the bills list while another tab is active.
    rights.Held.insert(18);
    // Changing the held rights does not by itself enable the action; the workbench has to check
    // its permissions again.
    w.CheckViewPerm();
    TfrBasic::ExecuteAction(w.Tabs()->actInsertBillInvoice);
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_EQ(Opened[1].Class, CustTabNames::BillInvoice);
    EXPECT_EQ(Opened[1].Mode, TUpdateKind::ukInsert);
    EXPECT_EQ(Opened[1].CustomerID, 10);
}

TEST_F(CustomerTabsTest, OnTheHistoryTabTheItemsAddOpensANewTaskOfTheCustomerAndDeleteNothing)
{
    THeldRights rights({55, 56});
    // Gives contact 77, the owner of the customers inserted in SetUp, a name to be found under.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, FirstName, LastName) values (77, 'Una', 'User')"));
    TfmCustomerServices& w = Make();
    Search(QStringLiteral("Acme"));
    Click(TCustomerTabs::tabHistory, false);
    ASSERT_TRUE(Tabs().Loaded(TCustomerTabs::tabHistory));
    ASSERT_TRUE(dynamic_cast<TfrCustTaskHistory*>(Tabs().Frame(TCustomerTabs::tabHistory)));
    // The expectation has to stand before the action runs, because the action opens the dialog
    // modally and returns only after it is closed. Rejecting it ends the new task form.
    Responder().ExpectDialog<TfmTask>([](TfmTask& d) { d.reject(); });
    TfrBasic::ExecuteAction(w.Tabs()->actInsertItem);
    Tabs().RunItemAction(TItemMode::Delete);
    Tabs().RunItemAction(TItemMode::Edit);
    // One dialog in all, the one for Add: Delete and Edit both ran without opening anything.
    EXPECT_EQ(Responder().Asked().size(), 1u) << "no task to edit, nothing to delete";
}

TEST_F(CustomerTabsTest, TabsShowByPermissionAndOnceTheirFrameRegisteredAndAHiddenActiveTabGivesWayToANeighbour)
{
    struct Case {
        const char* Name;
        std::set<int> Held;
        std::vector<TTab> Hidden;
    };
    const std::vector<Case> cases = {
        {"no rights", {}, {TCustomerTabs::tabKRIB, TCustomerTabs::tabTMCLog, TCustomerTabs::tabCarrierSearch,
                           TCustomerTabs::tabServices, TCustomerTabs::tabQuotes}},
        {"every right", {527, 294, 221, 313, 460}, {}},
        {"KRIB and quotes", {527, 460}, {TCustomerTabs::tabTMCLog, TCustomerTabs::tabCarrierSearch, TCustomerTabs::tabServices}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Must be in force before Make(), since the tabs are checked directly after the workbench
        // is built. It ends with the iteration, so rights do not carry over to the next case.
        THeldRights rights(c.Held);
        Make();
        for (int t = 0; t < TCustomerTabs::TabCount; ++t) {
            // Each tab not listed as hidden is expected to be visible, so the loop also catches a
            // tab that wrongly disappears.
            const bool hidden = std::find(c.Hidden.begin(), c.Hidden.end(), TTab(t)) != c.Hidden.end();
            EXPECT_EQ(Tabs().TabVisible(TTab(t)), !hidden) << t;
        }
    }

    THeldRights rights({313, 460});
    TfmCustomerServices& w = Make();
    Tabs().SetActiveTab(TCustomerTabs::tabQuotes);
    // Takes away both rights at once, so Services goes along with Quotes and the replacement has
    // to be a tab that is still visible.
    rights.Held = {};
    w.CheckViewPerm();
    EXPECT_FALSE(Tabs().TabVisible(TCustomerTabs::tabQuotes));
    EXPECT_EQ(Tabs().ActiveTab(), TCustomerTabs::tabBillingPresentation) << "the nearest visible tab before it";

    // A tab whose frame no subsystem registered stays hidden.
    TCustWorkbenchFrames::Register(CustTabNames::Bills, {});
    EXPECT_FALSE(Make().Tabs()->TabVisible(TCustomerTabs::tabBills));
}

TEST_F(CustomerTabsTest, ProfileDeleteAsksFirstAndOnYesDeletesTheViewedValueAndReloads)
{
    THeldRights rights({124});
    Db().ExecSQL(QStringLiteral("insert into dbo.ProfDataType (ProfDataTypeID, Name, BaseTypeID, ApplicableCust) values (8, 'Branches', 2, 1)"));
    // One value for Acme and one for Beta: the grid must show 1 of the 2, and deleting must leave
    // value 41 alone.
    Db().ExecSQL(QStringLiteral("insert into dbo.ProfDataCust (ProfDataCustID, CustID, ProfDataTypeID, Value) values (40, 10, 8, '3'), "
                                "(41, 12, 8, '9')"));
    TfmCustomerServices& w = Make();
    Search(QStringLiteral("Acme"));
    Click(TCustomerTabs::tabProfile, false);
    ASSERT_EQ(w.Tabs()->dbgProfile->GetDataSet()->RecordCount(), 1);
    ASSERT_TRUE(w.Tabs()->actDeleteCustProfile->isEnabled());
    const QString question = QStringLiteral("Delete the selected data for the customer.\r\nAre you sure?");

    // Answering Cancel must leave both rows in the table; the same question is then expected a
    // second time for the Yes.
    Responder().ExpectMessage(question, ui::ModalResult::mrCancel);
    TfrBasic::ExecuteAction(w.Tabs()->actDeleteCustProfile);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.ProfDataCust")), 2);
    EXPECT_EQ(Responder().Asked().at(0).Type, ui::MsgDlgType::mtWarning);

    Responder().ExpectMessage(question, ui::ModalResult::mrYes);
    TfrBasic::ExecuteAction(w.Tabs()->actDeleteCustProfile);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.ProfDataCust where ProfDataCustID = 40")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.ProfDataCust")), 1) << "the other customer's value stays";
    EXPECT_EQ(w.Tabs()->dbgProfile->GetDataSet()->RecordCount(), 0);
    // The reload left no value to delete, so the action is disabled although right 124 is still
    // held.
    EXPECT_FALSE(w.Tabs()->actDeleteCustProfile->isEnabled());
}

TEST_F(CustomerTabsTest, ARightClickOnTheActiveTabsCaptionOpensItsMenuAndLinesAreAddedOnlyToActiveCustomers)
{
    THeldRights rights({101});
    TfmCustomerServices& w = Make();
    // "%" matches all three customers, which puts an ACTIVE one first and the VETTED one last in a
    // single list.
    Search(QStringLiteral("%"));
    ASSERT_EQ(w.CurrentCustID(), 10);
    EXPECT_TRUE(w.Tabs()->actInsertLine->isEnabled());
    w.DataSource()->Last();
    ASSERT_EQ(w.CurrentCustID(), 12);
    EXPECT_FALSE(w.Tabs()->actInsertLine->isEnabled()) << "VETTED";

    Click(TCustomerTabs::tabAttachments, false);
    QMenu* menu = Tabs().ContextMenu(TCustomerTabs::tabAttachments);
    ASSERT_TRUE(menu);
    QStringList texts;
    for (QAction* a : menu->actions())
        texts << a->text();
    // Compared as an ordered list, so moving an entry fails as surely as a missing one.
    EXPECT_EQ(texts, (QStringList{"Edit", "Add", "Columns", "Refresh", "Save information to text file..."}));
    QTabBar* bar = w.pcCustomer->tabBar();
    QTest::mouseClick(bar, Qt::RightButton, {}, Tabs().CaptionPoint(TCustomerTabs::tabNote));
    EXPECT_FALSE(menu->isVisible()) << "another tab's caption";
    QTest::mouseClick(bar, Qt::RightButton, {}, Tabs().CaptionPoint(TCustomerTabs::tabAttachments));
    EXPECT_TRUE(menu->isVisible());
    // An open popup keeps hold of mouse and keyboard input, so it is closed before the fixture is
    // taken down.
    menu->hide();
}

// The sanitizer build reports the tabs' filter and handlers running on the
// half-destroyed workbench or page control.
TEST_F(CustomerTabsTest, TheWorkbenchGoesWhileATabsControlHasTheFocus)
{
    // Two kinds of focused control are tried, the note's text editor and a data grid, each on a
    // workbench of its own.
    for (const TTab tab : {TCustomerTabs::tabNote, TCustomerTabs::tabAttachments}) {
        SCOPED_TRACE(int(tab));
        TfmCustomerServices& w = Make();
        Search(QStringLiteral("Acme"));
        ASSERT_EQ(w.CurrentCustID(), 10);
        // In Qt a widget has the focus only inside the active window; without this setFocus()
        // would merely be remembered and the hasFocus() check would fail.
        QApplication::setActiveWindow(&w);
        Click(tab, false);
        QWidget* focused = tab == TCustomerTabs::tabNote ? static_cast<QWidget*>(w.Tabs()->memNote)
                                                         : static_cast<QWidget*>(w.Tabs()->dbgAttachments);
        focused->setFocus();
        // The workbench refuses to close: it goes with the program, focus and all.
        EXPECT_FALSE(w.close());
        ASSERT_TRUE(focused->hasFocus());
        // Destroys the window while one of its children has the focus, so focus changes take place
        // in the middle of destruction. That is the situation under test, hence the assertion just
        // before it.
        Workbench.reset();
    }
}

// A plain TEST, as the function needs neither database nor window. Sizes are divided by 1024: 1536
// gives 1.5 and 2048000 gives 2,000. The column name is matched whatever its case, and other
// numbers only get thousands separators.
TEST(AttachmentCellText, SizesReadInKilobytesAndOtherNumbersWhole)
{
    EXPECT_EQ(AttachmentCellText(QStringLiteral("AttachmentSize"), 1536), QStringLiteral("1.5 kB"));
    EXPECT_EQ(AttachmentCellText(QStringLiteral("attachmentsize"), 2048000), QStringLiteral("2,000 kB"));
    EXPECT_EQ(AttachmentCellText(QStringLiteral("ID"), 12345), QStringLiteral("12,345"));
}

} // namespace

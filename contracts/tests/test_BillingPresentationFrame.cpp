// The workbench's billing presentation tab on a fresh database: the tree
// with its lazy levels, the selection rules, Add and Edit, the finds with
// F3 wrapping and their prompts and messages, and the tab's registration.
#include "contracts/billingframe/fr_BillingPresentation.h"
#include "contracts/un_ContractsInit.h"
#include "contract_fixture.h"
#include "core/functions/un_functions.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QMenu>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

namespace {

using namespace contracttest;

// Drives one billing presentation frame over rows seeded for customer 501 and reads back what its
// tree widget, actions and search state show. SetUp seeds on top of the base fixture and then
// creates the frame, which TearDown deletes before the base goes. A test typically calls
// SetCustID, then reaches items through Root, HeadOffice and Click, which act on the widget so
// that the frame's own expansion and selection handling runs. Held decides the user's rights
// through a hook and can change midway. Modal dialogs need a ModalResponder armed before the call
// that opens them.
class BillingPresentationFrameTest : public ContractDbTest {
protected:
    void SetUp() override
    {
        // Must run first: the rows below update services 40 and 41 and refer to customer 501, none
        // of which is created here.
        ContractDbTest::SetUp();
        Exec("update dbo.Service set isActive = 1, BillInArrears = 0 where serviceID in (40, 41)");
        // These records tie the customer to the services. Record 6 is "Support", the one the
        // delete test looks for afterwards.
        Exec("insert into dbo.CustomerTracking_Usage (ID, CustID, ServiceID, EstimatedTurnover) values (5, 501, 41, 0), (6, 501, 40, 0)");
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (70, 501, 'Head office'), (71, 501, 'Branch A')");
        // All three contracts are for service 41, so service 40 stays empty. 1001 and 1004 are
        // live in grouping 70, while 1002 is disconnected and sits in 71.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, ActiveDate, DisconDate, SignedDate) values "
             "(1001, 501, 41, 70, '2024-01-01 00:00:00', null, '2023-12-20 00:00:00'), "
             "(1002, 501, 41, 71, '2024-01-01 00:00:00', '2024-05-01 00:00:00', '2023-12-20 00:00:00'), "
             "(1004, 501, 41, 70, '2024-02-01 00:00:00', null, '2024-01-20 00:00:00')");
        Exec("insert into dbo.Stock (stockID, description, Allocatable) values (310, 'SIM card', 1)");
        // Both items lie in grouping 70, which gives it two live contracts and two items: the four
        // children the tests count.
        Exec("insert into dbo.Inventory (InventoryID, SerialNo, StockID, EntityID, CurrentCustID) values "
             "(600, 'SIM-600', 310, 70, 501), (603, 'SIM-603', 310, 70, 501)");
        Frame = TfrBasic::Create<TfrBillingPresentation>();
    }
    void TearDown() override
    {
        // Deleted by hand and before the base fixture ends, so the frame does not outlive the
        // database set up for it.
        delete Frame;
        ContractDbTest::TearDown();
    }
    QTreeWidget& Tree() { return *Frame->elxtBillingPresentation; }
    // Looked up on each call instead of being kept, so a test need not care whether a refresh
    // rebuilt the items.
    QTreeWidgetItem* Root() { return Tree().topLevelItem(0); }
    // Reads the direct children only, in display order. An item whose level has not been loaded
    // yet gives an empty list.
    static QStringList Texts(QTreeWidgetItem* Item)
    {
        QStringList out;
        for (int i = 0; i < Item->childCount(); ++i)
            out << Item->child(i)->text(0);
        return out;
    }
    // Clicks an item as a user would (Ctrl held: added to the selection).
    void Click(QTreeWidgetItem* Item, bool Ctrl = false)
    {
        // Moves the current item and the selection together. Select adds to what is selected,
        // ClearAndSelect leaves just this item; the frame's own rules may then trim the result.
        Tree().selectionModel()->setCurrentIndex(Tree().indexFromItem(Item),
                                                 Ctrl ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    }
    // Returns the item so that calls can be chained: the children exist only after the expansion
    // has loaded them.
    QTreeWidgetItem* Expanded(QTreeWidgetItem* Item)
    {
        Item->setExpanded(true);
        return Item;
    }
    // The head office grouping of "<No Service>" (every contract and item of it).
    QTreeWidgetItem* HeadOffice()
    {
        // Index 2 is right only while exactly two services stand before "<No Service>", as with
        // the seeded rows.
        QTreeWidgetItem* none = Expanded(Expanded(Root())->child(2));
        for (int i = 0; i < none->childCount(); ++i)
            if (none->child(i)->text(0) == QStringLiteral("Head office"))
                return none->child(i);
        // Null tells the caller that no grouping with that caption was loaded.
        return nullptr;
    }

    // Declared before the hook that reads it, so it is built earlier and destroyed later.
    std::set<int> Held{194, 195};
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FPermissions{
        fn::ViewPermHooks.HasViewPermission, [this](int id) { return Held.count(id) > 0; }};
    TfrBillingPresentation* Frame = nullptr;
};

TEST_F(BillingPresentationFrameTest, TheTreeShowsTheCustomerLevelByLevel)
{
    Frame->SetCustID(501);
    ASSERT_EQ(Tree().topLevelItemCount(), 1);
    EXPECT_EQ(Root()->text(0), QStringLiteral("Billing Presentation"));
    // The root is selected and expanded; the lower levels wait for their expansion.
    EXPECT_EQ(Frame->SelectedNode(), &Frame->Tree().GetRootNode());
    EXPECT_EQ(Texts(Root()), (QStringList{"Cell plan", "Support", "<No Service>"}));
    EXPECT_EQ(Root()->child(0)->childCount(), 0);
    // A collapsed service has no child items, and Qt would draw no expander for it by default. The
    // policy forces one, so the user can open the level and load it.
    EXPECT_EQ(Root()->child(0)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    QTreeWidgetItem* head = HeadOffice();
    ASSERT_TRUE(head);
    head->setExpanded(true);
    // Contracts first, then the items with their serial numbers.
    ASSERT_EQ(head->childCount(), 4);
    // Children 0 and 1 are the two live contracts, which makes index 2 the first item.
    EXPECT_EQ(head->child(2)->text(0), QStringLiteral("SIM card"));
    EXPECT_EQ(head->child(2)->text(1), QStringLiteral("S/N:"));
    EXPECT_EQ(head->child(2)->text(2), QStringLiteral("SIM-600"));
    EXPECT_TRUE(dynamic_cast<TContractNode*>(TfrBillingPresentation::NodeOf(head->child(0))));

    // Another customer: only the root.
    Frame->SetCustID(-1);
    EXPECT_EQ(Tree().topLevelItemCount(), 1);
    // Customer -1 means none is chosen, so not even "<No Service>" is listed.
    EXPECT_EQ(Root()->childCount(), 0);
}

TEST_F(BillingPresentationFrameTest, EveryCaptionOfTheTreeIsShownWhole)
{
    Frame->resize(400, 300);
    // The test measures laid-out rectangles, so the frame has to be shown first.
    Frame->show();
    Frame->SetCustID(501);
    HeadOffice()->setExpanded(true);
    // Delivers pending layout and resize events; without this the column widths read below could
    // be stale.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Guards against an empty success: if every caption fitted a default column, the width checks
    // would pass without the columns ever being sized to their text.
    int widest = 0;
    for (QTreeWidgetItemIterator it(&Tree()); *it; ++it)
        for (int c = 0; c < 3; ++c) {
            const int text = Tree().fontMetrics().horizontalAdvance((*it)->text(c));
            widest = std::max(widest, text);
            EXPECT_GE(Tree().visualRect(Tree().indexFromItem(*it, c)).width(), text) << (*it)->text(c).toStdString();
        }
    EXPECT_GT(widest, 100) << "some caption is wider than a column's default";
    Frame->close();
}

TEST_F(BillingPresentationFrameTest, OnlyInventoryItemsAreSelectedTogether)
{
    Frame->SetCustID(501);
    QTreeWidgetItem* head = HeadOffice();
    ASSERT_TRUE(head);
    head->setExpanded(true);
    ASSERT_EQ(head->childCount(), 4);
    QTreeWidgetItem* contract = head->child(0);
    QTreeWidgetItem* itemA = head->child(2);
    QTreeWidgetItem* itemB = head->child(3);

    Click(itemA);
    // Two items may stand together, as both are inventory.
    Click(itemB, true);
    EXPECT_EQ(Tree().selectedItems().size(), 2);
    // Two selected: no edit, though both items allow it.
    EXPECT_FALSE(Frame->actEdit->GetEnabled());

    Click(contract, true);
    // The newcomer wins: adding a contract drops both items instead of being refused, and one
    // selected node can be edited again.
    EXPECT_EQ(Tree().selectedItems(), QList<QTreeWidgetItem*>{contract});
    EXPECT_TRUE(Frame->actEdit->GetEnabled());

    Click(itemA, true);
    // The same rule the other way round: an item added to a contract replaces it.
    EXPECT_EQ(Tree().selectedItems(), QList<QTreeWidgetItem*>{itemA});
}

TEST_F(BillingPresentationFrameTest, AddingAGroupingShowsItAndKeepsThePlace)
{
    Frame->SetCustID(501);
    Click(Root()->child(2)); // "<No Service>"
    ASSERT_TRUE(Frame->actAdd->GetEnabled());
    // Armed before the trigger, because the dialog is modal and trigger() returns only once it has
    // been answered.
    uitest::ModalResponder modal;
    modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
        d.setTextValue(QStringLiteral("Depot"));
        uitest::Press(d, "OK");
    });
    Frame->actAdd->trigger();
    // A new grouping holds no contract: the tree shows the empty ones now.
    EXPECT_FALSE(Frame->actShowActiveAndSignedContracts->isChecked());
    // Fetched after the add and compared by kind and description, so the check does not depend on
    // the node object surviving the refresh.
    TBillingPresentationNode* selected = Frame->SelectedNode();
    ASSERT_TRUE(dynamic_cast<TServiceNode*>(selected));
    EXPECT_EQ(selected->GetDescription(), QStringLiteral("<No Service>"));
    EXPECT_TRUE(Texts(Frame->ItemOf(selected)).contains(QStringLiteral("Depot")));
}

TEST_F(BillingPresentationFrameTest, ARefusedGroupingChangesNothing)
{
    Frame->SetCustID(501);
    Click(Root()->child(2));
    uitest::ModalResponder modal;
    modal.ExpectDialog<QInputDialog>([](QInputDialog& d) {
        d.setTextValue(QStringLiteral("Branch A"));
        uitest::Press(d, "OK");
    });
    // RunAdd is called directly, not through actAdd, so the exception reaches ErrorOf without
    // passing through Qt's signal delivery, which does not support that.
    EXPECT_EQ(orvotest::ErrorOf([this] { Frame->RunAdd(); }), QStringLiteral("Grouping \"Branch A\" already exists"));
    // No refresh: the switches and the selection as they were.
    EXPECT_TRUE(Frame->actShowActiveAndSignedContracts->isChecked());
    EXPECT_EQ(Frame->SelectedNode()->GetDescription(), QStringLiteral("<No Service>"));
}

// The tree's menu offers only what the user's rights allow: a clerk (rights 1
// and 2) finds Delete disabled beside Add and Edit, "<No Service>" is never
// deleted, and an empty service goes only with the right to edit services.
TEST_F(BillingPresentationFrameTest, DeleteIsOfferedOnlyForAnEmptyServiceToAUserWhoMayEditServices)
{
    // The menu is requested at an item's position, which needs a laid-out tree.
    Frame->show();
    // Selects the named service, opens its context menu and returns the captions of those of the
    // three actions that are both enabled and visible, in menu order.
    const auto offered = [this](const QString& Node) {
        QTreeWidgetItem* item = nullptr;
        for (int i = 0; i < Root()->childCount(); ++i)
            if (Root()->child(i)->text(0) == Node)
                item = Root()->child(i);
        EXPECT_TRUE(item) << Node.toStdString();
        // ASSERT_TRUE returns void and cannot be used in a lambda with a result, so the missing
        // item is handled by hand.
        if (!item)
            return QStringList();
        Click(item);
        // Takes the place of a right click. The emit has to return with the menu still open, since
        // the lines below read it and then close it.
        emit Tree().customContextMenuRequested(Tree().visualItemRect(item).center());
        QStringList enabled;
        for (QAction* a : Frame->pumBillingPresentation->actions())
            if ((a == Frame->actAdd || a == Frame->actEdit || a == Frame->actDelete) && a->isEnabled() && a->isVisible())
                enabled << uitest::PlainCaption(a->text());
        Frame->pumBillingPresentation->close();
        return enabled;
    };
    // With both rights "Cell plan" still lacks Delete because it holds contracts; "Support" holds
    // none and gets it.
    struct Case {
        std::set<int> Rights;
        const char* Node;
        QStringList Offered;
    } cases[] = {
        {{1, 2}, "<No Service>", {}},
        {{1, 2}, "Support", {}},
        {{194, 195}, "<No Service>", {"Add", "Edit"}},
        {{194, 195}, "Cell plan", {"Add", "Edit"}},
        {{194, 195}, "Support", {"Add", "Edit", "Delete"}},
    };
    for (const Case& c : cases) {
        // Set before SetCustID, so whatever the frame works out while taking the customer already
        // uses this case's rights.
        Held = c.Rights;
        Frame->SetCustID(501);
        EXPECT_EQ(offered(QString::fromLatin1(c.Node)), c.Offered) << c.Node << " with " << c.Rights.size() << " rights";
    }

    // Pressing it removes the empty service; the engine asks the same right.
    const int editor = People().AddPerson({.LastName = "Editor", .Login = "editor", .CustID = 1, .OfficeID = 1});
    const int group = People().AddGroup(QStringLiteral("Service editors"), 0, {editor});
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, 195)"), {group});
    Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {editor});
    // Held still contains 194 and 195 from the last case.
    ASSERT_EQ(offered(QStringLiteral("Support")), (QStringList{"Add", "Edit", "Delete"}));
    Frame->actDelete->trigger();
    EXPECT_EQ(Count("select count(*) from dbo.CustomerTracking_Usage where ID = 6"), 0);
    EXPECT_EQ(Texts(Root()), (QStringList{"Cell plan", "<No Service>"}));
    Frame->close();
}

TEST_F(BillingPresentationFrameTest, AFindShowsTheFirstHitAndF3WrapsAround)
{
    Frame->SetCustID(501);
    uitest::ModalResponder modal;
    modal.ExpectDialog("Find Contract", [](QDialog& d) {
        // The responder hands over a plain QDialog; the cast is valid because the find prompt is a
        // QInputDialog.
        static_cast<QInputDialog&>(d).setTextValue(QStringLiteral("100"));
        uitest::Press(d, "OK");
    });
    Frame->Find(TfrBillingPresentation::TFind::Contract);
    // The disconnected contract stays out while the tree shows only active ones.
    const TBPSearchResultList hits = Frame->SearchResults();
    ASSERT_EQ(hits.size(), 2u);
    // Find lands on hit 0, the first F3 moves to hit 1, and the second wraps back to 0. The
    // trigger after the last check has no check of its own.
    for (int step : {0, 1, 0}) {
        EXPECT_EQ(Frame->SearchIndex(), step);
        EXPECT_EQ(Frame->SelectedNode()->GetID(), hits[std::size_t(step)].ContractID);
        EXPECT_EQ(TfrBillingPresentation::PlaceOf(Frame->SelectedNode()).GroupingID, 70);
        Frame->actFindNext->trigger();
    }
}

TEST_F(BillingPresentationFrameTest, FindsAskUnderTheirOwnTitlesAndSayWhatWasNotFound)
{
    struct TCase {
        TfrBillingPresentation::TFind Kind;
        QString Title;
        QString Message;
    };
    const TCase cases[] = {
        {TfrBillingPresentation::TFind::Line, "Find Line Allocation", "Line Allocation with Line No. \"999\" not found."},
        {TfrBillingPresentation::TFind::Contract, "Find Contract", "Contract with Reference No. \"999\" not found."},
        {TfrBillingPresentation::TFind::SerialNo, "Find Inventory (Serial No.)", "Inventory item with Serial No. \"999\" not found."},
        {TfrBillingPresentation::TFind::IMEI, "Find Inventory (IMEI)", "Inventory item with IMEI \"999\" not found."},
    };
    // Set once for all cases, so a failed find must also leave nothing behind for the next one.
    Frame->SetCustID(501);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Title.toStdString());
        uitest::ModalResponder modal;
        modal.ExpectDialog(c.Title, [](QDialog& d) {
            static_cast<QInputDialog&>(d).setTextValue(QStringLiteral("999"));
            uitest::Press(d, "OK");
        });
        // Armed together with the prompt, since one call to Find opens both in turn.
        modal.ExpectMessage(c.Message, ui::ModalResult::mrOk);
        Frame->Find(c.Kind);
        EXPECT_TRUE(Frame->SearchResults().empty());
        EXPECT_EQ(Frame->SelectedNode(), &Frame->Tree().GetRootNode());
    }
}

TEST_F(BillingPresentationFrameTest, ANewCustomerClearsEmptyServices)
{
    Frame->SetCustID(501);
    Frame->actShowEmptyServices->setChecked(true);
    // Setting the same customer again must keep the switch; only the change to 502 below resets
    // it.
    Frame->SetCustID(501);
    EXPECT_TRUE(Frame->actShowEmptyServices->isChecked());
    Frame->SetCustID(502);
    EXPECT_FALSE(Frame->actShowEmptyServices->isChecked());
}

TEST_F(BillingPresentationFrameTest, TheWorkbenchTabIsRegistered)
{
    RegisterContractsForms();
    TCustWorkbenchFrames::TFactory make = TCustWorkbenchFrames::Find(CustTabNames::BillingPresentation);
    ASSERT_TRUE(make);
    // Made without a parent, so nothing else owns the frame and the unique_ptr has to delete it.
    std::unique_ptr<TfrCustInfo> frame(make(nullptr));
    EXPECT_TRUE(dynamic_cast<TfrBillingPresentation*>(frame.get()));
}

} // namespace

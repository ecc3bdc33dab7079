// The customer clash view over a fresh database: the count Execute returns,
// the rows it shows, the colour of a row, and how each way of closing the
// view answers its caller (Esc is "Ignore", the close button is "Stop").
#include "customers_fixture.h"
#include "customers/clash/fm_ViewCustomerClash.h"
#include "customers/front/un_OrvoCustomers.h"
#include "core/types/un_Types.h"
#include "shell/base/un_SecureAction.h"
#include "testing/CaseNames.h"
#include "testing/ErrorText.h"
#include "testing/ui/ModalResponder.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace customerstest;

namespace {

// Search puts the name and the customer id into the view and runs Execute, which fills the list
// through the Front data module but does not show the view. Showing it is a separate ShowModal
// call, used by the closing tests below. Front is declared before View, so it outlives the view
// that holds its address.
class CustomerClashTest : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        // Status 1 gets a colour and status 2 is left alone, so the two Acme rows cover both
        // outcomes of the drawing test.
        Db().ExecSQL(QStringLiteral("update dbo.CustCategoryStatus set colour = 'clRed' where custCategoryStatusID = 1"));
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (7, 'North')"));
        // Two of the names match "acme" in different case and length; the third matches no search
        // made here and must stay out of the results.
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID, MasterStatusID) values "
                                    "(601, 'Acme Trading', 'ACM1', 7, 1), (602, 'ACME', 'ACM2', 7, 2), "
                                    "(603, 'Zebra Holdings', 'ZEB1', 7, 1)"));
        // Only customer 601 is linked to a task. Its creation time is the date of contact expected
        // in that row, while 602's stays blank.
        Db().ExecSQL(QStringLiteral("insert into dbo.Task (TaskID, Subject, CreatedDT) values (1, 'Call', '2026-03-04 05:06:07')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.TaskCust (TaskID, CustID) values (1, 601)"));
        View.reset(TfmBasic::Create<TfmViewCustomerClash>());
        View->SetDataModule(&Front);
    }
    void TearDown() override
    {
        View.reset();
        CustomerTest::TearDown();
    }
    // CustID names the customer to leave out of the result; the tests pass -1 when there is none
    // to leave out.
    int Search(const QString& Name, int CustID)
    {
        View->SetAcctName(Name);
        View->SetCustID(CustID);
        return View->Execute();
    }
    // The row must exist: topLevelItem returns null for an index past the end, and the item is
    // used without a check.
    QStringList RowTexts(int Row) const
    {
        QStringList texts;
        const QTreeWidgetItem* item = View->lvCustClash->topLevelItem(Row);
        for (int c = 0; c < View->lvCustClash->columnCount(); ++c)
            texts << item->text(c);
        return texts;
    }

    TOrvoCustomers Front;
    std::unique_ptr<TfmViewCustomerClash> View;
};

TEST_F(CustomerClashTest, NoClashingCustomerGivesZeroAndShowsNothing)
{
    uitest::ModalResponder modal;   // nothing may be put up
    EXPECT_EQ(Search(QStringLiteral("Quite Unique"), -1), 0);
    EXPECT_EQ(View->lvCustClash->topLevelItemCount(), 0);
    // Execute alone never puts the view on screen, so a caller can act on the count first.
    EXPECT_FALSE(View->isVisible());
}

TEST_F(CustomerClashTest, ExecuteListsTheOtherClashingCustomersAndReturnsTheirCount)
{
    // A lower-case search finds both 'ACME' and 'Acme Trading', so case does not matter and a
    // longer name still clashes.
    EXPECT_EQ(Search(QStringLiteral("acme"), -1), 2);
    EXPECT_EQ(RowTexts(0), (QStringList{"ACM2", "ACME", "", "North", "VETTED", ""})) << "never contacted: no date";
    EXPECT_EQ(RowTexts(1), (QStringList{"ACM1", "Acme Trading", "", "North", "ACTIVE", "2026/03/04 05:06:07"}));

    // With 602 left out, the two matches shrink to one, customer 601.
    EXPECT_EQ(Search(QStringLiteral("Acme"), 602), 1) << "the customer being edited is no clash of its own";
    EXPECT_EQ(RowTexts(0).first(), QStringLiteral("ACM1"));
    EXPECT_EQ(View->lvCustClash->topLevelItemCount(), 1) << "each search replaces the rows";
}

TEST_F(CustomerClashTest, TheViewSaysWhatItShowsUnderItsCaption)
{
    EXPECT_EQ(View->windowTitle(), QStringLiteral("Customer Clash"));
    EXPECT_TRUE(View->Memo1->isReadOnly());
    // The text is compared line by line, so the blank at the end of the first and fourth lines and
    // the empty third line count too.
    EXPECT_EQ(View->Memo1->toPlainText().split('\n'),
              (QStringList{"Below are a list of customers who are probable clashes with the customer you're ", "attempting to add.", "",
                           "Click on the \"Ignore\" button if you want to ignore the clash, otherwise click on the ",
                           "\"Stop\" button."}));
    QStringList headers;
    for (int c = 0; c < View->lvCustClash->columnCount(); ++c)
        headers << View->lvCustClash->headerItem()->text(c);
    EXPECT_EQ(headers, (QStringList{"A/c No", "A/c Name", "A/c Owner Name", "Office", "A/c Status", "Date of contact"}));
    EXPECT_EQ(View->secActSTOP->GetSecurityID(), -1);
    EXPECT_EQ(View->secActIGNORE->GetSecurityID(), -1);
}

TEST_F(CustomerClashTest, WithoutADataModuleExecuteRefuses)
{
    View->SetDataModule(nullptr);
    // Setting a null module is accepted; it is Execute that raises. The whole message is compared,
    // including the class name as it is spelled there.
    EXPECT_EQ(orvotest::ErrorOf([&] { View->Execute(); }), QStringLiteral("TfmCustomerClash: DataModule not set."));
}

TEST_F(CustomerClashTest, ARowIsDrawnInItsClashColourAndInBlackWithoutOne)
{
    // A fatal check, because the rest of the test relies on rows 0 and 1.
    ASSERT_EQ(Search(QStringLiteral("acme"), -1), 2);
    EXPECT_EQ(View->lvCustClashCustomDrawItem(1), QColor(Qt::red)) << "ACTIVE is red";
    EXPECT_EQ(View->lvCustClashCustomDrawItem(0), QColor(Qt::black)) << "VETTED has no colour";
    // A default QColor is invalid. It is set on the clash object itself, and the next call must
    // pick it up without a new search.
    static_cast<TOrvoCustClash*>(View->ClashList().GetItem(1))->SetCustColour(QColor());
    EXPECT_EQ(View->lvCustClashCustomDrawItem(1), QColor(Qt::black)) << "a colour that cannot be read";
    // With two rows, index 2 is the first one past the end, and it must fall back to black.
    EXPECT_EQ(View->lvCustClashCustomDrawItem(2), QColor(Qt::black)) << "no item for the row";
}

// One way to close the view: Close acts on the shown dialog, and Expected is what ShowModal must
// then return.
struct CloseCase {
    std::string Name;
    std::function<void(TfmViewCustomerClash&)> Close;
    ui::ModalResult Expected;
};

class CustomerClashCloseTest : public CustomerClashTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CustomerClashCloseTest, EachWayOfClosingAnswersStopOrIgnoreAndOnlyHidesTheView)
{
    ASSERT_EQ(Search(QStringLiteral("acme"), -1), 2);
    // A QPointer turns null when its object is deleted, so it can be tested even if closing
    // destroyed the view.
    QPointer<TfmViewCustomerClash> alive(View.get());
    uitest::ModalResponder modal;
    // The expectation has to be in place before ShowModal, which does not return until this step
    // has closed the dialog.
    modal.ExpectDialog<TfmViewCustomerClash>([](TfmViewCustomerClash& Shown) {
        QApplication::setActiveWindow(&Shown);
        EXPECT_EQ(Shown.focusWidget(), Shown.lvCustClash);
        GetParam().Close(Shown);
    });
    EXPECT_EQ(View->ShowModal(), GetParam().Expected);
    // Runs pending deleteLater calls now. Without this, a view that frees itself on closing would
    // still look alive in the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(View->isVisible());
}

// Gives null if the action is not on the main toolbar or its widget there is not a tool button.
QToolButton* ButtonOf(TfmViewCustomerClash& View, QAction* Action)
{
    return qobject_cast<QToolButton*>(View.tbMain->widgetForAction(Action));
}

// Esc is sent to the list, the widget that has the focus. The two buttons are clicked with the
// mouse, so their toolbar wiring is tested as well as the actions behind them. Closing the window
// must give the same mrCancel as Stop.
INSTANTIATE_TEST_SUITE_P(
    Customers, CustomerClashCloseTest,
    ::testing::Values(
        CloseCase{"EscMeansIgnore", [](TfmViewCustomerClash& V) { QTest::keyClick(V.lvCustClash, Qt::Key_Escape); }, ui::ModalResult::mrOk},
        CloseCase{"IgnoreButton", [](TfmViewCustomerClash& V) { QTest::mouseClick(ButtonOf(V, V.secActIGNORE), Qt::LeftButton); },
                  ui::ModalResult::mrOk},
        CloseCase{"StopButton", [](TfmViewCustomerClash& V) { QTest::mouseClick(ButtonOf(V, V.secActSTOP), Qt::LeftButton); },
                  ui::ModalResult::mrCancel},
        CloseCase{"WindowCloseButtonMeansStop", [](TfmViewCustomerClash& V) { V.close(); }, ui::ModalResult::mrCancel}),
    orvotest::CaseName());

} // namespace

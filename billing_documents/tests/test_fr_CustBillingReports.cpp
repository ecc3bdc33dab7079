// A customer's billing report recipients: one row per subscription with the
// person's state, the pop-up's own entries, "Edit Person" on the row's person
// and the removal that asks first.
#include "reporting/tests/CustomerReportFixture.h"
#include "billing_documents/recipients/fr_CustBillingReports.h"
#include "customers/personform/fm_CustContact.h"
#include "reporting/subscriptions/fm_ContactReport.h"
#include "core/functions/un_functions.h"
#include "shell/base/un_SecureAction.h"
#include "testing/ScopedHook.h"

#include <QMenu>

namespace custbillingreportstest {

// Runs the recipients frame of one customer against a seeded database. SetUp stores two contacts
// and two subscriptions, then creates the frame, gives it customer 34 and refreshes it. The tests
// read the tree back through Rows, pick a row with SelectRow and start the frame's actions as a
// user would. The two permission hooks are members, so they are in place before SetUp creates the
// frame.
class CustBillingReportsTest : public rpttest::CustomerReportTest {
protected:
    void SetUp() override
    {
        CustomerReportTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, EMailAddr, Active) values "
                                    "(80, 34, 'Ann', 'Lee', 'ann@acme.example', 1), (81, 35, 'Cy', 'Abe', null, 0)"));
        // Contact 81 belongs to customer 35 but is subscribed for customer 34, so a row's customer
        // and its person's own customer differ. The null service is listed as "<all>".
        Db().ExecSQL(QStringLiteral("insert into dbo.BillingReportRecipient (ContactID, CustID, OutServiceID, CustReportTypeID, "
                                    "ReportFormatID) values (80, 34, null, 3, 3), (81, 34, null, 1, 1)"));
        Frame.reset(TfrBasic::Create<TfrCustBillingReports>());
        Frame->SetCustID(34);
        Frame->RefreshFrameData();
    }
    void TearDown() override
    {
        // The frame goes first, while what the base fixture set up still stands.
        Frame.reset();
        CustomerReportTest::TearDown();
    }
    QStringList Rows() const
    {
        QStringList rows;
        ui::TreeControl& grid = *Frame->AnElTree;
        for (int i = 0; i < grid.TopCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < grid.SectionCount(); ++c)
                cells << grid.TopItem(i)->CellText(c);
            // An empty cell leaves two bars side by side, as the missing e-mail address does in
            // "Abe, Cy||Inactive".
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    void SelectRow(int Index) { Frame->AnElTree->TopItem(Index)->SetSelected(true); }
    // The user holds every right, "Edit Person" (107) among them.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FHas{fn::ViewPermHooks.HasViewPermission,
                                                                             [](int) { return true; }};
    // Enables secured actions whatever their ID. For an object of another class the cast gives
    // null, and the hook answers false and changes nothing.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [](QObject& o) {
        auto* a = qobject_cast<TSecureAction*>(&o);
        if (a)
            a->SetAllowEnabled(true);
        return a != nullptr;
    }};
    std::unique_ptr<TfrCustBillingReports> Frame;
};

TEST_F(CustBillingReportsTest, EachSubscriptionIsARowAndAnInactivePersonStaysListed)
{
    // The invoice row comes first although it was inserted second, so SelectRow(1) means Ann Lee.
    EXPECT_EQ(Rows(), (QStringList{"Acme Mining|<all>|Invoice|pdf|Abe, Cy||Inactive|No Vat CC",
                                   "Acme Mining|<all>|Statement|csv|Lee, Ann|ann@acme.example|Active|Acme Mining"}));
    // The person's name is cell 4 in the text that Rows reads, while the ID is read at
    // ColumnObject 3.
    EXPECT_EQ(Frame->AnElTree->TopItem(1)->ColumnObject(3), 80) << "the person's ID rides with the Person column";
    const QList<QAction*> menu = Frame->pumElTree->actions();
    ASSERT_GE(menu.size(), 3);
    EXPECT_EQ(menu[0]->text(), QStringLiteral("Add Report"));
    EXPECT_EQ(menu[1]->text(), QStringLiteral("Remove Selected Report"));
    EXPECT_TRUE(menu[2]->isSeparator());
    EXPECT_FALSE(Frame->actRemoveReport->GetEnabled());
    EXPECT_EQ(Frame->secaEditPerson->GetSecurityID(), 107);

    // Customer 35 owns contact 81 yet lists nothing: the subscription's CustID decides, not the
    // person's.
    Frame->SetCustID(35);
    Frame->RefreshFrameData();
    EXPECT_EQ(Rows(), QStringList()) << "a customer without subscriptions";
    // Loads the rows of customer 34 again first, so that Clear has something to empty.
    Frame->SetCustID(34);
    Frame->RefreshFrameData();
    Frame->Clear();
    EXPECT_EQ(Rows(), QStringList());
}

TEST_F(CustBillingReportsTest, EditPersonOpensTheRowsPersonAndNothingWithoutARow)
{
    uitest::ModalResponder modal;
    EXPECT_FALSE(TfrBasic::ExecuteAction(Frame->secaEditPerson)) << "no row";
    SelectRow(1);
    // Starts at -1, so a dialog that never opens fails the comparison with 80.
    int shown = -1;
    // The answer has to be registered before the action runs, because the dialog opens inside
    // ExecuteAction.
    modal.ExpectDialog<TfmCustContact>([&shown](TfmCustContact& d) {
        shown = d.GetID();
        d.reject();
    });
    ASSERT_TRUE(TfrBasic::ExecuteAction(Frame->secaEditPerson));
    EXPECT_EQ(shown, 80);
}

TEST_F(CustBillingReportsTest, AddStoresTheChosenSubscriptionOnceSelectedForTheFramesCustomer)
{
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmContactReport>([](TfmContactReport& d) {
        EXPECT_EQ(d.GetCustID(), 34);
        d.SetContactID(81);
        d.cboReport->setCurrentIndex(d.cboReport->findText(QStringLiteral("Statement")));
        d.cboReportFormat->setCurrentIndex(d.cboReportFormat->findText(QStringLiteral("pdf")));
        d.actSave->Execute();
    });
    ASSERT_TRUE(TfrBasic::ExecuteAction(Frame->actAddReport));
    EXPECT_EQ(Rows().size(), 3);
    // The new row lands between the two old ones, so the list was reloaded in its own order
    // without a refresh by the test.
    EXPECT_EQ(Rows()[1], QStringLiteral("Acme Mining|<all>|Statement|pdf|Abe, Cy||Inactive|No Vat CC"));
}

} // namespace custbillingreportstest

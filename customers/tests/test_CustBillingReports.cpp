// The workbench's billing-report recipients tree: one row per person with
// the reports under it, for the customer's account only; empty for -1.
#include "customers_fixture.h"
#include "customers/workbench/billingrecipients/fr_CustBillingReports.h"

#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace customerstest;

namespace custbillingreportstest {

// The rows are seeded before the frame is built, and Tree() turns its widget into one line of text
// that the test can compare.
class CustBillingReportsTest : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (40, 'Acme', 'AC400'), (41, 'Other', 'OT410')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName) values "
                                    "(60, 40, 'Ann', 'Lee'), (62, 41, 'Cy', 'Abe')"));
        // The test's own report types in place of the seeded ones.
        Db().ExecSQL(QStringLiteral("delete from dbo.CustReportType"));
        // The IDs run against the alphabet on purpose of the check: Invoice is 1 and Call Summary
        // 2, yet the tree is expected to list Call Summary first.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustReportType (CustReportTypeID, Description) values (1, 'Invoice'), (2, 'Call Summary')"));
        // Contact 62 belongs to customer 41 but also receives customer 40's invoice. The tree must
        // therefore go by the recipient row's CustID, not by the contact's own customer.
        Db().ExecSQL(QStringLiteral("insert into dbo.BillingReportRecipient (ContactID, CustID, CustReportTypeID) values "
                                    "(60, 40, 1), (60, 40, 2), (62, 40, 1), (62, 41, 2)"));
        frame.reset(TfrBasic::Create<TfrCustBillingReports>());
    }
    void TearDown() override
    {
        // The frame goes before the base fixture it was built on is torn down.
        frame.reset();
        CustomerTest::TearDown();
    }
    // "person(report,report)" per parent row.
    QString Tree() const
    {
        QStringList people;
        for (int i = 0; i < frame->tvRecipients->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* person = frame->tvRecipients->topLevelItem(i);
            QStringList reports;
            for (int r = 0; r < person->childCount(); ++r)
                reports << person->child(r)->text(0);
            people << person->text(0) + QLatin1Char('(') + reports.join(QLatin1Char(',')) + QLatin1Char(')');
        }
        // A tree without rows gives an empty string, which is how the test recognises an emptied
        // tree.
        return people.join(QLatin1Char(' '));
    }
    std::unique_ptr<TfrCustBillingReports> frame;
};

TEST_F(CustBillingReportsTest, TheTreeHoldsTheCustomersRecipientsWithTheirReportsAndEmptiesForNoCustomer)
{
    frame->SetCustID(40);
    frame->LoadData();
    EXPECT_EQ(Tree(), QStringLiteral("Abe, Cy(Invoice) Lee, Ann(Call Summary,Invoice)"));
    // Each person's row keeps the contact ID in its user data; the second row is Ann Lee, contact
    // 60.
    EXPECT_EQ(frame->tvRecipients->topLevelItem(1)->data(0, Qt::UserRole).toInt(), 60);

    frame->SetCustID(-1);
    frame->LoadData();
    EXPECT_EQ(Tree(), QString());

    // Load with an ID does in one call what SetCustID and LoadData do in two.
    frame->Load(41);
    EXPECT_EQ(Tree(), QStringLiteral("Abe, Cy(Call Summary)"));
    // Clear also drops the customer, so the ID is back at -1 and not left at 41.
    frame->Clear();
    EXPECT_EQ(Tree(), QString());
    EXPECT_EQ(frame->GetCustID(), -1);
}

} // namespace custbillingreportstest

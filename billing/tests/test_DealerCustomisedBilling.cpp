// A dealer customer's billing look: loading a customer's row, what a change
// of customer shows, and the save that only a stored customer sends.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "billing/dealerbilling/fr_DealerCustomisedBilling.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Customer 50 has a stored billing row and customer 51 has none, and the tests below turn on that
// difference. The row count therefore starts at 1 in each test.
class DealerBillingTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the lines after it already use Db().
        OrvoDbTest::SetUp();
        // The session acts for a user of the customer form, which saves the frame.
        orvotest::ActWithRights(Db(), {1});
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, CompanyID, OfficeID) values "
                                    "(50, 'Dealer One', 1, 1), (51, 'Dealer Two', 1, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.BusinessPartnerBillingCustomise (CustID, FooterLogoName, ShowPoweredByLable, "
                                    "LowerFooterLogo) values (50, 'one.png', 1, 1)"));
        Frame.reset(TfrBasic::Create<TfrDealerCustomisedBilling>());
    }
    void TearDown() override
    {
        // The frame is destroyed before the base class tears the fixture down, so no frame is left
        // alive after its database environment has gone.
        Frame.reset();
        OrvoDbTest::TearDown();
    }
    // Joins the three stored columns with slashes so that one comparison covers the whole row: the
    // seeded row of customer 50 reads "one.png/1/1". A null in one of the columns would make the
    // whole joined text null.
    QString Row(int CustID)
    {
        return Db().ExecSQLScalar(QStringLiteral("select FooterLogoName || '/' || ShowPoweredByLable || '/' || LowerFooterLogo "
                                                 "from dbo.BusinessPartnerBillingCustomise where CustID = %1")
                                      .arg(CustID))
            .toString();
    }
    int Rows() { return Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.BusinessPartnerBillingCustomise")).toInt(); }
    std::unique_ptr<TfrDealerCustomisedBilling> Frame;
};

} // namespace

TEST_F(DealerBillingTest, AStoredCustomerShowsItsRowAndSavesWhatIsShown)
{
    Frame->SetCustID(50);
    EXPECT_EQ(Frame->edtImageName->text(), QStringLiteral("one.png"));
    EXPECT_TRUE(Frame->chkShowPoweredByLabel->isChecked());
    EXPECT_TRUE(Frame->chkLowerFooterLogo->isChecked());
    // A null QString is passed on purpose. If it were stored as null, the joined text from Row()
    // would be null too, so the leading slash in "/1/0" proves that empty text was stored.
    Frame->SetFooterImageName(QString());
    Frame->SetLowerFooterLogo(false);
    Frame->Save();
    EXPECT_EQ(Row(50), QStringLiteral("/1/0"));   // an empty name goes as empty text
}

TEST_F(DealerBillingTest, ANewFrameForACustomerWithoutARowShowsNothingAndItsSaveWritesTheRow)
{
    Frame->SetCustID(51);
    EXPECT_TRUE(Frame->edtImageName->text().isEmpty());
    EXPECT_FALSE(Frame->chkShowPoweredByLabel->isChecked());
    EXPECT_FALSE(Frame->chkLowerFooterLogo->isChecked());
    Frame->SetFooterImageName(QStringLiteral("two.png"));
    Frame->Save();
    EXPECT_EQ(Row(51), QStringLiteral("two.png/0/0"));
}

TEST_F(DealerBillingTest, MovingToACustomerWithoutARowShowsNoneOfThePreviousCustomersLook)
{
    // Customer 50 is loaded first so that the frame has something to lose; without it the blank
    // checks would pass on an untouched frame.
    Frame->SetCustID(50);
    Frame->SetCustID(51);
    EXPECT_TRUE(Frame->edtImageName->text().isEmpty());
    EXPECT_FALSE(Frame->chkShowPoweredByLabel->isChecked());
    EXPECT_FALSE(Frame->chkLowerFooterLogo->isChecked());
}

TEST_F(DealerBillingTest, WhatWasTypedForANewCustomerIsKeptWhenItGetsItsID)
{
    // The name is typed before any customer is set. Getting the first ID must keep it, whereas a
    // move from customer 50 to 51 blanks it.
    Frame->SetFooterImageName(QStringLiteral("new.png"));
    Frame->SetCustID(51);
    EXPECT_EQ(Frame->GetFooterImageName(), QStringLiteral("new.png"));
}

TEST_F(DealerBillingTest, SettingTheSameCustomerAgainDoesNotReload)
{
    Frame->SetCustID(50);
    Frame->SetFooterImageName(QStringLiteral("typed.png"));
    // A reload here would bring back "one.png" from the table and lose the typed name.
    Frame->SetCustID(50);
    EXPECT_EQ(Frame->GetFooterImageName(), QStringLiteral("typed.png"));
}

TEST_F(DealerBillingTest, SaveSendsNothingWithoutAStoredCustomer)
{
    for (int custID : {-1, 0}) {
        SCOPED_TRACE(custID);
        Frame->SetCustID(custID);
        Frame->SetFooterImageName(QStringLiteral("lost.png"));
        Frame->Save();
        // The one row is the seeded row of customer 50; an insert for -1 or 0 would raise the
        // count to 2.
        EXPECT_EQ(Rows(), 1);
    }
}

TEST_F(DealerBillingTest, ClearEmptiesTheLabelAndNameKeepsTheAlignmentAndForgetsTheCustomer)
{
    Frame->SetCustID(50);
    Frame->Clear();
    EXPECT_TRUE(Frame->edtImageName->text().isEmpty());
    EXPECT_FALSE(Frame->chkShowPoweredByLabel->isChecked());
    // The tick comes from the loaded row, which holds 1 in LowerFooterLogo, and Clear leaves it
    // standing.
    EXPECT_TRUE(Frame->chkLowerFooterLogo->isChecked());
    EXPECT_EQ(Frame->GetCustID(), -1);
}

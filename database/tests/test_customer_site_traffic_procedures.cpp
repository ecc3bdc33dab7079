// A customer's traffic flags row and the links of its site information, on a
// fresh database.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/ErrorText.h"

namespace {

// Checks that saving traffic flags replaces a customer's single row, that unknown customers are
// refused, and that deleting a customer removes its flags and site links. Each test writes through
// SQL text and reads counts or weighted sums back.
class CustomerSiteTrafficProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The session acts for a user of the customer form, which saves the traffic flags.
        orvotest::ActWithRights(Db(), {1});
        Exec("insert into dbo.Customer (CustID, AcctName) values (11, 'Acme'), (12, 'Beta')");
    }
    void Exec(const char* sql) { Db().ExecSQL(QString::fromUtf8(sql)); }
    int Scalar(const char* sql) { return Db().ExecSQLScalar(QString::fromUtf8(sql)).toInt(); }
};

TEST_F(CustomerSiteTrafficProcTest, TheTrafficFlagsAreOneRowPerCustomerReplacedWholeAndOmittedFlagsAreClear)
{
    Exec("exec dbo.spSaveCustTrafficFlags @custID = 11, @VoskOutMobile = 1, @ThirdPartyInCallback = 1");
    // The sum is 2 only if the omitted VoskInCUG is stored as 0; a null would make the whole sum
    // null, which toInt reads as 0.
    EXPECT_EQ(Scalar("select VoskOutMobile + ThirdPartyInCallback + VoskInCUG from dbo.CustTrafficFlags where custID = 11"), 2);
    Exec("exec dbo.spSaveCustTrafficFlags @custID = 11, @VoskInCUG = 1, @ThirdPartyInCallback = null");
    EXPECT_EQ(Scalar("select count(*) from dbo.CustTrafficFlags"), 1);
    // The weights give each flag its own digit, so 1 means 001: only VoskInCUG is set. The omitted
    // flag and the one passed as null were both cleared.
    EXPECT_EQ(Scalar("select VoskOutMobile * 100 + ThirdPartyInCallback * 10 + VoskInCUG from dbo.CustTrafficFlags where custID = 11"), 1);
}

TEST_F(CustomerSiteTrafficProcTest, TrafficFlagsOfACustomerThatDoesNotExistAreRefused)
{
    EXPECT_EQ(orvotest::ErrorOf([&] { Exec("exec dbo.spSaveCustTrafficFlags @custID = 99, @VoskInAll = 1"); }),
              QStringLiteral("Unknown customer 99."));
    EXPECT_EQ(orvotest::ErrorOf([&] { Exec("exec dbo.spSaveCustTrafficFlags @custID = null"); }), QStringLiteral("Unknown customer NULL."));
    // Neither refused call may leave a row behind.
    EXPECT_EQ(Scalar("select count(*) from dbo.CustTrafficFlags"), 0);
}

TEST_F(CustomerSiteTrafficProcTest, ACustomersLinksGoWithItAndALinkIsNeverHeldTwice)
{
    Exec("insert into dbo.PbxOption (id, description) values (1, 'Voicemail')");
    Exec("insert into dbo.TrunkType (id, description) values (1, 'SIP')");
    Exec("insert into dbo.CustPbxOption (custID, pbxOptionId) values (11, 1), (12, 1)");
    Exec("insert into dbo.CustScannedTrunk (custID, TrunkTypeId) values (11, 1)");
    // Saving with no flags gives 11 a row for the delete to remove.
    Exec("exec dbo.spSaveCustTrafficFlags @custID = 11");
    // Any error will do here; the wording is not checked.
    EXPECT_NE(orvotest::ErrorOf([&] { Exec("insert into dbo.CustPbxOption (custID, pbxOptionId) values (11, 1)"); }),
              QStringLiteral("no error"));
    EXPECT_NE(orvotest::ErrorOf([&] { Exec("insert into dbo.CustPbxOption (custID, pbxOptionId) values (-1, 1)"); }),
              QStringLiteral("no error"))
        << "only a stored customer has links";
    // The delete runs as administrator instead of the form user from SetUp.
    orvotest::ActAsAdministrator(Db());
    Exec("exec dbo.spCust_Delete @CustID = 11");
    // The one link left is customer 12's, so the delete did not touch its neighbour.
    EXPECT_EQ(Scalar("select count(*) from dbo.CustPbxOption"), 1);
    EXPECT_EQ(Scalar("select count(*) from dbo.CustScannedTrunk"), 0);
    EXPECT_EQ(Scalar("select count(*) from dbo.CustTrafficFlags"), 0);
}

} // namespace

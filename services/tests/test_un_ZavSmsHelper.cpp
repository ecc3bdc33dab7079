// The SMS service's e-mail-in-use check against its stand-in on loopback:
// the answers, the refusals of bad answers, time-outs and redirects.
#include "tasks_comms/sms/un_ZavSmsHelper.h"
#include "services/un_SmsServiceStandIn.h"
#include "core/registry/un_Registry.h"
#include "testing/CaseNames.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include <gtest/gtest.h>

namespace smstest {
namespace {

class ZavSmsHelperTest : public ::testing::Test {
protected:
    void SetUp() override { FService.Start(); }
    void TearDown() override { FService.Stop(); }

    TSmsServiceStandIn FService;
    // The address is asked for at each call and not stored, because members are built before SetUp
    // starts the service.
    orvotest::ScopedHook<decltype(TZavSmsHelper::ServiceBaseURL)> FBase{TZavSmsHelper::ServiceBaseURL,
                                                                        [this] { return FService.BaseURL(); }};
    // TimeOutMs is static and thus shared by all tests; the one for time-outs changes it.
    orvotest::ScopedHook<int> FTimeOut{TZavSmsHelper::TimeOutMs};
};

TEST_F(ZavSmsHelperTest, ARegisteredAddressIsRefusedWithItsText)
{
    FService.SetRegistered(QStringLiteral("ann@example.com"));
    EXPECT_TRUE(TZavSmsHelper::IsAlreadyRegistered(QStringLiteral("ann@example.com")));
    // ErrorOf turns what the call throws into its text, and gives "no error" when nothing is
    // thrown.
    EXPECT_EQ(orvotest::ErrorOf([] { TZavSmsHelper::CheckAlreadyRegistered(QStringLiteral("ann@example.com")); }),
              QStringLiteral("The email address ann@example.com is already registered on the SMS server!"));
}

TEST_F(ZavSmsHelperTest, AFreeAddressPassesTheCheck)
{
    FService.SetRegistered(QStringLiteral("ann@example.com"));
    EXPECT_FALSE(TZavSmsHelper::IsAlreadyRegistered(QStringLiteral("bob@example.com")));
    EXPECT_EQ(orvotest::ErrorOf([] { TZavSmsHelper::CheckAlreadyRegistered(QStringLiteral("bob@example.com")); }),
              QStringLiteral("no error"));
}

TEST_F(ZavSmsHelperTest, TheAddressTravelsPercentEncodedAsOneQueryValue)
{
    // Each odd character would change the query if sent as it is: "&" would begin a second
    // parameter, "+" would commonly be read as a space, and the inner "email=" would look like
    // another value.
    const QString address = QStringLiteral("a+b&email=c d@example.com");
    FService.SetRegistered(address);
    EXPECT_TRUE(TZavSmsHelper::IsAlreadyRegistered(address));
    // What the service decoded is compared with the original, so the encoding is checked from both
    // ends.
    EXPECT_EQ(FService.LastAskedAddress(), address);
    EXPECT_TRUE(TZavSmsHelper::CheckURL(address).endsWith(QStringLiteral("/orvo/emailinuse?email=a%2Bb%26email%3Dc%20d%40example.com")));
}

struct TBadAnswer {
    // Becomes part of the test's name, hence the underscores in place of spaces.
    std::string Name;
    QByteArray Body;
};

class BadAnswers : public ZavSmsHelperTest, public ::testing::WithParamInterface<TBadAnswer> {};

// An address may pass only on a real Boolean in "result". Even the string "true" raises, since
// converting or defaulting it could turn a broken answer into "not in use".
TEST_P(BadAnswers, AreRaisedAndNeverTakenAsAFreeAddress)
{
    TSmsServiceStandIn::TBehaviour b;
    b.RawAnswer = GetParam().Body;
    FService.SetBehaviour(b);
    EXPECT_EQ(orvotest::ErrorOf([] { TZavSmsHelper::CheckAlreadyRegistered(QStringLiteral("ann@example.com")); }),
              QStringLiteral("The SMS service's answer has no Boolean \"result\" (HTTP status 200)."));
}

INSTANTIATE_TEST_SUITE_P(Answers, BadAnswers,
                         ::testing::Values(TBadAnswer{"not_JSON", "<html>busy</html>"},
                                           TBadAnswer{"empty", QByteArray("")},
                                           TBadAnswer{"no_result", R"({"inUse":true})"},
                                           TBadAnswer{"result_not_Boolean", R"({"result":"true"})"},
                                           TBadAnswer{"array", R"([true])"}),
                         orvotest::CaseName());

TEST_F(ZavSmsHelperTest, AnAnswerThatTakesTooLongIsATimeOut)
{
    // 100 ms against an answer held back for 3000 ms leaves a wide margin on a slow machine.
    TZavSmsHelper::TimeOutMs = 100;
    TSmsServiceStandIn::TBehaviour b;
    b.DelayMs = 3000;
    FService.SetBehaviour(b);
    EXPECT_EQ(orvotest::ErrorOf([] { TZavSmsHelper::IsAlreadyRegistered(QStringLiteral("ann@example.com")); }),
              QStringLiteral("The SMS service cannot be reached: The operation timed out"));
}

TEST_F(ZavSmsHelperTest, AServiceThatIsNotThereRaises)
{
    // Taken while the service still runs; the fixture's hook would ask the stopped service for its
    // address.
    const QString base = FService.BaseURL();
    FService.Stop();
    orvotest::ScopedHook<decltype(TZavSmsHelper::ServiceBaseURL)> gone{TZavSmsHelper::ServiceBaseURL, [base] { return base; }};
    // Only the beginning is compared, as the reason after it comes from the network layer.
    EXPECT_TRUE(orvotest::ErrorOf([] { TZavSmsHelper::IsAlreadyRegistered(QStringLiteral("ann@example.com")); })
                    .startsWith(QStringLiteral("The SMS service cannot be reached: ")));
}

TEST_F(ZavSmsHelperTest, ARedirectIsFollowedWithoutSendingItsCookieBack)
{
    FService.SetRegistered(QStringLiteral("ann@example.com"));
    TSmsServiceStandIn::TBehaviour b;
    b.RedirectFirst = true;
    FService.SetBehaviour(b);
    EXPECT_TRUE(TZavSmsHelper::IsAlreadyRegistered(QStringLiteral("ann@example.com")));
    // One request for the redirect and one for its target. A client that did not follow would stop
    // at 1.
    EXPECT_EQ(FService.Requests(), 2);
    EXPECT_FALSE(FService.CookieSeen());
}

// The production address: HTTPS to the host of the settings.
class SmsServiceHostTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The registry is a single shared instance that may still hold settings from an earlier
        // test's database; it is freed here, and again in TearDown so that this test's settings do
        // not reach the next.
        TOrvoRegistry::FreeInstance();
    }
    void TearDown() override
    {
        TOrvoRegistry::FreeInstance();
        OrvoDbTest::TearDown();
    }
    void SetHost(const QString& Host)
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values ('SmsServiceHost', :v)"), {Host});
        // Freed after the insert, so that the next use reads the new row and not settings loaded
        // before it.
        TOrvoRegistry::FreeInstance();
    }
    // With no function in the hook, CheckURL builds the address from the setting; the other
    // fixture bypasses that path.
    orvotest::ScopedHook<decltype(TZavSmsHelper::ServiceBaseURL)> FBase{TZavSmsHelper::ServiceBaseURL, nullptr};
};

TEST_F(SmsServiceHostTest, TheCheckGoesOverHttpsToTheHostOfTheSetting)
{
    // The setting may carry a port, which is kept; the scheme is not part of it and becomes https.
    SetHost(QStringLiteral("sms.example.com:8443"));
    EXPECT_EQ(TZavSmsHelper::CheckURL(QStringLiteral("ann@example.com")),
              QStringLiteral("https://sms.example.com:8443/orvo/emailinuse?email=ann%40example.com"));
}

TEST_F(SmsServiceHostTest, AMissingOrMalformedHostIsRefused)
{
    // The new database has no such row yet, so this must run before SetHost.
    EXPECT_EQ(orvotest::ErrorOf([] { TZavSmsHelper::CheckURL(QStringLiteral("ann@example.com")); }),
              QStringLiteral("The host of the SMS service is not set (setting \"SmsServiceHost\")."));
    // Put into an address unchecked, "user@" would become a user name and "/x" the start of the
    // path, so the value would no longer be just a host.
    SetHost(QStringLiteral("user@evil.example.com/x"));
    EXPECT_EQ(orvotest::ErrorOf([] { TZavSmsHelper::CheckURL(QStringLiteral("ann@example.com")); }),
              QStringLiteral("The host of the SMS service is not valid (setting \"SmsServiceHost\")."));
}

} // namespace
} // namespace smstest

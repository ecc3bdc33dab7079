// A new SMS-gateway account end to end on a fresh database: the SMS
// service's e-mail-in-use check (the stand-in over loopback HTTP) before the
// save's transaction, the notification queued in it and sent after the
// commit through a real SMTP server (aiosmtpd).
#include "contract_fixture.h"
#include "contracts/leases/un_GatewayLineAllocation.h"
#include "core/data/dm_Orvo.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "parties/un_PartiesInit.h"
#include "services/un_SmsServiceStandIn.h"
#include "shell/users/un_ShellUsersInit.h"
#include "shell/users/un_Users.h"
#include "tasks_comms/sms/un_ZavSmsHelper.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/SmtpRecorder.h"

#include <QJsonArray>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace contracttest;
using orvotest::ErrorOf;

constexpr const char* Account = "gw@example.com";
constexpr const char* Password = "S3cret!x";

class GatewayAccountRoadTest : public ContractDbTest {
protected:
    static void SetUpTestSuite()
    {
        // This static method hides the one of the base fixture, which therefore has to be called
        // by name. The domain classes are registered ahead of it.
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterTasksCommsDomainClasses();
        ContractDbTest::SetUpTestSuite();
        Smtp = std::make_unique<smtptest::TSmtpRecorder>();
    }
    static void TearDownTestSuite() { Smtp.reset(); }
    void SetUp() override
    {
        // A fatal assertion ends SetUp at once and keeps the test body from running without a mail
        // server.
        ASSERT_GT(Smtp->Port(), 0) << "the recording SMTP server did not start";
        ContractDbTest::SetUp();
        // An earlier suite's session may hold its user.
        OrvoGlobals().FreeMembers();
        TOrvoRegistry::FreeInstance();
        // Earlier suites may map the user to a stand-in: this one needs the real class.
        FRealUser = std::make_unique<orvotest::ScopedFakeClasses>(
            std::vector<TOrvoInterfaceImplementationMapItem>{{OrvoClassOf<TOrvoUser>(), IOrvoUser::IID}});
        // The recorder outlives the single test, so messages of an earlier one must go before a
        // test can count exactly one.
        Smtp->Clear();
        Sms.Start(0);
        // The signed-in user's office sends through the recorder.
        smtptest::SendThroughLoopback(Db(), Smtp->Port());
        // One field holds two recipients, parted by a semicolon and a blank. The mail must reach
        // them as two addresses.
        Exec("update dbo.Service set SendPasswordEmailAddr = 'ops@example.com; billing@example.com' where serviceID = 43");
        OrvoGlobals().DBOrvo().getCurrentUser()->Load(smtptest::SenderContactID);
        // The sender saves the contract: he holds its Save right, and the
        // session's connection, opened before he was known, acts for him.
        const int desk = People().AddGroup(QStringLiteral("Contracts desk"), 0, {smtptest::SenderContactID});
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, 101)"), {desk});
        TdmOrvo& session = OrvoGlobals().DBOrvo().DataModule();
        session.SetupConnectionContactID(session.DatabaseConnection());
    }
    void TearDown() override
    {
        // The session and the registry are emptied before the class mapping is taken back, so the
        // next suite does not inherit this user.
        Sms.Stop();
        OrvoGlobals().FreeMembers();
        TOrvoRegistry::FreeInstance();
        FRealUser.reset();
        ContractDbTest::TearDown();
    }
    std::unique_ptr<orvotest::ScopedFakeClasses> FRealUser;
    // A gateway contract with a new account on line 7.
    std::shared_ptr<TOrvoContract> GatewayContract()
    {
        auto contract = NewContract(GatewayService);
        AddPeriod(*contract, Standard, At(2024, 1, 1));
        // The cast is unchecked. It relies on a contract for GatewayService getting gateway lines
        // from AddLease, so keep the service and the cast in step.
        auto* account = static_cast<TOrvoGatewayLineAllocation*>(AddLease(*contract, At(2024, 1, 1)));
        account->SetLineID(7);
        account->SetDescription(QStringLiteral("acme-sms"));
        account->SetEmailAddr(QString::fromLatin1(Account));
        account->SetPassword(QString::fromLatin1(Password));
        account->SetConfirmPassword(QString::fromLatin1(Password));
        account->SetName(QStringLiteral("Acme SMS"));
        account->SetCellNo(QStringLiteral("0821234567"));
        return contract;
    }

    static inline std::unique_ptr<smtptest::TSmtpRecorder> Smtp;
    TSmsServiceStandIn Sms;
    orvotest::ScopedHook<decltype(TZavSmsHelper::ServiceBaseURL)> FSmsURL{TZavSmsHelper::ServiceBaseURL, [this] { return Sms.BaseURL(); }};
};

TEST_F(GatewayAccountRoadTest, AnAddressTheSmsServiceHasStoresNothingAndSendsNoMail)
{
    // Registered in capitals but asked for in small letters: the address must be found regardless
    // of case, and the message quotes the spelling of the account.
    Sms.SetRegistered(QStringLiteral("GW@example.com"));
    auto contract = GatewayContract();
    EXPECT_EQ(ErrorOf([&] { contract->Save(); }),
              QStringLiteral("The email address gw@example.com is already registered on the SMS server!"));
    EXPECT_EQ(Sms.LastAskedAddress(), QString::fromLatin1(Account));
    EXPECT_EQ(contract->GetID(), -1);
    // MailOutbox is in the list because the notification is queued in the same transaction as the
    // rows, so a refused save must leave it empty too. A table name cannot be bound as a
    // parameter, hence the text replacement.
    for (const char* table : {"Contract", "ContractLease", "GatewayAccount", "ContractOutTariffType", "MailOutbox"})
        EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.%1").arg(QLatin1String(table)).toUtf8().constData()), 0) << table;
    EXPECT_TRUE(Smtp->Messages().isEmpty());
}

TEST_F(GatewayAccountRoadTest, ACommittedAccountSendsExactlyOneMailWithoutThePassword)
{
    auto contract = GatewayContract();
    contract->Save();
    ASSERT_GT(contract->GetID(), 0);
    EXPECT_EQ(Sms.LastAskedAddress(), QString::fromLatin1(Account));
    EXPECT_EQ(Count("select count(*) from dbo.GatewayAccount"), 1);
    // Kept sealed at rest.
    EXPECT_EQ(Count("select count(*) from dbo.GatewayAccount where Password = 'S3cret!x' or Password is null"), 0);

    const QList<QJsonObject> sent = Smtp->Messages();
    ASSERT_EQ(sent.size(), 1);
    const QJsonObject mail = sent.first();
    QStringList recipients;
    for (const QJsonValue& r : mail.value(QStringLiteral("rcpt")).toArray())
        recipients << r.toString();
    EXPECT_EQ(recipients, (QStringList{"ops@example.com", "billing@example.com"}));
    EXPECT_EQ(mail.value(QStringLiteral("from")).toString(), QStringLiteral("no-reply@orvo.local"));
    EXPECT_EQ(mail.value(QStringLiteral("subject")).toString(),
              QStringLiteral("Bulk SMS Acme Traders (AC001) Password with Client Name and Orvo account"));
    const QString body = mail.value(QStringLiteral("body")).toString();
    EXPECT_TRUE(body.contains(QStringLiteral("User Name: acme-sms"))) << body.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral("Line Number: 0821110001"))) << body.toStdString();
    EXPECT_FALSE(mail.value(QStringLiteral("raw")).toString().contains(QString::fromLatin1(Password)));
    // The outbox row is still there after the mail has gone out, so its presence does not mean
    // that a mail is waiting.
    EXPECT_EQ(Count("select count(*) from dbo.MailOutbox"), 1);

    // Saving the stored account again asks nothing and sends nothing more.
    const int asked = Sms.Requests();
    // A fresh object is loaded, so the second save starts from the stored account and not from
    // what the first one left in memory. The request count is compared with its earlier value
    // because the first save has already asked once.
    TOrvoContract loaded;
    loaded.Load(contract->GetID());
    loaded.Save();
    EXPECT_EQ(Sms.Requests(), asked);
    EXPECT_EQ(Smtp->Messages().size(), 1);
}

TEST_F(GatewayAccountRoadTest, LineBreaksInTheServiceAndCustomerNamesBecomeBlanksInTheSubject)
{
    // A CR LF pair must become one blank, and so must a single LF, which gives the same subject as
    // the untouched names. The subject is a mail header, where a raw line break would end the
    // line.
    Db().ExecSQL(QStringLiteral("update dbo.Service set Description = :Description where serviceID = 43"), {QStringLiteral("Bulk\r\nSMS")});
    Db().ExecSQL(QStringLiteral("update dbo.Customer set AcctName = :AcctName where CustID = 501"), {QStringLiteral("Acme\nTraders")});
    auto contract = GatewayContract();
    // ErrorOf answers with this text when nothing was raised, so the save itself must succeed
    // despite the line breaks.
    EXPECT_EQ(ErrorOf([&] { contract->Save(); }), QStringLiteral("no error"));
    const QList<QJsonObject> sent = Smtp->Messages();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().value(QStringLiteral("subject")).toString(),
              QStringLiteral("Bulk SMS Acme Traders (AC001) Password with Client Name and Orvo account"));
}

} // namespace

// A person's CDR-export FTP destinations travel with the person: saved in the
// person's transaction and loaded back with it.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_HelperSeams.h"
#include "core/system/un_Paths.h"
#include "monitoring/ftpexport/un_OrvoCdrExportFtpSettings.h"
#include "monitoring/un_MonitoringInit.h"
#include "parties/persons/un_CustContact.h"
#include "parties/un_PartiesInit.h"
#include "testing/ScopedHook.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Checks that an FTP destination added to a new person is stored by the person's own Save and
// comes back when the person is loaded into a second object. Setup makes a customer and a clerk,
// gives the clerk rights and then acts as that clerk, with the program's root pointed at a
// temporary folder. The password has to survive the round trip as the same plain text.
class PersonCdrExportFtpTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterMonitoringDomainClasses();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path()); // the sealing key's settings file
        FCust = People().AddCustomer({.AcctName = QStringLiteral("ACME")});
        // The person form's Save (107), on its CDR Export tab (213).
        const int clerk = People().AddPerson({.LastName = QStringLiteral("Person clerk")});
        // Granted before ActAs, so the clerk already holds both rights when the test saves.
        orvotest::GrantRights(Db(), clerk, {107, 213});
        orvotest::ActAs(Db(), clerk);
    }
    void TearDown() override
    {
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    int FCust = -1;
    // Answers a null string whatever setting is asked for, so no stored setting can sway the
    // result.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
};
} // namespace

TEST_F(PersonCdrExportFtpTest, DestinationsAreSavedWithThePersonAndLoadedBack)
{
    auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
    person->SetCustID(FCust);
    person->SetLastName(QStringLiteral("Lee"));
    auto ftp = IntfCast<IOrvoCdrExportFtpSettings>(person->GetCdrFTPAddresses()->Add());
    ftp->SetFtpAddress(QStringLiteral("ftp.example.net"));
    ftp->SetFtpPort(21);
    ftp->SetFtpPassword(QStringLiteral("s3cret!"));
    ftp->SetModifiedStatus(TModifiedStatus::Inserted);
    person->Save();
    ASSERT_GT(person->GetID(), 0);

    // A second object, so the values compared below come from the load and not from what the
    // setters left in the first one.
    auto loaded = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
    loaded->Load(person->GetID());
    // Has to stop the test on a wrong count, since Item(0) is read next.
    ASSERT_EQ(loaded->GetCdrFTPAddresses()->Count(), 1);
    auto back = IntfCast<IOrvoCdrExportFtpSettings>(loaded->GetCdrFTPAddresses()->Item(0));
    EXPECT_EQ(back->GetFtpAddress(), QStringLiteral("ftp.example.net"));
    EXPECT_EQ(back->GetFtpPassword(), QStringLiteral("s3cret!"));
}

// A customer group's CDR-export FTP destinations travel with the group, and
// the group editor shows them on its "Cdr Export" page.
#include "core/session/un_Orvo.h"
#include "core/session/un_Global.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_HelperSeams.h"
#include "core/system/un_Paths.h"
#include "monitoring/ftpexport/fr_CdrExportFtpSettings.h"
#include "monitoring/ftpexport/un_OrvoCdrExportFtpSettings.h"
#include "monitoring/un_MonitoringInit.h"
#include "parties/custgroups/fm_CustGroup.h"
#include "parties/custgroups/un_CustGroups.h"
#include "parties/un_PartiesInit.h"
#include "testing/ScopedHook.h"

#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Writes one FTP destination through a customer group's domain object and reads it back through
// the group editor, so that the two halves meet in the database. The suite registers the domain
// classes once; before each test the fixture sets the acting user, the root folder and group 10,
// in that order. The test saves the group, then opens the editor on the same ID and compares
// address and password with what was stored.
class CustGroupCdrExportFtpTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterMonitoringDomainClasses();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The program's session acts for a user of Maintenance > Customer Groups.
        const int user = orvotest::ActWithRights(Db(), {192});
        OrvoGlobals().DBOrvo().SetDataBaseContextInfoForCustContact(OrvoGlobals().DBOrvo().DatabaseConnection(), user);
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path()); // the sealing key's settings file
        Db().ExecSQL(QStringLiteral("insert into dbo.CustGroup (ID, Description, CompanyID, OfficeID) values (10, 'North', 1, 1)"));
    }
    void TearDown() override
    {
        // Given up while the folder still exists, and before the base class ends the test's
        // database.
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    // Settings read through this seam come back empty, so the outcome does not hang on the
    // machine's own settings.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
};
} // namespace

TEST_F(CustGroupCdrExportFtpTest, DestinationsAreSavedWithTheGroupAndShownOnTheEditorsPage)
{
    auto group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustGroup>();
    group->Load(10);
    auto ftp = IntfCast<IOrvoCdrExportFtpSettings>(group->GetCdrFTPAddresses()->Add());
    ftp->SetFtpAddress(QStringLiteral("ftp.example.net"));
    ftp->SetFtpPassword(QStringLiteral("s3cret!"));
    // The status is set by hand; the save below is expected to turn it into one inserted row.
    ftp->SetModifiedStatus(TModifiedStatus::Inserted);
    group->Save();
    // The null contactID beside custGroupID 10 shows that the row belongs to the group itself and
    // not to a contact.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.CdrToCustContactFTP where custGroupID = 10 and contactID is null"))
                  .toInt(),
              1);

    std::unique_ptr<TfmCustGroup> form(TfmBasic::Create<TfmCustGroup>());
    // Mode and ID go in before DoDataModeAction, which acts on them.
    form->DataModule()->SetDataMode(TUpdateKind::ukModify);
    form->SetID(10);
    form->DoDataModeAction();
    ASSERT_NE(form->frCdrExportFtpSettings, nullptr);
    EXPECT_EQ(form->pcMain->tabText(1), QStringLiteral("Cdr Export"));
    // The cast is unchecked, so the page field must hold exactly this frame type.
    auto* page = static_cast<TfrCdrExportFtpSettings*>(form->frCdrExportFtpSettings);
    EXPECT_EQ(page->GetCustGroupID(), 10) << "known before the destinations are copied in";
    ASSERT_EQ(page->GetCdrFTPAddresses()->Count(), 1);
    auto shown = IntfCast<IOrvoCdrExportFtpSettings>(page->GetCdrFTPAddresses()->Item(0));
    EXPECT_EQ(shown->GetFtpAddress(), QStringLiteral("ftp.example.net"));
    EXPECT_EQ(shown->GetFtpPassword(), QStringLiteral("s3cret!"));
}

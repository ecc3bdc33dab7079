// The maintenance windows of the reference data open from their main-menu
// rows, each row under its security ID.
#include "testing/FreshDatabase.h"
#include "testing/ScopedHook.h"
#include "parties/un_PartiesInit.h"
#include "core/session/un_CommandLine.h"
#include "core/functions/un_HelperSeams.h"
#include "core/system/un_Paths.h"
#include "shell/startup/fm_Main.h"
#include "shell/base/un_SecureAction.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ReferenceDataMenuTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterPartiesForms();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        ASSERT_TRUE(Root.isValid());
        TOrvoPaths::SetRootForTests(Root.path());
        TCommandLine::SetArguments({QStringLiteral("-noversioncheck")});
    }
    void TearDown() override
    {
        TCommandLine::ResetArguments();
        TOrvoPaths::ResetRoot();
        OrvoDbTest::TearDown();
    }
    QTemporaryDir Root;
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    orvotest::ScopedHook<decltype(TfmMain::ReloadPermissionSet)> FNoReload{TfmMain::ReloadPermissionSet, [] {}};
};

struct TMenuRowCase {
    const char* Action;
    int SecurityID;
    const char* WindowClass;
    const char* Caption;
};

const TMenuRowCase MenuRowCases[] = {
    {"actMaintCustCategoryStatus", 109, "TfmViewCustCategoryStatuses", "View Customer Category Status"},
    {"actMaintStatusCust", 110, "TfmViewStatusCusts", "View Status"},
    {"secaCustTypes", 489, "TfmViewCustTypes", "View Account Types"},
    {"actMaintTelephoneTypes", 106, "TfmViewTelephoneTypes", "View Telephone Types"},
    {"secaIndustries", 359, "TfmIndustriesEdit", "Industries and Sub-industries"},
    {"secaCustOrigiin", 470, "TfmViewCustOrigins", "Customer Origins"},
    {"actMaintViewPABXManufacturers", 139, "TfmViewPABXManufacturers", "View PABX Manufacturers"},
    {"actMaintPABXModels", 140, "TfmViewPABXModels", "View Pabx Models"},
};

TEST_F(ReferenceDataMenuTest, EachMenuRowOpensItsWindowAsAChildUnderItsSecurityID)
{
    for (const TMenuRowCase& row : MenuRowCases) {
        SCOPED_TRACE(row.Action);
        EXPECT_TRUE(TfmMain::IsFormClassRegistered(QString::fromLatin1(row.WindowClass)));
        auto* main = new TfmMain;
        TSecureAction* action = main->SecureAction(QString::fromLatin1(row.Action));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->GetSecurityID(), row.SecurityID);
        action->Execute();
        ASSERT_EQ(main->MdiArea->subWindowList().size(), 1);
        QWidget* window = main->MdiArea->subWindowList().first()->widget();
        EXPECT_EQ(QString::fromLatin1(window->metaObject()->className()), QString::fromLatin1(row.WindowClass));
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(row.Caption));
        action->Execute();
        EXPECT_EQ(main->MdiArea->subWindowList().size(), 1) << "a second click brings the same window forward";
        main->FCloseWithoutWarning = true;
        delete main;
    }
}

} // namespace

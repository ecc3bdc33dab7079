// The catalogue's windows open from their main-menu rows, each row under
// its security ID.
#include "testing/FreshDatabase.h"
#include "catalogue/un_CatalogueInit.h"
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

class CatalogueMenuTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterCatalogueDomainClasses();
        RegisterCatalogueForms();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        ASSERT_TRUE(Root.isValid());
        THelperSeams::ReadSetting = [](const QString&) { return QString(); };
        TOrvoPaths::SetRootForTests(Root.path());
        TCommandLine::SetArguments({QStringLiteral("-noversioncheck")});
        TfmMain::ReloadPermissionSet = [] {};
    }
    void TearDown() override
    {
        TfmMain::ReloadPermissionSet = nullptr;
        TCommandLine::ResetArguments();
        TOrvoPaths::ResetRoot();
        THelperSeams::ReadSetting = nullptr;
        OrvoDbTest::TearDown();
    }
    QTemporaryDir Root;
};

struct TMenuRowCase {
    const char* Action;
    int SecurityID;
    const char* WindowClass;
    const char* Caption;
};

const TMenuRowCase MenuRowCases[] = {
    {"actMaintCallTypes", 48, "TfmViewCallTypes", "View Call Types"},
    {"secaLinkInOutTariffs", 252, "TfmLinkTariffTypes", "Link Tariff Types"},
    {"secViewTariffTypeCallTypes", 295, "TfmViewTariffTypesAndMainCallTypes", "View Tariff Types / Main call types"},
};

TEST_F(CatalogueMenuTest, EachMenuRowOpensItsWindowAsAChildUnderItsSecurityID)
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

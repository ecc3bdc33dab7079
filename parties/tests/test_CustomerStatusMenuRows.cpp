// The main window's Maintenance rows of the master statuses, the customer
// statuses and the account types open their lists under their security IDs.
#include "testing/FreshDatabase.h"
#include "parties/accounttypes/fm_CustTypes.h"
#include "parties/custstatuses/fm_StatusCusts.h"
#include "parties/masterstatus/fm_ViewCustCategoryStatuses.h"
#include "parties/un_PartiesInit.h"
#include "core/functions/un_HelperSeams.h"
#include "core/session/un_CommandLine.h"
#include "core/system/un_Paths.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The test runs the main window's secure actions and checks which list window each one opens. The
// suite registers the parties classes and forms once, before a main window is built. SetUp puts
// test values in place of the settings reader, the root path, the command line and the permission
// reload, and TearDown takes them back in reverse order before the base fixture ends. For each
// table row the action is executed twice, and then the MDI subwindows are searched for the
// expected form type, of which exactly one may be there.
class CustomerStatusMenuRowTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterPartiesForms();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        THelperSeams::ReadSetting = [](const QString&) { return QString(); };
        // A failed assertion here ends SetUp, and gtest then skips the test body, so no main
        // window is built over a missing folder.
        ASSERT_TRUE(FRoot.isValid());
        TOrvoPaths::SetRootForTests(FRoot.path());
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
    QTemporaryDir FRoot;
};

// Each instantiation is a plain function of the same signature, so the table can hold one pointer
// per form type. The cast gives null for another type and for a null widget.
template <class T> bool CustomerStatusMenuOpened(QWidget* Window) { return qobject_cast<T*>(Window) != nullptr; }

TEST_F(CustomerStatusMenuRowTest, EachRowOpensItsRegisteredListOnce)
{
    const struct {
        const char* Action;
        int SecurityID;
        const char* FormClass;
        bool (*IsList)(QWidget*);
        const char* Caption;
    } rows[] = {
        {"actMaintCustCategoryStatus", 109, "TfmViewCustCategoryStatuses", &CustomerStatusMenuOpened<TfmViewCustCategoryStatuses>,
         "View Customer Category Status"},
        {"actMaintStatusCust", 110, "TfmViewStatusCusts", &CustomerStatusMenuOpened<TfmViewStatusCusts>, "View Status"},
        {"secaCustTypes", 489, "TfmViewCustTypes", &CustomerStatusMenuOpened<TfmViewCustTypes>, "View Account Types"},
    };
    auto* main = new TfmMain;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.Action);
        EXPECT_TRUE(TfmMain::IsFormClassRegistered(QLatin1String(r.FormClass)));
        TSecureAction* action = main->SecureAction(QLatin1String(r.Action));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->GetSecurityID(), r.SecurityID);
        action->Execute();
        action->Execute();
        // The list is built anew for each row, and windows left open by earlier rows are passed
        // over because their type differs.
        QList<QWidget*> opened;
        for (QMdiSubWindow* sub : main->MdiArea->subWindowList())
            if (r.IsList(sub->widget()))
                opened << sub->widget();
        ASSERT_EQ(opened.size(), 1) << "a second run brings the same window forward";
        EXPECT_EQ(opened.first()->windowTitle(), QLatin1String(r.Caption));
    }
    main->FCloseWithoutWarning = true;
    delete main;
}

} // namespace

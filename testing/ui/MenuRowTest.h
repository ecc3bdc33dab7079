#pragma once
// Opening a subsystem's windows from the main window's menu rows: a fixture
// with a main window that needs no settings, version check or permission
// reload, and the check that each row opens its window once, as an MDI
// child, under its security ID.
#include "testing/FreshDatabase.h"
#include "testing/ScopedHook.h"
#include "core/functions/un_HelperSeams.h"
#include "core/session/un_CommandLine.h"
#include "core/system/un_Paths.h"
#include "shell/base/un_SecureAction.h"
#include "shell/startup/fm_Main.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>

namespace orvotest {

struct MenuRowCase {
    const char* Action;
    int SecurityID;
    const char* WindowClass;
    const char* Caption;
};

class MenuRowTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        ASSERT_TRUE(FRoot.isValid());
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());
        TCommandLine::SetArguments({QStringLiteral("-noversioncheck")});
    }
    void TearDown() override
    {
        TCommandLine::ResetArguments();
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }

    // Each row: its window class is registered, its action carries the
    // security ID, a run opens the window with its caption, a second run
    // brings the same window forward.
    static void ExpectRowsOpenTheirWindows(std::initializer_list<MenuRowCase> Rows)
    {
        for (const MenuRowCase& row : Rows) {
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

private:
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                [](const QString&) { return QString(); }};
    ScopedHook<decltype(TfmMain::ReloadPermissionSet)> FNoReload{TfmMain::ReloadPermissionSet, [] {}};
};

} // namespace orvotest

/*
 * Registers a creator for each of five user windows with the main window under its class name, so
 * that they can be opened by name. It also fills two hooks, one that opens the management of a
 * user grouping and one that leads a permission window to an access right.
 */
#include "un_ShellUserWindowsInit.h"
#include "shell/startup/fm_Main.h"
#include "fm_ManageUserGrouping.h"
#include "fm_UserGroupViewPermission.h"
#include "fm_UserGrouping.h"
#include "fm_ViewUserGroups.h"
#include "fm_ViewUserPermissions.h"
#include "fm_ViewUsers.h"

void RegisterShellUserWindows()
{
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewUsers"), [] { return TfmBasic::Create<TfmViewUsers>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewUserGroups"), [] { return TfmBasic::Create<TfmViewUserGroups>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewUserPermissions"),
                               [] { return TfmBasic::Create<TfmViewUserPermissions>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmViewUserGroupings"), [] { return TfmBasic::Create<TfmViewUserGroupings>(); });
    TfmMain::RegisterFormClass(QStringLiteral("TfmUserGroupViewPermission"),
                               [] { return TfmBasic::Create<TfmUserGroupViewPermission>(); });
    TfmViewUserGroupings::ManageUserGrouping = [](int UserGroupingID) {
        auto* f = TfmBasic::Create<TfmManageUserGrouping>();
        // No pointer to the window is kept, so Qt is told to delete it on closing. Each call opens
        // another window.
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->SetUserGroupingID(UserGroupingID);
        f->Show();
    };
    TfmMain::NavigateToAccessRight = [](QWidget* AWindow, int ASecurityID) {
        // The cast gives null for a window of another class, and the call is then ignored.
        if (auto* window = qobject_cast<TfmUserGroupViewPermission*>(AWindow))
            window->NavigateToAccessRight(ASecurityID);
    };
}

/*
 * Hands the shell's hooks one by one to WatchHook, each with the text that names it. Shell() first
 * runs the lists of the layers it builds on, then passes its own hooks, and at the end runs two
 * installers that put start-up hooks in place. One call therefore covers the lower lists and also
 * changes the state of the process. The hooks are reached through class names and not through
 * objects, so no form or window has to exist when the call is made.
 */
#pragma once
// Written by scripts/watch_lists.py from the headers of shell/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/CoreState.h"
#include "testing/watch/PlatformNetState.h"
#include "testing/watch/PlatformReportState.h"
#include "testing/watch/PlatformModulesState.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/browser/fm_RecaptchaLogin.h"
#include "shell/browser/fr_WebBrowser.h"
#include "shell/browser/un_WebEngine.h"
#include "shell/devbench/fm_TestWindow.h"
#include "shell/frames/fr_SelectAccount.h"
#include "shell/frames/un_DbGridColumnSelector.h"
#include "shell/import/fm_OrvoFileImporter.h"
#include "shell/preview/fm_BasicPreview.h"
#include "shell/startup/fm_FirstAdministrator.h"
#include "shell/startup/fm_Login.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Application.h"
#include "shell/startup/un_Startup.h"
#include "shell/users/dm_UserGroupPermissions.h"
#include "shell/users/fm_UserGrouping.h"
#include "shell/users/fm_ViewUserPermissions.h"
#include "shell/users/fm_ViewUsers.h"
#include "shell/users/un_UserViewPermissionsGroups.h"

namespace orvotest::watch {

// Inline because the body stands in a header: several source files can include it without the
// linker finding two definitions. Nothing records that it has run, so a second call passes the
// whole list again and repeats the two installers.
inline void Shell()
{
    // The four lower lists come before the shell's own hooks. A list that calls Shell() gets them
    // too and has no need to name them again.
    Core();
    PlatformNet();
    PlatformReport();
    PlatformModules();
    // Each entry gives the hook twice, as text and as an expression. The compiler checks only the
    // expression: after a rename the old expression no longer builds, while an old text still
    // would and then names a hook that is gone. Both halves have to change together.
    WatchHook("TfmFirstAdministrator::PasswordStore", TfmFirstAdministrator::PasswordStore);
    WatchHook("TfmLogin::ShowRecaptchaLogin", TfmLogin::ShowRecaptchaLogin);
    WatchHook("TfmMain::ReloadPermissionSet", TfmMain::ReloadPermissionSet);
    WatchHook("TfmMain::ViewPermDescription", TfmMain::ViewPermDescription);
    WatchHook("TfmMain::NavigateToAccessRight", TfmMain::NavigateToAccessRight);
    WatchHook("TfmMain::NumberOfTasksForContact", TfmMain::NumberOfTasksForContact);
    WatchHook("TOrvoApplication::OnException", TOrvoApplication::OnException);
    WatchHook("TDatabaseAccessNotice::OnShown", TDatabaseAccessNotice::OnShown);
    WatchHook("TOrvoStartup::EdgeRuntimeCheck", TOrvoStartup::EdgeRuntimeCheck);
    // Same member name as in TfmLogin above, but a separate hook. The class in front keeps the two
    // texts apart. LoadCustomer occurs twice in the same way, in TfrSelectAccount and in
    // TfmTestWindow::Hooks.
    WatchHook("TOrvoStartup::ShowRecaptchaLogin", TOrvoStartup::ShowRecaptchaLogin);
    WatchHook("TOrvoStartup::CreateCustomerServices", TOrvoStartup::CreateCustomerServices);
    WatchHook("TfrSelectAccount::LoadCustomer", TfrSelectAccount::LoadCustomer);
    WatchHook("TfrSelectAccount::PickCustomer", TfrSelectAccount::PickCustomer);
    WatchHook("TDbGridColumnSelector::UserIsOrvoProgrammer", TDbGridColumnSelector::UserIsOrvoProgrammer);
    WatchHook("TdmUserGroupPermissions::CurrentUserIDProvider", TdmUserGroupPermissions::CurrentUserIDProvider);
    WatchHook("TdmUserGroupPermissions::IsForceUpdateMessage", TdmUserGroupPermissions::IsForceUpdateMessage);
    WatchHook("TdmUserGroupPermissions::ForceUpdate", TdmUserGroupPermissions::ForceUpdate);
    WatchHook("TfmViewUserGroupings::ManageUserGrouping", TfmViewUserGroupings::ManageUserGrouping);
    WatchHook("TfmViewUserPermissions::PickCustomers", TfmViewUserPermissions::PickCustomers);
    WatchHook("TfmViewUserPermissions::EditCustomer", TfmViewUserPermissions::EditCustomer);
    WatchHook("TfmViewUserPermissions::EditPerson", TfmViewUserPermissions::EditPerson);
    WatchHook("TfmViewUsers::PersonEditFormClass", TfmViewUsers::PersonEditFormClass);
    WatchHook("TfmViewUsers::SetPersonCustID", TfmViewUsers::SetPersonCustID);
    WatchHook("TfmRecaptchaLogin::ShowPasswordLogin", TfmRecaptchaLogin::ShowPasswordLogin);
    WatchHook("TfmRecaptchaLogin::LoginPageURL", TfmRecaptchaLogin::LoginPageURL);
    WatchHook("TfrWebBrowser::BrowserRuntimeCheck", TfrWebBrowser::BrowserRuntimeCheck);
    WatchHook("TOrvoWebEngine::ModuleName", TOrvoWebEngine::ModuleName);
    // Hooks is one object shared by the whole class, and its fields are passed singly. A field
    // added to it is not covered until it has a line of its own here.
    WatchHook("TfmTestWindow::Hooks.SaveAttachment", TfmTestWindow::Hooks.SaveAttachment);
    WatchHook("TfmTestWindow::Hooks.AttachmentFileName", TfmTestWindow::Hooks.AttachmentFileName);
    WatchHook("TfmTestWindow::Hooks.DownloadAttachment", TfmTestWindow::Hooks.DownloadAttachment);
    WatchHook("TfmTestWindow::Hooks.ShowInventoryTran", TfmTestWindow::Hooks.ShowInventoryTran);
    WatchHook("TfmTestWindow::Hooks.ShowInventoryTransferAccessRights", TfmTestWindow::Hooks.ShowInventoryTransferAccessRights);
    WatchHook("TfmTestWindow::Hooks.ShowEdgeChromiumPrerequisites", TfmTestWindow::Hooks.ShowEdgeChromiumPrerequisites);
    WatchHook("TfmTestWindow::Hooks.ShowRecaptchaLoginTestWindow", TfmTestWindow::Hooks.ShowRecaptchaLoginTestWindow);
    WatchHook("TfmTestWindow::Hooks.AccountCodeDescriptions", TfmTestWindow::Hooks.AccountCodeDescriptions);
    WatchHook("TfmTestWindow::Hooks.CustomerServicesPageControl", TfmTestWindow::Hooks.CustomerServicesPageControl);
    WatchHook("TfmTestWindow::Hooks.LoadCustomer", TfmTestWindow::Hooks.LoadCustomer);
    WatchHook("TfmTestWindow::Hooks.TimedCustomerFormLoad", TfmTestWindow::Hooks.TimedCustomerFormLoad);
    WatchHook("TfmTestWindow::Hooks.ShowCustomerEdit", TfmTestWindow::Hooks.ShowCustomerEdit);
    WatchHook("TfmTestWindow::Hooks.ShowOrphanedCallsDetail", TfmTestWindow::Hooks.ShowOrphanedCallsDetail);
    WatchHook("TfmTestWindow::Hooks.DomainRole", TfmTestWindow::Hooks.DomainRole);
    WatchHook("TfmTestWindow::Hooks.CurrentDbSrv", TfmTestWindow::Hooks.CurrentDbSrv);
    WatchHook("TfmBasic::ShowMDIChildHook", TfmBasic::ShowMDIChildHook);
    WatchHook("TfmBasic::HandleException", TfmBasic::HandleException);
    WatchHook("TSecureAction::ShiftKeyDown", TSecureAction::ShiftKeyDown);
    WatchHook("TShellOpen::OpenURLHook", TShellOpen::OpenURLHook);
    WatchHook("TShellOpen::StartProgramHook", TShellOpen::StartProgramHook);
    WatchHook("TfmOrvoFileImporter::ConnectionHook", TfmOrvoFileImporter::ConnectionHook);
    WatchHook("TfmBasicPreview::MainFormProvider", TfmBasicPreview::MainFormProvider);
    // The hooks the program installs at its start, before the first test: the
    // first form of the run would install them (where missing) otherwise.
    InitializePermissionSet();
    // Both installers stand after the last WatchHook call, so in a first call of Shell() the hooks
    // above are passed on before these two run. Moving them up would change what state the hooks
    // are in when they are passed.
    InstallBasicFormHooks();
}

} // namespace orvotest::watch

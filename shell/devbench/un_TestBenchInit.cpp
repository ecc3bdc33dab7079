/*
 * Fills the test bench's class registry with forms and data modules, then connects two bench
 * commands to their browser dialogs and makes the bench itself available to the main window by
 * name. Registration stores only factories, so no window or module is built until one is called.
 */
#include "un_TestBenchInit.h"
#include "shell/users/dm_UserControlGroups.h"
#include "shell/users/dm_UserGroupPermissions.h"
#include "shell/users/dm_UserGroupings.h"
#include "shell/users/dm_Users.h"
#include "shell/users/dm_ViewPermissions.h"
#include "shell/startup/fm_AboutOrvo.h"
#include "shell/lookups/fm_LookupMembers.h"
#include "shell/startup/fm_Main.h"
#include "fm_TestWindow.h"
#include "shell/browser/fm_EdgeRecaptchaLoginTestWindow.h"
#include "shell/browser/fm_RecaptchaLogin.h"
#include "shell/browser/fr_WebBrowser.h"
#include "shell/startup/fm_Prerequisites.h"
#include "shell/users/fm_ViewPermission.h"
#include "shell/lookups/un_LookupMembers.h"
#include "un_TestBenchClasses.h"
#include "core/data/dm_AuditEntries.h"
#include "core/session/un_Default.h"

namespace {
template <class T> void benchForm(const char* AClass, const char* AUnit)
{
    // The lambda captures nothing, because T is fixed by the template; each call of the stored
    // factory makes another window.
    TTestBenchClasses::RegisterForm(QString::fromLatin1(AClass), QString::fromLatin1(AUnit), [] { return TfmBasic::Create<T>(); });
}
template <class T> void benchModule(const char* AClass, const char* AUnit)
{
    // T must be a complete type here, as the registry works out from its base classes whether it
    // derives from TdmData.
    TTestBenchClasses::RegisterDataModule<T>(QString::fromLatin1(AClass), QString::fromLatin1(AUnit));
}
} // namespace

// Names and units are typed by hand and not checked against the template argument, so a renamed
// class needs both changed. Running this again replaces the 18 entries in place and adds none.
void RegisterTestBenchClasses()
{
    benchForm<TfmAboutOrvo>("TfmAboutOrvo", "fm_AboutOrvo");
    benchForm<TfmViewViewPermissions>("TfmViewViewPermissions", "fm_ViewPermission");
    benchForm<TfmViewJobTitles>("TfmViewJobTitles", "fm_LookupMembers");
    benchForm<TfmViewPersonTitles>("TfmViewPersonTitles", "fm_LookupMembers");
    benchForm<TfmViewPriorities>("TfmViewPriorities", "fm_LookupMembers");
    benchForm<TfmViewTaskCategories>("TfmViewTaskCategories", "fm_LookupMembers");

    benchModule<TdmAuditEntries>("TdmAuditEntries", "dm_AuditEntries");
    benchModule<TdmDefaults>("TdmDefaults", "un_Default");
    benchModule<TdmViewPermissions>("TdmViewPermissions", "dm_ViewPermissions");
    benchModule<TdmUsers>("TdmUsers", "dm_Users");
    benchModule<TdmUserGroupings>("TdmUserGroupings", "dm_UserGroupings");
    benchModule<TdmUserControlGroups>("TdmUserControlGroups", "dm_UserControlGroups");
    benchModule<TdmUserGroupPermissions>("TdmUserGroupPermissions", "dm_UserGroupPermissions");
    // Several classes may share a unit, since the registry is keyed by class name alone; this
    // one's qualified name is "un_LookupMembers.TdmJobTitles".
    benchModule<TdmJobTitles>("TdmJobTitles", "un_LookupMembers");
    benchModule<TdmPersonTitle>("TdmPersonTitle", "un_LookupMembers");
    benchModule<TdmPriorities>("TdmPriorities", "un_LookupMembers");
    benchModule<TdmTaskCategories>("TdmTaskCategories", "un_LookupMembers");
    benchModule<TdmTaskStatuses>("TdmTaskStatuses", "un_LookupMembers");
}

void RegisterTestBenchForms()
{
    RegisterTestBenchClasses();
    TfmTestWindow::Hooks.ShowEdgeChromiumPrerequisites = [] {
        TfmEdgeChromiumPrerequisites dlg;
        // The check is handed over as a callback before Execute, so the dialog can query the
        // runtime's presence while it is open.
        dlg.Installed = [] { return TfrWebBrowser::BrowserRuntimePresent(); };
        dlg.Execute();
    };
    TfmTestWindow::Hooks.ShowRecaptchaLoginTestWindow = [] {
        // The login page address is read when the command runs, not at registration. The pointer
        // owns the window and destroys it once ShowModal returns.
        std::unique_ptr<TfmEdgeRecaptchaLoginTestWindow> f(
            TfmBasic::Create<TfmEdgeRecaptchaLoginTestWindow>(nullptr, TfmRecaptchaLogin::LoginPageURL));
        f->ShowModal();
    };
    TfmMain::RegisterFormClass(QStringLiteral("TfmTestWindow"), [] { return TfmBasic::Create<TfmTestWindow>(); });
}

/*
 * Registers the core layer's process-wide state with the watch: plain hooks by name, then state
 * that needs a description of its own. For the session, the registry and the domain object
 * factory, Watch() gets one function that puts the present state into text and another that
 * returns the function to undo it. Core() runs the four platform functions first.
 */
#pragma once
// Written by scripts/watch_lists.py from the headers of core/: run it again
// when a process-wide hook is added or goes.
#include "testing/StateListener.h"
#include "testing/watch/PlatformUiState.h"
#include "testing/watch/PlatformOfficeState.h"
#include "testing/watch/PlatformReportState.h"
#include "testing/watch/PlatformOdbcState.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/data/dm_Basic.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/functions/un_functions.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_DbSrv.h"
#include "core/session/un_Global.h"
#include "core/system/un_Paths.h"
#include <QUuid>
#include <algorithm>
#include <string>
#include <vector>

namespace orvotest::watch {

inline void Core()
{
    // PlatformReport() calls PlatformUi() again and PlatformOdbc() leads to PlatformData()
    // directly, so PlatformData() runs three times in one call of Core().
    PlatformUi();
    PlatformOffice();
    PlatformReport();
    PlatformOdbc();
    WatchHook("OnDbSrvCommandLineError", OnDbSrvCommandLineError);
    WatchHook("TOrvoGlobalVariables::PrinterSetupClass", TOrvoGlobalVariables::PrinterSetupClass);
    WatchHook("TOrvoGlobalVariables::UGViewPermClass", TOrvoGlobalVariables::UGViewPermClass);
    WatchHook("TOrvoGlobalVariables::CompanyOfficeMatrixClass", TOrvoGlobalVariables::CompanyOfficeMatrixClass);
    WatchHook("TOrvoGlobalVariables::CurrentUserCompanyLoader", TOrvoGlobalVariables::CurrentUserCompanyLoader);
    WatchHook("TdmBasic::SessionConnectionProvider", TdmBasic::SessionConnectionProvider);
    WatchHook("dbproc::SetupConnectionContactIDProc", dbproc::SetupConnectionContactIDProc);
    WatchHook("dbproc::ClearConnectionContactIDProc", dbproc::ClearConnectionContactIDProc);
    WatchHook("THelperSeams::ReadSetting", THelperSeams::ReadSetting);
    WatchHook("THelperSeams::CloseMainWindowWithoutWarning", THelperSeams::CloseMainWindowWithoutWarning);
    WatchHook("THelperSeams::CurrentUserEmail", THelperSeams::CurrentUserEmail);
    // ViewPermHooks groups several hooks, and each member is registered on its own; a member added
    // to the group needs its own line here.
    WatchHook("fn::ViewPermHooks.HasViewPermission", fn::ViewPermHooks.HasViewPermission);
    WatchHook("fn::ViewPermHooks.ApplyToAction", fn::ViewPermHooks.ApplyToAction);
    WatchHook("fn::ViewPermHooks.ApplyToAllActions", fn::ViewPermHooks.ApplyToAllActions);
    WatchHook("fn::ViewPermHooks.ShowForm", fn::ViewPermHooks.ShowForm);
    WatchHook("fn::SetupCustomEditPopupMenuHook", fn::SetupCustomEditPopupMenuHook);
    WatchHook("fn::PromptForDateHook", fn::PromptForDateHook);
    WatchHook("EOrvoException::ShowExceptionHook", EOrvoException::ShowExceptionHook);
    // The session's variables are made at the program's start, before the first test.
    InitializeGlobalUnit();
    WatchSeam("TOrvoPaths' root", TOrvoPaths::RootSeam());
    WatchSeam("TkvxWriteToFile's form factory", TkvxWriteToFile::FormFactorySeam());
    // The session (its connection, user and members), made on first use.
    Watch("the session's global variables", [] {
        // The globals may not exist yet, hence the null check. That case reads the same as globals
        // without a session: both give "none".
        auto* g = OrvoGlobalsIfCreated();
        return std::string(g && g->HasDBOrvo() ? "a session" : "none");
    }, [] { return std::function<void()>([] { if (auto* g = OrvoGlobalsIfCreated()) g->FreeMembers(); }); }, true);
    // The undo saves no earlier state: when run, it frees the instance whatever its lists hold.
    // The session's undo above works likewise, and it looks the globals up afresh instead of
    // keeping a pointer from an earlier moment.
    Watch("TOrvoRegistry (its cached lists)", [] { return std::string(TOrvoRegistry::HasInstance() ? "made" : "none"); },
          [] { return std::function<void()>([] { TOrvoRegistry::FreeInstance(); }); }, true);
    // The class the factory makes for each interface (the first one added).
    Watch("the domain object factory", [] {
        std::string text;
        std::vector<QUuid> seen;
        for (const auto& i : TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap().Items()) {
            // Later entries of an interface are skipped. With the items A=X, A=Y and B=Z the text
            // becomes "A=X B=Z ", so adding A=Y behind A=X does not alter it.
            if (std::find(seen.begin(), seen.end(), i.InterfaceType) != seen.end())
                continue;
            seen.push_back(i.InterfaceType);
            text += i.InterfaceType.toString().toStdString() + "=" + detail::HookText<TOrvoPersistentObjectClass>::Of(i.ImplementationType) + " ";
        }
        // Overrides are listed apart and without the duplicate check: one of A by W adds "override
        // A=W " while A=X stays in the text.
        for (const auto& i : TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap().Overrides())
            text += "override " + i.InterfaceType.toString().toStdString() + "=" + detail::HookText<TOrvoPersistentObjectClass>::Of(i.ImplementationType) + " ";
        return text;
    }, [] {
        // The init-capture takes the list as it stands when the outer function runs. Fetching it
        // inside the returned function would give the entries as changed since then.
        return std::function<void()>([items = TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap().Items()] {
            auto& map = TOrvoDomainObjectFactory::GetInstance().InterfaceImplementationMap();
            // Without clearing first, the saved entries would be added on top of those already
            // there.
            map.Clear();
            // The saved order is kept, and the duplicates that the text leaves out go back too,
            // because the order decides which entry of an interface comes first.
            for (const auto& i : items)
                map.Add(i.InterfaceType, i.ImplementationType);
        });
    }, true);
}

} // namespace orvotest::watch

#pragma once
// The program on a fresh embedded database for a suite of end-to-end tests:
// its own root folder, the program's units started (each step named to
// OnStep) and its embedded services running, all ended after the suite.
#include "app/un_OrvoProgram.h"
#include "app/un_Subsystems.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_Global.h"
#include "core/system/un_Paths.h"
#include "platform/data/Connection.h"
#include "shell/startup/un_UnitLifecycle.h"
#include "testing/ConnectionsWatch.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace apptest {

// A connection of the test's own on the program's database.
inline std::unique_ptr<db::Connection> PeekConnection()
{
    auto c = std::make_unique<db::Connection>(QStringLiteral("TestPeek"));
    c->SetConnectionDefName(QStringLiteral("SqlServerPooledForOrvo"));
    c->Open();
    return c;
}

class ProgramSuite : public ::testing::Test {
protected:
    static void StartProgram(std::function<void(const QString&)> OnStep = {})
    {
        Root = new QTemporaryDir;
        RootToken = TOrvoPaths::SetRootForTests(Root->path());
        TCommandLine::SetArguments({QStringLiteral("-noversioncheck")});
        Units = new TUnitLifecycle;
        AddProgramUnits(*Units);
        Units->OnStep = std::move(OnStep);
        Units->Initialize();
        Login = new TEmbeddedLoginService;
        ASSERT_TRUE(Login->StartIfEmbedded());
        // The session and the lookup registry are the suite's, as the program's
        // are its run's: its tests log in on the one and fill the other.
        OrvoGlobals().DBOrvo();
        TOrvoRegistry::getInstance();
    }
    static void SetUpTestSuite() { StartProgram(); }
    static void TearDownTestSuite()
    {
        delete Login;
        Units->Finalize();
        delete Units;
        TCommandLine::ResetArguments();
        RootToken.Release();
        delete Root;
    }
    static std::unique_ptr<db::Connection> Db() { return PeekConnection(); }
    // Each test logs in on the suite's program anew: the session it opened
    // ends with it, as at the program's log-off.
    orvotest::EndsItsSessions FSession;
    static inline QTemporaryDir* Root = nullptr;
    static inline rtl::TSeamToken RootToken;
    static inline TUnitLifecycle* Units = nullptr;
    static inline TEmbeddedLoginService* Login = nullptr;
};

} // namespace apptest

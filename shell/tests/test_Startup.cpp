// Module start-up and shutdown order, and the choice of the log-in window.
#include "core/session/un_CommandLine.h"
#include "platform/rtl/Exception.h"
#include "shell/startup/un_Startup.h"
#include "shell/startup/un_UnitLifecycle.h"
#include <gtest/gtest.h>

namespace {

// The steps made by Log keep a pointer to their trace, so the trace must outlive the lifecycle
// that runs them; the tests declare it first for that reason.
struct TTrace {
    QStringList Events;
    TUnitLifecycle::TStep Log(const QString& event)
    {
        // The event is captured by value, since the reference ends with the call while the step
        // runs later.
        return [this, event] { Events << event; };
    }
};

} // namespace

TEST(UnitLifecycle, StartsInOrderAndStopsInReverseOnce)
{
    TTrace t;
    TUnitLifecycle units;
    // An empty step is skipped: "b" leaves no start event and "c" no stop event, which gives +a,
    // +c and then -b, -a.
    units.Add("a", t.Log("+a"), t.Log("-a")).Add("b", {}, t.Log("-b")).Add("c", t.Log("+c"), {});
    units.Initialize();
    units.Initialize();   // each step once
    EXPECT_EQ(t.Events, (QStringList{"+a", "+c"}));
    units.Finalize();
    units.Finalize();
    EXPECT_EQ(t.Events, (QStringList{"+a", "+c", "-b", "-a"}));
    EXPECT_FALSE(units.Initialized());
}

// Initialize itself undoes the start before the error leaves it, as Finalize is not called here.
// "b" failed halfway and is still stopped; "c" was never reached, so neither of its steps runs.
TEST(UnitLifecycle, FailingStartUpShutsDownWhatStartedIncludingItself)
{
    TTrace t;
    TUnitLifecycle units;
    units.Add("a", t.Log("+a"), t.Log("-a"))
        .Add("b", [] { throw rtl::Exception(QStringLiteral("no database manager")); }, t.Log("-b"))
        .Add("c", t.Log("+c"), t.Log("-c"));
    try {
        units.Initialize();
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("no database manager"));
    }
    EXPECT_EQ(t.Events, (QStringList{"+a", "-b", "-a"}));
}

// Stopping runs c, b, a. Both errors are held back until "a" has stopped, and then the earlier
// one, "second", is thrown.
TEST(UnitLifecycle, FailingShutdownStepDoesNotStopTheOthers)
{
    TTrace t;
    TUnitLifecycle units;
    units.Add("a", {}, t.Log("-a"))
        .Add("b", {}, [] { throw rtl::Exception(QStringLiteral("first")); })
        .Add("c", {}, [] { throw rtl::Exception(QStringLiteral("second")); });
    units.Initialize();
    try {
        units.Finalize();
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("second"));   // c stops first
    }
    EXPECT_EQ(t.Events, (QStringList{"-a"}));
}

TEST(Startup, ShellModulesInTheirStartUpOrder)
{
    TUnitLifecycle units;
    AddShellUnits(units);
    EXPECT_EQ(units.Names(), (QStringList{"un_SecureAction", "shell classes", "un_TempFileDeleter", "un_EmailUtils",
                                          "dm_Orvo", "un_Global", "un_Registry", "un_DomainObjectFactory", "un_Default",
                                          "fm_BasicPreview", "fm_RecaptchaLogin"}));
}

TEST(Startup, ChoiceOfTheLogInWindow)
{
    // The switch may begin with - or /, its value may follow a colon or be the next argument, and
    // case does not matter. When another switch follows instead of a value, the password dialog is
    // chosen.
    const struct {
        QStringList Args;
        TLoginFormKind Kind;
    } cases[] = {
        {{"-LogInStyle:Recaptcha"}, TLoginFormKind::RecaptchaLogin},
        {{"/loginstyle", "recaptcha"}, TLoginFormKind::RecaptchaLogin},
        {{"-RecaptchaLoginDebug"}, TLoginFormKind::RecaptchaLogin},
        {{"/RecaptchaLogin"}, TLoginFormKind::RecaptchaLogin},
        {{"-LogInStyle:REST"}, TLoginFormKind::PasswordDialog},
        {{"-LogInStyle", "other"}, TLoginFormKind::PasswordDialog},
        {{"-LogInStyle", "-noedgeinstall"}, TLoginFormKind::PasswordDialog},
        {{}, TLoginFormKind::PasswordDialog},
    };
    for (const auto& c : cases) {
        TCommandLine::SetArguments(c.Args);
        EXPECT_EQ(TOrvoStartup::ChooseLoginForm(), c.Kind) << c.Args.join(' ').toStdString();
    }
    // The arguments are shared by the whole process, so the last case must not stay behind for
    // later tests.
    TCommandLine::ResetArguments();
}

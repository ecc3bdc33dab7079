// Module start-up and shutdown order, the choice of the log-in window and the
// password log-in window.
#include "core/session/un_CommandLine.h"
#include "platform/rtl/Exception.h"
#include "shell/startup/fm_Login.h"
#include "shell/startup/un_Startup.h"
#include "shell/startup/un_UnitLifecycle.h"
#include "testing/ui/ModalResponder.h"
#include "shell_form_checks.h"
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Collects what the lifecycle steps do. The functions from Log keep a pointer to this object and a
// copy of the event text, so the trace must outlive the lifecycle that holds them. The tests
// declare it first, so it is destroyed last.
struct TTrace {
    QStringList Events;
    TUnitLifecycle::TStep Log(const QString& event)
    {
        return [this, event] { Events << event; };
    }
};

} // namespace

TEST(UnitLifecycle, StartsInOrderAndStopsInReverseOnce)
{
    TTrace t;
    TUnitLifecycle units;
    // An empty step is allowed on either side. "b" has nothing to start and "c" nothing to stop,
    // so starting logs +a, +c and stopping logs -b, -a.
    units.Add("a", t.Log("+a"), t.Log("-a")).Add("b", {}, t.Log("-b")).Add("c", t.Log("+c"), {});
    units.Initialize();
    units.Initialize();   // each step once
    EXPECT_EQ(t.Events, (QStringList{"+a", "+c"}));
    units.Finalize();
    // The second Finalize finds nothing started and adds no event, so no stop step runs twice.
    units.Finalize();
    EXPECT_EQ(t.Events, (QStringList{"+a", "+c", "-b", "-a"}));
    EXPECT_FALSE(units.Initialized());
}

TEST(UnitLifecycle, FailingStartUpShutsDownWhatStartedIncludingItself)
{
    TTrace t;
    TUnitLifecycle units;
    // "b" fails in the middle on purpose: "a" has started by then and "c" has not.
    units.Add("a", t.Log("+a"), t.Log("-a"))
        .Add("b", [] { throw rtl::Exception(QStringLiteral("no database manager")); }, t.Log("-b"))
        .Add("c", t.Log("+c"), t.Log("-c"));
    try {
        units.Initialize();
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("no database manager"));
    }
    // The stop step of "b" runs although its start step threw, because a half-done start may
    // already hold something to release. Then "a" stops, and "c", never reached, logs neither +c
    // nor -c.
    EXPECT_EQ(t.Events, (QStringList{"+a", "-b", "-a"}));
}

TEST(UnitLifecycle, FailingShutdownStepDoesNotStopTheOthers)
{
    TTrace t;
    TUnitLifecycle units;
    // Stopping runs c, b, a. Both "c" and "b" throw, "a" must still log -a, and the error that
    // reaches the caller is the first one met, "second".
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
    // Modules start in the order they are added, so moving an entry changes what has already
    // started when a module's own step runs, and the reverse for stopping.
    EXPECT_EQ(units.Names(), (QStringList{"un_SecureAction", "shell classes", "un_TempFileDeleter", "un_EmailUtils",
                                          "dm_Orvo", "un_Global", "un_Registry", "un_DomainObjectFactory", "un_Default",
                                          "fm_BasicPreview", "fm_RecaptchaLogin"}));
}

TEST(Startup, ChoiceOfTheLogInWindow)
{
    // A switch may begin with - or /, is matched without regard to case, and takes its value after
    // a colon or as the next argument. Any other style, another switch in the value's place, or no
    // arguments at all leads to the password dialog.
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
        // The arguments are process-wide state. The loop uses EXPECT, not ASSERT, so a mismatch
        // still reaches ResetArguments and later tests do not inherit these switches.
        TCommandLine::SetArguments(c.Args);
        EXPECT_EQ(TOrvoStartup::ChooseLoginForm(), c.Kind) << c.Args.join(' ').toStdString();
    }
    TCommandLine::ResetArguments();
}

TEST(LoginWindow, FieldsAndButtonsKeepTheirNamesCaptionsAndTabOrder)
{
    TfmLogin login;
    // An empty Name or Hint is itself checked: that control must have no object name or no hint.
    // The ampersand in a caption marks the mnemonic letter, so moving it changes the keyboard
    // shortcut.
    const struct {
        QWidget* Control;
        const char* Name;
        const char* Caption;
        const char* Hint;
    } controls[] = {
        {login.edtUserName, "edtUserName", "", ""},
        {login.edtPassword, "edtPassword", "", ""},
        {login.cbShowPassword, "", "Sh&ow Password?", ""},
        {login.lblForgotPassword, "", "<a href=\"#\">Forgot / Change Password</a>", ""},
        {login.btnLogin, "", "&Login", ""},
        {login.btnAlternativeLogin, "", "Alternative Login", ""},
        {login.btnCancel, "", "Cancel", "Exit The Orvo"},
        {login.StatusBar, "", "", ""},
    };
    for (const auto& c : controls) {
        // Name and caption together identify the row in a failure message, as most controls have
        // just one of the two.
        const std::string what = std::string(c.Name) + c.Caption;
        ASSERT_NE(c.Control, nullptr) << what;
        EXPECT_EQ(c.Control->objectName(), QLatin1String(c.Name)) << what;
        EXPECT_EQ(CaptionOf(c.Control), QLatin1String(c.Caption)) << what;
        EXPECT_EQ(HintOf(c.Control), QLatin1String(c.Hint)) << what;
        // A control created without a parent would be a window of its own, so this proves that it
        // sits inside the dialog.
        EXPECT_EQ(c.Control->window(), &login) << what;
    }
    EXPECT_EQ(login.secaUseLoginPage->objectName(), QStringLiteral("secaUseLoginPage"));
    EXPECT_EQ(login.secaUseLoginPage->text(), QStringLiteral("Use Login Page"));

    // The two boxes under their labels, the switch and the link under the boxes.
    auto* form = login.findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    const struct {
        QWidget* Field;
        const char* Label;
    } rows[] = {{login.edtUserName, "User name"}, {login.edtPassword, "Password"}};
    for (const auto& r : rows) {
        auto* label = qobject_cast<QLabel*>(form->labelForField(r.Field));
        ASSERT_NE(label, nullptr) << r.Label;
        EXPECT_EQ(label->text(), QLatin1String(r.Label));
        // Read as a dynamic property because the table holds plain QWidget pointers, which have no
        // placeholder accessor.
        EXPECT_EQ(r.Field->property("placeholderText").toString(), QStringLiteral("<required>")) << r.Label;
    }
    for (QWidget* field : {static_cast<QWidget*>(login.cbShowPassword), static_cast<QWidget*>(login.lblForgotPassword)}) {
        int row = -1;
        // getWidgetPosition leaves the role untouched for a widget that is not in the layout.
        // Starting from SpanningRole makes such a widget fail the check below.
        QFormLayout::ItemRole role = QFormLayout::SpanningRole;
        form->getWidgetPosition(field, &row, &role);
        EXPECT_EQ(role, QFormLayout::FieldRole) << CaptionOf(field).toStdString();
    }
    EXPECT_TRUE(login.btnLogin->isDefault());
    EXPECT_EQ(login.pnlVersion->parentWidget(), login.StatusBar);
    EXPECT_EQ(login.pnlServer->parentWidget(), login.StatusBar);

    // The expected keyboard path. The link label is not part of the compared list.
    const QList<QWidget*> order{login.edtUserName, login.edtPassword, login.cbShowPassword,
                                login.btnLogin,    login.btnAlternativeLogin, login.btnCancel};
    EXPECT_EQ(TabOrderOf(order), order);
}

TEST(LoginWindow, ShowPasswordRevealsTheTypingAndCancelEndsWithCancel)
{
    TfmLogin login;
    EXPECT_EQ(login.edtPassword->echoMode(), QLineEdit::Password);
    login.cbShowPassword->click();
    EXPECT_EQ(login.edtPassword->echoMode(), QLineEdit::Normal);
    login.cbShowPassword->click();
    EXPECT_EQ(login.edtPassword->echoMode(), QLineEdit::Password);

    // The user name stays filled in for both checks, so the password alone decides whether the
    // button is enabled.
    login.edtUserName->setText(QStringLiteral("anna"));
    login.edtPassword->clear();
    EXPECT_FALSE(login.btnLogin->isEnabled()) << "no log-in without a password";
    login.edtPassword->setText(QStringLiteral("secret"));
    EXPECT_TRUE(login.btnLogin->isEnabled());

    uitest::ModalResponder modal;
    // ShowModal blocks until the window closes, so the answer has to be arranged before the call.
    modal.ExpectDialog<TfmLogin>([](TfmLogin& d) { d.btnCancel->click(); });
    EXPECT_EQ(login.ShowModal(), ui::ModalResult::mrCancel);
}

// The work before the log-in can be used waits for the window's first paint;
// answered by a responder, it runs before the answer.
TEST(LoginWindow, WorkBeforeUseRunsOnceTheWindowPaintedAndEndsItWhenItFails)
{
    struct Case {
        const char* Name;
        bool Throws;
    };
    // Work that returns false ends the window like a cancel, while work that throws must bring its
    // exception out of ShowModal to the caller instead of losing it in the event loop.
    for (const Case c : {Case{"refused", false}, Case{"failed", true}}) {
        SCOPED_TRACE(c.Name);
        TfmLogin login;
        bool visibleWhenRun = false;
        int runs = 0;
        // The lambda holds references to locals of this loop pass. That holds because ShowModal
        // returns before they go out of scope.
        login.WhenOnScreen = [&](TfmLogin& d) {
            ++runs;
            visibleWhenRun = d.isVisible();
            if (c.Throws)
                throw rtl::Exception(QStringLiteral("The services cannot start"));
            return false;
        };
        // A window that never paints must not hang the suite.
        QTimer::singleShot(10000, &login, [&login] { login.reject(); });
        if (c.Throws) {
            EXPECT_THROW(login.ShowModal(), rtl::Exception);
        } else {
            EXPECT_EQ(login.ShowModal(), ui::ModalResult::mrCancel);
        }
        // The ten-second fallback also closes the window, so the result alone does not show that
        // the work took place. The count does, and it rules out a second run on a later paint.
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(visibleWhenRun);
    }

    TfmLogin login;
    QStringList order;
    // Returning true lets the window go on to normal use, so the responder can still press Cancel
    // afterwards. The recorded order proves that the answer did not overtake the work.
    login.WhenOnScreen = [&](TfmLogin&) {
        order << QStringLiteral("work");
        return true;
    };
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmLogin>([&](TfmLogin& d) {
        order << QStringLiteral("answer");
        d.btnCancel->click();
    });
    EXPECT_EQ(login.ShowModal(), ui::ModalResult::mrCancel);
    EXPECT_EQ(order, (QStringList{QStringLiteral("work"), QStringLiteral("answer")}));
}

// The developer's bench of the web-page log-in.
#include "shell/browser/fm_EdgeRecaptchaLoginTestWindow.h"
#include "shell/browser/fr_WebBrowser.h"
#include "shell/browser/un_WebView.h"
#include "testing/ScopedHook.h"
#include <QTabWidget>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A page that posts one message to its host as soon as it runs.
[[maybe_unused]] QString BenchPageURL(const QString& message)
{
    // The message goes into the script unquoted, so it has to be a JavaScript expression that
    // yields the message, such as a JSON.stringify call.
    const QString html = QStringLiteral("<html><head><title>Bench</title></head><body><p id='p'>bench</p><script>"
                                        "window.orvoHost.postMessage(%1);</script></body></html>")
                             .arg(message);
    // Percent encoding keeps characters such as # and % in the markup from being read as parts of
    // the address. Its output is plain ASCII, so the Latin-1 conversion loses nothing.
    return QStringLiteral("data:text/html;charset=utf-8,") + QString::fromLatin1(QUrl::toPercentEncoding(html));
}

// Matches a whole log line exactly, not a part of one. Only the tests built with the web engine
// call it, hence the attribute that keeps other builds free of a warning.
[[maybe_unused]] bool Logged(const TfmEdgeRecaptchaLoginTestWindow& f, const QString& line)
{
    return f.LogLines().contains(line);
}

} // namespace

TEST(EdgeRecaptchaLoginTestWindow, LogsEventsAndFormatErrors)
{
    // A blank page is enough, since the test calls the logging methods itself and waits for
    // nothing from the browser.
    TfmEdgeRecaptchaLoginTestWindow f(nullptr, QStringLiteral("about:blank"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Edge Recaptcha Login"));
    // Arguments fill the placeholders in order: the string goes to %s and the number 0 to %d.
    f.LogEvent(QStringLiteral("NavigationCompleted(Sender: TCustomEdgeBrowser; IsSuccess: Boolean = %s; WebErrorStatus: TOleEnum = %d)"),
               {QStringLiteral("True"), 0});
    EXPECT_EQ(f.LogLines().last(),
              QStringLiteral("NavigationCompleted(Sender: TCustomEdgeBrowser; IsSuccess: Boolean = True; WebErrorStatus: TOleEnum = 0)"));
    // A text given for %d does not fail the caller. The log takes a line naming the format in
    // place of the event.
    f.LogEvent(QStringLiteral("Broken %d"), {QStringLiteral("text")});
    EXPECT_EQ(f.LogLines().last(), QStringLiteral("Format 'Broken %d' invalid or incompatible with argument"));

    // Login starts the log afresh, so its line stands first although events were logged before it.
    f.Login();
    EXPECT_EQ(f.LogLines().value(0), QStringLiteral("--  Loading"));
}

TEST(EdgeRecaptchaLoginTestWindow, MessagesAreParsedIdOnlyOnAcceptance)
{
    TfmEdgeRecaptchaLoginTestWindow f(nullptr, QStringLiteral("about:blank"));
    // The id is taken over only when success reads ok or true in any case. The cases share one
    // window, so the refused message must also clear the 6 left by the one before: it carries 9
    // and the result is 0.
    struct Case {
        const char* message;
        const char* success;
        bool useWindows;
        int id;
    } const cases[] = {
        {R"({"success":"ok","id":5,"useWindows":true})", "ok", true, 5},
        {R"({"success":"TRUE","id":6,"useWindows":false})", "TRUE", false, 6},
        {R"({"success":"FAILED","id":9,"useWindows":true})", "FAILED", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The handler is called directly, so no page has to load. It logs a heading and then the
        // raw message, which is why the last two lines are compared.
        f.WebMessageReceived(QStringLiteral("http://127.0.0.1:1/login/page"), QString::fromUtf8(c.message));
        const QStringList lines = f.LogLines();
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("webMessageAsString:"));
        EXPECT_EQ(lines.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(f.UserLogin().success, QString::fromUtf8(c.success));
        EXPECT_EQ(f.UserLogin().useWindows, c.useWindows);
        EXPECT_EQ(f.UserLogin().id, c.id);
    }
}

TEST(EdgeRecaptchaLoginTestWindow, SourceChangeAfterLoadClosesWhenAsked)
{
    TfmEdgeRecaptchaLoginTestWindow f(nullptr, QStringLiteral("about:blank"));
    f.chkCloseOnSuccess->setChecked(true);
    // The order matters here: a source change ahead of the page's load is logged as a failure and
    // does not end the window with mrOk. NavigationCompleted marks the page as loaded, and the
    // next change then closes with success because the box is checked.
    f.SourceChanged(true);   // page not loaded yet
    EXPECT_EQ(f.LogLines().last(), QStringLiteral("-- Failed!"));
    EXPECT_NE(ui::ModalResultOfCode(f.result()), ui::ModalResult::mrOk);
    f.NavigationCompleted(true, 0);
    EXPECT_TRUE(f.PageLoaded());
    f.SourceChanged(false);
    EXPECT_EQ(f.LogLines().last(), QStringLiteral("-- Success!"));
    EXPECT_EQ(ui::ModalResultOfCode(f.result()), ui::ModalResult::mrOk);
}

#ifdef ORVO_HAVE_WEBENGINE

TEST(EdgeRecaptchaLoginTestWindow, ShowsThePageAndItsMessages)
{
    // The page posts its message by itself on loading. An id of 77 cannot be mistaken for the 0 of
    // a log-in that was not accepted.
    TfmEdgeRecaptchaLoginTestWindow f(nullptr, BenchPageURL(QStringLiteral("JSON.stringify({success:'OK',id:77,useWindows:false})")));
    f.show();
    ASSERT_NE(f.EdgeBrowser, nullptr);
    EXPECT_TRUE(f.lblEdgeWarning->isHidden());
    // The browser works asynchronously, so the test waits for each result, at most 30 seconds, and
    // goes on as soon as it is there.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.UserLogin().id == 77; }, 30000)) << f.LogLines().join('\n').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.PageLoaded(); }, 30000));
    EXPECT_TRUE(Logged(f, QStringLiteral("CreateWebViewCompleted(Sender: TCustomEdgeBrowser; AResult: HResult = 0)")));
    EXPECT_TRUE(Logged(f, QStringLiteral("NavigationCompleted(Sender: TCustomEdgeBrowser; IsSuccess: Boolean = True; WebErrorStatus: TOleEnum = 0)")));
    EXPECT_TRUE(Logged(f, QStringLiteral("webMessageAsString:")));

    // The zoom box sets the page's zoom.
    IOrvoWebView* view = f.WebView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Widget(), f.EdgeBrowser);
    EXPECT_DOUBLE_EQ(view->ZoomFactor(), 1.0);
    // The box counts in percent and the view in factors: 150 becomes 1.5.
    f.speZoom->setValue(150);
    EXPECT_DOUBLE_EQ(view->ZoomFactor(), 1.5);

    // The default script gives the page's markup, decoded.
    f.RunScript();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.memScriptResult->toPlainText().isEmpty(); }, 30000));
    // The page wrote the attribute in single quotes, but the browser's own markup puts it in
    // double ones. Finding the angle brackets plain shows that the script's URI encoding has been
    // undone.
    EXPECT_TRUE(f.memScriptResult->toPlainText().contains(QStringLiteral("<p id=\"p\">bench</p>")));

    f.CopyContentAsJson();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.memContent->toPlainText().isEmpty(); }, 30000));
    EXPECT_TRUE(f.memContent->toPlainText().contains(QStringLiteral("\"title\": \"Bench\"")));

    // The title may arrive later than the load, and ShowDocumentTitle puts whatever the view has
    // at that moment on the button, so the wait comes first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Title() == QStringLiteral("Bench"); }, 30000));
    f.ShowDocumentTitle();
    EXPECT_EQ(f.btnDocumentTitle->text(), QStringLiteral("Bench"));
    // ShowDocumentTitle ends the log with three lines. Two of them carry values that vary, so only
    // their beginnings are compared.
    const QStringList tail = f.LogLines().mid(f.LogLines().size() - 3);
    ASSERT_EQ(tail.size(), 3);
    EXPECT_EQ(tail[0], QStringLiteral("LastErrorCode: 0"));
    EXPECT_TRUE(tail[1].startsWith(QStringLiteral("BuiltInErrorPageEnabled: ")));
    EXPECT_TRUE(tail[2].startsWith(QStringLiteral("LocationURL: data:text/html")));

    f.CapturePreview();
    // FF D8 is the marker that opens every JPEG stream.
    EXPECT_TRUE(f.PreviewJpeg().startsWith("\xFF\xD8"));
}

#endif

namespace {
// The window as made where the browser runtime is missing.
std::unique_ptr<TfmEdgeRecaptchaLoginTestWindow> EdgeTestWindowWithoutRuntime()
{
    // The hook lasts only until this function returns, which is enough because the window asks for
    // the runtime while it is being made. Afterwards the real check is back, and the window stays
    // without a browser.
    orvotest::ScopedHook noRuntime(TfrWebBrowser::BrowserRuntimeCheck, [] { return false; });
    return std::make_unique<TfmEdgeRecaptchaLoginTestWindow>(nullptr, QStringLiteral("about:blank"));
}
} // namespace

TEST(EdgeRecaptchaLoginTestWindow, WithoutTheRuntimeShowsTheNotice)
{
    const auto window = EdgeTestWindowWithoutRuntime();
    TfmEdgeRecaptchaLoginTestWindow& f = *window;
    EXPECT_EQ(f.EdgeBrowser, nullptr);
    EXPECT_FALSE(f.lblEdgeWarning->isHidden());
    // The same event line as with a browser, but with result -1 in place of 0.
    EXPECT_EQ(f.LogLines().value(0), QStringLiteral("CreateWebViewCompleted(Sender: TCustomEdgeBrowser; AResult: HResult = -1)"));
    // With no browser to ask, both calls have to return quietly and leave their results empty.
    f.RunScript();
    EXPECT_EQ(f.memScriptResult->toPlainText(), QString());
    f.CapturePreview();
    EXPECT_TRUE(f.PreviewJpeg().isEmpty());
}

TEST(EdgeRecaptchaLoginTestWindow, ControlsKeepTheirCaptionsPagesAndTabOrder)
{
    // Made without the browser, so the layout is checked the same way in builds with and without
    // the web engine.
    const auto window = EdgeTestWindowWithoutRuntime();
    TfmEdgeRecaptchaLoginTestWindow& f = *window;
    const struct {
        QWidget* Control;
        const char* Text;
        int Page;   // -1: above or below the pages
    } controls[] = {
        {f.btnLogin, "Login", -1},
        {f.chkCloseOnSuccess, "Close On Success", -1},
        {f.btnDocumentTitle, "Document Title", -1},
        {f.btnRunScript, "Run Script", 1},
        {f.btnCopyContent, "Copy Content As JSON", 2},
        {f.btnCapturePreview, "Capture Preview", 3},
    };
    ASSERT_NE(f.pgcPages, nullptr);
    for (const auto& c : controls) {
        SCOPED_TRACE(c.Text);
        ASSERT_NE(c.Control, nullptr);
        // Push buttons and the check box both have a text property, so reading it by name spares a
        // cast for each kind.
        EXPECT_EQ(c.Control->property("text").toString(), QLatin1String(c.Text));
        if (c.Page >= 0)
            EXPECT_TRUE(f.pgcPages->widget(c.Page)->isAncestorOf(c.Control));
        else
            EXPECT_FALSE(f.pgcPages->isAncestorOf(c.Control));
    }
    const QStringList pages{"Browser", "Script", "Content", "Preview"};
    // Fatal on a mismatch, since the loop and the checks after it index the pages by number.
    ASSERT_EQ(f.pgcPages->count(), pages.size());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(f.pgcPages->tabText(i), pages[i]);
    EXPECT_TRUE(f.pgcPages->widget(0)->isAncestorOf(f.lblEdgeWarning));
    EXPECT_TRUE(f.pgcPages->widget(1)->isAncestorOf(f.memScript));
    EXPECT_EQ(f.memScript->toPlainText(), QStringLiteral("encodeURI(document.documentElement.outerHTML)"));
    EXPECT_TRUE(f.pgcPages->widget(1)->isAncestorOf(f.memScriptResult));
    EXPECT_TRUE(f.memScriptResult->isReadOnly());
    EXPECT_TRUE(f.pgcPages->widget(2)->isAncestorOf(f.memContent));
    EXPECT_TRUE(f.memContent->isReadOnly());
    EXPECT_TRUE(f.pgcPages->widget(3)->isAncestorOf(f.imgPreview));
    EXPECT_EQ(f.memEventLog->objectName(), "memEventLog");
    EXPECT_TRUE(f.memEventLog->isReadOnly());
    EXPECT_EQ(f.speZoom->minimum(), 25);
    EXPECT_EQ(f.speZoom->maximum(), 500);
    EXPECT_EQ(f.speZoom->suffix(), QStringLiteral(" %"));
    EXPECT_EQ(f.speZoom->value(), 100);

    // Tab runs along the top row, then through the pages, then to the log.
    QList<QWidget*> wanted{f.btnLogin,     f.speZoom,         f.chkCloseOnSuccess, f.btnDocumentTitle, f.memScript,
                           f.btnRunScript, f.memScriptResult, f.btnCopyContent,    f.memContent,       f.btnCapturePreview,
                           f.memEventLog};
    QList<QWidget*> chain;
    // Qt's focus chain is a ring that also runs through labels, pages and inner parts of controls.
    // Only the wanted controls are picked out, in the order met, starting at the Login button so
    // that the result lines up with the list above, and the walk ends on coming back to it.
    QWidget* n = f.btnLogin;
    do {
        if (wanted.contains(n) && !chain.contains(n))
            chain << n;
        n = n->nextInFocusChain();
    } while (n != f.btnLogin);
    EXPECT_EQ(chain, wanted);

    f.btnLogin->click();
    // Comparing the whole log shows that the line from the window's creation is gone and Login
    // left only its own.
    EXPECT_EQ(f.LogLines(), QStringList{QStringLiteral("--  Loading")}) << "the Login button logs in again";
}

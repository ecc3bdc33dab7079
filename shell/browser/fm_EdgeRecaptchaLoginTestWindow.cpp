/*
 * Builds a tabbed window around one embedded browser view and shows what the view reports while a
 * log-in page runs in it. The constructor lays out the controls, wires the view's events to the
 * handler methods and navigates at once. The handlers write to memEventLog and keep what they
 * learn in FPageLoaded, FLastErrorCode and FUserLogin. The buttons work the other way: they run
 * scripts, read the title or grab a picture, and each copes with a window that has no view, where
 * FView and EdgeBrowser are both null.
 */
#include "fm_EdgeRecaptchaLoginTestWindow.h"
#include "fr_WebBrowser.h"
#include "un_WebEngine.h"
#include "core/session/un_DbSrv.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"
#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>
#include <exception>

namespace {

QString BenchBoolStr(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

// encodeURI turns the markup into percent escapes, which RunScript decodes again: "a b" leaves the
// page as "a%20b" and is shown as "a b".
const char* const BenchDefaultScript = "encodeURI(document.documentElement.outerHTML)";

} // namespace

TfmEdgeRecaptchaLoginTestWindow::TfmEdgeRecaptchaLoginTestWindow(QWidget* AOwner, const QString& ALoginURL)
    : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmEdgeRecaptchaLoginTestWindow"));
    setWindowTitle(QStringLiteral("Edge Recaptcha Login"));
    resize(900, 760);
    // Read once: Navigate reuses FLoginURL, so a later change of the server profile does not reach
    // an open window.
    FLoginURL = ALoginURL.isEmpty() ? GetDbSrv().RecaptchaLoginURL : ALoginURL;

    // Most controls of the bench go without an object name.
    QWidget* browserPage = nullptr;   // the browser goes under the notice
    using namespace ui::layout;
    Column{Row{Button{&btnLogin, nullptr, "Login", [this] { Login(); }},
               "Zoom:",
               Spin{&speZoom, nullptr}.Range(25, 500).Setup([](QSpinBox& Zoom) {
                   Zoom.setSuffix(QStringLiteral(" %"));
                   Zoom.setValue(100);
               }),
               Check{&chkCloseOnSuccess, nullptr, "Close On Success"},
               Button{&btnDocumentTitle, nullptr, "Document Title", [this] { ShowDocumentTitle(); }},
               Stretch(1)},
           Tabs{&pgcPages, nullptr,
                Tab{&browserPage, nullptr, "Browser",
                    Column{Label{&lblEdgeWarning, nullptr, QStringLiteral("Edge Chromium WebView2 must be installed to view this.")}
                               .Setup([](QLabel& Notice) {
                                   Notice.setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
                                   Notice.setAlignment(Qt::AlignCenter);
                               })}
                        .Margins(0)},
                Tab{"Script", Memo{&memScript, nullptr}.Text(QString::fromLatin1(BenchDefaultScript)).Grow(1),
                    Button{&btnRunScript, nullptr, "Run Script", [this] { RunScript(); }},
                    Memo{&memScriptResult, nullptr}.ReadOnly().Grow(3)},
                Tab{"Content", Button{&btnCopyContent, nullptr, "Copy Content As JSON", [this] { CopyContentAsJson(); }},
                    Memo{&memContent, nullptr}.ReadOnly().Grow(1)},
                Tab{"Preview", Button{&btnCapturePreview, nullptr, "Capture Preview", [this] { CapturePreview(); }},
                    Label{&imgPreview, nullptr, QString()}.Setup([](QLabel& Image) { Image.setAlignment(Qt::AlignCenter); }).Grow(1)}}
               .Grow(3),
           Memo{&memEventLog, "memEventLog"}.ReadOnly().Grow(2)}
        .AttachTo(this);

    QString problem;
    if (TfrWebBrowser::BrowserRuntimePresent()) {
        TWebViewEvents events;
        events.HostMessage = [this](const std::optional<QString>& src, const QString& m) {
            WebMessageReceived(src.value_or(QString()), m);
        };
        events.LoadStarted = [this](const QUrl& url) { NavigationStarting(url.toString()); };
        // The event brings only the address, so the handler is given true each time; the logged
        // IsNewDocument is a constant.
        events.UrlChanged = [this](const QUrl&) { SourceChanged(true); };
        events.LoadFinished = [this](bool ok, int code) { NavigationCompleted(ok, code); };
        events.TitleChanged = [this](const QString& t) { DocumentTitleChanged(t); };
        events.PageProcessEnded = [this](const QString& reason) {
            LogEvent(QStringLiteral("ProcessFailed(Sender: TCustomEdgeBrowser; Reason: String = %s)"), {reason});
        };
        FView = TOrvoWebEngine::CreateView(browserPage, TWebViewKind::Host, std::move(events), &problem);
    } else {
        // Called for the reason it can put in problem; its result is not used.
        TOrvoWebEngine::RuntimePresent(&problem);
    }
    if (FView) {
        EdgeBrowser = FView->Widget();
        EdgeBrowser->setObjectName(QStringLiteral("EdgeBrowser"));
        // The cast relies on the Browser tab's Column being a box layout. Added last, the view
        // sits under the notice, and stretch 1 gives it the spare room.
        static_cast<QBoxLayout*>(browserPage->layout())->addWidget(EdgeBrowser, 1);
        // Connected after the layout has set the box to 100, so that first value does not come
        // through here and the factor is set by hand below. The box holds percent, the view takes
        // a factor: 150 becomes 1.5, and the range 25 to 500 becomes 0.25 to 5.
        ui::Connect(speZoom, qOverload<int>(&QSpinBox::valueChanged), this, [this](int percent) {
            if (FView)
                FView->SetZoomFactor(percent / 100.0);
        });
        FView->SetZoomFactor(1.0);
    }
    if (!problem.isEmpty())
        lblEdgeWarning->setText(lblEdgeWarning->text() + QLatin1Char('\n') + problem);
    lblEdgeWarning->setVisible(!EdgeBrowser);
    LogEvent(QStringLiteral("CreateWebViewCompleted(Sender: TCustomEdgeBrowser; AResult: HResult = %d)"),
             {EdgeBrowser ? 0 : -1});
    Navigate();
}

TfmEdgeRecaptchaLoginTestWindow::~TfmEdgeRecaptchaLoginTestWindow()
{
    // The view is deleted here because QWidget's destructor would delete it only after this
    // class's members are gone, while its events still call this object. FView is cleared first,
    // so a handler that tests it during the deletion finds null. Without a browser the delete gets
    // null and does nothing.
    FView = nullptr;
    delete EdgeBrowser;
}

QStringList TfmEdgeRecaptchaLoginTestWindow::LogLines() const
{
    const QString text = memEventLog->toPlainText();
    // Splitting an empty text would give one empty line, so an empty log is answered with an empty
    // list. A logged message with line breaks counts as several lines.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TfmEdgeRecaptchaLoginTestWindow::LogEvent(const QString& AFormat, const QVariantList& AArgs)
{
    QString line;
    try {
        line = rtl::Format(AFormat, AArgs);
    } catch (const std::exception& e) {
        line = QString::fromUtf8(e.what());
        // An rtl exception brings its own message text, which is preferred to the bytes of what().
        if (const auto* re = dynamic_cast<const rtl::Exception*>(&e))
            line = re->Message();
    }
    memEventLog->appendPlainText(line);
}

void TfmEdgeRecaptchaLoginTestWindow::Navigate()
{
    // Does nothing without a view or an address, so the constructor and Login can call it without
    // a check.
    if (FView && !FLoginURL.isEmpty())
        FView->SetUrl(QUrl(FLoginURL));
}

void TfmEdgeRecaptchaLoginTestWindow::Login()
{
    memEventLog->clear();
    memEventLog->appendPlainText(QStringLiteral("--  Loading"));
    Navigate();
}

void TfmEdgeRecaptchaLoginTestWindow::NavigationStarting(const QString& AUri)
{
    LogEvent(QStringLiteral("NavigationStarting(Sender: TCustomEdgeBrowser; Uri: String = %s)"), {AUri});
}

void TfmEdgeRecaptchaLoginTestWindow::SourceChanged(bool AIsNewDocument)
{
    LogEvent(QStringLiteral("SourceChanged(Sender: TCustomEdgeBrowser; IsNewDocument: Boolean = %s)"),
             {BenchBoolStr(AIsNewDocument)});
    // NavigationCompleted sets FPageLoaded at the first successful load and it stays set, so an
    // address change after that load counts as a successful log-in. With the box ticked, that
    // change also closes the window with mrOk.
    memEventLog->appendPlainText(FPageLoaded ? QStringLiteral("-- Success!") : QStringLiteral("-- Failed!"));
    if (FPageLoaded && chkCloseOnSuccess->isChecked())
        ui::CloseModal(*this, ui::ModalResult::mrOk);
}

void TfmEdgeRecaptchaLoginTestWindow::NavigationCompleted(bool AIsSuccess, int AWebErrorStatus)
{
    // Stored for successful loads too: ShowDocumentTitle prints the code of the latest finished
    // load.
    FLastErrorCode = AWebErrorStatus;
    LogEvent(QStringLiteral("NavigationCompleted(Sender: TCustomEdgeBrowser; IsSuccess: Boolean = %s; WebErrorStatus: TOleEnum = %d)"),
             {BenchBoolStr(AIsSuccess), AWebErrorStatus});
    if (AIsSuccess)
        FPageLoaded = true;
}

void TfmEdgeRecaptchaLoginTestWindow::DocumentTitleChanged(const QString& ATitle)
{
    LogEvent(QStringLiteral("DocumentTitleChanged(Sender: TCustomEdgeBrowser; DocumentTitle: String = %s)"), {ATitle});
}

void TfmEdgeRecaptchaLoginTestWindow::WebMessageReceived(const QString& ASource, const QString& AMessage)
{
    LogEvent(QStringLiteral("WebMessageReceived(Sender: TCustomEdgeBrowser; Source: String = %s)"), {ASource});
    memEventLog->appendPlainText(QStringLiteral("webMessageAsString:"));
    memEventLog->appendPlainText(AMessage);
    // Text that is not a JSON object gives an empty object, which leaves the login fields empty,
    // false and 0. "success" has to be a JSON string: a bare true reads as empty text.
    const QJsonObject o = QJsonDocument::fromJson(AMessage.toUtf8()).object();
    TUserLogin login;
    login.success = o.value(QStringLiteral("success")).toString();
    login.useWindows = o.value(QStringLiteral("useWindows")).toBool();
    // The id is taken only from an acceptance, in upper or lower case: "ok" with id 7 gives 7,
    // "failed" with id 7 leaves 0.
    const QString s = login.success.toUpper();
    if (s == QLatin1String("OK") || s == QLatin1String("TRUE"))
        login.id = o.value(QStringLiteral("id")).toInt();
    FUserLogin = login;
}

void TfmEdgeRecaptchaLoginTestWindow::RunJavaScript(const QString& AScript, std::function<void(const QVariant&)> AResult)
{
    if (FView) {
        // The answer can arrive after the window is gone. The callers' AResult holds a plain this,
        // so the QPointer is tested first and a late answer is dropped.
        FView->RunJavaScript(AScript, [self = QPointer<TfmEdgeRecaptchaLoginTestWindow>(this), AResult](const QVariant& v) {
            // The module calls this from the page's answer, below Qt's frames.
            if (self)
                ui::Guarded([&] { AResult(v); });
        });
        return;
    }
    // Without a view the callback still runs once, before this method returns, with an invalid
    // value that reads as empty text.
    AResult(QVariant());
}

void TfmEdgeRecaptchaLoginTestWindow::RunScript()
{
    memScriptResult->clear();
    RunJavaScript(memScript->toPlainText(), [this](const QVariant& v) {
        // The decoding applies to the result of whatever script was typed in, so one that returns
        // "100%25" is shown as "100%".
        memScriptResult->setPlainText(QUrl::fromPercentEncoding(v.toString().toUtf8()));
    });
}

void TfmEdgeRecaptchaLoginTestWindow::ShowDocumentTitle()
{
    QString title, location;
    bool errorPage = false;
    if (FView) {
        title = FView->Title();
        location = FView->Url().toString();
        errorPage = FView->ErrorPageEnabled();
    }
    // The title becomes the button's own caption; without a view the caption turns empty and the
    // log gets False and an empty address.
    btnDocumentTitle->setText(title);
    memEventLog->appendPlainText(QStringLiteral("LastErrorCode: ") + QString::number(FLastErrorCode));
    memEventLog->appendPlainText(QStringLiteral("BuiltInErrorPageEnabled: ") + BenchBoolStr(errorPage));
    memEventLog->appendPlainText(QStringLiteral("LocationURL: ") + location);
}

void TfmEdgeRecaptchaLoginTestWindow::CopyContentAsJson()
{
    memContent->clear();
    // The page returns the JSON as one string, which is parsed here only to be written out again
    // with indentation. An answer that does not parse is shown as it came. The text goes into
    // memContent, not to the clipboard.
    RunJavaScript(QStringLiteral("JSON.stringify({title: document.title, url: location.href, "
                                 "html: document.documentElement.outerHTML})"),
                  [this](const QVariant& v) {
                      const QJsonDocument doc = QJsonDocument::fromJson(v.toString().toUtf8());
                      memContent->setPlainText(doc.isNull() ? v.toString()
                                                            : QString::fromUtf8(doc.toJson(QJsonDocument::Indented)));
                  });
}

void TfmEdgeRecaptchaLoginTestWindow::CapturePreview()
{
    // Emptied first, so that without a browser PreviewJpeg() returns nothing instead of the former
    // picture.
    FPreviewJpeg.clear();
    if (!EdgeBrowser) {
        imgPreview->clear();
        return;
    }
    const QImage image = EdgeBrowser->grab().toImage();
    QBuffer buffer(&FPreviewJpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    QPixmap shown;
    // The label is filled from the JPEG bytes and not from the grabbed image, so it shows just
    // what PreviewJpeg() hands out, compression losses included.
    shown.loadFromData(FPreviewJpeg, "JPG");
    imgPreview->setPixmap(shown);
}

#include "fm_EdgeRecaptchaLoginTestWindow.h"
#include "fr_WebBrowser.h"
#include "un_WebEngine.h"
#include "core/session/un_DbSrv.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include <QBuffer>
#include <QCheckBox>
#include <QHBoxLayout>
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
#include <QVBoxLayout>
#include <exception>

namespace {

QString BenchBoolStr(bool b)
{
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

const char* const BenchDefaultScript = "encodeURI(document.documentElement.outerHTML)";

} // namespace

TfmEdgeRecaptchaLoginTestWindow::TfmEdgeRecaptchaLoginTestWindow(QWidget* AOwner, const QString& ALoginURL)
    : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmEdgeRecaptchaLoginTestWindow"));
    setWindowTitle(QStringLiteral("Edge Recaptcha Login"));
    resize(900, 760);
    FLoginURL = ALoginURL.isEmpty() ? GetDbSrv().RecaptchaLoginURL : ALoginURL;

    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btnLogin = new QPushButton(QStringLiteral("Login"), this);
    connect(btnLogin, &QPushButton::clicked, this, [this] { Login(); });
    speZoom = new QSpinBox(this);
    speZoom->setRange(25, 500);
    speZoom->setSuffix(QStringLiteral(" %"));
    speZoom->setValue(100);
    chkCloseOnSuccess = new QCheckBox(QStringLiteral("Close On Success"), this);
    btnDocumentTitle = new QPushButton(QStringLiteral("Document Title"), this);
    connect(btnDocumentTitle, &QPushButton::clicked, this, [this] { ShowDocumentTitle(); });
    bar->addWidget(btnLogin);
    bar->addWidget(new QLabel(QStringLiteral("Zoom:"), this));
    bar->addWidget(speZoom);
    bar->addWidget(chkCloseOnSuccess);
    bar->addWidget(btnDocumentTitle);
    bar->addStretch(1);
    root->addLayout(bar);

    pgcPages = new QTabWidget(this);
    root->addWidget(pgcPages, 3);

    auto* browserPage = new QWidget(pgcPages);
    auto* bl = new QVBoxLayout(browserPage);
    bl->setContentsMargins(0, 0, 0, 0);
    lblEdgeWarning = new QLabel(QStringLiteral("Edge Chromium WebView2 must be installed to view this."), browserPage);
    lblEdgeWarning->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblEdgeWarning->setAlignment(Qt::AlignCenter);
    bl->addWidget(lblEdgeWarning);
    pgcPages->addTab(browserPage, QStringLiteral("Browser"));

    auto* scriptPage = new QWidget(pgcPages);
    auto* sl = new QVBoxLayout(scriptPage);
    memScript = new QPlainTextEdit(QString::fromLatin1(BenchDefaultScript), scriptPage);
    btnRunScript = new QPushButton(QStringLiteral("Run Script"), scriptPage);
    connect(btnRunScript, &QPushButton::clicked, this, [this] { RunScript(); });
    memScriptResult = new QPlainTextEdit(scriptPage);
    memScriptResult->setReadOnly(true);
    sl->addWidget(memScript, 1);
    sl->addWidget(btnRunScript);
    sl->addWidget(memScriptResult, 3);
    pgcPages->addTab(scriptPage, QStringLiteral("Script"));

    auto* contentPage = new QWidget(pgcPages);
    auto* cl = new QVBoxLayout(contentPage);
    btnCopyContent = new QPushButton(QStringLiteral("Copy Content As JSON"), contentPage);
    connect(btnCopyContent, &QPushButton::clicked, this, [this] { CopyContentAsJson(); });
    memContent = new QPlainTextEdit(contentPage);
    memContent->setReadOnly(true);
    cl->addWidget(btnCopyContent);
    cl->addWidget(memContent, 1);
    pgcPages->addTab(contentPage, QStringLiteral("Content"));

    auto* previewPage = new QWidget(pgcPages);
    auto* pl = new QVBoxLayout(previewPage);
    btnCapturePreview = new QPushButton(QStringLiteral("Capture Preview"), previewPage);
    connect(btnCapturePreview, &QPushButton::clicked, this, [this] { CapturePreview(); });
    imgPreview = new QLabel(previewPage);
    imgPreview->setAlignment(Qt::AlignCenter);
    pl->addWidget(btnCapturePreview);
    pl->addWidget(imgPreview, 1);
    pgcPages->addTab(previewPage, QStringLiteral("Preview"));

    memEventLog = new QPlainTextEdit(this);
    memEventLog->setObjectName(QStringLiteral("memEventLog"));
    memEventLog->setReadOnly(true);
    root->addWidget(memEventLog, 2);

    QString problem;
    if (TfrWebBrowser::BrowserRuntimePresent()) {
        TWebViewEvents events;
        events.HostMessage = [this](const std::optional<QString>& src, const QString& m) {
            WebMessageReceived(src.value_or(QString()), m);
        };
        events.LoadStarted = [this](const QUrl& url) { NavigationStarting(url.toString()); };
        events.UrlChanged = [this](const QUrl&) { SourceChanged(true); };
        events.LoadFinished = [this](bool ok, int code) { NavigationCompleted(ok, code); };
        events.TitleChanged = [this](const QString& t) { DocumentTitleChanged(t); };
        events.PageProcessEnded = [this](const QString& reason) {
            LogEvent(QStringLiteral("ProcessFailed(Sender: TCustomEdgeBrowser; Reason: String = %s)"), {reason});
        };
        FView = TOrvoWebEngine::CreateView(browserPage, TWebViewKind::Host, std::move(events), &problem);
    } else {
        TOrvoWebEngine::RuntimePresent(&problem);
    }
    if (FView) {
        EdgeBrowser = FView->Widget();
        EdgeBrowser->setObjectName(QStringLiteral("EdgeBrowser"));
        bl->addWidget(EdgeBrowser, 1);
        connect(speZoom, qOverload<int>(&QSpinBox::valueChanged), this, [this](int percent) {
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
    FView = nullptr;
    delete EdgeBrowser;
}

QStringList TfmEdgeRecaptchaLoginTestWindow::LogLines() const
{
    const QString text = memEventLog->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TfmEdgeRecaptchaLoginTestWindow::LogEvent(const QString& AFormat, const QVariantList& AArgs)
{
    QString line;
    try {
        line = rtl::Format(AFormat, AArgs);
    } catch (const std::exception& e) {
        line = QString::fromUtf8(e.what());
        if (const auto* re = dynamic_cast<const rtl::Exception*>(&e))
            line = re->Message();
    }
    memEventLog->appendPlainText(line);
}

void TfmEdgeRecaptchaLoginTestWindow::Navigate()
{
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
    memEventLog->appendPlainText(FPageLoaded ? QStringLiteral("-- Success!") : QStringLiteral("-- Failed!"));
    if (FPageLoaded && chkCloseOnSuccess->isChecked())
        ui::CloseModal(*this, ui::ModalResult::mrOk);
}

void TfmEdgeRecaptchaLoginTestWindow::NavigationCompleted(bool AIsSuccess, int AWebErrorStatus)
{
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
    const QJsonObject o = QJsonDocument::fromJson(AMessage.toUtf8()).object();
    TUserLogin login;
    login.success = o.value(QStringLiteral("success")).toString();
    login.useWindows = o.value(QStringLiteral("useWindows")).toBool();
    const QString s = login.success.toUpper();
    if (s == QLatin1String("OK") || s == QLatin1String("TRUE"))
        login.id = o.value(QStringLiteral("id")).toInt();
    FUserLogin = login;
}

void TfmEdgeRecaptchaLoginTestWindow::RunJavaScript(const QString& AScript, std::function<void(const QVariant&)> AResult)
{
    if (FView) {
        FView->RunJavaScript(AScript, [self = QPointer<TfmEdgeRecaptchaLoginTestWindow>(this), AResult](const QVariant& v) {
            if (self)
                AResult(v);
        });
        return;
    }
    AResult(QVariant());
}

void TfmEdgeRecaptchaLoginTestWindow::RunScript()
{
    memScriptResult->clear();
    RunJavaScript(memScript->toPlainText(), [this](const QVariant& v) {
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
    btnDocumentTitle->setText(title);
    memEventLog->appendPlainText(QStringLiteral("LastErrorCode: ") + QString::number(FLastErrorCode));
    memEventLog->appendPlainText(QStringLiteral("BuiltInErrorPageEnabled: ") + BenchBoolStr(errorPage));
    memEventLog->appendPlainText(QStringLiteral("LocationURL: ") + location);
}

void TfmEdgeRecaptchaLoginTestWindow::CopyContentAsJson()
{
    memContent->clear();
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
    shown.loadFromData(FPreviewJpeg, "JPG");
    imgPreview->setPixmap(shown);
}

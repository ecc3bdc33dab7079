#include "fm_TestWindow.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/fm_NewVersionUpdate.h"
#include "shell/startup/un_LoginService.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ServerMarkers.h"
#include "shell/startup/un_Startup.h"
#include "un_TestBenchClasses.h"
#include "un_TestBenchQueries.h"
#include "core/data/dm_Basic.h"
#include "core/domain/un_Exceptions.h"
#include "core/data/un_OrvoBaseEnumerators.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "core/system/un_Paths.h"
#include "core/data/un_dbProcedures.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_GridTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

const QString kTopPanel;

QString benchKey(const QString& APage, const QString& ACaption)
{
    return APage + QLatin1Char('\x1f') + ACaption;
}

[[noreturn]] void benchMissing(const QString& AWhat, const QString& ASubsystem)
{
    throw EOrvoException(QStringLiteral("%1 is not part of this build (%2).").arg(AWhat, ASubsystem));
}

TDbSrv benchProfile()
{
    return TfmTestWindow::Hooks.CurrentDbSrv ? TfmTestWindow::Hooks.CurrentDbSrv() : GetDbSrv();
}

// A test enumeration for "fn.EnumsToTStrings".
QString benchAlignmentName(int AOrdinal)
{
    static const char* names[] = {"taLeftJustify", "taRightJustify", "taCenter"};
    return AOrdinal >= 0 && AOrdinal < 3 ? QString::fromLatin1(names[AOrdinal]) : QString::number(AOrdinal);
}

} // namespace

TfmTestWindow::TfmTestWindow(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmTestWindow"));
    setWindowTitle(QStringLiteral("fmTestWindow"));
    BuildPages();
}

TfmTestWindow::~TfmTestWindow() = default;

void TfmTestWindow::AfterConstruction()
{
    TfmBasic::AfterConstruction();
    if (QPushButton* test = Button(QStringLiteral("tsAttachementsTest"), QStringLiteral("Test")))
        test->setVisible(fn::UserIsOrvoProgrammer() && !benchProfile().IsLive);
}

QWidget* TfmTestWindow::AddPage(const QString& ACaption)
{
    auto* page = new QWidget(pcMain);
    page->setObjectName(ACaption.trimmed());
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("pnlButtons"));
    auto* flow = new QHBoxLayout(bar);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addStretch(1);
    layout->addWidget(bar);
    pcMain->addTab(page, ACaption);
    return page;
}

QPushButton* TfmTestWindow::AddButton(QWidget* APage, const QString& APageCaption, const QString& ACaption, TCommand ACommand)
{
    auto* bar = APage == pnlTop ? pnlTop : APage->findChild<QWidget*>(QStringLiteral("pnlButtons"), Qt::FindDirectChildrenOnly);
    auto* button = new QPushButton(ACaption, bar);
    button->setObjectName(ACaption);
    auto* flow = static_cast<QHBoxLayout*>(bar->layout());
    flow->insertWidget(flow->count() - 1, button);
    const QString key = benchKey(APageCaption, ACaption);
    FButtons.insert(key, button);
    if (ACommand) {
        FCommands.insert(key, ACommand);
        connect(button, &QPushButton::clicked, this, [this, APageCaption, ACaption] {
            try {
                RunCommand(APageCaption, ACaption);
            } catch (const std::exception& e) {
                TfmBasic::ShowError(e);
            }
        });
    }
    return button;
}

QPlainTextEdit* TfmTestWindow::AddMemo(QWidget* APage, const QString& AName)
{
    auto* memo = new QPlainTextEdit(APage);
    memo->setObjectName(AName);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    APage->layout()->addWidget(memo);
    return memo;
}

void TfmTestWindow::ShowOnPage(QPlainTextEdit* AMemo, const QStringList& ALines)
{
    AMemo->setPlainText(ALines.join(QLatin1Char('\n')));
    for (QWidget* w = AMemo->parentWidget(); w; w = w->parentWidget())
        if (const int i = pcMain->indexOf(w); i >= 0) {
            pcMain->setCurrentIndex(i);
            break;
        }
}

QPushButton* TfmTestWindow::Button(const QString& APage, const QString& ACaption) const
{
    return FButtons.value(benchKey(APage, ACaption));
}

int TfmTestWindow::PageIndex(const QString& APage) const
{
    for (int i = 0; i < pcMain->count(); ++i)
        if (pcMain->tabText(i) == APage)
            return i;
    return -1;
}

QStringList TfmTestWindow::PageCaptions() const
{
    QStringList out;
    for (int i = 0; i < pcMain->count(); ++i)
        out << pcMain->tabText(i);
    return out;
}

void TfmTestWindow::RunCommand(const QString& APage, const QString& ACaption)
{
    const auto it = FCommands.constFind(benchKey(APage, ACaption));
    if (it == FCommands.constEnd())
        throw EOrvoException(QStringLiteral("\"%1\" has no command.").arg(ACaption));
    it.value()();
}

QString TfmTestWindow::AttachmentTempFileName(const QString& AFolder, const QString& AFileName)
{
    // The name is the service's text, not a path: separators are replaced too.
    const int dot = AFileName.lastIndexOf(QLatin1Char('.'));
    QString base = dot >= 0 ? AFileName.left(dot) : AFileName;
    QString ext = dot >= 0 ? AFileName.mid(dot) : QString();
    for (QChar& c : base)
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    if (base.isEmpty())
        base = QStringLiteral("~");
    if (ext.size() <= 1 || ext.contains(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]"))))
        ext = QStringLiteral(".tmp");
    const QDir dir(AFolder);
    QString name = dir.filePath(base + ext);
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = dir.filePath(QStringLiteral("%1_%2_%3").arg(base).arg(n).arg(ext));
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        throw EOrvoException(QStringLiteral("Cannot create \"%1\": %2").arg(name, f.errorString()));
    return name;
}

QString TfmTestWindow::DomainRoleText(int ARole)
{
    switch (ARole) {
    case 0: return QStringLiteral("Standalone Workstation");
    case 1: return QStringLiteral("Member Workstation");
    case 2: return QStringLiteral("Standalone Server");
    case 3: return QStringLiteral("Member Server");
    case 4: return QStringLiteral("Backup Domain Controller");
    case 5: return QStringLiteral("Primary Domain Controller");
    default: return QStringLiteral("Unknown Domain Role: %1").arg(ARole);
    }
}

void TfmTestWindow::BuildPages()
{
    auto* layout = new QVBoxLayout(this);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(4, 4, 4, 4);
    top->addStretch(1);
    layout->addWidget(pnlTop);
    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    layout->addWidget(pcMain, 1);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    layout->addWidget(ProgressBar1);

    // ---- top panel
    AddButton(pnlTop, kTopPanel, QStringLiteral("Secure Actions"), [this] { SecureActionsList(); });
    AddButton(pnlTop, kTopPanel, QStringLiteral("Resources"), [this] { ResourcesText(); });
    AddButton(pnlTop, kTopPanel, QStringLiteral("File Importer"), [] {
        TfmMain* main = TfmMain::Instance();
        if (!main || !TfmMain::IsFormClassRegistered(QStringLiteral("TfmOrvoFileImporter")))
            benchMissing(QStringLiteral("The mass-update importer TfmOrvoFileImporter"), QStringLiteral("shell mass updates"));
        main->ShowForm(QStringLiteral("TfmOrvoFileImporter"));
    });

    // ---- attachments over the web service
    QString p = QStringLiteral("tsRestAttachments");
    QWidget* page = AddPage(p);
    chkRestDebug = new QCheckBox(QStringLiteral("Debug ?"), page);
    chkRestDebug->setObjectName(QStringLiteral("chkRestDebug"));
    page->layout()->addWidget(chkRestDebug);
    memoAttachments = AddMemo(page, QStringLiteral("memoAttachments"));
    AddButton(page, p, QStringLiteral("btnRestAttachmentsSave"), [this] {
        if (!Hooks.SaveAttachment)
            benchMissing(QStringLiteral("Customer attachments (TAttachmentREST)"), QStringLiteral("customers"));
        const QString file = QDir(TOrvoPaths::UserTempFolder()).filePath(QStringLiteral("AttachmentTest.txt"));
        Hooks.SaveAttachment(TestCustomerID, file, QStringLiteral("Subject"), 1, chkRestDebug->isChecked());
    });
    AddButton(page, p, QStringLiteral("btnRestAttachmentsLoad"), [this] { RestAttachmentsLoad(); });

    // ---- windows of other subsystems
    p = QStringLiteral("tsTfmInventoryTran");
    page = AddPage(p);
    memoInventory = AddMemo(page, QStringLiteral("memoInventory"));
    AddButton(page, p, QStringLiteral("btnTfmInventoryTran"), [this] {
        if (!Hooks.ShowInventoryTran)
            benchMissing(QStringLiteral("The inventory transaction form TfmInventoryTran"), QStringLiteral("inventory"));
        Hooks.ShowInventoryTran(TestStockAccountID);
    });
    AddButton(page, p, QStringLiteral("btnTfmEdgeChromiumPrerequisites"), [] {
        if (!Hooks.ShowEdgeChromiumPrerequisites)
            benchMissing(QStringLiteral("The browser-runtime prerequisite dialog TfmEdgeChromiumPrerequisites"), QStringLiteral("shell start-up"));
        Hooks.ShowEdgeChromiumPrerequisites();
    });
    AddButton(page, p, QStringLiteral("btnLoadOrvoInstaller"), [] {
        std::unique_ptr<TfmNewVersionUpdate> f(TfmBasic::Create<TfmNewVersionUpdate>());
        f->ShowModal();
    });

    // ---- attachments and files
    p = QStringLiteral("tsAttachementsTest");
    page = AddPage(p);
    memoAttachementsTest = AddMemo(page, QStringLiteral("memoAttachementsTest"));
    AddButton(page, p, QStringLiteral("zipUpFilesToStream"), [this] {
        const QDir temp(TOrvoPaths::UserTempFolder());
        QFile zip(temp.filePath(QStringLiteral("a.zip")));
        if (!zip.open(QIODevice::WriteOnly))
            throw EOrvoException(QStringLiteral("Cannot create \"%1\": %2").arg(zip.fileName(), zip.errorString()));
        OrvoCompressionUtils::zipUpFilesToStream({temp.filePath(QStringLiteral("a.txt")), temp.filePath(QStringLiteral("b.txt"))}, zip);
        ShowOnPage(memoAttachementsTest, {zip.fileName()});
    });
    AddButton(page, p, QStringLiteral("btnSaveDbConstants"), [this] { SaveDbConstants(); });
    AddButton(page, p, QStringLiteral("dbproc.QueryDatabaseUsingADO"), [this] { QueryUsingADO(); });
    AddButton(page, p, QStringLiteral("Test"));
    AddButton(page, p, QStringLiteral("TNotifyEventWrapper 1"));

    // ---- grid-tree enumerators
    p = QStringLiteral("tsXtreeEnumTest");
    page = AddPage(p);
    ElXTree1 = new ui::GridTreeControl(page);
    ElXTree1->setObjectName(QStringLiteral("ElXTree1"));
    page->layout()->addWidget(ElXTree1);
    AddButton(page, p, QStringLiteral("Button7"), [this] { XTreeEnumTest(); });

    // ---- environment, enumerators
    p = QStringLiteral("TabSheet2");
    page = AddPage(p);
    memoTabSheet2 = AddMemo(page, QStringLiteral("memoTabSheet2"));
    AddButton(page, p, QStringLiteral("Button5"), [this] {
        ShowOnPage(memoTabSheet2, {qEnvironmentVariable("WEBVIEW2_USER_DATA_FOLDER")});
    });
    AddButton(page, p, QStringLiteral("btnDomainRole"), [this] {
        ShowOnPage(memoTabSheet2, {DomainRoleText(Hooks.DomainRole ? Hooks.DomainRole() : 0)});
    });
    AddButton(page, p, QStringLiteral("TQueryEnumerator"), [this] { QueryEnumeratorTest(); });
    AddButton(page, p, QStringLiteral("TDataSetEnumerator"), [this] {
        if (!Hooks.AccountCodeDescriptions)
            benchMissing(QStringLiteral("The account-code data module"), QStringLiteral("billing"));
        ShowOnPage(memoTabSheet2, Hooks.AccountCodeDescriptions(TestAccountCodeGroup));
    });
    AddButton(page, p, QStringLiteral("TQryEnumVariantArray"), [this] { QryEnumVariantArrayTest(); });
    AddButton(page, p, QStringLiteral("Button1"), [this] {
        QStringList lines;
        for (int i = 0; i < 3; ++i)
            lines << QStringLiteral("%1 = %2").arg(benchAlignmentName(i)).arg(i);
        ShowOnPage(memoTabSheet2, lines);
    });

    // ---- web-page log-in
    p = QStringLiteral("Recaptcha Login");
    page = AddPage(p);
    memoRecaptcha = AddMemo(page, QStringLiteral("memoRecaptcha"));
    AddButton(page, p, QStringLiteral("Recaptcha Login Test - Actual"), [this] {
        if (!TOrvoStartup::ShowRecaptchaLogin)
            benchMissing(QStringLiteral("The web-page log-in TfmRecaptchaLogin"), QStringLiteral("embedded browser"));
        const bool ok = TOrvoStartup::ShowRecaptchaLogin() == ui::ModalResult::mrOk;
        ShowOnPage(memoRecaptcha, {ok ? QStringLiteral("Success!") : QStringLiteral("Failed!")});
    });
    AddButton(page, p, QStringLiteral("Recaptcha Login"), [] {
        if (!Hooks.ShowRecaptchaLoginTestWindow)
            benchMissing(QStringLiteral("The web-page log-in test window"), QStringLiteral("embedded browser"));
        Hooks.ShowRecaptchaLoginTestWindow();
    });

    // ---- log-in service
    p = QStringLiteral("Orvo Login Test");
    page = AddPage(p);
    auto* form = new QFormLayout;
    edtUserName = new QLineEdit(page);
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    edtPassword = new QLineEdit(page);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    cbxDomain = new QComboBox(page);
    cbxDomain->setObjectName(QStringLiteral("cbxDomain"));
    cbxDomain->addItems({QStringLiteral("ORVO"), QStringLiteral("DOMAIN")});
    form->addRow(QStringLiteral("User name"), edtUserName);
    form->addRow(QStringLiteral("Password"), edtPassword);
    form->addRow(QStringLiteral("Domain"), cbxDomain);
    static_cast<QVBoxLayout*>(page->layout())->addLayout(form);
    memoLogin = AddMemo(page, QStringLiteral("memoLogin"));
    AddButton(page, p, QStringLiteral("Login"), [this] { LoginTest(); });
    AddButton(page, p, QStringLiteral("ParseJSONValue"), [this] {
        QJsonParseError err{};
        (void)QJsonDocument::fromJson(memoLogin->toPlainText().toUtf8(), &err);
    });
    AddButton(page, p, QStringLiteral("btnGetContactUrl"), [this] { (void)cbxDomain->currentText(); });

    // ---- the program's classes
    p = QStringLiteral("List All Units");
    page = AddPage(p);
    memoUnits = AddMemo(page, QStringLiteral("memoUnits"));
    AddButton(page, p, QStringLiteral("List Units"), [this] { ListUnits(false); });
    AddButton(page, p, QStringLiteral("List All Units"), [this] { ListUnits(true); });
    AddButton(page, p, QStringLiteral("CreateAllFormsFramesAndDataModules"), [this] { CreateAllClasses(); });
    AddButton(page, p, QStringLiteral("Button6"), [this] { ListSplitters(); });
    AddButton(page, p, QStringLiteral("Fill Tree Units"));

    p = QStringLiteral("Enumerate Resource Names");
    page = AddPage(p);
    memoResources = AddMemo(page, QStringLiteral("memoResources"));
    AddButton(page, p, QStringLiteral("Enumerate Resource Names"), [this] { EnumerateResources(0); });
    AddButton(page, p, QStringLiteral("Extract Dfms"), [this] { EnumerateResources(1); });
    AddButton(page, p, QStringLiteral("TryParseSecureActions"), [this] { EnumerateResources(2); });
    AddButton(page, p, QStringLiteral("fn.EnumsToTStrings"), [this] {
        QStringList lines;
        for (unsigned i = 0; i <= 10; ++i)
            lines << QStringLiteral("%1: %2").arg(i).arg(benchAlignmentName(int(i)));
        ShowOnPage(memoResources, lines);
    });

    // ---- various
    p = QStringLiteral("TabSheetVarious");
    page = AddPage(p);
    memoVarious = AddMemo(page, QStringLiteral("memoVarious"));
    AddButton(page, p, QStringLiteral("TfmInventoryTransferAccessRights"), [] {
        if (!Hooks.ShowInventoryTransferAccessRights)
            benchMissing(QStringLiteral("The stock transfer access-rights window TfmInventoryTransferAccessRights"), QStringLiteral("inventory"));
        Hooks.ShowInventoryTransferAccessRights();
    });
    AddButton(page, p, QStringLiteral("Test fn.Download"), [this] {
        if (RatingClientDownloadURL.isEmpty())
            throw EOrvoException(QStringLiteral("No download address of the rating client is set."));
        const QString file = QDir(TOrvoPaths::UserTempFolder()).filePath(QStringLiteral("RatingClient.jnlp"));
        fn::Download(RatingClientDownloadURL, file);
        ShowOnPage(memoVarious, {file});
    });
    AddButton(page, p, QStringLiteral("btnCheckLastBootTime"), [this] {
        ShowOnPage(memoVarious, {rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), fn::GetLastBootDateTime())});
    });
    AddButton(page, p, QStringLiteral("btnLmdSpell"));
    AddButton(page, p, QStringLiteral("Button2"));

    // ---- queries of the data modules
    p = QStringLiteral("Test FD Queries");
    page = AddPage(p);
    auto* split = new QSplitter(Qt::Vertical, page);
    memoFDExclusions = new QPlainTextEdit(split);
    memoFDExclusions->setObjectName(QStringLiteral("memoFDExclusions"));
    memoFDExclusions->setPlainText(TTestBenchQueries::DefaultExclusions().join(QLatin1Char('\n')));
    memoFDQueries = new QPlainTextEdit(split);
    memoFDQueries->setObjectName(QStringLiteral("memoFDQueries"));
    memoFDQueries->setLineWrapMode(QPlainTextEdit::NoWrap);
    page->layout()->addWidget(split);
    AddButton(page, p, QStringLiteral("Test FD Queries"), [this] { TestFDQueries(); });

    // ---- list windows
    p = QStringLiteral("tsTestViewForms");
    page = AddPage(p);
    for (const char* cls : {"TfmViewPTTs", "TfmViewBillTransactionTypes", "TfmViewOrphanedCallsDetail", "TfmViewPersonTitles",
                            "TfmViewTariffTypes", "TfmViewVASTariffTypes"}) {
        const QString name = QString::fromLatin1(cls);
        AddButton(page, p, name, [name] {
            TfmMain* main = TfmMain::Instance();
            if (!main || !TfmMain::IsFormClassRegistered(name))
                benchMissing(QStringLiteral("The list window %1").arg(name), QStringLiteral("not registered"));
            main->ShowForm(name);
        });
    }
    AddButton(page, p, QStringLiteral("TfmViewCountriesForTelNo"));

    p = QStringLiteral("GetMotherBoardSerial");
    page = AddPage(p);
    memoSystemInfo = AddMemo(page, QStringLiteral("memoSystemInfo"));
    AddButton(page, p, QStringLiteral("GetMotherBoardSerial"), [this] {
        TOrvoComputerInfo info;
        fn::GetSystemInfo(info);
        ShowOnPage(memoSystemInfo, {QStringLiteral("Make: %1, Model: %2, SN: %3").arg(info.Manufacturer, info.Model, info.SerialNo)});
    });

    // ---- customer load
    p = QStringLiteral("Test Cust Load Performance");
    page = AddPage(p);
    edtLoadDuration = new QLineEdit(page);
    edtLoadDuration->setObjectName(QStringLiteral("edtLoadDuration"));
    edtLoadDuration->setReadOnly(true);
    page->layout()->addWidget(edtLoadDuration);
    memoCustLoad = AddMemo(page, QStringLiteral("memoCustLoad"));
    AddButton(page, p, QStringLiteral("Test"), [this] {
        if (!Hooks.LoadCustomer)
            benchMissing(QStringLiteral("The customer record"), QStringLiteral("customers"));
        QElapsedTimer t;
        t.start();
        Hooks.LoadCustomer(TestCustomerID);
        edtLoadDuration->setText(QString::number(t.elapsed()));
    });
    AddButton(page, p, QStringLiteral("Test 1"), [this] {
        if (!Hooks.TimedCustomerFormLoad)
            benchMissing(QStringLiteral("The customer edit form"), QStringLiteral("customers"));
        memoCustLoad->clear();
        QElapsedTimer t;
        t.start();
        Hooks.TimedCustomerFormLoad(TestCustomerID, [this, &t](const QString& step) {
            memoCustLoad->appendPlainText(QStringLiteral("%1=%2").arg(step).arg(t.restart()));
        });
    });

    p = QStringLiteral("fmCustomerLoad ");
    page = AddPage(p);
    AddButton(page, p, QStringLiteral("fmCustomerLoad"), [this] {
        if (!Hooks.ShowCustomerEdit)
            benchMissing(QStringLiteral("The customer edit form"), QStringLiteral("customers"));
        Hooks.ShowCustomerEdit(TestCustomerID);
    });
    AddButton(page, p, QStringLiteral("Raise DB kill error"), [] {
        throw db::EDatabaseError(QString::fromLatin1(OrvoTerminateMarker));
    });
}

// ---- commands

void TfmTestWindow::SecureActionsList()
{
    QStringList lines{QStringLiteral("FormClass\tAction\tSecurityId\tGUID\tCaption")};
    for (const TTestBenchClass& c : TTestBenchClasses::Classes()) {
        if (c.Kind == TTestBenchClassKind::DataModule || !c.CreateWidget)
            continue;
        try {
            std::unique_ptr<QWidget> w(c.CreateWidget());
            for (TSecureAction* a : w->findChildren<TSecureAction*>())
                lines << QStringLiteral("%1\t%2\t%3\t%4\t%5")
                             .arg(c.ClassName, a->objectName())
                             .arg(a->GetSecurityID())
                             .arg(a->GetGUIDStr(), a->text());
        } catch (const std::exception& e) {
            lines << QStringLiteral("Error: %1 %2").arg(EOrvoException::ExceptionClassName(e), EOrvoException::ExceptionMessage(e));
        }
    }
    ShowOnPage(memoUnits, lines);
}

void TfmTestWindow::ResourcesText()
{
    QWidget* pages = Hooks.CustomerServicesPageControl ? Hooks.CustomerServicesPageControl() : nullptr;
    if (!pages)
        benchMissing(QStringLiteral("The customer services workbench"), QStringLiteral("customers"));
    ShowOnPage(memoResources, {fn::ComponentToStringProc(pages)});
}

void TfmTestWindow::RestAttachmentsLoad()
{
    if (!Hooks.AttachmentFileName || !Hooks.DownloadAttachment)
        benchMissing(QStringLiteral("Customer attachments (TAttachmentREST)"), QStringLiteral("customers"));
    const QString file = AttachmentTempFileName(fn::GetOrvoInstanceManagedTempFolderName(), Hooks.AttachmentFileName(TestAttachmentID));
    Hooks.DownloadAttachment(TestAttachmentID, file);
    ShowOnPage(memoAttachments, {file});
    fn::ShellExecute(file, QString(), QString(), true, false);
}

void TfmTestWindow::SaveDbConstants()
{
    const QString name = QDir(TOrvoPaths::UserTempFolder()).filePath(QStringLiteral("DbConstants.csv"));
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EOrvoException(QStringLiteral("Cannot create \"%1\": %2").arg(name, f.errorString()));
    auto quoted = [](const QStringList& fields) {
        QStringList q;
        for (const QString& s : fields)
            q << QLatin1Char('"') + s + QLatin1Char('"');
        return q.join(QLatin1Char(';'));
    };
    QStringList lines{quoted({"Svr", "DB", "RestLoginURL", "RecaptchaLoginURL", "ForgotPasswordURL", "CmdLineParam"})};
    for (const TDbSrv& s : BuiltInDbSrvs())
        lines << quoted({s.Server, s.Database, s.RestLoginURL, s.RecaptchaLoginURL, s.ForgotPasswordURL, s.CmdLineParam});
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLocal8Bit());
    ShowOnPage(memoAttachementsTest, {name});
}

void TfmTestWindow::QueryUsingADO()
{
    QStringList lines;
    dbproc::QueryDatabaseUsingADO(QStringLiteral("select top(10)*from dbo.Customer where OfficeId = :OfficeID"), {TestOfficeID},
                                  [&lines](db::DataSet& ds) {
                                      lines << ds.FieldByName(QStringLiteral("AcctNo")).AsString() + QStringLiteral(" - ") +
                                                   ds.FieldByName(QStringLiteral("AcctName")).AsString();
                                  });
    ShowOnPage(memoAttachementsTest, lines);
}

void TfmTestWindow::XTreeEnumTest()
{
    ElXTree1->DoWithinUpdate([this] {
        ElXTree1->Clear();
        ElXTree1->ClearColumns();
        for (int c = 0; c <= 10; ++c)
            ElXTree1->AddColumn(QStringLiteral("Col %1").arg(c));
        for (int r = 0; r <= 10; ++r)
            ElXTree1->AddRow()->SetCellText(0, QStringLiteral("Item %1").arg(r));
    });
    auto doubled = [](const QString& s) { return s + QStringLiteral(" : ") + s; };
    ElXTree1->ForEachRow([&](ui::GridRow* row) { row->SetCellText(0, doubled(row->CellText(0))); });
    for (int c = 0; c < ElXTree1->ColumnCount(); ++c)
        ElXTree1->SetColumnCaption(c, doubled(ElXTree1->ColumnCaption(c)));
    ElXTree1->ForEachRow([&](ui::GridRow* row) { row->SetCellText(0, doubled(row->CellText(0))); });
    for (int c = 0; c < ElXTree1->ColumnCount(); ++c)
        ElXTree1->SetColumnVisible(c, true);
}

void TfmTestWindow::QueryEnumeratorTest()
{
    QStringList lines;
    TQueryEnumerator e(QStringLiteral("select*from dbo.AccountCode where GroupID = :GroupID order by Description desc"),
                       {TestAccountCodeGroup});
    while (e.MoveNext())
        lines << e.GetFdQuery().FieldByName(QStringLiteral("Description")).AsString();
    ShowOnPage(memoTabSheet2, lines);
}

void TfmTestWindow::QryEnumVariantArrayTest()
{
    QStringList lines{QStringLiteral("TQryEnumDictionary")};
    TQryEnumDataSet e(QStringLiteral("select*from dbo.AccountCode where GroupID = :GroupID order by Description desc"),
                      {TestAccountCodeGroup});
    for (db::Query& row : e) {
        QString line;
        for (int i = 0; i < row.FieldCount(); ++i)
            line += QStringLiteral("%1 = %2; ").arg(row.Fields(i).FieldName(), row.Fields(i).AsString());
        lines << line;
    }
    ShowOnPage(memoTabSheet2, lines);
}

void TfmTestWindow::LoginTest()
{
    int contactID = -1;
    const LoginAttemptResult r = Authentication::Authenticate(edtUserName->text(), edtPassword->text(), TLoginType::Orvo, contactID);
    const char* name = QMetaEnum::fromType<LoginAttemptResult>().valueToKey(int(r));
    ShowOnPage(memoLogin, {QStringLiteral("LoginAttemptResult: ") + QString::fromLatin1(name ? name : "")});
}

void TfmTestWindow::ListUnits(bool AQualified)
{
    QStringList lines;
    if (AQualified) {
        for (const TTestBenchClass& c : TTestBenchClasses::Classes())
            lines << c.QualifiedName();
    } else {
        std::set<QString> units;
        for (const TTestBenchClass& c : TTestBenchClasses::Classes())
            if (c.UnitName.contains(QLatin1Char('_')) && !c.UnitName.contains(QLatin1Char('.')))
                units.insert(c.UnitName);
        for (const QString& u : units)
            lines << u;
    }
    ShowOnPage(memoUnits, lines);
}

void TfmTestWindow::CreateAllClasses()
{
    QStringList lines;
    for (const TTestBenchClass& c : TTestBenchClasses::Classes()) {
        try {
            if (c.Kind == TTestBenchClassKind::DataModule) {
                if (c.CreateDataModule)
                    c.CreateDataModule().reset();
                continue;
            }
            if (!c.CreateWidget)
                continue;
            std::unique_ptr<QWidget> w(c.CreateWidget());
            if (c.Kind == TTestBenchClassKind::Form)
                w->show();
        } catch (const std::exception& e) {
            lines << QStringLiteral("FullName: %1, Error: %2 %3")
                         .arg(c.QualifiedName(), EOrvoException::ExceptionClassName(e), EOrvoException::ExceptionMessage(e));
        }
    }
    ShowOnPage(memoUnits, lines);
}

void TfmTestWindow::ListSplitters()
{
    // Data modules hold no visual components here, so no splitter is ever found;
    // the modules are still made, so that failures to create show.
    QStringList lines;
    for (const TTestBenchClass& c : TTestBenchClasses::Classes()) {
        if (c.Kind != TTestBenchClassKind::DataModule || !c.DerivesFromTdmData || !c.CreateDataModule)
            continue;
        c.CreateDataModule().reset();
    }
    ShowOnPage(memoUnits, lines);
}

void TfmTestWindow::EnumerateResources(int AHeaderKind)
{
    QStringList lines;
    for (const TTestBenchClass& c : TTestBenchClasses::Classes()) {
        if (c.Kind != TTestBenchClassKind::Form || !c.CreateWidget)
            continue;
        if (AHeaderKind == 0 && !c.ClassName.startsWith(QLatin1String("TF"), Qt::CaseInsensitive))
            continue;
        try {
            std::unique_ptr<QWidget> w(c.CreateWidget());
            if (AHeaderKind == 2) {
                // A class without its own meta-object reports its parent's.
                const QMetaObject* meta = w->metaObject();
                if (QString::fromLatin1(meta->className()) == c.ClassName)
                    meta = meta->superClass();
                lines << QStringLiteral("// %1 = class(%2)").arg(c.ClassName, meta ? QString::fromLatin1(meta->className()) : QString());
            } else {
                lines << QStringLiteral("// %1////////////////////").arg(c.ClassName);
            }
            lines << fn::ComponentToStringProc(w.get());
        } catch (const std::exception& e) {
            lines << QStringLiteral("Error: %1 %2").arg(EOrvoException::ExceptionClassName(e), EOrvoException::ExceptionMessage(e));
        }
    }
    ShowOnPage(memoResources, lines);
}

void TfmTestWindow::TestFDQueries()
{
    const TDbSrv profile = benchProfile();
    TTestBenchQueries::CheckNotLive(profile);
    QStringList exclusions;
    for (const QString& line : memoFDExclusions->toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            exclusions << line.trimmed();
    QStringList output, unitErrors;
    TTestBenchQueries::TestAll(profile, TTestBenchClasses::Classes(), exclusions, output, unitErrors);
    memoFDQueries->setPlainText(output.join(QLatin1Char('\n')));
    if (!unitErrors.isEmpty())
        memoUnits->appendPlainText(unitErrors.join(QLatin1Char('\n')));
    pcMain->setCurrentIndex(PageIndex(QStringLiteral("Test FD Queries")));
}

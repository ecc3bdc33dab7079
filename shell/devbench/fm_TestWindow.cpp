/*
 * Builds a bench window whose buttons run single experiments and can show their results in the
 * memo of a page. Command records each button with its function while the layout is being
 * described; RegisterButtons then files them by page and caption, and both clicks and RunCommand
 * look the function up there. Work of other subsystems is reached through the static Hooks, which
 * may be unset and are tested before use. Where widgets are made from the class list, errors are
 * caught for each class, so one failure becomes a line of output and the walk goes on.
 */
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
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>

#include <algorithm>
#include <set>

namespace {

// Takes the place of the page caption in the key of a button that sits on no tab, such as
// "Resources" in the top row.
const QString kTopPanel;

// The caption alone is not enough: "Test" exists on two pages. The control character keeps the two
// parts apart, since without it "ab" with "c" and "a" with "bc" would give the same key.
QString benchKey(const QString& APage, const QString& ACaption)
{
    return APage + QLatin1Char('\x1f') + ACaption;
}

// Being marked as never returning, it lets a command test its hook and call it right afterwards
// without an else branch. A call with "The customer record" and "customers" reads "The customer
// record is not part of this build (customers)."
[[noreturn]] void benchMissing(const QString& AWhat, const QString& ASubsystem)
{
    throw EOrvoException(QStringLiteral("%1 is not part of this build (%2).").arg(AWhat, ASubsystem));
}

TDbSrv benchProfile()
{
    // The button's visibility and the query test both take the profile from here, so a hook that
    // replaces it affects the two alike.
    return TfmTestWindow::Hooks.CurrentDbSrv ? TfmTestWindow::Hooks.CurrentDbSrv() : GetDbSrv();
}

// A test enumeration for "fn.EnumsToTStrings".
QString benchAlignmentName(int AOrdinal)
{
    static const char* names[] = {"taLeftJustify", "taRightJustify", "taCenter"};
    // An ordinal outside the three names comes back as digits, so 1 gives "taRightJustify" and 3
    // gives "3". The short circuit keeps the array from being read out of range.
    return AOrdinal >= 0 && AOrdinal < 3 ? QString::fromLatin1(names[AOrdinal]) : QString::number(AOrdinal);
}

// The row of command buttons along the top of a page.
template <class... T>
ui::layout::Item BenchButtons(T&&... AButtons)
{
    using namespace ui::layout;
    // The closing stretch takes the spare width, which keeps the buttons together at the left.
    return Panel{nullptr, "pnlButtons", Row{Item(std::forward<T>(AButtons))..., Stretch(1)}.Margins(0)};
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
    // This button has no command; only its visibility is decided here. The lookup gives null if
    // the page or the button is renamed, and the step is then skipped, so these two texts must
    // match the ones in BuildPages.
    if (QPushButton* test = Button(QStringLiteral("tsAttachementsTest"), QStringLiteral("Test")))
        test->setVisible(fn::UserIsOrvoProgrammer() && !benchProfile().IsLive);
}

void TfmTestWindow::ShowOnPage(QPlainTextEdit* AMemo, const QStringList& ALines)
{
    // Replaces what the memo held, so an empty list clears it. The page is then found by climbing
    // from the memo until a parent is one of the tabs, which also works for a memo nested in a
    // panel or splitter. A command may thus bring forward another page than the one its button is
    // on.
    AMemo->setPlainText(ALines.join(QLatin1Char('\n')));
    for (QWidget* w = AMemo->parentWidget(); w; w = w->parentWidget())
        if (const int i = pcMain->indexOf(w); i >= 0) {
            pcMain->setCurrentIndex(i);
            break;
        }
}

QPushButton* TfmTestWindow::Button(const QString& APage, const QString& ACaption) const
{
    // Gives null for an unknown pair. Buttons without a command are found as well, which
    // RunCommand would refuse.
    return FButtons.value(benchKey(APage, ACaption));
}

int TfmTestWindow::PageIndex(const QString& APage) const
{
    // The caption is compared exactly, blanks included: "fmCustomerLoad " needs its trailing space
    // here, although the page's object name is trimmed. The first match counts, and -1 means no
    // such page.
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
    // An unknown pair and a known button without a command end in the same exception. Errors of
    // the command itself also go to the caller; the click handler is what turns them into a
    // message.
    const auto it = FCommands.constFind(benchKey(APage, ACaption));
    if (it == FCommands.constEnd())
        throw EOrvoException(QStringLiteral("\"%1\" has no command.").arg(ACaption));
    it.value()();
}

QString TfmTestWindow::AttachmentTempFileName(const QString& AFolder, const QString& AFileName)
{
    // The name is the service's text, not a path: separators are replaced too.
    const int dot = AFileName.lastIndexOf(QLatin1Char('.'));
    // The split is at the last dot, which stays with the extension: "a.b.pdf" becomes "a.b" and
    // ".pdf". Without a dot the whole name is the base and the extension is empty.
    QString base = dot >= 0 ? AFileName.left(dot) : AFileName;
    QString ext = dot >= 0 ? AFileName.mid(dot) : QString();
    for (QChar& c : base)
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // A name such as ".pdf" leaves nothing before the dot, and "~" stands in, giving "~.pdf".
    if (base.isEmpty())
        base = QStringLiteral("~");
    // Unlike the base, a bad extension is not repaired but replaced as a whole. "report" and
    // "report." both end as "report.tmp", and "a.b/c" gives "a.tmp", because its extension would
    // be ".b/c".
    if (ext.size() <= 1 || ext.contains(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]"))))
        ext = QStringLiteral(".tmp");
    const QDir dir(AFolder);
    QString name = dir.filePath(base + ext);
    // Numbers are tried upwards until a name is free. The extension brings its own dot, so the
    // second "report.pdf" becomes "report_1_.pdf" and the third "report_2_.pdf".
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = dir.filePath(QStringLiteral("%1_%2_%3").arg(base).arg(n).arg(ext));
    // Opening for writing creates the empty file, so the next call already finds the name taken.
    // The file closes on return, and the caller gets the path of an existing file to fill.
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly))
        throw EOrvoException(QStringLiteral("Cannot create \"%1\": %2").arg(name, f.errorString()));
    return name;
}

// A number outside 0 to 5 is shown rather than refused: 7 gives "Unknown Domain Role: 7".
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

// The window is one nested description, and the member pointers named in it are filled as it is
// built. The lambdas capture the window and read those members when clicked, so a command may use
// a memo that is declared after it. Whatever needs the finished widget tree has to come after
// AttachTo.
void TfmTestWindow::BuildPages()
{
    const auto noWrap = [](QPlainTextEdit& Text) { Text.setLineWrapMode(QPlainTextEdit::NoWrap); };
    const auto listWindow = [this](const char* AClass) {
        // The name is copied into a string that the command keeps, because the command lives on
        // long after this call.
        const QString name = QString::fromLatin1(AClass);
        return Command(AClass, [name] {
            TfmMain* main = TfmMain::Instance();
            // Looked up at the click, not while building, so a window class registered later is
            // still found. A missing main window gives the same message.
            if (!main || !TfmMain::IsFormClassRegistered(name))
                benchMissing(QStringLiteral("The list window %1").arg(name), QStringLiteral("not registered"));
            main->ShowForm(name);
        });
    };

    using namespace ui::layout;
    Column{
        Panel{&pnlTop, "pnlTop",
              Row{Command("Secure Actions", [this] { SecureActionsList(); }),
                  Command("Resources", [this] { ResourcesText(); }),
                  Command("File Importer",
                          [] {
                              TfmMain* main = TfmMain::Instance();
                              if (!main || !TfmMain::IsFormClassRegistered(QStringLiteral("TfmOrvoFileImporter")))
                                  benchMissing(QStringLiteral("The mass-update importer TfmOrvoFileImporter"),
                                               QStringLiteral("shell mass updates"));
                              main->ShowForm(QStringLiteral("TfmOrvoFileImporter"));
                          }),
                  Stretch(1)}
                  .Margins(4)},
        Tabs{
            &pcMain, "pcMain",
            // ---- attachments over the web service
            Tab{"tsRestAttachments",
                BenchButtons(Command("btnRestAttachmentsSave",
                                     [this] {
                                         if (!Hooks.SaveAttachment)
                                             benchMissing(QStringLiteral("Customer attachments (TAttachmentREST)"),
                                                          QStringLiteral("customers"));
                                         const QString file = QDir(TOrvoPaths::UserTempFolder())
                                                                  .filePath(QStringLiteral("AttachmentTest.txt"));
                                         Hooks.SaveAttachment(TestCustomerID, file, QStringLiteral("Subject"), 1,
                                                              chkRestDebug->isChecked());
                                     }),
                             Command("btnRestAttachmentsLoad", [this] { RestAttachmentsLoad(); })),
                Check{&chkRestDebug, "chkRestDebug", "Debug ?"},
                Memo{&memoAttachments, "memoAttachments"}.Setup(noWrap)},
            // ---- windows of other subsystems
            Tab{"tsTfmInventoryTran",
                BenchButtons(Command("btnTfmInventoryTran",
                                     [this] {
                                         if (!Hooks.ShowInventoryTran)
                                             benchMissing(QStringLiteral("The inventory transaction form TfmInventoryTran"),
                                                          QStringLiteral("inventory"));
                                         Hooks.ShowInventoryTran(TestStockAccountID);
                                     }),
                             Command("btnTfmEdgeChromiumPrerequisites",
                                     [] {
                                         if (!Hooks.ShowEdgeChromiumPrerequisites)
                                             benchMissing(QStringLiteral("The browser-runtime prerequisite dialog "
                                                                         "TfmEdgeChromiumPrerequisites"),
                                                          QStringLiteral("shell start-up"));
                                         Hooks.ShowEdgeChromiumPrerequisites();
                                     }),
                             Command("btnLoadOrvoInstaller",
                                     [] {
                                         // The form is made without an owner, so the pointer alone
                                         // destroys it once the modal run has ended.
                                         std::unique_ptr<TfmNewVersionUpdate> f(TfmBasic::Create<TfmNewVersionUpdate>());
                                         f->ShowModal();
                                     })),
                Memo{&memoInventory, "memoInventory"}.Setup(noWrap)},
            // ---- attachments and files
            Tab{"tsAttachementsTest",
                BenchButtons(Command("zipUpFilesToStream",
                                     [this] {
                                         // Both text files have to be in the user's temporary
                                         // folder beforehand; nothing here creates them.
                                         const QDir temp(TOrvoPaths::UserTempFolder());
                                         QFile zip(temp.filePath(QStringLiteral("a.zip")));
                                         if (!zip.open(QIODevice::WriteOnly))
                                             throw EOrvoException(QStringLiteral("Cannot create \"%1\": %2")
                                                                      .arg(zip.fileName(), zip.errorString()));
                                         OrvoCompressionUtils::zipUpFilesToStream(
                                             {temp.filePath(QStringLiteral("a.txt")), temp.filePath(QStringLiteral("b.txt"))},
                                             zip);
                                         ShowOnPage(memoAttachementsTest, {zip.fileName()});
                                     }),
                             Command("btnSaveDbConstants", [this] { SaveDbConstants(); }),
                             Command("dbproc.QueryDatabaseUsingADO", [this] { QueryUsingADO(); }), Command("Test"),
                             Command("TNotifyEventWrapper 1")),
                Memo{&memoAttachementsTest, "memoAttachementsTest"}.Setup(noWrap)},
            // ---- grid-tree enumerators
            Tab{"tsXtreeEnumTest", BenchButtons(Command("Button7", [this] { XTreeEnumTest(); })),
                Widget{&ElXTree1, "ElXTree1"}},
            // ---- environment, enumerators
            Tab{"TabSheet2",
                BenchButtons(Command("Button5",
                                     [this] {
                                         ShowOnPage(memoTabSheet2, {qEnvironmentVariable("WEBVIEW2_USER_DATA_FOLDER")});
                                     }),
                             Command("btnDomainRole",
                                     [this] {
                                         // With no hook the role counts as 0 and the page shows
                                         // "Standalone Workstation"; no exception is raised.
                                         ShowOnPage(memoTabSheet2, {DomainRoleText(Hooks.DomainRole ? Hooks.DomainRole() : 0)});
                                     }),
                             Command("TQueryEnumerator", [this] { QueryEnumeratorTest(); }),
                             Command("TDataSetEnumerator",
                                     [this] {
                                         if (!Hooks.AccountCodeDescriptions)
                                             benchMissing(QStringLiteral("The account-code data module"), QStringLiteral("billing"));
                                         ShowOnPage(memoTabSheet2, Hooks.AccountCodeDescriptions(TestAccountCodeGroup));
                                     }),
                             Command("TQryEnumVariantArray", [this] { QryEnumVariantArrayTest(); }),
                             Command("Button1",
                                     [this] {
                                         QStringList lines;
                                         // Produces "taLeftJustify = 0", "taRightJustify = 1" and
                                         // "taCenter = 2".
                                         for (int i = 0; i < 3; ++i)
                                             lines << QStringLiteral("%1 = %2").arg(benchAlignmentName(i)).arg(i);
                                         ShowOnPage(memoTabSheet2, lines);
                                     })),
                Memo{&memoTabSheet2, "memoTabSheet2"}.Setup(noWrap)},
            // ---- web-page log-in
            Tab{"Recaptcha Login",
                BenchButtons(Command("Recaptcha Login Test - Actual",
                                     [this] {
                                         if (!TOrvoStartup::ShowRecaptchaLogin)
                                             benchMissing(QStringLiteral("The web-page log-in TfmRecaptchaLogin"),
                                                          QStringLiteral("embedded browser"));
                                         // Anything but mrOk counts as failure, so closing the
                                         // log-in without finishing it also reads "Failed!".
                                         const bool ok = TOrvoStartup::ShowRecaptchaLogin() == ui::ModalResult::mrOk;
                                         ShowOnPage(memoRecaptcha, {ok ? QStringLiteral("Success!") : QStringLiteral("Failed!")});
                                     }),
                             Command("Recaptcha Login",
                                     [] {
                                         if (!Hooks.ShowRecaptchaLoginTestWindow)
                                             benchMissing(QStringLiteral("The web-page log-in test window"),
                                                          QStringLiteral("embedded browser"));
                                         Hooks.ShowRecaptchaLoginTestWindow();
                                     })),
                Memo{&memoRecaptcha, "memoRecaptcha"}.Setup(noWrap)},
            // ---- log-in service
            Tab{"Orvo Login Test",
                BenchButtons(Command("Login", [this] { LoginTest(); }),
                             Command("ParseJSONValue",
                                     [this] {
                                         QJsonParseError err{};
                                         (void)QJsonDocument::fromJson(memoLogin->toPlainText().toUtf8(), &err);
                                     }),
                             Command("btnGetContactUrl", [this] { (void)cbxDomain->currentText(); })),
                Form{{"User name", Edit{&edtUserName, "edtUserName"}},
                     {"Password", Edit{&edtPassword, "edtPassword"}.Setup([](QLineEdit& Box) {
                          Box.setEchoMode(QLineEdit::Password);
                      })},
                     {"Domain", Combo{&cbxDomain, "cbxDomain"}.Items({QStringLiteral("ORVO"), QStringLiteral("DOMAIN")})}},
                Memo{&memoLogin, "memoLogin"}.Setup(noWrap)},
            // ---- the program's classes
            Tab{"List All Units",
                BenchButtons(Command("List Units", [this] { ListUnits(false); }),
                             Command("List All Units", [this] { ListUnits(true); }),
                             Command("CreateAllFormsFramesAndDataModules", [this] { CreateAllClasses(); }),
                             Command("Button6", [this] { ListSplitters(); }), Command("Fill Tree Units")),
                Memo{&memoUnits, "memoUnits"}.Setup(noWrap)},
            Tab{"Enumerate Resource Names",
                BenchButtons(Command("Enumerate Resource Names", [this] { EnumerateResources(0); }),
                             Command("Extract Dfms", [this] { EnumerateResources(1); }),
                             Command("TryParseSecureActions", [this] { EnumerateResources(2); }),
                             Command("fn.EnumsToTStrings",
                                     [this] {
                                         QStringList lines;
                                         for (unsigned i = 0; i <= 10; ++i)
                                             lines << QStringLiteral("%1: %2").arg(i).arg(benchAlignmentName(int(i)));
                                         ShowOnPage(memoResources, lines);
                                     })),
                Memo{&memoResources, "memoResources"}.Setup(noWrap)},
            // ---- various
            Tab{"TabSheetVarious",
                BenchButtons(Command("TfmInventoryTransferAccessRights",
                                     [] {
                                         if (!Hooks.ShowInventoryTransferAccessRights)
                                             benchMissing(QStringLiteral("The stock transfer access-rights window "
                                                                         "TfmInventoryTransferAccessRights"),
                                                          QStringLiteral("inventory"));
                                         Hooks.ShowInventoryTransferAccessRights();
                                     }),
                             Command("Test fn.Download",
                                     [this] {
                                         if (RatingClientDownloadURL.isEmpty())
                                             throw EOrvoException(QStringLiteral("No download address of the rating client is set."));
                                         // The name is fixed, so each run uses the same path in
                                         // the temporary folder. It is shown only after the
                                         // download call has returned.
                                         const QString file = QDir(TOrvoPaths::UserTempFolder())
                                                                  .filePath(QStringLiteral("RatingClient.jnlp"));
                                         fn::Download(RatingClientDownloadURL, file);
                                         ShowOnPage(memoVarious, {file});
                                     }),
                             Command("btnCheckLastBootTime",
                                     [this] {
                                         // In this format "nn" stands for minutes, since "mm" is
                                         // already the month.
                                         ShowOnPage(memoVarious, {rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"),
                                                                                      fn::GetLastBootDateTime())});
                                     }),
                             Command("btnLmdSpell"), Command("Button2")),
                Memo{&memoVarious, "memoVarious"}.Setup(noWrap)},
            // ---- queries of the data modules
            Tab{"Test FD Queries", BenchButtons(Command("Test FD Queries", [this] { TestFDQueries(); })),
                Splitter{Qt::Vertical,
                         {Memo{&memoFDExclusions, "memoFDExclusions"}.Text(
                              TTestBenchQueries::DefaultExclusions().join(QLatin1Char('\n'))),
                          Memo{&memoFDQueries, "memoFDQueries"}.Setup(noWrap)}}},
            // ---- list windows
            Tab{"tsTestViewForms",
                BenchButtons(listWindow("TfmViewPTTs"), listWindow("TfmViewBillTransactionTypes"),
                             Command("TfmViewOrphanedCallsDetail",
                                     [this] {
                                         if (!Hooks.ShowOrphanedCallsDetail)
                                             benchMissing(QStringLiteral("The orphaned calls detail"), QStringLiteral("monitoring"));
                                         // Blank input is refused before the hook runs. The number
                                         // is handed on as text, so leading zeros survive.
                                         const QString line = edtOrphanedLineNo->text().trimmed();
                                         if (line.isEmpty())
                                             throw EOrvoException(QStringLiteral("Type the orphaned line's number first."));
                                         Hooks.ShowOrphanedCallsDetail(line);
                                     }),
                             listWindow("TfmViewPersonTitles"), listWindow("TfmViewTariffTypes"),
                             listWindow("TfmViewVASTariffTypes"), Command("TfmViewCountriesForTelNo")),
                Form{{"Orphaned line No:", Edit{&edtOrphanedLineNo, "edtOrphanedLineNo"}}}},
            Tab{"GetMotherBoardSerial",
                BenchButtons(Command("GetMotherBoardSerial",
                                     [this] {
                                         TOrvoComputerInfo info;
                                         fn::GetSystemInfo(info);
                                         // The three values are filled in together, so a percent
                                         // sign in a maker's or model's text is not mistaken for a
                                         // placeholder.
                                         ShowOnPage(memoSystemInfo, {QStringLiteral("Make: %1, Model: %2, SN: %3")
                                                                         .arg(info.Manufacturer, info.Model, info.SerialNo)});
                                     })),
                Memo{&memoSystemInfo, "memoSystemInfo"}.Setup(noWrap)},
            // ---- customer load
            Tab{"Test Cust Load Performance",
                BenchButtons(Command("Test",
                                     [this] {
                                         if (!Hooks.LoadCustomer)
                                             benchMissing(QStringLiteral("The customer record"), QStringLiteral("customers"));
                                         // The timer starts after the hook has been checked, so
                                         // the box shows the milliseconds of the load alone.
                                         QElapsedTimer t;
                                         t.start();
                                         Hooks.LoadCustomer(TestCustomerID);
                                         edtLoadDuration->setText(QString::number(t.elapsed()));
                                     }),
                             Command("Test 1",
                                     [this] {
                                         if (!Hooks.TimedCustomerFormLoad)
                                             benchMissing(QStringLiteral("The customer edit form"), QStringLiteral("customers"));
                                         memoCustLoad->clear();
                                         QElapsedTimer t;
                                         t.start();
                                         // Restarting the timer at each step gives the time of
                                         // that step, not a running total: steps reported 40 and
                                         // 100 ms after the start are listed as 40 and 60. The
                                         // callback refers to the local timer, so the hook may
                                         // call it only before returning.
                                         Hooks.TimedCustomerFormLoad(TestCustomerID, [this, &t](const QString& step) {
                                             memoCustLoad->appendPlainText(QStringLiteral("%1=%2").arg(step).arg(t.restart()));
                                         });
                                     })),
                Edit{&edtLoadDuration, "edtLoadDuration"}.ReadOnly(),
                Memo{&memoCustLoad, "memoCustLoad"}.Setup(noWrap)},
            Tab{"fmCustomerLoad ",
                BenchButtons(Command("fmCustomerLoad",
                                     [this] {
                                         if (!Hooks.ShowCustomerEdit)
                                             benchMissing(QStringLiteral("The customer edit form"), QStringLiteral("customers"));
                                         Hooks.ShowCustomerEdit(TestCustomerID);
                                     }),
                             Command("Raise DB kill error",
                                     [] { throw db::EDatabaseError(QString::fromLatin1(OrvoTerminateMarker)); }))}}
            .Grow(1),
        Widget{&ProgressBar1, "ProgressBar1"}}
        .AttachTo(this);

    // Each page is named after its caption, and each button is known by its page and caption.
    for (int i = 0; i < pcMain->count(); ++i)
        pcMain->widget(i)->setObjectName(pcMain->tabText(i).trimmed());
    // Pages are found through the buttons' parents, so this must wait until the layout is attached
    // and the pages have their captions.
    RegisterButtons();
}

ui::layout::Item TfmTestWindow::Command(const char* ACaption, TCommand ACommand)
{
    // The layout item writes the new button into this local pointer while it is constructed. It
    // has to happen then, because the pointer is read two statements later and is gone on return.
    QPushButton* button = nullptr;
    ui::layout::Item item = ui::layout::Button{&button, ACaption, QString::fromLatin1(ACaption)};
    // Kept on a waiting list because the page is not yet known at this point. A button without a
    // command is listed too, so that it can still be looked up.
    FNewButtons.emplace_back(button, std::move(ACommand));
    return item;
}

void TfmTestWindow::RegisterButtons()
{
    for (const auto& [button, command] : FNewButtons) {
        // Holds unless one of the button's parents turns out to be a tab, which leaves it for the
        // buttons of the top row.
        QString page = kTopPanel;
        for (QWidget* w = button; w; w = w->parentWidget())
            if (const int i = pcMain->indexOf(w); i >= 0) {
                page = pcMain->tabText(i);
                break;
            }
        const QString caption = button->text();
        const QString key = benchKey(page, caption);
        // A second button with the same page and caption would take the place of the first in the
        // table, so captions have to be unique within a page.
        FButtons.insert(key, button);
        // From here on only buttons with a function count; the others stay findable, but a click
        // on them does nothing.
        if (!command)
            continue;
        FCommands.insert(key, command);
        // The click goes through RunCommand with the key's two parts instead of holding the
        // function, so a click and a call from code take the same path.
        ui::Connect(button, &QPushButton::clicked, this, [this, page, caption] {
            try {
                RunCommand(page, caption);
            } catch (const std::exception& e) {
                // An exception must not travel on through Qt's signal delivery, so it ends here as
                // a message.
                TfmBasic::ShowError(e);
            }
        });
    }
    // The list holds bare button pointers and copies of the functions, neither of which is needed
    // once the tables are filled.
    FNewButtons.clear();
}

// ---- commands

void TfmTestWindow::SecureActionsList()
{
    // The columns are separated by tabs and must keep the order of the five placeholders used for
    // each row below.
    QStringList lines{QStringLiteral("FormClass\tAction\tSecurityId\tGUID\tCaption")};
    for (const TTestBenchClass& c : TTestBenchClasses::Classes()) {
        // Data modules have no widgets to search, and a class without a factory cannot be made
        // here.
        if (c.Kind == TTestBenchClassKind::DataModule || !c.CreateWidget)
            continue;
        try {
            // The widget is never shown and dies at the end of this pass, so everything wanted
            // from its actions has to be turned into text before that.
            std::unique_ptr<QWidget> w(c.CreateWidget());
            // The search covers all levels of children, so actions of nested frames are listed
            // under the class that contains them.
            for (TSecureAction* a : w->findChildren<TSecureAction*>())
                lines << QStringLiteral("%1\t%2\t%3\t%4\t%5")
                             .arg(c.ClassName, a->objectName())
                             .arg(a->GetSecurityID())
                             .arg(a->GetGUIDStr(), a->text());
        } catch (const std::exception& e) {
            // Rows already collected from this class stay in the list; the error line follows
            // them.
            lines << QStringLiteral("Error: %1 %2").arg(EOrvoException::ExceptionClassName(e), EOrvoException::ExceptionMessage(e));
        }
    }
    ShowOnPage(memoUnits, lines);
}

void TfmTestWindow::ResourcesText()
{
    // An unset hook and a hook that returns null, because the workbench is not there, end in the
    // same message.
    QWidget* pages = Hooks.CustomerServicesPageControl ? Hooks.CustomerServicesPageControl() : nullptr;
    if (!pages)
        benchMissing(QStringLiteral("The customer services workbench"), QStringLiteral("customers"));
    ShowOnPage(memoResources, {fn::ComponentToStringProc(pages)});
}

void TfmTestWindow::RestAttachmentsLoad()
{
    // Both hooks are needed, and they are checked before anything else, so a missing one leaves no
    // empty file behind.
    if (!Hooks.AttachmentFileName || !Hooks.DownloadAttachment)
        benchMissing(QStringLiteral("Customer attachments (TAttachmentREST)"), QStringLiteral("customers"));
    // The service supplies just the wish for a name; the returned path is a freshly created file
    // in the instance's temporary folder, which the download then fills.
    const QString file = AttachmentTempFileName(fn::GetOrvoInstanceManagedTempFolderName(), Hooks.AttachmentFileName(TestAttachmentID));
    Hooks.DownloadAttachment(TestAttachmentID, file);
    // Shown before the file is handed to the system, so the path is on the page even if opening it
    // fails.
    ShowOnPage(memoAttachments, {file});
    fn::ShellExecute(file, QString(), QString(), true, false);
}

void TfmTestWindow::SaveDbConstants()
{
    const QString name = QDir(TOrvoPaths::UserTempFolder()).filePath(QStringLiteral("DbConstants.csv"));
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EOrvoException(QStringLiteral("Cannot create \"%1\": %2").arg(name, f.errorString()));
    // Puts each field in quotes and joins them with semicolons, so the fields a and b become
    // "a";"b".
    auto quoted = [](const QStringList& fields) {
        QStringList q;
        for (const QString& s : fields)
            q << QLatin1Char('"') + s + QLatin1Char('"');
        return q.join(QLatin1Char(';'));
    };
    // The six headings and the six values of each profile are matched by position alone; a new
    // column must be added to both lists at the same place.
    QStringList lines{quoted({"Svr", "DB", "RestLoginURL", "RecaptchaLoginURL", "ForgotPasswordURL", "CmdLineParam"})};
    for (const TDbSrv& s : BuiltInDbSrvs())
        lines << quoted({s.Server, s.Database, s.RestLoginURL, s.RecaptchaLoginURL, s.ForgotPasswordURL, s.CmdLineParam});
    // Each line ends with CR LF, the last one included, and the text is written in the system's
    // local 8-bit encoding.
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLocal8Bit());
    ShowOnPage(memoAttachementsTest, {name});
}

void TfmTestWindow::QueryUsingADO()
{
    QStringList lines;
    // The callback adds to a local list by reference, so it has to be finished when the call
    // returns. The office is passed as a parameter, and the statement itself limits the result to
    // ten rows.
    dbproc::QueryDatabaseUsingADO(QStringLiteral("select top(10)*from dbo.Customer where OfficeId = :OfficeID"), {TestOfficeID},
                                  [&lines](db::DataSet& ds) {
                                      lines << ds.FieldByName(QStringLiteral("AcctNo")).AsString() + QStringLiteral(" - ") +
                                                   ds.FieldByName(QStringLiteral("AcctName")).AsString();
                                  });
    ShowOnPage(memoAttachementsTest, lines);
}

void TfmTestWindow::XTreeEnumTest()
{
    // Clearing and filling happen inside one update of the tree. Both loops include 10, which
    // makes eleven columns and eleven rows, with text in the first column only.
    ElXTree1->DoWithinUpdate([this] {
        ElXTree1->Clear();
        ElXTree1->ClearColumns();
        for (int c = 0; c <= 10; ++c)
            ElXTree1->AddColumn(QStringLiteral("Col %1").arg(c));
        for (int r = 0; r <= 10; ++r)
            ElXTree1->AddRow()->SetCellText(0, QStringLiteral("Item %1").arg(r));
    });
    auto doubled = [](const QString& s) { return s + QStringLiteral(" : ") + s; };
    // "Item 3" becomes "Item 3 : Item 3" in this pass.
    ElXTree1->ForEachRow([&](ui::GridRow* row) { row->SetCellText(0, doubled(row->CellText(0))); });
    for (int c = 0; c < ElXTree1->ColumnCount(); ++c)
        ElXTree1->SetColumnCaption(c, doubled(ElXTree1->ColumnCaption(c)));
    // The second pass reads what the first one wrote, so each row ends with its text four times,
    // while the column captions were doubled only once.
    ElXTree1->ForEachRow([&](ui::GridRow* row) { row->SetCellText(0, doubled(row->CellText(0))); });
    for (int c = 0; c < ElXTree1->ColumnCount(); ++c)
        ElXTree1->SetColumnVisible(c, true);
}

void TfmTestWindow::QueryEnumeratorTest()
{
    QStringList lines;
    TQueryEnumerator e(QStringLiteral("select*from dbo.AccountCode where GroupID = :GroupID order by Description desc"),
                       {TestAccountCodeGroup});
    // The enumerator has to be moved before the first read. With no rows the first move fails and
    // the memo ends up empty.
    while (e.MoveNext())
        lines << e.GetFdQuery().FieldByName(QStringLiteral("Description")).AsString();
    ShowOnPage(memoTabSheet2, lines);
}

void TfmTestWindow::QryEnumVariantArrayTest()
{
    QStringList lines{QStringLiteral("TQryEnumDictionary")};
    // Runs the same statement as QueryEnumeratorTest, but walks the rows with a range-based loop
    // and lists all their fields, not just the description.
    TQryEnumDataSet e(QStringLiteral("select*from dbo.AccountCode where GroupID = :GroupID order by Description desc"),
                      {TestAccountCodeGroup});
    for (db::Query& row : e) {
        QString line;
        // Each field adds its name, value and a closing semicolon, so a row with A as 1 and B as x
        // reads "A = 1; B = x; ".
        for (int i = 0; i < row.FieldCount(); ++i)
            line += QStringLiteral("%1 = %2; ").arg(row.Fields(i).FieldName(), row.Fields(i).AsString());
        lines << line;
    }
    ShowOnPage(memoTabSheet2, lines);
}

void TfmTestWindow::LoginTest()
{
    // Filled by the log-in call through a reference; the page reports only the result value, not
    // this number.
    int contactID = -1;
    const LoginAttemptResult r = Authentication::Authenticate(edtUserName->text(), edtPassword->text(), TLoginType::Orvo, contactID);
    // The name comes from the enumeration's meta-object. A value it does not know gives null,
    // which is shown as nothing after the colon.
    const char* name = QMetaEnum::fromType<LoginAttemptResult>().valueToKey(int(r));
    ShowOnPage(memoLogin, {QStringLiteral("LoginAttemptResult: ") + QString::fromLatin1(name ? name : "")});
}

void TfmTestWindow::ListUnits(bool AQualified)
{
    QStringList lines;
    // The qualified list has one line for each class, in the order of the class list, with repeats
    // if there are any.
    if (AQualified) {
        for (const TTestBenchClass& c : TTestBenchClasses::Classes())
            lines << c.QualifiedName();
    } else {
        // Many classes can share a unit, so the set drops repeats and also sorts the names. Only
        // names with an underscore and no dot get in: "un_Paths" passes, while "Main" and "a.un_b"
        // do not.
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
                // The module is destroyed as soon as it is made, so both its construction and its
                // destruction are exercised.
                if (c.CreateDataModule)
                    c.CreateDataModule().reset();
                continue;
            }
            if (!c.CreateWidget)
                continue;
            std::unique_ptr<QWidget> w(c.CreateWidget());
            // Only forms are shown; frames are just constructed. Showing does not wait for the
            // user, and the form is destroyed at the end of this pass.
            if (c.Kind == TTestBenchClassKind::Form)
                w->show();
        } catch (const std::exception& e) {
            // Only failures are written, so an empty memo means that no creation threw. Classes
            // without a factory are passed over without a line.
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
        // There is no catch in this loop: the first module that fails ends the walk, and its
        // exception goes on to whoever ran the command.
        c.CreateDataModule().reset();
    }
    ShowOnPage(memoUnits, lines);
}

// The three kinds differ in filter and heading only. Kind 0 takes just the forms whose class name
// starts with "TF" in any case, 1 and 2 take all forms, and 2 writes a class declaration as the
// heading instead of a plain banner.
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
                // If the meta-object bears the class's own name, one step up gives the parent. If
                // it already names the parent, a further step would print the grandparent, so it
                // is left out.
                if (QString::fromLatin1(meta->className()) == c.ClassName)
                    meta = meta->superClass();
                lines << QStringLiteral("// %1 = class(%2)").arg(c.ClassName, meta ? QString::fromLatin1(meta->className()) : QString());
            } else {
                lines << QStringLiteral("// %1////////////////////").arg(c.ClassName);
            }
            // The heading is already in the list at this point, so a failure while converting
            // leaves the heading followed by an error line.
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
    // Comes ahead of the queries and checks the very copy of the profile that TestAll is given, so
    // the two cannot disagree.
    TTestBenchQueries::CheckNotLive(profile);
    QStringList exclusions;
    // The memo starts with the default exclusions and may be edited before the run. Blank lines
    // are dropped and the rest trimmed, so a line break at the end does not become an empty
    // exclusion.
    for (const QString& line : memoFDExclusions->toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty())
            exclusions << line.trimmed();
    QStringList output, unitErrors;
    TTestBenchQueries::TestAll(profile, TTestBenchClasses::Classes(), exclusions, output, unitErrors);
    memoFDQueries->setPlainText(output.join(QLatin1Char('\n')));
    // Unit errors go to another page's memo and are added below its content, whereas the query
    // output replaces the earlier one.
    if (!unitErrors.isEmpty())
        memoUnits->appendPlainText(unitErrors.join(QLatin1Char('\n')));
    // Keeps the query page in front even when errors were added to the other page. The text must
    // equal the tab's caption exactly.
    pcMain->setCurrentIndex(PageIndex(QStringLiteral("Test FD Queries")));
}

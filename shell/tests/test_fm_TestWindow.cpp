/*
 * Tests the developers' bench window together with the query tester and the class registry behind
 * it. TestWindowTest starts from empty hooks and an invented database profile, runs commands by
 * page and caption through RunCommand, and reads the answers from the window's controls.
 * TestBenchQueriesDb works on a fresh database with small data modules whose statements write or
 * fail, and checks that nothing stays written. Hooks and registry are shared by the whole process,
 * so tests restore the hooks through ScopedHook and unregister the sample classes they add.
 */
#include "shell/devbench/fm_TestWindow.h"
#include "shell/base/un_ServerMarkers.h"
#include "shell/devbench/un_TestBenchClasses.h"
#include "shell/devbench/un_TestBenchInit.h"
#include "shell/devbench/un_TestBenchQueries.h"
#include "core/data/dm_Basic.h"
#include "core/domain/un_Exceptions.h"
#include "core/system/un_Paths.h"
#include "core/functions/un_functions.h"
#include "database/BackOfficeDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/ui/ui_GridTree.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/ScopedHook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes a profile without connecting to anything. The live and the test form differ in the
// database name and in IsLive.
TDbSrv benchTestProfile(bool ALive)
{
    TDbSrv s;
    s.Server = QStringLiteral("embedded");
    s.Database = ALive ? QStringLiteral("DRMQ") : QStringLiteral("Orvo_TEST");
    s.IsLive = ALive;
    return s;
}

// The hooks and permission answers a test sets, put back afterwards.
class TestWindowTest : public ::testing::Test {
protected:
    // FHooks has already put in empty hooks when this runs, so the assignment goes into the
    // replacement and vanishes with it. The lambda reads live when it is called, so a test may
    // change the flag after SetUp.
    void SetUp() override { TfmTestWindow::Hooks.CurrentDbSrv = [this] { return benchTestProfile(live); }; }
    std::unique_ptr<TfmTestWindow> Make() { return std::unique_ptr<TfmTestWindow>(TfmBasic::Create<TfmTestWindow>()); }

    bool live = false;
    bool programmer = true;
    // With no hook set, the commands that need another subsystem have nothing to call and report
    // that instead.
    orvotest::ScopedHook<TTestBenchHooks> FHooks{TfmTestWindow::Hooks, TTestBenchHooks{}};
    // Grants the programmer permission while the flag is true and refuses all others.
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FPermission{
        fn::ViewPermHooks.HasViewPermission, [this](int id) { return id == fn::ProgrammerViewPermission && programmer; }};
};

// A module whose one statement writes (and one that only reads, which the test skips).
class TdmBenchWriter : public TdmBasic {
public:
    TdmBenchWriter()
    {
        db::Query* q = AddQuery(QStringLiteral("qryGrant"),
                                QStringLiteral("EXEC dbo.spUpdateViewPerm_Contact @ContactIDFrom = :ContactIDFrom,\n"
                                               "  @ContactIDTo = :ContactIDTo, @CanView = :CanView"));
        // CanView gets its type and value here. The two ids are left unset, so the tester has to
        // find their types and values itself.
        q->ParamByName(QStringLiteral("CanView")).SetAsBoolean(true);
        AddQuery(QStringLiteral("qryPlain"), QStringLiteral("select count(*) from dbo.ViewPermContact"));
        AddQuery(QStringLiteral("qryScope"), QStringLiteral("select scope_identity()"));
    }
};

// Both statements call a procedure that does not exist. qryNoArg also passes its value without
// naming the argument, which is reported separately. qryExcluded would fail too, so its absence
// from the report shows that the exclusion worked.
class TdmBenchFaulty : public TdmBasic {
public:
    TdmBenchFaulty()
    {
        AddQuery(QStringLiteral("qryNoArg"), QStringLiteral("EXEC dbo.spNoSuchProcedure :Value"));
        AddQuery(QStringLiteral("qryExcluded"), QStringLiteral("EXEC dbo.spNoSuchProcedure @A = :A"));
    }
};

class TestBenchQueriesDb : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterBackOfficeDatabase(); }
    // Counts the rows of the table that qryGrant writes to. Comparing the count before and after
    // shows whether a grant was kept.
    int Grants() { return Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.ViewPermContact")).toInt(); }
};

} // namespace

TEST_F(TestWindowTest, HasThePagesAndButtons)
{
    auto f = Make();
    EXPECT_EQ(f->windowTitle(), "fmTestWindow");
    // Compares the tab order as well as the names. The last caption ends in a space, and the
    // lookups by page use it with that space.
    EXPECT_EQ(f->PageCaptions(),
              QStringList({"tsRestAttachments", "tsTfmInventoryTran", "tsAttachementsTest", "tsXtreeEnumTest", "TabSheet2",
                           "Recaptcha Login", "Orvo Login Test", "List All Units", "Enumerate Resource Names", "TabSheetVarious",
                           "Test FD Queries", "tsTestViewForms", "GetMotherBoardSerial", "Test Cust Load Performance",
                           "fmCustomerLoad "}));
    // Pairs of page and caption. An empty page means the panel above the tabs. Captions such as
    // "Test" occur on more than one page, so the caption alone does not identify a button.
    const std::pair<const char*, const char*> buttons[] = {
        {"", "Secure Actions"}, {"", "Resources"}, {"", "File Importer"},
        {"tsRestAttachments", "btnRestAttachmentsSave"}, {"tsRestAttachments", "btnRestAttachmentsLoad"},
        {"tsTfmInventoryTran", "btnTfmInventoryTran"}, {"tsTfmInventoryTran", "btnTfmEdgeChromiumPrerequisites"},
        {"tsTfmInventoryTran", "btnLoadOrvoInstaller"}, {"tsAttachementsTest", "zipUpFilesToStream"},
        {"tsAttachementsTest", "btnSaveDbConstants"}, {"tsAttachementsTest", "dbproc.QueryDatabaseUsingADO"},
        {"tsAttachementsTest", "Test"}, {"tsAttachementsTest", "TNotifyEventWrapper 1"}, {"tsXtreeEnumTest", "Button7"},
        {"TabSheet2", "Button5"}, {"TabSheet2", "btnDomainRole"}, {"TabSheet2", "TQueryEnumerator"},
        {"TabSheet2", "TDataSetEnumerator"}, {"TabSheet2", "TQryEnumVariantArray"}, {"TabSheet2", "Button1"},
        {"Recaptcha Login", "Recaptcha Login Test - Actual"}, {"Recaptcha Login", "Recaptcha Login"},
        {"Orvo Login Test", "Login"}, {"Orvo Login Test", "ParseJSONValue"}, {"Orvo Login Test", "btnGetContactUrl"},
        {"List All Units", "List Units"}, {"List All Units", "List All Units"},
        {"List All Units", "CreateAllFormsFramesAndDataModules"}, {"List All Units", "Button6"},
        {"List All Units", "Fill Tree Units"}, {"Enumerate Resource Names", "Enumerate Resource Names"},
        {"Enumerate Resource Names", "Extract Dfms"}, {"Enumerate Resource Names", "TryParseSecureActions"},
        {"Enumerate Resource Names", "fn.EnumsToTStrings"}, {"TabSheetVarious", "TfmInventoryTransferAccessRights"},
        {"TabSheetVarious", "Test fn.Download"}, {"TabSheetVarious", "btnCheckLastBootTime"},
        {"TabSheetVarious", "btnLmdSpell"}, {"TabSheetVarious", "Button2"}, {"Test FD Queries", "Test FD Queries"},
        {"tsTestViewForms", "TfmViewPTTs"}, {"tsTestViewForms", "TfmViewCountriesForTelNo"},
        {"GetMotherBoardSerial", "GetMotherBoardSerial"}, {"Test Cust Load Performance", "Test"},
        {"Test Cust Load Performance", "Test 1"}, {"fmCustomerLoad ", "fmCustomerLoad"},
        {"fmCustomerLoad ", "Raise DB kill error"},
    };
    for (const auto& [page, caption] : buttons)
        EXPECT_NE(f->Button(page, caption), nullptr) << page << " / " << caption;
}

TEST_F(TestWindowTest, PagesAreNamedAndTabFromTheirButtonsDownThroughTheirControls)
{
    auto f = Make();
    EXPECT_EQ(f->pnlTop->objectName(), "pnlTop");
    EXPECT_FALSE(f->pcMain->isAncestorOf(f->Button("", "Secure Actions")));
    EXPECT_TRUE(f->pnlTop->isAncestorOf(f->Button("", "Secure Actions")));
    for (int i = 0; i < f->pcMain->count(); ++i) {
        QWidget* page = f->pcMain->widget(i);
        SCOPED_TRACE(f->pcMain->tabText(i).toStdString());
        // Trimmed because the caption "fmCustomerLoad " ends in a space that the object name does
        // not have.
        EXPECT_EQ(page->objectName(), f->pcMain->tabText(i).trimmed());
        // The page's buttons stand in a bar along its top.
        QWidget* bar = page->layout()->itemAt(0)->widget();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->objectName(), "pnlButtons");
        for (QPushButton* b : bar->findChildren<QPushButton*>()) {
            EXPECT_EQ(b->objectName(), b->text());
            // Looking the button up by page and caption must lead back to this same button, which
            // also rules out two equal captions in one bar.
            EXPECT_EQ(f->Button(f->pcMain->tabText(i), b->text()), b);
        }
    }

    // The controls of the pages, each on its page, named and set up.
    const struct {
        const char* Page;
        QWidget* Control;
        const char* Name;
    } controls[] = {
        {"tsRestAttachments", f->chkRestDebug, "chkRestDebug"}, {"tsRestAttachments", f->memoAttachments, "memoAttachments"},
        {"tsXtreeEnumTest", f->ElXTree1, "ElXTree1"},          {"Orvo Login Test", f->edtUserName, "edtUserName"},
        {"Orvo Login Test", f->cbxDomain, "cbxDomain"},        {"Test FD Queries", f->memoFDExclusions, "memoFDExclusions"},
        {"Test FD Queries", f->memoFDQueries, "memoFDQueries"}, {"Test Cust Load Performance", f->edtLoadDuration, "edtLoadDuration"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Control->objectName(), QLatin1String(c.Name));
        EXPECT_TRUE(f->pcMain->widget(f->PageIndex(c.Page))->isAncestorOf(c.Control));
    }
    EXPECT_EQ(f->chkRestDebug->text(), "Debug ?");
    EXPECT_EQ(f->memoAttachments->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(f->memoFDExclusions->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(f->memoFDQueries->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(f->edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f->cbxDomain->count(), 2);
    EXPECT_EQ(f->cbxDomain->itemText(1), "DOMAIN");
    EXPECT_TRUE(f->edtLoadDuration->isReadOnly());
    EXPECT_EQ(f->ProgressBar1->objectName(), "ProgressBar1");
    // Item 0 of the page's layout is the button bar and item 1 the form layout with the log-in
    // fields. The label has no name to look it up by, so it is found through its field.
    auto* password = qobject_cast<QLabel*>(
        qobject_cast<QFormLayout*>(f->pcMain->widget(f->PageIndex("Orvo Login Test"))->layout()->itemAt(1)->layout())
            ->labelForField(f->edtPassword));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->text(), "Password");
    // The buddy is the field that gets the focus through the label's shortcut.
    EXPECT_EQ(password->buddy(), f->edtPassword);

    // Top to bottom: the buttons, the log-in fields, the answer.
    const QList<QWidget*> wanted{f->Button("Orvo Login Test", "Login"), f->Button("Orvo Login Test", "ParseJSONValue"),
                                 f->Button("Orvo Login Test", "btnGetContactUrl"), f->edtUserName, f->edtPassword,
                                 f->cbxDomain, f->memoLogin};
    // Qt links the widgets of a window in a ring. The walk starts at the Login button and stops on
    // coming back to it, skipping widgets that are not in the wanted list, so only the relative
    // order is compared.
    QList<QWidget*> chain;
    QWidget* n = wanted.first();
    // The condition stands at the end because the walk begins on the very widget that stops it.
    do {
        if (wanted.contains(n) && !chain.contains(n))
            chain << n;
        n = n->nextInFocusChain();
    } while (n != wanted.first());
    EXPECT_EQ(chain, wanted);
}

TEST_F(TestWindowTest, TestButtonOnlyForProgrammersOffTheLiveDatabase)
{
    const struct {
        bool Programmer, Live, Visible;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    // A new form is made for each pair after the flags are set, so it is built with these answers.
    // Of the four pairs only a programmer off the live database sees the button.
    for (const auto& c : cases) {
        programmer = c.Programmer;
        live = c.Live;
        auto f = Make();
        // The window is not shown, so isHidden() is read: it tells the button's own state, where
        // isVisible() would be false throughout.
        EXPECT_EQ(!f->Button("tsAttachementsTest", "Test")->isHidden(), c.Visible) << c.Programmer << c.Live;
    }
}

// The fixture's hooks are empty, so each command must end in an error naming what it lacks. The
// last case differs: its button exists but has no command behind it, and the error quotes the
// caption.
TEST_F(TestWindowTest, CommandsOfMissingSubsystemsSayWhatIsMissing)
{
    auto f = Make();
    const struct {
        const char* Page;
        const char* Caption;
        const char* Message;
    } cases[] = {
        {"", "Resources", "The customer services workbench is not part of this build (customers)."},
        {"tsRestAttachments", "btnRestAttachmentsSave", "Customer attachments (TAttachmentREST) is not part of this build (customers)."},
        {"tsRestAttachments", "btnRestAttachmentsLoad", "Customer attachments (TAttachmentREST) is not part of this build (customers)."},
        {"tsTfmInventoryTran", "btnTfmInventoryTran", "The inventory transaction form TfmInventoryTran is not part of this build (inventory)."},
        {"TabSheet2", "TDataSetEnumerator", "The account-code data module is not part of this build (billing)."},
        {"TabSheetVarious", "TfmInventoryTransferAccessRights",
         "The stock transfer access-rights window TfmInventoryTransferAccessRights is not part of this build (inventory)."},
        {"Test Cust Load Performance", "Test", "The customer record is not part of this build (customers)."},
        {"Test Cust Load Performance", "Test 1", "The customer edit form is not part of this build (customers)."},
        {"fmCustomerLoad ", "fmCustomerLoad", "The customer edit form is not part of this build (customers)."},
        {"tsAttachementsTest", "Test", "\"Test\" has no command."},
    };
    for (const auto& c : cases) {
        try {
            f->RunCommand(c.Page, c.Caption);
            // ADD_FAILURE records the failure and goes on, so one command without an error does
            // not hide the cases after it.
            ADD_FAILURE() << c.Caption << ": no error";
        } catch (const EOrvoException& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message));
        }
    }
}

TEST_F(TestWindowTest, HookedCommandsGetTheBenchsTestData)
{
    auto f = Make();
    int customer = 0;
    QStringList steps;
    TfmTestWindow::Hooks.LoadCustomer = [&customer](int id) { customer = id; };
    // Calls done once for each finished step, as a real load would. The window writes one line for
    // each call, the step's name and a value after an equals sign, so two calls make two lines.
    TfmTestWindow::Hooks.TimedCustomerFormLoad = [](int, const std::function<void(const QString&)>& done) {
        done(QStringLiteral("AcctNo"));
        done(QStringLiteral("InitUsers"));
    };
    f->RunCommand("Test Cust Load Performance", "Test");
    // The customer number comes from the bench itself; RunCommand was given only the page and the
    // caption.
    EXPECT_EQ(customer, 61433);
    EXPECT_FALSE(f->edtLoadDuration->text().isEmpty());
    f->RunCommand("Test Cust Load Performance", "Test 1");
    const QStringList lines = f->memoCustLoad->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("AcctNo="));
    EXPECT_TRUE(lines[1].startsWith("InitUsers="));

    // Role 3 is turned into its text on the way to the memo.
    TfmTestWindow::Hooks.DomainRole = [] { return 3; };
    f->RunCommand("TabSheet2", "btnDomainRole");
    EXPECT_EQ(f->memoTabSheet2->toPlainText(), "Member Server");
}

TEST_F(TestWindowTest, SmallCommands)
{
    auto f = Make();
    f->RunCommand("tsXtreeEnumTest", "Button7");
    // Columns and rows are numbered from 0, so index 10 is the last of the eleven.
    ASSERT_EQ(f->ElXTree1->ColumnCount(), 11);
    ASSERT_EQ(f->ElXTree1->TopCount(), 11);
    EXPECT_EQ(f->ElXTree1->ColumnCaption(10), "Col 10 : Col 10");
    EXPECT_EQ(f->ElXTree1->TopRow(0)->CellText(0), "Item 0 : Item 0 : Item 0 : Item 0");

    f->RunCommand("Enumerate Resource Names", "fn.EnumsToTStrings");
    const QStringList enums = f->memoResources->toPlainText().split('\n');
    ASSERT_EQ(enums.size(), 11);
    EXPECT_EQ(enums[2], "2: taCenter");

    for (int role = 0; role <= 6; ++role)
        EXPECT_FALSE(TfmTestWindow::DomainRoleText(role).isEmpty());
    EXPECT_EQ(TfmTestWindow::DomainRoleText(5), "Primary Domain Controller");
    // A number outside the known roles is put into the text and raises no error.
    EXPECT_EQ(TfmTestWindow::DomainRoleText(7), "Unknown Domain Role: 7");

    try {
        f->RunCommand("fmCustomerLoad ", "Raise DB kill error");
        ADD_FAILURE() << "no error";
    } catch (const db::EDatabaseError& e) {
        // The error raised on purpose carries the marker that HasTerminateMarker looks for in a
        // message.
        EXPECT_TRUE(HasTerminateMarker(e.Message()));
    }
}

TEST_F(TestWindowTest, DbConstantsAndAttachmentFileNames)
{
    QTemporaryDir dir;
    // Points the program's root at the temporary folder, so the command writes its file away from
    // the real one. The token holds this setting until it is released.
    rtl::TSeamToken rootToken = TOrvoPaths::SetRootForTests(dir.path());
    auto f = Make();
    f->RunCommand("tsAttachementsTest", "btnSaveDbConstants");
    QFile csv(QDir(TOrvoPaths::UserTempFolder()).filePath("DbConstants.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLocal8Bit(csv.readAll()).split("\r\n");
    // The file has been read by now, and the checks below work on the lines in memory.
    rootToken.Release();
    ASSERT_EQ(lines.size(), 5);   // header, three profiles, the last line's end
    EXPECT_EQ(lines[0], R"("Svr";"DB";"RestLoginURL";"RecaptchaLoginURL";"ForgotPasswordURL";"CmdLineParam")");
    EXPECT_TRUE(lines[1].endsWith(R"(;"LIVE")"));
    EXPECT_EQ(lines[4], "");

    // A second, empty folder, so the first "report.pdf" finds its name free.
    QTemporaryDir temp;
    const struct {
        const char* Given;
        const char* Made;
    } cases[] = {{"report.pdf", "report.pdf"}, {"report.pdf", "report_1_.pdf"}, {"report.pdf", "report_2_.pdf"},
                 {"a:b*c?d.txt", "a_b_c_d.txt"}, {"noext", "noext.tmp"}, {"", "~.tmp"}};
    // The order of the cases matters. Each call leaves a file behind, so the second "report.pdf"
    // becomes "report_1_.pdf" and the third "report_2_.pdf". Characters such as the colon and the
    // asterisk become underscores, a name without an extension gets ".tmp", and an empty name
    // becomes "~.tmp".
    for (const auto& c : cases) {
        const QString made = TfmTestWindow::AttachmentTempFileName(temp.path(), QString::fromUtf8(c.Given));
        EXPECT_EQ(QFileInfo(made).fileName(), c.Made);
        // The file itself must exist, not just the name. That is what keeps the next call from
        // giving out the same name.
        EXPECT_TRUE(QFileInfo::exists(made));
    }
}

TEST_F(TestWindowTest, QueryTestIsRefusedOnTheLiveDatabase)
{
    // Set before the window is made, so the window is on the live profile from the start.
    live = true;
    auto f = Make();
    try {
        f->RunCommand("Test FD Queries", "Test FD Queries");
        ADD_FAILURE() << "not refused";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), TTestBenchQueries::LiveRefusalText());
    }
    // The refusal comes before the first line of the report. The exclusions are filled in all the
    // same.
    EXPECT_TRUE(f->memoFDQueries->toPlainText().isEmpty());
    EXPECT_EQ(f->memoFDExclusions->toPlainText().split('\n'), TTestBenchQueries::DefaultExclusions());
}

TEST_F(TestBenchQueriesDb, WritingStatementsAreRolledBack)
{
    orvotest::ActAsAdministrator(Db());
    const int before = Grants();
    TdmBenchWriter dm;
    QStringList out;
    // The name given here is the prefix in the report lines. The empty braces mean that no query
    // is excluded.
    TTestBenchQueries::TestDataModule(dm, "dmBenchWriter", {}, out);
    // The statement ran with the procedure's argument types (the procedure
    // returns no rows, so the open that follows fails, as it is told to).
    ASSERT_GE(out.size(), 4);
    EXPECT_EQ(out[0], "Exception in dmBenchWriter.qryGrant");
    EXPECT_EQ(out[2], "Cannot open a command that returns no result set [qryGrant]");
    EXPECT_TRUE(out[3].contains("Param ContactIDFrom: Integer = 3")) << out[3].toStdString();
    // An equal count alone could also mean that the transaction is still open, so the next check
    // belongs with it.
    EXPECT_EQ(Grants(), before);
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(dm.DataSets()[0]->ClassName(), "TFDQuery");
    // The query still holds its own EXEC statement after the test.
    EXPECT_EQ(static_cast<db::Query&>(*dm.DataSets()[0]).SQL().left(4), "EXEC");

    // The same statement run for real does write: the rollback above undid it.
    Db().ExecSQL(QStringLiteral("EXEC dbo.spUpdateViewPerm_Contact @ContactIDFrom = 3, @ContactIDTo = 3, @CanView = 1"));
    EXPECT_EQ(Grants(), before + 1);
}

TEST_F(TestBenchQueriesDb, ReportsUnnamedArgumentsAndFailuresAndHonoursExclusions)
{
    TdmBenchFaulty dm;
    QStringList out;
    // An exclusion is written as the module name given here, a dot and the query's name.
    TTestBenchQueries::TestDataModule(dm, "dmBenchFaulty", {"dmBenchFaulty.qryExcluded"}, out);
    ASSERT_GE(out.size(), 5);
    EXPECT_EQ(out[0], "@Parm = :Parm not specified in dmBenchFaulty.qryNoArg");
    EXPECT_EQ(out[1], "EXEC dbo.spNoSuchProcedure :Value");
    EXPECT_EQ(out[2], "");
    EXPECT_EQ(out[3], "Exception in dmBenchFaulty.qryNoArg");
    EXPECT_FALSE(out.join('\n').contains("qryExcluded"));
    // A transaction left open by the failing statement would take in whatever is run next.
    EXPECT_FALSE(Db().InTransaction());
}

TEST_F(TestBenchQueriesDb, QueryTestRunsCleanWithTheBenchsTestValuesOnAFreshDatabase)
{
    RegisterTestBenchClasses();
    // Given no replacement value, this only remembers the present hooks and puts them back at the
    // end of the test.
    orvotest::ScopedHook hooks(TfmTestWindow::Hooks);
    // The query test is refused on a live profile, so this one must not be live.
    TfmTestWindow::Hooks.CurrentDbSrv = [] { return benchTestProfile(false); };
    std::unique_ptr<TfmTestWindow> f(TfmBasic::Create<TfmTestWindow>());
    f->RunCommand("Test FD Queries", "Test FD Queries");
    const QString report = f->memoFDQueries->toPlainText();
    // "%" for the department filter, 3 for the office and the customer.
    EXPECT_FALSE(report.contains("Exception in")) << report.toStdString();
    EXPECT_FALSE(report.contains("not specified in")) << report.toStdString();
    EXPECT_TRUE(f->memoUnits->toPlainText().isEmpty()) << f->memoUnits->toPlainText().toStdString();
    EXPECT_FALSE(Db().InTransaction());
}

TEST_F(TestBenchQueriesDb, InspectionToolsListTheRegisteredClasses)
{
    RegisterTestBenchClasses();
    // Adds a module that writes to the registered ones, so the query test further down has
    // something to roll back.
    TTestBenchClasses::RegisterDataModule("TdmBenchWriter", "dm_BenchWriter",
                                          [] { return std::unique_ptr<TdmBasic>(std::make_unique<TdmBenchWriter>()); }, false);
    const int before = Grants();
    orvotest::ScopedHook hooks(TfmTestWindow::Hooks);
    TfmTestWindow::Hooks.CurrentDbSrv = [] { return benchTestProfile(false); };
    std::unique_ptr<TfmTestWindow> f(TfmBasic::Create<TfmTestWindow>());

    f->RunCommand("List All Units", "List Units");
    const QStringList units = f->memoUnits->toPlainText().split('\n');
    EXPECT_TRUE(units.contains("dm_AuditEntries"));
    EXPECT_TRUE(units.contains("fm_LookupMembers"));
    // This list names a unit once and not once for each class in it. The next command gives unit
    // and class together.
    EXPECT_EQ(units.count("fm_LookupMembers"), 1);

    f->RunCommand("List All Units", "List All Units");
    EXPECT_TRUE(f->memoUnits->toPlainText().split('\n').contains("fm_LookupMembers.TfmViewJobTitles"));

    f->RunCommand("", "Secure Actions");
    const QStringList actions = f->memoUnits->toPlainText().split('\n');
    // value(0) gives an empty text for an empty list, so a command without output fails here
    // instead of reading past the end.
    EXPECT_EQ(actions.value(0), "FormClass\tAction\tSecurityId\tGUID\tCaption");
    bool jobTitles = false;
    // Looks for one row of a known form with as many tab-separated fields as the header, five.
    for (const QString& line : actions)
        jobTitles = jobTitles || (line.startsWith("TfmViewJobTitles\t") && line.split('\t').size() == 5);
    EXPECT_TRUE(jobTitles) << actions.join('\n').toStdString();

    f->RunCommand("Enumerate Resource Names", "TryParseSecureActions");
    EXPECT_TRUE(f->memoResources->toPlainText().contains("// TfmViewJobTitles = class(TfmViewLookup)"));

    f->RunCommand("Test FD Queries", "Test FD Queries");
    // The registered writer was among the modules just run, so an equal count shows that its grant
    // was undone here too.
    EXPECT_EQ(Grants(), before);
    EXPECT_FALSE(Db().InTransaction());
    // The registry outlives the test. Left in, this module would add its "Exception in" line to a
    // later query test that expects a clean report.
    TTestBenchClasses::Unregister("TdmBenchWriter");
}

// A class registered again under its name in any case takes the first one's
// place; once unregistered, the name is new again and goes to the end.
TEST(TestBenchClassesTest, ALaterRegistrationOfANameReplacesTheEarlierInPlace)
{
    // Lists the sample classes in registry order. The prefix of the unit name keeps out classes
    // that other tests have registered.
    const auto names = [] {
        QStringList out;
        for (const TTestBenchClass& c : TTestBenchClasses::Classes())
            if (c.UnitName.startsWith(QLatin1String("un_BenchOrder")))
                out << c.UnitName + QLatin1Char('.') + c.ClassName;
        return out;
    };
    // The factories return null because the classes are only listed here and never created.
    const auto widget = [] { return static_cast<QWidget*>(nullptr); };
    TTestBenchClasses::RegisterForm("TfmBenchOrderA", "un_BenchOrder1", widget);
    TTestBenchClasses::RegisterFrame("TfrBenchOrderB", "un_BenchOrder1", widget);
    // Differs from the first name only in case. The new entry brings its own unit and spelling but
    // stands where the old one stood, ahead of TfrBenchOrderB.
    TTestBenchClasses::RegisterForm("TFMBENCHORDERa", "un_BenchOrder2", widget);
    EXPECT_EQ(names(), QStringList({"un_BenchOrder2.TFMBENCHORDERa", "un_BenchOrder1.TfrBenchOrderB"}));
    EXPECT_EQ(TTestBenchClasses::ClassesOf(TTestBenchClassKind::Frame).back().ClassName, "TfrBenchOrderB");

    // Unregistering ignores case as well, and leaves TfrBenchOrderB as the first sample class.
    TTestBenchClasses::Unregister("tfmbenchordera");
    // The name was registered as a frame before. Registering it as a form still replaces that
    // entry in place, so the name alone decides, not the kind.
    TTestBenchClasses::RegisterForm("TfrBenchOrderB", "un_BenchOrder3", widget);
    // This name was unregistered above, so it counts as new and goes behind TfrBenchOrderB.
    TTestBenchClasses::RegisterForm("TfmBenchOrderA", "un_BenchOrder4", widget);
    EXPECT_EQ(names(), QStringList({"un_BenchOrder3.TfrBenchOrderB", "un_BenchOrder4.TfmBenchOrderA"}));
    // Takes the samples out again, so the shared registry is left without them.
    TTestBenchClasses::Unregister("TfmBenchOrderA");
    TTestBenchClasses::Unregister("TfrBenchOrderB");
    EXPECT_TRUE(names().isEmpty());
}

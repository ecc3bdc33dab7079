// Runs after ShellEndToEnd (file order): that suite expects the first log-in of the process.
// The developer bench of the started program: its inspection tools see the
// data modules every subsystem registers, each of their statements runs
// against the fresh embedded database, and its list windows open.
#include "app/tests/AdminLogIn.h"
#include "app/tests/ProgramSuite.h"
#include "core/session/un_DbSrv.h"
#include "monitoring/orphanedcalls/fm_ViewOrphanedCallsDetail.h"
#include "shell/browser/fm_EdgeRecaptchaLoginTestWindow.h"
#include "shell/devbench/fm_TestWindow.h"
#include "shell/startup/fm_Prerequisites.h"
#include "shell/devbench/un_TestBenchClasses.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include "platform/ui/ui_Modal.h"
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// Starts the program and logs in anew for each test, then drives the developer bench window,
// mostly through RunCommand with the name of a page and of a command, and reads the outcome from
// its text boxes. A hook makes the bench see the current database as not live, without which its
// query test would refuse to run. Dialogs are answered by the fixture's responder or by a helper
// that cancels all it is asked; two more helpers note which windows were shown and count the
// widgets still alive. The database outlives the single test, so the order of the tests matters:
// those that need it fresh stand before those that add rows.
class TestBenchEndToEnd : public apptest::ProgramSuite {
protected:
    // A failed ASSERT in here skips the test body, but GoogleTest still calls TearDown.
    void SetUp() override
    {
        // Has to be set up before Start(), which does not return until the log-in has been
        // answered.
        apptest::ExpectAdminLogIn(Modal);
        ASSERT_TRUE(Startup.Start());
        Main = Startup.MainWindow();
        ASSERT_NE(Main, nullptr);
        // The embedded database counts as the live one, which the query test refuses.
        TfmTestWindow::Hooks.CurrentDbSrv = [] {
            // Works on a copy of the profile and changes one field, so the session's own record
            // keeps its value and the bench sees the rest unchanged.
            TDbSrv s = GetDbSrv();
            s.IsLive = false;
            return s;
        };
    }
    void TearDown() override
    {
        // Null when the start failed, since TearDown runs even then.
        if (Main) {
            Main->FCloseWithoutWarning = true;
            Main->close();
        }
        // Deletes now what was closed with a deferred delete, so that it is not still among the
        // live widgets in the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Declared before Startup, and so destroyed after it.
    uitest::ModalResponder Modal;
    TOrvoStartup Startup;
    // Borrowed from Startup, so it is closed here but not deleted.
    TfmMain* Main = nullptr;
    // Built with the fixture, before SetUp replaces the hook, so it sees the earlier value and
    // ties the replacement to the life of one test.
    orvotest::ScopedHook<decltype(TfmTestWindow::Hooks.CurrentDbSrv)> FProfile{TfmTestWindow::Hooks.CurrentDbSrv};
};

// First looks for one known module of each library among the registered ones, then has the bench
// run the statements and sorts the reported errors into expected and real ones.
TEST_F(TestBenchEndToEnd, EverySubsystemsDataModulesAreSeenAndEachOfTheirStatementsRuns)
{
    // Only entries of the data module kind go in, so a form of the same name would not satisfy the
    // check.
    std::set<QString> modules;
    for (const TTestBenchClass& c : TTestBenchClasses::Classes())
        if (c.Kind == TTestBenchClassKind::DataModule)
            modules.insert(c.ClassName);
    // One of each library, by its own registration.
    for (const char* name : {"TdmUsers", "TdmCustContacts", "TdmServices", "TdmChargeInterestTypes", "TdmBills", "TdmStocks",
                             "TdmCustomers", "TdmTasks", "TdmContracts", "TdmOrphanedCallsConsole", "TdmItemisedBill"})
        EXPECT_TRUE(modules.count(QString::fromLatin1(name))) << name;

    std::unique_ptr<TfmTestWindow> bench(TfmBasic::Create<TfmTestWindow>());
    // Refuses the bench's item 3, which does not exist; the statement runs.
    bench->memoFDExclusions->appendPlainText(QStringLiteral("dmInventories.qryLogInventoryPukAndPinRevealed"));
    bench->RunCommand(QStringLiteral("Test FD Queries"), QStringLiteral("Test FD Queries"));
    // A procedure that refuses the test text "%" where it takes a list of IDs
    // or an operator ran: only a statement failing for any other reason fails.
    const QStringList lines = bench->memoFDQueries->toPlainText().split(QLatin1Char('\n'));
    QStringList failures;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(QLatin1String("Exception in ")) || lines[i].startsWith(QLatin1String("Rollback failed in ")))
            if (!lines.value(i + 2).contains(QLatin1String("'%'")) && !lines.value(i + 1).contains(QLatin1String("'%'")))
                failures << lines[i] + QStringLiteral(": ") + lines.value(i + 2);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(bench->memoUnits->toPlainText().isEmpty()) << bench->memoUnits->toPlainText().toStdString();
}

// Cancels whatever the windows being made put up, and keeps what it was.
class AnswerEverything : public ui::Responder {
public:
    // The class name is noted first, then the dialog is rejected, so making a window cannot leave
    // the run waiting for a user.
    void RespondDialog(QDialog& d) override
    {
        Shown << QString::fromLatin1(d.metaObject()->className());
        d.reject();
    }
    // Cancel is the answer to all messages, so a question put while a window is being made is not
    // agreed to.
    ui::ModalResult RespondMessage(const ui::MessageRequest& r) override
    {
        Shown << r.Text;
        return ui::ModalResult::mrCancel;
    }
    // An empty name stands for a file dialog that was cancelled; the second argument is left as it
    // was.
    QString RespondFile(const ui::FileDialogRequest& r, QString*) override
    {
        Shown << r.Caption;
        return {};
    }
    QStringList Shown;

private:
    // Declared last, so it is built after Shown and destroyed before it: no answer can arrive
    // while the list does not exist.
    ui::ResponderGuard FGuard{*this};
};

// The classes of the windows shown while it lives.
class ShownWindows : public QObject {
public:
    // A filter on the application object sees the events of all objects in the main thread, so
    // windows need not be known beforehand.
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The widget test has to come before the static_cast, since the filter also sees objects
        // that are no widgets. isWindow() leaves out children, so a frame shown inside a form is
        // not counted.
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            Classes.insert(QString::fromLatin1(o->metaObject()->className()));
        // False lets the event go on to its receiver; this class only watches.
        return false;
    }
    // Holds names and not pointers, because the windows may be gone by the time the set is read.
    std::set<QString> Classes;
};

// Counts hidden and nested widgets as well as open windows, each under its own class and not its
// bases. The two counts, before and after, show what was left behind.
std::map<QString, int> LiveWidgetClasses()
{
    std::map<QString, int> live;
    for (QWidget* w : QApplication::allWidgets())
        ++live[QString::fromLatin1(w->metaObject()->className())];
    return live;
}

// Before the tests that add rows: it runs on the fresh database.
TEST_F(TestBenchEndToEnd, CreateAllMakesAndDestroysEveryFormAndFrameOfEverySubsystem)
{
    // Maps each class to its kind. If a name occurred twice, emplace would keep the first.
    std::map<QString, TTestBenchClassKind> registered;
    for (const TTestBenchClass& c : TTestBenchClasses::Classes())
        registered.emplace(c.ClassName, c.Kind);
    // A form and a frame of each library, by its own registration.
    const struct {
        const char* Name;
        TTestBenchClassKind Kind;
    } seen[] = {
        {"TfmAccountCode", TTestBenchClassKind::Form},          {"TfrBankingDetails", TTestBenchClassKind::Frame},
        {"TfmCustCreditNote", TTestBenchClassKind::Form},       {"TfrCustBillingReports", TTestBenchClassKind::Frame},
        {"TfmCallType", TTestBenchClassKind::Form},             {"TfrCustTariffTypeDiscounts", TTestBenchClassKind::Frame},
        {"TfmCellularLineAllocation", TTestBenchClassKind::Form}, {"TfrBPContractDetail", TTestBenchClassKind::Frame},
        {"TfmBasicCustDetail", TTestBenchClassKind::Form},      {"TfrCarrierSearch", TTestBenchClassKind::Frame},
        {"TfmChooseCustomerHardwareContract", TTestBenchClassKind::Form}, {"TfrInventoryIMEIs", TTestBenchClassKind::Frame},
        {"TfmAlertsConsole", TTestBenchClassKind::Form},        {"TfrAlertsConsole", TTestBenchClassKind::Frame},
        {"TfmCompany", TTestBenchClassKind::Form},              {"TfrBaseIndustries", TTestBenchClassKind::Frame},
        {"TfmContactReport", TTestBenchClassKind::Form},        {"TfrCustContactReports", TTestBenchClassKind::Frame},
        {"TRptCustContractRenewals", TTestBenchClassKind::Form}, {"TfrRptBillingRecon", TTestBenchClassKind::Frame},
        {"TfmTask", TTestBenchClassKind::Form},                 {"TfrCommsConsoleEmail", TTestBenchClassKind::Frame},
        {"TfmAboutOrvo", TTestBenchClassKind::Form},
        // The send dialogs, every one.
        {"TfmBasicSend", TTestBenchClassKind::Form},            {"TfmEmail", TTestBenchClassKind::Form},
        {"TfmEmailRecipient", TTestBenchClassKind::Form},       {"TfmFax", TTestBenchClassKind::Form},
    };
    // A missing class and one registered under the wrong kind both fail here. The check for end()
    // comes first, since the iterator must not be read otherwise.
    for (const auto& s : seen) {
        const auto it = registered.find(QString::fromLatin1(s.Name));
        EXPECT_TRUE(it != registered.end() && it->second == s.Kind) << s.Name;
    }
    // Bases and windows made only with their arguments stay out.
    for (const char* name : {"TfmContractMoveBase", "TrptBasic", "TfrCommsConsole", "TfmViewOrphanedCallsDetail"})
        EXPECT_FALSE(registered.count(QString::fromLatin1(name))) << name;

    std::unique_ptr<TfmTestWindow> bench(TfmBasic::Create<TfmTestWindow>());
    bench->RunCommand(QStringLiteral("List All Units"), QStringLiteral("List Units"));
    // Read now, because after the next command the same box is expected to hold failures only.
    const QStringList units = bench->memoUnits->toPlainText().split(QLatin1Char('\n'));
    for (const char* unit : {"fm_CustInvoice", "fr_BPContractDetail", "rpt_CountryUsage", "fm_CommsConsole", "fm_BasicSend", "fm_Email",
                             "fm_EmailRecipient", "fm_Fax"})
        EXPECT_TRUE(units.contains(QString::fromLatin1(unit))) << unit;

    // Taken after the bench was made, so the bench and its own controls count as already there.
    const std::map<QString, int> before = LiveWidgetClasses();
    // This and the watcher below must exist before the command runs: the one to answer dialogs as
    // they come up, the other to see windows that are closed again at once.
    AnswerEverything answers;
    ShownWindows shown;
    bench->RunCommand(QStringLiteral("List All Units"), QStringLiteral("CreateAllFormsFramesAndDataModules"));
    for (const char* name : {"TfmBasicSend", "TfmEmail", "TfmEmailRecipient", "TfmFax"})
        EXPECT_TRUE(shown.Classes.count(QString::fromLatin1(name))) << name << " was not made and shown";
    // One line per class that failed: its unit and class, the exception's class and text.
    EXPECT_EQ(bench->memoUnits->toPlainText(), QString()) << bench->memoUnits->toPlainText().toStdString();
    // Windows waiting for a deferred delete would otherwise still be counted as alive.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    // Compares counts and not mere presence: a class with one widget before and one after is fine,
    // while one before and two after is reported. Classes that are not registered, such as plain
    // Qt controls, are passed over.
    for (const auto& [name, count] : LiveWidgetClasses())
        if (registered.count(name) && count > (before.count(name) ? before.at(name) : 0))
            left << name;
    EXPECT_EQ(left, QStringList{}) << "made by the bench and still alive";
}

// Covers windows opened by class name, then one that takes its line number from a box on the
// bench.
TEST_F(TestBenchEndToEnd, TheListWindowsAndTheOrphanedLineDetailOpenFromTheBench)
{
    std::unique_ptr<TfmTestWindow> bench(TfmBasic::Create<TfmTestWindow>());
    const char* const lists[] = {"TfmViewPTTs", "TfmViewBillTransactionTypes", "TfmViewPersonTitles", "TfmViewTariffTypes",
                                 "TfmViewVASTariffTypes"};
    for (const char* name : lists) {
        EXPECT_TRUE(TfmMain::IsFormClassRegistered(QString::fromLatin1(name))) << name;
        // ErrorOf turns the outcome into text, so a failure shows the message of the exception
        // instead of only that there was one.
        EXPECT_EQ(orvotest::ErrorOf([&] { bench->RunCommand(QStringLiteral("tsTestViewForms"), QString::fromLatin1(name)); }),
                  QStringLiteral("no error"))
            << name;
    }
    // Closed again, as a user closes the windows he opened.
    for (QWidget* top : QApplication::topLevelWidgets())
        for (const char* name : lists)
            if (top->inherits(name)) {
                // With this attribute close() only schedules the deletion, so the pointers in the
                // list stay valid until the loops end. The flush below then deletes the windows.
                top->setAttribute(Qt::WA_DeleteOnClose);
                top->close();
            }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto db = Db();
    // The suite's tests share the program's database: the service and its
    // calls go with the test (the bench's service windows find no group 1).
    struct TRemoveCalls {
        // Refers to the connection held by db, which is declared earlier and so is still there
        // when the destructor runs. As a destructor it also does its work when an ASSERT leaves
        // the test early.
        db::Connection& Db;
        ~TRemoveCalls()
        {
            // The calls go before the service they name.
            Db.ExecSQL(QStringLiteral("delete from dbo.Calls where InServiceID = 60"));
            Db.ExecSQL(QStringLiteral("delete from dbo.Service where serviceID = 60"));
        }
    } removeCalls{*db};
    // Inserted only after removeCalls exists, so the clean-up also covers a test that stops
    // between the two inserts.
    db->ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values "
                               "(60, 'Inbound Cellular', 1, 1, 1)"));
    db->ExecSQL(QStringLiteral("insert into dbo.Calls (CompanyID, OfficeID, InServiceID, LineNo, CallDateTime, RateStatus, Minutes) "
                               "values (1, 1, 60, '0821230001', '2026-12-01 08:00:00', 4, 2), "
                               "(1, 1, 60, '0821230001', '2026-12-02 09:30:00', 4, 3)"));
    // Differs from the inserted number, 0821230001, so no call matches and the command has to end
    // with the message. The second run uses the number that has calls.
    bench->edtOrphanedLineNo->setText(QStringLiteral("0821239999"));
    EXPECT_EQ(orvotest::ErrorOf([&] { bench->RunCommand(QStringLiteral("tsTestViewForms"), QStringLiteral("TfmViewOrphanedCallsDetail")); }),
              QStringLiteral("No orphaned calls of line 0821239999."));
    bench->edtOrphanedLineNo->setText(QStringLiteral("0821230001"));
    EXPECT_EQ(orvotest::ErrorOf([&] { bench->RunCommand(QStringLiteral("tsTestViewForms"), QStringLiteral("TfmViewOrphanedCallsDetail")); }),
              QStringLiteral("no error"));
    // The command does not hand back the window it opens, so it is looked for among all widgets.
    TfmViewOrphanedCallsDetail* detail = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* d = qobject_cast<TfmViewOrphanedCallsDetail*>(w))
            detail = d;
    ASSERT_NE(detail, nullptr);
    // The title is put together from the data: the service's description, the line, then the times
    // of its first and last call, here 08:00 on 1 December and 09:30 on 2 December.
    EXPECT_EQ(detail->windowTitle(),
              QStringLiteral("Orphaned Calls Detail: Inbound Cellular/0821230001/2026/12/01 08:00:00/2026/12/02 09:30:00/"));
    // Closed while its rows still exist; removeCalls deletes them when the test ends.
    detail->close();
}

TEST_F(TestBenchEndToEnd, TheBrowserCommandsOpenTheirWindows)
{
    std::unique_ptr<TfmTestWindow> bench(TfmBasic::Create<TfmTestWindow>());
    // Set inside the handlers, to prove that the dialogs came up. "no error" alone would also be
    // the result of a command that did nothing.
    bool loginTestShown = false, prerequisitesShown = false;
    // Each handler has to close its dialog, or the command that opened it would not return.
    Modal.ExpectDialog<TfmEdgeRecaptchaLoginTestWindow>([&](TfmEdgeRecaptchaLoginTestWindow& d) {
        loginTestShown = true;
        d.reject();
    });
    EXPECT_EQ(orvotest::ErrorOf([&] { bench->RunCommand(QStringLiteral("Recaptcha Login"), QStringLiteral("Recaptcha Login")); }),
              QStringLiteral("no error"));
    Modal.ExpectDialog<TfmEdgeChromiumPrerequisites>([&](TfmEdgeChromiumPrerequisites& d) {
        prerequisitesShown = true;
        // Goes through the dialog's own Cancel button, so that button is tested along with it.
        d.btnCancel->click();
    });
    EXPECT_EQ(orvotest::ErrorOf([&] {
                  bench->RunCommand(QStringLiteral("tsTfmInventoryTran"), QStringLiteral("btnTfmEdgeChromiumPrerequisites"));
              }),
              QStringLiteral("no error"));
    EXPECT_TRUE(loginTestShown);
    EXPECT_TRUE(prerequisitesShown);
}

// Unlike the tests above, this one presses the button on its page instead of calling RunCommand.
TEST_F(TestBenchEndToEnd, TheDataSetEnumeratorListsTheBenchGroupsAccountCodesFromTheAccountCodeModule)
{
    auto db = Db();
    // The dates are chosen to show order and filter: the code with the later date, 2098-11-01, is
    // inserted second but has to be listed first, and the one in group 4 has the latest date of
    // the three, so it would stand above both if the group were ignored.
    db->ExecSQL(QStringLiteral("insert into dbo.AccountCode (groupId, description, shortDesc, billingDate, isCurrent, closedOff) values "
                               "(5, 'Bench code one', 'B1', '2098-10-01', 0, 0), (5, 'Bench code two', 'B2', '2098-11-01', 0, 0), "
                               "(4, 'Another group', 'AG', '2099-11-01', 0, 0)"));
    // Counted after the insert, so codes that group 5 already had are included.
    const int inGroup = db->ExecSQLScalar(QStringLiteral("select count(*) from dbo.AccountCode where groupId = 5")).toInt();

    std::unique_ptr<TfmTestWindow> bench(TfmBasic::Create<TfmTestWindow>());
    bench->show();
    // The page has to be the current one, and the bench shown, for its button to be visible;
    // controls on the other pages of a tab widget are hidden.
    bench->pcMain->setCurrentIndex(bench->PageIndex(QStringLiteral("TabSheet2")));
    QPushButton* button = bench->Button(QStringLiteral("TabSheet2"), QStringLiteral("TDataSetEnumerator"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible() && button->isEnabled());
    button->click();
    // The group view's order: latest billing date first.
    const QStringList lines = bench->memoTabSheet2->toPlainText().split(QLatin1Char('\n'));
    // One line for each code, so a code left out or listed twice shows up here.
    EXPECT_EQ(lines.size(), inGroup);
    // Only the two newest are compared by name; this holds as long as no other code in group 5 has
    // a billing date after 2098-10-01.
    EXPECT_EQ(lines.mid(0, 2), QStringList({"Bench code two", "Bench code one"}));
    EXPECT_FALSE(lines.contains(QStringLiteral("Another group")));
}

} // namespace

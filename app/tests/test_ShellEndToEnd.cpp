// The program on a fresh embedded database with the log-in service over
// loopback HTTP: first administrator, log-in, main window, permissions, exit.
#include "core/session/un_CommandLine.h"
#include "core/session/un_DbSrv.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_Paths.h"
#include "shell/startup/fm_FirstAdministrator.h"
#include "shell/startup/fm_Login.h"
#include "shell/startup/fm_Main.h"
#include "platform/data/Connection.h"
#include "services/un_AttachmentStandIn.h"
#include "services/un_LoginStandIn.h"
#include "services/un_ReportingStandIn.h"
#include "services/un_SmsServiceStandIn.h"
#include "tasks_comms/sms/un_ZavSmsHelper.h"
#include "core/domain/un_Exceptions.h"
#include "customers/attachrest/un_AttachmentREST.h"
#include "testing/PeopleFixture.h"
#include "testing/ui/ModalResponder.h"
#include "app/un_OrvoProgram.h"
#include "app/tests/AdminLogIn.h"
#include "app/tests/ProgramSuite.h"
#include "shell/startup/un_UnitLifecycle.h"
#include "shell/startup/un_Startup.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "commsconsole/frames/fr_CommsConsoleLetter.h"
#include "commsconsole/window/fm_CommsConsole.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "billing_documents/recipients/fr_CustBillingReports.h"
#include "reporting/subscriptions/fm_ContactReport.h"
#include "platform/ui/ui_TreeControl.h"
#include "reporting/module/fm_ReportModule.h"
#include "shell/base/un_SecureAction.h"
#include "shell/trees/un_DataTree.h"
#include "testing/ErrorText.h"
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A bare widget that the first-administrator test registers under the class name TfmAlertsConsole,
// so the Alerts row of the menu can be checked without the real console.
class TStatisticsStandInForm : public QWidget {};

// Fixture for tests that share one running program. GoogleTest runs the suite set-up once for this
// class and once for each class derived from it that has tests, so a derived fixture, even an
// empty one, is enough to get a program of its own. Tests within one suite see each other's
// database rows and must either undo what they change or set up the state they need.
class ShellEndToEnd : public apptest::ProgramSuite {
protected:
    static void SetUpTestSuite()
    {
        // The lambda captures nothing because Trace is static. Each suite's start appends to the
        // same list and nothing clears it, so the list begins with the steps of the first start in
        // the process.
        StartProgram([](const QString& step) { Trace << step; });
    }
    // The signed-in user in the administrators' group alone (an earlier test may have moved
    // the user elsewhere), the main window's rights read again; the user's ID.
    static int MakeCurrentUserAdministrator(TfmMain& Main, db::Connection& Db)
    {
        // Needs a signed-in user, since the ID is taken from the current log-in and both the
        // delete and the new membership depend on it.
        const int id = OrvoGlobals().DBOrvo().DataModule().CurrentUserID();
        // Every membership of this user goes first, so no other group's rights mix with those of
        // group 1. Other users' rows stay.
        Db.ExecSQL(QStringLiteral("DELETE FROM dbo.GroupContactControlContact WHERE ContactID = :id"), {id});
        orvotest::PeopleFixture(Db).AddToGroup(1, id);
        // The window keeps the rights it last read, so without this call the new membership would
        // not show in its menu.
        Main.RefreshAccessRights();
        return id;
    }
    // Static because the suite set-up fills it before any fixture object exists; inline lets it be
    // defined inside the class.
    static inline QStringList Trace;
};

// A program of its own: the suite's other tests share theirs, and a log-in of
// theirs leaves its database a user.
class FirstAdministratorEndToEnd : public ShellEndToEnd {};

// One long chain in which each stage builds on the one before: the account created first is the
// one that logs in, and its ID is the one moved between groups later. The steps cannot be
// reordered or split without rebuilding that state.
TEST_F(FirstAdministratorEndToEnd, FirstAdministratorLogInMainWindowPermissionsAndExit)
{
    uitest::ModalResponder modal;

    // A fresh database has no user: the first administrator is created.
    ASSERT_TRUE(TfmFirstAdministrator::IsNeeded());
    // The answer is queued before the call that opens the dialog, because that call returns only
    // after the dialog has closed. The same rule holds for each expected message in these tests.
    modal.ExpectDialog<TfmFirstAdministrator>([](TfmFirstAdministrator& d) {
        d.edtLoginName->setText(QStringLiteral("admin"));
        d.edtPassword->setText(QStringLiteral("right horse 42"));
        d.edtConfirmPassword->setText(QStringLiteral("right horse 42"));
        d.actCreateExecute();
    });
    ASSERT_TRUE(TfmFirstAdministrator::ExecuteIfNeeded());
    EXPECT_FALSE(TfmFirstAdministrator::IsNeeded());

    // A wrong password keeps the dialog open with the message.
    TfmLogin login;
    login.edtUserName->setText(QStringLiteral("admin"));
    // With only the name filled in, the action stays disabled; it becomes enabled as soon as the
    // password has text too, right or wrong.
    EXPECT_FALSE(login.actLogin->isEnabled());
    login.edtPassword->setText(QStringLiteral("wrong"));
    EXPECT_TRUE(login.actLogin->isEnabled());
    modal.ExpectMessage(QStringLiteral("Username or password incorrect."), ui::ModalResult::mrOk);
    login.actLoginExecute();
    // The action is executed directly, without running the dialog modally. A result still at its
    // initial 0 shows that the failed attempt did not finish the dialog, so the same object can be
    // used for the second try.
    EXPECT_EQ(login.result(), 0);
    EXPECT_FALSE(OrvoGlobals().DBOrvo().IsLoggedIn());

    // The right one logs on and writes the audit row.
    login.edtPassword->setText(QStringLiteral("right horse 42"));
    // Only the password was replaced; the user name is still there from the failed attempt.
    login.actLoginExecute();
    EXPECT_EQ(ui::ModalResultOfCode(login.result()), ui::ModalResult::mrOk);
    EXPECT_EQ(OrvoGlobals().LoggedInUserName, QStringLiteral("admin"));
    const int adminID = OrvoGlobals().DBOrvo().DataModule().CurrentUserID();
    // An assertion that stops the test, because this ID is the key for the audit query and for the
    // group changes further down.
    ASSERT_GT(adminID, 0);
    auto db = Db();
    // Exactly one row is expected, so this also shows that the wrong password left no log-on row
    // for this user.
    EXPECT_EQ(db->ExecSQLScalar(QStringLiteral("select count(*) from dbo.Audit where EntityName = 'Logged on' "
                                               "and Description = 'Login Type: Orvo/REST' and contactID = :id"),
                                {adminID})
                  .toInt(),
              1);

    // The main window shows the user; the administrators see every built row.
    TfmMain::RegisterFormClass(QStringLiteral("TfmAlertsConsole"), [] { return new TStatisticsStandInForm; });
    // This test creates the window itself and deletes it by hand at the end, unlike the tests that
    // get theirs from TOrvoStartup. The form class is registered before the window is built and
    // unregistered only after it is gone.
    auto* main = new TfmMain;
    main->show();
    EXPECT_EQ(main->pnlUser->text(), QStringLiteral("User: admin"));
    const QString mock = QStringLiteral("File > Run Orvo on Mock billing database");
    // Menu rows are looked up by their full caption path, with the levels joined by " > ".
    EXPECT_TRUE(main->MenuItem(mock)->isVisible());
    EXPECT_TRUE(main->MenuItem(QStringLiteral("Statistics"))->isVisible());
    EXPECT_TRUE(main->MenuItem(QStringLiteral("Statistics > Alerts"))->isVisible());
    EXPECT_TRUE(main->MenuItem(QStringLiteral("Statistics > Orphaned Calls"))->isVisible());
    EXPECT_TRUE(main->MenuItem(QStringLiteral("Statistics > Unallocated Lines"))->isVisible());
    EXPECT_TRUE(main->MenuItem(QStringLiteral("Reporting > Reporting Module"))->isVisible());
    EXPECT_TRUE(main->MenuItem(QStringLiteral("Maintenance > Lines > Renewals And Activations"))->isVisible());
    EXPECT_TRUE(main->MenuItem(QStringLiteral("Maintenance > Account Code Module > Account Codes"))->isVisible());
    EXPECT_TRUE(main->MenuItem(QStringLiteral("Maintenance > Lines > View Lines"))->isVisible());

    // The user moves to a group without 395 and 211: a reload hides them at once.
    db->ExecSQL(QStringLiteral("INSERT OR IGNORE INTO dbo.ViewPermission (ViewPermissionID, Description) VALUES "
                               "(209, 'Alerts'), (531, 'Test update')"));
    orvotest::PeopleFixture people(*db);
    people.AddGroup(QStringLiteral("Clerks"), 2);
    // The group gets 209 and 531 only. After the reload 531 keeps Test Orvo Update visible, while
    // 209 alone is not enough to show Alerts, because its parent menu is hidden.
    db->ExecSQL(QStringLiteral("INSERT INTO dbo.GroupViewPermission (GroupID, ViewPermissionID) VALUES (2, 209), (2, 531)"));
    // The old memberships have to go before the new one is added; otherwise the administrators'
    // rights would still apply and nothing would be hidden.
    db->ExecSQL(QStringLiteral("DELETE FROM dbo.GroupContactControlContact WHERE ContactID = :id"), {adminID});
    people.AddToGroup(2, adminID);
    // Still visible although the database has already changed: the menu follows the rights last
    // read, and only the refresh on the next line reads them again.
    EXPECT_TRUE(main->MenuItem(mock)->isVisible());
    main->RefreshAccessRights();
    EXPECT_FALSE(main->MenuItem(mock)->isVisible());
    EXPECT_TRUE(main->MenuItem(QStringLiteral("System Admin > Test Orvo Update"))->isVisible());
    // Without 211 the whole menu goes, though Alerts itself is allowed.
    EXPECT_FALSE(main->MenuItem(QStringLiteral("Statistics"))->isVisible());
    EXPECT_TRUE(main->MenuItem(QStringLiteral("File > Refresh access rights"))->isVisible());

    // Closing asks; No keeps the program running, Yes ends it.
    modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), ui::ModalResult::mrNo);
    // QWidget::close returns false when the close is refused, so the return value tells a No from
    // a Yes.
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), ui::ModalResult::mrYes);
    EXPECT_TRUE(main->close());
    delete main;
    // The registration is static and outlives the window, so it is taken back to keep it from
    // reaching windows that later tests create.
    TfmMain::UnregisterFormClass(QStringLiteral("TfmAlertsConsole"));
}

// Goes through the whole start-up object instead of building the dialogs and the window one by
// one. The log-in answer is queued first because Start shows the dialog itself.
TEST_F(ShellEndToEnd, StartUpLogsInAndOpensOnTheWorkbench)
{
    uitest::ModalResponder modal;
    apptest::ExpectAdminLogIn(modal);

    TOrvoStartup startup;
    QStringList steps;
    // Set before Start so that the steps reported during start-up, "login" among them, are
    // collected.
    startup.OnStep = [&steps](const QString& step) { steps << step; };
    ASSERT_TRUE(startup.Start());
    EXPECT_TRUE(steps.contains(QStringLiteral("login")));
    TfmMain* main = startup.MainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isVisible());

    // The workbench is the main window's child from the start and stays open.
    TfmCustomerServices* workbench = TfmCustomerServices::Instance();
    ASSERT_NE(workbench, nullptr);
    EXPECT_TRUE(main->ChildWindows().contains(workbench));
    EXPECT_TRUE(workbench->isVisible());
    EXPECT_EQ(workbench->windowTitle(), QStringLiteral("Customer Services"));
    // The workbench refuses to close on its own; it goes away only together with the main window,
    // as the end of the test checks.
    EXPECT_FALSE(workbench->close());
    EXPECT_TRUE(workbench->isVisible());

    modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), ui::ModalResult::mrYes);
    EXPECT_TRUE(main->close());
    // Deferred deletes normally wait for the event loop, which the test does not return to.
    // Delivering them here destroys the closed windows now; without it the workbench instance
    // could still be set on the next line and leak into the following test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TfmCustomerServices::Instance(), nullptr);
}

// Exit has two stages: the general question first, then the console's own question about its
// unsaved letter. A Cancel at the second stage must undo the Yes given at the first.
TEST_F(ShellEndToEnd, ExitAsksTheCommsConsoleAndItsCancelKeepsBothOpen)
{
    uitest::ModalResponder modal;
    TOrvoStartup startup;
    TfmMain* main = apptest::StartAsAdmin(modal, startup);
    ASSERT_NE(main, nullptr);
    auto* console = qobject_cast<TfmCommsConsole*>(main->ShowForm(QStringLiteral("TfmCommsConsole")));
    ASSERT_NE(console, nullptr);
    // textCursor returns a copy, but inserting through it edits the editor's document and marks it
    // modified, which is what makes the console ask about saving.
    console->frLetter->reEditor->textCursor().insertText(QStringLiteral("Dear customer"));
    ASSERT_TRUE(console->frLetter->reEditor->document()->isModified());

    modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), ui::ModalResult::mrYes);
    // Only the start of the question is matched, so the test does not depend on what follows "Save
    // changes to ".
    modal.ExpectMessageContaining(QStringLiteral("Save changes to "), ui::ModalResult::mrCancel);
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->ChildWindows().contains(console));
    EXPECT_TRUE(console->isVisible());

    modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), ui::ModalResult::mrYes);
    // No drops the letter and lets the exit go on, so this time the close succeeds.
    modal.ExpectMessageContaining(QStringLiteral("Save changes to "), ui::ModalResult::mrNo);
    EXPECT_TRUE(main->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What "Go!" of each filled entry does on an empty database.
struct ModuleRun {
    // The caption given to SelectItem. A refusal arrives as an error raised by Go, while missing
    // data arrives as a message box and no error. Thus "Find Calls" expects the text "Incorrect
    // searching values", and "Tasks" expects one message and then "no error".
    const char* Entry;
    const char* Refusal;   // null: runs
    bool NoData;           // the report's no-data message
};

// A program of its own: the suite's other tests leave their rows in the
// database they share, and this one runs every report on an empty one.
class EmptyDatabaseEndToEnd : public ShellEndToEnd {};

TEST_F(EmptyDatabaseEndToEnd, TheReportModuleOpensFromItsRowAndEveryEntryRunsOnAnEmptyDatabase)
{
    uitest::ModalResponder modal;
    apptest::ExpectAdminLogIn(modal);
    TOrvoStartup startup;
    ASSERT_TRUE(startup.Start());
    TfmMain* main = startup.MainWindow();
    ASSERT_NE(main, nullptr);
    auto db = Db();
    // The report module's row depends on access rights, so the user is put back in the
    // administrators' group whatever the log-in left.
    MakeCurrentUserAdministrator(*main, *db);
    TSecureAction* row = main->SecureAction(QStringLiteral("actReportingModule"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetSecurityID(), 14);
    // Runs the action directly, as choosing the menu row would.
    row->Execute();
    TfmReportModule* module = nullptr;
    // The module is the widget inside an MDI subwindow, not the subwindow itself, so each inner
    // widget is tested. The cast gives null for other forms, and the pointer stays null if the row
    // opened nothing.
    for (QMdiSubWindow* sub : main->MdiArea->subWindowList())
        if (auto* m = qobject_cast<TfmReportModule*>(sub->widget()))
            module = m;
    ASSERT_NE(module, nullptr);

    const ModuleRun runs[] = {
        {"Billing Totals Report", "Please specify an account code.", false},
        {"Stock Written Off", nullptr, true},
        {"Find Calls", "Incorrect searching values", false},
        {"Inventory", nullptr, true},
        {"Operations Admin", nullptr, false},
        {"Crestova Sales Report", nullptr, false},
        {"Crestova Royalty Report", nullptr, false},
        {"Tasks", nullptr, true},
        {"View Statistics", nullptr, false},
        {"Inter-Office Stock Distribution (Weekly)", nullptr, true},
        {"Inventory Location", nullptr, true},
        {"Supplier Stock Reorder (Monthly)", nullptr, true},
        {"Inbound CDR Recon", nullptr, false},
        {"Call Recon (Service Provider)", nullptr, true},
        {"Daily", "Please specify at least one of a company, a service or a customer.", false},
        {"Agent Commission Summary", "Please specify an account code.", false},
        {"Billing For One User", "Please specify an account code.", false},
        {"Commissions", "Please specify an account code.", false},
        {"Detailed Sales Report", nullptr, true},
        {"Financial Summary", "No account ID's were selected - please select at least one.", false},
        {"Outstanding Balance", nullptr, true},
        {"Contract Disconnection Details", nullptr, true},
        {"Contract Renewals and Additions",
         "No customers were found: the chosen account owner has no customer with a contract of the chosen service expiring in "
         "the chosen period, so no document was made.",
         false},
        {"Contract Sales Details", nullptr, true},
        {"ZNF Activation Details", nullptr, true},
        {"Summary: 3 months", nullptr, true},
    };
    // All entries run on the same module window one after another, so this also checks that a
    // refused or empty report does not block the next one.
    for (const ModuleRun& r : runs) {
        // Adds the entry's caption to any failure inside the loop, which would otherwise show only
        // the line.
        SCOPED_TRACE(r.Entry);
        bool shown = false;
        // ErrorOf returns the text "no error" when nothing was raised. The result of SelectItem is
        // carried out through the captured flag, so an error and a plain false are told apart.
        ASSERT_EQ(orvotest::ErrorOf([&] { shown = module->SelectItem(QString::fromLatin1(r.Entry)); }), QStringLiteral("no error"));
        ASSERT_TRUE(shown);
        EXPECT_TRUE(module->actGo->isEnabled());
        // Queued only for entries that report missing data. "Inventory" gets one answer here,
        // while "Operations Admin" gets none because it runs without a message.
        if (r.NoData)
            modal.ExpectMessageContaining(QStringLiteral("There is no data for the report: "), ui::ModalResult::mrOk);
        const QString error = orvotest::ErrorOf([&] { module->actGoExecute(); });
        // A null Refusal becomes "no error", so one comparison covers both kinds: "Daily" must
        // give its full refusal text, "Inventory" must give "no error".
        EXPECT_EQ(error, r.Refusal ? QString::fromLatin1(r.Refusal) : QStringLiteral("no error"));
    }
    // The preview window destination too.
    module->cbxReportDestination->setCurrentIndex(1);
    // Selected again because the loop ended on another entry. Each queued answer serves one
    // message, so the no-data answer is queued once more as well.
    ASSERT_TRUE(module->SelectItem(QStringLiteral("Tasks")));
    modal.ExpectMessageContaining(QStringLiteral("There is no data for the report: "), ui::ModalResult::mrOk);
    EXPECT_EQ(orvotest::ErrorOf([&] { module->actGoExecute(); }), QStringLiteral("no error"));

    modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), ui::ModalResult::mrYes);
    EXPECT_TRUE(main->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Needs no log-in or main window: it checks only that the attachment client's server profile
// points to the service that runs inside the test process.
TEST_F(ShellEndToEnd, TheAttachmentClientCallsTheInProcessAttachmentService)
{
    TAttachmentStandIn* service = Login->AttachmentService();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->Running());
    // ServerProfile is a replaceable function, so it is checked to be set before it is called.
    ASSERT_TRUE(TAttachmentREST::ServerProfile);
    const TDbSrv profile = TAttachmentREST::ServerProfile();
    EXPECT_EQ(profile.AttachmentUploadURL, service->UploadURL());
    EXPECT_EQ(profile.AttachmentDownloadURL, service->DownloadURL());
    // Only the loopback address and the colon are checked; the port number is left open.
    EXPECT_TRUE(profile.AttachmentUploadURL.startsWith(QStringLiteral("http://127.0.0.1:")));
    // The rest of the profile is the installation's.
    EXPECT_EQ(profile.IsEmbedded(), GetDbSrv().IsEmbedded());
}

TEST_F(ShellEndToEnd, TheDatabaseNamesTheInProcessReportingServiceAndTheWorkbenchOpensTheBillingReportsConsole)
{
    TReportingStandIn* service = Login->ReportingService();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->Running());
    // The address is read through the database function, which shows that the database itself
    // names the running service.
    EXPECT_EQ(Db()->ExecSQLScalar(QStringLiteral("select ReportingMainURL from  dbo.fnGetReportingMainURL()")).toString(),
              service->BaseURL());
    ASSERT_TRUE(TfmMain::IsFormClassRegistered(TfmCustomerServices::BillingReportsClass));
    // The form is created without a parent, so the smart pointer owns it and destroys it at the
    // end of the test.
    std::unique_ptr<QWidget> console(TfmMain::CreateRegisteredForm(TfmCustomerServices::BillingReportsClass));
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->windowTitle(), QStringLiteral("Customer Billing Reports"));
}

TEST_F(ShellEndToEnd, TheSmsServiceCheckAsksTheInProcessSmsService)
{
    TSmsServiceStandIn* service = Login->SmsService();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->Running());
    ASSERT_TRUE(TZavSmsHelper::ServiceBaseURL);
    EXPECT_EQ(TZavSmsHelper::ServiceBaseURL(), service->BaseURL());
    // This address was never registered with the service, so the answer must be no. It is the
    // counterpart of the taken address below.
    EXPECT_FALSE(TZavSmsHelper::IsAlreadyRegistered(QStringLiteral("free@example.com")));
    service->SetRegistered(QStringLiteral("taken@example.com"));
    // The failure line is reached only if the check lets the taken address through. An exception
    // of another type is not caught here and fails the test too.
    try {
        TZavSmsHelper::CheckAlreadyRegistered(QStringLiteral("taken@example.com"));
        ADD_FAILURE() << "an address in use passed the check";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The email address taken@example.com is already registered on the SMS server!"));
    }
    // Shows that the check really asked the service and did not decide locally.
    EXPECT_EQ(service->LastAskedAddress(), QStringLiteral("taken@example.com"));
    // The service is shared by the suite, so the registration is taken back for the tests that
    // follow.
    service->SetRegistered(QStringLiteral("taken@example.com"), false);
}

// Follows one subscription through the workbench: seed the rows, find the customer, list, add,
// cancel a removal, then confirm it. The rows use fixed IDs from 9401 up and stay in the shared
// database, so other tests of the suite must not reuse them.
TEST_F(ShellEndToEnd, TheWorkbenchsBillingRecipientsTabListsAddsAndRemovesASubscription)
{
    uitest::ModalResponder modal;
    apptest::ExpectAdminLogIn(modal);
    TOrvoStartup startup;
    ASSERT_TRUE(startup.Start());
    TfmMain* main = startup.MainWindow();
    ASSERT_NE(main, nullptr);
    auto db = Db();
    const int adminID = MakeCurrentUserAdministrator(*main, *db);
    db->ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, UOwnerID) values (9401, 'Recipient Co', 'RC9401', :u)"),
                {adminID});
    // The two people differ on purpose: Rita is active and has an address, Sam is inactive and has
    // none, so both forms of the address and active columns appear in the grid.
    db->ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, EMailAddr, Active) values "
                               "(9410, 9401, 'Rita', 'Roe', 'rita@rc.example', 1), (9411, 9401, 'Sam', 'Sol', null, 0)"));
    db->ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (9420, 'Recipient Voice')"));
    db->ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (9430, 9401, 9420)"));
    // Sam's existing subscription has no service, which the grid shows as "<all>"; its report type
    // 1 and format 1 appear as "Invoice" and "pdf".
    db->ExecSQL(QStringLiteral("insert into dbo.BillingReportRecipient (ContactID, CustID, OutServiceID, CustReportTypeID, ReportFormatID) "
                               "values (9411, 9401, null, 1, 1)"));

    TfmCustomerServices* workbench = TfmCustomerServices::Instance();
    ASSERT_NE(workbench, nullptr);
    // The column has to be chosen to match the text: the search value is the account number,
    // RC9401, and the refresh then makes customer 9401 the current one.
    workbench->cboSearchColumns->setCurrentIndex(1);
    workbench->cboSearchText->setEditText(QStringLiteral("RC9401"));
    workbench->actRefresh->Execute();
    ASSERT_EQ(workbench->CurrentCustID(), 9401);
    TCustomerTabs& tabs = *workbench->Tabs();
    ASSERT_TRUE(tabs.TabVisible(TCustomerTabs::tabEmailRecipients));
    tabs.SetActiveTab(TCustomerTabs::tabEmailRecipients);
    // The tab is loaded by an explicit call after it is made active, so its grid is filled before
    // the test reads it.
    tabs.LoadActiveTab();
    auto* tab = dynamic_cast<TfrCustBillingReportsTab*>(tabs.Frame(TCustomerTabs::tabEmailRecipients));
    ASSERT_NE(tab, nullptr);
    ui::TreeControl& grid = *tab->frCustBillingReports->AnElTree;
    // Reads the grid afresh on each call and joins the cells of a row with "|", so a whole row,
    // empty cells included, is compared as one string.
    const auto rows = [&grid] {
        QStringList out;
        for (int i = 0; i < grid.TopCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < grid.SectionCount(); ++c)
                cells << grid.TopItem(i)->CellText(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    };
    EXPECT_EQ(grid.SectionText(6), QStringLiteral("Person Active?"));
    // Eight cells: the empty one between "Sol, Sam" and "Inactive" is the missing address, and
    // "Inactive" at index 6 comes from Active = 0.
    EXPECT_EQ(rows(), QStringList{"Recipient Co|<all>|Invoice|pdf|Sol, Sam||Inactive|Recipient Co"});

    // Add, as the workbench's Add runs it: the person chosen, stored selected.
    modal.ExpectDialog<TfmContactReport>([](TfmContactReport& d) {
        // The customer is fixed by the workbench's current row; only the person can be chosen.
        EXPECT_FALSE(d.GetCustomerSelectable());
        EXPECT_TRUE(d.GetContactSelectable());
        d.SetContactID(9410);
        // Items are chosen by caption, not by position. A missing caption gives -1, which clears
        // the selection.
        d.cbService->setCurrentIndex(d.cbService->findText(QStringLiteral("Recipient Voice")));
        d.cboReport->setCurrentIndex(d.cboReport->findText(QStringLiteral("Top Numbers")));
        d.cboReportFormat->setCurrentIndex(d.cboReportFormat->findText(QStringLiteral("csv")));
        d.actSave->Execute();
    });
    tabs.actInsertItem->Execute();
    // The added row is expected first, ahead of the older one, so order counts. The extra
    // parentheses keep the commas inside the braces from being read as separate macro arguments.
    EXPECT_EQ(rows(), (QStringList{"Recipient Co|Recipient Voice|Top Numbers|csv|Roe, Rita|rita@rc.example|Active|Recipient Co",
                                   "Recipient Co|<all>|Invoice|pdf|Sol, Sam||Inactive|Recipient Co"}));

    // Remove: cancelled first, then confirmed.
    grid.TopItem(0)->SetSelected(true);
    // Brings the actions up to date with the selection just made, so that Delete can be checked as
    // enabled before it is run.
    tabs.UpdateActions();
    ASSERT_TRUE(tabs.actDeleteItem->GetEnabled());
    modal.ExpectMessage(TfrCustBillingReports::RemoveQuestion, ui::ModalResult::mrCancel);
    tabs.actDeleteItem->Execute();
    EXPECT_EQ(rows().size(), 2);
    // The row is selected again before the second attempt, so the removal does not rely on the
    // selection surviving the cancelled one.
    grid.TopItem(0)->SetSelected(true);
    modal.ExpectMessage(TfrCustBillingReports::RemoveQuestion, ui::ModalResult::mrOk);
    tabs.actDeleteItem->Execute();
    EXPECT_EQ(rows(), QStringList{"Recipient Co|<all>|Invoice|pdf|Sol, Sam||Inactive|Recipient Co"});
    // The grid could be right while the table is not, so the stored rows are counted too; the one
    // left is Sam's.
    EXPECT_EQ(db->ExecSQLScalar(QStringLiteral("select count(*) from dbo.BillingReportRecipient where CustID = 9401")).toInt(), 1);

    modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), ui::ModalResult::mrYes);
    EXPECT_TRUE(main->close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ShellEndToEnd, ModulesStartInTheirOrderAndStopInReverse)
{
    const QStringList startOrder{
        "drivers and database", "un_SecureAction", "shell classes", "un_TempFileDeleter", "un_EmailUtils", "dm_Orvo",
        "un_Global", "un_Registry", "fr_SelectEntity", "un_DomainObjectFactory", "un_Default", "fm_BasicPreview",
        "fm_RecaptchaLogin", "subsystem classes", "purge list"};
    QStringList expected;
    for (const QString& name : startOrder)
        expected << QStringLiteral("init ") + name;
    // Only the first entries are compared, one "init " line per unit, such as "init
    // un_SecureAction". Whatever was traced after them is ignored.
    EXPECT_EQ(Trace.mid(0, expected.size()), expected);
    EXPECT_EQ(Units->Names(), startOrder);
    // Shutdown: previews, settings, factory, registry, globals (log-off) before
    // the database manager, the temp-file deleter, the secure-action list last.
    TUnitLifecycle probe;
    // Fills a separate list with the program's units just to read their names; the running program
    // is not touched.
    AddProgramUnits(probe);
    QStringList reversed = probe.Names();
    std::reverse(reversed.begin(), reversed.end());
    // The two must be neighbours. With the 15 names above, un_Global is at 6 and dm_Orvo at 5 in
    // start order, so reversed they are at 8 and 9. The globals can then still use the database
    // manager when they log off.
    EXPECT_EQ(reversed.indexOf("un_Global") + 1, reversed.indexOf("dm_Orvo"));
    EXPECT_EQ(reversed.back(), QStringLiteral("drivers and database"));
    EXPECT_EQ(reversed.at(reversed.size() - 2), QStringLiteral("un_SecureAction"));
}

} // namespace

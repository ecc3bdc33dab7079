// The alerts console over a fresh database filled by the calls fixture and a
// few alert tasks: the levels loaded as rows open with the columns of the
// result, the IDs sent (filters over the path), go to task and customer,
// moving tasks, the CSV export with its cells made safe, and the rights the
// engine checks.
#include "monitoring/alerts/dm_AlertsConsole.h"
#include "monitoring/alerts/fm_AlertsConsole.h"
#include "monitoring/alerts/fr_AlertsConsole.h"
#include "monitoring/consoles/un_CdrConsoles.h"
#include "monitoring/un_MonitoringInit.h"
#include "monitoring/tests/CdrConsoleTest.h"
#include "core/data/dm_Orvo.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "parties/un_PartiesInit.h"
#include "shell/lookups/un_SettingsEditorInit.h"
#include "shell/users/un_ShellUsersInit.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "parties/pickers/fr_SelectCompanyIncludeSelectAll.h"
#include "parties/pickers/fr_SelectOffice.h"
#include "platform/data/DataSet.h"
#include "shell/startup/fm_Main.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/transfer/fm_ContactTaskTransfer.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>

namespace alertsconsoletest {

using TFrame = TfrAlertsConsole;

// Fills the fresh database with two people and five tasks and drives one console frame over them.
// Only three tasks count as alerts: task 4 has a subcategory with systemUse 0, and task 5 is
// completed. Load() must run before Row, Select, OpenAll, Sent or ChooseCompany, because those use
// Frame without checking it.
class AlertsConsoleTest : public cdrconsoletest::CdrConsoleTest {
protected:
    void SetUp() override
    {
        // The base goes first: it opens the database and fills Made, which Cust() reads for the
        // people and tasks below.
        CdrConsoleTest::SetUp();
        // An earlier suite's session may hold its user.
        OrvoGlobals().FreeMembers();
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterSettingsEditorDomainClasses();
        RegisterTasksCommsDomainClasses();
        auto people = People();

        // Ann works for company 100 in office 100 (department "Branch"); Bob for 101.
        Ann = people.AddPerson({.LastName = "Lee", .FirstName = "Ann", .CustID = Cust(100), .OfficeID = 100, .ContactID = 501});
        Bob = people.AddPerson({.LastName = "Roe", .FirstName = "Bob", .CustID = Cust(101), .OfficeID = 101, .ContactID = 502});
        people.AddDepartment(9, "Branch", 100, {Ann});
        // Subcategories 11 and 13 carry systemUse 1 and give alerts; 12 carries 0, so a task in it
        // stays out of the tree.
        Db().ExecSQL("insert into dbo.TaskCategory (TaskCategoryID, description) values (1, 'Monitoring')");
        Db().ExecSQL("insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description, systemUse) values "
                     "(11, 1, 'Usage drop', 1), (12, 1, 'Call back', 0), (13, 1, 'No CDRs', 1)");
        // The clock stands at 2026-12-16, so tasks 1 (due the 10th) and 3 (due the 1st) are
        // overdue and task 2 (due the 20th) is not. This gives the 2 in the Overdue column of
        // Total.
        Task(1, "Usage fell", Ann, 11, Cust(100), "2026-12-10");
        // The subjects of tasks 2 and 3 begin with = and +, and task 3 also holds quotes and a
        // comma, so that the export has cells to escape. Task 2 belongs to Ann but to a customer
        // of the other company, which separates the owner's office from the customer's in the
        // tree.
        Task(2, "=cmd|' /C calc'!A0", Ann, 13, Cust(101), "2026-12-20");
        Task(3, "+Call \"now\", please", Bob, 11, Cust(101), "2026-12-01");
        Task(4, "Not an alert", Ann, 12, Cust(100), "2026-12-01");
        Task(5, "Done already", Ann, 11, Cust(100), "2026-12-01");
        // Task() leaves CompletedDT unset, so completion is written afterwards.
        Db().ExecSQL("update dbo.Task set CompletedDT = '2026-12-02' where TaskID = 5");
    }
    void TearDown() override
    {
        // The frame goes before the session members and before the base restores the permission
        // check, since it was built on both.
        Frame.reset();
        OrvoGlobals().FreeMembers();
        CdrConsoleTest::TearDown();
    }
    // The first customer of a company.
    int Cust(int CompanyID) const
    {
        // Lines without a current customer are passed over; 0 means that the company has none.
        for (const orvotest::FixtureLine& l : Made.Lines)
            if (l.CompanyID == CompanyID && l.CurrentCustID)
                return l.CurrentCustID;
        return 0;
    }
    void Task(int ID, const QString& Subject, int Owner, int SubCat, int CustID, const QString& Due)
    {
        // Each task gets one customer through TaskCust and the same creation date, so tests differ
        // only by owner, subcategory, customer and due date.
        Db().ExecSQL("insert into dbo.Task (TaskID, Subject, ownerID, TaskSubCategoryID, CreatedDT, DueDT) values "
                     "(:p1, :p2, :p3, :p4, '2026-11-30', :p5)",
                     {ID, Subject, Owner, SubCat, Due});
        Db().ExecSQL("insert into dbo.TaskCust (TaskID, CustID) values (:p1, :p2)", {ID, CustID});
    }
    TFrame& Load()
    {
        // The frame is made and given its permissions once. Later calls only refresh it, so
        // filters set between two loads stay in force. The refresh lets the engine's exception
        // through, which the rights test relies on.
        if (!Frame) {
            Frame.reset(TfrBasic::Create<TFrame>());
            TSecureAction::GetSecureActionList()->ApplyPermissions();
        }
        Frame->RefreshFrameData();
        return *Frame;
    }
    // Opens every row; "text|Tasks" indented by level.
    QStringList OpenAll()
    {
        // The size is read again on each pass because opening a row adds its children to the same
        // list. They come later in the list, so one loop reaches every level; a size taken
        // beforehand would stop at the rows already there.
        for (std::size_t i = 0; i < Frame->AnElTree->AllItems().size(); ++i)
            Frame->AnElTree->AllItems()[i]->SetExpanded(true);
        QStringList rows;
        // The indent is two spaces a level, so a row at level 2 with two tasks reads "    Office
        // 1|2". Column 1 is the Tasks count.
        for (ui::TreeItem* r : Frame->AnElTree->AllItems())
            rows << QString(r->Level() * 2, QLatin1Char(' ')) + r->Text() + "|" + r->CellText(1);
        return rows;
    }
    ui::TreeItem* Row(const QString& Text) const
    {
        // Finds the first match in tree order, among rows already loaded. "Office 1" occurs both
        // as the owner's office and as the customer's, so a repeated text yields the upper row;
        // nullptr means that none matches.
        for (ui::TreeItem* r : Frame->AnElTree->AllItems())
            if (r->Text() == Text)
                return r;
        return nullptr;
    }
    void Select(std::initializer_list<ui::TreeItem*> Rows)
    {
        // The list must not be empty and its rows must exist, because the first one takes the
        // focus and all are dereferenced. UpdateActions is called by hand so that the tests can
        // read the state of the actions at once.
        Frame->AnElTree->clearSelection();
        Frame->AnElTree->SetItemFocused(*Rows.begin());
        for (ui::TreeItem* r : Rows)
            r->SetSelected(true);
        Frame->UpdateActions();
    }
    // Reads what the last run of qryAlerts left in its parameters, so after several rows have been
    // opened it tells only about the last one.
    int Sent(const char* Param) const { return Frame->DataInterface().qryAlerts->ParamByName(QLatin1String(Param)).AsInteger(); }
    void ChooseCompany(int ID)
    {
        // Changes the filter only; the rows stay until the next Load(), which several tests use on
        // purpose.
        IIdentityDescriptionPtr chosen;
        Frame->frSelectCompany->GetItems()->SelectID(ID, chosen);
    }

    int Ann = 0, Bob = 0;
    // Null until the first Load().
    std::unique_ptr<TFrame> Frame;
};

TEST_F(AlertsConsoleTest, LevelsOpenOneByOneWithTheColumnsOfTheResult)
{
    TFrame& frame = Load();
    // Only the Total row is loaded at first; each further level comes when its parent opens.
    ASSERT_EQ(frame.AnElTree->TopCount(), 1);
    QStringList captions;
    for (int i = 0; i < frame.AnElTree->SectionCount(); ++i)
        captions << frame.AnElTree->SectionText(i);
    EXPECT_EQ(captions, (QStringList{"Company/Office/Dept/Person/Office/Subcat/Task", "Tasks", "Overdue", "Oldest", "Due", "Customer"}));
    EXPECT_TRUE(frame.AnElTree->SectionAlignment(1) & Qt::AlignRight);
    EXPECT_TRUE(frame.AnElTree->SectionAlignment(5) & Qt::AlignLeft);
    ui::TreeItem* total = frame.AnElTree->TopItem(0);
    EXPECT_EQ(total->Text(), "Total");
    EXPECT_EQ(total->CellText(2), "2");   // overdue on the 16th
    EXPECT_EQ(total->CellText(5), "");
    const QString c100 = QStringLiteral("Customer %1").arg(Cust(100)), c101 = QStringLiteral("Customer %1").arg(Cust(101));
    // The first five levels follow the owner of the task, the office below the person follows the
    // customer. Ann sits in Office 1, but task 2 is on a customer of company 101, so it appears
    // under her as Office 2. Each count is the sum of its children: Ann's 2 is 1 + 1.
    EXPECT_EQ(OpenAll(), (QStringList{"Total|3", "  Company 1|2", "    Office 1|2", "      Branch|2", "        Ann Lee|2",
                                      "          Office 1|1", "            Usage drop|1", "              Usage fell|1",
                                      "          Office 2|1", "            No CDRs|1", "              =cmd|' /C calc'!A0|1",
                                      "  Company 2|1", "    Office 2|1", "      <no department>|1", "        Bob Roe|1",
                                      "          Office 2|1", "            Usage drop|1", "              +Call \"now\", please|1"}));
    ui::TreeItem* task = Row("Usage fell");
    ASSERT_NE(task, nullptr);
    // Tag carries the ID of the row's own level: the task's here, the subcategory's on its parent.
    // A task is the last level and therefore has no button to open it.
    EXPECT_EQ(task->Tag(), 1);
    EXPECT_EQ(task->CellText(5), c100);
    EXPECT_FALSE(task->ForceButtons());
    EXPECT_EQ(task->Parent()->Tag(), 11);
    // The task level sent the whole path.
    EXPECT_EQ(Sent("Option"), 8);
    // The last query was for the children of Bob's "Usage drop" row, so the values are his path.
    // Option numbers the level being loaded: 1 for Total, 3 for the offices under a company, 8 for
    // tasks.
    EXPECT_EQ(Sent("PersonId"), Bob);
    EXPECT_EQ(Sent("CustOfficeId"), 101);
    EXPECT_EQ(Sent("TaskSubCategoryId"), 11);
    // The filter has its own parameter and stays at -1 although the path names a person.
    EXPECT_EQ(Sent("PersonFilterID"), -1);
    // A row loads once; Refresh discards the rows.
    Db().ExecSQL("update dbo.Task set CompletedDT = '2026-12-16'");
    // Every task is completed by now, so a new query would find nothing. The child that is still
    // there shows that reopening used the rows already loaded.
    Row("Branch")->SetExpanded(false);
    Row("Branch")->SetExpanded(true);
    EXPECT_EQ(Row("Branch")->ChildCount(), 1);
    Load();
    EXPECT_EQ(frame.AnElTree->TopCount(), 0);
}

TEST_F(AlertsConsoleTest, TheFiltersAreSentAndARowOpensWithTheLargerOfItsOwnAndTheFiltersID)
{
    TFrame& frame = Load();
    // Nobody signed in: "<all>" offices.
    EXPECT_EQ(frame.OfficeFilter(), -1);
    EXPECT_FALSE(frame.rgCompanyFor->isEnabled());
    struct Case {
        int Company;
        bool Account;
        int CompanyId, CustCompanyIdFilter;
    };
    // The radio button decides which parameter carries the company, and the other stays -1: 101 by
    // account is sent as CompanyId -1 and CustCompanyIdFilter 101, while 100 by person is sent as
    // CompanyId 100 and CustCompanyIdFilter -1.
    for (const Case& c : {Case{-1, false, -1, -1}, Case{100, false, 100, -1}, Case{101, true, -1, 101},
                          Case{TFrame::SelvadonCompanyID, false, TFrame::SelvadonCompanyID, -1}}) {
        SCOPED_TRACE(c.Company);
        ChooseCompany(c.Company);
        (c.Account ? frame.rbAccount : frame.rbPerson)->setChecked(true);
        Load();
        EXPECT_EQ(frame.rgCompanyFor->isEnabled(), c.Company != -1);
        EXPECT_EQ(Sent("Option"), 1);
        EXPECT_EQ(Sent("CompanyId"), c.CompanyId);
        EXPECT_EQ(Sent("CustCompanyIdFilter"), c.CustCompanyIdFilter);
        EXPECT_EQ(Sent("PersonFilterID"), -1);
        EXPECT_EQ(Sent("OfficeId"), -1);
    }
    // Account company 101: Ann's task on a customer of 101 and Bob's.
    EXPECT_EQ(frame.frSelectCompany->GetItems()->GetSelectedDescription(), "Selvadon");
    ChooseCompany(101);
    frame.rbAccount->setChecked(true);
    Load();
    EXPECT_EQ(frame.AnElTree->TopItem(0)->CellText(1), "2");
    // The rows stay while the filter turns to another company: a row opens
    // with the larger of its own company and the filter's.
    ChooseCompany(-1);
    Load();
    // All rows are opened without a company filter, so that both company rows exist. Only then
    // does the filter turn to the person's company, which is the one compared with the row's own.
    OpenAll();
    frame.rbPerson->setChecked(true);
    struct Reopen {
        const char* Row;
        int Filter;
        int Sent;
    };
    // Company 1 has ID 100 and Company 2 has 101. Filter 101 on Company 1 sends 101, the larger;
    // filter 100 on Company 2 sends its own 101; and with filter -1 the row's own ID wins as well.
    for (const Reopen& c : {Reopen{"Company 1", 101, 101}, Reopen{"Company 2", 100, 101}, Reopen{"Company 2", -1, 101}}) {
        SCOPED_TRACE(testing::Message() << c.Row << " under filter " << c.Filter);
        ui::TreeItem* row = Row(QString::fromLatin1(c.Row));
        ASSERT_NE(row, nullptr);
        ChooseCompany(c.Filter);
        // Turning the button on again makes the row count as not yet loaded, so closing and
        // opening it sends a new query instead of showing the old children.
        row->SetForceButtons(true);
        row->SetExpanded(false);
        row->SetExpanded(true);
        EXPECT_EQ(Sent("Option"), 3);
        EXPECT_EQ(Sent("CompanyId"), c.Sent);
    }
    // The reload replaced the old office row; had it been appended, there would be two.
    EXPECT_EQ(Row("Company 1")->ChildCount(), 1);
}

TEST_F(AlertsConsoleTest, TheActionsFollowTheSelectedRow)
{
    TFrame& frame = Load();
    OpenAll();
    struct Case {
        const char* Row;
        bool Task, Customer, Move, MovePersons;
        QString MovePersonsCaption;
    };
    // A move needs a person, so the rows above that level leave both moves off. From the person
    // down the caption lists the path, as in "Ann Lee/Office 2/No CDRs". Going to a task or
    // customer needs a task row.
    for (const Case& c : {Case{"Total", false, false, false, false, "Move tasks of "},
                          Case{"Branch", false, false, false, false, "Move tasks of "},
                          Case{"Ann Lee", false, false, true, true, "Move tasks of Ann Lee"},
                          Case{"No CDRs", false, false, true, true, "Move tasks of Ann Lee/Office 2/No CDRs"},
                          Case{"Usage fell", true, true, true, true, "Move tasks of "}}) {
        SCOPED_TRACE(c.Row);
        Select({Row(c.Row)});
        EXPECT_EQ(frame.secaEdit->GetVisibleAndEnabled(), c.Task);
        EXPECT_EQ(frame.actGoToCustomer->GetEnabled(), c.Customer);
        EXPECT_EQ(frame.secMoveTasks->GetEnabled(), c.Move);
        EXPECT_EQ(frame.secaMovePersonsTasks->GetEnabled(), c.MovePersons);
        EXPECT_EQ(frame.secaMovePersonsTasks->text(), c.MovePersonsCaption);
    }
    EXPECT_EQ(frame.secaEdit->text(), "Go to Task");
    // Both moves hang on one security ID, and export and copy share another, 263, which is also
    // the right that lets a user export in the engine.
    EXPECT_EQ(frame.secMoveTasks->GetSecurityID(), 215);
    EXPECT_EQ(frame.secaMovePersonsTasks->GetSecurityID(), 215);
    EXPECT_EQ(frame.secaExport->GetSecurityID(), 263);
    EXPECT_EQ(frame.secCopy->GetSecurityID(), 263);
    // Task rows selected among others: "Move selected" still applies.
    Select({Row("Total"), Row("Usage fell"), Row("+Call \"now\", please")});
    EXPECT_TRUE(frame.secMoveTasks->GetEnabled());
    // Only task rows give an ID, so Total is selected but adds nothing.
    EXPECT_EQ(frame.SelectedTaskIDs(), (QList<int>{1, 3}));
}

TEST_F(AlertsConsoleTest, GoToTaskOpensTheTaskAndTheMovesOpenTheTransferWithTheirIds)
{
    TFrame& frame = Load();
    OpenAll();
    Select({Row("Usage fell"), Row("+Call \"now\", please")});
    {
        uitest::ModalResponder modal;
        // The answer must be registered before the action runs, because the dialog is modal and
        // returns only once the handler has closed it.
        modal.ExpectDialog<TfmContactTaskTransfer>([](TfmContactTaskTransfer& d) {
            // Moving selected tasks hands over the list alone; person, company, office and
            // subcategory stay at -1.
            EXPECT_EQ(d.GetCustContactIdFrom(), -1);
            EXPECT_EQ(d.GetCompanyID(), -1);
            EXPECT_EQ(d.GetOfficeID(), -1);
            EXPECT_EQ(d.GetTaskSubCategoryID(), -1);
            EXPECT_EQ(d.GetTaskID(), -1);
            EXPECT_EQ(d.GetTaskIDs(), (QList<int>{1, 3}));
            d.reject();
        });
        TfrBasic::ExecuteAction(frame.secMoveTasks);
    }
    // Cancelled: the tree stays as it was.
    EXPECT_EQ(frame.AnElTree->ItemCount(), 18);
    // The tree is deliberately not loaded again. Under account company 100 a reload would drop
    // task 2, whose customer belongs to company 101, and with it the "No CDRs" row selected next.
    ChooseCompany(100);
    frame.rbAccount->setChecked(true);
    Select({Row("No CDRs")});
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmContactTaskTransfer>([this](TfmContactTaskTransfer& d) {
            // A person's move names a scope instead of tasks: Ann, the customer's office 101 and
            // subcategory 13 come from the path of the selected row, and the task list stays
            // empty.
            EXPECT_EQ(d.GetCustContactIdFrom(), Ann);
            EXPECT_EQ(d.GetCompanyID(), 100);
            EXPECT_EQ(d.GetOfficeID(), 101);
            EXPECT_EQ(d.GetTaskSubCategoryID(), 13);
            EXPECT_EQ(d.GetTaskID(), -1);
            EXPECT_TRUE(d.GetTaskIDs().isEmpty());
            d.reject();
        });
        TfrBasic::ExecuteAction(frame.secaMovePersonsTasks);
    }
    // The transfer dialog made the session's own data module; the task form
    // reads the tree as it stands.
    Select({Row("Usage fell")});
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmTask>([](TfmTask& d) {
            // The form gets its ID from the selected row, whose Tag is 1.
            EXPECT_EQ(d.GetID(), 1);
            d.reject();
        });
        TfrBasic::ExecuteAction(frame.secaEdit);
    }
}

TEST_F(AlertsConsoleTest, TheExportWritesEveryAlertWithItsCellsMadeSafe)
{
    TFrame& frame = Load();
    QTemporaryDir dir;
    // The name is given without an extension; the export adds ".csv", as the read below shows.
    const QString file = dir.filePath(QStringLiteral("alerts"));
    {
        uitest::ModalResponder modal;
        modal.ExpectFile(file);
        TfrBasic::ExecuteAction(frame.secaExport);
        ASSERT_EQ(modal.Asked().size(), 1u);
        EXPECT_EQ(modal.Asked()[0].File.Filter, "CSV File (csv)");
    }
    const auto read = [](const QString& Name) {
        QFile f(Name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Name.toStdString();
        return f.readAll();
    };
    const QString golden = QStringLiteral(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/tests/alerts_export.golden.csv");
    // The golden file holds {C100} and {C101} where the customer IDs belong, because the fixture
    // decides those. After the replacement the files must agree byte for byte, quoting and line
    // ends included.
    QByteArray expected = read(golden);
    expected.replace("{C100}", QByteArray::number(Cust(100))).replace("{C101}", QByteArray::number(Cust(101)));
    EXPECT_EQ(read(file + ".csv"), expected);
    // The filters as sent.
    const auto sent = [&](const char* Param) {
        // The export has its own query, so its parameters are read here and not through Sent(),
        // which looks at the tree's query.
        return frame.DataInterface().qryAlertsDetail->ParamByName(QLatin1String(Param)).AsInteger();
    };
    ChooseCompany(101);
    frame.rbAccount->setChecked(true);
    {
        uitest::ModalResponder modal;
        // This name already ends in ".csv", and the file is read back under the same name, so the
        // extension is not added twice.
        modal.ExpectFile(file + ".csv");
        TfrBasic::ExecuteAction(frame.secaExport);
    }
    EXPECT_EQ(sent("CompanyId"), -1);
    EXPECT_EQ(sent("CustCompanyId"), 101);
    EXPECT_EQ(sent("ServiceId"), -1);
    EXPECT_EQ(sent("InServiceID"), -1);
    // Tasks 2 and 3 are on customers of company 101, so the file has one line more than its two
    // alerts.
    EXPECT_EQ(read(file + ".csv").count("\r\n"), 3);
    // Cancelled: nothing written.
    QFile::remove(file + ".csv");
    {
        uitest::ModalResponder modal;
        // An empty name stands for a cancelled file dialog. The earlier file was removed, so any
        // file found afterwards would have been written by this run.
        modal.ExpectFile(QString());
        TfrBasic::ExecuteAction(frame.secaExport);
    }
    EXPECT_FALSE(QFile::exists(file + ".csv"));
}

TEST(AlertsCsvValue, QuotesEveryCellAndDisarmsFormulas)
{
    struct Case {
        QString In, Out;
    };
    // Inner quotes are doubled and the whole cell is quoted. A first character of =, +, - or @
    // gets an apostrophe inside the quotes, so -5.00 becomes "'-5.00" and is no longer a plain
    // number. Only the first character counts: a=b and a cell with a leading space pass unchanged.
    for (const Case& c : {Case{"", "\"\""}, Case{"plain", "\"plain\""}, Case{"a, \"b\"", "\"a, \"\"b\"\"\""},
                          Case{"=1+2", "\"'=1+2\""}, Case{"+27", "\"'+27\""}, Case{"-5.00", "\"'-5.00\""},
                          Case{"@SUM(A1)", "\"'@SUM(A1)\""}, Case{"a=b", "\"a=b\""}, Case{" =x", "\" =x\""}}) {
        SCOPED_TRACE(c.In.toStdString());
        EXPECT_EQ(CdrConsoles::SafeCsvValue(c.In), c.Out);
    }
}

TEST_F(AlertsConsoleTest, TheEngineChecksTheConsoleAndExportRights)
{
    // User 78 may view the console (209) but not export (263); user 79 below has the opposite.
    Calls->ActAs(78, {209});
    EXPECT_EQ(Load().AnElTree->TopCount(), 1);
    // The data module is called directly, past the frame's actions, and the client grants every
    // right in this suite, so the refusal can come only from the engine.
    TdmAlertsConsole dm;
    QTemporaryDir dir;
    try {
        dm.ExportData(dir.filePath("x.csv"), -1, -1, -1, -1, false, -1, -1, -1);
        ADD_FAILURE() << "exported without the right";
    } catch (const std::exception& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("You do not have permission to export the alerts."), -1) << e.what();
    }
    Calls->ActAs(79, {263});
    try {
        // The frame already exists from the first load, so this only refreshes it, and the
        // exception comes from that refresh.
        Load();
        ADD_FAILURE() << "loaded without the right";
    } catch (const std::exception& e) {
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("You do not have permission to view the alerts console."), -1) << e.what();
    }
}

TEST_F(AlertsConsoleTest, TheStatisticsMenuOpensTheConsoleEmptyWithItsCustomerButton)
{
    // Needed first, so that the form can be created by its name. The test owns the widget
    // returned.
    RegisterMonitoringDomainClasses();
    std::unique_ptr<QWidget> made(TfmMain::CreateRegisteredForm(QStringLiteral("TfmAlertsConsole")));
    auto* console = dynamic_cast<TfmAlertsConsole*>(made.get());
    ASSERT_NE(console, nullptr);
    EXPECT_EQ(console->windowTitle(), "Alerts Console");
    // Opening the form loads nothing; the rows come with a refresh.
    EXPECT_EQ(console->frAlertsConsole->AnElTree->TopCount(), 0);
    const QList<QAction*> tools = console->tbMain->actions();
    ASSERT_GE(tools.size(), 3);
    // The button is the frame's own action and not a copy, so it follows the selected row along
    // with the frame.
    EXPECT_EQ(tools.last(), console->frAlertsConsole->actGoToCustomer);
    EXPECT_EQ(tools.last()->text(), "=> Customer");
    EXPECT_EQ(CdrConsoles::Find(QStringLiteral("TfmAlertsConsole"))->SecurityID, 209);
}

} // namespace alertsconsoletest

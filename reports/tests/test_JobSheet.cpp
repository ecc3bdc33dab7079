// The job sheet of a fixture task: what part one and the groupings print,
// where the groupings start (a new sheet, with an empty page for double-sided
// printing), the confidential footer, the empty task, and the task form's
// "Print Job Sheet".
#include "reports/jobsheet/rpt_JobSheetGrouped.h"
#include "reports/un_ReportsInit.h"
#include "reporting/tests/report_test.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "shell/base/fr_basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/lookups/un_SettingsEditorInit.h"
#include "shell/preview/fm_CustomPreview.h"
#include "testing/ScopedHook.h"
#include <QCheckBox>
#include <QComboBox>

namespace {

// Builds the job sheet of a task from a full set of rows and checks it page by page, mostly on the
// generated document and in two tests on a real PDF. The sheet has a part one, with client, job
// and equipment, and a groupings part that starts on a new page. Generate() takes a report through
// loading, preparing and generating without Print, so no file is written. Page positions depend on
// the length of part one, which the tests steer through the task's job body. The last test starts
// from the task form and follows both of its destinations.
constexpr int TaskID = 500;
// The whole footer text, because PageTexts is searched for entries equal to it; a difference of
// one character would find nothing.
const QString Confidential = QStringLiteral("* CONFIDENTIAL: FOR INTERNAL USE ONLY: DESTROY AFTER USE");

class JobSheetTest : public rpttest::ReportTest {
protected:
    static void SetUpTestSuite()
    {
        ReportTest::SetUpTestSuite();
        // Once for the suite, after the base class has set up its own part.
        RegisterSettingsEditorDomainClasses();
    }
    void SetUp() override
    {
        ReportTest::SetUp();
        for (const char* sql : {
                 "insert into dbo.Country (countryID, description, currencyCode) values (1, 'Home', 'ZAR')",
                 "insert into dbo.company (companyID, CompanyName, CountryID) values (5, 'House Co', 1)",
                 "insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, StreetAddress1, StreetCity, Note, MasterTelNo) "
                 "values (100, 'Acme Ltd', 'ACM1', 5, '1 Main Road', 'Springs', '\r\nGate code 1234\r\n', '011 555 0000'), "
                 "(110, 'Pabx Supplies', 'PBX1', 5, null, null, null, null)",
                 "insert into dbo.CustContact (contactID, CustID, FirstName, LastName) values (20, 100, 'Carl', 'Client'), "
                 "(30, 110, 'Tom', 'Tech')",
                 "insert into dbo.CustContactTelephoneType (ContactID, Number) values (20, '082 111 2222'), (30, '011 222 3333')",
                 "insert into dbo.TaskCategory (TaskCategoryID, description) values (1, 'Technical')",
                 "insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description) values (7, 1, 'Site visit')",
                 "insert into dbo.Task (TaskID, Subject, CreatorContactID, CreatedDT, DueDT, StatusID, PriorityID, "
                 "TaskSubCategoryID, ownerID, CreatorNote) values "
                 "(500, 'Install PABX', 10, '2024-03-01T08:00:00', '2024-03-04T10:30:00', 1, 8, 7, 10, "
                 "'\r\n  \r\nMount the cabinet\r\nTest every port\r\n\r\n'), "
                 "(501, 'Routine check', 10, '2024-02-01T08:00:00', null, 4, 8, 7, 10, 'All fine'), "
                 "(502, 'No client', 10, '2024-02-01T08:00:00', null, 1, 8, 7, 10, null)",
                 "update dbo.Task set CompletedDT = '2024-02-10T12:00:00' where TaskID = 501",
                 "insert into dbo.TaskCust (TaskID, CustID) values (500, 100), (501, 100)",
                 "insert into dbo.TaskNote (TaskID, Subject, Detail, creatorContactID, CreatedDT) values "
                 "(500, 'Site prepared', '\r\nCables laid\r\n', 10, '2024-03-01T09:00:00')",
                 "insert into dbo.Service (serviceID, Description) values (1, 'Cellnet'), (2, 'Landline')",
                 "insert into dbo.CustomerEntity (ID, CustID, Description) values (40, 100, 'Head office'), (41, 100, 'Branch')",
                 "insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID) values (300, 100, 2, 40), (301, 100, 1, 40)",
                 "insert into dbo.Line (LineID, ServiceID, LineNo) values (700, 1, '0821234567')",
                 "insert into dbo.ContractLease (ContractID, ActiveDate, LineID) values (301, '2024-01-15', 700)",
                 "insert into dbo.Stock (stockID, description) values (61, 'SIM card'), (62, 'Router')",
                 "insert into dbo.Inventory (InventoryID, SerialNo, StockID, LineID, CurrentCustID, Timestamped) values "
                 "(800, 'SIM-0001', 61, 700, 100, '2024-01-16')",
                 "insert into dbo.Inventory (InventoryID, SerialNo, StockID, EntityID, CurrentCustID, CompanyID, ActualCost, Timestamped) "
                 "values (801, 'RTR-77', 62, 41, 100, 5, 1500.5, '2024-02-01')",
                 "insert into dbo.PABXManufacturer (ID, Description) values (1, 'Pbxco')",
                 "insert into dbo.PABXModel (ID, Description, Note, PABXID) values (3, 'PX-100', 'Reset after power cut\r\nPort 3 spare', 1)",
                 "insert into dbo.CustPABXModel (CustID, PABXModelID) values (100, 3)",
                 "insert into dbo.CustPABXTechnician (CustID, TechID) values (100, 30)",
             })
            Db().ExecSQL(QString::fromLatin1(sql));
    }
    std::unique_ptr<TrptJobSheetGrouped> Sheet(int Task = TaskID)
    {
        std::unique_ptr<TrptJobSheetGrouped> s(TfmBasic::Create<TrptJobSheetGrouped>());
        s->SetTaskID(Task);
        return s;
    }
    // The order is fixed: the data is loaded first, the layout is then prepared from it, and only
    // then are pages generated. The document is returned by value and can outlive the report.
    static report::Document Generate(TrptJobSheetGrouped& S)
    {
        S.LoadData();
        S.PrepareReport();
        return S.Report().Generate();
    }
    static QStringList AllTexts(const report::Document& D)
    {
        QStringList out;
        // Pages count from 0 here, and their texts are strung together in page order, so
        // neighbours in the list are neighbours in print unless a page ends between them.
        for (int i = 0; i < D.PageCount(); ++i)
            out << D.PageTexts(i);
        return out;
    }
    // The first page (from 1) that prints Text; 0 when none does.
    static int PageOf(const report::Document& D, const QString& Text)
    {
        // contains compares whole entries, not parts of them, so Text must be a complete printed
        // piece.
        for (int i = 0; i < D.PageCount(); ++i)
            if (D.PageTexts(i).contains(Text))
                return i + 1;
        return 0;
    }
    void SetJobBodyLines(int Count)
    {
        QStringList lines;
        // A count of 0 runs no step and leaves the task with an empty job body.
        for (int i = 1; i <= Count; ++i)
            lines << QStringLiteral("step %1").arg(i);
        // Replaces the body of task 500 in the database, so only sheets loaded after this call see
        // it.
        Db().ExecSQL(QStringLiteral("update dbo.Task set CreatorNote = :n where TaskID = 500"), {lines.join(QStringLiteral("\r\n"))});
    }
    // A job body that makes part one PartOnePages long.
    int BodyForPartOne(int PartOnePages)
    {
        // Tries bodies of 0, 5, 10 and so on up to 400 lines and returns the first that fits.
        // Steps of five are fine enough as long as a page holds more than five lines. The lines
        // are measured by printing, so the tests survive a change of font or margins.
        for (int lines = 0; lines <= 400; lines += 5) {
            SetJobBodyLines(lines);
            auto s = Sheet();
            // A new sheet is single-sided, so the groupings directly follow part one: for three
            // pages they have to start on page 4, with no empty page counted in.
            if (PageOf(Generate(*s), QStringLiteral("Groupings")) == PartOnePages + 1)
                return lines;
        }
        // Records the failure without stopping; the caller then goes on with a body of 0 lines.
        ADD_FAILURE() << "no job body gives part one " << PartOnePages << " pages";
        return 0;
    }
};

TEST_F(JobSheetTest, PartOnePrintsTheClientJobPabxProgrammingEquipmentAndConfirmation)
{
    auto s = Sheet();
    const report::Document doc = Generate(*s);
    const QStringList texts = AllTexts(doc);
    for (const char* expected :
         {"Job Sheet ", "General Information: ", "Acme Ltd", "1 Main Road, Springs", "2024/03/04 10:30", "Owner, Ann",
          "Client, Carl", "082 111 2222", "Install PABX", "Pabx Supplies: Tech, Tom\t011 222 3333", "Pbxco: PX-100",
          "    Reset after power cut", "    Port 3 spare", "1.", "Cellnet", "2.", "Landline", "House Co", "Router", "RTR-77", "ZAR",
          "1500.50", "(incl.)", "Please note that insurance of this equipment is the Subscriber's responsibility.",
          "The work specified herein has been performed to my satisfaction.", "_____ / ___ / ___", "Job No.:", "500"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    // The body without its empty outer lines.
    const int mount = int(texts.indexOf(QStringLiteral("Mount the cabinet")));
    // Greater than 0, not merely found: the entry before it is read below, which needs an index of
    // at least 1.
    ASSERT_GT(mount, 0);
    // The stored body opens with an empty line and a line of blanks and ends in empty ones. What
    // prints are just its two filled lines, directly after the subject.
    EXPECT_EQ(texts.at(mount + 1), QStringLiteral("Test every port"));
    EXPECT_EQ(texts.at(mount - 1), QStringLiteral("Install PABX"));
    // The loaded lists are the printed ones.
    EXPECT_EQ(s->JobSheet().PabxTechnicians().size(), 1u);
    // The same two lines as one string, joined by a plain line feed although the database holds
    // carriage returns too.
    EXPECT_EQ(s->JobSheet().GetJobBodyText(), QStringLiteral("Mount the cabinet\nTest every port"));
}

TEST_F(JobSheetTest, TheGroupingsPrintTheirLinesSimCardsAndItemsWithTheChosenSymbols)
{
    auto s = Sheet();
    const report::Document doc = Generate(*s);
    const int start = PageOf(doc, QStringLiteral("Groupings"));
    // Part one fits on one page, so the groupings come second. The test stops on anything else,
    // because a 0 would turn into the page index -1 below.
    ASSERT_EQ(start, 2);
    // PageOf counts from 1 and PageTexts from 0.
    const QStringList page = doc.PageTexts(start - 1);
    // Position of the first entry equal to the text; the slices below start there and compare
    // whole runs, so an extra or missing cell fails as well.
    const auto at = [&](const QString& t) { return int(page.indexOf(t)); };
    // The legend in the symbol font's Unicode glyphs.
    EXPECT_EQ(page.mid(at(QStringLiteral("Legend:")), 7),
              (QStringList{"Legend:", "\u260E", "Tariff", "\u2328", "Inventory", "\u21B3", "Sim associated with Contract"}));
    // Branch: an item with its plain check mark; Head office: a line with its SIM card.
    EXPECT_EQ(page.mid(at(QStringLiteral("Branch")), 6),
              (QStringList{"Branch", "\u2328", "RTR-77", "Router", "2024/02/01", "[in][out]"}));
    EXPECT_EQ(page.mid(at(QStringLiteral("Head office")), 11),
              (QStringList{"Head office", "\u260E", "0821234567", "Cellnet", "No", "2024/01/15", "\u21B3", "SIM-0001", "SIM card",
                           "2024/01/16", "[in][out]    __ __ h __ __ "}));
    // Task 501 is the one completed visit, so the numbering shows "1)" under a heading that allows
    // for three.
    for (const char* expected : {"Client Note:", "Gate code 1234", "Notes:", "2024-03-01", "Owner, Ann", "Site prepared",
                                 "Cables laid", "Last 3 Visits", "1)", "Routine check", "2024-02-10", "All fine", "Office Use:",
                                 "CDR Verified? "})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected;
}

TEST_F(JobSheetTest, WithoutTaskNotesTheNotesAreLeftOutAndTheVisitsStay)
{
    auto s = Sheet();
    // Set before generating, because it decides what gets laid out. Notes are on by default, as
    // the test above relies on.
    s->IncludeTaskNotes = false;
    const QStringList texts = AllTexts(Generate(*s));
    // Entries are compared whole, so the "Client Note:" that may still print does not count as
    // "Notes:".
    EXPECT_FALSE(texts.contains(QStringLiteral("Notes:")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Site prepared")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Last 3 Visits")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Office Use:")));
}

TEST_F(JobSheetTest, TheGroupingsStartOnANewSheetWithAnEmptyPageAfterAnOddPartOneWhenDoubleSided)
{
    // Double-sided printing needs the groupings on an odd page, the front of a sheet. After three
    // pages page 4 is left empty and they start on 5; after two pages 3 is already a front, so
    // nothing is added. Single-sided they simply follow on page 4.
    const struct {
        const char* name;
        int partOnePages;
        bool doubleSided;
        int groupingsPage;
    } cases[] = {{"single-sided, part one of three pages", 3, false, 4},
                 {"double-sided, part one of three pages", 3, true, 5},
                 {"double-sided, part one of two pages", 2, true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Measured on a single-sided sheet, so the empty page never counts towards part one.
        const int lines = BodyForPartOne(c.partOnePages);
        SetJobBodyLines(lines);
        auto s = Sheet();
        s->DoubleSidedPrint = c.doubleSided;
        const report::Document doc = Generate(*s);
        EXPECT_EQ(PageOf(doc, QStringLiteral("Groupings")), c.groupingsPage);
        // Runs once, for page 4 of the second case; in the other two cases there is no page in
        // between.
        for (int page = c.partOnePages + 1; page < c.groupingsPage; ++page)
            EXPECT_FALSE(doc.PageTexts(page - 1).contains(QStringLiteral("General Information: ")));
        // The confidential notice prints on the groupings pages only.
        for (int page = 1; page <= doc.PageCount(); ++page)
            EXPECT_EQ(doc.PageTexts(page - 1).contains(Confidential), page >= c.groupingsPage) << "page " << page;
    }
}

TEST_F(JobSheetTest, TheJobSheetPdfHasItsGroupingsOnTheSheetAfterTheEmptyPage)
{
    // Three pages are an odd part one, which is what brings the empty page in.
    SetJobBodyLines(BodyForPartOne(3));
    auto s = Sheet();
    s->DoubleSidedPrint = true;
    s->Destination = TOrvoReportDestination::rdFile;
    s->fileFormat = TOrvoReportFileFormat::ffPDF;
    s->Print();
    // The test stops here if the name is wrong, since the tools below are handed this file.
    ASSERT_TRUE(QFileInfo(s->FileName).fileName().startsWith(QStringLiteral("JobSheet"))) << s->FileName.toStdString();
    // Three pages of part one, the empty one and one of groupings. The line break after the 5
    // keeps a count such as 50 from matching.
    EXPECT_TRUE(rpttest::RunTool(QStringLiteral("pdfinfo"), {s->FileName}).contains(QRegularExpression(QStringLiteral("Pages:\\s+5\\n"))));
    // The same number as first and last page limits the tool to that page, and the final "-" sends
    // the text to its output. This is one string, so the checks below look for parts of it.
    const auto pageText = [&](int Page) {
        return rpttest::RunTool(QStringLiteral("pdftotext"),
                                {QStringLiteral("-f"), QString::number(Page), QStringLiteral("-l"), QString::number(Page),
                                 QStringLiteral("-layout"), s->FileName, QStringLiteral("-")});
    };
    EXPECT_TRUE(pageText(1).contains(QStringLiteral("General Information:")));
    EXPECT_FALSE(pageText(3).contains(QStringLiteral("CONFIDENTIAL")));
    // Job body lines all begin with "step", so their absence shows that part one did not run on
    // into page 4.
    EXPECT_FALSE(pageText(4).contains(QStringLiteral("step")));
    EXPECT_TRUE(pageText(5).contains(QStringLiteral("Groupings")));
    EXPECT_TRUE(pageText(5).contains(Confidential));
    EXPECT_TRUE(pageText(5).contains(QStringLiteral("\u260E")));
}

TEST_F(JobSheetTest, ATaskWithoutAClientIsAnEmptyJobSheetAndTextIsRefused)
{
    uitest::ModalResponder modal;
    // The answer has to be lined up before Print, because the message is modal and would otherwise
    // wait for a user.
    modal.ExpectMessage(QStringLiteral("There is no data for the report: Job Sheet"), ui::ModalResult::mrOk);
    // Task 502 has no customer row, which alone makes its sheet empty.
    auto empty = Sheet(502);
    empty->Destination = TOrvoReportDestination::rdFile;
    empty->fileFormat = TOrvoReportFileFormat::ffPDF;
    // This report is not set to silent, so the message comes up as well as the exception.
    EXPECT_THROW(empty->Print(), EEmptyReport);

    auto s = Sheet();
    s->Destination = TOrvoReportDestination::rdFile;
    // The task has data here, so the refusal is about the text format and not about an empty
    // sheet.
    s->fileFormat = TOrvoReportFileFormat::ffTXT;
    EXPECT_EQ(orvotest::ErrorOf([&] { s->Print(); }), QStringLiteral("This feature is not implemented."));
    EXPECT_FALSE(s->GetAllowCSV());
}

TEST_F(JobSheetTest, PrintJobSheetInTheTaskFormPreviewsTheTasksSheetAsPdf)
{
    // The form is left with one priority, number 8, the one task 500 uses.
    Db().ExecSQL(QStringLiteral("delete from dbo.Priority"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Priority (PriorityID, description) values (8, 'Normal')"));
    // Held before the registration, which sets this hook for the whole program.
    orvotest::ScopedHook hook(TTaskFormSeams::PrintJobSheet);
    RegisterReportsHooks();
    std::unique_ptr<TfmTask> form(TfmBasic::Create<TfmTask>());
    form->SetID(TaskID);
    form->Load(TaskID);
    // Visible and enabled are settled first, so that a failure further down points to the printing
    // and not to a blocked action.
    ASSERT_TRUE(form->actPrintJobSheetGrouping->isVisible());
    ASSERT_TRUE(form->actPrintJobSheetGrouping->isEnabled());
    // Entry 0 makes a PDF and opens it; entry 1, used below, shows the preview window.
    form->cbxJobSheetDestination->setCurrentIndex(0);
    TfrBasic::ExecuteAction(form->actPrintJobSheetGrouping);
    // The opened file is read next, so the list must not be empty.
    ASSERT_EQ(Opened.size(), 1);
    const QString text = rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Opened.front(), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Install PABX")));
    EXPECT_TRUE(text.contains(QStringLiteral("Groupings")));

    // "Preview Window": the sheet in the modal preview.
    uitest::ModalResponder modal;
    // Starts at 0, so the 2 expected at the end also proves that the dialog came up.
    int pages = 0;
    // The page count is taken while the preview is open, and reject then closes it; without that
    // the modal window would keep ExecuteAction from returning.
    modal.ExpectDialog<TfmCustomPreview>([&](TfmCustomPreview& Preview) {
        pages = Preview.Document().PageCount();
        Preview.reject();
    });
    form->cbxJobSheetDestination->setCurrentIndex(1);
    TfrBasic::ExecuteAction(form->actPrintJobSheetGrouping);
    // One page of part one and one of groupings, as in the generated document.
    EXPECT_EQ(pages, 2);
    // Still the one file from before: the preview window opens no PDF.
    EXPECT_EQ(Opened.size(), 1);
}

} // namespace

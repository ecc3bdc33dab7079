// The tasks report over a fixture of tasks in two offices: the rows and the
// totals per person, department and office (restarting at each office), the
// level lists the procedure takes, the header dates, the empty result, the
// search frame's preview and the report module's queueing.
#include "reports/tasks/fm_RptTasks.h"
#include "shell/base/un_SecureAction.h"
#include "core/domain/un_Exceptions.h"
#include "reports/tasks/fr_TaskSearch.h"
#include "reports/tasks/rpt_Tasks.h"
#include "reports/un_ReportsInit.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "testing/ErrorText.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/tests/report_test.h"
#include "tasks_comms/taskfilter/fr_TaskSearchFilter.h"
#include "dbengine/EngineApi.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include <QPushButton>
#include <QTreeWidget>

namespace {

// A filter's choice as plain values.
struct TFilter : IOrvoTaskSearchFilterSettings {
    // An asterisk leaves a level unrestricted, while an empty list matches nothing. A default
    // TFilter therefore takes every office, department, owner and category in the week below.
    QString Offices = QStringLiteral("*"), Departments = QStringLiteral("*"), Owners = QStringLiteral("*");
    QString Categories = QStringLiteral("*"), SubCategories = QStringLiteral("*");
    // The end carries its time of day, so task f, created at 18:00 on 10 March, still falls
    // inside.
    INullDateTimePtr From = Date(2024, 3, 4, 0, 0, 0), To = Date(2024, 3, 10, 23, 59, 59);
    // Clears the null flag explicitly, because a TNullDateTime left as constructed stands for no
    // date in the test without dates.
    static INullDateTimePtr Date(int Y, int M, int D, int h, int m, int s)
    {
        auto d = std::make_shared<TNullDateTime>();
        d->SetDateTime(rtl::EncodeDateTime(Y, M, D, h, m, s, 0));
        d->SetIsNull(false);
        return d;
    }
    QString GetSelectedCategories() const override { return Categories; }
    QString GetSelectedSubCategories() const override { return SubCategories; }
    QString GetSelectedOffices() const override { return Offices; }
    QString GetSelectedDepartments() const override { return Departments; }
    QString GetSelectedTaskOwners() const override { return Owners; }
    // Returns the shared pointer, so the receiver sees the same date object as the filter and not
    // a copy.
    INullDateTimePtr GetFromDT() const override { return From; }
    INullDateTimePtr GetToDT() const override { return To; }
};

using Row = QStringList;

// Fixture for the task tests: it fixes the server clock, lays eight tasks in two offices, and
// turns a generated document or a dataset into plain string lists that can be compared whole.
class TaskReportTest : public rpttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // The fixed time lies between the two due dates: task c, due 8 March, is late, and task e,
        // due 20 March, is not. With a running clock e would turn late too and the expected counts
        // would change.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2024, 3, 11, 9, 0, 0, 0); });
        // The statements run in order, so offices, contacts and categories exist before the rows
        // that refer to them. Both offices have a department named Sales, which shows whether
        // department totals are kept apart. Sub-categories are cleared first, leaving 7, 8 and 9
        // as the only ones.
        for (const char* sql : {
                 "insert into dbo.office (officeID, description) values (31, 'North'), (32, 'South')",
                 "insert into dbo.Department (DeptID, Description, OfficeID) values (20, 'Sales', 31), (21, 'Sales', 32)",
                 "insert into dbo.CustContact (contactID, FirstName, LastName, OfficeID) values (40, 'Pat', 'Lee', 31), "
                 "(41, 'Quinn', 'Moss', 31), (42, 'Rita', 'Nash', 32)",
                 "insert into dbo.DeptContact (DeptID, ContactID) values (20, 40), (20, 41), (21, 42)",
                 "delete from dbo.TaskSubCategory",
                 "insert into dbo.TaskCategory (TaskCategoryID, description) values (1, 'Technical'), (2, 'Billing')",
                 "insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description, systemUse) values "
                 "(7, 1, 'Site visit', 0), (8, 1, 'Robot entries', 1), (9, 2, 'Queries', 0)",
                 // Pat: three site visits (done, waiting, late in progress) and a robot entry; Quinn: a query;
                 // Rita: a site visit done. Outside: one before the week, and a draft.
                 "insert into dbo.Task (Subject, CreatedDT, DueDT, StatusID, TaskSubCategoryID, ownerID) values "
                 "('a', '2024-03-04T09:00:00', null, 4, 7, 40), ('b', '2024-03-05T09:00:00', null, 3, 7, 40), "
                 "('c', '2024-03-05T10:00:00', '2024-03-08T00:00:00', 2, 7, 40), ('d', '2024-03-06T09:00:00', null, 4, 8, 40), "
                 "('e', '2024-03-07T09:00:00', '2024-03-20T00:00:00', 1, 9, 41), ('f', '2024-03-10T18:00:00', null, 4, 7, 42), "
                 "('g', '2024-02-01T09:00:00', null, 4, 7, 40), ('h', '2024-03-05T09:00:00', null, 5, 7, 40)",
             })
            Db().ExecSQL(QString::fromLatin1(sql));
    }
    void TearDown() override
    {
        // An empty function takes the fixed clock away, so later tests do not run in March 2024.
        dbengine::SetServerClock({});
        ReportTest::TearDown();
    }
    // Does the steps by hand to get a document whose texts can be read. The order matters: the
    // data is loaded first, then the report is prepared, and only then are the pages generated.
    static report::Document Generate(TrptTasks& R)
    {
        R.LoadData();
        R.PrepareReport();
        return R.Report().Generate();
    }
    // Each "Total" line with its group and six sums, in print order.
    static std::vector<Row> Totals(const report::Document& D)
    {
        std::vector<Row> out;
        for (int p = 0; p < D.PageCount(); ++p) {
            const QStringList t = D.PageTexts(p);
            // Relies on the texts of a line following each other: caption, group name and six sums
            // make 8 entries. The grand total has no group name, so it takes 7.
            for (int i = 0; i < t.size(); ++i)
                if (t.at(i) == u"Total" || t.at(i) == u"Grand Total")
                    out.push_back(t.mid(i, t.at(i) == u"Total" ? 8 : 7));
        }
        return out;
    }
    // Writes each record as four names and then the counts in the order of TaskReportCounts,
    // joined by bars. The dataset is left at its end, so a caller that reads on must call First
    // again.
    QStringList RowsOf(db::DataSet& Ds)
    {
        QStringList out;
        for (Ds.First(); !Ds.Eof(); Ds.Next()) {
            QStringList row;
            for (const char* f : {"Office", "Department", "Person", "CatSubCat"})
                row << Ds.FieldByName(QString::fromLatin1(f)).AsString();
            for (const QString& count : TaskReportCounts)
                row << Ds.FieldByName(count).AsString();
            out << row.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(TaskReportTest, TheGroupTotalsAreTheFixturesCountsAndRestartAtEveryOffice)
{
    std::unique_ptr<TrptTasks> r(TfmBasic::Create<TrptTasks>());
    // The temporary filter is gone after this statement, so the report must have taken all it
    // needs from it before the call returns.
    r->SetTaskSearchFilterSettings(TFilter{});
    const report::Document doc = Generate(*r);
    // Pat's tasks a, b and c share one row with 3 in the second count, while robot entry d, whose
    // sub-category is marked systemUse, is counted in the first. The third count is the finished
    // tasks, status 4. Task g lies before the week and h has status 5, so neither appears.
    EXPECT_EQ(RowsOf(*r->TaskReport().ViewDataset()),
              (QStringList{"North|Sales|Lee, Pat|Technical / Robot entries|1|0|1|0|0|0",
                           "North|Sales|Lee, Pat|Technical / Site visit|0|3|1|1|1|1",
                           "North|Sales|Moss, Quinn|Billing / Queries|0|1|0|0|0|0",
                           "South|Sales|Nash, Rita|Technical / Site visit|0|1|1|0|0|0"}));
    // Each total adds up the rows above it: Pat has 0 + 3 = 3 in the second count, and with
    // Quinn's 1 Sales in North has 4. The second Sales must start again at 1; had it carried on,
    // it would show 5, the grand total's figure.
    EXPECT_EQ(Totals(doc), (std::vector<Row>{{"Total", "Lee, Pat", "1", "3", "2", "1", "1", "1"},
                                             {"Total", "Moss, Quinn", "0", "1", "0", "0", "0", "0"},
                                             {"Total", "Sales", "1", "4", "2", "1", "1", "1"},
                                             {"Total", "North", "1", "4", "2", "1", "1", "1"},
                                             {"Total", "Nash, Rita", "0", "1", "1", "0", "0", "0"},
                                             {"Total", "Sales", "0", "1", "1", "0", "0", "0"},
                                             {"Total", "South", "0", "1", "1", "0", "0", "0"},
                                             {"Grand Total", "1", "5", "3", "1", "1", "1"}}));
    const QStringList first = doc.PageTexts(0);
    EXPECT_EQ(first.mid(0, 5), (QStringList{"Tasks Report", "Report Date: ", "2024-03-04", " to ", "2024-03-10"}));
    EXPECT_TRUE(first.contains(QStringLiteral("In Progress")));
    // The title differs from the heading printed on the page, Tasks Report, and from the name used
    // in the no-data message, Tasks completed report.
    EXPECT_EQ(r->GetReportTitle(), QStringLiteral("Tasks"));
}

TEST_F(TaskReportTest, EachLevelListNarrowsTheRows)
{
    const struct {
        const char* name;
        // Points at the one list a case overrides; the other levels keep their asterisk.
        QString TFilter::*level;
        const char* value;
        // Counts rows per person and sub-category, not tasks. Department 20 gives 3: two rows for
        // Pat and one for Quinn. Zero means that loading must throw.
        int rows;
    } cases[] = {{"one office", &TFilter::Offices, "32", 1},
                 {"two offices, spaced", &TFilter::Offices, "31, 32", 4},
                 {"a department", &TFilter::Departments, "20", 3},
                 {"a person", &TFilter::Owners, "41", 1},
                 {"a category", &TFilter::Categories, "1", 3},
                 {"a sub-category", &TFilter::SubCategories, "8,9", 2},
                 {"nothing chosen", &TFilter::Offices, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFilter filter;
        filter.*c.level = QString::fromLatin1(c.value);
        TdmTaskReport dm;
        // Set before Load, as no ModalResponder is waiting here to answer a message.
        dm.SilentExceptions = true;
        dm.SetTaskSearchFilterSettings(filter);
        if (c.rows == 0) {
            EXPECT_THROW(dm.Load(), EEmptyReport);
            // Nothing was loaded, so there is no record count to check.
            continue;
        }
        dm.Load();
        EXPECT_EQ(dm.GetViewDataset()->RecordCount(), c.rows);
    }
}

TEST_F(TaskReportTest, WithoutDatesEveryTaskCountsAndTheHeaderKeepsItsPlaceholders)
{
    TFilter filter;
    filter.From = std::make_shared<TNullDateTime>();
    filter.To = std::make_shared<TNullDateTime>();
    std::unique_ptr<TrptTasks> r(TfmBasic::Create<TrptTasks>());
    r->SetTaskSearchFilterSettings(filter);
    db::Query& q = *r->TaskReport().Module<TdmTaskReport>().qryTaskWeeklyReportsEx;
    // The dates are null because the filter holds none. The other two have no counterpart among
    // TFilter's lists, so they must stay null as well.
    for (const char* p : {"fromDT", "toDT", "CustOwnerIDs", "TaskStatusIDs"})
        EXPECT_TRUE(q.ParamByName(QString::fromLatin1(p)).IsNull()) << p;
    const report::Document doc = Generate(*r);
    // Skips the heading and the date label. With no dates given, nothing replaces the texts the
    // layout came with.
    EXPECT_EQ(doc.PageTexts(0).mid(2, 3), (QStringList{"2005/04/13", " to ", "2005/04/13"}));
    // Without a start date task g joins in, so the second count goes from 5 to 6 and the finished
    // tasks from 3 to 4. Task h still stays out, because its status excludes it and not its date.
    EXPECT_EQ(Totals(doc).back(), (Row{"Grand Total", "1", "6", "4", "1", "1", "1"}));
}

TEST_F(TaskReportTest, AFilterWithoutRowsIsReportedAsNoData)
{
    // The responder has to be in place before Print, since a modal message would otherwise wait
    // for an answer. Print is expected both to show the message and to throw.
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("There is no data for the report: Tasks completed report"), ui::ModalResult::mrOk);
    TFilter filter;
    // No task in the fixture is owned by contact 10.
    filter.Owners = QStringLiteral("10");
    std::unique_ptr<TrptTasks> r(TfmBasic::Create<TrptTasks>());
    r->SetTaskSearchFilterSettings(filter);
    EXPECT_THROW(r->Print(), EEmptyReport);
}

TEST_F(TaskReportTest, TheSearchFramePreviewsTheRowsOfItsFilterAndRefreshClearsIt)
{
    std::unique_ptr<TfmRptTasks> form(TfmBasic::Create<TfmRptTasks>());
    TfrTaskSearch& search = *form->frTaskSearch;
    TfrTaskSearchFilter& filter = *search.frTaskSearchFilter;
    filter.AnElTree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    filter.dtpFrom->SetDate(QDate(2024, 3, 4));
    // Sets the time as well as the day, so that Rita's task at 18:00 on 10 March is inside the
    // range and makes the fourth row.
    filter.dtpTo->SetDateTime(QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59)));
    // Compares addresses: the form hands out the frame's own filter, so later changes in the tree
    // or the dates reach whoever reads the settings next.
    EXPECT_EQ(&form->GetTaskSearchFilterSettings(), static_cast<IOrvoTaskSearchFilterSettings*>(&filter));
    search.btnPreview->click();
    ASSERT_NE(search.ReportData(), nullptr);
    EXPECT_EQ(search.dbgResults->model()->rowCount(), 4);

    // Nothing chosen: told so, and the grid is empty.
    search.btnRefresh->click();
    // Refresh has removed the tick, which leaves the next preview without a choice.
    EXPECT_EQ(filter.AnElTree->topLevelItem(0)->checkState(0), Qt::Unchecked);
    // Created only now, because the first preview has rows and should show no message.
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("There is no data for the report: Tasks completed report"), ui::ModalResult::mrOk);
    search.btnPreview->click();
    EXPECT_EQ(search.dbgResults->model()->rowCount(), 0);
    // With an empty grid there is no task to edit.
    EXPECT_FALSE(search.actEdit->isEnabled());
}

TEST_F(TaskReportTest, TheReportModulesTasksQueuesAReportOverTheFormsFilter)
{
    std::unique_ptr<TfmRptTasks> form(TfmBasic::Create<TfmRptTasks>());
    form->frTaskSearch->frTaskSearchFilter->AnElTree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    TOrvoScreenBatcher batcher;
    // The returned pointer is the very object queued at position 0. The test only borrows it and
    // does not delete it.
    TrptTasks* r = AddTasksReport(batcher, *form);
    ASSERT_EQ(batcher.Reports().Count(), 1);
    EXPECT_EQ(batcher.Reports().GetReport(0), r);
    db::Query& q = *r->TaskReport().Module<TdmTaskReport>().qryTaskWeeklyReportsEx;
    // Ticking the first top-level item reaches the query as an asterisk for offices and categories
    // alike, not as a list of IDs.
    EXPECT_EQ(q.ParamByName(QStringLiteral("OfficeIDs")).AsString(), QStringLiteral("*"));
    EXPECT_EQ(q.ParamByName(QStringLiteral("CategoryIDs")).AsString(), QStringLiteral("*"));
}

// "Go!" of the report module's Tasks entry: the form the catalogue makes,
// its filter in the queued report, the preview, and an empty filter's message.
TEST_F(TaskReportTest, TheTasksEntryPreviewsTheFormsFilterAndSaysWhenNothingMatches)
{
    // The entries have to be registered before Find can return one.
    RegisterReportModuleEntries();
    const TReportCatalogueFill* fill = TReportCatalogue::Find(QStringLiteral("actRptTasks"));
    ASSERT_NE(fill, nullptr);
    // The maker returns the form as a raw pointer, so the unique_ptr takes it over; form below is
    // only a typed view of the same object.
    std::unique_ptr<TfmBasic> made(fill->MakeForm(nullptr));
    auto* form = dynamic_cast<TfmRptTasks*>(made.get());
    ASSERT_NE(form, nullptr);
    TfrTaskSearchFilter& filter = *form->frTaskSearch->frTaskSearchFilter;
    filter.AnElTree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    filter.dtpFrom->SetDate(QDate(2024, 3, 4));
    filter.dtpTo->SetDateTime(QDateTime(QDate(2024, 3, 10), QTime(23, 59, 59)));
    TOrvoScreenBatcher batcher(true);
    fill->Run(form, batcher);
    ASSERT_EQ(batcher.Reports().Count(), 1);
    auto* r = dynamic_cast<TrptTasks*>(batcher.Reports().GetReport(0));
    ASSERT_NE(r, nullptr);
    db::Query& q = *r->TaskReport().Module<TdmTaskReport>().qryTaskWeeklyReportsEx;
    // The parameter is checked before Execute, so Run itself must have passed the form's filter to
    // the queued report.
    EXPECT_EQ(rtl::ToQDate(q.ParamByName(QStringLiteral("fromDT")).AsDateTime()), QDate(2024, 3, 4));
    batcher.Execute();
    // One preview has been opened, for the report with rows.
    EXPECT_EQ(Opened.size(), 1);

    filter.AnElTree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    // Uses the same form and batcher again, so the second report has to pick up the tree as it is
    // now, with nothing ticked.
    fill->Run(form, batcher);
    uitest::ModalResponder modal;
    modal.ExpectMessage(QStringLiteral("There is no data for the report: Tasks completed report"), ui::ModalResult::mrOk);
    // Unlike Print, which throws EEmptyReport to its caller, the batcher shows the message and
    // returns normally.
    EXPECT_EQ(orvotest::ErrorOf([&] { batcher.Execute(); }), QStringLiteral("no error"));
    // Still one: the empty report opened no preview, and the first report was not opened a second
    // time.
    EXPECT_EQ(Opened.size(), 1);
    // Empties the catalogue so that its entries do not carry over into other tests. It comes last
    // because fill was obtained from the catalogue and is used until just before.
    TReportCatalogue::Clear();
}

} // namespace

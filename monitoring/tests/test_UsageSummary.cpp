// The operations usage summary and the customer raw CDR viewer over a fresh
// database filled by the calls fixture: the breakdown rules, the window's
// dates, levels and rows, the raw CDR search with its parameters and file.
#include "monitoring/un_MonitoringInit.h"
#include "billing/un_BillingInit.h"
#include "customers/un_CustomersInit.h"
#include "monitoring/rawcdr/dm_CustomerRawCdr.h"
#include "monitoring/rawcdr/fm_CustomerRawCdr.h"
#include "monitoring/usagesummary/fm_OperationsUsageSummary.h"
#include "monitoring/tests/CdrConsoleTest.h"
#include "contracts/billingframe/un_UsageSummarySeam.h"
#include "contracts/leases/un_LineAllocation.h"
#include "core/controls/kvxWriteToFile.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_TreeControl.h"
#include "reporting/frames/fr_RPTProperties.h"
#include "shell/startup/fm_Main.h"
#include "testing/QtPrint.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace usagesummarytest {

using orvotest::CallState;

// Covers two windows over the same calls: the usage summary, which totals calls by up to five
// levels, and the raw CDR viewer, which searches the records behind them. The levels are checked
// first on their own, then through header clicks, presets and the resulting rows. The fixtures
// build on each other: the summary's adds four calls around its default dates, and the viewer's
// adds billing runs and one raw record for each call. Windows are filled by their own actions, and
// results are read back from the list, the query or the text to be written.
TEST(UsageSummaryLevels, ThePresetsAndAnyOtherCombinationNameTheirChoice)
{
    struct Case {
        // The five numbers stand for grouping, service, line, place and dial code. 0 lists the
        // values, 2 puts "<all>" in their place, and 1 lists them and adds a row that totals over
        // them.
        TUsageSummaryLevels Levels;
        TUsageSummaryChoice Choice;
    };
    // {0, 0, 0, 1, 1} marks the same two levels as the line preset but with 1 for 2, and so counts
    // as non-standard: a preset has to match in value.
    for (const Case& c : {Case{{0, 0, 0, 0, 0}, TUsageSummaryChoice::None}, Case{{0, 0, 0, 2, 2}, TUsageSummaryChoice::LineNo},
                          Case{{2, 2, 2, 2, 2}, TUsageSummaryChoice::All}, Case{{0, 0, 1, 0, 0}, TUsageSummaryChoice::NonStandard},
                          Case{{0, 0, 0, 1, 1}, TUsageSummaryChoice::NonStandard}}) {
        EXPECT_EQ(ChoiceOfUsageSummaryLevels(c.Levels), c.Choice);
        // The three presets have to work both ways, from levels to choice and back. Non-standard
        // stands for many combinations and has no levels of its own to compare.
        if (c.Choice != TUsageSummaryChoice::NonStandard)
            EXPECT_EQ(UsageSummaryPreset(c.Choice), c.Levels);
    }
}

// The clock is fixed because the window works out its dates from the server's day. The calls are
// placed around the resulting range, 10 to 17 May.
class UsageSummaryTest : public cdrconsoletest::CdrConsoleTest {
protected:
    // The server's clock at 10:00 on 2024/05/20.
    UsageSummaryTest() : CdrConsoleTest(rtl::EncodeDateTime(2024, 5, 20, 10, 0, 0, 0)) {}
    void SetUp() override
    {
        CdrConsoleTest::SetUp();
        RegisterMonitoringDomainClasses();
        Db().ExecSQL("insert into dbo.CustomerEntity (ID, CustID, Description) values (900, :p1, 'Branch')", {Line(0).CurrentCustID});
        Db().ExecSQL("update dbo.Contract set EntityID = 900 where CustID = :p1", {Line(0).CurrentCustID});
        // The summary is loaded by lease and not by line, so the IDs are fetched here for the
        // tests.
        Lease0 = Db().ExecSQLScalar("select Id from dbo.ContractLease where LineID = :p1", {Line(0).LineID}).toInt();
        Lease3 = Db().ExecSQLScalar("select Id from dbo.ContractLease where LineID = :p1", {Line(3).LineID}).toInt();
        Call(0, "2024-05-12T08:00:00.000", 3, "Johannesburg");
        Call(0, "2024-05-17T23:00:00.000", 2, "Cape Town");
        Call(0, "2024-05-18T08:00:00.000", 9, "Cape Town");   // after "To:"
        Call(3, "2024-05-11T09:30:00.000", 4, "Durban");
    }
    void Call(int L, const char* When, double Minutes, const char* Place)
    {
        const int id = Calls->AddCall({.LineNo = Line(L).LineNo, .State = CallState::Rated, .CallDateTime = QString::fromLatin1(When),
                                       .Minutes = Minutes});
        // The place is written afterwards, by the ID of the new call.
        Db().ExecSQL("update dbo.Calls set Place = :p1 where CallsID = :p2", {QString::fromLatin1(Place), id});
    }
    TOrvoLineAllocationList& Allocations(std::initializer_list<int> IDs)
    {
        // There is one list for the whole fixture, and the caller gets a reference to it. A second
        // call replaces what the first put in.
        FAllocations.Clear();
        for (int id : IDs)
            FAllocations.Add()->SetID(id);
        return FAllocations;
    }
    static QStringList Shown(const TfmOperationsUsageSummary& Form)
    {
        QStringList rows;
        for (ui::TreeItem* r : Form.lvSummary->AllItems()) {
            // The first column is the row's text; the others are read by section number, starting
            // at 1.
            QStringList cells{r->Text()};
            for (int i = 1; i < Form.lvSummary->SectionCount(); ++i)
                cells << r->CellText(i);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }
    void ClickHeader(TfmOperationsUsageSummary& Form, int Section)
    {
        QHeaderView* header = Form.lvSummary->header();
        // The middle of the section in the viewport's own coordinates, where the click is sent.
        // The window has to be shown beforehand so that the header has its sizes.
        const QPoint at(header->sectionViewportPosition(Section) + header->sectionSize(Section) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    int Lease0 = 0, Lease3 = 0;
    TOrvoLineAllocationList FAllocations;
};

TEST_F(UsageSummaryTest, ToIsTheServerDateLessThreeDaysAndFromAWeekBefore)
{
    std::unique_ptr<TfmOperationsUsageSummary> form(TfmBasic::Create<TfmOperationsUsageSummary>());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Operations Usage Summary"));
    // From 2024/05/20 three days back gives the 17th, and seven more give the 10th.
    EXPECT_EQ(form->dtpTo->text(), QStringLiteral("2024/05/17"));
    EXPECT_EQ(form->dtpFrom->text(), QStringLiteral("2024/05/10"));
    EXPECT_TRUE(form->rbNone->isChecked());
    EXPECT_EQ(form->secaRefresh->text(), QStringLiteral("&Refresh"));
    EXPECT_EQ(form->secaClose->text(), QStringLiteral("&Close"));
}

TEST_F(UsageSummaryTest, HeaderClicksCycleALevelAndTheChoiceFollows)
{
    std::unique_ptr<TfmOperationsUsageSummary> form(TfmBasic::Create<TfmOperationsUsageSummary>());
    form->show();
    struct Step {
        int Level;
        QRadioButton* Checked;
    };
    // Clicks lead from 0 to 1, to 2 and back to 0. Place alone at 2 is still not the line preset,
    // which needs the dial code at 2 as well.
    const Step steps[] = {{1, form->rbNonStandard}, {2, form->rbNonStandard}, {0, form->rbNone}};
    for (const Step& s : steps) {
        ClickHeader(*form, TfmOperationsUsageSummary::colPlace);
        EXPECT_EQ(form->GetUsageSummaryLevel(3), s.Level);
        // The header item holds the level too, under UserRole, and must agree with the form.
        EXPECT_EQ(form->lvSummary->headerItem()->data(3, Qt::UserRole).toInt(), s.Level);
        EXPECT_TRUE(s.Checked->isChecked());
    }
    // A click on a total column changes nothing.
    ClickHeader(*form, TfmOperationsUsageSummary::colCallCount);
    EXPECT_TRUE(form->rbNone->isChecked());
    QTest::mouseClick(form->rbLineNo, Qt::LeftButton);
    EXPECT_EQ(form->Choice(), TUsageSummaryChoice::LineNo);
    // The preset sets the dial code along with the place, though only the button was clicked.
    EXPECT_EQ(form->GetUsageSummaryLevel(4), 2);
    form->close();
}

TEST_F(UsageSummaryTest, TheRowsTotalTheAllocationsCallsInTheRangeAsBrokenDown)
{
    std::unique_ptr<TfmOperationsUsageSummary> form(TfmBasic::Create<TfmOperationsUsageSummary>());
    form->show();
    const QString line0 = Line(0).LineNo, line3 = Line(3).LineNo;
    // "None": every grouping, service, line, place and dial code; the call
    // after "To:" is left out, the one late on the last day is in.
    form->Load(Allocations({Lease0, Lease3}));
    // After the dial code come calls, minutes, first and last call. Rows are sorted by their
    // texts, so the empty grouping precedes "Branch" and Cape Town precedes Johannesburg.
    EXPECT_EQ(Shown(*form), (QStringList{"|Cellular 2|" + line3 + "|Durban||1|4|2024/05/11 09:30:00|2024/05/11 09:30:00",
                                         "Branch|Cellular 1|" + line0 + "|Cape Town||1|2|2024/05/17 23:00:00|2024/05/17 23:00:00",
                                         "Branch|Cellular 1|" + line0 + "|Johannesburg||1|3|2024/05/12 08:00:00|2024/05/12 08:00:00"}));

    // A preset changes the list only on "&Refresh".
    QTest::mouseClick(form->rbLineNo, Qt::LeftButton);
    // Still the three rows of the earlier load.
    EXPECT_EQ(form->lvSummary->TopCount(), 3);
    form->secaRefresh->Execute();
    EXPECT_EQ(Shown(*form), (QStringList{"|Cellular 2|" + line3 + "|<all>|<all>|1|4|2024/05/11 09:30:00|2024/05/11 09:30:00",
                                         "Branch|Cellular 1|" + line0 + "|<all>|<all>|2|5|2024/05/12 08:00:00|2024/05/17 23:00:00"}));

    // A ticked level adds the rows that total over it, after what they total.
    form->ChoosePreset(TUsageSummaryChoice::None);
    // Grouping at 2 gives "<all>" alone; place at 1 keeps both towns and adds their total.
    form->SetUsageSummaryLevel(0, 2);
    form->SetUsageSummaryLevel(3, 1);
    form->Load(Allocations({Lease0}));
    // The third row is the sum of the two above it, 2 calls and 5 minutes. The dial code stays at
    // 0, so its cell is empty and not "<all>".
    EXPECT_EQ(Shown(*form), (QStringList{"<all>|Cellular 1|" + line0 + "|Cape Town||1|2|2024/05/17 23:00:00|2024/05/17 23:00:00",
                                         "<all>|Cellular 1|" + line0 + "|Johannesburg||1|3|2024/05/12 08:00:00|2024/05/12 08:00:00",
                                         "<all>|Cellular 1|" + line0 + "|<all>||2|5|2024/05/12 08:00:00|2024/05/17 23:00:00"}));

    // "All": one total, its "<all>" grouping in red.
    form->ChoosePreset(TUsageSummaryChoice::All);
    form->Load(Allocations({Lease0, Lease3}));
    EXPECT_EQ(Shown(*form), QStringList{"<all>|<all>|<all>|<all>|<all>|3|9|2024/05/11 09:30:00|2024/05/17 23:00:00"});
    const ui::TreeItem::CellStyle* style = form->lvSummary->TopItem(0)->FindCellStyle(0);
    // A cell without a style of its own may give no pointer, so this has to hold before the colour
    // is read.
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->Color, QColor(Qt::red));
}

TEST_F(UsageSummaryTest, TheServiceDetailsHookOpensTheSummaryForItsAllocations)
{
    // Checked first, because the hook is called at the end of the test.
    ASSERT_TRUE(TUsageSummarySeam::ShowUsageSummary);
    uitest::ModalResponder modal;
    // Registered before the hook is called: the summary opens as a modal window, and this is what
    // closes it again.
    modal.ExpectDialog<TfmOperationsUsageSummary>([](TfmOperationsUsageSummary& f) {
        // The same three rows that the "None" preset gives for these two leases.
        EXPECT_EQ(f.Rows().size(), 3u);
        f.secaClose->Execute();
    });
    TUsageSummarySeam::ShowUsageSummary(Allocations({Lease0, Lease3}));
}

// The raw CDR viewer: Line(0)'s customer has calls in billing runs 7 and 8
// with their raw records.
class CustomerRawCdrTest : public UsageSummaryTest {
protected:
    void SetUp() override
    {
        UsageSummaryTest::SetUp();
        RegisterBillingDomainClasses();
        RegisterCustomersDomainClasses();
        Db().ExecSQL("insert into dbo.AccountCode (accID, description, billingDate) values (7, 'Run 7', '2024-04-28'), "
                     "(8, 'Run 8', '2024-05-28')");
        Db().ExecSQL("update dbo.Calls set AccID = case when CallDateTime < '2024-05-15' then 7 else 8 end");
        // A raw record's ID is its call's ID plus 500, so call 2 has record 502. The two kinds of
        // ID differ, and mixing them up would show.
        Db().ExecSQL("insert into dbo.CdrRaw (CdrID, InServiceID, ReceivedDate, FileName, LineNo, IMSI, CallFrom, CallTo, CallDateTime, "
                     "Duration, SupplierCost) select CallsID + 500, InServiceID, CallDateTime, 'cdr_' || CallsID || '.txt', LineNo, IMSI, "
                     "CallFrom, CallTo, CallDateTime, Duration, SupplierCost from dbo.Calls");
        // Has to use the same 500 as the insert above, or calls and raw records no longer match.
        Db().ExecSQL("update dbo.Calls set CdrID = CallsID + 500");
        Cust = Line(0).CurrentCustID;
    }
    TfmCustomerRawCdr& Form()
    {
        // Built on first use and kept for the test, so a second search runs in the same window and
        // can show what an earlier one left behind.
        if (!FForm) {
            FForm.reset(TfmBasic::Create<TfmCustomerRawCdr>());
            // The customer is handed over as a dynamic property under a name the customer window
            // defines; getCustId() gives it back.
            FForm->setProperty(TfmCustomerServices::CustIDProperty, Cust);
            auto* services = FForm->frAccDateRangeService->cboService;
            // Found by service ID and not by position. An ID that is not in the list gives -1,
            // which leaves the box without a choice.
            services->setCurrentIndex(services->findData(Line(0).OutServiceID));
        }
        return *FForm;
    }
    QStringList Files()
    {
        QStringList files;
        db::DataSet& q = *Form().DataModule().qryRawCdr;
        // A closed query counts as no files, so this can also be called when a search found
        // nothing. Walking the rows leaves the query at its end.
        if (q.Active())
            for (q.First(); !q.Eof(); q.Next())
                files << q.FieldByName(QStringLiteral("FileName")).AsString();
        return files;
    }
    int Cust = 0;
    std::unique_ptr<TfmCustomerRawCdr> FForm;
};

TEST_F(CustomerRawCdrTest, ASearchByRunSendsNoDatesOfAnEarlierSearchByDate)
{
    EXPECT_EQ(Form().windowTitle(), QStringLiteral("Customer 'raw' cdr"));
    EXPECT_EQ(Form().getCustId(), Cust);
    auto* frame = Form().frAccDateRangeService;
    // True searches by dates, false by billing run.
    frame->SetOption(true);
    frame->GetFrom()->SetDateTime(false, rtl::EncodeDateTime(2024, 5, 17, 0, 0, 0, 0));
    frame->GetTo()->SetDateTime(false, rtl::EncodeDateTime(2024, 5, 17, 0, 0, 0, 0));
    Form().actGo->Execute();
    // From and To are the same midnight, yet the call at 23:00 is found: the last day counts in
    // full.
    EXPECT_EQ(Files().size(), 1);
    // Run 7 lies before those dates: its call shows only with the dates cleared.
    frame->SetOption(false);
    frame->SetAccountCodeID(7);
    Form().actGo->Execute();
    ASSERT_EQ(Files().size(), 1);
    // The search by run must send null here; the 17 May of the first search would have hidden the
    // call of the 12th.
    EXPECT_TRUE(Form().DataModule().qryRawCdr->ParamByName(QStringLiteral("start")).IsNull());
    // A hundred times the width of "A" in the grid's own font, worked out here because the pixels
    // depend on the font.
    EXPECT_EQ(Form().dbgRawCdr->ColumnWidth(0), 100 * QFontMetrics(Form().dbgRawCdr->font()).horizontalAdvance(QLatin1Char('A')));
}

TEST_F(CustomerRawCdrTest, NumbersFilterAndAnEmptyResultIsReported)
{
    auto* frame = Form().frAccDateRangeService;
    frame->SetOption(false);
    frame->SetAccountCodeID(8);
    Form().edtCallFrom->setText(Line(0).LineNo);
    Form().actGo->Execute();
    // Both calls of run 8 count, the one of the 18th too, since no dates limit a search by run.
    EXPECT_EQ(Files().size(), 2);
    // Joins the other conditions, and neither of the two calls went to this number.
    Form().edtCallTo->setText(QStringLiteral("0999"));
    uitest::ModalResponder modal;
    // Expected before the search runs, as the message is modal and waits for its answer.
    modal.ExpectMessage(QStringLiteral("No data was found."), ui::ModalResult::mrOk);
    Form().actGo->Execute();
    // An empty result leaves the query closed, not open without rows.
    EXPECT_FALSE(Form().DataModule().qryRawCdr->Active());
}

TEST_F(CustomerRawCdrTest, TheListIsWrittenAsQuotedCsvWithItsHeader)
{
    auto* frame = Form().frAccDateRangeService;
    frame->SetOption(false);
    frame->SetAccountCodeID(7);
    Form().actGo->Execute();
    EXPECT_EQ(Form().WriteToFile->GetDefaultExt(), QStringLiteral("csv"));
    // Set before FillLines, which builds the text; quotes and header are both part of the expected
    // file.
    Form().WriteToFile->SetOptions({TWriteToFileOption::optUseQuotes, TWriteToFileOption::optWriteHeaders});
    Form().WriteToFile->FillLines();
    // Found from the source folder, so the test does not depend on the directory it is started in.
    QFile golden(QStringLiteral(QT_TESTCASE_SOURCEDIR) + QStringLiteral("/tests/customer_raw_cdr.golden.csv"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Compared as one whole text, line ends included, so a change to a column, its order or its
    // caption needs the expected file changed with it.
    EXPECT_EQ(Form().WriteToFile->StringList()->Text(), QString::fromLatin1(golden.readAll()));
}

TEST_F(CustomerRawCdrTest, TheWorkbenchOpensTheViewerByItsClass)
{
    // The customer window knows the viewer only by this class name, so the name has to be
    // registered and has to create the right form.
    EXPECT_TRUE(TfmMain::IsFormClassRegistered(TfmCustomerServices::RawCdrClass));
    std::unique_ptr<QWidget> w(TfmMain::CreateRegisteredForm(TfmCustomerServices::RawCdrClass));
    ASSERT_NE(qobject_cast<TfmCustomerRawCdr*>(w.get()), nullptr);
}

} // namespace usagesummarytest

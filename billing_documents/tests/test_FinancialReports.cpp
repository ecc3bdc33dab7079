// The financial reports on a small ledger: the text outputs of the financial
// summary, the outstanding balance and the agent commission summary against
// their golden files, the period caption, the balance shares and condition,
// the detailed sales counts, the printed commissions pages, the report
// module's refusals, and the parameter forms through their widgets.
#include "ItemisedBillFixture.h"
#include "billing_documents/financial/fm_RPTFinancialReports.h"
#include "billing_documents/financial/rpt_Commissions.h"
#include "billing_documents/financial/rpt_DetailedSales.h"
#include "billing_documents/financial/rpt_FinancialSummary.h"
#include "billing_documents/financial/rpt_OutstandingBalance.h"
#include "billing_documents/un_BillingDocumentsInit.h"
#include "core/controls/un_RadioGroup.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "parties/pickers/fr_CompanyOffice.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/users/fm_ViewUsers.h"
#include "shell/users/un_Users.h"
#include "testing/ErrorText.h"
#include "testing/ui/ModalResponder.h"
#include <QAbstractButton>
#include <QFileInfo>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace ibtest;

namespace {

// Runs the financial reports and their parameter forms against one small ledger that is seeded
// before the tests. Reports are made through New, given their choices, and then checked by text
// output against golden files, by label captions, or by the PDF turned back into text. Form tests
// work the widgets directly, then read the form's getters or the report that a catalogue run
// leaves in a batcher. The expected figures come from the four bills and three invoice lines in
// SetUp, so a changed amount, date or owner there shifts results in several tests and golden
// files.
class FinancialReportsTest : public BillingDocumentTest {
protected:
    // Seeds the ledger on top of the base fixture's data. The base SetUp must run first: customers
    // 34 and 35 are only updated here, not inserted, and an update that finds no row would pass
    // quietly and leave them without an owner.
    void SetUp() override
    {
        BillingDocumentTest::SetUp();
        Exec("insert into dbo.CustContact (contactID, FirstName, LastName) values (20, 'Olga', 'Owner')");
        Exec("insert into dbo.CustCategoryStatus (custCategoryStatusID, description) values (1, 'Active')");
        Exec("insert into dbo.AccountCode (accID, description, closedOff) values (7, 'November 2026', 1)");
        // Both customers get contact 20 as owner. The commission reports group under this person,
        // printed as "Owner, Olga", although bill 4 carries no UserID of its own.
        Exec("update dbo.Customer set UOwnerID = 20, MasterStatusID = 1 where CustID in (34, 35)");
        // The two commission rates differ so that a mixed-up product shows in the figures: 10% of
        // 1,000 is 100 for the handsets, 12% of 200 is 24 for the airtime.
        Exec("insert into dbo.Stock (stockID, description, Commission, Commissionable) values (1, 'Handset', 10, 1), (2, 'Airtime', 12, 1)");
        // Aged on 2026/12/16: 6, 45, 75 and 200 days.
        Exec("insert into dbo.Bill (BillID, CustID, AccID, AccTransID, BillTypeID, Amount, VAT, TransactionDate, Timestamped, InvNo, "
             "Reference, Description, UserID) values "
             "(1, 34, 7, 5, 2, 1000, 150, '2026-12-10T00:00:00.000', '2026-12-11T10:30:15.000', 'INV001', null, ' Handsets ', 20), "
             "(2, 34, 7, 5, 2, 200, 30, '2026-11-01T08:15:00.000', '2026-11-01T08:15:00.000', 'INV002', null, 'Airtime', 20), "
             "(3, 34, 7, 46, 3, -100, 0, '2026-10-02T00:00:00.000', '2026-10-02T00:00:00.000', null, 'CSH9', 'Cash', 20), "
             "(4, 35, 7, 5, 2, 50, 0, '2026-05-30T00:00:00.000', '2026-05-30T00:00:00.000', 'INV003', null, 'Old', null)");
        // Quantity times price equals the bill's Amount without VAT: 10 x 100 = 1,000, 4 x 50 =
        // 200 and 1 x 50 = 50. Bill 3, the cash receipt of -100, has no invoice line and so adds
        // nothing to the commission figures.
        Exec("insert into dbo.Invoice (InvoiceID, BillID, StockID, Description, Qty, Price) values "
             "(1, 1, 1, 'Handset', 10, 100), (2, 2, 2, 'Airtime', 4, 50), (3, 4, 2, 'Airtime', 1, 50)");
    }
    // Builds the list of transaction kinds for the financial summary from pairs of id and detail
    // flag. The ids, 5 and 46 in these tests, match AccTransID on the bills; despite the field
    // name AccID they are not the account code, which is 7.
    static TOrvoFinancialSummaryRecList Kinds(std::initializer_list<std::pair<int, bool>> List)
    {
        TOrvoFinancialSummaryRecList kinds;
        for (const auto& [id, detail] : List) {
            auto* rec = kinds.Add();
            rec->AccID = id;
            rec->ShowDetail = detail;
        }
        return kinds;
    }
    // Makes a report through the TfmBasic factory and hands ownership to the caller's unique_ptr.
    // Silent exceptions are switched on before the caller sets any parameter, and the caller can
    // still catch a refusal raised during output, as the detailed sales test does.
    template <class T> std::unique_ptr<T> New()
    {
        std::unique_ptr<T> r(TfmBasic::Create<T>());
        r->SetSilentExceptions(true);
        return r;
    }
};

// Kind 5 is asked for with detail and kind 46 without, so one golden file covers both ways of
// listing. The comparison is on bytes, so line ends and spacing count too.
TEST_F(FinancialReportsTest, TheFinancialSummaryTextListsEveryRowOfTheChosenKinds)
{
    auto r = New<TrptFinancialSummary>();
    r->SetAccountID(November);
    r->SetTransactionList(Kinds({{5, true}, {46, false}}));
    const QByteArray text = Output(*r, TOrvoReportFileFormat::ffTXT, QStringLiteral("financial_summary.txt"));
    EXPECT_EQ(text, Golden(QStringLiteral("financial_summary.txt")));
}

TEST_F(FinancialReportsTest, ADateRangeRunIsCaptionedWithItsPeriod)
{
    // The cases fix how times are shortened: a midnight start prints as a bare date, 18:30:00
    // prints as 18:30, and 23:59:59 keeps its seconds. The two spaces before "between" are part of
    // the expected text.
    const struct {
        bool Entered;
        QDateTime From, To;
        const char* Caption;
    } cases[] = {
        {false, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)),
         "Transactions  between 2026/03/01 and 2026/03/31 23:59:59"},
        {true, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 31), QTime(18, 30)),
         "Entered  between 2026/03/01 and 2026/03/31 18:30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        EXPECT_EQ(FinancialSummaryRangeCaption(c.Entered, rtl::FromQDateTime(c.From), rtl::FromQDateTime(c.To)), QString::fromLatin1(c.Caption));
    }
    // The report's own label carries it (it is not left empty on a range run).
    auto r = New<TrptFinancialSummary>();
    // With UseAccID off the report goes by the two date-times instead of the account code. The
    // start is the first case's date moved back a year, 2025/03/01, which is what the caption
    // below must show.
    r->UseAccID = false;
    r->DateTimeFrom = rtl::FromQDateTime(cases[0].From.addYears(-1));
    r->DateTimeTo = rtl::FromQDateTime(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    r->SetTransactionList(Kinds({{5, true}}));
    r->LoadData();
    r->PrepareReport();
    EXPECT_EQ(r->AccountCodeLabel().caption, QStringLiteral("Transactions  between 2025/03/01 and 2026/12/31 23:59:59"));
}

TEST_F(FinancialReportsTest, TheOutstandingBalanceTextAndItsSharesOfTheTotal)
{
    auto r = New<TrptOutstandingBalance>();
    // For both ids -1 means no restriction, which the company label confirms further down. With
    // the operator set to not equal and the amount left at its default, customers whose balance is
    // zero drop out.
    r->Params().CompanyID = -1;
    r->Params().DebtCollectorID = -1;
    r->Params().BalanceOperator = TRelationalOperator::relNotEqual;
    const QByteArray text = Output(*r, TOrvoReportFileFormat::ffTXT, QStringLiteral("outstanding_balance.txt"));
    EXPECT_EQ(text, Golden(QStringLiteral("outstanding_balance.txt")));
    // Total 1,330.00: current 1,150 (86%), 30 days 230 (17%), 60 days -100 (-8%), 90 none, 120+ 50 (4%).
    Output(*r, TOrvoReportFileFormat::ffPDF);
    // The captions are collected after the PDF run on the same report object, in the order of
    // Shares: the five age bands from current to 120+, then the total.
    QStringList shares;
    for (report::Label* l : r->Shares)
        shares << l->caption;
    // Each share is rounded by itself, so the five bands add up to 99 and not 100: 1,150 / 1,330
    // is 86.5%, shown as 86%, and -100 / 1,330 is -7.5%, shown as -8%. The last caption is 100%
    // regardless of that sum.
    EXPECT_EQ(shares, (QStringList{"86%", "17%", "-8%", "0%", "4%", "100%"}));
    EXPECT_EQ(r->lblBalance->caption, QStringLiteral("<> 0.00"));
    EXPECT_EQ(r->lblCompany->caption, QStringLiteral("Vosk Qel, all companies"));
    // No transaction date was given, so its label must be hidden rather than printed empty.
    EXPECT_FALSE(r->lblTransactionDate->visible);
}

TEST_F(FinancialReportsTest, BalancesThatAllAddUpToZeroLeaveTheSharesEmpty)
{
    // What remains is bill 3 at -100; the new bill of 100 brings customer 34 to exactly zero,
    // while customer 35 has no bills left.
    Exec("delete from dbo.Bill where BillID in (1, 2, 4)");
    Exec("insert into dbo.Bill (CustID, AccID, AccTransID, Amount, VAT, TransactionDate) values (34, 7, 5, 100, 0, '2026-12-01T00:00:00.000')");
    auto r = New<TrptOutstandingBalance>();
    r->Params().CompanyID = -1;
    r->Params().DebtCollectorID = -1;
    // The operator has to be equal here, because not equal to zero would filter out the one
    // customer the test is about.
    r->Params().BalanceOperator = TRelationalOperator::relEqual;
    Output(*r, TOrvoReportFileFormat::ffPDF);
    QStringList shares;
    for (report::Label* l : r->Shares)
        shares << l->caption;
    // With a total of zero there is nothing to divide by, so the five bands stay blank instead of
    // showing 0% or an error. The total's own caption still reads 100%.
    EXPECT_EQ(shares, (QStringList{"", "", "", "", "", "100%"}));
}

TEST_F(FinancialReportsTest, TheAgentCommissionSummaryTextWritesWholePercentages)
{
    auto r = New<TrptAgentCommissionSummary>();
    r->SetAccountID(November);
    const QByteArray text = Output(*r, TOrvoReportFileFormat::ffTXT, QStringLiteral("agent_commission_summary.txt"));
    EXPECT_EQ(text, Golden(QStringLiteral("agent_commission_summary.txt")));
    // Airtime is summed over both customers of the same owner: 200 + 50 = 250, and 12% of that is
    // 30.00. The rate is written as 12, without decimals, unlike the amounts around it.
    EXPECT_TRUE(text.contains("\"Owner, Olga\",\"Airtime\",\"250.00\",\"12\",\"30.00\""));
}

TEST_F(FinancialReportsTest, DisconnectionsCountAgainstActivationsAndTheStatusCountStaysACount)
{
    Exec("insert into dbo.Service (serviceID, Description) values (5100, 'Cellular')");
    // Three contracts start in November 2026 and one ends in it. Contract 4 began in January 2025,
    // outside the range, so it counts as a disconnection but not as an activation: 3 - 1 = 2 net.
    Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate, DisconDate) values "
         "(1, 34, 5100, '2026-11-02T00:00:00.000', null), (2, 34, 5100, '2026-11-03T00:00:00.000', null), "
         "(3, 35, 5100, '2026-11-04T00:00:00.000', null), (4, 35, 5100, '2025-01-01T00:00:00.000', '2026-11-05T00:00:00.000')");
    // The detailed and the summary layout run over the same contracts. The net total must be 2 in
    // both, while customer names may appear in the detailed one alone.
    for (bool summary : {false, true}) {
        SCOPED_TRACE(summary);
        auto r = New<TrptDetailedSales>();
        auto from = std::make_shared<TNullDateTime>();
        from->SetDateTime(false, rtl::EncodeDate(2026, 11, 1));
        auto to = std::make_shared<TNullDateTime>();
        to->SetDateTime(false, rtl::EncodeDate(2026, 11, 30));
        r->SetStartDate(from);
        r->SetEndDate(to);
        r->IsSummary = summary;
        Output(*r, TOrvoReportFileFormat::ffPDF);
        // The tool writes the PDF's text to standard output, and -layout keeps a label and its
        // figure on one line, which the patterns below depend on.
        const QString text = rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), r->FileName, QStringLiteral("-")});
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Nett Total :\\s+2\\b")))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Acme Mining")), !summary) << text.toStdString();
        if (summary) {
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Activation\\s+3\\b")))) << text.toStdString();
            EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Disconnection\\s+1\\b")))) << text.toStdString();
            // A disconnection lowers the net total but is itself shown as 1, not -1. The check
            // covers the whole page, so a date printed as 2026-11-01 would trip it as well.
            EXPECT_FALSE(text.contains(QStringLiteral("-1"))) << text.toStdString();
        }
    }
}

TEST_F(FinancialReportsTest, TheDetailedSalesReportRefusesTextOutputAndWritesNoFile)
{
    // A contract inside the ledger gives the report something to write, so the missing file is not
    // merely the result of an empty run.
    Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate) values (1, 34, null, '2026-11-02T00:00:00.000')");
    auto r = New<TrptDetailedSales>();
    EXPECT_EQ(orvotest::ErrorOf([&] { Output(*r, TOrvoReportFileFormat::ffTXT); }), QStringLiteral("This has not been implemented yet."));
    // FileName is read after the refusal, so the check is that the error came before anything was
    // created at that path.
    EXPECT_FALSE(QFileInfo::exists(r->FileName)) << r->FileName.toStdString();
}

TEST_F(FinancialReportsTest, TheReportModuleRefusesARunWithoutItsChoices)
{
    // The registration fills a catalogue reached through static calls and therefore shared by the
    // whole test program. The tests that register also clear it at their end, so entries do not
    // carry over into the next test.
    RegisterBillingDocumentsReports();
    // Each case starts from a new form and takes away one choice through Clear. The financial
    // summary needs nothing taken away, since a new form has no kind ticked; its message speaks of
    // account IDs but means those ticked kinds. The casts are to references, so a form of the
    // wrong type throws instead of passing a null on.
    const struct {
        const char* Action;
        std::function<void(TfmBasic&)> Clear;
        const char* Refusal;
    } cases[] = {
        {"actRptFinancialSummary", [](TfmBasic&) {}, "No account ID's were selected - please select at least one."},
        {"actRptOutstandingBalance", [](TfmBasic& f) { dynamic_cast<TfmRPTOutstandingBalance&>(f).frCompanyOffice->cboCompany->setCurrentIndex(-1); },
         "Please specify a company."},
        {"actRptBillingForUser", [](TfmBasic& f) { dynamic_cast<TfmRPTBillingForUser&>(f).SetAccountID(-1); }, "Please specify an account code."},
        {"actRptBillingForUser", [](TfmBasic& f) { dynamic_cast<TfmRPTBillingForUser&>(f).SetUserID(-1); }, "Please specify a user."},
        {"actRptCommissions", [](TfmBasic& f) { dynamic_cast<TfmRPTAccountID&>(f).SetAccountID(-1); }, "Please specify an account code."},
        {"actRptAgentCommissionSummary", [](TfmBasic& f) { dynamic_cast<TfmRPTAccountID&>(f).SetAccountID(-1); }, "Please specify an account code."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Refusal);
        const TReportCatalogueFill* fill = TReportCatalogue::Find(QString::fromLatin1(c.Action));
        ASSERT_NE(fill, nullptr);
        std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
        c.Clear(*form);
        TOrvoScreenBatcher batcher;
        EXPECT_EQ(orvotest::ErrorOf([&] { fill->Run(form.get(), batcher); }), QString::fromLatin1(c.Refusal));
        // A refused run must leave the batcher empty; a report queued before the check of the
        // choices would show up here.
        EXPECT_EQ(batcher.Reports().Count(), 0);
    }
    TReportCatalogue::Clear();
}

TEST_F(FinancialReportsTest, EachRunQueuesItsReportWithTheFormsChoices)
{
    RegisterBillingDocumentsReports();
    {
        const TReportCatalogueFill* fill = TReportCatalogue::Find(QStringLiteral("actRptOutstandingBalance"));
        std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
        TOrvoScreenBatcher batcher;
        // The form is run untouched, so the expectations below pin its defaults: all companies,
        // not equal to zero, grouped by owner, no transaction date and no status filter.
        fill->Run(form.get(), batcher);
        ASSERT_EQ(batcher.Reports().Count(), 1);
        auto& r = dynamic_cast<TrptOutstandingBalance&>(*batcher.Reports().GetReport(0));
        EXPECT_EQ(r.Params().CompanyID, -1);
        EXPECT_EQ(r.Params().BalanceOperator, TRelationalOperator::relNotEqual);
        EXPECT_EQ(r.Params().Option, TOrvoOutstandingBalanceOption::oboOwner);
        EXPECT_TRUE(r.Params().GetTransactionDate()->GetIsNull());
        EXPECT_EQ(r.Params().CustCategoryStatusIDs.Count(), 0);
    }
    {
        const TReportCatalogueFill* fill = TReportCatalogue::Find(QStringLiteral("actRptFinancialSummary"));
        std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
        auto& f = dynamic_cast<TfmRPTFinancialSummary&>(*form);
        // Ticked without touching the radio group: listed in detail.
        f.lvAccounts->topLevelItem(0)->setCheckState(0, Qt::Checked);
        TOrvoScreenBatcher batcher;
        fill->Run(form.get(), batcher);
        ASSERT_EQ(batcher.Reports().Count(), 1);
        auto& r = dynamic_cast<TrptFinancialSummary&>(*batcher.Reports().GetReport(0));
        ASSERT_EQ(r.GetTransactionList().Count(), 1);
        EXPECT_TRUE(r.GetTransactionList().GetItem(0)->ShowDetail);
        // A new form opens on the date range page, so the report is told to use the range and not
        // the account code.
        EXPECT_FALSE(r.UseAccID);
        EXPECT_EQ(r.GetCompanyID(), 0);
    }
    TReportCatalogue::Clear();
}

} // namespace

namespace finforms {

using FinancialFormsTest = FinancialReportsTest;

// The rows of the account list by description: (ticked, Detail column).
QStringList AccountRows(const QTreeWidget& List)
{
    QStringList rows;
    for (int i = 0; i < List.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = List.topLevelItem(i);
        // A row reads like "Cash [ ] no": the description, the tick box, then the text of the
        // Detail column.
        rows << item->text(0) + (item->checkState(0) == Qt::Checked ? QStringLiteral(" [x] ") : QStringLiteral(" [ ] ")) + item->text(1);
    }
    return rows;
}

// Looks a menu item up by its exact caption. The ampersand of the shortcut key is part of the
// text, so "Select All" would not find "Select &All". If there is no match the test is marked as
// failed and null is returned.
QAction* MenuAction(const QMenu& Menu, const QString& Caption)
{
    for (QAction* a : Menu.actions())
        if (a->text() == Caption)
            return a;
    ADD_FAILURE() << "no menu item " << Caption.toStdString();
    return nullptr;
}

// The printed pages as text, without the page footer's time stamp line.
QString PrintedText(TrptBasic& Report)
{
    QStringList lines = rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Report.FileName, QStringLiteral("-")})
                            .split(QLatin1Char('\n'));
    // Blank lines go as well, so callers need not know the vertical spacing. The footer is
    // recognised by "Page 1 of 1", which fits reports of a single page.
    lines.removeIf([](const QString& Line) { return Line.contains(QStringLiteral("Page 1 of 1")) || Line.trimmed().isEmpty(); });
    return lines.join(QLatin1Char('\n'));
}

// Each pattern matches a line, in this order.
void ExpectLinesInOrder(const QString& Text, std::initializer_list<const char*> Patterns)
{
    const QStringList lines = Text.split(QLatin1Char('\n'));
    // The position moves forward only and is shared by the patterns, which is what enforces the
    // order. Lines between two matches are skipped without complaint.
    qsizetype at = 0;
    for (const char* p : Patterns) {
        // The pattern must cover the whole line apart from outer spaces. So "50\.00" matches a
        // total standing alone but not "Old 50.00".
        const QRegularExpression re(QStringLiteral("^\\s*") + QString::fromLatin1(p) + QStringLiteral("\\s*$"));
        while (at < lines.size() && !re.match(lines[at]).hasMatch())
            ++at;
        // Stops at the first pattern that is not found: the search has then used up the text, and
        // the later patterns would fail too. The assertion leaves this helper, not the test that
        // called it.
        ASSERT_LT(at, lines.size()) << "no line " << p << " in order in:\n" << Text.toStdString();
        // Steps past the matched line so that one line cannot satisfy two patterns in a row.
        ++at;
    }
}

// Follows the radio group through one selected row, two rows and one again. The suite name is an
// alias for the ledger fixture, so these form tests start from the same seeded data.
TEST_F(FinancialFormsTest, TheSummaryRadioFollowsTheSelectionAndWritesIntoEverySelectedRow)
{
    std::unique_ptr<TfmRPTFinancialSummary> f(TfmBasic::Create<TfmRPTFinancialSummary>());
    QTreeWidget& list = *f->lvAccounts;
    ASSERT_GE(list.topLevelItemCount(), 3);
    // The first row starts selected, with detail.
    EXPECT_TRUE(f->rbDetail->isChecked());
    // This adds to the selection, as row 0 is still selected. With two rows selected neither radio
    // is checked.
    list.topLevelItem(1)->setSelected(true);
    EXPECT_FALSE(f->rbDetail->isChecked());
    EXPECT_FALSE(f->rbSummary->isChecked());
    f->rbSummary->click();
    // The click changed the Detail column of the two selected rows and left Cheque alone. The tick
    // boxes are separate from the selection and stay empty.
    EXPECT_EQ(AccountRows(list).mid(0, 3), (QStringList{"Bank Transfer [ ] no", "Cash [ ] no", "Cheque [ ] yes"}));
    // One row again: the radio shows that row's choice.
    list.clearSelection();
    list.topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(f->rbSummary->isChecked());
    // Row 2 is added before row 1 is dropped, so the radio goes through a two-row selection and
    // must still settle on Cheque, whose choice is detail.
    list.topLevelItem(2)->setSelected(true);
    list.topLevelItem(1)->setSelected(false);
    EXPECT_TRUE(f->rbDetail->isChecked());

    // "&Select" ticks the selected rows; the run takes each with its Detail choice.
    list.clearSelection();
    list.topLevelItem(0)->setSelected(true);
    list.topLevelItem(2)->setSelected(true);
    // Cleared by hand so that the next check proves the menu tick itself marks the form as
    // changed.
    f->DataChanged = false;
    MenuAction(*f->pmAccounts, QStringLiteral("&Select"))->trigger();
    EXPECT_TRUE(f->DataChanged);
    // Refresh takes the ticked rows over into TransactionList and resets DataChanged. The list
    // holds Bank Transfer, set to summary earlier, and Cheque, still in detail.
    f->Refresh();
    ASSERT_EQ(f->TransactionList().Count(), 2);
    EXPECT_FALSE(f->TransactionList().GetItem(0)->ShowDetail);
    EXPECT_TRUE(f->TransactionList().GetItem(1)->ShowDetail);
    EXPECT_FALSE(f->DataChanged);
}

TEST_F(FinancialFormsTest, TheAccountListMenuTicksInvertsAndClearsEveryRow)
{
    std::unique_ptr<TfmRPTFinancialSummary> f(TfmBasic::Create<TfmRPTFinancialSummary>());
    QTreeWidget& list = *f->lvAccounts;
    const int rows = list.topLevelItemCount();
    list.topLevelItem(0)->setCheckState(0, Qt::Checked);
    // The cases build on one another, so their order matters. From one ticked row, inverting gives
    // rows - 1, then none, then all, and inverting a full list gives 0 again.
    const struct {
        const char* Item;
        int Ticked;
    } cases[] = {{"&Invert Selection", rows - 1}, {"&Unselect All", 0}, {"Select &All", rows}, {"&Invert Selection", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        MenuAction(*f->pmAccounts, QString::fromLatin1(c.Item))->trigger();
        f->Refresh();
        EXPECT_EQ(f->TransactionList().Count(), c.Ticked);
    }
    QStringList captions;
    for (QAction* a : f->pmAccounts->actions())
        captions << a->text();
    EXPECT_EQ(captions, (QStringList{"&Select", "Select &All", "&Invert Selection", "&Unselect All"}));
}

TEST_F(FinancialFormsTest, TheAccountCodePickerShowsOnTheBillingMonthPageWhereTheRangeHasFrom)
{
    std::unique_ptr<TfmRPTFinancialSummary> f(TfmBasic::Create<TfmRPTFinancialSummary>());
    f->resize(600, 500);
    // The form has to be shown, because isVisible stays false for a child while its window is
    // hidden.
    f->show();
    QLabel* from = nullptr;
    for (QLabel* l : f->tsDateRange->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("From:"))
            from = l;
    ASSERT_NE(from, nullptr);
    EXPECT_FALSE(f->pnlAccID->isVisible());
    EXPECT_FALSE(f->GetUseAccID());
    f->pcDates->setCurrentWidget(f->tsBillingMonth);
    EXPECT_TRUE(f->pnlAccID->isVisible());
    EXPECT_TRUE(f->GetUseAccID());
    EXPECT_EQ(f->pnlAccID->parentWidget(), f->tsBillingMonth);
    // Both positions are relative to their own tab page, so equal values mean the picker sits
    // where the "From:" label sits on the other page and nothing jumps when the tab changes.
    EXPECT_EQ(f->pnlAccID->pos(), from->pos());
    EXPECT_EQ(f->lebAccountID->Label()->text(), QString());
    f->pcDates->setCurrentWidget(f->tsDateRange);
    EXPECT_FALSE(f->pnlAccID->isVisible());
    f->close();
}

TEST_F(FinancialFormsTest, TheBalanceBoxReadsAPastedAmountWithoutItsCommas)
{
    std::unique_ptr<TfmRPTOutstandingBalance> f(TfmBasic::Create<TfmRPTOutstandingBalance>());
    EXPECT_EQ(f->edtAmount->text(), QStringLiteral("0"));
    EXPECT_EQ(f->cbxOperator->currentText(), QStringLiteral("<>"));
    // A pasted text stays as it is until Return is pressed; then the commas are dropped and two
    // decimals are shown. "1,250.5" becomes 1250.50, while "1.2.3" is no number and falls back to
    // 0.00.
    const struct {
        const char* Pasted;
        const char* Shown;
        double Value;
    } cases[] = {{"1,250.5", "1250.50", 1250.5}, {"1.2.3", "0.00", 0}, {"12,345,678", "12345678.00", 12345678}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        f->edtAmount->clear();
        QApplication::clipboard()->setText(QString::fromLatin1(c.Pasted));
        f->edtAmount->paste();
        EXPECT_EQ(f->edtAmount->text(), QString::fromLatin1(c.Pasted));
        QTest::keyClick(f->edtAmount, Qt::Key_Return);
        EXPECT_EQ(f->edtAmount->text(), QString::fromLatin1(c.Shown));
        EXPECT_EQ(f->GetBalanceValue(), rtl::Currency(c.Value));
    }
    // Typed, the comma and letters do not get in.
    f->edtAmount->clear();
    // Typed keys are filtered one at a time: from "1,2x5" the comma and the x are refused, leaving
    // 125. Pasting takes another path, which is why the cases above could hold commas.
    QTest::keyClicks(f->edtAmount, QStringLiteral("1,2x5"));
    EXPECT_EQ(f->edtAmount->text(), QStringLiteral("125"));
    QApplication::clipboard()->clear();
}

TEST_F(FinancialFormsTest, SwitchingToOwnerResetsTheDebtCollectorAndTheRunSendsAll)
{
    // Contact 20 receives a login, the Active flag and a department row before the form is
    // created, and is later picked by name in the debt collector box.
    Exec("update dbo.CustContact set login = 'oowner', Active = 1 where contactID = 20");
    Exec("insert into dbo.DeptContact (DeptID, ContactID) values (3, 20)");
    RegisterBillingDocumentsReports();
    const TReportCatalogueFill* fill = TReportCatalogue::Find(QStringLiteral("actRptOutstandingBalance"));
    std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
    auto& f = dynamic_cast<TfmRPTOutstandingBalance&>(*form);
    QAbstractButton* owner = f.rgSelectType->ButtonGroup()->button(0);
    QAbstractButton* collector = f.rgSelectType->ButtonGroup()->button(1);
    ASSERT_TRUE(owner && collector);
    EXPECT_FALSE(f.cbxDebtCollector->isEnabled());
    collector->click();
    EXPECT_TRUE(f.cbxDebtCollector->isEnabled());
    EXPECT_FALSE(f.sbSelectOwner->isEnabled());
    EXPECT_EQ(f.GetOption(), TOrvoOutstandingBalanceOption::oboDebtCollector);
    f.cbxDebtCollector->setCurrentText(QStringLiteral("Owner, Olga"));
    EXPECT_EQ(f.GetDebtCollectorID(), 20);
    owner->click();
    // Going back to owner must empty the box, not just disable it. Otherwise collector 20 would
    // still go along with a run by owner; the report has to receive -1, which stands for all
    // collectors.
    EXPECT_EQ(f.cbxDebtCollector->currentIndex(), -1);
    EXPECT_EQ(f.cbxDebtCollector->currentText(), QString());
    EXPECT_FALSE(f.cbxDebtCollector->isEnabled());
    EXPECT_TRUE(f.sbSelectOwner->isEnabled());
    TOrvoScreenBatcher batcher;
    fill->Run(form.get(), batcher);
    ASSERT_EQ(batcher.Reports().Count(), 1);
    auto& r = dynamic_cast<TrptOutstandingBalance&>(*batcher.Reports().GetReport(0));
    EXPECT_EQ(r.Params().Option, TOrvoOutstandingBalanceOption::oboOwner);
    EXPECT_EQ(r.Params().DebtCollectorID, -1);
    TReportCatalogue::Clear();
}

TEST_F(FinancialFormsTest, TheTreeMenusTickAllAndInvertAndTheSetterTicksByDescription)
{
    Exec("insert into dbo.AccountType (accountTypeID, description) values (1, 'Debit Order'), (2, 'Cash'), (3, 'Cheque')");
    Exec("insert into dbo.CustCategoryStatus (custCategoryStatusID, description) values (2, 'Suspended')");
    std::unique_ptr<TfmRPTOutstandingBalance> f(TfmBasic::Create<TfmRPTOutstandingBalance>());
    ASSERT_GE(f->tvAccountTypes->topLevelItemCount(), 2);
    ASSERT_GE(f->tvMasterStatuses->topLevelItemCount(), 1);
    const int types = f->tvAccountTypes->topLevelItemCount();
    TOrvoIDStringList ticked;
    f->GetAccountTypeIDs(ticked);
    // A new form starts with the account types all ticked, so the first inversion leaves none. The
    // same list is passed to the getter again and again and must be refilled, not added to.
    EXPECT_EQ(ticked.Count(), types);
    MenuAction(*f->pmAccountTypes, QStringLiteral("In&vert Selection"))->trigger();
    f->GetAccountTypeIDs(ticked);
    EXPECT_EQ(ticked.Count(), 0);
    // The setter ticks the named types.
    TOrvoIDStringList wanted;
    // The id -5 belongs to no row on purpose. The row is found by its description, and reading
    // back must give the id stored in the tree and not the -5.
    wanted.Add(f->tvAccountTypes->topLevelItem(1)->text(0), -5);
    f->SetAccountTypeIDs(wanted);
    f->GetAccountTypeIDs(ticked);
    ASSERT_EQ(ticked.Count(), 1);
    EXPECT_EQ(ticked.GetDescriptionValue(0), f->tvAccountTypes->topLevelItem(1)->text(0));
    EXPECT_EQ(ticked.GetObjectID(0), f->tvAccountTypes->topLevelItem(1)->data(0, Qt::UserRole).toInt());
    MenuAction(*f->pmAccountTypes, QStringLiteral("In&vert Selection"))->trigger();
    f->GetAccountTypeIDs(ticked);
    EXPECT_EQ(ticked.Count(), types - 1);
    MenuAction(*f->pmAccountTypes, QStringLiteral("Select &All"))->trigger();
    f->GetAccountTypeIDs(ticked);
    EXPECT_EQ(ticked.Count(), types);

    TOrvoScreenBatcher batcher;
    const int statuses = f->tvMasterStatuses->topLevelItemCount();
    MenuAction(*f->pmMasterStatuses, QStringLiteral("Select &All"))->trigger();
    auto* r = batcher.Reports().Add<TrptOutstandingBalance>();
    // The getter writes straight into the parameters of a queued report. The second call, after
    // the inversion, must bring the same list back to 0.
    f->GetSelectedCustCategoryStatusIDs(r->Params().CustCategoryStatusIDs);
    EXPECT_EQ(r->Params().CustCategoryStatusIDs.Count(), statuses);
    MenuAction(*f->pmMasterStatuses, QStringLiteral("In&vert Selection"))->trigger();
    f->GetSelectedCustCategoryStatusIDs(r->Params().CustCategoryStatusIDs);
    EXPECT_EQ(r->Params().CustCategoryStatusIDs.Count(), 0);
}

TEST_F(FinancialFormsTest, TheBillingForUserFormTakesThePickedUser)
{
    Exec("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, login, Active) values (21, 31, 'Pia', 'Picker', 'ppicker', 1)");
    std::unique_ptr<TfmRPTBillingForUser> f(TfmBasic::Create<TfmRPTBillingForUser>());
    const int me = OrvoGlobals().DBOrvo().getCurrentUser()->GetID();
    EXPECT_EQ(f->GetUserID(), me);
    auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser());
    ASSERT_TRUE(user);
    EXPECT_EQ(f->lebUser->Edit()->text(), user->GetFullName());
    uitest::ModalResponder modal;
    // The answer to the dialog is registered before the button is clicked, because the click does
    // not return until the modal dialog closes.
    modal.ExpectDialog<TfmViewUsers>([](TfmViewUsers& d) {
        // The owner filter is switched off and the search narrowed to one login before the data is
        // loaded, so that contact 21 can be located and selected.
        d.SetShowOwnerCustomersOnly(false);
        d.SetSearchText(QStringLiteral("ppicker"));
        d.RefreshData();
        ASSERT_TRUE(d.DataSource()->Locate(QStringLiteral("ContactID"), 21));
        d.actSelect->Execute();
    });
    f->lebUser->ButtonClick();
    EXPECT_EQ(f->GetUserID(), 21);
    EXPECT_EQ(f->lebUser->Edit()->text(), QStringLiteral("Picker, Pia"));
    // Cancelled: the user stays.
    modal.ExpectDialog<TfmViewUsers>([](TfmViewUsers& d) { d.reject(); });
    f->lebUser->ButtonClick();
    EXPECT_EQ(f->GetUserID(), 21);
    // Set by id: the full name is loaded.
    f->SetUserID(20);
    EXPECT_EQ(f->lebUser->Edit()->text(), QStringLiteral("Owner, Olga"));
}

TEST_F(FinancialFormsTest, TheCommissionsPagesGroupByUserAndAccount)
{
    auto r = New<TrptCommissions>();
    r->SetAccountID(November);
    Output(*r, TOrvoReportFileFormat::ffPDF);
    // Totals come in three steps without VAT: per account 1,200 and 50, for the user 1,250, then
    // the report total. The user total and the "Totals:" row hold the same figures but must be two
    // separate lines.
    ExpectLinesInOrder(PrintedText(*r), {
                                            "Commissions",
                                            "Billing Period:\\s+November 2026",
                                            "Description:\\s+Amount:\\s+Commission\\. \\(%\\):\\s+Comm\\. Amount:",
                                            "Owner, Olga",
                                            "ACM001 - Acme Mining",
                                            "Handset\\s+1,000\\.00\\s+10\\s+100\\.00",
                                            "Airtime\\s+200\\.00\\s+12\\s+24\\.00",
                                            "1,200\\.00\\s+124\\.00",
                                            "NOV002 - No Vat CC",
                                            "Airtime\\s+50\\.00\\s+12\\s+6\\.00",
                                            "50\\.00\\s+6\\.00",
                                            "1,250\\.00\\s+130\\.00",
                                            "Totals:\\s+1,250\\.00\\s+130\\.00",
                                        });
}

TEST_F(FinancialFormsTest, TheBillingForOneUserPagesNameTheOwnerAndTotalEachAccount)
{
    auto r = New<TrptBillingForUser>();
    r->SetAccountID(November);
    // The id picks the owner of the customers, not the user on the bill: bill 4 has no UserID and
    // its "Old" line is still expected.
    r->UserID = 20;
    Output(*r, TOrvoReportFileFormat::ffPDF);
    // These lines use the bills' own descriptions, so bill 1 reads "Handsets" and not the stock
    // name. The cash receipt of -100 does not lower the total, which is 1,000 + 200 + 50 = 1,250.
    ExpectLinesInOrder(PrintedText(*r), {
                                            "Commissions For User",
                                            "Billing Period:\\s+November 2026\\s+Service:\\s+All",
                                            "Owner Name:\\s+Owner, Olga",
                                            "Description\\s+Amount",
                                            "ACM001 - Acme Mining",
                                            "Airtime\\s+200\\.00",
                                            "Handsets\\s+1,000\\.00",
                                            "1,200\\.00",
                                            "NOV002 - No Vat CC",
                                            "Old\\s+50\\.00",
                                            "50\\.00",
                                            "Total:\\s+1,250\\.00",
                                        });
}

} // namespace finforms

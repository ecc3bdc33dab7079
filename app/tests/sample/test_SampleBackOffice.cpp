// The program's --load-sample on a new embedded database: refused before the
// first administrator and a second time, and once loaded every window the
// menus and the workbench open shows the sample's rows, the customer
// documents print (the itemised bill in each of its layouts, the ROC/LOE
// quote from the workbench's Quotes tab) with the totals of the stored rows,
// and the CDR consoles list calls.
#include "app/tests/ProgramSuite.h"
#include "app/un_OrvoProgram.h"
#include "app/tests/SampleWindows.h"
#include "billing_documents/rocloe/fr_CustQuotes.h"
#include "billing_documents/rocloe/rpt_RocLoeQuote.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "customers/record/un_Customers.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "shell/base/fm_DBSearchable.h"
#include "shell/base/fm_Searchable.h"
#include "shell/base/fm_UtilViewControlBar.h"
#include "shell/base/un_SecureAction.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/ui_Modal.h"
#include "reports/printer/un_ReportRenderer.h"
#include "shell/startup/fm_Login.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "sample/un_SampleBackOffice.h"
#include "testing/ui/ModalResponder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using rtl::Currency;

// Both the command-line creation of the administrator and the login dialog take the password from
// this constant, so the two cannot drift apart.
const QString AdminPassword = QStringLiteral("sample day 42");

// Answers whatever a window puts up while the menu rows are tried: dialogs
// are closed, questions cancelled, and each is noted.
class TNotingResponder : public ui::Responder {
public:
    // Rejecting the dialog ends its modal loop, so the walk over tabs and menu rows goes on. The
    // entry left in Shown makes the later expectation of an empty list fail and name the dialog.
    void RespondDialog(QDialog& dialog) override
    {
        // The meta-object gives the dialog's real class although only a QDialog reference is at
        // hand, so a failure says which form came up.
        Shown << QStringLiteral("dialog %1").arg(QString::fromLatin1(dialog.metaObject()->className()));
        dialog.reject();
    }
    ui::ModalResult RespondMessage(const ui::MessageRequest& request) override
    {
        Shown << QStringLiteral("message %1").arg(request.Text);
        return ui::ModalResult::mrCancel;
    }
    // A file request gets an empty path and, unlike dialogs and messages, leaves no entry in
    // Shown.
    QString RespondFile(const ui::FileDialogRequest&, QString*) override { return {}; }
    QStringList Shown;
};

// The rows of the item views of a window, summed.
int RowsIn(QWidget& Window)
{
    // The search for views goes through the whole widget tree of the window. isVisibleTo asks
    // whether a view would show if Window itself were shown, so views on a hidden page are left
    // out while Window need not be on screen. rowCount without a parent counts top-level rows, so
    // the children of tree rows add nothing.
    int rows = 0;
    for (QAbstractItemView* view : Window.findChildren<QAbstractItemView*>())
        if (view->model() && view->isVisibleTo(&Window))
            rows += view->model()->rowCount();
    return rows;
}

// Money as the documents print it: two decimals, no thousands under a thousand.
QString MoneyText(Currency C)
{
    // Raw counts ten-thousandths, so after rounding to two decimals dividing by 100 leaves whole
    // cents. 12.345 is raw 123450, rounds to 123500 and gives 1235 cents, printed as 12.35.
    const std::int64_t cents = C.RoundHalfAway(2).Raw() / 100;
    const std::int64_t whole = (cents < 0 ? -cents : cents) / 100;
    // The sign comes from cents and not from whole, because whole is 0 for amounts under one: -50
    // cents must print as -0.50. The remainder is padded to two digits, so 5 cents print as 05.
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg((cents < 0 ? -cents : cents) % 100, 2, 10, QLatin1Char('0'));
}

// The text of a PDF (poppler's pdftotext).
QString PdfText(const QByteArray& Pdf)
{
    // The directory deletes itself and the PDF in it when the function returns, so the text has to
    // be read from the process before then.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("doc.pdf")));
    file.open(QIODevice::WriteOnly);
    file.write(Pdf);
    // Closing flushes the buffered bytes to disk before the other process opens the file.
    file.close();
    QProcess p;
    // The final dash sends the text to standard output, and -layout keeps words that share a line
    // on the page together. If the tool cannot be started the result is empty, and the callers'
    // searches for figures then fail.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A sum of money with thousands separators and the given decimals ("#,##0.00"), rounded half away.
QString Figure(Currency C, int Decimals = 2)
{
    // For 0 to 4 decimals unit times scale is 10000, the raw units of one. With 3 decimals unit is
    // 10 and scale 1000: 1234.5678 is raw 12345678, rounds to 12345680, becomes 1234568 and prints
    // as 1,234.568.
    std::int64_t unit = 1, scale = 1; // raw units of the last decimal; the decimals' scale
    for (int d = Decimals; d < 4; ++d)
        unit *= 10;
    for (int d = 0; d < Decimals; ++d)
        scale *= 10;
    std::int64_t v = C.RoundHalfAway(Decimals).Raw() / unit;
    // The sign is taken off before the division and the remainder, which would otherwise both come
    // out negative and put a minus sign into the decimals.
    const bool negative = v < 0;
    if (negative)
        v = -v;
    const QString digits = QString::number(v / scale);
    QString grouped;
    // A comma goes before a digit when the digits from it to the end are a multiple of three. For
    // 1234567 that is at index 1 (six left) and index 4 (three left); the test on i keeps 123 from
    // starting with a comma.
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits[i];
    }
    return (negative ? QStringLiteral("-") : QString()) + grouped +
           (Decimals ? QStringLiteral(".%1").arg(v % scale, Decimals, 10, QLatin1Char('0')) : QString());
}

// A sum of the stored rows of a query's first column, as money.
Currency SumOf(db::Connection& Db, const QString& Sql, const QVariantList& Values)
{
    Currency total;
    db::Query q;
    q.SetConnection(&Db);
    q.SetSQL(Sql);
    // Values are bound by position, so callers pass them in the order of the query's placeholders.
    // A query that needs the same id twice names two placeholders, such as :b and :b2, and gets
    // the id twice.
    for (int i = 0; i < Values.size(); ++i)
        q.Params().Items(i).SetValue(Values[i]);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        total += q.Fields(0).AsCurrency();
    return total;
}

// The ROC/LOE quote of the workbench's customer, as the user prints it: the
// Quotes tab, its row selected, "View" as PDF; the PDF's totals are the
// quote's stored items. The quotation has no text of its own.
void PrintsTheQuote(TfmCustomerServices& Workbench, db::Connection& Db, int Cust)
{
    // An ASSERT that fails in here leaves this function but not the calling test, which goes on to
    // the menu windows; the trace marks such failures as the quote's.
    SCOPED_TRACE("ROC/LOE quote");
    // The tab is found by its caption, not by a fixed index, so reordering the tabs does no harm.
    // If no caption matches, tab ends equal to the count and the ASSERT stops before that index is
    // used.
    int tab = 0;
    while (tab < Workbench.pcCustomer->count() && Workbench.pcCustomer->tabText(tab) != QLatin1String("Quotes"))
        ++tab;
    ASSERT_LT(tab, Workbench.pcCustomer->count());
    Workbench.pcCustomer->setCurrentIndex(tab);
    // The timer is stopped and the tab loaded directly, so the rows are fetched here and not
    // whenever a timer fires, and the checks below don't depend on timing.
    Workbench.Tabs()->TabChangeTimer()->stop();
    Workbench.Tabs()->LoadActiveTab();
    QApplication::processEvents();
    auto* quotes = Workbench.pcCustomer->widget(tab)->findChild<TfrCustQuotes*>();
    ASSERT_NE(quotes, nullptr);
    // Exactly one row is required, which is what lets the highest quote id of the customer stand
    // for the row on screen.
    ASSERT_EQ(quotes->AnElXTree->TopCount(), 1);
    const int quote = Db.ExecSQLScalar(QStringLiteral("select max(id) from dbo.Quote where CustID = :c"), {Cust}).toInt();
    const QString items = QStringLiteral("select %1 from dbo.QuoteItem where QuoteID = :q");
    // The items text has its column filled in by arg, so the three sums run over the same rows of
    // QuoteItem and differ just in the column.
    const Currency price = SumOf(Db, items.arg(QStringLiteral("price")), {quote});
    const Currency vat = SumOf(Db, items.arg(QStringLiteral("VAT")), {quote});
    const Currency total = SumOf(Db, items.arg(QStringLiteral("Total")), {quote});
    // The stored items have to agree among themselves first; otherwise a mismatch further down
    // could not be told from bad sample data.
    ASSERT_EQ(price + vat, total);
    ui::GridRow* row = quotes->AnElXTree->TopRow(0);
    EXPECT_EQ(row->CellText(TfrCustQuotes::colAmount), Figure(price));
    EXPECT_EQ(row->CellText(TfrCustQuotes::colVAT), Figure(vat));
    EXPECT_EQ(row->CellText(TfrCustQuotes::colTotal), Figure(total));
    // The row is selected before the action is checked, since the action works on the selected
    // quote.
    row->SetSelected(true);
    ASSERT_TRUE(quotes->secaEdit->isEnabled());
    quotes->cbPreviewFormat->setCurrentIndex(TfrCustQuotes::pfPDF);
    // The buffer is declared before the hook that holds a reference to it, so it outlives the
    // hook.
    QByteArray pdf;
    // The hook takes the place of the PDF viewer and receives the path of the finished file. It
    // keeps the bytes in memory, then closes the file before removing it, because some platforms
    // refuse to delete an open file.
    orvotest::ScopedHook viewer(TrptBasic::OpenPdfHook, [&pdf](const QString& File) {
        QFile f(File);
        if (f.open(QIODevice::ReadOnly))
            pdf = f.readAll();
        f.close();
        QFile::remove(File);
        return true;
    });
    quotes->secaEdit->Execute();
    // This also catches a hook that was never called or could not open the file, as pdf is then
    // still empty.
    ASSERT_TRUE(pdf.startsWith("%PDF"));
    const QString text = PdfText(pdf);
    for (const QString& shown : {QStringLiteral("Quotation"), QStringLiteral("Quote No: Q000001"), QStringLiteral("Total (SLD):"),
                                 Figure(price), Figure(vat), Figure(total)})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << " not in the PDF:\n" << text.toStdString();

    // As text: refused, the quotation writes no text file.
    std::unique_ptr<TrptRocLoeQuote> report(TfmBasic::Create<TrptRocLoeQuote>());
    // This report is driven directly, without the tab, so customer, destination, format and quote
    // are set by hand before Print.
    report->SetCustomerID(Cust);
    report->Destination = TOrvoReportDestination::rdFile;
    report->fileFormat = TOrvoReportFileFormat::ffTXT;
    report->SetQuoteID(quote);
    // The refusal has to arrive as an EOrvoException with exactly this message. A Print that
    // returns normally is recorded as a failure.
    try {
        report->Print();
        ADD_FAILURE() << "the quote printed as text";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Print to text not implemented!"));
    }
}

// A total: the text document's line with it, and its figure, which the PDF shows too.
struct TTotal {
    QString Line, Figure;
};

// One customer document through the renderer as PDF and as text: each total in the text, its figure in the PDF too.
void PrintsWithTotals(int Type, int Cust, const QMap<QString, QString>& Query, const std::vector<TTotal>& Totals)
{
    // One request serves both renderings and only FormatCode changes between them: 1 yields the
    // PDF, 2 the text. Both therefore describe the same document and can be held against the same
    // totals.
    TReportRenderRequest r;
    r.ReportTypeID = Type;
    r.CustID = Cust;
    r.Query = Query;
    r.FormatCode = 1;
    const TReportRenderResult pdf = TOrvoReportRenderer::Render(r);
    ASSERT_EQ(pdf.Status, 200) << pdf.Error.toStdString();
    ASSERT_TRUE(pdf.Body.startsWith("%PDF"));
    r.FormatCode = 2;
    const TReportRenderResult text = TOrvoReportRenderer::Render(r);
    ASSERT_EQ(text.Status, 200) << text.Error.toStdString();
    const QString pdfText = PdfText(pdf.Body);
    const QString body = QString::fromUtf8(text.Body);
    // The whole line is looked for in the text document alone, where spacing is fixed. The spacing
    // of the PDF's text is rebuilt by pdftotext, so there the bare figure has to do.
    for (const TTotal& total : Totals) {
        EXPECT_TRUE(body.contains(total.Line)) << total.Line.toStdString() << " not in\n" << text.Body.toStdString();
        EXPECT_TRUE(body.contains(total.Figure)) << total.Figure.toStdString() << " not in the text";
        EXPECT_TRUE(pdfText.contains(total.Figure)) << total.Figure.toStdString() << " not in the PDF:\n" << pdfText.toStdString();
    }
}

// What one itemised bill's stored calls add up to: the customer's rated calls
// of the billing run on the service.
struct TBillTotals {
    // Counts each row the query returns, whatever its kind, while Rows and Messages depend on the
    // kind of call.
    int Calls = 0;
    int Rows = 0;     // a detailed bill's rows: each call, but one per line for its data sessions
    int Messages = 0; // the message parts of the text messages
    // Sums of CustomerCost and ComparisonCost. Their difference, Comparison minus Amount, is the
    // savings figure of the comparative layouts.
    Currency Amount, Comparison;
    // The charge per line, or per grouping, and kind of call: the rows of a summary.
    std::map<QString, Currency> ByLine, ByGrouping;
};

TBillTotals BillTotals(db::Connection& Db, int Cust, int AccID, int Service)
{
    db::Query q;
    q.SetConnection(&Db);
    // The left joins keep calls that lack a call type, lease, contract or entity; they fall back
    // to kind 1 and the grouping <Other>. A line must match at most one ContractLease row, or its
    // calls would be counted once per match. The bill's service is an outbound one, while calls
    // carry the inbound one, so LinkService translates between them.
    q.SetSQL(QStringLiteral(
        "select c.LineNo, coalesce(e.Description, '<Other>'), coalesce(t.GroupCallTypeId, 1), c.CustomerCost, c.ComparisonCost, "
        "c.SmsParts from dbo.Calls c left join dbo.CallType t on t.CallTypeID = c.CallTypeID "
        "left join dbo.ContractLease cl on cl.LineID = c.LineID left join dbo.Contract ct on ct.ContractID = cl.ContractID "
        "left join dbo.CustomerEntity e on e.ID = ct.EntityID "
        "where c.CustID = :c and c.AccID = :a and c.RateStatus = 1 and c.InServiceID in "
        "(select INServiceID from dbo.LinkService where OUTServiceID = :s)"));
    q.Params().Items(0).SetValue(Cust);
    q.Params().Items(1).SetValue(AccID);
    q.Params().Items(2).SetValue(Service);
    q.Open();
    TBillTotals t;
    // Collects the distinct lines that have data sessions, because a detailed bill gives such a
    // line one row however many sessions it has.
    QSet<QString> dataLines;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString line = q.Fields(0).AsString();
        const int kind = q.Fields(2).AsInteger();
        const Currency cost = q.Fields(3).AsCurrency();
        ++t.Calls;
        // Kind 2 calls go into the set and the others count as rows at once. Three calls of kind 1
        // and four of kind 2 spread over two lines give Calls 7 and Rows 3 + 2 = 5.
        if (kind == 2)
            dataLines.insert(line);
        else
            ++t.Rows;
        // A text message counts once in Calls and Rows but by its parts here: one message of two
        // parts and one of a single part add 3.
        if (kind == 3)
            t.Messages += q.Fields(5).AsInteger();
        t.Amount += cost;
        t.Comparison += q.Fields(4).AsCurrency();
        // The kind is part of the key because a summary prints a separate row for each kind: line
        // A with kinds 1 and 2 makes the rows A|1 and A|2, which are later rounded separately.
        t.ByLine[line + QLatin1Char('|') + QString::number(kind)] += cost;
        t.ByGrouping[q.Fields(1).AsString() + QLatin1Char('|') + QString::number(kind)] += cost;
    }
    // The data lines are added after the loop, when the set is complete; adding them inside it
    // would count a line again for each session.
    t.Rows += int(dataLines.size());
    return t;
}

// A summary's total as its text adds it up: the rows' charges as printed, to Decimals.
Currency PrintedSum(const std::map<QString, Currency>& Rows, int Decimals)
{
    // Rounding comes before adding, as a reader adding up the printed rows would do it. Two rows
    // of 1.005 print as 1.01 each and add up to 2.02, whereas the unrounded sum is 2.01.
    Currency total;
    for (const auto& [key, charge] : Rows)
        total += charge.RoundHalfAway(Decimals);
    return total;
}

// The customers whose services pick the styles of the itemised bill.
enum class TBillHolder { Normal, Sms, PrepaidSms, Extensions };

// Every itemised bill layout for a sample customer, as PDF and as text; the
// totals of each are its stored calls. "{name}" in a line stands for a total.
void PrintsEveryItemisedBillLayout(db::Connection& Db, int AccID)
{
    const auto holder = [&Db](TBillHolder Who) {
        // The first customer (by account number) with a contract on a service of the style's group.
        static const char* const where[] = {"s.GroupID not in (6, 8)", "s.GroupID = 6 and u.AccountTypeID <> 4",
                                            "s.GroupID = 6 and u.AccountTypeID = 4", "s.GroupID = 8"};
        db::Query q;
        q.SetConnection(&Db);
        // The enumerator's number picks the condition, so the order of where must follow
        // TBillHolder: Sms is 1 and selects group 6 without account type 4. Sorting before the
        // limit makes the choice repeatable from run to run.
        q.SetSQL(QStringLiteral("select u.CustID, s.serviceID from dbo.Contract t join dbo.Customer u on u.CustID = t.CustID join "
                                "dbo.Service s on s.serviceID = t.OutServiceID where %1 order by u.AcctNo, s.serviceID limit 1")
                     .arg(QString::fromLatin1(where[int(Who)])));
        q.Open();
        return std::make_pair(q.Fields(0).AsInteger(), q.Fields(1).AsInteger());
    };
    // Builds a totals line as the text document lays it out: five spaces, then the label padded to
    // Width. "Count:" is six characters and gets four more spaces. "Equiv PTT:" already fills ten,
    // which is why the comparative block passes 16.
    const auto totalsLine = [](const char* Label, const char* Value, int Width = 10) {
        return QStringLiteral("     ") + QString::fromLatin1(Label).leftJustified(Width) + QString::fromLatin1(Value);
    };
    // The words in braces are placeholders. They are filled in per layout once the totals of that
    // layout's customer and service are known, so these templates can be shared.
    const QString count = totalsLine("Count:", "{calls} call(s)"), rows = totalsLine("Count:", "{rows} call(s)"),
                  messages = totalsLine("Count:", "{messages} message(s)"), service = totalsLine("Service:", "{service}"),
                  excl = totalsLine("Amount:", "SLD{amount} (excl VAT)"), credits = totalsLine("Amount:", "{amount} (credits)");
    // Here the count is {rows}, not {calls}, since the comparative detailed bills also fold a
    // line's data sessions into one row.
    const QStringList comparative{totalsLine("Count:", "{rows} call(s)", 16), totalsLine("Amount:", "SLD{amount}", 16),
                                  totalsLine("Equiv PTT:", "SLD{cmp}", 16), totalsLine("Savings:", "SLD{savings}", 16)};
    const QStringList extensions{totalsLine("Count:", "{calls} active extensions"), totalsLine("Amount:", "SLD{byline} (excl VAT)")};
    // The column headings of the text, which tell the layouts apart.
    const char* const summaryHeading = "Line Number     No of Calls            Usage       Charge";
    // Headings are compared character by character as whole lines, so the runs of spaces in them
    // matter and must not be tidied.
    const char* const summaryByGroupingHeading = "Line Number                                       No of Calls            Usage       Charge";
    const char* const messagesByGroupingHeading =
        "Date & Time         Extension                      Number         Destination            Messages           Charge";
    const char* const extensionsHeading = "Extension       Date             Username                                 Charge";
    using B = TBillHolder;
    // One entry per layout: the customer style and request flags that select it, then what its
    // text and PDF must contain. A new layout needs just a new entry, as the loop below derives
    // the request and the checks from it.
    const struct {
        const char* Layout;
        B Who;
        bool Summary, Comparative;
        const char* GroupedBy;
        // Guards against the wrong layout being rendered, since several layouts share the same
        // totals lines and would pass on those alone.
        const char* Heading;
        QStringList Lines; // of the text
        // A placeholder like those in Lines. It is separate because the page may show another
        // figure than the text: the SMS summaries print {byline3} or {bygrouping3} in the text but
        // {cellular} on the page.
        const char* Pdf;   // the figure of the bill's total on the page
    } layouts[] = {
        {"summary", B::Normal, true, false, "LineNo", summaryHeading, {count, totalsLine("Amount:", "SLD{byline} (excl VAT)")}, "{amount}"},
        {"detailed", B::Normal, false, false, "LineNo", "Date & Time         Line          Number Dialled Destination     Duration  Charge",
         {rows, totalsLine("Amount:", "R{amount} (excl VAT)")}, "{amount}"},
        {"comparative summary", B::Normal, true, true, "LineNo",
         "Line            No of Calls          Minutes       Charge     Equiv PTT    Savings  %",
         {count, totalsLine("Amount:", "SLD{byline} (excl VAT)")}, "{amount}"},
        {"comparative", B::Normal, false, true, "LineNo",
         "Date & Time         Line         Number Dialled Destination              Duration      Charge    Equiv PTT Savings   %", comparative,
         "{amount}"},
        {"summary by grouping", B::Normal, true, false, "", summaryByGroupingHeading,
         {count, totalsLine("Amount:", "SLD{bygrouping} (excl VAT)")}, "{amount}"},
        {"detailed by grouping", B::Normal, false, false, "",
         "Date & Time         Line                           Number Dialled Destination            Duration           Charge", {rows, excl},
         "{amount}"},
        {"detailed by extension", B::Normal, false, false, "Extension",
         "Date & Time         Extension                      Number Dialled Destination            Duration           Charge", {rows, excl},
         "{amount}"},
        {"comparative summary by grouping", B::Normal, true, true, "",
         "                                        No of Calls          Minutes       Charge       Equiv PTT            Savings  %",
         {count, totalsLine("Amount:", "SLD{bygrouping} (excl VAT)")}, "{amount}"},
        {"comparative by grouping", B::Normal, false, true, "",
         "Date & Time          Line                          Number Dialled  Destination         Duration     Charge      Equiv PTT Savings   %",
         comparative, "{amount}"},
        {"SMS detailed", B::Sms, false, false, "LineNo", "Date & Time         Number        Destination                    Messages  Charge",
         {messages, totalsLine("Amount:", "SLD{amount3} (excl VAT)"), service}, "{cellular}"},
        {"prepaid SMS detailed", B::PrepaidSms, false, false, "LineNo",
         "Date & Time         Extension     Number         Destination     Messages  Charge", {messages, credits, service}, "{amount}"},
        {"prepaid SMS detailed by grouping", B::PrepaidSms, false, false, "", messagesByGroupingHeading, {messages, credits, service},
         "{amount}"},
        {"prepaid SMS summary", B::PrepaidSms, true, false, "LineNo", summaryHeading,
         {count, totalsLine("Amount:", "SLD{byline3} (excl VAT)")}, "{cellular}"},
        {"prepaid SMS summary by grouping", B::PrepaidSms, true, false, "", summaryByGroupingHeading,
         {count, totalsLine("Amount:", "SLD{bygrouping3} (excl VAT)")}, "{cellular}"},
        {"SMS detailed by grouping", B::Sms, false, false, "", messagesByGroupingHeading, {messages, excl, service}, "{amount}"},
        {"SMS summary", B::Sms, true, false, "LineNo", summaryHeading, {count, totalsLine("Amount:", "SLD{byline3} (excl VAT)")},
         "{cellular}"},
        {"SMS summary by grouping", B::Sms, true, false, "", summaryByGroupingHeading,
         {count, totalsLine("Amount:", "SLD{bygrouping3} (excl VAT)")}, "{cellular}"},
        {"extensions summary", B::Extensions, true, false, "LineNo",
         "Line Number                                  Active Extensions           Months", extensions, "{amount}"},
        {"extensions summary by grouping", B::Extensions, true, false, "",
         "Line Number                                  Active Extensions           Months", extensions, "{amount}"},
        {"extensions detailed", B::Extensions, false, false, "LineNo", extensionsHeading,
         {totalsLine("Count:", "{rows} (active extensions)"), excl}, "{amount}"},
        {"extensions detailed by grouping", B::Extensions, false, false, "", extensionsHeading,
         {totalsLine("Count:", "{rows} (active extensions)"), excl}, "{amount}"},
    };
    // Being a set, it keeps one entry per customer and service however many layouts use the pair,
    // so its final size shows whether the four styles really found four different bills.
    QSet<QPair<int, int>> bills; // customer and service
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.Layout);
        // The lookup and the totals are worked out afresh for each layout, so no entry depends on
        // the one before it.
        const auto [cust, service] = holder(l.Who);
        ASSERT_GT(cust, 0);
        bills.insert({cust, service});
        const TBillTotals t = BillTotals(Db, cust, AccID, service);
        // Without calls the expected totals would be zero and a blank bill could pass.
        ASSERT_GT(t.Calls, 0);
        const QString serviceName =
            Db.ExecSQLScalar(QStringLiteral("select Description from dbo.Service where serviceID = :s"), {service}).toString();
        // The closing brace is part of each name, so replacing {amount} leaves {amount3} alone.
        // Messages go through Figure as money does, so 12 parts are expected as 12.00. For
        // {cellular}, 1.230 becomes 1.23 while 1.234 stays.
        const std::map<QString, QString> values{
            {QStringLiteral("{calls}"), QString::number(t.Calls)},
            {QStringLiteral("{rows}"), QString::number(t.Rows)},
            {QStringLiteral("{messages}"), Figure(Currency(t.Messages))},
            {QStringLiteral("{amount}"), Figure(t.Amount)},
            {QStringLiteral("{amount3}"), Figure(t.Amount, 3)},
            // The cellular format: three decimals, the third left out when it is 0.
            {QStringLiteral("{cellular}"), Figure(t.Amount, 3).endsWith(QLatin1Char('0')) ? Figure(t.Amount) : Figure(t.Amount, 3)},
            {QStringLiteral("{cmp}"), Figure(t.Comparison)},
            {QStringLiteral("{savings}"), Figure(t.Comparison - t.Amount)},
            {QStringLiteral("{byline}"), Figure(PrintedSum(t.ByLine, 2))},
            {QStringLiteral("{bygrouping}"), Figure(PrintedSum(t.ByGrouping, 2))},
            {QStringLiteral("{byline3}"), Figure(PrintedSum(t.ByLine, 3))},
            {QStringLiteral("{bygrouping3}"), Figure(PrintedSum(t.ByGrouping, 3))},
            {QStringLiteral("{service}"), serviceName}};
        // S is taken by value, so the replacements change a copy and the shared templates stay
        // intact for the next layout.
        const auto fill = [&values](QString S) {
            for (const auto& [name, value] : values)
                S.replace(name, value);
            return S;
        };
        // The query holds strings, so the numbers and the two flags are turned into text. AccId
        // selects the billing run and ServiceId the service, the same pair that BillTotals
        // filtered on.
        QMap<QString, QString> query{{QStringLiteral("AccId"), QString::number(AccID)},
                                     {QStringLiteral("ServiceId"), QString::number(service)},
                                     {QStringLiteral("summary"), l.Summary ? QStringLiteral("true") : QStringLiteral("false")},
                                     {QStringLiteral("comparative"), l.Comparative ? QStringLiteral("true") : QStringLiteral("false")}};
        // The parameter is left out altogether for layouts that name no column to group by; those
        // are the ones grouped by the customer's entities.
        if (*l.GroupedBy)
            query.insert(QStringLiteral("groupedBy"), QString::fromLatin1(l.GroupedBy));
        // Each line whole, the heading too.
        std::vector<TTotal> totals{{QStringLiteral("\r\n%1\r\n").arg(QString::fromLatin1(l.Heading)), fill(QString::fromLatin1(l.Pdf))}};
        // The line breaks on both sides make a match cover a complete line, so extra text before
        // or after it fails. Each entry carries the same PDF figure, which is harmlessly checked
        // again.
        for (const QString& line : l.Lines)
            totals.push_back({QStringLiteral("\r\n%1\r\n").arg(fill(line)), fill(QString::fromLatin1(l.Pdf))});
        // The 2 is the renderer's report type for itemised bills; statements use 3, invoices and
        // credit notes 1.
        PrintsWithTotals(2, cust, query, totals);
    }
    EXPECT_EQ(bills.size(), 4) << "a bill of each style";
}

class SampleBackOfficeProgram : public apptest::ProgramSuite {
protected:
    // Runs the load as the command line does and returns its exit code with what it wrote to
    // standard error. Google Test allows one capture of stderr at a time, so each capture must be
    // ended before the next begins.
    static std::pair<int, std::string> LoadSample()
    {
        ::testing::internal::CaptureStderr();
        const int code = LoadSampleFromCommandLine(false);
        return {code, ::testing::internal::GetCapturedStderr()};
    }
};

// The stages build on each other and cannot be reordered: a refusal without an administrator,
// creating one, the load, a refusal of the second load, then login, windows and documents on the
// loaded data. The saves of the customers come last, after the comparisons with stored rows.
TEST_F(SampleBackOfficeProgram, LoadsOnceIntoANewDatabaseAndEveryWindowShowsIt)
{
    // Before the first administrator: none can be asked for without a display.
    EXPECT_EQ(LoadSample(), std::make_pair(1, (LoadSampleNoAdministratorText + QLatin1Char('\n')).toStdString()));
    ::testing::internal::CaptureStderr();
    // The output is captured and dropped, which keeps it out of the test's log; the exit code is
    // what counts here.
    ASSERT_EQ(CreateAdminFromCommandLine(QStringLiteral("admin"), AdminPassword), 0);
    ::testing::internal::GetCapturedStderr();

    const auto [code, said] = LoadSample();
    ASSERT_EQ(code, 0) << said;
    // Just the text before the first comma is compared, so the rest of the message may change
    // freely.
    EXPECT_EQ(QString::fromStdString(said).section(QLatin1Char(','), 0, 0), QStringLiteral("Sample back office loaded: 36 customers"));
    // The second load must fail with code 1 and exactly the refusal text and a line feed, so any
    // additional output is a failure too.
    EXPECT_EQ(LoadSample(), std::make_pair(1, (orvosample::SampleRefusedText + QLatin1Char('\n')).toStdString()));

    // The answer to the login dialog is registered before Start, because the dialog comes up while
    // Start is still running and would block the test.
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmLogin>([](TfmLogin& d) {
        d.edtUserName->setText(QStringLiteral("admin"));
        d.edtPassword->setText(AdminPassword);
        d.actLoginExecute();
    });
    TOrvoStartup startup;
    ASSERT_TRUE(startup.Start());
    TfmMain& main = *startup.MainWindow();
    // Shows that the login dialog really appeared and was answered, not that startup passed it by.
    ASSERT_TRUE(modal.Done());

    // Installed after the login, which needed its own answers. The responder is declared before
    // the guard, so it still exists when the guard is destroyed at the end of the test.
    TNotingResponder noting;
    ui::ResponderGuard guard(noting);

    // The workbench on the first sample customer: its tabs.
    TfmCustomerServices* workbench = TfmCustomerServices::Instance();
    ASSERT_NE(workbench, nullptr);
    workbench->GoToCustomer(orvosample::SampleFirstAcctNo);
    // Lets work queued by the move to the customer run before the tabs are looked at.
    QApplication::processEvents();
    QStringList tabsWithRows;
    // The captions of tabs with rows are collected first and compared afterwards, so a failure can
    // list what did show rows. Tabs not named in the loop below may be empty.
    sampletest::ForEachWorkbenchTab(*workbench, [&](int t) {
        if (RowsIn(*workbench->pcCustomer->widget(t)) > 0)
            tabsWithRows << workbench->pcCustomer->tabText(t);
    });
    for (const char* tab : {"Bills", "History", "People", "Billing Presentation", "Services", "Quotes"})
        EXPECT_TRUE(tabsWithRows.contains(QString::fromLatin1(tab)))
            << tab << " has no rows; with rows: " << tabsWithRows.join(", ").toStdString();

    {
        auto db = Db();
        PrintsTheQuote(*workbench, *db,
                       db->ExecSQLScalar(QStringLiteral("select CustID from dbo.Customer where AcctNo = :a"), {orvosample::SampleFirstAcctNo})
                           .toInt());
    }

    // Every menu row that opens a window: those of what the sample holds list it.
    const QStringList skipped{QStringLiteral("File"), QStringLiteral("Help"), QStringLiteral("Window"), QStringLiteral("System Admin"),
                              QStringLiteral("Rates Main")};
    QStringList withRows;
    // The first callback decides which menu paths to skip, the second looks at each window opened;
    // the result is the number of windows opened.
    const int opened = sampletest::ForEachMenuWindow(
        main,
        [&skipped](const QString& Path) {
            // A name skips a path at either end: "File" drops paths that begin with it, and "Rates
            // Main" also drops a row whose path ends in it.
            return std::any_of(skipped.begin(), skipped.end(), [&Path](const QString& s) { return Path.startsWith(s) || Path.endsWith(s); });
        },
        [&withRows](const QString& Path, QWidget& Window) {
            // The search runs before the rows are counted, so a window that lists its rows on
            // request isn't taken for empty.
            sampletest::Search(Window);
            if (RowsIn(Window) > 0)
                withRows << Path.trimmed();
        });
    EXPECT_GE(opened, 60);
    // Covers what came up since the responder was installed, including the workbench tabs and the
    // printed quote. Anything noted after this point is not checked.
    EXPECT_EQ(noting.Shown, QStringList()) << "nothing is asked while the windows open";
    const char* const listed[] = {
        "Maintenance > Account Code Module > Account Codes", "Maintenance > Account Code Module > Account Code Groups",
        "Maintenance > Account Payment Types", "Maintenance > Account Types", "Maintenance > Bank Module > Banks",
        "Maintenance > Bank Module > Bank Account Types", "Maintenance > Call Types", "Maintenance > Companies", "Maintenance > Countries",
        "Maintenance > Customer Category Status", "Maintenance > Customer Groups", "Maintenance > Customer Status",
        "Maintenance > Lines > View Future statuses", "Maintenance > Customer Origin",
        "Maintenance > Holiday Module > Descriptions", "Maintenance > Holiday Module > Holidays", "Maintenance > Industries",
        "Maintenance > Offices", "Maintenance > PABX Module > PABX Manufacturers", "Maintenance > PABX Module > PABX Models",
        "Maintenance > Rates Module > View Services/Tariff Types", "Maintenance > Rates Module > Link In-Out tariffs",
        "Maintenance > Rates Module > Tariff Types: main Call Type", "Maintenance > Rates Module > Tariffs, Supplier Discounts",
        "Maintenance > Service Module > Services", "Maintenance > Service Module > Service Groups", "Maintenance > Stock Module > Stock",
        "Maintenance > Stock Module > Stock Groups", "Maintenance > Stock Module > Inventory",
        "Maintenance > Stock Module > Transaction Entry Descriptions", "Maintenance > Stock Module > Inventory Transactions",
        "Maintenance > Stock Module > Stock Classification", "Maintenance > Task Module > Task Categories",
        "Maintenance > Task Module > Task Subcategories", "Maintenance > Telephone Types", "Maintenance > Titles > Job Titles",
        "Maintenance > Titles > Person Titles", "Maintenance > Users / People > Groups", "Maintenance > Users / People > Permissions",
        "Maintenance > Users / People > Users / People", "Maintenance > Users / People > User Groupings",
        "Maintenance > VAS Tariff Type Groups", "Reporting > Reporting Module",
        // Every CDR console.
        "Statistics > CDR Import", "Statistics > Orphaned Calls", "Statistics > Unallocated Lines",
        "Statistics > Unratable and Unrated Calls", "Statistics > Usage Tracker", "Statistics > CDR Write-Off Console",
        "Statistics > Late CDR console"};
    for (const char* path : listed)
        EXPECT_TRUE(withRows.contains(QString::fromLatin1(path))) << path << " lists nothing";

    // The first customer's documents, as PDF and as text, with the totals of the stored rows.
    auto db = Db();
    const auto cell = [&db](const char* Sql, const QVariantList& Values) { return db->ExecSQLScalar(QString::fromLatin1(Sql), Values); };
    const int cust = cell("select CustID from dbo.Customer where AcctNo = :a", {orvosample::SampleFirstAcctNo}).toInt();
    // The highest bill id of a type is taken: type 2 prints as a tax invoice and type 4 as a
    // credit note, as the titles expected below confirm.
    const int invoice = cell("select max(BillID) from dbo.Bill where CustID = :c and BillTypeID = 2", {cust}).toInt();
    const int credit = cell("select max(BillID) from dbo.Bill where CustID = :c and BillTypeID = 4", {cust}).toInt();
    const auto sum = [&db](const QString& Sql, const QVariantList& Values) { return SumOf(*db, Sql, Values); };
    // union all keeps both figures when Amount and VAT are equal; a plain union would merge them
    // into one row and halve the sum.
    const QString bill =
        QStringLiteral("select Amount from dbo.Bill where BillID = :b union all select VAT from dbo.Bill where BillID = :b2");
    // The total due adds Amount and VAT of the customer's bills with History 0, so a credit stored
    // as a negative amount lowers it.
    const Currency due = sum(QStringLiteral("select Amount from dbo.Bill where CustID = :c and History = 0 union all "
                                            "select VAT from dbo.Bill where CustID = :c2 and History = 0"),
                             {cust, cust});
    // Invoice and credit note share report type 1 and differ by BillId. The credit's sum is
    // negated because the document prints it with the sign turned: stored amounts of -100.00 and
    // -15.00 are expected as 115.00.
    const struct {
        const char* What;
        int Type;
        QMap<QString, QString> Query;
        std::vector<TTotal> Totals;
    } documents[] = {
        {"statement", 3, {}, {{QStringLiteral("Total Now Due:      ") + MoneyText(due), MoneyText(due)}}},
        {"tax invoice",
         1,
         {{QStringLiteral("BillId"), QString::number(invoice)}},
         {{QStringLiteral("Tax Invoice"), QStringLiteral("Tax Invoice")},
          {QStringLiteral("Invoice Total:"), MoneyText(sum(bill, {invoice, invoice}))}}},
        {"credit note",
         1,
         {{QStringLiteral("BillId"), QString::number(credit)}},
         {{QStringLiteral("Credit Note"), QStringLiteral("Credit Note")},
          {QStringLiteral("Invoice Total:"), MoneyText(-sum(bill, {credit, credit}))}}},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.What);
        PrintsWithTotals(d.Type, cust, d.Query, d.Totals);
    }
    // The account run of the invoice is reused, so the itemised bills are compared with the calls
    // of that same run.
    PrintsEveryItemisedBillLayout(*db, cell("select AccID from dbo.Bill where BillID = :b", {invoice}).toInt());

    // Every sample customer saves as it is, through the checks of the customer form's record.
    QStringList refused;
    db::Query customers;
    customers.SetConnection(db.get());
    customers.SetSQL(QStringLiteral("select CustID, AcctNo from dbo.Customer where AcctNo like 'SMP%' order by AcctNo"));
    customers.Open();
    for (customers.First(); !customers.Eof(); customers.Next()) {
        // A new object is created for each customer, so nothing loaded for one carries over to the
        // next.
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(customers.Fields(0).AsInteger());
        // A refusal is noted with the account number and the loop goes on, so one run reports each
        // customer that fails and not just the first.
        try {
            customer->Save();
        } catch (const rtl::Exception& e) {
            refused << customers.Fields(1).AsString() + QStringLiteral(": ") + e.Message();
        }
    }
    EXPECT_EQ(refused, QStringList());

    // Set before close, so that closing the main window raises no question.
    main.FCloseWithoutWarning = true;
    main.close();
    // No event loop runs here, and Qt holds back deferred deletions until one does, so they are
    // sent explicitly. The windows are thus gone before startup and the responders are destroyed
    // at the end of the test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

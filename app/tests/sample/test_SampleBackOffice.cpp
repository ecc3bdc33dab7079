// The program's --load-sample on a new embedded database: refused before the
// first administrator and a second time, and once loaded every window the
// menus and the workbench open shows the sample's rows, the customer
// documents print, and the CDR consoles list calls.
#include "app/tests/ProgramSuite.h"
#include "app/un_OrvoProgram.h"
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
#include "sample/un_SampleBackOffice.h"
#include "testing/ui/ModalResponder.h"

#include <QAbstractItemView>
#include <QApplication>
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
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using rtl::Currency;

const QString AdminPassword = QStringLiteral("sample day 42");

// Answers whatever a window puts up while the menu rows are tried: dialogs
// are closed, questions cancelled, and each is noted.
class TNotingResponder : public ui::Responder {
public:
    void RespondDialog(QDialog& dialog) override
    {
        Shown << QStringLiteral("dialog %1").arg(QString::fromLatin1(dialog.metaObject()->className()));
        dialog.reject();
    }
    ui::ModalResult RespondMessage(const ui::MessageRequest& request) override
    {
        Shown << QStringLiteral("message %1").arg(request.Text);
        return ui::ModalResult::mrCancel;
    }
    QString RespondFile(const ui::FileDialogRequest&, QString*) override { return {}; }
    QStringList Shown;
};

// The rows of the item views of a window, summed.
int RowsIn(QWidget& Window)
{
    int rows = 0;
    for (QAbstractItemView* view : Window.findChildren<QAbstractItemView*>())
        if (view->model() && view->isVisibleTo(&Window))
            rows += view->model()->rowCount();
    return rows;
}

// Every leaf row of the menus, by its path ("Maintenance > Countries").
void LeafRows(QMenu& Menu, const QString& Path, QList<QPair<QString, QAction*>>& Rows)
{
    for (QAction* a : Menu.actions()) {
        if (a->isSeparator() || !a->isVisible())
            continue;
        const QString path = Path + QStringLiteral(" > ") + a->text().remove(QLatin1Char('&'));
        if (a->menu())
            LeafRows(*a->menu(), path, Rows);
        else
            Rows.append({path, a});
    }
}

// A list window lists every row (the search text "%"), others refresh.
void Search(QWidget& Window)
{
    if (auto* searchable = qobject_cast<TfmSearchable*>(&Window))
        searchable->SetSearchText(QStringLiteral("%"));
    if (auto* list = qobject_cast<TfmDBSearchable*>(&Window)) {
        list->actRefresh->Execute();
    } else if (auto* console = qobject_cast<TfmUtilViewControlBar*>(&Window)) {
        console->secaRefresh->Execute();
    } else {
        for (QAction* a : Window.findChildren<QAction*>(QStringLiteral("actRefresh")))
            if (a->isEnabled())
                a->trigger();
    }
    QApplication::processEvents();
}

// Money as the documents print it: two decimals, no thousands under a thousand.
QString MoneyText(Currency C)
{
    const std::int64_t cents = C.RoundHalfAway(2).Raw() / 100;
    const std::int64_t whole = (cents < 0 ? -cents : cents) / 100;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole)
        .arg((cents < 0 ? -cents : cents) % 100, 2, 10, QLatin1Char('0'));
}

// The text of a PDF (poppler's pdftotext).
QString PdfText(const QByteArray& Pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("doc.pdf")));
    file.open(QIODevice::WriteOnly);
    file.write(Pdf);
    file.close();
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class SampleBackOfficeProgram : public apptest::ProgramSuite {
protected:
    static std::pair<int, std::string> LoadSample()
    {
        ::testing::internal::CaptureStderr();
        const int code = LoadSampleFromCommandLine(false);
        return {code, ::testing::internal::GetCapturedStderr()};
    }
};

TEST_F(SampleBackOfficeProgram, LoadsOnceIntoANewDatabaseAndEveryWindowShowsIt)
{
    // Before the first administrator: none can be asked for without a display.
    EXPECT_EQ(LoadSample(), std::make_pair(1, (LoadSampleNoAdministratorText + QLatin1Char('\n')).toStdString()));
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(CreateAdminFromCommandLine(QStringLiteral("admin"), AdminPassword), 0);
    ::testing::internal::GetCapturedStderr();

    const auto [code, said] = LoadSample();
    ASSERT_EQ(code, 0) << said;
    EXPECT_EQ(QString::fromStdString(said).section(QLatin1Char(','), 0, 0), QStringLiteral("Sample back office loaded: 36 customers"));
    EXPECT_EQ(LoadSample(), std::make_pair(1, (orvosample::SampleRefusedText + QLatin1Char('\n')).toStdString()));

    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmLogin>([](TfmLogin& d) {
        d.edtUserName->setText(QStringLiteral("admin"));
        d.edtPassword->setText(AdminPassword);
        d.actLoginExecute();
    });
    TOrvoStartup startup;
    ASSERT_TRUE(startup.Start());
    TfmMain& main = *startup.MainWindow();
    ASSERT_TRUE(modal.Done());

    TNotingResponder noting;
    ui::ResponderGuard guard(noting);

    // The workbench on the first sample customer: its tabs.
    TfmCustomerServices* workbench = TfmCustomerServices::Instance();
    ASSERT_NE(workbench, nullptr);
    workbench->GoToCustomer(orvosample::SampleFirstAcctNo);
    QApplication::processEvents();
    QStringList tabsWithRows;
    for (int t = 0; t < workbench->pcCustomer->count(); ++t) {
        if (!workbench->pcCustomer->isTabVisible(t))
            continue;
        workbench->pcCustomer->setCurrentIndex(t);
        // The tab loads when its timer runs out; here at once.
        workbench->Tabs()->TabChangeTimer()->stop();
        workbench->Tabs()->LoadActiveTab();
        QApplication::processEvents();
        if (RowsIn(*workbench->pcCustomer->widget(t)) > 0)
            tabsWithRows << workbench->pcCustomer->tabText(t);
    }
    for (const char* tab : {"Bills", "History", "People", "Billing Presentation", "Services", "Quotes"})
        EXPECT_TRUE(tabsWithRows.contains(QString::fromLatin1(tab)))
            << tab << " has no rows; with rows: " << tabsWithRows.join(", ").toStdString();

    // Every menu row that opens a window: those of what the sample holds list it.
    QList<QPair<QString, QAction*>> rows;
    for (QAction* top : main.menuBar()->actions())
        if (top->menu() && top->isVisible())
            LeafRows(*top->menu(), top->text().remove(QLatin1Char('&')), rows);
    const QStringList skipped{QStringLiteral("File"), QStringLiteral("Help"), QStringLiteral("Window"), QStringLiteral("System Admin"),
                              QStringLiteral("Rates Main")};
    QStringList withRows, opened;
    for (const auto& [path, action] : rows) {
        if (std::any_of(skipped.begin(), skipped.end(), [&path](const QString& s) { return path.startsWith(s) || path.endsWith(s); }))
            continue;
        const int before = main.MdiArea->subWindowList().size();
        action->trigger();
        QApplication::processEvents();
        const auto windows = main.MdiArea->subWindowList();
        if (windows.size() > before) {
            opened << path;
            QWidget* window = windows.last()->widget();
            Search(*window);
            if (RowsIn(*window) > 0)
                withRows << path.trimmed();
        }
        main.CloseAllChildWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GE(opened.size(), 60);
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
    const int invoice = cell("select max(BillID) from dbo.Bill where CustID = :c and BillTypeID = 2", {cust}).toInt();
    const int credit = cell("select max(BillID) from dbo.Bill where CustID = :c and BillTypeID = 4", {cust}).toInt();
    const int accID = cell("select AccID from dbo.Bill where BillID = :b", {invoice}).toInt();
    const int service = cell("select min(OutServiceID) from dbo.Contract where CustID = :c", {cust}).toInt();
    const auto sum = [&db](const QString& Sql, const QVariantList& Values) {
        Currency total;
        db::Query q;
        q.SetConnection(db.get());
        q.SetSQL(Sql);
        for (int i = 0; i < Values.size(); ++i)
            q.Params().Items(i).SetValue(Values[i]);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            total += q.Fields(0).AsCurrency();
        return total;
    };
    const QString bill =
        QStringLiteral("select Amount from dbo.Bill where BillID = :b union all select VAT from dbo.Bill where BillID = :b2");
    const Currency due = sum(QStringLiteral("select Amount from dbo.Bill where CustID = :c and History = 0 union all "
                                            "select VAT from dbo.Bill where CustID = :c2 and History = 0"),
                             {cust, cust});
    const QString calls =
        QStringLiteral("select CustomerCost from dbo.Calls where CustID = :c and AccID = :a and RateStatus = 1 and InServiceID in "
                       "(select INServiceID from dbo.LinkService where OUTServiceID = :s)");
    const int callCount = cell("select count(*) from dbo.Calls where CustID = :c and AccID = :a and RateStatus = 1 and InServiceID in "
                               "(select INServiceID from dbo.LinkService where OUTServiceID = :s)",
                               {cust, accID, service})
                              .toInt();
    ASSERT_GT(callCount, 0);
    const QString callCharge = MoneyText(sum(calls, {cust, accID, service}));
    const QMap<QString, QString> itemised{{QStringLiteral("AccId"), QString::number(accID)},
                                          {QStringLiteral("ServiceId"), QString::number(service)}};
    const auto layout = [&itemised](const char* Name, const char* Value) {
        auto q = itemised;
        q.insert(QString::fromLatin1(Name), QString::fromLatin1(Value));
        return q;
    };
    // A total: the text document's line with it, and its figure, which the PDF shows too.
    struct TTotal {
        QString Line, Figure;
    };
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
        {"itemised bill",
         2,
         itemised,
         {{QStringLiteral("Amount:   SLD") + callCharge, callCharge},
          {QStringLiteral("Count:    %1 call(s)").arg(callCount), QString::number(callCount)}}},
        {"itemised bill, summary", 2, layout("summary", "true"), {{QStringLiteral("Amount:   SLD") + callCharge, callCharge}}},
        {"itemised bill by line", 2, layout("groupedBy", "LineNo"), {{callCharge, callCharge}}},
        {"itemised bill by extension", 2, layout("groupedBy", "Extension"), {{callCharge, callCharge}}},
        {"itemised bill, comparative", 2, layout("comparative", "true"), {{callCharge, callCharge}}},
    };
    for (const auto& d : documents) {
        SCOPED_TRACE(d.What);
        TReportRenderRequest r;
        r.ReportTypeID = d.Type;
        r.CustID = cust;
        r.Query = d.Query;
        r.FormatCode = 1;
        const TReportRenderResult pdf = TOrvoReportRenderer::Render(r);
        ASSERT_EQ(pdf.Status, 200) << pdf.Error.toStdString();
        ASSERT_TRUE(pdf.Body.startsWith("%PDF"));
        r.FormatCode = 2;
        const TReportRenderResult text = TOrvoReportRenderer::Render(r);
        ASSERT_EQ(text.Status, 200) << text.Error.toStdString();
        const QString pdfText = PdfText(pdf.Body);
        for (const TTotal& total : d.Totals) {
            const QString body = QString::fromUtf8(text.Body);
            EXPECT_TRUE(body.contains(total.Line)) << total.Line.toStdString() << " not in\n" << text.Body.toStdString();
            EXPECT_TRUE(body.contains(total.Figure)) << total.Figure.toStdString() << " not in the text";
            EXPECT_TRUE(pdfText.contains(total.Figure)) << total.Figure.toStdString() << " not in the PDF";
        }
    }

    main.FCloseWithoutWarning = true;
    main.close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

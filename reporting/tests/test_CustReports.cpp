// The billing-report console against the reporting service's stand-in on
// loopback, with a fake renderer: URLs, answers, files, history and queue.
#include "report_test.h"
#include "reporting/un_ReportingInit.h"
#include "core/functions/un_functions.h"
#include "reporting/webconsole/fm_CustReports.h"
#include "reporting/webconsole/fr_CustReportQueue.h"
#include "reporting/webconsole/un_CustReportsRules.h"
#include "reporting/webconsole/un_ReportHelper.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "database/procedures/reporting/ReportingDatabase.h"
#include "services/un_LoginStandIn.h"
#include "services/un_ReportingStandIn.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/startup/fm_Main.h"
#include "senddialogs/fm_BasicSend.h"
#include "senddialogs/fm_Email.h"
#include "testing/ErrorText.h"
#include "testing/PrintQueue.h"
#include "testing/ScopedHook.h"
#include "platform/report/report_Printers.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/report/report_PrinterSetup.h"
#include "platform/report/report_SettingChange.h"
#include "shell/trees/un_TreeFrameCommon.h"
#include "billing/accountcodes/fr_SelectAccountCodesEx.h"
#include <QButtonGroup>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QToolTip>
#include <QLineEdit>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QBuffer>
#include <QRegularExpression>
#include <QPainter>
#include <QPdfWriter>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <zlib.h>

namespace custreportstest {

using Q = TelxtReportQueueItem;

// One request serves the whole table and just its ReportID changes, so each expected URL shows
// which fields that report uses. Report 1 takes BillID alone, 3 takes CustID alone, and 9 puts the
// list 3,7,12 where the others have the single AccID 8.
TEST(CustReportsRulesTest, EachReportHasItsUrlAndOthersAreRefused)
{
    const QString base = QStringLiteral("https://r.example/Vosk/reporting");
    TCustReportRequest r;
    r.Format = QStringLiteral("pdf");
    r.CustID = 40;
    r.ServiceID = 70;
    r.AccID = 8;
    r.AccIdList = QStringLiteral("3,7,12");
    r.BillID = 100;
    // The grid caption is turned into the service's word: "Line No" must come out as LINENO in the
    // groupedBy part. The comparative flag is not set here and is expected as false, so the
    // request's default is checked as well.
    r.GroupBy = QStringLiteral("Line No");
    r.Summary = true;
    const struct {
        int Report;
        const char* Url;
    } cases[] = {
        {1, "https://r.example/Vosk/reporting/invoice/pdf/100"},
        {2, "https://r.example/Vosk/reporting/itemised/pdf/40/70/8?summary=true&comparative=false&groupedBy=LINENO"},
        {3, "https://r.example/Vosk/reporting/statement/pdf/40"},
        {5, "https://r.example/Vosk/reporting/routeUsage/pdf/40/70/8"},
        {9, "https://r.example/Vosk/reporting/billingAnalysis/pdf/40/70/3,7,12"},
        {10, "https://r.example/Vosk/reporting/topNumbers/pdf/40/70/8"},
    };
    for (const auto& k : cases) {
        r.ReportID = k.Report;
        EXPECT_EQ(CustReportsRules::BuildURL(base, r), k.Url);
    }
    // The first letter of the caption picks the expected word. For the empty caption that letter
    // is the terminating zero, so the expectation falls through to INVALID.
    for (const char* caption : {"Description", "Extension", ""})
        EXPECT_EQ(CustReportsRules::GroupedBy(QString::fromLatin1(caption)),
                  QString::fromLatin1(*caption == 'D' ? "DESCRIPTION" : *caption == 'E' ? "EXTENSION" : "INVALID"));
    // Report 8 has no URL of its own. BuildURL must throw and name the number, so that a report it
    // does not know cannot end up as a half-built address.
    r.ReportID = 8;
    EXPECT_EQ(orvotest::ErrorOf([&] { CustReportsRules::BuildURL(base, r); }),
              "TfmCustReports.BuildURL, invalid ReportID: 8");
}

TEST(CustReportsRulesTest, AnswersFileNamesAndAddressesFollowTheServiceRules)
{
    // The status alone does not decide the text. A 500 whose content holds the missing-user
    // message reads as a wrong password, while a 500 with other content gets the standard phrase.
    // A 204 counts as a message although HTTP calls it a success; 418 has no phrase here, which
    // leaves the leading blank; 0 gives an empty text.
    const struct {
        int Status;
        const char* Content;
        const char* Message;
    } answers[] = {{204, "", "No report data is available. (204)"},
                   {500, "Cannot find the user BECAUSE \"CONTACT\" IS NULL", "Invalid Password"},
                   {500, "boom", "Internal Server Error (500)"},
                   {404, "", "Not Found (404)"},
                   {418, "", " (418)"},
                   {0, "", ""}};
    for (const auto& a : answers)
        EXPECT_EQ(CustReportsRules::StatusMessage(a.Status, QString::fromLatin1(a.Content)), a.Message) << a.Status;

    // The base name comes from the header and the extension from the requested format, so x.zip
    // asked for as pdf becomes x.pdf. Folder parts are dropped with either kind of slash. The name
    // .bashrc has nothing before its dot, so it falls back to "report", as does a header without a
    // filename.
    const struct {
        const char* Disposition;
        const char* Format;
        const char* Name;
    } names[] = {{"attachment; filename=\"x.zip\"", "pdf", "x.pdf"},
                 {"attachment; filename=\"../../home/u/.bashrc\"", "txt", "report.txt"},
                 {"attachment; filename=\"..\\\\evil.sh\"", "csv", "evil.csv"},
                 {"attachment", "xlsx", "report.xlsx"}};
    for (const auto& n : names)
        EXPECT_EQ(CustReportsRules::DocumentFileName(QString::fromLatin1(n.Disposition), QString::fromLatin1(n.Format)), n.Name)
            << n.Disposition;
    // The list of accepted formats is checked too: "sh" is refused with an exception even though
    // the file name in the header carries the same extension.
    EXPECT_EQ(orvotest::ErrorOf([] { CustReportsRules::DocumentFileName(QStringLiteral("attachment; filename=\"a.sh\""), "sh"); }),
              "The reporting service sent a document of the type \"sh\", which is not opened here.");

    // Plain http passes for the loopback names and addresses, in IPv4, IPv6 and with or without a
    // port. The same scheme with another host must be refused, because the client sends the user's
    // password with each request as basic authentication.
    for (const char* ok : {"https://r.example/x", "http://127.0.0.1:5000/x", "http://localhost/x", "http://[::1]:80/x"})
        EXPECT_NO_THROW(CustReportsRules::CheckServiceURL(QString::fromLatin1(ok))) << ok;
    EXPECT_EQ(orvotest::ErrorOf([] { CustReportsRules::CheckServiceURL(QStringLiteral("http://reports.example/x")); }),
              "The reporting service must be reached over HTTPS; \"http://reports.example/x\" is refused.");
}

// One entry is rendered three ways: joined by semicolons for messages, as labelled lines for the
// customer's history, and as grid text. The cells are filled by hand, so the test needs neither
// the window nor a database customer.
TEST(CustReportQueueTest, AnEntryDescribesItselfForMessagesAndHistory)
{
    std::unique_ptr<TfrCustReportQueue> q(TfrBasic::Create<TfrCustReportQueue>());
    Q* e = q->AddEntry();
    e->SetCellText(Q::colReport, QStringLiteral("Invoice"));
    e->SetCellText(Q::colDestination, QStringLiteral("View"));
    e->SetCellText(Q::colFormat, QStringLiteral("pdf"));
    e->SetCellText(Q::colAccCode, QStringLiteral("May 2026"));
    e->SetCellText(Q::colService, QStringLiteral("Cellular"));
    e->SetCellText(Q::colInvNo, QStringLiteral("INV100"));
    EXPECT_EQ(e->GetReportFriendlyDescription(), "Invoice;View;pdf;AccCode: May 2026;Service: Cellular;InvNo: INV100");
    // The history text leaves out report and destination, and it labels the same cells
    // differently: AccCode becomes Billing Month and InvNo becomes Invoice No.
    EXPECT_EQ(e->GetReportAuditToHistoryDescription(),
              "Service: Cellular\r\nBilling Month: May 2026\r\nInvoice No: INV100\r\nFormat: pdf\r\n");
    // Hiding a column must not lose its value. The hidden service leaves the comma-separated run
    // and comes back as a labelled line of its own, at the place where the column stood.
    q->ReportQueueTree()->SetColumnVisible(Q::colService, false);
    EXPECT_EQ(e->GetContentAsText(), "Invoice, View, pdf, May 2026, \r\nService: Cellular\r\nINV100,");
    // Delete with nothing selected keeps the entry.
    q->ReportQueueTree()->DeselectAll();
    q->actDelete->Execute();
    EXPECT_EQ(q->EntryCount(), 1);
    // Clear works without a selection, unlike Delete just above, which left the entry in place
    // because nothing was selected.
    q->actClear->Execute();
    EXPECT_TRUE(q->IsEmpty());
}

QByteArray Gzip(const QByteArray& data)
{
    z_stream z{};
    // Window bits of 31 are 15 for the largest window plus 16, which makes zlib write a gzip
    // header and trailer in place of its own format.
    deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // deflateBound needs the initialised stream, so it comes after deflateInit2. With a buffer of
    // at least that size a single deflate call with Z_FINISH takes the whole input, and no loop is
    // needed; the buffer is cut to total_out afterwards.
    QByteArray out(int(deflateBound(&z, uLong(data.size())) + 32), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = uInt(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

// A customer (40, "Acme", AC400) of Ann (10) with two services, two billing
// months and two invoices; the service on loopback answering as Status says.
class CustReportsTest : public rpttest::ReportTest {
protected:
    // The order matters: the base class prepares the database, then come the rows, the login and
    // the renderer, then the service starts, and the window is built last. Setting customer 40
    // loads the window from all of these, so a row added after that line would not be in its
    // lists.
    void SetUp() override
    {
        ReportTest::SetUp();
        TReportHelper::FreeReportHelper();
        Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, DisplayAs, EnquiriesEmailAddr, TelephoneNumber) values "
                                    "(77, 'Tel Co', 'help@tel.example', '011 555 0100')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, UOwnerID, CompanyID) values "
                                    "(40, 'Acme', 'AC400', 10, 77)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (70, 'Cellular'), (71, 'Fixed')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (1, 40, 70), (2, 40, 71)"));
        // The dates are counted from today while the descriptions are fixed texts. Account code 7
        // lies two months back and 8 one month back, so "Jun 2026" stays the newest month and "May
        // 2026" the second, whatever day the tests run.
        Db().ExecSQL(QStringLiteral("insert into dbo.AccountCode (accID, description, shortDesc, billingDate) values "
                                    "(7, 'May 2026', '2026/05', :d1), (8, 'Jun 2026', '2026/06', :d2)"),
                     {QDate::currentDate().addMonths(-2).toString(Qt::ISODate), QDate::currentDate().addMonths(-1).toString(Qt::ISODate)});
        // The two bills differ in both month and service: 100 belongs to May and Cellular, 101 to
        // June and Fixed. A mix-up between queue entries therefore shows in the history text.
        Db().ExecSQL(QStringLiteral("insert into dbo.Bill (BillID, CustID, AccID, BillTypeID, InvNo, ServiceID) values "
                                    "(100, 40, 7, 2, 'INV100', 70), (101, 40, 8, 2, 'INV101', 71)"));
        FLogins.SetPassword(QStringLiteral("ann"), smtptest::SenderContactID, QStringLiteral("s3cret"));
        OrvoGlobals().LoggedInUserName = QStringLiteral("ann");
        OrvoGlobals().LoggedInUserPassword = QStringLiteral("s3cret");
        // Each request that reaches the renderer is logged before its status is looked up, so an
        // empty FRequests means that nothing was fetched. The document is named x.zip whatever was
        // asked for, which lets the tests see that the stored extension comes from the format. The
        // error text is filled in for every status.
        FService.SetRenderer([this](const TReportingStandInRequest& r) {
            FRequests << QStringLiteral("%1 user %2 cust %3").arg(r.ReportTypeID).arg(r.ContactID).arg(r.CustID);
            TReportingStandInDocument d;
            d.Status = FStatus.value(r.ReportTypeID, 200);
            d.Body = "document " + QByteArray::number(r.ReportTypeID);
            d.FileName = QStringLiteral("x.zip");
            d.ContentType = QStringLiteral("application/pdf");
            d.Error = QStringLiteral("renderer failed");
            return d;
        });
        // The service is started before its base URL is read and handed to the client, and both
        // happen before the window exists.
        FService.Start();
        SetEmbeddedReportingMainURL(FService.BaseURL());
        FForm.reset(TfmBasic::Create<TfmCustReports>());
        FForm->SetcustID(40);
    }
    // The window goes first, while the service, the helper and the database it may use are still
    // there. The service address and the login globals are shared by the whole program, so they
    // are cleared for the next test.
    void TearDown() override
    {
        FForm.reset();
        SetEmbeddedReportingMainURL({});
        TReportHelper::FreeReportHelper();
        FService.Stop();
        OrvoGlobals().LoggedInUserName.clear();
        OrvoGlobals().LoggedInUserPassword.clear();
        ReportTest::TearDown();
    }
    // Ticks the row's box as the user does.
    static void Tick(ui::GridTreeControl& Tree, ui::GridRow* Row)
    {
        // Writing the check state through the model is the route an item view takes for a click.
        // It sets Checked and does not toggle, so ticking a row twice leaves it ticked.
        Tree.model()->setData(Tree.IndexOf(Row, 0), int(Qt::Checked), Qt::CheckStateRole);
    }
    // The report is picked first because the formats on offer depend on it, and the format is
    // ticked last because it can change the destination: csv moves Print back to View.
    // Destinations are 0 for View, 1 for Email and 2 for Print. A format that is not in the list
    // ticks nothing and raises no error.
    void ChooseReport(int ReportID, const QString& Format = QStringLiteral("pdf"), int Destination = 0)
    {
        FForm->cboReport->setCurrentIndex(FForm->cboReport->findData(ReportID));
        FForm->rgDestinationGroup->button(Destination)->setChecked(true);
        ui::GridTreeControl& formats = *FForm->elxtFormats;
        for (int i = 0; i < formats.TopCount(); ++i)
            if (formats.TopRow(i)->CellText(0) == Format)
                Tick(formats, formats.TopRow(i));
    }
    // Invoices are found by the number in column 1. A number that is not listed ticks nothing, and
    // the caller notices it in what gets queued.
    void CheckInvoice(const QString& InvNo)
    {
        for (int i = 0; i < FForm->elxtInvoices->TopCount(); ++i)
            if (FForm->elxtInvoices->TopRow(i)->CellText(1) == InvNo)
                Tick(*FForm->elxtInvoices, FForm->elxtInvoices->TopRow(i));
    }
    QStringList Queued() const
    {
        // The base URL is cut off by its length, so the tests compare just the path and query and
        // do not depend on the address the service got.
        QStringList out;
        for (int i = 0; i < FForm->QueueFrame()->EntryCount(); ++i)
            out << FForm->QueueFrame()->Entry(i)->CellText(Q::colURL).mid(FService.BaseURL().size());
        return out;
    }
    // "subject|note" of the customer's history tasks, oldest first.
    QStringList History()
    {
        // The note is followed by status, priority, subcategory and creator, so an ending of
        // 4/17/9/10 means status 4, priority 17, subcategory 9 and contact 10. Tasks are reached
        // through dbo.TaskCust; a task whose link row is gone no longer shows up here.
        QStringList out;
        auto q = Open(QStringLiteral("select t.Subject, t.CreatorNote, t.StatusID, t.PriorityID, t.TaskSubCategoryID, "
                                     "t.CreatorContactID from dbo.Task t join dbo.TaskCust c on c.TaskID = t.TaskID "
                                     "where c.CustID = 40 order by t.TaskID"));
        // All six values go into one arg call, which fills the places in a single pass. A percent
        // sign inside a subject or note is then left alone.
        for (q->First(); !q->Eof(); q->Next())
            out << QStringLiteral("%1|%2|%3/%4/%5/%6")
                       .arg(q->Fields(0).AsString(), q->Fields(1).AsString(), q->Fields(2).AsString(), q->Fields(3).AsString(),
                            q->Fields(4).AsString(), q->Fields(5).AsString());
        return out;
    }

    // The printer picked in the window is the program's: each test gets the one it found back.
    struct TKeepPrinterSetup {
        // The copy is taken when the fixture is constructed, before the window can change the
        // setup. This is the fixture's first member, so it is destroyed after the others and the
        // printer is put back last.
        report::PrinterSetup Saved = report::SharedPrinterSetup();
        ~TKeepPrinterSetup() { report::SharedPrinterSetup() = Saved; }
    } FKeepPrinter;
    TLoginStandIn FLogins;
    // The service is built from FLogins, so FLogins has to stay declared above it; members are
    // constructed in the order of declaration and destroyed in reverse.
    TReportingStandIn FService{FLogins};
    // HTTP status to answer with, by report number. A report without an entry is answered with
    // 200.
    QMap<int, int> FStatus;
    QStringList FRequests;
    std::unique_ptr<TfmCustReports> FForm;
    QStringList FOpened;
    // Files to be viewed are noted here and no program is started for them. Returning true tells
    // the caller that the opening worked.
    orvotest::ScopedHook<decltype(TShellOpen::OpenURLHook)> FOpen{TShellOpen::OpenURLHook, [this](const QString& Url) {
                                                                      FOpened << Url;
                                                                      return true;
                                                                  }};
    QStringList FPrinted;
    QStringList FPrintedOn;
    // Takes the place of real printing and keeps the files and the printer name apart. Tests that
    // print through a real queue set this hook to nullptr for their own scope.
    orvotest::ScopedHook<decltype(TfmCustReports::PrintDocumentsHook)> FPrint{
        TfmCustReports::PrintDocumentsHook, [this](const QStringList& Files, const QString& Printer) {
            FPrinted << Files;
            FPrintedOn << Printer;
        }};
    // A fixed single printer makes the list in the window independent of the machine the tests run
    // on.
    orvotest::ScopedHook<decltype(report::PrinterNamesSource)> FPrinters{
        report::PrinterNamesSource, [] { return QStringList{QStringLiteral("Office Laser")}; }};
};

TEST_F(CustReportsTest, TheCustomerIsLoadedWithTheCataloguesListsAndTheSecondBillingMonth)
{
    EXPECT_EQ(FForm->windowTitle(), "Customer Billing Reports");
    EXPECT_EQ(FForm->edtAccountNo->text(), "AC400");
    EXPECT_EQ(FForm->edtAccountName->text(), "Acme");
    EXPECT_EQ(FForm->cboReport->count(), 7);
    EXPECT_EQ(FForm->SelectedReportID(), 1);
    EXPECT_EQ(FForm->cboService->count(), 2);
    // Two services exist but none is chosen for the user, while the billing month is preset:
    // newest first the list is June, May, and the second one is taken.
    EXPECT_EQ(FForm->cboService->currentIndex(), -1);
    EXPECT_EQ(FForm->cboAccounyCode->currentText(), "May 2026");
    EXPECT_EQ(FForm->elxtInvoices->TopCount(), 2);
    // The invoice is made in pdf only.
    EXPECT_EQ(FForm->CheckedFormat().Description, "pdf");
    EXPECT_FALSE(FForm->actGo->isEnabled());
    // The debug copy of the client never holds the password.
    EXPECT_FALSE(FForm->RestComponentsText().contains(QStringLiteral("s3cret")));
    EXPECT_TRUE(FForm->RestComponentsText().contains(QStringLiteral("Password = ??????????")));
}

TEST_F(CustReportsTest, TheQueueButtonAndTheToolBarShowTheirImages)
{
    // Both sides are brought to the same size and pixel format, so that comparing the images
    // compares their pixels and not the way each icon was stored.
    const auto image = [](const QIcon& Icon) { return Icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32); };
    const auto expected = [&image](const char* Resource) {
        TImageList list;
        const int index = ResourceHelper::AddImageListFromBitmapResources(list, QString::fromLatin1(Resource));
        return image(list.Icon(index));
    };
    ASSERT_FALSE(FForm->btnQueue->icon().isNull());
    EXPECT_EQ(image(FForm->btnQueue->icon()), expected("QueueJoining"));
    EXPECT_EQ(image(FForm->secaQueue->icon()), expected("QueueJoining"));
    FForm->show();
    for (const auto& [action, resource] : {std::pair{FForm->actGo, "Go"}, std::pair{FForm->actClose, "Close"}}) {
        SCOPED_TRACE(resource);
        auto* button = qobject_cast<QToolButton*>(FForm->tbMain->widgetForAction(action));
        ASSERT_NE(button, nullptr);
        ASSERT_FALSE(button->icon().isNull());
        EXPECT_EQ(image(button->icon()), expected(resource));
    }
    FForm->hide();
}

TEST_F(CustReportsTest, AReportOfferedButNeverQueuedSaysSoOnTheGreyQueueButton)
{
    FForm->show();
    // Without this check a missing report 8 would make findData return -1 and clear the combo box,
    // and the button could then be grey for another reason than the one tested.
    ASSERT_GE(FForm->cboReport->findData(8), 0);
    ChooseReport(8, QStringLiteral("pdf"));
    EXPECT_FALSE(FForm->btnQueue->isEnabled());
    EXPECT_EQ(FForm->btnQueue->toolTip(), QStringLiteral("Savings Analysis cannot be queued from this window."));
    // The tip the user gets resting the mouse on the grey button.
    const QPoint at = FForm->btnQueue->rect().center();
    QHelpEvent tip(QEvent::ToolTip, at, FForm->btnQueue->mapToGlobal(at));
    // The help event is sent straight to the disabled button. sendEvent returns after the event is
    // handled, so the tip text can be read on the next line without waiting.
    QApplication::sendEvent(FForm->btnQueue, &tip);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Savings Analysis cannot be queued from this window."));
    QToolTip::hideText();
    // A report it queues has no such tip, whether its choices are made yet or not.
    ChooseReport(2, QStringLiteral("pdf"));
    // The URL of report 2 names a service and none is chosen yet, so the button is grey but
    // without a tip. Report 3 needs no more than the customer and can be queued at once.
    EXPECT_FALSE(FForm->btnQueue->isEnabled());
    EXPECT_EQ(FForm->btnQueue->toolTip(), QString());
    ChooseReport(3, QStringLiteral("pdf"));
    EXPECT_TRUE(FForm->btnQueue->isEnabled());
    EXPECT_EQ(FForm->btnQueue->toolTip(), QString());
    FForm->hide();
}

TEST_F(CustReportsTest, PrintIsOfferedForTheFirstFormatOnlyAndTheSameEntryIsQueuedOnce)
{
    ChooseReport(2, QStringLiteral("pdf"), 2);
    EXPECT_TRUE(FForm->rbPrint->isVisibleTo(FForm.get()));
    // Print was chosen, and ticking csv hides that button. The destination must then fall back
    // from 2 to 0, or the window would keep a choice the user can no longer see.
    ChooseReport(2, QStringLiteral("csv"), 2);
    EXPECT_FALSE(FForm->rbPrint->isVisibleTo(FForm.get()));
    EXPECT_EQ(FForm->DestinationIndex(), 0);
    FForm->cboService->setCurrentIndex(FForm->cboService->findData(70));
    FForm->rbGroupByExtension->setChecked(true);
    FForm->chkComparative->setChecked(true);
    ASSERT_TRUE(FForm->CanQueue());
    // The second call adds nothing because the entry is identical. Emailing the same csv below
    // does count as new: the two queued URLs are equal and just the destination differs, so
    // duplicates are not judged by URL alone.
    FForm->Queue();
    FForm->Queue();
    ChooseReport(2, QStringLiteral("csv"), 1);
    FForm->Queue();
    EXPECT_EQ(Queued(), QStringList({"/itemised/csv/40/70/7?summary=false&comparative=true&groupedBy=EXTENSION",
                                     "/itemised/csv/40/70/7?summary=false&comparative=true&groupedBy=EXTENSION"}));
    const Q& e = *FForm->QueueFrame()->Entry(0);
    EXPECT_EQ(e.GetReportFriendlyDescription(),
              "Itemised Bill;View;csv;AccCode: May 2026;Service: Cellular;Group By: Extension;Summary: No;Comparative: Yes");
    EXPECT_EQ(e.FmimeContentType, "text/csv");
    EXPECT_EQ(FForm->QueueFrame()->Entry(1)->GetDestinationId(Q::colDestination), 1);
}

TEST_F(CustReportsTest, GoFetchesWithBasicCredentialsStoresUnderFreeNamesOpensAndAuditsThenEmptiesTheQueue)
{
    ChooseReport(1);
    CheckInvoice(QStringLiteral("INV100"));
    CheckInvoice(QStringLiteral("INV101"));
    FForm->Queue();
    ChooseReport(3);
    FForm->Queue();
    // Invoices in the tree's order: the newest billing month first.
    EXPECT_EQ(Queued(), QStringList({"/invoice/pdf/101", "/invoice/pdf/100", "/statement/pdf/40"}));
    FForm->Go();
    // The user the service checked is Ann: the credentials came as basic authentication.
    EXPECT_EQ(FRequests, QStringList({"1 user 10 cust 40", "1 user 10 cust 40", "3 user 10 cust 40"}));
    ASSERT_EQ(FOpened.size(), 3);
    const QString folder = fn::GetOrvoInstanceManagedTempFolderName();
    EXPECT_EQ(FOpened, QStringList({folder + "/x.pdf", folder + "/x_1_.pdf", folder + "/x_2_.pdf"}));
    // Sent gzipped, stored unpacked and readable by the owner alone.
    EXPECT_EQ(rpttest::ReadAll(FOpened[2]), "document 3");
    EXPECT_EQ(QFile::permissions(FOpened[0]) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
    EXPECT_TRUE(FForm->QueueFrame()->IsEmpty());
    // Every invoice's history carries the service and month of its own bill: INV101 has Fixed and
    // June, INV100 has Cellular and May, although May is the month preset in the window. The
    // statement has neither, so those lines are missing.
    EXPECT_EQ(History(), QStringList({"Report Viewed by user: Invoice|Opened by user\r\nService: Fixed\r\nBilling Month: Jun 2026"
                                      "\r\nInvoice No: INV101\r\nFormat: pdf|4/17/9/10",
                                      "Report Viewed by user: Invoice|Opened by user\r\nService: Cellular\r\nBilling Month: May 2026"
                                      "\r\nInvoice No: INV100\r\nFormat: pdf|4/17/9/10",
                                      "Report Viewed by user: Statement|Opened by user\r\nFormat: pdf|4/17/9/10"}));
}

TEST_F(CustReportsTest, NoDataAndServerErrorsMarkTheirEntriesRedTheOthersAreDeliveredAndOneErrorListsThem)
{
    // Report 5 is not in the map and is answered with 200, so one run holds an empty answer, a
    // success and a server error, in that order.
    FStatus = {{3, 204}, {10, 500}};
    ChooseReport(3);
    FForm->Queue();
    ChooseReport(5);
    FForm->cboService->setCurrentIndex(FForm->cboService->findData(70));
    FForm->Queue();
    ChooseReport(10);
    FForm->Queue();
    QStringList marks;
    // The run empties the queue at its end, so the marks have to be read while it is going on, and
    // the opening of the one good document is the moment to do it. The third entry is already red
    // by then, which shows that all fetching is done before anything is opened.
    TShellOpen::OpenURLHook = [&](const QString& Url) {
        FOpened << Url;
        for (int i = 0; i < FForm->QueueFrame()->EntryCount(); ++i) {
            const Q* e = FForm->QueueFrame()->Entry(i);
            marks << e->CellText(Q::colMessage) + QLatin1Char('|') + e->TextColor().name();
        }
        return true;
    };
    // The 204 entry adds just its own line. The 500 entry is followed by the indented text that
    // the service sent along, here the renderer's "renderer failed".
    EXPECT_EQ(orvotest::ErrorOf([&] { FForm->Go(); }),
              "No report data is available. (204) - Report: Statement;View;pdf\r\n"
              "Internal Server Error (500) - Report: Top Numbers;View;pdf;AccCode: May 2026;Service: Cellular\r\n"
              "    renderer failed");
    EXPECT_EQ(marks, QStringList({"No report data is available. (204)|#ff0000", "Done|#000000", "Internal Server Error (500)|#ff0000"}));
    EXPECT_EQ(FOpened.size(), 1);
    EXPECT_TRUE(FForm->QueueFrame()->IsEmpty());
    EXPECT_EQ(History().size(), 1);
}

TEST_F(CustReportsTest, AChallengeForBadCredentialsIsInvalidPasswordAndTheQueueStays)
{
    // The password is changed after the window was built and its customer loaded, so the test also
    // shows that the credentials are not fixed at that point.
    OrvoGlobals().LoggedInUserPassword = QStringLiteral("wrong");
    ChooseReport(3);
    FForm->Queue();
    EXPECT_EQ(orvotest::ErrorOf([&] { FForm->Go(); }), "Invalid password");
    // A refused login stops the whole run and leaves the entry for another try. Errors of single
    // reports, by contrast, are collected and the queue is cleared.
    EXPECT_EQ(FForm->QueueFrame()->EntryCount(), 1);
    EXPECT_TRUE(FOpened.isEmpty());
    EXPECT_TRUE(History().isEmpty());
}

TEST_F(CustReportsTest, APrintOnlyRunPrintsAndRecordsThePrinter)
{
    ChooseReport(3, QStringLiteral("pdf"), 2);
    // Index 0 is "Office Laser", the one name the fixture's printer source offers; the history
    // line below must name it.
    FForm->cboPrinter->setCurrentIndex(0);
    FForm->Go();   // an empty queue runs the current choice
    ASSERT_EQ(FPrinted.size(), 1);
    EXPECT_EQ(QFileInfo(FPrinted[0]).fileName(), "x.pdf");
    EXPECT_TRUE(FOpened.isEmpty());
    EXPECT_EQ(History(), QStringList({"Report Printed by user: Statement|Printed to: Office Laser\r\nFormat: pdf|4/17/9/10"}));
}

// The service answers with a statement of two pages.
QByteArray ServeTwoPageStatement(TReportingStandIn& Service)
{
    QBuffer served;
    served.open(QIODevice::WriteOnly);
    {
        // The inner block matters: the painter is destroyed first and ends the drawing, then the
        // writer finishes the PDF. Read before that, the buffer would hold an incomplete document.
        QPdfWriter pdf(&served);
        QPainter p(&pdf);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        p.drawText(800, 800, QStringLiteral("Statement of account AC400 page one"));
        pdf.newPage();
        p.drawText(800, 800, QStringLiteral("Statement of account AC400 page two"));
    }
    // The bytes are captured by value because the renderer is called long after this function has
    // returned. It replaces the fixture's renderer, so FRequests and FStatus have no effect from
    // here on.
    Service.SetRenderer([body = served.data()](const TReportingStandInRequest&) {
        TReportingStandInDocument d;
        d.Status = 200;
        d.Body = body;
        d.FileName = QStringLiteral("statement.pdf");
        d.ContentType = QStringLiteral("application/pdf");
        return d;
    });
    return served.data();
}

TEST_F(CustReportsTest, APrintRunSendsTheDownloadedDocumentThroughThePrintQueuePageForPage)
{
    orvotest::PdfPrintQueue queue;
    ORVO_START_PRINT_QUEUE(queue);
    // The fixture's fake printer list and fake printing are switched off for this scope, so that
    // the names and the job go through the real print system. Both come back when the scope ends.
    orvotest::ScopedHook systemPrinters(report::PrinterNamesSource, nullptr);
    orvotest::ScopedHook lp(TfmCustReports::PrintDocumentsHook, nullptr);
    QBuffer served;
    served.setData(ServeTwoPageStatement(FService));
    // The window was built while the fake list was in place. The notice makes it load the names
    // again, and the test queue becomes the printer shown.
    report::SettingChangeNotice::Instance().Post(report::SettingChangeNotice::Printers);
    ChooseReport(3, QStringLiteral("pdf"), 2);
    ASSERT_EQ(FForm->cboPrinter->currentText(), orvotest::PdfPrintQueue::QueueName);
    QStringList notes;
    {
        // The listener lives for the duration of the run alone. Empty notes are skipped so that
        // just the messages with a text are compared.
        const report::StatusListener listen([&notes](const report::StatusNote& Note) {
            if (!Note.Text.isEmpty())
                notes << Note.Text;
        });
        FForm->Go();
    }
    EXPECT_EQ(notes, QStringList{QStringLiteral("Printed 2 pages on \"Orvo_Test_PDF\".")});
    // The queue works in a process of its own, so the finished file has to be waited for.
    const QStringList printed = queue.WaitForPdfs(1);
    ASSERT_EQ(printed.size(), 1);
    // The served document is written to disk so that its text can be taken out in the same way as
    // that of the printed one. Both sides then go through the same steps, and differences come
    // from the printing.
    const QString servedPdf = Root.filePath(QStringLiteral("served.pdf"));
    {
        QFile f(servedPdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(served.data());
    }
    const QStringList pages = orvotest::PdfPages(printed[0]);
    const QStringList shown = orvotest::PdfPages(servedPdf);
    // The served file must yield two pages first; otherwise two empty lists would be equal and the
    // loop would compare nothing.
    ASSERT_EQ(shown.size(), 2);
    ASSERT_EQ(pages.size(), shown.size());
    for (qsizetype i = 0; i < pages.size(); ++i)
        EXPECT_EQ(orvotest::Squeezed(pages[i]).toStdString(), orvotest::Squeezed(shown[i]).toStdString()) << "page " << i + 1;
    EXPECT_EQ(History(), QStringList({"Report Printed by user: Statement|Printed to: Orvo_Test_PDF\r\nFormat: pdf|4/17/9/10"}));
}

TEST_F(CustReportsTest, APrintRunPrintsOnThePrinterTheBoxShowsAndRecordsOnlyWhatThePrintSystemTook)
{
    const QString refusedOnTest = QStringLiteral("Printing statement.pdf on \"Orvo_Test_PDF\" failed: ");
    const QString report = CustReportsText::ReportDescriptionSeparator + QStringLiteral("Statement;Print;pdf");
    const QString printedOnTest = QStringLiteral("Report Printed by user: Statement|Printed to: Orvo_Test_PDF\r\nFormat: pdf|4/17/9/10");
    // Each case alters the print system after the entry is queued and before Go. The fields then
    // say what the box shows, what error is raised, what is recorded and which queue received the
    // job.
    struct Case {
        const char* Name;
        // What changes in the print system while the window is open; true: done.
        std::function<bool(orvotest::PdfPrintQueue&)> Change;
        QString Shown;           // in the box at Go
        QString Failures;        // the run's message; empty: none
        QStringList History;
        QString PrintedOn;       // the queue that holds the job; empty: none
    };
    const std::vector<Case> cases{
        {"the queue rejects jobs", [](orvotest::PdfPrintQueue& q) { return q.Reject(); }, QStringLiteral("Orvo_Test_PDF"),
         refusedOnTest + QStringLiteral("Destination \"Orvo_Test_PDF\" is not accepting jobs. Nothing was printed.") + report, {}, {}},
        // Another printer stays: the run starts, and the box still shows the one that went.
        {"the queue was removed",
         [](orvotest::PdfPrintQueue& q) { return q.AddQueue(QStringLiteral("Second")) && q.RemoveQueue(orvotest::PdfPrintQueue::QueueName); },
         QStringLiteral("Orvo_Test_PDF"),
         refusedOnTest + QStringLiteral("The printer or class does not exist. Nothing was printed.") + report, {}, {}},
        {"a second printer, the new default, was added",
         [](orvotest::PdfPrintQueue& q) {
             // Becoming the default is not enough to take over: the printer already shown in the
             // box still exists, so it stays selected after the reload and gets the job.
             if (!q.AddQueue(QStringLiteral("Broken"), true))
                 return false;
             report::SettingChangeNotice::Instance().Post(report::SettingChangeNotice::Printers);
             return true;
         },
         QStringLiteral("Orvo_Test_PDF"), {}, {printedOnTest}, QStringLiteral("Orvo_Test_PDF")},
        {"printers but no default",
         [](orvotest::PdfPrintQueue& q) {
             // The shown printer is gone when the list is reloaded, and no default is there to
             // replace it. The box must then take the remaining one, "Second", and the job has to
             // follow it.
             if (!q.AddQueue(QStringLiteral("Second")) || !q.RemoveQueue(orvotest::PdfPrintQueue::QueueName))
                 return false;
             report::SettingChangeNotice::Instance().Post(report::SettingChangeNotice::Printers);
             return true;
         },
         QStringLiteral("Second"), {},
         {QStringLiteral("Report Printed by user: Statement|Printed to: Second\r\nFormat: pdf|4/17/9/10")}, QStringLiteral("Second")},
    };
    orvotest::ScopedHook systemPrinters(report::PrinterNamesSource, nullptr);
    orvotest::ScopedHook lp(TfmCustReports::PrintDocumentsHook, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The window and the database live on from case to case. Removing the link rows is enough
        // to hide the tasks of earlier cases, because History joins through them.
        Db().ExecSQL(QStringLiteral("delete from dbo.TaskCust where CustID = 40"));
        orvotest::PdfPrintQueue queue;
        ORVO_START_PRINT_QUEUE(queue);
        ServeTwoPageStatement(FService);
        report::SettingChangeNotice::Instance().Post(report::SettingChangeNotice::Printers);
        ChooseReport(3, QStringLiteral("pdf"), 2);
        // The entry is queued while the test queue is shown. In the last case it is nevertheless
        // printed on "Second", so the printer is taken from the box when the run starts and is not
        // kept with the entry.
        FForm->Queue();
        ASSERT_EQ(FForm->cboPrinter->currentText(), orvotest::PdfPrintQueue::QueueName);
        ASSERT_TRUE(c.Change(queue));
        EXPECT_EQ(FForm->cboPrinter->currentText(), c.Shown);
        // The box and the program's shared printer must name the same one, also when that printer
        // has just disappeared.
        EXPECT_EQ(report::SharedPrinterSetup().PrinterName, c.Shown);
        QStringList notes;
        QString failures;
        {
            const report::StatusListener listen([&notes](const report::StatusNote& Note) {
                if (!Note.Text.isEmpty())
                    notes << Note.Text;
            });
            failures = orvotest::ErrorOf([&] { FForm->Go(); });
        }
        // Each run's download gets a free name of its own.
        failures.replace(QRegularExpression(QStringLiteral("statement_\\d+_\\.pdf")), QStringLiteral("statement.pdf"));
        // ErrorOf answers "no error" when nothing was thrown, so an empty expectation is
        // translated to that text.
        EXPECT_EQ(failures, c.Failures.isEmpty() ? QStringLiteral("no error") : c.Failures);
        EXPECT_EQ(History(), c.History);
        EXPECT_TRUE(FForm->QueueFrame()->IsEmpty()) << "the run clears its queue";
        // A refused job must leave no trace: no status note, no file and, checked above, no
        // history. For an accepted one the job count is asked by queue name, since a file alone
        // would not tell which queue made it.
        if (c.PrintedOn.isEmpty()) {
            EXPECT_TRUE(notes.isEmpty());
            EXPECT_EQ(queue.WaitForPdfs(0).size(), 0);
        } else {
            EXPECT_EQ(notes, QStringList{QStringLiteral("Printed 2 pages on \"%1\".").arg(c.PrintedOn)});
            EXPECT_EQ(queue.WaitForPdfs(1).size(), 1);
            EXPECT_EQ(queue.JobCount(c.PrintedOn), 1);
        }
    }
}

TEST_F(CustReportsTest, WithThePrintSystemStoppedAPrintRunSaysSoBeforeFetchingAndKeepsTheQueue)
{
    orvotest::ScopedHook systemPrinters(report::PrinterNamesSource, nullptr);
    orvotest::ScopedHook lp(TfmCustReports::PrintDocumentsHook, nullptr);
    orvotest::PdfPrintQueue queue;
    ORVO_START_PRINT_QUEUE(queue);
    report::SettingChangeNotice::Instance().Post(report::SettingChangeNotice::Printers);
    ChooseReport(3, QStringLiteral("pdf"), 2);
    FForm->Queue();
    // The scheduler is stopped after the printer list was loaded and the entry queued. The window
    // therefore still shows a printer, and it is the run itself that has to find the print system
    // gone.
    queue.StopScheduler();
    EXPECT_EQ(orvotest::ErrorOf([&] { FForm->Go(); }), report::PrintSystemStoppedText);
    EXPECT_EQ(Queued().size(), 1);
    // The fixture's renderer is still in place and logged nothing, which proves that the check
    // comes before the first download.
    EXPECT_TRUE(FRequests.isEmpty());
    EXPECT_TRUE(History().isEmpty());
}

TEST_F(CustReportsTest, WithoutAPrinterAPrintRunSaysSoBeforeFetchingAndKeepsTheQueue)
{
    orvotest::ScopedHook systemPrinters(report::PrinterNamesSource, nullptr);
    orvotest::NoPrinters none;
    orvotest::ScopedHook lp(TfmCustReports::PrintDocumentsHook, nullptr);
    // The window still lists "Office Laser" from its creation. The notice makes it reload while no
    // printers are to be found, which empties the box.
    report::SettingChangeNotice::Instance().Post(report::SettingChangeNotice::Printers);
    ChooseReport(3, QStringLiteral("pdf"), 2);
    EXPECT_EQ(FForm->cboPrinter->count(), 0);
    // An empty queue runs the current choice: it is queued, and stays.
    EXPECT_EQ(orvotest::ErrorOf([&] { FForm->Go(); }), report::NoPrinterText);
    // This second entry is to be viewed and would need no printer. The print entry left from the
    // first try still holds up the whole run, so nothing is fetched or opened and both entries
    // stay.
    ChooseReport(3, QStringLiteral("csv"), 0);
    FForm->Queue();
    EXPECT_EQ(orvotest::ErrorOf([&] { FForm->Go(); }), report::NoPrinterText);
    EXPECT_EQ(Queued().size(), 2);
    EXPECT_TRUE(FRequests.isEmpty());
    EXPECT_TRUE(FOpened.isEmpty());
    EXPECT_TRUE(History().isEmpty());
}

TEST_F(CustReportsTest, ThePrinterPickedIsTheProgramsCurrentPrinterAndTheRunPrintsOnIt)
{
    report::PrinterNamesSource = [] { return QStringList{QStringLiteral("Office Laser"), QStringLiteral("Back Office")}; };
    report::SettingChangeNotice::Instance().Post(report::SettingChangeNotice::Printers);
    ChooseReport(3, QStringLiteral("pdf"), 2);
    FForm->cboPrinter->setCurrentIndex(FForm->cboPrinter->findText(QStringLiteral("Back Office")));
    EXPECT_EQ(report::SharedPrinterSetup().PrinterName, QStringLiteral("Back Office"));
    EXPECT_EQ(FForm->cboPrinter->toolTip(), QStringLiteral("Back Office"));
    FForm->Go();
    EXPECT_EQ(FPrintedOn, QStringList({"Back Office"}));
    EXPECT_EQ(History(), QStringList({"Report Printed by user: Statement|Printed to: Back Office\r\nFormat: pdf|4/17/9/10"}));
    // Clearing the box clears the shared printer name too. The fixture's saved copy puts the
    // program's printer back after the test.
    FForm->cboPrinter->setCurrentIndex(-1);
    EXPECT_EQ(report::SharedPrinterSetup().PrinterName, QString());
}

TEST_F(CustReportsTest, EmailedDocumentsLeaveZippedInOneMessageAndAreRecordedWithTheRecipients)
{
    smtptest::TSmtpRecorder smtp;
    ASSERT_GT(smtp.Port(), 0);
    Db().ExecSQL(QStringLiteral("update dbo.Defaults set Value = :p where description = 'SMTPPort'"), {QString::number(smtp.Port())});
    // The port was changed directly in the table. Dropping the settings object makes the next
    // reader load the new value, where the old instance could still hold the former port.
    TOrvoRegistry::FreeInstance();
    ChooseReport(3, QStringLiteral("pdf"), 1);
    FForm->Queue();
    ChooseReport(10, QStringLiteral("csv"), 1);
    FForm->cboService->setCurrentIndex(FForm->cboService->findData(70));
    FForm->Queue();
    FForm->chkZipAttachements->setChecked(true);
    uitest::ModalResponder modal;
    // The send dialog is modal and opens inside Go, so its answer has to be prepared before Go is
    // called. The handler checks the proposed body, fills in the recipients and sends.
    modal.ExpectDialog<TfmBasicSend>([](TfmBasicSend& d) {
        const QString body = d.EmailForm()->GetBodyText().join(QLatin1Char('\n'));
        EXPECT_TRUE(body.startsWith("Account No: AC400\n\nFor further assistance please email help@tel.example or "
                                    "call\nTel Co Customer Services on 011 555 0100."))
            << body.toStdString();
        d.EmailForm()->SetToAddress(QStringLiteral("bob@acme.test"));
        d.EmailForm()->SetCcAddress(QStringLiteral("cy@acme.test"));
        d.Send();
    });
    FForm->Go();
    const QList<QJsonObject> mails = smtp.Messages();
    // Two queue entries make one message with one attachment: AC400.zip, named after the account
    // number, with both documents in it. The history still gets a line for each report, both with
    // the same recipients.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0]["subject"].toString(), "Tel Co Billing (AC400)");
    // From the user by his full name; replies to him.
    EXPECT_TRUE(mails[0]["raw"].toString().contains("\r\nFrom: \"Owner, Ann\" <ann@example.com>\r\n")) << mails[0]["raw"].toString().toStdString();
    EXPECT_TRUE(mails[0]["raw"].toString().contains("\r\nReply-To: ann@example.com\r\n"));
    EXPECT_EQ(mails[0]["from"].toString(), "ann@example.com");
    const QJsonArray attachments = mails[0]["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0]["name"].toString(), "AC400.zip");
    EXPECT_EQ(attachments[0]["entries"].toArray().size(), 2);
    EXPECT_TRUE(FOpened.isEmpty());
    EXPECT_TRUE(FForm->QueueFrame()->IsEmpty());
    EXPECT_EQ(History(), QStringList({"Report Emailed by user: Statement|To: bob@acme.test\r\nCC: cy@acme.test\r\nFormat: pdf|4/17/9/10",
                                      "Report Emailed by user: Top Numbers|To: bob@acme.test\r\nCC: cy@acme.test\r\nService: Cellular\r\n"
                                      "Billing Month: May 2026\r\nFormat: csv|4/17/9/10"}));
}

TEST_F(CustReportsTest, AFailedEmailIsRecordedAsFailedAndKeepsTheQueue)
{
    // Nothing listens on this port, so the connection fails after the user has pressed Send.
    Db().ExecSQL(QStringLiteral("update dbo.Defaults set Value = :p where description = 'SMTPPort'"), {QString::number(smtptest::ClosedPort())});
    TOrvoRegistry::FreeInstance();
    ChooseReport(3, QStringLiteral("pdf"), 1);
    FForm->Queue();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmBasicSend>([](TfmBasicSend& d) {
        EXPECT_EQ(d.EmailForm()->GetSubject(), "Tel Co Billing (AC400)");
        d.EmailForm()->SetToAddress(QStringLiteral("bob@acme.test"));
        d.Send();
    });
    const QString error = orvotest::ErrorOf([&] { FForm->Go(); });
    EXPECT_FALSE(error.isEmpty());
    // The attempt is recorded as failed with its recipient, yet the entry stays in the queue so
    // that the user can send it again without choosing the report anew.
    EXPECT_EQ(FForm->QueueFrame()->EntryCount(), 1);
    const QStringList history = History();
    ASSERT_EQ(history.size(), 1);
    EXPECT_TRUE(history[0].startsWith("Report Email failed by user: Statement|To: bob@acme.test\r\n")) << history[0].toStdString();
}

TEST_F(CustReportsTest, AnInvoiceIsViewedAtOnceThroughTheHiddenWindowAndTheWorkbenchOpensTheConsole)
{
    std::unique_ptr<TfmCustReports_NotMdi> hidden(TfmBasic::Create<TfmCustReports_NotMdi>());
    hidden->SetcustID(40);
    // The texts for service and month are handed in by the caller, so nothing has to be chosen in
    // the window. The invoice is fetched and opened by this one call, and the window must not
    // appear.
    hidden->ManualyViewInvoice(101, 1, QStringLiteral("INV101"), QStringLiteral("Fixed"), QStringLiteral("Jun 2026"), QStringLiteral("pdf"));
    EXPECT_EQ(FRequests, QStringList({"1 user 10 cust 40"}));
    EXPECT_EQ(FOpened.size(), 1);
    EXPECT_FALSE(hidden->isVisible());

    // After registration the workbench can create the console by its class name alone. It passes
    // the customer through the "CustID" property, so it needs no knowledge of the form's type; the
    // account number appearing shows that the property loads the customer.
    RegisterReportingHooks();
    ASSERT_TRUE(TfmMain::IsFormClassRegistered(TfmCustomerServices::BillingReportsClass));
    std::unique_ptr<QWidget> w(TfmMain::CreateRegisteredForm(TfmCustomerServices::BillingReportsClass));
    auto* console = qobject_cast<TfmCustReports*>(w.get());
    ASSERT_NE(console, nullptr);
    console->setProperty("CustID", 40);
    EXPECT_EQ(console->edtAccountNo->text(), "AC400");
}


TEST_F(CustReportsTest, APrinterSettingChangeReloadsThePrinterListAndOtherChangesDoNot)
{
    const auto printers = [this] {
        QStringList out;
        for (int i = 0; i < FForm->cboPrinter->count(); ++i)
            out << FForm->cboPrinter->itemText(i);
        return out;
    };
    ASSERT_EQ(printers(), QStringList({"Office Laser"}));
    report::PrinterNamesSource = [] { return QStringList{QStringLiteral("Office Laser"), QStringLiteral("Back Office")}; };
    // The source already offers two printers at this point. That the box still shows one proves
    // that a notice of another kind does not reload the list.
    report::SettingChangeNotice::Instance().Post(2);
    EXPECT_EQ(printers(), QStringList({"Office Laser"}));
    report::SettingChangeNotice::Instance().Post(report::SettingChangeNotice::Printers);
    EXPECT_EQ(printers(), QStringList({"Office Laser", "Back Office"}));
}

TEST_F(CustReportsTest, TheAccountCodeMenusCopyCommandsCopyTheFramesSelection)
{
    ui::GridTreeControl* tree = FForm->frSelectAccountCodes->AnElXTree;
    ASSERT_GT(tree->TopCount(), 0);
    const QString first = tree->TopRow(0)->CellText(0);
    tree->TopRow(0)->SetSelected(true);
    // The copy commands sit in submenus, so the search goes one level down and compares captions.
    // A missing command gives a null pointer, which the assertion in the loop turns into a
    // failure.
    const auto command = [this](const QString& Text) -> QAction* {
        for (QAction* a : FForm->frSelectAccountCodes->pumElXTree->actions())
            if (QMenu* sub = a->menu())
                for (QAction* b : sub->actions())
                    if (b->text() == Text)
                        return b;
        return nullptr;
    };
    for (const char* text : {"Selected Cells Only", "Selected"}) {
        SCOPED_TRACE(text);
        QAction* copy = command(QString::fromLatin1(text));
        ASSERT_TRUE(copy);
        // The clipboard is emptied before each command, or the second one would pass on the text
        // the first had left there.
        QApplication::clipboard()->clear();
        copy->trigger();
        EXPECT_TRUE(QApplication::clipboard()->text().contains(first)) << QApplication::clipboard()->text().toStdString();
    }
}

} // namespace custreportstest

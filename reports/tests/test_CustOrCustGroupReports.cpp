// The local customer and customer-group report console through its widgets:
// the report types of the embedded database, the properties frame of each
// type, the queue and its options, "&Go" to the screen and by e-mail (one
// dialog, one message), the dialog cancelled, a group's report with its
// person, and the windows the workbench and the group list open.
#include "UsageFixture.h"
#include "billing_documents/itemisedframes/fr_RPTItemisedBill.h"
#include "billing_documents/statement/fr_RPTStatement.h"
#include "billing_documents/invoice/fr_RPTInvoice.h"
#include "core/controls/un_RadioGroup.h"
#include "core/functions/un_HelperSeams.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "parties/custgroups/un_CustGroupSeams.h"
#include "platform/ui/ui_GridTree.h"
#include "reporting/frames/fr_RPTProperties.h"
#include "reports/custconsole/fm_CustOrCustGroupReports.h"
#include "reports/custconsole/un_CustConsoleInit.h"
#include "reports/printer/un_OrvoReportPrinter.h"
#include "reports/requests/un_CustReportParameter.h"
#include "reports/usage/rpt_CountryUsage.h"
#include "shell/base/un_SecureAction.h"
#include "shell/preview/fm_CustomPreview.h"
#include "shell/startup/fm_Main.h"
#include "shell/users/fm_ViewUsers.h"
#include "senddialogs/fm_BasicSend.h"
#include "senddialogs/fm_Email.h"
#include "platform/report/report_Printers.h"
#include "testing/ErrorText.h"
#include "testing/PrintQueue.h"
#include "testing/ScopedHook.h"
#include "testing/SmtpRecorder.h"
#include "testing/ui/ModalResponder.h"
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>

using namespace usagetest;

namespace custconsoletest {

using TConsole = TfmCustOrCustGroupReports;

// Fixture for the console tests. It adds to UsageTest a company telephone number, an e-mail
// address for the current user, and helpers that open a console, pick combo rows by their ID and
// flatten the queue to strings. The tests drive the widgets and actions themselves and then read
// the queue, the report batchers and the fixture's Opened and Printed lists.
class CustConsoleTest : public UsageTest {
protected:
    void SetUp() override
    {
        UsageTest::SetUp();
        // This number comes back in the e-mail body, where the e-mail test expects it after
        // "Customer Services on".
        Exec("update dbo.company set TelephoneNumber = '011 555 0000' where companyID = 31");
    }
    void TearDown() override
    {
        // No event loop runs between tests, so deletions posted with deleteLater would stay
        // pending. They are run here, before the base fixture takes down what the dying objects
        // may still use.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UsageTest::TearDown();
    }
    // The caller owns the console. No report type is chosen yet, so a test must pick one before it
    // can use PropertiesFrame().
    static std::unique_ptr<TConsole> ForCustomer(int CustID = Acme)
    {
        std::unique_ptr<TConsole> f(TfmBasic::Create<TConsole>());
        f->SetCustID(CustID);
        return f;
    }
    static void Choose(QComboBox* Combo, int ID)
    {
        // The combos are addressed by the ID stored as item data, not by row, so a test does not
        // depend on the order of the rows. findData gives -1 for an unknown ID; the assertion then
        // leaves only this helper, and the calling test runs on with the combo unchanged.
        const int index = Combo->findData(ID);
        ASSERT_GE(index, 0) << ID;
        Combo->setCurrentIndex(index);
    }
    // The November itemised bill of the Cellular service, to the option.
    static TfrRPTItemisedBill& ItemisedBill(TConsole& F, int Option)
    {
        // The type comes first because choosing it creates the properties frame that is fetched
        // two lines below. The console owns that frame, so the returned reference is good only
        // until the type or the customer changes.
        Choose(F.cboReportType, 2);
        Choose(F.cboReportOption, Option);
        auto& frame = *qobject_cast<TfrRPTItemisedBill*>(F.PropertiesFrame());
        frame.SetServiceID(Service);
        frame.SetAccountCodeID(November);
        return frame;
    }
    static QStringList QueueTexts(const TConsole& F)
    {
        // One string per entry: report, destination, option ID and account code ID, as in
        // "Itemised Bill|Screen|5|7". The ID is included because two entries can both read
        // "Screen" and still differ in their option.
        QStringList rows;
        for (int i = 0; i < F.QueueCount(); ++i) {
            TCustReportElxi* e = F.QueueEntry(i);
            rows << e->CellText(TConsole::ReportColumn) + QLatin1Char('|') + e->CellText(TConsole::DestinationColumn) + QLatin1Char('|')
                        + QString::number(e->GetParams()->GetReportOptionID()) + QLatin1Char('|')
                        + QString::number(e->GetParams()->GetAccID());
        }
        return rows;
    }
    // As a member, the hook lasts for the whole test. The e-mail test finds the address again in
    // the Reply-To header.
    orvotest::ScopedHook<decltype(THelperSeams::CurrentUserEmail)> FEmail{THelperSeams::CurrentUserEmail,
                                                                          [] { return QStringLiteral("ann@example.com"); }};
};

TEST_F(CustConsoleTest, ACustomerWindowOffersTheSeededTypesTheOptionsWithScreenAndHidesThePerson)
{
    // Made without ForCustomer, to see the neutral captions and defaults before the console knows
    // a customer or a group.
    std::unique_ptr<TConsole> f(TfmBasic::Create<TConsole>());
    EXPECT_EQ(f->windowTitle(), "Other Customer Reports");
    EXPECT_EQ(f->lblAccountName->text(), "<Account Name or Group Description>:");
    EXPECT_EQ(f->cboReportOption->currentText(), "Screen");
    EXPECT_TRUE(f->chkZipBilling->isChecked());
    EXPECT_EQ(f->cboRequestEmailReceipt->count(), 4);
    EXPECT_EQ(f->cboRequestEmailReceipt->currentText(), "None");
    EXPECT_EQ(f->lblInternalUseOnly->text(), "All reports are for internal use, i.e. not to be send to customers.");
    EXPECT_FALSE(f->actQueue->isEnabled()) << "no report chosen";

    f->SetCustID(Acme);
    EXPECT_EQ(f->lblAccountName->text(), "Account Name:");
    EXPECT_EQ(f->edtAccountNo->text(), "ACM001");
    EXPECT_EQ(f->edtAccountName->text(), "Acme Mining");
    // The form is never shown, so isVisible() would be false for every widget. isVisibleTo(form)
    // tells whether the widget would appear if the form did.
    EXPECT_FALSE(f->edtCustContact->isVisibleTo(f.get()));
    EXPECT_FALSE(f->btnCustContact->isVisibleTo(f.get()));
    QStringList types;
    for (int i = 0; i < f->cboReportType->count(); ++i)
        types << f->cboReportType->itemText(i);
    // The lists are compared in order, so this fixes the sequence of the types in the combo as
    // well as their names.
    EXPECT_EQ(types, (QStringList{"Invoice", "Itemised Bill", "Statement", "Route Usage Summary", "Savings Analysis", "Billing Analysis",
                                  "Top Calls", "Call Profiling Durations", "Customer Daily Usage"}));
}

TEST_F(CustConsoleTest, TheDestinationNamesItsScreenOrPrintChoiceAndKeepsItsIndex)
{
    auto f = ForCustomer();
    // The rows run in sequence on one console. Going from 3 to 1 hides the combo but leaves its
    // caption and items, and going to 5 swaps both and shows it again.
    const struct {
        int Option;
        const char* Label;
        const char* Items;
        bool Shown;
    } cases[] = {{3, "Print option: ", "Via PDF,Direct", true},
                 {1, "Print option: ", "Via PDF,Direct", false},
                 {5, "Screen view: ", "Preview as PDF,Preview Window", true}};
    // Index 1 is set once, before the loop, and must outlive each change of option. Index 0 would
    // prove nothing, since a refilled combo box selects its first item by itself.
    f->cbxReportDestination->setCurrentIndex(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Option);
        Choose(f->cboReportOption, c.Option);
        EXPECT_EQ(f->lblScreenView->text(), c.Label);
        QStringList items;
        for (int i = 0; i < f->cbxReportDestination->count(); ++i)
            items << f->cbxReportDestination->itemText(i);
        EXPECT_EQ(items.join(','), c.Items);
        EXPECT_EQ(f->cbxReportDestination->currentIndex(), 1);
        EXPECT_EQ(f->lblScreenView->isVisibleTo(f.get()), c.Shown);
        EXPECT_EQ(f->cbxReportDestination->isVisibleTo(f.get()), c.Shown);
    }
}

TEST_F(CustConsoleTest, EachTypeGetsItsFrameTheOldOneIsFreedAndQueueWaitsForAValidFrame)
{
    auto f = ForCustomer();
    const struct {
        int Type;
        const char* Frame;
    } cases[] = {{1, "TfrRPTInvoice"},
                 {2, "TfrRPTItemisedBill"},
                 {3, "TfrRPTStatement"},
                 {5, "TfrRPTRouteUsage"},
                 {8, "TfrRPTSavingsAnalysis"},
                 {9, "TfrRPTSavingsAnalysis"},
                 {10, "TfrRPTAccDateRangeServiceArchived"},
                 {13, "TfrRPTAccDateRangeServiceArchived"},
                 {11, "TfrRptCallProfilingCallDurations"}};
    // A QPointer turns null when its object is destroyed. No events are processed inside the loop,
    // so the old frame must already be gone when Choose returns. In the first round the pointer is
    // null anyway.
    QPointer<TfrRPTProperties> previous;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        Choose(f->cboReportType, c.Type);
        ASSERT_NE(f->PropertiesFrame(), nullptr);
        // The class name is compared, not a cast, because qobject_cast would also accept a derived
        // frame.
        EXPECT_EQ(QString::fromLatin1(f->PropertiesFrame()->metaObject()->className()), c.Frame);
        EXPECT_EQ(f->PropertiesFrame()->parentWidget(), f->pnlProperties2);
        EXPECT_TRUE(previous.isNull()) << "the old frame is freed";
        previous = f->PropertiesFrame();
    }
    // For a type without a frame the lookup gives an empty maker, which tests as false, and does
    // not throw.
    EXPECT_FALSE(TConsole::FrameMakerOf(4)) << "a type without a frame";
    EXPECT_FALSE(TConsole::FrameMakerOf(12));

    // A frame without its service is not valid yet.
    Choose(f->cboReportType, 2);
    auto& bill = *qobject_cast<TfrRPTItemisedBill*>(f->PropertiesFrame());
    // The itemised bill frame works with a panel that lies on the console, outside the frame
    // itself.
    EXPECT_EQ(bill.GetLineAllocationsPanel(), f->pnlProperties3);
    // Index -1 clears the selection, which makes the frame invalid. The action and the button must
    // both follow at once, and again when the service is set below.
    bill.cboService->setCurrentIndex(-1);
    EXPECT_FALSE(f->actQueue->isEnabled());
    EXPECT_FALSE(f->btnQueue->isEnabled());
    bill.SetServiceID(Service);
    EXPECT_TRUE(f->actQueue->isEnabled());
    EXPECT_TRUE(f->btnQueue->isEnabled());
    Choose(f->cboReportType, 3);
    auto& statement = *qobject_cast<TfrRPTStatement*>(f->PropertiesFrame());
    EXPECT_TRUE(f->actQueue->isEnabled()) << "the statement is always valid";
    EXPECT_FALSE(statement.GetExcludeBankDepositSlip());
    EXPECT_FALSE(statement.rgStatementType->isEnabled()) << "current transactions only";
}

TEST_F(CustConsoleTest, TheStatementStartsWithTheCompanysDepositSlipFlag)
{
    // The flag is written before the console and its statement frame exist, because the frame
    // takes its starting value from the company. The test above sees false without this update.
    Exec("update dbo.company set BillingSuppressDepositSlip = 1 where companyID = 31");
    auto f = ForCustomer();
    Choose(f->cboReportType, 3);
    EXPECT_TRUE(qobject_cast<TfrRPTStatement*>(f->PropertiesFrame())->GetExcludeBankDepositSlip());
}

TEST_F(CustConsoleTest, QueueingNamesTheEntryPreviewWindowBecomesItsOwnOptionAndRemoveTakesTheSelected)
{
    auto f = ForCustomer();
    ItemisedBill(*f, 5);
    f->cbxReportDestination->setCurrentIndex(0);
    f->actQueue->trigger();
    // The report option stays at 5 and only the destination changes. The second entry still reads
    // "Screen" but carries option -99999, while the first, queued with index 0, keeps 5.
    f->cbxReportDestination->setCurrentIndex(1);
    f->actQueue->trigger();
    Choose(f->cboReportOption, 4);
    f->actQueue->trigger();
    EXPECT_EQ(QueueTexts(*f), (QStringList{"Itemised Bill|Screen|5|7", "Itemised Bill|Screen|-99999|7", "Itemised Bill|Email PDF|4|7"}));
    const ICustReportParameterPtr p = f->QueueEntry(0)->GetParams();
    EXPECT_EQ(p->GetReportTypeID(), 2);
    EXPECT_EQ(p->GetCustID(), Acme);
    // In a customer's window the entry has no group, which is stored as -1.
    EXPECT_EQ(p->GetCustGroupID(), -1);
    EXPECT_EQ(p->GetServiceID(), Service);
    EXPECT_EQ(p->GetServiceDescription(), "Cellular");

    EXPECT_FALSE(f->actRemove->isEnabled());
    // The middle one of three entries is selected, so the check below shows that its neighbours
    // stay and keep their order.
    f->elxtReport->TopRow(1)->SetSelected(true);
    EXPECT_TRUE(f->actRemove->isEnabled());
    f->actRemove->trigger();
    EXPECT_EQ(QueueTexts(*f), (QStringList{"Itemised Bill|Screen|5|7", "Itemised Bill|Email PDF|4|7"}));

    // The queue stays when the window changes customer.
    f->SetCustID(36);
    EXPECT_EQ(f->edtAccountNo->text(), "BET002");
    EXPECT_EQ(f->QueueCount(), 2);
    EXPECT_EQ(f->PropertiesFrame(), nullptr) << "the types were reloaded";
}

TEST_F(CustConsoleTest, TheStatementAndADateRangeReportTakeTheirFramesChoices)
{
    auto f = ForCustomer();
    Choose(f->cboReportType, 3);
    qobject_cast<TfrRPTStatement*>(f->PropertiesFrame())->SetExcludeBankDepositSlip(true);
    f->actQueue->trigger();
    ICustReportParameterPtr p = f->QueueEntry(0)->GetParams();
    EXPECT_EQ(p->GetReportTypeID(), 3);
    // The statement type cannot be changed in the frame, so the entry carries the choice for
    // current transactions.
    EXPECT_EQ(p->GetStatementOption(), TOrvoStatementOption::soPrintCurrent);
    EXPECT_TRUE(p->GetExcludeBankDepositSlip());

    Choose(f->cboReportType, 10);
    auto& top = *qobject_cast<TfrRPTAccDateRangeServiceArchived*>(f->PropertiesFrame());
    top.SetServiceID(Service);
    top.SetAccountCodeID(November);
    // With the option on, the date range counts and not the month set just before. That is why the
    // entry has account code -1 although November was given.
    top.SetOption(true);
    top.GetFrom()->SetDateTime(false, rtl::EncodeDate(2026, 11, 1));
    top.GetTo()->SetDateTime(false, rtl::EncodeDate(2026, 11, 30));
    top.SetIncludeArchived(true);
    f->actQueue->trigger();
    p = f->QueueEntry(1)->GetParams();
    EXPECT_EQ(p->GetAccID(), -1) << "a date range names no billing month";
    EXPECT_TRUE(p->GetOption());
    EXPECT_EQ(p->GetFromDT()->GetDateTime(), rtl::EncodeDate(2026, 11, 1));
    EXPECT_EQ(p->GetToDT()->GetDateTime(), rtl::EncodeDate(2026, 11, 30));
    EXPECT_EQ(p->GetServiceID(), Service);
    EXPECT_TRUE(p->GetIncludeArchived());
    // The frame is changed after queueing. The entry must still say 1 November and not 1 October,
    // so its dates have to be a copy and not the frame's own objects.
    top.GetFrom()->SetDateTime(false, rtl::EncodeDate(2026, 10, 1));
    EXPECT_EQ(p->GetFromDT()->GetDateTime(), rtl::EncodeDate(2026, 11, 1)) << "the entry keeps its own dates";
}

TEST_F(CustConsoleTest, SeveralBillingMonthsQueueOneBillEachAndTheFrameKeepsItsMonth)
{
    auto f = ForCustomer();
    TfrRPTItemisedBill& frame = ItemisedBill(*f, 5);
    // The button queues by itself, without actQueue: three months starting with the frame's own
    // give account codes 7, 8 and 9.
    frame.speAddAccountCodes->setValue(3);
    frame.sbtAddAccountCodes->click();
    EXPECT_EQ(QueueTexts(*f), (QStringList{"Itemised Bill|Screen|5|7", "Itemised Bill|Screen|5|8", "Itemised Bill|Screen|5|9"}));
    // The frame must not move on to the last month queued, or a second click would start from 9
    // and not from 7.
    EXPECT_EQ(frame.GetAccountCodeID(), November);
}

TEST_F(CustConsoleTest, GoShowsEachScreenReportAsPdfAndEmptiesTheQueue)
{
    auto f = ForCustomer();
    ItemisedBill(*f, 5);
    f->actQueue->trigger();
    f->actGo->trigger();
    // An assertion and not an expectation, because the next line reads the first element.
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_TRUE(Opened[0].endsWith(".pdf")) << Opened[0].toStdString();
    EXPECT_EQ(f->QueueCount(), 0);
    // The batcher's list has to be empty as well as the console's queue, or the next run would
    // show the same report again.
    EXPECT_EQ(f->ReportPrinter().GetScreenBatcher().Reports().Count(), 0);

    // An empty queue takes the current choice.
    f->actGo->trigger();
    // The count is cumulative: one file from the queued run and one from the run with the empty
    // queue. The entry made for the second run does not stay behind.
    EXPECT_EQ(Opened.size(), 2);
    EXPECT_EQ(f->QueueCount(), 0);
}

TEST_F(CustConsoleTest, PrinterAndPreviewWindowEntriesGoToTheirBatchers)
{
    auto f = ForCustomer();
    ItemisedBill(*f, 3);
    f->cbxReportDestination->setCurrentIndex(0);   // via PDF
    f->actQueue->trigger();
    Choose(f->cboReportOption, 5);
    f->cbxReportDestination->setCurrentIndex(1);   // the preview window
    f->actQueue->trigger();
    f->actGo->trigger();
    EXPECT_EQ(Printed.size(), 1);
    // The preview window entry must not open a PDF; only the printed entry leaves a file, in
    // Printed.
    EXPECT_TRUE(Opened.isEmpty());
    TOrvoReportList& previewed = f->ReportPrinter().GetRBScreenBatcher().Reports();
    ASSERT_EQ(previewed.Count(), 1) << "a report stays while its window is open";
    // The preview window is a child of its report, so it is found through the report that the
    // batcher still holds.
    const QList<TfmCustomPreview*> windows = previewed.GetReport(0)->findChildren<TfmCustomPreview*>();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_FALSE(previewed.GetReport(0)->DoPreviewAsPDF);
    QPointer<TfmCustomPreview> window = windows.first();
    window->close();
    // Closing only schedules the deletion. The posted events are run by hand here; after that the
    // window is gone and its report has left the batcher's list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(previewed.Count(), 0);
    EXPECT_EQ(f->QueueCount(), 0);
    EXPECT_EQ(f->ReportPrinter().GetPrintBatcher().Reports().Count(), 0);
}

TEST_F(CustConsoleTest, WithoutAPrinterARunThatPrintsSaysSoBeforeAnythingGoesAndTheQueueStays)
{
    orvotest::NoPrinters none;
    // Without the print-to-file hook a print has to go to a real printer, which is the case this
    // test needs.
    orvotest::ScopedHook toPrinter(TrptBasic::PrintToFileHook, nullptr);
    auto f = ForCustomer();
    Choose(f->cboReportOption, 5);   // a PDF on the screen first, then the printer
    // The screen entry is queued ahead of the printed one. If the printer were checked only when
    // its entry came up, the PDF would already be open by then; the empty Opened list below proves
    // that the check comes first.
    ItemisedBill(*f, 5);
    f->actQueue->trigger();
    ItemisedBill(*f, 3);
    f->actQueue->trigger();
    {
        uitest::ModalResponder modal;
        modal.ExpectMessage(report::NoPrinterText, ui::ModalResult::mrOk);
        f->actGo->trigger();
        EXPECT_TRUE(modal.Done());
    }
    // Both entries stay, so the user can run them once a printer is there. A run that has started
    // empties the queue even when it fails.
    EXPECT_EQ(f->QueueCount(), 2);
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(Printed.isEmpty());
    EXPECT_EQ(f->ReportPrinter().GetPrintBatcher().Reports().Count(), 0);
    EXPECT_EQ(f->ReportPrinter().GetScreenBatcher().Reports().Count(), 0);
}

TEST_F(CustConsoleTest, APrintTheQueueRefusesIsSaidWithItsReasonAndNotAuditedWhileOneItTakesIs)
{
    orvotest::PdfPrintQueue queue;
    ORVO_START_PRINT_QUEUE(queue);
    orvotest::ScopedHook toPrinter(TrptBasic::PrintToFileHook, nullptr);
    auto f = ForCustomer();
    // Counts the audit rows in the database. The test compares with the count taken at the start,
    // so rows that are already there do not matter.
    const auto audits = [this] { return Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Audit")).toInt(); };
    const int before = audits();
    ASSERT_TRUE(queue.Reject());
    ItemisedBill(*f, 3);
    f->actQueue->trigger();
    {
        uitest::ModalResponder modal;
        modal.ExpectMessage(QStringLiteral("Printing on \"Orvo_Test_PDF\" failed: Destination \"Orvo_Test_PDF\" is not accepting jobs. "
                                           "Nothing was printed."),
                            ui::ModalResult::mrOk);
        f->actGo->trigger();
        EXPECT_TRUE(modal.Done());
    }
    EXPECT_EQ(audits(), before);
    EXPECT_EQ(f->QueueCount(), 0) << "a run clears its queue";
    ASSERT_TRUE(queue.Accept());
    // The refused run cleared the queue, so the same bill has to be queued again.
    ItemisedBill(*f, 3);
    f->actQueue->trigger();
    f->actGo->trigger();
    // The print queue does its work on its own time, so the test waits for the PDF and does not
    // look for it at once.
    EXPECT_EQ(queue.WaitForPdfs(1).size(), 1);
    // Two runs, one new row: only the accepted print is audited.
    EXPECT_EQ(audits(), before + 1);
}

TEST_F(CustConsoleTest, EmailedReportsLeaveInOneMessageAfterOneDialog)
{
    smtptest::TSmtpRecorder smtp;
    ASSERT_GT(smtp.Port(), 0);
    // The recorder picks its own port, so the setting is written after it has started and before
    // anything is sent.
    SetSetting(QStringLiteral("SMTPPort"), QString::number(smtp.Port()));
    auto f = ForCustomer();
    ItemisedBill(*f, 4);
    f->actQueue->trigger();
    // Options 4 and 6 both go by e-mail and option 5 goes to the screen, so the three entries need
    // a single dialog and a single message.
    Choose(f->cboReportOption, 6);
    f->actQueue->trigger();
    Choose(f->cboReportOption, 5);
    f->actQueue->trigger();
    uitest::ModalResponder modal;
    // The answer is set up before Go is triggered, because Go opens the dialog modally and does
    // not return until it is closed.
    modal.ExpectDialog<TfmBasicSend>([](TfmBasicSend& d) {
        EXPECT_TRUE(d.GetForInternalUse());
        EXPECT_EQ(d.CustID, Acme);
        EXPECT_EQ(d.EmailForm()->GetSubject(), "Letter Telecom Billing (ACM001)");
        const QString body = d.EmailForm()->GetBodyText().join(QLatin1Char('\n'));
        EXPECT_TRUE(body.startsWith("Account No: ACM001\n\nFor further assistance please email sam@letter.example or call\n"
                                    "Letter Telecom Customer Services on 011 555 0000."))
            << body.toStdString();
        d.EmailForm()->SetToAddress(QStringLiteral("bob@acme.test"));
        d.EmailForm()->SetCcAddress(QStringLiteral("cy@acme.test"));
        d.Send();
    });
    f->actGo->trigger();
    const QList<QJsonObject> mails = smtp.Messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0]["subject"].toString(), "Letter Telecom Billing (ACM001)");
    // The To and the Cc address are both recipients of the one message.
    EXPECT_EQ(mails[0]["rcpt"].toArray().size(), 2);
    EXPECT_TRUE(mails[0]["raw"].toString().contains("\r\nReply-To: ann@example.com\r\n"));
    const QJsonArray attachments = mails[0]["attachments"].toArray();
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments[0]["entries"].toArray().size(), 2) << "both e-mailed reports zipped together";
    EXPECT_EQ(Opened.size(), 1) << "the screen report after the e-mail";
    EXPECT_EQ(f->QueueCount(), 0);
    EXPECT_EQ(f->ReportPrinter().GetEmailBatcher().Reports().Count(), 0);
}

TEST_F(CustConsoleTest, CancellingTheEmailDiscardsTheWholeQueueAndTheEnquiriesAddressFallsBack)
{
    // The address shown to the customer is CSMQueueEmail in the first row and EMailAddr in the
    // second. In the third it is one that stands in neither column.
    const struct {
        const char* Csm;
        const char* Email;
        const char* Expected;
    } cases[] = {{"csm@letter.example", "sam@letter.example", "csm@letter.example"},
                 {"", "sam@letter.example", "sam@letter.example"},
                 {"", "", "help@letter.example"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Expected);
        Db().ExecSQL(QStringLiteral("update dbo.CustContact set CSMQueueEmail = :q, EMailAddr = :e where contactID = 33"),
                     {QString::fromLatin1(c.Csm), QString::fromLatin1(c.Email)});
        // A new console is made in each round, after the contact has been updated, so nothing read
        // for the previous case can carry over.
        auto f = ForCustomer();
        ItemisedBill(*f, 4);
        f->actQueue->trigger();
        Choose(f->cboReportOption, 5);
        f->actQueue->trigger();
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmBasicSend>([&c](TfmBasicSend& d) {
            const QString body = d.EmailForm()->GetBodyText().join(QLatin1Char('\n'));
            EXPECT_TRUE(body.contains(QStringLiteral("please email %1 or call").arg(QString::fromLatin1(c.Expected)))) << body.toStdString();
            // Rejecting the dialog cancels the whole run and not just the e-mail. The screen entry
            // queued behind it is dropped, and both batchers end up empty.
            d.reject();
        });
        f->actGo->trigger();
        EXPECT_TRUE(Opened.isEmpty()) << "the screen entry went with the e-mailed one";
        EXPECT_EQ(f->QueueCount(), 0);
        EXPECT_EQ(f->ReportPrinter().GetEmailBatcher().Reports().Count(), 0);
        EXPECT_EQ(f->ReportPrinter().GetScreenBatcher().Reports().Count(), 0);
    }
}

TEST_F(CustConsoleTest, AFailingPreparationEndsGoWithItsErrorAndStillEmptiesTheQueue)
{
    auto f = ForCustomer();
    ItemisedBill(*f, 5);
    f->actQueue->trigger();
    // The option is changed inside the entry already queued, so the error arises only when Go
    // prepares the report and not while queueing.
    f->QueueEntry(0)->GetParams()->SetReportOptionID(2);
    // Go() is called directly and not through its action, so that the exception reaches ErrorOf
    // without passing through Qt's signal delivery.
    EXPECT_EQ(orvotest::ErrorOf([&] { f->Go(); }), "RPT_OPT_FAX is no longer available.");
    EXPECT_EQ(f->QueueCount(), 0);
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(CustConsoleTest, AGroupWindowShowsThePersonAndItsReportsCarryThePersonAndGroup)
{
    std::unique_ptr<TConsole> f(TfmBasic::Create<TConsole>());
    f->SetCustGroupID(Group);
    EXPECT_EQ(f->lblAccountName->text(), "Group Description:");
    EXPECT_EQ(f->edtAccountName->text(), "Mining Group");
    EXPECT_TRUE(f->edtCustContact->isVisibleTo(f.get()));
    EXPECT_TRUE(f->btnCustContact->isVisibleTo(f.get()));

    const int person = People().AddPerson({.LastName = QStringLiteral("Grouper"), .FirstName = QStringLiteral("Gil"),
                                           .Login = QStringLiteral("ggrouper"), .CustID = 1, .OfficeID = 1});
    // The selection is copied out while the dialog is open, since it cannot be read once the
    // dialog has closed. The -1 stays if the handler stops early, and the comparison with the
    // person then fails.
    int chosen = -1;
    QString chosenText;
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmViewUsers>([&](TfmViewUsers& d) {
            // The filter and the search text must be set before RefreshData, which reads them. "%"
            // is the SQL wildcard for any text, so the new person is among the rows that Locate
            // searches.
            d.SetShowOwnerCustomersOnly(false);
            d.cboSearchText->setEditText(QStringLiteral("%"));
            d.RefreshData();
            // Inside the handler this assertion leaves only the lambda. The comparison of the
            // chosen ID after the click makes the test itself fail as well.
            ASSERT_TRUE(d.DataSource()->Locate(QStringLiteral("ContactID"), person));
            d.actSelect->Execute();
            chosen = d.GetSelectedID();
            chosenText = d.GetSelectedText();
        });
        f->btnCustContact->click();
    }
    EXPECT_EQ(chosen, person);
    EXPECT_EQ(f->GetContactID(), chosen);
    EXPECT_EQ(f->edtCustContact->text(), chosenText);

    Choose(f->cboReportType, 5);
    auto& frame = *qobject_cast<TfrRPTRouteUsage*>(f->PropertiesFrame());
    // The console hands its group to the frame when the frame is made; the test never sets it
    // there.
    EXPECT_EQ(frame.GetCustGroupID(), Group);
    frame.SetServiceID(Service);
    frame.SetAccountCodeID(November);
    f->actQueue->trigger();
    EXPECT_EQ(f->QueueEntry(0)->GetParams()->GetCustGroupID(), Group);
    QList<std::pair<int, int>> prepared;
    // The reports can be inspected only during the run, as the batcher empties its list
    // afterwards. This callback sees them already prepared, with person and group filled in, and
    // before they are executed.
    f->ReportPrinter().GetScreenBatcher().OnBeforeExecute = [&prepared](TOrvoCustomBatcher& B) {
        for (int i = 0; i < B.Reports().Count(); ++i) {
            // The cast is unchecked and holds only because the one entry queued is of type 5.
            // Another report type in this queue would make it invalid.
            auto& usage = static_cast<TrptCountryUsage&>(*B.Reports().GetReport(i));
            prepared << std::pair{usage.ContactID, usage.GetCustGroupID()};
        }
    };
    f->actGo->trigger();
    EXPECT_EQ(prepared, (QList<std::pair<int, int>>{{person, Group}}));
    EXPECT_EQ(Opened.size(), 1);
}

TEST_F(CustConsoleTest, TheWorkbenchKeepsOneConsoleAndTheGroupListOpensOneEach)
{
    // Registering the console replaces this global hook, so its present value is kept and put back
    // when the test ends.
    orvotest::ScopedHook keptGroupReports(TCustGroupSeams::ShowCustGroupReports);
    // This has to come before the main window is asked for the form: it registers the class name
    // that ShowForm looks up and sets the hook for the group list.
    RegisterCustConsoleHooks();
    auto main = std::make_unique<TfmMain>();
    ASSERT_TRUE(TfmMain::IsFormClassRegistered(TfmCustomerServices::OtherReportsClass));
    // As the workbench's "Other Reports" does for two customers.
    QWidget* first = main->ShowForm(TfmCustomerServices::OtherReportsClass);
    ASSERT_NE(first, nullptr);
    // The customer is passed as a Qt property, so the caller needs only a QWidget and not the
    // console's type. The account number read further down shows that the console reacts to it.
    first->setProperty(TfmCustomerServices::CustIDProperty, Acme);
    auto* console = qobject_cast<TConsole*>(first);
    ASSERT_NE(console, nullptr);
    ItemisedBill(*console, 5);
    console->actQueue->trigger();
    QWidget* second = main->ShowForm(TfmCustomerServices::OtherReportsClass);
    // Asking again for the same class returns the existing window. Its customer then changes to
    // BET002 while the entry queued for the first customer stays.
    EXPECT_EQ(second, first);
    second->setProperty(TfmCustomerServices::CustIDProperty, 36);
    EXPECT_EQ(console->edtAccountNo->text(), "BET002");
    EXPECT_EQ(console->QueueCount(), 1);

    ASSERT_TRUE(TCustGroupSeams::ShowCustGroupReports);
    TCustGroupSeams::ShowCustGroupReports(Group);
    // The same group twice on purpose: the group list opens a new console each time and does not
    // reuse the one already open.
    TCustGroupSeams::ShowCustGroupReports(Group);
    QList<TConsole*> groups;
    // The workbench's console is a child window too, so the group ID is compared to count only the
    // two opened for the group.
    for (QWidget* w : main->ChildWindows())
        if (auto* c = qobject_cast<TConsole*>(w); c && c->GetCustGroupID() == Group)
            groups << c;
    EXPECT_EQ(groups.size(), 2);
    for (TConsole* c : groups)
        EXPECT_EQ(c->edtAccountName->text(), "Mining Group");
    // The registration belongs to the class and not to this main window, so it would outlast the
    // test and reach later ones.
    TfmMain::UnregisterFormClass(TfmCustomerServices::OtherReportsClass);
}

} // namespace custconsoletest

// Runs after ShellEndToEnd (file order): that suite expects the first log-in of the process.
// An invoice previewed from a customer's Bills tab on the embedded database:
// the invoice form asks the program's own reporting service, which renders
// the tax invoice with the system's report, and the console opens the file.
#include "app/un_OrvoProgram.h"
#include "app/tests/AdminLogIn.h"
#include "app/tests/ProgramSuite.h"
#include "billing_documents/invoice/fm_CustInvoice.h"
#include "billing_documents/invoice/rpt_Invoice.h"
#include "core/session/un_CommandLine.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_Paths.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "platform/data/Connection.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/startup/fm_FirstAdministrator.h"
#include "shell/startup/fm_Login.h"
#include "shell/startup/fm_Main.h"
#include "shell/startup/un_Startup.h"
#include "shell/startup/un_UnitLifecycle.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Previews an invoice as text through the customer workbench and compares the result with what the
// report class writes when run directly. The test inserts one customer with one bill and one
// invoice line, finds the customer by search, and opens the bill from its tab. A hook on
// TShellOpen takes the place of opening the file and keeps its contents, which are then matched
// against a second rendering of the same invoice. The log-in, invoice and exit dialogs are each
// queued on the responder before the call that brings them up.
class InvoicePreviewEndToEnd : public apptest::ProgramSuite {
protected:
    static void Exec(const char* Sql, const QVariantList& Values = {}) { Db()->ExecSQL(QString::fromLatin1(Sql), Values); }
};

TEST_F(InvoicePreviewEndToEnd, PreviewAsTextFromTheBillsTabOpensTheRenderedInvoice)
{
    uitest::ModalResponder modal;
    apptest::ExpectAdminLogIn(modal);
    TOrvoStartup startup;
    ASSERT_TRUE(startup.Start());
    TfmMain* main = startup.MainWindow();
    ASSERT_NE(main, nullptr);
    // The customer row needs an owner, and the logged-in user's ID is known only after the start.
    const int admin = OrvoGlobals().DBOrvo().getCurrentUser()->GetID();

    // Rows are inserted so that each one refers only to IDs already stored: country, company and
    // office come before the customer, and the bill before its line.
    Exec("insert into dbo.Country (countryID, description, currencyCode) values (77, 'Wakanda', 'ZAR')");
    Exec("insert into dbo.company (companyID, CompanyName, DisplayAs, CountryID) values (31, 'Letter Telecom (Pty) Ltd', 'Letter Telecom', 77)");
    Exec("insert into dbo.office (officeID, description) values (32, 'Letter office')");
    Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, CountryID, Address1, City, MasterStatusID, UOwnerID) "
         "values (34, 'Acme Mining', 'ACM001', 31, 32, 77, '1 Main Road', 'Gold City', 1, :o)",
         {admin});
    Exec("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (5100, 'Cellular', 9002, 31, 1)");
    Exec("insert into dbo.AccountCode (accID, description, closedOff) values (7, 'November 2026', 1)");
    Exec("insert into dbo.Stock (stockID, description, Price, VAT) values (301, 'Line rental', 100, 1)");
    Exec("insert into dbo.Bill (BillID, CustID, AccID, AccTransID, BillTypeID, Amount, VAT, Description, InvNo, ServiceID, "
         "TransactionDate, DueDate, History) values (10, 34, 7, 5, 2, 200, 30, 'Billing for November 2026', 'INV/10', 5100, "
         "'2026-11-30T00:00:00.000', '2026-12-25T00:00:00.000', 0)");
    // The line agrees with its bill: a Qty of 2 at a Price of 100 makes the Amount of 200.
    Exec("insert into dbo.Invoice (InvoiceID, BillID, StockID, Desc2, Description, Qty, Price, VAT) values "
         "(1, 10, 301, 'Monthly charges', '0821110001', 2, 100, 15)");

    // The console opens what it downloaded: keep the text instead.
    QString opened;
    QByteArray text;
    orvotest::ScopedHook open(TShellOpen::OpenURLHook, [&](const QString& file) {
        opened = file;
        QFile f(file);
        // Read inside the hook, so the later comparison does not need the file to exist still. If
        // it cannot be opened, text stays empty and the content checks fail.
        if (f.open(QIODevice::ReadOnly))
            text = f.readAll();
        return true;
    });

    TfmCustomerServices* workbench = TfmCustomerServices::Instance();
    ASSERT_NE(workbench, nullptr);
    workbench->cboSearchColumns->setCurrentIndex(0);
    workbench->cboSearchText->setEditText(QStringLiteral("Acme"));
    workbench->actRefresh->Execute();
    // Read straight after Execute, so the search must have finished by then. Customer 34 has to be
    // current, because the tabs below work on it.
    ASSERT_EQ(workbench->CurrentCustID(), 34);
    TCustomerTabs& tabs = *workbench->Tabs();
    // The tab is made active first, since LoadActiveTab loads whichever one is active.
    tabs.SetActiveTab(TCustomerTabs::tabBills);
    tabs.LoadActiveTab();

    bool shown = false;
    // Capturing locals by reference works because the handler runs inside RunItemAction, while
    // they are still alive.
    modal.ExpectDialog<TfmCustInvoice>([&](TfmCustInvoice& form) {
        shown = true;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Customer: Invoice: INV/10"));
        // The destination must be chosen before Execute, as it decides the format of the preview;
        // TXT leads to the .txt name checked below.
        form.cbxReportDestination->setCurrentText(QStringLiteral("TXT"));
        form.actPreview->Execute();
        // The preview leaves the form open, so it is dismissed here to let RunItemAction return.
        form.reject();
    });
    tabs.RunItemAction(ICustWorkbenchItems::TItemMode::Edit);
    EXPECT_TRUE(shown);

    EXPECT_TRUE(opened.endsWith(QStringLiteral(".txt"))) << opened.toStdString();
    // The same text the tax invoice report writes itself.
    QTemporaryDir dir;
    // Declared after the temporary directory, so the report is destroyed before the directory is
    // removed.
    std::unique_ptr<TrptInvoice> report(TfmBasic::Create<TrptInvoice>());
    report->SetInvoiceNumber(QStringLiteral("INV/10"));
    report->SetSilentExceptions(true);
    // File and TXT match the choice made in the form; another format could not give equal bytes.
    report->Destination = TOrvoReportDestination::rdFile;
    report->fileFormat = TOrvoReportFileFormat::ffTXT;
    // The invoice number is set before loading because it selects the data, and FileName before
    // Print because that is where the output goes.
    report->LoadData();
    report->PrepareReport();
    report->FileName = dir.filePath(QStringLiteral("invoice.txt"));
    report->Print();
    QFile own(report->FileName);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(text.toStdString(), own.readAll().toStdString());
    // Equality alone would also hold for two empty or equally wrong texts, so known pieces are
    // looked for: the number from the bill, the name from the customer and the item from the stock
    // row.
    for (const char* part : {"Tax Invoice", "Reference No:   INV/10", "Acme Mining", "Line rental", "* end OF FILE *"})
        EXPECT_TRUE(text.contains(part)) << part;

    modal.ExpectMessage(QStringLiteral("Are you sure you want to exit?"), ui::ModalResult::mrYes);
    EXPECT_TRUE(main->close());
    // Carries out pending deleteLater calls now, before the locals of this test go out of scope.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

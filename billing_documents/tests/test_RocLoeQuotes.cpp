// ROC and LOE quotes: the quotation document, the window's quote run into one
// attachment, the quotes list, and the queued invoices view.
#include "ItemisedBillFixture.h"
#include "billing/rocloe/fr_CustLOE.h"
#include "billing_documents/rocloe/fm_LoeAndRoc.h"
#include "billing_documents/rocloe/fm_ViewQueuedInvoices.h"
#include "billing_documents/rocloe/fr_CustQuotes.h"
#include "billing_documents/rocloe/rpt_RocLoeQuote.h"
#include "billing_documents/un_BillingDocumentsInit.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/functions/un_functions.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "core/system/un_Paths.h"
#include "customers/frames/un_CustWorkbenchFrames.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "billing_documents/invoice/fm_CustInvoice.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace ibtest;

namespace {

// Gives the quote tests a customer with two services and ready-made quotes. The quotes are written
// straight to the tables, so the document and list tests don't depend on the window's quote run.
// QuoteRunTest builds on this setup for that run.
class RocLoeQuoteTest : public BillingDocumentTest {
protected:
    void SetUp() override
    {
        BillingDocumentTest::SetUp();
        // Two services are needed so that quotes of one customer can differ by service. The
        // descriptions come back in the delivery text, the list cells and the file names.
        Exec("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (5100, 'Cellular', 9002, 31, 1), "
             "(5200, 'Fixed', 9002, 31, 1)");
    }
    // Stores a quote header for customer 34 and three item lines, then returns the quote's id. The
    // lines add up to 1089.00 + 0 + 1500.00 = 2589.00 before VAT, 163.35 + 0 + 225.00 = 388.35 VAT
    // and 2977.35 in total. A change to any line also changes the golden text and the expected
    // list cells.
    int AddQuote(const char* No, const char* Label, const char* Message, const char* Extra, int Service = 5100)
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.Quote (CustID, ServiceID, QuoteNo, QuoteNoLabel, Description, Message, ExtraMessage, "
                                    "QuoteDate, ExpiryDate, TimeStamped) values (34, :s, :n, :l, 'Cellular quotation', :m, :e, "
                                    "'2026-12-10T00:00:00.000', '2027-01-09T00:00:00.000', '2026-12-10T11:12:13.000')"),
                     {Service, QString::fromLatin1(No), QString::fromLatin1(Label), QString::fromLatin1(Message), QString::fromLatin1(Extra)});
        // Takes the highest id as the row just inserted, which holds as long as ids ascend and
        // nothing else adds a quote in between.
        const int id = Db().ExecSQLScalar(QStringLiteral("select max(id) from dbo.Quote")).toInt();
        // The single id passed fills :q in all three rows. The middle row has zero quantity and
        // zero amounts, so a free line is part of the stored quote too.
        Db().ExecSQL(QStringLiteral("insert into dbo.QuoteItem (QuoteID, Description, desc2, qty, price, VAT, Total) values "
                                    "(:q, 'Remainder of Contract', '0821110001 - 11 months', 1, 1089.00, 163.35, 1252.35), "
                                    "(:q, 'Remainder of Contract', 'Notice - free', 0, 0, 0, 0), "
                                    "(:q, 'Loss of Equipment', 'Handset SN500', 1, 1500.00, 225.00, 1725.00)"),
                     {id});
        return id;
    }
    // Creates the report for Acme without a quote: the caller must call SetQuoteID before loading
    // or output. Exceptions are silenced here, and the test that wants the empty-report error
    // switches that off again.
    std::unique_ptr<TrptRocLoeQuote> Report()
    {
        std::unique_ptr<TrptRocLoeQuote> r(TfmBasic::Create<TrptRocLoeQuote>());
        r->SetCustomerID(Acme);
        r->SetSilentExceptions(true);
        return r;
    }
};

TEST_F(RocLoeQuoteTest, TheQuotationMatchesItsGoldenText)
{
    const int id = AddQuote("17", "Quote No", "Valid for 30 days.", "Prices include VAT.");
    auto r = Report();
    r->SetQuoteID(id);
    Output(*r, TOrvoReportFileFormat::ffPDF);
    // The -layout option keeps the columns where they stand on the page, so a shifted column shows
    // up as a text difference. The final "-" sends the text to standard output instead of a file.
    const QString text = rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), r->FileName, QStringLiteral("-")});
    const QString golden = GoldenPath(QStringLiteral("rocloe_quote.txt"));
    // With ORVO_WRITE_GOLDEN set, the golden file is overwritten before the comparison below. Use
    // it after an intended layout change, then look at the difference in the file, because that
    // run compares with what it has just written.
    if (qEnvironmentVariableIsSet("ORVO_WRITE_GOLDEN")) {
        QFile f(golden);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
    }
    EXPECT_EQ(text.toUtf8(), Golden(QStringLiteral("rocloe_quote.txt")));
    EXPECT_EQ(r->GetReportTitle(), "Quotation");
    EXPECT_EQ(r->ServiceName, "Cellular");
    EXPECT_EQ(r->GetServiceID(), 5100);
    EXPECT_EQ(r->rblTotalDue->caption, "Total (ZAR):");
    EXPECT_TRUE(r->ppRegionMemoExtraMessage->visible);
    // The quote number ends the delivery text on a line of its own.
    EXPECT_TRUE(r->GetDeliveryDescription().endsWith(fn::TrimAddCR(QStringLiteral(" 17 ")))) << r->GetDeliveryDescription().toStdString();
    EXPECT_TRUE(r->GetDeliveryDescription().startsWith("Service: Cellular"));
    QFile::remove(r->FileName);
}

TEST_F(RocLoeQuoteTest, TheQuoteNumberLabelAndTheExtraMessageFollowTheQuote)
{
    // The caption joins label and number with ": " when both are present, and otherwise shows the
    // one that is there without the separator. The extra message region is visible in the one case
    // that has a text for it.
    const struct {
        const char *No, *Label, *Extra, *Caption;
        bool ExtraShown;
    } cases[] = {{"17", "Quote No", "", "Quote No: 17", false},
                 {"17", "", "x", "17", true},
                 {"", "Quote No", "", "Quote No", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Caption);
        const int id = AddQuote(c.No, c.Label, "", c.Extra);
        auto r = Report();
        r->SetQuoteID(id);
        r->LoadData();
        r->PrepareReport();
        EXPECT_EQ(r->lblQuoteNo->caption, QString::fromLatin1(c.Caption));
        EXPECT_EQ(r->ppRegionMemoExtraMessage->visible, c.ExtraShown);
        // The report date is the stored QuoteDate, 10 December, and not the server's day, which
        // the file names below show as 16 December.
        EXPECT_EQ(r->GetDate(), rtl::EncodeDate(2026, 12, 10));
    }
}

TEST_F(RocLoeQuoteTest, EachQuoteOfOneReportHasItsOwnFileName)
{
    // The slash and the colon can't be used in file names on Windows. The name is expected to hold
    // "Cell_Data_ Plus": one underscore for each of the two characters, with the space kept.
    Exec("update dbo.Service set Description = 'Cell/Data: Plus' where serviceID = 5200");
    const int first = AddQuote("Q-17", "Quote No", "", "");
    const int second = AddQuote("Q-18", "Quote No", "", "", 5200);
    // One report object serves both quotes on purpose: a service, number or id left over from the
    // first quote would show in the second name.
    auto r = Report();
    QStringList names;
    for (int id : {first, second}) {
        r->SetQuoteID(id);
        Output(*r, TOrvoReportFileFormat::ffPDF);
        names << QFileInfo(r->FileName).fileName();
        QFile::remove(r->FileName);
    }
    // The name runs service, customer code, "quote", server time, quote number, quote id. The time
    // is the same for both files, so it can't tell them apart; the number and the id do.
    EXPECT_TRUE(names[0].startsWith(QStringLiteral("Cellular_ACM001_quote_20261216090000_Q-17_%1").arg(first))) << names[0].toStdString();
    EXPECT_TRUE(names[1].startsWith(QStringLiteral("Cell_Data_ Plus_ACM001_quote_20261216090000_Q-18_%1").arg(second)))
        << names[1].toStdString();
    EXPECT_TRUE(names[1].endsWith(".pdf"));
}

TEST_F(RocLoeQuoteTest, AnUnknownQuoteIsNoDocument)
{
    auto r = Report();
    // Report() silenced exceptions; they must be on again for the message to appear and for
    // EEmptyReport to reach the test.
    r->SetSilentExceptions(false);
    r->SetQuoteID(999);
    uitest::ModalResponder modal;
    // The answer has to be registered before LoadData, since the message box opens inside that
    // call.
    modal.ExpectMessage(QStringLiteral("There is no data for the report: Quote"), ui::ModalResult::mrOk);
    EXPECT_THROW(r->LoadData(), EEmptyReport);
}

// The quotes list: its rows and "View" in each preview format.
TEST_F(RocLoeQuoteTest, TheQuotesListShowsTheCustomersQuotesAndViewsTheSelectedOnes)
{
    const int first = AddQuote("17", "Quote No", "", "");
    const int second = AddQuote("123456", "Quote No", "", "");
    std::unique_ptr<TfrCustQuotes> fr(TfrBasic::Create<TfrCustQuotes>());
    fr->LoadData(Acme);
    ASSERT_EQ(fr->AnElXTree->TopCount(), 2);
    // The quote added last is expected at the top.
    ui::GridRow* top = fr->AnElXTree->TopRow(0);
    QStringList cells;
    for (int c = 0; c <= TfrCustQuotes::colTotal; ++c)
        cells << top->CellText(c);
    // The last three cells are the sums of the quote's item lines: 2,589.00, 388.35 and 2,977.35.
    // A six-digit number is shown as it is, while the shorter "17" in the next row is padded with
    // zeros to "00017".
    EXPECT_EQ(cells, (QStringList{"123456", "Cellular", "Cellular quotation", "2026/12/10 11:12:13", "2026/12/10", "2027/01/09",
                                  "2,589.00", "388.35", "2,977.35"}));
    EXPECT_EQ(fr->AnElXTree->TopRow(1)->CellText(TfrCustQuotes::colQuoteNo), "00017");
    // With no row selected the id is -1 and the action is disabled, so code that asks for the
    // selected quote must allow for -1.
    EXPECT_EQ(fr->GetSelectedQuoteID(), -1);
    EXPECT_FALSE(fr->secaEdit->isEnabled());
    fr->AnElXTree->SelectAllRows();
    QList<int> ids;
    EXPECT_EQ(fr->GetSelectedQuoteIDs(ids), 2);
    // The ids come in row order, newest first, and not in the order in which the quotes were
    // stored.
    EXPECT_EQ(ids, (QList<int>{second, first}));
    EXPECT_TRUE(fr->secaEdit->isEnabled());

    QStringList opened;
    {
        // The hook collects the file names instead of starting a viewer, and returning true
        // reports each file as opened. The inner block limits it to this one action.
        orvotest::ScopedHook open(TShellOpen::OpenURLHook, [&](const QString& Url) {
            opened << Url;
            return true;
        });
        fr->cbPreviewFormat->setCurrentIndex(TfrCustQuotes::pfXlsxData);
        fr->secaEdit->Execute();
    }
    ASSERT_EQ(opened.size(), 2);
    // Both quotes have the same customer and service, so equal names would mean that the second
    // file had replaced the first.
    EXPECT_NE(opened[0], opened[1]);
    for (const QString& f : opened) {
        EXPECT_TRUE(f.endsWith(".xlsx")) << f.toStdString();
        EXPECT_GT(QFileInfo(f).size(), 0);
        QFile::remove(f);
    }
}

TEST_F(RocLoeQuoteTest, TheWorkbenchQuotesTabHostsTheQuotesList)
{
    // The Init fills other seams too; they stay as the other tests expect them.
    orvotest::ScopedHook invoices(TInvoiceFormSeams::ViewInvoice, TInvoiceFormSeams::ViewInvoice);
    // Both hooks are set to the value the seam already has, so they change nothing now. Their use
    // is at the end of the test, when they put back what the registration below overwrites; they
    // must therefore be created before it.
    orvotest::ScopedHook refresh(TfmLoeAndRoc::RefreshWorkbench, TfmLoeAndRoc::RefreshWorkbench);
    RegisterBillingDocumentsForms();
    const TCustWorkbenchFrames::TFactory make = TCustWorkbenchFrames::Find(CustTabNames::Quotes);
    ASSERT_TRUE(make);
    AddQuote("17", "Quote No", "", "");
    std::unique_ptr<TfrCustInfo> tab(make(nullptr));
    // The factory returns the general tab type, so the cast proves that the Quotes name leads to
    // this tab.
    auto* quotes = dynamic_cast<TfrCustQuotesTab*>(tab.get());
    ASSERT_TRUE(quotes);
    tab->Load(Acme);
    EXPECT_EQ(quotes->frQuotes->AnElXTree->TopCount(), 1);
    // Loading customer -1 stands for no customer and must clear the rows of the one shown before.
    tab->Load(-1);
    EXPECT_EQ(quotes->frQuotes->AnElXTree->TopCount(), 0);
}

// The window on a customer after billing, with two trackable handsets on two services.
class QuoteRunTest : public RocLoeQuoteTest {
protected:
    void SetUp() override
    {
        RocLoeQuoteTest::SetUp();
        Exec("insert into dbo.AccountCode (accID, description) values (1, 'November')");
        Exec("insert into dbo.BillingRun (accID, billingStartedDT, billingDoneDT) values (1, '2026-12-01 08:00:00', '2026-12-02 08:00:00')");
        Exec("insert into dbo.LoeReason (id, Description) values (1, 'Lost')");
        // VoicePathSVC holds the amount charged for a lost item: 1500 for the handset and 800 for
        // the router make the 2,300.00 total checked below. The two have different services, so
        // billing both yields two quotes. The SIM is not trackable and carries no amount.
        Exec("insert into dbo.Stock (stockID, description, OnceOffCharge, Trackable, VoicePathSVC, OutServiceID) values "
             "(2, 'Handset', 0, 1, 1500, 5100), (3, 'Router', 0, 1, 800, 5200), (4, 'SIM', 0, 0, 0, 5100)");
        Exec("insert into dbo.Inventory (InventoryID, SerialNo, StockID, CurrentCustID) values (500, 'SN500', 2, 34), "
             "(501, 'SN501', 3, 34), (502, 'SIM502', 4, 34)");
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (1, :c)"), {smtptest::SenderContactID});
        // Context info belongs to a database session, so the contact set here counts for work done
        // over this connection.
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {smtptest::SenderContactID});
    }
    std::unique_ptr<TfmLoeAndRoc> OpenWindow()
    {
        std::unique_ptr<TfmLoeAndRoc> w(TfmBasic::Create<TfmLoeAndRoc>());
        w->ClearAndLoad(Acme);
        return w;
    }
    // Finds the LOE row by serial number, or returns null if the frame has no such row. Tick
    // dereferences the result, so pass it a serial that SetUp has stored for the customer.
    TElXTreeItemLoe* Row(TfmLoeAndRoc& W, const char* Serial)
    {
        for (TElXTreeItemLoe* r : W.frLOE->Rows())
            if (r->SerialNo == QLatin1String(Serial))
                return r;
        return nullptr;
    }
    // Sets a check box and then brings the figures up to date. The row is calculated first and the
    // frame's total after it, because the total depends on the rows' charges.
    static void Tick(TfrCustLOE& Frame, TElXTreeItemLoe* Row, int Column, bool On)
    {
        Row->Cell(Column).SetChecked(On);
        Row->CalculateItem();
        Frame.UpdateTotal();
    }
    // The files of the program's temp folders.
    static QStringList TempFiles()
    {
        QStringList files;
        for (const QString& folder : {TOrvoPaths::UserTempFolder(), fn::GetOrvoInstanceManagedTempFolderName()}) {
            QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                files << it.next();
        }
        // One folder may lie inside the other, which would list a file twice, and the iterator
        // promises no order. Removing duplicates and sorting makes two snapshots comparable with a
        // plain ==.
        files.removeDuplicates();
        files.sort();
        return files;
    }
    // The entries of the zip inside the stored attachment, each starting "%PDF".
    int PdfsInAttachment(int AttachID)
    {
        QTemporaryDir dir;
        const QString packed = dir.filePath(QStringLiteral("stored.zip"));
        {
            // The block closes the file, so that its content is fully written before it is
            // unpacked.
            QFile f(packed);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(Db().ExecSQLScalar(QStringLiteral("select content from dbo.Attachments where AttachID = :a"), {AttachID}).toByteArray());
        }
        const QString quoteZip = dir.filePath(QStringLiteral("VoskQuote.zip"));
        // There are two layers: the stored content is itself compressed, and unpacking it yields
        // the quote zip whose entries are the PDFs.
        OrvoCompressionUtils::DecompressFile(packed, quoteZip, OrvoCompressionUtils::CompressionZip);
        int count = 0;
        // Entries are unpacked by index until one raises EZipException, which is how the end is
        // found. With two entries, 0 and 1 succeed, 2 raises, and the count is 2. A broken entry
        // would end the loop as well and show up as too low a count.
        for (;; ++count) {
            const QString pdf = dir.filePath(QStringLiteral("entry%1.pdf").arg(count));
            try {
                OrvoCompressionUtils::ZipDecompressFile(count, quoteZip, pdf);
            } catch (const EZipException&) {
                break;
            }
            QFile f(pdf);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.read(4) == "%PDF") << count;
        }
        return count;
    }
};

TEST_F(QuoteRunTest, AQuoteRunLeavesOneAttachmentWithOnePdfPerQuoteAndNoTemporaryFiles)
{
    auto w = OpenWindow();
    ASSERT_TRUE(w->frLOE->isEnabled());
    Tick(*w->frLOE, Row(*w, "SN500"), TfrCustLOE::colBillLoe, true);
    Tick(*w->frLOE, Row(*w, "SN501"), TfrCustLOE::colBillLoe, true);
    // Taken after the window is open and the rows are ticked, so that the comparison at the end
    // covers the quote run alone.
    const QStringList before = TempFiles();
    bool refreshed = false;
    {
        orvotest::ScopedHook refresh(TfmLoeAndRoc::RefreshWorkbench, [&] { refreshed = true; });
        w->secaGenerateQuote->Execute();
    }
    EXPECT_TRUE(refreshed);
    // SN500 belongs to service 5100 and SN501 to 5200, and a quote is made per service. Both still
    // end up in the single attachment checked next.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Quote where CustID = 34")).toInt(), 2);
    auto q = Open(QStringLiteral("select AttachID, Subject, TypeID, CompressTypeId, FileName from dbo.Attachments where CustID = 34"));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Subject").AsString(), "Vosk Quote");
    EXPECT_EQ(q->FieldByName("TypeID").AsInteger(), 19);
    EXPECT_EQ(q->FieldByName("CompressTypeId").AsInteger(), 2);
    EXPECT_EQ(q->FieldByName("FileName").AsString(), "VoskQuote.zip");
    EXPECT_EQ(PdfsInAttachment(q->FieldByName("AttachID").AsInteger()), 2);
    EXPECT_EQ(TempFiles(), before);
}

TEST_F(QuoteRunTest, NothingChosenIsRefusedAndABlankLoeReasonShowsTheLoePage)
{
    auto w = OpenWindow();
    EXPECT_EQ(orvotest::ErrorOf([&] { w->secaGenerateQuote->Execute(); }), "No ROC or LOE to generate quote(s).");
    Tick(*w->frLOE, Row(*w, "SN500"), TfrCustLOE::colBillLoe, true);
    // Index -1 clears the combo box, so the reason is blank even if the window had chosen one by
    // itself.
    w->frLOE->cbReason->setCurrentIndex(-1);
    EXPECT_EQ(orvotest::ErrorOf([&] { w->secaGenerateQuote->Execute(); }), "LOE Reason MUST be selected.");
    EXPECT_EQ(w->pcMain->currentWidget(), w->tsLOE);
    // Both refusals must come before anything is stored, so no quote may be left behind.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Quote")).toInt(), 0);
}

// The LOE list's own rules on the real frame.
TEST_F(QuoteRunTest, OnlyTrackableItemsAreBilledAndAClearedBoxKeepsTheTypedOverride)
{
    auto w = OpenWindow();
    TfrCustLOE& loe = *w->frLOE;
    TElXTreeItemLoe* handset = Row(*w, "SN500");
    TElXTreeItemLoe* sim = Row(*w, "SIM502");
    ASSERT_TRUE(handset && sim);
    EXPECT_EQ(sim->OverrideAmount, rtl::Currency(0));
    EXPECT_FALSE(sim->Cell(TfrCustLOE::colBillLoe).CheckBoxVisible());
    // "Select all" on Bill LOE ticks only the trackable rows.
    loe.LastHeaderSectionRighClicked = TfrCustLOE::colBillLoe;
    loe.ApplyCheckBoxesCommand(TfrOrvoBaseElXTree::TCheckBoxesCommand::SelectAll);
    EXPECT_TRUE(handset->BillLOE());
    EXPECT_FALSE(sim->BillLOE());
    // 1500 for the handset plus 800 for the router; the SIM adds nothing.
    EXPECT_EQ(loe.edtTotal->text(), "2,300.00");
    handset->OverrideAmount = rtl::Currency(1200);
    Tick(loe, handset, TfrCustLOE::colBillLoe, false);
    EXPECT_EQ(handset->OverrideAmount, rtl::Currency(1200));
    // Clearing the box takes the charge out of the total but leaves the typed 1200 in the row. The
    // total is therefore the router's 800.00; if the override still counted it would be 2,000.00.
    EXPECT_EQ(handset->GetEffetiveCharge(), rtl::Currency(0));
    EXPECT_EQ(loe.edtTotal->text(), "800.00");
    // A written-off untrackable item is sent at no charge, and needs a grouping.
    Tick(loe, sim, TfrCustLOE::colWriteOff, true);
    EXPECT_EQ(orvotest::ErrorOf([&] { w->BuildRequestXml(); }), "LOE: A Grouping MUST be selected.");
}

TEST_F(QuoteRunTest, TheQueuedInvoicesListTheCustomerOrEveryCustomer)
{
    // One queued line for this customer and one for customer 35, so the filtered view has one row
    // and the full view two.
    Exec("insert into dbo.QueuedLoeRocInvoice (CustID, ServiceID, ChargeFor, Price, Description, Desc2) values "
         "(34, 5100, 'LOE', 1500, 'Loss of Equipment', 'SN500'), (35, 5100, 'ROC', 99.5, 'Remainder of Contract', 'x')");
    auto w = OpenWindow();
    w->CheckViewPerm();
    uitest::ModalResponder modal;
    // Starting at -1 keeps a dialog that did not open from being mistaken for one with no rows.
    int rows = -1, allRows = -1;
    QString proposed;
    // The handler is registered before the click because it runs while the dialog is open, inside
    // click(). It copies what it needs into the locals, and the checks are made after the dialog
    // has closed.
    modal.ExpectDialog<TfmViewCustQueuedInvoices>([&](TfmViewCustQueuedInvoices& view) {
        EXPECT_EQ(view.windowTitle(), "View Queued Invoices");
        rows = view.DataModule().qryInvoices->RecordCount();
        proposed = view.WriteToFile->GetFileName();
        view.btnShowAll->click();
        allRows = view.DataModule().qryInvoices->RecordCount();
        uitest::PressCancel(view);   // it has no buttons: the user closes it
    });
    w->btnViewQueuedInvoices->click();
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(allRows, 2);
    EXPECT_EQ(proposed, TOrvoPaths::UserTempFolder() + QStringLiteral("/Results.txt"));
}

} // namespace

// The contract renewals document: its PDF with the stored terms document and
// its tags filled, the refusals ("No renewals", text output), the task every
// output but the screen leaves, the options form, its module entry (one
// document per customer, those without renewals skipped), the e-mail path
// and the billing presentation's command.
#include "PageCheck.h"
#include "reporting/tests/CustomerReportFixture.h"
#include "reports/renewaldocs/fm_RPTCustContractRenewals.h"
#include "reports/renewaldocs/rpt_CustContractRenewals.h"
#include "reports/renewaldocs/un_RenewalDocsInit.h"
#include "reporting/batchers/un_ReportBatchers.h"
#include "reporting/module/un_ReportCatalogue.h"
#include "senddialogs/fm_BasicSend.h"
#include "senddialogs/fm_Email.h"
#include "contracts/billingframe/un_BillingPresentationFrameSeams.h"
#include "dbengine/EngineApi.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"
#include "testing/SmtpRecorder.h"
#include "testing/ui/ModalResponder.h"
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QRadioButton>

namespace renewaldocstest {

// Prints the contract renewals document and its tariff change variant for a few seeded customers,
// then checks the PDF text, file names, tasks, queued reports and mail. SetUp inserts one service
// and four contracts around a fixed server clock. Document builds a report for one customer,
// PdfText prints it and reads the text back, and Tasks reads what the output left in the database.
// Later tests reach the same report through the options form, the report catalogue and the billing
// presentation hook. The catalogue and the hook are static, so tests that register them also clear
// the catalogue and hold the hook in a guard.
class CustContractRenewalsTest : public rpttest::CustomerReportTest {
protected:
    // These IDs have to match the rows in SetUp. Service 920 and customer 36 are inserted there,
    // while 34 and 35 are only updated and so must already exist after the base SetUp.
    static constexpr int Cellular = 920;
    static constexpr int Acme = 34;
    static constexpr int NoVat = 35;
    static constexpr int Beta = 36;
    // Holds two tags, so a test can tell filled-in terms from terms copied as they stand.
    static inline const QByteArray TermsRtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 Conditions of supply to <AcctName> by <CompanyName>\\par}";

    void SetUp() override
    {
        // The base class goes first because the statements below write to the database it
        // prepares.
        rpttest::CustomerReportTest::SetUp();
        // Expected values hang on this moment: the form's default range is the whole of December
        // 2026, and the file name ends in the clock's date and time.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2026, 12, 16, 9, 0, 0, 0); });
        Exec("insert into dbo.GroupService (GroupID, description, inbound) values (9202, 'Cellular', 0)");
        Exec("insert into dbo.Service (serviceID, Description, GroupID, isActive) values (920, 'Cellular Voice', 9202, 1)");
        // Owner 10 gets customers 34 and 35 while Beta stays with owner 33. A module run for owner
        // 10 therefore has one customer with a renewal this month and one without.
        Exec("update dbo.Customer set UOwnerID = 10, RegNo = '1999/1/07' where CustID = 34");
        Exec("update dbo.Customer set UOwnerID = 10 where CustID = 35");
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, CountryID, UOwnerID) values "
             "(36, 'Beta Ltd', 'BET003', 31, 32, 77, 33)");
        // Only contract 501 points at this entity and 502 has none, so Acme's document has to show
        // both a named entity and the placeholder for contracts without one.
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (1, 34, 'Head Office')");
        // Acme: two contracts ending this month; No Vat: one ending next year; Beta: one this month.
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID, ActiveDate, ExpiryDate) values "
             "(501, 34, 920, 1, '2024-12-10T00:00:00.000', '2026-12-10T00:00:00.000'), "
             "(502, 34, 920, null, '2024-12-20T00:00:00.000', '2026-12-20T00:00:00.000'), "
             "(503, 35, 920, null, '2025-06-01T00:00:00.000', '2027-06-01T00:00:00.000'), "
             "(504, 36, 920, null, '2024-12-05T00:00:00.000', '2026-12-05T00:00:00.000')");
        Exec("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, EMailAddr, MainContact) values "
             "(40, 34, 'Pat', 'Buyer', 'pat@acme.example', 1)");
        // The value comes back as the last field of the lines from Tasks, as in "17|4|61".
        SetSetting(QStringLiteral("CustHistSubCatIDReportDone"), QStringLiteral("61"));
    }
    void TearDown() override
    {
        // The clock is set outside the fixture object, so it would stay fixed for later tests
        // unless it is emptied here.
        dbengine::SetServerClock({});
        rpttest::CustomerReportTest::TearDown();
    }
    void Exec(const char* Sql) { Db().ExecSQL(QString::fromUtf8(Sql)); }
    // Adds a row for company 31 and never replaces one, so a test that stores terms repeatedly has
    // to delete the old rows first. The document is bound as a parameter, which spares its
    // backslashes any SQL escaping.
    void StoreTerms(const QByteArray& Rtf, bool IsTest = false)
    {
        Db().ExecSQL(QStringLiteral("insert into dbo.ContractRenewalDocument (CompanyID, IsTest, TermsAndConditions) values (31, :t, :d)"),
                     {IsTest ? 1 : 0, Rtf});
    }
    // The range is all of December: the end carries 23:59:59 so that a contract expiring during
    // the last day still counts. With Filter false the dates are still set, but the report is told
    // not to apply them.
    std::unique_ptr<TRptCustContractRenewals> Document(int CustID, bool Filter = true)
    {
        std::unique_ptr<TRptCustContractRenewals> r(TfmBasic::Create<TRptCustContractRenewals>());
        r->SetCustID(CustID);
        r->SetOutServiceID(Cellular);
        r->SetDateRangeStart(rtl::EncodeDate(2026, 12, 1));
        r->SetDateRangeEnd(rtl::EncodeDateTime(2026, 12, 31, 23, 59, 59, 0));
        r->SetFilterDateRange(Filter);
        return r;
    }
    // Needs the pdftotext tool. The final "-" sends the text to standard output, and form feeds in
    // it mark the page ends. An exception from Print passes through to the caller, which the "No
    // renewals" test relies on.
    QString PdfText(TRptCustContractRenewals& Report)
    {
        Report.Destination = TOrvoReportDestination::rdFile;
        Report.fileFormat = TOrvoReportFileFormat::ffPDF;
        Report.Print();
        return rpttest::RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Report.FileName, QStringLiteral("-")});
    }
    // Tasks as "customer|subject|note|priority|status|sub-category".
    QStringList Tasks()
    {
        QStringList out;
        // Sorting by TaskID lists the tasks by rising ID, which the tests compare in order. The
        // inner join leaves out a task with no customer row, and coalesce turns a null note into
        // an empty field.
        auto q = Open(QStringLiteral("select c.CustID, t.Subject, coalesce(t.CreatorNote, ''), t.PriorityID, t.StatusID, "
                                     "t.TaskSubCategoryID from dbo.Task t join dbo.TaskCust c on c.TaskID = t.TaskID order by t.TaskID"));
        for (q->First(); !q->Eof(); q->Next()) {
            QStringList row;
            // The 6 has to match the number of columns selected above.
            for (int i = 0; i < 6; ++i)
                row << q->Fields(i).AsString();
            out << row.join(u'|');
        }
        return out;
    }
};

} // namespace renewaldocstest

using renewaldocstest::CustContractRenewalsTest;

TEST_F(CustContractRenewalsTest, ThePdfEndsWithTheStoredTermsWithTheCustomersDetailsFilledIn)
{
    StoreTerms(TermsRtf);
    auto r = Document(Acme);
    const QString text = PdfText(*r);
    for (const char* shown : {"Contract Renewals / Additions", "Acme Mining", "hereby irrevocably applies to Letter Telecom (Pty) Ltd",
                              "Service: Cellular Voice", "Renewals:", "Head Office", "<Other>", "2026/12/10", "2026/12/20",
                              "Subscriber Details:", "1 Main Road", "4999988888", "1999/1/07", "Subscriber Contact Persons:",
                              "Buyer, Pat", "pat@acme.example", "Debit Order Authorization:", "For and on behalf of Acme Mining:",
                              "Conditions of supply to Acme Mining by Letter Telecom (Pty) Ltd", "Initial here",
                              "Contract Addition / Renewal / Tariff Change"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    EXPECT_FALSE(text.contains(QStringLiteral("<AcctName>")));
    // The debit order and the terms each start a page of their own.
    const QStringList pages = text.split(u'\f');
    // Stops the test before the index size() - 2 below could leave the list.
    ASSERT_GE(pages.size(), 3);
    // pdftotext ends a page with a form feed, so the last piece of the split can be empty. The
    // terms are then looked for in the piece before it.
    EXPECT_TRUE(pages.last().trimmed().isEmpty() ? pages[pages.size() - 2].contains(QStringLiteral("Conditions of supply"))
                                                 : pages.last().contains(QStringLiteral("Conditions of supply")));
    // The name is made of the customer's ID and the fixed clock: 34, then 20261216 for the day and
    // 090000 for nine o'clock.
    EXPECT_TRUE(QFileInfo(r->FileName).fileName().startsWith(QStringLiteral("Contract_Renewals_34_20261216090000")))
        << r->FileName.toStdString();
}

// The agreement, warranty and terms paragraphs are rich text whose objects name
// Arial: every run of them prints in that face (its free stand-in), on the
// pages and in the PDF.
TEST_F(CustContractRenewalsTest, ItsParagraphsPrintInTheFaceTheirObjectsName)
{
    // The order matters: the first pass needs a database without stored terms, and nothing removes
    // the row that the second pass adds.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored terms" : "default terms");
        if (stored)
            StoreTerms(TermsRtf);
        auto r = Document(Acme);
        const pagecheck::Printed printed = pagecheck::Print(*r);
        QStringList faces, paragraphs;
        // The draw commands are searched instead of the PDF because they still tell which object a
        // paragraph came from and which font each run has.
        for (const report::Page& page : printed.doc.pages)
            for (const report::DrawCommand& c : page.commands)
                if (c.kind == report::DrawKind::RichText) {
                    if (!paragraphs.contains(c.objectName))
                        paragraphs << c.objectName;
                    // Blank runs show no glyphs, so their font is ignored. QFontInfo gives the
                    // family that Qt really resolved to, not the one asked for.
                    for (const pagecheck::Run& run : pagecheck::RunsOf(c))
                        if (!run.text.trimmed().isEmpty() && !faces.contains(QFontInfo(run.font).family()))
                            faces << QFontInfo(run.font).family();
                }
        // Without this check a paragraph missing from the pages would pass the font comparison
        // unnoticed.
        for (const char* name : {"rtRenewalsAgreement", "rtWarranty", "rtTermsAndConditions"})
            EXPECT_TRUE(paragraphs.contains(QString::fromLatin1(name))) << name << " in " << paragraphs.join(u' ').toStdString();
        EXPECT_EQ(faces, QStringList{QStringLiteral("Liberation Sans")});
    }
}

TEST_F(CustContractRenewalsTest, TheTermsDocumentIsChosenByTheTestFlagAndAShortOneKeepsTheDefaultText)
{
    // The short document is 13 bytes long once the C++ escape is resolved, so the default text is
    // expected in its place. The last case stores a live and a test document that differ in one
    // word, so the printed text tells which of them the flag picked.
    const struct {
        const char* Name;
        QByteArray Live, Test;
        bool UseTest;
        const char* Shown;
    } cases[] = {
        {"live document", TermsRtf, {}, false, "Conditions of supply to Acme Mining"},
        {"15 bytes or less", "{\\rtf1 short}", {}, false, "standard terms and conditions"},
        {"test document", "{\\rtf1\\ansi live terms of <AcctName>\\par}", "{\\rtf1\\ansi test terms of <AcctName>\\par}", true,
         "test terms of Acme Mining"},
    };
    for (const auto& c : cases) {
        // StoreTerms only inserts, so rows left by the previous case would compete with this
        // one's.
        Exec("delete from dbo.ContractRenewalDocument");
        StoreTerms(c.Live);
        // An empty Test means that the case has no test document, so no row is stored for it.
        if (!c.Test.isEmpty())
            StoreTerms(c.Test, true);
        auto r = Document(Acme);
        r->SetUseTestTermsAndConditions(c.UseTest);
        EXPECT_TRUE(PdfText(*r).contains(QString::fromLatin1(c.Shown))) << c.Name;
    }
}

TEST_F(CustContractRenewalsTest, TheTariffChangeVariantListsTheContractsWithoutTheRenewals)
{
    auto r = Document(Acme);
    // The switch has to come before printing: headings, columns and the file name prefix are all
    // expected to follow it.
    r->ChangeToTariffChangeReport();
    const QString text = PdfText(*r);
    for (const char* shown : {"Tariff Change", "Tariff Changes:", "Current Tariff", "New Tariff", "Head Office", "Additions:"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(shown))) << shown;
    EXPECT_FALSE(text.contains(QStringLiteral("Renew?")));
    EXPECT_TRUE(QFileInfo(r->FileName).fileName().startsWith(QStringLiteral("Tariff_Changes_34_"))) << r->FileName.toStdString();
}

TEST_F(CustContractRenewalsTest, ACustomerWithoutRenewalsInTheRangeIsRefusedAndAllContractsTakesThemAll)
{
    // This customer's only contract ends in June 2027, outside the December range, so the filtered
    // document has nothing to list. The unfiltered one below has to show that same contract.
    auto inRange = Document(NoVat);
    EXPECT_EQ(orvotest::ErrorOf([&] { PdfText(*inRange); }), QStringLiteral("No renewals"));
    auto all = Document(NoVat, false);
    EXPECT_TRUE(PdfText(*all).contains(QStringLiteral("2027/06/01")));
}

TEST_F(CustContractRenewalsTest, TextOutputIsRefused)
{
    // Acme has renewals in the range, so the refusal can only come from the text format and not
    // from an empty document.
    auto r = Document(Acme);
    r->Destination = TOrvoReportDestination::rdFile;
    r->fileFormat = TOrvoReportFileFormat::ffTXT;
    EXPECT_EQ(orvotest::ErrorOf([&] { r->Print(); }), QStringLiteral("This feature is not implemented."));
}

TEST_F(CustContractRenewalsTest, EveryOutputButTheScreenLeavesACompletedTaskOnTheCustomer)
{
    auto viewed = Document(Acme);
    viewed->Destination = TOrvoReportDestination::rdScreen;
    viewed->DoPreviewAsPDF = true;
    viewed->Print();
    // The preview is expected as one opened file, and the task list must still be empty after it.
    EXPECT_EQ(Opened.size(), 1);
    EXPECT_TRUE(Tasks().isEmpty());

    auto filed = Document(Acme);
    PdfText(*filed);
    auto printed = Document(Acme);
    printed->Destination = TOrvoReportDestination::rdPrinter;
    // The name set in this callback has to come back in the task's note as "TO: Office Laser".
    printed->OnPrinterSetup = [](TrptBasic& R) { R.PrinterSetup().PrinterName = QStringLiteral("Office Laser"); };
    printed->Print();
    // Two tasks, not three, because the preview left none. The file output has an empty note
    // between its two bars, while the printed one names its printer.
    EXPECT_EQ(Tasks(), QStringList({"34|Report Saved to Text File: Contract Renewals / Additions||17|4|61",
                                    "34|Report Printed: Contract Renewals / Additions|TO: Office Laser|17|4|61"}));
}

TEST_F(CustContractRenewalsTest, TheOptionsFormSendsItsChoicesAndIgnoresTheTestTermsWithoutTheRight)
{
    std::unique_ptr<TfmRPTCustContractRenewals> f(TfmBasic::Create<TfmRPTCustContractRenewals>());
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Renewal Report"));
    // Nothing has been entered yet, so these are the form's defaults. From the fixed clock in
    // mid-December they are the first day of the month and the last second of its last day.
    EXPECT_EQ(rtl::ToQDate(f->GetDateRangeStart()), QDate(2026, 12, 1));
    EXPECT_EQ(rtl::ToQDateTime(f->GetDateRangeEnd()), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    EXPECT_TRUE(f->GetFilterDateRange());
    EXPECT_EQ(f->GetOutServiceID(), Cellular);
    f->rbAllContracts->setChecked(true);
    EXPECT_FALSE(f->dtpStart->isEnabled());
    f->chkUseTestTermsAndConditions->setChecked(true);
    // The box is ticked and yet the getter answers false, because the current user lacks the
    // right. The report filled by ApplyTo below must get the same false.
    EXPECT_FALSE(f->GetUseTestTermsAndConditions());
    f->SetCustID(Acme);
    std::unique_ptr<TRptCustContractRenewals> r(TfmBasic::Create<TRptCustContractRenewals>());
    f->ApplyTo(*r);
    EXPECT_EQ(r->GetCustID(), Acme);
    EXPECT_FALSE(r->GetFilterDateRange());
    // Choosing all contracts turns the filter off and disables the date field, but the dates
    // themselves are still handed over.
    EXPECT_EQ(rtl::ToQDate(r->GetDateRangeStart()), QDate(2026, 12, 1));
    EXPECT_FALSE(r->GetUseTestTermsAndConditions());
}

TEST_F(CustContractRenewalsTest, TheOwnerReadsAsOneCaption)
{
    std::unique_ptr<TfmRPTCustContractRenewals> f(TfmBasic::Create<TfmRPTCustContractRenewals>());
    f->show();
    QApplication::processEvents();
    QStringList captions;
    // Labels still reading "Label1" are gathered too, so a caption left at such a text would
    // lengthen the list and fail the comparison. Hidden labels do not count.
    for (const QLabel* l : f->findChildren<QLabel*>())
        if (l->isVisibleTo(f.get()) && (l->text().contains(QStringLiteral("Owner")) || l->text().contains(QStringLiteral("Label1"))))
            captions << l->text().trimmed();
    EXPECT_EQ(captions, QStringList{QStringLiteral("Account Owner:")});
    f->hide();
}

TEST_F(CustContractRenewalsTest, TheModuleEntryQueuesOneDocumentPerCustomerOfTheOwnerAndSkipsThoseWithoutRenewals)
{
    // RegisterRenewalDocumentHooks fills this static hook, so the guard is taken before the
    // registration runs.
    orvotest::ScopedHook<decltype(TBillingPresentationFrameSeams::ShowContractRenewalReport)> seam{
        TBillingPresentationFrameSeams::ShowContractRenewalReport};
    RegisterRenewalDocumentHooks();
    const TReportCatalogueFill* fill = TReportCatalogue::Find(QStringLiteral("actRptCustContractRenewals"));
    ASSERT_NE(fill, nullptr);
    std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
    // A cast to a reference throws if the catalogue made another kind of form, so no null check is
    // needed.
    auto& f = dynamic_cast<TfmRPTCustContractRenewals&>(*form);
    f.lebOwner->SetID(10);
    TOrvoScreenBatcher batcher;
    batcher.SilentExceptions = true;
    fill->Run(form.get(), batcher);
    // Owner 10 has customers 34 and 35, but the contract of 35 ends next year, outside the form's
    // default range. That leaves 34 alone, followed by the line end that the list adds.
    EXPECT_EQ(f.GetCustList().Text(), QStringLiteral("34\r\n"));
    ASSERT_EQ(batcher.Reports().Count(), 1);
    EXPECT_EQ(dynamic_cast<TRptCustContractRenewals&>(*batcher.Reports().GetReport(0)).GetCustID(), Acme);

    // Customers picked in the search frame: the one without renewals is skipped.
    batcher.Clear();
    rtl::TStringList picked;
    picked.Add(QStringLiteral("35"));
    picked.Add(QStringLiteral("36"));
    for (int i = 0; i < picked.Count(); ++i) {
        auto* r = batcher.Reports().Add<TRptCustContractRenewals>();
        // The refusal for customer 35 has to stay quiet: if it reached the OnReportError handler
        // below, the test would fail.
        r->SetSilentExceptions(true);
        r->SetCustID(picked[i].toInt());
        r->SetOutServiceID(Cellular);
        r->SetDateRangeStart(f.GetDateRangeStart());
        r->SetDateRangeEnd(f.GetDateRangeEnd());
        r->SetFilterDateRange(true);
    }
    batcher.OnReportError = [](TOrvoCustomBatcher&, TrptBasic&, const std::exception& E) {
        ADD_FAILURE() << EOrvoException::ExceptionMessage(E).toStdString();
    };
    batcher.Execute();
    // Two reports were queued, and only customer 36 has a contract ending in December. The count
    // also shows that the module run above opened nothing and that Acme's cleared document was not
    // printed.
    ASSERT_EQ(Opened.size(), 1);
    EXPECT_TRUE(QFileInfo(Opened[0]).fileName().startsWith(QStringLiteral("Contract_Renewals_36_"))) << Opened[0].toStdString();
    // Removes the registered entries so that later tests do not find them.
    TReportCatalogue::Clear();
}

TEST_F(CustContractRenewalsTest, AModuleRunThatFindsNoCustomerForTheOwnerSaysSo)
{
    orvotest::ScopedHook<decltype(TBillingPresentationFrameSeams::ShowContractRenewalReport)> seam{
        TBillingPresentationFrameSeams::ShowContractRenewalReport};
    RegisterRenewalDocumentHooks();
    const TReportCatalogueFill* fill = TReportCatalogue::Find(QStringLiteral("actRptCustContractRenewals"));
    ASSERT_NE(fill, nullptr);
    std::unique_ptr<TfmBasic> form(fill->MakeForm(nullptr));
    auto& f = dynamic_cast<TfmRPTCustContractRenewals&>(*form);
    f.lebOwner->SetID(99);   // owns no customer
    TOrvoScreenBatcher batcher;
    batcher.SilentExceptions = true;
    for (const bool inRange : {true, false}) {
        (inRange ? f.rbDateRange : f.rbAllContracts)->click();
        // The expected message depends on the filter, so the test stops here if the click did not
        // reach it.
        ASSERT_EQ(f.GetFilterDateRange(), inRange);
        // The message is put together from parts: the wording about the range is added only while
        // the date filter is on.
        EXPECT_EQ(orvotest::ErrorOf([&] { fill->Run(form.get(), batcher); }),
                  NoRenewalCustomersText + (inRange ? NoRenewalCustomersInRangeText : QString()) +
                      QStringLiteral(", so no document was made."));
    }
    // The check above builds its expectation from this same constant and would pass with any
    // wording, so the text itself is compared here.
    EXPECT_EQ(NoRenewalCustomersText, QStringLiteral("No customers were found: the chosen account owner has no customer with a "
                                                     "contract of the chosen service"));
    // After both refusals nothing may be queued and no file opened.
    EXPECT_EQ(batcher.Reports().Count(), 0);
    EXPECT_TRUE(Opened.isEmpty());
    TReportCatalogue::Clear();
}

TEST_F(CustContractRenewalsTest, EmailAsPdfSendsTheDocumentAndRecordsTheRecipients)
{
    smtptest::TSmtpRecorder smtp;
    // A port of 0 would mean there is no recorder to send to, so the test ends before the setting
    // below points the mail at it.
    ASSERT_GT(smtp.Port(), 0);
    SetSetting(QStringLiteral("SMTPPort"), QString::number(smtp.Port()));
    OrvoGlobals().DBOrvo().getCurrentUser()->Load(smtptest::SenderContactID);
    std::unique_ptr<TfmRPTCustContractRenewals> f(TfmBasic::Create<TfmRPTCustContractRenewals>());
    f->ForOneService(Acme, Cellular);
    f->chkEmailAsPDF->setChecked(true);
    uitest::ModalResponder modal;
    // The answer has to be arranged before Go, because the modal dialog holds up Go until it
    // closes. The lambda checks the proposed body, enters recipient and subject, and sends.
    modal.ExpectDialog<TfmBasicSend>([](TfmBasicSend& d) {
        const QString body = d.EmailForm()->GetBodyText().join(QLatin1Char('\n'));
        EXPECT_TRUE(body.startsWith("Account No: ACM001\n\nFor further assistance please email sam@letter.example or call\n"
                                    "Letter Telecom Customer Services on"))
            << body.toStdString();
        d.EmailForm()->SetToAddress(QStringLiteral("pat@acme.example"));
        d.EmailForm()->SetSubject(QStringLiteral("Your renewals"));
        d.Send();
    });
    f->Go();
    const QList<QJsonObject> mails = smtp.Messages();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0]["subject"].toString(), "Your renewals");
    const QStringList tasks = Tasks();
    ASSERT_FALSE(tasks.isEmpty());
    // The note has to name the recipient entered in the dialog. The ASSERT above keeps this index
    // valid.
    EXPECT_EQ(tasks[0], QStringLiteral("34|Report Emailed: Contract Renewals / Additions|TO: pat@acme.example|17|4|61"));
}

TEST_F(CustContractRenewalsTest, CancellingTheSendDialogSendsNothing)
{
    std::unique_ptr<TfmRPTCustContractRenewals> f(TfmBasic::Create<TfmRPTCustContractRenewals>());
    f->ForOneService(Acme, Cellular);
    uitest::ModalResponder modal;
    // EmailReport is called directly because its result is what counts: a rejected dialog has to
    // give false and leave no task behind.
    modal.ExpectDialog<TfmBasicSend>([](TfmBasicSend& d) { d.reject(); });
    EXPECT_FALSE(f->EmailReport());
    EXPECT_TRUE(Tasks().isEmpty());
}

TEST_F(CustContractRenewalsTest, TheBillingPresentationOpensTheFormForOneServiceInEitherVariant)
{
    orvotest::ScopedHook<decltype(TBillingPresentationFrameSeams::ShowContractRenewalReport)> seam{
        TBillingPresentationFrameSeams::ShowContractRenewalReport};
    RegisterRenewalDocumentHooks();
    // Ends the test before the loop below would call a hook that was not registered.
    ASSERT_TRUE(bool(TBillingPresentationFrameSeams::ShowContractRenewalReport));
    for (const bool tariff : {false, true}) {
        uitest::ModalResponder modal;
        // These checks run while the form is open inside the hook call. Closing it with reject
        // lets the call return without output, and the loop then tries the other variant.
        modal.ExpectDialog<TfmRPTCustContractRenewals>([tariff](TfmRPTCustContractRenewals& f) {
            EXPECT_EQ(f.windowTitle(), tariff ? QStringLiteral("Tariff Changes") : QStringLiteral("Customer Renewal Report"));
            EXPECT_EQ(f.IsTariffChange(), tariff);
            EXPECT_EQ(f.GetCustID(), Acme);
            EXPECT_EQ(f.GetOutServiceID(), Cellular);
            // Customer and service are given by the caller, so the fields for choosing an owner or
            // a service have to be hidden.
            EXPECT_FALSE(f.lebOwner->isVisibleTo(&f));
            EXPECT_FALSE(f.cboOutService->isVisibleTo(&f));
            EXPECT_TRUE(f.chkEmailAsPDF->isVisibleTo(&f));
            f.reject();
        });
        TBillingPresentationFrameSeams::ShowContractRenewalReport(Acme, Cellular, tariff);
    }
    TReportCatalogue::Clear();
}

TEST_F(CustContractRenewalsTest, CompanyEightQuotesASingleNetworkInTheOverflowBlock)
{
    Exec("insert into dbo.company (companyID, CompanyName, DisplayAs, CountryID) values (8, 'Eight Telecom', 'Eight', 77)");
    Exec("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, CountryID) values (37, 'Gamma', 'GAM004', 8, 32, 77)");
    // Has the service and dates of Acme's contract 501, so it falls into the December range and
    // the document is not refused.
    Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate, ExpiryDate) values "
         "(505, 37, 920, '2024-12-10T00:00:00.000', '2026-12-10T00:00:00.000')");
    // The test "cust == Acme" serves as the expected value: Acme must show the national distance
    // line, and the customer of company 8 must not.
    for (const int cust : {Acme, 37}) {
        auto r = Document(cust);
        const QString text = PdfText(*r);
        EXPECT_EQ(text.contains(QStringLiteral("National > 50kms")), cust == Acme) << cust;
        // Index 1 is the second overflow line. Its visible flag is read after the print and has to
        // agree with the text found in the PDF.
        EXPECT_EQ(r->OverflowLines[1]->visible, cust == Acme) << cust;
    }
}

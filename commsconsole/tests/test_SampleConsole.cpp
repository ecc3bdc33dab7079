// The communications console over the sample back office, as a user sends
// with it: the three customers of the harbour branch that take text messages
// (those who pay in advance) get the e-mail through the recording SMTP
// server, each with its history item under the sample's sub-category;
// without that setting the console says what is missing and sends nothing.
#include "console_fixture.h"
#include "commsconsole/frames/fr_CommsConsole.h"
#include "commsconsole/frames/fr_CommsConsoleEmail.h"
#include "commsconsole/frames/fr_CommsConsoleLetter.h"
#include "commsconsole/printforms/rpt_CommsConsoleLetter.h"
#include "commsconsole/window/fm_CommsConsole.h"
#include "commsconsole/window/fm_CommsConsoleVerification.h"
#include "core/domain/un_Exceptions.h"
#include "platform/report/report_Printers.h"
#include "testing/PrintQueue.h"
#include "testing/SampleFixture.h"
#include "testing/ScopedHook.h"
#include "testing/ui/UserPress.h"

#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// The window is built as a signed-in sender over loaded sample data, and the helpers work its real
// widgets, so a test takes the same route as a user: criteria, Filter, action, Go. The helpers
// hold fatal assertions, which end only the helper itself; the test goes on after them.
class SampleConsoleTest : public consoletest::ConsoleDbTest {
protected:
    void SetUp() override
    {
        ConsoleDbTest::SetUp();
        orvotest::LoadSampleAsAdministrator(Db());
        // The sender is an administrator of the reseller.
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (1, :c)"),
                     {smtptest::SenderContactID});
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = :c"), {smtptest::SenderContactID});
        TOrvoRegistry::FreeInstance();
        // The window's constructor puts the current user into the Owner criterion and the user's
        // e-mail address into the test address field, so the user has to be loaded before the
        // window is made.
        OrvoGlobals().DBOrvo().getCurrentUser()->Load(smtptest::SenderContactID);
        F.reset(TfmBasic::Create<TfmCommsConsole>());
    }
    void TearDown() override
    {
        // The window goes first, while what the base fixture set up is still there for its
        // destructor.
        F.reset();
        ConsoleDbTest::TearDown();
    }
    // The customers of an office that take a service, whoever owns them, with every contract state.
    void Filter(const QString& Office, const QString& Service)
    {
        // A new window starts with the current user as owner, which would narrow the result to
        // that user's customers. The ID -1 lifts the restriction.
        F->SetOwner(-1, QString());
        for (const auto& [criterion, text] : {std::pair{QStringLiteral("Office"), Office}, std::pair{QStringLiteral("Service"), Service}}) {
            QComboBox* combo = F->Criterion(criterion).Combo;
            ASSERT_TRUE(combo);
            // findText returns -1 for a text the combo does not hold, and the assertion below then
            // names the missing text instead of letting the test filter on something else.
            combo->setCurrentIndex(combo->findText(text));
            ASSERT_GE(combo->currentIndex(), 0) << text.toStdString();
        }
        // "All" asks for activated and disconnected services alike. It has to come before the
        // Filter button, because each change of a criterion clears the list and releases that
        // button.
        F->rbAll->click();
        // The button is a toggle. The criteria changes above have left it up, so this click
        // presses it down and runs the query, also when a test calls the helper a second time.
        F->btnFilter->click();
    }
    QStringList TreeCustomers() const
    {
        QStringList out;
        for (int i = 0; i < F->tvCustomers->TopCount(); ++i)
            out << F->tvCustomers->TopItem(i)->Text();
        return out;
    }
    // The letter channel with its text, over the filtered customers of the harbour branch.
    void ComposeLetter(const QString& Text)
    {
        Filter(QStringLiteral("Harbour Branch"), QStringLiteral("Bulk SMS"));
        // Choosing the action brings up the letter frame. The filter is already in place by then,
        // and changing the action leaves the customer list alone.
        F->cbxAction->setCurrentIndex(F->cbxAction->findText(QStringLiteral("Letter")));
        ASSERT_TRUE(F->frLetter->isVisibleTo(F.get()));
        F->frLetter->reEditor->setPlainText(Text);
    }
    // The (customer, person) of every letter Go prints, in order.
    std::vector<std::pair<int, int>> Addressees()
    {
        std::vector<std::pair<int, int>> out;
        TOrvoCommsConsoleCustList& list = F->CustList();
        for (int i = 0; i < list.Count(); ++i) {
            TOrvoCommsConsoleCustItem* cust = list.GetCustomer(i);
            // The customer's own tick is part of the loop condition, so the persons of an unticked
            // customer are skipped even when they are ticked themselves.
            for (int j = 0; cust->GetSelected() && j < cust->GetContactList().Count(); ++j)
                if (TOrvoCommsConsoleContactItem* c = cust->GetContactList().GetContact(j); c->GetSelected())
                    out.emplace_back(cust->CustID, c->ContactID);
        }
        return out;
    }
    std::unique_ptr<TfmCommsConsole> F;
};

// Follows one send from filter to database. Three customers with two persons each give 3 x 2 = 6
// addresses in the verification dialog, six recipients at the SMTP server, and history items on
// three customers.
TEST_F(SampleConsoleTest, AnEmailToThreeFilteredCustomersReachesTheirPersonsAndLeavesAHistoryItemOnEach)
{
    Filter(QStringLiteral("Harbour Branch"), QStringLiteral("Bulk SMS"));
    const QStringList prepaid = TreeCustomers();
    ASSERT_EQ(prepaid.size(), 3) << prepaid.join(QStringLiteral(", ")).toStdString();
    F->frEmail->SetSubject(QStringLiteral("New text message bundles"));
    uitest::ModalResponder modal;
    // The dialog opens modally inside the press of Go, so the answer to it has to be lined up
    // beforehand. Done() afterwards shows that the dialog really came up.
    modal.ExpectDialog<TfmCommsConsoleVerification>([](TfmCommsConsoleVerification& d) {
        EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Email Addresses: 6"));
        uitest::Press(d, QStringLiteral("Send to Valid"));
    });
    ASSERT_TRUE(uitest::Press(*F, QStringLiteral("Go")));
    EXPECT_TRUE(modal.Done());
    // Two persons of each, each an e-mail of its own.
    QStringList sentTo;
    // Recipients are gathered over all messages and sorted, so the comparison does not depend on
    // the order of sending.
    for (const QJsonObject& m : Recorder->Messages())
        for (const QJsonValue& r : m[QStringLiteral("rcpt")].toArray())
            sentTo << r.toString();
    sentTo.sort();
    QStringList expected;
    // The expected addresses come straight from the tables by account type, not from the console's
    // list, so a filter that returned the wrong customers would show up here.
    auto q = Open(QStringLiteral("select p.EMailAddr from dbo.CustContact p join dbo.Customer c on c.CustID = p.CustID "
                                 "where c.AccountTypeID = 4 order by p.EMailAddr"));
    for (q->First(); !q->Eof(); q->Next())
        expected << q->Fields(0).AsString();
    EXPECT_EQ(sentTo, expected);
    // Without a fixed count, two empty lists would also compare as equal.
    EXPECT_EQ(expected.size(), 6);
    // One history item per customer, under the sub-category the sample names for them.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral(
                  "select count(distinct c.CustID) from dbo.Task t join dbo.TaskCust c on c.TaskID = t.TaskID join dbo.Customer u on "
                  "u.CustID = c.CustID join dbo.Defaults d on d.description = 'CustHistSubCatIDReportDone' and "
                  "cast(d.Value as integer) = t.TaskSubCategoryID where u.AccountTypeID = 4 and t.Subject like 'Comms Console: Email%'"))
                  .toInt(),
              3);
}

// The sub-category is checked before the verification dialog opens, which is why no modal answer
// is prepared here: the press of Go ends in the message alone.
TEST_F(SampleConsoleTest, WithoutTheHistorySubCategoryTheConsoleSaysWhatIsMissingAndSendsNothing)
{
    Db().ExecSQL(QStringLiteral("delete from dbo.Defaults where description = 'CustHistSubCatIDReportDone'"));
    TOrvoRegistry::FreeInstance();
    // The window from SetUp was made while the default still existed, so a new one replaces it
    // after the row and the registry instance are gone.
    F.reset(TfmBasic::Create<TfmCommsConsole>());
    Filter(QStringLiteral("Harbour Branch"), QStringLiteral("Bulk SMS"));
    F->frEmail->SetSubject(QStringLiteral("New text message bundles"));
    const int tasks = Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Task")).toInt();
    QStringList shown;
    // The error travels from Go to the window's error display, where the hook collects its text.
    // Comparing the whole list also proves that it was shown exactly once.
    orvotest::ScopedHook hook(EOrvoException::ShowExceptionHook,
                              [&shown](const std::exception& E) { shown << EOrvoException::ExceptionMessage(E); });
    ASSERT_TRUE(uitest::Press(*F, QStringLiteral("Go")));
    EXPECT_EQ(shown, QStringList{NoHistorySubCategoryText});
    EXPECT_TRUE(Recorder->Messages().isEmpty());
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Task")).toInt(), tasks);
    // The constant is compared with its full wording as well, because the user relies on it to
    // find the setting by name.
    EXPECT_EQ(NoHistorySubCategoryText, QStringLiteral("No task subcategory is set for the history items of sent messages: give the "
                                                       "default \"CustHistSubCatIDReportDone\" (View Defaults) the ID of a task subcategory."));
}

TEST_F(SampleConsoleTest, SomeOfTheFilteredPersonsHaveAFaxNumberTheFaxVerificationPasses)
{
    // "<all>" carries the ID -1, so neither office nor service restricts the query, and the owner
    // is cleared by the helper.
    Filter(QStringLiteral("<all>"), QStringLiteral("<all>"));
    QStringList valid, invalid;
    TOrvoCommsConsoleCustList& list = F->CustList();
    for (int i = 0; i < list.Count(); ++i)
        for (int j = 0; j < list.GetCustomer(i)->GetContactList().Count(); ++j) {
            const QString fax = list.GetCustomer(i)->GetContactList().GetContact(j)->ContactFaxNo;
            (IsValidCommsNumber(fax) ? valid : invalid) << fax;
        }
    // An empty list of valid numbers would let the loop below pass without checking one. On
    // failure the rejected numbers are printed.
    EXPECT_FALSE(valid.isEmpty()) << invalid.join(QStringLiteral(", ")).toStdString();
    for (const QString& fax : std::as_const(valid))
        EXPECT_TRUE(fax.startsWith(QStringLiteral("+27 10 555 "))) << fax.toStdString();
}

TEST_F(SampleConsoleTest, LettersReachThePrintQueueEachWithThePagesItsPreviewShows)
{
    orvotest::PdfPrintQueue queue;
    ORVO_START_PRINT_QUEUE(queue);
    ComposeLetter(QStringLiteral("Our text message bundles change in May."));
    // Taken before Go, in list order, so that entry i can be matched with the i-th printed PDF
    // further down.
    const auto addressees = Addressees();
    ASSERT_EQ(addressees.size(), 6u);
    ASSERT_TRUE(uitest::Press(*F, QStringLiteral("Go")));
    const QStringList printed = queue.WaitForPdfs(int(addressees.size()));
    ASSERT_EQ(printed.size(), qsizetype(addressees.size()));
    // The same letter as its preview draws it (as a PDF, the preview's default).
    QString previewed;
    // The hook receives the path of the preview's PDF and reports it as opened, so the loop can
    // read the pages.
    orvotest::ScopedHook open(TrptBasic::OpenPdfHook, [&previewed](const QString& Pdf) {
        previewed = Pdf;
        return true;
    });
    for (std::size_t i = 0; i < addressees.size(); ++i) {
        // Each preview is a new report with the same RTF, customer and person as the printed
        // letter. All of these, and the destination, are set before Print draws it.
        std::unique_ptr<TrptCommsConsoleLetter> letter(TfmBasic::Create<TrptCommsConsoleLetter>());
        letter->SetLetterRtf(F->frLetter->DocumentRtf());
        letter->SetCustomerID(addressees[i].first);
        letter->SetContactID(addressees[i].second);
        letter->Destination = TOrvoReportDestination::rdScreen;
        letter->Print();
        const QStringList pages = orvotest::PdfPages(printed[qsizetype(i)]);
        const QStringList shown = orvotest::PdfPages(previewed);
        // Fatal, because the loop below indexes both lists with the same page number.
        ASSERT_EQ(pages.size(), shown.size()) << i;
        for (qsizetype p = 0; p < pages.size(); ++p)
            EXPECT_EQ(orvotest::Squeezed(pages[p]).toStdString(), orvotest::Squeezed(shown[p]).toStdString()) << i << " page " << p + 1;
        EXPECT_TRUE(pages.value(0).contains(QStringLiteral("Our text message bundles change in May.")));
        EXPECT_TRUE(pages.value(0).contains(QStringLiteral("Communication Console Letter :")));
    }
    // The window says what went through: every letter's pages, on the queue.
    int pages = 0;
    // The status bar gives one total for the whole run, so the pages of the six letters are added
    // up here in the same way.
    for (const QString& pdf : printed)
        pages += int(orvotest::PdfPages(pdf).size());
    EXPECT_EQ(F->SendingToStatusBarText(), QStringLiteral("Printed %1 pages on \"Orvo_Test_PDF\".").arg(pages));
}

TEST_F(SampleConsoleTest, LettersThePrintSystemDoesNotTakeAreSaidWithTheReasonRecordNothingAndKeepTheirText)
{
    struct Case {
        const char* Name;
        std::function<void(orvotest::PdfPrintQueue&)> Break;
        QString Shown;
    };
    const std::vector<Case> cases{
        {"the queue rejects jobs", [](orvotest::PdfPrintQueue& q) { ASSERT_TRUE(q.Reject()); },
         QStringLiteral("Printing on \"Orvo_Test_PDF\" failed: Destination \"Orvo_Test_PDF\" is not accepting jobs. Nothing was printed.")},
        {"the scheduler stopped", [](orvotest::PdfPrintQueue& q) { q.StopScheduler(); }, report::PrintSystemStoppedText},
    };
    // Each case starts its own queue, since the one before was left broken. The window is shared,
    // so the second case also shows that a failed run does not block the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        orvotest::PdfPrintQueue queue;
        ORVO_START_PRINT_QUEUE(queue);
        ComposeLetter(QStringLiteral("Our text message bundles change in May."));
        const QString before = F->frLetter->reEditor->toHtml();
        // The queue is broken only after the letter is composed and just before Go, so the failure
        // falls in the printing itself.
        c.Break(queue);
        QStringList shown;
        orvotest::ScopedHook hook(EOrvoException::ShowExceptionHook,
                                  [&shown](const std::exception& E) { shown << EOrvoException::ExceptionMessage(E); });
        const int audits = Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Audit")).toInt();
        ASSERT_TRUE(uitest::Press(*F, QStringLiteral("Go")));
        EXPECT_EQ(shown, QStringList{c.Shown});
        EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Audit")).toInt(), audits);
        EXPECT_EQ(F->frLetter->reEditor->toHtml(), before);
        // Go empties the status text at its start and writes the printed pages only after a run
        // that did not throw, so a failed run may not claim any.
        EXPECT_FALSE(F->SendingToStatusBarText().startsWith(QStringLiteral("Printed")));
        EXPECT_EQ(Addressees().size(), 6u);
        // Go disables its button while it runs and has to give it back on the error path too.
        EXPECT_TRUE(F->btnGo->isEnabled());
    }
}

TEST_F(SampleConsoleTest, WithoutAPrinterALetterSaysSoBeforeItStartsAndKeepsItsText)
{
    // Stays in force until the test ends, so the console finds no printer at any point of the run.
    orvotest::NoPrinters none;
    ComposeLetter(QStringLiteral("Our text message bundles change in May."));
    const QString before = F->frLetter->reEditor->toHtml();
    QStringList shown;
    orvotest::ScopedHook hook(EOrvoException::ShowExceptionHook,
                              [&shown](const std::exception& E) { shown << EOrvoException::ExceptionMessage(E); });
    // The number of audit rows before and after the press is compared, as a letter that was not
    // printed must leave no record.
    const int audits = Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Audit")).toInt();
    ASSERT_TRUE(uitest::Press(*F, QStringLiteral("Go")));
    EXPECT_EQ(shown, QStringList{report::NoPrinterText});
    EXPECT_EQ(report::NoPrinterText, QStringLiteral("No printer is set up on this computer, so nothing was printed. Add a printer in "
                                                    "the system's printer settings (or ask your administrator to), then print again."));
    // Nothing printed, nothing lost: the text, the list and Go stay for another try.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Audit")).toInt(), audits);
    EXPECT_EQ(F->frLetter->reEditor->toHtml(), before);
    EXPECT_EQ(Addressees().size(), 6u);
    EXPECT_TRUE(F->btnGo->isEnabled());
}

} // namespace

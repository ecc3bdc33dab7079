// The console window over the fixture's customers: the criteria and their
// AND/OR filters, the service state's three queries, the recipient type and
// the tree's ticks and colours, Go with the verification (cancel sends
// nothing), the opt-in permission and its audit, and menu row 179.
#include "console_fixture.h"
#include "commsconsole/frames/fr_CommsConsoleEmail.h"
#include "commsconsole/frames/fr_CommsConsoleLetter.h"
#include "commsconsole/frames/fr_CommsConsoleSMS.h"
#include "commsconsole/un_CommsConsoleInit.h"
#include "commsconsole/window/fm_CommsConsole.h"
#include "commsconsole/window/fm_CommsConsoleVerification.h"
#include "commsconsole/window/fm_ViewUsersForCommsConsole.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "shell/dialogs/fm_WriteToFile.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"
#include "core/domain/un_Exceptions.h"
#include "platform/ui/ui_TreeControl.h"
#include "testing/ScopedHook.h"
#include "testing/ui/MenuRowTest.h"
#include <QCheckBox>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

using namespace consoletest;

namespace {

// Opens a console window for each test over ConsoleTest's rows, after adding the group membership,
// the accounting flags and one opt-out that the filters are tested with. The window is created
// last in SetUp and destroyed first in TearDown, so the data it reads is there for its whole life.
class CommsConsoleTest : public ConsoleTest {
protected:
    // VerifyHook is static and tests overwrite it, some with lambdas that refer to their local
    // variables; keeping the earlier value here lets it be put back when the fixture goes.
    orvotest::ScopedHook<decltype(TfmCommsConsole::VerifyHook)> FKeptVerifyHook{TfmCommsConsole::VerifyHook};
    void SetUp() override
    {
        ConsoleTest::SetUp();
        // This membership lets Ann load contacts who have not opted in. The opt-in test deletes it
        // and then expects the database to refuse.
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (1, 10)"));
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = 10"));
        // Al and Di become the two contacts that the recipient type Financial ticks.
        Db().ExecSQL(QStringLiteral("update dbo.CustContact set AccountingContact = 1 where contactID in (51, 54)"));
        // With opt-in on, Ed stays out of every load, which leaves Di as Beta's only contact.
        Db().ExecSQL(QStringLiteral("update dbo.CustContact set receivePromotions = 0 where contactID = 55"));
        F.reset(TfmBasic::Create<TfmCommsConsole>());
    }
    void TearDown() override
    {
        // The window goes while the database and the globals are still there.
        F.reset();
        ConsoleTest::TearDown();
    }
    // The customers' names in the tree, each with its ticked contacts' names.
    QStringList TreeTicks()
    {
        // Gives one line per customer, for example "[x] Alpha Mining: Adams, Al; Brown, Bea". A
        // customer without ticked contacts ends after the colon and a space.
        QStringList out;
        for (int i = 0; i < F->tvCustomers->TopCount(); ++i) {
            ui::TreeItem* row = F->tvCustomers->TopItem(i);
            // The contact rows are read only after expanding, so calling this helper also changes
            // the state of the tree.
            F->ExpandCustomer(row);
            QStringList ticked;
            for (int k = 0; k < row->ChildCount(); ++k)
                if (row->Child(k)->Checked())
                    ticked << row->Child(k)->Text();
            out << (row->Checked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + row->Text() + QStringLiteral(": ") +
                       ticked.join(QStringLiteral("; "));
        }
        return out;
    }
    // Loads customers of any owner and any service state, which brings in House Company and Orvo
    // Home besides Alpha and Beta. The owner has to be cleared because a new window starts with
    // Ann as owner. The button comes last, since a criterion changed after it releases the filter
    // again.
    void LoadBoth()
    {
        F->Criterion(QStringLiteral("Owner")).FieldID = -1;
        F->SetServiceState(2);
        F->btnFilter->setChecked(true);
    }
    std::unique_ptr<TfmCommsConsole> F;
};

TEST_F(CommsConsoleTest, CreationShowsTheFilterTabTheEmailFrameAndTheUserAsOwnerAndTestAddress)
{
    EXPECT_EQ(F->windowTitle(), QStringLiteral("Comms Console Mk. I"));
    EXPECT_EQ(F->pcMain->tabText(F->pcMain->currentIndex()), QStringLiteral("Customer Filter"));
    EXPECT_FALSE(F->frEmail->isHidden());
    EXPECT_TRUE(F->frSMS->isHidden());
    EXPECT_EQ(F->OwnerID(), Ann);
    EXPECT_EQ(F->AndFilter().Owner, Ann);
    EXPECT_EQ(F->edtTestEmail->text(), QStringLiteral("ann@example.com"));
    EXPECT_TRUE(F->edtTestEmail->isReadOnly());
    // The address is already in the field but counts only once the box is ticked; until then the
    // test address is empty.
    EXPECT_EQ(F->TestEmailAddress(), QString());
    F->chkUseTestEmail->setChecked(true);
    EXPECT_FALSE(F->edtTestEmail->isReadOnly());
    EXPECT_EQ(F->TestEmailAddress(), QStringLiteral("ann@example.com"));
    EXPECT_TRUE(F->OptIn());
    EXPECT_TRUE(F->ActiveRecipientsOnly());
}

TEST_F(CommsConsoleTest, OrMovesACriterionToTheOrFilterAndAnyChangeReleasesTheFilter)
{
    QComboBox* office = F->Criterion(QStringLiteral("Office")).Combo;
    office->setCurrentIndex(office->findData(901));
    EXPECT_EQ(F->AndFilter().Office, 901);
    // -1 means that the filter has no such criterion. The checks after the click show that the
    // office moves: it leaves one filter as it enters the other, so it is never in both here.
    EXPECT_EQ(F->OrFilter().Office, -1);
    F->Criterion(QStringLiteral("Office")).rbOr->click();
    EXPECT_EQ(F->AndFilter().Office, -1);
    EXPECT_EQ(F->OrFilter().Office, 901);
    LoadBoth();
    // Without this check the empty tree expected below would prove nothing.
    ASSERT_GT(F->tvCustomers->TopCount(), 0);
    F->Criterion(QStringLiteral("Office")).rbAnd->click();
    EXPECT_FALSE(F->Filtered());
    EXPECT_EQ(F->tvCustomers->TopCount(), 0);
    EXPECT_EQ(F->CustList().Count(), 0);
}

TEST_F(CommsConsoleTest, TheThreeServiceStatesGiveTheirThreeQueries)
{
    // Alpha's contract has no disconnection date and Beta's ended in 2021, so state 0 finds only
    // Alpha and state 1 only Beta. State 2 also finds House Company and Orvo Home, for which no
    // contract is inserted here.
    Db().ExecSQL(QStringLiteral("insert into dbo.Contract (CustID, OutServiceID, ActiveDate) values (41, 3, '2020-01-01')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.Contract (CustID, OutServiceID, ActiveDate, DisconDate) values (42, 3, '2020-01-01', '2021-01-01')"));
    F->Criterion(QStringLiteral("Owner")).FieldID = -1;
    const struct {
        int State;
        bool Activated, Disconnected;
        QStringList Customers;
    } cases[] = {{0, true, false, {QStringLiteral("Alpha Mining")}},
                 {1, false, true, {QStringLiteral("Beta Foods")}},
                 {2, true, true, {QStringLiteral("Alpha Mining"), QStringLiteral("Beta Foods"), QStringLiteral("House Company"), QStringLiteral("Orvo Home")}}};
    for (const auto& c : cases) {
        // From the second round on, the filter button is still down from the round before.
        // Changing the state has to release it, because setChecked(true) on a checked button does
        // nothing and the old customers would remain.
        F->SetServiceState(c.State);
        EXPECT_EQ(F->AndFilter().ServiceActivated, c.Activated) << c.State;
        EXPECT_EQ(F->AndFilter().ServiceDisconnected, c.Disconnected) << c.State;
        F->btnFilter->setChecked(true);
        QStringList names;
        for (int i = 0; i < F->CustList().Count(); ++i)
            names << F->CustList().GetCustomer(i)->AcctName;
        EXPECT_EQ(names, c.Customers) << c.State;
    }
}

TEST_F(CommsConsoleTest, TheRecipientTypeTicksItsContactsAndTheCustomerFollowsItsContacts)
{
    // Set before loading, so the ticks are expected to follow the type from the first load.
    // Customers without a financial contact stay ticked themselves.
    F->cbxRecipient->setCurrentIndex(1);   // Financial
    LoadBoth();
    // Ed has not opted in and is not loaded.
    EXPECT_EQ(TreeTicks(), (QStringList{QStringLiteral("[x] Alpha Mining: Adams, Al"), QStringLiteral("[x] Beta Foods: Dean, Di"),
                                        QStringLiteral("[x] House Company: "), QStringLiteral("[x] Orvo Home: ")}));
    // Changed on a loaded list: the ticks are worked out again without pressing the filter button.
    F->cbxRecipient->setCurrentIndex(0);   // All
    EXPECT_EQ(TreeTicks().value(0), QStringLiteral("[x] Alpha Mining: Adams, Al; Brown, Bea; Cole, Cy"));
    ui::TreeItem* beta = F->tvCustomers->TopItem(1);
    ui::TreeItem* di = beta->Child(0);
    // SetChecked alters the row, and the direct call to ContactTicked then carries the change to
    // the list. Di is Beta's only loaded contact, so unticking that row unticks Beta in the tree
    // and in the list.
    di->SetChecked(false);
    F->ContactTicked(di);
    EXPECT_FALSE(beta->Checked());
    EXPECT_FALSE(F->CustList().GetCustomer(1)->GetSelected());
    beta->SetChecked(true);
    F->CustomerTicked(beta);   // rebuilds the contact rows
    // Fetched again through Child(0), because the pointer di may not be used after the rows were
    // rebuilt.
    EXPECT_TRUE(beta->Child(0)->Checked());
    // The box is locked while the list is loaded, so the opt-in test clicks it before it calls
    // LoadBoth.
    EXPECT_FALSE(F->chkOptIn->isEnabled());
}

TEST_F(CommsConsoleTest, TheTreeAndTheVerificationShowEachCustomersOwnContactsWithTheirNumbers)
{
    // Stores the numbers by type, 5 for cell and 90 for fax. The loop skips empty strings, whose
    // first character is the terminator, so four contacts give eight rows and Cy gives none.
    Db().ExecSQL(QStringLiteral("insert or replace into dbo.TelephoneType (TelephoneTypeID, description) values (5, 'Cell'), (90, 'Fax')"));
    for (const ContactRow& c : Contacts)
        for (const auto& [number, type] : {std::pair{c.Cell, 5}, std::pair{c.Fax, 90}})
            if (*number)
                Db().ExecSQL(QStringLiteral("insert into dbo.CustContactTelephoneType (ContactID, Number, TelephoneTypeID) values (:c, :n, :t)"),
                             {c.ID, QString::fromLatin1(number), type});
    // Cy becomes inactive, and is loaded only because the box for active recipients is unticked on
    // the next line. The last column then shows No.
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set Active = 0 where contactID = 53"));
    F->chkActiveOnly->setChecked(false);
    LoadBoth();
    QStringList tree;
    for (int i = 0; i < F->tvCustomers->TopCount(); ++i) {
        ui::TreeItem* row = F->tvCustomers->TopItem(i);
        F->ExpandCustomer(row);
        for (int k = 0; k < row->ChildCount(); ++k) {
            // Columns 2 to 5 hold e-mail, cell, fax and the active flag. A missing address or
            // number shows as three spaces in this tree, while the verification below shows it as
            // empty text.
            const ui::TreeItem* c = row->Child(k);
            tree << QStringList{row->Text(), c->Text(), c->ColumnText(2), c->ColumnText(3), c->ColumnText(4), c->ColumnText(5)}.join(
                        QLatin1Char('|'));
        }
    }
    // Ed has not opted in.
    EXPECT_EQ(tree, (QStringList{QStringLiteral("Alpha Mining|Adams, Al|al@alpha.test|082 555 0101|011 555 0004|Yes"),
                                 QStringLiteral("Alpha Mining|Brown, Bea|bea@alpha.test|+27 82 555 0102|(011) 555-0004|Yes"),
                                 QStringLiteral("Alpha Mining|Cole, Cy|   |   |   |No"),
                                 QStringLiteral("Beta Foods|Dean, Di|di@beta.test|0825550104|0215550009|Yes")}));
    // The same four contacts are judged by the channel: for e-mail only Cy fails, for SMS only Bea
    // passes, since 082 555 0101 and 0825550104 lack the +27 form.
    const struct {
        TOrvoCommsConsoleAction Action;
        QStringList Rows;
    } cases[] = {
        {TOrvoCommsConsoleAction::Email,
         {QStringLiteral("51|Adams, Al|Alpha Mining|al@alpha.test|valid"), QStringLiteral("52|Brown, Bea|Alpha Mining|bea@alpha.test|valid"),
          QStringLiteral("53|Cole, Cy|Alpha Mining||invalid"), QStringLiteral("54|Dean, Di|Beta Foods|di@beta.test|valid")}},
        {TOrvoCommsConsoleAction::SMS,
         {QStringLiteral("51|Adams, Al|Alpha Mining|082 555 0101|invalid"), QStringLiteral("52|Brown, Bea|Alpha Mining|+27 82 555 0102|valid"),
          QStringLiteral("53|Cole, Cy|Alpha Mining||invalid"), QStringLiteral("54|Dean, Di|Beta Foods|0825550104|invalid")}},
    };
    for (const auto& tc : cases) {
        TfmCommsConsoleVerification d(tc.Action, F->CustList());
        QStringList rows;
        for (int i = 0; i < d.tvVerification->TopCount(); ++i) {
            const ui::TreeItem* r = d.tvVerification->TopItem(i);
            // Validity is read from the row's colour: this exact green counts as valid and any
            // other colour as invalid.
            rows << QStringList{r->Text(), r->ColumnText(0), r->ColumnText(1), r->ColumnText(2),
                                r->Color() == QColor(0, 128, 0) ? QStringLiteral("valid") : QStringLiteral("invalid")}
                        .join(QLatin1Char('|'));
        }
        EXPECT_EQ(rows, tc.Rows) << int(tc.Action);
    }
}

TEST_F(CommsConsoleTest, AContactReadAgainInTheVerificationReachesTheConsoleOnlyThroughSendToValid)
{
    LoadBoth();
    TOrvoCommsConsoleContactItem* al = F->CustList().GetContactByID(51);
    ASSERT_NE(al, nullptr);
    al->EmailAddress = QStringLiteral("old@alpha.test");
    TfmCommsConsoleVerification d(TOrvoCommsConsoleAction::Email, F->CustList());
    EXPECT_EQ(d.tvVerification->TopItem(0)->ColumnText(2), QStringLiteral("old@alpha.test"));
    // Reads the contact from the database into the dialog's own list. The two checks after the
    // next one show the separation: the dialog has the new address while the console keeps the old
    // one.
    d.RefreshContact(51);
    EXPECT_EQ(d.tvVerification->TopItem(0)->ColumnText(2), QStringLiteral("al@alpha.test"));
    EXPECT_EQ(d.CustList().GetContactByID(51)->EmailAddress, QStringLiteral("al@alpha.test"));
    EXPECT_EQ(F->CustList().GetContactByID(51)->EmailAddress, QStringLiteral("old@alpha.test"));
    // Copying the dialog's list back is the step that brings the new address to the console.
    F->CustList().Assign(d.CustList());
    EXPECT_EQ(F->CustList().GetContactByID(51)->EmailAddress, QStringLiteral("al@alpha.test"));
}

TEST_F(CommsConsoleTest, ContactCellsAreColouredByTheirRules)
{
    TOrvoCommsConsoleCustList list;
    auto* cust = static_cast<TOrvoCommsConsoleCustItem*>(list.Add());
    cust->AcctName = QStringLiteral("Alpha Mining");
    // Brackets, spaces and a hyphen do not spoil a +27 number, while a local number turns red but
    // keeps its text. Empty values are red as well, and the cell shows three spaces.
    const struct {
        const char *Email, *Cell;
        QColor EmailColour, CellColour;
        const char* CellText;
    } cases[] = {{"al@alpha.test", "+27 (82) 555-0101", QColor(0, 128, 0), QColor(0, 128, 0), "+27 (82) 555-0101"},
                 {"abc", "082 555 0101", QColor(255, 0, 0), QColor(255, 0, 0), "082 555 0101"},
                 {"", "", QColor(255, 0, 0), QColor(255, 0, 0), "   "}};
    for (const auto& c : cases) {
        auto* p = static_cast<TOrvoCommsConsoleContactItem*>(cust->GetContactList().Add());
        p->EmailAddress = QString::fromLatin1(c.Email);
        p->CellNo = QString::fromLatin1(c.Cell);
    }
    // The console's own list is filled first and the tree is then built from it, so no filter or
    // database load takes part.
    F->CustList().Assign(list);
    F->CustList().AssignTo(*F->tvCustomers);
    ui::TreeItem* row = F->tvCustomers->TopItem(0);
    F->ExpandCustomer(row);
    ASSERT_EQ(row->ChildCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // Column 2 is the e-mail address and column 3 the cell number.
        EXPECT_EQ(row->Child(i)->FindCellStyle(2)->Color, cases[i].EmailColour) << i;
        EXPECT_EQ(row->Child(i)->FindCellStyle(3)->Color, cases[i].CellColour) << i;
        EXPECT_EQ(row->Child(i)->ColumnText(3), QString::fromLatin1(cases[i].CellText)) << i;
    }
}

TEST_F(CommsConsoleTest, GoShowsTheVerificationAndCancellingItSendsNothing)
{
    LoadBoth();
    F->frEmail->SetSubject(QStringLiteral("News"));
    std::vector<TOrvoCommsConsoleAction> shown;
    // The hook answers in place of the dialog: false cancels the sending and true lets it go on.
    // The lambda refers to the local vector, so it must not be called after this test ends.
    TfmCommsConsole::VerifyHook = [&shown](TfmCommsConsoleVerification& d) {
        shown.push_back(d.CommsConsoleAction());
        return false;
    };
    F->Go();
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Recorder->Messages().isEmpty());
    EXPECT_TRUE(Tasks().isEmpty());
    // A cancelled run has to leave the button usable, as the second Go below starts from the same
    // window.
    EXPECT_TRUE(F->btnGo->isEnabled());
    TfmCommsConsole::VerifyHook = [](TfmCommsConsoleVerification& d) {
        // Counts the ticked contacts, not the usable addresses: Cy is among the four although only
        // three mails go out.
        EXPECT_EQ(d.lblStatus->text(), QStringLiteral("Email Addresses: 4"));
        return true;
    };
    F->Go();
    // Al, Bea and Di have addresses; Cy has none.
    EXPECT_EQ(Recorder->Messages().size(), 3);
    EXPECT_EQ(Tasks().size(), 4);   // one per ticked customer, also those without addresses
}

TEST_F(CommsConsoleTest, GoAgainstAServerThatRefusesAfterTwoMailsEndsWithTheSummaryInTheStatusBar)
{
    LoadBoth();
    F->frEmail->SetSubject(QStringLiteral("News"));
    TfmCommsConsole::VerifyHook = [](TfmCommsConsoleVerification&) { return true; };
    // The server takes two messages and refuses those after them. In the list's order these are
    // Al's and Bea's, so Di's mail is the one that meets the refusal.
    Recorder->RefuseAfter(2);
    F->Go();
    ASSERT_EQ(Recorder->Messages().size(), 2);
    // Al and Bea were taken, Di refused; Cy has no address. Customers 1 and
    // 40 have no ticked contacts: nothing was tried for them.
    EXPECT_EQ(F->SendingToStatusBarText(), QStringLiteral("Sent: 2 e-mail(s). Not sent: 2 (Cole, Cy; di@beta.test). "
                                                        "Reason: no e-mail address; Weird server reply (SMTP reply 554 5.3.4 Message refused)"));
    // The tasks follow the order of the customer list, not the IDs. Alpha's task names both
    // accepted addresses in one subject, Beta's says Not Sent, and a customer without ticked
    // contacts still gets a task with an empty list. Cy appears in the status text by name but in
    // no subject, having no address.
    EXPECT_EQ(Tasks(), (QStringList{QStringLiteral("41|Comms Console: Email('s) Sent To :al@alpha.test,bea@alpha.test"),
                                    QStringLiteral("42|Comms Console: Email('s) Not Sent To :di@beta.test"),
                                    QStringLiteral("1|Comms Console: Email('s) Sent To :"),
                                    QStringLiteral("40|Comms Console: Email('s) Sent To :")}));
}

TEST_F(CommsConsoleTest, WithoutTheFilterGoSendsToTheTypedAddressOnly)
{
    F->frEmail->SetToAddress(QStringLiteral("typed@x.test"));
    F->frEmail->SetSubject(QStringLiteral("News"));
    TfmCommsConsole::VerifyHook = [](TfmCommsConsoleVerification&) {
        // The failure is recorded if the hook is called at all; the return value only ends the run
        // in that case.
        ADD_FAILURE() << "no verification without a filter";
        return false;
    };
    F->Go();
    // Stops here if nothing was sent, since the next line reads the first message.
    ASSERT_EQ(Recorder->Messages().size(), 1);
    EXPECT_EQ(Strings(Recorder->Messages()[0][QStringLiteral("rcpt")]), QStringList{QStringLiteral("typed@x.test")});
}

TEST_F(CommsConsoleTest, ClosingWithAChangedLetterOrFaxAsksToSaveItAndCancelKeepsTheWindow)
{
    QTemporaryDir dir;
    const QString saved = dir.filePath(QStringLiteral("letter.txt"));
    // The folder "missing" is never created, so opening this file for writing fails.
    const QString unwritable = dir.filePath(QStringLiteral("missing/letter.txt"));
    QStringList errors;
    // Catches the text of an exception that is handled while the window closes, so that the failed
    // save can be compared with the expected message. The earlier handler returns at the end of
    // the test.
    orvotest::ScopedHook<decltype(TfmBasic::HandleException)> shown{
        TfmBasic::HandleException, [&errors](const std::exception& e) { errors << QString::fromUtf8(e.what()); }};
    using R = ui::ModalResult;
    // One step answers one question about saving. A window with both a changed letter and a
    // changed fax asks twice, so it needs two steps.
    struct Step {
        R Answer;
        QString SaveAs; // the save dialog's answer after Yes; empty cancels it
    };
    // File is the text expected on disk afterwards, and Error the exact message; both are empty
    // when nothing was saved or nothing failed.
    struct Case {
        const char* Name;
        bool LetterChanged, FaxChanged;
        std::vector<Step> Steps;
        bool Closes;
        QString File;
        QString Error;
    };
    // The window closes only when each question ends in No or in a completed save. The last case
    // also fixes the order: the letter is asked about first, so its No and the fax's Yes leave
    // "fax text" in the file.
    const Case cases[] = {
        {"unchanged", false, false, {}, true, {}, {}},
        {"cancel", true, false, {{R::mrCancel, {}}}, false, {}, {}},
        {"no", true, false, {{R::mrNo, {}}}, true, {}, {}},
        {"yes", true, false, {{R::mrYes, saved}}, true, QStringLiteral("letter text"), {}},
        {"yes, save dialog cancelled", true, false, {{R::mrYes, {}}}, false, {}, {}},
        {"yes, saving fails", true, false, {{R::mrYes, unwritable}}, false, {}, QStringLiteral("Cannot save file ") + unwritable},
        {"fax cancel", false, true, {{R::mrCancel, {}}}, false, {}, {}},
        {"letter no, fax yes", true, true, {{R::mrNo, {}}, {R::mrYes, saved}}, true, QStringLiteral("fax text"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this, the text saved by the case "yes" would still be there for later cases that
        // expect no file.
        QFile::remove(saved);
        errors.clear();
        // The first case uses the window from SetUp. Each case ends with F empty, so the later
        // ones begin with a new, unchanged window.
        if (!F)
            F.reset(TfmBasic::Create<TfmCommsConsole>());
        F->show();
        // Typing marks the document as modified, and that state is what leads to the question at
        // closing.
        if (c.LetterChanged)
            QTest::keyClicks(F->frLetter->reEditor, QStringLiteral("letter text"));
        if (c.FaxChanged)
            QTest::keyClicks(F->frFax->reEditor, QStringLiteral("fax text"));
        bool closed = false;
        {
            // The answers are queued before close(), because close() does not return until its
            // dialogs are answered. A file dialog is expected only after a Yes.
            uitest::ModalResponder modal;
            for (const Step& s : c.Steps) {
                modal.ExpectMessage(QStringLiteral("Save changes to Untitled?"), s.Answer);
                if (s.Answer == R::mrYes)
                    modal.ExpectFile(s.SaveAs);
            }
            closed = F->close();
        }
        EXPECT_EQ(closed, c.Closes);
        EXPECT_EQ(errors.join(QLatin1Char('\n')), c.Error);
        QFile file(saved);
        // A file that cannot be opened reads as empty text, which matches the cases that save
        // nothing.
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString(), c.File);
        if (closed) {
            // A closed window deletes itself, so ownership is given up here; keeping it in F would
            // delete the window twice.
            QPointer<TfmCommsConsole> gone(F.release());
            // No event loop runs here to carry out the posted deletion, so it is delivered by hand
            // before the pointer is checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(gone.isNull());
        } else {
            EXPECT_TRUE(F->isVisible());
            // A refused close must leave the typed text marked as unsaved, so that the next
            // attempt asks again.
            EXPECT_TRUE(F->frLetter->reEditor->document()->isModified() || F->frFax->reEditor->document()->isModified());
            F.reset();
        }
    }
}

TEST_F(CommsConsoleTest, DeselectingOptInNeedsThePermissionIsAuditedAndTheDatabaseRefusesOthers)
{
    {
        uitest::ModalResponder modal;
        // Stands for a user without the right: the click brings up the refusal and the box stays
        // ticked.
        F->secaOptInDeselect->SetAllowEnabled(false);
        modal.ExpectMessage(QString::fromLatin1(TfmCommsConsole::OptInRefusedText), ui::ModalResult::mrOk);
        F->chkOptIn->click();
        EXPECT_TRUE(F->chkOptIn->isChecked());
    }
    {
        uitest::ModalResponder modal;
        // With the right, the same click brings up a warning, and OK lets the box be cleared. That
        // change is what the audit row below records.
        F->secaOptInDeselect->SetAllowEnabled(true);
        modal.ExpectMessage(TfmCommsConsole::OptInWarningText, ui::ModalResult::mrOk);
        F->chkOptIn->click();
        EXPECT_FALSE(F->chkOptIn->isChecked());
    }
    auto audit = Open(QStringLiteral("select AuditTypeID, Description from dbo.Audit where AuditTypeID = 12"));
    ASSERT_FALSE(audit->Eof());
    EXPECT_EQ(audit->Fields(1).AsString(), QStringLiteral("Opt-in filter deselected in the communications console"));
    // Ed is loaded now that opt-in is off.
    LoadBoth();
    // Beta now has Di and Ed, where a load with opt-in on gives Di alone.
    EXPECT_EQ(F->CustList().GetCustomer(1)->GetContactList().Count(), 2);
    // Somebody without the right gets nothing past the database.
    Db().ExecSQL(QStringLiteral("delete from dbo.GroupContactControlContact where ContactID = 10"));
    Db().ExecSQL(QStringLiteral("update dbo.Customer set UOwnerID = 10 where CustID in (41, 42)"));
    // Released first, so that SetFilter(true) starts a new load. The action is still allowed in
    // the window, so the refusal has to come from the database, even for customers that Ann now
    // owns.
    F->btnFilter->setChecked(false);
    EXPECT_EQ(orvotest::ErrorOf([&] { F->SetFilter(true); }),
              QStringLiteral("You may not send to contacts who have not opted in to receive promotions."));
}

TEST_F(CommsConsoleTest, TheOwnerPickerGivesAPersonOrAllOwnersAndIsGuardedByItsRight)
{
    auto* pick = F->findChild<QToolButton*>(QStringLiteral("btnPickOwner"));
    ASSERT_NE(pick, nullptr);
    EXPECT_EQ(F->secaSelectOwner->GetSecurityID(), 178);
    // The button follows the action's permission in both directions.
    F->secaSelectOwner->SetAllowEnabled(false);
    EXPECT_FALSE(pick->isEnabled());
    F->secaSelectOwner->SetAllowEnabled(true);
    EXPECT_TRUE(pick->isEnabled());
    // Sam was inserted without a login and gets one before the picker is searched.
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set login = 'sservicer', Active = 1 where contactID = 60"));
    // Puts a loaded list in place, so that the check after the pick can show that the filter was
    // released.
    LoadBoth();
    {
        uitest::ModalResponder modal;
        // Queued before the click, because the click opens a modal dialog and returns only after
        // this handler has closed it.
        modal.ExpectDialog<TfmViewUsersForCommsConsole>([](TfmViewUsersForCommsConsole& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("View Users For Comms Console"));
            EXPECT_FALSE(d.SelectAll());
            d.SetShowOwnerCustomersOnly(false);
            d.cboSearchText->setEditText(QStringLiteral("%"));
            d.actRefresh->Execute();
            ASSERT_TRUE(d.DataSource()->Locate(QStringLiteral("ContactID"), Sam));
            EXPECT_TRUE(d.actSelect->isEnabled());
            d.actSelect->Execute();
        });
        pick->click();
    }
    EXPECT_EQ(F->OwnerID(), Sam);
    EXPECT_EQ(F->Criterion(QStringLiteral("Owner")).Field->text(), QStringLiteral("Servicer, Sam"));
    EXPECT_EQ(F->AndFilter().Owner, Sam);
    EXPECT_FALSE(F->Filtered()) << "a pick runs the criteria step";
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmViewUsersForCommsConsole>([](TfmViewUsersForCommsConsole& d) {
            d.SetShowOwnerCustomersOnly(false);
            d.cboSearchText->setEditText(QStringLiteral("no such person"));
            d.actRefresh->Execute();
            // Select needs either a row or the box for all owners. The search finds nobody, so
            // only ticking the box enables it.
            EXPECT_FALSE(d.actSelect->isEnabled()) << "no row, box not ticked";
            d.SetSelectAll(true);
            EXPECT_TRUE(d.actSelect->isEnabled());
            d.actSelect->Execute();
        });
        F->secaSelectOwner->Execute();
    }
    EXPECT_EQ(F->OwnerID(), -1);
    EXPECT_EQ(F->Criterion(QStringLiteral("Owner")).Field->text(), QStringLiteral("<all>"));
    F->findChild<QToolButton*>(QStringLiteral("btnClearOwner"))->click();
    // Clearing leaves the field empty, whereas picking all owners writes "<all>"; the owner ID is
    // -1 in both cases.
    EXPECT_EQ(F->Criterion(QStringLiteral("Owner")).Field->text(), QString());
    {
        uitest::ModalResponder modal;
        modal.RejectDialog(QStringLiteral("View Users For Comms Console"));
        F->secaSelectOwner->Execute();
    }
    EXPECT_EQ(F->OwnerID(), -1) << "a cancelled pick changes nothing";
}

TEST_F(CommsConsoleTest, TheMasterTariffTypePickerNarrowsToCustomersWithThatTariffTypeOnAContract)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.TariffType (tariffTypeID, description, IsActive) values (12, 'Business Plus', 1)"));
    // Contract 700 ties tariff type 12 to Beta. Alpha has no contract with that type, so the load
    // below finds one customer.
    Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate) values (700, 42, 3, '2020-01-01')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.ContractOutTariffType (contractID, tariffTypeID) values (700, 12)"));
    F->Criterion(QStringLiteral("Owner")).FieldID = -1;
    F->SetServiceState(2);
    auto* pick = F->findChild<QToolButton*>(QStringLiteral("btnPickMasterTariffType"));
    ASSERT_NE(pick, nullptr);
    EXPECT_TRUE(pick->isEnabled());
    {
        uitest::ModalResponder modal;
        modal.ExpectDialog<TfmViewTariffTypes>([](TfmViewTariffTypes& p) {
            p.SetActiveOnly(false);
            p.cboSearchText->setEditText(QStringLiteral("%"));
            p.actRefresh->Execute();
            ASSERT_TRUE(p.DataSource()->Locate(QStringLiteral("TariffTypeID"), 12));
            p.actSelect->Execute();
        });
        pick->click();
    }
    EXPECT_EQ(F->Criterion(QStringLiteral("MasterTariffType")).Field->text(), QStringLiteral("Business Plus"));
    // The field shows the description, while the filter works with the ID of the picked row.
    EXPECT_EQ(F->AndFilter().MasterTariffType, 12);
    F->btnFilter->setChecked(true);
    ASSERT_EQ(F->CustList().Count(), 1);
    EXPECT_EQ(F->CustList().GetCustomer(0)->AcctName, QStringLiteral("Beta Foods"));
    F->findChild<QToolButton*>(QStringLiteral("btnClearMasterTariffType"))->click();
    // Clearing must reset both the ID and the text, or the filter would go on narrowing behind an
    // empty field.
    EXPECT_EQ(F->AndFilter().MasterTariffType, -1);
    EXPECT_EQ(F->Criterion(QStringLiteral("MasterTariffType")).Field->text(), QString());
}

TEST_F(CommsConsoleTest, TheCategoryListHoldsAllThenTheProfileBusinessGrades)
{
    // Inserted with Gold first, so the expected entries show that the list is sorted and does not
    // follow the order of insertion.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustProfileBusiness (ID, Description) values (2, 'Gold'), (1, 'Bronze')"));
    Db().ExecSQL(QStringLiteral("update dbo.Customer set ProfileBusinessID = 2 where CustID = 42"));
    // The entries are read when the window is created, so the one from SetUp, made before these
    // rows, has to be replaced.
    F.reset(TfmBasic::Create<TfmCommsConsole>());
    QComboBox* category = F->Criterion(QStringLiteral("Category")).Combo;
    QStringList entries;
    for (int i = 0; i < category->count(); ++i)
        entries << QStringLiteral("%1=%2").arg(category->itemData(i).toInt()).arg(category->itemText(i));
    EXPECT_EQ(entries, (QStringList{QStringLiteral("-1=<all>"), QStringLiteral("1=Bronze"), QStringLiteral("2=Gold")}));
    // Index 2 is Gold, whose ID is also 2; the filter takes the ID stored with the entry, as -1
    // for "<all>" at index 0 shows.
    category->setCurrentIndex(2);
    EXPECT_EQ(F->AndFilter().Category, 2);
    LoadBoth();
    ASSERT_EQ(F->CustList().Count(), 1);
    EXPECT_EQ(F->CustList().GetCustomer(0)->AcctName, QStringLiteral("Beta Foods"));
}

TEST_F(CommsConsoleTest, VerificationPrintWritesEveryRowQuotedWithHeadersThroughTheWriteToFileDialog)
{
    // Print opens this dialog, so its form has to be registered before the button is clicked.
    RegisterWriteToFileForm();
    TOrvoCommsConsoleCustList list;
    FillList(list);
    TfmCommsConsoleVerification d(TOrvoCommsConsoleAction::Email, list);
    d.rbInvalid->click();   // a view filter; Print still writes every row
    const QString file = Root.filePath(QStringLiteral("verify.txt"));
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmWriteToFile>([&](TfmWriteToFile& w) {
        // The dialog proposes a file in the user's temporary folder. The test checks that name,
        // then replaces it with one in its own folder, which goes with the fixture.
        EXPECT_EQ(w.GetFileName(), TOrvoPaths::UserTempFolder() + QStringLiteral("/Results.txt"));
        w.SetFileName(file);
        w.actWrite->trigger();
        w.actClose->trigger();
    });
    d.btnPrint->click();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QFile golden(QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/golden/verification_email.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    // Compared byte by byte, so quoting, headers, line ends and the order of the rows all count.
    EXPECT_EQ(f.readAll(), golden.readAll());
}

// Does not build on ConsoleTest, so the registrations its setup would have made are repeated in
// the test below.
class CommsConsoleMenuTest : public orvotest::MenuRowTest {};

TEST_F(CommsConsoleMenuTest, MenuRow179OpensTheConsole)
{
    TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
    RegisterShellUserDomainClasses();
    RegisterPartiesDomainClasses();
    RegisterCatalogueDomainClasses();
    RegisterCustomersDomainClasses();
    // Registered before the menu row is tried, so that the class name in the row can lead to a
    // window.
    RegisterCommsConsoleForms();
    // Ties the action name and menu row 179 to the window class and title that opening the row
    // must produce.
    ExpectRowsOpenTheirWindows({{"actCommsConsole", 179, "TfmCommsConsole", "Comms Console Mk. I"}});
}

} // namespace

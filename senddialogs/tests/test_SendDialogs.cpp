// The send dialogs on real widgets: the e-mail page's validation, the
// recipient picker's move rules, the fax page's recipients, the frame's Send
// and Cancel.
#include "senddialogs/fm_BasicSend.h"
#include "senddialogs/fm_Email.h"
#include "senddialogs/fm_EmailRecipient.h"
#include "senddialogs/fm_Fax.h"
#include "senddialogs/un_SendDialogsInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/session/un_Default.h"
#include "core/system/un_EmailUtils.h"
#include "customers/personform/fm_CustContact.h"
#include "customers/un_CustomersInit.h"
#include "parties/un_PartiesInit.h"
#include "shell/base/un_SecureAction.h"
#include "shell/devbench/un_TestBenchClasses.h"
#include "shell/users/un_ShellUsersInit.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QCheckBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// Reads column 0 of the top-level rows in display order, so comparing the result with a list
// checks the order of the rows as well as their content.
QStringList Names(QTreeWidget* List)
{
    QStringList out;
    for (int i = 0; i < List->topLevelItemCount(); ++i) out << List->topLevelItem(i)->text(0);
    return out;
}

// An exact, case-sensitive match on column 0; the first match wins and nullptr means no such row.
// Callers that use the result directly must name a row that is in that list at that moment: a row
// moved from the source to another list is no longer found in the source.
QTreeWidgetItem* RowNamed(QTreeWidget* List, const QString& Name)
{
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        if (List->topLevelItem(i)->text(0) == Name) return List->topLevelItem(i);
    return nullptr;
}

// Turns an expected exception into its text. An empty string means Action threw nothing, so
// comparing with QString() asserts success. Something thrown that is not a std::exception is not
// caught here and reaches the test framework.
QString Message(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const std::exception& e) {
        return EOrvoException::ExceptionMessage(e);
    }
    return {};
}

// Seeds one customer, Acme, with four contacts, and Ann, the current user, who is not tied to the
// customer. Eve's address has no @ sign and is the one the picker tests count on being refused, so
// changing it breaks them.
class SendDialogTest : public OrvoDbTest {
protected:
    // Google Test runs this once per suite, before its first test. PickerTest inherits it and is a
    // suite of its own, so the registrations run again in the same process when both suites run.
    static void SetUpTestSuite()
    {
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterTasksCommsDomainClasses();
        RegisterCustomersDomainClasses();
    }
    void SetUp() override
    {
        // The base fixture comes first because the steps below already use People() and Db().
        OrvoDbTest::SetUp();
        // The registry is an instance shared by the whole process, so it is dropped here and again
        // in TearDown to keep one test's state from reaching the next.
        TOrvoRegistry::FreeInstance();
        ResetOrvoEmailPattern();
        Ann = People().AddPerson({.LastName = QStringLiteral("Owner"), .FirstName = QStringLiteral("Ann"),
                                  .Login = QStringLiteral("ann")});
        SetEmail(Ann, QStringLiteral("ann@example.com"));
        // Acme must be filled before the first Contact call, which reads the member to tie the
        // person to the customer.
        Acme = People().AddCustomer({.AcctName = QStringLiteral("Acme Trading"), .AcctNo = QStringLiteral("AC1")});
        Bob = Contact(QStringLiteral("Brown"), QStringLiteral("Bob"), QStringLiteral("bob@acme.test"));
        Carol = Contact(QStringLiteral("Cole"), QStringLiteral("Carol"), QStringLiteral("carol@acme.test"));
        Dan = Contact(QStringLiteral("Dunn"), QStringLiteral("Dan"), QStringLiteral("dan@acme.test"));
        Eve = Contact(QStringLiteral("East"), QStringLiteral("Eve"), QStringLiteral("eve-at-acme"));
        // Loaded only after Ann's address has been written, because the e-mail page is expected to
        // offer that address in its lists.
        OrvoGlobals().DBOrvo().getCurrentUser()->Load(Ann);
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the globals and the registry go while the base
        // fixture is still up.
        OrvoGlobals().FreeMembers();
        TOrvoRegistry::FreeInstance();
        OrvoDbTest::TearDown();
    }
    // The address is written in a second step by SetEmail. The returned ID is what the tests use
    // later to change the stored person behind an open form.
    int Contact(const QString& Last, const QString& First, const QString& Email)
    {
        const int id = People().AddPerson({.LastName = Last, .FirstName = First, .CustID = Acme});
        SetEmail(id, Email);
        return id;
    }
    void SetEmail(int ID, const QString& Email)
    {
        // Writes straight to the table, so no form or domain object checks the address; this is
        // how an invalid one like Eve's gets stored. The row is made active in the same statement.
        Db().ExecSQL(QStringLiteral("update dbo.CustContact set EMailAddr = :e, Active = 1 where contactID = :c"), {Email, ID});
    }
    // The type is set before the customer, so the page already exists when CustID changes and has
    // to pick the customer up afterwards. The default of -1 stands for no customer. The caller
    // owns the form.
    std::unique_ptr<TfmBasicSend> NewSend(TFormType Type, int CustID = -1)
    {
        std::unique_ptr<TfmBasicSend> f(TfmBasic::Create<TfmBasicSend>());
        f->SetFormType(Type);
        f->CustID = CustID;
        return f;
    }
    int Ann = 0, Acme = 0, Bob = 0, Carol = 0, Dan = 0, Eve = 0;
};

// ---- the bench

TEST_F(SendDialogTest, TheBenchMakesShowsAndFreesEachSendDialogOfItsUnit)
{
    RegisterSendDialogsBenchClasses();
    const std::map<QString, QString> expected = {{QStringLiteral("TfmBasicSend"), QStringLiteral("fm_BasicSend")},
                                                 {QStringLiteral("TfmEmail"), QStringLiteral("fm_Email")},
                                                 {QStringLiteral("TfmEmailRecipient"), QStringLiteral("fm_EmailRecipient")},
                                                 {QStringLiteral("TfmFax"), QStringLiteral("fm_Fax")}};
    // Filled only from classes that are really registered, so a missing class or a wrong unit name
    // shows up in the map comparison at the end, not inside the loop.
    std::map<QString, QString> found;
    for (const TTestBenchClass& c : TTestBenchClasses::ClassesOf(TTestBenchClassKind::Form)) {
        if (!expected.count(c.ClassName))
            continue;
        found[c.ClassName] = c.UnitName;
        // A QPointer turns null when its object is destroyed. It is declared outside the inner
        // block so that it outlives the unique_ptr and can show that the widget is gone.
        QPointer<QWidget> made;
        {
            std::unique_ptr<QWidget> w(c.CreateWidget());
            ASSERT_NE(w, nullptr) << c.ClassName.toStdString();
            // Qt reports the nearest class that has the Q_OBJECT macro, so a dialog without it
            // would give its base class's name and fail here.
            EXPECT_EQ(QString::fromLatin1(w->metaObject()->className()), c.ClassName);
            w->show();
            made = w.get();
        }
        EXPECT_TRUE(made.isNull()) << c.ClassName.toStdString();
    }
    EXPECT_EQ(found, expected);
}

// ---- the frame

TEST_F(SendDialogTest, TheFrameHostsThePageOfItsTypeWithItsCaptionAndActions)
{
    auto f = NewSend(TFormType::ftEMail);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Email"));
    EXPECT_NE(f->EmailForm(), nullptr);
    EXPECT_EQ(f->EmailForm()->windowTitle(), QStringLiteral("E-mail"));
    EXPECT_EQ(f->secActSend->text(), QStringLiteral("&Send"));
    EXPECT_EQ(f->secActSend->toolTip(), QStringLiteral("Send e-mail / fax"));
    EXPECT_EQ(f->actCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(f->actCancel->toolTip(), QStringLiteral("Close form"));
    EXPECT_EQ(f->CustID, -1);

    // Changing the type on a live frame swaps the page: the getter of the old kind returns nullptr
    // from then on, so a page pointer kept from before the call must not be used.
    f->SetFormType(TFormType::ftFax);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Fax"));
    EXPECT_EQ(f->EmailForm(), nullptr);
    ASSERT_NE(f->FaxForm(), nullptr);
    EXPECT_EQ(f->FaxForm()->windowTitle(), QStringLiteral("Fax"));
    // The search covers all descendants, and no event loop has run since the switch, so a page
    // merely queued for deletion would still be counted and give 2.
    EXPECT_EQ(f->findChildren<TfmBasicCustDetail*>().size(), 1) << "the old page is freed";

    // The value 7 is cast in to reach the branch for unknown types, which must throw and not leave
    // the frame without a word.
    EXPECT_EQ(Message([&] { f->SetFormType(static_cast<TFormType>(7)); }), QStringLiteral("Unknown fm_BasicSend.TFormType"));
}

TEST_F(SendDialogTest, TheInternalUseBannerShowsOnlyWhenAsked)
{
    auto f = NewSend(TFormType::ftEMail);
    // A child widget counts as visible only while its parents are shown, so without this the
    // banner would read as hidden in both states.
    f->show();
    EXPECT_FALSE(f->lblInternalUse->isVisible());
    f->SetForInternalUse(true);
    EXPECT_TRUE(f->lblInternalUse->isVisible());
    EXPECT_EQ(f->lblInternalUse->text(), QStringLiteral("All reports are for internal use, i.e. not to be send to customers."));
    EXPECT_TRUE(f->lblInternalUse->font().bold());
    f->hide();
}

TEST_F(SendDialogTest, SendShowsTheValidationErrorAndStaysOpenThenClosesWithOkAfterOnSend)
{
    QStringList shown;
    // Errors raised while an action runs go to this handler. Replacing it collects their texts in
    // shown, where the test can compare them.
    orvotest::ScopedHook errors(TfmBasic::HandleException,
                                [&shown](const std::exception& e) { shown << EOrvoException::ExceptionMessage(e); });
    auto f = NewSend(TFormType::ftEMail);
    int sends = 0;
    f->OnSend = [&](TfmBasicSend&) { ++sends; };
    uitest::ModalResponder modal;
    // Must be queued before ShowModal, which blocks until the dialog closes; the callback runs in
    // between. The first Send finds an empty To field and is refused, so sends stays 0. After the
    // fields are filled, the second Send passes, calls OnSend and closes the dialog.
    modal.ExpectDialog<TfmBasicSend>([&](TfmBasicSend& d) {
        d.secActSend->trigger();
        EXPECT_TRUE(d.isVisible()) << "a refused send leaves the dialog open";
        EXPECT_EQ(sends, 0);
        d.EmailForm()->SetToAddress(QStringLiteral("bob@acme.test;carol@acme.test"));
        d.EmailForm()->SetSubject(QStringLiteral("Your statement"));
        d.EmailForm()->SetBodyText({QStringLiteral("Dear Bob"), QStringLiteral("Attached.")});
        d.secActSend->trigger();
    });
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrOk);
    // Exactly one text is expected: the first attempt was refused and the second raised nothing.
    EXPECT_EQ(shown, QStringList{QString::fromLatin1(TfmEmail::NoToText)});
    EXPECT_EQ(sends, 1);
    // The form is owned by the test and outlives its modal run, so the caller can still read what
    // was entered after it closes.
    EXPECT_EQ(f->EmailForm()->GetToAddress(), QStringLiteral("bob@acme.test;carol@acme.test"));
    EXPECT_EQ(f->EmailForm()->GetSubject(), QStringLiteral("Your statement"));
    EXPECT_EQ(f->EmailForm()->GetBodyText(), (QStringList{QStringLiteral("Dear Bob"), QStringLiteral("Attached.")}));
}

TEST_F(SendDialogTest, CancelAndEscapeCloseWithCancel)
{
    auto f = NewSend(TFormType::ftEMail);
    int sends = 0;
    f->OnSend = [&](TfmBasicSend&) { ++sends; };
    uitest::ModalResponder modal;
    // The two callbacks are used in the order they are queued, one for each ShowModal below: the
    // first closes through the action, the second through the Escape key. The same form has to
    // survive being shown twice.
    modal.ExpectDialog<TfmBasicSend>([](TfmBasicSend& d) { d.actCancel->trigger(); });
    modal.ExpectDialog<TfmBasicSend>([](TfmBasicSend& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrCancel);
    EXPECT_EQ(f->ShowModal(), ui::ModalResult::mrCancel);
    EXPECT_EQ(sends, 0);
}

// ---- the e-mail page

TEST_F(SendDialogTest, TheEmailPageValidatesToCcAndBccInOrderAndFocusesTheField)
{
    struct Case {
        const char* To;
        const char* Cc;
        const char* Bcc;
        const char* Error;   // nullptr: passes
    };
    const Case cases[] = {
        {"", "", "", TfmEmail::NoToText},
        {"   ", "bad", "", TfmEmail::NoToText},
        {"bob@acme.test;carol", "", "", TfmEmail::BadToText},
        {"bob@acme.test", "nope", "bad", TfmEmail::BadCcText},
        {"bob@acme.test", "carol@acme.test", "bad", TfmEmail::BadBccText},
        {"bob@acme.test", "", "", nullptr},
        {"bob@acme.test;carol@acme.test", "dan@acme.test", "ann@example.com", nullptr},
    };
    auto f = NewSend(TFormType::ftEMail);
    TfmEmail& page = *f->EmailForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.To);
        page.SetToAddress(QString::fromUtf8(c.To));
        page.SetCcAddress(QString::fromUtf8(c.Cc));
        page.SetBccAddress(QString::fromUtf8(c.Bcc));
        // Takes the focus away from the fields, so that focus left over from the previous case
        // cannot satisfy the check below.
        f->setFocus();
        const QString error = Message([&] { page.Validate(); });
        EXPECT_EQ(error, c.Error ? QString::fromLatin1(c.Error) : QString());
        if (!c.Error) continue;
        // Both To errors, missing and invalid, fall through to the last branch and expect the To
        // box.
        QComboBox* expected = error == QString::fromLatin1(TfmEmail::BadCcText)    ? page.cbCc
                              : error == QString::fromLatin1(TfmEmail::BadBccText) ? page.cbBcc
                                                                                    : page.cbTo;
        QWidget* focused = f->focusWidget();
        // In an editable combo box the focus may sit on the box or on its inner line edit, so
        // either one is accepted.
        EXPECT_TRUE(focused == expected || focused == expected->lineEdit()) << "the offending field is focused";
    }
}

TEST_F(SendDialogTest, TheEmailPageOffersTheUsersOwnAddressOnceInEachList)
{
    auto f = NewSend(TFormType::ftEMail);
    TfmEmail& page = *f->EmailForm();
    for (QComboBox* box : {page.cbTo, page.cbCc, page.cbBcc}) {
        EXPECT_EQ(box->count(), 1);
        EXPECT_EQ(box->itemText(0), QStringLiteral("ann@example.com"));
        // Qt makes the first item added to an empty combo box current, so the page has to clear
        // the text again; otherwise every new mail would start out addressed to its sender.
        EXPECT_TRUE(box->currentText().isEmpty());
    }
}

TEST_F(SendDialogTest, TheRecipientButtonsFillTheAddressesFromOnePickerKeptForTheCustomer)
{
    auto f = NewSend(TFormType::ftEMail, Acme);
    f->show();
    TfmEmail& page = *f->EmailForm();
    EXPECT_EQ(page.GetCustomerID(), Acme);
    // An old address that the picker's result must remove: nothing is moved to Cc in the picker,
    // so the field has to end up empty.
    page.SetCcAddress(QStringLiteral("old@acme.test"));
    uitest::ModalResponder modal;
    // Bob goes to To and Dan to Bcc before Go. The dialog was opened from the Cc button, yet all
    // three fields are filled from it.
    modal.ExpectDialog<TfmEmailRecipient>([&](TfmEmailRecipient& p) {
        EXPECT_EQ(p.GetCustID(), Acme);
        RowNamed(p.lvSource, QStringLiteral("Brown, Bob"))->setSelected(true);
        p.btnToAdd->click();
        RowNamed(p.lvSource, QStringLiteral("Dunn, Dan"))->setSelected(true);
        p.btnBccAdd->click();
        p.btnGo->click();
    });
    modal.ExpectDialog<TfmEmailRecipient>([&](TfmEmailRecipient& p) {
        // Bob is still in the To list from the first run, so the picker was kept with its rows and
        // not built anew.
        EXPECT_EQ(Names(p.lvTo), QStringList{QStringLiteral("Brown, Bob")}) << "the same picker again";
        p.btnCancel->click();
    });
    page.btnCc->click();
    EXPECT_EQ(page.GetToAddress(), QStringLiteral("bob@acme.test"));
    EXPECT_TRUE(page.GetCcAddress().isEmpty()) << "emptied, then set from the picker";
    EXPECT_EQ(page.GetBccAddress(), QStringLiteral("dan@acme.test"));
    TfmEmailRecipient* first = page.Picker();
    page.btnTo->click();
    EXPECT_EQ(page.Picker(), first);
    EXPECT_EQ(page.GetToAddress(), QStringLiteral("bob@acme.test")) << "Cancel changes nothing";
    f->hide();
}

// ---- the recipient picker

class PickerTest : public SendDialogTest {
protected:
    // The contacts have to be in the database before the picker is created for Acme. It is shown
    // without a modal loop, so the tests can click its buttons directly.
    void SetUp() override
    {
        SendDialogTest::SetUp();
        Picker.reset(TfmEmailRecipient::CreateFor(Acme));
        Picker->show();
    }
    void TearDown() override
    {
        // The picker is destroyed before the base teardown frees the globals and the database it
        // was filled from.
        Picker.reset();
        SendDialogTest::TearDown();
    }
    // Replaces the list's selection with the named rows, which must all be in List. An empty Rows
    // just clears it.
    void Select(QTreeWidget* List, std::initializer_list<const char*> Rows)
    {
        List->clearSelection();
        for (const char* name : Rows) RowNamed(List, QString::fromUtf8(name))->setSelected(true);
    }
    std::unique_ptr<TfmEmailRecipient> Picker;
};

TEST_F(PickerTest, TheSourceHoldsTheCustomersContactsWithBadAddressesInRed)
{
    EXPECT_EQ(Picker->windowTitle(), QStringLiteral("Email Recipients"));
    EXPECT_EQ(Names(Picker->lvSource),
              (QStringList{QStringLiteral("Brown, Bob"), QStringLiteral("Cole, Carol"), QStringLiteral("Dunn, Dan"),
                           QStringLiteral("East, Eve")}));
    for (const char* name : {"Brown, Bob", "Cole, Carol", "Dunn, Dan"})
        EXPECT_EQ(RowNamed(Picker->lvSource, QString::fromUtf8(name))->foreground(0).color(), QColor(Qt::black)) << name;
    // Eve's row is checked in the address column, the valid rows above in the name column.
    EXPECT_EQ(RowNamed(Picker->lvSource, QStringLiteral("East, Eve"))->foreground(1).color(), QColor(Qt::red));
    EXPECT_EQ(Picker->lvTo->headerItem()->text(1), QStringLiteral("Email Address"));
}

TEST_F(PickerTest, ButtonsFollowTheSelectionAndTheRowsOfEachList)
{
    struct State {
        bool Add, AddAll, ToRemove, ToRemoveAll, CcRemove, CcRemoveAll;
    };
    // Reads the buttons at the moment of the call. The result is a copy, so it has to be taken
    // again after each click.
    auto state = [&] {
        return State{Picker->btnToAdd->isEnabled(),     Picker->btnCcAddAll->isEnabled(),
                     Picker->btnToRemove->isEnabled(),  Picker->btnToRemoveAll->isEnabled(),
                     Picker->btnCcRemove->isEnabled(),  Picker->btnCcRemoveAll->isEnabled()};
    };
    State s = state();
    EXPECT_FALSE(s.Add);
    EXPECT_TRUE(s.AddAll);
    EXPECT_FALSE(s.ToRemove || s.ToRemoveAll || s.CcRemove || s.CcRemoveAll);

    Select(Picker->lvSource, {"Brown, Bob"});
    EXPECT_TRUE(Picker->btnToAdd->isEnabled() && Picker->btnCcAdd->isEnabled() && Picker->btnBccAdd->isEnabled());
    Picker->btnToAdd->click();
    s = state();
    // Moving Bob leaves the source without a selection, which disables Add. The To list now has
    // one row, enough for Remove All, but Remove needs that row to be selected.
    EXPECT_FALSE(s.Add) << "the moved rows leave no selection";
    EXPECT_TRUE(s.ToRemoveAll);
    EXPECT_FALSE(s.ToRemove);
    Select(Picker->lvTo, {"Brown, Bob"});
    EXPECT_TRUE(Picker->btnToRemove->isEnabled());
    EXPECT_FALSE(Picker->btnCcRemoveAll->isEnabled());
}

TEST_F(PickerTest, MovingSelectedRowsAndAllRowsBackToTheSource)
{
    // Three of the four contacts are moved, so Eve alone stays in the source and the Cc address
    // has three parts when split at the semicolons.
    Select(Picker->lvSource, {"Brown, Bob", "Cole, Carol", "Dunn, Dan"});
    Picker->btnCcAdd->click();
    EXPECT_EQ(Names(Picker->lvSource), QStringList{QStringLiteral("East, Eve")});
    EXPECT_EQ(Names(Picker->lvCc).size(), 3);
    EXPECT_EQ(QStringList(Picker->CcAddress().split(u';')).size(), 3);
    // Looked up one by one, so the order of the addresses within Cc is left open.
    for (const char* a : {"bob@acme.test", "carol@acme.test", "dan@acme.test"})
        EXPECT_TRUE(Picker->CcAddress().split(u';').contains(QString::fromUtf8(a))) << a;
    EXPECT_TRUE(Picker->ToAddress().isEmpty());

    Picker->btnCcRemoveAll->click();
    EXPECT_EQ(Picker->lvCc->topLevelItemCount(), 0);
    EXPECT_TRUE(Picker->CcAddress().isEmpty());
    // The three returned rows join the one that stayed, which makes four again: moving back
    // neither loses nor doubles a contact.
    EXPECT_EQ(Picker->lvSource->topLevelItemCount(), 4);
    EXPECT_FALSE(Picker->btnCcRemove->isEnabled());
    EXPECT_FALSE(Picker->btnCcRemoveAll->isEnabled());

    Select(Picker->lvSource, {"Cole, Carol"});
    Picker->btnBccAdd->click();
    Select(Picker->lvBcc, {"Cole, Carol"});
    Picker->btnBccRemove->click();
    EXPECT_TRUE(Picker->BccAddress().isEmpty());
    EXPECT_EQ(Picker->lvSource->topLevelItemCount(), 4);
}

TEST_F(PickerTest, ASelectionWithABadAddressMovesNothingAndIsCleared)
{
    uitest::ModalResponder modal;
    // Compared as a whole, including the space and the line break in the middle, so a change to
    // the message must be made here too.
    const QString text = QStringLiteral("Your selection contains one or more contacts with an invalid \r\nemail address.");
    modal.ExpectMessage(text, ui::ModalResult::mrOk);
    modal.ExpectMessage(text, ui::ModalResult::mrOk);
    // Bob's address is valid and Eve's is not. One bad row blocks the whole move, so To stays at 0
    // rows and the source at 4.
    Select(Picker->lvSource, {"Brown, Bob", "East, Eve"});
    Picker->btnToAdd->click();
    EXPECT_EQ(Picker->lvTo->topLevelItemCount(), 0);
    EXPECT_EQ(Picker->lvSource->topLevelItemCount(), 4);
    EXPECT_TRUE(Picker->lvSource->selectedItems().isEmpty());
    // Nothing is selected by now, but this button takes the entire source, Eve included, and so
    // meets the same refusal and the second message.
    Picker->btnBccAddAll->click();
    EXPECT_EQ(Picker->lvBcc->topLevelItemCount(), 0);
    EXPECT_TRUE(Picker->lvSource->selectedItems().isEmpty());
    // An assertion that stops the test, because the next line reads the first entry.
    ASSERT_EQ(modal.Asked().size(), 2u);
    EXPECT_EQ(modal.Asked()[0].Type, ui::MsgDlgType::mtError);
}

TEST_F(PickerTest, CtrlASelectsAllAndAHeaderClickSortsWithoutRegardToCase)
{
    Picker->lvSource->setFocus();
    QTest::keyClick(Picker->lvSource, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(Picker->lvSource->selectedItems().size(), 4);

    // The capital Z is what tests the sort. Compared by character code, "Zed" would come before
    // "carol"; without regard to case it comes last, which puts Bob's row at the end.
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set EMailAddr = 'Zed@acme.test' where contactID = :c"), {Bob});
    // Setting the customer, even the same one, fills the source from the database again and so
    // brings in the changed address.
    Picker->SetCustID(Acme);
    Picker->SortList(Picker->lvSource, 1);
    EXPECT_EQ(Names(Picker->lvSource), (QStringList{QStringLiteral("Cole, Carol"), QStringLiteral("Dunn, Dan"),
                                                    QStringLiteral("East, Eve"), QStringLiteral("Brown, Bob")}));
    // The header's signal is emitted directly, which spares the test from working out where to
    // click.
    emit Picker->lvSource->header()->sectionClicked(0);
    EXPECT_EQ(Names(Picker->lvSource).first(), QStringLiteral("Brown, Bob"));
}

TEST_F(PickerTest, FindLooksThroughTheFourListsInOrder)
{
    // Dan is moved first, so the search has to get past the source, To and Cc lists to find him.
    // The capitals typed below also show that case is ignored.
    Select(Picker->lvSource, {"Dunn, Dan"});
    Picker->btnBccAdd->click();
    Picker->edtFind->setText(QStringLiteral("DAN"));
    Picker->btnFind->click();
    EXPECT_EQ(Picker->lvBcc->currentItem(), RowNamed(Picker->lvBcc, QStringLiteral("Dunn, Dan")));
    EXPECT_TRUE(Picker->lvBcc->currentItem()->isSelected());

    Picker->edtFind->setText(QStringLiteral("o"));   // Brown and Cole in the source come before Bcc
    Picker->btnFind->click();
    EXPECT_EQ(Picker->lvSource->currentItem(), RowNamed(Picker->lvSource, QStringLiteral("Brown, Bob")));

    uitest::ModalResponder modal;
    // Queued only now, because the two searches before it find a row and must show no message.
    modal.ExpectMessage(QStringLiteral("Your search string was not found."), ui::ModalResult::mrOk);
    Picker->edtFind->setText(QStringLiteral("nobody"));
    Picker->btnFind->click();
}

TEST_F(PickerTest, EditingAContactFromTheSourceTakesItsNameAndAddressAfterOk)
{
    // Changes the person behind the open picker, whose row still shows the old name and address.
    // If the row changes later, its text must have been read from the database again.
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set FirstName = 'Robert', EMailAddr = 'robert@acme.test' "
                                "where contactID = :c"),
                 {Bob});
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmCustContact>([&](TfmCustContact& f) {
        EXPECT_EQ(f.GetID(), Bob);
        uitest::Press(f, "Cancel");
    });
    // Accepted bare: this suite holds no right to save a person (Save stays
    // disabled); what is under test is the row taking the stored person after OK.
    modal.ExpectDialog<TfmCustContact>([](TfmCustContact& f) { f.accept(); });
    QTreeWidgetItem* row = RowNamed(Picker->lvSource, QStringLiteral("Brown, Bob"));
    Picker->EditContact(row);
    EXPECT_EQ(row->text(0), QStringLiteral("Brown, Bob")) << "Cancel keeps the row";
    Picker->EditContact(row);
    EXPECT_EQ(row->text(0), QStringLiteral("Robert, Brown"));
    EXPECT_EQ(row->text(1), QStringLiteral("robert@acme.test"));
    // The row has to be looked up by its new text from here on. Moving it then shows that the
    // address list uses the refreshed address, not the one first loaded.
    Select(Picker->lvSource, {"Robert, Brown"});
    Picker->btnToAdd->click();
    EXPECT_EQ(Picker->ToAddress(), QStringLiteral("robert@acme.test"));
}

// ---- the fax page

TEST_F(SendDialogTest, AFaxForACustomerStartsWithItsMainContactAndNoFaxing)
{
    // Carol is not the first contact in the list, so finding her in the recipient proves that the
    // main contact flag decides and not the order.
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set MainContact = 1 where contactID = :c"), {Carol});
    auto f = NewSend(TFormType::ftFax, Acme);
    f->show();
    TfmFax& page = *f->FaxForm();
    EXPECT_EQ(Names(page.lvRecipients), QStringList{QStringLiteral("Recipient 1")});
    ASSERT_EQ(page.RecipientList().Count(), 1);
    // A reference into the page's own list, so read it before recipients are added or removed.
    const TOrvoFaxRecipient& r = page.RecipientList().Items(0);
    EXPECT_EQ(r.FaxNo, QStringLiteral("No Faxing"));
    EXPECT_EQ(r.FirstName, QStringLiteral("Carol"));
    EXPECT_EQ(r.LastName, QStringLiteral("Cole"));
    EXPECT_EQ(r.Company, QStringLiteral("Acme Trading"));
    EXPECT_TRUE(page.GetHighRes());
    f->hide();
}

TEST_F(SendDialogTest, AFaxWithoutACustomerStartsWithAnEmptyRecipient)
{
    auto f = NewSend(TFormType::ftFax);
    f->show();
    TfmFax& page = *f->FaxForm();
    ASSERT_EQ(page.RecipientList().Count(), 1);
    const TOrvoFaxRecipient& r = page.RecipientList().Items(0);
    EXPECT_EQ(r.FaxNo, QStringLiteral("No Faxing"));
    // With no customer there is nobody to take details from, but one recipient is still made, with
    // the same fax text as for a customer.
    EXPECT_TRUE(r.Company.isEmpty() && r.FirstName.isEmpty() && r.LastName.isEmpty());
    f->hide();
}

TEST_F(SendDialogTest, TheFaxNumberFieldsTakeOnlyNumberCharacters)
{
    auto f = NewSend(TFormType::ftFax);
    f->show();
    TfmFax& page = *f->FaxForm();
    for (QLineEdit* edit : {page.edtFaxNo, page.edtPhoneNo}) {
        // The fax box starts with its "No Faxing" text, so it is emptied to compare only what is
        // typed.
        edit->clear();
        edit->setFocus();
        // Sent as real key presses, because setting the text from code would bypass the filtering
        // under test.
        QTest::keyClicks(edit, QStringLiteral("+27 (11) 555-1234"));
        EXPECT_EQ(edit->text(), QStringLiteral("+27 (11) 555-1234"));
        QTest::keyClicks(edit, QStringLiteral("x#a"));
        EXPECT_EQ(edit->text(), QStringLiteral("+27 (11) 555-1234"));
        // Editing keys must still get through, or a mistyped number could not be corrected.
        QTest::keyClick(edit, Qt::Key_Backspace);
        EXPECT_EQ(edit->text(), QStringLiteral("+27 (11) 555-123"));
    }
    QTest::keyClicks(page.edtFirstName, QStringLiteral("Ann 2"));
    EXPECT_EQ(page.edtFirstName->text(), QStringLiteral("Ann 2")) << "other fields take anything";
    f->hide();
}

TEST_F(SendDialogTest, ANumberTypedIntoTheFaxBoxTakesThePlaceOfNoFaxing)
{
    auto f = NewSend(TFormType::ftFax, Acme);
    f->show();
    TfmFax& page = *f->FaxForm();
    ASSERT_EQ(page.edtFaxNo->text(), QStringLiteral("No Faxing"));
    // Clicked at its end, as a user puts the cursor there, the box still starts over.
    QTest::mouseClick(page.edtFaxNo, Qt::LeftButton, {}, QPoint(page.edtFaxNo->width() - 4, page.edtFaxNo->height() / 2));
    // A shortcut also arrives as a key press and must not count as the start of a number, or
    // copying would wipe the text.
    QTest::keyClick(page.edtFaxNo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(page.edtFaxNo->text(), QStringLiteral("No Faxing")) << "copying changes nothing";
    // The first character replaces the whole text and the rest are appended. Without that, the box
    // would keep "No Faxing" in front of the number.
    QTest::keyClicks(page.edtFaxNo, QStringLiteral("+27 10 555 4000"));
    EXPECT_EQ(page.edtFaxNo->text(), QStringLiteral("+27 10 555 4000"));
    // StoreSelected is not called here, so by the end of Validate at the latest the typed number
    // must have moved from the box into the recipient read below.
    page.Validate();   // as sending does
    EXPECT_EQ(page.RecipientList().Items(0).FaxNo, QStringLiteral("+27 10 555 4000"));
    f->hide();
}

TEST_F(SendDialogTest, RecipientsKeepTheirDetailsAndABlankFaxNumberIsRefusedOnItsRow)
{
    auto f = NewSend(TFormType::ftFax);
    f->show();
    TfmFax& page = *f->FaxForm();
    // The spaces around the number are there to be trimmed: the list is later expected to hold
    // "011 555 1000".
    page.SetFaxNo(QStringLiteral(" 011 555 1000 "));
    page.SetCompany(QStringLiteral("First Co"));
    page.SetDepartment(QStringLiteral("Sales"));
    page.StoreSelected();
    // Unticked on purpose, so that the tick set by Insert can be seen.
    page.SetHighRes(false);
    page.actInsert->trigger();
    EXPECT_EQ(Names(page.lvRecipients), (QStringList{QStringLiteral("Recipient 1"), QStringLiteral("Recipient 2")}));
    EXPECT_TRUE(page.GetHighRes()) << "Insert ticks high resolution";
    EXPECT_TRUE(page.GetFaxNo().isEmpty()) << "the new recipient's empty details are shown";
    EXPECT_EQ(page.GetDepartment(), QStringLiteral("Sales")) << "the department is not kept per recipient";
    // Typed into the second recipient but not stored by hand. Selecting the first row below has to
    // save these blanks into the second recipient before it loads the first one's details.
    page.SetFaxNo(QStringLiteral("   "));

    page.lvRecipients->setCurrentItem(page.lvRecipients->topLevelItem(0));
    EXPECT_EQ(page.GetFaxNo(), QStringLiteral("011 555 1000"));
    EXPECT_EQ(page.GetCompany(), QStringLiteral("First Co"));
    EXPECT_EQ(page.RecipientList().Items(0).FaxNo, QStringLiteral("011 555 1000"));

    // Validate starts with the first, valid recipient selected and still refuses, so it checks the
    // whole list. It then moves the selection to the second row, whose number is only blanks.
    EXPECT_EQ(Message([&] { page.Validate(); }), QStringLiteral("Fax number cannot be empty."));
    EXPECT_EQ(page.lvRecipients->currentItem(), page.lvRecipients->topLevelItem(1));
    EXPECT_EQ(f->focusWidget(), page.edtFaxNo);

    // Removes the second recipient, because the failed Validate left that row selected. Row and
    // list entry must go together, since each is counted below.
    page.actDelete->trigger();
    EXPECT_EQ(Names(page.lvRecipients), QStringList{QStringLiteral("Recipient 1")});
    EXPECT_EQ(page.RecipientList().Count(), 1);
    EXPECT_EQ(Message([&] { page.Validate(); }), QString());
    EXPECT_EQ(page.actDelete->toolTip(), QStringLiteral("Deleted highlighted recipient from list"));
    EXPECT_EQ(page.actInsert->toolTip(), QStringLiteral("Add fax recipient to list"));
    f->hide();
}

TEST_F(SendDialogTest, TheDeliveryTimeIsTheServerTimeUntilTheBoxIsCleared)
{
    auto f = NewSend(TFormType::ftFax);
    TfmFax& page = *f->FaxForm();
    EXPECT_EQ(page.dtpDelivery->DisplayFormat(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    ASSERT_FALSE(page.DeliveryTime()->GetIsNull());
    // The times are counted in days, and a day has 86400 seconds, so the tolerance is five
    // seconds. It covers the time that passes between building the page and this comparison.
    EXPECT_NEAR(page.DeliveryTime()->GetDateTime(), TOrvoDefaults::ServerDateTime(), 5.0 / 86400);
    // Clicking the ticked box clears it, and DeliveryTime then reports null without any further
    // call, because it is bound to the control.
    page.dtpDelivery->CheckBox()->click();
    EXPECT_TRUE(page.DeliveryTime()->GetIsNull());
}

} // namespace

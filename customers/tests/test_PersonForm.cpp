// The person edit form through its real widgets on a fresh database: the
// locks of a stored person, the proposed log-in and a taken one, the rules
// of "Active?" and "Accounting person?", "Copy from ID", the picture size
// limit, the telephone numbers with the save, and the shell's person seams.
#include "customers_fixture.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"
#include "core/session/un_Default.h"
#include "customers/personform/fm_CustContact.h"
#include "customers/personform/un_PersonFormSeams.h"
#include "parties/persons/un_PersonSeams.h"
#include "parties/persons/fm_CustContactTelephoneNo.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/fm_ViewUserPermissions.h"
#include "shell/users/fm_ViewUsers.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <functional>
#include <set>

using namespace customerstest;

namespace {

// SetUp writes these ids as literals in its SQL, so a change here has to be made there too. 41
// gets a row in customerLinkCustType and 40 gets none, which is the difference the own-branch test
// rests on.
constexpr int PlainCustomer = 40;
constexpr int BranchCustomer = 41;
constexpr int Ann = 60;       // stored person of PlainCustomer, log-in "alee"
constexpr int AnnsWorkNo = 601;

// Each test opens the form through EditForm or NewForm, works its widgets and actions, and then
// checks the widgets or reads the tables back with Count and Text. Rights and Modal stand in for
// the user's permissions and for the answers to modal windows, so both have to be set up before
// the action that needs them.
class PersonFormTest : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID, MasterStatusID) values "
                                    "(40, 'Plain Ltd', 'PL400', 1, 1, 1), (41, 'Own Branch', 'OB410', 1, 1, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (41, 1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.TelephoneType (TelephoneTypeID, description) values (1, 'Work'), (5, 'Cellphone')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, login, Gender, EMailAddr, "
                                    "Active, LoginStatusID) values (60, 40, 'Ann', 'Lee', 'alee', 'F', 'ann@plain.example', 1, -1)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContactTelephoneType (CustContactTelephoneTypeID, ContactID, Number, "
                                    "TelephoneTypeID) values (601, 60, '+27 (11) 555 0101', 1)"));
        // The clock is pinned because "Copy from ID" picks the century by the server's date; with
        // a moving clock the two cases around the pinned day would change their result.
        TOrvoDefaults::SetServerClock([] { return rtl::EncodeDate(2026, 12, 16) + rtl::EncodeTime(10, 0, 0, 0); });
    }
    void TearDown() override
    {
        // Members outlive TearDown, so the responder is dropped by hand here, ahead of the base
        // class's own clean-up.
        Modal.reset();
        // The clock is set through a static function and would stay pinned for later tests in the
        // process; an empty function takes it off again.
        TOrvoDefaults::SetServerClock({});
        // The session facade is process-wide: its link goes with this test's database.
        OrvoGlobals().DBOrvo().DatabaseConnection().Close();
        CustomerTest::TearDown();
    }

    // Opens a stored person. Mode and ID are set first, since DoDataModeAction works from both and
    // fills the widgets; after it the form is ready but has not been shown by this helper. The
    // caller owns the form.
    std::unique_ptr<TfmCustContact> EditForm(int ID = Ann)
    {
        std::unique_ptr<TfmCustContact> f(TfmBasic::Create<TfmCustContact>());
        f->DataModule()->SetDataMode(TUpdateKind::ukModify);
        f->SetID(ID);
        f->DoDataModeAction();
        return f;
    }
    // Opens the form for a person not yet stored. It takes the customer in place of a person ID;
    // the form has an ID above 0 once a save has succeeded.
    std::unique_ptr<TfmCustContact> NewForm(int CustID = PlainCustomer)
    {
        std::unique_ptr<TfmCustContact> f(TfmBasic::Create<TfmCustContact>());
        f->DataModule()->SetDataMode(TUpdateKind::ukInsert);
        f->SetCustID(CustID);
        f->DoDataModeAction();
        return f;
    }
    // Serves for any integer scalar and not just for row counts: one test fetches a new contactID
    // through it and another the length of a stored picture.
    int Count(const QString& Sql) { return Db().ExecSQLScalar(Sql).toInt(); }
    QString Text(const QString& Sql) { return Db().ExecSQLScalar(Sql).toString(); }

    // Tests change Rights.Held and then open another form to see the effect. Taking out 401 locks
    // the customer roles, and adding 213, which is left out here, brings up the CDR export page.
    THeldRights Rights{{107, 186, 270, 387, 399, 401, 483, 487}};
    // Held by pointer so that TearDown can destroy it before the fixture itself goes.
    std::unique_ptr<uitest::ModalResponder> Modal = std::make_unique<uitest::ModalResponder>();
};

} // namespace

// Three locks are opened one after the other, and each step checks what it frees: the saved
// values, the e-mail address and the choice of customer. A new person starts with the same fields
// open.
TEST_F(PersonFormTest, AStoredPersonIsLockedUntilUnlockedAndANewOneIsNot)
{
    auto stored = EditForm();
    EXPECT_EQ(stored->windowTitle(), QStringLiteral("Person"));
    EXPECT_EQ(stored->edtPersonID->text(), QStringLiteral("60"));
    EXPECT_EQ(stored->GetFirstName(), QStringLiteral("Ann"));
    for (QLineEdit* e : {stored->edtFirstName, stored->edtSurname, stored->edtIDNo, stored->edtEmail, stored->edtCSMQueueEmail})
        EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_FALSE(stored->cboGender->isEnabled());
    EXPECT_FALSE(stored->actSelectCustomer->isEnabled()) << "moving to another customer needs its unlock";

    stored->actUnlockSavedValues->setChecked(true);
    stored->actUnlockSavedValues->Execute();
    for (QLineEdit* e : {stored->edtFirstName, stored->edtSurname, stored->edtIDNo})
        EXPECT_FALSE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_TRUE(stored->cboGender->isEnabled());
    EXPECT_TRUE(stored->edtEmail->isReadOnly()) << "the e-mail address has a lock of its own";
    stored->secaUnlockEmailAddr->setChecked(true);
    stored->secaUnlockEmailAddr->Execute();
    EXPECT_FALSE(stored->edtEmail->isReadOnly());
    // Unlike the two unlocks above, this one is run without a checked state being set first.
    stored->secaChangeCustomer->Execute();
    EXPECT_TRUE(stored->actSelectCustomer->isEnabled());

    auto fresh = NewForm();
    for (QLineEdit* e : {fresh->edtFirstName, fresh->edtSurname, fresh->edtIDNo, fresh->edtEmail, fresh->edtCSMQueueEmail})
        EXPECT_FALSE(e->isReadOnly()) << e->objectName().toStdString();
    EXPECT_TRUE(fresh->cboGender->isEnabled());
    EXPECT_TRUE(fresh->GetActive());
    EXPECT_TRUE(fresh->GetZipBilling());
    // The same value that SetUp stores for Ann, whose log-in is enabled; unticking "Active?"
    // changes it to 3 in a later test.
    EXPECT_EQ(fresh->GetLoginStatusID(), -1);
    EXPECT_EQ(fresh->pcMain->currentWidget(), fresh->tsGeneral);
    EXPECT_EQ(fresh->lblReportsNotice->text(), QStringLiteral("To add reports, first save the new \"person\", then re-open."));
}

TEST_F(PersonFormTest, AnAddressOfANonUnlockableDomainCannotBeUnlocked)
{
    // This is the domain of Ann's seeded address. It has to be in the table before the form opens,
    // as the locks are checked straight after loading.
    Db().ExecSQL(QStringLiteral("insert into dbo.NonUnlockableEmailDomain (Domain) values ('plain.example')"));
    auto f = EditForm();
    // isHidden reads the widget's own hide flag. isVisible would also be false merely because the
    // window is not on screen, and so could not tell the two cases apart.
    EXPECT_FALSE(f->lblNonUnlockableEmail->isHidden());
    EXPECT_FALSE(f->secaUnlockEmailAddr->isEnabled());
    // Ann is seeded with no queue address, yet the unlock for that field is disabled along with
    // the other.
    EXPECT_FALSE(f->secaUnlockCsmQueuEmail->isEnabled());
}

TEST_F(PersonFormTest, ANewPersonsLogInIsProposedFromTheNamesAndAStoredOnesIsNot)
{
    struct Case {
        const char* First;
        const char* Surname;
        const char* Login;
    };
    // The proposal is the first letter of the trimmed first name followed by the trimmed surname.
    // " Ann " and " van Wyk " give "A" + "van Wyk", with the inner space kept; an empty first name
    // leaves the surname alone; "bob" gives a small b, as letter case is not touched.
    for (const Case& c : {Case{" Ann ", " van Wyk ", "Avan Wyk"}, Case{"", "Lee", "Lee"}, Case{"bob", "Smith", "bSmith"}}) {
        auto f = NewForm();
        // keyClicks sends one key event per character, as a user would, so the empty first name
        // sends nothing at all.
        QTest::keyClicks(f->edtFirstName, QString::fromUtf8(c.First));
        QTest::keyClicks(f->edtSurname, QString::fromUtf8(c.Surname));
        EXPECT_EQ(f->edtLogin->text(), QString::fromUtf8(c.Login)) << c.First << "/" << c.Surname;
    }
    auto stored = EditForm();
    // The surname has to be unlocked first. A read-only field ignores typing, and the log-in would
    // then stay "alee" whatever the form did about proposals.
    stored->actUnlockSavedValues->setChecked(true);
    stored->actUnlockSavedValues->Execute();
    QTest::keyClicks(stored->edtSurname, QStringLiteral("x"));
    EXPECT_EQ(stored->edtLogin->text(), QStringLiteral("alee"));
}

// "ALee" clashes with Ann's "alee", so the comparison ignores letter case. The refused save puts
// the database's proposal into the field and raises an error, which gives the user the chance to
// look at it; the next save stores it unchanged.
TEST_F(PersonFormTest, ATakenLogInIsReplacedByTheDatabasesProposalAndTheSecondSaveAcceptsIt)
{
    auto f = NewForm();
    QTest::keyClicks(f->edtFirstName, QStringLiteral("Andy"));
    QTest::keyClicks(f->edtSurname, QStringLiteral("Lee"));
    ASSERT_EQ(f->edtLogin->text(), QStringLiteral("ALee"));
    // Leaves the General page on purpose, so that the check below can tell that the failed save
    // brought it back to the front.
    f->pcMain->setCurrentWidget(f->tsPicture);

    EXPECT_EQ(orvotest::ErrorOf([&] { f->actSave->Execute(); }),
              QStringLiteral("The login ALee already exists, and\r\nwas changed to ALee1.\r\nPlease re-save if that is acceptable."));
    EXPECT_EQ(f->edtLogin->text(), QStringLiteral("ALee1"));
    EXPECT_EQ(f->pcMain->currentWidget(), f->tsGeneral);
    // The one row is Ann herself; a second would mean that Andy had been stored despite the error.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact where LastName = 'Lee'")), 1) << "nothing saved";

    // ErrorOf gives "no error" when the call raises nothing, so this line checks for success.
    EXPECT_EQ(orvotest::ErrorOf([&] { f->actSave->Execute(); }), QStringLiteral("no error"));
    EXPECT_GT(f->GetID(), 0);
    EXPECT_EQ(Text(QStringLiteral("select login from dbo.CustContact where contactID = %1").arg(f->GetID())), QStringLiteral("ALee1"));
}

TEST_F(PersonFormTest, InvalidEMailAddressesAreRefusedWithTheirOwnTexts)
{
    auto f = NewForm();
    // A person with neither first name nor surname is refused with another text, so a surname is
    // given to let the save get as far as the addresses.
    f->edtSurname->setText(QStringLiteral("Nkosi"));
    f->edtEmail->setText(QStringLiteral("not an address"));
    EXPECT_EQ(orvotest::ErrorOf([&] { f->actSave->Execute(); }), QStringLiteral("You have entered an invalid email address."));
    // The first address is made valid so that the save gets past it and reaches the queue address,
    // which has a message of its own.
    f->edtEmail->setText(QStringLiteral("n@plain.example"));
    f->edtCSMQueueEmail->setText(QStringLiteral("queue@"));
    EXPECT_EQ(orvotest::ErrorOf([&] { f->actSave->Execute(); }), QStringLiteral("You have entered an invalid CSM queue email address."));
}

TEST_F(PersonFormTest, UntickingActiveDisablesTheLogInClearsTheOptionsAndHidesTheReports)
{
    auto f = EditForm();
    // Every box is ticked beforehand so that the untick has something to clear. chkTechnical is
    // the control: it is ticked as well and must survive.
    for (QCheckBox* c : {f->chkAllowOwnedCustomers, f->chkReceivesEmailNotification, f->chkReceivePromotions, f->chkMainContact,
                         f->chkAccounting, f->chkTechnical})
        c->setChecked(true);
    // click() toggles the box and emits clicked as a user's press does, which setChecked would
    // not. Ann is stored as active, so this one click unticks.
    f->chkActive->click();
    EXPECT_EQ(f->GetLoginStatusID(), 3);
    EXPECT_FALSE(f->actDisableLogin->isEnabled());
    EXPECT_TRUE(f->secaEnableLogin->isEnabled());
    for (QCheckBox* c : {f->chkAllowOwnedCustomers, f->chkReceivesEmailNotification, f->chkReceivePromotions, f->chkMainContact,
                         f->chkAccounting}) {
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    }
    EXPECT_TRUE(f->chkTechnical->isChecked()) << "not one of the options a non-active person loses";
    EXPECT_EQ(f->lblReportsNotice->text(), QStringLiteral("All reports will be removed for a non-active person."));

    // Enabling the log-in works although the person is still not active: the status goes from 3
    // back to -1 and the action then disables itself.
    f->secaEnableLogin->Execute();
    EXPECT_EQ(f->GetLoginStatusID(), -1);
    EXPECT_FALSE(f->secaEnableLogin->isEnabled());
}

TEST_F(PersonFormTest, TickingAccountingPersonTicksAndLocksTheEmailNotification)
{
    auto f = EditForm();
    f->chkAccounting->click();
    EXPECT_TRUE(f->chkReceivesEmailNotification->isChecked());
    EXPECT_FALSE(f->chkReceivesEmailNotification->isEnabled());
    // Unticking gives the notification box back to the user. Whether it stays ticked is left open
    // here.
    f->chkAccounting->click();
    EXPECT_TRUE(f->chkReceivesEmailNotification->isEnabled());
}

TEST_F(PersonFormTest, CopyFromIDReadsTheBirthdayInThisCenturyUnlessThatLiesAfterTheServersDate)
{
    // A case with an invalid Birthday expects the refusal, and the picker must then stay null and
    // not keep some partial date.
    struct Case {
        const char* IDNo;
        QDate Birthday; // invalid: refused
    };
    // The first six digits are read as year, month and day. The year is tried as 20xx and falls
    // back to 19xx if that day lies after the server's date: 26 12 16 equals the pinned day and
    // stays 2026, 26 12 17 is one day later and becomes 1926, and 90 01 01 would be 2090, so it
    // becomes 1990. A month 13, a 30 February or letters leave no date to build.
    const Case cases[] = {
        {"2612165009087", QDate(2026, 12, 16)}, // on the server's date
        {"2612175009087", QDate(1926, 12, 17)}, // the day after it
        {"9001015009087", QDate(1990, 1, 1)},
        {"0513015009087", QDate()},             // month 13
        {"0502305009087", QDate()},             // 30 February
        {"AB01015009087", QDate()},
    };
    for (const Case& c : cases) {
        auto f = NewForm();
        f->edtIDNo->setText(QString::fromUtf8(c.IDNo));
        ASSERT_TRUE(f->secaCopyBirthdayFromID->isEnabled());
        const QString error = orvotest::ErrorOf([&] { f->secaCopyBirthdayFromID->Execute(); });
        if (!c.Birthday.isValid()) {
            EXPECT_EQ(error, QStringLiteral("Cannot determine birthday from ID number!")) << c.IDNo;
            EXPECT_TRUE(f->dtpBirthday->IsNull()) << c.IDNo;
            continue;
        }
        EXPECT_EQ(error, QStringLiteral("no error")) << c.IDNo;
        EXPECT_FALSE(f->dtpBirthday->IsNull()) << c.IDNo;
        EXPECT_EQ(f->dtpBirthday->Date(), c.Birthday) << c.IDNo;
    }
    auto f = NewForm();
    f->edtIDNo->setText(QStringLiteral("90010"));
    EXPECT_FALSE(f->secaCopyBirthdayFromID->isEnabled()) << "needs more than five characters";
}

TEST_F(PersonFormTest, APictureFileOfAtMost102400BytesIsTakenAndALargerOneRefused)
{
    QByteArray jpeg;
    {
        // The inner block closes the buffer before the bytes in jpeg are used.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(&buffer, "JPG"));
    }
    QTemporaryDir dir;
    // Pads a real JPEG with zero bytes to the exact Size wanted; the image still loads because
    // decoders stop at its end marker. Size must not be below the length of the JPEG, or nothing
    // is padded and the file keeps that length. The QFile is flushed and closed when the lambda
    // returns, before the form reads the file.
    const auto file = [&dir, &jpeg](const QString& Name, int Size) {
        QByteArray data = jpeg;
        data.append(QByteArray(Size - data.size(), '\0'));
        QFile f(dir.filePath(Name));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return f.fileName();
    };
    // The limit is 100 x 1024 = 102400 bytes, so the two files lie exactly on it and one byte
    // above.
    const QString exact = file(QStringLiteral("exact.jpg"), 102400), larger = file(QStringLiteral("larger.jpg"), 102401);

    auto f = EditForm();
    EXPECT_FALSE(f->lblNoPicture->isHidden());
    // The answer is queued before the action, since the file dialog opens and is closed again
    // within Execute.
    Modal->ExpectFile(exact);
    f->actNewPic->Execute();
    EXPECT_EQ(Modal->Asked().back().Text, QStringLiteral("Select Picture for person... (max size 100kB)"));
    EXPECT_FALSE(f->imgPicture->isHidden());
    EXPECT_TRUE(f->lblNoPicture->isHidden());
    QByteArray shown;
    f->GetPicture(shown);
    // The full length, padding included, shows that the form keeps the file's own bytes and does
    // not encode the image again.
    EXPECT_EQ(shown.size(), 102400);

    Modal->ExpectFile(larger);
    EXPECT_EQ(orvotest::ErrorOf([&] { f->actNewPic->Execute(); }), QStringLiteral("Max picture size is 100kB. Please resize."));
    f->GetPicture(shown);
    EXPECT_EQ(shown.size(), 102400) << "the picture is left as it was";

    f->actSave->Execute();
    EXPECT_EQ(Count(QStringLiteral("select length(pic) from dbo.CustContact where contactID = 60")), 102400);
    // Clearing is checked on the form alone; no save follows, so the row still holds the picture.
    f->actClearPic->Execute();
    EXPECT_FALSE(f->lblNoPicture->isHidden());
}

// The new number has no row in the database yet, so the edit has to take its values from the
// form's own list. Add and edit are two dialogs over one pending entry, which the save then writes
// once.
TEST_F(PersonFormTest, EditingANumberAddedSinceTheLastSaveShowsThatNumber)
{
    auto f = EditForm();
    Modal->ExpectDialog<TfmCustContactTelephoneNo>([](TfmCustContactTelephoneNo& d) {
        // The dialog is handed the ID of the person being edited. These checks run inside
        // actInsertTelNumber, while the dialog is open.
        EXPECT_EQ(d.GetCustContactID(), Ann);
        d.SetNumber(QStringLiteral("+27 (82) 555 0202"));
        d.SetTelephoneTypeID(5);
        d.actSave->Execute();
    });
    f->actInsertTelNumber->Execute();
    Modal->ExpectDialog<TfmCustContactTelephoneNo>([](TfmCustContactTelephoneNo& d) {
        EXPECT_EQ(d.GetNumber(), QStringLiteral("+27 (82) 555 0202"));
        EXPECT_EQ(d.GetTelephoneTypeID(), 5);
        d.SetNumber(QStringLiteral("+27 (82) 555 0303"));
        d.actSave->Execute();
    });
    // Nothing is selected in between: the number just added is the current one, so the edit opens
    // on it and not on Ann's stored work number.
    f->actEditTelNo->Execute();
    f->actSave->Execute();
    // The inner query sorts by key before the numbers are joined. Two entries are expected, the
    // stored number and the edited one; 0202 must not show up as a row of its own.
    EXPECT_EQ(Text(QStringLiteral("select group_concat(Number, '|') from (select Number from dbo.CustContactTelephoneType "
                                  "where ContactID = 60 order by CustContactTelephoneTypeID)")),
              QStringLiteral("+27 (11) 555 0101|+27 (82) 555 0303"));
}

// The removal stays pending in the form until a save goes through. The first form tries a failing
// save and then a cancel, and the second loads the number afresh and saves.
TEST_F(PersonFormTest, ARemovedNumberIsDeletedOnlyByASaveThatSucceeds)
{
    const QString stored = QStringLiteral("select count(*) from dbo.CustContactTelephoneType where CustContactTelephoneTypeID = 601");
    {
        auto f = EditForm();
        f->actDeleteTelNo->Execute();
        // Ann has a single number, so nothing is left to edit once it is removed.
        EXPECT_FALSE(f->actEditTelNo->isEnabled());
        // Emptying both names is the way to make the save fail; one of them would be enough for it
        // to pass.
        f->SetFirstName(QString());
        f->SetLastName(QString());
        EXPECT_EQ(orvotest::ErrorOf([&] { f->actSave->Execute(); }), QStringLiteral("You must enter either a first name or a surname."));
        EXPECT_EQ(Count(stored), 1) << "a failed save keeps the number";
        f->actCancel->Execute();
    }
    EXPECT_EQ(Count(stored), 1) << "cancelling keeps it";

    auto f = EditForm();
    f->actDeleteTelNo->Execute();
    EXPECT_EQ(orvotest::ErrorOf([&] { f->actSave->Execute(); }), QStringLiteral("no error"));
    EXPECT_EQ(Count(stored), 0);
}

TEST_F(PersonFormTest, OnlyAnOwnBranchsPersonShowsSuppressFromIntranet)
{
    auto plain = NewForm(PlainCustomer);
    EXPECT_TRUE(plain->chkSuppressFromIntranet->isHidden());
    EXPECT_TRUE(plain->chkPublishToWebSite->isHidden());
    auto branch = NewForm(BranchCustomer);
    EXPECT_FALSE(branch->chkSuppressFromIntranet->isHidden());
    EXPECT_TRUE(branch->chkKeyAccountsManager->isHidden());
    // A hidden box gives NULL and not false, so a caller can tell "does not apply" from "no".
    EXPECT_EQ(branch->GetIsCustomerAccountsManager().IsNull(), true);
}

TEST_F(PersonFormTest, CopyingAccessGroupsTakesThoseOfTheUserPickedInViewUsers)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, login, Active) values "
                                "(61, 40, 'Ben', 'Source', 'bsource', 1)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControl (GroupID, Description) values (902, 'Sales')"));
    // Group 902 belongs to Ben alone, so finding it with Ann afterwards can come from nothing but
    // the copy.
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (902, 61)"));
    auto f = EditForm();
    EXPECT_TRUE(f->secaCopyAccessGroups->isVisible());
    Modal->ExpectDialog<TfmViewUsers>([](TfmViewUsers& d) {
        // The owner filter is on by default, and Ben is not stored as someone who may own
        // customers, so it has to be off for him to be listed.
        d.SetShowOwnerCustomersOnly(false);
        d.SetSearchText(QStringLiteral("bsource"));
        d.RefreshData();
        // A failed ASSERT leaves just this lambda, in which case actSelect is not run and nobody
        // is picked.
        ASSERT_TRUE(d.DataSource()->Locate(QStringLiteral("ContactID"), 61));
        d.actSelect->Execute();
    });
    f->secaCopyAccessGroups->Execute();
    // No save of the form comes before this check: the groups are written by the copy action
    // itself.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.GroupContactControlContact where ContactID = 60 and GroupID = 902")), 1);
}

TEST_F(PersonFormTest, ViewUsersAddsAndThePermissionWindowEditsPersonsWithThisForm)
{
    std::unique_ptr<TfmViewUsers> list(TfmBasic::Create<TfmViewUsers>());
    // The customer set on the list is the one the new person is created for, as the dialog below
    // confirms.
    list->SetForCustID(PlainCustomer);
    Modal->ExpectDialog<TfmCustContact>([](TfmCustContact& f) {
        EXPECT_EQ(f.GetCustID(), PlainCustomer);
        QTest::keyClicks(f.edtFirstName, QStringLiteral("Zed"));
        QTest::keyClicks(f.edtSurname, QStringLiteral("Zulu"));
        f.actSave->Execute();
    });
    list->actInsertRec->Execute();
    // "Zed" and "Zulu" give the proposed log-in Z + Zulu, and 40 is the customer passed on by the
    // list.
    EXPECT_EQ(Text(QStringLiteral("select login || '/' || CustID from dbo.CustContact where LastName = 'Zulu'")), QStringLiteral("ZZulu/40"));

    // EditPerson is a replaceable function, so the test first makes sure that one has been put in
    // place before calling it.
    ASSERT_TRUE(TfmViewUserPermissions::EditPerson);
    Modal->ExpectDialog<TfmCustContact>([](TfmCustContact& f) {
        EXPECT_EQ(f.GetLastName(), QStringLiteral("Lee"));
        f.actCancel->Execute();
    });
    TfmViewUserPermissions::EditPerson(Ann);
}

// As a user adds a person in "View Users / People": searched, "Add", typed and
// saved, the new person is listed and current at once, though the ticked
// owner filter would hide someone who may not own customers.
TEST_F(PersonFormTest, ViewUsersListsAPersonJustAddedThoughTheOwnerFilterHidesThem)
{
    // The first window of the process installs the session's permission set:
    // this test's rights go over it, so that Save is there to press.
    InitializePermissionSet();
    THeldRights rights{Rights.Held};
    // Makes Ann the one person the owner filter lets through, so the list starts with exactly one
    // row.
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set allowOwnedCustomers = 1 where contactID = 60"));
    std::unique_ptr<TfmViewUsers> list(TfmBasic::Create<TfmViewUsers>());
    list->SetForCustID(PlainCustomer);
    list->show();
    ASSERT_TRUE(list->GetShowOwnerCustomersOnly());
    // The wildcard finds Ann and the new person alike, which leaves the owner filter as the sole
    // thing that could keep the new one out.
    QTest::keyClicks(list->cboSearchText->lineEdit(), QStringLiteral("%"));
    ASSERT_TRUE(uitest::Press(*list, QStringLiteral("Refresh")));
    ASSERT_EQ(list->DataSource()->RecordCount(), 1) << "Ann may own customers";

    Modal->ExpectDialog<TfmCustContact>([](TfmCustContact& f) {
        QTest::keyClicks(f.edtFirstName, QStringLiteral("Zed"));
        QTest::keyClicks(f.edtSurname, QStringLiteral("Zulu"));
        // The result of the press is not checked here; if the save did not take place, the check
        // on zed below fails.
        uitest::Press(f, QStringLiteral("Save"));
    });
    ASSERT_TRUE(uitest::Press(*list, QStringLiteral("Add")));
    const int zed = Count(QStringLiteral("select contactID from dbo.CustContact where LastName = 'Zulu'"));
    ASSERT_GT(zed, 0);
    EXPECT_FALSE(list->chkShowOwnerCustomersOnly->isChecked()) << "the filter that hid the new person is lifted";
    EXPECT_EQ(list->DataSource()->RecordCount(), 2);
    EXPECT_EQ(list->DataSource()->FieldByName(QStringLiteral("ContactID")).AsInteger(), zed) << "the new person is current";
    list->close();
}

TEST_F(PersonFormTest, CustomerRolesAreTickedAsStoredSavedWithThePersonAndLockedWithoutTheirRight)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContactCustRole (CustRoleID, ContactID) values (1, 60)"));
    Db().ExecSQL(QStringLiteral("insert into dbo.OrvoComputerInfoLog (contactID, Manufacturer, Model, SerialNo, LastRebooted, Logged) "
                                "values (60, 'Maker', 'Box', 'SN9', '2026-12-01 07:30:00', '2026-12-15 08:45:10')"));
    auto f = EditForm();
    EXPECT_EQ(f->edtMake->text(), QStringLiteral("Maker"));
    EXPECT_EQ(f->edtSerialNo->text(), QStringLiteral("SN9"));
    // The time shown is that of the log entry, not the earlier LastRebooted of the same row.
    EXPECT_EQ(f->edtTimestamp->text(), QStringLiteral("2026/12/15 08:45:10"));
    ASSERT_EQ(f->tvCustRoles->topLevelItemCount(), 2);
    QTreeWidgetItem* brm = f->tvCustRoles->topLevelItem(0);
    QTreeWidgetItem* admin = f->tvCustRoles->topLevelItem(1);
    EXPECT_EQ(brm->text(0), QStringLiteral("BRM"));
    EXPECT_EQ(brm->checkState(0), Qt::Checked);
    EXPECT_TRUE(brm->flags() & Qt::ItemIsEnabled);
    // Role 1 is swapped for role 2, so the save has both a link to remove and one to add; "2" on
    // its own afterwards proves both.
    brm->setCheckState(0, Qt::Unchecked);
    admin->setCheckState(0, Qt::Checked);
    f->actSave->Execute();
    EXPECT_EQ(Text(QStringLiteral("select group_concat(CustRoleID) from dbo.CustContactCustRole where ContactID = 60")), QStringLiteral("2"));

    // The right is withdrawn before another form is opened, and the roles are then shown but
    // cannot be ticked.
    Rights.Held.erase(401);
    auto locked = EditForm();
    EXPECT_FALSE(locked->tvCustRoles->topLevelItem(0)->flags() & Qt::ItemIsEnabled);
}

TEST_F(PersonFormTest, TheLaterSubsystemsPagesShowOnceRegisteredAndTheReportsAreSavedForTheSavedPerson)
{
    // The hooks write their calls here in the order they arrive, so the test can check the
    // sequence as well as the calls.
    QList<QString> calls;
    TPersonFormSeams::TContactReportsHooks reports;
    reports.Create = [](QWidget* Parent) { return new QWidget(Parent); };
    reports.SetContactID = [&calls](QWidget*, int ID) { calls << QStringLiteral("contact %1").arg(ID); };
    reports.LoadData = [&calls](QWidget*) { calls << QStringLiteral("load"); };
    reports.SetDefaultCustID = [&calls](QWidget*, int ID) { calls << QStringLiteral("customer %1").arg(ID); };
    reports.Save = [&calls](QWidget*) { calls << QStringLiteral("save"); };
    // Declared after the list that its lambdas capture by reference, and so destroyed before it.
    // The page hook below follows the same order with pageList and pageContact.
    orvotest::ScopedHook reportHook(TPersonFormSeams::ContactReports, reports);
    IOwnedItemListPtr pageList = std::make_shared<TOrvoVanillaOwnedItemList>(nullptr);
    // Starts at a value that is neither a person's ID nor the usual -1, so a page that was never
    // given an ID would show.
    int pageContact = -2;
    TPersonSeams::TCdrFtpPageHooks page;
    page.Create = [](QWidget* Parent) { return new QWidget(Parent); };
    page.SetContactID = [&pageContact](QWidget*, int ID) { pageContact = ID; };
    page.SetList = [](QWidget*, const IOwnedItemListPtr&) {};
    page.GetList = [&pageList](QWidget*) { return pageList; };
    orvotest::ScopedHook pageHook(TPersonSeams::CdrFtpPage, page);

    auto hidden = EditForm();
    EXPECT_FALSE(hidden->pcMain->isTabVisible(hidden->pcMain->indexOf(hidden->tsCdrExport))) << "security ID 213 not held";
    Rights.Held.insert(213);
    // The first form has already called the report hooks, so its entries are dropped before the
    // second one opens.
    calls.clear();
    auto f = EditForm();
    EXPECT_TRUE(f->pcMain->isTabVisible(f->pcMain->indexOf(f->tsCdrExport)));
    EXPECT_EQ(pageContact, Ann);
    // The person must be known before the data is loaded.
    EXPECT_EQ(calls, (QList<QString>{"contact 60", "load", "customer 40"}));
    EXPECT_FALSE(f->frCustContactReports->isHidden()) << "an active stored person";
    calls.clear();
    f->actSave->Execute();
    // The ID is handed over again ahead of the save, so the reports are stored under the person as
    // saved.
    EXPECT_EQ(calls, (QList<QString>{"contact 60", "save"}));
}

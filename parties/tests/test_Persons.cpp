// Persons over a fresh database: the validation rules with their texts, the
// save of a person with its telephone numbers, flag and view permission in one
// transaction (removed numbers included), log-in names unique without regard
// to case, and the person queries of the front.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/persons/dm_CustContacts.h"
#include "parties/persons/un_CustContact.h"
#include "parties/persons/un_CustContacts.h"
#include "parties/persons/un_PersonSeams.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/lists/un_IDStringList.h"
#include "core/registry/un_RegistryItems.h"
#include "core/session/un_Default.h"
#include "core/system/un_EmailUtils.h"
#include "platform/data/DataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/StringList.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

// Every test runs at this instant. The birthday cases depend on it: 14 June 2024 counts as today
// and is accepted, 15 June counts as tomorrow and is refused.
const rtl::TDateTime Now = rtl::EncodeDateTime(2024, 6, 14, 10, 0, 0, 0);

// Each test starts with one customer, two telephone types and a clerk who is the acting person.
// The clock and e-mail pattern set in SetUp are process-wide, so TearDown has to put them back.
// The two hooks are members and last as long as the test object, which covers SetUp and TearDown
// as well.
class PersonTest : public OrvoDbTest {
protected:
    // Runs once, ahead of the first test, because NewPerson and NewNumber get their objects from
    // the factory.
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        // The base goes first, since Db() and People() are used further down.
        OrvoDbTest::SetUp();
        ResetOrvoEmailPattern();
        TOrvoDefaults::SetServerClock([] { return Now; });
        // These are the two types that the tests pass to NewNumber, 1 and 5.
        Db().ExecSQL(QStringLiteral("insert into dbo.TelephoneType (TelephoneTypeID, description) values (1, 'Work'), (5, 'Cellphone')"));
        FCust = People().AddCustomer({.AcctName = QStringLiteral("ACME")});
        // Persons are saved by the person form's Save.
        const int clerk = People().AddPerson({.LastName = QStringLiteral("Person clerk")});
        // The right is granted before the clerk becomes the acting person. The clerk is a stored
        // person too, so a count over all of dbo.CustContact would include that row; the tests
        // narrow such counts by ID, customer or log-in name.
        orvotest::GrantRights(Db(), clerk, {107});
        orvotest::ActAs(Db(), clerk);
    }
    void TearDown() override
    {
        // An empty function removes the fixed clock, so that later tests in the same process don't
        // inherit 14 June 2024.
        TOrvoDefaults::SetServerClock({});
        ResetOrvoEmailPattern();
        OrvoDbTest::TearDown();
    }
    static IOrvoCustContactPtr NewPerson() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>(); }
    // The number gets no person here. Its CustContactID stays -1 until the person holding it in
    // its list is saved.
    IOrvoCustContactTelephoneNoPtr NewNumber(const QString& Number, int Type)
    {
        auto no = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContactTelephoneNo>();
        no->SetNumber(Number);
        no->SetTelephoneTypeID(Type);
        return no;
    }
    // Reads the first value of the result as an integer, so it also serves for flags and IDs. Null
    // becomes 0, as does text that is no integer; a test that must tell null from 0 has to look at
    // the QVariant itself.
    int Count(const QString& SQL) { return Db().ExecSQLScalar(SQL).toInt(); }

    int FCust = -1;
    // The customer's CPA type as the hook below reports it. With 2, a main contact needs no ID
    // number, so tests that don't care about the rule keep this value.
    int FCpaType = 2;
    // Answers an empty string for every setting, so no test depends on stored settings.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    // The lambda reads FCpaType when it is called, not when it is installed, so a test can change
    // the type between two saves. It holds this, and FCpaType is declared first so that it is
    // initialised before the hook and outlives it.
    orvotest::ScopedHook<decltype(TPersonSeams::CustomerCPAConsumerTypeID)> FCpa{TPersonSeams::CustomerCPAConsumerTypeID,
                                                                                [this](int) { return FCpaType; }};
};

// One row of the validation table. Change is applied to a person that would pass every rule, so
// the outcome can be put down to that one change.
struct ValidationCase {
    const char* Name;
    std::function<void(IOrvoCustContact&)> Change;
    int CpaType;
    const char* Message;   // empty: the person is saved
};

// Every case takes a fresh, valid "Ann Lee", applies its change and saves. A refused person must
// give exactly the listed text and keep ID -1; an accepted one gives no text and receives an ID.
TEST_F(PersonTest, ValidationRefusesEachBrokenRuleWithItsTextAndSavesTheRest)
{
    // Makes a new date object on every call, so no two persons share one.
    auto birthday = [](int y, int m, int d) {
        auto date = std::make_shared<TNullDateTime>();
        date->SetDateTime(false, rtl::EncodeDate(y, m, d));
        return date;
    };
    // Returns a change that fills in the ID number with its type, gender and birthday. The inner
    // lambda copies its values because it runs long after this call has returned; the number is
    // copied as a pointer, which is fine for the string literals used here. A null birthday leaves
    // the person without one.
    auto idNumber = [&](const char* Number, std::int8_t Gender, INullDateTimePtr Birthday) {
        return [=](IOrvoCustContact& p) {
            p.SetIdNoType(1);
            p.SetIDNo(QString::fromLatin1(Number));
            p.SetGender(Gender);
            if (Birthday)
                p.SetBirthday(Birthday);
        };
    };
    // The ID numbers differ from the good one, 8001015009087, in one respect each. It starts with
    // 800101 for 1 January 1980, and its seventh digit, 5, marks a man. Doubling every second
    // digit from the right and adding up the digits gives 40, a multiple of 10; ending in 8
    // instead of 7 gives 41 and fails. 8001010009082 adds up to 30, so its check digit is right
    // and only the 0 in seventh place clashes with gender 0. For main contacts of CPA type 1 or 3,
    // "A1234" is refused and "A12345" accepted.
    const ValidationCase cases[] = {
        {"surname only", [](IOrvoCustContact& p) { p.SetFirstName({}); }, 2, ""},
        {"first name only", [](IOrvoCustContact& p) { p.SetLastName({}); }, 2, ""},
        {"blank names", [](IOrvoCustContact& p) { p.SetFirstName(QStringLiteral("  ")); p.SetLastName(QStringLiteral(" ")); }, 2,
         "You must enter either a first name or a surname."},
        {"bad e-mail", [](IOrvoCustContact& p) { p.SetEMailAddr(QStringLiteral("ann@")); }, 2,
         "You have entered an invalid email address."},
        {"upper-case e-mail", [](IOrvoCustContact& p) { p.SetEMailAddr(QStringLiteral("Ann.Lee@ACME.example.COM")); }, 2, ""},
        {"no customer", [](IOrvoCustContact& p) { p.SetCustID(-1); }, 2, "Customer must be selected."},
        {"12 digits", idNumber("800101500908", 0, birthday(1980, 1, 1)), 2, "Id number must be 13 digits"},
        {"wrong check digit", idNumber("8001015009088", 0, birthday(1980, 1, 1)), 2, "ID Number is INVALID"},
        {"female number on a man", idNumber("8001010009082", 0, birthday(1980, 1, 1)), 2, "ID no does not match gender"},
        {"no birthday", idNumber("8001015009087", 0, nullptr), 2, "Please enter a birthday to match the ID number"},
        {"other birthday", idNumber("8001015009087", 0, birthday(1980, 1, 2)), 2, "ID number does not match birthday!"},
        {"matching number", idNumber("8001015009087", 0, birthday(1980, 1, 1)), 2, ""},
        {"passport type unchecked", [](IOrvoCustContact& p) { p.SetIdNoType(2); p.SetIDNo(QStringLiteral("X1")); }, 2, ""},
        {"main contact, CPA type 2", [](IOrvoCustContact& p) { p.SetMainContact(true); }, 2, ""},
        {"main contact, CPA type 1", [](IOrvoCustContact& p) { p.SetMainContact(true); p.SetIDNo(QStringLiteral("A1234")); }, 1,
         "An ID or passport number MUST be specified"},
        {"main contact, CPA type 3", [](IOrvoCustContact& p) { p.SetMainContact(true); }, 3,
         "An ID or passport number MUST be specified"},
        {"main contact, CPA type 3, 6 characters", [](IOrvoCustContact& p) { p.SetMainContact(true); p.SetIDNo(QStringLiteral("A12345")); },
         3, ""},
        {"birthday tomorrow", [&](IOrvoCustContact& p) { p.SetBirthday(birthday(2024, 6, 15)); }, 2, "Birthday may not be in the future"},
        {"birthday today", [&](IOrvoCustContact& p) { p.SetBirthday(birthday(2024, 6, 14)); }, 2, ""},
    };
    for (const ValidationCase& c : cases) {
        // All cases share the same expectations, so the name in the trace is what tells which one
        // failed.
        SCOPED_TRACE(c.Name);
        FCpaType = c.CpaType;
        auto person = NewPerson();
        person->SetCustID(FCust);
        person->SetLastName(QStringLiteral("Lee"));
        person->SetFirstName(QStringLiteral("Ann"));
        // Comes after the valid values, so that the case can overwrite or blank them.
        c.Change(*person);
        const QString expected = QString::fromLatin1(c.Message);
        QString message;
        // The base exception class is caught because only the text matters here. If nothing is
        // thrown, message stays empty, which is what the accepted cases expect.
        try {
            person->Save();
        } catch (const rtl::Exception& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, expected);
        // True on both sides for a saved person and false on both for a refused one, so a refusal
        // that still handed out an ID would fail here.
        EXPECT_EQ(person->GetID() != -1, expected.isEmpty());
    }
}

// The same person object is saved three times: with the flag on, with it off while a customer
// names the person as owner, and again once that link is gone.
TEST_F(PersonTest, AllowOwnedCustomersCanBeUntickedOnlyOnceThePersonOwnsNoCustomer)
{
    auto person = NewPerson();
    person->SetCustID(FCust);
    person->SetLastName(QStringLiteral("Lee"));
    person->setAllowOwnedCustomers(true);
    person->Save();
    const int owned = People().AddCustomer({.AcctName = QStringLiteral("Owned"), .OwnerID = person->GetID()});

    person->setAllowOwnedCustomers(false);
    try {
        person->Save();
        FAIL() << "saved while owning a customer";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The \"Allow owned customers\" field can only be unchecked\r\n"
                                              "if no customers are owned by this contact."));
    }
    // Clears the ownership directly in the table. The person still holds the unticked flag from
    // the refused save, so it is not set a second time.
    Db().ExecSQL(QStringLiteral("update dbo.Customer set UOwnerID = null where CustID = :p1"), {owned});
    person->Save();
    EXPECT_EQ(Count(QStringLiteral("select allowOwnedCustomers from dbo.CustContact where contactID = %1").arg(person->GetID())), 0);
}

// Follows one person through its first save, a second save, and a load into another object that
// changes one number.
TEST_F(PersonTest, NewPersonIsSavedWithNumbersNullFlagAndOneViewPermissionOnItsCustomer)
{
    auto person = NewPerson();
    EXPECT_TRUE(person->GetZipBilling()) << "on for a new person";
    person->SetCustID(FCust);
    person->SetLastName(QStringLiteral("Lee"));
    person->SetGender(1);
    person->GetTelephoneNos()->Add(NewNumber(QStringLiteral("+27 (11) 5551234"), 1));
    person->GetTelephoneNos()->Add(NewNumber(QStringLiteral("+27 (82) 5550000"), 5));
    person->Save();
    const int id = person->GetID();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContactTelephoneType where ContactID = %1").arg(id)), 2);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.ViewPermCust where ContactID = %1 and CustID = %2").arg(id).arg(FCust)), 1);
    // Asks for null directly, because Count would return 0 both for a null flag and for a stored
    // 0.
    EXPECT_TRUE(Db().ExecSQLScalar(QStringLiteral("select IsCustomerAccountsManager from dbo.CustContact where contactID = %1").arg(id))
                    .isNull())
        << "a null flag stays null";
    // Gender 1 is stored as the letter F and must come back as 1 when the person is loaded below.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Gender from dbo.CustContact where contactID = %1").arg(id)).toString(),
              QStringLiteral("F"));

    // A stored person gets no grant on a later save.
    Db().ExecSQL(QStringLiteral("delete from dbo.ViewPermCust"));
    // The table has just been emptied, so a permission granted by this second save would show up
    // as a count above 0.
    person->SetIsCustomerAccountsManager(TNullBoolean(1));
    person->Save();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.ViewPermCust")), 0);
    EXPECT_EQ(Count(QStringLiteral("select IsCustomerAccountsManager from dbo.CustContact where contactID = %1").arg(id)), 1);

    // A separate object, so the values checked come from the database and not from the memory of
    // the first one.
    auto loaded = NewPerson();
    loaded->Load(id);
    EXPECT_EQ(loaded->GetGender(), 1);
    EXPECT_EQ(loaded->GetIsCustomerAccountsManager(), TNullBoolean(1));
    ASSERT_EQ(loaded->GetTelephoneNos()->Count(), 2);
    // A loaded number is its stored row: saving updates it.
    auto number = std::dynamic_pointer_cast<IOrvoCustContactTelephoneNo>(loaded->GetTelephoneNos()->Item(0));
    // Two rows in total, with the new number in exactly one of them, show that the row was
    // updated; an insert would have left three.
    number->SetNumber(QStringLiteral("+27 (21) 5557777"));
    loaded->Save();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContactTelephoneType where ContactID = %1").arg(id)), 2);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContactTelephoneType where Number = '+27 (21) 5557777'")), 1);
}

// Removal has two stages. RemoveTelephoneNo takes the number out of the person's list at once,
// while its row goes only with the next successful Save.
TEST_F(PersonTest, RemovedNumbersAreDeletedInsideTheSaveAndStayWhenTheSaveFails)
{
    auto person = NewPerson();
    person->SetCustID(FCust);
    person->SetLastName(QStringLiteral("Lee"));
    person->GetTelephoneNos()->Add(NewNumber(QStringLiteral("+27 (11) 5551234"), 1));
    person->GetTelephoneNos()->Add(NewNumber(QStringLiteral("+27 (82) 5550000"), 5));
    person->Save();
    const QString numbersOfPerson =
        QStringLiteral("select count(*) from dbo.CustContactTelephoneType where ContactID = %1").arg(person->GetID());

    auto removal = std::dynamic_pointer_cast<IOrvoCustContactTelephoneNoRemoval>(person);
    ASSERT_TRUE(removal);
    removal->RemoveTelephoneNo(std::dynamic_pointer_cast<IOrvoCustContactTelephoneNo>(person->GetTelephoneNos()->Item(0)));
    EXPECT_EQ(person->GetTelephoneNos()->Count(), 1);
    {
        // Makes the save fail at the CdrFtp step. The hook lasts to the end of this block, so the
        // Save after it runs normally.
        orvotest::ScopedHook failing(TPersonSeams::CdrFtp.Save, [](int, IOwnedItemList&) { throw EOrvoException(QStringLiteral("FTP down")); });
        person->SetNote(QStringLiteral("changed"));
        EXPECT_THROW(person->Save(), EOrvoException);
        EXPECT_EQ(Count(numbersOfPerson), 2) << "the deletion rolled back with the save";
    }
    // The retry needs no second removal: the failed save kept the number on the removed list, so
    // its row is deleted now and the count drops from 2 to 1.
    person->Save();
    EXPECT_EQ(Count(numbersOfPerson), 1);
    // A successful save empties the removed list, so the same number is not deleted again later.
    EXPECT_EQ(removal->GetRemovedTelephoneNos()->Count(), 0);
}

// After a failed insert the person's own fields are lost but its list of numbers is kept. The
// caller has to fill in the fields again before retrying, and must not add the numbers a second
// time.
TEST_F(PersonTest, NumbersOfAFailedInsertAreSavedWithThePersonOnTheNextTry)
{
    auto person = NewPerson();
    // A lambda because the same fields are needed twice, before the first try and before the
    // second.
    auto fill = [&] {
        person->SetCustID(FCust);
        person->SetLastName(QStringLiteral("Lee"));
    };
    fill();
    person->GetTelephoneNos()->Add(NewNumber(QStringLiteral("+27 (11) 5551234"), 1));
    {
        orvotest::ScopedHook failing(TPersonSeams::CdrFtp.Save, [](int, IOwnedItemList&) { throw EOrvoException(QStringLiteral("FTP down")); });
        EXPECT_THROW(person->Save(), EOrvoException);
    }
    // Nothing may keep an ID from the rolled-back insert. If the number still had one, the next
    // save would take it for a stored row and update a row that doesn't exist.
    EXPECT_EQ(person->GetID(), -1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContactTelephoneType")), 0);
    ASSERT_EQ(person->GetTelephoneNos()->Count(), 1);
    const auto number = std::dynamic_pointer_cast<IOrvoCustContactTelephoneNo>(person->GetTelephoneNos()->Item(0));
    EXPECT_EQ(number->GetID(), -1);
    EXPECT_EQ(number->GetCustContactID(), -1);

    fill();   // the failed insert left a new empty row
    person->Save();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContactTelephoneType where ContactID = %1 and Number = '+27 (11) 5551234'")
                        .arg(person->GetID())),
              1);
    // Persons can't be deleted through the domain object, not even right after a good save.
    try {
        person->Delete();
        FAIL() << "a person was deleted";
    } catch (const EValidationException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Deleting domain objects is prohibited"));
    }
}

TEST_F(PersonTest, LogInNamesAreUniqueWithoutRegardToCase)
{
    const int ann = People().AddPerson({.LastName = QStringLiteral("Lee"), .Login = QStringLiteral("alee"), .CustID = FCust});
    TOrvoCustContacts people;
    // The first argument is the person who wants the name, and -1 stands for one not yet stored.
    // That person's own row is left out of the comparison, so Ann may keep "alee" in any spelling
    // while a new person may not take it.
    EXPECT_FALSE(people.IsValidCustContactLogin(-1, QStringLiteral("ALee")));
    EXPECT_TRUE(people.IsValidCustContactLogin(ann, QStringLiteral("ALEE"))) << "a person's own name";
    EXPECT_TRUE(people.IsValidCustContactLogin(-1, QStringLiteral("bob")));
    // The suffix goes onto the name as the caller typed it: "ALEE" is taken by "alee", so the
    // answer is "ALEE1" and not "alee1".
    EXPECT_EQ(people.GetUniqueLogin(QStringLiteral("ALEE")), QStringLiteral("ALEE1"));

    auto person = NewPerson();
    person->SetCustID(FCust);
    person->SetLastName(QStringLiteral("Other"));
    person->setLoginName(QStringLiteral("ALee"));
    // The exception type matters: EDatabaseError shows that the refusal comes from the database
    // and not from a validation rule.
    EXPECT_THROW(person->Save(), db::EDatabaseError) << "the database refuses it as well";
    EXPECT_EQ(person->GetID(), -1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact where login = 'alee'")), 1);
}

TEST_F(PersonTest, CustomerContactsAreEveryPersonOfTheCustomerWhateverTheListHeldBefore)
{
    People().AddPerson({.LastName = QStringLiteral("Lee"), .FirstName = QStringLiteral("Ann"), .CustID = FCust});
    People().AddPerson({.LastName = QStringLiteral("Moss"), .CustID = FCust});
    People().AddPerson({.LastName = QStringLiteral("Elsewhere"), .CustID = FCust + 1});
    TOrvoCustContacts people;
    TOrvoIDStringList list;
    // This entry must be gone afterwards, as the call replaces the contents of the list.
    list.Add(QStringLiteral("stale"), 99);

    // The list query stands open on its last row, as a caller may leave it.
    auto& dm = dynamic_cast<TdmCustContacts&>(*people.GetDataModule());
    // Leaves the module's list query open on Moss. If GetCustomerContacts read on from the current
    // row of that query, Lee would be missing from the result.
    people.SetCustID(FCust);
    dm.LoadViewDataSet();
    dm.qryViewCustContact->Last();
    people.GetCustomerContacts(FCust, list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.GetDescriptionValue(0), QStringLiteral("Lee, Ann"));
    EXPECT_EQ(list.GetDescriptionValue(1), QStringLiteral("Moss"));
}

// Ann and Bob serve all the queries below: Bob alone belongs to department 2 and later becomes the
// main contact, and Ann alone has a telephone number.
TEST_F(PersonTest, PersonQueriesAnswerNamesMainContactsAndStaff)
{
    const int ann = People().AddPerson({.LastName = QStringLiteral("Lee"), .FirstName = QStringLiteral("Ann"), .Login = QStringLiteral("ann"),
                                        .CustID = FCust, .OfficeID = 1});
    const int bob = People().AddPerson({.LastName = QStringLiteral("Moss"), .Login = QStringLiteral("bob"), .CustID = FCust, .OfficeID = 1});
    People().AddToDepartment(2, bob);   // the technicians
    TOrvoCustContacts people;
    EXPECT_EQ(people.GetContactName(ann), QStringLiteral("Lee, Ann"));
    EXPECT_EQ(people.GetContactName(bob), QStringLiteral("Moss"));
    // With no main contact marked, the answer is -1 and no exception.
    EXPECT_EQ(people.GetFirstMainContactForCust(FCust), -1);
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set MainContact = 1 where contactID = :p1"), {bob});
    EXPECT_EQ(people.GetFirstMainContactForCust(FCust), bob);

    TOrvoContactFilter filter;
    TOrvoIDStringList staff;
    people.RetrieveContacts(staff, filter, -1);
    EXPECT_EQ(staff.Count(), 2) << "no department: every department";
    filter.SetDepartmentFilter(TOrvoDepartmentFilter::dfTechnician);
    // The list still holds two persons from the call before, so a count of 1 also shows that it is
    // refilled and not added to.
    people.RetrieveContacts(staff, filter, -1);
    ASSERT_EQ(staff.Count(), 1);
    EXPECT_EQ(staff.GetObjectID(0), bob);
    // A value the filter doesn't know must raise an exception instead of quietly returning
    // everybody or nobody.
    filter.SetDepartmentFilter(TOrvoDepartmentFilter(9));
    try {
        people.RetrieveContacts(staff, filter, -1);
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TdmCustContacts.RetrieveContacts: Unknown TOrvoDepartmentFilter"));
    }

    Db().ExecSQL(QStringLiteral("insert into dbo.CustContactTelephoneType (ContactID, Number, TelephoneTypeID) values (:p1, '+27 (82) 555 0000', 5)"),
                 {ann});
    TCustContactCommsRow row;
    // Ann has no number besides the type 5 one, so a fax number already in the row must survive
    // the call.
    row.ContactFaxNo = QStringLiteral("kept");
    people.GetCustContactForCommsConsole(ann, row, false);
    // The number is stored as "+27 (82) 555 0000" and handed out without spaces and brackets.
    EXPECT_EQ(row.CellNo, QStringLiteral("+27825550000"));
    EXPECT_EQ(row.ContactFaxNo, QStringLiteral("kept"));
    EXPECT_EQ(row.ToName, QStringLiteral("Lee, Ann"));
    EXPECT_TRUE(row.Selected);

    // The counting procedure takes ID lists: no task and no sub-category go as "-1".
    EXPECT_EQ(people.CalculateNoTasksForReassignContactsIncompleteTasks(bob, ann, -1, -1, -1, -1), 0);
    // The procedure's parameters keep their values after the call, so they can be read here. The
    // last four arguments were all -1, yet they are passed on differently: taskIDs as the text
    // "-1", officeID as null.
    auto& dm = dynamic_cast<TdmCustContacts&>(*people.GetDataModule());
    EXPECT_EQ(dm.spCountContactTaskReassign->ParamByName(QStringLiteral("taskIDs")).AsString(), QStringLiteral("-1"));
    EXPECT_TRUE(dm.spCountContactTaskReassign->ParamByName(QStringLiteral("officeID")).IsNull());
}

TEST_F(PersonTest, CopyingRightsToTheSamePersonIsRefusedBeforeTheDatabase)
{
    // Takes the place of the clerk as the acting person for the whole test.
    orvotest::ActAsAdministrator(Db());
    const int ann = People().AddPerson({.LastName = QStringLiteral("Lee"), .Login = QStringLiteral("ann"), .CustID = FCust});
    const int bob = People().AddPerson({.LastName = QStringLiteral("Moss"), .Login = QStringLiteral("bob"), .CustID = FCust});
    const int sales = People().AddGroup(QStringLiteral("Sales"), 0, {ann});
    const int stock = People().AddGroup(QStringLiteral("Stock"), 0, {bob});
    TOrvoCustContacts people;
    try {
        people.CopyAccessGroupsBetweenUsers(ann, ann, true);
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot copy access groups from a person back to the same person!"));
    }
    try {
        people.CopyAccountViewPermissionsBetweenUsers(bob, bob, false);
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot copy account view persmissions from a person back to the same person!"));
    }
    // The first person receives and the second one gives. With true, Bob's own groups are
    // replaced: he ends up in Sales and is no longer in Stock.
    people.CopyAccessGroupsBetweenUsers(bob, ann, true);
    // The group IDs are joined into one text before Count reads it. A single ID converts to its
    // number, while two of them, such as "3,4", would convert to 0, so this also fails if Bob kept
    // Stock.
    EXPECT_EQ(Count(QStringLiteral("select group_concat(GroupID) from dbo.GroupContactControlContact where ContactID = %1").arg(bob)), sales);
    Q_UNUSED(stock);
}

// Ann is added without an e-mail address, so sending must end in an exception and not look like
// success.
TEST_F(PersonTest, PasswordMailFailureReachesTheCaller)
{
    const int ann = People().AddPerson({.LastName = QStringLiteral("Lee"), .Login = QStringLiteral("ann"), .CustID = FCust});
    TOrvoCustContacts people;
    try {
        people.SendPasswordToContact(ann);
        FAIL() << "reported as sent";
    } catch (const db::EDatabaseError& e) {
        // Looks for the sentence within the message, so other text around it does no harm.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("The person has no e-mail address."))) << e.Message().toStdString();
    }
}

// Needs no database. The destination starts with a person of its own, and a count of 2 after the
// copy shows that its list was replaced; with appending it would be 3. The check of the second
// item shows that the order is kept.
TEST(DeptContacts, CopierCopiesTheDepartmentAndReplacesItsPersons)
{
    auto source = std::make_shared<TDeptContacts>();
    source->setIdDescription(2, QStringLiteral("Technicians"));
    IntfCast<IIdentityDescription>(source->getContacts()->Add())->setIdDescription(7, QStringLiteral("Moss"));
    IntfCast<IIdentityDescription>(source->getContacts()->Add())->setIdDescription(8, QStringLiteral("Lee, Ann"));
    auto destination = std::make_shared<TDeptContacts>();
    IntfCast<IIdentityDescription>(destination->getContacts()->Add())->setIdDescription(99, QStringLiteral("stale"));

    source->GetInterfaceCopier()->copy(source, destination);
    EXPECT_EQ(destination->getId(), 2);
    EXPECT_EQ(destination->getDescription(), QStringLiteral("Technicians"));
    ASSERT_EQ(destination->getContacts()->Count(), 2);
    EXPECT_EQ(IntfCast<IIdentityDescription>(destination->getContacts()->Item(1))->getDescription(), QStringLiteral("Lee, Ann"));
}

} // namespace

TEST_F(PersonTest, ANumberRowWithoutItsNumberIsRefusedByTheNumbersDataset)
{
    const int ann = People().AddPerson({.LastName = QStringLiteral("Lee"), .CustID = FCust, .OfficeID = 1});
    TOrvoCustContacts people;
    // Opens the numbers of this person, who has none yet, so the final count covers just the rows
    // posted below.
    people.RefreshTelephoneNumbersDataset(ann);
    db::DataSet& numbers = *people.GetTelephoneNumbersDataset();
    // Tries a null value, a null string and a real number. The first two must both be refused as
    // blank.
    for (const QVariant& typed : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("+27 (82) 555 0000"))}) {
        numbers.Append();
        numbers.FieldByName(QStringLiteral("Number")).SetValue(typed);
        try {
            numbers.Post();
            EXPECT_FALSE(typed.toString().isEmpty()) << "posted without a number";
        } catch (const EOrvoException& e) {
            EXPECT_TRUE(typed.toString().isEmpty());
            EXPECT_EQ(e.Message(), QStringLiteral("Number may not be blank."));
            // The refused row is still being edited. Cancel drops it, so the next round can append
            // a fresh one.
            numbers.Cancel();
        }
    }
    // Only the third value was posted; the two cancelled rows left nothing behind.
    EXPECT_EQ(numbers.RecordCount(), 1);
}

// LinkDetail ties a caller's query to the module's data source without opening it, and shows it in
// the caller's own source. A detail query normally takes parameters from the master's current row,
// so the test checks that the ContactID set by the caller is the one used.
TEST_F(PersonTest, ALinkedDetailShowsInItsSourceAndKeepsThePersonItsCallerSets)
{
    const int ann = People().AddPerson({.LastName = QStringLiteral("Lee"), .CustID = FCust});
    const int bob = People().AddPerson({.LastName = QStringLiteral("Moss"), .CustID = FCust});
    TOrvoCustContacts people;
    auto& dm = dynamic_cast<TdmCustContacts&>(*people.GetDataModule());
    db::Query detail(db::Connection::FindByName(QStringLiteral("DRMQ")));
    detail.SetSQL(QStringLiteral("select LastName from dbo.CustContact where contactID = :ContactID"));
    db::DataSource source;

    people.LinkDetail(&detail, &source);
    EXPECT_EQ(source.GetDataSet(), &detail);
    EXPECT_EQ(detail.MasterSource(), &dm.dsrcCustContacts);
    // With no dataset behind the master source there is no current row, and so nothing that could
    // replace the caller's parameter.
    EXPECT_EQ(dm.dsrcCustContacts.GetDataSet(), nullptr) << "the module's own source shows no dataset";
    EXPECT_FALSE(detail.Active());

    detail.ParamByName(QStringLiteral("ContactID")).SetAsInteger(bob);
    detail.Open();
    EXPECT_EQ(detail.FieldByName(QStringLiteral("LastName")).AsString(), QStringLiteral("Moss"));
    people.SetCustID(FCust);
    dm.LoadViewDataSet();
    ASSERT_EQ(dm.qryViewCustContact->RecordCount(), 2);
    // Puts the person list on Ann while the parameter still says Bob. Were the list the master,
    // reopening the detail would show Lee.
    dm.qryViewCustContact->Locate(QStringLiteral("ContactID"), ann);
    detail.Close();
    detail.Open();
    EXPECT_EQ(detail.FieldByName(QStringLiteral("LastName")).AsString(), QStringLiteral("Moss")) << "the person list is not its master";

    // No data source: only the link is made. No dataset: the source shows none.
    db::Query other(db::Connection::FindByName(QStringLiteral("DRMQ")));
    other.SetSQL(QStringLiteral("select 1 as x"));
    people.LinkDetail(&other, nullptr);
    EXPECT_EQ(other.MasterSource(), &dm.dsrcCustContacts);
    people.LinkDetail(nullptr, &source);
    EXPECT_EQ(source.GetDataSet(), nullptr);
    // Both queries stay linked, in the order they were linked. The call with a null dataset
    // cleared the caller's source and added no entry here.
    EXPECT_EQ(dm.dsrcCustContacts.Details(), (std::vector<db::DataSet*>{&detail, &other}));
}

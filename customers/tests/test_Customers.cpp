// The customer record over a fresh database: the defaults of a new record,
// the validation checks in their order, the save of the row with its
// collections and follow-up task in one transaction, loading, merge, clone
// and mass updates.
#include "testing/CustomerKeyHolders.h"
#include "customers_fixture.h"
#include "customers/record/dm_Customers.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/Exception.h"
#include <functional>
#include <gtest/gtest.h>

using namespace customerstest;

namespace {

// Turns a validation into a comparable text: the message of the first rtl::Exception, or an empty
// string when Validate returns normally. Validate is reached through the concrete class, hence the
// cast. Exceptions of other types pass through and fail the test.
QString ValidationMessage(IOrvoCustomer& Customer)
{
    try {
        dynamic_cast<TOrvoCustomer&>(Customer).Validate();
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return QString();
}

// Same contract as ValidationMessage, but for the whole save. The exception ends here, so the
// caller can go on to examine the record and the tables after a failed save.
QString SaveMessage(IOrvoCustomer& Customer)
{
    try {
        Customer.Save();
    } catch (const rtl::Exception& e) {
        return e.Message();
    }
    return QString();
}

// Adds a relationship in which the given customer pays for the slave account. The item is already
// in the customer's list when it is returned, so callers may ignore the pointer or use it for
// further changes, such as marking the item deleted.
TOrvoCustAccountRelationship* PayFor(IOrvoCustomer& Customer, int Slave, int SlaveCompany)
{
    auto* r = static_cast<TOrvoCustAccountRelationship*>(Customer.GetAccountRelationships().Add());
    r->SetSlaveCustID(Slave);
    r->SetSlaveCustCompanyID(SlaveCompany);
    // Read at the time of the call, so this is -1 for a customer not yet saved. The save test
    // still finds the relationship under the new ID afterwards, so the save has to supply the real
    // master.
    r->SetMasterCustID(Customer.GetID());
    r->SetContactID(UserID);
    r->SetHasChanged(true);
    return r;
}

class CustomerRecordTest : public CustomerTest {
protected:
    // Stores a customer through the record's own Save rather than by SQL, so the follow-up task is
    // made as well. A test that counts tasks must therefore clear Tasks after calling this.
    int StoredCustomer(const QString& name, int company = 1)
    {
        IOrvoCustomerPtr c = ValidCustomer(name);
        c->SetCompanyID(company);
        c->Save();
        return c->GetID();
    }
};

TEST_F(CustomerRecordTest, NewRecordTakesItsDefaultsFromTheSettingsAndOffersEveryStatusAndAccountType)
{
    // The settings have to be in place before NewCustomer, because the record takes its defaults
    // from them when it is created. The one country setting, 27, is expected in both the postal
    // and the street country.
    Settings = {{"DefaultCustProfVolID", "4"}, {"DefaultOfficeID", "3"}, {"DefaultCountryID", "27"}, {"CustCatIDPotential", "3"}};
    IOrvoCustomerPtr c = NewCustomer();
    EXPECT_EQ(c->GetID(), -1);
    EXPECT_EQ(c->GetProfileVolumeID(), 4);
    EXPECT_EQ(c->GetOfficeID(), 3);
    EXPECT_EQ(c->GetCountryID(), 27);
    EXPECT_EQ(c->GetStreetCountryID(), 27);
    EXPECT_EQ(c->GetUOwnerID(), UserID);
    EXPECT_EQ(c->GetChargeInterestID(), 2);
    // In these ID and number fields -1 stands for "nothing chosen", which keeps it apart from a
    // real 0.
    EXPECT_EQ(c->GetMasterStatusID(), -1);
    EXPECT_EQ(c->GetAccountTypeID(), -1);
    EXPECT_EQ(c->GetUServiceID(), -1);
    EXPECT_EQ(c->GetDebitOrderDayOfMonth(), -1);
    EXPECT_EQ(c->getBankId(), -1);
    EXPECT_EQ(c->GetYearsAtProp(), -1);
    // The status and type collections offer each possible entry, selected or not, so they are
    // filled even on a new record. Relationships are listed only where they exist, hence 0 below.
    EXPECT_EQ(c->GetStatus().Count(), 2);
    EXPECT_EQ(c->GetCustTypes().Count(), 6);
    EXPECT_EQ(c->GetAccountRelationships().Count(), 0);
    // With the potential category set to 3, a record whose status is still -1 does not count as
    // potential until MakePotential is called.
    EXPECT_FALSE(c->IsPotentialCustomer());
    dynamic_cast<TOrvoCustomer&>(*c).MakePotential();
    EXPECT_TRUE(c->IsPotentialCustomer());
}

TEST_F(CustomerRecordTest, MissingSettingsLeaveTheDefaultsEmptyAndAnUnstatusedRecordPotential)
{
    IOrvoCustomerPtr c = NewCustomer();
    EXPECT_EQ(c->GetProfileVolumeID(), -1);
    EXPECT_EQ(c->GetOfficeID(), -1);
    EXPECT_EQ(c->GetCountryID(), -1);
    // The opposite of the previous test: here the potential category has no setting either, and
    // the same status of -1 does count as potential.
    EXPECT_TRUE(c->IsPotentialCustomer());
}

// One row of the validation table. Change alters an otherwise valid customer, and Expected is the
// text of the check that must stop it, or an empty string if the customer must pass.
struct ValidationCase {
    const char* Name;
    // Comma-separated telephone prefixes, stored as a setting before the record is made. Blanks
    // around an entry do not count: "0800, 0860" still refuses 0860123456 and names "0860" in the
    // message.
    const char* Exclusions;
    std::function<void(IOrvoCustomer&)> Change;
    QString Expected;
};

TEST_F(CustomerRecordTest, ValidationRunsItsChecksInOrderWithTheirTexts)
{
    // The rows follow the order of the checks. Where a row breaks several rules at once, its
    // expected text shows which check comes first, so a reordering of the checks shows up here as
    // a changed message.
    const std::vector<ValidationCase> cases = {
        {"name first, even with everything missing", "", [](IOrvoCustomer& c) {
             // Two spaces count as an empty name. The company and the charge interest type are
             // broken as well, yet the name is the one reported.
             c.SetAcctName(QStringLiteral("  "));
             c.SetCompanyID(-1);
             c.SetChargeInterestID(-1);
         }, QStringLiteral("Account Name cannot be empty.")},
        {"payment type when the status demands complete data", "", [](IOrvoCustomer& c) {
             // This status demands complete data. The rows using it supply one more field each
             // time: with the status alone the payment type is missing, with account type 1 the
             // CSM, and with service person 5 as well the operations person.
             c.SetMasterStatusID(CheckedStatus);
         }, QStringLiteral("Payment Type on the billing tab must be selected.")},
        {"bank account number tested untrimmed", "", [](IOrvoCustomer& c) { c.SetBankAccountNo(QStringLiteral("123 ")); },
         QStringLiteral("Bank account number with value \"123 \" is not numeric.")},
        {"charge interest type", "", [](IOrvoCustomer& c) { c.SetChargeInterestID(-1); }, QStringLiteral("Charge Interest Type")},
        {"company", "", [](IOrvoCustomer& c) { c.SetCompanyID(-1); }, QStringLiteral("Company must be selected.")},
        {"office", "", [](IOrvoCustomer& c) { c.SetOfficeID(-1); }, QStringLiteral("Office must be selected.")},
        {"owner", "", [](IOrvoCustomer& c) { c.SetUOwnerID(-1); }, QStringLiteral("Owner must be selected.")},
        {"CSM when the status demands complete data", "", [](IOrvoCustomer& c) {
             c.SetMasterStatusID(CheckedStatus);
             c.SetAccountTypeID(1);
         }, QStringLiteral("CSM must be selected.")},
        {"operations when the status demands complete data", "", [](IOrvoCustomer& c) {
             c.SetMasterStatusID(CheckedStatus);
             c.SetAccountTypeID(1);
             c.SetUServiceID(5);
         }, QStringLiteral("Operations must be selected.")},
        {"excluded master telephone prefix", "0800,0860", [](IOrvoCustomer& c) { c.SetMasterTelNo(QStringLiteral("0860123456")); },
         QStringLiteral("Master Telephone numbers may not start with \"0860\"")},
        {"an entry after a comma and a space matches too", "0800, 0860", [](IOrvoCustomer& c) { c.SetMasterTelNo(QStringLiteral("0860123456")); },
         QStringLiteral("Master Telephone numbers may not start with \"0860\"")},
        {"paying for an account of another company, also when removed", "", [](IOrvoCustomer& c) {
             // The slave's company 2 differs from the customer's. Marking the relationship deleted
             // does not exempt it, so the check must look at removed items too.
             PayFor(c, 40, 2)->SetDeleted(true);
         }, QStringLiteral("This account may only pay for other accounts with the same [Company] field value")},
        {"debit order payment type without a bank account type", "", [](IOrvoCustomer& c) { c.SetAccountTypeID(2); },
         QStringLiteral("A bank account type must be specified\r\nPlease Use \"Current (cheque)\" if not used or unknown.")},
        {"debit order date", "", [](IOrvoCustomer& c) { c.SetDebitOrderDayOfMonth(-1); },
         QStringLiteral("Debit Order Date must be selected.")},
        {"a valid customer", "0800", [](IOrvoCustomer& c) {
             // Contains the excluded 0800, but not at the start, so it must pass. This keeps the
             // check a prefix test rather than a search anywhere in the number.
             c.SetMasterTelNo(QStringLiteral("0110800"));
             // A number of blanks alone passes as not filled in, whereas "123 " above is refused
             // for its trailing space.
             c.SetBankAccountNo(QStringLiteral("   "));
             PayFor(c, 40, 1);
         }, QString()},
    };
    for (const ValidationCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        // Written on each turn, even when empty, so that the list of one case does not carry over
        // into the next. It comes before ValidCustomer so that the record and its checks see the
        // right value.
        Settings[QStringLiteral("MasterTelNoExclusionList")] = QString::fromLatin1(tc.Exclusions);
        IOrvoCustomerPtr c = ValidCustomer();
        tc.Change(*c);
        EXPECT_EQ(ValidationMessage(*c), tc.Expected);
    }
}

TEST_F(CustomerRecordTest, AChangedMasterStatusIsCheckedWithTheServerForAStoredCustomer)
{
    // The customer is stored and then loaded into a second record, because the server check
    // concerns a status that differs from the stored one.
    const int id = StoredCustomer(QStringLiteral("Acme"));
    IOrvoCustomerPtr c = NewCustomer();
    c->Load(id);
    c->SetMasterStatusID(RestrictedStatus);
    EXPECT_EQ(ValidationMessage(*c), QStringLiteral("You are not in a user group allowed to change the master status to \"CLOSED\"."));
    // Two steps are needed before the same change is allowed: contact 77 becomes a member of the
    // group, and the session is told that contact 77 is its user. The record itself is not touched
    // in between, so the different outcome comes from the server.
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (901, 77)"));
    Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = 77"));
    EXPECT_EQ(ValidationMessage(*c), QString());
}

TEST_F(CustomerRecordTest, SavingANewCustomerWritesTheRowItsCollectionsAndExactlyOneFollowUpTask)
{
    // The slave must exist first, since the relationship needs its ID. Its own save made a task,
    // which is why Tasks is cleared before the customer under test is saved.
    const int slave = StoredCustomer(QStringLiteral("Branch"));
    Tasks.clear();
    IOrvoCustomerPtr c = ValidCustomer(QStringLiteral("Acme"));
    c->SetCity(QStringLiteral("Durban"));
    // A real zero, to be told apart from "not filled in". After loading it must still be 0, while
    // the untouched years at the property come back as -1.
    c->SetExtensionCount(0);
    // IndexOf turns the ID into a position, which GetItem expects. The two numbers need not agree,
    // so the ID must not be passed to GetItem directly.
    c->GetStatus().GetItem(c->GetStatus().IndexOf(2))->SetSelected(true);
    c->GetStatus().GetItem(c->GetStatus().IndexOf(2))->SetHasChanged(true);
    c->GetCustTypes().GetItem(c->GetCustTypes().IndexOf(1))->SetSelected(true);
    c->GetCustTypes().GetItem(c->GetCustTypes().IndexOf(1))->SetHasChanged(true);
    PayFor(*c, slave, 1);
    c->Save();

    const int id = c->GetID();
    ASSERT_GT(id, 0);
    // Has to stop the test on failure, because Tasks.front() below is undefined on an empty
    // vector.
    ASSERT_EQ(Tasks.size(), 1u);
    const TCustomerCreatedTask& t = Tasks.front();
    EXPECT_EQ(t.CreatorID, UserID);
    EXPECT_EQ(t.CreatorNote, QStringLiteral("Record Created"));
    // The task carries the customer's final ID, so it can only be made once the row has been given
    // one.
    EXPECT_EQ(t.CustomerID, id);
    // The date object is passed but holds a null, meaning no due date. The pointer is tested first
    // so that a missing object fails the test instead of crashing it.
    EXPECT_TRUE(t.DueDT && t.DueDT->GetIsNull());
    EXPECT_EQ(t.OwnerID, UserID);
    EXPECT_EQ(t.PriorityID, 8);
    EXPECT_EQ(t.StatusID, 4);
    EXPECT_EQ(t.SubCategoryID, 8);
    EXPECT_EQ(t.Subject, QStringLiteral("Updates"));

    // A second record is loaded so that the values below come from the database and not from the
    // memory of the record that was saved.
    IOrvoCustomerPtr loaded = NewCustomer();
    loaded->Load(id);
    EXPECT_EQ(loaded->GetAcctName(), QStringLiteral("Acme"));
    EXPECT_EQ(loaded->GetCity(), QStringLiteral("Durban"));
    EXPECT_EQ(loaded->GetMasterStatusID(), OpenStatus);
    EXPECT_EQ(loaded->GetUOwnerID(), UserID);
    EXPECT_EQ(loaded->GetExtensionCount(), 0);
    EXPECT_EQ(loaded->GetYearsAtProp(), -1);
    EXPECT_TRUE(loaded->GetStatus().GetItem(loaded->GetStatus().IndexOf(2))->GetSelected());
    EXPECT_TRUE(loaded->IsDRMQBranch());
    ASSERT_EQ(loaded->GetAccountRelationships().Count(), 1);
    EXPECT_EQ(loaded->GetAccountRelationships().GetRelationship(0)->GetSlaveCustID(), slave);
    // PayFor never set this name. Loading has to look it up from the slave customer.
    EXPECT_EQ(loaded->GetAccountRelationships().GetRelationship(0)->GetSlaveAcctName(), QStringLiteral("Branch"));
    EXPECT_EQ(loaded->GetTaskFilter().Count(), 2);

    loaded->SetCity(QStringLiteral("Cape Town"));
    loaded->Save();
    EXPECT_EQ(Tasks.size(), 1u) << "an existing customer's save makes no task";
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where City = 'Cape Town'")), 1);
}

TEST_F(CustomerRecordTest, LoadingTwiceLeavesOneItemPerRowInEveryCollection)
{
    const int id = StoredCustomer(QStringLiteral("Acme"));
    IOrvoCustomerPtr c = NewCustomer();
    c->Load(id);
    // The second load must replace the contents of the collections. If it appended, the counts
    // would double to 4, 12 and 4.
    c->Load(id);
    EXPECT_EQ(c->GetStatus().Count(), 2);
    EXPECT_EQ(c->GetCustTypes().Count(), 6);
    EXPECT_EQ(c->GetTaskFilter().Count(), 2);
}

TEST_F(CustomerRecordTest, LoadingAnIdWithoutARowRaisesBeforeAnyCollectionIsRead)
{
    IOrvoCustomerPtr c = NewCustomer();
    try {
        c->Load(4242);
        FAIL() << "no exception";
    } catch (const EDataSetIsEmpty& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Record(s) was not found with ID: 4242 for object TdmCustomers."));
    }
}

struct FailedSaveCase {
    const char* Name;
    std::function<void(IOrvoCustomer&)> Change;
    QString Expected;
};

// Both cases fail late, after the row and the task have been written, so they show that the save
// undoes finished steps and not merely that it refuses to start.
TEST_F(CustomerRecordTest, AFailedSaveOfANewCustomerLeavesNothingAndTheRecordNewAgain)
{
    const std::vector<FailedSaveCase> cases = {
        {"a numeric account number that is not the ID", [](IOrvoCustomer& c) { c.SetAcctNo(QStringLiteral("12345")); },
         QStringLiteral("Numeric AcctNo 12345 override not allowed")},
        {"the last step (sales indicator) refused", [](IOrvoCustomer& c) {
             // Type 6 is selected together with an indicator that does not exist, which makes the
             // sales indicator step raise the error.
             c.GetCustTypes().GetItem(c.GetCustTypes().IndexOf(6))->SetSelected(true);
             c.GetCustTypes().GetItem(c.GetCustTypes().IndexOf(6))->SetHasChanged(true);
             c.SetSalesIndicatorId(99);
         }, QStringLiteral("Unknown sales indicator 99.")},
    };
    for (const FailedSaveCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        Tasks.clear();
        const int before = Count(QStringLiteral("select count(*) from dbo.Customer"));
        IOrvoCustomerPtr c = ValidCustomer(QStringLiteral("Failing"));
        // Selects a status so that the save has a link row to write. Without it, the later count
        // of 0 in CustLinkStatus would prove nothing.
        c->GetStatus().GetItem(0)->SetSelected(true);
        c->GetStatus().GetItem(0)->SetHasChanged(true);
        tc.Change(*c);
        EXPECT_EQ(SaveMessage(*c), tc.Expected);
        EXPECT_EQ(c->GetID(), -1);
        EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer")), before);
        EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustLinkStatus")), 0);
        // The task's table row is rolled back with the rest, whereas the in-memory Tasks list is
        // not part of the transaction and keeps its entry. Together the two checks show that the
        // task was made and then undone.
        EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.FakeTask")), 0);
        EXPECT_EQ(Tasks.size(), 1u) << "the task was made, then rolled back";
        // The name "Failing" is gone too. After a failed save of a new customer the entered data
        // must be filled in again before another attempt.
        EXPECT_EQ(c->GetAcctName(), QString()) << "a fresh empty row";
    }
}

TEST_F(CustomerRecordTest, AccountNumbersThatAreNotPositiveWholeNumbersOrAreTheIDSave)
{
    // Text, a signed number and an empty value are not positive whole numbers, so the rule that a
    // numeric account number must equal the ID does not touch them.
    for (const QString& no : {QStringLiteral("ACME01"), QStringLiteral("-5"), QString()}) {
        SCOPED_TRACE(no.toStdString());
        IOrvoCustomerPtr c = ValidCustomer();
        c->SetAcctNo(no);
        EXPECT_EQ(SaveMessage(*c), QString());
    }
    // The ID is known only after the first save, so a matching account number can be given only in
    // a second one.
    IOrvoCustomerPtr c = ValidCustomer();
    c->Save();
    c->SetAcctNo(QString::number(c->GetID()));
    EXPECT_EQ(SaveMessage(*c), QString());
}

TEST_F(CustomerRecordTest, RemovingAPaysForRelationshipKeepsItAsHistoryEndedAtTheServersTime)
{
    const int slave = StoredCustomer(QStringLiteral("Branch"));
    IOrvoCustomerPtr master = ValidCustomer(QStringLiteral("Head office"));
    PayFor(*master, slave, 1);
    master->Save();

    IOrvoCustomerPtr loaded = NewCustomer();
    loaded->Load(master->GetID());
    ASSERT_EQ(loaded->GetAccountRelationships().Count(), 1);
    TOrvoCustAccountRelationship* r = loaded->GetAccountRelationships().GetRelationship(0);
    // Removal is a mark on the item, carried out by the next Save. The item must also be flagged
    // as changed.
    r->SetDeleted(true);
    r->SetHasChanged(true);
    loaded->Save();

    // The old row stays and a second one with a null master is added, so one payment that was
    // started and ended makes two rows for the slave.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustAccountRelationship where SlaveCustID = %1").arg(slave)), 2);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustAccountRelationship where SlaveCustID = %1 and MasterCustID is null").arg(slave)), 1);
    loaded->Load(master->GetID());
    EXPECT_EQ(loaded->GetAccountRelationships().Count(), 0);
    TdmCustomers dm;
    TOrvoCustAccountRelationshipList history;
    dm.GetSlaveAccountRelationships(slave, history);
    ASSERT_EQ(history.Count(), 2);
    // The history runs from newest to oldest, and the null master of the ending row is read as -1.
    EXPECT_EQ(history.GetRelationship(0)->GetMasterCustID(), -1) << "the latest row ends the payment";
    EXPECT_EQ(history.GetRelationship(1)->GetMasterCustID(), master->GetID());
}

// Adds a pair of accounts to merge, clone and update. The duplicate differs from the master in
// company, office and URL and has one person, so a test can tell from the value which account it
// came from.
class CustomerAccountsTest : public CustomerRecordTest {
protected:
    int Master = -1;
    int Dup = -1;
    void SetUp() override
    {
        // The base set-up has to run first, because storing the customers below relies on it.
        CustomerRecordTest::SetUp();
        Master = StoredCustomer(QStringLiteral("Acme"));
        IOrvoCustomerPtr dup = ValidCustomer(QStringLiteral("Acme (2)"));
        dup->SetCompanyID(2);
        dup->SetOfficeID(4);
        dup->SetURL(QStringLiteral("acme.example"));
        dup->Save();
        Dup = dup->GetID();
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (CustID, FirstName, LastName) values (:c, 'Ann', 'Dup')"), {Dup});
    }
    // Reads one stored field as text, with a null coming back as an empty string. The column name
    // is pasted into the statement since it cannot be a bound parameter; the ID is bound.
    QString Column(int id, const QString& column)
    {
        return Db().ExecSQLScalar(QStringLiteral("select %1 from dbo.Customer where CustID = :id").arg(column), {id}).toString();
    }
    // An empty result means the merge succeeded. Each call uses its own data module, which is gone
    // again when the statement ends.
    QString MergeMessage(int master, int dup, TOrvoCustMergeTypes values)
    {
        try {
            TdmCustomers().DeduplicateAccount(master, dup, values);
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return QString();
    }
};

TEST_F(CustomerAccountsTest, MergeWithoutChosenValuesRunsOnlyTheMergeProcedure)
{
    // With no values chosen the person moves to the master, but the duplicate's row stays and the
    // master keeps its office 1.
    EXPECT_EQ(MergeMessage(Master, Dup, {}), QString());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where CustID = %1").arg(Dup)), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact where CustID = %1").arg(Master)), 1);
    EXPECT_EQ(Column(Master, QStringLiteral("OfficeID")), QStringLiteral("1"));
}

TEST_F(CustomerAccountsTest, MergeWithChosenValuesGivesTheMasterThemAndDeletesTheDuplicate)
{
    EXPECT_EQ(MergeMessage(Master, Dup, {TOrvoCustMergeType::cmtOffice, TOrvoCustMergeType::cmtCompany, TOrvoCustMergeType::cmtURL}),
              QString());
    EXPECT_EQ(Column(Master, QStringLiteral("OfficeID")), QStringLiteral("4"));
    EXPECT_EQ(Column(Master, QStringLiteral("CompanyID")), QStringLiteral("2"));
    EXPECT_EQ(Column(Master, QStringLiteral("URL")), QStringLiteral("acme.example"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where CustID = %1").arg(Dup)), 0);
}

TEST_F(CustomerAccountsTest, AMergeLeavesTheDuplicatesContractGroupingAndAttachmentOnTheKeptCustomerAndNothingOrphaned)
{
    // The contract refers to entity 5, so the entity goes in before it.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerEntity (ID, CustID, Description) values (5, :d, 'Head office')"), {Dup});
    Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, EntityID) values (9, :d, 5)"), {Dup});
    Db().ExecSQL(QStringLiteral("insert into dbo.Attachments (AttachID, FileName, CustID) values (3, 'deal.pdf', :d)"), {Dup});
    ASSERT_EQ(MergeMessage(Master, Dup, {TOrvoCustMergeType::cmtURL}), QString());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where CustID = %1").arg(Dup)), 0);
    EXPECT_EQ(orvotest::CustomerKeyHolders(Db(), Dup), QStringList());
    // The rows must have moved, not vanished. The empty list of key holders above would also be
    // met if the merge had simply deleted them.
    for (const QString& table : {QStringLiteral("Contract"), QStringLiteral("CustomerEntity"), QStringLiteral("Attachments")})
        EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.%1 where CustID = %2").arg(table).arg(Master)), 1) << table.toStdString();
}

TEST_F(CustomerAccountsTest, MergeRefusesWithoutADuplicateOrWithTheKeptCustomerBeforeChangingAnything)
{
    EXPECT_EQ(MergeMessage(Master, -1, {TOrvoCustMergeType::cmtOffice}), QStringLiteral("Select the duplicate account to merge."));
    EXPECT_EQ(MergeMessage(Master, Master, {TOrvoCustMergeType::cmtOffice}), QStringLiteral("An account cannot be merged into itself."));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where CustID in (%1, %2)").arg(Master).arg(Dup)), 2);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact where CustID = %1").arg(Dup)), 1);
}

TEST_F(CustomerAccountsTest, AMergeWhoseMasterFailsValidationLeavesNothingOfTheMerge)
{
    // The duplicate's company breaks the master's pays-for rule.
    const int slave = StoredCustomer(QStringLiteral("Branch"));
    IOrvoCustomerPtr master = NewCustomer();
    master->Load(Master);
    // The slave belongs to company 1, as the master does so far, so this save passes. Taking over
    // the duplicate's company 2 is what breaks the rule during the merge.
    PayFor(*master, slave, 1);
    master->Save();
    EXPECT_EQ(MergeMessage(Master, Dup, {TOrvoCustMergeType::cmtCompany}),
              QStringLiteral("This account may only pay for other accounts with the same [Company] field value"));
    // A successful merge moves this person to the master. Finding the person still with the
    // duplicate shows that the move was undone.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact where CustID = %1").arg(Dup)), 1);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer where CustID = %1").arg(Dup)), 1);
}

TEST_F(CustomerAccountsTest, CloneReturnsTheNewCustomersIDWithCopiesOfThePersonsAndTheBillingTheyReceive)
{
    // Count returns the first value of a query as a number, so it serves here to read an ID. This
    // works because the duplicate has exactly one person.
    const int person = Count(QStringLiteral("select contactID from dbo.CustContact where CustID = %1").arg(Dup));
    // The test's own report types in place of the seeded ones.
    Db().ExecSQL(QStringLiteral("delete from dbo.CustReportType"));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustReportType (CustReportTypeID, Description) values (7, 'Invoice'), (8, 'Statement')"));
    // The person receives two reports for the duplicate and one for the master. The clone should
    // copy the first two and leave out the third.
    Db().ExecSQL(QStringLiteral("insert into dbo.BillingReportRecipient (ContactID, CustID, CustReportTypeID, ReportFormatID) values "
                                "(:p, :c, 7, 1), (:p, :c, 8, 1), (:p, :m, 7, 1)"),
                 {person, Dup, Master});
    const int clone = TdmCustomers().CloneCustomer(Dup);
    ASSERT_GT(clone, Dup);
    EXPECT_EQ(Column(clone, QStringLiteral("AcctName")), QStringLiteral("Acme (2)"));
    EXPECT_EQ(Column(clone, QStringLiteral("OfficeID")), QStringLiteral("4"));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact where CustID = %1").arg(clone)), 1);
    const int copy = Count(QStringLiteral("select contactID from dbo.CustContact where CustID = %1").arg(clone));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.BillingReportRecipient where ContactID = %1 and CustID = %2 "
                                   "and CustReportTypeID in (7, 8)")
                        .arg(copy)
                        .arg(clone)),
              2);
    // Counts the copy's rows for any customer. A total of 2 rather than 3 shows that the report
    // for the master was not carried over.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.BillingReportRecipient where ContactID = %1").arg(copy)), 2)
        << "the copy receives the original's reports for the cloned account only";
}

TEST_F(CustomerAccountsTest, MassUpdateMakesThePersonTheChosenRolesOfEveryListedCustomer)
{
    // Type 5 makes the duplicate a stock account, whose owner the mass update must leave alone
    // while still changing its service person.
    Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (:c, 5)"), {Dup});
    // The customers are passed as one comma-separated list. The first two flags choose the owner
    // and service roles, and the roles whose flags are false must stay as they were, as the empty
    // UTechID shows.
    TdmCustomers().CustMassUpdates(QStringLiteral("%1,%2").arg(Master).arg(Dup), 55, true, true, false, false, false, false, false, false);
    EXPECT_EQ(Column(Master, QStringLiteral("UOwnerID")), QStringLiteral("55"));
    EXPECT_EQ(Column(Master, QStringLiteral("UServiceID")), QStringLiteral("55"));
    EXPECT_EQ(Column(Master, QStringLiteral("UTechID")), QString());
    EXPECT_EQ(Column(Dup, QStringLiteral("UServiceID")), QStringLiteral("55"));
    EXPECT_EQ(Column(Dup, QStringLiteral("UOwnerID")), QString::number(UserID)) << "a stock account keeps its owner";
}

} // namespace

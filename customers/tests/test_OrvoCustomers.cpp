// The customer front over a fresh database: the list with its filters as
// they reach the procedure, the acting user's view, find, name clashes, the
// small queries, the communications console's recipients and the account
// picker showing real customers.
#include "customers_fixture.h"
#include "customers/front/un_OrvoCustomers.h"
#include "core/lists/un_IDStringList.h"
#include "core/types/un_Types.h"
#include "platform/data/DataSet.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSource.h"
#include "platform/rtl/Exception.h"
#include "shell/frames/fr_SelectAccount.h"
#include "tasks_comms/comms/un_CommsConsoleRecipients.h"
#include <QColor>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <vector>

using namespace customerstest;

namespace {

// Every test starts with four accounts: three stored through the customer object in offices 1 and
// 7, and account 900, inserted directly with person 500 as its owner. The tests change these rows
// freely, so each one has to put the values it checks in place itself.
class CustomerFrontTest : public CustomerTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below already use its database and UserID.
        CustomerTest::SetUp();
        // The session's connection acts for the logged-in user, as after a log-in.
        db::Connection::FindByName(QStringLiteral("DRMQ"))
            ->ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = :c"), {UserID});
        // Office 7 goes in before a customer is stored under it. Its name, North, comes back in
        // the clash list and in the communications console.
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (7, 'North')"));
        // The three names are picked for their order and their characters. By name they sort as
        // 100% Networks, Acme, Acme [SA], while they are stored as Acme, Acme [SA], 100% Networks,
        // so a list by name and a list by age can't be mistaken for each other. The percent sign
        // and the bracket both have a meaning in a LIKE pattern.
        Acme = Stored(QStringLiteral("Acme"), 1);
        Bracket = Stored(QStringLiteral("Acme [SA]"), 7);
        Percent = Stored(QStringLiteral("100% Networks"), 1);
        // Another person's account: not in the acting user's view.
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID, UOwnerID) values (900, 'Acme Other', 'AO9', 1, 500)"));
    }
    // Saves a valid customer and hands back the ID it has after Save, so tests refer to customers
    // by that ID and not by a fixed number. Other tests count on the saved customer being owned by
    // the acting user.
    int Stored(const QString& name, int office)
    {
        IOrvoCustomerPtr c = ValidCustomer(name);
        c->SetOfficeID(office);
        c->Save();
        return c->GetID();
    }
    // Collects one integer column in row order, so comparing the result checks the sorting as well
    // as the content. The walk leaves the dataset at its end: a test that needs a current row
    // afterwards has to move there itself.
    static std::vector<int> Ids(db::DataSet& ds, const QString& field = QStringLiteral("custID"))
    {
        std::vector<int> r;
        for (ds.First(); !ds.Eof(); ds.Next())
            r.push_back(ds.FieldByName(field).AsInteger());
        return r;
    }
    // Reads the parameter from the query behind the front, so it shows what the last
    // LoadViewDataSet sent and not what a setter was merely given.
    static db::Param& Param(TOrvoCustomers& f, const char* name)
    {
        return f.Customers().qryViewCustomers->ParamByName(QString::fromLatin1(name));
    }

    int Acme = 0, Bracket = 0, Percent = 0;
};

TEST_F(CustomerFrontTest, AFreshFrontListsTheUsersCustomersWithEveryFilterOff)
{
    TOrvoCustomers front;
    front.LoadViewDataSet();
    // Switched off has three forms here: -1 for these parameters, null for the next group and 0
    // for ListFilterID. A change that unifies them changes what the procedure receives.
    for (const char* name : {"UserID", "UserColID", "officeID", "CustTypeID", "CustStrategyID", "CustCategoryID", "CompanyID", "CountryID",
                             "SVAstatusID"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Param(front, name).AsInteger(), -1);
    }
    for (const char* name : {"permContactId", "CustGroupID", "CustCatStatID", "RouterTypesFilter", "FilterDealerAccounts"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(Param(front, name).IsNull());
    }
    EXPECT_EQ(Param(front, "ListFilterID").AsInteger(), 0);
    // The front's own values differ from what it sends: a master status of 0 and a group of -1
    // both went out as null above.
    EXPECT_EQ(front.GetSearchCustCatStatID(), 0);
    EXPECT_EQ(front.GetCustGroupFilterID(), -1);
    EXPECT_EQ(Ids(*front.ViewDataset()), (std::vector<int>{Percent, Acme, Bracket})) << "not the other person's account";
    EXPECT_EQ(front.GetDbCust()->ConnectionName(), QStringLiteral("DRMQ_Cust"));
}

TEST_F(CustomerFrontTest, TheFiltersReachTheListAsTheirParametersSay)
{
    // Set is applied to a fresh front, Param names the parameter to read back, Sent is its
    // expected value and Listed holds the customer IDs in the expected order.
    struct Case {
        const char* Name;
        std::function<void(TOrvoCustomers&)> Set;
        const char* Param;
        QVariant Sent;
        std::vector<int> Listed;
    };
    // None of the three customers passes as a dealer account, so yes lists nothing and no lists
    // all. A master status of -1 goes out as -1, where the untouched front sends null. Person 500
    // does own account 900, but the acting user's view still leaves it out, so that case is empty.
    // Newest on top is the reverse of the order in which SetUp stored the customers.
    const std::vector<Case> cases = {
        {"dealer accounts yes", [](TOrvoCustomers& f) { f.SetFilterDealerAccounts(TOrvoYesNoBoth::ynbYes); }, "FilterDealerAccounts", true, {}},
        {"dealer accounts no", [](TOrvoCustomers& f) { f.SetFilterDealerAccounts(TOrvoYesNoBoth::ynbNo); }, "FilterDealerAccounts", false,
         {Percent, Acme, Bracket}},
        {"office", [](TOrvoCustomers& f) { f.SetFilterOfficeID(7); }, "officeID", 7, {Bracket}},
        {"master status sent as given", [](TOrvoCustomers& f) { f.SetSearchCustCatStatID(-1); }, "CustCatStatID", -1, {Percent, Acme, Bracket}},
        {"another person narrows the view", [](TOrvoCustomers& f) { f.SetFilterContactID(500); }, "permContactId", 500, {}},
        {"a list filter of customer IDs", [this](TOrvoCustomers& f) {
             // Filter 2 reads the text as customer IDs. Account 900 is named in it too, yet only
             // Acme is listed: the list filter narrows the user's view and can't widen it.
             f.SetListFilterID(2);
             f.SetListFilter(QStringLiteral("%1,%2").arg(Acme).arg(900));
         }, "ListFilterID", 2, {Acme}},
        {"newest on top", [](TOrvoCustomers& f) { f.SetOrderNewOnTop(true); }, "OrderNewOnTop", true, {Percent, Bracket, Acme}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.Name);
        // A new front for each case keeps one case's filter from leaking into the next.
        TOrvoCustomers front;
        tc.Set(front);
        front.LoadViewDataSet();
        EXPECT_EQ(Param(front, tc.Param).Value(), tc.Sent);
        EXPECT_EQ(Ids(*front.ViewDataset()), tc.Listed);
    }
}

TEST_F(CustomerFrontTest, ASearchTextWithPercentOrABracketIsSentAsDataAndKeepsTheListPosition)
{
    TOrvoCustomers front;
    front.SetSearchColumn(QStringLiteral("AcctName"));
    // The caller supplies the wildcard: "Acme%" finds both Acme names and "100%" the one that
    // starts with 100. In "Acme [%" the bracket has to count as a plain character, since in a LIKE
    // pattern it would open a character set and miss "Acme [SA]". The last text holds a quote and
    // a statement and must simply match no name.
    const struct {
        const char* Text;
        std::vector<int> Listed;
    } cases[] = {{"Acme%", {Acme, Bracket}}, {"100%", {Percent}}, {"Acme [%", {Bracket}}, {"x'; delete from dbo.Customer; --%", {}}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.Text);
        front.SetSearchText(QString::fromLatin1(tc.Text));
        front.LoadViewDataSet();
        EXPECT_EQ(Ids(*front.ViewDataset()), tc.Listed);
    }
    // SetUp of this class adds four customers and the fifth row was there before them. An
    // unchanged total shows that the statement inside the search text was never run.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.Customer")), 5);
    front.SetSearchText(QStringLiteral("Acme%"));
    front.LoadViewDataSet();
    // "Acme%" lists Acme and then Acme [SA], so record 2 is Bracket. A reload that began again at
    // the top would stand on Acme instead.
    front.ViewDataset()->SetRecNo(2);
    front.LoadViewDataSet();
    EXPECT_EQ(front.ViewDataset()->FieldByName(QStringLiteral("custID")).AsInteger(), Bracket) << "reopened on the same row";
}

TEST_F(CustomerFrontTest, FindKeepsToTheUsersCustomersAndCanAskForThoseWithoutAnOwner)
{
    // Percent loses its owner but gets a ViewPermCust row for the acting user, which keeps it
    // among that user's customers. Without that row the two results below would not hold.
    Db().ExecSQL(QStringLiteral("update dbo.Customer set UOwnerID = null where CustID = :c"), {Percent});
    Db().ExecSQL(QStringLiteral("insert into dbo.ViewPermCust (ContactID, CustID) values (:u, :c)"), {UserID, Percent});
    TOrvoCustomers front;
    front.SetSearchColumn(QStringLiteral("AcctName"));
    // A lone percent sign matches every name, so only the user's view and the flag decide what is
    // found. Account 900 stays out of both results.
    front.SetSearchText(QStringLiteral("%"));
    front.LoadFindCustomer(false);
    EXPECT_EQ(Ids(*front.FindCustomerDataset(), QStringLiteral("CustID")), (std::vector<int>{Percent, Acme, Bracket}));
    front.LoadFindCustomer(true);
    EXPECT_EQ(Ids(*front.FindCustomerDataset(), QStringLiteral("CustID")), (std::vector<int>{Percent}));
}

TEST_F(CustomerFrontTest, TheNameClashListHoldsTheOtherAccountsWithTheirColourAndNoItemID)
{
    // The fixture's customers carry status 1, so its colour is the one that the clash items must
    // show. The stored text is a colour name that has to be turned into a QColor.
    Db().ExecSQL(QStringLiteral("update dbo.CustCategoryStatus set colour = 'clRed' where custCategoryStatusID = 1"));
    TOrvoCustomers front;
    TOrvoCustClashList list;
    // This blank item would make the count 3 if the call added to the list instead of refilling
    // it.
    list.Add();
    // The lower-case text finds names written with a capital, and account 900 is among the clashes
    // although the acting user can't see it in the customer list. The last argument is the
    // customer being edited, whose own row is left out.
    front.GetCustClashList(list, QStringLiteral("acme"), Acme);
    ASSERT_EQ(list.Count(), 2) << "emptied first; the customer's own row left out";
    auto* first = static_cast<TOrvoCustClash*>(list.GetItem(0));
    EXPECT_EQ(first->GetAcctName(), QStringLiteral("Acme [SA]"));
    EXPECT_EQ(first->GetAcctStatus(), QStringLiteral("ACTIVE"));
    EXPECT_EQ(first->GetOffice(), QStringLiteral("North"));
    EXPECT_EQ(first->GetCustColour(), QColor(Qt::red));
    // A clash item carries no customer ID, so code that shows the list can't use GetID to open the
    // account.
    EXPECT_EQ(first->GetID(), 0);
    EXPECT_EQ(static_cast<TOrvoCustClash*>(list.GetItem(1))->GetAcctName(), QStringLiteral("Acme Other"));
    Db().ExecSQL(QStringLiteral("update dbo.CustCategoryStatus set colour = null"));
    // The customer given is -1, an ID that no stored row has. The status colours were set to null
    // just before, so this call also covers a clash without a colour.
    front.GetCustClashList(list, QStringLiteral("Acme Other Ltd"), -1);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(static_cast<TOrvoCustClash*>(list.GetItem(0))->GetCustColour(), QColor(Qt::black)) << "no colour reads 0";
}

TEST_F(CustomerFrontTest, NotesAndEmailContactsOfACustomer)
{
    Db().ExecSQL(QStringLiteral("update dbo.Customer set Note = :n where CustID = :c"), {QStringLiteral("Line one\r\nLine two"), Acme});
    TOrvoCustomers front;
    // The old entry has to vanish: the note replaces the list, one entry for each line of the
    // stored text.
    QStringList note{QStringLiteral("stale")};
    front.GetNote(Acme, note);
    EXPECT_EQ(note, (QStringList{QStringLiteral("Line one"), QStringLiteral("Line two")}));
    // With -1 for the customer the list is emptied, so the previous customer's note can't linger.
    front.GetNote(-1, note);
    EXPECT_TRUE(note.isEmpty());

    const int p = People().AddPerson({.LastName = QStringLiteral("Mail"), .FirstName = QStringLiteral("Mo"), .CustID = Acme});
    // This contact has no e-mail address and must not appear among the e-mail contacts.
    People().AddPerson({.LastName = QStringLiteral("NoMail"), .CustID = Acme});
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set EMailAddr = 'mo@acme.test' where contactID = :p"), {p});
    TOrvoBasicEmailList contacts;
    // The same call twice gives the same person twice: the method neither empties the list nor
    // drops duplicates, so a caller that reuses a list has to clear it. Item 1 below is the one
    // from the second call.
    front.GetEmailContactsForCustomer(contacts, Acme);
    front.GetEmailContactsForCustomer(contacts, Acme);
    ASSERT_EQ(contacts.Count(), 2) << "appended, not replaced";
    auto* item = static_cast<TOrvoBasicEmailItem*>(contacts.GetItem(1));
    EXPECT_EQ(item->GetID(), p);
    EXPECT_EQ(item->GetName(), QStringLiteral("Mail, Mo"));
    EXPECT_EQ(item->GetEmailAddress(), QStringLiteral("mo@acme.test"));
}

TEST_F(CustomerFrontTest, AccountLookupsAndTheAccountsOfTheFixedTypes)
{
    Db().ExecSQL(QStringLiteral("update dbo.Customer set AcctNo = 'AC-1', CountryID = 27 where CustID = :c"), {Acme});
    // Type 1 makes Acme a branch and type 5 makes Bracket a stock account. No customer gets a type
    // that the PABX query looks for, so its list has to come back empty.
    Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (:a, 1), (:b, 5)"), {Acme, Bracket});
    TOrvoCustomers front;
    QString no, name;
    front.GetAcctNoAcctName(Acme, no, name);
    EXPECT_EQ(no, QStringLiteral("AC-1"));
    EXPECT_EQ(name, QStringLiteral("Acme"));
    // The odd starting values show that the lookup really writes both numbers.
    int id = -5, country = -5;
    front.GetCustIDAcctName(QStringLiteral("AC-1"), id, name, country);
    EXPECT_EQ(id, Acme);
    EXPECT_EQ(country, 27);
    front.GetCustIDAcctName(QStringLiteral("NOPE"), id, name, country);
    EXPECT_EQ(id, 0) << "an unknown number reads 0";

    TOrvoIDStringList list;
    // One list serves three calls in a row. Each refills it: the count stays at 1 for the second
    // call and drops to 0 for the third.
    front.GetDRMQBranches(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetObjectID(0), Acme);
    front.GetDRMQStockAccounts(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetObjectID(0), Bracket);
    front.GetPABXCustIDs(list);
    EXPECT_EQ(list.Count(), 0);

    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerGeocoding (CustID, Latitude, Longitude) values (:c, -29.85, 31.02)"), {Acme});
    const TLocationCoord2D at = front.GetCustomerGeocode(Acme);
    EXPECT_DOUBLE_EQ(at.Latitude, -29.85);
    EXPECT_DOUBLE_EQ(at.Longitude, 31.02);
    // A customer without a geocoding row reads 0 and raises no error.
    EXPECT_DOUBLE_EQ(front.GetCustomerGeocode(Bracket).Latitude, 0);
}

TEST_F(CustomerFrontTest, ReferenceListsComeAsTextAndIDPairs)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.CustStrategyType (custStrategyTypeID, description) values (4, 'Grow')"));
    TOrvoCustomers front;
    TOrvoIDStringList list;
    front.GetCustStrategyTypes(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetDescriptionValue(0), QStringLiteral("Grow"));
    EXPECT_EQ(list.GetObjectID(0), 4);
    front.GetCustCategoryStatusList(list);
    // These three statuses, like the six customer types below, come with the fresh database and
    // not from this test, so a change to that starting data changes the counts. The strategy read
    // before is gone from the list.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.GetDescriptionValue(0), QStringLiteral("ACTIVE"));
    EXPECT_EQ(list.GetObjectID(0), OpenStatus);
    front.GetCustTypes(list);
    EXPECT_EQ(list.Count(), 6);
    // The IDs in this text are the values SetListFilterID takes; the filter test uses 2 to list by
    // customer ID.
    EXPECT_EQ(front.GetOrvoCustomerServicesListFilters(), QStringLiteral("1=Account numbers\r\n2=Customer IDs"));
}

TEST_F(CustomerFrontTest, TheCommsConsoleAsksForTheServiceStateItsChoiceSaysAndGathersTheContacts)
{
    const int p = People().AddPerson({.LastName = QStringLiteral("Main"), .FirstName = QStringLiteral("Mo"), .CustID = Bracket});
    Db().ExecSQL(QStringLiteral("update dbo.CustContact set MainContact = 1, EMailAddr = 'mo@acme.test' where contactID = :p"), {p});
    // Contacts who have not opted in are listed only for a user with that right.
    const int group = People().AddGroup(QStringLiteral("Bulk mail"), 0, {UserID});
    // The right is given to the group, and the user holds it by being a member.
    Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, 541)"), {group});
    struct Case {
        const char* Name;
        bool Activated;
        bool Disconnected;
    };
    // Both flags set means no restriction by service state. Bracket has no contract, so it counts
    // neither as activated nor as disconnected and turns up only in the last case.
    for (const Case& tc : {Case{"activated only", true, false}, Case{"disconnected only", false, true}, Case{"all", true, true}}) {
        SCOPED_TRACE(tc.Name);
        TOrvoCustomers front;
        // The second filter is left untouched, which is why its office is expected as -1 while the
        // first one sends 7.
        TFilterObj andFilter, orFilter;
        andFilter.Office = 7;
        andFilter.ServiceActivated = tc.Activated;
        andFilter.ServiceDisconnected = tc.Disconnected;
        TOrvoCommsConsoleCustList list;
        // The blank item takes index 0. A count of 1 then means that nothing was found, and the
        // first real customer stands at index 1.
        list.Add();
        front.GetCustomersForCommsConsole(andFilter, orFilter, list, false, true);
        // The parameters are still readable on the procedure after the call, so the test can check
        // the request apart from its result.
        db::StoredProc& sp = *front.Customers().sprsGetCustForCommsConsole;
        EXPECT_EQ(sp.ParamByName(QStringLiteral("@ServiceActive")).AsBoolean(), tc.Activated);
        EXPECT_EQ(sp.ParamByName(QStringLiteral("@ServiceDisconnected")).AsBoolean(), tc.Disconnected);
        EXPECT_EQ(sp.ParamByName(QStringLiteral("@AndOfficeID")).AsInteger(), 7);
        EXPECT_EQ(sp.ParamByName(QStringLiteral("@OrOfficeID")).AsInteger(), -1);
        if (tc.Activated != tc.Disconnected) {
            EXPECT_EQ(list.Count(), 1) << "the customer has no contracts; the list is appended to";
            // There is no item at index 1 in these cases, so the checks below must be skipped.
            continue;
        }
        ASSERT_EQ(list.Count(), 2);
        TOrvoCommsConsoleCustItem* cust = list.GetCustomer(1);
        EXPECT_EQ(cust->CustID, Bracket);
        EXPECT_EQ(cust->AcctName, QStringLiteral("Acme [SA]"));
        EXPECT_EQ(cust->Office, QStringLiteral("North"));
        EXPECT_EQ(cust->OwnerID, UserID);
        EXPECT_EQ(cust->CustStatus, QStringLiteral("ACTIVE"));
        EXPECT_TRUE(cust->GetSelected());
        ASSERT_EQ(cust->GetContactList().Count(), 1);
        // The contact combines what was stored above: the name as last name, first name, the
        // address and the main mark. No cell number was given, and it reads as an empty text.
        TOrvoCommsConsoleContactItem* person = cust->GetContactList().GetContact(0);
        EXPECT_EQ(person->ContactID, p);
        EXPECT_EQ(person->ToName, QStringLiteral("Main, Mo"));
        EXPECT_EQ(person->EmailAddress, QStringLiteral("mo@acme.test"));
        EXPECT_TRUE(person->Main);
        EXPECT_TRUE(person->Active);
        EXPECT_TRUE(person->GetSelected());
        EXPECT_TRUE(person->CellNo.isEmpty());
    }
}

TEST_F(CustomerFrontTest, TheAccountPickerShowsARealCustomerAndRefusesAnUnknownOne)
{
    Db().ExecSQL(QStringLiteral("update dbo.Customer set AcctNo = 'AC-1' where CustID = :c"), {Acme});
    TfrSelectAccount frame;
    frame.LoadCust(Acme);
    EXPECT_EQ(frame.GetCustID(), Acme);
    EXPECT_EQ(frame.elBtnEditAccount->text(), QStringLiteral("Acme(AC-1)"));
    // The load has to fail before the frame changes anything: afterwards it must still hold Acme.
    // The whole message is compared, so its wording, the ID and the object name can't change
    // without this test.
    try {
        frame.LoadCust(4242);
        FAIL() << "no exception";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Record(s) was not found with ID: 4242 for object TdmCustomers."));
    }
    EXPECT_EQ(frame.GetCustID(), Acme) << "the shown customer stays";
}

TEST_F(CustomerFrontTest, CascadingTheOwnerGivesThePersonTheAccountsTheCustomerPaysFor)
{
    // Bracket is the dependent account and Acme the one that pays for it.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustAccountRelationship (SlaveCustID, MasterCustID, Timestamped) values (:s, :m, getdate())"),
                 {Bracket, Acme});
    TOrvoCustomers front;
    front.CascadeAccountOwner(Acme, 500);
    // Both owners are read straight from the table. Only the dependent account goes to person 500;
    // the paying customer keeps its own owner.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select UOwnerID from dbo.Customer where CustID = :c"), {Bracket}).toInt(), 500);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select UOwnerID from dbo.Customer where CustID = :c"), {Acme}).toInt(), UserID);
}

} // namespace

namespace {

// Writes each entry as ID=text in list order, so one comparison covers the IDs, the texts and the
// sorting.
QStringList Pairs(const TOrvoIDStringList& List)
{
    QStringList out;
    for (int i = 0; i < List.Count(); ++i)
        out << QStringLiteral("%1=%2").arg(List.GetObjectID(i)).arg(List.GetDescriptionValue(i));
    return out;
}

} // namespace

// The report printer routes a document by the option IDs this list gives: it
// stays the option list, whatever the report types are.
TEST_F(CustomerFrontTest, ReportTypesOfThePrinterAreTheReportOptionsAndTheOptionsApplyToCustomersAndContacts)
{
    // There is no option 2, so an ID is not a position in the list and must not be worked out from
    // one.
    const QStringList options{"1=Email TXT", "3=Printer", "4=Email PDF", "5=Screen", "6=Email CSV", "7=Email XLSX Report",
                              "8=Email XLSX Data"};
    TOrvoIDStringList list;
    // The same list goes through all four calls. If one of them appended, the seven options would
    // grow to fourteen.
    TOrvoCustomers().GetReportTypes(list);
    EXPECT_EQ(Pairs(list), options);
    TOrvoCustomers().GetReportOptions(list);
    EXPECT_EQ(Pairs(list), options);
    TOrvoCustomers().GetCustReportOptions(list);
    EXPECT_EQ(Pairs(list), options);
    TOrvoCustomers().GetContactReportOptions(list);
    EXPECT_EQ(Pairs(list), options);
}

TEST_F(CustomerFrontTest, ReportTypesFollowTheServicesOfTheCustomerItsGroupOrTheServiceAsked)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values "
                                "(40, 'Cellular', 2, 1, 1), (41, 'Fibre', 2, 1, 1)"));
    // Report type 2 is tied to service 40 and type 10 to service 41. The types in the list below
    // are tied to neither and are offered without any contract.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustReportService (CustReportTypeID, OUTServiceID) values (2, 40), (10, 41)"));
    const QStringList accountDocuments{"1=Invoice", "3=Statement", "5=Route Usage Summary", "8=Savings Analysis",
                                       "9=Billing Analysis", "11=Call Profiling Durations", "13=Customer Daily Usage"};
    TOrvoIDStringList list;
    TOrvoCustomers().GetCustReportTypes(list, Acme);
    EXPECT_EQ(Pairs(list), accountDocuments) << "no contract yet: the account's documents only";

    // Acme now has service 40 and Bracket service 41, which keeps a customer's own services apart
    // from those of its group.
    Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (70, :a, 40), (71, :b, 41)"),
                 {Acme, Bracket});
    TOrvoCustomers().GetCustReportTypes(list, Acme);
    QStringList withItemised = accountDocuments;
    // Type 2 belongs between 1 and 3 because the list runs in ID order.
    withItemised.insert(1, QStringLiteral("2=Itemised Bill"));
    EXPECT_EQ(Pairs(list), withItemised);

    Db().ExecSQL(QStringLiteral("insert into dbo.CustGroup (ID, Description) values (6, 'Mining')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustCustGroup (CustGroupID, CustID) values (6, :a), (6, :b)"), {Acme, Bracket});
    TOrvoCustomers group;
    group.GetCustGroupReportTypes(list, 6);
    // The seven account documents plus types 2 and 10, one through each member's service, make
    // nine. The pairs are printed if the count is off.
    EXPECT_EQ(list.Count(), accountDocuments.size() + 2) << Pairs(list).join(QLatin1Char(' ')).toStdString();
    db::Query& q = *group.Customers().qryViewCustReportTypes;
    EXPECT_TRUE(q.ParamByName(QStringLiteral("ApplicableToCustGroup")).AsBoolean());
    EXPECT_EQ(q.ParamByName(QStringLiteral("CustGroupID")).AsInteger(), 6);
    // A group request leaves the customer switch null and does not send it as false.
    EXPECT_TRUE(q.ParamByName(QStringLiteral("ApplicableToCustomer")).IsNull());

    // With a third argument the number is a service ID, not a customer ID as in the calls above.
    // False gives only the documents tied to service 40, and true adds those that need no
    // particular service.
    TOrvoCustomers().GetCustReportTypes(list, 40, false);
    EXPECT_EQ(Pairs(list), QStringList{"2=Itemised Bill"});
    TOrvoCustomers().GetCustReportTypes(list, 40, true);
    EXPECT_EQ(Pairs(list), withItemised) << "with the documents of every service";

    // The services of Acme's groups: its own and its fellow member's.
    TOrvoCustomers().GetGroupCustServices(Acme, list);
    EXPECT_EQ(Pairs(list), (QStringList{"40=Cellular", "41=Fibre"}));
    TOrvoCustomers().GetCustServices(Acme, list);
    EXPECT_EQ(Pairs(list), QStringList{"40=Cellular"});
}

TEST_F(CustomerFrontTest, BalancesInvoicesOfAPeriodTheItemisedGroupingAndThePABXTechnicians)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, GroupID, CompanyID, isActive) values (40, 'Cellular', 2, 1, 1)"));
    // Bill 1 adds 100 + 15, bill 2 takes off 20, and bill 3 is archived by its History mark. The
    // balance is therefore 95; with the archived bill it would be 670.
    Db().ExecSQL(QStringLiteral("insert into dbo.Bill (BillID, CustID, ServiceID, BillTypeID, Amount, VAT, InvNo, TransactionDate, History) "
                                "values (1, :c, 40, 2, 100, 15, 'INV1', '2026-11-30 00:00:00', 0), "
                                "(2, :c, 40, 3, -20, 0, null, '2026-12-05 00:00:00', 0), "
                                "(3, :c, 40, 2, 500, 75, 'INV0', '2026-10-31 00:00:00', 1)"),
                 {Acme});
    TOrvoCustomers front;
    front.LoadBalances(Acme);
    db::DataSet& balances = *front.BalanceDataset();
    ASSERT_TRUE(balances.Active()) << "left open for the caller";
    // One row for each service: all the bills belong to service 40.
    ASSERT_EQ(balances.RecordCount(), 1);
    EXPECT_EQ(balances.FieldByName(QStringLiteral("Service")).AsString(), QStringLiteral("Cellular"));
    EXPECT_EQ(balances.FieldByName(QStringLiteral("Balance")).AsCurrency(), rtl::Currency(95));

    // The period covers all three bills. Bill 2, a credit without an invoice number, is in neither
    // result, and bill 3 appears only when the last argument asks for archived ones, ahead of the
    // later bill 1.
    front.LoadInvoicesForPeriod(Acme, -1, rtl::EncodeDate(2026, 10, 1), rtl::EncodeDate(2026, 12, 31), false, false);
    db::DataSet& invoices = *front.InvoicesForPeriod();
    ASSERT_TRUE(invoices.Active());
    EXPECT_EQ(Ids(invoices, QStringLiteral("BillID")), std::vector<int>{1}) << "archived ones only when asked";
    front.LoadInvoicesForPeriod(Acme, -1, rtl::EncodeDate(2026, 10, 1), rtl::EncodeDate(2026, 12, 31), false, true);
    EXPECT_EQ(Ids(invoices, QStringLiteral("BillID")), (std::vector<int>{3, 1}));

    Db().ExecSQL(QStringLiteral("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (70, :a, 40)"), {Acme});
    // The answer depends on the contracts: while contract 70 names no entity the bill is itemised
    // by line, and once it points at Head office it no longer is.
    EXPECT_TRUE(front.IsItemisedByLine(Acme, 40));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerEntity (ID, CustID, Description) values (5, :a, 'Head office')"), {Acme});
    Db().ExecSQL(QStringLiteral("update dbo.Contract set EntityID = 5 where ContractID = 70"));
    EXPECT_FALSE(front.IsItemisedByLine(Acme, 40)) << "its contracts stand in its groupings";

    const int supplier = Stored(QStringLiteral("PABX Supplies"), 1);
    Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (:s, 3)"), {supplier});
    // The second technician has no first name and must be shown as Solo, without a comma.
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, Active) values "
                                "(81, :s, 'Tom', 'Tech', 1), (82, :s, null, 'Solo', 1)"),
                 {supplier});
    TOrvoIDStringList technicians;
    front.Customers().GetPABXTechnicians(technicians);
    // Each technician comes with the ID -1 and not with contact ID 81 or 82, so only the text
    // tells them apart.
    EXPECT_EQ(Pairs(technicians), (QStringList{"-1=Solo", "-1=Tech, Tom"}));
}

namespace {
// A dataset shown beside the customer list: the account name of one customer.
struct NameDetail {
    NameDetail() : Query(db::Connection::FindByName(QStringLiteral("DRMQ")))
    {
        Query.SetSQL(QStringLiteral("select AcctName from dbo.Customer where custID = :CustID"));
        // The handler keeps a pointer to this object, so a NameDetail must stay where it was built
        // and not be copied or moved.
        Query.AfterOpen = [this](db::DataSet&) { ++Opens; };
    }
    QString Name() const { return Query.FieldByName(QStringLiteral("AcctName")).AsString(); }
    db::Query Query;
    int Opens = 0;
};
} // namespace

TEST_F(CustomerFrontTest, ALinkedDetailFollowsTheCurrentCustomerAndIsOpenedOnlyWhenAskedTo)
{
    TOrvoCustomers front;
    front.LoadViewDataSet();
    db::DataSet& list = *front.ViewDataset();
    ASSERT_EQ(Ids(list), (std::vector<int>{Percent, Acme, Bracket}));
    // Ids left the list at its end, and the detail should start on the first customer.
    list.First();

    NameDetail detail;
    db::DataSource source;
    // Linking does two things: it puts the detail into the caller's source and makes the list's
    // own source the detail's master. With true it also opens the detail at once, which is the
    // first of the counted openings.
    front.LinkCustDetail(&detail.Query, &source, true);
    EXPECT_EQ(source.GetDataSet(), &detail.Query);
    EXPECT_EQ(detail.Query.MasterSource(), &front.Customers().dsrcViewCustomers);
    ASSERT_TRUE(detail.Query.Active());
    EXPECT_EQ(detail.Name(), QStringLiteral("100% Networks"));
    list.Next();
    EXPECT_EQ(detail.Name(), QStringLiteral("Acme"));
    EXPECT_EQ(detail.Query.ParamByName(QStringLiteral("CustID")).AsInteger(), Acme);
    list.Last();
    EXPECT_EQ(detail.Name(), QStringLiteral("Acme [SA]"));
    front.LoadViewDataSet();   // the list reopened on the same customer: nothing to fetch
    // One opening each for the link, Next and Last. The reload came back to Bracket, so the detail
    // kept its rows.
    EXPECT_EQ(detail.Opens, 3);
    // Bracket is in office 7, so this filter removes the customer the list stands on.
    front.SetFilterOfficeID(1);
    front.LoadViewDataSet();   // that customer gone from the list, which starts again at its first
    EXPECT_EQ(detail.Name(), QStringLiteral("100% Networks"));
    EXPECT_EQ(detail.Opens, 4);

    // Not refreshed: it stays closed until its caller opens it, then shows the current customer.
    NameDetail closed;
    db::DataSource closedSource;
    front.LinkCustDetail(&closed.Query, &closedSource, false);
    EXPECT_EQ(closedSource.GetDataSet(), &closed.Query);
    EXPECT_FALSE(closed.Query.Active());
    list.First();
    // Moving the list must not open a detail that its caller has left closed.
    EXPECT_FALSE(closed.Query.Active());
    closed.Query.Open();
    EXPECT_EQ(closed.Name(), QStringLiteral("100% Networks"));
}

TEST_F(CustomerFrontTest, WithoutADataSourceLinkingDoesNothingAndWithoutADatasetTheSourceShowsNone)
{
    TOrvoCustomers front;
    front.LoadViewDataSet();
    NameDetail detail;
    // Without a source the call stops before it touches the detail: no master is set and nothing
    // is opened, although a refresh was asked for.
    front.LinkCustDetail(&detail.Query, nullptr, true);
    EXPECT_EQ(detail.Query.MasterSource(), nullptr);
    EXPECT_FALSE(detail.Query.Active());
    EXPECT_TRUE(front.Customers().dsrcViewCustomers.Details().empty());

    // The source starts out with a dataset, so the null below shows that linking really cleared
    // it.
    db::DataSource source(&detail.Query);
    front.LinkCustDetail(nullptr, &source, true);
    EXPECT_EQ(source.GetDataSet(), nullptr);
    EXPECT_TRUE(front.Customers().dsrcViewCustomers.Details().empty());

    // A detail outliving its front, and a front outliving its detail.
    NameDetail survivor;
    {
        TOrvoCustomers shortLived;
        shortLived.LoadViewDataSet();
        shortLived.LinkCustDetail(&survivor.Query, &source, true);
        {
            NameDetail gone;
            db::DataSource goneSource;
            // This detail is destroyed while its list lives on. It has to take itself off the
            // list's details, or the Next below would reach a dead object.
            shortLived.LinkCustDetail(&gone.Query, &goneSource, true);
        }
        EXPECT_EQ(shortLived.Customers().dsrcViewCustomers.Details(), std::vector<db::DataSet*>{&survivor.Query});
        shortLived.ViewDataset()->Next();
    }
    // The front is gone, and it has to release the detail on its way out. The detail stays open
    // and still shows Acme, the customer reached by the last Next.
    EXPECT_EQ(survivor.Query.MasterSource(), nullptr);
    EXPECT_EQ(survivor.Name(), QStringLiteral("Acme"));
}

TEST_F(CustomerFrontTest, BeforeMainDataSetScrollRunsBeforeEachMoveOfTheListWithTheOldCustomerCurrent)
{
    TOrvoCustomers front;
    front.LoadViewDataSet();
    db::DataSet& list = *front.ViewDataset();
    // The list now stands on Acme, which is why Acme is the first customer left once the handler
    // is set.
    list.Next();   // nothing assigned: the list moves as ever
    EXPECT_FALSE(front.GetBeforeMainDataSetScroll());

    NameDetail detail;
    db::DataSource source;
    front.LinkCustDetail(&detail.Query, &source, true);
    std::vector<int> left;
    QStringList detailShown;
    // The handler gets the list itself, with the old row still current. It notes the detail's name
    // as well, to show that the detail is fetched again only after the handler has run.
    front.SetBeforeMainDataSetScroll([&](db::DataSet& ds) {
        EXPECT_EQ(&ds, &list);
        left.push_back(ds.FieldByName(QStringLiteral("custID")).AsInteger());
        detailShown << detail.Name();
    });
    list.First();
    list.Next();
    list.Next();
    list.Next();   // past the end: no move
    list.Locate(QStringLiteral("custID"), Percent);
    // First leaves Acme, the two moves leave Percent and Acme, and Locate leaves Bracket. The
    // attempt past the end adds no entry, as the handler runs only for a real move.
    EXPECT_EQ(left, (std::vector<int>{Acme, Percent, Acme, Bracket}));
    EXPECT_EQ(detailShown, (QStringList{"Acme", "100% Networks", "Acme", "Acme [SA]"})) << "the detail still shows the row being left";
    EXPECT_EQ(detail.Name(), QStringLiteral("100% Networks"));
}

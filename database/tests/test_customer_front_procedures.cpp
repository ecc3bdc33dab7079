// The customer list with its filters and the acting user's view permissions,
// find, probable name clashes, the small customer lookups and the
// communications console's recipients, on a fresh database.
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include <QStringList>
#include <algorithm>
#include <set>
#include <vector>

namespace {

// Runs the customer stored procedures against four seeded accounts and compares the ids or columns
// they return. A test adds its own contacts, contracts or groups to those rows, calls a procedure
// through Run, and reduces the result with Ids; List does both for the customer list. What comes
// back also depends on the acting person, which ActAs stores on the shared connection and which
// stays in force until it is called again. Tests about permissions therefore switch persons
// between steps, and a check moved across such a switch asks a different question.
class CustomerFrontProcTest : public OrvoDbTest {
protected:
    // The persons are created before the customers because the customer rows store their ids as
    // owner and service person. Sue owns Acme and services 100% Networks, and several expectations
    // rest on that split.
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Admin = People().AddPerson({.LastName = QStringLiteral("Admin"), .Login = QStringLiteral("admin")});
        Seller = People().AddPerson({.LastName = QStringLiteral("Seller"), .FirstName = QStringLiteral("Sue"), .Login = QStringLiteral("sue")});
        People().AddToGroup(1, Admin);
        ActAs(Admin);
        // Removes customers the database may already hold, so that an unfiltered list is exactly
        // the four accounts added below.
        Exec(QStringLiteral("delete from dbo.Customer"));
        Exec(QStringLiteral("insert into dbo.CustCategoryStatus (custCategoryStatusID, description, colour) values "
                            "(1, 'ACTIVE', 'clRed'), (2, 'CLOSED', null)"));
        Exec(QStringLiteral("insert into dbo.office (officeID, description) values (7, 'North')"));
        Exec(QStringLiteral("insert into dbo.CustStrategyType (custStrategyTypeID, description) values (4, 'Grow')"));
        Exec(QStringLiteral("insert into dbo.SVAStatus (id, Description) values (3, 'Vetted')"));
        // ID, name, number, master status, office, company, country, strategy, business profile, SVA status, owner, CSM
        Acme = Add(101, QStringLiteral("Acme"), QStringLiteral("AC1"), 1, 7, 1, 10, 4, 5, 3, Seller, Admin);
        Beta = Add(102, QStringLiteral("Beta"), QStringLiteral("BE2"), 2, 1, 2, 11, -1, -1, -1, Admin, -1);
        // The percent sign here and the bracket in the next name are what the search patterns are
        // tried on. Acme [SA] also begins with Acme, which the name clash test relies on.
        Percent = Add(103, QStringLiteral("100% Networks"), QStringLiteral("PC3"), 1, 1, 1, 10, -1, -1, -1, Admin, Seller);
        Bracket = Add(104, QStringLiteral("Acme [SA]"), QStringLiteral("AB4"), 1, 1, 1, 10, -1, -1, -1, Admin, -1);
        // Type 6 makes Acme the one account that the dealer filter finds, and type 1 belongs to
        // Beta. The other two have no type at all and must still count as non-dealers.
        Exec(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (:a, 6), (:b, 1)"), {Acme, Beta});
    }

    // Inserts the customer under the given id and returns that id, so the members hold known
    // values from 101 to 104. For strategy, category, SVA status and service person, -1 is stored
    // as null. The other arguments, the owner among them, are written as they are, so -1 there
    // would end up in the row.
    int Add(int id, const QString& name, const QString& no, int status, int office, int company, int country, int strategy,
            int category, int sva, int owner, int service)
    {
        auto v = [](int x) { return x == -1 ? QVariant() : QVariant(x); };
        Exec(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, MasterStatusID, OfficeID, CompanyID, CountryID, "
                            "ProfileStrategyID, ProfileBusinessID, SVAStatusID, UOwnerID, UServiceID) "
                            "values (:i, :n, :no, :s, :o, :c, :co, :st, :ca, :sv, :ow, :se)"),
             {id, name, no, status, office, company, country, v(strategy), v(category), v(sva), owner, v(service)});
        return id;
    }
    void Exec(const QString& sql, const QVariantList& v = {}) { Db().ExecSQL(sql, v); }
    // The person applies to every later statement on this connection, including those sent through
    // Run, until the next call.
    void ActAs(int contact) { Exec(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = :c"), {contact}); }

    // Binds the values by position, so their order must follow the order in which the parameters
    // appear in the SQL, and there may not be more values than parameters. The caller owns the
    // opened query. An error raised by the procedure leaves here as an EDatabaseError, which some
    // tests catch to compare the message.
    std::unique_ptr<db::Query> Run(const QString& sql, const QVariantList& values)
    {
        auto q = std::make_unique<db::Query>(&Db());
        q->SetSQL(sql);
        for (int i = 0; i < int(values.size()); ++i)
            q->Params()[i].SetValue(values[i]);
        q->Open();
        return q;
    }
    // Keeps the order of the rows, so a comparison with a vector checks the sorting as well as the
    // selection. The loop leaves the query at its end; tests that read a field afterwards do so on
    // results of a single row.
    std::vector<int> Ids(db::Query& q, const QString& field = QStringLiteral("custID"))
    {
        std::vector<int> r;
        for (q.First(); !q.Eof(); q.Next())
            r.push_back(q.FieldByName(field).AsInteger());
        return r;
    }
    // The list with one parameter set beside the search.
    std::vector<int> List(const QString& assignment = {}, const QVariant& value = {}, const QString& column = {},
                          const QString& text = {})
    {
        // The search parameters are sent on every call, so the default arguments exercise the list
        // without a search.
        QString sql = QStringLiteral("exec dbo.spViewCustomers @SearchColumn = :SearchColumn, @SearchText = :SearchText");
        QVariantList values{column, text};
        // Without an assignment the extra parameter is left out of the call and the procedure's
        // own default applies. An assignment with a null variant sends an explicit null instead,
        // and the tests need both forms.
        if (!assignment.isEmpty()) {
            sql += QStringLiteral(", ") + assignment + QStringLiteral(" = :Value");
            values << value;
        }
        auto q = Run(sql, values);
        return Ids(*q);
    }

    int Admin = 0, Seller = 0, Acme = 0, Beta = 0, Percent = 0, Bracket = 0;
};

// One call of List with a single parameter. Assignment is the parameter's name including the at
// sign, or empty for none, and Expected is compared in order.
struct CustListCase {
    const char* Name;
    QString Assignment;
    QVariant Value;
    std::vector<int> Expected;
};

TEST_F(CustomerFrontProcTest, EveryFilterOfTheListNarrowsItAndMinusOneOrNullLeavesItOff)
{
    // The usual order is by name: 100% Networks, Acme, Acme [SA], Beta, which is 103, 101, 104,
    // 102. Newest first turns it into descending ids, 104 down to 101. The filter by person
    // without a role finds Sue as owner of Acme and as service person of 100% Networks.
    const std::vector<CustListCase> cases = {
        {"no filter, by name", {}, {}, {Percent, Acme, Bracket, Beta}},
        {"master status", QStringLiteral("@CustCatStatID"), 2, {Beta}},
        {"master status -1", QStringLiteral("@CustCatStatID"), -1, {Percent, Acme, Bracket, Beta}},
        {"office", QStringLiteral("@officeID"), 7, {Acme}},
        {"account type", QStringLiteral("@CustTypeID"), 1, {Beta}},
        {"strategy", QStringLiteral("@CustStrategyID"), 4, {Acme}},
        {"business profile", QStringLiteral("@CustCategoryID"), 5, {Acme}},
        {"company", QStringLiteral("@companyID"), 2, {Beta}},
        {"country", QStringLiteral("@countryID"), 11, {Beta}},
        {"SVA status", QStringLiteral("@SVAstatusID"), 3, {Acme}},
        {"dealer accounts only", QStringLiteral("@FilterDealerAccounts"), true, {Acme}},
        {"no dealer accounts", QStringLiteral("@FilterDealerAccounts"), false, {Percent, Bracket, Beta}},
        {"dealer accounts both", QStringLiteral("@FilterDealerAccounts"), QVariant(), {Percent, Acme, Bracket, Beta}},
        {"person in any role", QStringLiteral("@ContactID"), Seller, {Percent, Acme}},
        {"group -1", QStringLiteral("@CustGroupID"), -1, {Percent, Acme, Bracket, Beta}},
        {"newest first", QStringLiteral("@OrderNewOnTop"), true, {Bracket, Percent, Beta, Acme}},
        {"a list filter text without a filter changes nothing", QStringLiteral("@ListFilter"), QStringLiteral("BE2"),
         {Percent, Acme, Bracket, Beta}},
    };
    for (const CustListCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        EXPECT_EQ(List(tc.Assignment, tc.Value), tc.Expected);
    }
}

TEST_F(CustomerFrontProcTest, ThePersonFilterTakesTheRoleInWhichThePersonStandsToTheCustomer)
{
    // The second parameter picks the role: 0 compares the owner and 1 the service person. Sue
    // stands to a different customer in each, so mixing up the two would show.
    const QString sql = QStringLiteral("exec dbo.spViewCustomers @ContactID = :ContactID, @ContactColID = :ContactColID");
    auto owner = Run(sql, {Seller, 0});
    EXPECT_EQ(Ids(*owner), (std::vector<int>{Acme}));
    auto csm = Run(sql, {Seller, 1});
    EXPECT_EQ(Ids(*csm), (std::vector<int>{Percent}));
    try {
        // An unknown role has to raise an error that names the number, and not fall back to
        // matching any role.
        Run(sql, {Seller, 9});
        FAIL() << "no error";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown customer role 9."));
    }
}

TEST_F(CustomerFrontProcTest, AListFilterSelectsByBoundAccountNumbersOrCustomerIDs)
{
    const QString sql = QStringLiteral("exec dbo.spViewCustomers @ListFilterID = :ID, @ListFilter = :Filter");
    // Commas, semicolons and line breaks all separate values, and spaces around a value are
    // dropped. The last piece is looked up as text like the others and matches no account number.
    // The result comes in name order, Acme before Beta, although BE2 is given first.
    auto numbers = Run(sql, {1, QStringLiteral(" BE2;\r\nAC1 , x') or 1=1 --")});
    EXPECT_EQ(Ids(*numbers), (std::vector<int>{Acme, Beta}));
    // The text becomes "103, 102", read as customer ids because the filter is 2.
    auto ids = Run(sql, {2, QStringLiteral("%1, %2").arg(Percent).arg(Beta)});
    EXPECT_EQ(Ids(*ids), (std::vector<int>{Percent, Beta}));
    auto empty = Run(sql, {1, QStringLiteral(" ; ")});
    EXPECT_TRUE(Ids(*empty).empty()) << "a chosen filter without values selects nothing";
    // Compares the two switched-off settings with each other, so the account number in the text
    // must have no effect in either.
    EXPECT_EQ(Ids(*Run(sql, {-1, QStringLiteral("AC1")})), Ids(*Run(sql, {0, QStringLiteral("AC1")})))
        << "-1, the workbench's filter switched off, filters nothing";
    // Customer ids must be numbers. Text that is not one fails the whole call, whereas an unknown
    // account number above simply matches nothing.
    EXPECT_THROW(Run(sql, {2, QStringLiteral("1; drop table dbo.Customer")}), db::EDatabaseError);
    try {
        Run(sql, {5, QString()});
        FAIL() << "no error";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Unknown list filter 5."));
    }
    auto defs = Run(QStringLiteral("exec dbo.spGetOrvoCustomerServicesListFilters"), {});
    // The definitions come as one text with an id and a label per line, and the ids are the values
    // that @ListFilterID accepts.
    EXPECT_EQ(defs->FieldByName(QStringLiteral("Filters")).AsString(), QStringLiteral("1=Account numbers\r\n2=Customer IDs"));
}

TEST_F(CustomerFrontProcTest, ASearchTextIsAPatternOfDataWithItsPercentAndUnclosedBracket)
{
    struct CustSearchCase {
        const char* Name;
        QString Column;
        QString Text;
        std::vector<int> Expected;
    };
    // The text is used as the pattern exactly as given, so a prefix search has to bring its own
    // percent sign. "100%" finds 100% Networks because the wildcard covers everything after 100,
    // the name's own percent sign included. "Acme [%" has no closing bracket, so the bracket
    // stands for itself and plain Acme drops out. "[AB]%" takes names that begin with A or B,
    // which excludes 100% Networks.
    const std::vector<CustSearchCase> cases = {
        {"prefix", QStringLiteral("AcctName"), QStringLiteral("Acme%"), {Acme, Bracket}},
        {"a percent sign in the text is a wildcard", QStringLiteral("AcctName"), QStringLiteral("100%"), {Percent}},
        {"an unclosed bracket is itself", QStringLiteral("AcctName"), QStringLiteral("Acme [%"), {Bracket}},
        {"a closed bracket is a set", QStringLiteral("AcctName"), QStringLiteral("[AB]%"), {Acme, Bracket, Beta}},
        {"a quote is data", QStringLiteral("AcctName"), QStringLiteral("x' or '1'='1%"), {}},
        {"name or number", QStringLiteral("acctNameNo"), QStringLiteral("BE%"), {Beta}},
        {"name or number, the name", QStringLiteral("acctNameNo"), QStringLiteral("Beta%"), {Beta}},
        {"owner's name", QStringLiteral("U_OwnerName"), QStringLiteral("Seller, Sue%"), {Acme}},
    };
    for (const CustSearchCase& tc : cases) {
        SCOPED_TRACE(tc.Name);
        EXPECT_EQ(List({}, {}, tc.Column, tc.Text), tc.Expected);
    }
    try {
        // The column is chosen by name, so an unknown one must be refused. The message quotes the
        // whole text as the name, which shows that no part of it was cut off or run.
        List({}, {}, QStringLiteral("AcctName; drop table dbo.Customer"), QStringLiteral("A%"));
        FAIL() << "no error";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid column name 'AcctName; drop table dbo.Customer'."));
    }
}

TEST_F(CustomerFrontProcTest, AUserLimitedToSomeCustomersSeesOnlyThoseWhateverPersonTheCallerSends)
{
    ActAs(Seller);
    // Sue is also the service person of 100% Networks, yet that account is missing here: in this
    // setup only ownership brings a customer into her view.
    EXPECT_EQ(List(), (std::vector<int>{Acme})) << "his own account";
    EXPECT_EQ(List(QStringLiteral("@permContactId"), QVariant()), (std::vector<int>{Acme}));
    EXPECT_EQ(List(QStringLiteral("@permContactId"), -1), (std::vector<int>{Acme}));
    EXPECT_EQ(List(QStringLiteral("@permContactId"), Admin), (std::vector<int>{Acme})) << "another person cannot widen it";
    // The grant is made while acting as Admin, and the switch back to Sue has to come before the
    // list is read again, or the check would show Admin's view.
    ActAs(Admin);
    Exec(QStringLiteral("exec dbo.spUpdateViewPerm_Cust @ContactID = :c, @CustID = :u, @CanView = 1"), {Seller, Beta});
    ActAs(Seller);
    EXPECT_EQ(List(), (std::vector<int>{Acme, Beta}));
    // The pattern matches every name, so only the view permission narrows the result. The find
    // procedure must agree with the list.
    auto find = Run(QStringLiteral("exec dbo.spViewFindCustomer @SearchColumn = 'AcctName', @SearchText = '%'"), {});
    EXPECT_EQ(Ids(*find, QStringLiteral("CustID")), (std::vector<int>{Acme, Beta}));

    ActAs(Admin);
    // For Admin the same parameter does have an effect and gives Sue's two accounts, the granted
    // one included.
    EXPECT_EQ(List(QStringLiteral("@permContactId"), Seller), (std::vector<int>{Acme, Beta})) << "narrowed to the person's view";
    ActAs(0);
    EXPECT_TRUE(List().empty()) << "a connection acting for nobody sees nothing";
}

TEST_F(CustomerFrontProcTest, TheListCarriesTheDisplayColumnsOfACustomer)
{
    auto q = Run(QStringLiteral("exec dbo.spViewCustomers @officeID = :o"), {7});
    // Office 7 is Acme's alone. The fields below are read from the current row, so the test stops
    // here if the filter lets through another row or none.
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("AcctNo")).AsString(), QStringLiteral("AC1"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("CustCatStatDescr")).AsString(), QStringLiteral("ACTIVE"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Office")).AsString(), QStringLiteral("North"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("U_OwnerName")).AsString(), QStringLiteral("Seller, Sue"));
    // A person without a first name is shown as the last name alone, without a trailing comma.
    EXPECT_EQ(q->FieldByName(QStringLiteral("U_ServiceName")).AsString(), QStringLiteral("Admin"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("SVAStatus")).AsString(), QStringLiteral("Vetted"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("CustTypes")).AsString(), QStringLiteral("Business Partner"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("CustCategoryStatusID")).AsInteger(), 1);
}

TEST_F(CustomerFrontProcTest, TheListCountsTheContractsByDisconnectionAndTakesTheIndicatorFromTheOwnersAccount)
{
    // Acme: one live contract, one ending next year, two ended.
    Exec(QStringLiteral("insert into dbo.Contract (CustID, DisconDate) values (%1, null), (%1, '2999-01-01'), "
                        "(%1, '2020-01-01'), (%1, '2021-06-30')")
             .arg(Acme));
    // Sue belongs to Beta; Beta's account type 1 is made an account-owner type.
    Exec(QStringLiteral("update dbo.CustContact set CustID = :b where contactID = :s"), {Beta, Seller});
    // Beta gets Gold and Acme gets Silver, so the description alone tells whose indicator was
    // used.
    Exec(QStringLiteral("insert into dbo.SalesIndicator (id, Description, Colour, seq) values (1, 'Gold', 255, 1), (2, 'Silver', 0, 2)"));
    Exec(QStringLiteral("update dbo.Customer set SalesIndicatorId = 1 where CustID = :b"), {Beta});
    Exec(QStringLiteral("update dbo.Customer set SalesIndicatorId = 2 where CustID = :a"), {Acme});
    // The flag is set on the account type, not on the customer, so it takes in whoever is linked
    // to type 1. At this point that is only Beta.
    Exec(QStringLiteral("update dbo.CustType set AcctOwnerFlag = 1 where custTypeID = 1"));
    // Fetches one customer's row of the list by using the filter on customer ids with a single id.
    // Each call runs the procedure again, so it picks up the changes made since the last one.
    auto row = [&](int cust) {
        auto q = Run(QStringLiteral("exec dbo.spViewCustomers @ListFilterID = 2, @ListFilter = :l"), {QString::number(cust)});
        return q;
    };
    auto acme = row(Acme);
    ASSERT_EQ(acme->RecordCount(), 1);
    // The contract without a disconnection date is active, the one dated 2999 is still to end, and
    // those of 2020 and 2021 count as disconnected: 1, 1 and 2.
    EXPECT_EQ(acme->FieldByName(QStringLiteral("ActiveContracts")).AsInteger(), 1);
    EXPECT_EQ(acme->FieldByName(QStringLiteral("FutureDisconnectedContracts")).AsInteger(), 1);
    EXPECT_EQ(acme->FieldByName(QStringLiteral("DisconnectedContracts")).AsInteger(), 2);
    EXPECT_TRUE(acme->FieldByName(QStringLiteral("SalesIndicatorFromOwner")).AsBoolean()) << "its owner belongs to Beta";
    // Acme's own indicator is Silver. Its owner Sue is a contact of Beta, and Beta has an
    // account-owner type, so Beta's Gold is shown.
    EXPECT_EQ(acme->FieldByName(QStringLiteral("SalesIndicatorDescription")).AsString(), QStringLiteral("Gold"));
    // A customer without contracts must still have a row in the list, with a count of 0.
    EXPECT_EQ(row(Beta)->FieldByName(QStringLiteral("ActiveContracts")).AsInteger(), 0);

    // An account-owner type makes the indicator the customer's own.
    Exec(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (:a, 1)"), {Acme});
    acme = row(Acme);
    EXPECT_FALSE(acme->FieldByName(QStringLiteral("SalesIndicatorFromOwner")).AsBoolean());
    EXPECT_EQ(acme->FieldByName(QStringLiteral("SalesIndicatorDescription")).AsString(), QStringLiteral("Silver"));
    // Reading a single customer must resolve the indicator in the same way as the list, so both
    // results are checked, here and after the type is taken away again.
    auto own = Run(QStringLiteral("exec dbo.spGetCustomer @custId = :c"), {Acme});
    EXPECT_FALSE(own->FieldByName(QStringLiteral("SalesIndicatorFromOwner")).AsBoolean());
    EXPECT_EQ(own->FieldByName(QStringLiteral("SalesIndicatorId")).AsInteger(), 2);
    // Takes away only type 1. Acme keeps type 6, which is not an account-owner type, so the
    // indicator comes from Beta once more.
    Exec(QStringLiteral("delete from dbo.customerLinkCustType where custID = :a and custTypeID = 1"), {Acme});
    auto inherited = Run(QStringLiteral("exec dbo.spGetCustomer @custId = :c"), {Acme});
    EXPECT_TRUE(inherited->FieldByName(QStringLiteral("SalesIndicatorFromOwner")).AsBoolean());
    EXPECT_EQ(inherited->FieldByName(QStringLiteral("SalesIndicatorId")).AsInteger(), 1);
}

TEST_F(CustomerFrontProcTest, AGroupListsItsMemberAccounts)
{
    Exec(QStringLiteral("insert into dbo.CustGroup (ID, Description) values (7, 'North'), (8, 'Empty')"));
    Exec(QStringLiteral("insert into dbo.CustCustGroup (CustGroupID, CustID) values (7, :b)"), {Beta});
    EXPECT_EQ(List(QStringLiteral("@CustGroupID"), 7), (std::vector<int>{Beta}));
    // A group without members gives an empty list. Only -1 switches the group filter off.
    EXPECT_EQ(List(QStringLiteral("@CustGroupID"), 8), (std::vector<int>{}));
}

TEST_F(CustomerFrontProcTest, FindSearchesPersonsAndCanKeepToCustomersWithoutAnOwner)
{
    People().AddPerson({.LastName = QStringLiteral("Zulu"), .FirstName = QStringLiteral("Zed"), .CustID = Beta});
    // Makes 100% Networks the only account without an owner. Its service person stays set, so the
    // check below also shows that this role does not count as an owner.
    Exec(QStringLiteral("update dbo.Customer set UOwnerID = null where CustID = :c"), {Percent});
    const QString sql = QStringLiteral("exec dbo.spViewFindCustomer @SearchColumn = :c, @SearchText = :t, @NullUsersOnly = :n");
    auto byPerson = Run(sql, {QStringLiteral("ContactName"), QStringLiteral("Zulu%"), false});
    EXPECT_EQ(Ids(*byPerson, QStringLiteral("CustID")), (std::vector<int>{Beta}));
    EXPECT_EQ(byPerson->FieldByName(QStringLiteral("ContactName")).AsString(), QStringLiteral("Zulu, Zed"));
    // The pattern matches every name and leaves the narrowing to the last parameter.
    auto ownerless = Run(sql, {QStringLiteral("AcctName"), QStringLiteral("%"), true});
    EXPECT_EQ(Ids(*ownerless, QStringLiteral("CustID")), (std::vector<int>{Percent}));
}

TEST_F(CustomerFrontProcTest, NameClashesAreOtherAccountsWhoseNameIsTheSameOrBeginsWithTheOtherWithoutPunctuationOrCase)
{
    const QString sql = QStringLiteral("exec dbo.spViewCustClash @AcctName = :n, @CustID = :c");
    // -1 stands for a customer that has no id yet, so no row is left out. Without case and
    // punctuation the names compare as "acme" and "acmesa", and both begin with "acme".
    auto acme = Run(sql, {QStringLiteral("ACME"), -1});
    std::vector<QString> names;
    for (acme->First(); !acme->Eof(); acme->Next())
        names.push_back(acme->FieldByName(QStringLiteral("acctName")).AsString());
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Acme"), QStringLiteral("Acme [SA]")}));
    auto own = Run(sql, {QStringLiteral("Acme"), Acme});
    ASSERT_EQ(own->RecordCount(), 1) << "the customer's own row is no clash";
    EXPECT_EQ(own->FieldByName(QStringLiteral("acctName")).AsString(), QStringLiteral("Acme [SA]"));
    // Here the new name is the longer one: "acmeptyltd" begins with "acme", so Acme clashes. It
    // does not begin with "acmesa", nor the other way round, so Acme [SA] stays out.
    auto longer = Run(sql, {QStringLiteral("Acme (Pty) Ltd"), -1});
    ASSERT_EQ(longer->RecordCount(), 1) << "an existing name that the new one begins with";
    EXPECT_EQ(longer->FieldByName(QStringLiteral("acctName")).AsString(), QStringLiteral("Acme"));
    EXPECT_EQ(longer->FieldByName(QStringLiteral("Status")).AsString(), QStringLiteral("ACTIVE"));
    EXPECT_EQ(longer->FieldByName(QStringLiteral("Office")).AsString(), QStringLiteral("North"));
    EXPECT_EQ(longer->FieldByName(QStringLiteral("OwnerName")).AsString(), QStringLiteral("Seller, Sue"));
    EXPECT_EQ(longer->FieldByName(QStringLiteral("CustColour")).AsString(), QStringLiteral("clRed"));
    // Nothing is left of this name once the punctuation is gone. Every name begins with nothing,
    // so without a rule of its own this case would clash with every account.
    auto none = Run(sql, {QStringLiteral(" -- "), -1});
    EXPECT_EQ(none->RecordCount(), 0) << "a name without letters or digits clashes with nothing";
}

TEST_F(CustomerFrontProcTest, CommsConsoleRecipientsCombineTheAndCriteriaWithAnyOrCriterionAndTheServiceState)
{
    // Each name is used twice, once with the prefix And and once with Or, which makes 24
    // parameters.
    const QStringList criteria{QStringLiteral("OfficeID"), QStringLiteral("StatusID"), QStringLiteral("CategoryID"),
                               QStringLiteral("StrategyID"), QStringLiteral("ServiceID"), QStringLiteral("OwnerID"),
                               QStringLiteral("ServicePersonID"), QStringLiteral("DebtCollectorID"), QStringLiteral("OpsPersonID"),
                               QStringLiteral("AccountTypeID"), QStringLiteral("MasterTariffTypeID"), QStringLiteral("CustomerID")};
    // Builds the full call from the few criteria a case sets. Names and values are appended in
    // step because Run binds by position. A criterion that is not in the map goes in as -1, which
    // switches it off; a misspelled key would therefore be ignored without an error.
    auto run = [&](const QMap<QString, int>& set, QVariant disconnected, QVariant active) {
        QStringList args;
        QVariantList values;
        for (const QString& prefix : {QStringLiteral("And"), QStringLiteral("Or")})
            for (const QString& name : criteria) {
                // Both pairs of placeholders are filled alike, giving for example "@AndOfficeID =
                // :AndOfficeID".
                args << QStringLiteral("@%1%2 = :%1%2").arg(prefix, name);
                values << set.value(prefix + name, -1);
            }
        args << QStringLiteral("@ServiceDisconnected = :d") << QStringLiteral("@ServiceActive = :a");
        values << disconnected << active;
        auto q = Run(QStringLiteral("exec dbo.spGetCustForCommsConsole ") + args.join(QStringLiteral(", ")), values);
        return Ids(*q, QStringLiteral("CustID"));
    };
    // No contract exists yet, so with both service flags set a customer needs none to be selected.
    EXPECT_EQ(run({}, true, true), (std::vector<int>{Percent, Acme, Bracket, Beta}));
    // Acme has status 1 but belongs to Sue, and Beta belongs to Admin but has status 2. Only the
    // two accounts that meet both conditions remain.
    EXPECT_EQ(run({{QStringLiteral("AndStatusID"), 1}, {QStringLiteral("AndOwnerID"), Admin}}, true, true),
              (std::vector<int>{Percent, Bracket}));
    EXPECT_EQ(run({{QStringLiteral("OrOfficeID"), 7}, {QStringLiteral("OrAccountTypeID"), 1}}, true, true),
              (std::vector<int>{Acme, Beta}));
    // Beta meets one of the Or criteria but fails the And criterion with its status 2, so Acme
    // alone is left. With both service flags off, contracts are not asked for either.
    EXPECT_EQ(run({{QStringLiteral("AndStatusID"), 1}, {QStringLiteral("OrOfficeID"), 7}, {QStringLiteral("OrCustomerID"), Beta}},
                  false, false),
              (std::vector<int>{Acme}));
    // Activated only, disconnected only and a service criterion read the contracts.
    EXPECT_TRUE(run({}, false, true).empty());
    EXPECT_TRUE(run({{QStringLiteral("AndServiceID"), 3}}, true, true).empty());
    Exec(QStringLiteral("insert into dbo.Contract (CustID, OutServiceID, ActiveDate) values (:c, 3, '2020-01-01')"), {Acme});
    Exec(QStringLiteral("insert into dbo.Contract (CustID, OutServiceID, ActiveDate, DisconDate) values (:c, 4, '2020-01-01', '2021-01-01')"),
         {Beta});
    // This contract starts in 2999, so it is neither active nor disconnected, and 100% Networks
    // appears in neither of the next two results.
    Exec(QStringLiteral("insert into dbo.Contract (CustID, OutServiceID, ActiveDate) values (:c, 4, '2999-01-01')"), {Percent});
    EXPECT_EQ(run({}, false, true), (std::vector<int>{Acme}));
    EXPECT_EQ(run({}, true, false), (std::vector<int>{Beta}));
    // With both flags set the state of the contract does not matter: the ended one of Beta and the
    // future one of 100% Networks both count for service 4.
    EXPECT_EQ(run({{QStringLiteral("AndServiceID"), 4}}, true, true), (std::vector<int>{Percent, Beta}));
    // A master tariff type on one of the customer's contracts.
    EXPECT_TRUE(run({{QStringLiteral("AndMasterTariffTypeID"), 12}}, true, true).empty());
    Exec(QStringLiteral("insert into dbo.ContractOutTariffType (contractID, tariffTypeID) "
                        "select ContractID, 12 from dbo.Contract where CustID = :c"),
         {Beta});
    EXPECT_EQ(run({{QStringLiteral("AndMasterTariffTypeID"), 12}}, true, true), (std::vector<int>{Beta}));
    // One Or criterion is met through a contract's tariff type and the other through the customer
    // itself. Either is enough.
    EXPECT_EQ(run({{QStringLiteral("OrMasterTariffTypeID"), 12}, {QStringLiteral("OrCustomerID"), Acme}}, true, true),
              (std::vector<int>{Acme, Beta}));

    const int p1 = People().AddPerson({.LastName = QStringLiteral("Main"), .FirstName = QStringLiteral("Mo"), .CustID = Acme});
    const int p2 = People().AddPerson({.LastName = QStringLiteral("Gone"), .CustID = Acme});
    Exec(QStringLiteral("update dbo.CustContact set MainContact = 1, receivePromotions = 1, EMailAddr = 'mo@acme.test' where contactID = :p"),
         {p1});
    Exec(QStringLiteral("update dbo.CustContact set Active = 0 where contactID = :p"), {p2});
    // With -1 as the contact the procedure returns the customer's contacts and not one chosen
    // person.
    const QString contacts = QStringLiteral("exec dbo.spGetCustContactForCommsConsole @CustID = :c, @ContactID = -1, "
                                            "@OptInFilter = :o, @ActiveRecipientsOnly = :a");
    auto all = Run(contacts, {Acme, false, false});
    // The contacts come by name, Gone before Main, although Main was created first.
    EXPECT_EQ(Ids(*all, QStringLiteral("ContactID")), (std::vector<int>{p2, p1}));
    auto active = Run(contacts, {Acme, false, true});
    EXPECT_EQ(Ids(*active, QStringLiteral("ContactID")), (std::vector<int>{p1}));
    EXPECT_EQ(active->FieldByName(QStringLiteral("FullName")).AsString(), QStringLiteral("Main, Mo"));
    EXPECT_EQ(active->FieldByName(QStringLiteral("EmailAddr")).AsString(), QStringLiteral("mo@acme.test"));
    EXPECT_TRUE(active->FieldByName(QStringLiteral("IsMain")).AsBoolean());
    auto optIn = Run(contacts, {Acme, true, false});
    // Inactive contacts are allowed in this call. The second person is missing because the opt-in
    // was set for the first one only.
    EXPECT_EQ(Ids(*optIn, QStringLiteral("ContactID")), (std::vector<int>{p1}));
}

TEST_F(CustomerFrontProcTest, CommsConsoleContactsOfEverySelectedCustomerComeInOneCallAsEachCustomersOwnWould)
{
    struct Who {
        int CustID;
        const char* LastName;
        bool OptedIn, Active;
    };
    // The contacts are added out of order, by customer and by name, so a sorted result has to come
    // from the procedure.
    for (const Who& w : {Who{Beta, "Buyer", true, true}, Who{Acme, "Main", true, true}, Who{Acme, "Gone", false, false},
                         Who{Percent, "Zed", false, true}, Who{Acme, "Able", true, true}}) {
        const int p = People().AddPerson({.LastName = QString::fromLatin1(w.LastName), .CustID = w.CustID});
        Exec(QStringLiteral("update dbo.CustContact set receivePromotions = :o, Active = :a, EMailAddr = lower(LastName) || '@x.test' "
                            "where contactID = :p"),
             {w.OptedIn, w.Active, p});
        Exec(QStringLiteral("insert into dbo.CustContactTelephoneType (ContactID, Number, TelephoneTypeID) values (:p, '+27 82 555 0101', 5)"),
             {p});
    }
    Exec(QStringLiteral("update dbo.CustContact set MainContact = 1 where LastName = 'Main'"));
    // Both ways of fetching share this text, so they select customers by the same conditions. Only
    // the office varies, and -1 switches it off.
    const QString criteria = QStringLiteral("@AndOfficeID = :office, @OrCustomerID = -1, @ServiceDisconnected = 1, @ServiceActive = 1");
    // Rows as "customer/name/cell/e-mail/main/active", in the call's order.
    auto rows = [&](db::Query& q) {
        QStringList r;
        // The customer column is looked up with FindField because a result may lack it. The row
        // then starts with the slash, and the per-customer helper puts the id in front. If that
        // result did carry the column, the id would appear twice.
        for (q.First(); !q.Eof(); q.Next())
            r << QStringLiteral("%1/%2/%3/%4/%5/%6")
                     .arg(q.FindField(QStringLiteral("CustID")) ? q.FieldByName(QStringLiteral("CustID")).AsString() : QString(),
                          q.FieldByName(QStringLiteral("FullName")).AsString(), q.FieldByName(QStringLiteral("CellNo")).AsString(),
                          q.FieldByName(QStringLiteral("EmailAddr")).AsString(), q.FieldByName(QStringLiteral("IsMain")).AsString(),
                          q.FieldByName(QStringLiteral("Active")).AsString());
        return r;
    };
    // The office is bound first because the criteria text comes before the two filter parameters
    // in the statement.
    auto all = [&](int office, bool optIn, bool active) {
        auto q = Run(QStringLiteral("exec dbo.spGetCustContactsForCommsConsole ") + criteria
                         + QStringLiteral(", @OptInFilter = :o, @ActiveRecipientsOnly = :a"),
                     {office, optIn, active});
        return rows(*q);
    };
    // What one call per customer of the same criteria gives.
    auto each = [&](int office, bool optIn, bool active) {
        auto customers = Run(QStringLiteral("exec dbo.spGetCustForCommsConsole ") + criteria, {office});
        std::vector<int> ids = Ids(*customers, QStringLiteral("CustID"));
        // The customer procedure sorts by name, while the combined call returns its rows by
        // customer id. The ids are sorted so that both lists can be compared directly.
        std::sort(ids.begin(), ids.end());
        QStringList r;
        for (const int id : ids) {
            auto q = Run(QStringLiteral("exec dbo.spGetCustContactForCommsConsole @CustID = :c, @ContactID = -1, "
                                        "@OptInFilter = :o, @ActiveRecipientsOnly = :a"),
                         {id, optIn, active});
            for (const QString& row : rows(*q))
                r << QString::number(id) + row;
        }
        return r;
    };
    // One result is written out in full, because the comparisons below would also pass if both
    // procedures were wrong in the same way. Acme [SA] has no contacts and so no row.
    EXPECT_EQ(all(-1, false, false),
              (QStringList{QStringLiteral("101/Able/+27 82 555 0101/able@x.test/False/True"), QStringLiteral("101/Gone/+27 82 555 0101/gone@x.test/False/False"),
                           QStringLiteral("101/Main/+27 82 555 0101/main@x.test/True/True"), QStringLiteral("102/Buyer/+27 82 555 0101/buyer@x.test/False/True"),
                           QStringLiteral("103/Zed/+27 82 555 0101/zed@x.test/False/True")}));
    // Covers the four combinations of the two filters without an office, then Acme's office 7. No
    // customer is in office 8, so both ways must give an empty list there.
    const struct {
        int Office;
        bool OptIn, Active;
    } cases[] = {{-1, false, false}, {-1, true, false}, {-1, false, true}, {-1, true, true}, {7, false, false}, {8, true, true}};
    for (const auto& tc : cases) {
        SCOPED_TRACE(QStringLiteral("office %1, opt-in %2, active %3").arg(tc.Office).arg(tc.OptIn).arg(tc.Active).toStdString());
        EXPECT_EQ(all(tc.Office, tc.OptIn, tc.Active), each(tc.Office, tc.OptIn, tc.Active));
    }
    // Able and Main of Acme and Buyer of Beta are both opted in and active.
    EXPECT_EQ(all(-1, true, true).size(), 3);

    // Without the opt-in filter only a user with the right gets the list; the
    // filtered list keeps to the customers the user may see.
    ActAs(Seller);
    try {
        // Asking for active recipients only does not replace the opt-in filter, so the call is
        // still refused.
        all(-1, false, true);
        FAIL() << "no error";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("You may not send to contacts who have not opted in to receive promotions."));
    }
    // With the opt-in filter Sue needs no further right. Buyer of Beta has opted in too, but Beta
    // is outside her view, so only Acme's two contacts come back.
    EXPECT_EQ(all(-1, true, false), each(-1, true, false));
    EXPECT_EQ(all(-1, true, false), (QStringList{QStringLiteral("101/Able/+27 82 555 0101/able@x.test/False/True"),
                                                 QStringLiteral("101/Main/+27 82 555 0101/main@x.test/True/True")}));
    // The right reaches Sue through a group she belongs to. With it, the unfiltered call that
    // failed above goes through.
    const int group = People().AddGroup(QStringLiteral("Bulk mail"), 0, {Seller});
    Exec(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values (:g, 541)"), {group});
    EXPECT_EQ(all(-1, false, false), each(-1, false, false));
}

TEST_F(CustomerFrontProcTest, AccountLookupsAnswerByIDOrNumberAndNullForAnUnknownOne)
{
    db::StoredProc byId(&Db());
    byId.SetStoredProcName(QStringLiteral("dbo.spGetCustomerAcctNoAcctName"));
    byId.Prepare();
    byId.ParamByName(QStringLiteral("@CustID")).SetAsInteger(Beta);
    byId.ExecProc();
    EXPECT_EQ(byId.ParamByName(QStringLiteral("@AcctNo")).AsString(), QStringLiteral("BE2"));
    EXPECT_EQ(byId.ParamByName(QStringLiteral("@AcctName")).AsString(), QStringLiteral("Beta"));

    db::StoredProc byNo(&Db());
    byNo.SetStoredProcName(QStringLiteral("dbo.spGetCustomerCustIDAcctName"));
    byNo.Prepare();
    byNo.ParamByName(QStringLiteral("@AcctNo")).SetAsString(QStringLiteral("AC1"));
    byNo.ExecProc();
    EXPECT_EQ(byNo.ParamByName(QStringLiteral("@CustID")).AsInteger(), Acme);
    EXPECT_EQ(byNo.ParamByName(QStringLiteral("@AcctName")).AsString(), QStringLiteral("Acme"));
    EXPECT_EQ(byNo.ParamByName(QStringLiteral("@countryID")).AsInteger(), 10);
    // The prepared procedure is used again on purpose: its output parameter still holds Acme's id
    // from the first call, and an unknown number has to replace it with null.
    byNo.ParamByName(QStringLiteral("@AcctNo")).SetAsString(QStringLiteral("NONE"));
    byNo.ExecProc();
    EXPECT_TRUE(byNo.ParamByName(QStringLiteral("@CustID")).IsNull());

    auto branches = Run(QStringLiteral("exec dbo.spViewCustomersForCustType @CustTypeID = :t"), {6});
    EXPECT_EQ(Ids(*branches), (std::vector<int>{Acme}));
}

TEST_F(CustomerFrontProcTest, CascadingTheOwnerReachesTheAccountsTheCustomerPaysForNow)
{
    // Acme pays for Beta since 2020. For 100% Networks a later row without a master ends the
    // arrangement in 2021, so the latest row decides who pays now.
    Exec(QStringLiteral("insert into dbo.CustAccountRelationship (SlaveCustID, MasterCustID, Timestamped) values "
                        "(:b, :a, '2020-01-01'), (:p, :a, '2020-01-01'), (:p, null, '2021-01-01')"),
         {Beta, Acme, Percent});
    Exec(QStringLiteral("exec dbo.spCascadeAccountOwner @custId = :c, @contactId = :p"), {Acme, Seller});
    // Beta belonged to Admin before the call, so finding Sue here shows that the new owner was
    // passed down.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select UOwnerID from dbo.Customer where CustID = :c"), {Beta}).toInt(), Seller);
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select UOwnerID from dbo.Customer where CustID = :c"), {Percent}).toInt(), Admin)
        << "no longer paid for";
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select UOwnerID from dbo.Customer where CustID = :c"), {Acme}).toInt(), Seller)
        << "unchanged: downwards only";
}

} // namespace

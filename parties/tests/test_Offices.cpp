// The office record over a fresh database: the row written by the generic
// save, then its company links and regional stock account in the same
// transaction; loading with the links; the office lists of the front.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "parties/offices/un_Offices.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "dbengine/EngineApi.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Replaces a procedure by one that notes each call's arguments and then runs
// the original; puts the original back at the end.
class ProcedureSpy {
public:
    // The procedure must be registered already, because the result of the lookup is dereferenced.
    // FSaved keeps a copy of the definition, so the original outlives its replacement.
    explicit ProcedureSpy(const QString& Name) : FSaved(*dbengine::FindProcedure(Name))
    {
        dbengine::RegisterProcedure(FSaved.Name, FSaved.Params, [this](dbengine::ProcContext& c) {
            // The arguments are joined in declared order with "null" for a null, so a cleared
            // stock account of office 21 reads "21|null".
            QStringList args;
            for (const dbengine::ProcParam& p : FSaved.Params)
                args << (c.IsNull(p.Name) ? QStringLiteral("null") : c.ArgStr(p.Name));
            Calls << args.join(QLatin1Char('|'));
            FSaved.Body(c);
        });
    }
    ~ProcedureSpy() { dbengine::RegisterProcedure(FSaved); }
    // The registered wrapper reaches Calls and FSaved through the address of this object, so the
    // spy must not be copied and has to live until its destructor puts the original back.
    ProcedureSpy(const ProcedureSpy&) = delete;
    ProcedureSpy& operator=(const ProcedureSpy&) = delete;
    QStringList Calls;

private:
    dbengine::ProcedureDef FSaved;
};

class OfficeTest : public OrvoDbTest {
protected:
    // Once per suite is enough; the tests get their offices from the factory, which needs the
    // parties classes registered.
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        // Without the house company and office of the seed.
        Exec("delete from dbo.CompanyOffice");
        // The link rows name both a company and an office, so they go before the two tables they
        // point to.
        Exec("delete from dbo.company");
        Exec("delete from dbo.office");
        Exec("insert into dbo.company (companyID, CompanyName, DisplayAs, enabled) values (3, 'Three Ltd', 'Three', 1), "
             "(5, 'Five Ltd', 'Five', 1), (8, 'Eight Ltd', 'Eight', 1), (12, 'Twelve Ltd', 'Twelve', 1)");
        // Cape Town leaves the account type and the stock account null, which gives the tests the
        // -1 of a loaded null.
        Exec("insert into dbo.office (officeID, description, bankAcctType, blueChipThreshold, RegionalStockAccountCustID) "
             "values (20, 'Durban', 2, 1500.5, 700), (21, 'Cape Town', null, 0, null)");
        Exec("insert into dbo.CompanyOffice (companyID, officeID) values (8, 20), (3, 20), (5, 21)");
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // The IDs are sorted, so the text does not depend on the order in which the links were
    // written. An office without links gives a null from group_concat, which becomes the empty
    // string.
    QString LinksOf(int Office)
    {
        return Cell(QStringLiteral("select group_concat(companyID, ',') from (select companyID from dbo.CompanyOffice "
                                   "where officeID = %1 order by companyID)")
                        .arg(Office))
            .toString();
    }
    static IOrvoOfficePtr Loaded(int ID)
    {
        auto office = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoOffice>();
        office->Load(ID);
        return office;
    }
    // Gives "20:Durban" and adds a star for a selected item. Description and star go in with one
    // call of arg, so a percent sign in a description is not taken for a placeholder.
    static QStringList Items(const TOrvoItemList& List)
    {
        QStringList items;
        for (const TOrvoItem* item : List)
            items << QStringLiteral("%1:%2%3").arg(item->GetID()).arg(item->GetDescription(),
                                                                      item->GetSelected() ? QStringLiteral("*") : QString());
        return items;
    }
    // Only the IDs are set, as the save sends nothing else of a company. The list ends with this
    // function, so a later Save works from what the office holds itself.
    static void SetCompanies(IOrvoOffice& Office, const QList<int>& IDs)
    {
        TOrvoCompanyList companies;
        for (int id : IDs)
            companies.Add()->SetID(id);
        Office.SetCompanies(companies);
    }
};

TEST_F(OfficeTest, LoadingReadsTheRowAndTheCompaniesByTheirDisplayNames)
{
    auto office = Loaded(20);
    EXPECT_EQ(office->GetDescription(), QStringLiteral("Durban"));
    EXPECT_EQ(office->GetBankAcctType(), 2);
    EXPECT_EQ(office->GetBlueChipThreshold(), rtl::Currency(1500.5));
    EXPECT_EQ(office->GetRegionalStockAccountCustID(), 700);
    // "Eight" sorts before "Three", while an order by ID would put 3 first.
    EXPECT_EQ(Items(office->GetCompanies()), (QStringList{"8:Eight", "3:Three"})) << "by display-as name";
    office->Load(21);
    EXPECT_EQ(Items(office->GetCompanies()), (QStringList{"5:Five"})) << "a second load shows only that office's links";
    EXPECT_EQ(office->GetBankAcctType(), -1);
    EXPECT_EQ(office->GetRegionalStockAccountCustID(), -1);
    // An office that does not exist raises an error instead of giving an empty record.
    EXPECT_THROW(Loaded(99), EDataSetIsEmpty);
}

TEST_F(OfficeTest, TheCompanyLinksAreSentAsOneListAndReplaceTheOfficesLinks)
{
    // Sent is the office ID and the list as the procedure receives them, in the order given; Links
    // is what is stored afterwards, sorted by ID.
    struct Case {
        const char* Name;
        QList<int> Companies;
        const char* Sent;
        const char* Links;
    };
    const Case cases[] = {
        {"several, in list order", {5, 3, 8}, "21|5,3,8", "3,5,8"},
        {"one, without a separator", {12}, "21|12", "12"},
        {"none: the empty text", {}, "21|", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new spy for each case starts with no calls noted, and the original is back before the
        // next one begins.
        ProcedureSpy spy(QStringLiteral("dbo.spSetOfficeCompanies"));
        // The cases build on each other: office 21 goes from company 5 to 3, 5 and 8, then to 12
        // alone, then to none. Links that were only added and never removed would show from the
        // second case on.
        auto office = Loaded(21);
        SetCompanies(*office, c.Companies);
        office->Save();
        EXPECT_EQ(spy.Calls, QStringList{QLatin1String(c.Sent)});
        EXPECT_EQ(LinksOf(21), QLatin1String(c.Links));
        EXPECT_EQ(LinksOf(20), QStringLiteral("3,8")) << "other offices keep theirs";
    }
}

TEST_F(OfficeTest, TheRegionalStockAccountIsSavedAndMinusOneIsSentAsNull)
{
    ProcedureSpy spy(QStringLiteral("dbo.spSaveOfficeMainStockAccount"));
    auto office = Loaded(21);
    office->SetRegionalStockAccountCustID(900);
    office->Save();
    EXPECT_EQ(Cell("select RegionalStockAccountCustID from dbo.office where officeID = 21").toInt(), 900);
    office->SetRegionalStockAccountCustID(-1);
    office->Save();
    // One call for each save: first the account 900, then null for the -1.
    EXPECT_EQ(spy.Calls, (QStringList{"21|900", "21|null"}));
    EXPECT_TRUE(Cell("select RegionalStockAccountCustID from dbo.office where officeID = 21").isNull());
}

TEST_F(OfficeTest, ANewOfficeIsInsertedWithItsLinksAndStockAccount)
{
    // Created without a load, so the save has to insert a row and give the office its ID.
    auto office = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoOffice>();
    office->SetDescription(QStringLiteral("Pretoria"));
    office->SetBankAcctType(4);
    office->setSMTPURL(QStringLiteral("smtp.pretoria.example"));
    office->setUpdateURL(QStringLiteral("  "));
    office->SetBlueChipThreshold(rtl::Currency(250));
    office->SetRegionalStockAccountCustID(800);
    SetCompanies(*office, {12, 3});
    office->Save();
    const int id = office->GetID();
    // 21 is the highest seeded ID. The check is fatal because the rest loads the office by this
    // ID.
    ASSERT_GT(id, 21);
    auto again = Loaded(id);
    EXPECT_EQ(again->GetDescription(), QStringLiteral("Pretoria"));
    EXPECT_EQ(again->GetBankAcctType(), 4);
    EXPECT_EQ(again->getSMTPURL(), QStringLiteral("smtp.pretoria.example"));
    EXPECT_TRUE(Cell(QStringLiteral("select updateUrl from dbo.office where officeID = %1").arg(id)).isNull()) << "blank as null";
    EXPECT_EQ(again->GetBlueChipThreshold(), rtl::Currency(250));
    EXPECT_EQ(again->GetRegionalStockAccountCustID(), 800);
    // Set as 12 and 3, read back by display name: "Three" comes before "Twelve".
    EXPECT_EQ(Items(again->GetCompanies()), (QStringList{"3:Three", "12:Twelve"}));
}

TEST_F(OfficeTest, AFailedLinkSaveUndoesTheWholeSave)
{
    auto office = Loaded(20);
    office->SetDescription(QStringLiteral("Durban North"));
    office->SetRegionalStockAccountCustID(-1);
    // Company 3 exists and 99 does not, so the links fail after the office row has been written;
    // the checks below want the description, the stock account and the links as before.
    SetCompanies(*office, {3, 99});
    try {
        office->Save();
        ADD_FAILURE() << "company 99 does not exist";
    } catch (const rtl::Exception& e) {
        // The test looks for the server's text inside the message, which may hold more around it.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Company 99 does not exist."))) << qPrintable(e.Message());
    }
    EXPECT_EQ(Cell("select description from dbo.office where officeID = 20").toString(), QStringLiteral("Durban"));
    EXPECT_EQ(Cell("select RegionalStockAccountCustID from dbo.office where officeID = 20").toInt(), 700);
    EXPECT_EQ(LinksOf(20), QStringLiteral("3,8"));
}

TEST_F(OfficeTest, ALinkListLongerThanTheServerTakesIsRefusedNotCut)
{
    auto office = Loaded(20);
    QList<int> many;
    for (int id = 10000; id < 10200; ++id)   // 200 IDs of 5 digits: 1199 characters
        many << id;
    // None of these companies exists, yet the expected message is about the length (1199 over
    // 1000): the list is refused before the server looks at the IDs.
    SetCompanies(*office, many);
    try {
        office->Save();
        ADD_FAILURE() << "the list was sent";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Too many companies are linked to the office: the list of their IDs may hold at most 1000 characters."));
    }
    EXPECT_EQ(LinksOf(20), QStringLiteral("3,8"));
}

TEST_F(OfficeTest, TheFrontListsOfficesAllOrOfOneCompany)
{
    TOrvoOffices offices;
    TOrvoOfficeList list;
    list.Add()->SetID(1);
    offices.GetOffices(list);
    EXPECT_EQ(Items(list), (QStringList{"21:Cape Town*", "20:Durban*"})) << "every item selected, the old ones gone";
    // The list still holds both offices from the call before and must shrink to Durban, the only
    // office linked to company 3.
    offices.GetOffices(3, list);
    EXPECT_EQ(Items(list), (QStringList{"20:Durban*"}));

    TOrvoIDStringList ids;
    offices.GetOffices(5, ids);
    ASSERT_EQ(ids.Count(), 1);
    EXPECT_EQ(ids.GetObjectID(0), 21);
    // Set up only now, so that the earlier calls are not noted.
    ProcedureSpy spy(QStringLiteral("dbo.spGetCompanyOffices"));
    // -1 for no company is sent as null. The answer is empty, and the office 21 still in the list
    // has to go.
    offices.GetOffices(-1, ids);
    EXPECT_EQ(spy.Calls, QStringList{QStringLiteral("null")});
    EXPECT_EQ(ids.Count(), 0);
}

TEST_F(OfficeTest, TheOwnBranchAccountIsTheOfficesCustomerOfTheOwnBranchType)
{
    const int branch = People().AddCustomer({.AcctName = "Durban Branch"});
    const int other = People().AddCustomer({.AcctName = "Some Client"});
    // Both customers get the same office, so the customer type alone decides which of them is the
    // branch.
    Db().ExecSQL(QStringLiteral("update dbo.Customer set OfficeID = 20 where CustID in (%1, %2)").arg(branch).arg(other));
    Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (%1, 1), (%2, 5)").arg(branch).arg(other));
    TOrvoOffices offices;
    EXPECT_EQ(offices.GetOfficeBranch(20), branch);
    EXPECT_EQ(offices.GetOfficeBranch(21), -1) << "no own branch";
}

} // namespace

// The company-office matrix over a fresh database: its lists read once and
// then served from memory, all dropped together at 300 seconds after the
// company load and after a company save; the per-company and per-office
// views of the links.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/companies/un_Companies.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "parties/companyoffice/un_CompanyOfficeMatrix.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/lists/un_IDStringList.h"
#include "core/system/un_Paths.h"
#include "dbengine/EngineApi.h"
#include "testing/QtPrint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets the same few rows and a matrix of its own whose clock is FNow, so a test ages the
// lists by moving FNow instead of waiting. Company 1 is linked to offices 10 and 11, company 2 to
// office 11 only, and office 12 to none; the expected lists below all rest on that.
class MatrixTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());
        // The links go first, because they refer to the rows of the two tables emptied after them.
        Exec("delete from dbo.CompanyOffice");
        Exec("delete from dbo.company");
        Exec("delete from dbo.office");
        // The higher ID has the earlier name, so a list ordered by name (2, 1) can be told from
        // one ordered by ID. Company 2 is disabled and is still expected in the lists.
        Exec("insert into dbo.company (companyID, CompanyName, DisplayAs, ShortDesc, CountryID, enabled) values "
             "(1, 'Beta Holdings', 'Beta', 'BET', 1, 1), (2, 'Alpha Trading', 'Alpha', 'ALP', 1, 0)");
        Exec("insert into dbo.office (officeID, description) values (10, 'Durban'), (11, 'Cape Town'), (12, 'Pretoria')");
        Exec("insert into dbo.CompanyOffice (companyID, officeID) values (1, 10), (1, 11), (2, 11)");
        // The lambda reads FNow at each call, so changing the field is all it takes to move the
        // matrix's time.
        FMatrix.Clock = [this] { return FNow; };
    }
    void TearDown() override
    {
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    static QStringList Items(const TOrvoItemList& List)
    {
        QStringList items;
        for (const TOrvoItem* item : List)
            items << QStringLiteral("%1:%2").arg(item->GetID()).arg(item->GetDescription());
        return items;
    }
    // A company, an office and a link added behind the matrix's back.
    void AddBehindTheMatrix()
    {
        // One row per table: a fresh read gives three companies, four offices and a link between
        // 13 and 3, while a cached list shows none of them.
        Exec("insert into dbo.company (companyID, CompanyName, DisplayAs, enabled) values (3, 'Gamma Ltd', 'Gamma', 1)");
        Exec("insert into dbo.office (officeID, description) values (13, 'Bloemfontein')");
        Exec("insert into dbo.CompanyOffice (companyID, officeID) values (3, 13)");
    }

    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    rtl::TDateTime FNow = rtl::EncodeDateTime(2026, 12, 15, 9, 0, 0, 0);
    TOrvoCompanyOfficeMatrix FMatrix;
};

TEST_F(MatrixTest, TheListsAreReadOnceAndKeptFor299Seconds)
{
    EXPECT_EQ(FMatrix.GetListLastLoadedDT(), 0.0);
    EXPECT_EQ(Items(FMatrix.GetCompanies()), (QStringList{"2:Alpha Trading", "1:Beta Holdings"}));
    EXPECT_EQ(FMatrix.GetListLastLoadedDT(), FNow);
    EXPECT_EQ(Items(FMatrix.GetOffices()), (QStringList{"11:Cape Town", "10:Durban", "12:Pretoria"}));
    // The office comes first and the company second. The call also brings the links into memory,
    // which the check for 13 and 3 below depends on.
    EXPECT_TRUE(FMatrix.IsLinked(11, 2));

    AddBehindTheMatrix();
    FNow = rtl::IncSecond(FNow, 299);
    EXPECT_EQ(FMatrix.GetCompanies().Count(), 2);
    EXPECT_EQ(FMatrix.GetOffices().Count(), 3);
    EXPECT_FALSE(FMatrix.IsLinked(13, 3));
}

TEST_F(MatrixTest, At300SecondsTheCompaniesOfficesAndLinksAreReadAgain)
{
    // All three lists have to be in memory before the rows are added; one read later would hold
    // them already and prove nothing about the age.
    FMatrix.GetCompanies();
    FMatrix.GetOffices();
    FMatrix.GetCompaniesOffices();
    AddBehindTheMatrix();

    FNow = rtl::IncSecond(FNow, 300);
    // Offices and links alone never check the age.
    EXPECT_EQ(FMatrix.GetOffices().Count(), 3);
    // This has to be asked before GetCompanies, whose age check drops the offices and links as
    // well.
    EXPECT_FALSE(FMatrix.IsLinked(13, 3));

    EXPECT_EQ(FMatrix.GetCompanies().Count(), 3);
    EXPECT_EQ(FMatrix.GetListLastLoadedDT(), FNow);
    EXPECT_EQ(FMatrix.GetOffices().Count(), 4);
    EXPECT_TRUE(FMatrix.IsLinked(13, 3));
}

TEST_F(MatrixTest, ACompanySaveDropsTheGlobalMatrixsLists)
{
    TOrvoCompanyOfficeMatrix& global = TOrvoCompanyOfficeMatrix::Global();
    // The global matrix is shared by the whole process, so its lists are dropped here and again at
    // the end; otherwise rows of one test would show up in another.
    global.FreeLists();
    EXPECT_EQ(global.GetCompanies().Count(), 2);
    EXPECT_EQ(global.GetOffices().Count(), 3);
    // The extra office is a probe: it stays unseen while the list is cached, and its appearance
    // after the save shows that saving a company drops the offices too.
    Exec("insert into dbo.office (officeID, description) values (14, 'Polokwane')");
    EXPECT_EQ(global.GetOffices().Count(), 3) << "cached";

    auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
    company->Load(2);
    company->SetDisplayAs(QStringLiteral("Alpha Renamed"));
    company->Save();
    EXPECT_EQ(global.GetCompanyDisplayAsByID(2), QStringLiteral("Alpha Renamed"));
    EXPECT_EQ(global.GetOffices().Count(), 4);
    global.FreeLists();
}

TEST_F(MatrixTest, OfficesForACompanyAndCompaniesForAnOfficeFollowTheLinks)
{
    EXPECT_EQ(Items(FMatrix.GetOfficesForCompany(1)), (QStringList{"11:Cape Town", "10:Durban"}));
    EXPECT_TRUE(FMatrix.GetOfficesForCompany(1).GetItem(0)->GetSelected());
    EXPECT_EQ(Items(FMatrix.GetOfficesForCompany(99)), QStringList()) << "no links: empty, the previous result gone";

    const TOrvoCompanyList& companies = FMatrix.GetCompaniesForOffice(11);
    EXPECT_EQ(Items(companies), (QStringList{"2:Alpha Trading", "1:Beta Holdings"}));
    // The item's description is CompanyName, so the shorter DisplayAs has to be read from the
    // company item itself.
    EXPECT_EQ(static_cast<const TOrvoCompanyItem*>(companies.GetItem(0))->GetDisplayAs(), QStringLiteral("Alpha"));
    EXPECT_EQ(Items(FMatrix.GetCompaniesForOffice(12)), QStringList());

    EXPECT_EQ(FMatrix.GetCompanyByID(1)->GetDisplayAs(), QStringLiteral("Beta"));
    // An unknown ID gives a null pointer here, but an empty string from the display name call
    // below.
    EXPECT_EQ(FMatrix.GetCompanyByID(-1), nullptr);
    EXPECT_EQ(FMatrix.GetCompanyDisplayAsByID(-1), QString());
}

TEST_F(MatrixTest, SettingOrAssigningListsReplacesTheCachedCopies)
{
    TOrvoCompanyList one;
    one.Add()->SetID(7);
    FMatrix.SetCompanies(one);
    EXPECT_EQ(Items(FMatrix.GetCompanies()), (QStringList{"7:"}));

    TOrvoCompanyOfficeMatrix other;
    // Both matrices have to measure age against the same FNow.
    other.Clock = FMatrix.Clock;
    other.Assign(FMatrix);
    // Company 7 is in no table, so it can only have come from the assigned matrix.
    EXPECT_EQ(Items(other.GetCompanies()), (QStringList{"7:"}));
    EXPECT_EQ(other.GetOffices().Count(), 3);
    EXPECT_TRUE(other.IsLinked(10, 1));
}

TEST_F(MatrixTest, AFailedLoadLeavesTheListToBeReadAgain)
{
    // This is a copy, because registering the failing body under the same name replaces the entry
    // it was read from.
    const dbengine::ProcedureDef saved = *dbengine::FindProcedure(QStringLiteral("dbo.spGetCompaniesOffices"));
    {
        // The destructor puts the real procedure back when the block ends, even by an exception,
        // and so before the second read below.
        struct Restore {
            const dbengine::ProcedureDef& Saved;
            ~Restore() { dbengine::RegisterProcedure(Saved); }
        } restore{saved};
        dbengine::RegisterProcedure(saved.Name, saved.Params,
                                    [](dbengine::ProcContext& c) { c.RaiseError(QStringLiteral("Links unavailable.")); });
        EXPECT_ANY_THROW(FMatrix.GetCompaniesOffices());
    }
    // Had the failed load been kept as an empty list, this would give 0 instead of the three links
    // from SetUp.
    EXPECT_EQ(FMatrix.GetCompaniesOffices().Count(), 3);
}

} // namespace

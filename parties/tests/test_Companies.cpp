// The company record over a fresh database: its checks in their order with
// their texts, the save of the row and its colours in one transaction, the
// reminder password sealed in the row, and the company lists of the front.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/companies/un_Companies.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/security/un_SecretBox.h"
#include "core/system/un_Paths.h"
#include "dbengine/ProcToolkit.h"
#include "testing/QtPrint.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Starts each test with two companies, two offices and three links under known IDs. Alpha has the
// higher ID but the earlier name, so a list sorted by name can be told from one sorted by ID. Beta
// is enabled and Alpha is not, which gives each filter value a different answer.
class CompanyTest : public OrvoDbTest {
protected:
    // Runs once, before any test asks the domain object factory for an IOrvoCompany.
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());   // the sealing key's settings file
        // Without the house company of the seed.
        Db().ExecSQL(QStringLiteral("delete from dbo.CompanyOffice"));
        // The links are already gone at this point; they carry the IDs of both tables emptied
        // here.
        Db().ExecSQL(QStringLiteral("delete from dbo.company"));
        Db().ExecSQL(QStringLiteral("delete from dbo.office"));
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.company (companyID, CompanyName, DisplayAs, ShortDesc, CountryID, enabled, BillingDarkColour, "
            "BillingLightColour) values (1, 'Beta Holdings', 'Beta', 'BET', 1, 1, 1, 2), (2, 'Alpha Trading', 'Alpha', 'ALP', 1, 0, 3, 4)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (10, 'Durban'), (11, 'Cape Town')"));
        // Cape Town belongs to both companies: three links in all, two of them for company 1.
        Db().ExecSQL(QStringLiteral("insert into dbo.CompanyOffice (companyID, officeID) values (1, 10), (1, 11), (2, 11)"));
    }
    void TearDown() override
    {
        // Released by hand so that the redirected root ends before the base class tears down, not
        // only when the fixture is destroyed.
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    // Reads one value by plain SQL, so what a save wrote is checked without going through the
    // company object.
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    static IOrvoCompanyPtr NewCompany() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>(); }
    // Loads into a new object on each call, so the values come from the row and not from an object
    // the test still holds.
    static IOrvoCompanyPtr Loaded(int ID)
    {
        auto company = NewCompany();
        company->Load(ID);
        return company;
    }
    // A new company that passes every check.
    static IOrvoCompanyPtr Valid()
    {
        auto company = NewCompany();
        // These four fields are all a company needs to pass; the bank, VAT and e-mail fields stay
        // untouched.
        company->SetCompanyName(QStringLiteral("Gamma Ltd"));
        company->SetDisplayAs(QStringLiteral("Gamma"));
        company->setShortDesc(QStringLiteral("GAM"));
        company->SetCountryID(1);
        return company;
    }
    // Writes each entry as ID and description, such as "2:Alpha Trading", so one comparison covers
    // IDs, texts and order.
    static QStringList Names(const TOrvoIDStringList& List)
    {
        QStringList names;
        for (int i = 0; i < List.Count(); ++i)
            names << QStringLiteral("%1:%2").arg(List.GetObjectID(i)).arg(List.GetDescriptionValue(i));
        return names;
    }

    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
};

// One row of the check table: Change spoils or extends a company that is valid until then, and the
// last two fields are what its Save must raise.
struct CompanyCheckCase {
    const char* Name;
    std::function<void(IOrvoCompany&)> Change;
    const char* ExceptionClass;   // "" when the company passes
    const char* Message;
};

// Each case applies its change to a fresh valid company and compares the class name and text of
// what Save raises. Cases that break several checks at once pin down the order, because only the
// message of the earliest check may appear.
TEST_F(CompanyTest, TheFirstFailedCheckRaisesWithItsText)
{
    // Three cases expect no error: "valid", "valid addresses" and "account details without a
    // bank". They are the three rows counted at the end, so adding another passing case under the
    // same name raises that count.
    const CompanyCheckCase cases[] = {
        {"valid", [](IOrvoCompany&) {}, "", ""},
        {"name of blanks", [](IOrvoCompany& c) { c.SetCompanyName("   "); }, "ECannotBeEmpty", "Company Name cannot be empty."},
        {"names before all else",
         [](IOrvoCompany& c) {
             c.SetCompanyName("");
             c.SetDisplayAs("");
             c.setShortDesc("");
             c.SetCountryID(-1);
         },
         "ECannotBeEmpty", "Company Name cannot be empty."},
        {"display as", [](IOrvoCompany& c) { c.SetDisplayAs(""); }, "ECannotBeEmpty", "Display As cannot be empty."},
        {"short name", [](IOrvoCompany& c) { c.setShortDesc(" "); }, "ECannotBeEmpty", "Short Description cannot be empty."},
        {"account number with a blank",
         [](IOrvoCompany& c) {
             // The blank inside the number is enough to fail it. The VAT number is wrong as well,
             // which shows that the account number is checked first.
             c.SetBankAccNo("123 456");
             c.SetVatRegNo("x");
         },
         "ENotNumeric", "Bank Account Number with value \"123 456\" is not numeric."},
        {"VAT number", [](IOrvoCompany& c) { c.SetVatRegNo("4012-3"); }, "ENotNumeric",
         "Vat Registration number with value \"4012-3\" is not numeric."},
        {"billing return address without a domain",
         [](IOrvoCompany& c) {
             // Both addresses are wrong; the billing return address must be the one reported.
             c.SetBillingReturnEmailAddr("billing@");
             c.SetEnquiriesEmailAddr("also wrong");
         },
         "EOrvoException", "You have entered an invalid billing return email address."},
        {"enquiries address", [](IOrvoCompany& c) { c.SetEnquiriesEmailAddr("info.example.com"); }, "EOrvoException",
         "You have entered an invalid enquiries email address."},
        {"valid addresses",
         [](IOrvoCompany& c) {
             c.SetBillingReturnEmailAddr("billing@example.com");
             c.SetEnquiriesEmailAddr("info@example.co.za");
         },
         "", ""},
        {"bank without account number", [](IOrvoCompany& c) { c.SetBankName("First Bank"); }, "ECannotBeEmpty",
         "Bank Acct No cannot be empty."},
        {"bank without account type",
         [](IOrvoCompany& c) {
             // A bank name makes account number, account type and branch name compulsory, in that
             // order. Each of these cases fills in one more field to reach the next check.
             c.SetBankName("First Bank");
             c.SetBankAccNo("62001");
         },
         "ECannotBeEmpty", "Bank Acct Type cannot be empty."},
        {"bank without branch name",
         [](IOrvoCompany& c) {
             c.SetBankName("First Bank");
             c.SetBankAccNo("62001");
             c.SetBankAcctType("Cheque");
         },
         "ECannotBeEmpty", "Bank Branch Name cannot be empty."},
        {"account details without a bank",
         [](IOrvoCompany& c) {
             // With no bank name, an account number on its own does not make the account type
             // compulsory.
             c.SetBankAccNo("62001");
             c.SetBankAcctType("");
         },
         "", ""},
        {"country 0", [](IOrvoCompany& c) { c.SetCountryID(0); }, "EMustBeSelected", "Country must be selected."},
        {"no country after a bad bank",
         [](IOrvoCompany& c) {
             // The country is missing too, but it is checked after the bank details, so the
             // account number is reported.
             c.SetCountryID(-1);
             c.SetBankName("First Bank");
         },
         "ECannotBeEmpty", "Bank Acct No cannot be empty."},
        {"no country", [](IOrvoCompany& c) { c.SetCountryID(-1); }, "EMustBeSelected", "Country must be selected."},
    };
    for (const CompanyCheckCase& check : cases) {
        SCOPED_TRACE(check.Name);
        auto company = Valid();
        check.Change(*company);
        // Both texts stay empty when Save returns normally, which is what the passing cases
        // expect.
        QString raised;
        QString message;
        try {
            company->Save();
        } catch (const std::exception& e) {
            // Catching std::exception turns an unexpected class into a mismatch for this case, and
            // the remaining cases still run.
            raised = EOrvoException::ExceptionClassName(e);
            message = EOrvoException::ExceptionMessage(e);
        }
        EXPECT_EQ(raised, QLatin1String(check.ExceptionClass));
        EXPECT_EQ(message, QLatin1String(check.Message));
    }
    // Only the companies that passed reached the database.
    EXPECT_EQ(Cell("select count(*) from dbo.company where CompanyName = 'Gamma Ltd'").toInt(), 3);
}

TEST_F(CompanyTest, ANewCompanySavesItsRowAndDefaultColoursUnderTheReturnedID)
{
    auto company = Valid();
    // The two billing colours have defaults on the object before anything is saved.
    EXPECT_EQ(company->GetBillingDarkColour(), 8421504);
    EXPECT_EQ(company->GetBillingLightColour(), 16777215);
    EXPECT_EQ(company->GetCompanyColour(), -1) << "every other column starts null";
    EXPECT_EQ(company->GetBillingReminderLineID(), -1);
    company->SetStatementMsg(QStringLiteral("  Pay within 30 days\r\nThank you  "));
    company->SetBillingReminderMinBalance(rtl::Currency(150.25));
    company->SetIsEnabled(true);
    company->SetShowPoweredByLable(true);
    company->Save();

    const int id = company->GetID();
    // The fixture holds IDs 1 and 2, so a higher one was newly given. The assertion is fatal
    // because the checks below read the row by this ID.
    ASSERT_GT(id, 2) << "inserted: @CompanyID went as null";
    // Queries the table on every call, so the same helper serves after the second save too.
    const auto row = [&](const char* Column) {
        return Cell(QStringLiteral("select %1 from dbo.company where companyID = %2").arg(QLatin1String(Column)).arg(id));
    };
    EXPECT_EQ(row("CompanyName").toString(), QStringLiteral("Gamma Ltd"));
    EXPECT_EQ(row("BillingDarkColour").toInt(), 8421504);
    EXPECT_EQ(row("BillingLightColour").toInt(), 16777215);
    // The object showed -1 for this colour and for the reminder line; in the row both are null.
    EXPECT_TRUE(row("CompanyColour").isNull());
    EXPECT_TRUE(row("BillRemindLineID").isNull());
    EXPECT_EQ(row("ShowPoweredByLable").toInt(), 1);
    EXPECT_EQ(row("StatementMsg").toString(), QStringLiteral("  Pay within 30 days\r\nThank you  ")) << "kept as typed";

    // A second object reads the row, so these values have been through the database. The account
    // number was never set and comes back as empty text.
    const auto again = Loaded(id);
    EXPECT_EQ(again->GetBillingReminderMinBalance(), rtl::Currency(150.25));
    EXPECT_TRUE(again->GetIsEnabled());
    EXPECT_EQ(again->GetBankAccNo(), QString());

    // Saving the same object again updates its row.
    company->SetDisplayAs(QStringLiteral("Gamma Two"));
    // The object took its ID from the first save, so the count stays at 3: the two fixture
    // companies and this one.
    company->Save();
    EXPECT_EQ(company->GetID(), id);
    EXPECT_EQ(Cell("select count(*) from dbo.company").toInt(), 3);
    EXPECT_EQ(row("DisplayAs").toString(), QStringLiteral("Gamma Two"));
}

TEST_F(CompanyTest, AnExistingCompanyUpdatesItsRowAndColours)
{
    auto company = Loaded(1);
    EXPECT_EQ(company->GetCompanyName(), QStringLiteral("Beta Holdings"));
    EXPECT_EQ(company->GetBillingDarkColour(), 1);
    company->SetWebsiteURL(QStringLiteral("https://beta.example"));
    company->SetCompanyColour(255);
    // The fixture gave this colour the value 2, so the null found later was written by this save.
    company->SetBillingLightColour(-1);
    company->Save();
    EXPECT_EQ(company->GetID(), 1);
    EXPECT_EQ(Cell("select WebsiteURL from dbo.company where companyID = 1").toString(), QStringLiteral("https://beta.example"));
    EXPECT_EQ(Cell("select CompanyColour from dbo.company where companyID = 1").toInt(), 255);
    EXPECT_TRUE(Cell("select BillingLightColour from dbo.company where companyID = 1").isNull()) << "-1 goes as null";
    // Loading an ID without a row raises instead of returning a blank company.
    EXPECT_THROW(Loaded(99), EDataSetIsEmpty);
}

// Makes the colour procedure fail and checks that neither an update nor an insert of the company
// survives it.
TEST_F(CompanyTest, AFailingColourSaveUndoesTheCompanySave)
{
    // A copy, not a pointer, because the registration it comes from is replaced below.
    const dbengine::ProcedureDef saved = *dbengine::FindProcedure(QStringLiteral("dbo.spSaveCompanyBillingReportColour"));
    // The destructor registers the real procedure again on every way out, exceptions included. It
    // reads the definition through a reference, so saved has to be declared before restore.
    struct Restore {
        const dbengine::ProcedureDef& Saved;
        ~Restore() { dbengine::RegisterProcedure(Saved); }
    } restore{saved};
    // Name and parameters stay those of the real procedure; only the body changes, to one that
    // raises.
    dbengine::RegisterProcedure(saved.Name, saved.Params,
                                [](dbengine::ProcContext& c) { c.RaiseError(QStringLiteral("Colours refused.")); });

    auto existing = Loaded(1);
    existing->SetCompanyName(QStringLiteral("Beta Renamed"));
    try {
        existing->Save();
        ADD_FAILURE() << "the colour save failed";
    } catch (const rtl::Exception& e) {
        // Only part of the message is compared, so text added around it does not fail the test.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Colours refused."))) << qPrintable(e.Message());
    }
    EXPECT_EQ(Cell("select CompanyName from dbo.company where companyID = 1").toString(), QStringLiteral("Beta Holdings"));

    // The same failure on the insert path; the two rows counted next are the fixture's own.
    EXPECT_ANY_THROW(Valid()->Save());
    EXPECT_EQ(Cell("select count(*) from dbo.company").toInt(), 2) << "no row of the new company is left";
}

TEST_F(CompanyTest, TheReminderPasswordIsStoredSealedAndReadBackClear)
{
    auto company = Valid();
    // The outer blanks show, at the reload below, that the password is not trimmed on its way in
    // or out.
    company->SetBillingReminderPassword(QStringLiteral(" sms-line pw "));
    company->Save();
    const QString stored = Cell(QStringLiteral("select BillRemindPassword from dbo.company where companyID = %1").arg(company->GetID())).toString();
    EXPECT_TRUE(TSecretBox::IsSealed(stored)) << qPrintable(stored);
    EXPECT_FALSE(stored.contains(QStringLiteral("sms-line")));
    EXPECT_EQ(Loaded(company->GetID())->GetBillingReminderPassword(), QStringLiteral(" sms-line pw ")) << "as typed";

    // A row from before sealing reads as it is and is sealed by its next save.
    Db().ExecSQL(QStringLiteral("update dbo.company set BillRemindPassword = 'old clear' where companyID = 1"));
    auto old = Loaded(1);
    EXPECT_EQ(old->GetBillingReminderPassword(), QStringLiteral("old clear"));
    // Nothing was changed since the load, so the save by itself seals the old value.
    old->Save();
    const QString resealed = Cell("select BillRemindPassword from dbo.company where companyID = 1").toString();
    EXPECT_TRUE(TSecretBox::IsSealed(resealed));
    // Opening the value shows that the old password was kept, not merely that something sealed is
    // there.
    EXPECT_EQ(TSecretBox::Open(resealed), QStringLiteral("old clear"));

    // A blank password clears it.
    old->SetBillingReminderPassword(QStringLiteral("  "));
    old->Save();
    EXPECT_TRUE(Cell("select BillRemindPassword from dbo.company where companyID = 1").isNull());

    // An altered sealed value is refused, not read as a password.
    Db().ExecSQL(QStringLiteral("update dbo.company set BillRemindPassword = :pw where companyID = 2"),
                 {QVariant(resealed.left(resealed.size() - 4) + QStringLiteral("AAAA"))});
    // Company 2 now holds the sealed text with its last four characters replaced by "AAAA". Load
    // and getter both stand inside the try, so the test accepts the refusal from either.
    try {
        Loaded(2)->GetBillingReminderPassword();
        ADD_FAILURE() << "an altered secret was opened";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A stored secret could not be read."));
    }
}

TEST_F(CompanyTest, TheSearchListFollowsTheEnabledFilterLastSet)
{
    TOrvoCompanies companies;
    TOrvoIDStringList ids;
    // Null (-1) after construction.
    companies.GetCompanies(ids);
    EXPECT_EQ(Names(ids), (QStringList{"2:Alpha Trading", "1:Beta Holdings"})) << "null at first: every company";
    // TNullBoolean takes 1 for true, 0 for false and -1 for null. The filter stays set on the
    // front between queries, and each query replaces what ids held before.
    companies.SetEnabledFilter(TNullBoolean(1));
    companies.GetCompanies(ids);
    EXPECT_EQ(Names(ids), (QStringList{"1:Beta Holdings"}));
    companies.SetEnabledFilter(TNullBoolean(0));
    companies.GetCompanies(ids);
    EXPECT_EQ(Names(ids), (QStringList{"2:Alpha Trading"}));
    companies.SetEnabledFilter(TNullBoolean(-1));
    companies.GetCompanies(ids);
    EXPECT_EQ(ids.Count(), 2);
    try {
        // The value 2 is refused by the setter itself; no query is run.
        companies.SetEnabledFilter(TNullBoolean(2));
        ADD_FAILURE() << "an invalid value was taken";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("dbproc.SetDbParamValue: invalid Value (TNullBoolean)"));
    }
}

TEST_F(CompanyTest, TheFrontListsCompaniesTheirOfficesAndEveryLink)
{
    TOrvoCompanies companies;
    TOrvoCompanyList all;
    companies.GetAllCompanyList(all);
    // Fatal, because the items below are fetched by index.
    ASSERT_EQ(all.Count(), 2);
    // The static_cast is unchecked and relies on the list holding TOrvoCompanyItem objects.
    const auto* alpha = static_cast<const TOrvoCompanyItem*>(all.GetItem(0));
    EXPECT_EQ(alpha->GetID(), 2);
    EXPECT_EQ(alpha->GetDescription(), QStringLiteral("Alpha Trading"));
    EXPECT_EQ(alpha->GetDisplayAs(), QStringLiteral("Alpha"));
    EXPECT_FALSE(alpha->GetEnabled());
    EXPECT_TRUE(static_cast<const TOrvoCompanyItem*>(all.GetItem(1))->GetEnabled());

    TOrvoIDStringList offices;
    companies.GetCompanyOffices(1, offices);
    // Sorted by description: Cape Town comes first although its ID is the higher one.
    EXPECT_EQ(Names(offices), (QStringList{"11:Cape Town", "10:Durban"}));
    companies.GetCompanyOffices(3, offices);
    EXPECT_EQ(offices.Count(), 0) << "a company without links; the previous result is gone";

    TOrvoCompaniesOfficesList links;
    companies.GetCompaniesOffices(links);
    QStringList pairs;
    for (const TOrvoItem* item : links) {
        const auto* link = static_cast<const TOrvoCompanyOffice*>(item);
        pairs << QStringLiteral("%1-%2").arg(link->GetCompanyID()).arg(link->GetOfficeID());
    }
    // The expected order is by company and then by office, and disabled Alpha's link is included.
    EXPECT_EQ(pairs, (QStringList{"1-10", "1-11", "2-11"}));

    TOrvoViewCompany view;
    // This extra item proves that Load empties the list first; otherwise the count below would be
    // 3, not 2.
    view.GetViewCompanyItemList().Add()->SetDescription(QStringLiteral("stale"));
    view.Load();
    ASSERT_EQ(view.GetViewCompanyItemList().GetCount(), 2);
    EXPECT_EQ(view.GetViewCompanyItemList().GetViewCompanyItem(0)->GetID(), 2);
    EXPECT_EQ(view.GetViewCompanyItemList().GetViewCompanyItem(1)->GetDescription(), QStringLiteral("Beta Holdings"));
}

TEST_F(CompanyTest, APickerRowWithoutACompanyIDReadsAsMinusOne)
{
    // Kept so that Restore can register the real procedure again once the test ends.
    const dbengine::ProcedureDef saved = *dbengine::FindProcedure(QStringLiteral("dbo.spGetAllCompanyList"));
    struct Restore {
        const dbengine::ProcedureDef& Saved;
        ~Restore() { dbengine::RegisterProcedure(Saved); }
    } restore{saved};
    // The replacement returns a single row whose CompanyID is null.
    dbengine::RegisterProcedure(saved.Name, saved.Params, [](dbengine::ProcContext& c) {
        c.Select(QStringLiteral("select null as CompanyID, 'Ghost' as Description, null as DisplayAs, 1 as enabled"), {},
                 {dbengine::proc::IntColumn(QStringLiteral("CompanyID")), dbengine::proc::TextColumn(QStringLiteral("DisplayAs")),
                  dbengine::proc::BitColumn(QStringLiteral("enabled"))});
    });
    TOrvoViewCompany view;
    view.Load();
    // The row must be kept, not skipped, and its missing ID must read as -1 rather than 0.
    ASSERT_EQ(view.GetViewCompanyItemList().GetCount(), 1);
    EXPECT_EQ(view.GetViewCompanyItemList().GetViewCompanyItem(0)->GetID(), -1);
    EXPECT_EQ(view.GetViewCompanyItemList().GetViewCompanyItem(0)->GetDescription(), QStringLiteral("Ghost"));
}

} // namespace

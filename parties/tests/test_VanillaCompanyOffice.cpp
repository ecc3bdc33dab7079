// Companies and offices held in memory: loaded from their records and then
// detached from the database; every property survives the copies both ways;
// an in-memory office saves through its record.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/companies/un_VanillaCompany.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "parties/offices/un_VanillaOffice.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/system/un_Paths.h"
#include "testing/QtPrint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Checks TOrvoVanillaCompany and TOrvoVanillaOffice, which keep their values in memory, against
// real rows. They differ in what Save does: the company leaves its row alone, while the office
// writes its row and its links in CompanyOffice. SetUp empties the three tables and inserts
// company 4, office 30 and the link between them, so counts and IDs in the tests are exact. For
// the copy test CompanyValues turns a company into a list of texts through the common interface,
// so an in-memory company and a database record can be compared in one step.
class VanillaTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        // Set before a test touches company records, and held until TearDown, so that the settings
        // file is looked up in the temporary folder.
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());   // the sealing key's settings file
        // The links go first, then the companies and offices they refer to.
        Exec("delete from dbo.CompanyOffice");
        Exec("delete from dbo.company");
        Exec("delete from dbo.office");
        // CompanyColour is not in the column list and stays null, which the load test expects to
        // read back as -1.
        Exec("insert into dbo.company (companyID, CompanyName, DisplayAs, ShortDesc, CountryID, LogoName, enabled, "
             "BillingDarkColour, TitleFontColour) values (4, 'Delta Ltd', 'Delta', 'DEL', 2, 'delta_logo', 1, 255, 65280)");
        Exec("insert into dbo.office (officeID, description, telNo, blueChipThreshold) values (30, 'Durban', '+27 (31) 5550100', 99)");
        Exec("insert into dbo.CompanyOffice (companyID, officeID) values (4, 30)");
    }
    void TearDown() override
    {
        // Ends the redirection while the temporary folder still exists, before the base closes
        // down.
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
};

// Every property of a company as text, in the interface's order.
QStringList CompanyValues(const IOrvoCompany& c)
{
    // Flags and numbers become text, so true reads as "1". The ID is not in the list, and tests
    // compare it separately. The minimum balance passes through a double with six significant
    // digits, which is enough for the 22.5 used here.
    return {c.GetBankAccName(), c.GetBankAccNo(), c.GetBankAcctType(), c.GetBankBranchName(), c.GetBankBranchNo(),
            c.GetBankName(), QString::number(c.GetCountryID()), c.GetDisplayAs(), c.GetFooterLogoName(), c.GetLogoName(),
            c.GetCompanyName(), c.GetPostalAddress(), c.GetStatementMsg(), c.GetVatRegNo(), c.GetBankLogoName(),
            c.GetBankDespositSlipInfo(), c.GetBillingReturnEmailAddr(), c.GetEnquiriesEmailAddr(), c.GetTelephoneNumber(),
            c.GetPhysicalAddress(), c.GetBillingFromEmailAddr(), QString::number(c.GetBillingReminderMinBalance().ToDouble()),
            QString::number(c.GetBillingReminderDoNotSendCurrent()), QString::number(c.GetBillingReminderDoNotSend30DaysAndOver()),
            QString::number(c.GetBillingReminderLineID()), c.GetBillingReminderPassword(), c.GetCompanyRegNo(),
            c.GetAdditionalStatementAndInvoiceMessage(), c.getShortDesc(), QString::number(c.GetBillingSuppressDepositSlip()),
            QString::number(c.GetHideOfficeDetailInBillingFooter()), QString::number(c.GetHideOfficeStatementMessage()),
            c.GetWebsiteURL(), QString::number(c.GetBillingDarkColour()), QString::number(c.GetBillingLightColour()),
            QString::number(c.GetShowPoweredByLable()), QString::number(c.GetIsEnabled()),
            QString::number(c.GetAllowCreditCardBilling()), QString::number(c.GetAllowPrepaymentBilling()),
            QString::number(c.GetLowerFooterLogo()), QString::number(c.GetBillingFontColour()),
            QString::number(c.GetCompanyColour()), QString::number(c.GetBillingTitleFontColour())};
}

TEST_F(VanillaTest, AnEmptyCompanyHasNoDefaultsAndCountryZero)
{
    TOrvoVanillaCompany company;
    // Only the ID starts at -1. Country, colours and reminder line start at 0, so "none" is not
    // the same value throughout a new object.
    EXPECT_EQ(company.GetID(), -1);
    EXPECT_EQ(company.GetCountryID(), 0);
    EXPECT_EQ(company.GetBillingDarkColour(), 0);
    EXPECT_EQ(company.GetBillingLightColour(), 0);
    EXPECT_EQ(company.GetBillingReminderLineID(), 0);
    // The blanks at both ends must survive: the in-memory setter does not trim.
    company.SetCompanyName(QStringLiteral("  as typed  "));
    EXPECT_EQ(company.GetCompanyName(), QStringLiteral("  as typed  "));
}

TEST_F(VanillaTest, ALoadedCompanyKeepsItsValuesAndNeverWritesThem)
{
    TOrvoVanillaCompany company;
    company.Load(4);
    EXPECT_EQ(company.GetID(), 4);
    EXPECT_EQ(company.GetDisplayAs(), QStringLiteral("Delta"));
    EXPECT_EQ(company.GetLogoName(), QStringLiteral("delta_logo"));
    EXPECT_EQ(company.GetBillingTitleFontColour(), 65280);
    // A null colour loads as -1, unlike the 0 of the two billing colours in a company that was
    // never loaded.
    EXPECT_EQ(company.GetCompanyColour(), -1) << "null in the row";

    // Changes the row behind the object's back. The old text must remain, because the getters
    // answer from memory and do not read the row again.
    Exec("update dbo.company set DisplayAs = 'Changed' where companyID = 4");
    EXPECT_EQ(company.GetDisplayAs(), QStringLiteral("Delta"));
    company.SetLogoName(QStringLiteral("other_logo"));
    // Neither Save nor Delete may reach the table. The query below checks both at once: the row is
    // still there and still has its first logo.
    company.Save();
    company.Delete();
    EXPECT_EQ(Cell("select LogoName from dbo.company where companyID = 4").toString(), QStringLiteral("delta_logo"));

    // No company 99 exists. The row has to be found before members are overwritten, so the ID from
    // the first load and the logo set since then both remain.
    EXPECT_THROW(company.Load(99), EDataSetIsEmpty);
    EXPECT_EQ(company.GetID(), 4) << "unchanged by the failed load";
    EXPECT_EQ(company.GetLogoName(), QStringLiteral("other_logo"));
}

TEST_F(VanillaTest, EveryCompanyPropertySurvivesTheCopyToARecordAndBack)
{
    // Texts and numbers carry values of their own, often their place in CompanyValues, such as
    // "a10" for the tenth. Two properties swapped in a copy would therefore show up as a
    // difference.
    TOrvoVanillaCompany source;
    source.SetID(4);
    source.SetBankAccName("a1");
    source.SetBankAccNo("12");
    source.SetBankAcctType("a3");
    source.SetBankBranchName("a4");
    source.SetBankBranchNo("a5");
    source.SetBankName("a6");
    source.SetCountryID(7);
    source.SetDisplayAs("a8");
    source.SetFooterLogoName("a9");
    source.SetLogoName("a10");
    source.SetCompanyName("a11");
    // The line break has to come through both copies unchanged.
    source.SetPostalAddress("a12\r\nline 2");
    source.SetStatementMsg("a13");
    source.SetVatRegNo("14");
    source.SetBankLogoName("a15");
    source.SetBankDespositSlipInfo("a16");
    source.SetBillingReturnEmailAddr("a17@example.com");
    source.SetEnquiriesEmailAddr("a18@example.com");
    source.SetTelephoneNumber("+27 (31) 19");
    source.SetPhysicalAddress("a20");
    source.SetBillingFromEmailAddr("a21@example.com");
    source.SetBillingReminderMinBalance(rtl::Currency(22.5));
    source.SetBillingReminderDoNotSendCurrent(true);
    source.SetBillingReminderDoNotSend30DaysAndOver(true);
    source.SetBillingReminderLineID(25);
    source.SetBillingReminderPassword("a26");
    source.SetCompanyRegNo("a27");
    source.SetAdditionalStatementAndInvoiceMessage("a28");
    source.setShortDesc("a29");
    source.SetBillingSuppressDepositSlip(true);
    source.SetHideOfficeDetailInBillingFooter(true);
    source.SetHideOfficeStatementMessage(true);
    source.SetWebsiteURL("a33");
    source.SetBillingDarkColour(34);
    source.SetBillingLightColour(35);
    source.SetShowPoweredByLable(true);
    source.SetIsEnabled(true);
    source.SetAllowCreditCardBilling(true);
    source.SetAllowPrepaymentBilling(true);
    source.SetLowerFooterLogo(true);
    source.SetBillingFontColour(41);
    source.SetCompanyColour(42);
    source.SetBillingTitleFontColour(43);

    auto record = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
    record->Load(4);
    // Read before the copy, because they are the reference for the two colours the copy must not
    // touch.
    const rtl::TColor storedFont = record->GetBillingFontColour();
    const rtl::TColor storedCompany = record->GetCompanyColour();
    record->Copy_(source);
    EXPECT_EQ(record->GetID(), 4);
    // The company copy leaves the billing font and company colours alone: the
    // record keeps its own, and the in-memory company takes them from it.
    EXPECT_EQ(record->GetBillingFontColour(), storedFont);
    EXPECT_EQ(record->GetCompanyColour(), storedCompany);
    TOrvoVanillaCompany back;
    // The way back takes over the ID and the record's own two colours as well.
    back.Copy_(*record);
    EXPECT_EQ(back.GetID(), 4);
    // The source still holds 41 and 42, which never reached the record. Setting the stored colours
    // lets the whole lists be compared without leaving out two entries.
    source.SetBillingFontColour(storedFont);
    source.SetCompanyColour(storedCompany);
    EXPECT_EQ(CompanyValues(back), CompanyValues(source));
    EXPECT_EQ(CompanyValues(*record), CompanyValues(source));
}

TEST_F(VanillaTest, AnOfficeCopiesItsPropertiesAndCompaniesAndSavesThroughItsRecord)
{
    TOrvoVanillaOffice office;
    office.Load(30);
    EXPECT_EQ(office.GetDescription(), QStringLiteral("Durban"));
    EXPECT_EQ(office.GetTelNo(), QStringLiteral("+27 (31) 5550100"));
    EXPECT_EQ(office.GetBlueChipThreshold(), rtl::Currency(99));
    ASSERT_EQ(office.GetCompanies().Count(), 1);
    // The entry's description is the DisplayAs text "Delta", not the company name "Delta Ltd".
    EXPECT_EQ(office.GetCompanies().GetItem(0)->GetDescription(), QStringLiteral("Delta"));

    // A stored office updates its own row.
    office.SetTelNo(QStringLiteral("+27 (31) 5550199"));
    // GetCompanies gives access to the office's own list, so clearing it changes the office. The
    // link row goes only with the save below.
    office.GetCompanies().Clear();
    office.Save();
    // Still one row: the loaded ID 30 makes the save an update.
    EXPECT_EQ(Cell("select count(*) from dbo.office").toInt(), 1);
    EXPECT_EQ(Cell("select telNo from dbo.office where officeID = 30").toString(), QStringLiteral("+27 (31) 5550199"));
    EXPECT_EQ(Cell("select count(*) from dbo.CompanyOffice").toInt(), 0);

    // A new one is inserted and takes the new ID.
    TOrvoVanillaOffice created;
    created.SetDescription(QStringLiteral("Cape Town"));
    created.SetBankAcctType(-1);
    created.SetRegionalStockAccountCustID(-1);
    // The list passed on is empty since the Clear above, so company 4, added next, is the only
    // link to be written.
    created.SetCompanies(office.GetCompanies());
    // The ID alone is enough for the link; the entry's description is never filled in.
    created.GetCompanies().Add()->SetID(4);
    created.Save();
    // Greater than 30 means a new row and not an overwritten Durban. The queries below need this
    // ID, so a failure ends the test.
    ASSERT_GT(created.GetID(), 30);
    EXPECT_EQ(Cell(QStringLiteral("select description from dbo.office where officeID = %1").arg(created.GetID())).toString(),
              QStringLiteral("Cape Town"));
    EXPECT_EQ(Cell(QStringLiteral("select companyID from dbo.CompanyOffice where officeID = %1").arg(created.GetID())).toInt(), 4);
    // A missing row is reported by the same exception as for a company.
    EXPECT_THROW(TOrvoVanillaOffice().Load(99), EDataSetIsEmpty);
}

} // namespace

// The registry's companies and offices: the values read from the company and
// office rows, the company-office links, the reload and the flat office copies;
// and the address and telephone values they carry.
#include "registry_fixture.h"

namespace {

// Adds two countries, two companies, two offices and three links to what a fresh database already
// holds. Company 2 and office 10 have a value in each column of their inserts, while company 3 and
// office 11 leave nearly everything null, so the tests can set a full row against a bare one. The
// counts of 3 in the tests are the two rows seeded here plus the house company or the Head Office.
class RegistryCompaniesTest : public RegistryDbTest {
protected:
    void SetUp() override
    {
        // Has to come first, because the inserts below go into the database that the base class
        // prepares.
        RegistryDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Country (countryID, description) values (27, 'South Africa'), (44, 'Lesotho')"));
        // The lower-case b matters for the order check: sorted by character code, beta Telecom
        // would land after House Company instead of before it. The address has eight lines, one of
        // them blank, which leaves seven parts: PO Box 1, Rosebank, Parktown, Johannesburg,
        // Gauteng, 2196 and South Africa.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.company (companyID, CompanyName, DisplayAs, BankName, BankAccNo, BankAcctType, BankBranchName, "
            "BankBranchNo, StatementMsg, VatRegNo, CountryID, PostalAddress, LogoName, FooterLogoName, BankLogoName, "
            "BankDespositSlipInfo, TelephoneNumber, ShortDesc, invoiceId, emailAddress) values "
            "(2, 'beta Telecom', 'Beta', 'First Bank', '62000', 'atCheque', 'Main Road', '250655', 'Pay by the 7th', "
            "'4010', 27, :addr, 'logo.png', 'foot.png', 'bank.png', 'Ref: account', '+27 (11) 555 1234', 'BT', 3, 'a@b.co')"),
            {QStringLiteral("PO Box 1\r\n\r\nRosebank\r\nParktown\r\nJohannesburg\r\nGauteng\r\n2196\r\nSouth Africa")});
        // Alpha gets no bank, country or telephone number. Its address has all seven parts, but
        // the last one, South africa, differs from the seeded South Africa in the case of one
        // letter.
        Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, PostalAddress) values (3, 'Alpha', :addr)"),
                     {QStringLiteral("1 Main St\r\nA\r\nB\r\nC\r\nD\r\nE\r\nSouth africa")});
        // The lower-case c in cape Town serves the order check as well: by character code it would
        // come after Head Office, while ignoring case it comes before Durban.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.office (officeID, description, statementMessage, bankName, bankAcctNo, bankAcctType, "
            "bankBranchName, bankBranchNo, faxNo, telNo, opsAdminEmailAddr, updateUrl, smtpUrl, blueChipThreshold) values "
            "(10, 'Durban', 'Durban msg', 'Coast Bank', '777', 'atCurrent', 'Beach', '0001', '+27 (31) 100 2000', "
            "'+27 (31) 100 3000', 'ops@dbn', 'http://up', 'smtp://dbn', 1500.25), "
            "(11, 'cape Town', null, null, null, null, null, null, null, null, null, null, null, null)"));
        // Durban is shared by both companies and cape Town belongs to company 2 alone, so the
        // links can be checked from both ends: two offices for beta Telecom, one for Alpha, two
        // companies for Durban.
        Db().ExecSQL(QStringLiteral("insert into dbo.CompanyOffice (companyID, officeID) values (2, 10), (2, 11), (3, 10)"));
    }
};

} // namespace

// Follows the links from the companies to their offices and then back from the office list to the
// companies. The positions passed to Item() rest on the order asserted first, so another seeded
// row with an earlier name would shift them.
TEST_F(RegistryCompaniesTest, CompaniesCarryTheirRowAndCopiesOfTheirOffices)
{
    IOwnedItemListPtr companies;
    Reg().getCompanies(companies);
    // By name, ignoring case; the house company comes with a fresh database.
    ASSERT_EQ(Descriptions(companies), (QStringList{"Alpha", "beta Telecom", "House Company"}));
    auto house = IntfCast<ICompany>(companies->Item(2));
    EXPECT_EQ(house->getShortDesc(), QStringLiteral("HOUSE"));
    // A missing address comes back as a null pointer, not as an address with empty lines, so a
    // caller has to test for it. Bank, country and telephone number behave the same way for Alpha
    // below.
    EXPECT_FALSE(house->getAddress());
    EXPECT_EQ(Descriptions(house->getOffices()), (QStringList{"Head Office"}));

    auto beta = IntfCast<ICompany>(companies->Item(1));
    EXPECT_EQ(beta->getId(), 2);
    EXPECT_EQ(beta->getName(), QStringLiteral("beta Telecom"));
    EXPECT_EQ(beta->getDisplayAs(), QStringLiteral("Beta"));
    // The ASSERT forms guard the pointers: they end the test here, where an EXPECT would carry on
    // and dereference null on the next line.
    ASSERT_TRUE(beta->getBank());
    EXPECT_EQ(beta->getBank()->getName(), QStringLiteral("First Bank"));
    EXPECT_EQ(beta->getBank()->getAccountNo(), QStringLiteral("62000"));
    // The column holds the text 'atCheque', and the registry turns it into the enum value of the
    // same name.
    EXPECT_EQ(beta->getBank()->getAccountType(), TBankAccountType::atCheque);
    EXPECT_EQ(beta->getBank()->getBranchName(), QStringLiteral("Main Road"));
    EXPECT_EQ(beta->getBank()->getBranchNo(), QStringLiteral("250655"));
    EXPECT_EQ(beta->getStatementMessage(), QStringLiteral("Pay by the 7th"));
    EXPECT_EQ(beta->getVatRegNo(), QStringLiteral("4010"));
    EXPECT_EQ(beta->getLogoName(), QStringLiteral("logo.png"));
    EXPECT_EQ(beta->getFooterLogoName(), QStringLiteral("foot.png"));
    EXPECT_EQ(beta->getBankLogoName(), QStringLiteral("bank.png"));
    EXPECT_EQ(beta->getBankDepositSlipInfo(), QStringLiteral("Ref: account"));
    ASSERT_TRUE(beta->getCountry());
    EXPECT_EQ(beta->getCountry()->getDescription(), QStringLiteral("South Africa"));
    EXPECT_EQ(beta->getInvoiceId(), 3);
    ASSERT_TRUE(beta->getTelephoneNo());
    EXPECT_EQ(beta->getTelephoneNo()->ToString(), QStringLiteral("+27 (11) 555 1234"));
    EXPECT_EQ(beta->getEmailAddress(), QStringLiteral("a@b.co"));
    EXPECT_EQ(beta->getShortDesc(), QStringLiteral("BT"));

    // Blank lines are dropped; the seventh part is the country, the registry's own.
    IAddressPtr address = beta->getAddress();
    ASSERT_TRUE(address);
    EXPECT_EQ(address->getLine1(), QStringLiteral("PO Box 1"));
    EXPECT_EQ(address->getLine2(), QStringLiteral("Rosebank"));
    // With the blank line gone Johannesburg is the fourth part and so the city. Had the blank been
    // counted, it would be fifth and end up as the region.
    EXPECT_EQ(address->getCity(), QStringLiteral("Johannesburg"));
    EXPECT_EQ(address->getPostalCode(), QStringLiteral("2196"));
    IOwnedItemListPtr countries;
    Reg().getCountries(countries);
    // The address holds its own copy of the registry's country.
    auto southAfrica = IntfCast<ICountry>(FindItemByID(countries, 27));
    ASSERT_TRUE(address->getCountry());
    EXPECT_NE(address->getCountry(), southAfrica);
    // The ID shows that the country was matched against the registry's list: TAddress::parse alone
    // gives a country the ID -1, as the address test further down checks.
    EXPECT_EQ(address->getCountry()->getId(), 27);
    EXPECT_EQ(address->getCountry()->getDescription(), southAfrica->getDescription());

    // Alpha: no bank, no country, and an address country spelled differently is dropped.
    auto alpha = IntfCast<ICompany>(companies->Item(0));
    EXPECT_FALSE(alpha->getBank());
    EXPECT_FALSE(alpha->getCountry());
    EXPECT_FALSE(alpha->getTelephoneNo());
    ASSERT_TRUE(alpha->getAddress());
    // The fifth of Alpha's parts (1 Main St, A, B, C, D, E, South africa). A country that finds no
    // match costs the address only its country; the other parts stay.
    EXPECT_EQ(alpha->getAddress()->getRegion(), QStringLiteral("D"));
    EXPECT_FALSE(alpha->getAddress()->getCountry());

    // Each company holds copies of its offices; each cached office lists its companies.
    EXPECT_EQ(Descriptions(beta->getOffices()), (QStringList{"Durban", "cape Town"}));
    EXPECT_EQ(Descriptions(alpha->getOffices()), (QStringList{"Durban"}));
    // Item(0) is Durban because a company's own offices are not sorted by name here: they come as
    // 10, 11, whereas a sort ignoring case would put cape Town first, as getOffices does below.
    auto durbanCopy = IntfCast<IOffice>(beta->getOffices()->Item(0));
    EXPECT_EQ(durbanCopy->getOpsAdminEmailAddress(), QStringLiteral("ops@dbn"));
    EXPECT_EQ(durbanCopy->getSmtpUrl(), QStringLiteral("smtp://dbn"));
    EXPECT_EQ(durbanCopy->getUpdateUrl(), QStringLiteral("http://up"));
    EXPECT_EQ(durbanCopy->getStatementMessage(), QStringLiteral("Durban msg"));
    // 1500.25 has an exact binary form, so comparing it through a floating-point literal brings in
    // no rounding error.
    EXPECT_EQ(durbanCopy->getBlueChipThreshold(), rtl::Currency(1500.25));
    ASSERT_TRUE(durbanCopy->getBank());
    EXPECT_EQ(durbanCopy->getBank()->getAccountType(), TBankAccountType::atCurrent);
    // The stored text '+27 (31) 100 2000' is split into its parts on loading; the area code is
    // what stands between the brackets.
    EXPECT_EQ(durbanCopy->getFaxNo()->getAreaCode(), QStringLiteral("31"));
    // The blank inside the number belongs to it and is kept.
    EXPECT_EQ(durbanCopy->getTelephoneNo()->getNumber(), QStringLiteral("100 3000"));

    IOwnedItemListPtr offices;
    Reg().getOffices(offices);
    ASSERT_EQ(Descriptions(offices), (QStringList{"cape Town", "Durban", "Head Office"}));
    auto durban = IntfCast<IOffice>(offices->Item(1));
    // Compares addresses, not contents: the Durban held by beta Telecom and the Durban in this
    // list are separate objects, so a change made to one does not show in the other.
    EXPECT_NE(durban.get(), durbanCopy.get());
    ASSERT_EQ(durban->getCompanies()->Count(), 2);
    // Here the identity does hold: the office points at the very company objects that getCompanies
    // handed out above. They come in the order 2, 3, so beta Telecom stands before Alpha in spite
    // of its name.
    EXPECT_EQ(IntfCast<ICompany>(durban->getCompanies()->Item(0)).get(), beta.get());
    EXPECT_EQ(IntfCast<ICompany>(durban->getCompanies()->Item(1)).get(), alpha.get());
    auto cape = IntfCast<IOffice>(offices->Item(0));
    // With all its bank columns null, an office has no bank object at all.
    EXPECT_FALSE(cape->getBank());
    EXPECT_FALSE(cape->getFaxNo());
}

// Checks two lifetimes against each other: office lists are built anew for each request, while the
// rows behind them are read again only once the companies are 600 seconds old. The clock is the
// FNow variable, so the test moves time by assigning to it.
TEST_F(RegistryCompaniesTest, OfficesAreFreshCopiesAndFollowTheCompanyReload)
{
    IOwnedItemListPtr offices;
    Reg().getOffices(offices);   // loads the companies first
    ASSERT_EQ(offices->Count(), 3);
    IOwnedItemListPtr again;
    Reg().getOffices(again);
    EXPECT_NE(again.get(), offices.get());
    // The items have to differ as well, since a new list around shared offices would still let one
    // caller change what another one sees.
    EXPECT_NE(again->Item(0).get(), offices->Item(0).get());

    IOwnedItemListPtr companies;
    Reg().getCompanies(companies);
    // Both rows go straight into the tables while the cached data is still current, so the
    // registry can learn of them only by reading again. Bloemfontein gets no company link and must
    // turn up all the same.
    Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description) values (12, 'Bloemfontein')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName) values (4, 'Gamma')"));
    // One second short of the limit: at 599 seconds both requests still answer from the cache,
    // with 3 companies and 3 offices although the tables now hold 4 of each.
    FNow = rtl::IncSecond(FNow, 599);
    Reg().getCompanies(companies);
    Reg().getOffices(again);
    EXPECT_EQ(companies->Count(), 3);
    EXPECT_EQ(again->Count(), 3);

    // Brings the age to exactly 600 seconds, which already counts as expired: Gamma and
    // Bloemfontein appear together.
    FNow = rtl::IncSecond(FNow, 1);
    Reg().getCompanies(companies);
    EXPECT_EQ(Descriptions(companies), (QStringList{"Alpha", "beta Telecom", "Gamma", "House Company"}));
    Reg().getOffices(again);
    EXPECT_EQ(Descriptions(again), (QStringList{"Bloemfontein", "cape Town", "Durban", "Head Office"}));
    EXPECT_EQ(offices->Count(), 3) << "a list of copies keeps its contents";
}

// Each case spoils one reference, expects the load to fail with the missing ID in its message,
// then repairs the row and asks again. The database accepts both broken rows, so it is the
// registry that has to notice them.
TEST_F(RegistryCompaniesTest, AnUnknownCountryOrOfficeFailsAndTheNextRequestLoadsAgain)
{
    struct {
        const char* Break;
        const char* Repair;
        int MissingID;
    } cases[] = {
        {"update dbo.company set CountryID = 99 where companyID = 3", "update dbo.company set CountryID = null where companyID = 3", 99},
        {"insert into dbo.CompanyOffice (companyID, officeID) values (3, 55)", "delete from dbo.CompanyOffice where officeID = 55", 55},
    };
    for (const auto& t : cases) {
        // Ages the list left by the previous case, since a current one would be served from the
        // cache and the broken row would go unseen. Time then stands still within a case, so the
        // request after the repair succeeds only if the failed load did not count as a load.
        FNow = rtl::IncSecond(FNow, 600);
        Db().ExecSQL(QString::fromLatin1(t.Break));
        IOwnedItemListPtr companies;
        try {
            Reg().getCompanies(companies);
            // Reached only when no exception was thrown; without it a load that wrongly succeeds
            // would pass unnoticed.
            ADD_FAILURE() << "no error for " << t.Break;
        } catch (const EItemNotFoundException& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("(id=%1)").arg(t.MissingID))) << e.Message().toStdString();
        }
        Db().ExecSQL(QString::fromLatin1(t.Repair));
        Reg().getCompanies(companies);   // the failed load left no time stamp
        // Two seeded companies and the house company: nothing from the interrupted load is left
        // over or doubled.
        EXPECT_EQ(companies->Count(), 3) << t.Break;
    }
}

TEST(RegistryCompanyValues, AddressesParseByPosition)
{
    struct {
        const char* Text;
        const char* Delimiter;
        QStringList Expected;   // line 1..3, city, region, postal code, country ("" = none)
    } cases[] = {
        {"Street\r\n \r\nTown\r\n0001", "\r\n", {"Street", "Town", "0001", "", "", "", ""}},
        {"a|b|c|d|e|f|Land|extra", "|", {"a", "b", "c", "d", "e", "f", "Land"}},
        {"", "\r\n", {"", "", "", "", "", "", ""}},
        {"  one ; two", ";", {"one", "two", "", "", "", "", ""}},
        // Street, blank, town, postal code: the town is line 2, not the city.
        {"12 Oak St\r\n\r\nRosebank\r\n2196", "\r\n", {"12 Oak St", "Rosebank", "2196", "", "", "", ""}},
        // A CR alone or a LF alone splits too: every character of the delimiter does.
        {"a\rb\nc", "\r\n", {"a", "b", "c", "", "", "", ""}},
        {"a,b;c", ",;", {"a", "b", "c", "", "", "", ""}},
        {" \r\n  \r\n", "\r\n", {"", "", "", "", "", "", ""}},
    };
    for (const auto& t : cases) {
        IAddressPtr a = TAddress::parse(QString::fromLatin1(t.Text), QString::fromLatin1(t.Delimiter));
        // A missing country is put in as a null QString, which Qt compares as equal to the "" in
        // the table.
        const QStringList got{a->getLine1(), a->getLine2(), a->getLine3(), a->getCity(), a->getRegion(), a->getPostalCode(),
                              a->getCountry() ? a->getCountry()->getDescription() : QString()};
        EXPECT_EQ(got, t.Expected) << t.Text;
        if (a->getCountry()) {
            // Parsing knows only the country's text, so the ID stays at -1 until the registry
            // matches the name with its own list.
            EXPECT_EQ(a->getCountry()->getId(), -1);
        }
    }
    try {
        TAddress::parse(QStringLiteral("x"), QString());
        ADD_FAILURE() << "no error";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("TAddress.parse: delimiter may not be empty."));
    }
    // The four unset fields add nothing, so no delimiters trail after c.
    EXPECT_EQ(TAddress::parse(QStringLiteral("a|b|c"), QStringLiteral("|"))->toDelimitedString(QStringLiteral(", ")),
              QStringLiteral("a, b, c"));
}

// The display form is "+country (area) number". Parsing never reports a bad text, so a caller
// cannot tell from the result whether the input had that form: 0115551234 gives 15551234, losing
// its first two digits to the places where punctuation would stand.
TEST(RegistryCompanyValues, TelephoneNumbersParseTheirDisplayForm)
{
    struct {
        const char* Text;
        const char* Country;
        const char* Area;
        const char* Number;
    } cases[] = {
        {"+27 (11) 555 1234", "27", "11", "555 1234"},
        {"+27 (11) 1234567", "27", "11", "1234567"},
        {"+1 () 5", "1", "", "5"},
        // Not in the display form: cut at the same places, never refused. A
        // text without a blank has no country code; without ")" no area code.
        {"0115551234", "", "", "15551234"},
        {"+27 11 5551234", "27", "", " 5551234"},
        {"", "", "", ""},
    };
    for (const auto& t : cases) {
        ITelephoneNoPtr n = TTelephoneNo::parse(QString::fromLatin1(t.Text));
        EXPECT_EQ(n->getCountryCode(), QString::fromLatin1(t.Country)) << t.Text;
        EXPECT_EQ(n->getAreaCode(), QString::fromLatin1(t.Area)) << t.Text;
        EXPECT_EQ(n->getNumber(), QString::fromLatin1(t.Number)) << t.Text;
    }
    EXPECT_EQ(TTelephoneNo(QStringLiteral("27"), QStringLiteral("21"), QStringLiteral("400")).ToString(), QStringLiteral("+27 (21) 400"));
    const QString shown = TTelephoneNo(QStringLiteral("27"), QStringLiteral("11"), QStringLiteral("1234567")).ToString();
    EXPECT_EQ(shown, QStringLiteral("+27 (11) 1234567"));
    // Holds for text that ToString made; the last entries of the table show that other text does
    // not come back unchanged.
    EXPECT_EQ(TTelephoneNo::parse(shown)->ToString(), shown) << "the display form round-trips";
}

// copy() works on its two arguments and not on the object it is called on: source->copy(nullptr,
// target) throws instead of falling back to source.
TEST(RegistryCompanyValues, TelephoneCopiersCopyEveryPartAndNameAMissingSide)
{
    auto source = std::make_shared<TTelephoneNo>(QStringLiteral("44"), QStringLiteral("20"), QStringLiteral("79460000"));
    auto target = std::make_shared<TTelephoneNo>();
    source->copy(source, target);
    EXPECT_EQ(target->ToString(), QStringLiteral("+44 (20) 79460000"));
    EXPECT_EQ(source->GetInterfaceCopier(), source->GetInterfaceCopier()) << "one copier per value, kept";
    // Leaves out one side at a time, because the message has to say which of the two was null.
    for (const bool missingSource : {true, false}) {
        try {
            source->copy(missingSource ? nullptr : source, missingSource ? target : nullptr);
            ADD_FAILURE() << "no error";
        } catch (const ENullPointerException& e) {
            EXPECT_EQ(e.Message(), missingSource ? QStringLiteral("\"TTelephoneNoInterfaceCopier.copy : source interface\" may not be null.")
                                                 : QStringLiteral("\"TTelephoneNoInterfaceCopier.copy : destination interface\" may not be null."));
        }
    }

    auto cell = std::make_shared<TTelephoneType>(5, QStringLiteral("Cellphone"));
    cell->setShortDescription(QStringLiteral("C"));
    auto copy = std::make_shared<TTelephoneType>();
    cell->copy(cell, copy);
    EXPECT_EQ(copy->getId(), 5);
    EXPECT_EQ(copy->getDescription(), QStringLiteral("Cellphone"));
    EXPECT_EQ(copy->getShortDescription(), QStringLiteral("C"));
}

// Covers the bank's five fields, including the account type, whose default value must overwrite
// the target's.
TEST(RegistryCompanyValues, BankCopierCopiesEveryFieldAndNamesAMissingSide)
{
    auto source = std::make_shared<TBank>();
    source->setName(QStringLiteral("First Bank"));
    source->setBranchName(QStringLiteral("Main Road"));
    source->setBranchNo(QStringLiteral("250655"));
    source->setAccountNo(QStringLiteral("62001234567"));
    auto target = std::make_shared<TBank>();
    // Set beforehand so that the check below can tell a copied atNone from a field the copier
    // skipped; on a fresh target both would look alike.
    target->setAccountType(TBankAccountType::atCheque);
    source->copy(source, target);
    EXPECT_EQ(target->getName(), QStringLiteral("First Bank"));
    EXPECT_EQ(target->getBranchName(), QStringLiteral("Main Road"));
    EXPECT_EQ(target->getBranchNo(), QStringLiteral("250655"));
    EXPECT_EQ(target->getAccountNo(), QStringLiteral("62001234567"));
    EXPECT_EQ(target->getAccountType(), TBankAccountType::atNone) << "atNone is copied too";
    EXPECT_EQ(source->GetInterfaceCopier(), source->GetInterfaceCopier()) << "one copier per value, kept";
    for (const bool missingSource : {true, false}) {
        try {
            source->copy(missingSource ? nullptr : source, missingSource ? target : nullptr);
            ADD_FAILURE() << "no error";
        } catch (const ENullPointerException& e) {
            EXPECT_EQ(e.Message(), missingSource ? QStringLiteral("\"TBankInterfaceCopier.copy : source interface\" may not be null.")
                                                 : QStringLiteral("\"TBankInterfaceCopier.copy : destination interface\" may not be null."));
        }
    }
}

// The company, office and address values as plain values: each holds its
// own copies of its parts, copies whole instances through its copier, and
// refuses what the copier protocol and the company name rule refuse.
#include "core/registry/un_RegistryItems.h"
#include "core/domain/un_Exceptions.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>

namespace {

// Line 1..3, city, region, postal code, country ("" = none).
QStringList AddressParts(const IAddressPtr& A)
{
    // A missing country becomes an empty string, so the result has seven parts in every case and
    // can be compared with a fixed list.
    return {A->getLine1(), A->getLine2(),      A->getLine3(), A->getCity(),
            A->getRegion(), A->getPostalCode(), A->getCountry() ? A->getCountry()->getDescription() : QString()};
}

// The currency code and VAT percentage are filled in so that a test can tell a full copy from one
// that takes over only id and name.
std::shared_ptr<TCountry> Country(int ID, const char* Name)
{
    auto country = std::make_shared<TCountry>(ID, QString::fromLatin1(Name));
    country->setCurrencyCode(QStringLiteral("R"));
    country->setVatPercent(rtl::Currency(15));
    return country;
}

std::shared_ptr<TBank> Bank(const char* Name)
{
    auto bank = std::make_shared<TBank>();
    bank->setName(QString::fromLatin1(Name));
    bank->setAccountNo(QStringLiteral("62000"));
    bank->setAccountType(TBankAccountType::atCheque);
    return bank;
}

// Returns the message of the error that Run raises. The marker text at the end keeps "nothing was
// raised" apart from an error with an empty message. Only EOrvoException and its descendants are
// caught; another kind of exception leaves the helper and fails the test.
template <class F> QString MessageOf(F&& Run)
{
    try {
        Run();
    } catch (const EOrvoException& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}

} // namespace

TEST(AddressValue, DelimitedTextSkipsEmptyPartsButKeepsAnEmptyFirstLine)
{
    // Each row gives the six text parts, an optional country and the joined result. In the third
    // row the first line is empty and "b" the second, which gives ", b": the empty first line
    // still gets its delimiter, while the other empty parts vanish without one. With no part at
    // all the result is empty rather than a lone delimiter.
    struct {
        QStringList Parts;   // line 1..3, city, region, postal code
        const char* Country;
        const char* Expected;
    } cases[] = {
        {{"a", "b", "c", "", "", ""}, nullptr, "a, b, c"},
        {{"a", "", "", "Town", "", "0001"}, "Land", "a, Town, 0001, Land"},
        {{"", "b", "", "", "", ""}, nullptr, ", b"},
        {{"", "", "", "", "", ""}, "Land", ", Land"},
        {{"", "", "", "", "", ""}, nullptr, ""},
    };
    for (const auto& t : cases) {
        auto address = std::make_shared<TAddress>();
        address->setLine1(t.Parts[0]);
        address->setLine2(t.Parts[1]);
        address->setLine3(t.Parts[2]);
        address->setCity(t.Parts[3]);
        address->setRegion(t.Parts[4]);
        address->setPostalCode(t.Parts[5]);
        // Without a name the country stays unset, which has to work the same as an empty part.
        if (t.Country)
            address->setCountry(Country(5, t.Country));
        EXPECT_EQ(address->toDelimitedString(QStringLiteral(", ")), QLatin1String(t.Expected)) << t.Expected;
    }
}

TEST(AddressValue, CountryIsHeldAsItsOwnCopy)
{
    auto given = Country(27, "South Africa");
    auto address = std::make_shared<TAddress>();
    address->setCountry(given);
    // Changing the object after handing it over shows that the setter stored a copy and not the
    // reference.
    given->setDescription(QStringLiteral("Changed after setting"));

    ICountryPtr read = address->getCountry();
    ASSERT_TRUE(read);
    EXPECT_NE(read.get(), given.get());
    EXPECT_EQ(read->getId(), 27);
    EXPECT_EQ(read->getDescription(), QStringLiteral("South Africa"));
    EXPECT_EQ(read->getCurrencyCode(), QStringLiteral("R"));
    EXPECT_EQ(read->getVatPercent(), rtl::Currency(15));
    // The getter copies as well, so editing what was read does not change the address. To alter
    // the country, a caller has to pass it back through setCountry.
    read->setDescription(QStringLiteral("Changed after reading"));
    EXPECT_EQ(address->getCountry()->getDescription(), QStringLiteral("South Africa"));

    // Null is accepted and removes the country.
    address->setCountry(nullptr);
    EXPECT_FALSE(address->getCountry());
}

TEST(AddressValue, CopierCopiesEveryPartAndNamesAMissingSide)
{
    // The seven pieces fill the parts in order: three lines, city, region, postal code and the
    // country's name.
    IAddressPtr source = TAddress::parse(QStringLiteral("A|B|C|City|Region|0001|Land"), QStringLiteral("|"));
    auto target = std::make_shared<TAddress>();
    auto copier = std::dynamic_pointer_cast<TAddress>(source)->GetInterfaceCopier();
    EXPECT_EQ(copier, std::dynamic_pointer_cast<TAddress>(source)->GetInterfaceCopier()) << "one copier per value, kept";
    // The target starts empty, so every one of the seven values compared below must have come from
    // the copier.
    copier->copy(source, target);
    EXPECT_EQ(AddressParts(target), (QStringList{"A", "B", "C", "City", "Region", "0001", "Land"}));
    // Each side is checked for null separately, and the message tells which one was missing.
    EXPECT_EQ(MessageOf([&] { copier->copy(nullptr, target); }),
              QStringLiteral("\"TAddressInterfaceCopier.copy : source interface\" may not be null."));
    EXPECT_EQ(MessageOf([&] { copier->copy(source, nullptr); }),
              QStringLiteral("\"TAddressInterfaceCopier.copy : destination interface\" may not be null."));
}

TEST(CompanyValue, NameMayNotBeBlankAndIsStoredAsGiven)
{
    TCompany company;
    // Spaces and tabs alone count as blank.
    for (const char* blank : {"", "   ", "\t "})
        EXPECT_EQ(MessageOf([&] { company.setName(QString::fromLatin1(blank)); }),
                  QStringLiteral("TCompany.setName : name may not be empty."))
            << '"' << blank << '"';
    // The blank check does not trim what is stored: the two spaces on either side of the name
    // survive.
    company.setName(QStringLiteral("  Beta  "));
    EXPECT_EQ(company.getName(), QStringLiteral("  Beta  "));
    EXPECT_EQ(company.getDescription(), QStringLiteral("  Beta  ")) << "the description is the name";
    // Setting the id and description together goes through the same name rule, so this route
    // cannot leave a company without a name either.
    EXPECT_EQ(MessageOf([&] { company.setIdDescription(4, QStringLiteral(" ")); }),
              QStringLiteral("TCompany.setName : name may not be empty."));
    company.setIdDescription(4, QStringLiteral("Gamma"));
    EXPECT_EQ(company.getId(), 4);
    EXPECT_EQ(company.getName(), QStringLiteral("Gamma"));
}

TEST(CompanyValue, PartsAreCopiesExceptTheCountry)
{
    auto company = std::make_shared<TCompany>();
    auto bank = Bank("First Bank");
    auto phone = std::make_shared<TTelephoneNo>(QStringLiteral("27"), QStringLiteral("11"), QStringLiteral("555 1234"));
    IAddressPtr address = TAddress::parse(QStringLiteral("PO Box 1"), QStringLiteral("|"));
    auto country = Country(27, "South Africa");
    company->setBank(bank);
    company->setTelephoneNo(phone);
    company->setAddress(address);
    company->setCountry(country);
    // The three parts are changed after they were handed over; the old values read below show that
    // the company took copies.
    bank->setName(QStringLiteral("Changed"));
    phone->setNumber(QStringLiteral("0"));
    address->setLine1(QStringLiteral("Changed"));

    EXPECT_EQ(company->getBank()->getName(), QStringLiteral("First Bank"));
    // Two reads give two objects. Both temporaries live until the comparison ends, so different
    // objects cannot happen to show the same address.
    EXPECT_NE(company->getBank().get(), company->getBank().get());
    // The three pieces 27, 11 and 555 1234 are joined as "+27 (11) 555 1234".
    EXPECT_EQ(company->getTelephoneNo()->ToString(), QStringLiteral("+27 (11) 555 1234"));
    EXPECT_EQ(company->getAddress()->getLine1(), QStringLiteral("PO Box 1"));
    // Here the very same object comes back, so a change to country would also show in the company.
    // An address differs in this: it keeps a copy of its country.
    EXPECT_EQ(company->getCountry().get(), country.get()) << "the country is handed over as it is";
    company->setBank(nullptr);
    EXPECT_FALSE(company->getBank());
}

TEST(CompanyValue, CopierCopiesEveryPropertyAndTheOfficesAndFailsOnANamelessSource)
{
    // The values differ from field to field, the three logo names included, so a copier that mixed
    // up two fields would be noticed.
    auto source = std::make_shared<TCompany>();
    source->setIdDescription(2, QStringLiteral("Beta"));
    source->setDisplayAs(QStringLiteral("Beta Billing"));
    source->setBank(Bank("First Bank"));
    source->setStatementMessage(QStringLiteral("Pay by the 7th"));
    source->setVatRegNo(QStringLiteral("4010"));
    source->setAddress(TAddress::parse(QStringLiteral("A|B"), QStringLiteral("|")));
    source->setLogoName(QStringLiteral("logo"));
    source->setFooterLogoName(QStringLiteral("foot"));
    source->setBankLogoName(QStringLiteral("bank"));
    source->setBankDepositSlipInfo(QStringLiteral("slip"));
    source->setCountry(Country(27, "South Africa"));
    source->setInvoiceId(3);
    source->setTelephoneNo(std::make_shared<TTelephoneNo>(QStringLiteral("27"), QStringLiteral("11"), QStringLiteral("1")));
    source->setEmailAddress(QStringLiteral("a@b.co"));
    source->setShortDesc(QStringLiteral("BT"));
    // The office list makes its own items, so the office is added empty and filled in through its
    // interface.
    IntfCast<IIdentityDescription>(source->getOffices()->Add())->setIdDescription(10, QStringLiteral("Durban"));

    auto target = std::make_shared<TCompany>();
    // The company serves as its own copier, taking source and target as arguments.
    source->copy(source, target);
    EXPECT_EQ(target->getId(), 2);
    EXPECT_EQ(target->getName(), QStringLiteral("Beta"));
    EXPECT_EQ(target->getDisplayAs(), QStringLiteral("Beta Billing"));
    EXPECT_EQ(target->getBank()->getName(), QStringLiteral("First Bank"));
    EXPECT_EQ(target->getStatementMessage(), QStringLiteral("Pay by the 7th"));
    EXPECT_EQ(target->getVatRegNo(), QStringLiteral("4010"));
    EXPECT_EQ(target->getAddress()->getLine2(), QStringLiteral("B"));
    EXPECT_EQ(target->getLogoName(), QStringLiteral("logo"));
    EXPECT_EQ(target->getFooterLogoName(), QStringLiteral("foot"));
    EXPECT_EQ(target->getBankLogoName(), QStringLiteral("bank"));
    EXPECT_EQ(target->getBankDepositSlipInfo(), QStringLiteral("slip"));
    EXPECT_EQ(target->getCountry()->getId(), 27);
    EXPECT_EQ(target->getInvoiceId(), 3);
    EXPECT_EQ(target->getTelephoneNo()->ToString(), QStringLiteral("+27 (11) 1"));
    EXPECT_EQ(target->getEmailAddress(), QStringLiteral("a@b.co"));
    EXPECT_EQ(target->getShortDesc(), QStringLiteral("BT"));
    // An ASSERT, because the lines below read entry 0 and need it to exist.
    ASSERT_EQ(target->getOffices()->Count(), 1);
    EXPECT_NE(target->getOffices()->Item(0).get(), source->getOffices()->Item(0).get()) << "the offices are copies";
    EXPECT_EQ(IntfCast<IOffice>(target->getOffices()->Item(0))->getDescription(), QStringLiteral("Durban"));

    // A new company has no name yet, and copying applies the same rule as setName, so the copy
    // fails instead of clearing the target's name. What the target's other fields hold after such
    // a failure is not checked here.
    EXPECT_EQ(MessageOf([&] { source->copy(std::make_shared<TCompany>(), target); }),
              QStringLiteral("TCompany.setName : name may not be empty."));
    EXPECT_EQ(MessageOf([&] { source->copy(source, nullptr); }),
              QStringLiteral("\"TCompanyInterfaceCopier.copy : destination interface\" may not be null."));
}

TEST(CompanyValue, NamesCompareWithoutRegardToCase)
{
    auto alpha = std::make_shared<TCompany>();
    alpha->setName(QStringLiteral("alpha"));
    auto beta = std::make_shared<TCompany>();
    beta->setName(QStringLiteral("Beta"));
    auto alphaCaps = std::make_shared<TCompany>();
    alphaCaps->setName(QStringLiteral("ALPHA"));
    // Only the sign of the result counts. A comparison by character code would place "Beta" before
    // "alpha", since capital letters have the lower codes; ignoring case gives alpha first and
    // makes "alpha" and "ALPHA" equal.
    EXPECT_LT(CompareCompanyNames(alpha, beta), 0);
    EXPECT_GT(CompareCompanyNames(beta, alpha), 0);
    EXPECT_EQ(CompareCompanyNames(alpha, alphaCaps), 0);
}

TEST(OfficeValue, CopierCopiesTheTwoMailAddressesApartAndLeavesTheClassOnlyOne)
{
    auto company = std::make_shared<TCompany>();
    company->setName(QStringLiteral("Beta"));
    auto source = std::make_shared<TOffice>();
    source->setIdDescription(10, QStringLiteral("Durban"));
    // This address and the one set by setEmailAddress are separate fields. Only this one reaches
    // the copy, so code that needs the other has to set it on the target itself.
    source->setOpsAdminEmailAddress(QStringLiteral("ops@dbn"));
    source->setSmtpUrl(QStringLiteral("smtp://dbn"));
    source->setEmailAddress(QStringLiteral("office@dbn"));
    source->setUpdateUrl(QStringLiteral("http://up"));
    source->setStatementMessage(QStringLiteral("msg"));
    source->setBlueChipThreshold(rtl::Currency(1500.25));
    source->setBank(Bank("Coast Bank"));
    // Fax and telephone differ only in the number, 2000 against 3000, so the checks below would
    // show if the two were exchanged.
    source->setFaxNo(std::make_shared<TTelephoneNo>(QStringLiteral("27"), QStringLiteral("31"), QStringLiteral("2000")));
    source->setTelephoneNo(std::make_shared<TTelephoneNo>(QStringLiteral("27"), QStringLiteral("31"), QStringLiteral("3000")));
    source->setAddress(TAddress::parse(QStringLiteral("1 Beach Rd|Durban"), QStringLiteral("|")));
    // This list takes an existing company, unlike a company's office list, which creates its
    // entries itself.
    source->getCompanies()->Add(company);

    auto target = std::make_shared<TOffice>();
    source->copy(source, target);
    EXPECT_EQ(target->getId(), 10);
    EXPECT_EQ(target->getDescription(), QStringLiteral("Durban"));
    EXPECT_EQ(target->getOpsAdminEmailAddress(), QStringLiteral("ops@dbn"));
    EXPECT_EQ(target->getSmtpUrl(), QStringLiteral("smtp://dbn"));
    EXPECT_EQ(target->getEmailAddress(), QString()) << "the class-only address is not copied";
    EXPECT_EQ(target->getUpdateUrl(), QStringLiteral("http://up"));
    EXPECT_EQ(target->getStatementMessage(), QStringLiteral("msg"));
    EXPECT_EQ(target->getBlueChipThreshold(), rtl::Currency(1500.25));
    EXPECT_EQ(target->getBank()->getName(), QStringLiteral("Coast Bank"));
    EXPECT_EQ(target->getFaxNo()->getNumber(), QStringLiteral("2000"));
    EXPECT_EQ(target->getTelephoneNo()->getNumber(), QStringLiteral("3000"));
    EXPECT_EQ(target->getAddress()->getLine2(), QStringLiteral("Durban"));
    ASSERT_EQ(target->getCompanies()->Count(), 1);
    // A copied office points to the same company objects, whereas a copied company gets new
    // offices. Changing a company through the copy therefore changes it for the source too.
    EXPECT_EQ(target->getCompanies()->Item(0).get(), company.get()) << "companies stay shared references";

    // Parts read from the copy are its own.
    IBankPtr bank = target->getBank();
    // Editing the bank that was read changes neither office, because the getter hands out a copy
    // and the two offices hold separate banks.
    bank->setName(QStringLiteral("Changed"));
    EXPECT_EQ(target->getBank()->getName(), QStringLiteral("Coast Bank"));
    EXPECT_EQ(source->getBank()->getName(), QStringLiteral("Coast Bank"));
    EXPECT_EQ(MessageOf([&] { source->copy(nullptr, target); }),
              QStringLiteral("\"TOfficeInterfaceCopier.copy : source interface\" may not be null."));
}

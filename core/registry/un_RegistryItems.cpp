// The registry's company and office values with their bank, address and
// telephone parts, the telephone types and the customer classifications.
#include "un_RegistryItems.h"
#include "core/domain/un_Exceptions.h"

// Blanks around the name and its case do not matter, so " ATCHEQUE " gives atCheque. Text that
// matches neither name, empty text included, gives atNone instead of an error, so a caller cannot
// tell an unknown name from a real "atNone".
TBankAccountType BankAccountTypeFromName(const QString& Name)
{
    const QString name = Name.trimmed();
    if (name.compare(QLatin1String("atCheque"), Qt::CaseInsensitive) == 0)
        return TBankAccountType::atCheque;
    if (name.compare(QLatin1String("atCurrent"), Qt::CaseInsensitive) == 0)
        return TBankAccountType::atCurrent;
    return TBankAccountType::atNone;
}

// Gives the spellings that BankAccountTypeFromName reads, so a name written here reads back as the
// same value. A new account type needs a branch in both functions, or it turns into atNone on the
// way.
QString BankAccountTypeName(TBankAccountType Value)
{
    switch (Value) {
    case TBankAccountType::atCheque:
        return QStringLiteral("atCheque");
    case TBankAccountType::atCurrent:
        return QStringLiteral("atCurrent");
    // Leaves the switch for the shared return below, which also answers for a value outside the
    // named ones.
    case TBankAccountType::atNone:
        break;
    }
    return QStringLiteral("atNone");
}

IInterfaceCopierPtr TBank::GetInterfaceCopier()
{
    // The copier is made on the first request and kept in the object, so later copies reuse it.
    // The other GetInterfaceCopier methods below work the same way, each with the copier for its
    // own type.
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TBankInterfaceCopier>();
    return FInterfaceCopier;
}

// Works on the two arguments, not on this object's own fields; this bank only supplies the copier.
void TBank::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    GetInterfaceCopier()->copy(Source, Destination);
}

void TBankInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    // Checked ahead of the casts, because the lines below use the cast results without testing
    // them. The other copiers keep the same order.
    CheckCopierArguments(QStringLiteral("TBankInterfaceCopier"), Source, Destination);
    auto src = IntfCast<IBank>(Source);
    auto dst = IntfCast<IBank>(Destination);
    dst->setAccountNo(src->getAccountNo());
    dst->setAccountType(src->getAccountType());
    dst->setBranchNo(src->getBranchNo());
    dst->setBranchName(src->getBranchName());
    dst->setName(src->getName());
}

// ---- telephone numbers

ITelephoneNoPtr TTelephoneNo::parse(const QString& Text)
{
    // "+27 (11) 555 1234": the country code runs from the second character to
    // the first blank, the area code from after "(" to the first ")", the
    // number from after the blank that follows. A missing blank or bracket is
    // taken as sitting before the first character, as the cut positions
    // would fall without it; nothing is refused.
    QString rest = Text;
    // For "+27 (11) 555 1234" blank is 4, so the country code is the two characters after the
    // plus, "27". Removing five characters then takes the blank and the "(" too and leaves "11)
    // 555 1234". There close is 3, the area code is "11", and removing four characters leaves "555
    // 1234".
    const qsizetype blank = rest.indexOf(QLatin1Char(' ')) + 1;   // 1-based, 0 when none
    // The test keeps a negative length away from mid, which would take the whole remainder as the
    // country code when the text starts with a blank.
    const QString country = blank >= 2 ? rest.mid(1, blank - 2) : QString();
    rest.remove(0, blank + 1);
    const qsizetype close = rest.indexOf(QLatin1Char(')')) + 1;
    const QString area = close >= 2 ? rest.left(close - 1) : QString();
    // Takes one character more than the bracket, for the blank after it. That character goes even
    // when there is no bracket: "5551234" loses one here and one at the cut above, leaves both
    // codes empty and gives the number "51234".
    rest.remove(0, close + 1);
    return std::make_shared<TTelephoneNo>(country, area, rest);
}

// Writes the layout parse cuts up, so the parts survive a round trip as long as the country code
// holds no blank and the area code no ")". Empty parts keep their plus, brackets and blanks, which
// parse needs to find its positions.
QString TTelephoneNo::ToString() const
{
    return QStringLiteral("+%1 (%2) %3").arg(FCountryCode, FAreaCode, FNumber);
}

IInterfaceCopierPtr TTelephoneNo::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TTelephoneNoInterfaceCopier>();
    return FInterfaceCopier;
}

void TTelephoneNo::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    GetInterfaceCopier()->copy(Source, Destination);
}

void TTelephoneNoInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TTelephoneNoInterfaceCopier"), Source, Destination);
    auto src = IntfCast<ITelephoneNo>(Source);
    auto dst = IntfCast<ITelephoneNo>(Destination);
    dst->setCountryCode(src->getCountryCode());
    dst->setAreaCode(src->getAreaCode());
    dst->setNumber(src->getNumber());
}

// ---- telephone types

void TTelephoneTypeInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TTelephoneTypeInterfaceCopier"), Source, Destination);
    // The qualified name runs the base class part directly; a plain call to copy would come back
    // to this override without end. The base part goes first and the field this type adds follows,
    // as in the other derived copiers.
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    IntfCast<ITelephoneType>(Destination)->setShortDescription(IntfCast<ITelephoneType>(Source)->getShortDescription());
}

// Hands out the copier that knows the short description, so a copy made through this object
// carries that field as well as the base ones.
IInterfaceCopierPtr TTelephoneType::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TTelephoneTypeInterfaceCopier>();
    return FInterfaceCopier;
}

// ---- customer classifications

void TCPAConsumerTypeInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TCPAConsumerTypeInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    IntfCast<ICPAConsumerType>(Destination)->setUseCPA(IntfCast<ICPAConsumerType>(Source)->getUseCPA());
}

IInterfaceCopierPtr TCPAConsumerType::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TCPAConsumerTypeInterfaceCopier>();
    return FInterfaceCopier;
}

void TCustomerProfilePrecedenceInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TCustomerProfilePrecedenceInterfaceCopier"), Source, Destination);
    // Builds on the identity copier, not the identity and description one used by the neighbouring
    // types, so the fields below are the whole of what this type adds.
    TIdentityInterfaceCopier::copy(Source, Destination);
    auto src = IntfCast<ICustomerProfilePrecedence>(Source);
    auto dst = IntfCast<ICustomerProfilePrecedence>(Destination);
    dst->setFrequencyOfCustomerServiceCalls(src->getFrequencyOfCustomerServiceCalls());
    dst->setPrecedence(src->getPrecedence());
    dst->setServiceCallTaskDueDays(src->getServiceCallTaskDueDays());
}

IInterfaceCopierPtr TCustomerProfilePrecedence::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TCustomerProfilePrecedenceInterfaceCopier>();
    return FInterfaceCopier;
}

// The new object starts with default values and is filled by a temporary copier, so the source's
// own cached copier plays no part. A field added to the type has to be added to the copier to show
// up in these copies.
ICustomerProfilePrecedencePtr TCustomerProfilePrecedence::CopyOf(const ICustomerProfilePrecedencePtr& Source)
{
    if (!Source)
        return nullptr;
    auto copy = std::make_shared<TCustomerProfilePrecedence>();
    TCustomerProfilePrecedenceInterfaceCopier().copy(Source, copy);
    return copy;
}

void TCustomerProfileRankInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TCustomerProfileRankInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    IntfCast<ICustomerProfileRank>(Destination)->setPrecedence(IntfCast<ICustomerProfileRank>(Source)->getPrecedence());
}

IInterfaceCopierPtr TCustomerProfileRank::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TCustomerProfileRankInterfaceCopier>();
    return FInterfaceCopier;
}

// ---- countries

void TCountryInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TCountryInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    auto src = IntfCast<ICountry>(Source);
    auto dst = IntfCast<ICountry>(Destination);
    dst->setCurrencyCode(src->getCurrencyCode());
    dst->setCurrencyDescription(src->getCurrencyDescription());
    dst->setMainCellularTelecomSupplier(src->getMainCellularTelecomSupplier());
    dst->setMainComparativeTelecomSupplier(src->getMainComparativeTelecomSupplier());
    dst->setVatPercent(src->getVatPercent());
}

IInterfaceCopierPtr TCountry::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TCountryInterfaceCopier>();
    return FInterfaceCopier;
}

// ---- addresses

namespace {
// New copies of the parts values hold: none for none.
IBankPtr CopyOfBank(const IBankPtr& Source)
{
    // The bank getters and setters of offices and companies go through here, so an unset bank
    // stays null instead of turning into an empty one.
    if (!Source)
        return nullptr;
    auto bank = std::make_shared<TBank>();
    TBankInterfaceCopier().copy(Source, bank);
    return bank;
}

ITelephoneNoPtr CopyOfTelephoneNo(const ITelephoneNoPtr& Source)
{
    if (!Source)
        return nullptr;
    // Built from the three parts through the constructor, not through the copier; a new telephone
    // field would have to be added in both places.
    return std::make_shared<TTelephoneNo>(Source->getCountryCode(), Source->getAreaCode(), Source->getNumber());
}
} // namespace

// Delimiter is a set of characters, each of which ends a part, not one separating string: with
// ",;" the text "a,b;c" gives three parts. Parts are trimmed and filled into the address in order.
IAddressPtr TAddress::parse(const QString& Text, const QString& Delimiter)
{
    // With no delimiter characters nothing could split the text, and the whole address would end
    // up in the first line.
    if (Delimiter.isEmpty())
        throw EOrvoException(QStringLiteral("TAddress.parse: delimiter may not be empty."));
    QStringList parts;
    QString part;
    for (const QChar ch : Text) {
        if (Delimiter.contains(ch)) {
            parts << part;
            part.clear();
        } else {
            part += ch;
        }
    }
    // The last part has no delimiter after it, so it is added here. Empty text yields one empty
    // part, which the next loop drops, and the result is an address with nothing filled in.
    parts << part;
    QStringList kept;
    // Blank parts are dropped before positions are given out, so later parts move up: "1 Main
    // Rd,,Cape Town" split at "," fills the first two lines, not the first and third.
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    auto address = std::make_shared<TAddress>();
    for (int i = 0; i < 6 && i < kept.size(); ++i)
        address->FLines[i] = kept[i];
    // A seventh part is taken as the country and an eighth or later one is ignored:
    // "a,b,c,d,e,f,g,h" fills the six lines with a to f, makes g the country and drops h. The text
    // holds only a description, so the country gets -1 as its id.
    if (kept.size() > 6) {
        auto country = std::make_shared<TCountry>();
        country->setIdDescription(-1, kept[6]);
        address->FCountry = country;
    }
    return address;
}

ICountryPtr TAddress::CopyOfCountry(const ICountryPtr& Source)
{
    if (!Source)
        return nullptr;
    auto country = std::make_shared<TCountry>(Source->getId(), Source->getDescription());
    // The id and description are already set by the constructor; the copier is needed for the
    // currency, supplier and VAT values.
    TCountryInterfaceCopier().copy(Source, country);
    return country;
}

IAddressPtr TAddress::CopyOf(const IAddressPtr& Source)
{
    if (!Source)
        return nullptr;
    auto address = std::make_shared<TAddress>();
    TAddressInterfaceCopier().copy(Source, address);
    return address;
}

// The delimiter is inserted as a whole string, while parse splits at each of its characters. Text
// joined with ", " and parsed with ", " is therefore also split at the blanks inside a line; a
// single-character delimiter avoids this.
QString TAddress::toDelimitedString(const QString& Delimiter) const
{
    // The first line goes in even when empty, so a later filled line then leaves the text starting
    // with the delimiter. Empty lines after the first are skipped: "1 Main Rd", "" and "Cape Town"
    // joined with ", " give "1 Main Rd, Cape Town".
    QString text = FLines[0];
    for (int i = 1; i < 6; ++i)
        if (!FLines[i].isEmpty())
            text += Delimiter + FLines[i];
    if (FCountry)
        text += Delimiter + FCountry->getDescription();
    return text;
}

IInterfaceCopierPtr TAddress::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TAddressInterfaceCopier>();
    return FInterfaceCopier;
}

void TAddress::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    GetInterfaceCopier()->copy(Source, Destination);
}

void TAddressInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TAddressInterfaceCopier"), Source, Destination);
    auto src = IntfCast<IAddress>(Source);
    auto dst = IntfCast<IAddress>(Destination);
    dst->setLine1(src->getLine1());
    dst->setLine2(src->getLine2());
    dst->setLine3(src->getLine3());
    dst->setCity(src->getCity());
    dst->setRegion(src->getRegion());
    dst->setPostalCode(src->getPostalCode());
    dst->setCountry(src->getCountry());
}

// ---- companies and offices

void TOfficeInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TOfficeInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    auto src = IntfCast<IOffice>(Source);
    auto dst = IntfCast<IOffice>(Destination);
    dst->setAddress(src->getAddress());
    // TOffice copies a bank both when it is read and when it is set, so two offices do not end up
    // sharing one. The fax and telephone numbers behave the same way.
    dst->setBank(src->getBank());
    dst->setBlueChipThreshold(src->getBlueChipThreshold());
    dst->setFaxNo(src->getFaxNo());
    dst->setOpsAdminEmailAddress(src->getOpsAdminEmailAddress());
    dst->setSmtpUrl(src->getSmtpUrl());
    dst->setStatementMessage(src->getStatementMessage());
    dst->setTelephoneNo(src->getTelephoneNo());
    dst->setUpdateUrl(src->getUpdateUrl());
    // The destination keeps its own list object and the list copier works from one list into the
    // other. TOffice makes a missing list on request, so neither side is null here.
    TOrvoVanillaListInterfaceCopier().copy(src->getCompanies(), dst->getCompanies());
}

void TCompanyInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TCompanyInterfaceCopier"), Source, Destination);
    TIdentityInterfaceCopier::copy(Source, Destination);
    auto src = IntfCast<ICompany>(Source);
    auto dst = IntfCast<ICompany>(Destination);
    dst->setAddress(src->getAddress());
    dst->setBank(src->getBank());
    dst->setBankDepositSlipInfo(src->getBankDepositSlipInfo());
    dst->setBankLogoName(src->getBankLogoName());
    dst->setCountry(src->getCountry());
    dst->setDisplayAs(src->getDisplayAs());
    dst->setEmailAddress(src->getEmailAddress());
    dst->setFooterLogoName(src->getFooterLogoName());
    dst->setInvoiceId(src->getInvoiceId());
    dst->setLogoName(src->getLogoName());
    // A TCompany destination refuses a blank name, so copying a company that has none throws at
    // this point, with the fields above already written and those below still unchanged.
    dst->setName(src->getName());
    dst->setStatementMessage(src->getStatementMessage());
    dst->setTelephoneNo(src->getTelephoneNo());
    dst->setVatRegNo(src->getVatRegNo());
    dst->setShortDesc(src->getShortDesc());
    TOrvoVanillaOwnedItemListInterfaceCopier().copy(src->getOffices(), dst->getOffices());
}

// The caller gets a copy, so changes to it reach the office only through setBank. That copies
// again, and the caller's object stays independent afterwards.
IBankPtr TOffice::getBank() const { return CopyOfBank(FBank); }
void TOffice::setBank(const IBankPtr& Value) { FBank = CopyOfBank(Value); }
ITelephoneNoPtr TOffice::getFaxNo() const { return CopyOfTelephoneNo(FFaxNo); }
void TOffice::setFaxNo(const ITelephoneNoPtr& Value) { FFaxNo = CopyOfTelephoneNo(Value); }
ITelephoneNoPtr TOffice::getTelephoneNo() const { return CopyOfTelephoneNo(FTelephoneNo); }
void TOffice::setTelephoneNo(const ITelephoneNoPtr& Value) { FTelephoneNo = CopyOfTelephoneNo(Value); }

// Unlike the bank and telephone getters, this returns the office's own list, so whatever the
// caller adds or removes changes the office.
IListPtr TOffice::getCompanies()
{
    if (!FCompanies)
        FCompanies = std::make_shared<TOrvoVanillaList>();
    return FCompanies;
}

IInterfaceCopierPtr TOffice::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TOfficeInterfaceCopier>();
    return FInterfaceCopier;
}

// A company's description is its name, so the name rule applies here too. The id is set first and
// stays changed if a blank name is then refused.
void TCompany::setIdDescription(int ID, const QString& Description)
{
    setId(ID);
    setName(Description);
}

void TCompany::setName(const QString& Value)
{
    // Only the test trims; the name is stored as given, so " Acme " is accepted and keeps its
    // blanks.
    if (Value.trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("TCompany.setName : name may not be empty."));
    FName = Value;
}

IBankPtr TCompany::getBank() const { return CopyOfBank(FBank); }
void TCompany::setBank(const IBankPtr& Value) { FBank = CopyOfBank(Value); }
ITelephoneNoPtr TCompany::getTelephoneNo() const { return CopyOfTelephoneNo(FTelephoneNo); }
void TCompany::setTelephoneNo(const ITelephoneNoPtr& Value) { FTelephoneNo = CopyOfTelephoneNo(Value); }

// Returns the live list, made on the first request with TOffice as its item class. The company
// copier relies on this to have a list to fill in a new company.
IOwnedItemListPtr TCompany::getOffices()
{
    if (!FOffices)
        FOffices = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TOffice>());
    return FOffices;
}

IInterfaceCopierPtr TCompany::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TCompanyInterfaceCopier>();
    return FInterfaceCopier;
}

// Negative, zero or positive as the first name sorts before, with or after the second in the
// user's locale. Case is folded first, so "ACME" and "acme" compare as equal. Both items must be
// companies, as the cast results are used untested.
int CompareCompanyNames(const IInterfacePtr& Item1, const IInterfacePtr& Item2)
{
    const QString a = IntfCast<ICompany>(Item1)->getName();
    const QString b = IntfCast<ICompany>(Item2)->getName();
    return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded());
}

void TCustomerCategoryStatusInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TCustomerCategoryStatusInterfaceCopier"), Source, Destination);
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    const auto src = IntfCast<ICustomerCategoryStatus>(Source);
    const auto dst = IntfCast<ICustomerCategoryStatus>(Destination);
    // The check flag and the colour are what this type adds to id and description; a further field
    // must be copied here too, or copies will silently keep their old value.
    dst->setCheckData(src->isCheckData());
    dst->setColor(src->getColor());
}

IInterfaceCopierPtr TCustomerCategoryStatus::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TCustomerCategoryStatusInterfaceCopier>();
    return FInterfaceCopier;
}

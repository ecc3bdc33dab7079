/*
 * Keeps an office in plain members and goes to the database only through a temporary IOrvoOffice
 * record from the factory. Load copies the record in and Save copies this office out, both with
 * Copy_, so the ID travels with the properties.
 */
#include "un_VanillaOffice.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"

TOrvoVanillaOffice::TOrvoVanillaOffice() = default;
TOrvoVanillaOffice::~TOrvoVanillaOffice() = default;

TOrvoCompanyList& TOrvoVanillaOffice::GetCompanies() const
{
    if (!FCompanies)
        FCompanies = std::make_unique<TOrvoCompanyList>();
    return *FCompanies;
}

void TOrvoVanillaOffice::SetCompanies(const TOrvoCompanyList& Value)
{
    if (&Value != FCompanies.get())
        GetCompanies().Assign(Value);
}

void TOrvoVanillaOffice::Copy_(const IOrvoPersistentObject& Source)
{
    // The cast is checked before anything is copied, so a source that is not an office leaves this
    // one unchanged.
    const auto* office = dynamic_cast<const IOrvoOffice*>(&Source);
    if (!office)
        RaiseIntfCastError();
    CopyOrvoPersistentObject(Source, *this);
    CopyOrvoOffice(*office, *this);
}

void TOrvoVanillaOffice::Load(int ID)
{
    auto record = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoOffice>();
    record->Load(ID);
    Copy_(*record);
}

void TOrvoVanillaOffice::Save()
{
    auto record = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoOffice>();
    // A stored office is loaded first, so that its save updates the row
    // instead of inserting a second one under the same ID.
    if (GetID() != -1)
        record->Load(GetID());
    // Overwrites what was just loaded, so the values held here win, the company list included.
    record->Copy_(*this);
    record->Save();
    // For a new office the ID changes from -1 to the one the record received, so a second Save
    // updates that row.
    SetID(record->GetID());
}

#include "un_VanillaCompany.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"

void TOrvoVanillaCompany::Copy_(const IOrvoPersistentObject& Source)
{
    const auto* company = dynamic_cast<const IOrvoCompany*>(&Source);
    if (!company)
        RaiseIntfCastError();
    CopyOrvoPersistentObject(Source, *this);
    CopyOrvoCompany(*company, *this);
    // The copy leaves these two out (an edit form has no controls for them);
    // an in-memory company keeps every property of its source.
    SetBillingFontColour(company->GetBillingFontColour());
    SetCompanyColour(company->GetCompanyColour());
}

void TOrvoVanillaCompany::Load(int ID)
{
    // Loaded in full before anything is copied, so a failed load changes nothing.
    auto record = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
    record->Load(ID);
    Copy_(*record);
}

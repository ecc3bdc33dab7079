/*
 * Loads by having a light service from the domain factory read the record and then copying it
 * here; a source of another kind raises before anything is changed.
 */
#include "un_VanillaServiceLite.h"
#include "core/domain/un_DomainObjectFactory.h"

void TOrvoVanillaServiceLite::Copy_(const IOrvoPersistentObject& Source)
{
    const auto* source = dynamic_cast<const IOrvoServiceLite*>(&Source);
    if (!source)
        RaiseIntfCastError();
    TOrvoVanillaPersistentObject::Copy_(Source);
    CopyOrvoServiceLite(*source, *this);
}

void TOrvoVanillaServiceLite::Load(int ID)
{
    const IOrvoServiceLitePtr stored = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceLite>();
    stored->Load(ID);
    Copy_(*stored);
}

/*
 * Copies and compares identity values through their interfaces, so source and destination may be
 * of different classes. The copiers build on one another: ID first, then description, then checked
 * flag. A value class picks its depth of copying by overriding GetInterfaceCopier, and the single
 * TIdentity::copy works through that choice.
 */
#include "un_Identity.h"
#include "un_Exceptions.h"

// IntfCast lets a null pointer through as null, so copiers call this before they use the cast
// results. With both sides missing, the source is the one reported.
void CheckCopierArguments(const QString& Who, const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    if (!Source)
        throw ENullPointerException(Who + QStringLiteral(".copy : source interface"));
    if (!Destination)
        throw ENullPointerException(Who + QStringLiteral(".copy : destination interface"));
}

void TIdentityInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    CheckCopierArguments(QStringLiteral("TIdentityInterfaceCopier"), Source, Destination);
    auto src = IntfCast<IIdentity>(Source);
    auto dst = IntfCast<IIdentity>(Destination);
    dst->setId(src->getId());
}

// The inherited step checks the arguments, so a missing side is reported under the name
// TIdentityInterfaceCopier here too. An object without IIdentityDescription raises the cast error
// after the ID has been copied.
void TIdentityDescriptionInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    TIdentityInterfaceCopier::copy(Source, Destination);
    auto src = IntfCast<IIdentityDescription>(Source);
    auto dst = IntfCast<IIdentityDescription>(Destination);
    dst->setDescription(src->getDescription());
}

void TIdentityDescriptionCheckableInterfaceCopier::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    TIdentityDescriptionInterfaceCopier::copy(Source, Destination);
    auto src = IntfCast<IIdentityDescriptionCheckable>(Source);
    auto dst = IntfCast<IIdentityDescriptionCheckable>(Destination);
    dst->setChecked(src->getChecked());
}

// During construction this runs TIdentity's own setId, even if a subclass overrides it.
TIdentity::TIdentity(int ID)
{
    setId(ID);
}

IInterfaceCopierPtr TIdentity::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TIdentityInterfaceCopier>();
    return FInterfaceCopier;
}

// Works on the two arguments; this value supplies just the copier and need not be either of them.
void TIdentity::copy(const IInterfacePtr& Source, const IInterfacePtr& Destination)
{
    GetInterfaceCopier()->copy(Source, Destination);
}

TIdentityDescription::TIdentityDescription(int ID, const QString& Description) : TIdentity(ID)
{
    setDescription(Description);
}

void TIdentityDescription::setIdDescription(int ID, const QString& Description)
{
    setId(ID);
    setDescription(Description);
}

IInterfaceCopierPtr TIdentityDescription::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TIdentityDescriptionInterfaceCopier>();
    return FInterfaceCopier;
}

IInterfaceCopierPtr TIdentityDescriptionCheckable::GetInterfaceCopier()
{
    if (!FInterfaceCopier)
        FInterfaceCopier = std::make_shared<TIdentityDescriptionCheckableInterfaceCopier>();
    return FInterfaceCopier;
}

// Both items must be non-null, as a null passes IntfCast and is then dereferenced. Comparing
// instead of subtracting avoids overflow: -2000000000 minus 2000000000 does not fit a 32-bit int.
int CompareIdentitiesByID(const IInterfacePtr& Item1, const IInterfacePtr& Item2)
{
    const int a = IntfCast<IIdentity>(Item1)->getId();
    const int b = IntfCast<IIdentity>(Item2)->getId();
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Both texts are case-folded before the locale comparison, so "ABC" and "abc" give 0.
int CompareIdentityDescriptionsByDescription(const IInterfacePtr& Item1, const IInterfacePtr& Item2)
{
    const QString a = IntfCast<IIdentityDescription>(Item1)->getDescription();
    const QString b = IntfCast<IIdentityDescription>(Item2)->getDescription();
    return QString::localeAwareCompare(a.toCaseFolded(), b.toCaseFolded());
}

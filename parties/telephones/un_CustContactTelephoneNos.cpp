/*
 * Implements the copying of a person's telephone number and the typed list for such numbers. Add
 * admits only objects of that interface, and the iterator from CreateIterator casts the current
 * item back to it.
 */
#include "un_CustContactTelephoneNos.h"
#include "dm_CustContactTelephoneNos.h"
#include "core/domain/un_Exceptions.h"

// The object's own ID is not among the fields copied here.
void CopyOrvoCustContactTelephoneNo(const IOrvoCustContactTelephoneNo& Source, IOrvoCustContactTelephoneNo& Destination)
{
    Destination.SetCustContactID(Source.GetCustContactID());
    Destination.SetNumber(Source.GetNumber());
    Destination.SetTelephoneTypeID(Source.GetTelephoneTypeID());
}

TOrvoCustContactTelephoneNo::TOrvoCustContactTelephoneNo() : TOrvoID(DataModuleClassOf<TdmCustContactTelephoneNos>()) {}

void TOrvoCustContactTelephoneNo::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoCustContactTelephoneNo*>(&Source))
        CopyOrvoCustContactTelephoneNo(*src, *this);
}

IOrvoCustContactTelephoneNoPtr TOrvoCustContactTelephoneNoListIterator::CurrentCustContactTelephoneNo()
{
    return std::dynamic_pointer_cast<IOrvoCustContactTelephoneNo>(CurrentItem());
}

void TOrvoCustContactTelephoneNoList::Add(const IInterfacePtr& Intf)
{
    // A null pointer fails this cast too and is refused with the same exception.
    if (!std::dynamic_pointer_cast<IOrvoCustContactTelephoneNo>(Intf))
        throw ETypeMismatch(QStringLiteral("Cannot add a non-CustContactTelephoneNo to a TOrvoCustContactTelephoneNoList"));
    TOrvoVanillaList::Add(Intf);
}

IIteratorPtr TOrvoCustContactTelephoneNoList::CreateIterator()
{
    // shared_from_this needs a list already owned by a shared_ptr; on a plain local one it throws
    // std::bad_weak_ptr.
    return std::make_shared<TOrvoCustContactTelephoneNoListIterator>(std::dynamic_pointer_cast<IList>(shared_from_this()));
}

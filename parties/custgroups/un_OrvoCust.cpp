/*
 * Limits a vanilla list to IOrvoCust references by testing each item in Add, which refuses null
 * too, and supplies iterators that return the items already cast.
 */
#include "un_OrvoCust.h"
#include "core/domain/un_Exceptions.h"

IOrvoCustPtr TOrvoCustListIterator::CurrentCust()
{
    return std::dynamic_pointer_cast<IOrvoCust>(CurrentItem());
}

void TOrvoCustList::Add(const IInterfacePtr& Intf)
{
    if (!std::dynamic_pointer_cast<IOrvoCust>(Intf))
        throw ETypeMismatch(QStringLiteral("Cannot add a non-Cust to a TOrvoCustList"));
    TOrvoVanillaList::Add(Intf);
}

IIteratorPtr TOrvoCustList::CreateIterator()
{
    // The list must be held by a shared_ptr, or shared_from_this throws.
    return std::make_shared<TOrvoCustListIterator>(std::dynamic_pointer_cast<IList>(shared_from_this()));
}

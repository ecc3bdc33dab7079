/*
 * Guards the list on the way in, so that the cast an iterator makes on the way out finds an
 * invoice line.
 */
#include "un_InvoiceList.h"
#include "core/domain/un_Exceptions.h"

void TOrvoInvoiceList::Add(const IInterfacePtr& Intf)
{
    if (!std::dynamic_pointer_cast<IOrvoInvoice>(Intf))
        throw ETypeMismatch(QStringLiteral("Cannot add a non-invoice to a TOrvoInvoiceList"));
    TOrvoVanillaList::Add(Intf);
}

IIteratorPtr TOrvoInvoiceList::CreateIterator()
{
    return std::make_shared<TOrvoInvoiceListIterator>(std::dynamic_pointer_cast<IList>(shared_from_this()));
}

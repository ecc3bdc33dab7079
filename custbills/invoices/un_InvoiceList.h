#pragma once
// The item lines an invoice or a credit note carries: a list that holds
// invoice lines only, with an iterator that hands out the current line.
//
//   for (auto it = lines->CreateIterator(); !it->IsDone(); it->Next())
//       std::dynamic_pointer_cast<IOrvoInvoiceListIterator>(it)->CurrentInvoice()->GetQty();
#include "dm_Invoices.h"
#include "core/lists/un_OrvoLists.h"

class IOrvoInvoiceListIterator : public virtual IIterator {
public:
    static inline const QUuid IID{QStringLiteral("{3C71A0D4-8E25-4B9A-A6F1-0D2E4B7C9A11}")};
    virtual IOrvoInvoicePtr CurrentInvoice() = 0;
};

class TOrvoInvoiceListIterator : public TOrvoVanillaIterator, public virtual IOrvoInvoiceListIterator {
public:
    using TOrvoVanillaIterator::TOrvoVanillaIterator;
    IOrvoInvoicePtr CurrentInvoice() override { return std::dynamic_pointer_cast<IOrvoInvoice>(CurrentItem()); }
};

class TOrvoInvoiceList : public TOrvoVanillaList {
public:
    // ETypeMismatch "Cannot add a non-invoice to a TOrvoInvoiceList" for
    // anything else; the list stays as it was.
    void Add(const IInterfacePtr& Intf) override;
    IIteratorPtr CreateIterator() override;
};

/*
 * Keeps the required stock of a service as a list of shared items, with indexes checked on reading
 * and deleting. Assigning a list creates new items and copies their values, so later edits to one
 * list do not reach the other.
 */
#include "un_ServiceRequiredStock.h"
#include "core/domain/un_Exceptions.h"

void TOrvoServiceRequiredStock::Assign(const IOrvoServiceRequiredStock& Source)
{
    SetStockID(Source.GetStockID());
    SetStockDescr(Source.GetStockDescr());
    SetMinRequired(Source.GetMinRequired());
    SetMaxAllowed(Source.GetMaxAllowed());
}

void TOrvoServiceRequiredStockList::CheckIndex(int Index) const
{
    // Valid indexes run from 0 to Count() - 1, so an empty list rejects even 0.
    if (Index < 0 || Index >= Count())
        throw EOrvoListError(QStringLiteral("TOrvoServiceRequiredStockList"), Index);
}

void TOrvoServiceRequiredStockList::Delete(int Index)
{
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
}

IOrvoServiceRequiredStockPtr TOrvoServiceRequiredStockList::GetItem(int Index) const
{
    CheckIndex(Index);
    return FItems[size_t(Index)];
}

IOrvoServiceRequiredStockPtr TOrvoServiceRequiredStockList::Add()
{
    FItems.push_back(std::make_shared<TOrvoServiceRequiredStock>());
    return FItems.back();
}

void TOrvoServiceRequiredStockList::Assign(const IOrvoServiceRequiredStockList& Source)
{
    // Without this test, Clear would empty the source before the loop read it.
    if (&Source == this)
        return;
    Clear();
    for (int i = 0; i < Source.Count(); ++i)
        Add()->Assign(*Source.GetItem(i));
}

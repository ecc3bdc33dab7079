/*
 * Carries companies, offices and their links as item lists that can be copied or turned into
 * (name, ID) pairs for a combo. The item lists name their item class in the constructor, so the
 * items they create have the type that later casts expect. The picker's list stands apart: it owns
 * plain items and checks each index before use.
 */
#include "un_CompanyOfficeLists.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"

namespace {

void CompanyOfficeListToIDStrings(const TOrvoItemList& List, TOrvoIDStringList& Dest)
{
    Dest.Clear();
    for (const TOrvoItem* item : List)
        Dest.Add(item->GetDescription(), item->GetID());
}

} // namespace

void TOrvoCompanyItem::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (const auto* company = dynamic_cast<const TOrvoCompanyItem*>(&Source))
        FDisplayAs = company->FDisplayAs;
}

TOrvoCompanyList::TOrvoCompanyList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCompanyItem>()) {}
void TOrvoCompanyList::AssignTo(TOrvoIDStringList& Dest) const { CompanyOfficeListToIDStrings(*this, Dest); }

TOrvoOfficeList::TOrvoOfficeList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoOfficeItem>()) {}
void TOrvoOfficeList::AssignTo(TOrvoIDStringList& Dest) const { CompanyOfficeListToIDStrings(*this, Dest); }

// A link returns before the base copy, so the target's own base fields stay as they were.
void TOrvoCompanyOffice::Assign(const TOrvoItem& Source)
{
    if (const auto* link = dynamic_cast<const TOrvoCompanyOffice*>(&Source)) {
        FCompanyID = link->FCompanyID;
        FOfficeID = link->FOfficeID;
        return;
    }
    TOrvoItem::Assign(Source);
}

TOrvoCompaniesOfficesList::TOrvoCompaniesOfficesList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCompanyOffice>()) {}

// The list keeps ownership. The pointer survives later additions, because a growing vector moves
// the owners and not the items, and ends with Delete or Clear.
TOrvoViewCompanyItem* TOrvoViewCompanyItemList::Add()
{
    FItems.push_back(std::make_unique<TOrvoViewCompanyItem>());
    return FItems.back().get();
}

void TOrvoViewCompanyItemList::Clear() { FItems.clear(); }

// Last is the highest index allowed. With three items Delete takes 0 to 2 and Insert 0 to 3; in an
// empty list Last is -1 for Delete, so every index is refused.
void TOrvoViewCompanyItemList::CheckIndex(int Index, int Last) const
{
    if (Index < 0 || Index > Last)
        throw EOrvoListError(*this, Index);
}

void TOrvoViewCompanyItemList::Delete(int Index)
{
    CheckIndex(Index, GetCount() - 1);
    FItems.erase(FItems.begin() + Index);
}

void TOrvoViewCompanyItemList::Insert(int Index, std::unique_ptr<TOrvoViewCompanyItem> Item)
{
    CheckIndex(Index, GetCount());
    if (!Item)
        throw ENullPointerException(QStringLiteral("Item"));
    FItems.insert(FItems.begin() + Index, std::move(Item));
}

TOrvoViewCompanyItem* TOrvoViewCompanyItemList::GetViewCompanyItem(int Index) const
{
    CheckIndex(Index, GetCount() - 1);
    return FItems[std::size_t(Index)].get();
}

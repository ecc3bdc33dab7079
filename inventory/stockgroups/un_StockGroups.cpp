/*
 * Connects the stock group record with its data module, which names the table, the load and list
 * procedures and the key parameter. CopyOrvoStockGroup works on the interface, so it serves
 * records and the edit form alike.
 */
#include "un_StockGroups.h"

void CopyOrvoStockGroup(const IOrvoStockGroup& Source, IOrvoStockGroup& Dest)
{
    Dest.SetDescription(Source.GetDescription());
    Dest.SetTagged(Source.GetTagged());
}

TOrvoStockGroup::TOrvoStockGroup() : TOrvoID(DataModuleClassOf<TdmStockGroups>()) {}

void TOrvoStockGroup::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // The cast to the interface rather than to TOrvoStockGroup lets the edit form be a source as
    // well.
    if (const auto* src = dynamic_cast<const IOrvoStockGroup*>(&Source))
        CopyOrvoStockGroup(*src, *this);
}

TdmStockGroups::TdmStockGroups()
    : TdmLookup({LookupClassOf<TOrvoStockGroup>(), QStringLiteral("GroupStock"),
                 QStringLiteral("exec dbo.spGetStockGroup @StockGroupID = :StockGroupID"), QStringLiteral("StockGroupID"),
                 QStringLiteral("exec dbo.spViewStockGroups @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmStockGroups")})
{
}

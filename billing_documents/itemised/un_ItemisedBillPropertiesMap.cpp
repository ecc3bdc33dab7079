#include "un_ItemisedBillPropertiesMap.h"
#include "rpt_ItemisedBillDetailed.h"

const TOrvoItemisedBillClass* TOrvoItemisedBillPropertiesMap::GetItemisedBillClass(const TOrvoItemisedBillProperties& Properties) const
{
    for (const TOrvoItemisedBillClass& c : FClasses)
        if (c.GetProperties() == Properties)
            return &c;
    return nullptr;
}

// The order is the layouts' fixed order; the first match wins, so a layout
// added later goes where the order says, not at the end. The summary and
// comparative layouts join at the positions marked for them.
void RegisterItemisedBillLayouts(TOrvoItemisedBillPropertiesMap& Map)
{
    using C = TOrvoItemisedBillClass;
    // 1 TrptItemisedBillSummary: summary layouts
    Map.AddItemisedBillClass(C::Of<TrptItemisedBillDetailed>("TrptItemisedBillDetailed"));
    // 3 TrptItemisedBillComparativeSummary, 4 TrptItemisedBillComparative: comparative layouts
    // 5 TrptItemisedBillSummaryEntity: summary layouts
    Map.AddItemisedBillClass(C::Of<TrptItemisedBillDetailedEntity>("TrptItemisedBillDetailedEntity"));
    // 7 TrptItemisedBillComparativeSummaryEntity, 8 TrptItemisedBillComparativeEntity: comparative layouts
    Map.AddItemisedBillClass(C::Of<TrptItemisedBillSMSDetailed>("TrptItemisedBillSMSDetailed"));
    Map.AddItemisedBillClass(C::Of<TrptItemisedBillPrepaidSMSDetailed>("TrptItemisedBillPrepaidSMSDetailed"));
    Map.AddItemisedBillClass(C::Of<TrptItemisedBillPrepaidSMSDetailedEntity>("TrptItemisedBillPrepaidSMSDetailedEntity"));
    // 12 TrptItemisedBillPrepaidSMSSummary, 13 TrptItemisedBillPrepaidSMSSummaryEntity: summary layouts
    Map.AddItemisedBillClass(C::Of<TrptItemisedBillSMSDetailedEntity>("TrptItemisedBillSMSDetailedEntity"));
    // 15 TrptItemisedBillSMSSummary, 16 TrptItemisedBillSMSSummaryEntity: summary layouts
    // 17 TrptItemisedBillVelioSummary, 18 TrptItemisedBillVelioSummaryEntity: summary layouts
    Map.AddItemisedBillClass(C::Of<TrptItemisedBillVelioDetailed>("TrptItemisedBillVelioDetailed"));
    Map.AddItemisedBillClass(C::Of<TrptItemisedBillVelioDetailedEntity>("TrptItemisedBillVelioDetailedEntity"));
}

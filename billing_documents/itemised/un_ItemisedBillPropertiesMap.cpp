/*
 * Picks the layout class for an itemised bill by comparing the four values of a request with what
 * each registered class declares. The map has to be filled before the first lookup, since an empty
 * one answers null to everything.
 */
#include "un_ItemisedBillPropertiesMap.h"
#include "rpt_ItemisedBillComparative.h"
#include "rpt_ItemisedBillDetailed.h"
#include "rpt_ItemisedBillSummary.h"

const TOrvoItemisedBillClass* TOrvoItemisedBillPropertiesMap::GetItemisedBillClass(const TOrvoItemisedBillProperties& Properties) const
{
    // The answer is a pointer into the vector itself, so a class added later may move the elements
    // and leave a held pointer dangling; finish registering before keeping one.
    for (const TOrvoItemisedBillClass& c : FClasses)
        if (c.GetProperties() == Properties)
            return &c;
    return nullptr;
}

// The order is the layouts' fixed order; the first match wins, so a layout
// added later goes where the order says, not at the end.
void RegisterItemisedBillLayouts(TOrvoItemisedBillPropertiesMap& Map)
{
    using C = TOrvoItemisedBillClass;
// The macro passes T as the type and #T as its text, so the stored name cannot drift from the
// class.
#define ORVO_LAYOUT(T) Map.AddItemisedBillClass(C::Of<T>(#T))
    ORVO_LAYOUT(TrptItemisedBillSummary);
    ORVO_LAYOUT(TrptItemisedBillDetailed);
    ORVO_LAYOUT(TrptItemisedBillComparativeSummary);
    ORVO_LAYOUT(TrptItemisedBillComparative);
    ORVO_LAYOUT(TrptItemisedBillSummaryEntity);
    ORVO_LAYOUT(TrptItemisedBillDetailedEntity);
    ORVO_LAYOUT(TrptItemisedBillComparativeSummaryEntity);
    ORVO_LAYOUT(TrptItemisedBillComparativeEntity);
    ORVO_LAYOUT(TrptItemisedBillSMSDetailed);
    ORVO_LAYOUT(TrptItemisedBillPrepaidSMSDetailed);
    ORVO_LAYOUT(TrptItemisedBillPrepaidSMSDetailedEntity);
    ORVO_LAYOUT(TrptItemisedBillPrepaidSMSSummary);
    ORVO_LAYOUT(TrptItemisedBillPrepaidSMSSummaryEntity);
    ORVO_LAYOUT(TrptItemisedBillSMSDetailedEntity);
    ORVO_LAYOUT(TrptItemisedBillSMSSummary);
    ORVO_LAYOUT(TrptItemisedBillSMSSummaryEntity);
    ORVO_LAYOUT(TrptItemisedBillVelioSummary);
    ORVO_LAYOUT(TrptItemisedBillVelioSummaryEntity);
    ORVO_LAYOUT(TrptItemisedBillVelioDetailed);
    ORVO_LAYOUT(TrptItemisedBillVelioDetailedEntity);
#undef ORVO_LAYOUT
}

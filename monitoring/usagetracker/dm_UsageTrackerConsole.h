#pragma once
// Data module of the usage tracker console: the filter lists (trackable
// billing runs, offices with their people, outbound services) and the
// totals per office, person, billing run and outbound service as a tree.
//
//   TdmUsageTrackerConsole dm;
//   dm.LoadUsageTrackingForConsole(1, "3,5", *list, "", "12,11", "");
#include "core/data/dm_Basic.h"

#include <optional>

class IOwnedItemList;

class TdmUsageTrackerConsole : public TdmBasic {
public:
    TdmUsageTrackerConsole();

    db::Query* qryAccountCodes = nullptr;
    db::Query* qryFilterDetail = nullptr;
    db::Query* qryUsageTracking = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmUsageTrackerConsole"); }

    void LoadUsageTrackableAccountCodes(IOwnedItemList& List);
    // One office entry per run of rows of an office, its people below it.
    void LoadOfficeAndUserFilters(IOwnedItemList& List, int ContactType);
    void LoadOutboundServices(IOwnedItemList& List);
    // The "Total Usage" row with the office, person, billing run and
    // service rows below it; List is emptied first.
    void LoadUsageTrackingForConsole(int ContactType, const QString& OfficeIDs, IOwnedItemList& List, const QString& OutServiceIDs,
                                     const QString& AccIDs, const QString& ContactIDs);

    // "(+12.3%)", "(-5.0%)", "(0.0%)"; "(n/a)" without a value.
    static QString GrowthText(std::optional<double> Growth);
};

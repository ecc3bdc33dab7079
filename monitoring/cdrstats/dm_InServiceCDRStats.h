#pragma once
// Data module of the CDR import statistics: the usage-checked inbound
// services, a service's call days grouped into weeks, the receiving days of
// one call day, and the saves of a service's settings and of a day's
// completion. Database errors pass to the caller; every query is closed after
// reading, also when reading fails.
//
//   TdmInServiceCDRStats dm;
//   dm.LoadInServicesCDRStats(*stats);
//   dm.LoadInServicesCDRStat(*stats->GetInServicesCDRStat(0), fromDate);   // nullptr: all days
//   dm.SaveIOrvoServiceCDRStatAny(selected);
#include "un_OrvoInServiceCDRStats.h"
#include "core/data/dm_Basic.h"
#include "core/lists/un_OrvoLists.h"

class TdmInServiceCDRStats : public TdmBasic {
public:
    TdmInServiceCDRStats();
    QString ClassName() const override { return QStringLiteral("TdmInServiceCDRStats"); }

    db::Query* qryServices = nullptr;
    db::Query* qryServiceUsage = nullptr;
    db::Query* qryReceivedDays = nullptr;
    db::StoredProc* spSaveInServiceCDRImportSetting = nullptr;
    db::StoredProc* spSaveInServicesCDRStat = nullptr;

    void LoadInServicesCDRStats(IOrvoInServicesCDRStats& Stats);
    // FromDate nullptr or null: every day; else days from its whole day on.
    // A new week starts whenever a row's week differs from the previous row's.
    void LoadInServicesCDRStat(IOrvoInServicesCDRStat& Stat, const INullDateTimePtr& FromDate);
    // One entry per receiving day: ID 1 with pending records, else 0; the
    // entries support IIdentity and ICDRStatCells.
    void LoadInServicesCDRStatReceivedDays(int InServiceID, IOwnedItemList& List, rtl::TDateTime CallDate);
    void SaveInServicesCDRStat(const IOrvoInServicesCDRStat& Stat);
    void SaveInServicesCDRStatItem(const IOrvoInServicesCDRStatItem& Item);
    // A day item as a day, a service statistic as settings; nothing else.
    void SaveIOrvoServiceCDRStatAny(const IOrvoServiceCDRStatBasePtr& Stat);
};

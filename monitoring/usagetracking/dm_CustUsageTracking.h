#pragma once
// Data module of the usage-tracking records: the record's row (written back
// to dbo.CustomerTracking_Usage by the generic save), a customer's records,
// the record's trigger numbers and the queueing of one for a hunt group.
#include "core/data/dm_Data.h"
#include "platform/data/DataSet.h"

class TProvionHuntingGroupQueue;

class TdmCustUsageTracking : public TdmData {
public:
    TdmCustUsageTracking();

    db::Query* qryGetCustTracking_Usage = nullptr;
    db::Query* qryViewCustTracking_Usage = nullptr;
    db::Query* qryGetTriggerNumbersForCustTrackingUsage = nullptr;
    db::StoredProc* spQueueMtnHuntGroup = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmCustUsageTracking"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetCustTracking_Usage; }
    db::DataSet* GetViewDataset() override { return qryViewCustTracking_Usage; }
    QStringList GetFieldsExcludedFromUpdate() const override;

    // The view's customer; -1 for none.
    int GetCustID() const;
    void SetCustID(int Value);

    // Empties Queue and fills it in the procedure's order; the query is closed on every way out.
    void LoadTriggerNumbersForCustTrackingUsage(int ID, TProvionHuntingGroupQueue& Queue);
    void QueueMtnHuntGroup(int ID, const QString& NormalisedTriggerNo);
};

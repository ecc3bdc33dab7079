/*
 * Sets up the queries and the stored procedure behind a customer's usage-tracking records and runs
 * the two operations that go beyond the generic load and save. The constructor registers the
 * statements and describes how the record's row is written back, while the base class reaches them
 * through the overrides. The trigger numbers are read into a queue object whose check state the
 * edit form shows and whose entries can be queued singly.
 */
#include "dm_CustUsageTracking.h"
#include "core/data/un_DataSetCloser.h"
#include "un_OrvoCustUsageTracking.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "platform/data/DataSet.h"

using db::FieldType;

namespace CustUsageTrackingParam {
const QString ID = QStringLiteral("ID");
const QString CustID = QStringLiteral("CustID");
const QString TriggerNo = QStringLiteral("triggerNo");
} // namespace CustUsageTrackingParam

TdmCustUsageTracking::TdmCustUsageTracking()
{
    using namespace CustUsageTrackingParam;
    qryGetCustTracking_Usage = AddQuery(QStringLiteral("qryGetCustTracking_Usage"), QStringLiteral("exec dbo.spGetCustTracking_Usage @ID = :ID"),
                                        {{ID, FieldType::Integer}});
    // The row is fetched by a procedure, which names no table to write to, so the target table and
    // key are given here. ID is generated by the database, and deleting through this query is
    // switched off.
    db::UpdateOptions& updates = qryGetCustTracking_Usage->GetUpdateOptions();
    updates.UpdateTableName = QStringLiteral("dbo.CustomerTracking_Usage");
    updates.KeyFields = QStringLiteral("ID");
    updates.AutoIncFields = QStringLiteral("ID");
    updates.EnableDelete = false;
    qryViewCustTracking_Usage = AddQuery(QStringLiteral("qryViewCustTracking_Usage"),
                                         QStringLiteral("exec dbo.spViewCustTracking_Usage @CustID = :CustID"),
                                         {{CustID, FieldType::Integer}});
    qryGetTriggerNumbersForCustTrackingUsage =
        AddQuery(QStringLiteral("qryGetTriggerNumbersForCustTrackingUsage"),
                 QStringLiteral("exec dbo.spGetTriggerNumbersForCustTrackingUsage @ID = :ID"), {{ID, FieldType::Integer}});
    spQueueMtnHuntGroup = AddStoredProc(QStringLiteral("spQueueMtnHuntGroup"), QStringLiteral("dbo.spQueueMtnHuntGroup"),
                                        {db::ReturnValue,
                                         {"@id", FieldType::Integer},
                                         {"@triggerNo", FieldType::WideString, db::ParamDirection::Input, 20}});
    // Starts with no customer chosen, so the view has a defined parameter before SetCustID is
    // called.
    SetCustID(-1);
}

TdmDataDef TdmCustUsageTracking::GetDataDef() const
{
    return {OrvoClassOf<TOrvoCustUsageTracking>(), QStringLiteral("CustomerTracking_Usage")};
}

// They come from the get query's join.
QStringList TdmCustUsageTracking::GetFieldsExcludedFromUpdate() const
{
    return {QStringLiteral("LastModifiedByFirstName"), QStringLiteral("LastModifiedByLastName")};
}

// Reads the customer back from the view's parameter, which is the one place it is kept; a null
// parameter is reported as -1.
int TdmCustUsageTracking::GetCustID() const
{
    const db::Param& p = qryViewCustTracking_Usage->ParamByName(CustUsageTrackingParam::CustID);
    return p.IsNull() ? -1 : p.AsInteger();
}

void TdmCustUsageTracking::SetCustID(int Value)
{
    dbproc::SetDBIntParamValue(qryViewCustTracking_Usage->ParamByName(CustUsageTrackingParam::CustID), Value);
}

void TdmCustUsageTracking::LoadTriggerNumbersForCustTrackingUsage(int AID, TProvionHuntingGroupQueue& Queue)
{
    // Emptied before the query runs, so a failing load leaves an empty queue and not the numbers
    // of an earlier record.
    Queue.Clear();
    db::Query& q = *qryGetTriggerNumbersForCustTrackingUsage;
    q.Close();
    q.ParamByName(CustUsageTrackingParam::ID).SetAsInteger(AID);
    // Declared before Open so that it also covers an exception thrown while opening or reading.
    TDataSetCloser closer{q};
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        TProvionHuntingGroupQueueItem& item = Queue.CreateAndAddItem();
        const db::Field& id = q.FieldByName(QStringLiteral("id"));
        item.id = id.IsNull() ? -1 : id.AsInteger();
        item.TriggerNo = q.FieldByName(QStringLiteral("TriggerNo")).AsString();
        item.NormalisedTriggerNo = q.FieldByName(QStringLiteral("NormalisedTriggerNo")).AsString();
        const db::Field& checked = q.FieldByName(QStringLiteral("Checked"));
        // Three states come out of a nullable bit: null gives -1, true gives 1 and false gives 0.
        // The edit form shows no box for -1, a locked tick for 1 and a free box for 0.
        item.Checked = checked.IsNull() ? -1 : checked.AsBoolean() ? 1 : 0;
        // Starts false for every number; the edit form sets it on saving for boxes the user
        // ticked.
        item.CheckedByUser = false;
    }
}

// Queues a single number per call, so several numbers need one call each.
void TdmCustUsageTracking::QueueMtnHuntGroup(int AID, const QString& NormalisedTriggerNo)
{
    spQueueMtnHuntGroup->ParamByName(CustUsageTrackingParam::ID).SetAsInteger(AID);
    spQueueMtnHuntGroup->ParamByName(CustUsageTrackingParam::TriggerNo).SetAsString(NormalisedTriggerNo);
    spQueueMtnHuntGroup->ExecProc();
}

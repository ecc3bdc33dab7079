/*
 * Reads the per-service call statistics into a list of items and can have the server recalculate
 * them. Reading and recalculating are separate calls: to see new figures, run RefreshStatistics
 * first and then GetStatistics.
 */
#include "un_OrvoStatistics.h"
#include "core/data/un_dbProcedures.h"
#include "core/data/un_OrvoBaseEnumerators.h"
#include "core/types/un_Types.h"
#include "platform/data/DataSet.h"

TdmStatistics::TdmStatistics()
{
    qryViewStat = AddQuery(QStringLiteral("qryViewStat"), QStringLiteral("exec dbo.spViewStats"), std::initializer_list<db::QueryParam>{});
    // @Date is left unset: the server counts every call.
    spRefreshStats = AddStoredProc(QStringLiteral("spRefreshStats"), QStringLiteral("dbo.spRefreshStats"),
                                   {db::ReturnValue, {QStringLiteral("Date"), db::FieldType::DateTime, db::ParamDirection::Input}});
}

db::DataSet* TdmStatistics::GetViewDataset() { return qryViewStat; }

TOrvoStatistics::TOrvoStatistics() : TOrvoViewInterface(std::make_unique<TdmStatistics>()) {}

// The result owns a list only when none was passed in. With a caller's list the items go there and
// the returned pointer is null, so the caller must go on using its own.
std::unique_ptr<TOrvoStatisticList> TOrvoStatistics::GetStatistics(TOrvoStatisticList* List)
{
    std::unique_ptr<TOrvoStatisticList> made;
    if (!List) {
        made = std::make_unique<TOrvoStatisticList>();
        List = made.get();
    }
    db::DataSet& ds = *M().qryViewStat;
    dbproc::RefreshIt(ds, false);
    for (db::DataSet& row : TDataSetEnumerator(ds)) {
        auto* item = static_cast<TOrvoStatistic*>(List->Add());
        // The rows are read without an ID, so all items share -1 and cannot be told apart by it.
        item->SetID(-1);
        item->SetDescription(row.FieldByName(QStringLiteral("Description")).AsString());
        item->SetCustomerCount(row.FieldByName(QStringLiteral("CustCount")).AsInteger());
        item->SetLineCount(row.FieldByName(QStringLiteral("LineCount")).AsInteger());
        // The date is written into the item's own value through the reference the getter gives.
        dbproc::SetNullDateTimeFromDbField(item->GetMinCDT(), row.FieldByName(QStringLiteral("MinCDT")));
        dbproc::SetNullDateTimeFromDbField(item->GetMaxCDT(), row.FieldByName(QStringLiteral("MaxCDT")));
        item->SetSelected(false);
    }
    return made;
}

void TOrvoStatistics::RefreshStatistics() { M().spRefreshStats->ExecProc(); }

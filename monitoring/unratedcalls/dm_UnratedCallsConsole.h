#pragma once
// Data module of the unratable and unrated calls console: the console's query
// (through the session's pooled definition) and the write-off of a list of
// calls (on the module's connection for transactions).
//
//   TdmUnratedCallsConsole dm;
//   for (db::DataSet& row : *dm.getUnratedCallsForConsoleIterator(1, "3,5", false, -1, cutoff)) ...
#include "core/data/dm_Basic.h"
#include "core/data/un_OrvoBaseEnumerators.h"
#include "platform/rtl/DateTime.h"

#include <memory>

class TdmUnratedCallsConsole : public TdmBasic {
public:
    TdmUnratedCallsConsole();

    db::Query* qryUnratedCalls = nullptr;
    db::StoredProc* spMoveCallsTo_calls_writtenOff_or_invalid_Table = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmUnratedCallsConsole"); }

    // Unratable 1 (unratable calls), 0 (unrated) or -1 (both); InServiceID
    // -1 for all. The rows of the opened query.
    std::unique_ptr<TDataSetEnumerator> getUnratedCallsForConsoleIterator(int Unratable, const QString& CompanyList, bool CallCostZero,
                                                                          int InServiceID, rtl::TDateTime UnratedCutoffDate);
    // CallsIDs comma-separated; in one transaction.
    void MoveCallsToCallsWrittenOffOrInvalidTable(const QString& CallsIDs, const QString& Reason, const QString& WrittenOffFrom);
};

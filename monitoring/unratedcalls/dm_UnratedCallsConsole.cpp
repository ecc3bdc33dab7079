/*
 * Reads the calls for the console and moves chosen calls out by a stored procedure. The
 * constructor registers both; the read sets the filters, opens the query and hands back an
 * enumerator over it, while the write-off runs inside a transaction. The query is left open for
 * the caller to walk, so one result has to be finished before the next is asked for.
 */
#include "dm_UnratedCallsConsole.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

namespace UnratedCallsParam {
// The first five names match the colon placeholders of the query. The last three carry an @
// because they are the stored procedure's own parameter names.
const QString Unratable = QStringLiteral("unratable");
const QString UnratedCutoffDate = QStringLiteral("UnratedCutoffDate");
const QString CompanyList = QStringLiteral("CompanyList");
const QString InServiceID = QStringLiteral("InServiceID");
const QString CallCostZero = QStringLiteral("CallCostZero");
const QString CallsIDs = QStringLiteral("@callsIDs");
const QString WriteOffReason = QStringLiteral("@WriteOffReason");
const QString WriteOffFrom = QStringLiteral("@WriteOffFrom");
} // namespace UnratedCallsParam

TdmUnratedCallsConsole::TdmUnratedCallsConsole()
{
    using namespace UnratedCallsParam;
    qryUnratedCalls = AddQuery(QStringLiteral("qryUnratedCalls"),
                               QStringLiteral("exec dbo.spViewUnratedCallsForConsole @unratable = :unratable, "
                                              "@UnratedCutoffDate = :UnratedCutoffDate, @CompanyList = :CompanyList, "
                                              "@InServiceID = :InServiceID, @CallCostZero = :CallCostZero"),
                               {{Unratable, FieldType::Boolean},
                                {UnratedCutoffDate, FieldType::DateTime},
                                {CompanyList, FieldType::Memo},
                                {InServiceID, FieldType::Integer},
                                {CallCostZero, FieldType::Boolean}},
                               QStringLiteral("DRMQ"));
    // The list of calls can grow long and is declared as Memo, whereas the reason and the origin
    // are declared with a size of 100.
    spMoveCallsTo_calls_writtenOff_or_invalid_Table =
        AddStoredProc(QStringLiteral("spMoveCallsTo_calls_writtenOff_or_invalid_Table"),
                      QStringLiteral("dbo.spMoveCallsTo_calls_writtenOff_or_invalid_Table"),
                      {db::ReturnValue,
                       {CallsIDs, FieldType::Memo},
                       {WriteOffReason, FieldType::WideString, ParamDirection::Input, 100},
                       {WriteOffFrom, FieldType::WideString, ParamDirection::Input, 100}});
}

std::unique_ptr<TDataSetEnumerator> TdmUnratedCallsConsole::getUnratedCallsForConsoleIterator(int AUnratable, const QString& ACompanyList,
                                                                                              bool ACallCostZero, int AInServiceID,
                                                                                              rtl::TDateTime ACutoff)
{
    using namespace UnratedCallsParam;
    db::Query& q = *qryUnratedCalls;
    // Closes the result of the previous call, so an enumerator still held from that call must not
    // be used any more.
    q.Close();
    // Three cases: -1 clears the parameter to null so that both kinds are asked for, 1 sends true,
    // and any other value sends false.
    if (AUnratable == -1)
        q.ParamByName(Unratable).Clear();
    else
        q.ParamByName(Unratable).SetAsBoolean(AUnratable == 1);
    q.ParamByName(UnratedCutoffDate).SetAsDateTime(ACutoff);
    q.ParamByName(CompanyList).SetAsString(ACompanyList);
    dbproc::SetDBIntParamValue(q.ParamByName(InServiceID), AInServiceID);
    q.ParamByName(CallCostZero).SetAsBoolean(ACallCostZero);
    q.Open();
    // The enumerator works on the module's own query, so the module has to live as long as the
    // rows are being read.
    return std::make_unique<TDataSetEnumerator>(q);
}

void TdmUnratedCallsConsole::MoveCallsToCallsWrittenOffOrInvalidTable(const QString& CallsIDs, const QString& Reason,
                                                                      const QString& WrittenOffFrom)
{
    db::StoredProc& sp = *spMoveCallsTo_calls_writtenOff_or_invalid_Table;
    // The parameters are set and the procedure run within one transaction; an exception from
    // either leaves the block before it is complete.
    dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
        // The constant needs its namespace here, because the method's argument has the same name
        // and would hide it.
        sp.ParamByName(UnratedCallsParam::CallsIDs).SetAsString(CallsIDs);
        sp.ParamByName(UnratedCallsParam::WriteOffReason).SetAsString(Reason);
        sp.ParamByName(UnratedCallsParam::WriteOffFrom).SetAsString(WrittenOffFrom);
        sp.ExecProc();
    });
}

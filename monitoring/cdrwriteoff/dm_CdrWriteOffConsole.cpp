/*
 * Lists written-off calls through one parameterised query and changes single calls through three
 * stored procedures, each addressed by call ID. The constructor registers these objects once; the
 * other methods fill in their parameters and run them. Because the objects are reused, a listing
 * has to set all of its parameters afresh, and a new listing closes and reopens the query that the
 * previous enumerator was built on.
 */
#include "dm_CdrWriteOffConsole.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

using db::FieldType;

namespace CdrWriteOffParam {
const QString InServiceID = QStringLiteral("InServiceID");
const QString LineNoFilter = QStringLiteral("LineNoFilter");
const QString Archived = QStringLiteral("Archived");
const QString IncludeWithoutWriteOffDate = QStringLiteral("IncludeWithoutWriteOffDate");
const QString CallDateFrom = QStringLiteral("CallDateFrom");
const QString CallDateTo = QStringLiteral("CallDateTo");
const QString CallsID = QStringLiteral("@callsID");
const QString Recovered = QStringLiteral("@recovered");

// A missing date clears the parameter instead of leaving it alone. The query object is reused, so
// a bound from the previous listing would otherwise still apply.
void SetDate(db::Param& Param, std::optional<rtl::TDateTime> Value)
{
    if (Value)
        Param.SetAsDateTime(*Value);
    else
        Param.Clear();
}
} // namespace CdrWriteOffParam

TdmCdrWriteOffConsole::TdmCdrWriteOffConsole()
{
    using namespace CdrWriteOffParam;
    qryWrittenOff = AddQuery(QStringLiteral("qryWrittenOff"),
                             QStringLiteral("exec dbo.spViewCDRforWriteOffConsole @InServiceID = :InServiceID, @LineNoFilter = :LineNoFilter, "
                                            "@Archived = :Archived, @IncludeWithoutWriteOffDate = :IncludeWithoutWriteOffDate, "
                                            "@CallDateFrom = :CallDateFrom, @CallDateTo = :CallDateTo"),
                             {{InServiceID, FieldType::Integer},
                              {LineNoFilter, FieldType::WideString},
                              {Archived, FieldType::Boolean},
                              {IncludeWithoutWriteOffDate, FieldType::Boolean},
                              {CallDateFrom, FieldType::DateTime},
                              {CallDateTo, FieldType::DateTime}},
                             QStringLiteral("DRMQ"));
    // One name serves twice: as the name of the object and, prefixed with "dbo.", as the procedure
    // it runs.
    const auto byCall = [this](const char* Name) {
        return AddStoredProc(QLatin1String(Name), QStringLiteral("dbo.") + QLatin1String(Name),
                             {db::ReturnValue, {CallsID, FieldType::Integer}});
    };
    spWrittenOffCDRsetArchived = byCall("spWrittenOffCDRsetArchived");
    spMoveWrittenOffCDRbackToPendingCalls = byCall("spMoveWrittenOffCDRbackToPendingCalls");
    // Registered without byCall because it takes a second input, @recovered.
    spSetWritenOffCallStatusRecovered =
        AddStoredProc(QStringLiteral("spSetWritenOffCallStatusRecovered"), QStringLiteral("dbo.spSetWritenOffCallStatusRecovered"),
                      {db::ReturnValue, {CallsID, FieldType::Integer}, {Recovered, FieldType::Boolean}});
}

std::unique_ptr<TDataSetEnumerator> TdmCdrWriteOffConsole::getCdrWrittenOffForConsoleIterator(
    int AInServiceID, const QString& ALineNoFilter, std::optional<rtl::TDateTime> ACallDateTo, std::optional<rtl::TDateTime> ACallDateFrom,
    bool AIncludeWithoutWriteOffDate, TOrvoYesNoBoth AArchived)
{
    using namespace CdrWriteOffParam;
    db::Query& q = *qryWrittenOff;
    // The query may still be open from an earlier listing, so it is closed before its parameters
    // change.
    q.Close();
    dbproc::SetDBIntParamValue(q.ParamByName(InServiceID), AInServiceID);
    q.ParamByName(LineNoFilter).SetAsString(ALineNoFilter);
    // Three choices map onto a nullable flag: Both sends null, Yes sends true and No sends false.
    if (AArchived == TOrvoYesNoBoth::ynbBoth)
        q.ParamByName(Archived).Clear();
    else
        q.ParamByName(Archived).SetAsBoolean(AArchived == TOrvoYesNoBoth::ynbYes);
    q.ParamByName(IncludeWithoutWriteOffDate).SetAsBoolean(AIncludeWithoutWriteOffDate);
    SetDate(q.ParamByName(CallDateFrom), ACallDateFrom);
    SetDate(q.ParamByName(CallDateTo), ACallDateTo);
    q.Open();
    // Built over the shared member query, so finish reading one listing before asking for the
    // next.
    return std::make_unique<TDataSetEnumerator>(q);
}

void TdmCdrWriteOffConsole::WrittenOffCDRsetArchived(int ACallsID)
{
    spWrittenOffCDRsetArchived->ParamByName(CdrWriteOffParam::CallsID).SetAsInteger(ACallsID);
    spWrittenOffCDRsetArchived->ExecProc();
}

void TdmCdrWriteOffConsole::MoveWrittenOffCDRbackToPendingCalls(int ACallsID)
{
    spMoveWrittenOffCDRbackToPendingCalls->ParamByName(CdrWriteOffParam::CallsID).SetAsInteger(ACallsID);
    spMoveWrittenOffCDRbackToPendingCalls->ExecProc();
}

// Passes the flag through, so false can be sent as well as true. The argument hides the constant
// of the same name, which is why the constants are written with their namespace here.
void TdmCdrWriteOffConsole::SetStatusRecovered(int ACallsID, bool Recovered)
{
    spSetWritenOffCallStatusRecovered->ParamByName(CdrWriteOffParam::CallsID).SetAsInteger(ACallsID);
    spSetWritenOffCallStatusRecovered->ParamByName(CdrWriteOffParam::Recovered).SetAsBoolean(Recovered);
    spSetWritenOffCallStatusRecovered->ExecProc();
}

/*
 * Runs the server procedures behind the orphaned calls console and its detail window. One module
 * hands the console's rows to a callback and carries out allocations and write-offs; the other
 * reads the calls of a single line into a vector. The constructors declare the queries and
 * procedures with typed parameters once, and the methods then only fill in values and run them.
 * Reads close their query when the method ends, also on an exception, and the changing methods
 * return nothing, so a failure reaches the caller only as an exception.
 */
#include "dm_OrphanedCallsConsole.h"
#include "core/data/un_DataSetCloser.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"
#include "core/data/un_ParamNames.h"

using db::FieldType;
using db::ParamDirection;

namespace OrphanedCallsParam {
// These names carry no @ while the stored procedures below declare theirs with one, and the case
// differs in places (InServiceID here, @InServiceId there). The methods rely on ParamByName
// matching both forms.
const QString CompanyList = QStringLiteral("CompanyList");
const QString InServiceID = QStringLiteral("InServiceID");
const QString LineNoLike = QStringLiteral("LineNoLike");
const QString FromRawCdr = QStringLiteral("FromRawCdr");
const QString LineNo = QStringLiteral("LineNo");
const QString FromDT = QStringLiteral("FromDT");
const QString ToDT = QStringLiteral("ToDT");
const QString AllocationType = QStringLiteral("allocationType");
const QString IMSI = QStringLiteral("IMSI");
const QString CallFrom = QStringLiteral("CallFrom");
const QString WriteOffReason = QStringLiteral("WriteOffReason");
const QString WriteOffFrom = QStringLiteral("WriteOffFrom");
const QString Error = QStringLiteral("error");
const QString CallsID = QStringLiteral("callsID");
} // namespace OrphanedCallsParam

TdmOrphanedCallsConsole::TdmOrphanedCallsConsole()
{
    using namespace OrphanedCallsParam;
    const QString drmq = QStringLiteral("DRMQ");
    // The placeholders after the colons must agree with the names in the parameter list, since
    // getOrphanedCallsForConsoleIterator fills them by name.
    qryOrphanedCalls = AddQuery(QStringLiteral("qryOrphanedCalls"),
                                QStringLiteral("exec dbo.spViewOrphanedCallsForConsole @CompanyList = :CompanyList, "
                                               "@InServiceID = :InServiceID, @LineNoLike = :LineNoLike, @FromRawCdr = :FromRawCdr"),
                                {{CompanyList, FieldType::Memo},
                                 {InServiceID, FieldType::Integer},
                                 {LineNoLike, FieldType::Memo},
                                 {FromRawCdr, FieldType::Boolean}},
                                drmq);
    spAllocateOrphanedCdr = AddStoredProc(QStringLiteral("spAllocateOrphanedCdr"), QStringLiteral("dbo.spAllocateOrphanedCdr"),
                                          {db::ReturnValue,
                                           {"@serviceId", FieldType::Integer},
                                           {"@lineNo", FieldType::WideString, ParamDirection::Input, 20},
                                           {"@allocationType", FieldType::Integer}});
    // @error is the one parameter that travels both ways: AllocOrphanedCdrToWriteOffAccount
    // empties it before the call and reads the server's message from it afterwards.
    spAllocOrphanedCdrToWriteOffAccount =
        AddStoredProc(QStringLiteral("spAllocOrphanedCdrToWriteOffAccount"), QStringLiteral("dbo.spAllocOrphanedCdrToWriteOffAccount"),
                      {db::ReturnValue,
                       {"@InServiceId", FieldType::Integer},
                       {"@LineNo", FieldType::WideString, ParamDirection::Input, 100},
                       {"@IMSI", FieldType::WideString, ParamDirection::Input, 15},
                       {"@CallFrom", FieldType::WideString, ParamDirection::Input, 50},
                       {"@FromDT", FieldType::DateTime},
                       {"@ToDT", FieldType::DateTime},
                       {"@WriteOffReason", FieldType::WideString, ParamDirection::Input, 100},
                       {"@WriteOffFrom", FieldType::WideString, ParamDirection::Input, 100},
                       {"@error", FieldType::WideString, ParamDirection::InputOutput, 8000}});
    spMoveOrphanedCallTo_calls_writtenOff_or_invalid_Table =
        AddStoredProc(QStringLiteral("spMoveOrphanedCallTo_calls_writtenOff_or_invalid_Table"),
                      QStringLiteral("dbo.spMoveOrphanedCallTo_calls_writtenOff_or_invalid_Table"),
                      {db::ReturnValue,
                       {"@callsID", FieldType::Integer},
                       {"@WriteOffReason", FieldType::WideString, ParamDirection::Input, 100},
                       {"@WriteOffFrom", FieldType::WideString, ParamDirection::Input, 100}});
}

// Row receives the open query itself, standing on the current record. It must copy what it needs
// before it returns and must not move or close the query, because the loop steps on from there.
// With an empty result Row is not called.
void TdmOrphanedCallsConsole::getOrphanedCallsForConsoleIterator(const QString& ACompanyList, int AInServiceID,
                                                                 const std::function<void(db::DataSet&)>& Row,
                                                                 std::optional<bool> AFromRawCdr, const QString& ALineNoLike)
{
    using namespace OrphanedCallsParam;
    db::Query& q = *qryOrphanedCalls;
    // The query object is kept between calls, so it is closed before its parameters change and
    // Open runs the procedure with the new values.
    q.Close();
    q.ParamByName(CompanyList).SetAsString(ACompanyList);
    dbproc::SetDBIntParamValue(q.ParamByName(InServiceID), AInServiceID);
    q.ParamByName(LineNoLike).SetAsString(ALineNoLike);
    // Three states go to the server: true, false, or a cleared parameter when the caller wants
    // both kinds.
    if (AFromRawCdr)
        q.ParamByName(FromRawCdr).SetAsBoolean(*AFromRawCdr);
    else
        q.ParamByName(FromRawCdr).Clear();
    // Declared before Open, so that an exception from Open or from Row also passes through the
    // closer.
    TDataSetCloser closer{q};
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        Row(q);
}

void TdmOrphanedCallsConsole::AllocateOrphanedCdr(int ServiceID, const QString& LineNo, TCurrentBeforeAfter AllocationType)
{
    db::StoredProc& sp = *spAllocateOrphanedCdr;
    sp.ParamByName(ParamName::ServiceID).SetAsInteger(ServiceID);
    sp.ParamByName(OrphanedCallsParam::LineNo).SetAsString(LineNo);
    // The number sent hangs on the order of the enumerators: ordinal 0 goes out as 1, ordinal 1 as
    // 2. Reordering the enum would change what the server is asked to do.
    sp.ParamByName(OrphanedCallsParam::AllocationType).SetAsInteger(int(AllocationType) + 1);
    sp.ExecProc();
}

// The server can report a failure by raising an error, by a text in @error, or by both; each way
// ends in an exception here.
void TdmOrphanedCallsConsole::AllocOrphanedCdrToWriteOffAccount(int InServiceID, const QString& LineNo, const QString& IMSI,
                                                                const QString& CallFrom, rtl::TDateTime FromDT, rtl::TDateTime ToDT,
                                                                const QString& Reason, const QString& WriteOffFrom)
{
    db::StoredProc& sp = *spAllocOrphanedCdrToWriteOffAccount;
    sp.ParamByName(OrphanedCallsParam::InServiceID).SetAsInteger(InServiceID);
    sp.ParamByName(OrphanedCallsParam::LineNo).SetAsString(LineNo);
    sp.ParamByName(OrphanedCallsParam::IMSI).SetAsString(IMSI);
    sp.ParamByName(OrphanedCallsParam::CallFrom).SetAsString(CallFrom);
    sp.ParamByName(OrphanedCallsParam::FromDT).SetAsDateTime(FromDT);
    sp.ParamByName(OrphanedCallsParam::ToDT).SetAsDateTime(ToDT);
    sp.ParamByName(OrphanedCallsParam::WriteOffReason).SetAsString(Reason);
    sp.ParamByName(OrphanedCallsParam::WriteOffFrom).SetAsString(WriteOffFrom);
    // The procedure object is reused, for instance once per line by the console's write-off.
    // Without this a message from an earlier call would be sent along as the input value of the
    // next.
    sp.ParamByName(OrphanedCallsParam::Error).Clear();
    try {
        sp.ExecProc();
    } catch (const std::exception&) {
        // A text in @error takes the place of the exception that was caught; with no text the
        // original goes on unchanged, keeping its type.
        const QString error = sp.ParamByName(OrphanedCallsParam::Error).AsString();
        if (!error.isEmpty())
            throw EOrvoException(error);
        throw;
    }
    // A call that returned normally may still have left a text in @error, so it is checked on this
    // path as well.
    fn::RaiseExceptionIfMessage<EOrvoException>(sp.ParamByName(OrphanedCallsParam::Error).AsString());
}

void TdmOrphanedCallsConsole::MoveSingleOrphanedCallTo_calls_writtenOff_or_invalid_Table(int CallsID, const QString& Reason,
                                                                                        const QString& WrittenOffFrom)
{
    db::StoredProc& sp = *spMoveOrphanedCallTo_calls_writtenOff_or_invalid_Table;
    // Unlike the two allocation methods, this one runs its call through DoInTransaction, on the
    // module's own connection. The lambda captures the arguments by reference, so it must not
    // outlive this method.
    dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
        sp.ParamByName(OrphanedCallsParam::CallsID).SetAsInteger(CallsID);
        sp.ParamByName(OrphanedCallsParam::WriteOffReason).SetAsString(Reason);
        sp.ParamByName(OrphanedCallsParam::WriteOffFrom).SetAsString(WrittenOffFrom);
        sp.ExecProc();
    });
}

TdmOrphanedCallsDetails::TdmOrphanedCallsDetails()
{
    using namespace OrphanedCallsParam;
    qryCalls = AddQuery(QStringLiteral("qryCalls"),
                        QStringLiteral("exec dbo.spViewCallsForOrpanedCallConsoleLine @InServiceID = :InServiceID, @LineNo = :LineNo, "
                                       "@FromDT = :FromDT, @ToDT = :ToDT"),
                        {{InServiceID, FieldType::Integer},
                         {LineNo, FieldType::WideString},
                         {FromDT, FieldType::DateTime},
                         {ToDT, FieldType::DateTime}},
                        QStringLiteral("DRMQ"));
}

// As the list is emptied before the query runs, a failing Open leaves the caller with no calls
// instead of those of an earlier line. A failure halfway leaves the calls read so far.
void TdmOrphanedCallsDetails::Load(int AInServiceID, const QString& ALineNo, std::vector<TCall>& List, rtl::TDateTime AFromDT,
                                   rtl::TDateTime AToDT)
{
    using namespace OrphanedCallsParam;
    List.clear();
    db::Query& q = *qryCalls;
    q.Close();
    q.ParamByName(InServiceID).SetAsInteger(AInServiceID);
    q.ParamByName(LineNo).SetAsString(ALineNo);
    q.ParamByName(FromDT).SetAsDateTime(AFromDT);
    q.ParamByName(ToDT).SetAsDateTime(AToDT);
    TDataSetCloser closer{q};
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        // A fresh record for each row, so no value carries over from the last one. Usage is kept
        // as a number for the window to format, while Charge is taken as text and shown as it
        // comes.
        TCall call;
        call.CallsID = q.FieldByName(QStringLiteral("CallsID")).AsInteger();
        call.CallDateTime = q.FieldByName(QStringLiteral("CallDateTime")).AsDateTime();
        call.CallTo = q.FieldByName(QStringLiteral("CallTo")).AsString();
        call.Place = q.FieldByName(QStringLiteral("Place")).AsString();
        call.GroupCallType = q.FieldByName(QStringLiteral("GroupCallType")).AsString();
        call.Usage = q.FieldByName(QStringLiteral("Usage")).AsFloat();
        call.Units = q.FieldByName(QStringLiteral("Units")).AsString();
        call.Charge = q.FieldByName(QStringLiteral("Charge")).AsString();
        List.push_back(std::move(call));
    }
}

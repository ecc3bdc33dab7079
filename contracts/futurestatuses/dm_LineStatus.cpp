/*
 * Reads the status list, resolves the text of an import row to IDs and stores the resolved IDs,
 * through one query and two stored procedures. The constructor creates these commands once and
 * each call reuses them, so parameters must be set or cleared anew before every run. A caller
 * checks a row first and then passes its line and status IDs to the import. In both steps a status
 * of -1 stands for none.
 */
#include "dm_LineStatus.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_OrvoLists.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

namespace LineStatusParam {
// The names are shared by the declarations in the constructor and the calls below, so the two
// cannot drift apart.
const QString AtLineNo = QStringLiteral("@LineNo");
const QString AtInService = QStringLiteral("@InService");
const QString AtFutureStatus = QStringLiteral("@FutureStatus");
const QString AtLineID = QStringLiteral("@LineID");
const QString AtInServiceID = QStringLiteral("@InServiceID");
const QString AtLineFutureStatusID = QStringLiteral("@LineFutureStatusID");
const QString AtStatusID = QStringLiteral("@StatusID");
} // namespace LineStatusParam

TdmLineStatus::TdmLineStatus()
{
    using namespace LineStatusParam;
    qryViewLineStatus = AddQuery(QStringLiteral("qryViewLineStatus"), QStringLiteral("select * from dbo.LineStatus order by id"));
    qryViewLineStatus->SetCachedUpdates(true);
    // The three IDs are in/out parameters: the procedure answers through them, and whatever they
    // hold beforehand is sent along. The line number is declared with 20 characters, the two names
    // with 50.
    spCheckLineFutureStatusImport =
        AddStoredProc(QStringLiteral("spCheckLineFutureStatusImport"), QStringLiteral("dbo.spCheckLineFutureStatusImport"),
                      {db::ReturnValue,
                       {AtLineNo, FieldType::WideString, ParamDirection::Input, 20},
                       {AtInService, FieldType::WideString, ParamDirection::Input, 50},
                       {AtFutureStatus, FieldType::WideString, ParamDirection::Input, 50},
                       {AtLineID, FieldType::Integer, ParamDirection::InputOutput},
                       {AtInServiceID, FieldType::Integer, ParamDirection::InputOutput},
                       {AtLineFutureStatusID, FieldType::Integer, ParamDirection::InputOutput}});
    spSaveLineStatus = AddStoredProc(QStringLiteral("spSaveLineStatus"), QStringLiteral("dbo.spSaveLineStatus"),
                                     {db::ReturnValue, {AtLineID, FieldType::Integer}, {AtStatusID, FieldType::Integer}});
}

void TdmLineStatus::Load(IOwnedItemList& List)
{
    List.Clear();
    // The list makes its own items, so each one is asked for the interface that takes an ID and a
    // text; an item without it raises an error instead of staying blank in the list.
    const auto add = [&List](int ID, const QString& Text) {
        const auto item = std::dynamic_pointer_cast<IIdentityDescription>(List.Add());
        if (!item)
            RaiseIntfCastError();
        item->setId(ID);
        item->setDescription(Text);
    };
    // Shares its -1 with the import's value for no status, so picking it clears a line's status.
    add(-1, QStringLiteral("<Blank>"));
    db::Query& q = *qryViewLineStatus;
    dbproc::RefreshIt(q, false);
    for (q.First(); !q.Eof(); q.Next())
        add(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("id"))), q.FieldByName(QStringLiteral("Description")).AsString());
    // Closed after copying, as the list holds its own IDs and texts and needs no open query.
    q.Close();
}

TCheckLineFutureStatusImportRec TdmLineStatus::CheckLineFutureStatusImport(const QString& LineNo, const QString& Service,
                                                                           const QString& FutureStatus)
{
    using namespace LineStatusParam;
    db::StoredProc& sp = *spCheckLineFutureStatusImport;
    sp.ParamByName(AtLineNo).SetAsString(LineNo);
    sp.ParamByName(AtInService).SetAsString(Service);
    sp.ParamByName(AtFutureStatus).SetAsString(FutureStatus);
    // Clears the IDs left by the previous row, which would otherwise go to the server as input
    // with this one.
    for (const QString& name : {AtLineID, AtInServiceID, AtLineFutureStatusID})
        sp.ParamByName(name).Clear();
    sp.ExecProc();
    TCheckLineFutureStatusImportRec result;
    // A null output becomes -1, while other values pass unchanged, so the status's -2 for an
    // unknown name reaches the caller.
    result.LineID = dbproc::GetDBIntParamValue(sp.ParamByName(AtLineID));
    result.ServiceID = dbproc::GetDBIntParamValue(sp.ParamByName(AtInServiceID));
    result.LineFutureStatusID = dbproc::GetDBIntParamValue(sp.ParamByName(AtLineFutureStatusID));
    return result;
}

void TdmLineStatus::ImportLineFutureStatus(int LineID, int FutureStatusID)
{
    InTransaction([&] {
        spSaveLineStatus->ParamByName(LineStatusParam::AtLineID).SetAsInteger(LineID);
        // The status goes through the helper because it may be -1, for none; the line ID is sent
        // as it is, so the caller must have a real one.
        dbproc::SetDBIntParamValue(spSaveLineStatus->ParamByName(LineStatusParam::AtStatusID), FutureStatusID);
        spSaveLineStatus->ExecProc();
    });
}

void TdmLineStatus::ImportLineFutureStatuses(const QList<ILineFutureStatusRecPtr>& List)
{
    // The outer transaction spans the whole loop, so an error in one record ends the import before
    // the records after it. An empty list saves nothing.
    InTransaction([&] {
        for (const ILineFutureStatusRecPtr& rec : List)
            ImportLineFutureStatus(rec->getLineID(), rec->getLineFutureStatusID());
    });
}

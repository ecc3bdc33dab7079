/*
 * Holds the temporary-trigger record of one line and the commands that change it on the server.
 * Load fills the members from a single row; each command runs its stored procedure and then loads
 * the same line again, so the members show the server's state and not a local guess. A command
 * whose procedure throws does not reach the reload and leaves the members as they were.
 */
#include "un_TempTriggerInfo.h"
#include "core/data/dm_Orvo.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/data/DataSet.h"

// The member initialisers are the cleared values.
void TTempTriggerInfo::Clear() { *this = TTempTriggerInfo(); }

void TTempTriggerInfo::Load(int ALineID)
{
    // Clearing first keeps the previous line's values from surviving where no row fills them. It
    // resets LineID too, hence the assignment after it. The commands pass LineID itself, which
    // works because the parameter is a copy.
    Clear();
    LineID = ALineID;
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spGetMtnTempTriggerForLine @LineID = :LineID"), {ALineID}, [this](db::DataSet& Row) {
        const auto text = [&Row](const char* Name) { return Row.FieldByName(QString::fromLatin1(Name)).AsString(); };
        const auto date = [&Row](const char* Name) { return dbproc::GetDbFieldAsNullableDateTime(Row.FieldByName(QString::fromLatin1(Name))); };
        // A null flag counts as false, so the command it governs stays disabled.
        const auto flag = [&Row](const char* Name) {
            const db::Field& f = Row.FieldByName(QString::fromLatin1(Name));
            return !f.IsNull() && f.AsBoolean();
        };
        const db::Field& id = Row.FieldByName(QStringLiteral("Id"));
        // A record without an Id is marked by -1.
        Id = id.IsNull() ? -1 : id.AsInteger();
        Office = text("Office");
        TempTriggerNo = text("tempTriggerNo");
        TriggerNo = text("TriggerNo");
        Filename = text("filename");
        HuntGroupName = text("huntGroupName");
        ModifiedBy = text("ModifiedBy");
        Modified = date("modified");
        Processed = date("processed");
        Error = date("error");
        Broadsoft = date("broadsoft");
        Ported = date("ported");
        Applicable = flag("Applicable");
        Comments = text("Comments");
        ReadyForPort = date("readyForPort");
        SubmittedPortBy = text("SubmittedPortBy");
        ReadyForPortBy = text("ReadyForPortBy");
        SubmittedPort = date("SubmittedPort");
        // These two keep null apart from false: a null IsMnp means that the port type is unknown.
        PortSubmitable = dbproc::GetDbFieldAsNullBoolean(Row.FieldByName(QStringLiteral("PortSubmitable")));
        IsMnp = dbproc::GetDbFieldAsNullBoolean(Row.FieldByName(QStringLiteral("IsMnp")));
        TempTriggerReleasable = flag("TempTriggerReleasable");
        CanCancelHuntGroup = flag("CanCancelHuntGroup");
        HuntGroupDetails = text("HuntGroupDetails");
    });
}

void TTempTriggerInfo::CancelHuntGroup()
{
    // The procedure is keyed by the record's Id, the reload by the line.
    dbproc::ExecSQL(QStringLiteral("exec [dbo].[spCancelHuntGroup] @id = :id"), {Id});
    Load(LineID);
}

void TTempTriggerInfo::ReleaseTempTrigger()
{
    dbproc::ExecSQL(QStringLiteral("exec [dbo].[spClearMtnTempTriggerRecord] @id = :id"), {Id});
    Load(LineID);
}

void TTempTriggerInfo::SubmitPortExecute()
{
    // Stops before anything is sent, since the procedure needs to be told the port type.
    if (IsMnp.IsNull())
        throw EOrvoException(QStringLiteral("Requested UNKNOWN Port!!"));
    // Unlike the other commands this one passes the trigger number, not the Id, and adds the
    // current user as the contact.
    dbproc::ExecSQL(QStringLiteral("exec [dbo].[spQueueMtnPort] @triggerNo = :triggerNo, @PortType = :PortType, @contactID = :contactID"),
                    {TriggerNo, IsMnp.ToBoolean(), OrvoGlobals().DBOrvo().DataModule().CurrentUserID()});
    Load(LineID);
}

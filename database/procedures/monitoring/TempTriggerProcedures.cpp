// Procedures of the temporary-trigger records. Queueing a port marks the
// line's record ready for port (no longer submittable) by the requesting
// contact; clearing an error makes the record wait for processing again;
// cancelling the hunt group is allowed once.
#include "TempTriggerDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterTempTriggerProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetMtnTempTriggerForLine"), {Int("@LineID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select * from dbo.MtnTempTrigger where LineID = ?"), {c.Arg(QStringLiteral("@LineID"))});
    });
    RegisterProcedure(QStringLiteral("dbo.spCancelHuntGroup"), {Int("@id")}, [](ProcContext& c) {
        constexpr int CancelHuntGroupPermission = 467;
        RequireSessionViewPermission(c, CancelHuntGroupPermission, QStringLiteral("You do not have permission to cancel hunt groups."));
        c.Exec(QStringLiteral("update dbo.MtnTempTrigger set CanCancelHuntGroup = 0, modified = ? where Id = ?"),
               {QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@id"))});
    });
    RegisterProcedure(QStringLiteral("dbo.spClearMtnTempTriggerRecord"), {Int("@id")}, [](ProcContext& c) {
        c.Exec(QStringLiteral("update dbo.MtnTempTrigger set error = null, processed = null, TempTriggerReleasable = 0, "
                              "modified = ? where Id = ?"),
               {QVariant::fromValue(ServerNow()), c.Arg(QStringLiteral("@id"))});
    });
    // @contactID is kept for the client; the session's user is the one who asked.
    RegisterProcedure(QStringLiteral("dbo.spQueueMtnPort"), {Text("@triggerNo", 20), Bit("@PortType"), Int("@contactID").Opt()},
                      [](ProcContext& c) {
                          const QVariant contact = SessionUserOrNull(c);
                          const QVariant now = QVariant::fromValue(ServerNow());
                          c.Exec(QStringLiteral("insert into dbo.MtnPortRequest (triggerNo, PortType, contactID, requested) "
                                                "values (?, ?, ?, ?)"),
                                 {c.Arg(QStringLiteral("@triggerNo")), c.ArgBool(QStringLiteral("@PortType")) ? 1 : 0, contact, now});
                          c.Exec(QStringLiteral("update dbo.MtnTempTrigger set PortSubmitable = 1, readyForPort = ?, "
                                                "ReadyForPortBy = (select trim(coalesce(FirstName, '') || ' ' || coalesce(LastName, '')) "
                                                "from dbo.CustContact where ContactID = ?) where TriggerNo = ?"),
                                 {now, contact, c.Arg(QStringLiteral("@triggerNo"))});
                      });
}

// Procedures of the usage-tracking records. The trigger numbers of a record
// are those of the lines currently allocated under the customer's contracts
// of the record's service: a number without a normalised form cannot be
// queued (Checked null), a queued one reads as ticked (1), any other as free (0).
#include "UsageTrackingDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// Registers two procedures that read tracking records, one that lists a record's trigger numbers
// with their queue state, and one that queues a number. The last two meet in
// dbo.MtnHuntGroupQueue: a row inserted by the one makes the other report the number as ticked.
void RegisterUsageTrackingProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetCustTracking_Usage"), {Int("@ID")}, [](ProcContext& c) {
        // The left join keeps a record whose last modifier is not set or no longer found; both
        // names are then null.
        c.Select(QStringLiteral("select u.*, p.FirstName as LastModifiedByFirstName, p.LastName as LastModifiedByLastName "
                                "from dbo.CustomerTracking_Usage u left join dbo.CustContact p on p.contactID = u.LastModifiedByContactID "
                                "where u.ID = ?"),
                 {c.Arg(QStringLiteral("@ID"))}, {TextColumn("LastModifiedByFirstName"), TextColumn("LastModifiedByLastName")});
    });
    RegisterProcedure(QStringLiteral("dbo.spViewCustTracking_Usage"), {Int("@CustID").Opt()}, [](ProcContext& c) {
        // Joining text with a null gives null, so each name part is coalesced first, and trim
        // removes the space left over when one part is missing. A null @CustID equals nothing and
        // gives no rows.
        c.Select(QStringLiteral("select u.ID, u.CustID, u.ServiceID, s.Description as ServiceDesc, u.EstimatedTurnover, u.AvgTurnover, "
                                "u.SignedDate, u.InstalledDate, u.minBillingAmount, u.OwnerContactID, "
                                "trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) as Owner "
                                "from dbo.CustomerTracking_Usage u left join dbo.Service s on s.serviceID = u.ServiceID "
                                "left join dbo.CustContact p on p.contactID = u.OwnerContactID where u.CustID = ? "
                                "order by s.Description, u.ID"),
                 {c.Arg(QStringLiteral("@CustID"))}, {TextColumn("ServiceDesc"), TextColumn("Owner")});
    });
    RegisterProcedure(QStringLiteral("dbo.spGetTriggerNumbersForCustTrackingUsage"), {Int("@ID")}, [](ProcContext& c) {
        // Lines can share a trigger number, so t holds each pair of raw and normalised number
        // once. The queue is matched on the normalised form: for TriggerNo '0123' with
        // NormalisedTriggerNo '44123', a queue row '44123' gives Checked 1 and its id, while a row
        // '0123' leaves Checked 0 and id null.
        c.Select(QStringLiteral(
                     "with t as (select distinct l.TriggerNo, l.NormalisedTriggerNo from dbo.CustomerTracking_Usage u "
                     "join dbo.Contract ct on ct.CustID = u.CustID and ct.OutServiceID = u.ServiceID "
                     "join dbo.ContractLease cl on cl.ContractID = ct.ContractID and cl.DisconDate is null "
                     "join dbo.Line l on l.LineID = cl.LineID where u.ID = ?1 and coalesce(l.TriggerNo, '') <> '') "
                     "select (select max(q.id) from dbo.MtnHuntGroupQueue q where q.CustTrackingUsageID = ?1 "
                     "and q.TriggerNo = t.NormalisedTriggerNo) as id, t.TriggerNo, t.NormalisedTriggerNo, "
                     "case when coalesce(t.NormalisedTriggerNo, '') = '' then null when exists (select 1 from dbo.MtnHuntGroupQueue q "
                     "where q.CustTrackingUsageID = ?1 and q.TriggerNo = t.NormalisedTriggerNo) then 1 else 0 end as Checked "
                     "from t order by t.TriggerNo"),
                 {c.Arg(QStringLiteral("@ID"))}, {IntColumn("id"), BitColumn("Checked")});
    });
    // Queues a trigger number once per record: the usage-tracking form's Save does.
    RegisterProcedure(QStringLiteral("dbo.spQueueMtnHuntGroup"), {Int("@id"), Text("@TriggerNo", 20)}, [](ProcContext& c) {
        constexpr int UsageTrackingSavePermission = 82;
        RequireSessionViewPermission(c, UsageTrackingSavePermission,
                                     QStringLiteral("You do not have permission to save a customer's service usage tracking."));
        // Trimmed once here, so the empty test, the duplicate test and the insert all see the same
        // text: ' 44123 ' and '44123' count as one number. No normalising is done, so the caller
        // has to pass the normalised form for the list above to show it as queued.
        const QString trigger = c.ArgStr(QStringLiteral("@TriggerNo")).trimmed();
        if (trigger.isEmpty())
            c.RaiseError(QStringLiteral("A hunt group needs a trigger number."));
        if (!c.Scalar(QStringLiteral("select count(*) from dbo.CustomerTracking_Usage where ID = ?"), {c.Arg(QStringLiteral("@id"))}).toInt())
            c.RaiseError(QStringLiteral("Usage tracking record %1 does not exist.").arg(c.ArgInt(QStringLiteral("@id"))));
        // A number already queued for this record is no error: the call ends quietly and the first
        // row keeps its time and contact. The same number may still be queued for another record.
        if (c.Scalar(QStringLiteral("select count(*) from dbo.MtnHuntGroupQueue where CustTrackingUsageID = ? and TriggerNo = ?"),
                     {c.Arg(QStringLiteral("@id")), trigger})
                .toInt())
            return;
        // A contact ID of 0 is stored as null, not as a reference to contact 0.
        c.Exec(QStringLiteral("insert into dbo.MtnHuntGroupQueue (CustTrackingUsageID, TriggerNo, Queued, QueuedByContactID) "
                              "values (?, ?, ?, nullif(?, 0))"),
               {c.Arg(QStringLiteral("@id")), trigger, QVariant::fromValue(ServerNow()), c.GetSession().ContextContactId()});
    });
}

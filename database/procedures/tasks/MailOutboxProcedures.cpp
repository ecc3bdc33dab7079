// Procedures of the mail outbox: queue a message, list what waits, claim one
// row for sending (so that two senders never send it twice) and record the
// outcome.
#include "MailOutboxDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {
// A row moves from queued to sending when it is claimed, then to sent or failed by its outcome. No
// procedure here moves a row back to queued.
constexpr int StatusQueued = 0;
constexpr int StatusSending = 1;
constexpr int StatusSent = 2;
constexpr int StatusFailed = 3;
} // namespace

void RegisterMailOutboxProcedures()
{
    // The status goes into the statement as a constant. The other values are bound in column
    // order, the session's user first.
    RegisterProcedure(QStringLiteral("dbo.spQueueMail"),
                      {Text("@FromAddress", 255).Opt(), Memo("@Recipients").Opt(), Memo("@CCList").Opt(),
                       Memo("@BccList").Opt(), Text("@Subject", 1000).Opt(), Memo("@Body").Opt(),
                       Memo("@Attachments").Opt(), Int("@QueuedBy").Opt(), Int("@MailOutboxID").Output().Opt()},
                      [](ProcContext& c) {
                          // @QueuedBy is kept for the client; the session's user is the one who queued.
                          c.Exec(QStringLiteral("insert into dbo.MailOutbox (QueuedDT, QueuedBy, FromAddress, Recipients, "
                                                "CCList, BccList, Subject, Body, Attachments, StatusID) "
                                                "values (getdate(), ?, ?, ?, ?, ?, ?, ?, ?, %1)")
                                     .arg(StatusQueued),
                                 {SessionUserOrNull(c), c.Arg(QStringLiteral("@FromAddress")),
                                  c.Arg(QStringLiteral("@Recipients")), c.Arg(QStringLiteral("@CCList")),
                                  c.Arg(QStringLiteral("@BccList")), c.Arg(QStringLiteral("@Subject")),
                                  c.Arg(QStringLiteral("@Body")), c.Arg(QStringLiteral("@Attachments"))});
                          // Hands back the new row's ID, by which spClaimQueuedMail and
                          // spSetMailOutcome find the row.
                          c.SetOutput(QStringLiteral("@MailOutboxID"), c.LastIdentity());
                      });

    RegisterProcedure(QStringLiteral("dbo.spGetQueuedMail"), {}, [](ProcContext& c) {
        // Lists the lowest ID first. Listing reserves nothing: a sender must still claim a row
        // before sending it.
        c.Select(QStringLiteral("select MailOutboxID, FromAddress, Recipients, CCList, BccList, Subject, Body, Attachments "
                                "from dbo.MailOutbox where StatusID = %1 order by MailOutboxID")
                     .arg(StatusQueued),
                 {}, {IntColumn("MailOutboxID")});
    });

    // @Claimed is 1 only for the caller that moved the row from queued to sending.
    RegisterProcedure(QStringLiteral("dbo.spClaimQueuedMail"), {Int("@MailOutboxID"), Bit("@Claimed").Output().Opt()},
                      [](ProcContext& c) {
                          // The test for queued and the change to sending are one statement, so of
                          // two senders claiming row 7 the first changes 1 row and the second 0. A
                          // separate read before the update would let both see it queued.
                          const qint64 n = c.Exec(QStringLiteral("update dbo.MailOutbox set StatusID = %1 "
                                                                 "where MailOutboxID = ? and StatusID = %2")
                                                      .arg(StatusSending)
                                                      .arg(StatusQueued),
                                                  {c.Arg(QStringLiteral("@MailOutboxID"))});
                          // An ID without a row also changes 0 rows, and so gives 0 and no error.
                          c.SetOutput(QStringLiteral("@Claimed"), n == 1);
                      });

    // A row takes an outcome only while it is in sending, so a report for an unclaimed row, or a
    // second report for the same row, changes nothing.
    RegisterProcedure(QStringLiteral("dbo.spSetMailOutcome"),
                      {Int("@MailOutboxID"), Bit("@Sent"), Text("@ErrorText", 1000).Opt()}, [](ProcContext& c) {
                          const bool sent = c.ArgBool(QStringLiteral("@Sent"));
                          // getdate() has to be part of the statement text, since a bound value
                          // would be data and not a call. Success stamps SentDT and clears
                          // ErrorText; failure leaves SentDT null and keeps the first 1000
                          // characters of the error.
                          c.Exec(QStringLiteral("update dbo.MailOutbox set StatusID = ?, SentDT = %1, ErrorText = ? "
                                                "where MailOutboxID = ? and StatusID = %2")
                                     .arg(sent ? QStringLiteral("getdate()") : QStringLiteral("null"))
                                     .arg(StatusSending),
                                 {sent ? StatusSent : StatusFailed,
                                  sent ? QVariant() : QVariant(c.ArgStr(QStringLiteral("@ErrorText")).left(1000)),
                                  c.Arg(QStringLiteral("@MailOutboxID"))});
                      });
}

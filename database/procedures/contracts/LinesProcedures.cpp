// Lines on the server: the row with its stamps (who and when, from the
// session's contact and clock), the normalised trigger number (its digits and
// a leading plus), the number of an automatically numbered line (its ID), and
// the checks the client leaves to the server (duplicate trigger numbers, the
// names of an import row). Tariff periods are never deleted.
#include "LinesDatabase.h"
#include "ContractRights.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ShellDatabase.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The select list of spGetLine. The aliases l (dbo.Line) and fs (dbo.LineFutureStatus) have to be
// defined by the query it is put into, and the status description comes from that join, not from
// the line row.
const QString LineColumns = QStringLiteral(
    "l.LineID, l.ActiveDate, l.TriggerNo, l.Ported, l.DisconDate, l.ExpiryDate, l.LineNo, l.Note, l.PhoneSerialNo, "
    "l.ReceivedDate, l.ServiceID, l.SimCardNo, l.lastModifiedDate, l.lastModifiedByContactID, l.LineFutureStatusID, "
    "fs.description as LineFutureStatus, l.NetworkCreditLimit, l.grouping, l.CrdbPortId, l.softLocked, l.mnp, "
    "l.HuntGroupName, l.CallForwardedTo, l.ForwardedAfterSeconds, l.HuntGroupCancelApply, l.NormalisedTriggerNo");

// Reduces a trigger number to what is compared for duplicates: "0800-123 456" and "0800 123456"
// both give "0800123456". A plus counts in first position and is dropped elsewhere, so "12+3"
// gives "123". Empty text, or text of letters alone, gives an invalid QVariant, which is stored as
// NULL and which the duplicate check takes as nothing to compare.
QVariant NormalisedTriggerNo(const QVariant& TriggerNo)
{
    // Trimmed before the loop, so that index 0 is the first visible character: " +27 11" keeps its
    // plus and becomes "+2711".
    const QString text = TriggerNo.toString().trimmed();
    QString digits;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).isDigit() || (i == 0 && text.at(i) == QLatin1Char('+')))
            digits += text.at(i);
    return digits.isEmpty() ? QVariant() : QVariant(digits);
}

// The parameters shared by spInsertLine and spUpdateLine. @LineID is an output because the insert
// hands back the new ID through it; the update reads it as the row to change. @lastModifiedDate
// and @lastModifiedByContactID are accepted but not read by LineValues, which takes both stamps
// from the server clock and the session, so a value sent by the client has no effect.
std::vector<ProcParam> LineParams(bool Update)
{
    std::vector<ProcParam> params = {
        Int("@ServiceID").Opt(), Text("@LineNo", 20).Opt(), DateTime("@ReceivedDate").Opt(), DateTime("@ActiveDate").Opt(),
        DateTime("@DisconDate").Opt(), Memo("@Note").Opt(), Text("@SimCardNo", 20).Opt(), Text("@PhoneSerialNo", 20).Opt(),
        DateTime("@ExpiryDate").Opt(), Int("@LineID").Output().Opt(), DateTime("@lastModifiedDate").Opt(),
        Int("@lastModifiedByContactID").Opt(), Money("@NetworkCreditLimit").Opt(), Text("@grouping", 10).Opt(),
        Bit("@ported").Opt(), Text("@triggerNo", 20).Opt(), Text("@CrdbPortId", 40).Opt(), Bit("@softLocked").Opt(),
        Text("@CallForwardedTo", 15).Opt(), Int("@ForwardedAfterSeconds").Opt()};
    // The insert has no such parameter and leaves HuntGroupName out of its column list; the update
    // appends that column itself.
    if (Update)
        params.push_back(Text("@huntGroupName", 50).Opt());
    return params;
}

// The row's values in the order of LineValueColumns.
const QStringList LineValueColumns = {
    QStringLiteral("ServiceID"),     QStringLiteral("LineNo"),        QStringLiteral("ReceivedDate"),
    QStringLiteral("ActiveDate"),    QStringLiteral("DisconDate"),    QStringLiteral("Note"),
    QStringLiteral("SimCardNo"),     QStringLiteral("PhoneSerialNo"), QStringLiteral("ExpiryDate"),
    QStringLiteral("NetworkCreditLimit"), QStringLiteral("grouping"), QStringLiteral("Ported"),
    QStringLiteral("TriggerNo"),     QStringLiteral("CrdbPortId"),    QStringLiteral("softLocked"),
    QStringLiteral("CallForwardedTo"), QStringLiteral("ForwardedAfterSeconds"), QStringLiteral("NormalisedTriggerNo"),
    QStringLiteral("lastModifiedDate"), QStringLiteral("lastModifiedByContactID")};

// Builds the 20 values that spInsertLine and spUpdateLine bind. Binding is by position, so each
// value has to stand at the index of its name in LineValueColumns: a column added there needs its
// value here at the same place, or the values after it land in the wrong columns.
// NormalisedTriggerNo is worked out from @triggerNo here, which keeps the two columns in step on
// both paths.
QVariantList LineValues(ProcContext& c)
{
    // Checked by hand so that the caller gets the wording and number of a not-null violation
    // before the statement is run.
    if (c.IsNull(QStringLiteral("@ServiceID")))
        c.RaiseError(QStringLiteral("Cannot insert the value NULL into column 'ServiceID', table 'dbo.Line'; column does not allow nulls."),
                     515);
    // A session without a contact gives 0 or less here, and the row is then stamped with NULL
    // rather than with an ID that belongs to no contact.
    const int contact = c.GetSession().ContextContactId();
    return {c.Arg(QStringLiteral("@ServiceID")),     c.Arg(QStringLiteral("@LineNo")),
            c.Arg(QStringLiteral("@ReceivedDate")),  c.Arg(QStringLiteral("@ActiveDate")),
            c.Arg(QStringLiteral("@DisconDate")),    c.Arg(QStringLiteral("@Note")),
            c.Arg(QStringLiteral("@SimCardNo")),     c.Arg(QStringLiteral("@PhoneSerialNo")),
            c.Arg(QStringLiteral("@ExpiryDate")),    c.Arg(QStringLiteral("@NetworkCreditLimit")),
            c.Arg(QStringLiteral("@grouping")),      c.Arg(QStringLiteral("@ported")),
            c.Arg(QStringLiteral("@triggerNo")),     c.Arg(QStringLiteral("@CrdbPortId")),
            c.Arg(QStringLiteral("@softLocked")),    c.Arg(QStringLiteral("@CallForwardedTo")),
            c.Arg(QStringLiteral("@ForwardedAfterSeconds")), NormalisedTriggerNo(c.Arg(QStringLiteral("@triggerNo"))),
            QVariant::fromValue(ServerNow()),        contact > 0 ? QVariant(contact) : QVariant()};
}

void RequireLine(ProcContext& c, const QString& Param)
{
    if (c.IsNull(Param) || !c.Scalar(QStringLiteral("select count(*) from dbo.Line where LineID = ?"), {c.ArgInt(Param)}).toInt())
        c.RaiseError(QStringLiteral("Line %1 does not exist.").arg(c.IsNull(Param) ? QStringLiteral("NULL") : QString::number(c.ArgInt(Param))));
}

} // namespace

// Registers the procedures under their dbo names, each with its parameter list and a body. The
// bodies capture nothing: what they need comes from the ProcContext of the call, and what they
// share is the helper functions above and the tables. Procedures that write check the permission
// first, then that the line exists, then the remaining values, and write last.
void RegisterLinesProcedures()
{
    // ---- the line row
    RegisterProcedure(QStringLiteral("dbo.spGetLine"), {Int("@LineID")}, [](ProcContext& c) {
        // A status the lookup no longer holds leaves the description empty;
        // the line still loads.
        c.Select(QStringLiteral("select %1 from dbo.Line l left join dbo.LineFutureStatus fs on fs.ID = l.LineFutureStatusID "
                                "where l.LineID = ?")
                     .arg(LineColumns),
                 {c.Arg(QStringLiteral("@LineID"))}, {TextColumn("LineFutureStatus")});
    });

    // Adds a line in two steps, because a number taken from the ID cannot be known until the row
    // exists. The future status and the hunt-group name are not among the columns set here.
    RegisterProcedure(QStringLiteral("dbo.spInsertLine"), LineParams(false), [](ProcContext& c) {
        // The right is checked before anything is written.
        RequireLineSaveRight(c);
        // The placeholders are counted from the column list, so the two halves of the statement
        // stay the same length when a column is added.
        c.Exec(QStringLiteral("insert into dbo.Line (%1) values (%2)").arg(LineValueColumns.join(QStringLiteral(", ")), Placeholders(LineValueColumns.size())),
               LineValues(c));
        // Read straight after the insert, as the number update and the output both need the new
        // row's ID. For example, a line stored with ID 57 and a blank number on a service with
        // AutoLineNo = 1 gets the number '57'; a number that was typed in stays, and so does a
        // blank one on any other service.
        const qint64 id = c.LastIdentity();
        // An automatically numbered service's line takes its ID as its number.
        c.Exec(QStringLiteral("update dbo.Line set LineNo = cast(LineID as text) where LineID = ? and trim(coalesce(LineNo, '')) = '' "
                              "and exists (select 1 from dbo.Service s where s.serviceID = dbo.Line.ServiceID and s.AutoLineNo = 1)"),
               {id});
        // Set last, once the row has its final number.
        c.SetOutput(QStringLiteral("@LineID"), id);
    });

    // Replaces the whole row: a column whose argument is NULL is set to NULL, not left as it was,
    // so the caller has to send back the values it wants to keep. The future status is outside the
    // column list and is changed through spSaveLineStatus. Automatic numbering is not repeated
    // here, so a number that is cleared stays empty.
    RegisterProcedure(QStringLiteral("dbo.spUpdateLine"), LineParams(true), [](ProcContext& c) {
        RequireLineSaveRight(c);
        // Needed because the result of the update below is not looked at, and an unknown ID would
        // pass unnoticed.
        RequireLine(c, QStringLiteral("@LineID"));
        // Becomes "ServiceID = ?, LineNo = ?, ..." in the order of LineValueColumns, the order in
        // which LineValues delivers.
        QStringList sets;
        for (const QString& column : LineValueColumns)
            sets << column + QStringLiteral(" = ?");
        // Added after the shared columns, so its value has to follow those of LineValues.
        sets << QStringLiteral("HuntGroupName = ?");
        // The values go in the order of the question marks: the shared columns, the hunt-group
        // name, then the ID for the where clause.
        c.Exec(QStringLiteral("update dbo.Line set %1 where LineID = ?").arg(sets.join(QStringLiteral(", "))),
               LineValues(c) << c.Arg(QStringLiteral("@huntGroupName")) << c.ArgInt(QStringLiteral("@LineID")));
    });

    // Another line that is not disconnected by now and carries the same
    // normalised trigger number.
    RegisterProcedure(QStringLiteral("dbo.spGetDuplicateTriggerNumberErrorForLine"),
                      {Int("@LineID").Opt(), Text("@TriggerNo", 20).Opt(), Memo("@Message").Output().Opt()}, [](ProcContext& c) {
                          // Both sides are compared in normalised form, so "0800 123" is found on
                          // a line that was stored as "0800-123". Nothing is raised here: the
                          // answer is a text for the caller to show.
                          const QVariant normalised = NormalisedTriggerNo(c.Arg(QStringLiteral("@TriggerNo")));
                          // Stays empty when no other line has the number, which is how the caller
                          // sees that there is no duplicate.
                          QVariant message;
                          // Without a digit there is nothing to compare, so a line with no trigger
                          // number is not reported.
                          if (normalised.isValid()) {
                              // A line not yet saved has no ID. Comparing LineID with NULL would
                              // be true for no row and hide the duplicates, so -1 stands in, which
                              // excludes no stored line. A disconnection that lies in the future
                              // still counts as in use. With several matches the lowest LineID is
                              // the one named.
                              const QVariant other = c.Scalar(
                                  QStringLiteral("select LineNo from dbo.Line where NormalisedTriggerNo = ? and LineID <> ? "
                                                 "and (DisconDate is null or DisconDate > ?) order by LineID limit 1"),
                                  {normalised, c.IsNull(QStringLiteral("@LineID")) ? -1 : c.ArgInt(QStringLiteral("@LineID")),
                                   QVariant::fromValue(ServerNow())});
                              if (other.isValid())
                                  message = QStringLiteral("Trigger No %1 is already in use on line %2.")
                                                .arg(c.ArgStr(QStringLiteral("@TriggerNo")).trimmed(), other.toString());
                          }
                          // Set on both paths. The message quotes the number as it was typed, not
                          // its normalised form.
                          c.SetOutput(QStringLiteral("@Message"), message);
                      });

    // Finds a line by its number and the name of its service, both trimmed and compared as whole
    // texts. When several lines match, the highest LineID wins.
    RegisterProcedure(QStringLiteral("dbo.spGetLineID"),
                      {Text("@LineNo", 20).Opt(), Text("@ServiceDescription", 50).Opt(), Int("@LineID").Output().Opt()},
                      [](ProcContext& c) {
                          c.SetOutput(QStringLiteral("@LineID"),
                                      c.Scalar(QStringLiteral("select l.LineID from dbo.Line l join dbo.Service s on s.serviceID = l.ServiceID "
                                                              "where l.LineNo = ? and s.Description = ? order by l.LineID desc limit 1"),
                                               {c.ArgStr(QStringLiteral("@LineNo")).trimmed(),
                                                c.ArgStr(QStringLiteral("@ServiceDescription")).trimmed()}));
                      });

    // ---- renewal dates and the future status
    RegisterProcedure(QStringLiteral("dbo.spViewLineRenewals"), {Int("@LineID")}, [](ProcContext& c) {
        // The ID settles the order of renewals that share a date.
        c.Select(QStringLiteral("select RenewalDate from dbo.LineRenewal where LineID = ? order by RenewalDate, ID"),
                 {c.Arg(QStringLiteral("@LineID"))});
    });
    // Adds one renewal date to those the line has. Existing dates are neither replaced nor
    // compared, so the same date sent twice is stored twice.
    RegisterProcedure(QStringLiteral("dbo.spAddLineRenewal"), {Int("@LineID"), DateTime("@renewalDate")}, [](ProcContext& c) {
        RequireLineSaveRight(c);
        // Keeps a renewal from being stored for a line that does not exist.
        RequireLine(c, QStringLiteral("@LineID"));
        // Refused before the insert, in the same form as the missing service in LineValues.
        if (c.IsNull(QStringLiteral("@renewalDate")))
            c.RaiseError(QStringLiteral("Cannot insert the value NULL into column 'RenewalDate', table 'dbo.LineRenewal'; column does not allow nulls."),
                         515);
        c.Exec(QStringLiteral("insert into dbo.LineRenewal (LineID, RenewalDate) values (?, ?)"),
               {c.ArgInt(QStringLiteral("@LineID")), c.Arg(QStringLiteral("@renewalDate"))});
    });
    // Written by the line form's save and by Import Future Status.
    RegisterProcedure(QStringLiteral("dbo.spSaveLineStatus"), {Int("@LineID"), Int("@StatusID").Opt()}, [](ProcContext& c) {
        // Lets a user who may import statuses, but not save lines, use this procedure.
        constexpr int ImportFutureStatusPermission = 345;
        // Either of the two permissions is enough, as the procedure serves both the form and the
        // import.
        RequireAnySessionViewPermission(c, {LineSavePermission, ImportFutureStatusPermission},
                                        QStringLiteral("You do not have permission to change a line's future status."));
        // Comes before the status checks, since one of them looks at the status the line holds
        // now. For example, if status 7 has gone from the lookup, a line that already has 7 can be
        // saved with it again, while another line sending 7 gets the error.
        RequireLine(c, QStringLiteral("@LineID"));
        // The status the line already has passes even when the lookup lost it.
        if (!c.IsNull(QStringLiteral("@StatusID"))
            && !c.Scalar(QStringLiteral("select count(*) from dbo.LineFutureStatus where ID = ?"), {c.ArgInt(QStringLiteral("@StatusID"))}).toInt()
            && !c.Scalar(QStringLiteral("select count(*) from dbo.Line where LineID = ? and LineFutureStatusID = ?"),
                         {c.ArgInt(QStringLiteral("@LineID")), c.ArgInt(QStringLiteral("@StatusID"))})
                    .toInt())
            c.RaiseError(QStringLiteral("Line future status %1 does not exist.").arg(c.ArgInt(QStringLiteral("@StatusID"))));
        // By now the status is NULL, in the lookup, or the one the line already has. NULL clears
        // it. No other column is touched, the lastModified stamps included.
        c.Exec(QStringLiteral("update dbo.Line set LineFutureStatusID = ? where LineID = ?"),
               {c.Arg(QStringLiteral("@StatusID")), c.ArgInt(QStringLiteral("@LineID"))});
    });

    // ---- the hunt-group cancellation record
    RegisterProcedure(QStringLiteral("dbo.spGetLineHuntGroupCancel"), {Int("@LineID")}, [](ProcContext& c) {
        // A line without a cancellation record gives an empty result, not an error.
        c.Select(QStringLiteral("select id, ExcelSpreadsheetName, StatusID, RefNo, TimeStamped from dbo.HuntGroupCancel where LineID = ?"),
                 {c.Arg(QStringLiteral("@LineID"))});
    });
    // Saves the line's cancellation record, creating it when there is none. Two permissions come
    // into play: one to save at all, and a second when the values differ from the stored ones.
    RegisterProcedure(QStringLiteral("dbo.spUpdateHuntGroupCancelForLine"),
                      {Int("@LineID"), Text("@ExcelSpreadsheetName", 200).Opt(), Int("@StatusID").Opt(), Text("@RefNo", 50).Opt()},
                      [](ProcContext& c) {
                          // Written by the line form's save and the inventory item form's,
                          // each sending the record back as it was loaded unless changed;
                          // only a change is the cancellation command's.
                          constexpr int InventorySavePermission = 132, HuntGroupCancellationPermission = 500;
                          // Holders of either permission get past this point; the check for a
                          // change comes further down.
                          RequireAnySessionViewPermission(c, {LineSavePermission, InventorySavePermission},
                                                          QStringLiteral("You do not have permission to save lines."));
                          RequireLine(c, QStringLiteral("@LineID"));
                          // The stored record is compared in SQL with "is", which treats two NULLs
                          // as equal. With "=" a record whose RefNo is NULL would not match
                          // itself, and a plain save of the form would be taken for a change. A
                          // line that has no record has no row to match, so creating one counts as
                          // a change.
                          const bool unchanged =
                              c.Scalar(QStringLiteral("select count(*) from dbo.HuntGroupCancel where LineID = ? "
                                                      "and ExcelSpreadsheetName is ? and StatusID is ? and RefNo is ?"),
                                       {c.ArgInt(QStringLiteral("@LineID")), c.Arg(QStringLiteral("@ExcelSpreadsheetName")),
                                        c.Arg(QStringLiteral("@StatusID")), c.Arg(QStringLiteral("@RefNo"))})
                                  .toInt()
                              > 0;
                          // Asked for on top of the permission above, not in place of it.
                          if (!unchanged)
                              RequireSessionViewPermission(c, HuntGroupCancellationPermission,
                                                           QStringLiteral("You do not have permission to change hunt group cancellations."));
                          // NULL stands for no status and is accepted; a number has to be in the
                          // lookup.
                          if (!c.IsNull(QStringLiteral("@StatusID"))
                              && !c.Scalar(QStringLiteral("select count(*) from dbo.HuntGroupCancelStatus where Id = ?"),
                                           {c.ArgInt(QStringLiteral("@StatusID"))})
                                      .toInt())
                              c.RaiseError(QStringLiteral("Hunt group cancellation status %1 does not exist.")
                                               .arg(c.ArgInt(QStringLiteral("@StatusID"))));
                          // One list serves both statements below. That works because LineID comes
                          // last in each: in the where clause of the update and at the end of the
                          // insert's columns. Reordering one statement means reordering the other
                          // and this list.
                          const QVariantList values = {c.Arg(QStringLiteral("@ExcelSpreadsheetName")), c.Arg(QStringLiteral("@StatusID")),
                                                       c.Arg(QStringLiteral("@RefNo")), QVariant::fromValue(ServerNow()),
                                                       c.ArgInt(QStringLiteral("@LineID"))};
                          // Exec answers the number of rows it changed. 0 means the line has no
                          // record yet, so one is inserted. Trying the update first keeps these
                          // writes to one record per line.
                          if (c.Exec(QStringLiteral("update dbo.HuntGroupCancel set ExcelSpreadsheetName = ?, StatusID = ?, RefNo = ?, "
                                                    "TimeStamped = ? where LineID = ?"),
                                     values) == 0)
                              c.Exec(QStringLiteral("insert into dbo.HuntGroupCancel (ExcelSpreadsheetName, StatusID, RefNo, TimeStamped, "
                                                    "LineID) values (?, ?, ?, ?, ?)"),
                                     values);
                      });

    // ---- tariff periods
    RegisterProcedure(QStringLiteral("dbo.spGetLineTariffType"), {Int("@ID")}, [](ProcContext& c) {
        // A left join, so a period whose tariff type is no longer in dbo.TariffType is still
        // returned, with an empty description.
        c.Select(QStringLiteral("select p.ID, p.LineID, p.TariffTypeID, t.description as Description, p.ActiveDate, p.DisconDate "
                                "from dbo.LineTariffType p left join dbo.TariffType t on t.tariffTypeID = p.TariffTypeID where p.ID = ?"),
                 {c.Arg(QStringLiteral("@ID"))}, {TextColumn("Description")});
    });
    RegisterProcedure(QStringLiteral("dbo.spViewLineTariffTypes"), {Int("@LineID")}, [](ProcContext& c) {
        // Oldest period first; the ID settles the order of periods that start on the same date.
        // The left join keeps periods whose tariff type has gone.
        c.Select(QStringLiteral("select p.ID, t.description as TariffTypeDescr, p.ActiveDate, p.DisconDate, p.TariffTypeID "
                                "from dbo.LineTariffType p left join dbo.TariffType t on t.tariffTypeID = p.TariffTypeID "
                                "where p.LineID = ? order by p.ActiveDate, p.ID"),
                 {c.Arg(QStringLiteral("@LineID"))}, {TextColumn("TariffTypeDescr")});
    });
    // -1 (or none) inserts; a stored period takes the new values.
    RegisterProcedure(QStringLiteral("dbo.spUpdateLineTariffType"),
                      {Int("@LineID"), Int("@LineTariffTypeID").Opt(), Int("@TariffTypeID").Opt(), DateTime("@ActiveDate").Opt(),
                       DateTime("@DisconDate").Opt()},
                      [](ProcContext& c) {
                          // Right and line are checked for both paths, the new period and the
                          // changed one.
                          RequireLineSaveRight(c);
                          RequireLine(c, QStringLiteral("@LineID"));
                          // Both are required, while @DisconDate may be NULL, which leaves the
                          // period open. The names are the parameter names, and column + 1 skips
                          // the at sign, so "@ActiveDate" is reported as column 'ActiveDate'.
                          for (const char* column : {"@TariffTypeID", "@ActiveDate"})
                              if (c.IsNull(QLatin1String(column)))
                                  c.RaiseError(QStringLiteral("Cannot insert the value NULL into column '%1', table 'dbo.LineTariffType'; "
                                                              "column does not allow nulls.")
                                                   .arg(QLatin1String(column + 1)),
                                               515);
                          // Ordered to suit both statements: LineID is the last column of the
                          // insert and the first condition of the update, which then has the
                          // period's ID appended.
                          const QVariantList values = {c.ArgInt(QStringLiteral("@TariffTypeID")), c.Arg(QStringLiteral("@ActiveDate")),
                                                       c.Arg(QStringLiteral("@DisconDate")), c.ArgInt(QStringLiteral("@LineID"))};
                          // No usable ID means a new period. The branch ends with a return, or the
                          // new period would go on into the update below.
                          if (!HasId(c, QStringLiteral("@LineTariffTypeID"))) {
                              c.Exec(QStringLiteral("insert into dbo.LineTariffType (TariffTypeID, ActiveDate, DisconDate, LineID) "
                                                    "values (?, ?, ?, ?)"),
                                     values);
                              // The caller learns the new period's ID from the return value; the
                              // update path answers the ID it was given, so both are read the same
                              // way.
                              c.SetReturnValue(int(c.LastIdentity()));
                              return;
                          }
                          const int id = c.ArgInt(QStringLiteral("@LineTariffTypeID"));
                          if (c.Exec(QStringLiteral("update dbo.LineTariffType set TariffTypeID = ?, ActiveDate = ?, DisconDate = ? "
                                                    "where LineID = ? and ID = ?"),
                                     QVariantList(values) << id) == 0)
                              c.RaiseError(QStringLiteral("Line tariff type %1 does not exist on line %2.")
                                               .arg(id)
                                               .arg(c.ArgInt(QStringLiteral("@LineID"))));
                          c.SetReturnValue(id);
                      });

    // ---- future statuses
    RegisterProcedure(QStringLiteral("dbo.spGetLineFutureStatus"), {Int("@ID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ID, description from dbo.LineFutureStatus where ID = ?"), {c.Arg(QStringLiteral("@ID"))});
    });
    // The select ends in "where 1 = 1", so that further conditions can follow with "and". Columns
    // maps the name callers use, Description, to the table's own column.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewLineFutureStatus"),
                        .Select = QStringLiteral("select ID, description as Description from dbo.LineFutureStatus where 1 = 1"),
                        .Columns = {{QStringLiteral("Description"), QStringLiteral("description")}},
                        .OrderBy = QStringLiteral("order by description"),
                        .Types = {TextColumn("Description")},
                        .DefaultColumn = QStringLiteral("Description")});

    // One import row: the inbound service by name, the line by number on that
    // service, the status by name. An empty status is none (NULL); a name
    // that is no status answers -2.
    RegisterProcedure(QStringLiteral("dbo.spCheckLineFutureStatusImport"),
                      {Text("@LineNo", 20).Opt(), Text("@InService", 50).Opt(), Text("@FutureStatus", 50).Opt(),
                       Int("@LineID").Output().Opt(), Int("@InServiceID").Output().Opt(), Int("@LineFutureStatusID").Output().Opt()},
                      [](ProcContext& c) {
                          // Only services whose group is marked inbound are looked at, so an
                          // outbound service of the same name is not found. If several inbound
                          // ones share the name, the lowest ID is taken.
                          const QVariant service = c.Scalar(
                              QStringLiteral("select s.serviceID from dbo.Service s join dbo.GroupService g on g.GroupID = s.GroupID "
                                             "where g.inbound = 1 and s.Description = ? order by s.serviceID limit 1"),
                              {c.ArgStr(QStringLiteral("@InService")).trimmed()});
                          // Stays empty when the service is unknown. The line is not then searched
                          // for by number alone, which could find one on a different service.
                          QVariant line;
                          if (service.isValid())
                              line = c.Scalar(QStringLiteral("select LineID from dbo.Line where LineNo = ? and ServiceID = ? "
                                                             "order by LineID desc limit 1"),
                                              {c.ArgStr(QStringLiteral("@LineNo")).trimmed(), service});
                          // Three results are possible: empty for no status given, an ID for a
                          // known name, and -2 for an unknown one.
                          QVariant status;
                          // Trimmed first, so a cell holding just spaces counts as empty.
                          const QString statusName = c.ArgStr(QStringLiteral("@FutureStatus")).trimmed();
                          if (!statusName.isEmpty()) {
                              // The whole name has to match.
                              status = c.Scalar(QStringLiteral("select ID from dbo.LineFutureStatus where description = ? limit 1"),
                                                {statusName});
                              // Keeps a mistyped name apart from an empty one, which would
                              // otherwise both come back as NULL; a caller storing that NULL would
                              // clear the line's status.
                              if (!status.isValid())
                                  status = -2;
                          }
                          // All three are set whatever was found, and nothing is raised or
                          // written. The caller can tell what failed: no @InServiceID means the
                          // service was not found, and an @InServiceID without a @LineID means the
                          // service has no line of that number.
                          c.SetOutput(QStringLiteral("@LineID"), line);
                          c.SetOutput(QStringLiteral("@InServiceID"), service);
                          c.SetOutput(QStringLiteral("@LineFutureStatusID"), status);
                      });

    // The customers the line has been allocated to, one row each: its first
    // allocation to them and the last disconnection (none while one is open),
    // coloured by their master status.
    RegisterProcedure(QStringLiteral("dbo.spViewCustomersByLine"), {Int("@lineId")}, [](ProcContext& c) {
        // Grouping is by customer, so allocations under several contracts of one customer become
        // one row, while two customers of the same name stay apart. max skips NULLs, so an open
        // allocation has to be looked for separately: "DisconDate is null" is 1 for an open one,
        // and a maximum of 1 means at least one is open. A customer who had the line from January
        // to March and again from May, still open, shows January and no disconnection; without the
        // case it would show March.
        c.Select(QStringLiteral("select cu.AcctNo, cu.AcctName, min(a.ActiveDate) as ActiveDate, "
                                "case when max(a.DisconDate is null) = 1 then null else max(a.DisconDate) end as DisconDate, "
                                "ms.colour as CustColour from dbo.ContractLease a join dbo.Contract k on k.ContractID = a.ContractID "
                                "join dbo.Customer cu on cu.CustID = k.CustID "
                                "left join dbo.CustCategoryStatus ms on ms.custCategoryStatusID = cu.MasterStatusID "
                                "where a.LineID = ? group by cu.CustID, cu.AcctNo, cu.AcctName, ms.colour "
                                "order by min(a.ActiveDate), cu.CustID"),
                 {c.Arg(QStringLiteral("@lineId"))},
                 {TextColumn("AcctNo"), TextColumn("AcctName"), DateColumn("ActiveDate"), DateColumn("DisconDate"),
                  TextColumn("CustColour")});
    });
    // The left joins keep items that have no stock type or are with no customer. The latest move
    // is fetched by a subquery per item rather than by a join, so an item with ten moves is still
    // one row, and one with no moves shows an empty date.
    RegisterProcedure(QStringLiteral("dbo.spViewLineAssociatedStockList"), {Int("@LineID")}, [](ProcContext& c) {
        // The items tied to the line, with where each is now and its latest move.
        c.Select(QStringLiteral("select s.description as Description, i.SerialNo, i.Timestamped as timeStamped, cu.AcctNo, cu.AcctName, "
                                "(select max(t.Timestamped) from dbo.InventoryTranEntry e join dbo.InventoryTran t on t.InvTranID = e.InvTranID "
                                "where e.InventoryID = i.InventoryID) as InvTranTimeStamped, i.WrittenOffDate as WrittenOffDT "
                                "from dbo.Inventory i left join dbo.Stock s on s.stockID = i.StockID "
                                "left join dbo.Customer cu on cu.CustID = i.CurrentCustID where i.LineID = ? order by i.SerialNo"),
                 {c.Arg(QStringLiteral("@LineID"))}, {TextColumn("Description"), TextColumn("SerialNo"), DateColumn("timeStamped"), TextColumn("AcctNo"),
                      TextColumn("AcctName"), DateColumn("InvTranTimeStamped"), DateColumn("WrittenOffDT")});
    });
    // Free minutes are what the server's rating leaves for a line, and no table
    // of this database holds its output: the list is empty.
    RegisterProcedure(QStringLiteral("dbo.spViewFreeMinutesForLine"), {Int("@lineID")}, [](ProcContext& c) {
        // The condition holds for no row, but the result still has its three columns, with their
        // types stated here because there are no values to show them.
        c.Select(QStringLiteral("select 0 as ID, null as DT, 0.0 as FreeMins where 0 = 1"), {},
                 {IntColumn("ID"), DateColumn("DT"), FloatColumn("FreeMins")});
    });

    // The line list. A line is assigned while an allocation holds it (one not
    // disconnected by now, also one that starts later); @IsAssigned 1 lists
    // those, 2 the others, 0 and 3 both. The outbound service and the office
    // are those of the contract and customer the line is allocated to, so
    // they list assigned lines only. @OUTTariffTypeID names a contract's
    // tariff period (the contract form sends its open period's ID): an
    // assigned line passes when its contract runs an open period of that
    // period's tariff type; an unassigned line has none and is not narrowed by
    // it (the allocation picker asks for unassigned lines). Associable stock: the stock types the line's
    // service requires. The company and group are those of the line's service.
    RegisterProcedure(
        QStringLiteral("dbo.spViewLines"),
        {Text("@LineNumber", 20).Opt(), Int("@IsAssigned").Opt(), Int("@outSID").Opt(), Int("@inSID").Opt(), Bit("@Active").Opt(),
         Bit("@Expired").Opt(), Bit("@Disconnected").Opt(), Int("@FilterAssociableStockID").Opt(), Int("@OfficeID").Opt(),
         Int("@OUTTariffTypeID").Opt(), Int("@InServiceCompanyID").Opt(), Int("@InServiceGroupID").Opt(), Bit("@Ported").Opt(),
         Text("@grouping", 10).Opt(), Text("@triggerNo", 20).Opt()},
        [](ProcContext& c) {
            // Read once, so that the allocation, the tariff period and the line states in one list
            // are all judged at the same moment.
            const QVariant now = QVariant::fromValue(ServerNow());
            // The allocation holding the line now: the latest to start.
            QString sql = QStringLiteral(
                "select s.Description, l.LineNo, l.grouping, l.TriggerNo as triggerNo, coalesce(l.Ported, 0) as ported, l.CrdbPortId, "
                "fs.description as LineFutureStatus, l.ActiveDate as Activedate, l.DisconDate as Discondate, l.ExpiryDate, "
                "l.lastModifiedDate, %1 as ModifiedBy, k.OutServiceID as outServiceId, l.LineID, l.ServiceID, "
                "case when a.Id is null then 0 else 1 end as IsAllocated "
                "from dbo.Line l left join dbo.Service s on s.ServiceID = l.ServiceID "
                "left join dbo.LineFutureStatus fs on fs.ID = l.LineFutureStatusID "
                "left join dbo.CustContact m on m.contactID = l.lastModifiedByContactID "
                "left join dbo.ContractLease a on a.Id = (select u.Id from dbo.ContractLease u where u.LineID = l.LineID "
                " and (u.DisconDate is null or u.DisconDate > ?) order by u.ActiveDate desc, u.Id desc limit 1) "
                "left join dbo.Contract k on k.ContractID = a.ContractID left join dbo.Customer cu on cu.CustID = k.CustID where 1 = 1")
                              .arg(ShellFullNameSql(QStringLiteral("m")));
            // The question marks are bound by position, and the first one sits in the subquery
            // that picks the allocation, so its value opens the list. Each filter below adds its
            // condition and its values together; moving one without the other would shift the
            // values of the filters after it.
            QVariantList values{now};
            // NULL counts as 0. Values other than 1 and 2 add no condition and list both kinds.
            const int assigned = c.IsNull(QStringLiteral("@IsAssigned")) ? 0 : c.ArgInt(QStringLiteral("@IsAssigned"));
            if (assigned == 1)
                sql += QStringLiteral(" and a.Id is not null");
            else if (assigned == 2)
                sql += QStringLiteral(" and a.Id is null");
            // An unassigned line has no contract here, so OutServiceID is NULL and the comparison
            // drops the line. Together with @IsAssigned 2 this leaves an empty list.
            if (HasId(c, QStringLiteral("@outSID"))) {
                sql += QStringLiteral(" and k.OutServiceID = ?");
                values << c.ArgInt(QStringLiteral("@outSID"));
            }
            // Works through the customer of the allocation, with the same effect on unassigned
            // lines.
            if (HasId(c, QStringLiteral("@OfficeID"))) {
                sql += QStringLiteral(" and cu.OfficeID = ?");
                values << c.ArgInt(QStringLiteral("@OfficeID"));
            }
            // The ID given is that of a period, not of a tariff type, and the inner select turns
            // it into the type. If period 30 has type 4, an assigned line passes when its own
            // contract has a period of type 4 that is open or ends later than now; it need not be
            // period 30 itself.
            if (HasId(c, QStringLiteral("@OUTTariffTypeID"))) {
                sql += QStringLiteral(" and (a.Id is null or exists (select 1 from dbo.ContractOutTariffType t where t.contractID = k.ContractID "
                                      "and t.tariffTypeID = (select p.tariffTypeID from dbo.ContractOutTariffType p where p.ID = ?) "
                                      "and (t.disconDate is null or t.disconDate > ?)))");
                // In the order of the text above: the period's ID, then the moment for the
                // disconnection test.
                values << c.ArgInt(QStringLiteral("@OUTTariffTypeID")) << now;
            }
            // Tested with exists rather than joined, so a line cannot appear more than once
            // through the stock rows of its service.
            if (HasId(c, QStringLiteral("@FilterAssociableStockID"))) {
                sql += QStringLiteral(" and exists (select 1 from dbo.ServiceRequiredStock r where r.ServiceID = l.ServiceID and r.StockID = ?)");
                values << c.ArgInt(QStringLiteral("@FilterAssociableStockID"));
            }
            if (HasId(c, QStringLiteral("@InServiceCompanyID"))) {
                sql += QStringLiteral(" and s.CompanyID = ?");
                values << c.ArgInt(QStringLiteral("@InServiceCompanyID"));
            }
            // NULL and blank texts add no condition. The column names come from this fixed list,
            // while the text typed by the user is bound as a value. @triggerNo is matched against
            // the number as it was entered, not the normalised one, so spaces and dashes matter
            // here, unlike in the duplicate check.
            for (const auto& [param, column] : {std::pair{QStringLiteral("@LineNumber"), QStringLiteral("l.LineNo")},
                                                std::pair{QStringLiteral("@grouping"), QStringLiteral("l.grouping")},
                                                std::pair{QStringLiteral("@triggerNo"), QStringLiteral("l.TriggerNo")}})
                if (!c.IsNull(param) && !c.ArgStr(param).trimmed().isEmpty()) {
                    sql += QStringLiteral(" and %1 like ?").arg(column);
                    values << LikePattern(c.ArgStr(param));
                }
            if (HasId(c, QStringLiteral("@inSID"))) {
                sql += QStringLiteral(" and l.ServiceID = ?");
                values << c.ArgInt(QStringLiteral("@inSID"));
            }
            // Like the company filter, this drops lines whose service is not found, as the joined
            // columns are then NULL.
            if (HasId(c, QStringLiteral("@InServiceGroupID"))) {
                sql += QStringLiteral(" and s.GroupID = ?");
                values << c.ArgInt(QStringLiteral("@InServiceGroupID"));
            }
            // Has three settings: NULL lists both kinds, 1 the ported lines and 0 the rest, among
            // them lines where Ported was left NULL, which coalesce reads as 0.
            if (!c.IsNull(QStringLiteral("@Ported"))) {
                sql += QStringLiteral(" and coalesce(l.Ported, 0) = ?");
                values << (c.ArgBool(QStringLiteral("@Ported")) ? 1 : 0);
            }
            // The ticked states widen the list, so a line passes if it fits one of them. With none
            // ticked there is no condition and lines in every state are listed. States can
            // overlap: a line past both its expiry and its disconnection date is found by either.
            QStringList states;
            // Both dates have to be absent or still ahead, so a line that has expired but is not
            // disconnected is not active.
            if (c.ArgBool(QStringLiteral("@Active")))
                states << QStringLiteral("((l.DisconDate is null or l.DisconDate > ?) and (l.ExpiryDate is null or l.ExpiryDate > ?))");
            // The second question mark is there for the count: now is not NULL, so the test holds,
            // and this state takes two values just as the active one does. The loop below relies
            // on that.
            if (c.ArgBool(QStringLiteral("@Expired")))
                states << QStringLiteral("(l.ExpiryDate <= ? and ? is not null)");
            // Takes two values for the same reason.
            if (c.ArgBool(QStringLiteral("@Disconnected")))
                states << QStringLiteral("(l.DisconDate <= ? and ? is not null)");
            if (!states.isEmpty()) {
                // The outer brackets hold the alternatives together. Without them the "or" would
                // bypass the filters joined with "and" before it, and a line of another service
                // could pass.
                sql += QStringLiteral(" and (") + states.join(QStringLiteral(" or ")) + QStringLiteral(")");
                // Two values for each state: Active and Disconnected together have four question
                // marks and get now four times. A new state has to keep to two as well.
                for (int i = 0; i < states.size(); ++i)
                    values << now << now;
            }
            // The order is added last, since the conditions above are still being appended to the
            // where clause until this point.
            c.Select(sql + QStringLiteral(" order by l.LineNo"), values,
                     {TextColumn("ModifiedBy"), IntColumn("outServiceId"), BitColumn("IsAllocated"), BitColumn("ported")});
        });
}

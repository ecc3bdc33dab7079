// Procedures of the task record and the task services: read, insert and
// update a task, link it to a customer, give it an owner, complete it with a
// note, history items, the counters of a person, the task list, a customer's
// task history and its owners, and the creator's note in lines or in chunks.
#include "TasksDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"
#include <QRegularExpression>

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Statuses 1 to 3 are the open ones. The tests for complete read a null status as 0, so a task
// without a status counts as not complete.
constexpr int StatusNotStarted = 1;
constexpr int StatusInProgress = 2;
constexpr int StatusWaiting = 3;
constexpr int StatusComplete = 4;
// Set by spInsertHistoryItem, which takes no priority parameter.
constexpr int HistoryItemPriority = 17;

// Returns a piece of SQL, not a name. arg puts the alias into both %1 places, so the alias must be
// one the statement gives CustContact. A contact with the first name Ann and no last name gives
// "Ann" without a space at the end, and a left join that finds no contact gives an empty text
// instead of null.
QString FullNameOf(const QString& alias)
{
    return QStringLiteral("trim(coalesce(%1.FirstName, '') || ' ' || coalesce(%1.LastName, ''))").arg(alias);
}

// Called by the procedures that change an existing task, before they write. Without it an update
// for an unknown ID would change 0 rows and the caller would hear nothing.
void CheckTaskExists(ProcContext& c, const QVariant& taskID)
{
    // A null ID matches no row, since a comparison with null is not true; the message then prints
    // NULL in its place.
    RequireRow(c, QStringLiteral("select 1 from dbo.Task where TaskID = ?"), {taskID}, QStringLiteral("Task %1 does not exist.").arg(taskID.isNull() ? QStringLiteral("NULL") : taskID.toString()));
}

// The server's reference number: the one chosen by the user, else the task's ID.
void AssignReferenceNo(ProcContext& c, qint64 taskID)
{
    // The row must exist already, so this runs after the insert. Task 42 with the override " A7 "
    // gets A7. With a blank or null override nullif gives null, and coalesce falls back to the ID
    // as text, 42.
    c.Exec(QStringLiteral("update dbo.Task set ReferenceNo = coalesce(nullif(trim(ReferenceNoOverride), ''), cast(TaskID as text)) "
                          "where TaskID = ?"),
           {taskID});
}

void LinkCustomer(ProcContext& c, const QVariant& taskID, const QVariant& custID)
{
    // No customer means no link, which is not an error.
    if (custID.isNull())
        return;
    // "or ignore" passes over a row that would break a uniqueness rule of the table, where a plain
    // insert would raise an error.
    c.Exec(QStringLiteral("insert or ignore into dbo.TaskCust (TaskID, CustID) values (?, ?)"), {taskID, custID});
}

// The history's date ranges, counted back from now: 1 a week, 2 a month,
// 3 three months, 4 a year; anything else is every date.
std::optional<rtl::TDateTime> DateRangeStart(ProcContext& c, const QString& name)
{
    // A null range sets no bound, the same as an ID outside 1 to 4.
    if (c.IsNull(name))
        return std::nullopt;
    // Entry 0 is filler, so that the ID indexes the array directly: ID 3 reads 90.
    static const int days[] = {0, 7, 30, 90, 365};
    const int id = c.ArgInt(name);
    // Guards the index below: an ID of 5 would read past the end of the array.
    if (id < 1 || id > 4)
        return std::nullopt;
    // Whole days are taken off a date with its time, so the bound keeps the time of day: ID 1 on
    // the 15th at 10:00 gives the 8th at 10:00, not midnight.
    return rtl::TDateTime(ServerNow() - days[id]);
}

// The filters a customer's history and its owner list share.
void AddHistoryFilters(ProcContext& c, QString& sql, QVariantList& values)
{
    // The caller's statement must already have a where, and must name Task t and TaskSubCategory
    // sc. Each ? added here gets its value in the same step, so the list stays in placeholder
    // order; a caller that adds conditions afterwards has to append their values in the same way.
    // exists tests the link without joining it, so a task linked to several customers stays one
    // row.
    sql += QStringLiteral(" and exists (select 1 from dbo.TaskCust tc where tc.TaskID = t.TaskID and tc.CustID = ?)");
    values << c.Arg(QStringLiteral("@CustID"));
    if (HasId(c, QStringLiteral("@CatID"))) {
        // One parameter carries two kinds of ID. With @IsCatID it is a category and takes in the
        // tasks of all its sub-categories; without it, it is a single sub-category.
        if (c.ArgBool(QStringLiteral("@IsCatID")))
            sql += QStringLiteral(" and sc.taskCategoryId = ?");
        else
            sql += QStringLiteral(" and t.TaskSubCategoryID = ?");
        values << c.Arg(QStringLiteral("@CatID"));
    }
    // Without coalesce a null status would make the comparison null and drop the task, though it
    // is not complete.
    if (c.ArgBool(QStringLiteral("@hideCompleted")))
        sql += QStringLiteral(" and coalesce(t.StatusID, 0) <> %1").arg(StatusComplete);
    // The bound is inclusive and looks at when a task was created, not when it was completed.
    if (const auto start = DateRangeStart(c, QStringLiteral("@dateRangeId"))) {
        sql += QStringLiteral(" and t.CreatedDT >= ?");
        values << QVariant::fromValue(*start);
    }
}

QStringList SplitLines(const QString& text)
{
    // split would turn an empty text into one empty line; an empty note has none.
    if (text.isEmpty())
        return {};
    // The pattern tries the CR LF pair first, so it counts as one break. With a single character
    // first, "a", CR LF, "b" would give three lines instead of two.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // A break at the end closes the last line and does not start another: "a", break, "b", break
    // gives two lines. One item is dropped at most, so an empty line before the final break is
    // kept.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Ends before the where, so that spGetTask can add its own. The left join keeps a task without an
// owner, whose OwnerName is then empty.
const QString TaskColumns = QStringLiteral(
    "select t.TaskID, t.Subject, t.CreatorContactID, t.CreatedDT, t.DueDT, t.CompletedDT, t.StatusID, t.PriorityID, "
    "t.TaskSubCategoryID, t.ownerID, %1 as OwnerName, t.TaskParentID, t.OUTServiceID, t.ReferenceNo, "
    "t.ReferenceNoOverride from dbo.Task t left join dbo.CustContact o on o.contactID = t.ownerID")
                                .arg(FullNameOf(QStringLiteral("o")));

} // namespace

void RegisterTasksProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetTask"), {Int("@TaskID")}, [](ProcContext& c) {
        c.Select(TaskColumns + QStringLiteral(" where t.TaskID = ?"), {c.Arg(QStringLiteral("@TaskID"))},
                 {TextColumn("OwnerName")});
    });

    RegisterProcedure(
        QStringLiteral("dbo.spInsertTask"),
        {Int("@TaskID").Output().Opt(), Int("@PriorityID").Opt(), Text("@Subject", 100).Opt(), Int("@CreatorContactID").Opt(),
         DateTime("@CreatedDateTime").Opt(), DateTime("@DueDateTime").Opt(), Int("@StatusID").Opt(),
         Int("@TaskSubCategoryID").Opt(), Int("@TaskParentID").Opt(), Int("@OutServiceId").Opt(), Int("@InServiceID").Opt(),
         Text("@ReferenceNoOverride", 50).Opt(), Int("@OwnerID").Opt(), Memo("@CreatorNote").Opt()},
        [](ProcContext& c) {
            // Chooses the text that fills CompletedDT: a task inserted as complete is stamped with
            // the current time, another gets null. The null test comes first, so that an unset
            // status is not read as a number.
            const bool complete = !c.IsNull(QStringLiteral("@StatusID")) && c.ArgInt(QStringLiteral("@StatusID")) == StatusComplete;
            // Thirteen values serve fourteen columns, because CompletedDT comes in through %1 as
            // text. A new column needs its ? and its value at the same position in both lists. A
            // null creation time becomes the current time, and a blank override is stored as null.
            c.Exec(QStringLiteral("insert into dbo.Task (Subject, CreatorContactID, CreatedDT, DueDT, CompletedDT, StatusID, "
                                  "PriorityID, TaskSubCategoryID, ownerID, TaskParentID, OUTServiceID, INServiceID, "
                                  "ReferenceNoOverride, CreatorNote) values (?, ?, coalesce(?, getdate()), ?, %1, ?, ?, ?, ?, ?, ?, ?, "
                                  "nullif(trim(?), ''), ?)")
                       .arg(complete ? QStringLiteral("getdate()") : QStringLiteral("null")),
                   {c.Arg(QStringLiteral("@Subject")), IdOrNull(c, QStringLiteral("@CreatorContactID")),
                    c.Arg(QStringLiteral("@CreatedDateTime")), c.Arg(QStringLiteral("@DueDateTime")),
                    IdOrNull(c, QStringLiteral("@StatusID")), IdOrNull(c, QStringLiteral("@PriorityID")),
                    IdOrNull(c, QStringLiteral("@TaskSubCategoryID")), IdOrNull(c, QStringLiteral("@OwnerID")),
                    IdOrNull(c, QStringLiteral("@TaskParentID")), IdOrNull(c, QStringLiteral("@OutServiceId")),
                    IdOrNull(c, QStringLiteral("@InServiceID")), c.Arg(QStringLiteral("@ReferenceNoOverride")),
                    c.Arg(QStringLiteral("@CreatorNote"))});
            // Read straight after the insert, before another statement can change it. The
            // reference number may be this ID, so it takes a second statement to set.
            const qint64 id = c.LastIdentity();
            AssignReferenceNo(c, id);
            c.SetOutput(QStringLiteral("@TaskID"), id);
        });

    // An unset @CreatorNoteUpdateKind leaves the creator's note as it is;
    // 1 appends @CreatorNote on a new line, 2 replaces it.
    RegisterProcedure(
        QStringLiteral("dbo.spUpdateTask"),
        {Int("@TaskID"), Int("@PriorityID").Opt(), Text("@Subject", 100).Opt(), Int("@CreatorContactID").Opt(),
         DateTime("@CreatedDateTime").Opt(), DateTime("@DueDateTime").Opt(), Int("@StatusID").Opt(),
         Int("@TaskSubCategoryID").Opt(), Int("@TaskParentID").Opt(), Int("@OwnerID").Opt(), Memo("@CreatorNote").Opt(),
         Int("@CreatorNoteUpdateKind").Opt()},
        [](ProcContext& c) {
            const QVariant id = c.Arg(QStringLiteral("@TaskID"));
            // Stops the procedure for an unknown task before anything is written.
            CheckTaskExists(c, id);
            // An unset subject, due date, status, priority, sub-category, owner, creator or parent
            // is written as null, so a caller that changes one field must pass the others as well;
            // an unset creation time keeps the stored one. @StatusID is bound twice, for its
            // column and for the case. The inner coalesce keeps the first completion time when a
            // complete task is saved as complete again, and a null status takes the else branch.
            c.Exec(QStringLiteral("update dbo.Task set Subject = ?, CreatorContactID = ?, CreatedDT = coalesce(?, CreatedDT), DueDT = ?, "
                                  "StatusID = ?, PriorityID = ?, TaskSubCategoryID = ?, ownerID = ?, TaskParentID = ?, "
                                  "CompletedDT = case when ? = %1 then coalesce(CompletedDT, getdate()) else CompletedDT end "
                                  "where TaskID = ?")
                       .arg(StatusComplete),
                   {c.Arg(QStringLiteral("@Subject")), IdOrNull(c, QStringLiteral("@CreatorContactID")),
                    c.Arg(QStringLiteral("@CreatedDateTime")), c.Arg(QStringLiteral("@DueDateTime")),
                    IdOrNull(c, QStringLiteral("@StatusID")), IdOrNull(c, QStringLiteral("@PriorityID")),
                    IdOrNull(c, QStringLiteral("@TaskSubCategoryID")), IdOrNull(c, QStringLiteral("@OwnerID")),
                    IdOrNull(c, QStringLiteral("@TaskParentID")), c.Arg(QStringLiteral("@StatusID")), id});
            // The note has statements of its own, so that the update above can leave it alone.
            if (!c.IsNull(QStringLiteral("@CreatorNoteUpdateKind"))) {
                const int kind = c.ArgInt(QStringLiteral("@CreatorNoteUpdateKind"));
                // The first text is stored without a break before it; a later one follows a CR LF,
                // so "a" and then "b" gives two lines. The text is bound twice, once for each
                // branch of the case. A kind other than 1 and 2 changes nothing.
                if (kind == 1)
                    c.Exec(QStringLiteral("update dbo.Task set CreatorNote = case when coalesce(CreatorNote, '') = '' then ? "
                                          "else CreatorNote || char(13, 10) || ? end where TaskID = ?"),
                           {c.Arg(QStringLiteral("@CreatorNote")), c.Arg(QStringLiteral("@CreatorNote")), id});
                else if (kind == 2)
                    c.Exec(QStringLiteral("update dbo.Task set CreatorNote = ? where TaskID = ?"), {c.Arg(QStringLiteral("@CreatorNote")), id});
            }
        });

    RegisterProcedure(QStringLiteral("dbo.spAssociateCustomerWithTask"), {Int("@TaskID"), Int("@CustID")}, [](ProcContext& c) {
        const QVariant id = c.Arg(QStringLiteral("@TaskID"));
        CheckTaskExists(c, id);
        // A null customer adds no link, but the task must exist all the same.
        LinkCustomer(c, id, IdOrNull(c, QStringLiteral("@CustID")));
    });

    // The contact becomes the task's owner (-1: none).
    RegisterProcedure(QStringLiteral("dbo.spAssociateContactWithTask"), {Int("@TaskID"), Int("@contactID")}, [](ProcContext& c) {
        const QVariant id = c.Arg(QStringLiteral("@TaskID"));
        CheckTaskExists(c, id);
        // The former owner is overwritten, as a task holds a single ownerID.
        c.Exec(QStringLiteral("update dbo.Task set ownerID = ? where TaskID = ?"), {IdOrNull(c, QStringLiteral("@contactID")), id});
    });

    // The open tasks a person owns, by status.
    RegisterProcedure(QStringLiteral("dbo.spGetNumTasksForContact"),
                      {Int("@contactID"), Int("@NotStarted").Output().Opt(), Int("@InProgress").Output().Opt(),
                       Int("@Waiting").Output().Opt()},
                      [](ProcContext& c) {
                          const QVariant contact = c.Arg(QStringLiteral("@contactID"));
                          // Runs one count per status, so the three outputs take three queries.
                          // Archived tasks are left out, and a task without a status is in none of
                          // the counts.
                          const auto count = [&](int status) {
                              return c.Scalar(QStringLiteral("select count(*) from dbo.Task where ownerID = ? and StatusID = ? "
                                                             "and Archived = 0"),
                                              {contact, status})
                                  .toInt();
                          };
                          c.SetOutput(QStringLiteral("@NotStarted"), count(StatusNotStarted));
                          c.SetOutput(QStringLiteral("@InProgress"), count(StatusInProgress));
                          c.SetOutput(QStringLiteral("@Waiting"), count(StatusWaiting));
                      });

    // A finished entry on a customer's history: complete when it is created,
    // owned by nobody, at the history priority. @CreatorID is kept for the
    // client; the session's user is the one who wrote it.
    RegisterProcedure(QStringLiteral("dbo.spInsertHistoryItem"),
                      {Text("@Subject", 100).Opt(), Int("@CreatorID").Opt(), DateTime("@CreatedDateTime").Opt(),
                       Int("@TaskSubCategoryID").Opt(), Memo("@CreatorNote").Opt(), Int("@CustomerID").Opt(),
                       Int("@TaskID").Output().Opt()},
                      [](ProcContext& c) {
                          // @CreatedDateTime is bound twice, so that a back-dated item is
                          // completed at the moment it was created; unset, both columns take the
                          // current time. ownerID is not in the column list, since no owner is
                          // given.
                          c.Exec(QStringLiteral("insert into dbo.Task (Subject, CreatorContactID, CreatedDT, CompletedDT, StatusID, "
                                                "PriorityID, TaskSubCategoryID, CreatorNote) values (?, ?, coalesce(?, getdate()), "
                                                "coalesce(?, getdate()), %1, %2, ?, ?)")
                                     .arg(StatusComplete)
                                     .arg(HistoryItemPriority),
                                 {c.Arg(QStringLiteral("@Subject")), SessionUserOrNull(c),
                                  c.Arg(QStringLiteral("@CreatedDateTime")), c.Arg(QStringLiteral("@CreatedDateTime")),
                                  IdOrNull(c, QStringLiteral("@TaskSubCategoryID")), c.Arg(QStringLiteral("@CreatorNote"))});
                          // Must be read before LinkCustomer, whose insert into TaskCust could
                          // replace the last identity.
                          const qint64 id = c.LastIdentity();
                          AssignReferenceNo(c, id);
                          LinkCustomer(c, id, IdOrNull(c, QStringLiteral("@CustomerID")));
                          c.SetOutput(QStringLiteral("@TaskID"), id);
                      });

    // Completes an open task, with a note by the completing person when asked:
    // the session's user, whatever @contactId names.
    RegisterProcedure(QStringLiteral("dbo.spCompleteTask"),
                      {Int("@TaskId"), Text("@TaskNoteSubject", 50).Opt(), Memo("@TaskNoteDetail").Opt(), Int("@contactId").Opt(),
                       Bit("@DoAddNote").Opt(false)},
                      [](ProcContext& c) {
                          const QVariant id = c.Arg(QStringLiteral("@TaskId"));
                          CheckTaskExists(c, id);
                          // A null status reads as 0 and so can be completed. Refusing a task that
                          // is already complete keeps its first CompletedDT from being overwritten
                          // below.
                          if (c.Scalar(QStringLiteral("select coalesce(StatusID, 0) from dbo.Task where TaskID = ?"), {id}).toInt()
                              == StatusComplete)
                              c.RaiseError(QStringLiteral("Task %1 is already complete.").arg(id.toString()));
                          if (c.ArgBool(QStringLiteral("@DoAddNote"))) {
                              // Checked before either write, so a refused subject leaves the task
                              // open and no note behind. trimmed makes a subject of spaces count
                              // as empty; the text is stored as it was given.
                              if (c.ArgStr(QStringLiteral("@TaskNoteSubject")).trimmed().isEmpty())
                                  c.RaiseError(QStringLiteral("Subject cannot be empty."));
                              c.Exec(QStringLiteral("insert into dbo.TaskNote (TaskID, Subject, Detail, creatorContactID) values (?, ?, ?, ?)"),
                                     {id, c.Arg(QStringLiteral("@TaskNoteSubject")), c.Arg(QStringLiteral("@TaskNoteDetail")),
                                      SessionUserOrNull(c)});
                          }
                          // Comes last, once the checks have passed and the note, if asked for, is
                          // in.
                          c.Exec(QStringLiteral("update dbo.Task set StatusID = %1, CompletedDT = getdate() where TaskID = ?")
                                     .arg(StatusComplete),
                                 {id});
                      });

    // The task manager's list: 1 the person's inbox (issued tasks they own),
    // 2 their drafts, 3 their outbox (issued tasks they gave to others).
    // Rows also carry what the task manager's boxes show: the first linked
    // customer (CustID -1 without one), the number of notes and whether an
    // unfinished task is past its due date.
    const QString ownerName = FullNameOf(QStringLiteral("o"));
    // The two names, the note count and the profile each serve both the select and the search
    // columns, so a search compares the same value the list shows. Their aliases o, cr, t, pb and
    // pv must match the joins below.
    const QString creatorName = FullNameOf(QStringLiteral("cr"));
    const QString iterations = QStringLiteral("(select count(*) from dbo.TaskNote n where n.TaskID = t.TaskID)");
    // Puts together the first letters of the two descriptions: "Retail" and "High" give RH.
    // coalesce makes a missing one add nothing, where a null would turn the whole text null.
    const QString profile = QStringLiteral("(coalesce(substr(pb.Description, 1, 1), '') || coalesce(substr(pv.description, 1, 1), ''))");
    // tcu cuts the linked customers down to one per task, the lowest CustID: a task linked to 12
    // and 7 shows 7. Joining TaskCust directly would list that task twice. A task without a due
    // date is not overdue, and a null status counts as unfinished; the literal 4 there must stay
    // equal to StatusComplete. The select ends in a where, so the filter can add its conditions
    // with "and".
    RegisterSearchView(
        {.Name = QStringLiteral("dbo.spViewTasks"),
         .Select = QStringLiteral("select t.TaskID, t.ReferenceNo, t.Subject, t.StatusID, st.description as Status, t.PriorityID, "
                                  "p.description as Priority, p.description as PriorityDesc, t.ownerID as OwnerId, "
                                  "%1 as OwnerName, %1 as AssignedName, t.CreatorContactID, "
                                  "%2 as CreatorName, %2 as CreatorFullName, t.CreatedDT, t.DueDT, t.CompletedDT, t.TaskSubCategoryID, "
                                  "sc.description as SubCategory, coalesce(cu.CustID, -1) as CustID, cu.AcctNo as acctNo, "
                                  "cu.AcctName as custName, %3 as custProfile, %4 as Iterations, "
                                  "case when t.DueDT is not null and t.DueDT < getdate() and coalesce(t.StatusID, 0) <> 4 "
                                  "then 1 else 0 end as overdue from dbo.Task t "
                                  "left join dbo.CustContact o on o.contactID = t.ownerID "
                                  "left join dbo.CustContact cr on cr.contactID = t.CreatorContactID "
                                  "left join dbo.TaskStatus st on st.TaskStatusID = t.StatusID "
                                  "left join dbo.Priority p on p.PriorityID = t.PriorityID "
                                  "left join dbo.TaskSubCategory sc on sc.TaskSubCategoryID = t.TaskSubCategoryID "
                                  "left join (select TaskID, min(CustID) as CustID from dbo.TaskCust group by TaskID) tcu "
                                  "on tcu.TaskID = t.TaskID "
                                  "left join dbo.Customer cu on cu.CustID = tcu.CustID "
                                  "left join dbo.CustProfileBusiness pb on pb.ID = cu.ProfileBusinessID "
                                  "left join dbo.CustProfileVolume pv on pv.ID = cu.ProfileVolumeID "
                                  "where t.Archived = 0")
                       .arg(ownerName, creatorName, profile, iterations),
         .Columns = {{QStringLiteral("TaskID"), QStringLiteral("t.TaskID")},
                     {QStringLiteral("ReferenceNo"), QStringLiteral("t.ReferenceNo")},
                     {QStringLiteral("Subject"), QStringLiteral("t.Subject")},
                     {QStringLiteral("PriorityDesc"), QStringLiteral("p.description")},
                     {QStringLiteral("CreatorFullName"), creatorName},
                     {QStringLiteral("AssignedName"), ownerName},
                     {QStringLiteral("acctNo"), QStringLiteral("cu.AcctNo")},
                     {QStringLiteral("custName"), QStringLiteral("cu.AcctName")},
                     {QStringLiteral("custProfile"), profile},
                     {QStringLiteral("DueDT"), QStringLiteral("t.DueDT")},
                     {QStringLiteral("CompletedDT"), QStringLiteral("t.CompletedDT")},
                     {QStringLiteral("CreatedDT"), QStringLiteral("t.CreatedDT")},
                     {QStringLiteral("Iterations"), iterations}},
         .OrderBy = QStringLiteral("order by t.CreatedDT desc, t.TaskID desc"),
         .Types = {TextColumn("OwnerName"), TextColumn("CreatorName"), TextColumn("AssignedName"), TextColumn("CreatorFullName"),
                   TextColumn("custProfile"), IntColumn("Iterations"), IntColumn("overdue"), IntColumn("CustID")},
         .Extra = {Int("@SelectionCriterion").Opt(), Int("@ContactID").Opt(), Int("@StatusID").Opt()},
         .Filter =
             [](ProcContext& c, QString& sql, QVariantList& values) {
                 // Without a contact the criterion is not looked at, and the list is not narrowed
                 // to one person.
                 if (HasId(c, QStringLiteral("@ContactID"))) {
                     const QVariant contact = c.Arg(QStringLiteral("@ContactID"));
                     // An unset criterion means the inbox. So does a value other than 2 and 3,
                     // such as 7, through the last branch.
                     const int criterion = c.IsNull(QStringLiteral("@SelectionCriterion")) ? 1 : c.ArgInt(QStringLiteral("@SelectionCriterion"));
                     if (criterion == 2) {
                         // Status 5 marks a draft; the other two branches leave it out.
                         sql += QStringLiteral(" and t.StatusID = 5 and t.CreatorContactID = ?");
                         values << contact;
                     } else if (criterion == 3) {
                         // A null owner reads as -1, so an issued task that has no owner is in its
                         // creator's outbox too. The contact is bound twice, as the creator to
                         // find and as the owner to leave out.
                         sql += QStringLiteral(" and coalesce(t.StatusID, 0) <> 5 and t.CreatorContactID = ? "
                                               "and coalesce(t.ownerID, -1) <> ?");
                         values << contact << contact;
                     } else {
                         // coalesce keeps a task without a status in the inbox, since null <> 5
                         // would not be true.
                         sql += QStringLiteral(" and coalesce(t.StatusID, 0) <> 5 and t.ownerID = ?");
                         values << contact;
                     }
                 }
                 // Narrows the box chosen above further. Drafts with @StatusID 1 would need status
                 // 5 and 1 at once, so that list is empty.
                 if (HasId(c, QStringLiteral("@StatusID"))) {
                     sql += QStringLiteral(" and t.StatusID = ?");
                     values << c.Arg(QStringLiteral("@StatusID"));
                 }
             }});

    // A customer's task history, newest first; unset @offset and @limit list every row.
    RegisterProcedure(
        QStringLiteral("dbo.spViewCustTaskHistory"),
        {Int("@CustID"), Int("@CatID").Opt(), Bit("@IsCatID").Opt(false), Bit("@hideCompleted").Opt(false),
         Int("@dateRangeId").Opt(), Int("@ownerID").Opt(), Int("@offset").Opt(), Int("@limit").Opt(),
         Bit("@IncludeArchived").Opt(false)},
        [](ProcContext& c) {
            // The text has no ? of its own, so the values start with the filters below, and "where
            // 1 = 1" lets each of those begin with "and". The left joins keep a task that lacks an
            // owner, creator, status, priority or category. arg fills its three texts in one pass,
            // at each place their markers stand.
            QString sql = QStringLiteral(
                              "select t.TaskID as HistoryID, t.ReferenceNo, t.Subject, t.StatusID, st.description as Status, "
                              "t.PriorityID, p.description as Priority, t.ownerID as OwnerId, %1 as OwnerName, "
                              "t.CreatorContactID, %2 as CreatorName, t.CreatedDT, t.DueDT, t.CompletedDT, t.TaskSubCategoryID, "
                              "sc.description as SubCategory, sc.taskCategoryId as TaskCategoryID, tcat.description as Category, "
                              // The names the workbench's history tab shows and colours its rows by.
                              "t.CreatedDT as TimeStamped, p.description as PriorityDesc, st.description as StatusDesc, "
                              "t.StatusID as TaskStatus, %1 as contactName, %3 as NoteCount, %3 as Iterations "
                              "from dbo.Task t left join dbo.CustContact o on o.contactID = t.ownerID "
                              "left join dbo.CustContact cr on cr.contactID = t.CreatorContactID "
                              "left join dbo.TaskStatus st on st.TaskStatusID = t.StatusID "
                              "left join dbo.Priority p on p.PriorityID = t.PriorityID "
                              "left join dbo.TaskSubCategory sc on sc.TaskSubCategoryID = t.TaskSubCategoryID "
                              "left join dbo.TaskCategory tcat on tcat.TaskCategoryID = sc.taskCategoryId where 1 = 1")
                              .arg(FullNameOf(QStringLiteral("o")), FullNameOf(QStringLiteral("cr")),
                                   QStringLiteral("(select count(*) from dbo.TaskNote n where n.TaskID = t.TaskID)"));
            QVariantList values;
            // Values follow the order of the statement: the shared filters, then the owner, then
            // limit and offset. Moving a condition means moving its value with it.
            AddHistoryFilters(c, sql, values);
            if (HasId(c, QStringLiteral("@ownerID"))) {
                sql += QStringLiteral(" and t.ownerID = ?");
                values << c.Arg(QStringLiteral("@ownerID"));
            }
            // Archived tasks are left out unless asked for; spViewCustTaskOwners has no such
            // choice.
            if (!c.ArgBool(QStringLiteral("@IncludeArchived")))
                sql += QStringLiteral(" and t.Archived = 0");
            // TaskID settles ties on CreatedDT. Without it two tasks of the same moment could
            // change places between pages, and one could show twice or not at all.
            sql += QStringLiteral(" order by t.CreatedDT desc, t.TaskID desc");
            // SQLite takes an offset only after a limit, so when one is given the other gets a
            // neutral value: -1 sets no limit and 0 skips nothing. @offset 20 alone lists
            // everything from the 21st row on.
            if (!c.IsNull(QStringLiteral("@limit")) || !c.IsNull(QStringLiteral("@offset"))) {
                sql += QStringLiteral(" limit ? offset ?");
                values << (c.IsNull(QStringLiteral("@limit")) ? -1 : c.ArgInt(QStringLiteral("@limit")))
                       << (c.IsNull(QStringLiteral("@offset")) ? 0 : c.ArgInt(QStringLiteral("@offset")));
            }
            c.Select(sql, values, {TextColumn("OwnerName"), TextColumn("CreatorName"), TextColumn("contactName")});
        });

    // The people who own tasks of a customer's history under the same filters.
    RegisterProcedure(QStringLiteral("dbo.spViewCustTaskOwners"),
                      {Int("@CustID"), Int("@CatID").Opt(), Bit("@IsCatID").Opt(false), Bit("@hideCompleted").Opt(false),
                       Int("@dateRangeId").Opt()},
                      [](ProcContext& c) {
                          // The inner join drops tasks without an owner, and distinct lists a
                          // person with five tasks once. TaskSubCategory is joined though no
                          // column of it is selected, because AddHistoryFilters may test
                          // sc.taskCategoryId.
                          QString sql = QStringLiteral("select distinct o.contactID, %1 as FullName from dbo.Task t "
                                                       "join dbo.CustContact o on o.contactID = t.ownerID "
                                                       "left join dbo.TaskSubCategory sc on sc.TaskSubCategoryID = t.TaskSubCategoryID "
                                                       "where t.Archived = 0")
                                            .arg(FullNameOf(QStringLiteral("o")));
                          QVariantList values;
                          AddHistoryFilters(c, sql, values);
                          sql += QStringLiteral(" order by FullName");
                          c.Select(sql, values, {TextColumn("FullName")});
                      });

    // The inner join finds no row for a task without an owner, and an unknown task looks the same
    // to the caller.
    RegisterProcedure(QStringLiteral("dbo.spViewTaskAssignedContact"), {Int("@taskID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select o.contactID, %1 as FullName from dbo.Task t join dbo.CustContact o on o.contactID = t.ownerID "
                                "where t.TaskID = ?")
                     .arg(FullNameOf(QStringLiteral("o"))),
                 {c.Arg(QStringLiteral("@taskID"))}, {TextColumn("FullName")});
    });

    // The first @maxLines lines of the creator's note (every line when unset).
    RegisterProcedure(QStringLiteral("dbo.spViewTaskCreatorNoteLines"), {Int("@taskID"), Int("@maxLines").Opt()}, [](ProcContext& c) {
        // A null note becomes an empty text here and so gives no lines.
        const QStringList lines =
            SplitLines(c.Scalar(QStringLiteral("select CreatorNote from dbo.Task where TaskID = ?"), {c.Arg(QStringLiteral("@taskID"))})
                           .toString());
        // A negative count is taken as 0 and lists nothing. A count above the number of lines does
        // no harm, as the loop also stops at the last line.
        const qsizetype max = c.IsNull(QStringLiteral("@maxLines")) ? lines.size() : qMax(0, c.ArgInt(QStringLiteral("@maxLines")));
        // Added before the loop, so a note without lines still returns a result set with its
        // column.
        db::RowStore& rows = c.AddResultSet({ResultColumn(QStringLiteral("Line"), db::FieldType::WideMemo)});
        for (qsizetype i = 0; i < lines.size() && i < max; ++i)
            rows.SetText(rows.AppendRow(), 0, lines[i]);
    });

    // One piece of the creator's note: up to @chuncksize characters from
    // @offset (0 based); bytesread is 0 past the end.
    RegisterProcedure(QStringLiteral("dbo.spReadTaskCreatorNoteChunk"), {Int("@TaskID"), Int("@offset"), Int("@chuncksize")},
                      [](ProcContext& c) {
                          // The whole note is read on each call and cut here. A reader goes on by
                          // adding bytesread to @offset until it gets 0.
                          const QString note =
                              c.Scalar(QStringLiteral("select CreatorNote from dbo.Task where TaskID = ?"), {c.Arg(QStringLiteral("@TaskID"))})
                                  .toString();
                          // A negative offset starts at the beginning of the note.
                          const int offset = qMax(0, c.ArgInt(QStringLiteral("@offset")));
                          // mid takes a negative length to mean everything that is left, so a
                          // negative size is made 0 first.
                          const int size = qMax(0, c.ArgInt(QStringLiteral("@chuncksize")));
                          // With a note of 10 characters, offset 8 and size 4 give the last 2;
                          // offset 10 is past the end and gives an empty chunk.
                          const QString chunk = offset < note.size() ? note.mid(offset, size) : QString();
                          db::RowStore& rows = c.AddResultSet({ResultColumn(QStringLiteral("chunk"), db::FieldType::WideMemo),
                                                               ResultColumn(QStringLiteral("bytesread"), db::FieldType::Integer)});
                          // The row is added even past the end, so the reader has a bytesread of 0
                          // to stop at.
                          const int row = rows.AppendRow();
                          rows.SetText(row, 0, chunk);
                          // Counts the QString's UTF-16 units, the same unit @offset is measured
                          // in, and not the bytes of an encoded text.
                          rows.SetInt(row, 1, chunk.size());
                      });
}

// Procedures of the task notes: one note with its creator's name, the list
// of notes and the notes of one task in the order they were written.
#include "TasksDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// Ends before the where, so each of the three procedures adds its own condition. The left join
// keeps a note whose creator has no contact row; its CreatorName is then empty. trim drops the
// space left over when one of the two names is missing.
const QString NoteColumns = QStringLiteral(
    "select n.TaskNoteID, n.TaskID, n.Subject, n.Detail, n.creatorContactID as CreatorContactID, n.CreatedDT, "
    "c.FirstName as CreatorFirstName, c.LastName as CreatorLastName, "
    "trim(coalesce(c.FirstName, '') || ' ' || coalesce(c.LastName, '')) as CreatorName "
    "from dbo.TaskNote n left join dbo.CustContact c on c.contactID = n.creatorContactID");

} // namespace

void RegisterTaskNotesProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetTaskNote"), {Int("@TaskNoteID")}, [](ProcContext& c) {
        c.Select(NoteColumns + QStringLiteral(" where n.TaskNoteID = ?"), {c.Arg(QStringLiteral("@TaskNoteID"))},
                 {TextColumn("CreatorName")});
    });

    // "where 1 = 1" holds for each row and gives conditions that begin with "and" a where to
    // follow.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewTaskNotes"),
                        .Select = NoteColumns + QStringLiteral(" where 1 = 1"),
                        .Columns = {{QStringLiteral("TaskNoteID"), QStringLiteral("n.TaskNoteID")},
                                    {QStringLiteral("TaskID"), QStringLiteral("n.TaskID")},
                                    {QStringLiteral("Subject"), QStringLiteral("n.Subject")},
                                    {QStringLiteral("Detail"), QStringLiteral("n.Detail")}},
                        .OrderBy = QStringLiteral("order by n.CreatedDT, n.TaskNoteID"),
                        .Types = {TextColumn("CreatorName")}});

    // TaskNoteID decides between notes with the same CreatedDT, so their order stays the same from
    // call to call.
    RegisterProcedure(QStringLiteral("dbo.spViewTaskNotesForTask"), {Int("@TaskID")}, [](ProcContext& c) {
        c.Select(NoteColumns + QStringLiteral(" where n.TaskID = ? order by n.CreatedDT, n.TaskNoteID"),
                 {c.Arg(QStringLiteral("@TaskID"))}, {TextColumn("CreatorName")});
    });
}

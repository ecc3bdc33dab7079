/*
 * Implements the task record: its starting values, copying, the creator's note, the list of notes
 * and the rules checked before saving. Most values are fields of the record, while the customer,
 * the initial status, the unsaved creator note and the note list live in the object alone. The
 * creator note has two sources, memory for a new task and TdmTasks for a stored one. Validate
 * compares the current status with the initial one, so the initial status has to be right before a
 * save.
 */
#include "un_Tasks.h"
#include "dm_Tasks.h"
#include "un_TaskNotes.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include <QStringList>

void CopyOrvoTask(const IOrvoTask& Source, IOrvoTask& Destination)
{
    Destination.SetCompletedDT(Source.GetCompletedDT());
    Destination.SetCreatedDT(Source.GetCreatedDT());
    // For a stored source this getter queries the database, so copying such a task costs a read
    // and takes over at most 200 lines.
    Destination.SetCreatorNote(Source.GetCreatorNote());
    Destination.SetCreatorID(Source.GetCreatorID());
    Destination.SetCustomerID(Source.GetCustomerID());
    Destination.SetDueDT(Source.GetDueDT());
    // Between TOrvoTask objects this passes on the pointer: both tasks then share one list, and a
    // note added through either shows in both.
    Destination.SetNotes(Source.GetNotes());
    Destination.SetOwnerID(Source.GetOwnerID());
    Destination.SetParentID(Source.GetParentID());
    Destination.SetOwnerName(Source.GetOwnerName());
    Destination.SetPriorityID(Source.GetPriorityID());
    Destination.SetReferenceNo(Source.GetReferenceNo());
    Destination.SetReferenceNoOverride(Source.GetReferenceNoOverride());
    Destination.SetStatusID(Source.GetStatusID());
    Destination.SetSubCategoryID(Source.GetSubCategoryID());
    Destination.SetSubject(Source.GetSubject());
    Destination.SetServiceID(Source.GetServiceID());
}

TOrvoTask::TOrvoTask() : TOrvoID(DataModuleClassOf<TdmTasks>())
{
    // Starting as Draft is what lets Validate accept Draft as the status of a new task.
    FInitialStatusID = TaskStatus::Draft;
    SetCreatorID(OrvoGlobals().DBOrvo().getCurrentUser()->GetID());
    FCustomerID = -1;
    SetOwnerID(-1);
    SetParentID(-1);
    SetStatusID(-1);
    SetSubCategoryID(-1);
    SetPriorityID(TaskPriority::Default);
    // One date flagged as null serves as both completion and due date, so the due date check in
    // Validate is skipped until a real due date is set.
    INullDateTimePtr completed = CreateNullDateTime();
    completed->SetDateTime(TOrvoDefaults::ServerDateTime());
    completed->SetIsNull(true);
    SetCompletedDT(completed);
    SetDueDT(completed);
}

// The cast is unchecked and relies on the constructor having named TdmTasks as the data module
// class.
TdmTasks& TOrvoTask::Tasks() const { return static_cast<TdmTasks&>(*GetDataModule()); }

QString TOrvoTask::GetCreatorNote() const
{
    // Text given to SetCreatorNote is returned only while the task has no ID; after that every
    // call reads the stored note again.
    if (GetID() == -1)
        return FCreatorNote;
    QStringList lines;
    Tasks().LoadCreatorNote(GetID(), lines, 200);
    return lines.join(QStringLiteral("\r\n"));
}

IListPtr TOrvoTask::GetNotes() const
{
    // Created on first use, also after SetNotes was given null, so callers never receive a null
    // list.
    if (!FNotes)
        FNotes = std::make_shared<TOrvoTaskNoteList>();
    return FNotes;
}

void TOrvoTask::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoTask*>(&Source)) {
        CopyOrvoTask(*src, *this);
        SetCreatedDT(src->GetCreatedDT());
    }
}

void TOrvoTask::Save()
{
    // Any creation date set or copied earlier is replaced when the task is new; a stored task
    // keeps its own.
    if (!HasID())
        SetCreatedDT(TOrvoDefaults::ServerDateTime());
    TOrvoID::Save();
}

void TOrvoTask::Validate()
{
    const int status = GetStatusID();
    // With initial status 1 (NotStarted), a change to 5 (Draft) is refused; with initial status 5
    // it is allowed.
    if (FInitialStatusID != TaskStatus::Draft && status == TaskStatus::Draft)
        throw EOrvoException(QStringLiteral("Once a task has been issued, it may not be marked as a Draft"));
    // The order decides which message appears: an untouched new task has owner -1 and status -1,
    // and as -1 is not Draft it fails here, before the status check below.
    if (GetOwnerID() == -1 && status != TaskStatus::Draft)
        throw EOrvoException(QStringLiteral("Owner must be selected for non-Draft tasks"));
    if (GetCreatorID() == -1)
        throw EMustBeSelected(QStringLiteral("Task Creator"));
    const INullDateTimePtr due = GetDueDT();
    // Only new tasks are checked, so a stored task that is already overdue can still be saved. A
    // due time equal to the server's time passes.
    if (!HasID() && !due->GetIsNull()) {
        const rtl::TDateTime now = TOrvoDefaults::ServerDateTime();
        if (due->GetDateTime().Value < now.Value)
            throw EDateCompareInvalid(QStringLiteral("Due"), due->GetDateTime(), QStringLiteral("Current"), now);
    }
    if (GetPriorityID() == -1)
        throw EMustBeSelected(QStringLiteral("Priority"));
    if (status == -1)
        throw EMustBeSelected(QStringLiteral("Status"));
    if (GetSubject().isEmpty())
        throw ECannotBeEmpty(QStringLiteral("Subject"));
    if (GetSubCategoryID() == -1)
        throw EMustBeSelected(QStringLiteral("Task Subcategory"));
}

void TOrvoTask::SetAsHistoryItem()
{
    // Changes these three fields only; subject, sub-category, customer and completion date stay as
    // the caller left them.
    SetOwnerID(-1);
    SetPriorityID(TaskPriority::HistoryItem);
    SetStatusID(TaskStatus::Complete);
}

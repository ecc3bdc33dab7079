/*
 * Reads and writes tasks through stored procedures and keeps the filters of the task list and the
 * customer history as parameter values of their queries. The constructor declares the statements,
 * the setters fill in parameters, and a later refresh sends them. Saving a task runs the insert or
 * update, the customer link and the new notes in one transaction. The bulk commands move through
 * the open history dataset by bookmark, run one procedure call per row in a transaction, and then
 * refresh that dataset.
 */
#include "dm_Tasks.h"
#include "un_TaskNotes.h"
#include "un_Tasks.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/Exception.h"

// Parameters set after their statements are declared.
namespace TasksParam {
// Names without an at sign must match the placeholders in the statement texts below, so a rename
// has to be made in both places.
const QString ID = QStringLiteral("ID");
const QString SelectionCriterion = QStringLiteral("SelectionCriterion");
const QString ContactID = QStringLiteral("ContactID");
const QString StatusID = QStringLiteral("StatusID");
const QString CustID = QStringLiteral("CustID");
const QString CatID = QStringLiteral("CatID");
const QString IsCatID = QStringLiteral("IsCatID");
const QString HideCompleted = QStringLiteral("hideCompleted");
const QString DateRangeId = QStringLiteral("dateRangeId");
const QString OwnerID = QStringLiteral("OwnerID");
const QString Offset = QStringLiteral("offset");
const QString Limit = QStringLiteral("limit");
const QString IncludeArchived = QStringLiteral("IncludeArchived");
const QString TaskID = QStringLiteral("TaskID");
// The statement text uses this same spelling for its placeholder and its procedure argument;
// correcting only one side would break the lookup.
const QString ChunkSize = QStringLiteral("chuncksize");
const QString MaxLines = QStringLiteral("maxLines");
// The statements differ in letter case: the note chunk query has :TaskID while the note lines
// query has :taskID. Each constant follows the text it serves.
const QString LowerTaskID = QStringLiteral("taskID");
const QString LowerContactID = QStringLiteral("contactID");
// procedure parameters
const QString pTaskID = QStringLiteral("@TaskID");
const QString pCustID = QStringLiteral("@CustID");
const QString pContactID = QStringLiteral("@contactID");
const QString pPriorityID = QStringLiteral("@PriorityID");
const QString pSubject = QStringLiteral("@Subject");
const QString pCreatorContactID = QStringLiteral("@CreatorContactID");
const QString pCreatedDateTime = QStringLiteral("@CreatedDateTime");
const QString pDueDateTime = QStringLiteral("@DueDateTime");
const QString pStatusID = QStringLiteral("@StatusID");
const QString pTaskSubCategoryID = QStringLiteral("@TaskSubCategoryID");
const QString pTaskParentID = QStringLiteral("@TaskParentID");
const QString pOutServiceId = QStringLiteral("@OutServiceId");
const QString pReferenceNoOverride = QStringLiteral("@ReferenceNoOverride");
const QString pOwnerID = QStringLiteral("@OwnerID");
const QString pCreatorNote = QStringLiteral("@CreatorNote");
const QString pNotStarted = QStringLiteral("@NotStarted");
const QString pInProgress = QStringLiteral("@InProgress");
const QString pWaiting = QStringLiteral("@Waiting");
const QString pCreatorID = QStringLiteral("@CreatorID");
const QString pCustomerID = QStringLiteral("@CustomerID");
const QString pTaskId = QStringLiteral("@TaskId");
const QString pTaskNoteSubject = QStringLiteral("@TaskNoteSubject");
const QString pTaskNoteDetail = QStringLiteral("@TaskNoteDetail");
const QString pcontactId = QStringLiteral("@contactId");
const QString pDoAddNote = QStringLiteral("@DoAddNote");
// history columns
const QString HistoryID = QStringLiteral("HistoryID");
// Column of the history rows that holds a task's owner, not to be confused with the OwnerID
// parameter that filters those rows.
const QString HistoryOwnerId = QStringLiteral("OwnerId");
const QString HistoryStatusID = QStringLiteral("StatusID");
} // namespace TasksParam

namespace {

int CurrentUserID() { return OrvoGlobals().DBOrvo().getCurrentUser()->GetID(); }

// Turns a null parameter into -1, the value used here for "no ID". A caller cannot tell a null
// from a stored -1.
int NullableInt(const db::Param& P) { return P.IsNull() ? -1 : P.AsInteger(); }

// Write side of NullableInt. Which values are stored as null is decided in SetDBIntParamValue, not
// here.
void SetNullableInt(db::Param& P, int Value) { dbproc::SetDBIntParamValue(P, Value); }

} // namespace

TdmTasks::TdmTasks()
{
    using TP = db::ProcParam;
    using db::FieldType;
    using db::ParamDirection;
    namespace P = TasksParam;

    // The task list and the customer history read over this connection. The bulk commands run
    // their transactions on the one from GetDatabaseConnection, which is why the history is
    // refreshed after the commit and not inside it.
    dbTask = AddConnection(QStringLiteral("DRMQ_Task"));
    dbTask->AutoReconnect = true;

    qryGetTask = AddQuery(QStringLiteral("qryGetTask"), QStringLiteral("exec dbo.spGetTask @TaskID = :ID"),
                          {{P::ID, FieldType::Integer}});
    // The row is written through the procedures, never by the dataset.
    qryGetTask->SetCachedUpdates(true);
    // Marking each cached change as applied lets ApplyUpdates in Save empty the cache without
    // sending any statement of its own.
    qryGetTask->OnUpdateRecord = [](db::DataSet&, db::UpdateRequest, db::UpdateAction& Action) { Action = db::UpdateAction::Applied; };

    // The criterion starts at 1, so GetRefreshType gives rtcInbox before any setter has run.
    // Contact and status have no starting value and read as -1 through their getters while null.
    qryViewTasks = AddQuery(QStringLiteral("qryViewTasks"),
                            QStringLiteral("exec dbo.spViewTasks @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                           "@SelectionCriterion = :SelectionCriterion, @ContactID = :ContactID, @StatusID = :StatusID"),
                            {SearchColumnParam,
                             SearchTextParam,
                             {P::SelectionCriterion, FieldType::Integer, 1},
                             {P::ContactID, FieldType::Integer},
                             {P::StatusID, FieldType::Integer}},
                            *dbTask);
    // The three flags start as false because their getters read them straight as booleans. The IDs
    // get no starting value, and their getters handle null instead.
    qryViewCustHistory = AddQuery(
        QStringLiteral("qryViewCustHistory"),
        QStringLiteral("exec dbo.spViewCustTaskHistory @CustID = :CustID, @CatID = :CatID, @IsCatID = :IsCatID, "
                       "@hideCompleted = :hideCompleted, @dateRangeId = :dateRangeId, @ownerID = :OwnerID, @offset = :offset, "
                       "@limit = :limit, @IncludeArchived = :IncludeArchived"),
        {{P::CustID, FieldType::Integer},
         {P::CatID, FieldType::Integer},
         {P::IsCatID, FieldType::Boolean, false},
         {P::HideCompleted, FieldType::Boolean, false},
         {P::DateRangeId, FieldType::Integer},
         {P::OwnerID, FieldType::Integer},
         {P::Offset, FieldType::Integer},
         {P::Limit, FieldType::Integer},
         {P::IncludeArchived, FieldType::Boolean, false}},
        *dbTask);

    // The task ID is declared as input and output because Save reads the new row's ID from it
    // after the call. The lengths given for the subject (100) and reference (50) belong to the
    // parameter declaration, so they must be kept in step with the procedure.
    spInsertTask = AddStoredProc(QStringLiteral("spInsertTask"), QStringLiteral("dbo.spInsertTask"),
                                 {db::ReturnValue,
                                  TP(P::pTaskID, FieldType::Integer, ParamDirection::InputOutput),
                                  TP(P::pPriorityID, FieldType::Integer),
                                  TP(P::pSubject, FieldType::WideString, ParamDirection::Input, 100),
                                  TP(P::pCreatorContactID, FieldType::Integer),
                                  TP(P::pCreatedDateTime, FieldType::DateTime),
                                  TP(P::pDueDateTime, FieldType::DateTime),
                                  TP(P::pStatusID, FieldType::Integer),
                                  TP(P::pTaskSubCategoryID, FieldType::Integer),
                                  TP(P::pTaskParentID, FieldType::Integer),
                                  TP(P::pOutServiceId, FieldType::Integer),
                                  TP(QStringLiteral("@InServiceID"), FieldType::Integer),
                                  TP(P::pReferenceNoOverride, FieldType::WideString, ParamDirection::Input, 50),
                                  TP(P::pOwnerID, FieldType::Integer),
                                  TP(P::pCreatorNote, FieldType::WideMemo)});
    // Here the task ID is input only. Save still reads it after the call and gets back the same ID
    // that LoadParams put in.
    spUpdateTask = AddStoredProc(QStringLiteral("spUpdateTask"), QStringLiteral("dbo.spUpdateTask"),
                                 {db::ReturnValue,
                                  TP(P::pTaskID, FieldType::Integer),
                                  TP(P::pPriorityID, FieldType::Integer),
                                  TP(P::pSubject, FieldType::WideString, ParamDirection::Input, 100),
                                  TP(P::pCreatorContactID, FieldType::Integer),
                                  TP(P::pCreatedDateTime, FieldType::DateTime),
                                  TP(P::pDueDateTime, FieldType::DateTime),
                                  TP(P::pStatusID, FieldType::Integer),
                                  TP(P::pTaskSubCategoryID, FieldType::Integer),
                                  TP(P::pTaskParentID, FieldType::Integer),
                                  TP(P::pOwnerID, FieldType::Integer),
                                  TP(P::pCreatorNote, FieldType::WideMemo),
                                  TP(QStringLiteral("@CreatorNoteUpdateKind"), FieldType::Integer)});
    spAssociateCustomerWithTask = AddStoredProc(QStringLiteral("spAssociateCustomerWithTask"),
                                                QStringLiteral("dbo.spAssociateCustomerWithTask"),
                                                {db::ReturnValue, TP(P::pTaskID, FieldType::Integer), TP(P::pCustID, FieldType::Integer)});
    // Used by ChangeSelectedCustTaskHistoryOwnership, once for each selected task.
    spAssociateContactWithTask = AddStoredProc(QStringLiteral("spAssociateContactWithTask"),
                                               QStringLiteral("dbo.spAssociateContactWithTask"),
                                               {db::ReturnValue, TP(P::pTaskID, FieldType::Integer), TP(P::pContactID, FieldType::Integer)});
    // The three counters carry results back, so GetNumberOfTasksForContact reads them from the
    // parameters and not from a result set.
    spGetNumTasksForContact = AddStoredProc(QStringLiteral("spGetNumTasksForContact"), QStringLiteral("dbo.spGetNumTasksForContact"),
                                            {db::ReturnValue,
                                             TP(P::pContactID, FieldType::Integer),
                                             TP(P::pNotStarted, FieldType::Integer, ParamDirection::InputOutput),
                                             TP(P::pInProgress, FieldType::Integer, ParamDirection::InputOutput),
                                             TP(P::pWaiting, FieldType::Integer, ParamDirection::InputOutput)});
    spInsertHistoryItem = AddStoredProc(QStringLiteral("spInsertHistoryItem"), QStringLiteral("dbo.spInsertHistoryItem"),
                                        {db::ReturnValue,
                                         TP(P::pSubject, FieldType::WideString, ParamDirection::Input, 100),
                                         TP(P::pCreatorID, FieldType::Integer),
                                         TP(P::pCreatedDateTime, FieldType::DateTime),
                                         TP(P::pTaskSubCategoryID, FieldType::Integer),
                                         TP(P::pCreatorNote, FieldType::WideMemo),
                                         TP(P::pCustomerID, FieldType::Integer),
                                         TP(P::pTaskID, FieldType::Integer, ParamDirection::InputOutput)});
    // This procedure's names are spelled @TaskId and @contactId, so it has constants of its own
    // beside pTaskID and pContactID, which differ only in letter case.
    spCompleteTask = AddStoredProc(QStringLiteral("spCompleteTask"), QStringLiteral("dbo.spCompleteTask"),
                                   {db::ReturnValue,
                                    TP(P::pTaskId, FieldType::Integer),
                                    TP(P::pTaskNoteSubject, FieldType::WideString, ParamDirection::Input, 50),
                                    TP(P::pTaskNoteDetail, FieldType::WideMemo),
                                    TP(P::pcontactId, FieldType::Integer),
                                    TP(P::pDoAddNote, FieldType::Boolean)});
    qryViewTaskAssignedContact = AddQuery(QStringLiteral("qryViewTaskAssignedContact"),
                                          QStringLiteral("exec dbo.spViewTaskAssignedContact @taskID = :TaskID"),
                                          {{P::TaskID, FieldType::Integer}});
    qryViewContactTaskViewPermissions = AddQuery(QStringLiteral("qryViewContactTaskViewPermissions"),
                                                 QStringLiteral("exec dbo.spViewContactTaskViewPermissions @contactID = :contactID"),
                                                 {{P::LowerContactID, FieldType::Integer}});
    // Delivers one piece of a creator note from a given offset. GetTaskCreatorNote calls it
    // repeatedly to put the whole text together.
    qryGetTaskCreatorNoteChunk = AddQuery(
        QStringLiteral("qryGetTaskCreatorNoteChunk"),
        QStringLiteral("exec dbo.spReadTaskCreatorNoteChunk @TaskID = :TaskID, @offset = :offset, @chuncksize = :chuncksize"),
        {{P::TaskID, FieldType::Integer}, {P::Offset, FieldType::Integer}, {P::ChunkSize, FieldType::Integer}});
    // Same arrangement as for qryGetTask: a change in the cached rows is reported as done and
    // never sent.
    qryGetTaskCreatorNoteChunk->SetCachedUpdates(true);
    qryGetTaskCreatorNoteChunk->OnUpdateRecord = [](db::DataSet&, db::UpdateRequest, db::UpdateAction& Action) {
        Action = db::UpdateAction::Applied;
    };
    qryViewTaskCreatorNoteLines = AddQuery(QStringLiteral("qryViewTaskCreatorNoteLines"),
                                           QStringLiteral("exec dbo.spViewTaskCreatorNoteLines @taskID = :taskID, @maxLines = :maxLines"),
                                           {{P::LowerTaskID, FieldType::Integer}, {P::MaxLines, FieldType::Integer}});
    // Takes the same kind of filter as the customer history but has its own parameters, so filling
    // it does not disturb the history's current filter.
    qryViewCustTaskOwners = AddQuery(QStringLiteral("qryViewCustTaskOwners"),
                                     QStringLiteral("exec dbo.spViewCustTaskOwners @CustID = :CustID, @CatID = :CatID, @IsCatID = :IsCatID, "
                                                    "@hideCompleted = :hideCompleted, @dateRangeId = :dateRangeId"),
                                     {{P::CustID, FieldType::Integer},
                                      {P::CatID, FieldType::Integer},
                                      {P::IsCatID, FieldType::Boolean, false},
                                      {P::HideCompleted, FieldType::Boolean, false},
                                      {P::DateRangeId, FieldType::Integer}});
}

TdmTasks::~TdmTasks() = default;

db::DataSet* TdmTasks::GetDataSet() { return qryGetTask; }
db::DataSet* TdmTasks::GetViewDataset() { return qryViewTasks; }
// Hands out the live dataset, so callers share its cursor with the bulk commands, which move it
// while they work.
db::DataSet* TdmTasks::HistoryDataset() const { return qryViewCustHistory; }

TdmDataDef TdmTasks::GetDataDef() const { return {OrvoClassOf<TOrvoTask>(), QStringLiteral("Task")}; }

// The list is created at the first call and the same object is returned from then on, so what a
// caller puts in it is still there at the next call.
TOrvoIDStringList& TdmTasks::ContactsToView()
{
    if (!FContactsToView)
        FContactsToView = std::make_unique<TOrvoIDStringList>();
    return *FContactsToView;
}

// ---- one task

void TdmTasks::Load(int ID, IOrvoPersistentObject& Object)
{
    // The base class loads the task itself first; the notes are added afterwards.
    TdmData::Load(ID, Object);
    auto* task = dynamic_cast<IOrvoTask*>(&Object);
    // An object that is not a task keeps what the base class loaded and gets no notes. Save is
    // stricter and raises a cast error in the same case.
    if (!task)
        return;
    TOrvoTaskNotes notes;
    notes.RefreshTaskNotesForTaskDataset(ID);
    const IListPtr list = task->GetNotes();
    // Emptying the list first keeps a second Load of the same object from doubling its notes.
    list->Clear();
    // The rows are reached through the local notes object, so keep that object in scope for the
    // whole loop.
    db::DataSet& rows = *notes.TaskNotesForTaskDataset();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        auto note = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTaskNote>();
        // The rows supply only the note IDs, and each note then loads itself. A task with 12 notes
        // therefore takes one list read and 12 single loads.
        note->Load(rows.FieldByName(QStringLiteral("TaskNoteID")).AsInteger());
        list->Add(note);
    }
}

// Fills the parameters of the insert or update procedure, chosen by the data mode, so Save must
// set that mode first. The shared block in the middle works because both procedures use the same
// names for those values.
void TdmTasks::LoadParams(IOrvoTask& Task)
{
    namespace P = TasksParam;
    db::StoredProc* proc = nullptr;
    switch (GetDataMode()) {
    case TUpdateKind::ukInsert:
        proc = spInsertTask;
        dbproc::SetVarcharMaxParam(proc->ParamByName(P::pCreatorNote), Task.GetCreatorNote());
        break;
    case TUpdateKind::ukModify:
        proc = spUpdateTask;
        // An update has to name its row. On an insert the ID comes back from the procedure
        // instead.
        proc->ParamByName(P::pTaskID).SetAsInteger(Task.GetID());
        break;
    // A delete has no task values to pass, so no parameter is touched.
    case TUpdateKind::ukDelete:
        return;
    default:
        // Any other mode is refused here, before proc could be used as a null pointer below.
        throw EOrvoException(QStringLiteral("unexpected DataMode in TdmTasks.LoadParams"));
    }
    proc->ParamByName(P::pPriorityID).SetAsInteger(Task.GetPriorityID());
    proc->ParamByName(P::pSubject).SetAsString(Task.GetSubject());
    proc->ParamByName(P::pCreatorContactID).SetAsInteger(Task.GetCreatorID());
    proc->ParamByName(P::pCreatedDateTime).SetAsDateTime(Task.GetCreatedDT());
    // The due date is an object that can be null, so it goes through a helper, while the creation
    // date is set directly.
    dbproc::SetDbParamValue(proc->ParamByName(P::pDueDateTime), Task.GetDueDT());
    proc->ParamByName(P::pStatusID).SetAsInteger(Task.GetStatusID());
    proc->ParamByName(P::pTaskSubCategoryID).SetAsInteger(Task.GetSubCategoryID());
    // A task need not have a parent, so this ID takes the nullable route, unlike priority, status
    // and owner.
    SetNullableInt(proc->ParamByName(P::pTaskParentID), Task.GetParentID());
    // Service and reference number are declared only for the insert procedure. Looking them up on
    // spUpdateTask would fail, so they must stay inside this branch.
    if (GetDataMode() == TUpdateKind::ukInsert) {
        SetNullableInt(proc->ParamByName(P::pOutServiceId), Task.GetServiceID());
        const QString reference = Task.GetReferenceNoOverride();
        // The procedure object is reused between saves. Clearing the parameter sends null and
        // keeps the reference number of an earlier task from being sent again.
        if (reference.isEmpty())
            proc->ParamByName(P::pReferenceNoOverride).Clear();
        else
            proc->ParamByName(P::pReferenceNoOverride).SetAsString(reference);
    }
    proc->ParamByName(P::pOwnerID).SetAsInteger(Task.GetOwnerID());
}

// Saves a task together with its new notes, or nothing at all. ID -1 marks a new task and leads to
// an insert; with another ID the existing row is updated. The work goes in three stages: checks,
// the transaction, and then settling the dataset's cache.
void TdmTasks::Save(IOrvoPersistentObject& Object)
{
    auto* task = dynamic_cast<IOrvoTask*>(&Object);
    if (!task)
        RaiseIntfCastError();
    // A note that would be refused is refused before anything is written: a
    // note saved and then rolled back would keep the ID of a row that is gone.
    const IListPtr notes = task->GetNotes();
    // Only unsaved notes (ID -1) are checked, because AfterTaskSave writes only those.
    for (int i = 0; i < notes->Count(); ++i)
        if (auto* note = dynamic_cast<TOrvoID*>(notes->Item(i).get()); note && note->GetID() == -1)
            note->Validate();
    db::DataSet& ds = *GetDataSet();
    // Settles an edit still open in the dataset before the procedures run.
    ds.CheckBrowseMode();
    const bool inserting = Object.GetID() == -1;
    // LoadParams picks its procedure by this mode, so it has to be set before the transaction
    // starts.
    SetDataMode(inserting ? TUpdateKind::ukInsert : TUpdateKind::ukModify);
    try {
        // The task row, the customer link and the new notes share this transaction, so an error in
        // a note also takes back the task row.
        InTransaction([&] {
            LoadParams(*task);
            BeforeSave(Object);
            db::StoredProc* proc = inserting ? spInsertTask : spUpdateTask;
            proc->ExecProc();
            // The ID must be in the object before AfterTaskSave runs, because the customer link
            // and the notes refer to it.
            Object.SetID(proc->ParamByName(TasksParam::pTaskID).AsInteger());
            AfterTaskSave(*task);
            // Sets the ID from the insert procedure once more, so that a new task ends with its
            // row's ID even if a step in AfterTaskSave changed the object.
            if (inserting)
                Object.SetID(spInsertTask->ParamByName(TasksParam::pTaskID).AsInteger());
        });
    } catch (...) {
        // The values stay as they were set; a new task is still unsaved.
        if (inserting)
            Object.SetID(-1);
        // Passing the error on skips the steps below: cached updates are not committed, and the
        // data mode stays as set for this attempt.
        throw;
    }
    ds.CheckBrowseMode();
    // Applying only runs the handler from the constructor, since the row has already been written.
    // CommitUpdates then drops the cached changes so that the next save starts without them.
    if (ds.UpdatesPending())
        ds.ApplyUpdates(-1);
    ds.CommitUpdates();
    // The object has a row by now, so further work on it is an update, even if this save was an
    // insert.
    SetDataMode(TUpdateKind::ukModify);
}

// Second half of Save, run inside its transaction once the task has its ID. An exception from any
// step here rolls back the task row as well.
void TdmTasks::AfterTaskSave(IOrvoTask& Task)
{
    namespace P = TasksParam;
    TdmData::AfterSave(Task);
    // A completion time already present is kept, so saving a completed task again does not move
    // it. The time comes from TOrvoDefaults::ServerDateTime and is set on the object only; the
    // update procedure has no parameter for it.
    if (Task.GetStatusID() == TaskStatus::Complete && Task.GetCompletedDT()->GetIsNull()) {
        INullDateTimePtr completed = CreateNullDateTime();
        completed->SetDateTime(false, TOrvoDefaults::ServerDateTime());
        Task.SetCompletedDT(completed);
    }
    // Without a customer (-1) there is nothing to link, and the procedure is not called.
    if (Task.GetCustomerID() != -1) {
        spAssociateCustomerWithTask->ParamByName(P::pTaskID).SetAsInteger(Task.GetID());
        spAssociateCustomerWithTask->ParamByName(P::pCustID).SetAsInteger(Task.GetCustomerID());
        spAssociateCustomerWithTask->ExecProc();
    }
    const IListPtr notes = Task.GetNotes();
    for (int i = 0; i < notes->Count(); ++i) {
        auto note = std::dynamic_pointer_cast<IOrvoTaskNote>(notes->Item(i));
        // Notes that already have an ID are passed over, so this save does not write changes made
        // to them.
        if (!note || note->GetID() != -1)
            continue;
        // A note added before the task had an ID belongs to it now.
        if (note->GetTaskID() == -1)
            note->SetTaskID(Task.GetID());
        // The task ID must be set before this call, or the note would be saved with -1 as its
        // task.
        note->Save();
    }
}

void TdmTasks::LoadViewDataSet()
{
    // The search values are parameters of the query, so they have to be in place before the
    // refresh runs it.
    SetSearchParams();
    // Every row is fetched when the list opens.
    dbproc::RefreshIt(*qryViewTasks, true);
    ViewDatasetLoaded = true;
}

// ---- task list filter

TOrvoRefreshTaskCriterion TdmTasks::GetRefreshType() const
{
    const db::Param& p = qryViewTasks->ParamByName(TasksParam::SelectionCriterion);
    // Null becomes 0, which no case accepts. A cleared criterion therefore raises the conversion
    // error and is not taken for the inbox.
    const int code = p.IsNull() ? 0 : p.AsInteger();
    switch (code) {
    case 1:
        return TOrvoRefreshTaskCriterion::rtcInbox;
    case 2:
        return TOrvoRefreshTaskCriterion::rtcDraft;
    case 3:
        return TOrvoRefreshTaskCriterion::rtcOutbox;
    default:
        throw rtl::EConvertError(QStringLiteral("Cannot convert Integer '%1' to TOrvoRefreshTaskCriterion").arg(code));
    }
}

// Inverse of GetRefreshType: rtcDraft is stored as 2, and 2 reads back as rtcDraft. A new
// criterion needs a case in both switches. The list itself changes only at the next
// LoadViewDataSet.
void TdmTasks::SetRefreshType(TOrvoRefreshTaskCriterion Value)
{
    int code = 0;
    switch (Value) {
    case TOrvoRefreshTaskCriterion::rtcInbox:
        code = 1;
        break;
    case TOrvoRefreshTaskCriterion::rtcDraft:
        code = 2;
        break;
    case TOrvoRefreshTaskCriterion::rtcOutbox:
        code = 3;
        break;
    default:
        // Raised before the parameter is touched, so the previous criterion stays in force.
        throw rtl::EConvertError(QStringLiteral("Cannot convert unknown TOrvoRefreshTaskCriterion to Integer"));
    }
    qryViewTasks->ParamByName(TasksParam::SelectionCriterion).SetAsInteger(code);
}

int TdmTasks::GetStatusID() const { return NullableInt(qryViewTasks->ParamByName(TasksParam::StatusID)); }
// The nullable helper is used here, while the ID setters of the customer history below store the
// number exactly as given.
void TdmTasks::SetStatusID(int Value) { SetNullableInt(qryViewTasks->ParamByName(TasksParam::StatusID), Value); }
int TdmTasks::GetContactID() const { return NullableInt(qryViewTasks->ParamByName(TasksParam::ContactID)); }
void TdmTasks::SetContactID(int Value) { SetNullableInt(qryViewTasks->ParamByName(TasksParam::ContactID), Value); }
// A closed list counts as 0. The record count covers the whole list because LoadViewDataSet asks
// for all rows to be fetched.
int TdmTasks::GetNumberOfViewedTasks() const { return qryViewTasks->Active() ? qryViewTasks->RecordCount() : 0; }

// ---- customer task history filter

int TdmTasks::GetCustomerID() const { return NullableInt(qryViewCustHistory->ParamByName(TasksParam::CustID)); }
// Setting a history filter only changes the parameter; the rows stay as they are until the dataset
// is refreshed, for example by ReopenHistory. A -1 is sent as -1 and not as null, though the
// getter returns -1 in both cases.
void TdmTasks::SetCustomerID(int Value) { qryViewCustHistory->ParamByName(TasksParam::CustID).SetAsInteger(Value); }
int TdmTasks::GetCategoryID() const { return NullableInt(qryViewCustHistory->ParamByName(TasksParam::CatID)); }
void TdmTasks::SetCategoryID(int Value) { qryViewCustHistory->ParamByName(TasksParam::CatID).SetAsInteger(Value); }
bool TdmTasks::GetIsCategoryID() const { return qryViewCustHistory->ParamByName(TasksParam::IsCatID).AsBoolean(); }
void TdmTasks::SetIsCategoryID(bool Value) { qryViewCustHistory->ParamByName(TasksParam::IsCatID).SetAsBoolean(Value); }
bool TdmTasks::GetHideCompletedTasks() const { return qryViewCustHistory->ParamByName(TasksParam::HideCompleted).AsBoolean(); }
void TdmTasks::SetHideCompletedTasks(bool Value) { qryViewCustHistory->ParamByName(TasksParam::HideCompleted).SetAsBoolean(Value); }
quint8 TdmTasks::GetdateRangeID() const
{
    const db::Param& p = qryViewCustHistory->ParamByName(TasksParam::DateRangeId);
    // An unset date range reads as 0, not -1, since the result type is unsigned. The setter takes
    // the same type, so values stored through it fit without loss.
    return p.IsNull() ? 0 : quint8(p.AsInteger());
}
void TdmTasks::SetdateRangeID(quint8 Value) { qryViewCustHistory->ParamByName(TasksParam::DateRangeId).SetAsInteger(Value); }
int TdmTasks::GetHistoryFilterOwnerID() const { return NullableInt(qryViewCustHistory->ParamByName(TasksParam::OwnerID)); }
void TdmTasks::SetHistoryFilterOwnerID(int Value) { qryViewCustHistory->ParamByName(TasksParam::OwnerID).SetAsInteger(Value); }
bool TdmTasks::GetIncludeArchived() const { return qryViewCustHistory->ParamByName(TasksParam::IncludeArchived).AsBoolean(); }
void TdmTasks::SetIncludeArchived(bool Value) { qryViewCustHistory->ParamByName(TasksParam::IncludeArchived).SetAsBoolean(Value); }

// ---- services

QString TdmTasks::GetNumberOfTasksForContact(int ContactID)
{
    namespace P = TasksParam;
    db::StoredProc& proc = *spGetNumTasksForContact;
    // Closes the procedure on every way out, including the early return and the rethrow. On the
    // normal path the result string is built before this destructor runs, so the counters can
    // still be read.
    struct Closer {
        db::StoredProc& Proc;
        ~Closer() { Proc.Close(); }
    } closer{proc};
    try {
        proc.ParamByName(P::pContactID).SetAsInteger(ContactID);
        proc.ExecProc();
    } catch (const db::EDatabaseError& e) {
        // A failed write to the server gives an empty string, so the caller sees no counts and no
        // error. The message must match this text exactly; any other database error goes on to the
        // caller.
        if (e.Message() == QLatin1String("Write to SQL Server Failed"))
            return {};
        throw;
    }
    // The order is not started, in progress, waiting: counts of 3, 1 and 0 give "3/1/0".
    return proc.ParamByName(P::pNotStarted).AsString() + QLatin1Char('/') + proc.ParamByName(P::pInProgress).AsString()
         + QLatin1Char('/') + proc.ParamByName(P::pWaiting).AsString();
}

// Writes a history item with a single call, outside any transaction opened here. The open history
// dataset is not refreshed, so the item appears there only after a ReopenHistory or another
// refresh.
void TdmTasks::CreateHistoryItem(const QString& Subject, int CreatorID, int CustomerID, const QString& CreatorNote,
                                 int TaskSubCategoryID, rtl::TDateTime CreatedDateTime)
{
    namespace P = TasksParam;
    db::StoredProc& proc = *spInsertHistoryItem;
    proc.ParamByName(P::pSubject).SetAsString(Subject);
    // Creator, subcategory and customer all take the nullable route, as each may be missing.
    SetNullableInt(proc.ParamByName(P::pCreatorID), CreatorID);
    proc.ParamByName(P::pCreatedDateTime).SetAsDateTime(CreatedDateTime);
    SetNullableInt(proc.ParamByName(P::pTaskSubCategoryID), TaskSubCategoryID);
    dbproc::SetVarcharMaxParam(proc.ParamByName(P::pCreatorNote), CreatorNote);
    SetNullableInt(proc.ParamByName(P::pCustomerID), CustomerID);
    proc.ExecProc();
}

void TdmTasks::ReopenHistory()
{
    db::DataSet& history = *qryViewCustHistory;
    // Remembers the row by its ID, because the refresh replaces the rows. With a closed or empty
    // history the variant stays invalid and no search is made below.
    const QVariant current = history.Active() && !history.IsEmpty() ? history.FieldValues(TasksParam::HistoryID) : QVariant();
    dbproc::RefreshIt(history, false);
    try {
        // The row may be missing from the new result, for example after a filter change, so the
        // outcome of the search is not checked.
        if (current.isValid())
            history.Locate(TasksParam::HistoryID, current);
    } catch (...) {
        // Going back to the row is a convenience only.
    }
}

// Completes the selected history rows for the current user and adds the same note to each. Either
// all of them are completed or none, and an empty selection does nothing.
void TdmTasks::CompleteTasks(const QString& TaskNoteSubject, const QString& TaskNoteDetail, const TBookmarkList& TaskIDs)
{
    namespace P = TasksParam;
    if (TaskIDs.empty())
        return;
    db::DataSet& history = *qryViewCustHistory;
    // Taken before the loop below moves the cursor away from the user's row.
    const QByteArray current = history.GetBookmark();
    {
        // Keeps attached controls from following the cursor through the selected rows.
        db::ControlsDisabled disabled(&history);
        db::StoredProc& proc = *spCompleteTask;
        // User, note and flag are the same for the whole selection, so they are set once and only
        // the task ID changes inside the loop.
        proc.ParamByName(P::pcontactId).SetAsInteger(CurrentUserID());
        proc.ParamByName(P::pTaskNoteSubject).SetAsString(TaskNoteSubject);
        dbproc::SetVarcharMaxParam(proc.ParamByName(P::pTaskNoteDetail), TaskNoteDetail);
        proc.ParamByName(P::pDoAddNote).SetAsBoolean(true);
        try {
            // One transaction spans all rows: if the third of three tasks fails, the first two are
            // taken back as well.
            dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
                for (const QByteArray& bookmark : TaskIDs) {
                    history.GotoBookmark(bookmark);
                    proc.ParamByName(P::pTaskId).SetAsInteger(history.FieldByName(P::HistoryID).AsInteger());
                    proc.ExecProc();
                }
            });
        } catch (...) {
            try {
                // A failure to move back is swallowed here, so that the caller gets the original
                // error and not this one.
                history.GotoBookmark(current);
            } catch (...) {
            }
            throw;
        }
        // Read on the history's own connection once the completions are committed.
        dbproc::RefreshIt(history, false);
    }
    // By now the block above has ended and the controls are enabled again, so they follow this
    // move.
    try {
        history.GotoBookmark(current);
    } catch (...) {
        // Going back to the row is a convenience only.
    }
}

// Answers whether the current user may complete the whole selection: each row must belong to that
// user and be not started, in progress or waiting. An empty selection gives false.
bool TdmTasks::CanSelectedTasksBeCompleted(const TBookmarkList& TaskIDs)
{
    namespace P = TasksParam;
    if (TaskIDs.empty())
        return false;
    db::DataSet& history = *qryViewCustHistory;
    const QByteArray current = history.GetBookmark();
    const int user = CurrentUserID();
    bool result = true;
    {
        db::ControlsDisabled disabled(&history);
        for (const QByteArray& bookmark : TaskIDs) {
            history.GotoBookmark(bookmark);
            const db::Field& owner = history.FieldByName(P::HistoryOwnerId);
            const db::Field& status = history.FieldByName(P::HistoryStatusID);
            // Replaces a null status with -1, so the comparison below needs no null check of its
            // own.
            const int statusID = status.IsNull() ? -1 : status.AsInteger();
            // For user 7, a waiting task owned by 7 passes, while one owned by 9 or by nobody
            // makes the answer false.
            if (owner.IsNull() || owner.AsInteger() != user
                || (statusID != TaskStatus::NotStarted && statusID != TaskStatus::InProgress && statusID != TaskStatus::Waiting)) {
                result = false;
                // One unsuitable row settles the answer, so the remaining bookmarks need not be
                // visited.
                break;
            }
        }
        // There is no bookmark to return to if the dataset had no current row.
        if (!current.isEmpty())
            history.GotoBookmark(current);
    }
    return result;
}

// Gives the selected history rows to another contact in one transaction, so an error leaves every
// owner as it was. An empty selection does nothing.
void TdmTasks::ChangeSelectedCustTaskHistoryOwnership(int ContactID, const TBookmarkList& TaskIDs)
{
    namespace P = TasksParam;
    if (TaskIDs.empty())
        return;
    db::DataSet& history = *qryViewCustHistory;
    const QByteArray current = history.GetBookmark();
    {
        db::ControlsDisabled disabled(&history);
        // Puts the cursor back on both the normal and the error path. Declared after the disabled
        // guard, it is destroyed first, so the move happens while the controls are still disabled.
        // It holds current by reference, so that variable must stay outside this block.
        struct Restore {
            db::DataSet& History;
            const QByteArray& Current;
            ~Restore()
            {
                // A destructor that lets an exception out while another is in flight ends the
                // program, so errors are swallowed here.
                try {
                    if (!Current.isEmpty())
                        History.GotoBookmark(Current);
                } catch (...) {
                }
            }
        } restore{history, current};
        db::StoredProc& proc = *spAssociateContactWithTask;
        // The new owner is the same for all rows, so only the task ID is set in the loop.
        proc.ParamByName(P::pContactID).SetAsInteger(ContactID);
        dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
            for (const QByteArray& bookmark : TaskIDs) {
                history.GotoBookmark(bookmark);
                proc.ParamByName(P::pTaskID).SetAsInteger(history.FieldByName(P::HistoryID).AsInteger());
                proc.ExecProc();
            }
        });
        // Reached only after the commit; on an error the old rows stay on display. The cursor is
        // put back after this, on the refreshed rows.
        dbproc::RefreshIt(history, false);
    }
}

// Fills the list with the owners found for one customer and category filter. The filter comes from
// the arguments alone, not from the history's current settings. The list is emptied first, so
// after a failed query it holds no leftovers.
void TdmTasks::GetCustTaskOwners(int CustID, int CatID, TOrvoItemList& List, quint8 dateRangeID, bool HideCompleted, bool IsCatID)
{
    namespace P = TasksParam;
    List.Clear();
    db::Query& q = *qryViewCustTaskOwners;
    // Closes a result that an earlier failed call may have left open, before new values are set.
    q.Close();
    q.ParamByName(P::CustID).SetAsInteger(CustID);
    q.ParamByName(P::CatID).SetAsInteger(CatID);
    q.ParamByName(P::IsCatID).SetAsBoolean(IsCatID);
    q.ParamByName(P::HideCompleted).SetAsBoolean(HideCompleted);
    q.ParamByName(P::DateRangeId).SetAsInteger(dateRangeID);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        TOrvoItem* item = List.Add();
        item->SetID(q.FieldByName(QStringLiteral("contactID")).AsInteger());
        item->SetDescription(q.FieldByName(QStringLiteral("FullName")).AsString());
    }
    q.Close();
}

void TdmTasks::LoadCreatorNote(int TaskID, QStringList& List, int MaxLines)
{
    namespace P = TasksParam;
    // Returns before the list is touched, so with a negative ID the caller keeps the lines it had.
    if (TaskID < 0)
        return;
    db::Query& q = *qryViewTaskCreatorNoteLines;
    q.Close();
    q.ParamByName(P::LowerTaskID).SetAsInteger(TaskID);
    q.ParamByName(P::MaxLines).SetAsInteger(MaxLines);
    q.Open();
    // Cleared only once the query has opened, so an error up to that point leaves the previous
    // lines in place.
    List.clear();
    // The limit also goes to the procedure; checking it again here holds the list to MaxLines even
    // if more rows arrive. A limit of 0 gives an empty list.
    for (q.First(); !q.Eof() && List.size() < MaxLines; q.Next())
        List.append(q.FieldByName(QStringLiteral("Line")).AsString());
    q.Close();
}

// Builds the whole note by reading pieces until the procedure reports none left. Unlike
// LoadCreatorNote it sets no limit on the length, and an unsaved task (-1) gives an empty string
// without a query.
QString TdmTasks::GetTaskCreatorNote(int TaskID)
{
    namespace P = TasksParam;
    if (TaskID == -1)
        return {};
    constexpr int chunkSize = 500;
    db::Query& q = *qryGetTaskCreatorNoteChunk;
    // Reads one piece into chunk and returns the size the procedure reports for it. The query is
    // closed before and after, so each call runs afresh with its own offset.
    const auto read = [&](int offset, QString& chunk) {
        q.Close();
        q.ParamByName(P::TaskID).SetAsInteger(TaskID);
        q.ParamByName(P::Offset).SetAsInteger(offset);
        q.ParamByName(P::ChunkSize).SetAsInteger(chunkSize);
        q.Open();
        // No row counts as size 0, which ends the loop below.
        const int count = q.IsEmpty() ? 0 : q.FieldByName(QStringLiteral("bytesread")).AsInteger();
        chunk = q.IsEmpty() ? QString() : q.FieldByName(QStringLiteral("chunk")).AsString();
        q.Close();
        return count;
    };
    QString result;
    QString chunk;
    int total = 0;
    int count = read(0, chunk);
    // The offset grows by the reported size, not by the length of the string. If a note of 1200 is
    // reported as 500, 500 and 200, the reads start at 0, 500 and 1000, and a last one at 1200
    // returns 0 and stops the loop.
    while (count > 0) {
        result += chunk;
        total += count;
        count = read(total, chunk);
    }
    return result;
}

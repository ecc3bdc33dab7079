/*
 * Extends the quick-note form to the full task, with owner, status, customer, dates and notes. New
 * tasks reach AfterLoad through DoDataModeAction and stored ones through Load; it fills the
 * displays and remembers the initial status. UpdateControls then derives from status, owner,
 * creator and newness what the user may do, and runs again after changes to these. Save turns the
 * Draft and Completed boxes into a status through ChosenStatus and puts the initial status back on
 * failure. For a stored task, a change of owner is saved at once.
 */
#include "fm_Task.h"
#include "fm_TaskNote.h"
#include "un_TaskFormSeams.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "shell/lookups/un_LookupMembers.h"
#include "tasks_comms/tasks/un_OrvoTasks.h"
#include "shell/users/fm_ViewUsers.h"
#include "tasks_comms/grids/fr_StringGrid.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <limits>
#include <memory>

namespace {

// Complete and Draft do not count as open, so a task in either state cannot be taken over.
bool IsOpenStatus(int Status)
{
    return Status == TaskStatus::NotStarted || Status == TaskStatus::InProgress || Status == TaskStatus::Waiting;
}

// A stored note as read from the database.
IOrvoTaskNotePtr LoadTaskNote(int NoteID)
{
    auto note = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTaskNote>();
    note->Load(NoteID);
    return note;
}

// A stored task's creator's note comes with this many lines at most.
constexpr int SampleNoteLines = 200;
const QString DateTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");

void MakeRedBold(QWidget* Widget)
{
    QFont font = Widget->font();
    font.setBold(true);
    Widget->setFont(font);
    QPalette palette = Widget->palette();
    // Labels draw their text with WindowText and buttons with ButtonText; both are set because the
    // markers include both kinds.
    palette.setColor(QPalette::WindowText, Qt::red);
    palette.setColor(QPalette::ButtonText, Qt::red);
    Widget->setPalette(palette);
}

void SelectID(QComboBox& Combo, const TOrvoIDStringList& List, int ID)
{
    Combo.setCurrentIndex(List.GetIndexOfID(ID));
}

} // namespace

TfmTask::TfmTask(QWidget* AOwner) : TfmBasicTask(AOwner)
{
    setObjectName(QStringLiteral("fmTask"));
    setWindowTitle(QStringLiteral("Task"));
    setMinimumWidth(720);
    actSave->SetHint(QStringLiteral("Save information and close the form"));
    actCancel->SetHint(QStringLiteral("Close form"));

    actOwn = NewSecureAction(ActionList1, "actOwn", QStringLiteral("Take &Ownership"),
                             QStringLiteral("Take ownership of this task"), [this] { TakeOwnership(); });
    actPass = NewSecureAction(ActionList1, "actPass", QStringLiteral("&Pass"), QStringLiteral("Pass this task on to someone else"),
                              [this] { PickOwner(); });
    actSelectOwner = NewSecureAction(ActionList1, "actSelectOwner", QStringLiteral("..."), {}, [this] { PickOwner(); });
    actNewNote = NewSecureAction(ActionList1, "actNewNote", QStringLiteral("&New Note"), QStringLiteral("Create A New Note"),
                                 [this] { NewNote(); });
    actNewNote->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    actSelectCustomer = NewSecureAction(ActionList1, "actSelectCustomer", QStringLiteral("..."), QStringLiteral(" Select A Customer"),
                                        [this] {
                                            const int id = TTaskFormSeams::PickCustomer ? TTaskFormSeams::PickCustomer() : -1;
                                            // Just a positive ID is accepted, so with no picker
                                            // installed the present customer stays.
                                            if (id > 0)
                                                SetCustomerID(id);
                                        });
    actClearCustomer = NewSecureAction(ActionList1, "actClearCustomer", QStringLiteral("X"), {}, [this] { SetCustomerID(-1); });
    secaLoadAllCreatorNote = NewSecureAction(ActionList1, "secaLoadAllCreatorNote", QStringLiteral("Load all"), {},
                                             [this] { LoadAllCreatorNote(); });
    actPrintJobSheetGrouping = NewSecureAction(ActionList1, "actPrintJobSheetGrouping", QStringLiteral("Print Job Sheet"), {},
                                               [this] { PrintJobSheet(); });
    tbMain->addAction(actOwn);
    tbMain->addAction(actPass);
    // The job sheet exists once the report framework has registered it.
    const bool jobSheet = static_cast<bool>(TTaskFormSeams::PrintJobSheet);
    actPrintJobSheetGrouping->setVisible(jobSheet);
    tbMain->addAction(actPrintJobSheetGrouping);

    frNotes = TfrBasic::Create<TfrStringGrid>(this);
    for (const auto& [caption, width] : {std::pair{"CreatedDT", 110}, {"Created By", 110}, {"Subject", 160}}) {
        TOrvoStringGridColumn* column = frNotes->Columns().Add();
        column->Caption = QString::fromLatin1(caption);
        column->Width = width;
    }
    frNotes->actDelete->setVisible(false);
    frNotes->OnAdd = [this](TfrStringGrid*) { TfrBasic::ExecuteAction(actNewNote); };
    frNotes->OnSelectCell = [this](TfrStringGrid*) { ShowSelectedNote(); };

    using namespace ui::layout;
    Column{Group{"  General Information  ",
                 Form{{"Reference No:", Row{Edit{&edtReferenceNo, "edtReferenceNo"}.MaxLength(50).ReadOnly(),
                                            Check{&chkSetRefAutomatically, "chkSetRefAutomatically",
                                                  "Set automatically when saved?"}}},
                      {Row{Check{&chkDraft, "chkDraft", "Draft?"}, Check{&chkCompleted, "chkCompleted", "Completed?"}}},
                      {"Customer: ", Row{Edit{&edtCustomer, "edtCustomer"}.ReadOnly()}},
                      {Row{Label{&lblIncompletelyLoaded, "lblIncompletelyLoaded",
                                 "incompletely\nloaded. Pls\nclick button\nbelow to .."},
                           Label{&lblAllLinesLoaded, "lblAllLinesLoaded", "(All lines \nloaded)"},
                           Button{&btnLoadAll, "btnLoadAll", "Load all",
                                  [this] { TfrBasic::ExecuteAction(secaLoadAllCreatorNote); }},
                           Stretch()}},
                      {Row{Combo{&cbxJobSheetDestination, "cbxJobSheetDestination"}.Items(
                               {QStringLiteral("Preview as PDF"), QStringLiteral("Preview Window")}),
                           Check{&chkDoubleSided, "chkDoubleSided", "For Double sided print"}, Stretch()}}}},
           Group{"  Details  ",
                 Form{{"Creator:", Label{&lblCreator, "lblCreator", " ( None )"}},
                      {"Owner:", Edit{&edtOwner, "edtOwner"}.ReadOnly()},
                      {"Status:", Combo{&cbxStatus, "cbxStatus"}},
                      {"Priority:", Combo{&cbxPriority, "cbxPriority"}},
                      {"Created:", Label{&lblCreated, "lblCreated", " ( No Date )"}},
                      {"Due:", Widget{&dtpDue, "dtpDue"}},
                      {"Completed:", Widget{&dtpCompleted, "dtpCompleted"}}}},
           Group{"  Notes  ", Column{Item(frNotes), Memo{&memNoteDetails, "memNoteDetails"}.ReadOnly(),
                                     Check{&chkNoteWordWrap, "chkNoteWordWrap", "Word Wrap?"}}}}
        .AddTo(MainLayout());
    // Checked before its toggled handler is connected below; the edit was already built read-only
    // to match.
    chkSetRefAutomatically->setChecked(true);
    // The box only displays the status, which changes through the Draft and Completed boxes and
    // through new notes.
    cbxStatus->setEnabled(false);
    for (QWidget* marker : {static_cast<QWidget*>(lblIncompletelyLoaded), static_cast<QWidget*>(lblAllLinesLoaded),
                            static_cast<QWidget*>(btnLoadAll)}) {
        // The markers stay hidden until AfterLoad finds a note that may have been cut short.
        MakeRedBold(marker);
        marker->setVisible(false);
    }
    cbxJobSheetDestination->setCurrentIndex(0);
    cbxJobSheetDestination->setVisible(jobSheet);
    chkDoubleSided->setVisible(jobSheet);
    for (ui::NullDateTimePicker* picker : {dtpDue, dtpCompleted}) {
        picker->SetDisplayFormat(DateTimeFormat);
        picker->SetShowCheckBox(true);
    }
    dtpCompleted->setEnabled(false);
    // Filling the base fields here makes the base getters, which create an object only when the
    // field is empty, hand out the ones tied to the pickers. The pickers must exist by now, so
    // this follows the layout.
    FDueDT = std::make_shared<TElDTPNullDateTime>(dtpDue);
    FCompletedDT = std::make_shared<TElDTPNullDateTime>(dtpCompleted);
    ui::Connect(cbxPriority, &QComboBox::currentIndexChanged, this, [this](int Index) {
        // The base setter is enough, since the box already shows the row. Index -1 is ignored, so
        // an emptied box keeps the priority held.
        if (Index >= 0 && Index < FPriorities.Count())
            TfmBasicTask::SetPriorityID(FPriorities.GetObjectID(Index));
    });
    ui::Connect(chkSetRefAutomatically, &QCheckBox::toggled, this, [this](bool On) { edtReferenceNo->setReadOnly(On); });
    ui::Connect(chkNoteWordWrap, &QCheckBox::toggled, this, [this](bool On) {
        memNoteDetails->setLineWrapMode(On ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        memNoteDetails->setHorizontalScrollBarPolicy(On ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    });
    // Uses clicked, not toggled, so the setChecked calls in UpdateControls and AfterLoad do not
    // run this handler; the same holds for Completed below.
    ui::Connect(chkDraft, &QCheckBox::clicked, this, [this](bool On) {
        if (On)
            chkCompleted->setChecked(false);
        UpdateControls();
    });
    ui::Connect(chkCompleted, &QCheckBox::clicked, this, [this](bool On) {
        if (On && chkDraft->isChecked())
            chkDraft->setChecked(false);
        // A new task starts as Complete, and UpdateControls ticks Completed again while that
        // status stands. Moving the status to NotStarted is what lets the user's untick last.
        if (!On && IsNew() && GetStatusID() == TaskStatus::Complete && !chkDraft->isChecked())
            FStatusID = TaskStatus::NotStarted;
        UpdateControls();
    });
    FNoteMap = std::make_shared<TOrvoStringGridTaskNoteListMap>();
    // The map shares the form's own note list, so a note added to that list shows after a grid
    // refresh.
    FNoteMap->SetList(GetNotes());
    frNotes->SetStringGridMap(FNoteMap);
    UpdateControls();
}

void TfmTask::InitControls()
{
    TfmBasicTask::InitControls();
    TOrvoPriorities priorities;
    priorities.SetSearchText(QStringLiteral("%"));
    FPriorities.Clear();
    priorities.GetEntities(FPriorities);
    FPriorities.AssignTo(*cbxPriority);
    // The priority may have been set before its list was filled, when no row could match, so the
    // row is selected now; the status below is treated alike.
    SelectID(*cbxPriority, FPriorities, TfmBasicTask::GetPriorityID());
    TOrvoTaskStatuses statuses;
    statuses.SetSearchText(QStringLiteral("%"));
    FStatuses.Clear();
    statuses.GetEntities(FStatuses);
    FStatuses.AssignTo(*cbxStatus);
    SelectID(*cbxStatus, FStatuses, GetStatusID());
}

void TfmTask::SetPriorityID(int Value)
{
    TfmBasicTask::SetPriorityID(Value);
    // The control pointers are null until the constructor has built the layout, hence the checks
    // in this and other setters.
    if (cbxPriority)
        SelectID(*cbxPriority, FPriorities, Value);
}

bool TfmTask::IsOwner() const { return GetOwnerID() == CurrentUserID(); }
bool TfmTask::IsCreator() const { return GetCreatorID() == CurrentUserID(); }

void TfmTask::SetStatusID(int Value)
{
    // Accepts -1 for no status and otherwise relies on NotStarted being the lowest and Draft the
    // highest status value; a status added outside that range would be refused.
    if (Value != -1 && (Value < TaskStatus::NotStarted || Value > TaskStatus::Draft))
        throw EOrvoException(QStringLiteral("unknown Task Status: %1").arg(Value));
    if (Value == GetStatusID())
        return;
    TfmBasicTask::SetStatusID(Value);
    UpdateControls();
}

void TfmTask::SetOwnerID(int Value)
{
    TfmBasicTask::SetOwnerID(Value);
    // IsOwner depends on this ID, so the commands have to be worked out again.
    if (edtOwner)
        UpdateControls();
}

void TfmTask::SetCustomerID(int Value)
{
    TfmBasicTask::SetCustomerID(Value);
    if (!edtCustomer)
        return;
    // An ID below 1 means no customer. Without a function to supply the text, the bare ID is
    // shown.
    if (Value < 1)
        edtCustomer->clear();
    else
        edtCustomer->setText(TTaskFormSeams::CustomerText ? TTaskFormSeams::CustomerText(Value) : QString::number(Value));
}

QString TfmTask::GetReferenceNo() const { return edtReferenceNo ? edtReferenceNo->text() : QString(); }
void TfmTask::SetReferenceNo(const QString& Value)
{
    if (edtReferenceNo)
        edtReferenceNo->setText(Value);
}

QString TfmTask::GetReferenceNoOverride() const
{
    // While the box is checked the number is left to be set on saving, so there is no override,
    // even if the edit shows a number.
    if (!chkSetRefAutomatically || chkSetRefAutomatically->isChecked())
        return {};
    return edtReferenceNo->text();
}

void TfmTask::SetReferenceNoOverride(const QString& Value)
{
    if (!Value.isEmpty() && chkSetRefAutomatically) {
        // The untick runs the toggled handler, which opens the edit for typing. An empty value
        // leaves both the box and the text as they are.
        chkSetRefAutomatically->setChecked(false);
        edtReferenceNo->setText(Value);
    }
}

// Sets every command and field from the current state in one pass. Call it after changing the
// status, owner, creator or either box, or the form goes on offering commands that no longer fit.
void TfmTask::UpdateControls()
{
    // Leaves at once before the controls exist and when a change made below leads back here.
    if (!chkCompleted || FUpdating)
        return;
    FUpdating = true;
    const int status = GetStatusID();
    const bool isNew = IsNew();
    const bool draft = status == TaskStatus::Draft;
    const bool open = IsOpenStatus(status);
    const bool complete = status == TaskStatus::Complete;
    const bool owner = IsOwner();
    const bool creator = IsCreator();
    SelectID(*cbxStatus, FStatuses, status);

    actOwn->SetEnabled(!owner && open);
    // The creator may pass a task on while it is new or a draft, the owner as long as it is not
    // complete.
    actPass->SetEnabled((creator && (isNew || draft)) || (owner && !complete));
    actNewNote->SetEnabled(!isNew);
    frNotes->EnableAdd(!isNew);
    chkDraft->setEnabled(isNew || draft);
    // A new task's status does not follow the Draft box until it is saved, so the box alone holds
    // that choice and must not be reset here.
    if (!isNew)
        chkDraft->setChecked(draft);
    chkCompleted->setVisible((open && owner) || isNew);
    if (isNew) {
        // Only a task the user both creates and owns may be completed at once.
        const bool self = owner && creator;
        // A new task given to another person loses the tick. One kept by its creator gets it back
        // while the status is Complete and Draft is clear, so unticking Draft offers completion
        // again.
        if (!self)
            chkCompleted->setChecked(false);
        else if (complete && !chkDraft->isChecked())
            chkCompleted->setChecked(true);
        chkCompleted->setEnabled(self);
    } else {
        // For these two statuses the box holds a tick that Save has yet to turn into a status, so
        // it is left alone; for the others it simply mirrors the status.
        if (status != TaskStatus::InProgress && status != TaskStatus::NotStarted)
            chkCompleted->setChecked(complete);
        chkCompleted->setEnabled(owner && (status == TaskStatus::NotStarted || status == TaskStatus::InProgress));
    }
    // Once a task is stored and no longer a draft, its subject, note, category, priority, due date
    // and customer are fixed.
    const bool editable = isNew || draft;
    edtSubject->setReadOnly(!editable);
    memCreatorNote->setReadOnly(!editable);
    cbxCategory->setEnabled(editable);
    cbxSubCategory->setEnabled(editable);
    cbxPriority->setEnabled(editable);
    dtpDue->SetReadOnly(!editable);
    actSelectCustomer->SetEnabled(editable);
    actClearCustomer->SetEnabled(editable);
    actSelectOwner->SetEnabled(editable);
    // An InProgress task is saveable for its owner only once Completed is ticked, as the fields
    // above are locked by then. This must stay below the code that sets the box, because it reads
    // the result.
    const bool canSave = isNew || draft || (open && owner && chkCompleted->isChecked());
    actSave->SetEnabled(canSave);
    actUndo->SetEnabled(canSave);
    actPrintJobSheetGrouping->SetEnabled(!isNew);
    FUpdating = false;
}

void TfmTask::DoDataModeAction()
{
    TfmBasicTask::DoDataModeAction();
    // Editing went through Load already.
    if (DataModule()->GetDataMode() == TUpdateKind::ukInsert)
        AfterLoad();
}

void TfmTask::Load(int ID)
{
    TfmBasicTask::Load(ID);
    AfterLoad();
}

void TfmTask::AfterLoad()
{
    lblCreated->setText(GetCreatedDT().Value == 0 ? QStringLiteral(" ( No Date )")
                                                  : rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), GetCreatedDT()));
    lblCreator->setText(GetCreatorID() == -1 || !TTaskFormSeams::PersonFullName
                            ? QString()
                            : TTaskFormSeams::PersonFullName(GetCreatorID()));
    edtOwner->setText(GetOwnerName());
    // Kept for Save, which uses it to tell a fresh completion from an older one and to put the
    // status back after a failure.
    FInitialStatusID = GetStatusID();
    FNoteAdded = false;
    // A new task is offered as done at once; a stored one shows what it is.
    chkCompleted->setChecked(IsNew() || FInitialStatusID == TaskStatus::Complete);
    // On a new task this and the tick above are first values only; the UpdateControls call at the
    // end clears Completed if the user is not both owner and creator.
    chkDraft->setChecked(FInitialStatusID == TaskStatus::Draft);
    chkSetRefAutomatically->setVisible(IsNew());
    // The stored ID is in place by now, so this reload includes the system's own sub-categories,
    // which LoadSubCategories leaves out for ID -1.
    if (!IsNew())
        LoadSubCategories(GetCategoryID());
    // Dropped first, so that a task without a parent does not keep the parent of the one loaded
    // before it.
    FParentTask.reset();
    if (GetParentID() > 0) {
        FParentTask = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTask>();
        FParentTask->Load(GetParentID());
    }
    // Only the first lines of a long note come with a stored task.
    const bool sample = !IsNew() && GetCreatorNote().split(QLatin1Char('\n')).size() >= SampleNoteLines;
    SetCreatorNoteLoadedDegree(IsNew() ? DBNoteLoadedDegree::NotLoaded
                                       : sample ? DBNoteLoadedDegree::SampleLoaded : DBNoteLoadedDegree::FullyLoaded);
    secaLoadAllCreatorNote->SetEnabled(sample);
    lblIncompletelyLoaded->setVisible(sample);
    btnLoadAll->setVisible(sample);
    lblAllLinesLoaded->setVisible(false);
    LoadNotes();
    UpdateControls();
}

// Rebuilds the shared list in place. For a new task it just ends up empty.
void TfmTask::LoadNotes()
{
    const IListPtr notes = GetNotes();
    notes->Clear();
    if (!IsNew()) {
        TOrvoTaskNotes taskNotes;
        taskNotes.RefreshTaskNotesForTaskDataset(GetID());
        db::DataSet* rows = taskNotes.TaskNotesForTaskDataset();
        // The IDs are gathered first, so that no note is loaded while the rows are still being
        // walked.
        std::vector<int> ids;
        for (rows->First(); !rows->Eof(); rows->Next())
            ids.push_back(rows->FieldByName(QStringLiteral("TaskNoteID")).AsInteger());
        for (int id : ids)
            notes->Add(LoadTaskNote(id));
    }
    FNoteMap->SetList(notes);
    frNotes->Refresh();
    // The details shown belonged to a note of the old list.
    memNoteDetails->clear();
}

// Works out the status to be saved without changing anything. On a new task Draft wins over
// Completed, and with neither ticked the result is NotStarted. A stored InProgress task with
// Completed ticked gives Complete, while a Waiting one stays Waiting whatever the box shows.
int TfmTask::ChosenStatus() const
{
    const int status = GetStatusID();
    if (IsNew()) {
        if (chkDraft->isChecked())
            return TaskStatus::Draft;
        return chkCompleted->isChecked() ? TaskStatus::Complete : TaskStatus::NotStarted;
    }
    if (status == TaskStatus::Draft && !chkDraft->isChecked())
        return TaskStatus::NotStarted;
    if ((status == TaskStatus::NotStarted || status == TaskStatus::InProgress) && chkCompleted->isChecked())
        return TaskStatus::Complete;
    return status;
}

void TfmTask::Save()
{
    try {
        fn::WrapNoteText(memCreatorNote, 1000);
        // The base setter changes the field without running UpdateControls, which could alter the
        // boxes in the middle of a save.
        TfmBasicTask::SetStatusID(ChosenStatus());
        // Applies to stored tasks that become complete now: one loaded as InProgress and ticked
        // needs a note added since loading. New tasks and those already complete when loaded are
        // exempt.
        if (!IsNew() && GetStatusID() == TaskStatus::Complete && FInitialStatusID != TaskStatus::Complete && !FNoteAdded)
            throw EOrvoException(QStringLiteral("You may not complete a task without adding a note."));
        TfmBasicTask::Save();
    } catch (...) {
        // Without this a refused completion would leave the form showing Complete, with its fields
        // and commands locked accordingly.
        TfmBasicTask::SetStatusID(FInitialStatusID);
        UpdateControls();
        throw;
    }
}

void TfmTask::TakeOwnership()
{
    if (ui::MessageDlg(QStringLiteral("Are you sure you \r\nwant to take ownership of this task?"), ui::MsgDlgType::mtConfirmation,
                       {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbNo}) != ui::ModalResult::mrYes)
        return;
    const int user = CurrentUserID();
    ChangeOwner(user, TTaskFormSeams::PersonFullName ? TTaskFormSeams::PersonFullName(user) : QString());
}

void TfmTask::PickOwner()
{
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    picker->SetShowOwnerCustomersOnly(false);
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    const int chosen = picker->GetSelectedID();
    const QString name = picker->GetSelectedText();
    // A new task may be completed at once only by a creator who keeps it, so choosing someone else
    // withdraws the tick.
    if (IsNew() && chosen != GetCreatorID())
        chkCompleted->setChecked(false);
    ChangeOwner(chosen, name);
}

void TfmTask::ChangeOwner(int ContactID, const QString& Name)
{
    // Kept so that the outer handler can undo the name, the ID and the text together if the save
    // fails.
    const int previousID = GetOwnerID();
    const QString previousName = GetOwnerName();
    try {
        SetOwnerName(Name);
        SetOwnerID(ContactID);
        edtOwner->setText(Name);
        // A new task has no stored record yet, so the owner is only held in the form until the
        // user saves; the full name, where it can be looked up, replaces the picker's text.
        if (IsNew()) {
            if (TTaskFormSeams::PersonFullName)
                SetOwnerName(TTaskFormSeams::PersonFullName(ContactID));
            edtOwner->setText(GetOwnerName());
            return;
        }
        // Saved at once, even where the save rule disables the command.
        const bool wasEnabled = actSave->GetEnabled();
        // Must come after SetOwnerID: when an owner passes on an InProgress task, UpdateControls
        // no longer sees the user as owner and switches Save off.
        actSave->SetEnabled(true);
        try {
            actSave->Execute();
        } catch (...) {
            // Puts the command back first; the rethrow then reaches the outer handler, whose
            // SetOwnerID call works out the controls again for the old owner.
            actSave->SetEnabled(wasEnabled);
            throw;
        }
    } catch (...) {
        SetOwnerName(previousName);
        SetOwnerID(previousID);
        edtOwner->setText(previousName);
        throw;
    }
}

void TfmTask::NewNote()
{
    std::unique_ptr<TfmTaskNote> noteForm(TfmBasic::Create<TfmTaskNote>());
    // The callback gives the note form this task's ID, which ties the new note to the task.
    if (noteForm->ShowInMode(TUpdateKind::ukInsert, -1, [&] { noteForm->SetTaskID(GetID()); })) {
        // The note is read back by its ID, so the list holds it as stored rather than as typed.
        GetNotes()->Add(LoadTaskNote(noteForm->GetID()));
        // A note counts as work begun. A Waiting task, whose Completed box is disabled, becomes
        // InProgress, and SetStatusID then lets its owner tick that box.
        if ((GetStatusID() == TaskStatus::NotStarted || GetStatusID() == TaskStatus::Waiting) && GetNotes()->Count() > 0)
            SetStatusID(TaskStatus::InProgress);
        // Allows Save to accept a completion; AfterLoad clears it again for each task loaded.
        FNoteAdded = true;
    }
    frNotes->Refresh();
}

void TfmTask::LoadAllCreatorNote()
{
    QStringList lines;
    TOrvoTasks tasks;
    // The highest int as line limit asks for the whole note instead of a sample.
    tasks.LoadCreatorNote(GetID(), lines, std::numeric_limits<int>::max());
    memCreatorNote->setPlainText(lines.join(QStringLiteral("\r\n")));
    SetCreatorNoteLoadedDegree(DBNoteLoadedDegree::FullyLoaded);
    lblAllLinesLoaded->setText(IsNew() ? QString() : QStringLiteral("(All lines)"));
    lblAllLinesLoaded->setVisible(true);
    lblIncompletelyLoaded->setVisible(false);
    btnLoadAll->setVisible(false);
    // With the whole note in place there is nothing further to fetch; AfterLoad switches the
    // command on again if another long note is loaded.
    secaLoadAllCreatorNote->SetEnabled(false);
}

void TfmTask::PrintJobSheet()
{
    if (!TTaskFormSeams::PrintJobSheet)
        return;
    TJobSheetRequest request;
    request.TaskID = GetID();
    request.DoubleSided = chkDoubleSided->isChecked();
    // Index 0 is the PDF preview and 1 the preview window, following the order in which the
    // constructor adds the items; reordering them there would swap the meaning here.
    request.PreviewAsPDF = cbxJobSheetDestination->currentIndex() == 0;
    request.IncludeTaskNotes = true;
    TTaskFormSeams::PrintJobSheet(request);
}

void TfmTask::ShowSelectedNote()
{
    // The grid row serves directly as the index into the note list, so the two must keep the same
    // order. The range check covers an empty list and a grid without a selection, and the details
    // then stay as they are.
    const int row = frNotes->SelRow();
    const IListPtr notes = GetNotes();
    if (row < 0 || row >= notes->Count())
        return;
    if (const auto note = std::dynamic_pointer_cast<IOrvoTaskNote>(notes->Item(row)))
        memNoteDetails->setPlainText(note->GetDetails());
}

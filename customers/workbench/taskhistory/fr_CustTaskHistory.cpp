/*
 * Lists one customer's tasks in a grid behind a filter bar and runs the work on them: adding,
 * editing, taking over, closing and saving to a file. The filter controls hold their values until
 * Load copies them, with the customer, into the task object and re-opens its history data set,
 * which the grid shows. That task object is made on first use by Tasks(), so code that merely asks
 * about rows tests FTasks instead. Double click, keys, menu and the workbench's item actions all
 * go through the same secure actions, and UpdateActions sets their state again whenever the
 * customer, data or selection changes.
 */
#include "fr_CustTaskHistory.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/data/dm_Data.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "customers/workbench/tabs/un_CustomerTabs.h"
#include "platform/data/DataSet.h"
#include "platform/data/RowStore.h"
#include "platform/data/Variants.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "customers/workbench/un_WorkbenchTabs.h"
#include "shell/frames/un_DbGridColumnSelector.h"
#include "shell/users/fm_ViewUsers.h"
#include "tasks_comms/taskforms/fm_BasicTask.h"
#include "tasks_comms/taskforms/fm_Task.h"
#include "tasks_comms/taskforms/fm_TaskNote.h"
#include "tasks_comms/taskforms/fr_SelectTaskCatOrSubcat.h"
#include "tasks_comms/tasks/un_OrvoTasks.h"
#include "tasks_comms/tasks/un_Tasks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include "platform/ui/ui_ItemViews.h"
#include "platform/ui/ui_Boundary.h"
#include <QStyledItemDelegate>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace {

const QString AllOwners = QStringLiteral("<all>");
const QString OwnerFilterCaption = QStringLiteral("Set task owner filter to ");

// Position of a field by name, ignoring case, or -1 when the data set has no such field.
// RowTextColour uses it because it reads values by row and field index, not from the current
// record.
int FieldIndexOf(const db::DataSet& Data, const QString& Name)
{
    for (int i = 0; i < Data.FieldCount(); ++i)
        if (Data.Fields(i).FieldName().compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Rows not selected take the colour of their state; selected rows keep the
// grid's selection colours.
class THistoryRowDelegate : public ui::TextCellDelegate {
public:
    // The frame is kept as a plain pointer. It outlives the delegate, whose parent is the frame's
    // own grid.
    THistoryRowDelegate(TfrCustTaskHistory* Frame, QObject* Parent) : ui::TextCellDelegate(Parent), FFrame(Frame) {}

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        if (Option->state & QStyle::State_Selected)
            return;
        // An invalid colour means the frame knows no state for the row, and the text then keeps
        // the palette it already had.
        const QColor colour = FFrame->RowTextColour(Index.row());
        if (colour.isValid())
            Option->palette.setColor(QPalette::Text, colour);
    }

private:
    TfrCustTaskHistory* FFrame;
};

// Date-times compared to the millisecond, so that a due time read back from
// the database equals the same server time.
qint64 Milliseconds(rtl::TDateTime Value) { return std::llround(Value.Value * rtl::MSecsPerDay); }

} // namespace

// Text colour of a task row: black when complete, whatever its due time, dark green when not yet
// due or without a due time, red when overdue. A task due exactly now still counts as in time: due
// 45000.5 against a server time of 45000.5000000001 rounds to 3888043200000 ms on both sides and
// gives green, while a server time one whole millisecond later gives red.
QColor TaskHistoryRowColour(int TaskStatusID, bool DueIsNull, rtl::TDateTime DueDT, rtl::TDateTime ServerNow)
{
    if (TaskStatusID == TaskStatus::Complete)
        return Qt::black;
    if (DueIsNull || Milliseconds(DueDT) >= Milliseconds(ServerNow))
        return Qt::darkGreen;
    return Qt::red;
}

// Builds the filter bar, grid, actions and menu without touching the database rows: the task
// object is not made here, so the grid has no data set until Tasks() is first called. The actions
// are made before the menu and the final UpdateActions, which both use their pointers.
TfrCustTaskHistory::TfrCustTaskHistory(QWidget* AOwner) : TfrCustInfo(AOwner)
{
    setObjectName(QStringLiteral("frCustTaskHistory"));
    frCategory = TfrBasic::Create<TfrSelectTaskCatOrSubcat>();
    frCategory->setObjectName(QStringLiteral("frCategory"));
    frCategory->SetIncludeAllSubcatItem(true);

    using namespace ui::layout;
    Column{Panel{&pnlFilter, "pnlFilter",
                 // On a narrow window the filters go on to a second line rather than squeezing their captions.
                 Flow{Item(frCategory),
                      Row{"Date range:", Combo{&cbxDateRange, "cbxDateRange"}.Items({QStringLiteral("Current Month Only"),
                                                                                      QStringLiteral("Last 3 Months"),
                                                                                      QStringLiteral("All Months on Record")})},
                      Row{"Owner: ", Edit{&edtOwnerFilter, "edtOwnerFilter"}.ReadOnly(),
                          Button{&btnOwnerFilter, "btnOwnerFilter", "...", [this] { PickOwnerFilter(); }}.Hint(QStringLiteral("Owner Filter")),
                          Button{&btnClearOwnerFilter, "btnClearOwnerFilter", "X", [this] { ClearTaskOwnerFilter(); }}.Hint(
                              QStringLiteral("Clear"))},
                      Check{&chkHideCompletedTasks, "chkHideCompletedTasks", "Hide Completed Tasks"}.Checked(),
                      Check{&chkIncludeArchived, "chkIncludeArchived", "Include Archived"}}},
           Widget{&dbgHistory, "dbgHistory"}
               .Setup([](ui::DataGrid& Grid) {
                   Grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
                   Grid.SetMultiSelect(true);
               })
               .Grow(1)}
        .Margins(0)
        .AttachTo(this);
    // The filter bar stays shown while the workbench's tab waits to be loaded.
    pnlFilter->setProperty(CustTabLockedProperty, true);
    cbxDateRange->setCurrentIndex(0);
    // Keeps the two small buttons narrow: the width of four dots plus 16 pixels, one dot more than
    // the caption, with the clear button made to match.
    btnOwnerFilter->setMaximumWidth(btnOwnerFilter->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    btnClearOwnerFilter->setMaximumWidth(btnOwnerFilter->maximumWidth());
    dbgHistory->setItemDelegate(new THistoryRowDelegate(this, dbgHistory));

    actInsertQuickNote = TfmBasic::NewSecureAction(this, "actInsertQuickNote", QStringLiteral("Quick Note"), {}, 261, [this] { InsertQuickNote(); });
    // Does the same as actAddHistory below, but stands as "Task" in the menu's Add submenu,
    // whereas actAddHistory serves the Insert key and the workbench's Add.
    actInsertHistory = TfmBasic::NewSecureAction(this, "actInsertHistory", QStringLiteral("Task"), {}, 55, [this] { EditTask(true); });
    actEditHistory = TfmBasic::NewSecureAction(this, "actEditHistory", QStringLiteral("Edit"), {}, 56, [this] { EditTask(false); });
    actAddHistory = TfmBasic::NewSecureAction(this, "actAddHistory", QStringLiteral("Add"), {}, 55, [this] { EditTask(true); });
    actTaskTakeOwnership = TfmBasic::NewSecureAction(this, "actTaskTakeOwnership", QStringLiteral("Take Ownership"), {}, [this] { TakeOwnership(); });
    secaCloseTasks = TfmBasic::NewSecureAction(this, "secaCloseTasks", QStringLiteral("Close Task(s)"), {}, [this] { CloseTasks(); });
    // Takes the owner from the current record of the history, not from the whole selection, so
    // with several rows selected one owner becomes the filter. The list itself changes at the next
    // Load.
    actSetTaskOwnerFilterToThis = TfmBasic::NewSecureAction(this, "actSetTaskOwnerFilterToThis", OwnerFilterCaption + QStringLiteral("this owner"), {}, [this] {
        db::DataSet& history = *Tasks().GetHistoryDataset();
        SetTaskOwnerFilter(history.FieldByName(QStringLiteral("OwnerID")).AsInteger(),
                           history.FieldByName(QStringLiteral("ContactName")).AsString());
    });
    // Flips the check box and no more; Load reads the box. UpdateActions in turn enables the box
    // by what this action is allowed.
    secaHistoryAllowIncludeArchived =
        TfmBasic::NewSecureAction(this, "secaHistoryAllowIncludeArchived", QStringLiteral("Include Archived"), {}, 322, [this] { chkIncludeArchived->toggle(); });
    actRefresh = TfmBasic::NewSecureAction(this, "actRefresh", QStringLiteral("Refresh"), {}, [this] { Load(); });
    actSaveResults = TfmBasic::NewSecureAction(this, "actSaveResults", QStringLiteral("Save information to text file..."), {},
                               [this] { WriteToFile->Execute(); });

    WriteToFile = TkvxWriteToFile::NewResultsWriter(this, dbgHistory);

    pmHistory = new QMenu(dbgHistory);
    QMenu* add = pmHistory->addMenu(QStringLiteral("Add"));
    add->addAction(actInsertQuickNote);
    add->addAction(actInsertHistory);
    pmHistory->addAction(actEditHistory);
    pmHistory->addSeparator();
    pmHistory->addAction(actTaskTakeOwnership);
    pmHistory->addSeparator();
    pmHistory->addAction(actRefresh);
    pmHistory->addSeparator();
    pmHistory->addAction(actSaveResults);
    pmHistory->addAction(secaCloseTasks);
    pmHistory->addAction(actSetTaskOwnerFilterToThis);
    HistoryColumns = new TDbGridColumnSelector(dbgHistory, pmHistory->addAction(QStringLiteral("Columns")));
    dbgHistory->setContextMenuPolicy(Qt::CustomContextMenu);
    // The actions are brought up to date before the menu opens, so that its enabled items and the
    // owner's name in the filter caption fit the rows selected now. The point is mapped through
    // the viewport, since the grid's contents are drawn there.
    ui::Connect(dbgHistory, &QWidget::customContextMenuRequested, pmHistory, [this](const QPoint& At) {
        UpdateActions();
        pmHistory->popup(dbgHistory->viewport()->mapToGlobal(At));
    });
    dbgHistory->OnDblClick = [this](int, int) { TfrBasic::ExecuteAction(actEditHistory); };
    dbgHistory->OnSelectionChanged = [this] { UpdateActions(); };
    dbgHistory->installEventFilter(this);

    // Connected after the box was ticked above, so the initial tick does not reach the task object
    // by this route; Load passes the box's state on as well. A later click goes to the task object
    // at once.
    ui::Connect(chkHideCompletedTasks, &QCheckBox::toggled, this, [this](bool On) { Tasks().SetHideCompletedTasks(On); });
    ClearTaskOwnerFilter();
    UpdateActions();
}

// Members such as FTasks are destroyed after this body but before the child widgets, which go in
// the QWidget destructor. The grid must therefore let go of the data set here, or it would hold a
// pointer to a destroyed one.
TfrCustTaskHistory::~TfrCustTaskHistory() { dbgHistory->SetDataSet(nullptr); }

// Makes the task object on first use and hands its history data set to the grid in the same step,
// so the two are tied together from then on.
TOrvoTasks& TfrCustTaskHistory::Tasks()
{
    if (!FTasks) {
        FTasks = std::make_unique<TOrvoTasks>();
        dbgHistory->SetDataSet(FTasks->GetHistoryDataset());
    }
    return *FTasks;
}

// The ID of the logged-in user, or -1 when there is none.
int TfrCustTaskHistory::CurrentUserID()
{
    const IOrvoPersistentObjectPtr user = OrvoGlobals().DBOrvo().getCurrentUser();
    return user ? user->GetID() : -1;
}

// Range IDs count from 1 while the combo box counts from 0: "Current Month Only" at index 0 is 1,
// "All Months on Record" at index 2 is 3. The order of the combo's items therefore must not change
// by itself. With nothing selected the index is -1 and the ID 0.
quint8 TfrCustTaskHistory::GetdateRangeId() const { return quint8(cbxDateRange->currentIndex() + 1); }
void TfrCustTaskHistory::SetdateRangeId(quint8 Value) { cbxDateRange->setCurrentIndex(int(Value) - 1); }
bool TfrCustTaskHistory::GetHideCompletedTasks() const { return chkHideCompletedTasks->isChecked(); }
bool TfrCustTaskHistory::GetIncludeArchivedTasks() const { return chkIncludeArchived->isChecked(); }

// An ID of -1 stands for no owner filter and shows "<all>" whatever name came with it. This stores
// and displays the choice without reloading; Load passes the ID to the task object.
void TfrCustTaskHistory::SetTaskOwnerFilter(int ContactID, const QString& Name)
{
    FOwnerFilterID = ContactID;
    FOwnerFilterName = ContactID == -1 ? AllOwners : Name;
    edtOwnerFilter->setText(FOwnerFilterName);
}

void TfrCustTaskHistory::ClearTaskOwnerFilter() { SetTaskOwnerFilter(-1, AllOwners); }

// Every filter and the customer are handed over first, and the data set is then closed and opened
// so that the rows are read again under the new values, even if it was already open. Columns and
// actions follow the opening because they depend on the fields and rows it brought.
void TfrCustTaskHistory::Load()
{
    TfrCustInfo::Load();
    TOrvoTasks& tasks = Tasks();
    tasks.SetHideCompletedTasks(GetHideCompletedTasks());
    tasks.SetCategoryID(frCategory->GetID());
    // Tells whether the ID just set names a category or a subcategory: 12 chosen as a category
    // gives true, 12 as a subcategory gives false, and -1, no choice, gives false too.
    tasks.SetIsCategoryID(frCategory->GetID() != -1 && !frCategory->GetIsSubCat());
    tasks.SetdateRangeID(GetdateRangeId());
    tasks.SetHistoryFilterOwnerID(GetTaskOwnerFilterID());
    tasks.SetIncludeArchived(GetIncludeArchivedTasks());
    tasks.SetCustomerID(GetCustID());
    db::DataSet& history = *tasks.GetHistoryDataset();
    history.Close();
    history.Open();
    TitleColumns();
    UpdateActions();
}

// Goes through the secure actions, as the grid's keys and double click do. A mode other than
// Insert or Edit does nothing here.
void TfrCustTaskHistory::RunItemAction(TItemMode Mode)
{
    if (Mode == TItemMode::Insert)
        TfrBasic::ExecuteAction(actAddHistory);
    else if (Mode == TItemMode::Edit)
        TfrBasic::ExecuteAction(actEditHistory);
}

void TfrCustTaskHistory::Clear()
{
    TfrCustInfo::Clear();
    // Tests FTasks rather than calling Tasks(), which would make a task object just to close its
    // data set. The customer is reset before UpdateActions, which then finds none and disables
    // adding and editing.
    if (FTasks)
        FTasks->GetHistoryDataset()->Close();
    SetCustID(-1);
    UpdateActions();
}

void TfrCustTaskHistory::CheckViewPerm()
{
    TfrCustInfo::CheckViewPerm();
    UpdateActions();
}

void TfrCustTaskHistory::TitleColumns()
{
    static const TTabGridColumns titles = {
        {QStringLiteral("TimeStamped"), QStringLiteral("TimeStamped")}, {QStringLiteral("ReferenceNo"), QStringLiteral("Ref #")},
        {QStringLiteral("PriorityDesc"), QStringLiteral("Priority")},   {QStringLiteral("NoteCount"), QStringLiteral("#Notes")},
        {QStringLiteral("Iterations"), QStringLiteral("Iterations")},   {QStringLiteral("Subject"), QStringLiteral("Subject")},
        {QStringLiteral("contactName"), QStringLiteral("User Name")},   {QStringLiteral("StatusDesc"), QStringLiteral("Status")}};
    ShowTabGridColumns(*dbgHistory, titles);
}

// Colour for a row by its position, read with ValueAt so that painting leaves the current record
// where it is. Returns an invalid colour when there is no open data, the row is out of range or a
// needed field is absent. A null status is passed on as -1, and a null due time is flagged rather
// than converted.
QColor TfrCustTaskHistory::RowTextColour(int Row) const
{
    const db::DataSet* data = FTasks ? FTasks->GetHistoryDataset() : nullptr;
    if (!data || !data->Active() || Row < 0 || Row >= data->RecordCount())
        return {};
    const int status = FieldIndexOf(*data, QStringLiteral("TaskStatus"));
    const int due = FieldIndexOf(*data, QStringLiteral("DueDT"));
    if (status < 0 || due < 0)
        return {};
    const QVariant statusValue = data->ValueAt(Row, status);
    const QVariant dueValue = data->ValueAt(Row, due);
    const bool dueNull = db::VarIsNull(dueValue);
    return TaskHistoryRowColour(db::VarIsNull(statusValue) ? -1 : statusValue.toInt(), dueNull,
                                dueNull ? rtl::TDateTime() : db::VarToDateTime(dueValue), TOrvoDefaults::ServerDateTime());
}

bool TfrCustTaskHistory::HasCurrentRow() const
{
    const db::DataSet* history = FTasks ? FTasks->GetHistoryDataset() : nullptr;
    return history && history->Active() && !history->IsEmpty();
}

// Bookmarks of the selected rows for the task object's bulk operations. Each is the four raw bytes
// of the row's ID in the row store, not its position on screen. Positions the store no longer has
// are skipped, so there may be fewer marks than selected rows, and none without an open, filled
// data set.
std::vector<QByteArray> TfrCustTaskHistory::SelectedBookmarks()
{
    std::vector<QByteArray> marks;
    if (!HasCurrentRow())
        return marks;
    // Read without moving the record: a move would reset the grid's selection.
    const db::RowStore& rows = Tasks().GetHistoryDataset()->Store();
    for (int row : dbgHistory->SelectedRows()) {
        if (row < 0 || row >= rows.RowCount())
            continue;
        const std::uint32_t id = rows.RowId(row);
        marks.emplace_back(reinterpret_cast<const char*>(&id), int(sizeof id));
    }
    return marks;
}

// Sets the state of the actions from three facts: a customer is set, the history has rows, and
// rows are selected. Adding needs the customer, editing the customer and a row, and taking over,
// closing and owner filtering need a selection.
void TfrCustTaskHistory::UpdateActions()
{
    // Work done below can change the grid's selection, whose callback leads back here; the flag
    // ends such a nested call at once.
    if (FUpdating)
        return;
    FUpdating = true;
    const bool customer = GetCustID() > 0;
    const bool row = HasCurrentRow();
    const bool selected = row && dbgHistory->SelectedCount() > 0;
    actInsertHistory->SetEnabled(customer);
    actAddHistory->SetEnabled(customer);
    actEditHistory->SetEnabled(customer && row);
    actTaskTakeOwnership->SetEnabled(selected);
    bool closable = false;
    if (selected) {
        try {
            // The check walks the rows with the controls disabled, which
            // resets the grid's model; the selection is put back after it.
            const std::vector<int> rows = dbgHistory->SelectedRows();
            // The callback is taken off while the check and the reselecting run, so that each
            // restored row does not set off another update. Both the normal and the failing path
            // restore the selection first and put the callback back last.
            const std::function<void()> notify = std::exchange(dbgHistory->OnSelectionChanged, nullptr);
            try {
                closable = Tasks().CanSelectedTasksBeCompleted(SelectedBookmarks());
            } catch (...) {
                for (int r : rows)
                    dbgHistory->SelectRow(r, true);
                dbgHistory->OnSelectionChanged = notify;
                throw;
            }
            for (int r : rows)
                dbgHistory->SelectRow(r, true);
            dbgHistory->OnSelectionChanged = notify;
        } catch (const std::exception&) {
            // A check that fails leaves closing disabled instead of passing the error on to
            // whoever merely selected a row or opened the menu.
            closable = false;
        }
    }
    secaCloseTasks->SetEnabled(closable);
    actSetTaskOwnerFilterToThis->SetEnabled(selected);
    actSetTaskOwnerFilterToThis->setText(
        OwnerFilterCaption +
        (selected ? Tasks().GetHistoryDataset()->FieldByName(QStringLiteral("ContactName")).AsString() : QStringLiteral("this owner")));
    actSaveResults->SetEnabled(row);
    chkIncludeArchived->setEnabled(secaHistoryAllowIncludeArchived->GetAllowEnabled() &&
                                   secaHistoryAllowIncludeArchived->GetAllowVisible());
    FUpdating = false;
}

void TfrCustTaskHistory::InsertQuickNote()
{
    std::unique_ptr<TfmBasicTask> form(TfmBasic::Create<TfmBasicTask>());
    form->setWindowTitle(QStringLiteral("Quick Note"));
    if (form->ShowInMode(TUpdateKind::ukInsert, -1, [&] {
            // A quick note is a task entered as already complete, with the current user as both
            // creator and owner.
            form->SetStatusID(TaskStatus::Complete);
            form->SetCustomerID(GetCustID());
            form->SetCreatorID(CurrentUserID());
            form->SetOwnerID(CurrentUserID());
        }))
        Load();
}

void TfrCustTaskHistory::EditTask(bool Inserting)
{
    std::unique_ptr<TfmTask> form(TfmBasic::Create<TfmTask>());
    // Inserting passes -1 and sets the customer in the callback. Editing takes the task's ID from
    // the first field of the current record, so that field must stay first in the history's data
    // set.
    const bool ok = Inserting ? form->ShowInMode(TUpdateKind::ukInsert, -1, [&] { form->SetCustomerID(GetCustID()); })
                              : form->ShowInMode(TUpdateKind::ukModify, Tasks().GetHistoryDataset()->Fields(0).AsInteger());
    // The form stored the task before closing with OK; saving it again here
    // would write the same task twice.
    if (ok && form->GetOwnerID() == CurrentUserID())
        Load();
}

void TfrCustTaskHistory::TakeOwnership()
{
    Tasks().ChangeSelectedCustTaskHistoryOwnership(CurrentUserID(), SelectedBookmarks());
    UpdateActions();
}

void TfrCustTaskHistory::CloseTasks()
{
    // The marks are taken before the note window opens, so the tasks completed are those selected
    // when the command started. Cancelling the window returns before anything is completed.
    const std::vector<QByteArray> marks = SelectedBookmarks();
    std::unique_ptr<TfmTaskNote> note(TfmBasic::Create<TfmTaskNote>());
    if (!note->ShowInMode(TUpdateKind::ukInsert, -1, [&] {
            // The note belongs to no single task, hence -1 and DontSave: its subject and details
            // are collected here and given to CompleteTasks for all the marked tasks.
            note->SetTaskID(-1);
            note->DontSave = true;
        }))
        return;
    Tasks().CompleteTasks(note->GetSubject(), note->GetDetails(), marks);
    Load();
}

void TfrCustTaskHistory::PickOwnerFilter()
{
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    // A cancelled picker leaves the filter as it was.
    if (picker->ShowModal() == ui::ModalResult::mrOk)
        SetTaskOwnerFilter(picker->GetSelectedID(), picker->GetSelectedText());
}

// Enter on either part of the keyboard edits the current task and Insert adds one. Returning true
// ends the handling there, so the grid does not also act on the key; other events go to the base
// class.
bool TfrCustTaskHistory::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Watched == dbgHistory && Event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(Event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                TfrBasic::ExecuteAction(actEditHistory);
                return true;
            }
            if (key == Qt::Key_Insert) {
                TfrBasic::ExecuteAction(actAddHistory);
                return true;
            }
        }
        return TfrCustInfo::eventFilter(Watched, Event);
    });
}

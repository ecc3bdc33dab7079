#pragma once
// The workbench's History tab: the current customer's tasks, quick notes and
// history items under a filter bar (category, date range, owner, completed,
// archived), with the task actions staff use on them: quick note, new task,
// edit, take ownership and closing several tasks with one note. The workbench
// makes it by class name from the registry of customer frames.
//
//   auto* fr = TfrBasic::Create<TfrCustTaskHistory>(page);
//   fr->Load(custID);           // filters passed, history re-opened
#include "customers/bases/fr_CustInfo.h"
#include "customers/frames/un_CustWorkbenchFrames.h"
#include "platform/rtl/DateTime.h"

#include <QColor>
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;
class TDbGridColumnSelector;
class TOrvoTasks;
class TSecureAction;
class TfrSelectTaskCatOrSubcat;
class TkvxWriteToFile;
namespace ui {
class DataGrid;
}

// Text colour of a history row that is not selected: complete tasks black,
// others green until their due date-time has passed the server's, then red.
QColor TaskHistoryRowColour(int TaskStatusID, bool DueIsNull, rtl::TDateTime DueDT, rtl::TDateTime ServerNow);

class TfrCustTaskHistory : public TfrCustInfo, public ICustWorkbenchItems {
    Q_OBJECT
public:
    explicit TfrCustTaskHistory(QWidget* AOwner = nullptr);
    ~TfrCustTaskHistory() override;

    using TfrCustInfo::Load;
    // Passes the bar's filters and the customer, then re-opens the history.
    void Load() override;
    // Closes the history and forgets the customer.
    void Clear() override;
    void CheckViewPerm() override;
    // The workbench's Edit and Add on this tab: the current task, or a new one
    // of the customer; Delete has nothing to do here.
    void RunItemAction(TItemMode Mode) override;
    bool HasCurrentItem() const override { return HasCurrentRow(); }

    // Made on first use; the grid shows its history query.
    TOrvoTasks& Tasks();

    // 1 "Current Month Only", 2 "Last 3 Months", 3 "All Months on Record".
    quint8 GetdateRangeId() const;
    void SetdateRangeId(quint8 Value);
    bool GetHideCompletedTasks() const;
    bool GetIncludeArchivedTasks() const;
    // -1 for all owners.
    int GetTaskOwnerFilterID() const { return FOwnerFilterID; }
    void SetTaskOwnerFilter(int ContactID, const QString& Name);
    void ClearTaskOwnerFilter();

    // Text colour of a row when not selected; invalid for no such row.
    QColor RowTextColour(int Row) const;
    // Recomputes the enabled states and the owner-filter caption.
    void UpdateActions();

    QWidget* pnlFilter = nullptr;
    TfrSelectTaskCatOrSubcat* frCategory = nullptr;
    QComboBox* cbxDateRange = nullptr;
    QLineEdit* edtOwnerFilter = nullptr;
    QPushButton* btnOwnerFilter = nullptr;
    QPushButton* btnClearOwnerFilter = nullptr;
    QCheckBox* chkHideCompletedTasks = nullptr;
    QCheckBox* chkIncludeArchived = nullptr;
    ui::DataGrid* dbgHistory = nullptr;
    QMenu* pmHistory = nullptr;

    TSecureAction* actInsertQuickNote = nullptr;
    TSecureAction* actInsertHistory = nullptr;
    TSecureAction* actEditHistory = nullptr;
    // The Items "Add" of the tab (Insert): a new task.
    TSecureAction* actAddHistory = nullptr;
    TSecureAction* actTaskTakeOwnership = nullptr;
    TSecureAction* secaCloseTasks = nullptr;
    TSecureAction* actSetTaskOwnerFilterToThis = nullptr;
    TSecureAction* secaHistoryAllowIncludeArchived = nullptr;
    TSecureAction* actRefresh = nullptr;
    TSecureAction* actSaveResults = nullptr;
    TDbGridColumnSelector* HistoryColumns = nullptr;
    TkvxWriteToFile* WriteToFile = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    bool HasCurrentRow() const;
    // Bookmarks of the selected rows, in grid order.
    std::vector<QByteArray> SelectedBookmarks();
    void InsertQuickNote();
    // The full task form: a new task of the customer, or the current row's task.
    void EditTask(bool Inserting);
    void TakeOwnership();
    void CloseTasks();
    void PickOwnerFilter();
    void TitleColumns();
    static int CurrentUserID();

    std::unique_ptr<TOrvoTasks> FTasks;
    int FOwnerFilterID = -1;
    QString FOwnerFilterName;
    bool FUpdating = false;
};

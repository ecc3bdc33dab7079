#pragma once
// "Task": the full task form. Owner, status, priority, dates, customer,
// reference number, notes and the job sheet, with the task's life-cycle rules as enabling rules of its controls:
// a new or draft task is editable; an issued task takes notes, a change of
// owner and, for its owner, completion once a note was added.
#include "fm_BasicTask.h"
#include "tasks_comms/grids/un_StringGridMaps.h"

class QLabel;
class QPushButton;
class TfrStringGrid;
namespace ui {
class NullDateTimePicker;
}

class TfmTask : public TfmBasicTask {
    Q_OBJECT
public:
    explicit TfmTask(QWidget* AOwner = nullptr);

    // Also fills the priority and status lists.
    void InitControls() override;
    // Also selects the priority in its drop-down.
    void SetPriorityID(int Value) override;

    // EOrvoException "unknown Task Status: <value>" outside -1 and 1 to 5.
    void SetStatusID(int Value) override;
    void SetOwnerID(int Value) override;
    void SetCustomerID(int Value) override;
    QString GetReferenceNo() const override;
    void SetReferenceNo(const QString& Value) override;
    // Only when "Set automatically when saved?" is cleared.
    QString GetReferenceNoOverride() const override;
    void SetReferenceNoOverride(const QString& Value) override;

    void Load(int ID) override;
    // Chooses the status from the check boxes and refuses completing a stored
    // task without a note added in this form; on any error the status goes
    // back to the loaded one.
    void Save() override;

    // Recomputes the enabled, visible and ticked states of the controls.
    void UpdateControls();

    QLineEdit* edtReferenceNo = nullptr;
    QCheckBox* chkSetRefAutomatically = nullptr;
    QCheckBox* chkDraft = nullptr;
    QCheckBox* chkCompleted = nullptr;
    QLineEdit* edtCustomer = nullptr;
    QLabel* lblCreator = nullptr;
    QLineEdit* edtOwner = nullptr;
    QComboBox* cbxStatus = nullptr;
    QLabel* lblCreated = nullptr;
    QComboBox* cbxPriority = nullptr;
    ui::NullDateTimePicker* dtpDue = nullptr;
    ui::NullDateTimePicker* dtpCompleted = nullptr;
    QPushButton* btnLoadAll = nullptr;
    QLabel* lblIncompletelyLoaded = nullptr;
    QLabel* lblAllLinesLoaded = nullptr;
    QComboBox* cbxJobSheetDestination = nullptr;
    QCheckBox* chkDoubleSided = nullptr;
    TfrStringGrid* frNotes = nullptr;
    QPlainTextEdit* memNoteDetails = nullptr;
    QCheckBox* chkNoteWordWrap = nullptr;

    TSecureAction* actOwn = nullptr;
    TSecureAction* actPass = nullptr;
    TSecureAction* actSelectOwner = nullptr;
    TSecureAction* actNewNote = nullptr;
    TSecureAction* actSelectCustomer = nullptr;
    TSecureAction* actClearCustomer = nullptr;
    TSecureAction* secaLoadAllCreatorNote = nullptr;
    TSecureAction* actPrintJobSheetGrouping = nullptr;

    // The task's parent, read on load (null when it has none).
    IOrvoTaskPtr ParentTask() const { return FParentTask; }

protected:
    void DoDataModeAction() override;

private:
    bool IsNew() const { return GetID() == -1; }
    bool IsOwner() const;
    bool IsCreator() const;
    void AfterLoad();
    void LoadNotes();
    void TakeOwnership();
    void PickOwner();
    // A new task's owner takes the person's name; a stored task is saved at
    // once (which closes the form). On error the previous owner comes back.
    void ChangeOwner(int ContactID, const QString& Name);
    void NewNote();
    // Every line of the creator's note into the memo.
    void LoadAllCreatorNote();
    void PrintJobSheet();
    void ShowSelectedNote();
    int ChosenStatus() const;

    int FInitialStatusID = TaskStatus::Complete;
    bool FNoteAdded = false;
    bool FUpdating = false;
    std::shared_ptr<TOrvoStringGridTaskNoteListMap> FNoteMap;
    TOrvoIDStringList FPriorities;
    TOrvoIDStringList FStatuses;
    IOrvoTaskPtr FParentTask;
};

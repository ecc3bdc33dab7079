#pragma once
// "Quick Note": a task's subject, creator's note, category and sub-category,
// with the values that have no control of their own held in the form. The
// base of the full task form.
#include "shell/base/fm_BasicDBEdit.h"
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_IDStringList.h"
#include "core/types/un_Types.h"
#include "tasks_comms/tasks/un_TaskNotes.h"
#include "tasks_comms/tasks/un_Tasks.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class TfmBasicTask : public TfmBasicDBEdit, public virtual IOrvoTask {
    Q_OBJECT
public:
    explicit TfmBasicTask(QWidget* AOwner = nullptr);

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    // Fills the category list.
    void InitControls() override;

    const TOrvoIDStringList& GetCategoriesIDList() const { return FCategories; }
    const TOrvoIDStringList& GetSubCategoriesIDList() const { return FSubCategories; }
    // Every task category into the category drop-down.
    virtual void LoadCategories();
    // The category's sub-categories into their drop-down; the system's own
    // only while a stored task is edited.
    virtual void LoadSubCategories(int CategoryID);
    virtual int GetCategoryID() const;
    // Selects the category and reloads its sub-categories when it changes.
    virtual void SetCategoryID(int Value);

    INullDateTimePtr GetCompletedDT() const override;
    void SetCompletedDT(const INullDateTimePtr& Value) override;
    rtl::TDateTime GetCreatedDT() const override { return FCreatedDT; }
    void SetCreatedDT(rtl::TDateTime Value) override { FCreatedDT = Value; }
    int GetCreatorID() const override { return FCreatorID; }
    void SetCreatorID(int Value) override { FCreatorID = Value; }
    QString GetCreatorNote() const override;
    void SetCreatorNote(const QString& Value) override;
    int GetCustomerID() const override { return FCustomerID; }
    // A first customer of company 8 moves the task to sub-category 48.
    void SetCustomerID(int Value) override;
    INullDateTimePtr GetDueDT() const override;
    void SetDueDT(const INullDateTimePtr& Value) override;
    IListPtr GetNotes() const override { return FNotes; }
    // ENullPointerException for no list.
    void SetNotes(const IListPtr& Value) override;
    int GetOwnerID() const override { return FOwnerID; }
    void SetOwnerID(int Value) override { FOwnerID = Value; }
    QString GetOwnerName() const override { return FOwnerName; }
    void SetOwnerName(const QString& Value) override { FOwnerName = Value; }
    int GetParentID() const override { return FParentID; }
    void SetParentID(int Value) override { FParentID = Value; }
    int GetPriorityID() const override { return FPriorityID; }
    void SetPriorityID(int Value) override { FPriorityID = Value; }
    // Empty here; the full form has the edit.
    QString GetReferenceNo() const override { return {}; }
    void SetReferenceNo(const QString&) override {}
    QString GetReferenceNoOverride() const override { return {}; }
    void SetReferenceNoOverride(const QString&) override {}
    int GetStatusID() const override { return FStatusID; }
    void SetStatusID(int Value) override { FStatusID = Value; }
    int GetSubCategoryID() const override;
    // Selects the sub-category's own category first; nothing found clears both.
    void SetSubCategoryID(int Value) override;
    QString GetSubject() const override;
    void SetSubject(const QString& Value) override;
    int GetServiceID() const override { return FServiceID; }
    void SetServiceID(int Value) override { FServiceID = Value; }
    DBNoteLoadedDegree GetCreatorNoteLoadedDegree() const { return FCreatorNoteLoadedDegree; }
    void SetCreatorNoteLoadedDegree(DBNoteLoadedDegree Value) { FCreatorNoteLoadedDegree = Value; }
    DBNoteUpdateKind GetCreatorNoteUpdateKind() const { return FCreatorNoteUpdateKind; }
    void SetCreatorNoteUpdateKind(DBNoteUpdateKind Value) { FCreatorNoteUpdateKind = Value; }

    QLineEdit* edtSubject = nullptr;
    QPlainTextEdit* memCreatorNote = nullptr;
    QCheckBox* chkWordWrap = nullptr;
    QComboBox* cbxCategory = nullptr;
    QComboBox* cbxSubCategory = nullptr;

protected:
    static int CurrentUserID();
    // The new task's defaults over what the new object brought.
    void ApplyNewTaskDefaults();

    int FStatusID = TaskStatus::Complete;
    // Made on first use; the full form binds them to its date pickers.
    INullDateTimePtr FDueDT;
    INullDateTimePtr FCompletedDT;

private:
    rtl::TDateTime FCreatedDT;
    int FCreatorID = -1;
    int FCustomerID = -1;
    IListPtr FNotes = std::make_shared<TOrvoTaskNoteList>();
    int FOwnerID = -1;
    QString FOwnerName;
    int FParentID = -1;
    int FPriorityID = TaskPriority::Default;
    int FServiceID = -1;
    int FSubCategoryID = -1;
    int FCategoryID = -1;
    DBNoteLoadedDegree FCreatorNoteLoadedDegree = DBNoteLoadedDegree::NotLoaded;
    DBNoteUpdateKind FCreatorNoteUpdateKind = DBNoteUpdateKind::NoUpdate;
    TOrvoIDStringList FCategories;
    TOrvoIDStringList FSubCategories;
    bool FFillingCategories = false;
};

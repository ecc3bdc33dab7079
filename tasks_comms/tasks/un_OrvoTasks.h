#pragma once
// The task services the rest of the system uses besides editing one task:
// the task counter, history items, a customer's task history with its
// filter, bulk completion and change of ownership, the creator-note readers
// and the filter of the task manager's list.
#include "dm_Tasks.h"
#include "core/data/un_DataInterface.h"

class TOrvoTasks : public TDataInterface {
public:
    TOrvoTasks() : TDataInterface(std::make_unique<TdmTasks>()) {}

    TdmTasks& Tasks() const { return Module<TdmTasks>(); }

    // ---- the task list
    // EConvertError for a criterion or a stored code outside the enumeration.
    TOrvoRefreshTaskCriterion GetRefreshType() const { return Tasks().GetRefreshType(); }
    void SetRefreshType(TOrvoRefreshTaskCriterion Value) { Tasks().SetRefreshType(Value); }
    int GetStatusID() const { return Tasks().GetStatusID(); }
    void SetStatusID(int Value) { Tasks().SetStatusID(Value); }
    int GetContactID() const { return Tasks().GetContactID(); }
    void SetContactID(int Value) { Tasks().SetContactID(Value); }
    int GetNumberOfViewedTasks() const { return Tasks().GetNumberOfViewedTasks(); }

    // ---- a customer's task history
    db::DataSet* GetHistoryDataset() const { return Tasks().HistoryDataset(); }
    int GetCustomerID() const { return Tasks().GetCustomerID(); }
    void SetCustomerID(int Value) { Tasks().SetCustomerID(Value); }
    int GetCategoryID() const { return Tasks().GetCategoryID(); }
    void SetCategoryID(int Value) { Tasks().SetCategoryID(Value); }
    bool GetIsCategoryID() const { return Tasks().GetIsCategoryID(); }
    void SetIsCategoryID(bool Value) { Tasks().SetIsCategoryID(Value); }
    bool GetHideCompletedTasks() const { return Tasks().GetHideCompletedTasks(); }
    void SetHideCompletedTasks(bool Value) { Tasks().SetHideCompletedTasks(Value); }
    quint8 GetdateRangeID() const { return Tasks().GetdateRangeID(); }
    void SetdateRangeID(quint8 Value) { Tasks().SetdateRangeID(Value); }
    int GetHistoryFilterOwnerID() const { return Tasks().GetHistoryFilterOwnerID(); }
    void SetHistoryFilterOwnerID(int Value) { Tasks().SetHistoryFilterOwnerID(Value); }
    bool GetIncludeArchived() const { return Tasks().GetIncludeArchived(); }
    void SetIncludeArchived(bool Value) { Tasks().SetIncludeArchived(Value); }

    // ---- services
    // "NotStarted/InProgress/Waiting" of the person's open tasks.
    QString GetNumberOfTasksForContact(int ContactID) { return Tasks().GetNumberOfTasksForContact(ContactID); }
    // A finished entry on the customer's history (-1 IDs sent as null).
    void CreateHistoryItem(const QString& Subject, int CreatorID, int CustomerID, const QString& CreatorNote, int TaskSubCategoryID,
                           rtl::TDateTime CreatedDateTime)
    {
        Tasks().CreateHistoryItem(Subject, CreatorID, CustomerID, CreatorNote, TaskSubCategoryID, CreatedDateTime);
    }
    // Completes every selected task with one note, all or none.
    void CompleteTasks(const QString& TaskNoteSubject, const QString& TaskNoteDetail, const TBookmarkList& TaskIDs)
    {
        Tasks().CompleteTasks(TaskNoteSubject, TaskNoteDetail, TaskIDs);
    }
    // True when every selected task is open and owned by the current user.
    bool CanSelectedTasksBeCompleted(const TBookmarkList& TaskIDs) { return Tasks().CanSelectedTasksBeCompleted(TaskIDs); }
    // The contact owns every selected task, all or none.
    void ChangeSelectedCustTaskHistoryOwnership(int ContactID, const TBookmarkList& TaskIDs)
    {
        Tasks().ChangeSelectedCustTaskHistoryOwnership(ContactID, TaskIDs);
    }
    void GetCustTaskOwners(int CustID, int CatID, TOrvoItemList& List, quint8 dateRangeID, bool HideCompleted, bool IsCatID)
    {
        Tasks().GetCustTaskOwners(CustID, CatID, List, dateRangeID, HideCompleted, IsCatID);
    }
    // At most MaxLines lines; a negative TaskID leaves the list untouched.
    void LoadCreatorNote(int TaskID, QStringList& List, int MaxLines) { Tasks().LoadCreatorNote(TaskID, List, MaxLines); }
    // The whole note, read in pieces of 500 characters.
    QString GetTaskCreatorNote(int TaskID) { return Tasks().GetTaskCreatorNote(TaskID); }
};

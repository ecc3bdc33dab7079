#pragma once
// Data module of tasks: reads one task and writes it through the task
// procedures in one transaction (joining a transaction the caller opened),
// and carries the task list, a customer's task history with its bulk
// operations, the counters and the creator-note readers. The two lists run
// on the module's own connection, everything else on the main one.
#include "core/data/dm_Data.h"
#include "platform/rtl/DateTime.h"
#include <QByteArray>
#include <QStringList>
#include <memory>
#include <vector>

class IOrvoTask;
class TOrvoIDStringList;
class TOrvoItemList;

// Rows the user selected in a grid over the customer task history.
using TBookmarkList = std::vector<QByteArray>;

// Which box of a person the task list shows.
enum class TOrvoRefreshTaskCriterion { rtcInbox, rtcOutbox, rtcDraft };

class TdmTasks : public TdmData {
public:
    TdmTasks();
    ~TdmTasks() override;

    db::Connection* dbTask = nullptr;
    db::Query* qryGetTask = nullptr;
    db::Query* qryViewTasks = nullptr;
    db::Query* qryViewCustHistory = nullptr;
    db::StoredProc* spInsertTask = nullptr;
    db::StoredProc* spUpdateTask = nullptr;
    db::StoredProc* spAssociateCustomerWithTask = nullptr;
    db::StoredProc* spAssociateContactWithTask = nullptr;
    db::StoredProc* spGetNumTasksForContact = nullptr;
    db::StoredProc* spInsertHistoryItem = nullptr;
    db::StoredProc* spCompleteTask = nullptr;
    db::Query* qryViewTaskAssignedContact = nullptr;
    db::Query* qryViewContactTaskViewPermissions = nullptr;
    db::Query* qryGetTaskCreatorNoteChunk = nullptr;
    db::Query* qryViewTaskCreatorNoteLines = nullptr;
    db::Query* qryViewCustTaskOwners = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmTasks"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;
    db::DataSet* HistoryDataset() const;

    // The row, then the task's notes in the order the database gives them.
    void Load(int ID, IOrvoPersistentObject& Object) override;
    // Insert or update, customer link and new notes, in one transaction.
    void Save(IOrvoPersistentObject& Object) override;
    void LoadViewDataSet() override;

    // ---- task list filter
    TOrvoRefreshTaskCriterion GetRefreshType() const;
    void SetRefreshType(TOrvoRefreshTaskCriterion Value);
    int GetStatusID() const;
    void SetStatusID(int Value);
    int GetContactID() const;
    void SetContactID(int Value);
    int GetNumberOfViewedTasks() const;

    // ---- customer task history filter
    int GetCustomerID() const;
    void SetCustomerID(int Value);
    int GetCategoryID() const;
    void SetCategoryID(int Value);
    bool GetIsCategoryID() const;
    void SetIsCategoryID(bool Value);
    bool GetHideCompletedTasks() const;
    void SetHideCompletedTasks(bool Value);
    quint8 GetdateRangeID() const;
    void SetdateRangeID(quint8 Value);
    int GetHistoryFilterOwnerID() const;
    void SetHistoryFilterOwnerID(int Value);
    bool GetIncludeArchived() const;
    void SetIncludeArchived(bool Value);

    // ---- services
    // "NotStarted/InProgress/Waiting"; empty when the server write failed.
    QString GetNumberOfTasksForContact(int ContactID);
    void CreateHistoryItem(const QString& Subject, int CreatorID, int CustomerID, const QString& CreatorNote,
                           int TaskSubCategoryID, rtl::TDateTime CreatedDateTime);
    void CompleteTasks(const QString& TaskNoteSubject, const QString& TaskNoteDetail, const TBookmarkList& TaskIDs);
    bool CanSelectedTasksBeCompleted(const TBookmarkList& TaskIDs);
    void ChangeSelectedCustTaskHistoryOwnership(int ContactID, const TBookmarkList& TaskIDs);
    void GetCustTaskOwners(int CustID, int CatID, TOrvoItemList& List, quint8 dateRangeID, bool HideCompleted, bool IsCatID);
    void LoadCreatorNote(int TaskID, QStringList& List, int MaxLines);
    QString GetTaskCreatorNote(int TaskID);

    // The contacts whose tasks the current user may view (made on first use).
    TOrvoIDStringList& ContactsToView();

private:
    void LoadParams(IOrvoTask& Task);
    void AfterTaskSave(IOrvoTask& Task);
    void ReopenHistory();
    std::unique_ptr<TOrvoIDStringList> FContactsToView;
};

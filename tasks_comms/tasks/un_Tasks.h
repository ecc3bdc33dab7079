#pragma once
// The task record: the system's unit of work and the history entry other
// subsystems leave on a customer. Statuses and the two fixed priorities are
// named here; the record validates its life-cycle rules before it saves.
#include "core/domain/un_OrvoID.h"
#include "core/lists/un_OrvoLists.h"
#include <QUuid>

// Task statuses as the client knows them (-1: none).
namespace TaskStatus {
inline constexpr int NotStarted = 1;
inline constexpr int InProgress = 2;
inline constexpr int Waiting = 3;
inline constexpr int Complete = 4;
inline constexpr int Draft = 5;
} // namespace TaskStatus

namespace TaskPriority {
inline constexpr int Default = 8;       // every new task and a quick note
inline constexpr int HistoryItem = 17;
} // namespace TaskPriority

class IOrvoTask : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{055D0693-389B-466A-8CFF-55A1E6D5655D}")};
    virtual INullDateTimePtr GetCompletedDT() const = 0;
    virtual void SetCompletedDT(const INullDateTimePtr& Value) = 0;
    virtual rtl::TDateTime GetCreatedDT() const = 0;
    virtual void SetCreatedDT(rtl::TDateTime Value) = 0;
    virtual int GetCreatorID() const = 0;
    virtual void SetCreatorID(int Value) = 0;
    virtual QString GetCreatorNote() const = 0;
    virtual void SetCreatorNote(const QString& Value) = 0;
    virtual int GetCustomerID() const = 0;
    virtual void SetCustomerID(int Value) = 0;
    virtual INullDateTimePtr GetDueDT() const = 0;
    virtual void SetDueDT(const INullDateTimePtr& Value) = 0;
    virtual IListPtr GetNotes() const = 0;
    virtual void SetNotes(const IListPtr& Value) = 0;
    virtual int GetOwnerID() const = 0;
    virtual void SetOwnerID(int Value) = 0;
    virtual QString GetOwnerName() const = 0;
    virtual void SetOwnerName(const QString& Value) = 0;
    virtual int GetParentID() const = 0;
    virtual void SetParentID(int Value) = 0;
    virtual int GetPriorityID() const = 0;
    virtual void SetPriorityID(int Value) = 0;
    virtual QString GetReferenceNo() const = 0;
    virtual void SetReferenceNo(const QString& Value) = 0;
    virtual QString GetReferenceNoOverride() const = 0;
    virtual void SetReferenceNoOverride(const QString& Value) = 0;
    virtual int GetStatusID() const = 0;
    virtual void SetStatusID(int Value) = 0;
    virtual int GetSubCategoryID() const = 0;
    virtual void SetSubCategoryID(int Value) = 0;
    virtual QString GetSubject() const = 0;
    virtual void SetSubject(const QString& Value) = 0;
    virtual int GetServiceID() const = 0;
    virtual void SetServiceID(int Value) = 0;
};
using IOrvoTaskPtr = std::shared_ptr<IOrvoTask>;

// Every property, in the order the forms rely on.
void CopyOrvoTask(const IOrvoTask& Source, IOrvoTask& Destination);

class TdmTasks;

class TOrvoTask : public TOrvoID, public virtual IOrvoTask {
public:
    // A new draft-to-be: created by the current user, priority 8, no owner,
    // status, sub-category or customer, no due or completion date.
    TOrvoTask();

    ORVO_FIELD_NULLDATE(CompletedDT, "CompletedDT")
    ORVO_FIELD_DATETIME(CreatedDT, "CreatedDT")
    ORVO_FIELD_INT(CreatorID, "CreatorContactID")
    // A new task's note as written; a stored task's first 200 lines.
    QString GetCreatorNote() const override;
    void SetCreatorNote(const QString& Value) override { FCreatorNote = Value; }
    // Held in the object only: a loaded task reads -1.
    int GetCustomerID() const override { return FCustomerID; }
    void SetCustomerID(int Value) override { FCustomerID = Value; }
    ORVO_FIELD_NULLDATE(DueDT, "DueDT")
    IListPtr GetNotes() const override;
    void SetNotes(const IListPtr& Value) override { FNotes = Value; }
    ORVO_FIELD_INT(OwnerID, "ownerID")
    ORVO_FIELD_GET_STR(OwnerName, "OwnerName")
    void SetOwnerName(const QString&) override {}
    ORVO_FIELD_INT(ParentID, "TaskParentID")
    ORVO_FIELD_INT(PriorityID, "PriorityID")
    ORVO_FIELD_GET_STR(ReferenceNo, "ReferenceNo")
    void SetReferenceNo(const QString&) override {}
    ORVO_FIELD_STR(ReferenceNoOverride, "ReferenceNoOverride")
    ORVO_FIELD_INT(StatusID, "StatusID")
    ORVO_FIELD_INT(SubCategoryID, "TaskSubCategoryID")
    ORVO_FIELD_STR(Subject, "Subject")
    ORVO_FIELD_INT(ServiceID, "OUTServiceID")

    int GetInitialStatusID() const { return FInitialStatusID; }
    void SetInitialStatusID(int Value) { FInitialStatusID = Value; }

    void Copy_(const IOrvoPersistentObject& Source) override;
    // Stamps a new task with the server's time, then validates and saves.
    void Save() override;
    // The life-cycle and required-value checks, first failure raised.
    void Validate() override;
    // No owner, priority 17, complete.
    void SetAsHistoryItem();

private:
    TdmTasks& Tasks() const;
    int FInitialStatusID = TaskStatus::Draft;
    int FCustomerID = -1;
    QString FCreatorNote;
    mutable IListPtr FNotes;
};

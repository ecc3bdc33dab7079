#pragma once
// Task notes: the dated entries people write on a task (record, data module,
// the notes of one task, and the in-memory note list a task holds).
#include "core/data/dm_Data.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"
#include "core/domain/un_OrvoName.h"
#include "core/lists/un_OrvoLists.h"
#include <QUuid>

class IOrvoTaskNote : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{46B1AB84-64DC-4BF1-BAC9-A17AC9EA6FA9}")};
    virtual rtl::TDateTime GetCreatedDT() const = 0;
    virtual int GetCreatorID() const = 0;
    virtual IOrvoNamePtr GetCreatorName() const = 0;
    virtual void SetCreatorName(const IOrvoNamePtr& Value) = 0;
    virtual QString GetDetails() const = 0;
    virtual void SetDetails(const QString& Value) = 0;
    virtual QString GetSubject() const = 0;
    virtual void SetSubject(const QString& Value) = 0;
    virtual int GetTaskID() const = 0;
    virtual void SetTaskID(int Value) = 0;
};
using IOrvoTaskNotePtr = std::shared_ptr<IOrvoTaskNote>;

class IOrvoTaskNoteListIterator : public virtual IIterator {
public:
    static inline const QUuid IID{QStringLiteral("{9D4F2A70-5E61-4B3C-8F12-0A7C3E5B9D21}")};
    virtual IOrvoTaskNotePtr CurrentTaskNote() = 0;
};

// Details, subject, task ID, creator name.
void CopyOrvoTaskNote(const IOrvoTaskNote& Source, IOrvoTaskNote& Destination);

class TOrvoTaskNote : public TOrvoID, public virtual IOrvoTaskNote {
public:
    // A new note written by the current user.
    TOrvoTaskNote();

    ORVO_FIELD_GET_DATETIME(CreatedDT, "CreatedDT")
    ORVO_FIELD_GET_INT(CreatorID, "CreatorContactID")
    IOrvoNamePtr GetCreatorName() const override;
    void SetCreatorName(const IOrvoNamePtr& Value) override;
    ORVO_FIELD_STR_ASIS(Details, "Detail")
    ORVO_FIELD_STR(Subject, "Subject")
    ORVO_FIELD_INT(TaskID, "TaskID")

    void Copy_(const IOrvoPersistentObject& Source) override;
    // ECannotBeEmpty for "Subject".
    void Validate() override;

private:
    IOrvoNamePtr FCreatorName;
};

class TdmTaskNotes : public TdmData {
public:
    TdmTaskNotes();

    db::Query* qryGetTaskNote = nullptr;
    db::Query* qryViewTaskNotes = nullptr;
    db::Query* qryViewTaskNotesForTask = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmTaskNotes"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;
    db::DataSet* TaskNotesForTask() const;
    // The creator's name comes from the person's row, never from the note.
    QStringList GetFieldsExcludedFromUpdate() const override;

    void RefreshTaskNotesForTaskDataset(int TaskID);
};

class TOrvoTaskNotes : public TDataInterface {
public:
    TOrvoTaskNotes() : TDataInterface(std::make_unique<TdmTaskNotes>()) {}

    // Reopens the notes of the task, oldest first (each row has "TaskNoteID").
    void RefreshTaskNotesForTaskDataset(int TaskID) { Module<TdmTaskNotes>().RefreshTaskNotesForTaskDataset(TaskID); }
    db::DataSet* TaskNotesForTaskDataset() const { return Module<TdmTaskNotes>().TaskNotesForTask(); }
};

// Notes in the order they were added.
class TOrvoTaskNoteList : public TOrvoVanillaList {
public:
    // ETypeMismatch "Cannot add a non-TaskNote to a TOrvoTaskNoteList" for
    // anything that is not a note.
    void Add(const IInterfacePtr& Intf) override;
    IIteratorPtr CreateIterator() override;
};
using TOrvoTaskNoteListPtr = std::shared_ptr<TOrvoTaskNoteList>;

class TOrvoTaskNoteListIterator : public TOrvoVanillaIterator, public virtual IOrvoTaskNoteListIterator {
public:
    using TOrvoVanillaIterator::TOrvoVanillaIterator;
    IOrvoTaskNotePtr CurrentTaskNote() override;
};

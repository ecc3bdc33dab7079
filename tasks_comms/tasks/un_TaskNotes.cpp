/*
 * Holds one note of a task, reads and lists notes through stored procedures, and keeps a task's
 * notes in memory. TOrvoTaskNote stores its values as fields of the record and names TdmTaskNotes
 * as its data module, which supplies the single-row query, the searchable view and the notes of
 * one task. The list admits nothing but notes, so its iterator can hand each item back as a note.
 * A note gets its author on construction, and its subject is checked in Validate.
 */
#include "un_TaskNotes.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/data/DataSet.h"

// The creator's ID and the creation date are not copied here, because the interface offers getters
// for them but no setters.
void CopyOrvoTaskNote(const IOrvoTaskNote& Source, IOrvoTaskNote& Destination)
{
    Destination.SetDetails(Source.GetDetails());
    Destination.SetSubject(Source.GetSubject());
    Destination.SetTaskID(Source.GetTaskID());
    Destination.SetCreatorName(Source.GetCreatorName());
}

TOrvoTaskNote::TOrvoTaskNote() : TOrvoID(DataModuleClassOf<TdmTaskNotes>())
{
    // Needs a current user, since the pointer is dereferenced at once. IOrvoTaskNote has no setter
    // for this field.
    SetFieldInt(QStringLiteral("CreatorContactID"), OrvoGlobals().DBOrvo().getCurrentUser()->GetID());
}

IOrvoNamePtr TOrvoTaskNote::GetCreatorName() const
{
    // Builds a new name object from the two fields on every call, so changing the returned object
    // does not change the note.
    auto name = std::make_shared<TOrvoName>();
    name->SetFirstName(GetFieldStr(QStringLiteral("CreatorFirstName")));
    name->SetLastName(GetFieldStr(QStringLiteral("CreatorLastName")));
    return name;
}

void TOrvoTaskNote::SetCreatorName(const IOrvoNamePtr& Value)
{
    // A null name is accepted and blanks both fields.
    SetFieldStr(QStringLiteral("CreatorFirstName"), Value ? Value->GetFirstName() : QString());
    SetFieldStr(QStringLiteral("CreatorLastName"), Value ? Value->GetLastName() : QString());
    FCreatorName = Value;
}

void TOrvoTaskNote::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoTaskNote*>(&Source))
        CopyOrvoTaskNote(*src, *this);
}

void TOrvoTaskNote::Validate()
{
    TOrvoID::Validate();
    // Trimming applies to the test only: a subject of three spaces is refused, while " Call back "
    // passes and is not altered here.
    if (GetSubject().trimmed().isEmpty())
        throw ECannotBeEmpty(QStringLiteral("Subject"));
}

// Parameters set after their statements are declared.
namespace TaskNotesParam {
const QString TaskID = QStringLiteral("TaskID");
} // namespace TaskNotesParam

TdmTaskNotes::TdmTaskNotes()
{
    qryGetTaskNote = AddQuery(QStringLiteral("qryGetTaskNote"), QStringLiteral("exec dbo.spGetTaskNote @TaskNoteID = :ID"),
                              {{"ID", db::FieldType::Integer}});
    // The rows come from a procedure call whose text names no table, so the table to write to, its
    // key and its auto-increment column are given here.
    qryGetTaskNote->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.TaskNote");
    qryGetTaskNote->GetUpdateOptions().KeyFields = QStringLiteral("TaskNoteID");
    qryGetTaskNote->GetUpdateOptions().AutoIncFields = QStringLiteral("TaskNoteID");
    qryViewTaskNotes = AddQuery(QStringLiteral("qryViewTaskNotes"),
                                QStringLiteral("exec dbo.spViewTaskNotes @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                                {SearchColumnParam, SearchTextParam});
    qryViewTaskNotes->SetCachedUpdates(true);
    qryViewTaskNotesForTask = AddQuery(QStringLiteral("qryViewTaskNotesForTask"),
                                       QStringLiteral("exec dbo.spViewTaskNotesForTask @TaskID = :TaskID"),
                                       {{TaskNotesParam::TaskID, db::FieldType::Integer}});
}

db::DataSet* TdmTaskNotes::GetDataSet() { return qryGetTaskNote; }
db::DataSet* TdmTaskNotes::GetViewDataset() { return qryViewTaskNotes; }
db::DataSet* TdmTaskNotes::TaskNotesForTask() const { return qryViewTaskNotesForTask; }

TdmDataDef TdmTaskNotes::GetDataDef() const { return {OrvoClassOf<TOrvoTaskNote>(), QStringLiteral("TaskNote")}; }

QStringList TdmTaskNotes::GetFieldsExcludedFromUpdate() const
{
    // SetCreatorName writes the first two of these into the record, so leaving them out of this
    // list would send them along with an update of the note.
    return {QStringLiteral("CreatorFirstName"), QStringLiteral("CreatorLastName"), QStringLiteral("CreatorName")};
}

void TdmTaskNotes::RefreshTaskNotesForTaskDataset(int TaskID)
{
    // The old result is closed before the parameter changes, and opening again fetches the rows of
    // the new task. TaskNotesForTask returns this same dataset, so the previous task's rows are
    // gone for whoever holds it.
    qryViewTaskNotesForTask->Close();
    qryViewTaskNotesForTask->ParamByName(TaskNotesParam::TaskID).SetAsInteger(TaskID);
    qryViewTaskNotesForTask->Open();
}

void TOrvoTaskNoteList::Add(const IInterfacePtr& Intf)
{
    // A null pointer fails the cast too and is refused with the same exception.
    if (!std::dynamic_pointer_cast<IOrvoTaskNote>(Intf))
        throw ETypeMismatch(QStringLiteral("Cannot add a non-TaskNote to a TOrvoTaskNoteList"));
    TOrvoVanillaList::Add(Intf);
}

IIteratorPtr TOrvoTaskNoteList::CreateIterator()
{
    // shared_from_this requires the list to be owned by a shared_ptr, as the one made in
    // TOrvoTask::GetNotes is.
    return std::make_shared<TOrvoTaskNoteListIterator>(std::dynamic_pointer_cast<IList>(shared_from_this()));
}

IOrvoTaskNotePtr TOrvoTaskNoteListIterator::CurrentTaskNote()
{
    return std::dynamic_pointer_cast<IOrvoTaskNote>(CurrentItem());
}

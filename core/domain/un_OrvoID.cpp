/*
 * Base of persistent objects whose properties live in the current row of a data module's dataset.
 * Creation attaches the module and adds a new row; Load drops that row if it is still being
 * inserted and reads an existing one, and Save validates before handing the object to the module.
 * Field getters need an active dataset. Typed setters compare with what the getter reads, switch
 * the dataset to edit state if needed, and then write.
 */
#include "un_OrvoID.h"
#include "core/data/dm_Data.h"
#include "un_Exceptions.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

// Copies the ID alone; the other field values of the destination are left as they are.
void CopyOrvoPersistentObject(const IOrvoPersistentObject& Source, IOrvoPersistentObject& Destination)
{
    Destination.SetID(Source.GetID());
}

TOrvoID::TOrvoID() : TOrvoID(GetDataModuleClass()) {}

// An empty class is refused before a module is created. The module is attached before the ID is
// set to -1.
TOrvoID::TOrvoID(const TdmDataClass& DataModuleClass)
{
    if (!DataModuleClass)
        throw EAbstractError();
    AttachDataModule(DataModuleClass());
    SetID(-1);
}

TOrvoID::~TOrvoID() = default;

TdmDataClass TOrvoID::GetDataModuleClass() { throw EAbstractError(); }

// Takes ownership of the module and replaces the previous one. The new row is added just on the
// first attachment, while FFirstAssign is set; a later module is taken as it stands.
void TOrvoID::AttachDataModule(std::unique_ptr<TdmData> DataModule)
{
    FDataModule = std::move(DataModule);
    if (FFirstAssign) {
        FDataModule->Add();
        FNewRecBookmark = FDataModule->GetDataSet()->GetBookmark();
        // A non-empty bookmark is the sign that the row made at creation is still pending, so an
        // empty one gets a placeholder that Load can test.
        if (FNewRecBookmark.isEmpty())
            FNewRecBookmark = QByteArrayLiteral("new");
        FFirstAssign = false;
    }
    // Hands a handler that was set earlier to the new module, so it survives a change of module.
    FDataModule->DataSaveEvent = FDataSaveEvent;
}

db::DataSet* TOrvoID::GetDataSet() const { return FDataModule->GetDataSet(); }

void TOrvoID::Copy_(const IOrvoPersistentObject& Source) { CopyOrvoPersistentObject(Source, *this); }

void TOrvoID::Delete() { FDataModule->Delete(*this); }

void TOrvoID::Load(int ID)
{
    if (!FNewRecBookmark.isEmpty()) {
        // Drop the new row made at creation.
        db::DataSet* ds = GetDataSet();
        // Cancel is limited to an active dataset in insert state, so a row that has already left
        // that state is not touched.
        if (ds->Active() && ds->State() == db::DataSetState::Insert)
            ds->Cancel();
        // Cleared even when nothing was cancelled, so a later Load does not cancel an insert begun
        // since.
        FNewRecBookmark.clear();
    }
    SetID(ID);
    FDataModule->Load(ID, *this);
}

// If Validate raises, the module's Save is not reached.
void TOrvoID::Save()
{
    Validate();
    FDataModule->Save(*this);
}

void TOrvoID::CheckActive() const
{
    db::DataSet* ds = GetDataSet();
    if (!ds->Active())
        throw EDataSetNotActive(ds->Name);
}

// Must run before a field write. A dataset already in edit or insert state is left alone, so
// several setters in a row share one edit; an inactive one raises EDataSetNotActive.
void TOrvoID::EnsureEditMode()
{
    CheckActive();
    db::DataSet* ds = GetDataSet();
    if (ds->State() != db::DataSetState::Edit && ds->State() != db::DataSetState::Insert)
        ds->Edit();
}

// Keeps a copy as well as passing it on, because AttachDataModule needs it for a later module.
void TOrvoID::SetDataSaveEvent(TDataSaveEvent Value)
{
    FDataSaveEvent = std::move(Value);
    FDataModule->DataSaveEvent = FDataSaveEvent;
}

// ---- property helpers

namespace {

// Two null dates match whatever date-times they carry, and set ones must be exactly equal. A
// missing pointer matches just another missing pointer; it does not count as a null date.
bool SameNullDate(const INullDateTimePtr& A, const INullDateTimePtr& B)
{
    if (!A || !B)
        return A == B;
    return A->GetIsNull() == B->GetIsNull() && (A->GetIsNull() || A->GetDateTime() == B->GetDateTime());
}

} // namespace

// A stored row is written only where a setter changes what its getter reads:
// a form that copies every value back writes only what the user changed, so
// a NULL it shows as blank, zero or unticked stays NULL.
bool TOrvoID::Kept(const QString& Name, const std::function<bool()>& Same) const
{
    db::DataSet* ds = GetDataSet();
    // False sends the setter on to write. A row being inserted is therefore written even when the
    // value matches, and an inactive dataset gets its error from EnsureEditMode.
    if (!ds->Active() || ds->State() == db::DataSetState::Insert || ds->IsEmpty() || !ds->FindField(Name))
        return false;
    try {
        return Same();
    } catch (const std::exception&) {
        return false; // a value that does not read is written
    }
}

db::Field& TOrvoID::FieldByName(const QString& Name) const
{
    CheckActive();
    return GetDataSet()->FieldByName(Name);
}

int TOrvoID::GetFieldInt(const QString& Name) const { return dbproc::GetDBIntFieldValue(FieldByName(Name)); }

void TOrvoID::SetFieldInt(const QString& Name, int Value)
{
    if (Kept(Name, [&] { return GetFieldInt(Name) == Value; }))
        return;
    EnsureEditMode();
    dbproc::SetDBFieldValue(FieldByName(Name), Value);
}

// NULL reads as -1, and SetFieldInt64 turns -1 back into NULL, so a stored -1 cannot be told from
// NULL through this pair.
qint64 TOrvoID::GetFieldInt64(const QString& Name) const
{
    const db::Field& f = FieldByName(Name);
    return f.IsNull() ? -1 : f.AsLargeInt();
}

// On a stored row with NULL, writing -1 matches the getter and leaves the dataset out of edit
// state; writing 5 starts an edit and stores 5. On a row being inserted, -1 clears the field.
void TOrvoID::SetFieldInt64(const QString& Name, qint64 Value)
{
    if (Kept(Name, [&] { return GetFieldInt64(Name) == Value; }))
        return;
    EnsureEditMode();
    db::Field& f = FieldByName(Name);
    if (Value == -1)
        f.Clear();
    else
        f.SetAsLargeInt(Value);
}

QString TOrvoID::GetFieldStr(const QString& Name) const { return FieldByName(Name).AsString(); }

void TOrvoID::SetFieldStr(const QString& Name, const QString& Value)
{
    if (Kept(Name, [&] { return GetFieldStr(Name) == Value; }))
        return;
    EnsureEditMode();
    dbproc::SetDBFieldValue(FieldByName(Name), Value);
}

// Shares the comparison of SetFieldStr but assigns the text directly to the field instead of going
// through dbproc::SetDBFieldValue.
void TOrvoID::SetFieldStrAsIs(const QString& Name, const QString& Value)
{
    if (Kept(Name, [&] { return GetFieldStr(Name) == Value; }))
        return;
    EnsureEditMode();
    FieldByName(Name).SetAsString(Value);
}

QString TOrvoID::GetFieldMemo(const QString& Name) const { return dbproc::GetDBMemoFieldValue(FieldByName(Name)); }

void TOrvoID::SetFieldMemo(const QString& Name, const QString& Value)
{
    if (Kept(Name, [&] { return GetFieldMemo(Name) == Value; }))
        return;
    EnsureEditMode();
    dbproc::SetDBMemoNullableFieldValue(FieldByName(Name), Value);
}

bool TOrvoID::GetFieldBool(const QString& Name) const { return dbproc::GetDBBooleanFieldValue(FieldByName(Name)); }

void TOrvoID::SetFieldBool(const QString& Name, bool Value)
{
    if (Kept(Name, [&] { return GetFieldBool(Name) == Value; }))
        return;
    EnsureEditMode();
    dbproc::SetDBFieldValue(FieldByName(Name), Value);
}

TNullBoolean TOrvoID::GetFieldNullBool(const QString& Name) const
{
    return dbproc::GetDbFieldAsNullBoolean(FieldByName(Name));
}

void TOrvoID::SetFieldNullBool(const QString& Name, TNullBoolean Value)
{
    // Compares the Value members, so null is a state of its own here, unlike in SetFieldBool,
    // where a plain bool is compared.
    if (Kept(Name, [&] { return GetFieldNullBool(Name).Value == Value.Value; }))
        return;
    EnsureEditMode();
    dbproc::SetDbFieldAsNullBoolean(FieldByName(Name), Value);
}

double TOrvoID::GetFieldFloat(const QString& Name) const { return FieldByName(Name).AsFloat(); }

void TOrvoID::SetFieldFloat(const QString& Name, double Value)
{
    // The comparison is exact: a double that differs just by rounding counts as a change and is
    // written.
    if (Kept(Name, [&] { return GetFieldFloat(Name) == Value; }))
        return;
    EnsureEditMode();
    FieldByName(Name).SetAsFloat(Value);
}

rtl::Currency TOrvoID::GetFieldCurr(const QString& Name) const { return FieldByName(Name).AsCurrency(); }

void TOrvoID::SetFieldCurr(const QString& Name, rtl::Currency Value)
{
    if (Kept(Name, [&] { return GetFieldCurr(Name) == Value; }))
        return;
    EnsureEditMode();
    FieldByName(Name).SetAsCurrency(Value);
}

rtl::TDateTime TOrvoID::GetFieldDateTime(const QString& Name) const { return FieldByName(Name).AsDateTime(); }

void TOrvoID::SetFieldDateTime(const QString& Name, rtl::TDateTime Value)
{
    if (Kept(Name, [&] { return GetFieldDateTime(Name) == Value; }))
        return;
    EnsureEditMode();
    FieldByName(Name).SetAsDateTime(Value);
}

INullDateTimePtr TOrvoID::GetFieldNullDate(const QString& Name) const
{
    return dbproc::GetDbFieldAsNullDateTime(FieldByName(Name));
}

void TOrvoID::SetFieldNullDate(const QString& Name, const INullDateTimePtr& Value)
{
    // SameNullDate compares contents; comparing the two pointers would test for the same object
    // instead of the same date.
    if (Kept(Name, [&] { return SameNullDate(GetFieldNullDate(Name), Value); }))
        return;
    EnsureEditMode();
    dbproc::SetDbFieldAsNullDateTime(FieldByName(Name), Value);
}

QVariant TOrvoID::GetFieldVariant(const QString& Name) const { return FieldByName(Name).Value(); }

// Has no Kept test, so assigning an equal value still puts the dataset in edit state and writes
// the field.
void TOrvoID::SetFieldVariant(const QString& Name, const QVariant& Value)
{
    EnsureEditMode();
    FieldByName(Name).SetValue(Value);
}

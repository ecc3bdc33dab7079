/*
 * Moves one record between the dialog's controls and its domain object, and picks the opening
 * action by the data mode. Completing the window makes the data-access object and copies a new
 * object into the controls before the base steps run. Load then goes from ID to object to
 * controls, and Save from controls to object, to storage and back. FDataModule is empty until the
 * window is completed, so DataModule() and SetID() complete it first. ShowModal runs the mode's
 * action before the modal loop, and showEvent does so for a window shown another way.
 */
#include "fm_BasicDBEdit.h"
#include "core/registry/un_RegistryRefresh.h"

#include "core/data/un_DataInterface.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_OrvoID.h"
#include "core/data/dm_Data.h"
#include "platform/data/DataSet.h"
#include "un_SecureAction.h"

#include <QHash>
#include <QLineEdit>
#include <QShowEvent>

TfmBasicDBEdit::TfmBasicDBEdit(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    actSave->SetHint(QStringLiteral("Save information and close form"));
    actUndo->SetHint(QStringLiteral("Undo changes to information"));
    // Reads the row again by the form's own ID, so the ID must be set before this runs.
    actEdit = NewSecureAction(ActionList1, "actEdit", {}, {}, [this] {
        SetDebugID(GetID());
        Load(GetID());
    });
    actInsert = NewSecureAction(ActionList1, "actInsert", {});
    actDelete = NewSecureAction(ActionList1, "actDelete", {}, {}, [this] { actDeleteExecute(); });
    // Undo repeats the action of the current mode: in ukModify this loads the stored row over what
    // was typed.
    actUndo->OnExecute = [this](TSecureAction&) { DoDataModeAction(); };
}

TfmBasicDBEdit::~TfmBasicDBEdit()
{
    // Explicit resets fix the order: the data-access object goes first, then this form's hold on
    // the domain object. Left to the members, the order would be the reverse of their declaration.
    FDataModule.reset();
    FEntity.reset();
}

void TfmBasicDBEdit::AfterConstruction()
{
    // GetDefinition is pure virtual, so this can't move into the constructor.
    const TfmBasicDBEditDef def = GetDefinition();
    FDataModule = def.DataModuleClass();
    // The caller changes the mode for insert and delete.
    FDataModule->SetDataMode(TUpdateKind::ukModify);
    InitControls();
    Copy_(*GetEntity());
    LimitEditsToColumnSizes();
    TfmBasicEdit::AfterConstruction();
}

void TfmBasicDBEdit::LimitEditsToColumnSizes()
{
    // An object that isn't a TOrvoID, or has no data set, gives no column sizes, and the edits
    // keep their limits.
    const auto* record = dynamic_cast<const TOrvoID*>(GetEntity().get());
    db::DataSet* ds = record ? record->GetDataSet() : nullptr;
    if (!ds)
        return;
    QHash<QString, int> sizes;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        const db::Field& f = ds->Fields(i);
        if ((f.DataType() == db::FieldType::String || f.DataType() == db::FieldType::WideString) && f.Size() > 0)
            sizes.insert(f.FieldName().toLower(), f.Size());
    }
    for (QLineEdit* edit : findChildren<QLineEdit*>()) {
        // The name's lower-case prefix is the control kind: edtDescription feeds "Description".
        const QString name = edit->objectName();
        // Finds the end of the lower-case prefix. For "edtDescription" start stops at 3, and
        // "description" is looked up. "Description" (start 0) and "description" (no capital at
        // all) have no prefix to strip and are skipped.
        qsizetype start = 0;
        while (start < name.size() && name.at(start).isLower())
            ++start;
        if (start == 0 || start == name.size())
            continue;
        const auto size = sizes.constFind(name.mid(start).toLower());
        // Limits only go down: with a column size of 50, an edit limited to 20 keeps 20 and one
        // with a higher limit gets 50.
        if (size != sizes.cend() && *size < edit->maxLength())
            edit->setMaxLength(*size);
    }
}

TDataInterface* TfmBasicDBEdit::DataModule()
{
    EnsureCreated();
    return FDataModule.get();
}

db::DataSet* TfmBasicDBEdit::DataSet()
{
    TDataInterface* dm = DataModule();
    return dm ? dm->DataSet() : nullptr;
}

IOrvoPersistentObjectPtr TfmBasicDBEdit::GetEntity()
{
    // Made once and then kept, so Load, Save and Delete work on the same object for the life of
    // the form.
    if (!FEntity)
        FEntity = TOrvoDomainObjectFactory::GetInstance().CreatePersistentObject(GetDefinition().EntityGUID);
    return FEntity;
}

void TfmBasicDBEdit::PrepareInMode(TUpdateKind Mode, int ID, const std::function<void()>& Prepare, TPrepareStep When)
{
    // The mode is set before the ID and before Prepare, so code run by either can already ask for
    // it. For ukInsert the ID argument is ignored and the form keeps the ID it has.
    DataModule()->SetDataMode(Mode);
    if (Prepare && When == TPrepareStep::BeforeID)
        Prepare();
    if (Mode != TUpdateKind::ukInsert)
        SetID(ID);
    if (Prepare && When == TPrepareStep::AfterID)
        Prepare();
}

bool TfmBasicDBEdit::ShowInMode(TUpdateKind Mode, int ID, const std::function<void()>& Prepare, TPrepareStep When)
{
    PrepareInMode(Mode, ID, Prepare, When);
    return ShowModal() == ui::ModalResult::mrOk;
}

void TfmBasicDBEdit::SetID(int Value)
{
    // Completing the window copies a new object into the form. Done first, that copy can't
    // overwrite the value set here.
    EnsureCreated();
    TfmBasicEdit::SetID(Value);
}

void TfmBasicDBEdit::Load(int ID)
{
    TfmBasicEdit::Load(ID);
    IOrvoPersistentObjectPtr entity = GetEntity();
    // The object has to hold the row before Copy_ carries it to the controls.
    entity->Load(ID);
    Copy_(*entity);
    LimitEditsToColumnSizes();
}

void TfmBasicDBEdit::Save()
{
    IOrvoPersistentObjectPtr entity = GetEntity();
    // If copying or saving throws, the rest is skipped: the lists aren't marked and the base step
    // doesn't close the window.
    entity->Copy_(*this);
    entity->Save();
    // The cached lookup lists may hold what was just saved.
    MarkRegistryListsRefreshDue();
    Copy_(*entity);
    TfmBasicEdit::Save();
}

void TfmBasicDBEdit::Delete()
{
    TfmBasicEdit::Delete();
    IOrvoPersistentObjectPtr entity = GetEntity();
    // Loads only when the object holds another row than the one the form shows.
    if (entity->GetID() != GetID())
        entity->Load(GetID());
    entity->Delete();
}

void TfmBasicDBEdit::DoDataModeAction()
{
    switch (DataModule()->GetDataMode()) {
    case TUpdateKind::ukModify:
        actEdit->Execute();
        break;
    case TUpdateKind::ukInsert:
        actInsert->Execute();
        break;
    case TUpdateKind::ukDelete:
        actDelete->Execute();
        break;
    }
}

void TfmBasicDBEdit::actDeleteExecute()
{
    // Loads the record before refusing. Under ShowModal the exception leaves before the modal loop
    // starts.
    actEdit->Execute();
    throw EOrvoException(QStringLiteral("You are not allowed to delete!"));
}

ui::ModalResult TfmBasicDBEdit::ShowModal()
{
    EnsureCreated();
    DoDataModeAction();
    // Tells showEvent that the action has run, so the row isn't loaded twice. The guard clears the
    // flag on return and on an exception, so a later plain showing runs the action again.
    FModeActionDone = true;
    struct Reset {
        bool& Flag;
        ~Reset() { Flag = false; }
    } reset{FModeActionDone};
    return TfmBasicEdit::ShowModal();
}

void TfmBasicDBEdit::showEvent(QShowEvent* event)
{
    TfmBasicEdit::showEvent(event);
    // Spontaneous events come from the window system, such as a restore from minimised. Running
    // the action then would load the row over unsaved typing.
    if (event->spontaneous() || FModeActionDone)
        return;
    // Shown some other way than ShowModal: errors go to the error display.
    try {
        DoDataModeAction();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

void TfmBasicDBEdit::RestoreEntityAfterFailedSave(const IOrvoPersistentObjectPtr& Entity, bool Inserting)
{
    if (Inserting) {
        Entity->SetID(-1);
        // For an object of another kind only the two IDs go back to -1.
        if (auto* object = dynamic_cast<TOrvoID*>(Entity.get())) {
            object->GetDataModule()->GetDataSet()->Close();
            object->GetDataModule()->Add();
        }
        SetID(-1);
        return;
    }
    try {
        Entity->Load(Entity->GetID());
    } catch (...) {
        // The save's own error is the one to report.
    }
}

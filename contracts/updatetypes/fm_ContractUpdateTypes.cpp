/*
 * Edits one contract update sub-type by acting as an IOrvoContractUpdateTypes itself: its getters
 * and setters read and write the controls, so Copy_ moves data between window and entity.
 * InitControls has to fill the type list before a link ID can be shown or read back. Load fills
 * the fields and then the exclusion tree, and Save stores both in one transaction before the
 * window closes.
 */
#include "fm_ContractUpdateTypes.h"
#include "fr_ContractUpdateTypeExcludedServices.h"
#include "un_ContractUpdateTypes.h"
#include "core/data/dm_Threaded.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

TfmContractUpdateTypes::TfmContractUpdateTypes(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmContractUpdateTypes"));
    setWindowTitle(QStringLiteral("Contract Update Type"));
    resize(460, 480);
    using namespace ui::layout;
    ui::layout::Column{Form{{"Update Type :", Combo{&cboUpdateType, "cboUpdateType"}},
                {"Update Sub Type:", Edit{&eSubTypeDescription, "eSubTypeDescription"}.MinWidth(250)},
                {"Obsolete? :", Check{&chkObsolete, "chkObsolete", QString()}}},
           Widget{&frContractUpdateTypeExcludedServices, "frContractUpdateTypeExcludedServices"}.Grow(1)}
        .AddTo(MainLayout());
}

TfmBasicDBEditDef TfmContractUpdateTypes::GetDefinition() const
{
    return {DataInterfaceClassOf<un_ContractUpdateTypes::TOrvoContractUpdateTypes>(), IOrvoContractUpdateTypes::IID};
}

// FTypeList and the combo box are filled in the same order, so one index is valid in both.
// GetLinkID and SetLinkID rely on this; sorting or adding an entry in just one of them would pair
// descriptions with wrong IDs.
void TfmContractUpdateTypes::InitControls()
{
    un_ContractUpdateTypes::TOrvoContractUpdateTypes().GetUpdateTypes(FTypeList);
    cboUpdateType->clear();
    for (int i = 0; i < FTypeList.Count(); ++i)
        cboUpdateType->addItem(FTypeList.GetDescriptionValue(i));
    // Adding the first entry to an empty combo box selects it, so the selection is cleared to make
    // "no type chosen" the starting state.
    cboUpdateType->setCurrentIndex(-1);
}

void TfmContractUpdateTypes::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEdit::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoContractUpdateTypes*>(&Source))
        CopyOrvoContractUpdateTypes(*src, *this);
}

// The tree's top-level list is filled directly by the data module, one row per service. The catch
// block ends the update as well, so a failed load does not leave the tree locked.
void TfmContractUpdateTypes::Load(int ID)
{
    TfmBasicDBEdit::Load(ID);
    frContractUpdateTypeExcludedServices->BeginUpdate();
    try {
        auto& front = *static_cast<un_ContractUpdateTypes::TOrvoContractUpdateTypes*>(DataModule());
        front.LoadContractUpdateTypeApplicableServices(ID, *frContractUpdateTypeExcludedServices->GetListForTreeItem(nullptr));
    } catch (...) {
        frContractUpdateTypeExcludedServices->EndUpdate();
        throw;
    }
    frContractUpdateTypeExcludedServices->EndUpdate();
    // The permission is applied row by row, so it has to come after the rows have been loaded.
    frContractUpdateTypeExcludedServices->CheckViewPerm();
}

void TfmContractUpdateTypes::Save()
{
    auto& front = *static_cast<un_ContractUpdateTypes::TOrvoContractUpdateTypes*>(DataModule());
    // The base save closes the window, so it runs only once everything is
    // stored: a failed exclusion keeps the window open with nothing saved.
    IOrvoPersistentObjectPtr entity = GetEntity();
    // Read before saving, since -1 marks an entity that is not stored yet and the failure path
    // needs to know which case it started from.
    const bool inserting = entity->GetID() == -1;
    try {
        front.GetDataModule()->InTransaction([&] {
            entity->Copy_(*this);
            entity->Save();
            // Copying back gives the window the ID the entity has after its save. Without it,
            // GetID() below could still be -1 for a new sub-type and the exclusions would be
            // written under that ID.
            Copy_(*entity);
            front.SaveContractUpdateTypeApplicableServices(GetID(),
                                                           *frContractUpdateTypeExcludedServices->GetListForTreeItem(nullptr));
        });
    } catch (...) {
        RestoreEntityAfterFailedSave(entity, inserting);
        throw;
    }
    TfmBasicEdit::Save();
}

void TfmContractUpdateTypes::showEvent(QShowEvent* Event)
{
    TfmBasicDBEdit::showEvent(Event);
    // A sub-type stays with its update type.
    cboUpdateType->setEnabled(DataModule()->GetDataMode() != TUpdateKind::ukModify);
}

// With two types listed, indexes 0 and 1 give their IDs, while -1 or 2 gives -1.
int TfmContractUpdateTypes::GetLinkID() const
{
    const int index = cboUpdateType->currentIndex();
    return index < 0 || index >= FTypeList.Count() ? -1 : FTypeList.GetObjectID(index);
}

// The position found in FTypeList is used directly as the combo box position.
void TfmContractUpdateTypes::SetLinkID(int Value) { cboUpdateType->setCurrentIndex(FTypeList.GetIndexOfID(Value)); }
QString TfmContractUpdateTypes::GetSubTypeDescription() const { return eSubTypeDescription->text(); }
void TfmContractUpdateTypes::SetSubTypeDescription(const QString& Value) { eSubTypeDescription->setText(Value); }
bool TfmContractUpdateTypes::GetObsolete() const { return chkObsolete->isChecked(); }
void TfmContractUpdateTypes::SetObsolete(bool Value) { chkObsolete->setChecked(Value); }

#pragma once
// "Contract Update Type": the editor of one contract update sub-type (its
// update type, description and obsolete flag) with the outbound services it
// is excluded for. The sub-type and every exclusion row are saved in one
// transaction; an existing sub-type keeps its update type.
#include "dm_ContractUpdateTypes.h"
#include "core/lists/un_IDStringList.h"
#include "shell/base/fm_BasicDBEdit.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class TfrContractUpdateTypeExcludedServices;

class TfmContractUpdateTypes : public TfmBasicDBEdit, public virtual IOrvoContractUpdateTypes {
    Q_OBJECT
public:
    explicit TfmContractUpdateTypes(QWidget* AOwner = nullptr);

    QComboBox* cboUpdateType = nullptr;
    QLineEdit* eSubTypeDescription = nullptr;
    QCheckBox* chkObsolete = nullptr;
    TfrContractUpdateTypeExcludedServices* frContractUpdateTypeExcludedServices = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void InitControls() override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    // The base load, then the exclusion rows of the sub-type.
    void Load(int ID) override;
    // The sub-type, then every exclusion row, in one transaction.
    void Save() override;

    int GetSubTypeID() const override { return FSubTypeID; }
    void SetSubTypeID(int Value) override { FSubTypeID = Value; }
    // The chosen update type; -1 when none is chosen.
    int GetLinkID() const override;
    // Chooses the entry with the ID, none when it is not listed.
    void SetLinkID(int Value) override;
    QString GetSubTypeDescription() const override;
    void SetSubTypeDescription(const QString& Value) override;
    bool GetObsolete() const override;
    void SetObsolete(bool Value) override;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    int FSubTypeID = -1;
    TOrvoIDStringList FTypeList;
};

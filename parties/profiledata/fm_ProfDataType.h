#pragma once
// The editor of one profile data type: name, base type, flags, applicability
// and, for a list type, its list items in a tree.
#include "un_ProfileDataTypes.h"
#include "core/controls/un_ResourceHelper.h"
#include "shell/base/fm_BasicDBEdit.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
namespace ui { class TreeControl; }

class TfmProfDataType : public TfmBasicDBEdit, public virtual IOrvoProfileDataType {
    Q_OBJECT
public:
    explicit TfmProfDataType(QWidget* AOwner = nullptr);
    ~TfmProfDataType() override;

    QLineEdit* edName = nullptr;
    QComboBox* cboBaseDataType = nullptr;
    QCheckBox* chkAllowMultiple = nullptr;
    QCheckBox* chkAllowNull = nullptr;
    QGroupBox* gbxAplicableTo = nullptr;
    QCheckBox* chkApllicCust = nullptr;
    QCheckBox* chkApllicContact = nullptr;
    QTabWidget* pcTypeProps = nullptr;
    QWidget* tsSimple = nullptr;
    QWidget* tsRecurringDate = nullptr;
    QComboBox* cboFrequency = nullptr;
    QWidget* tsListItems = nullptr;
    ui::TreeControl* eltListItems = nullptr;
    QMenu* pmListItems = nullptr;
    TSecureAction* actInsertListItem = nullptr;
    TSecureAction* actEditListItem = nullptr;
    // The tree's images: "Edit" (0) and "New" (1), the mark of an edited item.
    TImageList ilListItems;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    // Refills the base-type choice, then loads, inserts or deletes by mode.
    void DoDataModeAction() override;

    bool GetAllowMultiple() const override;
    void SetAllowMultiple(bool Value) override;
    bool GetAllowNull() const override;
    void SetAllowNull(bool Value) override;
    bool GetApplicContact() const override;
    void SetApplicContact(bool Value) override;
    bool GetApplicCust() const override;
    void SetApplicCust(bool Value) override;
    int GetBaseTypeID() const override;
    void SetBaseTypeID(int Value) override;
    QString GetName() const override;
    void Set_Name(const QString& Value) override;
    // The form offers no group: always 0, and a group given is ignored.
    int GetProfDataTypeGroupID() const override { return 0; }
    void SetProfDataTypeGroupID(int) override {}
    IOwnedItemListPtr GetProfListItems() const override;
    void SetProfListItems(const IOwnedItemListPtr& Value) override;

    // The ID of the selected list item, -1 when none is selected.
    int DataListItemID() const;
    // The page shown for the chosen base type; nullptr when none is.
    QWidget* ActivePage() const;

protected:
    void AfterConstruction() override;

private:
    TOrvoProfileDataTypes& Front();
    void ShowTypePage();
    void UpdateSaveEnabled();
    void InsertListItem();
    void EditListItem();

    mutable IOwnedItemListPtr FProfListItems;
};

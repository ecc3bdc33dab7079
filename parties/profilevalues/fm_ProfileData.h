#pragma once
// The common form of a profile data value: the type choice and, below it,
// the editor that suits the chosen type's base type. The form turns the
// editor's content into the stored value text and back, filters what may be
// typed into the value and e-mail boxes, and checks the e-mail address of a
// name-and-e-mail value before it is saved.
#include "un_ProfileData.h"
#include "shell/base/fm_BasicDBEdit.h"

#include <bitset>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TOrvoProfileDataTypes;
class TdmProfileData;
namespace ui { class NullDateTimePicker; }

class TfmProfileData : public TfmBasicDBEdit, public virtual IOrvoProfileDataItem {
    Q_OBJECT
public:
    // Characters with codes 0 to 255; anything above is never a member.
    using TCharSet = std::bitset<256>;

    explicit TfmProfileData(QWidget* AOwner = nullptr);
    ~TfmProfileData() override;

    QGroupBox* gbxData = nullptr;
    QLabel* lblDataTypeName = nullptr;
    QComboBox* cbxDataTypeName = nullptr;
    QToolButton* spbDataType = nullptr;
    QLabel* lblValue = nullptr;
    QCheckBox* chkDataValue = nullptr;
    QLineEdit* medDataValue = nullptr;
    QLabel* lblAdditionalValue = nullptr;
    QLineEdit* medtAdditionalValue = nullptr;
    ui::NullDateTimePicker* dtpDataValue = nullptr;
    QComboBox* cbxDataValue = nullptr;
    TSecureAction* actChooseDataType = nullptr;

    void InitControls() override;
    // The type choice follows the user's permissions, then the base action.
    void DoDataModeAction() override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    // Whether the types offered are those for customers or for persons.
    virtual bool GetForCust() const { return false; }
    virtual bool GetForContact() const { return false; }

    // The customer the value belongs to, as its opener gives it.
    int GetCustomerID() const { return FCustID; }
    void SetCustomerID(int Value) { FCustID = Value; }

    TOrvoProfBaseDataType GetBaseDataType() const override;
    void SetBaseDataType(TOrvoProfBaseDataType Value) override;
    QString GetDataTypeName() const override { return QString(); }
    void SetDataTypeName(const QString&) override {}
    QString GetDataValue() const override;
    void SetDataValue(const QString& Value) override;
    int GetProfDataTypeGroupID() const override { return 0; }
    void SetProfDataTypeGroupID(int) override {}
    int GetProfDataTypeID() const override;
    void SetProfDataTypeID(int Value) override;

    // The editor shown for the chosen base type; nullptr for none.
    QWidget* CurEditControl() const { return FCurEditControl; }
    // Reloads the types offered, keeping the chosen one when it is still there.
    void LoadDataTypes();
    // "Invalid email address!" unless the e-mail box holds an address.
    void ValidateEmailValue() const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // The edited value object.
    IOrvoProfileDataItem& EditedValue();
    const IOrvoProfileDataItem& EditedValue() const;

private:
    TOrvoProfileDataTypes& ProfileDataTypes();
    void BuildValueEditor();
    void UpdateSaveEnabled();
    // The type choice is open only to users who may choose types.
    void UpdateTypeChoice();
    void ChooseDataTypeExecute();
    void SaveExecute();
    void ShowEditor(QWidget* Editor);

    TCharSet FInvalidAdditionalValueChars;
    TCharSet FInvalidValueChars;
    TCharSet FValidAdditionalValueChars;
    TCharSet FValidValueChars;
    std::unique_ptr<TOrvoProfDataTypeInfoList> FProfDataTypes;
    std::unique_ptr<TOrvoProfileDataTypes> FProfileDataTypes;
    QWidget* FCurEditControl = nullptr;
    int FCustID = -1;
    TdmProfileData* FModeSource = nullptr;
};

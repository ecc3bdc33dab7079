#pragma once
// "Call Type": the editor of one call type. The group list has no empty
// entry (a group once chosen can be changed, not cleared); the route CDR
// type list starts with "<none>" for no type.
#include "un_CallTypes.h"
#include "shell/base/fm_BasicDBEdit.h"

class QComboBox;
class QLineEdit;

class TfmCallType : public TfmBasicDBEdit, public virtual IOrvoCallType {
    Q_OBJECT
public:
    explicit TfmCallType(QWidget* AOwner = nullptr);

    QLineEdit* edtDescription = nullptr;
    QComboBox* cbGroup = nullptr;
    QComboBox* cbRouteCdrType = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    // The ID the selected entry carries; -1 with no entry selected.
    int GetGroupCallTypeId() const override;
    // An ID no entry carries selects none.
    void SetGroupCallTypeId(int Value) override;
    int GetRouteCdrTypeId() const override;
    void SetRouteCdrTypeId(int Value) override;
};

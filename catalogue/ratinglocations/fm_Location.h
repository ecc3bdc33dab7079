#pragma once
// The editor of one rating location's name; the window itself is an
// IOrvoLocation over its edit box, so loading and saving copy through the
// location's copy procedure.
#include "un_Locations.h"
#include "shell/base/fm_BasicDBEdit.h"

class QGroupBox;
class QLineEdit;

class TfmLocation : public TfmBasicDBEdit, public virtual IOrvoLocation {
    Q_OBJECT
public:
    explicit TfmLocation(QWidget* AOwner = nullptr);

    QGroupBox* gbxLocation = nullptr;
    QLineEdit* edtDescription = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    // The record loads the location of that name and the boxes show it.
    void LoadByDescription(const QString& Description) override;
};

#pragma once
// The telephone-type windows: the edit form "Telephone Type" (description and
// short description) and the list "View Telephone Types", which also serves
// as a picker.
#include "un_TelephoneTypes.h"
#include "shell/lookups/fm_Lookup.h"

class TfmTelephoneType : public TfmLookupEdit, public virtual IOrvoTelephoneType {
    Q_OBJECT
public:
    explicit TfmTelephoneType(QWidget* AOwner = nullptr);

    QLabel* lblShortDesc = nullptr;
    QLineEdit* edtShortDesc = nullptr;

    void Copy_(const IOrvoPersistentObject& Src) override;
    QString GetShortDesc() const override;
    void SetShortDesc(const QString& Value) override;
};

class TfmViewTelephoneTypes : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewTelephoneTypes(QWidget* AOwner = nullptr);
};

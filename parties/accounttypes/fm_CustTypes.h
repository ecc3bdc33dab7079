#pragma once
// The windows of the account types: "Account Type" (description and the
// account-owner flag, which only holders of its permission may change) and
// the list "View Account Types", which also serves as a picker.
#include "un_CustTypes.h"
#include "shell/lookups/fm_Lookup.h"

class QCheckBox;

class TfmCustType : public TfmLookupEdit, public virtual IOrvoCustType {
    Q_OBJECT
public:
    explicit TfmCustType(QWidget* AOwner = nullptr);

    // Follows secaAcctOwnerFlag: usable only while the action is.
    QCheckBox* chkAcctOwnerFlag = nullptr;
    TSecureAction* secaAcctOwnerFlag = nullptr;

    void Copy_(const IOrvoPersistentObject& Src) override;
    bool GetAcctOwnerFlag() const override;
    void SetAcctOwnerFlag(bool Value) override;

protected:
    void showEvent(QShowEvent* Event) override;
};

class TfmViewCustTypes : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewCustTypes(QWidget* AOwner = nullptr);
};

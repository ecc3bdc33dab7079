#pragma once
// The windows of the account payment types: "Account Payment Type" (its
// description) and the list "View Account Payment Types", which also serves
// as a picker. Saving, editing and adding need right 42.
#include "un_PaymentTypes.h"
#include "shell/lookups/fm_Lookup.h"

class TfmAccountType : public TfmLookupEdit, public virtual IOrvoAccountType {
    Q_OBJECT
public:
    explicit TfmAccountType(QWidget* AOwner = nullptr);
};

class TfmViewAccountTypes : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewAccountTypes(QWidget* AOwner = nullptr);
};

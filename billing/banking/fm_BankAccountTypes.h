#pragma once
// The windows of the bank account types: "Bank Account Type" (its
// description) and the list "View Bank Account Types", which also serves as
// a picker.
#include "un_Banks.h"
#include "shell/lookups/fm_Lookup.h"

class TfmBankAccountType : public TfmLookupEdit, public virtual IOrvoBankAccountType {
    Q_OBJECT
public:
    explicit TfmBankAccountType(QWidget* AOwner = nullptr);
};

class TfmViewBankAccountTypes : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewBankAccountTypes(QWidget* AOwner = nullptr);
};

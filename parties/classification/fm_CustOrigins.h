#pragma once
// The customer-origin windows: the edit form "Customer Origin" and the list
// "Customer Origins", which also serves as a picker.
#include "un_CustClassifications.h"
#include "shell/lookups/fm_Lookup.h"

class TfmCustOrigin : public TfmLookupEdit, public virtual IOrvoCustOrigin {
    Q_OBJECT
public:
    explicit TfmCustOrigin(QWidget* AOwner = nullptr);
};

class TfmViewCustOrigins : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewCustOrigins(QWidget* AOwner = nullptr);
};

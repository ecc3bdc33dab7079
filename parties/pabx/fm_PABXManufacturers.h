#pragma once
// The PABX manufacturer windows: the edit form "PABX Manufacturer" and the
// list "View PABX Manufacturers", which also serves as a picker.
#include "un_PABX.h"
#include "shell/lookups/fm_Lookup.h"

class TfmPABXManufacturer : public TfmLookupEdit, public virtual IOrvoPABXManufacturer {
    Q_OBJECT
public:
    explicit TfmPABXManufacturer(QWidget* AOwner = nullptr);
};

class TfmViewPABXManufacturers : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewPABXManufacturers(QWidget* AOwner = nullptr);
};

#pragma once
// Data modules of the PABX catalogue: manufacturers, and models with the
// per-manufacturer list and the merge procedure.
#include "shell/lookups/un_Lookups.h"

class TdmPABXManufacturers : public TdmLookup {
public:
    TdmPABXManufacturers();
};

class TdmPABXModels : public TdmLookup {
public:
    TdmPABXModels();
    db::Query* qryViewPABXModelsForManufacturer = nullptr;
    db::StoredProc* spMergePABXModels = nullptr;
};

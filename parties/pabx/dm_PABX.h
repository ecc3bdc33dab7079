#pragma once
// Data modules of the PABX catalogue: manufacturers, and models with the
// per-manufacturer list and the merge procedure.
#include "shell/lookups/un_Lookups.h"
#include <QString>

// Parameters the models' domain object sets on the statements below.
namespace PABXModelsParam {
inline const QString ID = QStringLiteral("ID");
inline const QString MainModelID = QStringLiteral("MainModelID");
inline const QString ModelIDs = QStringLiteral("ModelIDs");
} // namespace PABXModelsParam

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

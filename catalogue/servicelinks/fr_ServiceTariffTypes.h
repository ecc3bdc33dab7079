#pragma once
// The tariff types a service may use, read-only, for the service form's
// "Tariffs" tab: one ticked row per linked tariff type, inactive ones in red.
// Setting the service ID loads the rows; the links are edited in "View
// Services/Tariff Types".
#include "shell/trees/fr_OrvoBaseELTree.h"

class TfrServiceTariffTypes : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    explicit TfrServiceTariffTypes(QWidget* AOwner = nullptr);

    int GetServiceID() const { return FServiceID; }
    // Stores the ID and reloads the rows.
    void SetServiceID(int Value);
    // Nothing to write: the frame only shows the links.
    void Save() {}

    // Has no action: links are added in "View Services/Tariff Types".
    TSecureAction* secaAdd = nullptr;

protected:
    void LoadData() override;

private:
    int FServiceID = -1;
};

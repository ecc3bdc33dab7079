#pragma once
// Picker of a person's identity-number type: "<none>" above the types.
#include "fr_SelectFromComboBox.h"

class TfrSelectPersonIdentityNumberType : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectPersonIdentityNumberType(QWidget* AOwner = nullptr);
    void LoadItems() override;
};

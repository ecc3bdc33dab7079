#pragma once
// Picker of a customer's company type: the types in description order, no
// empty entry, nothing selected after loading.
#include "shell/frames/fr_SelectFromComboBox.h"

class TfrSelectCustCompanyType : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectCustCompanyType(QWidget* AOwner = nullptr);
    void LoadItems() override;
};

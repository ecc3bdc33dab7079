#pragma once
// Picker of a customer's CPA consumer type: "<none>" among the types, in
// description order, the first entry selected after loading.
#include "shell/frames/fr_SelectFromComboBox.h"

class TfrSelectCPAconsumerType : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectCPAconsumerType(QWidget* AOwner = nullptr);
    void LoadItems() override;
};

#pragma once
// Picker of a customer's SVA status, with "<all>" among them in description order.
#include "fr_SelectFromComboBox.h"

class TfrSelectSVAstatus : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectSVAstatus(QWidget* AOwner = nullptr);
    void LoadItems() override;
};

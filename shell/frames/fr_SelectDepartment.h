#pragma once
// Picker of a department (a group of the departments user grouping, all
// offices), with "<all>" among them in description order.
#include "fr_SelectFromComboBox.h"

class TfrSelectDepartment : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectDepartment(QWidget* AOwner = nullptr);
    void LoadItems() override;
};

#pragma once
// Picker of a company from the lookup registry's cached companies, in name
// order; the first is chosen.
//
//   auto* fr = TfrBasic::Create<TfrSelectCompany>(this);
//   int company = fr->GetItems()->GetSelectedID();
#include "shell/frames/fr_SelectFromComboBox.h"

class TfrSelectCompany : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectCompany(QWidget* AOwner = nullptr);
    void LoadItems() override;
};

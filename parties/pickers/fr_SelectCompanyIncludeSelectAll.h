#pragma once
// Picker of a company with "<all>" (ID -1) first, which is chosen after
// loading. The caption's pop-up item "Active Only" keeps the enabled
// companies.
//
//   auto* fr = TfrBasic::Create<TfrSelectCompanyIncludeSelectAll>(this);
//   int company = fr->GetItems()->GetSelectedID();   // -1 for "<all>"
#include "shell/frames/fr_SelectFromComboBox.h"

class QAction;

class TfrSelectCompanyIncludeSelectAll : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectCompanyIncludeSelectAll(QWidget* AOwner = nullptr);

    QAction* miActiveOnly = nullptr;

    bool GetActiveOnly() const;
    // Sets the check and reloads.
    void SetActiveOnly(bool Value);
    void LoadItems() override;
};

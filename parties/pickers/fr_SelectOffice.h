#pragma once
// Picker of an office from the office rows. The caption's pop-up item
// "Active only" keeps exactly the offices that have no link to an enabled
// company (not the ones that have one); the hosts rely on that reading.
//
//   auto* fr = TfrBasic::Create<TfrSelectOffice>(this);
//   fr->SetActiveOnly(true);                 // reloads
//   int office = fr->GetItems()->GetSelectedID();
#include "shell/frames/fr_SelectFromComboBox.h"

class QAction;

class TfrSelectOffice : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectOffice(QWidget* AOwner = nullptr);

    QAction* miActiveOnly = nullptr;

    bool GetActiveOnly() const;
    // Sets the check and reloads.
    void SetActiveOnly(bool Value);
    void LoadItems() override;
};

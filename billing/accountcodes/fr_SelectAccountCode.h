#pragma once
// "Account Code:": one billing run of group 5 picked from a drop-down list,
// newest first, with "<all>" (ID -1) last; the first run starts selected.
//
//   auto* fr = TfrBasic::Create<TfrSelectAccountCode>(this);
//   fr->RemovePending();                    // without the pending run (ID 55)
//   int accID = fr->GetItems()->GetSelectedID();
#include "shell/frames/fr_SelectFromComboBox.h"

class TfrSelectAccountCode : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    static constexpr int AccountCodeGroupID = 5;
    static constexpr int PendingAccID = 55;

    explicit TfrSelectAccountCode(QWidget* AOwner = nullptr);
    void LoadItems() override;
    // Removes the entry of the pending run when the list holds it.
    void RemovePending();
};

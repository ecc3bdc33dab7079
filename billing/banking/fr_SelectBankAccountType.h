#pragma once
// Picker of a bank account type ("Bank Account Type: ") among the types a
// company offers. Setting the company reloads the types and keeps the chosen
// one when the company offers it too, else the type with ID 1, else none.
//
//   frSelectBankAccountType->SetCompanyID(companyID);
//   int type = frSelectBankAccountType->GetItems()->GetSelectedID();   // -1: none
#include "shell/frames/fr_SelectFromComboBox.h"

class TfrSelectBankAccountType : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectBankAccountType(QWidget* AOwner = nullptr);

    void LoadItems() override;
    // 0 until set.
    int GetCompanyID() const { return FCompanyID; }
    void SetCompanyID(int Value);

private:
    int FCompanyID = 0;
};

#pragma once
// "Tariff Supplier discounts": edits the supplier call and subscription
// discounts of one tariff and stores both at once.
//
//   auto* f = TfmBasic::Create<TfmTariffSupplierDiscounts>();
//   f->SetTariffID(id);      // EDataSetIsEmpty for a tariff that does not exist
//   ui::ShowModal(*f);
#include "shell/base/fm_BasicEdit.h"

class QLineEdit;

class TfmTariffSupplierDiscounts : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmTariffSupplierDiscounts(QWidget* AOwner = nullptr);

    int GetTariffID() const { return FTariffID; }
    // Loads the tariff and shows its two discounts ("##0.00"; none shows 0.00).
    void SetTariffID(int Value);
    // Each box must hold 0.00 to 100.00 ("<box> must be between 0.00 and
    // 100.00%", nothing stored); then both are stored and the form closes with OK.
    void Save() override;

    QLineEdit* ledCallsDiscount = nullptr;
    QLineEdit* ledSubsDiscount = nullptr;

private:
    int FTariffID = -1;
};

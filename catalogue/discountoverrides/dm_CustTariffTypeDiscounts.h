#pragma once
// A customer's own maximum discount per tariff type (overriding the tariff
// type's maximum): the list of one customer's overrides, and the statements
// that create, change and remove one. Every change is written at once.
//
//   TdmCustTariffTypeDiscounts dm;
//   dm.UpdateTariffDiscount(custID, tariffTypeID, 12.5f);   // adds or changes the row
//   dm.LoadList(custID, *tree->GetListForTreeItem(nullptr));
#include "core/data/dm_Basic.h"
#include "platform/rtl/Currency.h"

class IOwnedItemList;

// One override as the frame hands it to its dialog.
struct TTariffTypeDiscount {
    int TariffTypedID = -1;
    QString TariffType;
    rtl::Currency Discount;
};

class TdmCustTariffTypeDiscounts : public TdmBasic {
public:
    TdmCustTariffTypeDiscounts();

    db::Query* qryViewCustTariffDiscountOverrides = nullptr;
    db::Query* qryDelete = nullptr;
    db::Query* qryUpdate = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmCustTariffTypeDiscounts"); }
    // Clears List, then one item per override: ID the tariff type, text its
    // description, two sub-items the tariff type's own maximum and the
    // override ("#,##0.00", empty when null).
    void LoadList(int CustID, IOwnedItemList& List);
    // "Discount % must be between 0.00 and 100.00%" outside 0..100, nothing written.
    void UpdateTariffDiscount(int CustID, int TariffTypeID, float Percent);
    void DeleteTariffDiscount(int CustID, int TariffTypeID);
};

#pragma once
// The tariffs of one tariff type with their supplier discounts, and the
// update of both supplier discounts of one tariff. No domain class.
//
//   TdmTariffsForTariffType dm;
//   dm.Load(typeID);                                   // the list in qryViewTariffTypeSupplierDiscounts
//   dm.UpdateTariffSupplierDiscounts(dm.GetSelectedTariffID(), subs, call);
#include "core/data/dm_Basic.h"
#include "platform/rtl/Currency.h"

class TdmTariffsForTariffType : public TdmBasic {
public:
    TdmTariffsForTariffType();

    db::Query* qryViewTariffTypeSupplierDiscounts = nullptr;
    db::StoredProc* spUpdateTariffSupplierDiscounts = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmTariffsForTariffType"); }
    void Load(int TariffTypeID);
    // TariffID of the current row; -1 when the list has no row.
    int GetSelectedTariffID() const;
    // Note the order: the subscription discount comes before the call
    // discount. A discount of 0 (none) is sent as null.
    void UpdateTariffSupplierDiscounts(int TariffID, rtl::Currency SubsDiscount, rtl::Currency CallDiscount);
};

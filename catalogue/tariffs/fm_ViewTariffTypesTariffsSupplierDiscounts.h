#pragma once
// "Tariff Types, Tariffs, supplier discounts": the tariff type search on the
// left and, beside it, the tariffs of the current tariff type with their
// supplier discounts, which Edit changes in the supplier discount dialog. The
// left side is the tariff type list with its tool bar and "Active Only".
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"

#include <memory>

class QMenu;
class TdmTariffsForTariffType;

class TfmViewTariffTypesTariffsSupplierDiscounts : public TfmViewTariffTypes {
    Q_OBJECT
public:
    explicit TfmViewTariffTypesTariffsSupplierDiscounts(QWidget* AOwner = nullptr);
    ~TfmViewTariffTypesTariffsSupplierDiscounts() override;

    std::vector<TDBGridColumn> GetGridColumns() const override;
    void RefreshData() override;

    // The tariffs of the current tariff type (-1 when the list has no row).
    void ReloadTariffs();
    TdmTariffsForTariffType& TariffsModule();

    ui::DataGrid* dbgTariffs = nullptr;
    QMenu* pumTariffs = nullptr;
    TSecureAction* secaEditTariffSupplierDiscounts = nullptr;

protected:
    void AfterConstruction() override;

private:
    void EditTariffSupplierDiscounts();
    void UpdateEditAction();

    std::unique_ptr<TdmTariffsForTariffType> FTariffs;
};

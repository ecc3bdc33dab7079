#pragma once
// "View Tariff Types / Main call types": the tariff types with their main
// call type; Edit chooses it in the preferred-call-type dialog and writes it
// at once. Nothing is added from here.
#include "fm_ViewTariffTypes.h"

class TfmViewTariffTypesAndMainCallTypes : public TfmViewTariffTypes {
    Q_OBJECT
public:
    explicit TfmViewTariffTypesAndMainCallTypes(QWidget* AOwner = nullptr);
    std::vector<TDBGridColumn> GetGridColumns() const override;

private:
    void EditPreferredCallType();
};

#pragma once
// Data module of the tariffs: the row of one tariff (written back by the
// generic save), the tariff search, the tariffs of one tariff type and the
// tariff of a tariff type in force on a day.
#include "core/data/dm_Data.h"
#include "platform/data/DataSet.h"
#include "un_Tariffs.h"

class TdmTariffs : public TdmData {
public:
    TdmTariffs();

    db::Query* qryGetTariff = nullptr;
    db::Query* qryViewTariffs = nullptr;
    db::Query* qryViewTariffDetails = nullptr;
    db::Query* qryGetTariffFromTariffTypeAndDate = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmTariffs"); }
    db::DataSet* GetViewDataset() override { return qryViewTariffs; }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetTariff; }

    // A TTariff without its supplier discounts, or nullptr when the procedure
    // finds none; EInvalidArgument for a missing or null date.
    IOrvoTariffPtr findTariffByTariffTypeAndDate(int TariffTypeID, const INullDateTimePtr& Date);
    void RefreshTariffDetails(int TariffTypeID);
};

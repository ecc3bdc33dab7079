#pragma once
// Data module of the countries: the row of one country, saved by the generic
// save into dbo.Country, and the country list (ID first, then description,
// currency code and name, VAT percent and the two main suppliers).
#include "core/data/dm_Data.h"

class TdmCountries : public TdmData {
public:
    TdmCountries();

    db::Query* qryGetCountry = nullptr;
    db::Query* qryViewCountries = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmCountries"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetCountry; }
    db::DataSet* GetViewDataset() override { return qryViewCountries; }
};

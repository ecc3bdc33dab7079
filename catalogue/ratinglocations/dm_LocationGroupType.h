#pragma once
// The data module of the location group types (the kinds of grouping under
// which locations are gathered) and its data-access front; the route-usage
// report options list them with GetEntities.
#include "core/data/dm_Data.h"
#include "core/data/un_DataInterface.h"
#include "platform/data/DataSet.h"

class TdmLocationGroupType : public TdmData {
public:
    TdmLocationGroupType();

    db::Query* const qryGetLocationGroupType;
    db::Query* const qryViewLocationGroupType;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetLocationGroupType; }
    db::DataSet* GetViewDataset() override { return qryViewLocationGroupType; }
};

class TOrvoLocationGroupTypes : public TDataInterface {
public:
    TOrvoLocationGroupTypes() : TDataInterface(std::make_unique<TdmLocationGroupType>()) {}
};

#pragma once
// Data module of the user groups: one group row and the group list.
#include "core/data/dm_Data.h"

class TdmUserControlGroups : public TdmData {
public:
    TdmUserControlGroups();

    db::Query* qryGetUserControlGroup = nullptr;
    db::Query* qryViewUserControlGroups = nullptr;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;
};

#pragma once
// Data module of the view permissions (dbo.ViewPermission). Records are made
// and changed, never deleted (the base refusal stays).
#include "core/data/dm_Data.h"

class TdmViewPermissions : public TdmData {
public:
    TdmViewPermissions();

    db::Query* qryGetViewPermission = nullptr;
    db::Query* qryViewViewPermissions = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmViewPermissions"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;
};

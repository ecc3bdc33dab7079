#pragma once
// Data module of the service groups: the group row, saved by the generic save
// into dbo.GroupService, and the list of the groups of one direction.
#include "core/data/dm_Data.h"

class TOrvoIDStringList;

class TdmServiceGroups : public TdmData {
public:
    TdmServiceGroups();

    db::Query* qryGetServiceGroup = nullptr;
    db::Query* qryViewServiceGroup = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmServiceGroups"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;
    // The allocation type's name is the server's; it is never written.
    QStringList GetFieldsExcludedFromUpdate() const override;

    // The direction the list shows; false until set.
    bool GetIsInbound() const { return FIsInbound; }
    void SetIsInbound(bool Value) { FIsInbound = Value; }
    void LoadViewDataSet() override;
    void GetServiceGroups(bool Inbound, TOrvoIDStringList& List);

private:
    bool FIsInbound = false;
};

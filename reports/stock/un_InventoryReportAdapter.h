#pragma once
// The inventory reports' parameter objects load their own query; a report
// form needs a report data interface. This one owns such a parameter object
// and serves its query as the report's view dataset.
//
//   TrptBasicDef GetDefinition() const override { return {&TOrvoInventoryReportAdapter<TOrvoInventoryLocation>::Make}; }
#include "reporting/data/dm_Report.h"
#include <memory>

template <class TParams> class TdmInventoryReportAdapter : public TdmReport {
public:
    QString ClassName() const override { return QStringLiteral("TdmInventoryReportAdapter"); }
    db::DataSet* GetViewDataset() override { return Params.ViewDataset(); }
    QString GetReportName() const override { return Params.GetReportName(); }
    // The parameter object opens its query and refuses an empty one itself.
    void DoLoad() override { Params.Load(); }
    TParams Params;
};

template <class TParams> class TOrvoInventoryReportAdapter : public TOrvoReportInterface {
public:
    TOrvoInventoryReportAdapter() : TOrvoReportInterface(std::make_unique<TdmInventoryReportAdapter<TParams>>()) {}
    TParams& Params() const { return Module<TdmInventoryReportAdapter<TParams>>().Params; }
    static std::unique_ptr<TOrvoReportInterface> Make() { return std::make_unique<TOrvoInventoryReportAdapter<TParams>>(); }
};

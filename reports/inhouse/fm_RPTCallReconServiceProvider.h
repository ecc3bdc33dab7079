#pragma once
// "Call Recon (Service Provider)": a billing period or a date range and the
// inbound or outbound service to reconcile.
#include "reporting/params/fm_RPTParams.h"
#include <memory>

class TfrSelectOutOrInboundService;
class TrptCallReconServiceProvider;

class TfmRPTCallReconServiceProvider : public TfmRPTAccDateRange {
    Q_OBJECT
public:
    explicit TfmRPTCallReconServiceProvider(QWidget* AOwner = nullptr);
    TfmRPTCallReconServiceProvider(QWidget* AOwner, QWidget* AParent);
    // -1 for "<all>".
    int GetServiceID();
    // The report with this form's account code, service and dates.
    std::unique_ptr<TrptCallReconServiceProvider> NewReport();
    TfrSelectOutOrInboundService* frSelectService = nullptr;

private:
    void Build();
};

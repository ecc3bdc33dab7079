#pragma once
// "Call Recon (Service Provider)": per line number of one service over a
// billing period or a date range, the free-minute and airtime time and cost,
// the supplier's own cost of the airtime as a check, the difference and the
// total, with their totals at the end.
#include "reporting/families/rpt_ParamFamilies.h"

namespace db {
class Query;
}

// Seconds as decimal minutes, "#,##0.##".
QString ReconMinutesText(qint64 Seconds);

class TdmCallReconServiceProvider : public TdmAccDateRangeService {
public:
    TdmCallReconServiceProvider();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Call Recon (Service Provider)"); }
    db::Query* qryCallRecon = nullptr;
};

class TOrvoCallReconServiceProvider : public TOrvoAccDateRangeServiceInterface {
public:
    TOrvoCallReconServiceProvider();
};

class TrptCallReconServiceProvider : public TrptAccDateRangeService {
    Q_OBJECT
public:
    explicit TrptCallReconServiceProvider(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
    void UpdateServiceCaption() override;
    report::Group* grpDummy = nullptr;
};

#pragma once
// "Outstanding Balance Report": one line per account with its balance aged
// into current, 30, 60, 90 and 120-day amounts, grouped by master status and
// office; above them the six grand totals and each bucket's share of the
// total, known from the first of the report's two passes.
#include "dm_FinancialReports.h"
#include "reporting/bases/rpt_Internal.h"
#include <array>

class TrptOutstandingBalance : public TrptInternal {
    Q_OBJECT
public:
    explicit TrptOutstandingBalance(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
    // The parameters, by their names.
    TdmOutstandingBalance& Params() { return dynamic_cast<TOrvoOutstandingBalance&>(DataInterface()).Params(); }
    bool SummaryOnly = false;
    void PrepareReport() override;
    void printToTXT() override;

    static constexpr int BucketCount = 5;
    // The six top totals (the five buckets and the total) and the shares under them.
    std::array<report::Calc*, BucketCount + 1> TopTotals{};
    std::array<report::Label*, BucketCount + 1> Shares{};
    report::Label* lblCompany = nullptr;
    report::Label* lblAccountTypes = nullptr;
    report::Label* lblMasterStatuses = nullptr;
    report::Label* lblPersonCaption = nullptr;
    report::Label* lblPerson = nullptr;
    report::Label* lblBalance = nullptr;
    report::Label* lblTransactionDateCaption = nullptr;
    report::Label* lblTransactionDate = nullptr;

private:
    void FReportStartFirstPass();
    void FReportStartSecondPass();
    std::array<rtl::Currency, BucketCount + 1> FTotals{};
};

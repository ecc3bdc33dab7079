#pragma once
// The savings and billing analysis: per billing period what a customer (or a
// customer group) was charged on one service, the equivalent PTT cost, the
// monthly and the cumulative saving, as a table and as a bar chart in the
// title band. CSV output (the text output is the same file).
//
//   auto* r = TfmBasic::Create<TrptCustomerSavingsAnalysis>();
//   r->SetCustomerID(34);
//   r->SetServiceID(5100);
//   r->GetAccountCodes().Add("2026/11", 7);
//   r->GraphType = TOrvoSavingsAnalysisFormat::safPerContractSavings;
//   r->Print();
#include "dm_UsageReports.h"
#include "rpt_UsageDocument.h"
#include "platform/report/report_Chart.h"
#include "reporting/base/un_CustReportTypes.h"

// Fills a chart with the series of one analysis format from its points.
// "There are no graph points to process." for an empty list.
class tReturnGraph {
public:
    tReturnGraph(int CustID, bool SuppressCumulativeSaving, TOrvoSavingsAnalysisFormat Format, report::ChartSpec& Chart,
                 const TGraphPoints& Points, const QString& CompanyShortDesc, const QColor& CompanyColour);
    // The point label of a billing date: "mmm" and "yyyy" on two lines.
    static QString PointLabel(rtl::TDateTime BillingDate);
    // The named picture the chart draws behind its series; empty for none.
    QString BackImage;
};

class TrptCustomerSavingsAnalysis : public TrptUsageDocument {
    Q_OBJECT
public:
    explicit TrptCustomerSavingsAnalysis(QWidget* AOwner = nullptr);

    TrptBasicDef GetDefinition() const override;
    TOrvoCustomerSavingsAnalysisInterface& Params()
    {
        return static_cast<TOrvoCustomerSavingsAnalysisInterface&>(DataInterface());
    }
    const TOrvoCustomerSavingsAnalysisInterface& Params() const
    {
        return const_cast<TrptCustomerSavingsAnalysis*>(this)->Params();
    }

    int GetCustGroupID() const override { return Params().GetCustGroupID(); }
    void SetCustGroupID(int Value) override { Params().SetCustGroupID(Value); }
    TOrvoIDStringList& GetAccountCodes() { return Params().GetAccountCodes(); }
    void SetAccountCodes(const TOrvoIDStringList& Value) { Params().SetAccountCodes(Value); }
    TOrvoSavingsAnalysisFormat GraphType = TOrvoSavingsAnalysisFormat::safCumulativeSavings;
    bool SuppressCumulativeSaving = false;
    QString GetSavingsMessage() const;
    void SetSavingsMessage(const QString& Value);
    bool GetShowMessage() const override;
    void SetShowMessage(bool Value) override;
    // The chart as built for the last print (before the kit draws it).
    const report::ChartSpec& ChartModel() const { return FChart; }
    const TGraphPoints& GraphPoints() const { return FGraphPoints; }

    void LoadData() override;
    void PrepareReport() override;
    void WriteCSVHeader(TLineFormatter& Line) override;
    void WriteCSVLine(TLineFormatter& Line) override;
    void printToTXT() override { printToCSV(); }
    bool GetAllowCSV() const override { return true; }
    int BillReportType() const override { return CustReportNumber(TCustReportType::BillingAnalysis); }
    int GetReportOptionID() const override { return GraphType == TOrvoSavingsAnalysisFormat::safPerContractSavings ? 8 : 9; }

protected:
    QString GetFileSuffix() const override { return QStringLiteral("_savings_billing_analysis"); }
    report::Pipeline* GetGroupPipeline() override { return Report().GetPipeline(); }
    bool UseGroupBands() const override { return false; }
    void ApplyCompanyDetails() override;
    void UpdateCountryCaptions() override;
    void SetTitleFontColour(const QColor& Value) override;
    void SetDarkBackground(const QColor& Value) override;

private:
    // Running totals of the printed rows (reset at each pass) and of the CSV lines.
    struct TRunning {
        rtl::Currency Savings, Ptt, Charge;
        double CumulativePercent = 0;
    };
    void AddRow(TRunning& Running);
    report::Chart* ppChart = nullptr;
    report::Image* ppChartBackImage = nullptr;
    report::Region* ppRegionGroupHeader = nullptr;
    report::Region* ppRegionGroupFooter = nullptr;
    report::Label* lblChargeHeading = nullptr;
    report::Label* lblCumulativeHeading = nullptr;
    report::Label* lblPttHeading = nullptr;
    report::Label* lblPremium = nullptr;
    report::Memo* ppMemoDisclaimer = nullptr;
    report::Memo* ppMemoMessage = nullptr;
    report::ChartSpec FChart;
    TGraphPoints FGraphPoints;
    TRunning FPrinted, FCsv;
};

#pragma once
// Call profiling: for one customer and one service over chosen billing
// periods, calls, minutes and the average call duration per network and
// period, as a table, as a chart with a bar per network (a network named
// "Average" drawn as a line) and as a summary grid, networks across and
// periods down. No CSV or text output.
//
//   auto* r = TfmBasic::Create<TrptCallProfilingCallDurations>();
//   r->SetCustomerID(34);
//   r->SetServiceID(5100);
//   r->AccIDs = "8,7";
//   r->LocGroupingType = TLocGroupingType::lgtTo;
//   r->Print();
#include "dm_UsageReports.h"
#include "rpt_UsageDocument.h"
#include "platform/report/report_Chart.h"

class TrptCallProfilingCallDurations : public TrptUsageDocument {
    Q_OBJECT
public:
    explicit TrptCallProfilingCallDurations(QWidget* AOwner = nullptr);

    TrptBasicDef GetDefinition() const override;
    TOrvoRptCallProfilingCallDurations& Params()
    {
        return static_cast<TOrvoRptCallProfilingCallDurations&>(DataInterface());
    }

    // A customer document: it runs for no customer group.
    int GetCustGroupID() const override { return -1; }
    void SetCustGroupID(int) override {}
    QString AccIDs;
    TLocGroupingType LocGroupingType = TLocGroupingType::lgtFrom;
    bool GetShowMessage() const override;
    void SetShowMessage(bool Value) override;
    // "Route From", "Route To", "Ungrouped".
    static QString GroupingName(TLocGroupingType Value);
    // The ten colours the networks take in turn.
    static const QList<QColor>& Palette();

    // The chart, the grid's cells (row-major, the heading row first) and the
    // networks and periods they were built from, as of the last print.
    const report::ChartSpec& ChartModel() const { return FChart; }
    const QStringList& GridCells() const { return FGridCells; }
    const QStringList& Networks() const { return FNetworks; }
    const QStringList& Periods() const { return FPeriods; }

    void LoadData() override;
    void PrepareReport() override;
    int GetReportOptionID() const override { return 11; }

protected:
    QString GetFileSuffix() const override;
    report::Pipeline* GetGroupPipeline() override { return Report().GetPipeline(); }
    bool UseGroupBands() const override { return false; }

private:
    void BuildChart();
    void BuildGrid();
    report::Chart* ppChart = nullptr;
    report::Image* ppChartBackImage = nullptr;
    report::Label* lblNetworkHeading = nullptr;
    report::TableGrid* ppGrid = nullptr;
    report::Memo* ppMemoMessage = nullptr;
    report::ChartSpec FChart;
    QStringList FNetworks, FPeriods, FGridCells;
    QList<int> FNetLocIDs;
    std::vector<std::vector<float>> FMatrix;
    double FGridRowHeight = 5;
};

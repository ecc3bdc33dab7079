#pragma once
// The usage summary by location grouping: a customer's (or a customer
// group's) calls of one service over a period summed by destination location
// group, optionally broken down by the originating group, with the charge
// against the equivalent PTT cost. CSV output; no text output.
//
//   auto* r = TfmBasic::Create<TrptCountryUsage>();
//   r->SetCustomerID(34);
//   r->SetServiceID(5100);
//   r->SetAccountID(7);
//   r->Destination = TOrvoReportDestination::rdFile;
//   r->fileFormat = TOrvoReportFileFormat::ffCSV;
//   r->Print();
#include "dm_UsageReports.h"
#include "rpt_UsageDocument.h"
#include "platform/report/report_Pipeline.h"
#include "reporting/base/un_CustReportTypes.h"

class TrptCountryUsage : public TrptPeriodUsageDocument<TOrvoCountryUsage> {
    Q_OBJECT
public:
    explicit TrptCountryUsage(QWidget* AOwner = nullptr);
    ~TrptCountryUsage() override;

    TrptBasicDef GetDefinition() const override;
    INullDateTimePtr GetFromDate() const { return GetStartDate(); }
    void SetFromDate(const INullDateTimePtr& Value) { SetStartDate(Value); }
    INullDateTimePtr GetToDate() const { return GetEndDate(); }
    void SetToDate(const INullDateTimePtr& Value) { SetEndDate(Value); }
    int GetLocGroupingTypeID() const { return Params().GetLocGroupingTypeID(); }
    void SetLocGroupingTypeID(int Value);
    bool GetGroupByFromLoc() const { return Params().GetGroupByFromLoc(); }
    void SetGroupByFromLoc(bool Value) { Params().SetGroupByFromLoc(Value); }
    bool GetExludeZeroRated() const { return Params().GetExludeZeroRated(); }
    void SetExludeZeroRated(bool Value) { Params().SetExludeZeroRated(Value); }
    bool GetIncludeArchived() const { return Params().GetIncludeArchived(); }
    void SetIncludeArchived(bool Value) { Params().SetIncludeArchived(Value); }
    // The layout and the query follow the one option.
    TSummaryOption GetLocGroupSummaryOption() const { return FLocGroupSummaryOption; }
    void SetLocGroupSummaryOption(TSummaryOption Value);
    // The location grouping's description, read once.
    QString LocationGroupingName();
    // (P - C) x 100 / P rounded half to even; 0 when P is 0.
    static double SavingsPercentage(double Charge, double PttCost);

    void LoadData() override;
    void PrepareReport() override;
    void WriteCSVHeader(TLineFormatter& Line) override;
    void WriteCSVLine(TLineFormatter& Line) override;
    bool GetAllowCSV() const override { return true; }
    int BillReportType() const override { return CustReportNumber(TCustReportType::RouteUsageSummary); }
    int GetReportOptionID() const override { return 5; }

protected:
    QString GetFileSuffix() const override;
    report::Pipeline* GetGroupPipeline() override { return FPipeline.get(); }
    bool UseGroupBands() const override { return GetCustGroupID() > 0; }
    void ApplyCompanyDetails() override;
    void SetDarkBackground(const QColor& Value) override;
    void SetLightBackground(const QColor& Value) override;

private:
    bool CsvAccountColumns() const;
    // The CSV headings and the fields under them.
    QList<QPair<QString, QString>> CsvColumns();
    void BuildSummarySubreport();
    report::Group* grpLocGroupFrom = nullptr;
    report::Label* lblDestinationHeading = nullptr;
    report::Calc* clcGrandDurationPercent = nullptr;
    report::Calc* clcGrandCostPercent = nullptr;
    report::Region* ppRegionSummaryTitle = nullptr;
    report::Region* ppRegionSummaryFooter = nullptr;
    report::Shape* ppShapeSummaryDetail = nullptr;
    report::SubReport* srSummary = nullptr;
    report::Label* lblSummaryFor = nullptr;
    std::unique_ptr<report::Pipeline> FPipeline;
    std::unique_ptr<report::DataSetPipeline> FSummaryPipeline;
    TSummaryOption FLocGroupSummaryOption = TSummaryOption::NoSummary;
    std::optional<QString> FLocationGroupingName;
};

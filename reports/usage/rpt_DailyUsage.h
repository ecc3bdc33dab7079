#pragma once
// Usage day by day. The customer daily usage is a customer document for one
// customer and one service over a period: per call-type group one line per
// day with the largest, smallest and average call cost, the total, the usage
// and the calls, the group's totals, and a bar chart of the daily cost. The
// daily usage summary is an in-house report of a company, an office, a
// customer and a service. Neither writes CSV or text.
//
//   auto* r = TfmBasic::Create<TrptCustomerDailyUsage>();
//   r->SetCustomerID(34);
//   r->SetServiceID(5100);
//   r->SetAccID(7);
//   r->Print();
#include "dm_UsageReports.h"
#include "rpt_UsageDocument.h"
#include "reporting/base/un_CustReportTypes.h"
#include "reporting/families/rpt_ParamFamilies.h"
#include "platform/report/report_Chart.h"

class TrptCustomerDailyUsage : public TrptUsageDocument {
    Q_OBJECT
public:
    explicit TrptCustomerDailyUsage(QWidget* AOwner = nullptr);

    TrptBasicDef GetDefinition() const override;
    TOrvoRptCustomerDailyUsage& Params() { return static_cast<TOrvoRptCustomerDailyUsage&>(DataInterface()); }

    void SetCustomerID(int Value) override;
    void SetServiceID(int Value) override;
    int GetAccID() { return Params().GetAccountID(); }
    // A billing period above 0 is the period; 0 or below, the two dates.
    void SetAccID(int Value);
    INullDateTimePtr GetStartDate() const { return const_cast<TrptCustomerDailyUsage*>(this)->Params().GetStartDate(); }
    void SetStartDate(const INullDateTimePtr& Value) { Params().SetStartDate(Value); }
    INullDateTimePtr GetEndDate() const { return const_cast<TrptCustomerDailyUsage*>(this)->Params().GetEndDate(); }
    void SetEndDate(const INullDateTimePtr& Value) { Params().SetEndDate(Value); }
    // Not passed to the query: the report is for one customer.
    int CustGroupID = -1;
    int GetCustGroupID() const override { return CustGroupID; }
    void SetCustGroupID(int Value) override { CustGroupID = Value; }
    // The call-type group of the current row (1 voice, 2 data, 3 SMS).
    CallTypeGroup GetCallTypeGroup();
    // Averages of a group's sums; empty on a division by zero.
    static QString AverageCost(rtl::Currency CallCost, qint64 Calls);
    static QString AverageUsage(CallTypeGroup Group, qint64 Usage, qint64 Calls);
    const report::ChartSpec& ChartModel() const { return FChart; }
    QString GetPeriodCaption() const { return lblDateRange->caption; }

    void PrepareReport() override;
    int GetReportOptionID() const override { return 13; }
    int BillReportType() const override { return CustReportNumber(TCustReportType::CustomerDailyUsage); }

protected:
    QString GetFileSuffix() const override { return QStringLiteral("_daily_usage"); }
    report::Pipeline* GetGroupPipeline() override { return Report().GetPipeline(); }
    bool UseGroupBands() const override { return false; }
    void SetTitleFontColour(const QColor& Value) override;
    void SetDarkBackground(const QColor& Value) override;
    void SetLightBackground(const QColor& Value) override;

private:
    report::Chart* ppChart = nullptr;
    report::Image* ppChartBackImage = nullptr;
    report::Group* grpCallType = nullptr;
    report::Region* ppRegionGroupFooter = nullptr;
    report::ChartSpec FChart;
};

class TrptDailyUsage : public TrptAccDateRangeService {
    Q_OBJECT
public:
    explicit TrptDailyUsage(QWidget* AOwner = nullptr);

    TrptBasicDef GetDefinition() const override;
    TdmDailyUsage& Dm() { return static_cast<TOrvoDailyUsage&>(DataInterface()).Dm(); }
    int GetCompanyID() { return Dm().CompanyID; }
    void SetCompanyID(int Value) { Dm().CompanyID = Value; }
    int GetOfficeID() { return Dm().OfficeID; }
    void SetOfficeID(int Value) { Dm().OfficeID = Value; }
    int GetUserID() { return Dm().UserID; }
    void SetUserID(int Value) { Dm().UserID = Value; }
    int GetCustID() { return Dm().CustID; }
    void SetCustID(int Value) { Dm().CustID = Value; }
    TOrvoDailyUsageOption GetViewFor() { return Dm().ViewFor; }
    void SetViewFor(TOrvoDailyUsageOption Value) { Dm().ViewFor = Value; }
    // Seconds as minutes: s div 60 + (s mod 60) / 60.
    static double Minutes(qint64 Seconds);
    QString GetOfficeCaption() const { return pplOfficeCaption->caption; }
    QString GetAccountCaption() const { return pplAccountCaption->caption; }

    void PrepareReport() override;
    void printToTXT() override;

private:
    report::Label* pplOfficeCaption = nullptr;
    report::Label* pplAccountCaption = nullptr;
    qint64 FSeconds = 0, FCalls = 0;
    double FCost = 0;
};

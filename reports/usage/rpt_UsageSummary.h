#pragma once
// "Usage Summary": one outbound service's usage per line number over three
// periods side by side (each a billing run or a date range), the growth in
// amount from period 1 to 2 and 2 to 3, with totals per account and owner.
//
//   auto* r = TfmBasic::Create<TrptUsageSummary>();
//   r->SetServiceID(910);
//   r->SetAccountCodeID(1, 4);             // period 1: billing run 4
//   r->SetDTBegin(2, from); r->SetDTEnd(2, to);   // period 2: a date range (account code -1)
//   r->Print();
#include "reporting/bases/rpt_Internal.h"
#include "reporting/data/dm_Report.h"
#include <array>

namespace db {
class Query;
}

// round((b - a) / a * 100), halves to even; 0 when a is 0.
int UsageGrowth(double From, double To);
// The growth as printed: the number followed by "%".
QString UsageGrowthText(double From, double To);

class TdmUsageSummary : public TdmReport {
public:
    TdmUsageSummary();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Usage Summary"); }
    void DoLoad() override;
    int ServiceID = -1;
    int UserID = -1;
    // Period 1 to 3.
    int& AccountCode(int Period) { return FAccountCode.at(Period - 1); }
    INullDateTimePtr DTBegin(int Period);
    INullDateTimePtr DTEnd(int Period);
    QString CompanyName;
    db::Query* qryUsageSummary = nullptr;

private:
    std::array<int, 3> FAccountCode{-1, -1, -1};
    std::array<INullDateTimePtr, 3> FBegin, FEnd;
};

class TOrvoUsageSummary : public TOrvoReportInterface {
public:
    TOrvoUsageSummary();
    TdmUsageSummary& M() const { return Module<TdmUsageSummary>(); }
};

class TrptUsageSummary : public TrptInternal {
    Q_OBJECT
public:
    explicit TrptUsageSummary(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
    int GetServiceID() { return Data().ServiceID; }
    void SetServiceID(int Value) { Data().ServiceID = Value; }
    int GetUserID() { return Data().UserID; }
    void SetUserID(int Value) { Data().UserID = Value; }
    int GetAccountCodeID(int Period) { return Data().AccountCode(Period); }
    void SetAccountCodeID(int Period, int Value) { Data().AccountCode(Period) = Value; }
    INullDateTimePtr GetDTBegin(int Period) { return Data().DTBegin(Period); }
    void SetDTBegin(int Period, const INullDateTimePtr& Value) { Data().DTBegin(Period)->Assign(Value); }
    INullDateTimePtr GetDTEnd(int Period) { return Data().DTEnd(Period); }
    void SetDTEnd(int Period, const INullDateTimePtr& Value) { Data().DTEnd(Period)->Assign(Value); }
    void PrepareReport() override;
    // "A/c period: " with the run's description, or "Date range: " with the two days.
    QString PeriodCaption(int Period);

    report::Label* lblCompanyName = nullptr;
    report::Label* lblService = nullptr;
    std::array<report::Label*, 3> lblPeriod{};

private:
    TdmUsageSummary& Data() { return dynamic_cast<TOrvoUsageSummary&>(DataInterface()).M(); }
};

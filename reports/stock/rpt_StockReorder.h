#pragma once
// The two stock-control reports over one data interface: "Supplier Stock
// Reorder (Monthly)" per supplier and stock item, each office's units
// against its holding and reorder levels; and "Inter-Office Stock
// Distribution (Weekly)", what one branch sends the chosen others, which
// runs its own query with its form's choices.
//
//   auto* r = TfmBasic::Create<TrptStockReorder>();
//   r->SetCompanyIDs("1,3"); r->SetSummary(false);
//   r->Print();
#include "reporting/bases/rpt_Internal.h"
#include "reporting/data/dm_Report.h"
#include "core/types/un_Types.h"

class TdmRptStockReorder : public TdmReport {
public:
    TdmRptStockReorder();
    QString ClassName() const override { return QStringLiteral("TdmRptStockReorder"); }
    // The reorder query, or the distribution query for the weekly report.
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Stock Reorder"); }
    void DoLoad() override;
    QString CompanyIDs;
    bool ExcludeFaultyUnits = false, Summary = false, OnlyOutOfStocks = false;
    TStockReportType ReportType = TStockReportType::srtStockReorder;
    // The weekly report's branches: -1 and empty for none.
    int FromOfficeID = -1;
    QString ToOfficeIDs;
    db::Query* qryViewStockReorderReport = nullptr;
    db::Query* qryViewStockDistributionReport = nullptr;
};

class TOrvoRptStockReorder : public TOrvoReportInterface {
public:
    TOrvoRptStockReorder() : TOrvoReportInterface(std::make_unique<TdmRptStockReorder>()) {}
    TdmRptStockReorder& Dm() const { return Module<TdmRptStockReorder>(); }
};

class TrptStockReorder : public TrptInternal {
    Q_OBJECT
public:
    explicit TrptStockReorder(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override
    {
        return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoRptStockReorder>()); }};
    }
    TdmRptStockReorder& Params() { return static_cast<TOrvoRptStockReorder&>(DataInterface()).Dm(); }
    void SetCompanyIDs(const QString& Value) { Params().CompanyIDs = Value; }
    void SetSummary(bool Value) { Params().Summary = Value; }
    void SetExcludeFaultyUnits(bool Value) { Params().ExcludeFaultyUnits = Value; }
    void SetOnlyOutOfStocks(bool Value) { Params().OnlyOutOfStocks = Value; }
    void PrepareReport() override;

protected:
    // The title's "for" line and the outer group's field.
    void SetForLine(const QString& Caption, const QString& Field, const QString& GroupField);
    report::Label* lblFor = nullptr;
    // The title prints before the first row: the memo takes the first row's text.
    report::Memo* memFor = nullptr;
    QString FForField = QStringLiteral("CompaniesFor");
    report::DataText* dbtOuter = nullptr;
    report::CheckMark *chkSummary = nullptr, *chkExcludeFaulty = nullptr, *chkOnlyOutOfStock = nullptr;
};

class TRptInterOfficeStockDistributionWeekly : public TrptStockReorder {
    Q_OBJECT
public:
    explicit TRptInterOfficeStockDistributionWeekly(QWidget* AOwner = nullptr);
    void SetFromOfficeID(int Value) { Params().FromOfficeID = Value; }
    void SetToOfficeIDs(const QString& Value) { Params().ToOfficeIDs = Value; }
};

#pragma once
// "Stock Written-Off": the write-offs of one owner company between two
// moments, each with its date, user, reason and notes and the items it
// wrote off, with the grand total of their prices. Its text file is a CSV
// of the rows.
//
//   auto* r = TfmBasic::Create<TrptInventoryWrittenOff>();
//   r->SetOwnerCompanyID(companyID); r->SetFromDT(from); r->SetToDT(to);
//   r->Print();
#include "reporting/bases/rpt_Internal.h"
#include "reporting/data/dm_Report.h"

class TdmRPTStockWrittenOff : public TdmReport {
public:
    TdmRPTStockWrittenOff();
    QString ClassName() const override { return QStringLiteral("TdmRPTStockWrittenOff"); }
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Written Off Inventory Items"); }
    void DoLoad() override;
    // -1: every owner company.
    int OwnerCompanyID = -1;
    rtl::TDateTime FromDT, ToDT;
    db::Query* qryViewInventoryWrittenOffReport = nullptr;
};

class TOrvorptInventoryWrittenOff : public TOrvoReportInterface {
public:
    TOrvorptInventoryWrittenOff() : TOrvoReportInterface(std::make_unique<TdmRPTStockWrittenOff>()) {}
    TdmRPTStockWrittenOff& Dm() const { return Module<TdmRPTStockWrittenOff>(); }
};

class TrptInventoryWrittenOff : public TrptInternal {
    Q_OBJECT
public:
    explicit TrptInventoryWrittenOff(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override
    {
        return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvorptInventoryWrittenOff>()); }};
    }
    TdmRPTStockWrittenOff& Params() { return static_cast<TOrvorptInventoryWrittenOff&>(DataInterface()).Dm(); }
    int GetOwnerCompanyID() { return Params().OwnerCompanyID; }
    void SetOwnerCompanyID(int Value) { Params().OwnerCompanyID = Value; }
    rtl::TDateTime GetFromDT() { return Params().FromDT; }
    void SetFromDT(rtl::TDateTime Value) { Params().FromDT = Value; }
    rtl::TDateTime GetToDT() { return Params().ToDT; }
    void SetToDT(rtl::TDateTime Value) { Params().ToDT = Value; }
    // "<user's company> Inventory Write-Offs from <from> to <to>".
    QString Heading() const;

    void PrepareReport() override;
    void printToTXT() override;

private:
    report::Label* lblHeading = nullptr;
    report::Label* lblOwnerCompanyName = nullptr;
};

#pragma once
// "Billing Totals Report": the stock debits and credits of one billing run
// per stock description, beside the two months before it, optionally per
// office and optionally down to each invoice line; and its text file.
//
//   auto* r = TfmBasic::Create<TrptStock>();
//   r->SetAccountID(runID); r->SetGroupByOffice(true);
//   r->Print();
#include "reporting/families/rpt_ParamFamilies.h"
#include "core/lists/un_IDStringList.h"
#include "core/types/un_Types.h"

class IOrvoServiceLite;

class TdmStockReport : public TdmAccountID {
public:
    TdmStockReport();
    QString ClassName() const override { return QStringLiteral("TdmStockReport"); }
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Stock Report"); }
    void DoLoad() override;

    int GetCompanyID() const;
    void SetCompanyID(int Value);
    int GetOutServiceID() const;
    void SetOutServiceID(int Value);
    bool GetGroupByOffice() const;
    void SetGroupByOffice(bool Value);
    bool GetShowIndividualItems() const;
    void SetShowIndividualItems(bool Value);
    const TOrvoIDStringList& GetOffices() const { return FOffices; }
    void SetOffices(const TOrvoIDStringList& Value) { FOffices.Assign(Value); }
    const TStockSelectionFilter& GetStockSelectionFilter() const { return FFilter; }
    // Only a partial selection narrows the stock: All and None send null lists.
    void SetStockSelectionFilter(const TStockSelectionFilter& Value);
    db::Query* qryStockSales = nullptr;

private:
    TOrvoIDStringList FOffices;
    TStockSelectionFilter FFilter;
};

class TOrvoStockReport : public TOrvoAccountIDInterface {
public:
    TOrvoStockReport() : TOrvoAccountIDInterface(std::make_unique<TdmStockReport>()) {}
    TdmStockReport& Dm() const { return Module<TdmStockReport>(); }
};

class TrptStock : public TrptAccountID {
    Q_OBJECT
public:
    explicit TrptStock(QWidget* AOwner = nullptr);
    ~TrptStock() override;
    TrptBasicDef GetDefinition() const override
    {
        return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoStockReport>()); }};
    }
    TdmStockReport& Params() { return static_cast<TOrvoStockReport&>(DataInterface()).Dm(); }
    // Also prints the company's name (company 1's when not positive).
    void SetCompanyID(int Value);
    // -1 hides the service line and leaves the parameter as it was.
    void SetOutServiceID(int Value);
    QString GetOutServiceDescription() const { return FOutServiceDescription; }
    void SetOffices(const TOrvoIDStringList& Value) { Params().SetOffices(Value); }
    void SetGroupByOffice(bool Value) { Params().SetGroupByOffice(Value); }
    void SetShowIndividualItems(bool Value) { Params().SetShowIndividualItems(Value); }
    void SetStockSelectionFilter(const TStockSelectionFilter& Value) { Params().SetStockSelectionFilter(Value); }

    // The billing run's month and the two before it, oldest first, as "mmm yyyy".
    QStringList MonthCaptions();
    // True is a debit, on the page and in the text file alike.
    static QString TransactionKind(bool DrCr) { return DrCr ? QStringLiteral("Debit") : QStringLiteral("Credit"); }

    void PrepareReport() override;
    void printToTXT() override;

private:
    int FOutServiceID = -1;
    QString FOutServiceDescription;
    report::Label *lblCompany = nullptr, *lblServiceCaption = nullptr, *lblService = nullptr;
    report::Shape* shpService = nullptr;
    report::Group* grpOffice = nullptr;
    std::vector<report::ReportObject*> FMonthly, FIndividual, FMonthSums;
    std::vector<report::Label*> FMonthLabels;
    std::vector<std::pair<report::ReportObject*, report::ReportObject*>> FSumUnderHeading;
};

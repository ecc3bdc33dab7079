#pragma once
// The options forms of the stock reports the report module runs: billing
// totals ("Stock Report"), the supplier reorder, the weekly inter-office
// distribution and the written-off stock. Each copies its choices into a new
// report of its kind (NewReport), which the module queues.
//
//   auto* f = TfmBasic::Create<TfmRPTStockReorder>();
//   ... the user ticks companies ...
//   std::unique_ptr<TrptStockReorder> r = f->NewReport();
#include "reporting/params/fm_RPTParams.h"
#include "core/lists/un_IDStringList.h"
#include "platform/rtl/DateTime.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class TfrCompany;
class TfrCompanyOffice;
class TfrSelectStockByGroup;
class TrptInventoryWrittenOff;
class TRptInterOfficeStockDistributionWeekly;
class TrptStock;
class TrptStockReorder;
namespace ui {
class TreeControl;
class TreeItem;
} // namespace ui

// "Billing Totals Report": the account code of its base, an outbound
// service ("<all>" first), a company with its offices, the grouping
// switches and the stock tree.
class TfmRPTStockReport : public TfmRPTAccountID {
    Q_OBJECT
public:
    explicit TfmRPTStockReport(QWidget* AOwner = nullptr);
    ~TfmRPTStockReport() override;
    // -1 for "<all>", nothing or an index outside the list.
    int GetOutServiceID() const;
    int GetCompanyID() const;
    const TOrvoIDStringList& GetOffices();
    bool GetGroupByOffice() const;
    bool GetShowIndividualItems() const;
    TStockSelectionFilter GetStockSelectionFilter() const;
    // "Please specify an account code." without one; else the report with the form's choices.
    std::unique_ptr<TrptStock> NewReport();

    QComboBox* cboOutService = nullptr;
    TfrCompanyOffice* frCompanyOffice = nullptr;
    QCheckBox* chkGroupByOffice = nullptr;
    QCheckBox* chkShowIndividualItems = nullptr;
    TfrSelectStockByGroup* frSelectStockByGroup = nullptr;

protected:
    void AfterConstruction() override;

private:
    TOrvoIDStringList FServices;
};

// "Supplier Stock Reorder (Monthly)": a check tree of the companies (the
// user's own ticked) and the three switches, all ticked.
class TfmRPTStockReorder : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmRPTStockReorder(QWidget* AOwner = nullptr);
    // The ticked companies' IDs joined by ","; empty when all or none are ticked.
    QString GetCompanyIDs() const;
    bool GetSummary() const;
    bool GetExcludeFaultyUnits() const;
    bool GetOnlyOutOfStocks() const;
    std::unique_ptr<TrptStockReorder> NewReport();

    ui::TreeControl* tvFilters = nullptr;
    ui::TreeItem* tnCompanies = nullptr;
    ui::TreeItem* tnSummary = nullptr;
    ui::TreeItem* tnExcludeFaulty = nullptr;
    ui::TreeItem* tnOnlyOutOfStocks = nullptr;

protected:
    void AfterConstruction() override;
};

// "Inter-Office Stock Distribution (Weekly)": the branch to distribute from
// (one of the offices), the branches to distribute to, and two switches.
class TfmRptInterOfficeStockDistributionWeekly : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmRptInterOfficeStockDistributionWeekly(QWidget* AOwner = nullptr);
    // The first ticked office; -1 for none.
    int GetFromOfficeID() const;
    // The ticked offices' IDs joined by ","; empty when all or none are ticked.
    QString GetToOfficeIDs() const;
    bool GetSummary() const;
    bool GetExcludeFaultyUnits() const;
    // The report with the form's branches and switches.
    std::unique_ptr<TRptInterOfficeStockDistributionWeekly> NewReport();

    ui::TreeControl* tvFrom = nullptr;
    ui::TreeControl* tvTo = nullptr;
    ui::TreeItem* tnFrom = nullptr;
    ui::TreeItem* tnSummary = nullptr;
    ui::TreeItem* tnExcludeFaulty = nullptr;
    ui::TreeItem* tnTo = nullptr;

protected:
    void AfterConstruction() override;
};

// "Stock Written Off": an owner company (none chosen reads as -1) and the
// moments from and to, at first the server's current month.
class TfmRPTStockWrittenOff : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmRPTStockWrittenOff(QWidget* AOwner = nullptr);
    ~TfmRPTStockWrittenOff() override;
    int GetOwnerCompanyID() const;
    rtl::TDateTime GetFromDT() const;
    rtl::TDateTime GetToDT() const;
    std::unique_ptr<TrptInventoryWrittenOff> NewReport();

    TfrCompany* frOwnerCompany = nullptr;
    QDateTimeEdit* dtpStart = nullptr;
    QDateTimeEdit* dtpEnd = nullptr;

protected:
    void AfterConstruction() override;
};

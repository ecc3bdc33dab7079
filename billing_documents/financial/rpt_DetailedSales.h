#pragma once
// "Detailed Sales Report": activations and disconnections per office, owner,
// service and contract status in a date range. Disconnections count against
// activations in each service's "Nett Total :"; the summary form hides the
// accounts and shows each status's count instead.
#include "dm_FinancialReports.h"
#include "reporting/families/rpt_ParamFamilies.h"

class TrptDetailedSales : public TrptOfficeOwnerDateRange {
    Q_OBJECT
public:
    explicit TrptDetailedSales(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
    void PrepareReport() override;
    void printToTXT() override;

    // The service and contract status headings: plain in the summary form.
    std::vector<report::TextObject*> Headings;
    report::Calc* ldbcContractStatus = nullptr;
    report::Variable* vTotal = nullptr;
};

#pragma once
// "Inventory": the equipment one customer, or every customer of a customer
// group, holds, with stock, serial and invoice numbers, price, actual cost,
// contract expiry and owning company, on the customer letterhead.
//
//   auto* r = TfmBasic::Create<TrptInventory>();
//   r->SetCustomerID(custID);     // or r->SetCustGroupID(groupID)
//   r->Print();
#include "un_InventoryReportAdapter.h"
#include "reporting/bases/rpt_Customer.h"
#include "inventory/reportdata/un_Inventory.h"

class TrptInventory : public TrptCustomerOrCustGroup {
    Q_OBJECT
public:
    explicit TrptInventory(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override { return {&TOrvoInventoryReportAdapter<un_Inventory::TOrvoInventory>::Make}; }
    un_Inventory::TOrvoInventory& Params();
    int GetCustGroupID() const override { return FCustGroupID; }
    void SetCustGroupID(int Value) override;
    void LoadData() override;

protected:
    QString GetFileSuffix() const override { return QStringLiteral("_inventory"); }
    report::Pipeline* GetGroupPipeline() override { return Report().GetPipeline(); }
    bool UseGroupBands() const override { return FCustGroupID > 0; }

private:
    int FCustGroupID = -1;
    std::vector<report::ReportObject*> FStockValues;
};

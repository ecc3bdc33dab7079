#pragma once
// The inventory report of a customer or of a customer group: its parameters
// and data. Its classes live in the namespace un_Inventory, apart from the
// inventory item record TOrvoInventory of the same name.
//
//   un_Inventory::TOrvoInventory report;
//   report.SetCustGroupID(groupID);
//   report.Load();                 // "There is no data for the report: Inventory Report" when empty
#include "un_InventoryReportData.h"

namespace un_Inventory {

class TdmInventory : public TdmInventoryReport {
public:
    TdmInventory();
    QString ClassName() const override { return QStringLiteral("TdmInventory"); }

    db::Query* qryViewInventoryForCustGroup = nullptr;

    // -1 is null and null reads -1.
    int GetCustID() const;
    void SetCustID(int Value);
    int GetCustGroupID() const;
    void SetCustGroupID(int Value);
};

class TOrvoInventory : public TOrvoInventoryReportInterface {
public:
    TOrvoInventory() : TOrvoInventoryReportInterface(std::make_unique<TdmInventory>()) {}
    int GetCustID() const { return Module<TdmInventory>().GetCustID(); }
    void SetCustID(int Value) { Module<TdmInventory>().SetCustID(Value); }
    int GetCustGroupID() const { return Module<TdmInventory>().GetCustGroupID(); }
    void SetCustGroupID(int Value) { Module<TdmInventory>().SetCustGroupID(Value); }
};

} // namespace un_Inventory

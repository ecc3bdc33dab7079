/*
 * Declares the report in two layers. The data module owns the query and turns typed properties
 * into query parameters; the front class creates that module, hands it to its base and forwards
 * each property without keeping state of its own. A caller sets the filters and flags on the
 * front, loads, and then reads the dataset, so a change made after loading shows only after the
 * next load.
 */
#pragma once
// The inventory location report's parameters and data: where items are, by
// office, account and stock type. Every property reads and writes a
// parameter of the report's query, so what was set last stays until it is
// set again; ID properties send -1 as null, three-way ones Both as null.
//
//   TOrvoInventoryLocation report;
//   report.SetOfficeID(3); report.SetInTransit(TOrvoYesNoBoth::ynbNo); report.SetShowCostPrice(true);
//   report.Load();                 // "There is no data for the report: Inventory Location" when empty
//   grid->SetDataSet(report.ViewDataset());
#include "un_InventoryReportData.h"
#include "core/domain/un_NullDateTime.h"
#include "core/types/un_Types.h"

// Holds no filter values apart from the two date holders, which are themselves bound to the query.
// A new property therefore needs a parameter in the constructor's list, a pair here and a pair in
// the front class.
class TdmInventoryLocation : public TdmInventoryReport {
public:
    // Leaves the report ready to run: office, account and account type not chosen, transit set to
    // Both, and the flags false.
    TdmInventoryLocation();
    QString ClassName() const override { return QStringLiteral("TdmInventoryLocation"); }

    // Set by the constructor to the query it adds, the same one the report is registered with.
    db::Query* qryViewEquipmentLocation = nullptr;

    // The ID properties use -1 for "not chosen". They are independent of each other, so filters
    // set for an earlier run must be put back to -1 to drop them.
    int GetOfficeID() const;
    void SetOfficeID(int Value);
    int GetCustTypeID() const;
    void SetCustTypeID(int Value);
    int GetCustID() const;
    void SetCustID(int Value);
    int GetStockID() const;
    void SetStockID(int Value);
    int GetStockClassificationID() const;
    void SetStockClassificationID(int Value);
    int GetCompanyID() const;
    void SetCompanyID(int Value);
    int GetSupplierCustID() const;
    void SetSupplierCustID(int Value);
    // Three-way: yes and no narrow the report to one kind of item, Both leaves it open.
    TOrvoYesNoBoth GetInTransit() const;
    void SetInTransit(TOrvoYesNoBoth Value);
    TOrvoYesNoBoth GetObsolete() const;
    void SetObsolete(TOrvoYesNoBoth Value);
    TOrvoYesNoBoth GetFaulty() const;
    void SetFaulty(TOrvoYesNoBoth Value);
    // Bound to the parameter, made on first use; setting copies the value in.
    INullDateTimePtr GetPurchaseDateFrom();
    // The value is copied, so changing the caller's object afterwards does not change the report.
    void SetPurchaseDateFrom(const INullDateTimePtr& Value);
    INullDateTimePtr GetPurchaseDateTo();
    void SetPurchaseDateTo(const INullDateTimePtr& Value);
    // Plain flags from here on, each false until set.
    bool GetShowCostPrice() const;
    void SetShowCostPrice(bool Value);
    bool GetShowOffices() const;
    void SetShowOffices(bool Value);
    bool GetShowLocations() const;
    void SetShowLocations(bool Value);
    bool GetShowStockDescription() const;
    void SetShowStockDescription(bool Value);
    bool GetShowInventoryItem() const;
    void SetShowInventoryItem(bool Value);
    bool GetCompanyForInventory() const;
    void SetCompanyForInventory(bool Value);

private:
    // Shared by the in transit, obsolete and faulty filters, which need a third state besides true
    // and false.
    TOrvoYesNoBoth GetThreeWay(const QString& Name) const;
    void SetThreeWay(const QString& Name, TOrvoYesNoBoth Value);
    // For the parameters that are simply true or false; the name must be one declared in the
    // constructor.
    bool GetFlag(const QString& Name) const;
    void SetFlag(const QString& Name, bool Value);
    // Takes the holder by reference, because the first call fills it and later calls return what
    // it holds.
    INullDateTimePtr DateParam(INullDateTimePtr& Holder, const QString& Name);

    // Empty until the property is first used, by its getter or its setter, and then kept for the
    // life of the module.
    INullDateTimePtr FPurchaseDateFrom;
    INullDateTimePtr FPurchaseDateTo;
};

// The parameters of the inventory location report, forwarded to its data module.
class TOrvoInventoryLocation : public TOrvoInventoryReportInterface {
public:
    // Each front creates its own module, so two reports open at once do not share filters.
    TOrvoInventoryLocation() : TOrvoInventoryReportInterface(std::make_unique<TdmInventoryLocation>()) {}
    // The typed access fits because the constructor passes a TdmInventoryLocation to the base. The
    // reference is not const, although the method is, so setters can use it too.
    TdmInventoryLocation& Params() const { return Module<TdmInventoryLocation>(); }
    // From here down each method passes straight to the module; conversions such as -1 to null
    // belong there, not here.
    int GetOfficeID() const { return Params().GetOfficeID(); }
    void SetOfficeID(int Value) { Params().SetOfficeID(Value); }
    int GetCustTypeID() const { return Params().GetCustTypeID(); }
    void SetCustTypeID(int Value) { Params().SetCustTypeID(Value); }
    int GetCustID() const { return Params().GetCustID(); }
    void SetCustID(int Value) { Params().SetCustID(Value); }
    int GetStockID() const { return Params().GetStockID(); }
    void SetStockID(int Value) { Params().SetStockID(Value); }
    int GetStockClassificationID() const { return Params().GetStockClassificationID(); }
    void SetStockClassificationID(int Value) { Params().SetStockClassificationID(Value); }
    int GetCompanyID() const { return Params().GetCompanyID(); }
    void SetCompanyID(int Value) { Params().SetCompanyID(Value); }
    int GetSupplierCustID() const { return Params().GetSupplierCustID(); }
    void SetSupplierCustID(int Value) { Params().SetSupplierCustID(Value); }
    TOrvoYesNoBoth GetInTransit() const { return Params().GetInTransit(); }
    void SetInTransit(TOrvoYesNoBoth Value) { Params().SetInTransit(Value); }
    TOrvoYesNoBoth GetObsolete() const { return Params().GetObsolete(); }
    void SetObsolete(TOrvoYesNoBoth Value) { Params().SetObsolete(Value); }
    TOrvoYesNoBoth GetFaulty() const { return Params().GetFaulty(); }
    void SetFaulty(TOrvoYesNoBoth Value) { Params().SetFaulty(Value); }
    // Returns the module's bound object, so a change made through it reaches the report without
    // calling the setter.
    INullDateTimePtr GetPurchaseDateFrom() { return Params().GetPurchaseDateFrom(); }
    void SetPurchaseDateFrom(const INullDateTimePtr& Value) { Params().SetPurchaseDateFrom(Value); }
    INullDateTimePtr GetPurchaseDateTo() { return Params().GetPurchaseDateTo(); }
    void SetPurchaseDateTo(const INullDateTimePtr& Value) { Params().SetPurchaseDateTo(Value); }
    bool GetShowCostPrice() const { return Params().GetShowCostPrice(); }
    void SetShowCostPrice(bool Value) { Params().SetShowCostPrice(Value); }
    bool GetShowOffices() const { return Params().GetShowOffices(); }
    void SetShowOffices(bool Value) { Params().SetShowOffices(Value); }
    bool GetShowLocations() const { return Params().GetShowLocations(); }
    void SetShowLocations(bool Value) { Params().SetShowLocations(Value); }
    bool GetShowStockDescription() const { return Params().GetShowStockDescription(); }
    void SetShowStockDescription(bool Value) { Params().SetShowStockDescription(Value); }
    bool GetShowInventoryItem() const { return Params().GetShowInventoryItem(); }
    void SetShowInventoryItem(bool Value) { Params().SetShowInventoryItem(Value); }
    // The end of the forwarded set; a property added to the module is not reachable by its own
    // name here until it gets a pair like this.
    bool GetCompanyForInventory() const { return Params().GetCompanyForInventory(); }
    void SetCompanyForInventory(bool Value) { Params().SetCompanyForInventory(Value); }
};

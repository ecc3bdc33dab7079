#pragma once
// "Inventory Location": where the serial-numbered stock is, by office,
// account and stock description, down to each serial number when asked,
// with unit counts and retail or cost values; or, with the units hidden, a
// stock-take sheet with two blank count columns. Its text file is a CSV of
// the rows under the search criteria.
//
//   auto* r = TfmBasic::Create<TrptInventoryLocation>();
//   r->SetCustID(custID); r->SetPriceToShow(TPriceToShow::None);
//   r->Destination = TOrvoReportDestination::rdScreen;
//   r->Print();
#include "un_InventoryReportAdapter.h"
#include "reporting/bases/rpt_Internal.h"
#include "inventory/reportdata/dm_InventoryLocation.h"

enum class TPriceToShow { Retail, Cost, None };

class TrptInventoryLocation : public TrptInternal {
    Q_OBJECT
public:
    explicit TrptInventoryLocation(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override { return {&TOrvoInventoryReportAdapter<TOrvoInventoryLocation>::Make}; }

    // The filters and detail levels, kept by the report's parameter object.
    TOrvoInventoryLocation& Params();
    void SetCustID(int Value) { Params().SetCustID(Value); }
    void SetCustTypeID(int Value) { Params().SetCustTypeID(Value); }
    void SetOfficeID(int Value) { Params().SetOfficeID(Value); }
    void SetStockID(int Value) { Params().SetStockID(Value); }
    void SetStockClassificationID(int Value) { Params().SetStockClassificationID(Value); }
    void SetCompanyID(int Value) { Params().SetCompanyID(Value); }
    void SetSupplierCustID(int Value) { Params().SetSupplierCustID(Value); }
    void SetInTransit(TOrvoYesNoBoth Value) { Params().SetInTransit(Value); }
    void SetObsolete(TOrvoYesNoBoth Value) { Params().SetObsolete(Value); }
    void SetFaulty(TOrvoYesNoBoth Value) { Params().SetFaulty(Value); }
    void SetPurchaseDateFrom(const INullDateTimePtr& Value) { Params().SetPurchaseDateFrom(Value); }
    void SetPurchaseDateTo(const INullDateTimePtr& Value) { Params().SetPurchaseDateTo(Value); }
    void SetShowOffices(bool Value) { Params().SetShowOffices(Value); }
    void SetShowLocations(bool Value) { Params().SetShowLocations(Value); }
    void SetShowStockDescription(bool Value) { Params().SetShowStockDescription(Value); }
    void SetShowInventoryItem(bool Value) { Params().SetShowInventoryItem(Value); }
    void SetCompanyForInventory(bool Value) { Params().SetCompanyForInventory(Value); }
    TPriceToShow GetPriceToShow() const { return FPriceToShow; }
    // Cost also asks the server for the cost price.
    void SetPriceToShow(TPriceToShow Value);
    bool GetHideUnits() const { return FHideUnits; }
    void SetHideUnits(bool Value) { FHideUnits = Value; }

    // The criteria texts, in print order, each only when it applies.
    QStringList SearchCriteria();
    // Two to a line, the second after a tab.
    static QString JoinCriteria(const QStringList& Criteria);

    QString GetAuditDescription() const override;
    void PrepareReport() override;
    void printToTXT() override;

private:
    report::Memo* ppMemoCriteria = nullptr;
    TPriceToShow FPriceToShow = TPriceToShow::Retail;
    bool FHideUnits = false;
    // Shown only with the serial numbers, the units, the prices or the count columns.
    std::vector<report::ReportObject*> FSerialObjects, FUnitObjects, FPriceObjects, FCountObjects;
    report::Band *FOfficeHeader = nullptr, *FAccountHeader = nullptr, *FStockHeader = nullptr;
    report::ReportObject *FOfficeHeading = nullptr, *FAccountHeading = nullptr, *FStockHeading = nullptr;
    report::Shape* FSummaryBox = nullptr;
    report::Label* FImeiLabel = nullptr;
    report::DataMemo* FImeis = nullptr;
};

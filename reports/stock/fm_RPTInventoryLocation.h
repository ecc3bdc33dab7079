#pragma once
// "Inventory Location": the options of the inventory location report. The
// account, stock type, lists and yes/no/both switches filter the items; the
// detail tree chooses the levels; the price choice is open only to users
// granted 245. NewReport copies the choices into a new report.
//
//   auto* f = TfmBasic::Create<TfmRPTInventoryLocation>();
//   ... the user chooses ...
//   std::unique_ptr<TrptInventoryLocation> r = f->NewReport();   // may refuse the purchase dates
#include "rpt_InventoryLocation.h"
#include "reporting/params/fm_RPTParams.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/lists/un_IDStringList.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class TfrCompany;
class TfrSelectAccount;
class TfrYesNoBoth;
class TRadioGroup;
class TSecureAction;
namespace ui {
class NullDateTimePicker;
class TreeControl;
class TreeItem;
} // namespace ui

class TfmRPTInventoryLocation : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmRPTInventoryLocation(QWidget* AOwner = nullptr);
    ~TfmRPTInventoryLocation() override;

    static inline const QString PurchaseDatesReversedText = QStringLiteral("Purchase Date: \"From\" may not be after \"To\".");
    static constexpr int PriceSecurityID = 245;
    static constexpr int DefaultCustTypeID = 5;
    // Its users see retail prices at first.
    static constexpr int RetailOfficeID = 6;

    // -1 for "<all>" (or nothing chosen).
    int GetCustID() const;
    int GetCustTypeID() const;
    int GetOfficeID() const;
    int GetStockID() const { return FStockID; }
    int GetStockClassificationID() const;
    int GetCompanyID() const;
    int GetSupplierCustID() const;
    TOrvoYesNoBoth GetInTransit() const;
    TOrvoYesNoBoth GetObsolete() const;
    TOrvoYesNoBoth GetFaulty() const;
    // Null while unticked.
    INullDateTimePtr GetPurchaseDateFrom() const;
    INullDateTimePtr GetPurchaseDateTo() const;
    bool GetShowOffices() const;
    bool GetShowLocations() const;
    bool GetShowStockDescription() const;
    bool GetShowInventoryItem() const;
    bool GetCompanyForInventory() const;
    TPriceToShow GetPriceToShow() const;
    bool GetHideUnits() const;

    // -1 clears the stock ("<all>").
    void SetStock(int StockID, const QString& Description);
    // The stock picker; OK takes the chosen stock type.
    void PickStock();
    // Unticks "Serial No(s)", sets the price to "None:" and locks both while ticked.
    void HideUnitsChanged();

    // Refuses a purchase range whose both ends are set with From after To.
    std::unique_ptr<TrptInventoryLocation> NewReport();

    TfrSelectAccount* frAccount = nullptr;
    QComboBox* cboCustType = nullptr;
    QComboBox* cboOffice = nullptr;
    QLineEdit* edtStock = nullptr;
    QToolButton* btnClearStock = nullptr;
    QToolButton* btnSelectStock = nullptr;
    QComboBox* cboClassification = nullptr;
    TfrCompany* frCompany = nullptr;
    QComboBox* cboSupplier = nullptr;
    TfrYesNoBoth* rgInTransit = nullptr;
    TfrYesNoBoth* rgObsolete = nullptr;
    TfrYesNoBoth* rgFaulty = nullptr;
    ui::NullDateTimePicker* dtpPurchaseFrom = nullptr;
    ui::NullDateTimePicker* dtpPurchaseTo = nullptr;
    ui::TreeControl* tvDetailLevel = nullptr;
    ui::TreeItem* tnOffices = nullptr;
    ui::TreeItem* tnLocations = nullptr;
    ui::TreeItem* tnStockDescription = nullptr;
    ui::TreeItem* tnInventoryItem = nullptr;
    TRadioGroup* rgCompanyOf = nullptr;
    TRadioGroup* rgPriceToShow = nullptr;
    QCheckBox* chkHideUnits = nullptr;
    TSecureAction* secaPriceToShow = nullptr;
    TImageList ImageList;

    void CheckViewPerm() override;

protected:
    void AfterConstruction() override;

private:
    void UpdatePriceGroup();
    TOrvoIDStringList FCustTypes;
    TOrvoIDStringList FOffices;
    TOrvoIDStringList FClassifications;
    TOrvoIDStringList FSuppliers;
    int FStockID = -1;
};

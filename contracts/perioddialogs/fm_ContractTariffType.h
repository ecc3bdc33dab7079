#pragma once
// "Contract Tariff Type": adds or edits one main tariff period of a contract,
// with its discounts and its call-rate routes. The dialog is itself a view of
// the period (IntfImpl), so the contract form assigns a tree row into it and
// takes the result back with Assign; it stores nothing.
//
//   std::unique_ptr<TfmContractTariffType> d(TfmBasic::Create<TfmContractTariffType>());
//   d->SetCustID(custID);
//   d->IntfImpl()->Assign(row->ContractTariffType());
//   d->SetOriginalTariffTypeItem(row->ContractTariffType());
//   d->SetDataMode(TUpdateKind::ukModify);
//   if (d->ShowModal() == ui::ModalResult::mrOk) row->ContractTariffType()->Assign(d->IntfImpl());
#include "contracts/periods/un_ContractTariffTypes.h"
#include "core/data/dm_Data.h"
#include "shell/base/fm_BasicEdit.h"

#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TElDTPNullDateTime;
class TfmContractTariffType;
namespace ui { class NullDateTimePicker; }

// The period over the dialog's controls.
class TfmContractTariffTypeInterfaceImpl : public TOrvoContractTariffTypeOf<TfmContractTariffType> {
public:
    using TOrvoContractTariffTypeOf::TOrvoContractTariffTypeOf;

    void SetTariffTypeID(int Value) override;
    void SetTariffTypeDescription(const QString& Value) override;
    rtl::TDateTime GetActiveDate() const override;
    void SetActiveDate(rtl::TDateTime Value) override;
    INullDateTimePtr GetDisconDate() override;
    void SetDisconDate(const INullDateTimePtr& Value) override;
    bool GetDiscountApplyToItemised() const override;
    void SetDiscountApplyToItemised(bool Value) override;
    rtl::Currency GetPackageDiscount() const override;
    rtl::Currency GetUsageDiscount() const override;
    rtl::Currency GetMgtFeeDiscount() const override;
    // The loaded value goes into the edit and is remembered as the old one,
    // so that a period edited for another reason keeps its discounts.
    void SetPackageDiscount(rtl::Currency Value) override;
    void SetUsageDiscount(rtl::Currency Value) override;
    void SetMgtFeeDiscount(rtl::Currency Value) override;
    void SetContractOutTariffTypeId(int Value) override;
    void SetRateList(const IOrvoRateItemListPtr& Value) override;
    void SetCallRateApplicable(bool Value) override;
    // Keeps what the controls hold, so that the period outlives the dialog.
    void ReleaseOwner() override;

private:
    INullDateTimePtr FDisconDateView;
};

class TfmContractTariffType : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmContractTariffType(QWidget* AOwner = nullptr);
    ~TfmContractTariffType() override;

    // One row of the call-rate tree: the route and the values loaded with it.
    struct TCallRateRow {
        IOrvoRateItemPtr Route;
        QTreeWidgetItem* Item = nullptr;
        int CommsRoutingId = 0;
        rtl::Currency Rate, Upsell;
        bool OriginalChecked = false;
        rtl::Currency OriginalRate, OriginalUpsell;
        bool Checked() const;
        bool Changed() const;
    };

    const std::shared_ptr<TfmContractTariffTypeInterfaceImpl>& IntfImpl() const { return FIntfImpl; }
    IOrvoContractTariffTypeItemPtr GetOriginalTariffTypeItem() const { return FOriginalTariffTypeItem; }
    void SetOriginalTariffTypeItem(const IOrvoContractTariffTypeItemPtr& Value) { FOriginalTariffTypeItem = Value; }
    int GetCustID() const { return FCustID; }
    void SetCustID(int Value) { FCustID = Value; }
    int GetServiceID() const { return FServiceID; }
    void SetServiceID(int Value) { FServiceID = Value; }
    int GetInTariffTypeFilterId() const { return FInTariffTypeFilterId; }
    void SetInTariffTypeFilterId(int Value) { FInTariffTypeFilterId = Value; }
    TUpdateKind GetDataMode() const { return FDataMode; }
    void SetDataMode(TUpdateKind Value);
    rtl::Currency GetMaxTariffTypeDiscount() const { return FMaxTariffTypeDiscount; }
    rtl::Currency GetMaxChannelMgtFeeDiscount() const { return FMaxChannelMgtFeeDiscount; }
    rtl::Currency GetOldPackageDiscount() const { return FOldPackageDiscount; }
    rtl::Currency GetOldMgtFeeDiscount() const { return FOldMgtFeeDiscount; }
    rtl::Currency GetOldUsageDiscount() const { return FOldUsageDiscount; }
    const std::vector<TCallRateRow>& CallRateRows() const { return FRows; }

    // The discount bounds, the routes written back, then the base Save (closes with OK).
    void Save() override;
    // Takes the tariff of the chosen type in force at the activation date for the management fee bound.
    void CalcMaxMgtFeeDiscount();
    void RebuildCallRateTree();
    void ApplyShowUnused();
    void EditCallRate();
    void ApplyDiscountLock();

    QLineEdit* edtTariffType = nullptr;
    QPushButton* btnTariffType = nullptr;
    ui::NullDateTimePicker* dtpActivated = nullptr;
    ui::NullDateTimePicker* dtpDisconnected = nullptr;
    QLineEdit* edtPackageDiscount = nullptr;
    QLineEdit* edtUsageDiscount = nullptr;
    QLineEdit* edtMgtFeeDiscount = nullptr;
    QLabel* lblPackageDiscount = nullptr;
    QLabel* lblUsageDiscount = nullptr;
    QLabel* lblMgtFeeDiscount = nullptr;
    QLabel* lblPackagePercent = nullptr;
    QLabel* lblUsagePercent = nullptr;
    QLabel* lblMgtFeePercent = nullptr;
    QLabel* lblMaxPackageDiscount = nullptr;
    QLabel* lblMaxUsageDiscount = nullptr;
    QLabel* lblMaxMgtFeeDiscount = nullptr;
    QCheckBox* chkApplyToItemised = nullptr;
    QCheckBox* chkShowUnused = nullptr;
    QTreeWidget* tvCallRates = nullptr;
    TSecureAction* actTariffType = nullptr;
    TSecureAction* actUnlockSavedDiscounts = nullptr;
    TSecureAction* secaViewCustTariffTypeDetails = nullptr;
    TSecureAction* secaEditCallRate = nullptr;
    QMenu* pmForm = nullptr;
    QMenu* pmCallRates = nullptr;

private:
    friend class TfmContractTariffTypeInterfaceImpl;
    void ChooseTariffType();
    void UpdateActions();
    void RefreshRow(TCallRateRow& Row);
    void SizeTree();

    std::shared_ptr<TfmContractTariffTypeInterfaceImpl> FIntfImpl;
    IOrvoContractTariffTypeItemPtr FOriginalTariffTypeItem;
    std::shared_ptr<TElDTPNullDateTime> FActiveDateView;
    int FCustID = -1;
    int FServiceID = -1;
    int FInTariffTypeFilterId = -1;
    TUpdateKind FDataMode = TUpdateKind::ukModify;
    rtl::Currency FMaxTariffTypeDiscount{100};
    rtl::Currency FMaxChannelMgtFeeDiscount{100};
    rtl::Currency FOldPackageDiscount, FOldMgtFeeDiscount, FOldUsageDiscount;
    std::vector<TCallRateRow> FRows;
};

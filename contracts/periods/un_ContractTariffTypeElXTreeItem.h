#pragma once
// A contract tariff period shown as a row of the contract form's tariff tree.
// The row serves IOrvoContractTariffTypeItem through its own implementation
// object, which keeps every value as a plain period does and also writes it
// into the row's cells (ContractTariffTypeColumnTitles gives the columns), so
// that assigning a period into the row shows it:
//
//   auto* row = new TOrvoContractTariffTypeElXTreeItem;   // rows made by the tree
//   row->ContractTariffType()->Assign(period);
#include "un_ContractTariffTypes.h"
#include "shell/trees/un_ElXTreeHelperClasses.h"
#include <QStringList>

class TOrvoContractTariffTypeElXTreeItem;

// Cell of each value in the tariff tree.
enum class TContractTariffTypeCell {
    TariffType = 0, Activation, Disconnection, DiscountTarget, PackageDiscount, UsageDiscount, MgtFeeDiscount,
    MobileRate, FixedRate, LastModified, LastModifiedBy
};
QStringList ContractTariffTypeColumnTitles();

class TOrvoContractTariffTypeElXTreeItemInterfaceImpl
    : public TOrvoContractTariffTypeOf<TOrvoContractTariffTypeElXTreeItem> {
public:
    using TOrvoContractTariffTypeOf::TOrvoContractTariffTypeOf;

    void SetCallRateApplicable(bool Value) override;
    void SetCallRateFixed(rtl::Currency Value) override;
    void SetCallRateMobile(rtl::Currency Value) override;
    void SetActiveDate(rtl::TDateTime Value) override;
    void SetDisconDate(const INullDateTimePtr& Value) override;
    void SetDiscountApplyToItemised(bool Value) override;
    void SetLastModifiedBy(const QString& Value) override;
    void SetLastModifiedByDate(const INullDateTimePtr& Value) override;
    void SetMgtFeeDiscount(rtl::Currency Value) override;
    void SetPackageDiscount(rtl::Currency Value) override;
    void SetTariffTypeDescription(const QString& Value) override;
    void SetUsageDiscount(rtl::Currency Value) override;
    // A view of the disconnection cell, made on first read: the row's
    // disconnection is what that cell holds.
    INullDateTimePtr GetDisconDate() override;
    // Keeps the values (the disconnection as a plain copy) once the row goes.
    void ReleaseOwner() override;

private:
    void SetCell(TContractTariffTypeCell Cell, const QString& Text);
    QString RateText(rtl::Currency Rate) const;
    INullDateTimePtr FDisconDateCell;
};

class TOrvoContractTariffTypeElXTreeItem : public TOrvoBaseElXTreeItem {
public:
    TOrvoContractTariffTypeElXTreeItem();
    ~TOrvoContractTariffTypeElXTreeItem() override;
    // The period behind the row; it lives as long as the row.
    const std::shared_ptr<TOrvoContractTariffTypeElXTreeItemInterfaceImpl>& ContractTariffType() const
    {
        return FImpl;
    }

private:
    std::shared_ptr<TOrvoContractTariffTypeElXTreeItemInterfaceImpl> FImpl;
};

/*
 * Keeps a contract tariff period and its tree row in step: each overriding setter stores the value
 * through the base class, then writes its display text into the matching cell. The disconnection
 * date is the exception, because it lives in the cell itself and is reached through a view object.
 * The row creates the period with a plain back pointer to itself and hands it to the tree as its
 * data interface. As that object is shared and may outlive the row, the row's destructor detaches
 * it first.
 */
#include "un_ContractTariffTypeElXTreeItem.h"
#include "core/data/un_DataInterface.h"
#include "platform/rtl/Format.h"

QStringList ContractTariffTypeColumnTitles()
{
    // The order must match TContractTariffTypeCell, whose values serve as cell indexes: title 2
    // heads the Disconnection cell, title 7 the MobileRate cell.
    return {QStringLiteral("Master Tariff"), QStringLiteral("Activation Date"), QStringLiteral("Disconnection Date"),
            QStringLiteral("Apply Discount To"), QStringLiteral("Package Discount"), QStringLiteral("Usage Discount"),
            QStringLiteral(" Mgt Fee Discount"), QStringLiteral("Mobile Rate"), QStringLiteral("Fixed Rate"),
            QStringLiteral("Last Modified"), QStringLiteral("Last Modified By")};
}

namespace {
const QString DiscountFormat = QStringLiteral("#0.00");
}

// ---- TOrvoContractTariffTypeElXTreeItemInterfaceImpl

void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetCell(TContractTariffTypeCell Cell, const QString& Text)
{
    // After ReleaseOwner there is no row to write to; the setters still store their values in the
    // base class.
    if (FOwner)
        FOwner->SetCellText(int(Cell), Text);
}

QString TOrvoContractTariffTypeElXTreeItemInterfaceImpl::RateText(rtl::Currency Rate) const
{
    // A period without call rates shows blank rate cells, though the stored rates are kept.
    // Otherwise the rate is multiplied by 100 for display, so 0.255 reads "25.5 cents".
    if (!GetCallRateApplicable())
        return {};
    return rtl::FormatCurr(QStringLiteral("#,##0.##"), Rate * 100) + QStringLiteral(" cents");
}

// The rate texts depend on this flag, so both rates are set again to their own values to redraw
// their cells. The flag has to be stored first, because RateText reads it back.
void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetCallRateApplicable(bool Value)
{
    TOrvoContractTariffTypeOf::SetCallRateApplicable(Value);
    SetCallRateMobile(GetCallRateMobile());
    SetCallRateFixed(GetCallRateFixed());
}

void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetCallRateFixed(rtl::Currency Value)
{
    TOrvoContractTariffTypeOf::SetCallRateFixed(Value);
    SetCell(TContractTariffTypeCell::FixedRate, RateText(Value));
}

void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetCallRateMobile(rtl::Currency Value)
{
    TOrvoContractTariffTypeOf::SetCallRateMobile(Value);
    SetCell(TContractTariffTypeCell::MobileRate, RateText(Value));
}

void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetActiveDate(rtl::TDateTime Value)
{
    TOrvoContractTariffTypeOf::SetActiveDate(Value);
    SetCell(TContractTariffTypeCell::Activation, DateTimeToStdStr(Value));
}

// The copy is taken while the owner is still set, since GetDisconDate may have to build its view
// from the owner's cell. Replacing the view with the copy leaves the period with no reference to a
// cell that is about to disappear.
void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::ReleaseOwner()
{
    auto copy = CreateNullDateTime();
    copy->Assign(GetDisconDate());
    FDisconDateCell = copy;
    TOrvoContractTariffTypeOf::ReleaseOwner();
}

// Without an owner and with no date yet, a plain null date is made, as there is no cell to view.
// With an owner, the view is made once and reused, so every caller works on the same cell.
INullDateTimePtr TOrvoContractTariffTypeElXTreeItemInterfaceImpl::GetDisconDate()
{
    if (!FDisconDateCell && !FOwner)
        FDisconDateCell = CreateNullDateTime();
    if (!FDisconDateCell) {
        using un_ElXTreeHelperClasses::TElXTreeCellNullDateTime;
        FDisconDateCell = std::make_shared<TElXTreeCellNullDateTime>(
            &FOwner->Cell(int(TContractTariffTypeCell::Disconnection)), TElXTreeCellNullDateTime::Fmt::full);
    }
    return FDisconDateCell;
}

void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetDisconDate(const INullDateTimePtr& Value)
{
    GetDisconDate()->Assign(Value);
}

void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetDiscountApplyToItemised(bool Value)
{
    TOrvoContractTariffTypeOf::SetDiscountApplyToItemised(Value);
    SetCell(TContractTariffTypeCell::DiscountTarget, Value ? QStringLiteral("Itemised Bill") : QStringLiteral("Invoice"));
}

void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetLastModifiedBy(const QString& Value)
{
    TOrvoContractTariffTypeOf::SetLastModifiedBy(Value);
    SetCell(TContractTariffTypeCell::LastModifiedBy, Value);
}

// The base class keeps the given object, but the cell gets only its text at this moment. Changing
// the date object later does not redraw the cell; call this setter again for that.
void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetLastModifiedByDate(const INullDateTimePtr& Value)
{
    TOrvoContractTariffTypeOf::SetLastModifiedByDate(Value);
    SetCell(TContractTariffTypeCell::LastModified, Value ? Value->GetAsString() : QString());
}

void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetMgtFeeDiscount(rtl::Currency Value)
{
    TOrvoContractTariffTypeOf::SetMgtFeeDiscount(Value);
    SetCell(TContractTariffTypeCell::MgtFeeDiscount, rtl::FormatCurr(DiscountFormat, Value));
}

void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetPackageDiscount(rtl::Currency Value)
{
    TOrvoContractTariffTypeOf::SetPackageDiscount(Value);
    SetCell(TContractTariffTypeCell::PackageDiscount, rtl::FormatCurr(DiscountFormat, Value));
}

void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetTariffTypeDescription(const QString& Value)
{
    TOrvoContractTariffTypeOf::SetTariffTypeDescription(Value);
    SetCell(TContractTariffTypeCell::TariffType, Value);
}

void TOrvoContractTariffTypeElXTreeItemInterfaceImpl::SetUsageDiscount(rtl::Currency Value)
{
    TOrvoContractTariffTypeOf::SetUsageDiscount(Value);
    SetCell(TContractTariffTypeCell::UsageDiscount, rtl::FormatCurr(DiscountFormat, Value));
}

// ---- TOrvoContractTariffTypeElXTreeItem

TOrvoContractTariffTypeElXTreeItem::TOrvoContractTariffTypeElXTreeItem()
    : FImpl(std::make_shared<TOrvoContractTariffTypeElXTreeItemInterfaceImpl>(this))
{
    // The tree and this row share ownership of one period object, so values assigned through the
    // interface reach the overriding setters and thus the cells.
    SetDataInterface(std::static_pointer_cast<IOrvoContractTariffTypeItem>(FImpl));
}

// This body runs before the base row is destroyed, so the disconnection cell can still be read for
// the copy.
TOrvoContractTariffTypeElXTreeItem::~TOrvoContractTariffTypeElXTreeItem() { FImpl->ReleaseOwner(); }

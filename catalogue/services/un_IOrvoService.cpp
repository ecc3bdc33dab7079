/*
 * Copies a service between any two implementations of its interfaces, reading each value through
 * the source's getter and writing it through the destination's setter, so conversions stay with
 * the implementations. The work is split in three: the scalar copy ends by calling the password
 * copy, while the child lists have their own procedure. A full copy therefore takes both
 * CopyOrvoServiceLite and CopyOrvoService. Neither carries over the ID or the direction.
 */
#include "un_IOrvoService.h"
#include "core/domain/un_Identity.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"

// Minimum and maximum length are passed on as read; nothing here compares them.
void CopyServicePasswordOptions(const IServicePasswordOptions& Source, IServicePasswordOptions& Destination)
{
    Destination.SetAutoPassword(Source.GetAutoPassword());
    Destination.SetPasswordType(Source.GetPasswordType());
    Destination.SetPasswordMinLength(Source.GetPasswordMinLength());
    Destination.SetPasswordMaxLength(Source.GetPasswordMaxLength());
    Destination.SetSendPasswordEmailAddr(Source.GetSendPasswordEmailAddr());
}

void CopyOrvoServiceLite(const IOrvoServiceLite& Source, IOrvoServiceLite& Destination)
{
    Destination.SetAutoLineNo(Source.GetAutoLineNo());
    Destination.SetBillable(Source.GetBillable());
    Destination.SetBillInArrears(Source.GetBillInArrears());
    Destination.SetBlocked(Source.GetBlocked());
    Destination.SetCompanyID(Source.GetCompanyID());
    Destination.SetDescription(Source.GetDescription());
    Destination.SetGroupID(Source.GetGroupID());
    Destination.SetProRataItemisedBill(Source.GetProRataItemisedBill());
    Destination.SetProRataMinMonthlyCharge(Source.GetProRataMinMonthlyCharge());
    Destination.SetIsActive(Source.GetIsActive());
    Destination.SetAlertableBillingDropPercent(Source.GetAlertableBillingDropPercent());
    Destination.SetAllowServiceAgreement(Source.GetAllowServiceAgreement());
    Destination.SetDefaultLeasecount(Source.GetDefaultLeasecount());
    Destination.SetCug(Source.GetCug());
    Destination.SetCommissionable(Source.GetCommissionable());
    Destination.SetNoOfSipTrunc(Source.GetNoOfSipTrunc());
    Destination.SetAllocateType(Source.GetAllocateType());
    // The getter returns a mutable reference, so the options are written in place and need no
    // setter afterwards.
    CopyServicePasswordOptions(Source.GetServicePasswordOptions(), Destination.GetServicePasswordOptions());
}

// Four of the lists travel as shared pointers, handed on without a null check, so the setter
// decides whether both services then share one list. Companies go by reference instead.
void CopyOrvoService(const IOrvoService& Source, IOrvoService& Destination)
{
    Destination.SetRequiredStockList(Source.GetRequiredStockList());
    Destination.SetAutomatedLCRUnitsList(Source.GetAutomatedLCRUnitsList());
    Destination.SetCharges(Source.GetCharges());
    Destination.SetCompanies(Source.GetCompanies());
    Destination.SetTaskFilters(Source.GetTaskFilters());
}

IOwnedItemListPtr NewAutomatedLCRUnitsList() { return std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>()); }
IOwnedItemListPtr NewServiceChargeList() { return std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TServiceCharge>()); }
// The checkable item class is needed because a filter's Checked flag marks its sub-category as
// disabled.
IOwnedItemListPtr NewTaskFilterList()
{
    return std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescriptionCheckable>());
}

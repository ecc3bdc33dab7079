/*
 * Adapts the lease frame to line allocations, with the service group deciding both the list type
 * and the edit dialog. The group and the OUT service must be set before a list or dialog is
 * created, or CheckServiceSet throws. A checkbox, shown by permission, lets gateway allocations be
 * edited in the standard line dialog instead.
 */
#include "fr_LineAllocations.h"
#include "fm_CellularLineAllocation.h"
#include "fm_GatewayLineAllocation.h"
#include "contracts/leases/un_GatewayLineAllocation.h"
#include "core/domain/un_Exceptions.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"

#include <QCheckBox>
#include <QLayout>
#include <QTreeWidget>

TfrLineAllocations::TfrLineAllocations(QWidget* AOwner) : TfrContractLeases(AOwner)
{
    setObjectName(QStringLiteral("frLineAllocations"));
    secaUseStandardEditFormForSMS = new TSecureAction(QStringLiteral("Use Standard Edit Form For SMS"), this);
    secaUseStandardEditFormForSMS->setObjectName(QStringLiteral("secaUseStandardEditFormForSMS"));
    secaUseStandardEditFormForSMS->SetSecurityID(392);
    secaUseStandardEditFormForSMS->setCheckable(true);
    secaUseStandardEditFormForSMS->Loaded();
    chkUseStandardEditFormForSMS = new QCheckBox(QStringLiteral("Use Standard Edit Form For SMS"), this);
    chkUseStandardEditFormForSMS->setObjectName(QStringLiteral("chkUseStandardEditFormForSMS"));
    // Stays hidden until CheckViewPerm has found that the user holds the right.
    chkUseStandardEditFormForSMS->setVisible(false);
    layout()->addWidget(chkUseStandardEditFormForSMS);
}

void TfrLineAllocations::CheckViewPerm()
{
    TfrContractLeases::CheckViewPerm();
    const bool allowed = secaUseStandardEditFormForSMS->GetAllowEnabled();
    chkUseStandardEditFormForSMS->setVisible(allowed);
    chkUseStandardEditFormForSMS->setEnabled(allowed);
}

QStringList TfrLineAllocations::GetColumnCaptions() const
{
    return QStringList{QStringLiteral("Line No.")} + TfrContractLeases::GetColumnCaptions();
}

// -1 marks an ID that was not set. Stopping here keeps an unset group from falling through to the
// plain line list and dialog.
void TfrLineAllocations::CheckServiceSet() const
{
    if (FGroupServiceID == -1)
        throw EOrvoException(QStringLiteral("Unexpected Exception: GetGroupServiceID = C_UNASSIGNED_INTEGER"));
    if (GetOutServiceID() == -1)
        throw EOrvoException(QStringLiteral("Unexpected Exception: GetOutServiceID = C_UNASSIGNED_INTEGER"));
}

std::unique_ptr<TOrvoContractLeaseList> TfrLineAllocations::CreateContractLeaseList()
{
    CheckServiceSet();
    if (FGroupServiceID == SmsGatewayGroup)
        return std::make_unique<TOrvoGatewayLineAllocationList>();
    return std::make_unique<TOrvoLineAllocationList>();
}

std::unique_ptr<TfmContractLease> TfrLineAllocations::CreateContractLeaseForm(const TOrvoContractLease* Lease)
{
    CheckServiceSet();
    std::unique_ptr<TfmContractLease> form;
    if (FGroupServiceID == SmsGatewayGroup) {
        // A tick counts only while the box is enabled, so a user whom CheckViewPerm refused gets
        // the gateway dialog even if the box is ticked.
        if (chkUseStandardEditFormForSMS->isEnabled() && chkUseStandardEditFormForSMS->isChecked()) {
            auto* standard = TfmBasic::Create<TfmLineAllocation>();
            standard->SetIgnoreAutoLineNo(true);
            form.reset(standard);
        } else {
            form.reset(TfmBasic::Create<TfmGatewayLineAllocation>());
            form->SetCustID(GetCustID());
        }
    } else {
        // Lease may be null, in which case the cast gives null and the group alone decides.
        const auto* allocation = dynamic_cast<const TOrvoLineAllocation*>(Lease);
        // A line with a SIM needs the cellular dialog whatever its group: in group 5, a lease with
        // SIM inventory ID 12 opens the cellular form, one with ID 0 the plain form.
        if (FGroupServiceID == CellularGroup || (allocation && allocation->GetSimInventoryID() > 0))
            form.reset(TfmBasic::Create<TfmCellularLineAllocation>());
        else
            form.reset(TfmBasic::Create<TfmLineAllocation>());
    }
    form->SetOutServiceID(GetOutServiceID());
    return form;
}

void TfrLineAllocations::ShowContractLeases()
{
    lvContractLeases->clear();
    if (TOrvoContractLeaseList* leases = GetContractLeases()) {
        for (int i = 0; i < leases->Count(); ++i) {
            // Unchecked cast: it relies on the list coming from CreateContractLeaseList, and on
            // the gateway list also holding line allocations.
            auto& allocation = static_cast<TOrvoLineAllocation&>(*leases->GetLease(i));
            AddLeaseRow(allocation, QStringList{allocation.GetLineNo(), allocation.GetDescription()} + LeaseTexts(allocation));
        }
    }
    UpdateActions();
}

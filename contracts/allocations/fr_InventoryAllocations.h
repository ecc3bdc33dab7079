#pragma once
// The inventory allocations of a hardware contract on the contract form: the
// lease frame with the item's serial number as the row caption.
#include "fr_ContractLeases.h"

class TfrInventoryAllocations : public TfrContractLeases {
    Q_OBJECT
public:
    explicit TfrInventoryAllocations(QWidget* AOwner = nullptr);

protected:
    std::unique_ptr<TOrvoContractLeaseList> CreateContractLeaseList() override;
    std::unique_ptr<TfmContractLease> CreateContractLeaseForm(const TOrvoContractLease* Lease) override;
    void ShowContractLeases() override;
    QString GetLeasesCaption() const override { return QStringLiteral("Inventory Allocations"); }
    QStringList GetColumnCaptions() const override;
};

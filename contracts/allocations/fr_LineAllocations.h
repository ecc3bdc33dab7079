#pragma once
// The line allocations of a line-allocating contract on the contract form:
// the lease frame with the line number as the row caption, and the dialog
// that fits the OUT service's group (SMS gateway, cellular or plain line).
#include "fr_ContractLeases.h"

class QCheckBox;

class TfrLineAllocations : public TfrContractLeases {
    Q_OBJECT
public:
    static constexpr int SmsGatewayGroup = 6;
    static constexpr int CellularGroup = 3;

    explicit TfrLineAllocations(QWidget* AOwner = nullptr);

    QCheckBox* chkUseStandardEditFormForSMS = nullptr;
    TSecureAction* secaUseStandardEditFormForSMS = nullptr;

    int GetGroupServiceID() const { return FGroupServiceID; }
    void SetGroupServiceID(int Value) { FGroupServiceID = Value; }
    void CheckViewPerm() override;

protected:
    std::unique_ptr<TOrvoContractLeaseList> CreateContractLeaseList() override;
    std::unique_ptr<TfmContractLease> CreateContractLeaseForm(const TOrvoContractLease* Lease) override;
    void ShowContractLeases() override;
    QString GetLeasesCaption() const override { return QStringLiteral("Line Allocations"); }
    QStringList GetColumnCaptions() const override;

private:
    // EOrvoException while the OUT service or its group is unknown.
    void CheckServiceSet() const;
    int FGroupServiceID = -1;
};

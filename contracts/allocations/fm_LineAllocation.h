#pragma once
// "Line Allocation": the lease dialog with the choice of the line. A new
// allocation picks an unallocated line of the OUT service and tariff type; a
// saved one opens the line's own form. With an automatically numbering OUT
// service the database makes the line on insert, so a new allocation shows
// no line field. Base of the SMS gateway and cellular dialogs.
#include "fm_ContractLease.h"
#include "contracts/leases/un_LineAllocation.h"

class TkvxLabelEditButtonXID;

class TfmLineAllocation : public TfmContractLease {
    Q_OBJECT
public:
    explicit TfmLineAllocation(QWidget* AOwner = nullptr);

    TkvxLabelEditButtonXID* lebLineNo = nullptr;
    TSecureAction* actViewLines = nullptr;

    std::unique_ptr<TOrvoContractLease> CreateContractLease() const override;
    void LoadFromContractLease(TOrvoContractLease& Lease) override;
    void SaveToContractLease(TOrvoContractLease& Lease) override;
    void ValidateContractLease(TOrvoContractLease& Lease) override;
    void SetOutServiceID(int Value) override;

    bool GetIgnoreAutoLineNo() const { return FIgnoreAutoLineNo; }
    void SetIgnoreAutoLineNo(bool Value) { FIgnoreAutoLineNo = Value; }

protected:
    TOrvoLineAllocation& WorkingAllocation() const { return static_cast<TOrvoLineAllocation&>(WorkingLease()); }

private:
    void ViewLines();
    bool FIgnoreAutoLineNo = false;
};

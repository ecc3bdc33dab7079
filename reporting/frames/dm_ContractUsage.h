#pragma once
// Generates a billing month's contract usage for a customer or a customer
// group on one outbound service (the months the usage reports compare).
#include "core/data/dm_Basic.h"

class TdmContractUsage : public TdmBasic {
public:
    TdmContractUsage();
    QString ClassName() const override { return QStringLiteral("TdmContractUsage"); }
    // -1 for no customer or no group.
    void UpdateContractUsageForCustOrGroupAccAndService(int CustID, int CustGroupID, int OutServiceID, int AccID);
    db::StoredProc* spUpdateContractUsageForCustOrGroupAccAndService = nullptr;
};

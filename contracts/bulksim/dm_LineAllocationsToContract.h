#pragma once
// The allocation of one line and its SIM to one contract, as the bulk SIM
// allocation window runs it for each of its rows inside one transaction:
//
//   TdmLineAllocationsToContract dm;
//   dm.InTransaction([&] { dm.AllocateLine(contractID, lineID, simID, stockAcctID, active, -1, -1, trigger, false); });
#include "core/data/dm_Basic.h"
#include "platform/rtl/DateTime.h"

class TdmLineAllocationsToContract : public TdmBasic {
public:
    TdmLineAllocationsToContract();
    QString ClassName() const override { return QStringLiteral("TdmLineAllocationsToContract"); }

    db::StoredProc* spSimpleAllocateLine = nullptr;

    // IDs go as they are, -1 included; the procedure's @CUG is left unset.
    void AllocateLine(int ContractID, int LineID, int SimInventoryID, int CurrentStockAcctCustID, rtl::TDateTime ActiveDate,
                      int CugRateSetTypeId, int CugLocId, const QString& NewLineTriggerNo, bool UseNewLineTriggerNo);
};

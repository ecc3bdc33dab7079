/*
 * Registers one stored procedure with four integer inputs and runs it once per call, so a caller
 * covering several months calls again with each account code.
 */
#include "dm_ContractUsage.h"
#include "platform/data/DataSet.h"

namespace ContractUsageParam {
const QString CustID = QStringLiteral("@custID");
const QString CustGroupID = QStringLiteral("@custGroupID");
const QString AccID = QStringLiteral("@accId");
const QString OutServiceID = QStringLiteral("@OutServiceID");
} // namespace ContractUsageParam

TdmContractUsage::TdmContractUsage()
{
    using namespace ContractUsageParam;
    using db::FieldType;
    spUpdateContractUsageForCustOrGroupAccAndService =
        AddStoredProc(QStringLiteral("spUpdateContractUsageForCustOrGroupAccAndService"),
                      QStringLiteral("dbo.spUpdateContractUsageForCustOrGroupAccAndService"),
                      {db::ReturnValue,
                       {CustID, FieldType::Integer},
                       {CustGroupID, FieldType::Integer},
                       {AccID, FieldType::Integer},
                       {OutServiceID, FieldType::Integer}});
}

// OutServiceID comes before AccID here, though the procedure declares them the other way round;
// both are int, so the compiler accepts a swap.
void TdmContractUsage::UpdateContractUsageForCustOrGroupAccAndService(int CustID, int CustGroupID, int OutServiceID, int AccID)
{
    using namespace ContractUsageParam;
    db::StoredProc& sp = *spUpdateContractUsageForCustOrGroupAccAndService;
    // The int arguments hide the constants of the same name, so each parameter name needs its
    // ContractUsageParam qualifier.
    sp.ParamByName(ContractUsageParam::CustID).SetAsInteger(CustID);
    sp.ParamByName(ContractUsageParam::CustGroupID).SetAsInteger(CustGroupID);
    sp.ParamByName(ContractUsageParam::AccID).SetAsInteger(AccID);
    sp.ParamByName(ContractUsageParam::OutServiceID).SetAsInteger(OutServiceID);
    sp.ExecProc();
}

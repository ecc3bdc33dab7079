/*
 * Runs the stored procedure dbo.spSimpleAllocateLine, which puts one line and its SIM on one
 * contract. The constructor registers the procedure with its parameters once; AllocateLine then
 * fills the same object and executes it on each call. Registration and lookup share the name
 * constants below, so the two cannot drift apart. No transaction is opened here, so a caller that
 * wants several allocations to stand or fall together wraps the calls in one.
 */
#include "dm_LineAllocationsToContract.h"
#include "platform/data/DataSet.h"

namespace LineAllocationsToContractParam {
const QString contractID = QStringLiteral("@contractID");
const QString lineID = QStringLiteral("@lineID");
const QString SimInventoryID = QStringLiteral("@SimInventoryID");
const QString CurrentStockAcctCustID = QStringLiteral("@CurrentStockAcctCustID");
const QString activeDate = QStringLiteral("@activeDate");
const QString CugRateSetTypeId = QStringLiteral("@CugRateSetTypeId");
const QString CUGLocId = QStringLiteral("@CUGLocId");
const QString NewLineTriggerNo = QStringLiteral("@NewLineTriggerNo");
const QString UseNewLineTriggerNo = QStringLiteral("@UseNewLineTriggerNo");
} // namespace LineAllocationsToContractParam

TdmLineAllocationsToContract::TdmLineAllocationsToContract()
{
    using namespace LineAllocationsToContractParam;
    using db::FieldType;
    // AllocateLine looks the parameters up by these names, so a parameter added here also needs a
    // line there that sets it.
    spSimpleAllocateLine = AddStoredProc(QStringLiteral("spSimpleAllocateLine"), QStringLiteral("dbo.spSimpleAllocateLine"),
                                         {db::ReturnValue,
                                          {contractID, FieldType::Integer},
                                          {lineID, FieldType::Integer},
                                          {SimInventoryID, FieldType::Integer},
                                          {CurrentStockAcctCustID, FieldType::Integer},
                                          {activeDate, FieldType::DateTime},
                                          {CugRateSetTypeId, FieldType::Integer},
                                          {CUGLocId, FieldType::Integer},
                                          {NewLineTriggerNo, FieldType::WideString, db::ParamDirection::Input, 20},
                                          {UseNewLineTriggerNo, FieldType::Boolean}});
}

void TdmLineAllocationsToContract::AllocateLine(int ContractID, int LineID, int SimInventoryID, int CurrentStockAcctCustID,
                                                rtl::TDateTime ActiveDate, int CugRateSetTypeId, int CugLocId,
                                                const QString& NewLineTriggerNo, bool UseNewLineTriggerNo)
{
    namespace P = LineAllocationsToContractParam;
    // The object is reused from call to call. Setting all nine inputs each time keeps a value of
    // the previous row from carrying over.
    db::StoredProc& sp = *spSimpleAllocateLine;
    // The P:: prefix is needed: written plainly, SimInventoryID would mean the int argument of
    // this method and not the parameter name.
    sp.ParamByName(P::contractID).SetAsInteger(ContractID);
    sp.ParamByName(P::lineID).SetAsInteger(LineID);
    sp.ParamByName(P::SimInventoryID).SetAsInteger(SimInventoryID);
    sp.ParamByName(P::CurrentStockAcctCustID).SetAsInteger(CurrentStockAcctCustID);
    sp.ParamByName(P::activeDate).SetAsDateTime(ActiveDate);
    sp.ParamByName(P::CugRateSetTypeId).SetAsInteger(CugRateSetTypeId);
    sp.ParamByName(P::CUGLocId).SetAsInteger(CugLocId);
    sp.ParamByName(P::NewLineTriggerNo).SetAsString(NewLineTriggerNo);
    sp.ParamByName(P::UseNewLineTriggerNo).SetAsBoolean(UseNewLineTriggerNo);
    sp.ExecProc();
}

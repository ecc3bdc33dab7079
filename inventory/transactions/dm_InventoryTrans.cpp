#include "dm_InventoryTrans.h"
#include "un_OrvoInventoryTran.h"
#include "un_OrvoInventoryTranEntry.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_IDStrings.h"
#include "inventory/un_InventoryDataSteps.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

namespace InventoryTransParam {
const QString InventoryTranID = QStringLiteral("InventoryTranID");
const QString InvTranID = QStringLiteral("InvTranID");
const QString InventoryTranEntryID = QStringLiteral("InventoryTranEntryID");
const QString custID = QStringLiteral("custID");
const QString AtInvTranNo = QStringLiteral("@InvTranNo");
const QString AtSourceCustId = QStringLiteral("@SourceCustId");
const QString AtDestCustID = QStringLiteral("@DestCustID");
const QString AtContactID = QStringLiteral("@contactID");
const QString AtError = QStringLiteral("@error");
const QString AtInventoryID = QStringLiteral("@InventoryID");
const QString AtDescID = QStringLiteral("@DescID");
const QString AtInvTranID = QStringLiteral("@InvTranID");
const QString AtEntityID = QStringLiteral("@EntityID");
const QString AtHardwareContractID = QStringLiteral("@HardwareContractID");
const QString AtCtrLeaseActiveDT = QStringLiteral("@CtrLeaseActiveDT");
const QString AtInTransit = QStringLiteral("@InTransit");
const QString AtInvTranEntryID = QStringLiteral("@InvTranEntryID");
const QString AtFaulty = QStringLiteral("@Faulty");
} // namespace InventoryTransParam

IIdentityDescriptionPtr TCustEntityAndContract::GetEntity()
{
    if (!FEntity)
        FEntity = std::make_shared<TOrvoMemoryIDString>(-1, QString());
    return FEntity;
}

IIdentityDescriptionPtr TCustEntityAndContract::GetContract()
{
    if (!FContract)
        FContract = std::make_shared<TOrvoMemoryIDString>(-1, QString());
    return FContract;
}

TdmInventoryTrans::TdmInventoryTrans()
{
    using namespace InventoryTransParam;
    qryGetInventoryTran = AddQuery(QStringLiteral("qryGetInventoryTran"),
                                   QStringLiteral("exec dbo.spGetInventoryTran @InvTranID = :InventoryTranID"),
                                   {{InventoryTranID, FieldType::Integer}});
    qryGetInventoryTran->SetCachedUpdates(true);
    qryGetInventoryTran->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.InventoryTran");
    qryGetInventoryTran->GetUpdateOptions().KeyFields = InvTranID;
    qryGetInventoryTran->GetUpdateOptions().AutoIncFields = InvTranID;
    qryViewInventoryTrans = AddQuery(QStringLiteral("qryViewInventoryTrans"),
                                     QStringLiteral("exec dbo.spViewInventoryTrans @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                                     {SearchColumnParam, SearchTextParam});
    spGetTransactionNo = AddStoredProc(QStringLiteral("spGetTransactionNo"), QStringLiteral("dbo.spGetTransactionNo"),
                                       {db::ReturnValue, {AtInvTranNo, FieldType::WideString, ParamDirection::InputOutput, 100}});
    qryViewActiveHardwareContractsForCust = AddQuery(QStringLiteral("qryViewActiveHardwareContractsForCust"),
                                                     QStringLiteral("exec dbo.spViewActiveHardwareContractsForCust @custID = :custID"),
                                                     {{custID, FieldType::Integer}});
    spCheckValidInvTrans = AddStoredProc(QStringLiteral("spCheckValidInvTrans"), QStringLiteral("dbo.spCheckValidInvTrans"),
                                         {db::ReturnValue,
                                          {AtSourceCustId, FieldType::Integer},
                                          {AtDestCustID, FieldType::Integer},
                                          {AtContactID, FieldType::Integer},
                                          {AtError, FieldType::WideMemo, ParamDirection::InputOutput}});
}

TdmDataDef TdmInventoryTrans::GetDataDef() const { return {OrvoClassOf<TOrvoInventoryTran>(), QStringLiteral("InventoryTran")}; }

void TdmInventoryTrans::AfterSave(IOrvoPersistentObject& Object)
{
    const auto& tran = dynamic_cast<const IOrvoInventoryTran&>(Object);
    TOrvoInventoryTranEntries entries;
    entries.SetDatabaseConnection(GetDatabaseConnection());
    entries.SetDataMode(GetDataMode());
    entries.SetInventoryTranID(Object.GetID());
    entries.SaveEntriesForTran(Object.GetID(), tran.GetEntries());
    TdmData::AfterSave(Object);
}

QString TdmInventoryTrans::GetNewTransactionNo()
{
    db::StoredProc& sp = *spGetTransactionNo;
    sp.ParamByName(InventoryTransParam::AtInvTranNo).Clear();
    sp.ExecProc();
    return sp.ParamByName(InventoryTransParam::AtInvTranNo).AsString();
}

QString TdmInventoryTrans::CheckValidInvTrans(int SourceCustId, int DestCustID, int ContactID)
{
    db::StoredProc& sp = *spCheckValidInvTrans;
    sp.ParamByName(InventoryTransParam::AtSourceCustId).SetAsInteger(SourceCustId);
    sp.ParamByName(InventoryTransParam::AtDestCustID).SetAsInteger(DestCustID);
    sp.ParamByName(InventoryTransParam::AtContactID).SetAsInteger(ContactID);
    sp.ParamByName(InventoryTransParam::AtError).Clear();
    sp.ExecProc();
    return sp.ParamByName(InventoryTransParam::AtError).AsString();
}

void TdmInventoryTrans::GetHardwareContractsForCust(int CustID, TCustEntityAndContractList& AList)
{
    AList.clear();
    if (CustID <= 0)
        return;
    qryViewActiveHardwareContractsForCust->ParamByName(InventoryTransParam::custID).SetAsInteger(CustID);
    InventoryReadRows(*qryViewActiveHardwareContractsForCust, [&](db::Query& q) {
        auto pair = std::make_shared<TCustEntityAndContract>();
        pair->GetEntity()->setIdDescription(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("EntityID"))),
                                            q.FieldByName(QStringLiteral("EntityDescr")).AsString());
        const QString description = q.FieldByName(QStringLiteral("Description")).AsString();
        pair->GetContract()->setIdDescription(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ContractID"))),
                                              description.trimmed().isEmpty() ? QStringLiteral("<not set>") : description);
        AList.push_back(pair);
    });
}

TdmInventoryTranEntries::TdmInventoryTranEntries()
{
    using namespace InventoryTransParam;
    qryGetInventoryTranEntry = AddQuery(QStringLiteral("qryGetInventoryTranEntry"),
                                        QStringLiteral("exec dbo.spGetInventoryTranEntry @InvTranEntryID = :InventoryTranEntryID"),
                                        {{InventoryTranEntryID, FieldType::Integer}});
    qryGetInventoryTranEntry->SetCachedUpdates(true);
    qryViewInventoryTranEntriesForTran = AddQuery(QStringLiteral("qryViewInventoryTranEntriesForTran"),
                                                  QStringLiteral("exec dbo.spViewInventoryTranEntriesForTran @InvTranID = :InvTranID"),
                                                  {{InvTranID, FieldType::Integer}});
    qryViewInventoryTranEntriesForTran->SetCachedUpdates(true);
    spInsertInventoryTranEntriesForTran =
        AddStoredProc(QStringLiteral("spInsertInventoryTranEntriesForTran"), QStringLiteral("dbo.spInsertInventoryTranEntriesForTran"),
                      {db::ReturnValue,
                       {AtInventoryID, FieldType::Integer},
                       {AtDescID, FieldType::Integer},
                       {AtInvTranID, FieldType::Integer},
                       {AtEntityID, FieldType::Integer},
                       {AtHardwareContractID, FieldType::Integer},
                       {AtCtrLeaseActiveDT, FieldType::DateTime},
                       {AtInTransit, FieldType::Boolean},
                       {AtInvTranEntryID, FieldType::Integer, ParamDirection::InputOutput},
                       {AtFaulty, FieldType::Boolean}});
    spUpdateInventoryTranEntriesForTran =
        AddStoredProc(QStringLiteral("spUpdateInventoryTranEntriesForTran"), QStringLiteral("dbo.spUpdateInventoryTranEntriesForTran"),
                      {db::ReturnValue,
                       {AtInvTranEntryID, FieldType::Integer},
                       {AtInventoryID, FieldType::Integer},
                       {AtDescID, FieldType::Integer},
                       {AtInvTranID, FieldType::Integer},
                       {AtEntityID, FieldType::Integer},
                       {AtInTransit, FieldType::Boolean},
                       {AtFaulty, FieldType::Boolean}});
}

TdmDataDef TdmInventoryTranEntries::GetDataDef() const
{
    return {OrvoClassOf<TOrvoInventoryTranEntry>(), QStringLiteral("InventoryTranEntry")};
}

void TdmInventoryTranEntries::LoadEntriesForTran(int TranID, TInventoryTranItemEntries& AList)
{
    AList.clear();
    qryViewInventoryTranEntriesForTran->ParamByName(InventoryTransParam::InvTranID).SetAsInteger(TranID);
    InventoryReadRows(*qryViewInventoryTranEntriesForTran, [&](db::Query& q) {
        auto entry = std::make_shared<TInventoryTranItemEntry>();
        entry->SetInvTranEntryID(q.FieldByName(QStringLiteral("InvTranEntryID")).AsInteger());
        entry->SetInventoryID(q.FieldByName(QStringLiteral("InventoryID")).AsInteger());
        entry->setAccount(q.FieldByName(QStringLiteral("Account")).AsString());
        entry->setSerialNo(q.FieldByName(QStringLiteral("SerialNo")).AsString());
        entry->setReasonID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("DescID"))));
        entry->setReason(q.FieldByName(QStringLiteral("Description")).AsString());
        entry->setStockDescr(q.FieldByName(QStringLiteral("Item")).AsString());
        entry->setDestGroupingID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("EntityID"))));
        entry->setDestGrouping(q.FieldByName(QStringLiteral("EntityDescription")).AsString());
        entry->setInTransit(q.FieldByName(QStringLiteral("InTransit")).AsBoolean());
        entry->setAllocatable(q.FieldByName(QStringLiteral("Allocatable")).AsBoolean());
        entry->SetHardwareContractID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("HardwareContractID"))));
        entry->setFaulty(q.FieldByName(QStringLiteral("Faulty")).AsBoolean());
        AList.push_back(entry);
    });
}

void TdmInventoryTranEntries::SaveEntriesForTran(int TranID, const TInventoryTranItemEntries& AList)
{
    using namespace InventoryTransParam;
    InTransaction([&] {
        for (const IInventoryTranItemEntryPtr& entry : AList) {
            if (entry->GetInvTranEntryID() > 0) {
                db::StoredProc& sp = *spUpdateInventoryTranEntriesForTran;
                sp.ParamByName(AtInvTranEntryID).SetAsInteger(entry->GetInvTranEntryID());
                sp.ParamByName(AtInventoryID).SetAsInteger(entry->GetInventoryID());
                sp.ParamByName(AtDescID).SetAsInteger(entry->getReasonID());
                sp.ParamByName(AtInvTranID).SetAsInteger(TranID);
                sp.ParamByName(AtEntityID).SetAsInteger(entry->getDestGroupingID());
                sp.ParamByName(AtInTransit).SetAsBoolean(entry->getInTransit());
                sp.ParamByName(AtFaulty).SetAsBoolean(entry->getFaulty());
                sp.ExecProc();
                continue;
            }
            db::StoredProc& sp = *spInsertInventoryTranEntriesForTran;
            db::Param& id = sp.ParamByName(AtInvTranEntryID);
            id.Clear();
            sp.ParamByName(AtInventoryID).SetAsInteger(entry->GetInventoryID());
            sp.ParamByName(AtDescID).SetAsInteger(entry->getReasonID());
            sp.ParamByName(AtInvTranID).SetAsInteger(TranID);
            dbproc::SetDBIntParamValue(sp.ParamByName(AtEntityID), entry->getDestGroupingID());
            sp.ParamByName(AtHardwareContractID).SetAsInteger(entry->GetHardwareContractID());
            sp.ParamByName(AtCtrLeaseActiveDT).SetAsDateTime(entry->getContractLeaseActiveDate());
            sp.ParamByName(AtInTransit).SetAsBoolean(entry->getInTransit());
            sp.ParamByName(AtFaulty).SetAsBoolean(entry->getFaulty());
            sp.ExecProc();
            entry->SetInvTranEntryID(dbproc::GetDBIntParamValue(id));
        }
    });
}

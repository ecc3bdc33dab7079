#pragma once
// The contract record's data module and its front. The module reads the row
// through spGetContract and the collections after it, and writes everything
// through procedures in one transaction (the row is never posted itself), in
// a fixed order: row, charges, active lease counts, tariff periods with their
// routes, VAS periods, CDR-extension flag, leases, renewals. A failed save
// leaves nothing stored and the contract and its new items as they were.
//
//   TOrvoContracts contracts;
//   rtl::Currency max = contracts.GetMaxDiscountForCustTariffType(custID, tariffTypeID);
//   contracts.MoveContract(contractID, newCustID, userContactID);
#include "un_ContractDisconnectableStatus.h"
#include "core/data/un_DataInterface.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Currency.h"

class IOrvoContract;
class TOrvoCharge;
class TOrvoContract;

class TdmContracts : public TdmData {
public:
    TdmContracts();
    QString ClassName() const override { return QStringLiteral("TdmContracts"); }

    db::Query* qryGetContract = nullptr;
    db::Query* qryViewCharges = nullptr;
    db::StoredProc* spUpdateCharges = nullptr;
    db::Query* qryViewContractActiveLeaseCounts = nullptr;
    db::StoredProc* spInsertContractActiveLeaseCount = nullptr;
    db::StoredProc* spUpdateContractActiveLeaseCount = nullptr;
    db::Query* qryViewTariffTypes = nullptr;
    db::StoredProc* spUpdateTariffTypes = nullptr;
    db::Query* qryViewCottCdrComm = nullptr;
    db::StoredProc* spUpdateCottCdrComm = nullptr;
    db::Query* qryViewVASTariffTypes = nullptr;
    db::StoredProc* spUpdateVASTariffTypes = nullptr;
    db::StoredProc* spGetCdrExtensionData = nullptr;
    db::StoredProc* spSetCdrExtensionData = nullptr;
    db::StoredProc* spInsertContract = nullptr;
    db::StoredProc* spUpdateContract = nullptr;
    db::StoredProc* spGetCustTariffTypeMaxDiscount = nullptr;
    db::StoredProc* spMoveContract = nullptr;
    db::StoredProc* spMoveZavContract = nullptr;
    db::Query* qryGetContractDisconnectableStatus = nullptr;

    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override { return qryGetContract; }
    db::DataSet* GetViewDataset() override { return nullptr; }

    // The row, then charges, active lease counts, leases, tariff periods
    // with their routes, renewals, VAS periods and the CDR-extension flag.
    void Load(int ID, IOrvoPersistentObject& Object) override;
    void Save(IOrvoPersistentObject& Object) override;
    // The lists a new contract starts with: empty tariff and VAS periods.
    void LoadChildLists(TOrvoContract& Contract);

    // Only for a stored contract or a known service; else an empty list.
    void LoadCharges(IOrvoContract& Contract);
    // One row of the charge query (spViewContractCharges) into Charge.
    static void ReadCharge(db::DataSet& Row, TOrvoCharge& Charge);
    rtl::Currency GetMaxDiscountForCustTariffType(int CustID, int TariffTypeID);
    void MoveContract(int ContractID, int NewCustID, int ContactID);
    void MoveTEXcontract(int ContractID, int NewCustID, int NewEntityID, int ContactID, rtl::TDateTime MoveDT);
    // An empty answer leaves unknown, not applicable, empty texts, null dates.
    void GetContractDisconnectableStatus(IContractDisconnectableStatus& Status, int CompanyID, int CustID, int ContractID,
                                         const INullDateTimePtr& AsOnDT);

private:
    void LoadActiveLeaseCounts(IOrvoContract& Contract);
    void LoadLeases(IOrvoContract& Contract);
    void LoadTariffTypes(IOrvoContract& Contract);
    void LoadVASTariffTypes(IOrvoContract& Contract);
    void LoadCdrExtension(IOrvoContract& Contract);
    void WriteContract(IOrvoContract& Contract);
    void WriteCharges(IOrvoContract& Contract);
    void WriteActiveLeaseCounts(IOrvoContract& Contract);
    void WriteTariffTypes(IOrvoContract& Contract);
    void WriteVASTariffTypes(IOrvoContract& Contract);
    void WriteLeases(IOrvoContract& Contract);
};

class TOrvoContracts : public TDataInterface {
public:
    TOrvoContracts() : TDataInterface(std::make_unique<TdmContracts>()) {}
    void LoadCharges(IOrvoContract& Contract) { Dm().LoadCharges(Contract); }
    rtl::Currency GetMaxDiscountForCustTariffType(int CustID, int TariffTypeID)
    {
        return Dm().GetMaxDiscountForCustTariffType(CustID, TariffTypeID);
    }
    void MoveContract(int ContractID, int NewCustID, int ContactID) { Dm().MoveContract(ContractID, NewCustID, ContactID); }
    void MoveTEXcontract(int ContractID, int NewCustID, int NewEntityID, int ContactID, rtl::TDateTime MoveDT)
    {
        Dm().MoveTEXcontract(ContractID, NewCustID, NewEntityID, ContactID, MoveDT);
    }
    void GetContractDisconnectableStatus(IContractDisconnectableStatus& Status, int CompanyID, int CustID, int ContractID,
                                         const INullDateTimePtr& AsOnDT)
    {
        Dm().GetContractDisconnectableStatus(Status, CompanyID, CustID, ContractID, AsOnDT);
    }

private:
    TdmContracts& Dm() const { return Module<TdmContracts>(); }
};

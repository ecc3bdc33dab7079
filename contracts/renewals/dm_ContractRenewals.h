#pragma once
// Reading and writing a contract's renewal list. The contract's data module
// owns one of these: it reads the list while the contract loads and writes it
// inside the contract's save transaction, after the contract row (the
// statements run on the session connection, so they join that transaction).
//
//   TdmContractRenewals renewals;
//   renewals.ReadRenewals(contractID, list);     // every item selected
//   ...
//   renewals.WriteRenewals(contractID, list);    // deletions and unselected items only
#include "core/data/dm_Basic.h"

class TOrvoContractRenewalList;

class TdmContractRenewals : public TdmBasic {
public:
    TdmContractRenewals();
    QString ClassName() const override { return QStringLiteral("TdmContractRenewals"); }

    db::Query* qryViewRenewalsForContract = nullptr;
    db::StoredProc* spUpdateContractRenewals = nullptr;
    db::StoredProc* spDeleteContractRenewal = nullptr;

    // Clears List, then one selected item per row, the activation row
    // included (RenewalId 0); the query is closed afterwards.
    void ReadRenewals(int ContractID, TOrvoContractRenewalList& List);
    // In list order: an item marked for deletion is deleted by its ID; any
    // other unselected item is written (RenewalId -1 inserts, 0 is the
    // activation row); selected items are left alone.
    void WriteRenewals(int ContractID, const TOrvoContractRenewalList& List);
};

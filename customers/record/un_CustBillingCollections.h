#pragma once
// A customer's billing collections as the billing subsystem keeps them:
// recurring charges, prepayments and additional account numbers, loaded and
// saved on the customer's connection (inside its save transaction).
#include "un_CustomerSeams.h"
#include "billing/addaccounts/un_AdditionalAcctNos.h"
#include "billing/charges/un_ChargeList.h"
#include "billing/charges/un_CustPrepayment.h"

class TCustBillingCollections : public ICustBillingCollections {
public:
    void LoadNew(db::Connection& Connection) override;
    void Load(db::Connection& Connection, int CustID, int CompanyID, int MasterStatusID) override;
    void Save(db::Connection& Connection, int CustID) override;
    void Assign(const ICustBillingCollections& Source) override;

    TOrvoChargeList Charges;
    TOrvoCustPrepaymentList Prepayments;
    TOrvoAdditionalAcctNoList AdditionalAcctNos;
};

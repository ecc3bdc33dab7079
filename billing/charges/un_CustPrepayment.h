#pragma once
// A customer's prepayment transactions per service with their running
// balance, as the customer record lists them (read only: a save does not
// write them), and their load on a connection.
//
//   TOrvoCustPrepaymentList prepayments;
//   LoadCustPrepayments(connection, custID, prepayments);
#include "core/lists/un_ItemList.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace db { class Connection; }

class TOrvoCustPrepayment : public TOrvoItem {
public:
    using TOrvoItem::Assign;

    int GetCustID() const { return FCustID; }
    void SetCustID(int Value) { FCustID = Value; }
    int GetServiceID() const { return FServiceID; }
    void SetServiceID(int Value) { FServiceID = Value; }
    rtl::Currency GetTransactionAmount() const { return FTransactionAmount; }
    void SetTransactionAmount(rtl::Currency Value) { FTransactionAmount = Value; }
    rtl::Currency GetBalance() const { return FBalance; }
    void SetBalance(rtl::Currency Value) { FBalance = Value; }
    rtl::TDateTime GetTimestamped() const { return FTimestamped; }
    void SetTimestamped(rtl::TDateTime Value) { FTimestamped = Value; }

    // The item copy, and from another prepayment its five fields.
    void Assign(const TOrvoItem& Source) override;

private:
    int FCustID = -1;
    int FServiceID = -1;
    rtl::Currency FTransactionAmount;
    rtl::Currency FBalance;
    rtl::TDateTime FTimestamped = 0;
};

class TOrvoCustPrepaymentList : public TOrvoItemList {
public:
    TOrvoCustPrepaymentList();
    TOrvoCustPrepayment* GetItem(int Index) const;
    // Each balance: the item's own amount plus the amounts of the items after
    // it, up to the next change of service (rows come grouped by service).
    void CalculateBalances();
};

// The customer's prepayments from dbo.spViewCustPrepayments with their
// balances; the list is emptied first, each item has ID -1.
void LoadCustPrepayments(db::Connection& Connection, int CustID, TOrvoCustPrepaymentList& Prepayments);

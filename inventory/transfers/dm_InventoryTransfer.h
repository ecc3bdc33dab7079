#pragma once
// What the transfer form reads besides the transaction: an account's number,
// name, office and kind, the user's office and name, and the look-ups of
// items at the source account by scanned or pasted serial number.
#include "core/data/dm_Basic.h"
#include "un_InventoryTranRules.h"
#include "core/lists/un_IDStringList.h"
#include <vector>

struct TTransferAccountInfo {
    int CustID = -1;
    QString AcctNo;
    QString AcctName;
    int OfficeID = -1;
    InventoryTranRules::TAccountType Kind = InventoryTranRules::TAccountType::atNone;
};

// One item found for transfer.
struct TInvXferRec {
    int InventoryID = -1;
    QString Account;
    QString SerialNo;
    QString StockDescr;
    bool InTransit = false;
    bool Allocatable = false;
    bool Faulty = false;
};

class TdmInventoryTransfer : public TdmBasic {
public:
    TdmInventoryTransfer();
    QString ClassName() const override { return QStringLiteral("TdmInventoryTransfer"); }

    // Nothing (ID -1) for -1.
    TTransferAccountInfo Account(int CustID);
    int UserOffice(int ContactID);
    // Every reason for move, by description.
    void Reasons(TOrvoIDStringList& List);
    QString UserName(int ContactID);
    // The items at the account with exactly that serial number.
    std::vector<TInvXferRec> ItemsAtAccount(int CustID, const QString& SerialNo);
    // The items the inventory list finds at the account by that serial number.
    std::vector<TInvXferRec> ListedItemsAtAccount(int CustID, const QString& SerialNo);

private:
    db::Query* qryAccount = nullptr;
    db::Query* qryUser = nullptr;
    db::Query* qryReasons = nullptr;
    db::Query* qryItemsAtAccount = nullptr;
    db::Query* qryListedItems = nullptr;
};

#pragma once
// The customer accounts an inventory item was once allocated to, one row per
// account with the allocation's dates, as the inventory item's history shows.
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_ItemList.h"
#include "platform/rtl/DateTime.h"

class TOrvoContractLeaseCustHistory : public TOrvoItem {
public:
    using TOrvoItem::AssignTo;
    // Caption = account number; then account name, active and discon dates.
    void AssignTo(QTreeWidgetItem& Row) const override;

    QString GetAcctNo() const { return FAcctNo; }
    void SetAcctNo(const QString& Value) { FAcctNo = Value; }
    QString GetAcctName() const { return FAcctName; }
    void SetAcctName(const QString& Value) { FAcctName = Value; }
    rtl::TDateTime GetActiveDate() const { return FActiveDate; }
    void SetActiveDate(rtl::TDateTime Value) { FActiveDate = Value; }
    INullDateTimePtr GetDisconDate() const; // own holder, null at first

private:
    QString FAcctNo;
    QString FAcctName;
    rtl::TDateTime FActiveDate = 0.0;
    mutable INullDateTimePtr FDisconDate;
};

class TOrvoContractLeaseCustHistoryList : public TOrvoItemList {
public:
    TOrvoContractLeaseCustHistoryList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoContractLeaseCustHistory>()) {}
};

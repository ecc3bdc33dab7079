#pragma once
// The lines activated in a period and the lines due for renewal in one,
// for one inbound service, and the renewal dates written back; the items
// the "Line Renewal and Activation Report" window lists.
//
//   TOrvoRenewalActivationReport report;
//   TOrvoRenewalActivationItemList due;
//   report.GetRenewalLines(due, serviceID, end, start);
//   ... items marked Renewed with their new RenewalDate ...
//   report.UpdateRenewals(due);   // all of them or none
#include "core/data/dm_Basic.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_ItemList.h"

namespace db {
class Query;
class StoredProc;
}

class TOrvoActivationItem : public TOrvoItem {
public:
    // ID: the line; Description: the line number. Dates are made on first read, null.
    INullDateTimePtr GetActivationDate() const;
    INullDateTimePtr GetContractDisconDate() const;
    QString AccountNo, AccountName, Owner, Region, ContractTariffType;
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
    QString ClassName() const override { return QStringLiteral("TOrvoActivationItem"); }

private:
    mutable INullDateTimePtr FActivationDate, FContractDisconDate;
};

class TOrvoActivationItemList : public TOrvoItemList {
public:
    TOrvoActivationItemList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoActivationItem>()) {}
    TOrvoActivationItem& Item(int Index) const { return static_cast<TOrvoActivationItem&>(*GetItem(Index)); }
};

class TOrvoRenewalActivationItem : public TOrvoItem {
public:
    INullDateTimePtr GetExpiryDate() const;
    INullDateTimePtr GetRenewalDate() const;
    QString AccountNo, AccountName, Owner;
    bool Renewed = false;
    using TOrvoItem::Assign;
    // A copy starts unmarked.
    void Assign(const TOrvoItem& Source) override;
    QString ClassName() const override { return QStringLiteral("TOrvoRenewalActivationItem"); }

private:
    mutable INullDateTimePtr FExpiryDate, FRenewalDate;
};

class TOrvoRenewalActivationItemList : public TOrvoItemList {
public:
    TOrvoRenewalActivationItemList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoRenewalActivationItem>()) {}
    TOrvoRenewalActivationItem& Item(int Index) const { return static_cast<TOrvoRenewalActivationItem&>(*GetItem(Index)); }
    using TOrvoItemList::Assign;
    // From another renewal list: trimmed or grown to its count, then item by item.
    void Assign(const TOrvoItemList& Source) override;
};

class TdmRenewalActivationReport : public TdmBasic {
public:
    TdmRenewalActivationReport();
    QString ClassName() const override { return QStringLiteral("TdmRenewalActivationReport"); }
    void GetActiveLines(TOrvoActivationItemList& List, int InServiceID, const INullDateTimePtr& EndDate, const INullDateTimePtr& StartDate);
    void GetRenewalLines(TOrvoRenewalActivationItemList& List, int InServiceID, const INullDateTimePtr& EndDate,
                         const INullDateTimePtr& StartDate);
    void UpdateRenewals(const TOrvoRenewalActivationItemList& List);
    db::Query* qryViewRenewalActivation = nullptr;
    db::StoredProc* spAlterRenewals = nullptr;

private:
    void OpenLines(bool IsRenewal, int InServiceID, const INullDateTimePtr& EndDate, const INullDateTimePtr& StartDate);
};

class TOrvoRenewalActivationReport : public TDatabaseInterface {
public:
    TOrvoRenewalActivationReport() : FDm(std::make_unique<TdmRenewalActivationReport>()) {}
    void GetActiveLines(TOrvoActivationItemList& List, int InServiceID, const INullDateTimePtr& EndDate, const INullDateTimePtr& StartDate)
    {
        FDm->GetActiveLines(List, InServiceID, EndDate, StartDate);
    }
    void GetRenewalLines(TOrvoRenewalActivationItemList& List, int InServiceID, const INullDateTimePtr& EndDate,
                         const INullDateTimePtr& StartDate)
    {
        FDm->GetRenewalLines(List, InServiceID, EndDate, StartDate);
    }
    // Every item marked renewed, in list order, in one transaction.
    void UpdateRenewals(const TOrvoRenewalActivationItemList& List) { FDm->UpdateRenewals(List); }
    TdmRenewalActivationReport& Dm() const { return *FDm; }

private:
    std::unique_ptr<TdmRenewalActivationReport> FDm;
};

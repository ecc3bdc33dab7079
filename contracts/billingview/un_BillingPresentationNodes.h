#pragma once
// The nodes of a customer's billing presentation tree: services (one per
// usage-tracking record of an outbound service), the groupings under a
// service and the contracts of a grouping. Children load on first use and
// keep the order the server gives; a node owns its child lists, a child's
// Parent is a plain back pointer.
//
//   TServiceNode service;
//   service.SetCustID(custID); service.SetServiceID(outServiceID);
//   for (int i = 0; i < service.GetGroupingCount(); ++i)
//       TGroupingNode* g = service.GetGrouping(i);   // its contracts load when asked
#include "billing/charges/un_ChargeList.h"
#include "core/domain/un_NullDateTime.h"

#include <QString>
#include <memory>
#include <vector>

class TBillingPresentationNode {
public:
    TBillingPresentationNode() = default;
    virtual ~TBillingPresentationNode() = default;
    TBillingPresentationNode(const TBillingPresentationNode&) = delete;
    TBillingPresentationNode& operator=(const TBillingPresentationNode&) = delete;

    int GetID() const { return FID; }
    void SetID(int Value) { FID = Value; }
    TBillingPresentationNode* GetParent() const { return FParent; }
    void SetParent(TBillingPresentationNode* Value) { FParent = Value; }

    virtual bool AllowAdd() const { return false; }
    virtual bool AllowEdit() const { return false; }
    virtual bool AllowDelete() { return false; }
    // No kind allows it.
    virtual bool AllowDragDrop(const TBillingPresentationNode* /*Destination*/) const { return false; }
    virtual QString GetDescription() const { return {}; }

private:
    int FID = -1;
    TBillingPresentationNode* FParent = nullptr;
};

// Child nodes of one kind; owning unless made to only collect nodes.
template <class T> class TBbaseList {
public:
    explicit TBbaseList(bool OwnsNodes = true) : FOwnsNodes(OwnsNodes) {}
    ~TBbaseList() { Clear(); }
    TBbaseList(const TBbaseList&) = delete;
    TBbaseList& operator=(const TBbaseList&) = delete;

    int Count() const { return int(FNodes.size()); }
    T* Get(int Index) const { return FNodes.at(std::size_t(Index)); }
    T* Add(T* Node)
    {
        FNodes.push_back(Node);
        return Node;
    }
    // The index of the node with that ID; -1 when none.
    int IndexOf(int ID) const
    {
        for (std::size_t i = 0; i < FNodes.size(); ++i)
            if (FNodes[i]->GetID() == ID)
                return int(i);
        return -1;
    }
    void Clear()
    {
        if (FOwnsNodes)
            for (T* node : FNodes)
                delete node;
        FNodes.clear();
    }

private:
    std::vector<T*> FNodes;
    bool FOwnsNodes;
};

class TGroupingNode;
class TContractNode;
using TGroupingNodeList = TBbaseList<TGroupingNode>;
using TContractNodeList = TBbaseList<TContractNode>;

// A person's name as the nodes keep it: first and last name.
struct TBPPersonName {
    QString FirstName;
    QString LastName;
    QString Text() const { return (FirstName + QLatin1Char(' ') + LastName).trimmed(); }
};

class TServiceNode : public TBillingPresentationNode {
public:
    TServiceNode();
    ~TServiceNode() override;

    int GetCustID() const { return FCustID; }
    void SetCustID(int Value) { FCustID = Value; }
    // The outbound service; -1 for the "<No Service>" node.
    int GetServiceID() const { return FServiceID; }
    void SetServiceID(int Value) { FServiceID = Value; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    QString GetDescription() const override { return FDescription; }
    rtl::Currency GetEstimatedTurnover() const { return FEstimatedTurnover; }
    void SetEstimatedTurnover(rtl::Currency Value) { FEstimatedTurnover = Value; }
    QString GetPickupCode() const { return FPickupCode; }
    void SetPickupCode(const QString& Value) { FPickupCode = Value; }
    INullDateTimePtr GetSignedDate() const { return FSignedDate; }
    INullDateTimePtr GetLastModifiedDate() const { return FLastModifiedDate; }
    TBPPersonName& LastModifiedBy() { return FLastModifiedBy; }
    bool GetIsActiveService() const { return FIsActiveService; }
    void SetIsActiveService(bool Value) { FIsActiveService = Value; }

    bool GetShowActiveLineAllocationsOnly() const { return FShowActiveLineAllocationsOnly; }
    void SetShowActiveLineAllocationsOnly(bool Value) { FShowActiveLineAllocationsOnly = Value; }
    bool GetShowDisconnectedGroupings() const { return FShowDisconnectedGroupings; }
    void SetShowDisconnectedGroupings(bool Value) { FShowDisconnectedGroupings = Value; }
    bool GetShowContractExpiryDates() const { return FShowContractExpiryDates; }
    void SetShowContractExpiryDates(bool Value) { FShowContractExpiryDates = Value; }
    bool GetShowLineAllocations() const { return FShowLineAllocations; }
    void SetShowLineAllocations(bool Value) { FShowLineAllocations = Value; }
    bool GetShowCharges() const { return FShowCharges; }
    void SetShowCharges(bool Value) { FShowCharges = Value; }

    // The groupings, loaded on first use.
    int GetGroupingCount();
    TGroupingNode* GetGrouping(int Index);
    int IndexOfGrouping(int ID);

private:
    TGroupingNodeList& Groupings();

    int FCustID = -1;
    int FServiceID = -1;
    QString FDescription;
    rtl::Currency FEstimatedTurnover;
    QString FPickupCode;
    INullDateTimePtr FSignedDate;
    INullDateTimePtr FLastModifiedDate;
    TBPPersonName FLastModifiedBy;
    bool FIsActiveService = false;
    bool FShowActiveLineAllocationsOnly = false;
    bool FShowDisconnectedGroupings = false;
    bool FShowContractExpiryDates = false;
    bool FShowLineAllocations = false;
    bool FShowCharges = false;
    std::unique_ptr<TGroupingNodeList> FGroupings;
};

class TGroupingNode : public TBillingPresentationNode {
public:
    TGroupingNode();
    ~TGroupingNode() override;

    QString GetDescription() const override { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    bool GetShowActiveAndSignedContractsOnly() const { return FShowActiveAndSignedContractsOnly; }
    void SetShowActiveAndSignedContractsOnly(bool Value) { FShowActiveAndSignedContractsOnly = Value; }
    // The parent service's customer; -1 without a service above.
    int GetCustID() const;

    // The contracts, loaded on first use with the parent service's ID.
    int GetContractCount();
    TContractNode* GetContract(int Index);
    int IndexOfContract(int ID);

private:
    TContractNodeList& Contracts();

    QString FDescription;
    bool FShowActiveAndSignedContractsOnly = false;
    std::unique_ptr<TContractNodeList> FContracts;
};

class TContractNode : public TBillingPresentationNode {
public:
    TContractNode();
    ~TContractNode() override;

    // "(<contract ID>)<master tariff description>".
    QString GetDescription() const override { return GetMasterTariffDescription(); }
    QString GetMasterTariffDescription() const;
    void SetMasterTariffDescription(const QString& Value) { FMasterTariffDescription = Value; }
    int GetOutServiceID() const { return FOutServiceID; }
    void SetOutServiceID(int Value) { FOutServiceID = Value; }
    INullDateTimePtr GetActiveDate() const;
    INullDateTimePtr GetDisconDate() const;
    INullDateTimePtr GetFutureCancellationDate() const;
    INullDateTimePtr GetLastModifiedDate() const;
    TBPPersonName& LastModifiedBy() { return FLastModifiedBy; }
    const TBPPersonName& LastModifiedBy() const { return FLastModifiedBy; }
    bool GetIsClonable() const { return FIsClonable; }
    void SetIsClonable(bool Value) { FIsClonable = Value; }
    bool GetIsFutureDisconnected() const { return FIsFutureDisconnected; }
    void SetIsFutureDisconnected(bool Value) { FIsFutureDisconnected = Value; }
    bool GetAllowChangeService() const { return FAllowChangeService; }
    void SetAllowChangeService(bool Value) { FAllowChangeService = Value; }
    bool GetAllowMoveContract() const { return FAllowMoveContract; }
    void SetAllowMoveContract(bool Value) { FAllowMoveContract = Value; }
    bool GetShowActiveLineAllocationsOnly() const { return FShowActiveLineAllocationsOnly; }
    void SetShowActiveLineAllocationsOnly(bool Value) { FShowActiveLineAllocationsOnly = Value; }
    // "A: <activation>" while not disconnected, else "D: <disconnection>".
    QString GetStatus() const;
    // Filled by the loader.
    TOrvoChargeList& GetCharges();

private:
    static INullDateTimePtr Holder(INullDateTimePtr& Date);

    QString FMasterTariffDescription;
    int FOutServiceID = -1;
    mutable INullDateTimePtr FActiveDate;
    mutable INullDateTimePtr FDisconDate;
    mutable INullDateTimePtr FFutureCancellationDate;
    mutable INullDateTimePtr FLastModifiedDate;
    TBPPersonName FLastModifiedBy;
    bool FIsClonable = false;
    bool FIsFutureDisconnected = false;
    bool FAllowChangeService = false;
    bool FAllowMoveContract = false;
    bool FShowActiveLineAllocationsOnly = false;
    std::unique_ptr<TOrvoChargeList> FCharges;
};

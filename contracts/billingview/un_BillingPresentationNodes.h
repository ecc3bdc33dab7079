#pragma once
// The nodes of a customer's billing presentation tree: the root (the
// customer, with its services and its whole inventory), services (one per
// usage-tracking record of an outbound service) with their groupings and
// contract expiry dates, the contracts and inventory items of a grouping, the
// contracts of an expiry date and the transactions of an item. Children load
// on first use, one query per list, and keep the order the server gives; a
// node owns its child lists, a child's Parent is a plain back pointer.
//
//   TBillingPresentationTree tree(custID);
//   TBillingPresentationRootNode& root = tree.GetRootNode();
//   for (int i = 0; i < root.GetServiceCount(); ++i)      // the last is "<No Service>"
//       TGroupingNode* g = root.GetService(i)->GetGrouping(0);   // its contracts load when asked
#include "billing/charges/un_ChargeList.h"
#include "core/domain/un_NullDateTime.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class TOrvoContractLeaseList;
class TOrvoLineAllocationList;
class TBPContractWithChargesList;
class TfrBPDetail;
class TBillingPresentationNode;

// Takes a node that goes away off the detail frame showing it.
void DetachDetailFrames(const TBillingPresentationNode* Node);

// What the nodes open that lives above the contracts subsystem.
struct TBillingPresentationSeams {
    // The usage-tracking form of the customer, modal: a new record for ID -1,
    // else the record; true when it closes with OK.
    // Installed by: the monitoring subsystem's init (its usage-tracking form).
    static inline std::function<bool(int CustID, int UsageTrackingID)> EditUsageTracking;
    // Cancels the hunt group of the customer's line (workbook, attachment,
    // mail, stored request); for the contract detail's line allocation rows.
    // Installed by: the monitoring subsystem's init (its hunt-group cancellation).
    static inline std::function<void(int CustID, int LineID)> CancelHuntGroup;
};

class TBillingPresentationNode {
public:
    TBillingPresentationNode() = default;
    virtual ~TBillingPresentationNode() { DetachDetailFrames(this); }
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
    // True when something was changed (the caller refreshes).
    virtual bool Edit() = 0;
    // True when a child was added.
    virtual bool AddChild() = 0;
    virtual QString GetDescription() const { return {}; }
    // The process-wide detail frame of the node's kind pointed at this node;
    // none for a kind without one. Each kind's is defined beside its frame.
    virtual TfrBPDetail* GetDetailFrame() { return nullptr; }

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

class TServiceNode;
class TGroupingNode;
class TContractNode;
class TExpiryDateNode;
class TInventoryNode;
class TInventoryTranNode;
using TServiceNodeList = TBbaseList<TServiceNode>;
using TGroupingNodeList = TBbaseList<TGroupingNode>;
using TContractNodeList = TBbaseList<TContractNode>;
using TExpiryDateNodeList = TBbaseList<TExpiryDateNode>;
using TInventoryNodeList = TBbaseList<TInventoryNode>;
using TInventoryTranNodeList = TBbaseList<TInventoryTranNode>;

// A person's name as the nodes keep it: first and last name.
struct TBPPersonName {
    QString FirstName;
    QString LastName;
    QString Text() const { return (FirstName + QLatin1Char(' ') + LastName).trimmed(); }
};

// The customer: its services and its whole inventory.
class TBillingPresentationRootNode : public TBillingPresentationNode {
public:
    // The view permissions behind adding services and groupings.
    static constexpr int AddPermissionID = 194;

    TBillingPresentationRootNode();
    ~TBillingPresentationRootNode() override;

    int GetCustID() const { return FCustID; }
    void SetCustID(int Value) { FCustID = Value; }
    bool GetShowInventory() const { return FShowInventory; }
    void SetShowInventory(bool Value) { FShowInventory = Value; }
    bool GetShowDisconnectedServices() const { return FShowDisconnectedServices; }
    void SetShowDisconnectedServices(bool Value) { FShowDisconnectedServices = Value; }
    bool GetCustMayBeAllocateLines() const { return FCustMayBeAllocateLines; }
    void SetCustMayBeAllocateLines(bool Value) { FCustMayBeAllocateLines = Value; }

    bool AllowAdd() const override;
    bool Edit() override { return false; }
    // Opens the usage-tracking form for a new service of the customer.
    bool AddChild() override;
    QString GetDescription() const override { return QStringLiteral("Billing Presentation"); }
    TfrBPDetail* GetDetailFrame() override;

    // The services, loaded on first use; "<No Service>" comes last.
    int GetServiceCount();
    TServiceNode* GetService(int Index);
    int IndexOfService(int ID);
    // The customer's inventory, loaded on first use.
    int GetInventoryCount();
    TInventoryNode* GetInventory(int Index);
    int IndexOfInventory(int ID);

private:
    TServiceNodeList& Services();
    TInventoryNodeList& Inventory();

    int FCustID = -1;
    bool FShowInventory = false;
    bool FShowDisconnectedServices = false;
    bool FCustMayBeAllocateLines = false;
    std::unique_ptr<TServiceNodeList> FServices;
    std::unique_ptr<TInventoryNodeList> FInventory;
};

// Owns the root and with it every node; rebuilt on every refresh.
class TBillingPresentationTree {
public:
    explicit TBillingPresentationTree(int CustID = -1) { FRoot.SetCustID(CustID); }
    TBillingPresentationTree(const TBillingPresentationTree&) = delete;
    TBillingPresentationTree& operator=(const TBillingPresentationTree&) = delete;
    TBillingPresentationRootNode& GetRootNode() { return FRoot; }

private:
    TBillingPresentationRootNode FRoot;
};

class TServiceNode : public TBillingPresentationNode {
public:
    // The view permission behind editing services and contracts.
    static constexpr int EditPermissionID = 195;
    // The view permission that lets contracts be added under an inactive service.
    static constexpr int AddToInactivePermissionID = 426;
    static inline const QString InactiveServiceText =
        QStringLiteral("You are not allowed to add contract(s) for inactive services");
    static inline const QString NoServiceDescription = QStringLiteral("<No Service>");

    TServiceNode();
    ~TServiceNode() override;

    bool AllowAdd() const override;
    bool AllowEdit() const override;
    // Asks the server every time: only an empty service may go.
    bool AllowDelete() override;
    // Opens the usage-tracking form; nothing for "<No Service>".
    bool Edit() override;
    // A grouping under "<No Service>", else a contract of the service.
    bool AddChild() override;
    TfrBPDetail* GetDetailFrame() override;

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
    // The contract expiry dates, loaded on first use.
    int GetContractExpiryDateCount();
    TExpiryDateNode* GetContractExpiryDate(int Index);
    // The service's line allocations of every contract of the customer, by line number.
    TOrvoLineAllocationList& GetLineAllocations();
    // The customer's contracts of the service with their charges.
    TBPContractWithChargesList& GetContractWithChargeList();

private:
    TGroupingNodeList& Groupings();
    TExpiryDateNodeList& ExpiryDates();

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
    std::unique_ptr<TExpiryDateNodeList> FExpiryDates;
    std::unique_ptr<TOrvoLineAllocationList> FLineAllocations;
    std::unique_ptr<TBPContractWithChargesList> FContractsWithCharges;
};

class TGroupingNode : public TBillingPresentationNode {
public:
    TGroupingNode();
    ~TGroupingNode() override;

    bool AllowAdd() const override;
    bool AllowEdit() const override { return true; }
    // Asked once: only an empty grouping may go.
    bool AllowDelete() override;
    // Renames the grouping.
    bool Edit() override;
    // A contract of the parent service in this grouping.
    bool AddChild() override;
    TfrBPDetail* GetDetailFrame() override;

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
    // The items of the grouping, loaded on first use with the parent service's ID.
    int GetInventoryCount();
    TInventoryNode* GetInventory(int Index);
    int IndexOfInventory(int ID);

private:
    TContractNodeList& Contracts();
    TInventoryNodeList& Inventory();
    const TServiceNode* Service() const;

    QString FDescription;
    bool FShowActiveAndSignedContractsOnly = false;
    std::unique_ptr<TContractNodeList> FContracts;
    std::unique_ptr<TInventoryNodeList> FInventory;
    // Unknown (-1) until first asked.
    int FIsEmpty = -1;
};

class TContractNode : public TBillingPresentationNode {
public:
    TContractNode();
    ~TContractNode() override;

    bool AllowEdit() const override;
    // Opens the contract form.
    bool Edit() override;
    bool AddChild() override { return false; }
    TfrBPDetail* GetDetailFrame() override;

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
    // The contract's leases by its service's allocation kind (plain leases,
    // line or inventory allocations), loaded on first use; none when the
    // kind has no list.
    TOrvoContractLeaseList* GetContractLeases();
    // Stores the contract in the grouping; Grouping must be a grouping node.
    void MoveToGrouping(TBillingPresentationNode& Grouping);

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
    bool FLeasesLoaded = false;
    std::unique_ptr<TOrvoContractLeaseList> FLeases;
};

// One expiry date of a service's contracts, with the contracts that expire on it.
class TExpiryDateNode : public TBillingPresentationNode {
public:
    TExpiryDateNode();
    ~TExpiryDateNode() override;

    INullDateTimePtr GetExpiryDate() const { return FExpiryDate; }
    int GetNoOfContracts() const { return FNoOfContracts; }
    void SetNoOfContracts(int Value) { FNoOfContracts = Value; }
    bool GetBillInArrears() const { return FBillInArrears; }
    void SetBillInArrears(bool Value) { FBillInArrears = Value; }
    int GetMonthsRemaining() const;

    bool Edit() override { return false; }
    bool AddChild() override { return false; }
    // "Contract Expiry - yyyy/mm/dd(<n> months)", " (less than one month) "
    // in the month of expiry, "<no expiry date>" without one.
    QString GetDescription() const override;

    int GetContractCount();
    TContractNode* GetContract(int Index);

private:
    TContractNodeList& Contracts();

    INullDateTimePtr FExpiryDate;
    int FNoOfContracts = 0;
    bool FBillInArrears = false;
    std::unique_ptr<TContractNodeList> FContracts;
};

// An inventory item of a grouping or of the customer.
class TInventoryNode : public TBillingPresentationNode {
public:
    TInventoryNode();
    ~TInventoryNode() override;

    QString GetDescription() const override { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    QString GetSerialNo() const { return FSerialNo; }
    void SetSerialNo(const QString& Value) { FSerialNo = Value; }
    QString GetIMEI() const { return FIMEI; }
    void SetIMEI(const QString& Value) { FIMEI = Value; }
    bool GetFaulty() const { return FFaulty; }
    void SetFaulty(bool Value) { FFaulty = Value; }
    bool GetInTransit() const { return FInTransit; }
    void SetInTransit(bool Value) { FInTransit = Value; }
    bool GetAllocatable() const { return FAllocatable; }
    void SetAllocatable(bool Value) { FAllocatable = Value; }
    QString GetAccount() const { return FAccount; }
    void SetAccount(const QString& Value) { FAccount = Value; }
    QString GetGrouping() const { return FGrouping; }
    void SetGrouping(const QString& Value) { FGrouping = Value; }
    QString GetProvisioningGrouping() const { return FProvisioningGrouping; }
    void SetProvisioningGrouping(const QString& Value) { FProvisioningGrouping = Value; }
    int GetProvisioningPosition() const { return FProvisioningPosition; }
    void SetProvisioningPosition(int Value) { FProvisioningPosition = Value; }
    QString GetHTbarcodeNumber() const { return FHTbarcodeNumber; }
    void SetHTbarcodeNumber(const QString& Value) { FHTbarcodeNumber = Value; }
    bool GetAllowSimSwop() const { return FAllowSimSwop; }
    void SetAllowSimSwop(bool Value) { FAllowSimSwop = Value; }
    INullDateTimePtr GetAllocatedDate() const { return FAllocatedDate; }
    TBPPersonName& AllocatedBy() { return FAllocatedBy; }

    bool AllowEdit() const override { return true; }
    // Opens the item form.
    bool Edit() override;
    bool AddChild() override { return false; }
    TfrBPDetail* GetDetailFrame() override;
    // Stores the item in the grouping; Grouping must be a grouping node.
    void MoveToGrouping(TBillingPresentationNode& Grouping);

    // The transactions that moved the item, loaded on first use.
    int GetInventoryTranCount();
    TInventoryTranNode* GetInventoryTran(int Index);
    int IndexOfInventoryTran(int ID);

private:
    TInventoryTranNodeList& Trans();

    QString FDescription, FSerialNo, FIMEI, FAccount, FGrouping, FProvisioningGrouping, FHTbarcodeNumber;
    bool FFaulty = false, FInTransit = false, FAllocatable = false, FAllowSimSwop = false;
    int FProvisioningPosition = 0;
    INullDateTimePtr FAllocatedDate;
    TBPPersonName FAllocatedBy;
    std::unique_ptr<TInventoryTranNodeList> FTrans;
};

// One transaction of an item: no edit, no children.
class TInventoryTranNode : public TBillingPresentationNode {
public:
    TInventoryTranNode();
    ~TInventoryTranNode() override;

    QString GetDescription() const override { return FDescription; }
    void SetDescription(const QString& Value) { FDescription = Value; }
    QString GetTransactionNo() const { return FTransactionNo; }
    void SetTransactionNo(const QString& Value) { FTransactionNo = Value; }
    QString GetSourceAcctName() const { return FSourceAcctName; }
    void SetSourceAcctName(const QString& Value) { FSourceAcctName = Value; }
    QString GetDestAcctName() const { return FDestAcctName; }
    void SetDestAcctName(const QString& Value) { FDestAcctName = Value; }
    bool GetInTransit() const { return FInTransit; }
    void SetInTransit(bool Value) { FInTransit = Value; }
    INullDateTimePtr GetTimestamped() const { return FTimestamped; }
    TBPPersonName& AllocatedBy() { return FAllocatedBy; }

    bool Edit() override { return false; }
    bool AddChild() override { return false; }

private:
    QString FDescription, FTransactionNo, FSourceAcctName, FDestAcctName;
    bool FInTransit = false;
    INullDateTimePtr FTimestamped;
    TBPPersonName FAllocatedBy;
};

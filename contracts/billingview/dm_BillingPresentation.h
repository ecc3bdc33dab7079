#pragma once
// All database work of the billing presentation: the node lists of the tree
// (services, groupings, contracts with their ticked charges, inventory and its
// transactions, contract expiry dates and their contracts, a service's
// contracts with charges), the finds of the tree's search, groupings kept and
// checked for emptiness, a service's record deleted, contracts and items moved
// between groupings, whether a customer may be allocated lines, and the clone
// of a contract into new groupings.
//
//   TBillingPresentation bp;
//   bp.LoadGroupings(custID, serviceNode, groupings, false);
//   bp.FindLineAllocation(custID, "0821", hits, true);   // searched as %0821%
//   bp.CloneContracts(contract, "Branch", 3, 1);         // Branch 1 .. Branch 3, one transaction
#include "un_BillingPresentationNodes.h"
#include "core/data/dm_Threaded.h"
#include "core/data/un_DataInterface.h"
#include "core/lists/un_ItemList.h"

#include <vector>

class IOrvoContract;
namespace db {
class Query;
class StoredProc;
}

// One hit of the tree's search: the levels it sits in, -1 where it has none.
struct TBPSearchResult {
    int ServiceID = -1;   // the usage-tracking record of the service node
    int GroupingID = -1;
    int ContractID = -1;
    int InventoryID = -1;
};
using TBPSearchResultList = std::vector<TBPSearchResult>;

// One contract of a service with its charges.
class TBPContractWithCharges : public TOrvoItem {
public:
    TBPContractWithCharges();
    ~TBPContractWithCharges() override;

    QString GetGrouping() const { return FGrouping; }
    void SetGrouping(const QString& Value) { FGrouping = Value; }
    rtl::TDateTime GetLatestActivationDate() const { return FLatestActivationDate; }
    void SetLatestActivationDate(rtl::TDateTime Value) { FLatestActivationDate = Value; }
    QString GetDealSheetDescription() const { return FDealSheetDescription; }
    void SetDealSheetDescription(const QString& Value) { FDealSheetDescription = Value; }
    TOrvoChargeList& GetCharges();
    // Copies the given charges.
    void SetCharges(const TOrvoChargeList& Value);

    using TOrvoItem::Assign;
    // From another contract with charges: its grouping and charges, then the item's fields.
    void Assign(const TOrvoItem& Source) override;
    QString ClassName() const override { return QStringLiteral("TBPContractWithCharges"); }

private:
    QString FGrouping;
    rtl::TDateTime FLatestActivationDate = 0.0;
    QString FDealSheetDescription;
    std::unique_ptr<TOrvoChargeList> FCharges;
};

class TBPContractWithChargesList : public TOrvoItemList {
public:
    TBPContractWithChargesList();
    TBPContractWithCharges* Add() { return static_cast<TBPContractWithCharges*>(TOrvoItemList::Add()); }
    TBPContractWithCharges* GetItem(int Index) const { return static_cast<TBPContractWithCharges*>(TOrvoItemList::GetItem(Index)); }
};

class TdmBillingPresentation : public TdmThreaded {
public:
    // What the grouping description parameter holds.
    static constexpr int GroupingDescriptionSize = 50;

    TdmBillingPresentation();
    QString ClassName() const override { return QStringLiteral("TdmBillingPresentation"); }

    db::Query* qryViewServices = nullptr;
    db::Query* qryViewGroupings = nullptr;
    db::Query* qryViewContracts = nullptr;
    db::Query* qryViewCharges = nullptr;
    db::Query* qryViewInventory = nullptr;
    db::Query* qryViewInventoryForCustomer = nullptr;
    db::Query* qryViewInventoryTrans = nullptr;
    db::Query* qryViewContractExpiryDates = nullptr;
    db::Query* qryViewContractsForExpiryDate = nullptr;
    db::Query* qryViewCustServiceContractsAndCharges = nullptr;
    db::Query* qryFindContracts = nullptr;
    db::Query* qryFindLineAllocations = nullptr;
    db::Query* qryFindInventory = nullptr;
    db::StoredProc* spInsertEntity = nullptr;
    db::StoredProc* spUpdateEntity = nullptr;
    db::StoredProc* spDeleteEntity = nullptr;
    db::StoredProc* spCheckIsEmptyGrouping = nullptr;
    db::StoredProc* spCheckIsEmptyService = nullptr;
    db::StoredProc* spDeleteCustomerTrackingUsage = nullptr;
    db::StoredProc* spUpdateContractEntityItem = nullptr;
    db::StoredProc* spUpdateInventoryEntityItem = nullptr;
    db::StoredProc* spCustMayBeAllocateLines = nullptr;

    // ---- loads: each appends to the list it is given
    // Nothing for customer -1; else one node per service and "<No Service>" last.
    void LoadServices(int CustID, bool ShowDisconnectedServices, TServiceNodeList& Services, bool ForActiveAndSignedContractsOnly);
    // Appends one node per grouping; the "<No Service>" node (-1) asks
    // for the customer's groupings of no particular service.
    void LoadGroupings(int CustID, TServiceNode& Service, TGroupingNodeList& Groupings, bool ShowDisconnectedGroupings);
    // Appends one node per contract of the grouping, each with its ticked
    // charges; OutServiceID -1: any service.
    void LoadContracts(TGroupingNode& Grouping, bool ActiveAndSignedOnly, TContractNodeList& Contracts, int OutServiceID);
    // The ticked charges of a stored contract.
    void LoadCharges(int ContractID, TOrvoChargeList& Charges);
    // The grouping's items; OutServiceID -1: every item of the grouping.
    void LoadInventory(TGroupingNode& Grouping, int OutServiceID, TInventoryNodeList& Inventory);
    void LoadInventoryForCustomer(int CustID, TInventoryNodeList& Inventory);
    // Replaces the list with the item's transactions.
    void LoadInventoryTrans(TInventoryNode& Inventory, TInventoryTranNodeList& Trans);
    void LoadContractExpiryDates(int CustID, TServiceNode& Service, TExpiryDateNodeList& ExpiryDates);
    void LoadContractsForExpiryDate(int CustID, const INullDateTimePtr& ExpiryDate, TContractNodeList& Contracts,
                                    bool ShowDisconnectedContracts);
    // Replaces the list with the customer's contracts of the service and their charges.
    void LoadCustServiceContractsAndCharges(int CustID, int OutServiceID, TBPContractWithChargesList& Contracts);

    // ---- finds: each replaces the list with its hits; a text without "%"
    // is searched as a substring
    void FindContractRefNo(int CustID, int RefNo, TBPSearchResultList& Results, bool DisconnectedContracts);
    void FindContractExpiryDate(int CustID, const INullDateTimePtr& ExpiryDate, TBPSearchResultList& Results,
                                bool DisconnectedContracts);
    void FindLineAllocation(int CustID, const QString& LineNo, TBPSearchResultList& Results, bool ActiveOnly);
    void FindInventorySerialNo(int CustID, const QString& SerialNo, TBPSearchResultList& Results);
    void FindInventoryIMEI(int CustID, const QString& IMEI, TBPSearchResultList& Results);

    // ---- groupings, services, moves
    // Inserts a new grouping (ID -1, which then takes the new ID) or renames
    // a stored one; an empty description or one another grouping of the
    // customer has is refused.
    void SaveGrouping(int CustID, TGroupingNode& Grouping);
    void DeleteGrouping(TGroupingNode& Grouping);
    bool IsGroupingEmpty(TGroupingNode& Grouping);
    bool IsServiceEmpty(TServiceNode& Service);
    void DeleteService(TServiceNode& Service);
    void SaveContractGrouping(TContractNode& Contract, int GroupingID);
    void SaveInventoryGrouping(TInventoryNode& Inventory, int GroupingID);
    bool CustMayBeAllocatedLines(int CustID);
    // NumberOfCopies copies of Source, copy i in a new grouping of the
    // source's customer named GroupingDescription + " " + (FirstGroupingNumber
    // + i); all or nothing.
    void CloneContracts(IOrvoContract& Source, const QString& GroupingDescription, int NumberOfCopies, int FirstGroupingNumber);

    // The grouping description checks adding and renaming share: not empty,
    // not longer than the column, no other grouping (but ExceptID) of the
    // customer with that description.
    static void CheckGroupingDescription(int CustID, const QString& Description, int ExceptID);
    // Refused before the call rather than cut by the server.
    static void CheckGroupingDescriptionSize(const QString& Description);

private:
    void FindRows(db::Query& Query, TBPSearchResultList& Results);
    void ReadInventoryRow(db::Query& Query, TInventoryNode& Node, bool WithAllocatable);
};

class TBillingPresentation : public TOrvoThreadedInterface {
public:
    TBillingPresentation() : TOrvoThreadedInterface(std::make_unique<TdmBillingPresentation>()) {}
    void LoadServices(int CustID, bool ShowDisconnectedServices, TServiceNodeList& Services, bool ForActiveAndSignedContractsOnly)
    {
        Dm().LoadServices(CustID, ShowDisconnectedServices, Services, ForActiveAndSignedContractsOnly);
    }
    void LoadGroupings(int CustID, TServiceNode& Service, TGroupingNodeList& Groupings, bool ShowDisconnectedGroupings)
    {
        Dm().LoadGroupings(CustID, Service, Groupings, ShowDisconnectedGroupings);
    }
    void LoadContracts(TGroupingNode& Grouping, bool ActiveAndSignedOnly, TContractNodeList& Contracts, int OutServiceID)
    {
        Dm().LoadContracts(Grouping, ActiveAndSignedOnly, Contracts, OutServiceID);
    }
    void LoadInventory(TGroupingNode& Grouping, int OutServiceID, TInventoryNodeList& Inventory)
    {
        Dm().LoadInventory(Grouping, OutServiceID, Inventory);
    }
    void LoadInventoryForCustomer(int CustID, TInventoryNodeList& Inventory) { Dm().LoadInventoryForCustomer(CustID, Inventory); }
    void LoadInventoryTrans(TInventoryNode& Inventory, TInventoryTranNodeList& Trans) { Dm().LoadInventoryTrans(Inventory, Trans); }
    void LoadContractExpiryDates(int CustID, TServiceNode& Service, TExpiryDateNodeList& ExpiryDates)
    {
        Dm().LoadContractExpiryDates(CustID, Service, ExpiryDates);
    }
    void LoadContractsForExpiryDate(int CustID, const INullDateTimePtr& ExpiryDate, TContractNodeList& Contracts,
                                    bool ShowDisconnectedContracts)
    {
        Dm().LoadContractsForExpiryDate(CustID, ExpiryDate, Contracts, ShowDisconnectedContracts);
    }
    void LoadCustServiceContractsAndCharges(int CustID, int OutServiceID, TBPContractWithChargesList& Contracts)
    {
        Dm().LoadCustServiceContractsAndCharges(CustID, OutServiceID, Contracts);
    }
    void FindContractRefNo(int CustID, int RefNo, TBPSearchResultList& Results, bool DisconnectedContracts)
    {
        Dm().FindContractRefNo(CustID, RefNo, Results, DisconnectedContracts);
    }
    void FindContractExpiryDate(int CustID, const INullDateTimePtr& ExpiryDate, TBPSearchResultList& Results, bool DisconnectedContracts)
    {
        Dm().FindContractExpiryDate(CustID, ExpiryDate, Results, DisconnectedContracts);
    }
    void FindLineAllocation(int CustID, const QString& LineNo, TBPSearchResultList& Results, bool ActiveOnly)
    {
        Dm().FindLineAllocation(CustID, LineNo, Results, ActiveOnly);
    }
    void FindInventorySerialNo(int CustID, const QString& SerialNo, TBPSearchResultList& Results)
    {
        Dm().FindInventorySerialNo(CustID, SerialNo, Results);
    }
    void FindInventoryIMEI(int CustID, const QString& IMEI, TBPSearchResultList& Results) { Dm().FindInventoryIMEI(CustID, IMEI, Results); }
    void SaveGrouping(int CustID, TGroupingNode& Grouping) { Dm().SaveGrouping(CustID, Grouping); }
    void DeleteGrouping(TGroupingNode& Grouping) { Dm().DeleteGrouping(Grouping); }
    bool IsGroupingEmpty(TGroupingNode& Grouping) { return Dm().IsGroupingEmpty(Grouping); }
    bool IsServiceEmpty(TServiceNode& Service) { return Dm().IsServiceEmpty(Service); }
    void DeleteService(TServiceNode& Service) { Dm().DeleteService(Service); }
    void SaveContractGrouping(TContractNode& Contract, int GroupingID) { Dm().SaveContractGrouping(Contract, GroupingID); }
    void SaveInventoryGrouping(TInventoryNode& Inventory, int GroupingID) { Dm().SaveInventoryGrouping(Inventory, GroupingID); }
    bool CustMayBeAllocatedLines(int CustID) { return Dm().CustMayBeAllocatedLines(CustID); }
    void CloneContracts(IOrvoContract& Source, const QString& GroupingDescription, int NumberOfCopies, int FirstGroupingNumber)
    {
        Dm().CloneContracts(Source, GroupingDescription, NumberOfCopies, FirstGroupingNumber);
    }

private:
    TdmBillingPresentation& Dm() const { return Module<TdmBillingPresentation>(); }
};

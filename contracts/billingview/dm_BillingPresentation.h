#pragma once
// The billing presentation's database work that contracts need: the
// groupings of a customer under one service, the contracts of a grouping with
// their ticked charges, and the clone of a contract into new groupings.
//
//   TBillingPresentation bp;
//   bp.LoadGroupings(custID, serviceNode, groupings, false);
//   bp.CloneContracts(contract, "Branch", 1, 3);   // Branch 1 .. Branch 3, one transaction
#include "un_BillingPresentationNodes.h"
#include "core/data/dm_Threaded.h"
#include "core/data/un_DataInterface.h"

class IOrvoContract;
namespace db {
class Query;
}

class TdmBillingPresentation : public TdmThreaded {
public:
    // What the grouping description parameter holds.
    static constexpr int GroupingDescriptionSize = 50;

    TdmBillingPresentation();
    QString ClassName() const override { return QStringLiteral("TdmBillingPresentation"); }

    db::Query* qryViewGroupings = nullptr;
    db::Query* qryViewContracts = nullptr;
    db::Query* qryViewCharges = nullptr;

    // Appends one node per grouping; the "<No Service>" node (-1) asks
    // for the customer's groupings of no particular service.
    void LoadGroupings(int CustID, TServiceNode& Service, TGroupingNodeList& Groupings, bool ShowDisconnectedGroupings);
    // Appends one node per contract of the grouping, each with its ticked
    // charges; OutServiceID -1: any service.
    void LoadContracts(TGroupingNode& Grouping, bool ActiveAndSignedOnly, TContractNodeList& Contracts, int OutServiceID);
    // The ticked charges of a stored contract.
    void LoadCharges(int ContractID, TOrvoChargeList& Charges);
    // NumberOfCopies copies of Source, copy i in a new grouping of the
    // source's customer named GroupingDescription + " " + (FirstGroupingNumber
    // + i); all or nothing.
    void CloneContracts(IOrvoContract& Source, const QString& GroupingDescription, int NumberOfCopies, int FirstGroupingNumber);
};

class TBillingPresentation : public TOrvoThreadedInterface {
public:
    TBillingPresentation() : TOrvoThreadedInterface(std::make_unique<TdmBillingPresentation>()) {}
    void LoadGroupings(int CustID, TServiceNode& Service, TGroupingNodeList& Groupings, bool ShowDisconnectedGroupings)
    {
        Dm().LoadGroupings(CustID, Service, Groupings, ShowDisconnectedGroupings);
    }
    void LoadContracts(TGroupingNode& Grouping, bool ActiveAndSignedOnly, TContractNodeList& Contracts, int OutServiceID)
    {
        Dm().LoadContracts(Grouping, ActiveAndSignedOnly, Contracts, OutServiceID);
    }
    void CloneContracts(IOrvoContract& Source, const QString& GroupingDescription, int NumberOfCopies, int FirstGroupingNumber)
    {
        Dm().CloneContracts(Source, GroupingDescription, NumberOfCopies, FirstGroupingNumber);
    }

private:
    TdmBillingPresentation& Dm() const { return Module<TdmBillingPresentation>(); }
};

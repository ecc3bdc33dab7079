#include "un_BillingPresentationNodes.h"
#include "dm_BillingPresentation.h"

TServiceNode::TServiceNode() : FSignedDate(CreateNullDateTime()), FLastModifiedDate(CreateNullDateTime()) {}

TServiceNode::~TServiceNode() = default;

TGroupingNodeList& TServiceNode::Groupings()
{
    if (!FGroupings) {
        // A failed load keeps what it read and is not repeated.
        FGroupings = std::make_unique<TGroupingNodeList>();
        TBillingPresentation().LoadGroupings(FCustID, *this, *FGroupings, FShowDisconnectedGroupings);
    }
    return *FGroupings;
}

int TServiceNode::GetGroupingCount() { return Groupings().Count(); }
TGroupingNode* TServiceNode::GetGrouping(int Index) { return Groupings().Get(Index); }
int TServiceNode::IndexOfGrouping(int ID) { return Groupings().IndexOf(ID); }

TGroupingNode::TGroupingNode() = default;

TGroupingNode::~TGroupingNode() = default;

int TGroupingNode::GetCustID() const
{
    const auto* service = dynamic_cast<const TServiceNode*>(GetParent());
    return service ? service->GetCustID() : -1;
}

TContractNodeList& TGroupingNode::Contracts()
{
    if (!FContracts) {
        FContracts = std::make_unique<TContractNodeList>();
        const auto* service = dynamic_cast<const TServiceNode*>(GetParent());
        TBillingPresentation().LoadContracts(*this, FShowActiveAndSignedContractsOnly, *FContracts,
                                             service ? service->GetServiceID() : -1);
    }
    return *FContracts;
}

int TGroupingNode::GetContractCount() { return Contracts().Count(); }
TContractNode* TGroupingNode::GetContract(int Index) { return Contracts().Get(Index); }
int TGroupingNode::IndexOfContract(int ID) { return Contracts().IndexOf(ID); }

TContractNode::TContractNode() = default;

TContractNode::~TContractNode() = default;

QString TContractNode::GetMasterTariffDescription() const
{
    return QStringLiteral("(%1)%2").arg(GetID()).arg(FMasterTariffDescription);
}

INullDateTimePtr TContractNode::Holder(INullDateTimePtr& Date)
{
    if (!Date)
        Date = CreateNullDateTime();
    return Date;
}

INullDateTimePtr TContractNode::GetActiveDate() const { return Holder(FActiveDate); }
INullDateTimePtr TContractNode::GetDisconDate() const { return Holder(FDisconDate); }
INullDateTimePtr TContractNode::GetFutureCancellationDate() const { return Holder(FFutureCancellationDate); }
INullDateTimePtr TContractNode::GetLastModifiedDate() const { return Holder(FLastModifiedDate); }

QString TContractNode::GetStatus() const
{
    if (GetDisconDate()->GetIsNull())
        return QStringLiteral("A: ") + GetActiveDate()->GetAsString();
    return QStringLiteral("D: ") + GetDisconDate()->GetAsString();
}

TOrvoChargeList& TContractNode::GetCharges()
{
    if (!FCharges)
        FCharges = std::make_unique<TOrvoChargeList>();
    return *FCharges;
}

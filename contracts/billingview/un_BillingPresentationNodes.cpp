/*
 * Forms the tree of a customer's billing presentation: services, groupings, contracts, expiry
 * dates and inventory with its transactions. A node reads its children at the first request for a
 * count, an item or an index, mostly through Lazy, and afterwards answers from the list it holds.
 * Customer IDs, service IDs and show flags are read at that moment, so they must be set before the
 * first request. Adding, editing and moving go to forms, hooks or the data classes; the methods
 * here do not refresh lists already loaded.
 */
#include "un_BillingPresentationNodes.h"
#include "dm_BillingPresentation.h"
#include "catalogue/services/un_IOrvoService.h"
#include "contracts/contractform/un_ContractFormEntry.h"
#include "contracts/leases/dm_ContractLeases.h"
#include "contracts/leases/un_InventoryAllocation.h"
#include "contracts/leases/un_LineAllocation.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "inventory/itemform/fm_Inventory.h"
#include "parties/groupings/dm_Entities.h"
#include "parties/groupings/un_Entities.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Modal.h"

#include <memory>

namespace BillingPresentationNodes {
const QString DescriptionPrompt = QStringLiteral("Description");

bool Allowed(int PermissionID) { return fn::HasViewPermission(PermissionID); }

// A list made at first use and filled by one short-lived front.
template <class TList, class TLoad> TList& Lazy(std::unique_ptr<TList>& List, TLoad Load)
{
    // The pointer itself marks the list as loaded, so an empty result counts too: a customer with
    // 0 services is read once, not at each GetServiceCount.
    if (!List) {
        // A failed load keeps what it read and is not repeated.
        List = std::make_unique<TList>();
        TBillingPresentation bp;
        Load(bp, *List);
    }
    // The node keeps ownership; the reference is good only while the node holds the list.
    return *List;
}
} // namespace BillingPresentationNodes

using BillingPresentationNodes::Allowed;
using BillingPresentationNodes::Lazy;

// ---- root

TBillingPresentationRootNode::TBillingPresentationRootNode() = default;
TBillingPresentationRootNode::~TBillingPresentationRootNode() = default;

bool TBillingPresentationRootNode::AllowAdd() const { return Allowed(AddPermissionID); }

bool TBillingPresentationRootNode::AddChild()
{
    // The hook may be unset, in which case nothing is opened and the result is false. The -1
    // stands where TServiceNode::Edit passes its own ID, so it means no existing service.
    return TBillingPresentationSeams::EditUsageTracking && TBillingPresentationSeams::EditUsageTracking(FCustID, -1);
}

TServiceNodeList& TBillingPresentationRootNode::Services()
{
    // Capturing this is sound because Lazy runs the lambda before it returns and does not store
    // it.
    return Lazy(FServices, [this](TBillingPresentation& bp, TServiceNodeList& list) {
        bp.LoadServices(FCustID, FShowDisconnectedServices, list, false);
    });
}

TInventoryNodeList& TBillingPresentationRootNode::Inventory()
{
    return Lazy(FInventory, [this](TBillingPresentation& bp, TInventoryNodeList& list) { bp.LoadInventoryForCustomer(FCustID, list); });
}

// Count, item and index all come from the same list, so an index from IndexOfService fits
// GetService. Whichever is called first pays for the load.
int TBillingPresentationRootNode::GetServiceCount() { return Services().Count(); }
TServiceNode* TBillingPresentationRootNode::GetService(int Index) { return Services().Get(Index); }
int TBillingPresentationRootNode::IndexOfService(int ID) { return Services().IndexOf(ID); }
int TBillingPresentationRootNode::GetInventoryCount() { return Inventory().Count(); }
TInventoryNode* TBillingPresentationRootNode::GetInventory(int Index) { return Inventory().Get(Index); }
int TBillingPresentationRootNode::IndexOfInventory(int ID) { return Inventory().IndexOf(ID); }

// ---- service

TServiceNode::TServiceNode() : FSignedDate(CreateNullDateTime()), FLastModifiedDate(CreateNullDateTime()) {}

TServiceNode::~TServiceNode() = default;

bool TServiceNode::AllowAdd() const { return Allowed(TBillingPresentationRootNode::AddPermissionID); }
bool TServiceNode::AllowEdit() const { return Allowed(EditPermissionID); }
// Deleting a service removes it as editing would change it: the same right. The
// "<No Service>" node stands for no stored service and is never deleted.
bool TServiceNode::AllowDelete()
{
    // The emptiness check comes last, so it is skipped for a node without a stored service or a
    // user without the right. Its answer is not kept; each call asks again.
    return GetID() > 0 && Allowed(EditPermissionID) && TBillingPresentation().IsServiceEmpty(*this);
}

bool TServiceNode::Edit()
{
    // Stops an ID of -1 from reaching the hook, where the root uses that value to ask for a new
    // service.
    if (GetID() <= 0)
        return false;
    return TBillingPresentationSeams::EditUsageTracking && TBillingPresentationSeams::EditUsageTracking(FCustID, GetID());
}

// What gets added depends on the node: under service ID -1 it is a grouping, under any other
// service a contract. False from the grouping branch means the prompt was cancelled; refusals
// arrive as exceptions.
bool TServiceNode::AddChild()
{
    if (FServiceID == -1) {
        QString description;
        if (!fn::InputQueryMaxLen(QStringLiteral("Add grouping"), BillingPresentationNodes::DescriptionPrompt,
                                  TdmBillingPresentation::GroupingDescriptionSize, description))
            return false;
        // Runs before the entity is built, so a refused description inserts nothing. The -1 says
        // that no grouping exists yet, where TGroupingNode::Edit passes its own ID.
        TdmBillingPresentation::CheckGroupingDescription(FCustID, description, -1);
        TOrvoEntity grouping;
        grouping.SetCustID(FCustID);
        grouping.SetDescription(description);
        TdmEntities().InsertEntity(grouping);
        return true;
    }
    // An inactive service still takes a contract from a user with the special permission. The -1
    // is in the place where TGroupingNode::AddChild passes its ID, so the contract starts without
    // a grouping.
    if (Allowed(AddToInactivePermissionID) || FIsActiveService)
        return AddContractInForm(FCustID, -1, FServiceID);
    throw EOrvoException(InactiveServiceText);
}

TGroupingNodeList& TServiceNode::Groupings()
{
    return Lazy(FGroupings, [this](TBillingPresentation& bp, TGroupingNodeList& list) {
        bp.LoadGroupings(FCustID, *this, list, FShowDisconnectedGroupings);
    });
}

TExpiryDateNodeList& TServiceNode::ExpiryDates()
{
    return Lazy(FExpiryDates, [this](TBillingPresentation& bp, TExpiryDateNodeList& list) { bp.LoadContractExpiryDates(FCustID, *this, list); });
}

int TServiceNode::GetGroupingCount() { return Groupings().Count(); }
TGroupingNode* TServiceNode::GetGrouping(int Index) { return Groupings().Get(Index); }
int TServiceNode::IndexOfGrouping(int ID) { return Groupings().IndexOf(ID); }
int TServiceNode::GetContractExpiryDateCount() { return ExpiryDates().Count(); }
TExpiryDateNode* TServiceNode::GetContractExpiryDate(int Index) { return ExpiryDates().Get(Index); }

TOrvoLineAllocationList& TServiceNode::GetLineAllocations()
{
    // Repeats the load-once pattern by hand because the rows come from TOrvoContractLeases, while
    // Lazy supplies a TBillingPresentation. Customer and service select the rows here; the -1 is
    // in the contract's place, as the calls in TContractNode::GetContractLeases show.
    if (!FLineAllocations) {
        FLineAllocations = std::make_unique<TOrvoLineAllocationList>();
        TOrvoContractLeases().GetLineAllocations(FCustID, FServiceID, -1, FShowActiveLineAllocationsOnly, *FLineAllocations, true);
    }
    return *FLineAllocations;
}

TBPContractWithChargesList& TServiceNode::GetContractWithChargeList()
{
    return Lazy(FContractsWithCharges, [this](TBillingPresentation& bp, TBPContractWithChargesList& list) {
        bp.LoadCustServiceContractsAndCharges(FCustID, FServiceID, list);
    });
}

// ---- grouping

TGroupingNode::TGroupingNode() = default;

TGroupingNode::~TGroupingNode() = default;

// Null when the grouping has no parent or one of another kind, so callers test it or fall back to
// -1.
const TServiceNode* TGroupingNode::Service() const { return dynamic_cast<const TServiceNode*>(GetParent()); }

int TGroupingNode::GetCustID() const { return Service() ? Service()->GetCustID() : -1; }

bool TGroupingNode::AllowAdd() const { return Allowed(TBillingPresentationRootNode::AddPermissionID); }

bool TGroupingNode::AllowDelete()
{
    // FIsEmpty has three states: negative for not asked yet, 0 for in use, 1 for empty. The first
    // answer is kept for later calls.
    if (FIsEmpty < 0)
        FIsEmpty = TBillingPresentation().IsGroupingEmpty(*this) ? 1 : 0;
    return FIsEmpty == 1;
}

bool TGroupingNode::Edit()
{
    // The prompt works on a copy, so cancelling leaves the node untouched.
    QString description = FDescription;
    if (!fn::InputQueryMaxLen(QStringLiteral("Edit grouping"), BillingPresentationNodes::DescriptionPrompt,
                              TdmBillingPresentation::GroupingDescriptionSize, description))
        return false;
    // Refused as adding refuses it, before the node changes.
    TdmBillingPresentation::CheckGroupingDescription(GetCustID(), description, GetID());
    const QString before = FDescription;
    // SaveGrouping takes its data from the node, so the new text has to be in place first. If
    // renaming "North" to "South" fails in the save, the node goes back to "North" and the
    // exception travels on to the caller.
    FDescription = description;
    try {
        TBillingPresentation().SaveGrouping(GetCustID(), *this);
    } catch (...) {
        FDescription = before;
        throw;
    }
    return true;
}

bool TGroupingNode::AddChild()
{
    const TServiceNode* service = Service();
    // The service supplies both the active flag and the service ID for the form, so nothing can be
    // added without one.
    if (!service)
        throw EOrvoException(QStringLiteral("A grouping adds contracts only under a service"));
    if (!service->GetIsActiveService())
        throw EOrvoException(TServiceNode::InactiveServiceText);
    return AddContractInForm(GetCustID(), GetID(), service->GetServiceID());
}

TContractNodeList& TGroupingNode::Contracts()
{
    return Lazy(FContracts, [this](TBillingPresentation& bp, TContractNodeList& list) {
        bp.LoadContracts(*this, FShowActiveAndSignedContractsOnly, list, Service() ? Service()->GetServiceID() : -1);
    });
}

TInventoryNodeList& TGroupingNode::Inventory()
{
    return Lazy(FInventory, [this](TBillingPresentation& bp, TInventoryNodeList& list) {
        bp.LoadInventory(*this, Service() ? Service()->GetServiceID() : -1, list);
    });
}

int TGroupingNode::GetContractCount() { return Contracts().Count(); }
TContractNode* TGroupingNode::GetContract(int Index) { return Contracts().Get(Index); }
int TGroupingNode::IndexOfContract(int ID) { return Contracts().IndexOf(ID); }
int TGroupingNode::GetInventoryCount() { return Inventory().Count(); }
TInventoryNode* TGroupingNode::GetInventory(int Index) { return Inventory().Get(Index); }
int TGroupingNode::IndexOfInventory(int ID) { return Inventory().IndexOf(ID); }

// ---- contract

TContractNode::TContractNode() = default;

TContractNode::~TContractNode() = default;

bool TContractNode::AllowEdit() const { return Allowed(TServiceNode::EditPermissionID); }

bool TContractNode::Edit() { return EditContractInForm(GetID()); }

QString TContractNode::GetMasterTariffDescription() const
{
    // The description is put in last, so a "%1" inside it stays as text. Contract 12 with "Gold"
    // reads "(12)Gold".
    return QStringLiteral("(%1)%2").arg(GetID()).arg(FMasterTariffDescription);
}

// Makes the null date at the first request and stores it through the reference, so later calls
// return the same object and a value assigned to it stays with the contract.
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
    // Only the presence of a disconnection date decides: a date still in the future already gives
    // "D: ".
    if (GetDisconDate()->GetIsNull())
        return QStringLiteral("A: ") + GetActiveDate()->GetAsString();
    return QStringLiteral("D: ") + GetDisconDate()->GetAsString();
}

TOrvoChargeList& TContractNode::GetCharges()
{
    // Creates an empty list and loads nothing; charges are in it only once other code has added
    // them.
    if (!FCharges)
        FCharges = std::make_unique<TOrvoChargeList>();
    return *FCharges;
}

TOrvoContractLeaseList* TContractNode::GetContractLeases()
{
    if (FLeasesLoaded)
        return FLeases.get();
    // The flag, not the pointer, marks the load as done, and it is set before the work. After a
    // load that throws, the next call does not try again: it returns null for Line and Hardware,
    // whose lists are handed over once filled, but the list as far as it was read for None.
    FLeasesLoaded = true;
    auto service = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceLite>();
    service->Load(FOutServiceID);
    TOrvoContractLeases leases;
    // The service's allocation type picks the class of the list; callers receive it through the
    // common base pointer. In each case the contract ID selects the rows, with -1 for customer and
    // service.
    switch (service->GetAllocateType()) {
    case TContractAllocType::None:
        FLeases = std::make_unique<TOrvoContractLeaseList>();
        leases.GetContractLeases(-1, -1, GetID(), FShowActiveLineAllocationsOnly, *FLeases);
        break;
    case TContractAllocType::Line: {
        // Filled under its own type, which the loader needs, before ownership passes to the base
        // pointer.
        auto lines = std::make_unique<TOrvoLineAllocationList>();
        leases.GetLineAllocations(-1, -1, GetID(), FShowActiveLineAllocationsOnly, *lines, false);
        FLeases = std::move(lines);
        break;
    }
    case TContractAllocType::Hardware: {
        auto items = std::make_unique<TOrvoInventoryAllocationList>();
        leases.GetInventoryAllocations(-1, -1, GetID(), FShowActiveLineAllocationsOnly, *items);
        FLeases = std::move(items);
        break;
    }
    }
    return FLeases.get();
}

void TContractNode::MoveToGrouping(TBillingPresentationNode& Grouping)
{
    // A pointer cast gives null for a node of another kind, which is then refused before anything
    // is saved.
    auto* target = dynamic_cast<TGroupingNode*>(&Grouping);
    if (!target)
        throw EOrvoException(QStringLiteral("A contract moves only to a grouping"));
    TBillingPresentation().SaveContractGrouping(*this, target->GetID());
}

// ---- expiry date

TExpiryDateNode::TExpiryDateNode() : FExpiryDate(CreateNullDateTime()) {}

TExpiryDateNode::~TExpiryDateNode() = default;

int TExpiryDateNode::GetMonthsRemaining() const { return fn::BillingPresentationAndRocCalcMonthsRemaining(FExpiryDate, FBillInArrears); }

QString TExpiryDateNode::GetDescription() const
{
    // Has to come first, as the lines below calculate with the date and format it.
    if (FExpiryDate->GetIsNull())
        return QStringLiteral("<no expiry date>");
    const int months = GetMonthsRemaining();
    // Only 0 gets the wording; other counts are printed as they are. With 5 months left the whole
    // text is "Contract Expiry - 2025/03/31(5 months)".
    const QString suffix = months != 0 ? QStringLiteral("(%1 months)").arg(months) : QStringLiteral(" (less than one month) ");
    return QStringLiteral("Contract Expiry - ") + rtl::ToQDateTime(FExpiryDate->GetDateTime()).toString(QStringLiteral("yyyy/MM/dd"))
        + suffix;
}

TContractNodeList& TExpiryDateNode::Contracts()
{
    return Lazy(FContracts, [this](TBillingPresentation& bp, TContractNodeList& list) {
        // The customer is known only to the parent service; without one, -1 is passed.
        const auto* service = dynamic_cast<const TServiceNode*>(GetParent());
        bp.LoadContractsForExpiryDate(service ? service->GetCustID() : -1, FExpiryDate, list, false);
    });
}

int TExpiryDateNode::GetContractCount() { return Contracts().Count(); }
TContractNode* TExpiryDateNode::GetContract(int Index) { return Contracts().Get(Index); }

// ---- inventory

TInventoryNode::TInventoryNode() : FAllocatedDate(CreateNullDateTime()) {}

TInventoryNode::~TInventoryNode() = default;

bool TInventoryNode::Edit()
{
    std::unique_ptr<TfmInventory> form(TfmBasic::Create<TfmInventory>());
    // The form needs its mode and the item's ID before DoDataModeAction, and both steps before it
    // is shown. The unique_ptr destroys it on return, also when a step throws.
    form->PrepareInMode(TUpdateKind::ukModify, GetID());
    form->DoDataModeAction();
    return ui::ShowModal(*form) == ui::ModalResult::mrOk;
}

void TInventoryNode::MoveToGrouping(TBillingPresentationNode& Grouping)
{
    auto* target = dynamic_cast<TGroupingNode*>(&Grouping);
    if (!target)
        throw EOrvoException(QStringLiteral("An inventory item moves only to a grouping"));
    // Saves the new grouping by ID; this method itself does not move the node in the tree.
    TBillingPresentation().SaveInventoryGrouping(*this, target->GetID());
}

TInventoryTranNodeList& TInventoryNode::Trans()
{
    // The loader gets the whole node, so its ID must be set before the first request.
    return Lazy(FTrans, [this](TBillingPresentation& bp, TInventoryTranNodeList& list) { bp.LoadInventoryTrans(*this, list); });
}

int TInventoryNode::GetInventoryTranCount() { return Trans().Count(); }
TInventoryTranNode* TInventoryNode::GetInventoryTran(int Index) { return Trans().Get(Index); }
int TInventoryNode::IndexOfInventoryTran(int ID) { return Trans().IndexOf(ID); }

// The date object exists from the start and holds null, unlike a contract's dates, which Holder
// makes on demand.
TInventoryTranNode::TInventoryTranNode() : FTimestamped(CreateNullDateTime()) {}

TInventoryTranNode::~TInventoryTranNode() = default;

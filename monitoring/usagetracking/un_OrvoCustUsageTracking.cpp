/*
 * Holds a customer's usage-tracking record, the queue of trigger numbers that goes with it, and
 * the list of such records. The record's values live in named data-module fields, while the queue
 * is a separate object created on first use. Load reads the row and then the trigger numbers; Save
 * stamps and writes the row, then queues the ticked numbers one by one. Copying between two
 * implementations goes through the shared interface.
 */
#include "un_OrvoCustUsageTracking.h"
#include "dm_CustUsageTracking.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Modal.h"

TProvionHuntingGroupQueueItem& TProvionHuntingGroupQueue::CreateAndAddItem()
{
    // Each item is a separate heap object, so the returned reference survives later additions;
    // Clear and AssignFrom end it.
    FItems.push_back(std::make_unique<TProvionHuntingGroupQueueItem>());
    return *FItems.back();
}

void TProvionHuntingGroupQueue::AssignFrom(const TProvionHuntingGroupQueue& Source)
{
    // Assigning a queue to itself must stop here, because the clear below would empty the source
    // before it is read.
    if (&Source == this)
        return;
    FItems.clear();
    for (const auto& item : Source.FItems)
        FItems.push_back(item->Clone());
}

void CopyOrvoCustUsageTracking(const IOrvoCustUsageTracking& Source, IOrvoCustUsageTracking& Destination)
{
    // Works on interfaces only, so an edit form and a record can each stand on either side. The
    // hunt groups are cloned by the setter, so later ticks in one object do not show in the other.
    // The installed date is outside the interface and is not carried over.
    Destination.SetAverageTurnover(Source.GetAverageTurnover());
    Destination.SetCustID(Source.GetCustID());
    Destination.SetEstimatedTurnover(Source.GetEstimatedTurnover());
    Destination.SetLastModified(Source.GetLastModified());
    Destination.SetLastModifiedBy(Source.GetLastModifiedBy());
    Destination.SetLastModifiedByContactID(Source.GetLastModifiedByContactID());
    Destination.SetPABXPickUpCode(Source.GetPABXPickUpCode());
    Destination.SetServiceID(Source.GetServiceID());
    Destination.SetSignedDate(Source.GetSignedDate());
    Destination.SetServiceLevelAgreement(Source.GetServiceLevelAgreement());
    Destination.SetOwnerContactID(Source.GetOwnerContactID());
    Destination.SetMinBillingAmount(Source.GetMinBillingAmount());
    Destination.SetProvisionHuntGroups(Source.GetProvisionHuntGroups());
    Destination.SetPortedOutToCRBD(Source.GetPortedOutToCRBD());
}

TOrvoCustUsageTracking::TOrvoCustUsageTracking() : TOrvoID(DataModuleClassOf<TdmCustUsageTracking>())
{
    SetFieldVariant(QStringLiteral("SignedDate"), QVariant());
    SetFieldVariant(QStringLiteral("InstalledDate"), QVariant());
}

// The unchecked cast relies on the constructor having named TdmCustUsageTracking as the module
// class.
TdmCustUsageTracking& TOrvoCustUsageTracking::Dm() const { return *static_cast<TdmCustUsageTracking*>(GetDataModule()); }

IOrvoNamePtr TOrvoCustUsageTracking::GetLastModifiedBy() const
{
    // A new object is built on each call, so changing the returned name does not alter the record;
    // only the setter does. The setter takes null and then stores two empty names.
    auto name = std::make_shared<TOrvoName>();
    name->SetFirstName(GetFieldStr(QStringLiteral("LastModifiedByFirstName")));
    name->SetLastName(GetFieldStr(QStringLiteral("LastModifiedByLastName")));
    return name;
}

void TOrvoCustUsageTracking::SetLastModifiedBy(const IOrvoNamePtr& Value)
{
    SetFieldStr(QStringLiteral("LastModifiedByFirstName"), Value ? Value->GetFirstName() : QString());
    SetFieldStr(QStringLiteral("LastModifiedByLastName"), Value ? Value->GetLastName() : QString());
}

TProvionHuntingGroupQueue& TOrvoCustUsageTracking::GetProvisionHuntGroups()
{
    if (!FProvisionHuntGroups)
        FProvisionHuntGroups = std::make_unique<TProvionHuntingGroupQueue>();
    return *FProvisionHuntGroups;
}

const TProvionHuntingGroupQueue& TOrvoCustUsageTracking::GetProvisionHuntGroups() const
{
    // Reading can also create the queue, which is why the member is mutable; callers get an empty
    // queue, never a null one.
    if (!FProvisionHuntGroups)
        FProvisionHuntGroups = std::make_unique<TProvionHuntingGroupQueue>();
    return *FProvisionHuntGroups;
}

void TOrvoCustUsageTracking::Load(int ID)
{
    TOrvoID::Load(ID);
    Dm().LoadTriggerNumbersForCustTrackingUsage(ID, GetProvisionHuntGroups());
}

void TOrvoCustUsageTracking::Validate()
{
    TOrvoID::Validate();
    // -1 stands for no service chosen. A minimum billing of 0 passes the next check, while -0.01
    // is refused.
    if (GetServiceID() == -1)
        throw EMustBeSelected(QStringLiteral("Service"));
    if (GetMinBillingAmount() < rtl::Currency())
        throw EOrvoException(MinBillingMustNotBeNegative);
}

void TOrvoCustUsageTracking::Save()
{
    // The time comes from the server rather than the client's clock. Time and user are set before
    // the base save so that they are written with the row; if that save throws, no trigger number
    // is queued.
    const rtl::TDateTime now = TOrvoDefaults::ServerDateTime();
    SetLastModifiedByContactID(OrvoGlobals().DBOrvo().getCurrentUser()->GetID());
    auto modified = std::make_shared<TNullDateTime>();
    modified->SetDateTime(false, now);
    SetLastModified(modified);
    TOrvoID::Save();
    // After the row's transaction: a failed trigger number leaves the row saved and the others queued.
    const TProvionHuntingGroupQueue& queue = GetProvisionHuntGroups();
    for (int i = 0; i < queue.Count(); ++i) {
        const TProvionHuntingGroupQueueItem& item = queue.Item(i);
        if (!item.CheckedByUser)
            continue;
        // The catch sits inside the loop so that one refusal does not stop the rest: with three
        // ticked and the second failing, its message is shown and the third is still tried.
        try {
            Dm().QueueMtnHuntGroup(GetID(), item.NormalisedTriggerNo);
        } catch (const rtl::Exception& e) {
            ui::ShowMessage(e.Message());
        }
    }
}

void TOrvoCustUsageTracking::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // The base part is already copied when this cast is tested; a source of another kind ends in a
    // cast error instead of being skipped.
    const auto* tracking = dynamic_cast<const IOrvoCustUsageTracking*>(&Source);
    if (!tracking)
        RaiseIntfCastError();
    CopyOrvoCustUsageTracking(*tracking, *this);
}

// The list uses the same data module class as the single record, and the customer it is limited to
// is kept in that module.
TOrvoCustUsageTrackings::TOrvoCustUsageTrackings() : TDataInterface(std::make_unique<TdmCustUsageTracking>()) {}

TdmCustUsageTracking& TOrvoCustUsageTrackings::Dm() const { return Module<TdmCustUsageTracking>(); }
int TOrvoCustUsageTrackings::GetCustID() const { return Dm().GetCustID(); }
void TOrvoCustUsageTrackings::SetCustID(int Value) { Dm().SetCustID(Value); }

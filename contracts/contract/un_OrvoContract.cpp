/*
 * Keeps a contract as one row of the data module plus child lists that are built on first use, and
 * decides whether the whole is fit to be saved. Row setters switch to edit mode before they write.
 * The chosen service decides which kind of lease list exists, and a disconnection date travels
 * from the row to the leases and tariff periods. Validate takes the activation date from the
 * leases before it runs the checks, and the first broken rule ends it with an exception. The light
 * contract at the end only builds display texts from its fields.
 */
#include "un_OrvoContract.h"
#include "dm_Contracts.h"
#include "catalogue/services/un_IOrvoService.h"
#include "catalogue/tarifftypes/un_TariffTypes.h"
#include "contracts/leases/un_GatewayLineAllocation.h"
#include "contracts/leases/un_InventoryAllocation.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"

namespace {
// The SMS-gateway service group: its line allocations are gateway ones.
constexpr int SmsGatewayGroupID = 6;

// Takes the millisecond part off again: 10:15:30.250 less 250 ms gives 10:15:30.000.
rtl::TDateTime WithoutMilliseconds(rtl::TDateTime DT)
{
    return rtl::IncMilliSecond(DT, -rtl::MilliSecondOf(DT));
}

// The server's current date-time at 23:59:59.000.
rtl::TDateTime EndOfToday()
{
    // The date part and the time of day are added as day values. Used as an upper bound, this lets
    // any whole second of today pass and refuses midnight tomorrow.
    return rtl::DateOf(TOrvoDefaults::ServerDateTime()).Value + rtl::EncodeTime(23, 59, 59, 0).Value;
}

// Nothing is cached here, so each call loads the service again.
IOrvoServiceLitePtr LoadService(int ServiceID)
{
    IOrvoServiceLitePtr service = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceLite>();
    service->Load(ServiceID);
    return service;
}
} // namespace



// The module class given to the base is what makes the cast in Dm() valid.
TOrvoContract::TOrvoContract() : TOrvoID(DataModuleClassOf<TdmContracts>())
{
    Dm().LoadChildLists(*this);
    INullDateTimePtr today = CreateNullDateTime();
    // The time is dropped, so a new contract is active from midnight of the server's current day,
    // not of the client's.
    today->SetDateTime(false, rtl::DateOf(WithoutMilliseconds(TOrvoDefaults::ServerDateTime())));
    SetActiveDate(today);
    // These fields use -1 for not chosen. Validate tests for that value, so a different start
    // value would pass as a real choice.
    SetComparativeGroupTariffTypeID(-1);
    SetComparativeTariffTypeID(-1);
    SetOutServiceID(-1);
    SetDisconType(-1);
    SetNewLineType(-1);
    SetOwnerContactID(-1);
}

TOrvoContract::~TOrvoContract() = default;

// The cast is unchecked and relies on the module class passed in the constructor.
TdmContracts& TOrvoContract::Dm() const { return *static_cast<TdmContracts*>(GetDataModule()); }

void TOrvoContract::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // A source that is not a contract gives only what the base copies.
    if (const auto* src = dynamic_cast<const IOrvoContract*>(&Source))
        CopyOrvoContract(*src, *this);
}

// Built on demand inside a const getter, then kept, so later calls return the same list with its
// changes.
TOrvoChargeList& TOrvoContract::GetCharges() const
{
    if (!FCharges)
        FCharges = std::make_unique<TOrvoChargeList>();
    return *FCharges;
}

TOrvoContractRenewalList& TOrvoContract::GetContractRenewals() const
{
    if (!FRenewals)
        FRenewals = std::make_unique<TOrvoContractRenewalList>();
    return *FRenewals;
}

TOrvoContractActiveLeaseCountList& TOrvoContract::GetContractActiveLeaseCounts() const
{
    if (!FActiveLeaseCounts)
        FActiveLeaseCounts = std::make_unique<TOrvoContractActiveLeaseCountList>();
    return *FActiveLeaseCounts;
}

// Callers share ownership of the contract's own list, so what they change through the pointer
// changes the contract.
IOrvoContractTariffTypeListPtr TOrvoContract::GetContractTariffTypes() const
{
    if (!FTariffTypes)
        FTariffTypes = std::make_shared<TOrvoContractTariffTypeList>();
    return FTariffTypes;
}

void TOrvoContract::SetContractTariffTypes(const IOrvoContractTariffTypeListPtr& Value)
{
    // Skips the copy when the caller hands back the contract's own list, which would otherwise be
    // assigned to itself.
    if (Value != GetContractTariffTypes())
        GetContractTariffTypes()->AssignFrom(Value);
}

TOrvoVASContractTariffTypeList& TOrvoContract::GetVASContractTariffTypes() const
{
    if (!FVASTariffTypes)
        FVASTariffTypes = std::make_unique<TOrvoVASContractTariffTypeList>();
    return *FVASTariffTypes;
}

int TOrvoContract::GetCustomerID() const
{
    const db::Field& f = FieldByName(QStringLiteral("CustID"));
    return f.AsInteger();
}

void TOrvoContract::SetCustomerID(int Value)
{
    EnsureEditMode();
    FieldByName(QStringLiteral("CustID")).SetAsInteger(Value);
}

void TOrvoContract::SetEntityID(int Value)
{
    EnsureEditMode();
    FieldByName(QStringLiteral("EntityID")).SetAsInteger(Value);
}

int TOrvoContract::GetOwnerContactID() const
{
    const db::Field& f = FieldByName(QStringLiteral("OwnerContactID"));
    // An empty column reads as 0, which differs from the -1 that the constructor stores.
    return f.IsNull() ? 0 : f.AsInteger();
}

void TOrvoContract::SetOwnerContactID(int Value)
{
    EnsureEditMode();
    FieldByName(QStringLiteral("OwnerContactID")).SetAsInteger(Value);
}

TOrvoContractLeaseList* TOrvoContract::GetContractLeases() const
{
    // A list that exists is returned without loading the service. With no service yet the result
    // is null, and a later call tries again.
    if (FLeases || GetOutServiceID() == -1)
        return FLeases.get();
    const IOrvoServiceLitePtr service = LoadService(GetOutServiceID());
    switch (service->GetAllocateType()) {
    case TContractAllocType::None:
        FLeases = std::make_unique<TOrvoContractLeaseList>();
        break;
    case TContractAllocType::Line:
        // Line allocations come in two kinds: group 6 gets the gateway list, every other group the
        // ordinary one.
        if (service->GetGroupID() == SmsGatewayGroupID)
            FLeases = std::make_unique<TOrvoGatewayLineAllocationList>();
        else
            FLeases = std::make_unique<TOrvoLineAllocationList>();
        break;
    case TContractAllocType::Hardware:
        FLeases = std::make_unique<TOrvoInventoryAllocationList>();
        break;
    default:
        // FLeases is still empty at this point, so the failure leaves no half-chosen list behind.
        throw EOrvoException(QStringLiteral("TOrvoContract.GetContractLeases) - invalid allocate type"));
    }
    return FLeases.get();
}

void TOrvoContract::SetContractLeases(const TOrvoContractLeaseList* Value)
{
    // Asking for the list may create it, which needs the service to be set first. A null Value
    // leaves the existing leases as they are and does not empty them.
    TOrvoContractLeaseList* own = GetContractLeases();
    if (own && Value && own != Value)
        own->Assign(*Value);
}

void TOrvoContract::SetDisconDate(const INullDateTimePtr& Value)
{
    // The row is written in either case. Clearing the date stops after this, so leases and tariff
    // periods that were already closed are not reopened.
    SetFieldNullDate(QStringLiteral("DisconDate"), Value);
    if (!Value || Value->GetIsNull())
        return;
    // One moment without milliseconds serves the contract, its leases and its periods:
    // 14:05:09.730 becomes 14:05:09.000 for all three. ValidateDates compares these values
    // exactly, and a lease that kept its fraction would count as later than the contract.
    const rtl::TDateTime discon = WithoutMilliseconds(Value->GetDateTime());
    GetDisconDate()->SetDateTime(false, discon);
    if (TOrvoContractLeaseList* leases = GetContractLeases())
        leases->DisconnectAll(discon);
    GetContractTariffTypes()->DisconnectAll(discon);
}

void TOrvoContract::Validate()
{
    TOrvoID::Validate();
    // The leases overrule an activation date set by hand. This must come before ValidateDates,
    // which compares that date with the signed and trial dates.
    if (TOrvoContractLeaseList* leases = GetContractLeases())
        SetActiveDate(leases->GetFirstActiveDate());
    if (GetEntityID() == -1)
        throw EMustBeSelected(QStringLiteral("Grouping"));
    if (!GetDisconDate()->GetIsNull() && GetDisconType() == -1)
        throw EMustBeSelected(QStringLiteral("Discon Reason"));
    // Must precede ValidateTariffTypes, which loads the service by this ID.
    if (GetOutServiceID() == -1)
        throw EMustBeSelected(QStringLiteral("Service"));
    // Either one may be set, or neither.
    if (GetComparativeGroupTariffTypeID() != -1 && GetComparativeTariffTypeID() != -1)
        throw EOrvoException(QStringLiteral("Cannot have both a Comparative Group Tariff Type and a Comparative Tariff Type"));
    ValidateDates();
    ValidateTariffTypes();
    GetVASContractTariffTypes().CheckForGroupOverLaps();
    ValidateRenewals();
}

void TOrvoContract::ValidateDates()
{
    const rtl::TDateTime signed_ = GetSignedDate();
    const INullDateTimePtr active = GetActiveDate();
    // Measured against the end of the day, so a contract signed later today than the current time
    // still passes.
    if (rtl::CompareDateTime(signed_, EndOfToday()) > 0)
        throw EOrvoException(QStringLiteral("The \"Signed Date\" may not be later than today."));
    // Fractions are cut on both sides, so a signing at 09:00:00.400 counts as equal to an
    // activation at 09:00:00.000 and is accepted.
    if (!active->GetIsNull() &&
        rtl::CompareDateTime(WithoutMilliseconds(signed_), WithoutMilliseconds(active->GetDateTime())) > 0)
        throw EOrvoException(QStringLiteral("The \"Signed Date\" may NOT be after the \"Activated Date\"."));
    const INullDateTimePtr trial = GetTrialEndDate();
    if (!trial->GetIsNull()) {
        if (active->GetIsNull())
            throw EOrvoException(QStringLiteral("If \"Trial end Date\" is specified, then \"Activated Date\" must be specified."));
        // A trial that ends at the very moment of activation is allowed.
        if (rtl::CompareDateTime(active->GetDateTime(), trial->GetDateTime()) > 0)
            throw EOrvoException(QStringLiteral("The \"Trial date\" may not be before the \"Activated date\"."));
    }
    const INullDateTimePtr discon = GetDisconDate();
    // The remaining rules concern disconnected contracts only.
    if (discon->GetIsNull())
        return;
    // Raised when the signing lies after the disconnection, and says so.
    if (rtl::CompareDateTime(signed_, discon->GetDateTime()) > 0)
        throw EOrvoException(QStringLiteral("The \"Signed date\" may not be after the \"Disconnected date\"."));
    TOrvoContractLeaseList* leases = GetContractLeases();
    if (!leases)
        return;
    const INullDateTimePtr lastDiscon = leases->GetLastDisconDate();
    // Equal moments pass, which is needed because SetDisconDate passes the contract's own moment
    // to the leases.
    if (!lastDiscon->GetIsNull() && rtl::CompareDateTime(lastDiscon->GetDateTime(), discon->GetDateTime()) > 0)
        throw EOrvoException(QStringLiteral("The \"Disconnected Date\" may not be before the last disconnection date of any allocation."));
    const INullDateTimePtr lastActive = leases->GetLastActiveDate();
    // Catches an allocation that starts after the contract ends, such as one activated on the 10th
    // under a contract disconnected on the 8th.
    if (!lastActive->GetIsNull() && rtl::CompareDateTime(lastActive->GetDateTime(), discon->GetDateTime()) > 0)
        throw EOrvoException(QStringLiteral("The \"Disconnected Date\" may not be before the last activation date of any allocation."));
}

void TOrvoContract::ValidateTariffTypes()
{
    const IOrvoContractTariffTypeListPtr periods = GetContractTariffTypes();
    const IOrvoServiceLitePtr service = LoadService(GetOutServiceID());
    // Runs before the allocation type is looked at, so overlaps and gaps are checked for every
    // service.
    periods->CheckOverlapsAndGaps();
    // A service that allocates nothing is excused from the rules below, including the need for at
    // least one tariff period.
    if (service->GetAllocateType() == TContractAllocType::None)
        return;
    if (periods->GetCount() == 0)
        throw EOrvoException(QStringLiteral("A contract can NOT be saved without any tariff(s)."));
    // The tariffs must cover the signing: signed on the 1st with the first period starting on the
    // 2nd is refused.
    if (rtl::CompareDateTime(periods->CalcEarliestActiveDate(), GetSignedDate()) > 0)
        throw EOrvoException(QStringLiteral("The earliest tariff activation date must be before or on the contract's signed date."));
    const INullDateTimePtr latestDiscon = CreateNullDateTime();
    periods->CalcLatestDisconDate(latestDiscon);
    // A running contract may not have its periods ended, so a latest disconnection date is
    // accepted only when the contract has one too.
    if (GetDisconDate()->GetIsNull() && !latestDiscon->GetIsNull())
        throw EOrvoException(QStringLiteral("If a contract is not disconnected, it must have an active tariff."));
    const IOrvoContractTariffTypeItemPtr latest = periods->GetLatestTariffType();
    if (!latest)
        return;
    const INullDateTimePtr periodDiscon = latest->GetDisconDate();
    if (periodDiscon->GetIsNull()) {
        // A period added in the form carries no maximum yet: bound its
        // discounts by its own tariff type's maximum.
        if (latest->GetContractOutTariffTypeId() > 0 || latest->GetTariffTypeMaximumDiscount() != rtl::Currency(0))
            return;
        IOrvoTariffTypePtr tariffType = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTariffType>();
        tariffType->Load(latest->GetTariffTypeID());
        latest->SetTariffTypeMaximumDiscount(tariffType->GetMaximumDiscount());
        // Each discount is held against the maximum by itself, not their sum. With a maximum of
        // 15, a package discount of 15 and a usage discount of 15 both pass, while 16 in either is
        // refused.
        if (latest->GetPackageDiscount() > tariffType->GetMaximumDiscount())
            throw EOrvoException(QStringLiteral("Max allowed package discount exceeded on active tariff type"));
        if (latest->GetUsageDiscount() > tariffType->GetMaximumDiscount())
            throw EOrvoException(QStringLiteral("Max allowed usage discount exceeded on active tariff type"));
        return;
    }
    // Reached when the latest period has an end date. A contract disconnected on the 20th whose
    // last period ended on the 15th would have five days without a tariff; equal moments pass.
    if (!GetDisconDate()->GetIsNull() && rtl::CompareDateTime(GetDisconDate()->GetDateTime(), periodDiscon->GetDateTime()) > 0)
        throw EOrvoException(QStringLiteral("The last contract tariff type may not be disconnected before the last line allocation is disconnected."));
}

void TOrvoContract::ValidateRenewals()
{
    const TOrvoContractRenewalList& renewals = GetContractRenewals();
    int changed = 0;
    for (int i = 0; i < renewals.Count(); ++i) {
        const TOrvoContractRenewalItem* item = renewals.Renewal(i);
        const INullDateTimePtr signed_ = item->GetIntf()->GetSignedDate();
        // A renewal without a signed date is not checked here.
        if (!signed_->GetIsNull() && rtl::CompareDateTime(signed_->GetDateTime(), EndOfToday()) > 0)
            throw EOrvoException(QStringLiteral("A contract renewal's \"Signed Date\" may not be later than today."));
        // An item whose GetSelected is false counts as added or changed. The first raises the
        // counter to 1 and passes, the second makes it 2 and throws; selected items never reach
        // the increment.
        if (!item->GetSelected() && ++changed > 1)
            throw EOrvoException(QStringLiteral("Only one renewal may be added or changed at a time"));
    }
}

// The letter depends only on whether a disconnection date is present, not on the current time, so
// a date still to come also gives "D: ". Without either date the text is just "A: ".
QString TOrvoLightContract::StatusDescription() const
{
    const QString format = QStringLiteral("yyyy/mm/dd hh:mm:ss");
    if (DisconDate->GetIsNull())
        return QStringLiteral("A: ") + (ActiveDate->GetIsNull() ? QString() : rtl::FormatDateTime(format, ActiveDate->GetDateTime()));
    return QStringLiteral("D: ") + rtl::FormatDateTime(format, DisconDate->GetDateTime());
}

QString TOrvoLightContract::LastModifiedByFullName() const
{
    QStringList entries;
    // Last name first. Empty names are left out, so one missing name leaves no stray comma and two
    // give an empty text.
    for (const QString& name : {LastModifiedByLastName, LastModifiedByFirstName}) {
        if (name.isEmpty())
            continue;
        // Quotes keep a comma inside a name apart from the separator, and inner quotes are
        // doubled. Last name Van Berg with first name Ann gives "Van Berg",Ann.
        const bool quote = name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char(',')) || name.contains(QLatin1Char('"'));
        entries << (quote ? QLatin1Char('"') + QString(name).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"') : name);
    }
    return entries.join(QLatin1Char(','));
}

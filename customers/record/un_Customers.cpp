/*
 * Holds one customer as an editable row plus owned collections: defaults for a new customer,
 * loading, copying, access to each value, and the checks a customer must pass. Scalar getters and
 * setters mostly work straight on the row's fields and translate null to a default, while
 * relationships, account types, statuses and task filters live in lists owned by the object. The
 * constructor and Load set up state that Validate relies on later, such as the master status the
 * row was loaded with and the phone prefix list. Database work that concerns the whole customer
 * goes through the data module reached by Dm().
 */
#include "un_Customers.h"
#include "dm_Customers.h"
#include "core/data/dm_Orvo.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "parties/masterstatus/un_CustCategoryStatuses.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include <map>

namespace {

// An integer setting; -1 when missing or not a number.
int CustomerIntSetting(const QString& Key)
{
    // Trimmed first, so a setting stored with blanks around it, such as " 12 ", still reads as 12
    // and does not fall back to -1.
    return rtl::StrToIntDef(THelperSeams::Setting(Key).trimmed(), -1);
}

} // namespace

// Copies value by value through the interface, so each destination setter applies its own rules
// for nulls, unchanged values and edit mode. State without an accessor pair here, such as the
// master status remembered by Load, is not carried over by this function. A value added to the
// interface has to be added here by hand, or copies will lack it.
void CopyOrvoCustomer(IOrvoCustomer& Source, IOrvoCustomer& Destination)
{
    Destination.SetAcctName(Source.GetAcctName());
    Destination.SetAcctNo(Source.GetAcctNo());
    Destination.SetAccountTypeID(Source.GetAccountTypeID());
    Destination.SetAccountRelationships(Source.GetAccountRelationships());
    // Either pointer is null when its customer was made without the billing hook; the billing part
    // is then skipped and the rest is still copied.
    ICustBillingCollections* srcBilling = Source.GetBillingCollections();
    ICustBillingCollections* dstBilling = Destination.GetBillingCollections();
    // Additional account numbers, charges and prepayments travel together.
    if (srcBilling && dstBilling)
        dstBilling->Assign(*srcBilling);
    Destination.SetAddress(Source.GetAddress());
    Destination.SetChargeInterestID(Source.GetChargeInterestID());
    Destination.SetCity(Source.GetCity());
    // In a TOrvoCustomer destination a changed value also loads the status record and refreshes
    // FCheckCustData, which is why that flag needs no line of its own here.
    Destination.SetMasterStatusID(Source.GetMasterStatusID());
    Destination.SetCompanyID(Source.GetCompanyID());
    Destination.SetCountryID(Source.GetCountryID());
    Destination.SetCustTypes(Source.GetCustTypes());
    Destination.SetFreqCSCalls(Source.GetFreqCSCalls());
    Destination.SetFreqCSCallsOverride(Source.GetFreqCSCallsOverride());
    Destination.SetVATExempt(Source.isVatExempt());
    Destination.SetNote(Source.GetNote());
    Destination.SetProfileBusinessID(Source.GetProfileBusinessID());
    Destination.SetProfileVolumeID(Source.GetProfileVolumeID());
    Destination.SetOfficeID(Source.GetOfficeID());
    Destination.SetReference(Source.GetReference());
    Destination.SetRegNo(Source.GetRegNo());
    Destination.SetStatus(Source.GetStatus());
    Destination.SetStreetAddress(Source.GetStreetAddress());
    Destination.SetStreetAddress1(Source.GetStreetAddress1());
    Destination.SetStreetAddress2(Source.GetStreetAddress2());
    Destination.SetStreetAddress3(Source.GetStreetAddress3());
    Destination.SetStreetCity(Source.GetStreetCity());
    Destination.SetStreetCountryID(Source.GetStreetCountryID());
    Destination.SetStreetZip(Source.GetStreetZip());
    Destination.SetTaskFilter(Source.GetTaskFilter());
    Destination.SetTradingAs(Source.GetTradingAs());
    Destination.SetUDebtCollectorID(Source.GetUDebtCollectorID());
    Destination.SetUOwnerID(Source.GetUOwnerID());
    Destination.SetURL(Source.GetURL());
    Destination.SetUServiceID(Source.GetUServiceID());
    Destination.SetUTechID(Source.GetUTechID());
    Destination.SetVATRegNo(Source.GetVATRegNo());
    Destination.SetZip(Source.GetZip());
    Destination.SetProfileStrategyID(Source.GetProfileStrategyID());
    Destination.SetMasterTelNo(Source.GetMasterTelNo());
    Destination.SetDebitOrderSettlementDiscount(Source.GetDebitOrderSettlementDiscount());
    Destination.SetDebitOrderDayOfMonth(Source.GetDebitOrderDayOfMonth());
    Destination.SetSVAStatusID(Source.GetSVAStatusID());
    Destination.SetSVAStatus(Source.GetSVAStatus());
    Destination.SetCPAConsumerType(Source.GetCPAConsumerType());
    Destination.SetCPAConsumerTypeID(Source.GetCPAConsumerTypeID());
    Destination.SetBRMcontactID(Source.GetBRMcontactID());
    Destination.SetSalesAdminContactID(Source.GetSalesAdminContactID());
    Destination.SetCompanyTypeId(Source.GetCompanyTypeId());
    Destination.setBankId(Source.getBankId());
    Destination.SetBankBranchNo(Source.GetBankBranchNo());
    Destination.SetBankAccountType(Source.GetBankAccountType());
    Destination.SetBankAccountNo(Source.GetBankAccountNo());
    Destination.SetDoSaveBpAgreement(Source.GetDoSaveBpAgreement());
    Destination.SetHasBpAgreement(Source.GetHasBpAgreement());
    Destination.SetBpSignedDate(Source.GetBpSignedDate());
    Destination.SetBpTermInMonths(Source.GetBpTermInMonths());
    Destination.SetBPRenewalDate(Source.GetBPRenewalDate());
    Destination.SetNotifyNonBrmChanges(Source.GetNotifyNonBrmChanges());
    Destination.SetExtensionCount(Source.GetExtensionCount());
    Destination.SetEngagementDate(Source.GetEngagementDate());
    Destination.SetBpManualVetting(Source.GetBpManualVetting());
    Destination.SetContactCount(Source.GetContactCount());
    Destination.SetSalesIndicatorId(Source.GetSalesIndicatorId());
    Destination.SetSalesIndicatorDescription(Source.GetSalesIndicatorDescription());
    Destination.SetSalesIndicatorColour(Source.GetSalesIndicatorColour());
    Destination.SetSalesIndicatorFromOwner(Source.GetSalesIndicatorFromOwner());
    Destination.SetSubIndustryId(Source.GetSubIndustryId());
    Destination.SetPrimSegInternat(Source.GetPrimSegInternat());
    Destination.SetPropTypeId(Source.GetPropTypeId());
    Destination.SetYearsAtProp(Source.GetYearsAtProp());
    Destination.SetSofsQuotationRefNo(Source.GetSofsQuotationRefNo());
}

// Builds a new customer with its defaults; Load later replaces the row for an existing one. Many
// defaults are -1, meaning nothing chosen yet, and Validate refuses several of them, so the user
// has to make those choices before the customer passes.
TOrvoCustomer::TOrvoCustomer() : TOrvoID(DataModuleClassOf<TdmCustomers>())
{
    // Made before LoadNewCollections receives this object, so the billing collections already
    // exist by then. With no hook filled the customer simply has none.
    if (TCustomerSeams::BillingCollections)
        FBillingCollections = TCustomerSeams::BillingCollections();
    Dm().LoadNewCollections(*this);
    SetMasterStatusID(-1);
    SetProfileVolumeID(CustomerIntSetting(QStringLiteral("DefaultCustProfVolID")));
    // Read once per object and kept for IsPotentialCustomer, so a later change of the setting is
    // seen by customers created after it.
    FDefaultCustCatIDPotential = CustomerIntSetting(QStringLiteral("CustCatIDPotential"));
    // When the setting is missing the office stays -1, and Validate then asks for one.
    SetOfficeID(CustomerIntSetting(QStringLiteral("DefaultOfficeID")));
    // One setting serves both the street and the postal address.
    const int country = CustomerIntSetting(QStringLiteral("DefaultCountryID"));
    SetStreetCountryID(country);
    SetCountryID(country);
    SetAccountTypeID(-1);
    SetUDebtCollectorID(-1);
    SetUOwnerID(OrvoGlobals().SessionUserID());   // a new customer makes no session
    SetUServiceID(-1);
    SetUTechID(-1);
    // Validate refuses -1 here, so a new customer starts with a value that already passes that
    // check.
    SetChargeInterestID(2);
    SetDebitOrderDayOfMonth(-1);
    setBankId(-1);
    SetBankAccountType(-1);
    SetYearsAtProp(-1);
}

TOrvoCustomer::~TOrvoCustomer() = default;

// The cast is unchecked and relies on the constructor handing the TdmCustomers class to TOrvoID; a
// different data module class there would make every use of Dm() undefined.
TdmCustomers& TOrvoCustomer::Dm() const { return static_cast<TdmCustomers&>(*GetDataModule()); }

void TOrvoCustomer::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    // The const_cast is needed because the interface's getters are not const: reading a list may
    // create it in the source, and reading an address or note refills its cache. The source's
    // stored values are not changed by this. A source that is no customer gets the base copy
    // alone.
    if (auto* src = dynamic_cast<const IOrvoCustomer*>(&Source))
        CopyOrvoCustomer(const_cast<IOrvoCustomer&>(*src), *this);
}

void TOrvoCustomer::Load(int ID)
{
    // The row has to be loaded first, since the steps below read their values from it.
    TOrvoID::Load(ID);
    const db::Field& sva = FieldByName(QStringLiteral("SVAstatusID"));
    // The SVA status is held in a member and not read from the row on demand, so it must be taken
    // over after each load; null becomes 0.
    SetSVAStatusID(sva.IsNull() ? 0 : sva.AsInteger());
    // The baseline for Validate: a customer loaded with status 5 has a status change checked by
    // the data module when the status is then anything but 5.
    FLoadedMasterStatusID = GetMasterStatusID();
    // Dropped so that the next Validate reads the setting afresh.
    FMasterTelNoExclusionList.reset();
    Dm().LoadBpAgreement(*this);
}

// ---- collections: created on first use; setters copy into the owned list

TOrvoCustAccountRelationshipList& TOrvoCustomer::GetAccountRelationships()
{
    if (!FAccountRelationships)
        FAccountRelationships = std::make_unique<TOrvoCustAccountRelationshipList>();
    return *FAccountRelationships;
}

void TOrvoCustomer::SetAccountRelationships(const TOrvoCustAccountRelationshipList& Value)
{
    // Guards against a caller passing back the very list it got from the getter, which would
    // otherwise be assigned onto itself. The other list setters below do the same.
    if (&Value != FAccountRelationships.get())
        GetAccountRelationships().Assign(Value);
}

TOrvoCustTypeList& TOrvoCustomer::GetCustTypes()
{
    if (!FCustTypes)
        FCustTypes = std::make_unique<TOrvoCustTypeList>();
    return *FCustTypes;
}

void TOrvoCustomer::SetCustTypes(const TOrvoCustTypeList& Value)
{
    if (&Value != FCustTypes.get())
        GetCustTypes().Assign(Value);
}

TOrvoStatusList& TOrvoCustomer::GetStatus()
{
    if (!FStatus)
        FStatus = std::make_unique<TOrvoStatusList>();
    return *FStatus;
}

void TOrvoCustomer::SetStatus(const TOrvoStatusList& Value)
{
    if (&Value != FStatus.get())
        GetStatus().Assign(Value);
}

TOrvoCustTaskFilterList& TOrvoCustomer::GetTaskFilter()
{
    if (!FTaskFilterList)
        FTaskFilterList = std::make_unique<TOrvoCustTaskFilterList>();
    return *FTaskFilterList;
}

void TOrvoCustomer::SetTaskFilter(const TOrvoCustTaskFilterList& Value)
{
    if (&Value != FTaskFilterList.get())
        GetTaskFilter().Assign(Value);
}

void TOrvoCustomer::ReadLines(rtl::TStringList& Lines, const QString& Prefix) const
{
    Lines.Clear();
    for (int i = 1; i <= 3; ++i)
        Lines.Add(GetFieldStr(Prefix + QString::number(i)));
}

// The counterpart of ReadLines. Lines after the third are ignored, and a field with no line keeps
// its text: two lines leave Address3 as it was. To empty a field, pass an empty line in its place.
void TOrvoCustomer::WriteLines(const rtl::TStringList& Lines, const QString& Prefix)
{
    for (int i = 0; i < 3 && i < Lines.Count(); ++i)
        SetFieldStr(Prefix + QString::number(i + 1), Lines.Strings(i));
}

// The returned list is a cache refilled from the row on each call. Changes made to it do not reach
// the row and are overwritten by the next call; to change the address, pass a list to SetAddress.
// The street address and the note work the same way.
rtl::TStringList& TOrvoCustomer::GetAddress()
{
    if (!FAddress)
        FAddress = std::make_unique<rtl::TStringList>();
    ReadLines(*FAddress, QStringLiteral("Address"));
    return *FAddress;
}

void TOrvoCustomer::SetAddress(const rtl::TStringList& Value)
{
    const rtl::TStringList lines = Value;   // the value may be our own cache
    WriteLines(lines, QStringLiteral("Address"));
}

rtl::TStringList& TOrvoCustomer::GetStreetAddress()
{
    if (!FStreetAddress)
        FStreetAddress = std::make_unique<rtl::TStringList>();
    ReadLines(*FStreetAddress, QStringLiteral("StreetAddress"));
    return *FStreetAddress;
}

void TOrvoCustomer::SetStreetAddress(const rtl::TStringList& Value)
{
    const rtl::TStringList lines = Value;
    WriteLines(lines, QStringLiteral("StreetAddress"));
}

rtl::TStringList& TOrvoCustomer::GetNote()
{
    if (!FNote)
        FNote = std::make_unique<rtl::TStringList>();
    FNote->SetText(GetFieldStr(QStringLiteral("Note")));
    return *FNote;
}

void TOrvoCustomer::SetNote(const rtl::TStringList& Value)
{
    // The same lines keep the stored text (its line ends as they are).
    if (Kept(QStringLiteral("Note"), [&] { return GetNote().Text() == Value.Text(); }))
        return;
    // Every line gets its own line end, the last one included: "a" and "b" are stored as
    // "a\r\nb\r\n".
    QString text;
    for (int i = 0; i < Value.Count(); ++i)
        text += Value.Strings(i) + QStringLiteral("\r\n");
    // A note of nothing but blanks and line ends is stored as null. The trimming serves this test
    // alone; a note with real text keeps its outer blanks.
    if (text.trimmed().isEmpty())
        SetFieldVariant(QStringLiteral("Note"), QVariant());
    else
        SetFieldStrAsIs(QStringLiteral("Note"), text);
}

// ---- row values with their own null rules

TDebitOrderDayOfMonth TOrvoCustomer::GetDebitOrderDayOfMonth() const
{
    const db::Field& f = GetDataSet()->FieldByName(QStringLiteral("DebitOrderDate"));
    return f.IsNull() ? TDebitOrderDayOfMonth(-1) : TDebitOrderDayOfMonth(f.AsInteger());
}

void TOrvoCustomer::SetDebitOrderDayOfMonth(TDebitOrderDayOfMonth Value)
{
    SetFieldInt(QStringLiteral("DebitOrderDate"), Value);
}

rtl::Currency TOrvoCustomer::GetDebitOrderSettlementDiscount() const
{
    const db::Field& f = FieldByName(QStringLiteral("debitOrderSettlementDiscount"));
    return f.IsNull() ? rtl::Currency() : f.AsCurrency();
}

void TOrvoCustomer::SetDebitOrderSettlementDiscount(rtl::Currency Value)
{
    // The comparison goes through the getter, so it sees the value after null has been turned into
    // a default. When Kept reports the value as unchanged, the setter leaves before
    // EnsureEditMode. The other setters built on Kept follow this pattern.
    if (Kept(QStringLiteral("debitOrderSettlementDiscount"), [&] { return GetDebitOrderSettlementDiscount() == Value; }))
        return;
    // Fields written directly, not through SetFieldInt or SetFieldStr, need the row put into edit
    // mode first.
    EnsureEditMode();
    FieldByName(QStringLiteral("debitOrderSettlementDiscount")).SetAsCurrency(Value);
}

int TOrvoCustomer::GetFreqCSCalls() const
{
    const db::Field& f = FieldByName(QStringLiteral("FreqCSCalls"));
    return f.IsNull() ? 0 : f.AsInteger();
}

void TOrvoCustomer::SetFreqCSCalls(int Value)
{
    if (Kept(QStringLiteral("FreqCSCalls"), [&] { return GetFreqCSCalls() == Value; }))
        return;
    EnsureEditMode();
    FieldByName(QStringLiteral("FreqCSCalls")).SetAsInteger(Value);
}

int TOrvoCustomer::GetMasterStatusID() const { return GetFieldInt(QStringLiteral("CustCategoryStatusID")); }

void TOrvoCustomer::SetMasterStatusID(int Value)
{
    EnsureEditMode();
    // An unchanged status returns here, which saves loading the status record; FCheckCustData then
    // stays as it is.
    if (Value == GetMasterStatusID())
        return;
    // Stored as given: -1 is kept as -1, not null.
    FieldByName(QStringLiteral("CustCategoryStatusID")).SetAsInteger(Value);
    auto status = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustCategoryStatus>();
    status->Load(Value);
    // This flag decides whether Validate insists on a payment type, a CSM and an operations user,
    // so it must follow each change of status.
    FCheckCustData = status->GetCheckCustData();
}

void TOrvoCustomer::SetSVAStatusID(int Value)
{
    EnsureEditMode();
    FSVAStatusID = Value;
}

bool TOrvoCustomer::GetNotifyNonBrmChanges() const { return GetFieldBool(QStringLiteral("NotifyNonBrmChanges")); }

void TOrvoCustomer::SetNotifyNonBrmChanges(bool Value)
{
    if (Kept(QStringLiteral("NotifyNonBrmChanges"), [&] { return GetNotifyNonBrmChanges() == Value; }))
        return;
    EnsureEditMode();
    FieldByName(QStringLiteral("NotifyNonBrmChanges")).SetAsBoolean(Value);
}

TCustExtensionCount TOrvoCustomer::GetExtensionCount() const
{
    const db::Field& f = FieldByName(QStringLiteral("ExtensionCount"));
    return f.IsNull() ? 0 : f.AsInteger();
}

void TOrvoCustomer::SetExtensionCount(TCustExtensionCount Value)
{
    // Zero is passed on as -1, while other counts go through unchanged; the getter answers 0 for a
    // null field.
    SetFieldInt(QStringLiteral("ExtensionCount"), Value == 0 ? -1 : Value);
}

int TOrvoCustomer::GetSalesIndicatorColour() const
{
    const db::Field& f = FieldByName(QStringLiteral("SalesIndicatorColour"));
    return f.IsNull() ? 0 : f.AsInteger();
}

void TOrvoCustomer::SetSalesIndicatorColour(int Value)
{
    if (Kept(QStringLiteral("SalesIndicatorColour"), [&] { return GetSalesIndicatorColour() == Value; }))
        return;
    EnsureEditMode();
    FieldByName(QStringLiteral("SalesIndicatorColour")).SetAsInteger(Value);
}

std::uint8_t TOrvoCustomer::GetPropTypeId() const
{
    const db::Field& f = FieldByName(QStringLiteral("PropTypeId"));
    // The cast keeps the low eight bits, so the ids must lie within 0 to 255; 300 would read as
    // 44.
    return f.IsNull() ? 0 : std::uint8_t(f.AsInteger());
}

void TOrvoCustomer::SetPropTypeId(std::uint8_t Value)
{
    if (Kept(QStringLiteral("PropTypeId"), [&] { return GetPropTypeId() == Value; }))
        return;
    EnsureEditMode();
    FieldByName(QStringLiteral("PropTypeId")).SetAsInteger(Value);
}

double TOrvoCustomer::GetYearsAtProp() const
{
    const db::Field& f = GetDataSet()->FieldByName(QStringLiteral("YearsAtProp"));
    // Here -1 stands for unknown, because 0 is a real answer for someone who has just moved in.
    // The setter turns -1 back into null.
    return f.IsNull() ? -1 : f.AsFloat();
}

void TOrvoCustomer::SetYearsAtProp(double Value)
{
    if (Kept(QStringLiteral("YearsAtProp"), [&] { return GetYearsAtProp() == Value; }))
        return;
    EnsureEditMode();
    db::Field& f = FieldByName(QStringLiteral("YearsAtProp"));
    // The exact comparison works because -1 has an exact floating-point form; fractions such as
    // 2.5 are stored as given.
    if (Value == -1)
        f.Clear();
    else
        f.SetAsFloat(Value);
}

QString TOrvoCustomer::GetSofsQuotationRefNo() const { return GetFieldStr(QStringLiteral("SofsQuotationRefNo")).trimmed(); }

void TOrvoCustomer::SetSofsQuotationRefNo(const QString& Value) { SetFieldStr(QStringLiteral("SofsQuotationRefNo"), Value); }

// ---- account types

bool TOrvoCustomer::HasCustType(int CustTypeID)
{
    TOrvoCustTypeList& types = GetCustTypes();
    const int i = types.IndexOf(CustTypeID);
    // Being in the list is not enough: an entry can be there unselected. The index is tested first
    // because a missing type has no item to fetch.
    return i >= 0 && types.GetItem(i)->GetSelected();
}

const QList<int>& TOrvoCustomer::GetAcctOwnerCustTypes()
{
    // Queried once per object and kept, even when no type carries the flag. Load does not reset
    // it.
    if (!FAcctOwnerCustTypes) {
        QList<int> ids;
        // "= 1" rather than "= 'TRUE'": the same on SQL Server, and the
        // embedded database does not turn the text into a bit.
        dbproc::QueryDatabase(QStringLiteral("select*from dbo.CustType where AcctOwnerFlag = 1"),
                              [&](db::DataSet& ds) { ids << ds.FieldByName(QStringLiteral("CustTypeID")).AsInteger(); });
        // Assigned after the query has finished, so if the query throws, nothing partial is kept
        // and the next call tries again.
        FAcctOwnerCustTypes = ids;
    }
    return *FAcctOwnerCustTypes;
}

bool TOrvoCustomer::IsOwnerTypeFlagged()
{
    for (int id : GetAcctOwnerCustTypes())
        if (HasCustType(id))
            return true;
    return false;
}

bool TOrvoCustomer::IsPotentialCustomer() const { return GetMasterStatusID() == FDefaultCustCatIDPotential; }

// ---- validation

const QStringList& TOrvoCustomer::MasterTelNoExclusionList()
{
    if (!FMasterTelNoExclusionList)
        FMasterTelNoExclusionList = THelperSeams::Setting(QStringLiteral("MasterTelNoExclusionList")).split(QLatin1Char(','));
    return *FMasterTelNoExclusionList;
}

void TOrvoCustomer::CheckAccountRelationships()
{
    TOrvoCustAccountRelationshipList& list = GetAccountRelationships();
    if (list.Count() == 0)
        return;
    // The latest item per slave decides, removals included.
    std::map<int, const TOrvoCustAccountRelationship*> latest;
    for (int i = 0; i < list.Count(); ++i) {
        const TOrvoCustAccountRelationship* r = list.GetRelationship(i);
        // Keeps one entry per slave account, replaced when a later timestamp turns up; on equal
        // timestamps the one earlier in the list stays. If slave 7 appears at 10:00 with company 3
        // and at 11:00 with company 4, company 4 is compared below. The map points at items the
        // list owns, so the list must not change during the check.
        auto it = latest.find(r->GetSlaveCustID());
        if (it == latest.end())
            latest.emplace(r->GetSlaveCustID(), r);
        else if (r->GetTimestamped().Value > it->second->GetTimestamped().Value)
            it->second = r;
    }
    const int company = GetCompanyID();
    for (const auto& [slave, r] : latest)
        if (r->GetSlaveCustCompanyID() != company)
            throw EOrvoException(QStringLiteral("This account may only pay for other accounts with the same [Company] field value"));
}

// Throws at the first rule broken, so the order of the checks decides which message the user sees.
// Some rules apply to every customer, others just when the master status sets FCheckCustData.
void TOrvoCustomer::Validate()
{
    TOrvoID::Validate();
    if (GetAcctName().trimmed().isEmpty())
        throw ECannotBeEmpty(QStringLiteral("Account Name"));
    if (FCheckCustData && GetAccountTypeID() == -1)
        throw EMustBeSelected(QStringLiteral("Payment Type on the billing tab"));
    // The number is optional: empty or blank passes, but anything else must be numeric.
    const QString bankAccountNo = GetBankAccountNo();
    if (!bankAccountNo.trimmed().isEmpty() && !fn::IsNumeric(bankAccountNo))
        throw ENotNumeric(QStringLiteral("Bank account number"), bankAccountNo);
    if (GetChargeInterestID() == -1)
        throw EOrvoException(QStringLiteral("Charge Interest Type"));
    if (GetMasterStatusID() == -1)
        throw EOrvoException(QStringLiteral("Master status"));
    // Asked just for a stored customer whose status differs from the loaded one. It comes after
    // the -1 test, so the data module is not asked about a missing status. A non-empty answer is
    // the reason for refusal and is shown as it stands.
    if (GetID() > 0 && GetMasterStatusID() != FLoadedMasterStatusID) {
        const QString message = Dm().CustCheckMasterStatusChange(GetID(), GetMasterStatusID());
        if (!message.isEmpty())
            throw rtl::Exception(message);
    }
    if (GetCompanyID() == -1)
        throw EMustBeSelected(QStringLiteral("Company"));
    if (GetOfficeID() == -1)
        throw EMustBeSelected(QStringLiteral("Office"));
    if (GetUOwnerID() == -1)
        throw EMustBeSelected(QStringLiteral("Owner"));
    if (FCheckCustData && GetUServiceID() == -1)
        throw EMustBeSelected(QStringLiteral("CSM"));
    if (FCheckCustData && GetUTechID() == -1)
        throw EMustBeSelected(QStringLiteral("Operations"));
    const QString masterTelNo = GetMasterTelNo();
    for (const QString& entry : MasterTelNoExclusionList()) {
        // Trimmed as the customer form's own check trims: an entry after
        // ", " would otherwise never match.
        const QString prefix = entry.trimmed();
        // The empty test matters because every number starts with an empty prefix, so a stray
        // comma in the setting would block them all. With the setting "0800, 086" the prefixes are
        // "0800" and "086", and a number beginning 0861 is refused by the second.
        if (!prefix.isEmpty() && masterTelNo.startsWith(prefix))
            throw EOrvoException(QStringLiteral("Master Telephone numbers may not start with \"%1\"").arg(prefix));
    }
    CheckAccountRelationships();
    // The constructor leaves the bank account type at -1, so a customer with payment type 2 needs
    // an explicit choice.
    if (GetAccountTypeID() == 2 && GetBankAccountType() == -1)
        throw EOrvoException(QStringLiteral("A bank account type must be specified\r\nPlease Use \"Current (cheque)\" if not used or unknown."));
    // Required whatever the payment type or master status. The getter gives -1 for a null field
    // too, so a loaded customer without a day is stopped as well.
    if (GetDebitOrderDayOfMonth() == -1)
        throw EMustBeSelected(QStringLiteral("Debit Order Date"));
}

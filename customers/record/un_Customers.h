/*
 * Splits a customer into an abstract set of properties, which callers program against, and a
 * concrete class that stores them. Most single values go by field name through accessors such as
 * GetFieldInt and SetFieldStr, while the lists and text blocks are separate objects the record
 * owns, and the agreement details are plain members. Callers get the lists and text blocks by
 * reference and can change them in place, or hand over a whole one through the matching setter.
 * Five of the customer type questions come down to one lookup, HasCustType, each with a fixed type
 * ID.
 */
#pragma once
// The customer record: one customer (account) with its row, its child
// collections and its validation. Always handled as IOrvoCustomer, which the
// customer edit form implements too; CopyOrvoCustomer moves the whole state
// between the two in a fixed order.
//
//   auto cust = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();  // new: defaults from the settings
//   cust->SetAcctName("Acme"); ...; cust->Save();     // validates, then one transaction
//   cust->Load(42);
#include "core/domain/un_OrvoID.h"
#include "core/types/un_Types.h"
#include "customers/record/un_CustomerSeams.h"
#include "customers/relationships/un_CustAccountRelationships.h"
#include "platform/rtl/StringList.h"
#include <QList>
#include <QUuid>
#include <memory>
#include <optional>

// A forward declaration is enough, because this header names the type only in the reference that
// Dm() returns. Code that uses its members needs the full definition.
class TdmCustomers;

// Number of PABX extensions, 0..100.
using TCustExtensionCount = int;

// Inherits the persistent base virtually, so that a class which also gets that base virtually by
// another route holds a single copy of it. A property added here as a pure virtual must be
// implemented by each concrete customer class, or that class can no longer be instantiated, and it
// needs a place in CopyOrvoCustomer if it is to travel with a copy.
class IOrvoCustomer : public virtual IOrvoPersistentObject {
public:
    // QUuid turns a malformed string into a null ID instead of failing to compile, so a typing
    // slip here would show only at run time.
    static inline const QUuid IID{QStringLiteral("{8118591C-3BB7-4596-B56D-1D0D84E32722}")};
    // ---- getters and queries
    virtual QString GetAcctName() const = 0;
    virtual QString GetAcctNo() const = 0;
    // The reference is to a changeable list, so edits made through it reach the customer without a
    // setter call. An item marked deleted can still be in the list; code that walks it must check
    // GetDeleted(), as the list's own AssignTo does.
    virtual TOrvoCustAccountRelationshipList& GetAccountRelationships() = 0;
    virtual int GetAccountTypeID() const = 0;
    // Gives access to the line list itself and not to a copy. Code that needs the old lines after
    // a change must copy them first.
    virtual rtl::TStringList& GetAddress() = 0;
    virtual int GetChargeInterestID() const = 0;
    virtual QString GetCity() const = 0;
    virtual int GetCompanyID() const = 0;
    virtual int GetCountryID() const = 0;
    virtual QString GetCPAConsumerType() const = 0;
    virtual int GetCPAConsumerTypeID() const = 0;
    virtual TOrvoCustTypeList& GetCustTypes() = 0;
    virtual TDebitOrderDayOfMonth GetDebitOrderDayOfMonth() const = 0;
    virtual rtl::Currency GetDebitOrderSettlementDiscount() const = 0;
    virtual int GetFreqCSCalls() const = 0;
    virtual bool GetFreqCSCallsOverride() const = 0;
    virtual int GetMasterStatusID() const = 0;
    virtual QString GetMasterTelNo() const = 0;
    virtual rtl::TStringList& GetNote() = 0;
    virtual int GetOfficeID() const = 0;
    virtual int GetProfileBusinessID() const = 0;
    virtual int GetProfileStrategyID() const = 0;
    virtual int GetProfileVolumeID() const = 0;
    virtual QString GetReference() const = 0;
    virtual QString GetRegNo() const = 0;
    virtual TOrvoStatusList& GetStatus() = 0;
    virtual rtl::TStringList& GetStreetAddress() = 0;
    // The street lines can be reached one by one here or as a block through GetStreetAddress().
    // For the postal address this interface has only the block; its single lines are on
    // TOrvoCustomer.
    virtual QString GetStreetAddress1() const = 0;
    virtual QString GetStreetAddress2() const = 0;
    virtual QString GetStreetAddress3() const = 0;
    virtual QString GetStreetCity() const = 0;
    virtual int GetStreetCountryID() const = 0;
    virtual QString GetStreetZip() const = 0;
    virtual QString GetSVAStatus() const = 0;
    virtual void SetSVAStatus(const QString& Value) = 0;
    virtual int GetSVAStatusID() const = 0;
    virtual void SetSVAStatusID(int Value) = 0;
    virtual TOrvoCustTaskFilterList& GetTaskFilter() = 0;
    virtual QString GetTradingAs() const = 0;
    virtual int GetUDebtCollectorID() const = 0;
    virtual int GetUOwnerID() const = 0;
    virtual QString GetURL() const = 0;
    virtual int GetUServiceID() const = 0;
    virtual int GetUTechID() const = 0;
    virtual QString GetVATRegNo() const = 0;
    virtual QString GetZip() const = 0;
    // Not const, unlike IsPotentialCustomer, because the record answers through HasCustType, which
    // is not const either. A const IOrvoCustomer therefore cannot be asked this.
    virtual bool IsBusinessPartner() = 0;
    virtual bool IsDirectSales() = 0;
    virtual bool IsHardwareSupplier() = 0;
    virtual bool IsPABXSupplier() = 0;
    virtual bool IsPotentialCustomer() const = 0;
    virtual bool IsDRMQBranch() = 0;
    virtual bool IsOwnerTypeFlagged() = 0;
    virtual bool isVatExempt() const = 0;
    // ---- setters
    virtual void SetAcctName(const QString& Value) = 0;
    virtual void SetAcctNo(const QString& Value) = 0;
    // The list comes in by const reference, so the caller keeps ownership of the one it passes.
    virtual void SetAccountRelationships(const TOrvoCustAccountRelationshipList& Value) = 0;
    virtual void SetAccountTypeID(int Value) = 0;
    virtual void SetAddress(const rtl::TStringList& Value) = 0;
    virtual void SetChargeInterestID(int Value) = 0;
    virtual void SetCity(const QString& Value) = 0;
    virtual void SetCompanyID(int Value) = 0;
    virtual void SetCountryID(int Value) = 0;
    virtual void SetCPAConsumerType(const QString& Value) = 0;
    virtual void SetCPAConsumerTypeID(int Value) = 0;
    virtual void SetCustTypes(const TOrvoCustTypeList& Value) = 0;
    virtual void SetDebitOrderDayOfMonth(TDebitOrderDayOfMonth Value) = 0;
    virtual void SetDebitOrderSettlementDiscount(rtl::Currency Value) = 0;
    virtual void SetFreqCSCalls(int Value) = 0;
    virtual void SetFreqCSCallsOverride(bool Value) = 0;
    virtual void SetMasterStatusID(int Value) = 0;
    virtual void SetMasterTelNo(const QString& Value) = 0;
    virtual void SetNote(const rtl::TStringList& Value) = 0;
    virtual void SetOfficeID(int Value) = 0;
    virtual void SetProfileBusinessID(int Value) = 0;
    virtual void SetProfileStrategyID(int Value) = 0;
    virtual void SetProfileVolumeID(int Value) = 0;
    virtual void SetReference(const QString& Value) = 0;
    virtual void SetRegNo(const QString& Value) = 0;
    virtual void SetStatus(const TOrvoStatusList& Value) = 0;
    virtual void SetStreetAddress(const rtl::TStringList& Value) = 0;
    virtual void SetStreetAddress1(const QString& Value) = 0;
    virtual void SetStreetAddress2(const QString& Value) = 0;
    virtual void SetStreetAddress3(const QString& Value) = 0;
    virtual void SetStreetCity(const QString& Value) = 0;
    virtual void SetStreetCountryID(int Value) = 0;
    virtual void SetStreetZip(const QString& Value) = 0;
    virtual void SetTaskFilter(const TOrvoCustTaskFilterList& Value) = 0;
    virtual void SetTradingAs(const QString& Value) = 0;
    virtual void SetUDebtCollectorID(int Value) = 0;
    virtual void SetUOwnerID(int Value) = 0;
    virtual void SetURL(const QString& Value) = 0;
    virtual void SetUServiceID(int Value) = 0;
    virtual void SetUTechID(int Value) = 0;
    virtual void SetVATExempt(bool Value) = 0;
    virtual void SetVATRegNo(const QString& Value) = 0;
    virtual void SetZip(const QString& Value) = 0;
    // ---- getter/setter pairs
    virtual int GetBRMcontactID() const = 0;
    virtual void SetBRMcontactID(int Value) = 0;
    virtual int GetSalesAdminContactID() const = 0;
    virtual void SetSalesAdminContactID(int Value) = 0;
    virtual int GetCompanyTypeId() const = 0;
    virtual void SetCompanyTypeId(int Value) = 0;
    virtual int getBankId() const = 0;
    virtual void setBankId(int Value) = 0;
    virtual QString GetBankBranchNo() const = 0;
    virtual void SetBankBranchNo(const QString& Value) = 0;
    virtual int GetBankAccountType() const = 0;
    virtual void SetBankAccountType(int Value) = 0;
    virtual QString GetBankAccountNo() const = 0;
    virtual void SetBankAccountNo(const QString& Value) = 0;
    virtual bool GetDoSaveBpAgreement() const = 0;
    virtual void SetDoSaveBpAgreement(bool Value) = 0;
    virtual bool GetHasBpAgreement() const = 0;
    virtual void SetHasBpAgreement(bool Value) = 0;
    virtual rtl::TDateTime GetBpSignedDate() const = 0;
    virtual void SetBpSignedDate(rtl::TDateTime Value) = 0;
    virtual std::uint8_t GetBpTermInMonths() const = 0;
    // Eight unsigned bits hold 0 to 255 months. The type does not reject a larger number: an int
    // of 300 passed here arrives as 44 (300 - 256).
    virtual void SetBpTermInMonths(std::uint8_t Value) = 0;
    virtual rtl::TDateTime GetBPRenewalDate() const = 0;
    virtual void SetBPRenewalDate(rtl::TDateTime Value) = 0;
    virtual bool GetNotifyNonBrmChanges() const = 0;
    virtual void SetNotifyNonBrmChanges(bool Value) = 0;
    virtual TCustExtensionCount GetExtensionCount() const = 0;
    // The alias is a plain int, so the compiler accepts 150 as readily as 15. Keeping to the range
    // can only be a matter of run-time checks.
    virtual void SetExtensionCount(TCustExtensionCount Value) = 0;
    // Comes as an INullDateTimePtr, whereas the agreement's signed and renewal dates are plain
    // TDateTime values, so the two kinds need different handling when there is no date.
    virtual INullDateTimePtr GetEngagementDate() const = 0;
    virtual void SetEngagementDate(const INullDateTimePtr& Value) = 0;
    virtual bool GetBpManualVetting() const = 0;
    virtual void SetBpManualVetting(bool Value) = 0;
    virtual int GetContactCount() const = 0;
    virtual void SetContactCount(int Value) = 0;
    virtual int GetSalesIndicatorId() const = 0;
    virtual void SetSalesIndicatorId(int Value) = 0;
    virtual QString GetSalesIndicatorDescription() const = 0;
    virtual void SetSalesIndicatorDescription(const QString& Value) = 0;
    virtual int GetSalesIndicatorColour() const = 0;
    virtual void SetSalesIndicatorColour(int Value) = 0;
    virtual bool GetSalesIndicatorFromOwner() const = 0;
    virtual void SetSalesIndicatorFromOwner(bool Value) = 0;
    virtual int GetSubIndustryId() const = 0;
    virtual void SetSubIndustryId(int Value) = 0;
    virtual TNullBoolean GetPrimSegInternat() const = 0;
    virtual void SetPrimSegInternat(TNullBoolean Value) = 0;
    virtual std::uint8_t GetPropTypeId() const = 0;
    // The ID must fit in eight unsigned bits. An int of 256 would arrive as 0 and no longer name
    // the row it came from.
    virtual void SetPropTypeId(std::uint8_t Value) = 0;
    virtual double GetYearsAtProp() const = 0;
    virtual void SetYearsAtProp(double Value) = 0;
    virtual QString GetSofsQuotationRefNo() const = 0;
    virtual void SetSofsQuotationRefNo(const QString& Value) = 0;
    // The billing subsystem's collections (charges, prepayments, additional
    // account numbers); null until that subsystem installs its hook.
    virtual ICustBillingCollections* GetBillingCollections() = 0;
};
using IOrvoCustomerPtr = std::shared_ptr<IOrvoCustomer>;

// Every property from Source to Destination, in the order the customer form
// relies on (master status before company, company before office, office
// before the staff and the owner).
void CopyOrvoCustomer(IOrvoCustomer& Source, IOrvoCustomer& Destination);

// The unique_ptr members make this class impossible to copy by construction or assignment. State
// passes from one customer to another through Copy_ or CopyOrvoCustomer instead.
class TOrvoCustomer : public TOrvoID, public virtual IOrvoCustomer {
public:
    TOrvoCustomer();
    // Destroying the record also frees the lists and text blocks it owns, so a reference or
    // pointer taken from one of their getters must not be used afterwards.
    ~TOrvoCustomer() override;

    // The source is const here, while CopyOrvoCustomer takes its source as non-const, which it
    // needs in order to call list getters such as GetCustTypes().
    void Copy_(const IOrvoPersistentObject& Source) override;
    void Load(int ID) override;
    void Validate() override;

    // Each of these lines ties a property to a field name, and the two can differ: UOwnerID uses
    // ownerContactID, UServiceID uses serviceContactID and ProfileBusinessID uses ProfileBusID.
    // Follow the quoted name when tracing a value into the row, and leave it alone when renaming a
    // property. The macro has to suit the type on the interface, as ORVO_FIELD_NULLDATE does for
    // the INullDateTimePtr of EngagementDate.
    ORVO_FIELD_STR_ASIS(AcctName, "acctName")
    ORVO_FIELD_STR_ASIS(AcctNo, "acctNo")
    ORVO_FIELD_INT(AccountTypeID, "AccountTypeID")
    ORVO_FIELD_INT(ChargeInterestID, "ChargeInterestTypeID")
    ORVO_FIELD_STR(City, "City")
    ORVO_FIELD_INT(CompanyID, "CompanyID")
    ORVO_FIELD_INT(CountryID, "CountryID")
    ORVO_FIELD_STR_ASIS(CPAConsumerType, "CPAConsumerType")
    ORVO_FIELD_INT(CPAConsumerTypeID, "CPAConsumerTypeID")
    ORVO_FIELD_STR(MasterTelNo, "MasterTelNo")
    ORVO_FIELD_INT(OfficeID, "officeID")
    ORVO_FIELD_INT(ProfileBusinessID, "ProfileBusID")
    ORVO_FIELD_INT(ProfileStrategyID, "StrategyID")
    ORVO_FIELD_INT(ProfileVolumeID, "ProfileVolID")
    ORVO_FIELD_STR_ASIS(Reference, "reference")
    ORVO_FIELD_STR(RegNo, "RegNo")
    ORVO_FIELD_STR(StreetAddress1, "StreetAddress1")
    ORVO_FIELD_STR(StreetAddress2, "StreetAddress2")
    ORVO_FIELD_STR(StreetAddress3, "StreetAddress3")
    ORVO_FIELD_STR(StreetCity, "StreetCity")
    ORVO_FIELD_INT(StreetCountryID, "StreetCountryID")
    ORVO_FIELD_STR(StreetZip, "StreetZip")
    ORVO_FIELD_STR(SVAStatus, "SVAStatus")
    ORVO_FIELD_STR(TradingAs, "TradingAs")
    ORVO_FIELD_INT(UDebtCollectorID, "debtContactID")
    ORVO_FIELD_INT(UOwnerID, "ownerContactID")
    ORVO_FIELD_STR(URL, "URL")
    ORVO_FIELD_INT(UServiceID, "serviceContactID")
    ORVO_FIELD_INT(UTechID, "techContactID")
    ORVO_FIELD_STR(VATRegNo, "VATRegNo")
    ORVO_FIELD_STR(Zip, "Zip")
    ORVO_FIELD_BOOL(FreqCSCallsOverride, "FreqCSCallsOverride")
    ORVO_FIELD_INT(BRMcontactID, "BRMcontactID")
    ORVO_FIELD_INT(SalesAdminContactID, "SalesAdminContactID")
    ORVO_FIELD_INT(CompanyTypeId, "companyTypeId")
    ORVO_FIELD_STR(BankBranchNo, "bankBranchNo")
    ORVO_FIELD_INT(BankAccountType, "bankAccountType")
    ORVO_FIELD_STR(BankAccountNo, "BankAcctNo")
    ORVO_FIELD_NULLDATE(EngagementDate, "DscEngagementDate")
    ORVO_FIELD_BOOL(BpManualVetting, "BpManualVetting")
    ORVO_FIELD_INT(ContactCount, "ContactCount")
    ORVO_FIELD_INT(SalesIndicatorId, "SalesIndicatorId")
    ORVO_FIELD_STR_ASIS(SalesIndicatorDescription, "SalesIndicatorDescription")
    ORVO_FIELD_BOOL(SalesIndicatorFromOwner, "SalesIndicatorFromOwner")
    ORVO_FIELD_INT(SubIndustryId, "SubIndustryId")
    ORVO_FIELD_NULLBOOL(PrimSegInternat, "PrimSegInternat")

    int getBankId() const override { return GetFieldInt(QStringLiteral("bankId")); }
    // Written out because the interface spells this pair getBankId and setBankId, with a small
    // first letter, where the properties listed above have Get and Set.
    void setBankId(int Value) override { SetFieldInt(QStringLiteral("bankId"), Value); }
    bool isVatExempt() const override { return GetFieldBool(QStringLiteral("VATExempt")); }
    // The reader is called isVatExempt and the writer SetVATExempt, but both must name the same
    // field, or a value written here would not be read back.
    void SetVATExempt(bool Value) override { SetFieldBool(QStringLiteral("VATExempt"), Value); }

    TOrvoCustAccountRelationshipList& GetAccountRelationships() override;
    void SetAccountRelationships(const TOrvoCustAccountRelationshipList& Value) override;
    rtl::TStringList& GetAddress() override;
    void SetAddress(const rtl::TStringList& Value) override;
    TOrvoCustTypeList& GetCustTypes() override;
    void SetCustTypes(const TOrvoCustTypeList& Value) override;
    TDebitOrderDayOfMonth GetDebitOrderDayOfMonth() const override;
    void SetDebitOrderDayOfMonth(TDebitOrderDayOfMonth Value) override;
    rtl::Currency GetDebitOrderSettlementDiscount() const override;
    void SetDebitOrderSettlementDiscount(rtl::Currency Value) override;
    int GetFreqCSCalls() const override;
    void SetFreqCSCalls(int Value) override;
    int GetMasterStatusID() const override;
    void SetMasterStatusID(int Value) override;
    rtl::TStringList& GetNote() override;
    void SetNote(const rtl::TStringList& Value) override;
    TOrvoStatusList& GetStatus() override;
    void SetStatus(const TOrvoStatusList& Value) override;
    rtl::TStringList& GetStreetAddress() override;
    void SetStreetAddress(const rtl::TStringList& Value) override;
    // Answered from a member that starts at 0, unlike the text in SVAStatus, which has a field of
    // its own.
    int GetSVAStatusID() const override { return FSVAStatusID; }
    void SetSVAStatusID(int Value) override;
    TOrvoCustTaskFilterList& GetTaskFilter() override;
    void SetTaskFilter(const TOrvoCustTaskFilterList& Value) override;
    // Looks for a fixed ID among the customer's types, as the similar tests here do: 6 for this
    // one, 10 for direct sales, 2 for hardware, 3 for PABX and 1 for the DRMQ branch. A customer
    // holding types 2 and 6 is both a hardware supplier and a business partner. The numbers must
    // agree with the type rows in the database; renumbering a row there would make the test look
    // for the wrong type.
    bool IsBusinessPartner() override { return HasCustType(6); }
    bool IsDirectSales() override { return HasCustType(10); }
    bool IsHardwareSupplier() override { return HasCustType(2); }
    bool IsPABXSupplier() override { return HasCustType(3); }
    bool IsPotentialCustomer() const override;
    bool IsDRMQBranch() override { return HasCustType(1); }
    bool IsOwnerTypeFlagged() override;

    // This and the agreement properties after it, down to the renewal date, live in plain members
    // and not in named fields. Setting one leaves the others as they are: SetBpTermInMonths(24)
    // does not move the renewal date, so a caller that changes the term or the signed date must
    // set the new renewal date itself.
    bool GetDoSaveBpAgreement() const override { return FDoSaveBpAgreement; }
    void SetDoSaveBpAgreement(bool Value) override { FDoSaveBpAgreement = Value; }
    bool GetHasBpAgreement() const override { return FHasBpAgreement; }
    void SetHasBpAgreement(bool Value) override { FHasBpAgreement = Value; }
    rtl::TDateTime GetBpSignedDate() const override { return FBpSignedDate; }
    void SetBpSignedDate(rtl::TDateTime Value) override { FBpSignedDate = Value; }
    std::uint8_t GetBpTermInMonths() const override { return FBpTermInMonths; }
    void SetBpTermInMonths(std::uint8_t Value) override { FBpTermInMonths = Value; }
    rtl::TDateTime GetBPRenewalDate() const override { return FBPRenewalDate; }
    void SetBPRenewalDate(rtl::TDateTime Value) override { FBPRenewalDate = Value; }
    bool GetNotifyNonBrmChanges() const override;
    void SetNotifyNonBrmChanges(bool Value) override;
    TCustExtensionCount GetExtensionCount() const override;
    void SetExtensionCount(TCustExtensionCount Value) override;
    int GetSalesIndicatorColour() const override;
    void SetSalesIndicatorColour(int Value) override;
    std::uint8_t GetPropTypeId() const override;
    void SetPropTypeId(std::uint8_t Value) override;
    double GetYearsAtProp() const override;
    void SetYearsAtProp(double Value) override;
    QString GetSofsQuotationRefNo() const override;
    void SetSofsQuotationRefNo(const QString& Value) override;
    // The record keeps ownership: callers must not delete the pointer, nor hold it after the
    // record is gone.
    ICustBillingCollections* GetBillingCollections() override { return FBillingCollections.get(); }

    // Not on the interface.
    QString GetAddress1() const { return GetFieldStr(QStringLiteral("Address1")); }
    QString GetAddress2() const { return GetFieldStr(QStringLiteral("Address2")); }
    QString GetAddress3() const { return GetFieldStr(QStringLiteral("Address3")); }
    // Writes the field only. FAddress, the separate line list, is not updated by this method.
    void SetAddress1(const QString& Value) { SetFieldStr(QStringLiteral("Address1"), Value); }
    void SetAddress2(const QString& Value) { SetFieldStr(QStringLiteral("Address2"), Value); }
    void SetAddress3(const QString& Value) { SetFieldStr(QStringLiteral("Address3"), Value); }
    // A flag with its own field, apart from the engagement date. It is not on the interface, so
    // code that holds an IOrvoCustomer cannot ask for it.
    bool GetEngagementDateApplicable() const { return GetFieldBool(QStringLiteral("EngagementDateApplicable")); }
    void SetEngagementDateApplicable(bool Value) { SetFieldBool(QStringLiteral("EngagementDateApplicable"), Value); }
    // Goes through SetMasterStatusID and not straight to a field, so whatever that setter does
    // happens here too. The default ID starts as -1, and a call made before it has been filled
    // would pass -1 on as the status.
    void MakePotential() { SetMasterStatusID(FDefaultCustCatIDPotential); }
    const QList<int>& GetAcctOwnerCustTypes();
    bool CheckCustData() const { return FCheckCustData; }
    // The entries of the setting "MasterTelNoExclusionList", read on first use.
    const QStringList& MasterTelNoExclusionList();

private:
    // Const, yet it returns a changeable data module, so the const getters can reach the module as
    // well.
    TdmCustomers& Dm() const;
    bool HasCustType(int CustTypeID);
    void CheckAccountRelationships();
    // Three lines from three columns, and back (only the lines the list has).
    void ReadLines(rtl::TStringList& Lines, const QString& Prefix) const;
    // The two addresses use field names that differ only in their stem, Address1 to Address3 and
    // StreetAddress1 to StreetAddress3, which is what a prefix can tell apart.
    void WriteLines(const rtl::TStringList& Lines, const QString& Prefix);

    // Owned by this record alone, like the other unique_ptr members. C++ destroys members in
    // reverse order of declaration, so the billing collections go before the lists and text blocks
    // above them; keep that in mind when reordering.
    std::unique_ptr<TOrvoCustAccountRelationshipList> FAccountRelationships;
    std::unique_ptr<rtl::TStringList> FAddress;
    std::unique_ptr<TOrvoCustTypeList> FCustTypes;
    std::unique_ptr<rtl::TStringList> FNote;
    std::unique_ptr<TOrvoStatusList> FStatus;
    std::unique_ptr<rtl::TStringList> FStreetAddress;
    std::unique_ptr<TOrvoCustTaskFilterList> FTaskFilterList;
    std::unique_ptr<ICustBillingCollections> FBillingCollections;
    int FDefaultCustCatIDPotential = -1;
    bool FCheckCustData = false;
    // An optional tells "not read yet" from "read and empty". With a bare list, an empty setting
    // would look unread and be fetched again on each call.
    std::optional<QStringList> FMasterTelNoExclusionList;
    int FLoadedMasterStatusID = 0;
    bool FDoSaveBpAgreement = false;
    bool FHasBpAgreement = false;
    rtl::TDateTime FBpSignedDate;
    std::uint8_t FBpTermInMonths = 0;
    rtl::TDateTime FBPRenewalDate;
    int FSVAStatusID = 0;
    // Here too an unset value differs from an empty list, so having no owner types at all can be
    // kept as an answer.
    std::optional<QList<int>> FAcctOwnerCustTypes;
};

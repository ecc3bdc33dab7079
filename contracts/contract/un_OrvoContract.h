#pragma once
// The contract record over its database row, with its charges, active-lease
// limit history, leases, tariff periods, value-added-service periods,
// renewals and CDR-extension flag. Validate holds the contract rules; Save
// writes the row and everything on it in one transaction.
//
//   auto contract = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoContract>();
//   contract->SetCustomerID(custID);
//   contract->SetOutServiceID(serviceID);     // before the leases: their kind follows it
//   contract->GetContractLeases()->Add()...;
//   contract->Save();
#include "un_IOrvoContract.h"
#include <memory>

class TdmContracts;

class TOrvoContract : public TOrvoID, public virtual IOrvoContract {
public:
    TOrvoContract();
    ~TOrvoContract() override;

    void Copy_(const IOrvoPersistentObject& Source) override;
    void Validate() override;

    ORVO_FIELD_NULLDATE(ActiveDate, "ActiveDate")
    ORVO_FIELD_STR_ASIS(AdditionalDisconReasons, "AdditionalDisconReason")
    TOrvoChargeList& GetCharges() const override;
    void SetCharges(const TOrvoChargeList& Value) override { GetCharges().Assign(Value); }
    ORVO_FIELD_INT(ComparativeTariffTypeID, "ComparativeTariffTypeID")
    TOrvoContractRenewalList& GetContractRenewals() const override;
    void SetContractRenewals(const TOrvoContractRenewalList& Value) override { GetContractRenewals().Assign(Value); }
    TOrvoContractActiveLeaseCountList& GetContractActiveLeaseCounts() const override;
    void SetContractActiveLeaseCounts(const TOrvoContractActiveLeaseCountList& Value) override
    {
        GetContractActiveLeaseCounts().Assign(Value);
    }
    int GetCustomerID() const override;
    void SetCustomerID(int Value) override;
    // "TOrvoContract.GetContractLeases) - invalid allocate type" for an
    // allocate type the contract does not know.
    TOrvoContractLeaseList* GetContractLeases() const override;
    void SetContractLeases(const TOrvoContractLeaseList* Value) override;
    INullDateTimePtr GetDisconDate() const override { return GetFieldNullDate(QStringLiteral("DisconDate")); }
    // A set date loses its milliseconds and closes every open lease and period.
    void SetDisconDate(const INullDateTimePtr& Value) override;
    ORVO_FIELD_NULLDATE(DisconSalesDate, "DisconSalesDate")
    int GetEntityID() const override { return GetFieldInt(QStringLiteral("EntityID")); }
    void SetEntityID(int Value) override;
    ORVO_FIELD_DATETIME(SalesDate, "SalesDate")
    ORVO_FIELD_NULLDATE(ExpiryDate, "ExpiryDate")
    ORVO_FIELD_INT(OutServiceID, "OutServiceID")
    ORVO_FIELD_NULLDATE(TrialEndDate, "TrialDate")
    IOrvoContractTariffTypeListPtr GetContractTariffTypes() const override;
    void SetContractTariffTypes(const IOrvoContractTariffTypeListPtr& Value) override;
    ORVO_FIELD_DATETIME(SignedDate, "SignedDate")
    ORVO_FIELD_INT(NewLineType, "NewLineTypeID")
    ORVO_FIELD_INT(DisconType, "DisconTypeID")
    TOrvoVASContractTariffTypeList& GetVASContractTariffTypes() const override;
    void SetVASContractTariffTypes(const TOrvoVASContractTariffTypeList& Value) override
    {
        GetVASContractTariffTypes().Assign(Value);
    }
    bool getCdrExtensionData() const override { return FCdrExtensionData; }
    void setCdrExtensionData(bool Value) override { FCdrExtensionData = Value; }
    // Null reads 0.
    int GetOwnerContactID() const override;
    void SetOwnerContactID(int Value) override;
    ORVO_FIELD_INT(TermId, "termId")
    ORVO_FIELD_STR(BPSalesRep, "BPSalesRep")
    ORVO_FIELD_NULLDATE(FutureCancellationDate, "FutureCancellationDate")
    int GetRetentionContactID() const override { return GetFieldInt(QStringLiteral("RetentionContactId")); }
    void SetRetentionContactId(int Value) override { SetFieldInt(QStringLiteral("RetentionContactId"), Value); }
    ORVO_FIELD_INT(LateDisconType, "LateDisconTypeID")
    // Not of the interface and not saved.
    int GetComparativeGroupTariffTypeID() const { return GetFieldInt(QStringLiteral("ComparativeGroupTariffTypeID")); }
    void SetComparativeGroupTariffTypeID(int Value) { SetFieldInt(QStringLiteral("ComparativeGroupTariffTypeID"), Value); }

private:
    TdmContracts& Dm() const;
    void ValidateDates();
    void ValidateTariffTypes();
    void ValidateRenewals();

    mutable std::unique_ptr<TOrvoChargeList> FCharges;
    mutable std::unique_ptr<TOrvoContractActiveLeaseCountList> FActiveLeaseCounts;
    mutable std::unique_ptr<TOrvoContractLeaseList> FLeases;
    mutable IOrvoContractTariffTypeListPtr FTariffTypes;
    mutable std::unique_ptr<TOrvoVASContractTariffTypeList> FVASTariffTypes;
    mutable std::unique_ptr<TOrvoContractRenewalList> FRenewals;
    bool FCdrExtensionData = false;
};

// The small ID carrier of a contract; within the system only its ID is used.
class TOrvoLightContract {
public:
    int ID = -1;
    QString ServiceDescription;
    QString MasterTariffTypeDescription;
    INullDateTimePtr ActiveDate = CreateNullDateTime();
    INullDateTimePtr DisconDate = CreateNullDateTime();
    INullDateTimePtr LastModifiedDate = CreateNullDateTime();
    QString LastModifiedByFirstName;
    QString LastModifiedByLastName;
    // "A: " and the activation while not disconnected, else "D: " and the disconnection.
    QString StatusDescription() const;
    // "Last First" entries joined with a comma, each quoted when it holds a
    // blank, comma or double quote.
    QString LastModifiedByFullName() const;
};

#pragma once
// Customer account types ("Account Types" to the user; CustType in the
// tables): a customer holds any number of them. The fixed IDs below mean the
// same everywhere; holders of a type with AcctOwnerFlag are account owners.
// A member of the lookup-table pattern (windows in fm_CustTypes.h), whose
// front also answers two questions about customers.
#include "shell/lookups/un_Lookups.h"

#include <cstdint>

// The account types other code tests by ID.
enum TOrvoFixedCustType : int {
    fctOwnBranch = 1,
    fctHardwareSupplier = 2,
    fctPABXSupplier = 3,
    fctStockAccount = 5,
    fctBusinessPartner = 6,
    fctDirectSales = 10,
};

// The dealer relationship of a source and a destination customer.
enum TOrvoCustDealerRelationship : std::uint8_t {
    cdrNone = 0,
    cdrSourceIsDealerOfDest = 1,   // shown as "Dealer for dest."
    cdrDestIsDealerOfSource = 2,   // shown as "Dealer for source."
};

class IOrvoCustType : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{CECB637E-A199-4D78-9DE4-6EED66CF2B58}")};
    virtual bool GetAcctOwnerFlag() const = 0;
    virtual void SetAcctOwnerFlag(bool Value) = 0;
};
using IOrvoCustTypePtr = std::shared_ptr<IOrvoCustType>;

// Description, then AcctOwnerFlag.
void CopyOrvoCustType(const IOrvoCustType& Source, IOrvoCustType& Destination);

class TOrvoCustType : public TOrvoLookupID<IOrvoCustType> {
public:
    TOrvoCustType();
    ORVO_FIELD_BOOL(AcctOwnerFlag, "AcctOwnerFlag")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TdmCustTypes : public TdmLookup {
public:
    TdmCustTypes();

    db::Query* qryIsCustOfType = nullptr;
    db::Query* qryGetCustDealerReleationsShip = nullptr;

    bool IsCustOfType(int CustID, int CustTypeID);
    std::uint8_t GetCustDealerReleationsShip(int SourceCustID, int DestCustID);
};

class TOrvoCustTypes : public TDataInterface {
public:
    TOrvoCustTypes() : TDataInterface(std::make_unique<TdmCustTypes>()) {}
    // Whether the customer holds the type; customer -1 holds none, and the
    // database is not asked.
    bool IsCustOfType(int CustID, int CustTypeID) { return Module<TdmCustTypes>().IsCustOfType(CustID, CustTypeID); }
    // A TOrvoCustDealerRelationship value: the lowest byte of the server's answer.
    std::uint8_t GetCustDealerReleationsShip(int SourceCustID, int DestCustID)
    {
        return Module<TdmCustTypes>().GetCustDealerReleationsShip(SourceCustID, DestCustID);
    }
};

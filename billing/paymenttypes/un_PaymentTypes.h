#pragma once
// Account payment types (how a customer pays) and charge interest types (how
// interest is charged on arrears): two members of the lookup-table pattern,
// with the all-types lists the customer form fills its pickers from.
//
//   TOrvoIDStringList types;
//   TOrvoAccountTypes().GetAccountTypes(types);
#include "shell/lookups/un_Lookups.h"

class TOrvoIDStringList;
class TOrvoItemList;

class IOrvoAccountType : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{E60E4576-2034-4B11-B2C2-AC13B499F635}")};
};
using IOrvoAccountTypePtr = std::shared_ptr<IOrvoAccountType>;

// The description is stored as typed.
class TOrvoAccountType : public TOrvoLookupID<IOrvoAccountType> {
public:
    TOrvoAccountType();
};

class TdmAccountTypes : public TdmLookup {
public:
    TdmAccountTypes();
};

class TOrvoAccountTypes : public TDataInterface {
public:
    TOrvoAccountTypes() : TDataInterface(std::make_unique<TdmAccountTypes>()) {}
    // Every payment type; the item list is emptied first and every item is selected.
    void GetAccountTypes(TOrvoIDStringList& List);
    void GetAccountTypes(TOrvoItemList& List);
};

class IOrvoChargeInterestType : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{9A41C7E2-5B0D-4F63-8E1A-2D7C4B9F0A32}")};
};
using IOrvoChargeInterestTypePtr = std::shared_ptr<IOrvoChargeInterestType>;

// The description is stored as typed.
class TOrvoChargeInterestType : public TOrvoLookupID<IOrvoChargeInterestType> {
public:
    TOrvoChargeInterestType();
};

class TdmChargeInterestTypes : public TdmLookup {
public:
    TdmChargeInterestTypes();
    // Every charge interest type; the item list is emptied first and every item is selected.
    void GetChargeInterestTypes(TOrvoIDStringList& List);
    void GetChargeInterestTypes(TOrvoItemList& List);
};

#pragma once
// Banks with their universal branch codes, and bank account types: two
// members of the lookup-table pattern whose rows are never deleted. Blank
// descriptions and branch codes are stored as null.
//
//   auto bank = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoBank>();
//   bank->Load(ID);
//   QString code = bank->GetUniversalBranchCode();
#include "shell/lookups/un_Lookups.h"

class IOrvoBank : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{9A41C7E2-5B0D-4F63-8E1A-2D7C4B9F0A33}")};
    virtual QString GetUniversalBranchCode() const = 0;
    virtual void SetUniversalBranchCode(const QString& Value) = 0;
};
using IOrvoBankPtr = std::shared_ptr<IOrvoBank>;

// Description, then universal branch code.
void CopyOrvoBank(const IOrvoBank& Source, IOrvoBank& Destination);

class TOrvoBank : public TOrvoLookupID<IOrvoBank> {
public:
    TOrvoBank();
    ORVO_FIELD_STR(UniversalBranchCode, "UniversalBranchCode")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TdmBanks : public TdmLookup {
public:
    TdmBanks();
};

class TOrvoBanks : public TDataInterface {
public:
    TOrvoBanks() : TDataInterface(std::make_unique<TdmBanks>()) {}
};

class IOrvoBankAccountType : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{9A41C7E2-5B0D-4F63-8E1A-2D7C4B9F0A34}")};
};
using IOrvoBankAccountTypePtr = std::shared_ptr<IOrvoBankAccountType>;

class TOrvoBankAccountType : public TOrvoLookupID<IOrvoBankAccountType> {
public:
    TOrvoBankAccountType();
};

class TdmBankAccountTypes : public TdmLookup {
public:
    TdmBankAccountTypes();
};

class TOrvoBankAccountTypes : public TDataInterface {
public:
    TOrvoBankAccountTypes() : TDataInterface(std::make_unique<TdmBankAccountTypes>()) {}
};

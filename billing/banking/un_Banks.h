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
    static inline const QUuid IID{QStringLiteral("{6223E1E9-C671-463A-BF72-65CE04D36D22}")};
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
    static inline const QUuid IID{QStringLiteral("{05FC4916-DDFF-43D3-AD48-5DA31D405A72}")};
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

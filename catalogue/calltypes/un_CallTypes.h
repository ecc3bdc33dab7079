#pragma once
// Call types: the kinds of call, each in a call type group and optionally
// naming a route CDR type. The record, its copy procedure, its data module
// (the lookup pattern's get and list queries) and the data-access front.
//
//   auto type = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCallType>();
//   type->SetDescription("Local");
//   type->SetGroupCallTypeId(1);
//   type->SetRouteCdrTypeId(-1);   // stored as null
//   type->Save();
#include "shell/lookups/un_Lookups.h"

class IOrvoCallType : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{B0559A1F-6B27-48A7-8EB1-1539F600245A}")};
    // -1: none.
    virtual int GetGroupCallTypeId() const = 0;
    virtual void SetGroupCallTypeId(int Value) = 0;
    // -1: none.
    virtual int GetRouteCdrTypeId() const = 0;
    virtual void SetRouteCdrTypeId(int Value) = 0;
};
using IOrvoCallTypePtr = std::shared_ptr<IOrvoCallType>;

// Description, GroupCallTypeId, RouteCdrTypeId.
void CopyOrvoCallType(const IOrvoCallType& Source, IOrvoCallType& Destination);

class TOrvoCallType : public TOrvoLookupID<IOrvoCallType> {
public:
    TOrvoCallType();
    ORVO_FIELD_INT(GroupCallTypeId, "GroupCallTypeId")
    ORVO_FIELD_INT(RouteCdrTypeId, "RouteCdrTypeId")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TdmCallTypes : public TdmLookup {
public:
    TdmCallTypes();
    db::Query* const qryGetCallType;
    db::Query* const qryViewCallTypes;
};

class TOrvoCallTypes : public TDataInterface {
public:
    TOrvoCallTypes() : TDataInterface(std::make_unique<TdmCallTypes>()) {}
};

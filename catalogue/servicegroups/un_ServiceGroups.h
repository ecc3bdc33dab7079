#pragma once
// Service groups: every service belongs to one, and the group decides its
// direction (a service is inbound exactly when its group is). Outbound groups
// carry the default allocation type and lease count for their services. The
// group record, its copy procedure and the data-access front.
//
//   auto group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceGroup>();
//   group->Load(groupID);
//   if (group->GetInbound()) ...
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"
#include "core/types/un_Types.h"

class TdmServiceGroups;
class TOrvoIDStringList;

class IOrvoServiceGroup : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{8C4D44DD-0762-400D-8FD4-28A8CFB6E9AA}")};
    virtual QString GetDescription() const = 0;
    virtual bool GetInbound() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual void SetInbound(bool Value) = 0;
    // 0 = no limit; a null column reads -1.
    virtual int GetDefaultLeasecount() const = 0;
    virtual void SetDefaultLeasecount(int Value) = 0;
    virtual TContractAllocType GetDefaultAllocateType() const = 0;
    virtual void SetDefaultAllocateType(TContractAllocType Value) = 0;
    // The type's name as the server gives it; shown only.
    virtual QString GetDefaultAllocateTypeDescr() const = 0;
    virtual void SetDefaultAllocateTypeDescr(const QString& Value) = 0;
};
using IOrvoServiceGroupPtr = std::shared_ptr<IOrvoServiceGroup>;

// Description, Inbound, DefaultLeasecount, DefaultAllocateType (not the
// type's name).
void CopyOrvoServiceGroup(const IOrvoServiceGroup& Source, IOrvoServiceGroup& Destination);

class TOrvoServiceGroup : public TOrvoID, public virtual IOrvoServiceGroup {
public:
    TOrvoServiceGroup();

    QString GetDescription() const override { return GetFieldStr(QStringLiteral("description")); }
    void SetDescription(const QString& Value) override { SetFieldStrAsIs(QStringLiteral("description"), Value); }
    bool GetInbound() const override { return GetFieldBool(QStringLiteral("inbound")); }
    void SetInbound(bool Value) override { SetFieldBool(QStringLiteral("inbound"), Value); }
    ORVO_FIELD_INT(DefaultLeasecount, "defaultContractLeasCount")
    TContractAllocType GetDefaultAllocateType() const override;
    void SetDefaultAllocateType(TContractAllocType Value) override;
    QString GetDefaultAllocateTypeDescr() const override { return GetFieldStr(QStringLiteral("DefaultAllocateTypeDescr")); }
    void SetDefaultAllocateTypeDescr(const QString& Value) override;

    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TOrvoServiceGroups : public TDataInterface {
public:
    TOrvoServiceGroups();

    bool GetIsInbound() const;
    void SetIsInbound(bool Value);
    // Clears List, then (description, ID) of the groups of that direction,
    // with the module's current search column and text.
    void GetServiceGroups(bool Inbound, TOrvoIDStringList& List);

private:
    TdmServiceGroups& Dm() const;
};

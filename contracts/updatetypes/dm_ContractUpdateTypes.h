#pragma once
// Contract update sub-types: the domain object of one sub-type (the reason a
// user picks within a category of contract change) and its data module, which
// also lists the update types, the sub-types offered for a kind of change on
// an outbound service, and the services a sub-type is excluded for.
//
//   auto subType = std::make_shared<dm_ContractUpdateTypes::TOrvoContractUpdateTypes>();
//   subType->Load(id);
//   subType->SetObsolete(true);
//   subType->Save();                     // generic save into dbo.ContractUpdateSubType
//
// The data-access object of the same name is in un_ContractUpdateTypes.h.
#include "core/data/dm_Data.h"
#include "core/domain/un_OrvoID.h"
#include <functional>

class IOwnedItemList;
class TOrvoIDStringList;

class IOrvoContractUpdateTypes : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{75B7043E-0C55-4198-951D-DD3FB136EEBC}")};
    virtual int GetSubTypeID() const = 0;
    virtual void SetSubTypeID(int Value) = 0;
    // The update type the sub-type belongs to; -1 for none.
    virtual int GetLinkID() const = 0;
    virtual void SetLinkID(int Value) = 0;
    virtual QString GetSubTypeDescription() const = 0;
    virtual void SetSubTypeDescription(const QString& Value) = 0;
    virtual bool GetObsolete() const = 0;
    virtual void SetObsolete(bool Value) = 0;
};
using IOrvoContractUpdateTypesPtr = std::shared_ptr<IOrvoContractUpdateTypes>;

// SubTypeID, LinkID, SubTypeDescription, Obsolete.
void CopyOrvoContractUpdateTypes(const IOrvoContractUpdateTypes& Source, IOrvoContractUpdateTypes& Destination);

namespace dm_ContractUpdateTypes {

class TOrvoContractUpdateTypes : public TOrvoID, public virtual IOrvoContractUpdateTypes {
public:
    TOrvoContractUpdateTypes();

    ORVO_FIELD_INT(SubTypeID, "UpdateSubTypeID")
    ORVO_FIELD_INT(LinkID, "UpdateTypeID")
    ORVO_FIELD_STR_ASIS(SubTypeDescription, "description")
    bool GetObsolete() const override { return GetFieldBool(QStringLiteral("deprecated")); }
    void SetObsolete(bool Value) override { SetFieldBool(QStringLiteral("deprecated"), Value); }

    // The ID, then the four properties.
    void Copy_(const IOrvoPersistentObject& Source) override;
};

} // namespace dm_ContractUpdateTypes

class TdmContractUpdateTypes : public TdmData {
public:
    TdmContractUpdateTypes();

    db::Query* qryGetContractUpdateSubType = nullptr;
    db::Query* qryViewContractUpdateTypes = nullptr;
    db::Query* qryGetUpdateTypes = nullptr;
    db::Query* qryGetFilteredUpdateSubTypes = nullptr;
    db::Query* qryViewContractUpdateTypeExcludedServices = nullptr;
    db::StoredProc* spUpdateContractUpdateTypeExcludedService = nullptr;

    // The kind that asks for every sub-type the server offers.
    static constexpr int AllFilterKinds = 255;

    QString ClassName() const override { return QStringLiteral("TdmContractUpdateTypes"); }
    TdmDataDef GetDataDef() const override;
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;
    // The search pair, then @TypeID from the type filter (-1 sent as null).
    void SetSearchParams() override;

    // The type the list shows; -1 for every type.
    int GetTypeIDFilter() const { return FTypeIDFilter; }
    void SetTypeIDFilter(int Value) { FTypeIDFilter = Value; }

    // Once per update type (ID, description); the query is closed afterwards,
    // also when Proc raises.
    void EnumUpdateTypes(const std::function<void(int ID, const QString& Description)>& Proc);
    // Clears List, then (description, ID) per update type.
    void GetUpdateTypes(TOrvoIDStringList& List);
    // Clears List, then one IIdentityDescription per offered sub-type. The
    // server takes the kind plus one; AllFilterKinds sends no kind at all.
    // OutServiceID -1 is sent as null.
    void GetFilteredUpdateSubTypes(int FilterKind, int OutServiceID, IOwnedItemList& List);
    // Clears List, then one IIdentityDescriptionCheckable per outbound
    // service, checked when the sub-type is excluded for it.
    void LoadContractUpdateTypeApplicableServices(int SubTypeID, IOwnedItemList& List);
    // One write per item in list order, changed or not; the caller runs them
    // inside its save transaction.
    void SaveContractUpdateTypeExcludedServices(int SubTypeID, const IOwnedItemList& List);

private:
    int FTypeIDFilter = -1;
};

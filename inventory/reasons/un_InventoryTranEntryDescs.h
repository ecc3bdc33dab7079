#pragma once
// Reasons for move: the lookup every inventory transaction entry takes its
// reason from ("New stock from supplier" is reason 4, the opening move of a
// new item). The record, its data module and the front; the windows are in
// fm_InventoryTranEntryDescs.h.
//
//   auto reason = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventoryTranEntryDesc>();
//   reason->LoadFromDescription("Repair");
//   if (reason->GetID() == -1) ... no reason of that description
#include "shell/lookups/un_Lookups.h"

class IOrvoInventoryTranEntryDesc : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{AAE3A65A-AE1C-410A-B952-D018BD5ED977}")};
    // Loads the reason of that description; the object stays as it was when none has it.
    virtual void LoadFromDescription(const QString& Description) = 0;
};
using IOrvoInventoryTranEntryDescPtr = std::shared_ptr<IOrvoInventoryTranEntryDesc>;

inline void CopyOrvoInventoryTranEntryDesc(const IOrvoInventoryTranEntryDesc& Source, IOrvoInventoryTranEntryDesc& Dest)
{
    CopyOrvoLookupDescription(Source, Dest);
}

// The text of "%s cannot be empty." for a blank description.
inline const QString InventoryTranEntryDescCaption = QStringLiteral("Description");

// A blank description is refused as it is set; any other is kept untrimmed.
void CheckInventoryTranEntryDescription(const QString& Value);

class TOrvoInventoryTranEntryDesc : public TOrvoLookupID<IOrvoInventoryTranEntryDesc> {
public:
    TOrvoInventoryTranEntryDesc();
    void SetDescription(const QString& Value) override;
    void LoadFromDescription(const QString& Description) override;
};

class TdmInventoryTranEntryDescs : public TdmLookup {
public:
    TdmInventoryTranEntryDescs();

    db::StoredProc* spGetInventoryTranEntryDescID = nullptr;
    db::StoredProc* spGetInventoryTranEntryDescIdFromDesc = nullptr;

    // @DescID of the procedure for that description; -1 when none.
    int RunDescIDLookup(db::StoredProc& Proc, const QString& Description);
};

class TOrvoInventoryTranEntryDescs : public TDataInterface {
public:
    TOrvoInventoryTranEntryDescs() : TDataInterface(std::make_unique<TdmInventoryTranEntryDescs>()) {}
    // The ID of the reason of that description, -1 when none.
    int GetDescID(const QString& Description);
    // The same through the look-up the record loads by.
    int GetDescIdFromDesc(const QString& Description);
};

#pragma once
// Stock groups: every stock type belongs to exactly one, the stock list
// filters by it and the stock tree of reports is built by it. The record, its
// data module and the front; the windows are in fm_StockGroups.h.
//
//   auto group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoStockGroup>();
//   group->Load(groupID);
//   TOrvoIDStringList groups; TOrvoStockGroups().GetEntities(groups);   // (description, ID) of every group
#include "shell/lookups/un_Lookups.h"

class IOrvoStockGroup : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{22C51DEF-7A93-4223-A0CF-A025645A6C51}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual bool GetTagged() const = 0;
    virtual void SetTagged(bool Value) = 0;
};
using IOrvoStockGroupPtr = std::shared_ptr<IOrvoStockGroup>;

// Description, then Tagged.
void CopyOrvoStockGroup(const IOrvoStockGroup& Source, IOrvoStockGroup& Dest);

class TOrvoStockGroup : public TOrvoID, public virtual IOrvoStockGroup {
public:
    TOrvoStockGroup();
    QString ClassName() const override { return QStringLiteral("TOrvoStockGroup"); }
    ORVO_FIELD_STR_ASIS(Description, "Description")
    ORVO_FIELD_BOOL(Tagged, "Tagged")
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TdmStockGroups : public TdmLookup {
public:
    TdmStockGroups();
};

class TOrvoStockGroups : public TDataInterface {
public:
    TOrvoStockGroups() : TDataInterface(std::make_unique<TdmStockGroups>()) {}
};

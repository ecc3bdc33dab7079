#pragma once
// The accounts a customer pays for (and, read the other way, who paid for it
// over time), as items the record, its data module and the customer form's
// list views pass between them; and the list of light customer references that
// customer groups and stock suppliers hold.
//
//   TOrvoCustAccountRelationshipList& list = customer->GetAccountRelationships();
//   auto* r = static_cast<TOrvoCustAccountRelationship*>(list.Add());
//   r->SetSlaveCustID(42); r->SetMasterCustID(customer->GetID()); r->SetHasChanged(true);
//   list.AssignTo(*lvPaysFor);   // rows of the items not marked deleted
#include "core/domain/un_Interfaces.h"
#include "core/lists/un_ItemList.h"
#include "core/lists/un_OrvoLists.h"
#include "core/types/un_Types.h"
#include "parties/custgroups/un_OrvoCust.h"
#include "platform/rtl/DateTime.h"
#include <QString>
#include <QUuid>
#include <memory>

#define ORVO_CUSTREL_PROPERTY(Type, Name)                                       \
public:                                                                        \
    Type Get##Name() const { return F##Name; }                                 \
    void Set##Name(const Type& Value) { F##Name = Value; }                     \
private:                                                                       \
    Type F##Name{};

class TOrvoCustAccountRelationship : public TOrvoItem {
    ORVO_CUSTREL_PROPERTY(int, SlaveCustID)
    ORVO_CUSTREL_PROPERTY(int, MasterCustID)
    ORVO_CUSTREL_PROPERTY(rtl::TDateTime, Timestamped)
    ORVO_CUSTREL_PROPERTY(int, ContactID)
    ORVO_CUSTREL_PROPERTY(QString, SlaveAcctNo)
    ORVO_CUSTREL_PROPERTY(QString, SlaveAcctName)
    ORVO_CUSTREL_PROPERTY(bool, Deleted)
    ORVO_CUSTREL_PROPERTY(int, SlaveCustCompanyID)
public:
    using TOrvoItem::Assign;
    using TOrvoItem::AssignTo;
    // A copied removal marks this item changed too, so the next save ends it.
    void Assign(const TOrvoItem& Source) override;
    // Caption = slave account number; sub-items: name, "yyyy/mm/dd hh:mm:ss".
    void AssignTo(QTreeWidgetItem& Row) const override;
    QString ClassName() const override { return QStringLiteral("TOrvoCustAccountRelationship"); }
};
#undef ORVO_CUSTREL_PROPERTY

class TOrvoCustAccountRelationshipList : public TOrvoItemList {
public:
    TOrvoCustAccountRelationshipList();
    explicit TOrvoCustAccountRelationshipList(const TOrvoItemClass& AClassType);
    using TOrvoItemList::AssignTo;
    // The items not marked deleted, in list order.
    void AssignTo(QTreeWidget& ListView) const override;
    // The first item of that slave, -1 when none.
    int IndexOfSlaveCustID(int ID) const;
    TOrvoCustAccountRelationship* GetRelationship(int Index) const
    {
        return static_cast<TOrvoCustAccountRelationship*>(GetItem(Index));
    }
    QString ClassName() const override { return QStringLiteral("TOrvoCustAccountRelationshipList"); }
};

// The light customer references (IOrvoCust, TOrvoCustList) are the customer
// groups' own, in parties/custgroups/un_OrvoCust.h.

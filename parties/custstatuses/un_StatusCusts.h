#pragma once
// Customer statuses: markers a customer may hold any number of besides its
// master status. A status may carry a pop-up message, which the customer
// services workbench shows when a customer holding it is selected. A member
// of the lookup-table pattern: record, data module, front (windows in
// fm_StatusCusts.h).
#include "core/lists/un_ItemList.h"
#include "shell/lookups/un_Lookups.h"

class TOrvoIDStringList;

class IOrvoStatusCust : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{50BFD4F1-75BB-452D-95EC-E59430504428}")};
    virtual QString GetPopupMessage() const = 0;
    virtual void SetPopupMessage(const QString& Value) = 0;
};
using IOrvoStatusCustPtr = std::shared_ptr<IOrvoStatusCust>;

// Description, then PopupMessage.
void CopyOrvoStatusCust(const IOrvoStatusCust& Source, IOrvoStatusCust& Destination);

class TOrvoStatusCust : public TOrvoLookupID<IOrvoStatusCust> {
public:
    TOrvoStatusCust();
    // Read and written without surrounding blanks and line breaks; a blank
    // message is stored as null.
    QString GetPopupMessage() const override;
    void SetPopupMessage(const QString& Value) override;
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TdmStatusCusts : public TdmLookup {
public:
    TdmStatusCusts();
};

class TOrvoStatusCusts : public TDataInterface {
public:
    TOrvoStatusCusts() : TDataInterface(std::make_unique<TdmStatusCusts>()) {}
    // The statuses of the list query under the current search settings:
    // (description, ID) pairs; ID/description items, cleared first, each Selected.
    void GetStatusCusts(TOrvoIDStringList& List);
    void GetStatusCusts(TOrvoItemList& List);
};

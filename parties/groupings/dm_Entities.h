#pragma once
// Data module of the groupings inside a customer: reads a customer's
// groupings (light records, or with their contracts and inventory items),
// inserts, renames and deletes groupings, moves contracts and inventory items
// into them, and looks a grouping up by description. Each call runs its
// statement at once; the callers' Save wraps them in one transaction.
//
//   TdmEntities dm;
//   IIdentityDescriptionPtr found = dm.GetEntityFromCustByDescription(custID, "Stock returns");
//   if (found->getId() <= 0) { TOrvoEntityDescription d; ...; dm.InsertEntityDescription(d); }
#include "core/data/dm_Basic.h"
#include "core/domain/un_Identity.h"
#include <QString>

class TOrvoEntities;
class TOrvoEntity;
class TOrvoEntityItem;
class TOrvoEntityItemList;
class TOrvoEntityDescription;
class TOrvoEntityDescriptionList;

class TdmEntities : public TdmBasic {
public:
    TdmEntities();
    QString ClassName() const override { return QStringLiteral("TdmEntities"); }

    db::Query* qryReadEntityDescriptions = nullptr;
    db::Query* qryReadEntities = nullptr;
    db::StoredProc* spInsertEntity = nullptr;
    db::StoredProc* spUpdateEntity = nullptr;
    db::StoredProc* spUpdateContractEntityItem = nullptr;
    db::StoredProc* spUpdateInventoryEntityItem = nullptr;
    db::StoredProc* spDeleteEntity = nullptr;
    db::StoredProc* spGetCustomerEntityByDescription = nullptr;

    // Inserts the grouping (Entity takes the new ID), then moves each of its
    // items into it.
    void InsertEntity(TOrvoEntity& Entity);
    void UpdateEntity(const TOrvoEntity& Entity);
    void DeleteEntity(const TOrvoEntity& Entity);
    // A contract or an inventory item moves into its EntityID; any other
    // kind of item is skipped.
    void UpdateEntityItem(const TOrvoEntityItem& EntityItem);
    void InsertEntities(TOrvoEntities& Entities);
    void UpdateEntities(const TOrvoEntities& Entities);
    void DeleteEntities(const TOrvoEntities& Entities);
    void UpdateEntityItems(const TOrvoEntityItemList& EntityItems);

    // Inserts a grouping from its record; the record takes the new ID.
    void InsertEntityDescription(TOrvoEntityDescription& EntityDescription);
    void InsertEntityDescriptions(TOrvoEntityDescriptionList& EntityDescriptions);
    void UpdateEntityDescription(const TOrvoEntityDescription& EntityDescription);
    void UpdateEntityDescriptions(const TOrvoEntityDescriptionList& EntityDescriptions);

    // Appends the customer's groupings with their items, in the server's order.
    void ReadEntities(int CustID, TOrvoEntities& Entities, bool ShowDisconnectedContracts);
    // Replaces the list's records by the customer's groupings.
    void ReadEntityDescriptions(int CustID, TOrvoEntityDescriptionList& EntityDescriptions);
    // The ID of the customer's grouping with that description, -1 when there
    // is none; the description stays empty.
    IIdentityDescriptionPtr GetEntityFromCustByDescription(int CustID, const QString& EntityDescription);

private:
    int RunInsert(int CustID, const QString& Description);
    void RunUpdate(int EntityID, int CustID, const QString& Description);
};

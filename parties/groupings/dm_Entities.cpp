/*
 * Reads and writes a customer's groupings, one statement per call. The statements are created once
 * in the constructor and reused, so parameters keep their last values and each method sets all its
 * inputs before running. Full groupings and light description records share RunInsert and
 * RunUpdate, and the plural methods loop over the single ones. An item belongs to a grouping
 * through the EntityID it carries, which is why an insert passes the new ID to the items before
 * writing them.
 */
#include "dm_Entities.h"
#include "un_Entities.h"
#include "un_EntityDescription.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_IDStrings.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

namespace EntitiesParam {
// These names are used both to declare the parameters and to find them again, and for the queries
// they must also match the :name markers in the SQL text.
const QString CustID = QStringLiteral("CustID");
const QString Description = QStringLiteral("Description");
const QString EntityID = QStringLiteral("EntityID");
const QString ContractID = QStringLiteral("ContractID");
const QString InventoryID = QStringLiteral("InventoryID");
const QString ShowDisconnectedContracts = QStringLiteral("showDisconnectedContracts");
constexpr int DescriptionSize = 50;
} // namespace EntitiesParam

TdmEntities::TdmEntities()
{
    using namespace EntitiesParam;
    qryReadEntityDescriptions = AddQuery(QStringLiteral("qryReadEntityDescriptions"),
                                         QStringLiteral("exec dbo.spViewEntityForCustomer @custid = :CustID"),
                                         {{CustID, FieldType::Integer}});
    qryReadEntities = AddQuery(QStringLiteral("qryReadEntities"),
                               QStringLiteral("exec dbo.spViewEntityItemsForCustomer @custID = :CustID, "
                                              "@showDisconnectedContracts = :showDisconnectedContracts"),
                               {{CustID, FieldType::Integer}, {ShowDisconnectedContracts, FieldType::Boolean}});
    // EntityID goes in empty and comes back holding the new grouping's ID, hence InputOutput.
    spInsertEntity = AddStoredProc(QStringLiteral("spInsertEntity"), QStringLiteral("dbo.spInsertEntity"),
                                   {db::ReturnValue,
                                    {CustID, FieldType::Integer},
                                    {Description, FieldType::WideString, ParamDirection::Input, DescriptionSize},
                                    {EntityID, FieldType::Integer, ParamDirection::InputOutput}});
    spUpdateEntity = AddStoredProc(QStringLiteral("spUpdateEntity"), QStringLiteral("dbo.spUpdateEntity"),
                                   {db::ReturnValue,
                                    {EntityID, FieldType::Integer},
                                    {CustID, FieldType::Integer},
                                    {Description, FieldType::WideString, ParamDirection::Input, DescriptionSize}});
    spUpdateContractEntityItem = AddStoredProc(QStringLiteral("spUpdateContractEntityItem"),
                                               QStringLiteral("dbo.spUpdateContractEntityItem"),
                                               {db::ReturnValue, {ContractID, FieldType::Integer}, {EntityID, FieldType::Integer}});
    spUpdateInventoryEntityItem = AddStoredProc(QStringLiteral("spUpdateInventoryEntityItem"),
                                                QStringLiteral("dbo.spUpdateInventoryEntityItem"),
                                                {db::ReturnValue, {InventoryID, FieldType::Integer}, {EntityID, FieldType::Integer}});
    spDeleteEntity = AddStoredProc(QStringLiteral("spDeleteEntity"), QStringLiteral("dbo.spDeleteEntity"),
                                   {db::ReturnValue, {EntityID, FieldType::Integer}});
    // Description and EntityID can both come back from this procedure;
    // GetEntityFromCustByDescription reads only EntityID.
    spGetCustomerEntityByDescription = AddStoredProc(
        QStringLiteral("spGetCustomerEntityByDescription"), QStringLiteral("dbo.spGetCustomerEntityByDescription"),
        {db::ReturnValue,
         {EntitiesParam::CustID, FieldType::Integer},
         {Description, FieldType::WideString, ParamDirection::InputOutput, DescriptionSize},
         {EntityID, FieldType::Integer, ParamDirection::InputOutput}});
}

// Returns the ID the procedure leaves in its EntityID parameter. The callers store it in their
// object, which later updates and deletes depend on.
int TdmEntities::RunInsert(int CustID, const QString& Description)
{
    dbproc::SetDBIntParamValue(spInsertEntity->ParamByName(EntitiesParam::CustID), CustID);
    spInsertEntity->ParamByName(EntitiesParam::Description).SetAsString(Description);
    // Cleared each time: the output of the previous insert must not go out
    // as this one's input.
    spInsertEntity->ParamByName(EntitiesParam::EntityID).Clear();
    dbproc::RefreshIt(*spInsertEntity, false);
    return dbproc::GetDBIntParamValue(spInsertEntity->ParamByName(EntitiesParam::EntityID));
}

// The customer is sent along with the new description, so an object to be renamed must carry its
// CustID and not just its own ID.
void TdmEntities::RunUpdate(int EntityID, int CustID, const QString& Description)
{
    dbproc::SetDBIntParamValue(spUpdateEntity->ParamByName(EntitiesParam::EntityID), EntityID);
    dbproc::SetDBIntParamValue(spUpdateEntity->ParamByName(EntitiesParam::CustID), CustID);
    spUpdateEntity->ParamByName(EntitiesParam::Description).SetAsString(Description);
    dbproc::RefreshIt(*spUpdateEntity, false);
}

void TdmEntities::InsertEntity(TOrvoEntity& Entity)
{
    // The grouping goes first because its items need the ID. If the insert yields 42, a contract 7
    // in the list is then written with ContractID 7 and EntityID 42.
    Entity.SetID(RunInsert(Entity.GetCustID(), Entity.GetDescription()));
    TOrvoEntityItemList& items = Entity.GetEntityItems();
    for (int i = 0; i < items.GetCount(); ++i) {
        TOrvoEntityItem* item = items.GetEntityItem(i);
        // Replaces whatever grouping the item named before, so the object in memory agrees with
        // what is sent.
        item->SetEntityID(Entity.GetID());
        UpdateEntityItem(*item);
    }
}

// Writes the grouping's own data only. Items that were changed or moved need UpdateEntityItems as
// well.
void TdmEntities::UpdateEntity(const TOrvoEntity& Entity)
{
    RunUpdate(Entity.GetID(), Entity.GetCustID(), Entity.GetDescription());
}

// Only the ID is sent; the items held by the object are neither moved nor changed here.
void TdmEntities::DeleteEntity(const TOrvoEntity& Entity)
{
    dbproc::SetDBIntParamValue(spDeleteEntity->ParamByName(EntitiesParam::EntityID), Entity.GetID());
    dbproc::RefreshIt(*spDeleteEntity, false);
}

void TdmEntities::UpdateEntityItem(const TOrvoEntityItem& EntityItem)
{
    // The item's runtime type selects the procedure and the name of its key parameter. The two
    // must be set as a pair, since the name is looked up on that procedure. A new kind of item
    // needs a branch of its own, otherwise it is passed over without any notice.
    db::StoredProc* proc = nullptr;
    QString key;
    if (dynamic_cast<const TOrvoContractEntityItem*>(&EntityItem)) {
        proc = spUpdateContractEntityItem;
        key = EntitiesParam::ContractID;
    } else if (dynamic_cast<const TOrvoInventoryEntityItem*>(&EntityItem)) {
        proc = spUpdateInventoryEntityItem;
        key = EntitiesParam::InventoryID;
    } else {
        return;
    }
    // The item's ID is the contract's or the inventory item's own ID, while the grouping is named
    // by EntityID.
    dbproc::SetDBIntParamValue(proc->ParamByName(key), EntityItem.GetID());
    dbproc::SetDBIntParamValue(proc->ParamByName(EntitiesParam::EntityID), EntityItem.GetEntityID());
    dbproc::RefreshIt(*proc, false);
}

// The list is not const because each grouping takes its new ID. If one insert throws, the loop
// ends there with the earlier ones already run, so undoing them is up to the caller's transaction.
void TdmEntities::InsertEntities(TOrvoEntities& Entities)
{
    for (int i = 0; i < Entities.GetCount(); ++i)
        InsertEntity(*Entities.GetEntity(i));
}

void TdmEntities::UpdateEntities(const TOrvoEntities& Entities)
{
    for (int i = 0; i < Entities.GetCount(); ++i)
        UpdateEntity(*Entities.GetEntity(i));
}

void TdmEntities::DeleteEntities(const TOrvoEntities& Entities)
{
    for (int i = 0; i < Entities.GetCount(); ++i)
        DeleteEntity(*Entities.GetEntity(i));
}

// Each item goes to the grouping named by its own EntityID, so one list may spread items over
// several groupings.
void TdmEntities::UpdateEntityItems(const TOrvoEntityItemList& EntityItems)
{
    for (int i = 0; i < EntityItems.GetCount(); ++i)
        UpdateEntityItem(*EntityItems.GetEntityItem(i));
}

// The same insert as for a full grouping, but with no items to move afterwards.
void TdmEntities::InsertEntityDescription(TOrvoEntityDescription& EntityDescription)
{
    EntityDescription.SetID(RunInsert(EntityDescription.GetCustID(), EntityDescription.GetDescription()));
}

void TdmEntities::InsertEntityDescriptions(TOrvoEntityDescriptionList& EntityDescriptions)
{
    for (int i = 0; i < EntityDescriptions.GetCount(); ++i)
        InsertEntityDescription(*EntityDescriptions.GetEntityDescription(i));
}

void TdmEntities::UpdateEntityDescription(const TOrvoEntityDescription& EntityDescription)
{
    RunUpdate(EntityDescription.GetID(), EntityDescription.GetCustID(), EntityDescription.GetDescription());
}

void TdmEntities::UpdateEntityDescriptions(const TOrvoEntityDescriptionList& EntityDescriptions)
{
    for (int i = 0; i < EntityDescriptions.GetCount(); ++i)
        UpdateEntityDescription(*EntityDescriptions.GetEntityDescription(i));
}

// The target list is not cleared, so reading twice into the same one holds every grouping twice.
void TdmEntities::ReadEntities(int CustID, TOrvoEntities& Entities, bool ShowDisconnectedContracts)
{
    db::Query& q = *qryReadEntities;
    dbproc::SetDBIntParamValue(q.ParamByName(EntitiesParam::CustID), CustID);
    q.ParamByName(EntitiesParam::ShowDisconnectedContracts).SetAsBoolean(ShowDisconnectedContracts);
    // Closes the query on every way out, an exception included. It is declared before the query
    // runs so that a failure there is covered too.
    struct TCloseAtEnd {
        db::Query& Query;
        ~TCloseAtEnd() { Query.Close(); }
    } closeAtEnd{q};
    dbproc::RefreshIt(q, false);
    // The fields are looked up once. Their values follow the current row, so the same references
    // serve for every row below.
    const db::Field& id = q.FieldByName(QStringLiteral("ID"));
    const db::Field& entityDesc = q.FieldByName(QStringLiteral("EntityDesc"));
    const db::Field& contractID = q.FieldByName(QStringLiteral("ContractID"));
    const db::Field& inventoryID = q.FieldByName(QStringLiteral("InventoryID"));
    const db::Field& itemDesc = q.FieldByName(QStringLiteral("ItemDesc"));
    const db::Field& itemDate = q.FieldByName(QStringLiteral("ItemDate"));
    const db::Field& itemDesc2 = q.FieldByName(QStringLiteral("ItemDesc2"));
    while (!q.Eof()) {
        // Starts a grouping from the current row. Its ID comes from that same row, so the inner
        // loop runs at least once and moves on; without that the outer loop would never end.
        TOrvoEntity* entity = Entities.Add();
        entity->SetID(id.AsInteger());
        entity->SetCustID(CustID);
        entity->SetDescription(entityDesc.AsString());
        // The rows of one grouping follow each other.
        while (!q.Eof() && id.AsInteger() == entity->GetID()) {
            // A row with both IDs counts as a contract. A row with neither adds no item, which
            // lets a grouping without contents still appear in the result.
            if (!contractID.IsNull()) {
                auto item = std::make_unique<TOrvoContractEntityItem>();
                item->SetID(contractID.AsInteger());
                item->SetDateStatus(itemDate.AsString());
                item->SetDescription(itemDesc.AsString());
                item->SetEntityID(entity->GetID());
                entity->GetEntityItems().Add(std::move(item));
            } else if (!inventoryID.IsNull()) {
                // The two kinds share columns: ItemDate is the status date of a contract but the
                // time stamp of an inventory item, and ItemDesc2 is read only here, as the serial
                // number.
                auto item = std::make_unique<TOrvoInventoryEntityItem>();
                item->SetID(inventoryID.AsInteger());
                item->SetDescription(itemDesc.AsString());
                item->SetTimeStamped(itemDate.AsString());
                item->SetSerialNo(itemDesc2.AsString());
                item->SetEntityID(entity->GetID());
                entity->GetEntityItems().Add(std::move(item));
            }
            q.Next();
        }
    }
}

void TdmEntities::ReadEntityDescriptions(int CustID, TOrvoEntityDescriptionList& EntityDescriptions)
{
    db::Query& q = *qryReadEntityDescriptions;
    // Emptied before the query runs, so a failed read leaves an empty list and not the records of
    // another customer.
    EntityDescriptions.Clear();
    dbproc::SetDBIntParamValue(q.ParamByName(EntitiesParam::CustID), CustID);
    struct TCloseAtEnd {
        db::Query& Query;
        ~TCloseAtEnd() { Query.Close(); }
    } closeAtEnd{q};
    dbproc::RefreshIt(q, false);
    const db::Field& id = q.FieldByName(QStringLiteral("ID"));
    const db::Field& description = q.FieldByName(QStringLiteral("Description"));
    for (; !q.Eof(); q.Next()) {
        TOrvoEntityDescription* record = EntityDescriptions.Add();
        record->SetID(id.AsInteger());
        // Taken from the argument, as the customer is the same for all rows.
        record->SetCustID(CustID);
        record->SetDescription(description.AsString());
    }
}

IIdentityDescriptionPtr TdmEntities::GetEntityFromCustByDescription(int CustID, const QString& EntityDescription)
{
    db::StoredProc& sp = *spGetCustomerEntityByDescription;
    dbproc::SetDBIntParamValue(sp.ParamByName(EntitiesParam::CustID), CustID);
    sp.ParamByName(EntitiesParam::Description).SetAsString(EntityDescription);
    // Cleared each time: a grouping found by the previous lookup must not
    // answer this one.
    sp.ParamByName(EntitiesParam::EntityID).Clear();
    dbproc::RefreshIt(sp, false);
    // Only the ID tells whether a grouping was found. The description is left empty in both cases,
    // so it must not be used as the test.
    return std::make_shared<TOrvoMemoryIDString>(dbproc::GetDBIntParamValue(sp.ParamByName(EntitiesParam::EntityID)), QString());
}

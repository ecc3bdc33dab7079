/*
 * Reads and writes profile data types and, for types based on a list, the items of that list. A
 * save runs through the base class, with BeforeSave doing the actual writing through stored
 * procedures and Save restoring the in-memory IDs when it fails. A load fetches the type and then
 * its items level by level. The queries are shared by these methods and keep their parameters
 * between calls, so the parent parameter of the item query must be null again whenever top-level
 * items are wanted.
 */
#include "dm_ProfileDataTypes.h"
#include "un_ProfileDataTypes.h"
#include "core/types/un_Types.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/StringList.h"

#include <QSet>
#include <vector>

using db::FieldType;
using db::ParamDirection;

namespace {

// Only types with this base type have their list items written in BeforeSave.
constexpr int ProfDataListBaseType = int(TOrvoProfBaseDataType::pdtList);

} // namespace

// Parameters set after their statements are declared.
namespace ProfDataTypesParam {
// These texts must match the placeholders in the SQL and the parameter names of the procedures,
// because ParamByName finds a parameter by them.
const QString ProfDataTypeID = QStringLiteral("ProfDataTypeID");
const QString ParentProfListItemID = QStringLiteral("ParentProfListItemID");
const QString ProfDataTypeGroupID = QStringLiteral("ProfDataTypeGroupID");
const QString ForCust = QStringLiteral("ForCust");
const QString ForContact = QStringLiteral("ForContact");
const QString BaseTypeID = QStringLiteral("BaseTypeID");
const QString Name = QStringLiteral("Name");
const QString AllowMultiple = QStringLiteral("AllowMultiple");
const QString AllowNull = QStringLiteral("AllowNull");
const QString ApplicableCust = QStringLiteral("ApplicableCust");
const QString ApplicableContact = QStringLiteral("ApplicableContact");
const QString DependantsExists = QStringLiteral("DependantsExists");
const QString ProfListItemID = QStringLiteral("ProfListItemID");
} // namespace ProfDataTypesParam

TdmProfileDataTypes::TdmProfileDataTypes()
{
    qryGetProfDataType = AddQuery(QStringLiteral("qryGetProfDataType"),
                                  QStringLiteral("exec dbo.spGetProfileDataType @ProfDataTypeID = :ProfDataTypeID"),
                                  {{ProfDataTypesParam::ProfDataTypeID, FieldType::Integer}});
    // The row is written by spProfDataTypeUpdate in BeforeSave; the generic
    // update step must write nothing.
    qryGetProfDataType->SetCachedUpdates(true);
    // Reporting the record as applied ends the update step without any SQL being sent for it.
    qryGetProfDataType->OnUpdateRecord = [](db::DataSet&, db::UpdateRequest, db::UpdateAction& Action) {
        Action = db::UpdateAction::Applied;
    };

    qryViewProfDataTypes = AddQuery(QStringLiteral("qryViewProfDataTypes"),
                                    QStringLiteral("exec dbo.spViewProfDataTypes @SearchColumn = :SearchColumn, @SearchText = :SearchText, "
                                                   "@ForCust = :ForCust, @ForContact = :ForContact"),
                                    {SearchColumnParam,
                                     SearchTextParam,
                                     {ProfDataTypesParam::ForCust, FieldType::Boolean, false},
                                     {ProfDataTypesParam::ForContact, FieldType::Boolean, false}});

    // Serves loading, the comparison of stored items before deletion, and the viewed list. A null
    // parent means the top level; an item's ID means its direct children.
    qryViewProfListItems = AddQuery(QStringLiteral("qryViewProfListItems"),
                                    QStringLiteral("exec dbo.spViewProfDataListItems @ProfDataTypeID = :ProfDataTypeID, "
                                                   "@ParentProfListItemID = :ParentProfListItemID"),
                                    {{ProfDataTypesParam::ProfDataTypeID, FieldType::Integer},
                                     {ProfDataTypesParam::ParentProfListItemID, FieldType::Integer}});

    qryViewProfBaseDataTypes = AddQuery(QStringLiteral("qryViewProfBaseDataTypes"),
                                        QStringLiteral("exec dbo.spViewProfBaseDataTypes @ProfDataTypeGroupID = :ProfDataTypeGroupID"),
                                        {{ProfDataTypesParam::ProfDataTypeGroupID, FieldType::Integer}});

    // The type ID goes both ways: -1 goes in for a new type, and BeforeSave reads the resulting ID
    // from the same parameter.
    spProfDataTypeUpdate = AddStoredProc(QStringLiteral("spProfDataTypeUpdate"), QStringLiteral("dbo.spProfDataTypeUpdate"),
                                         {db::ReturnValue,
                                          {ProfDataTypesParam::ProfDataTypeID, FieldType::Integer, ParamDirection::InputOutput},
                                          {ProfDataTypesParam::BaseTypeID, FieldType::Integer},
                                          {ProfDataTypesParam::Name, FieldType::WideString, ParamDirection::Input, 50},
                                          {ProfDataTypesParam::AllowMultiple, FieldType::Boolean},
                                          {ProfDataTypesParam::AllowNull, FieldType::Boolean},
                                          {ProfDataTypesParam::ApplicableCust, FieldType::Boolean},
                                          {ProfDataTypesParam::ApplicableContact, FieldType::Boolean}});

    spDeleteProfDataType = AddStoredProc(QStringLiteral("spDeleteProfDataType"), QStringLiteral("dbo.spDeleteProfDataType"),
                                         {db::ReturnValue,
                                          {ProfDataTypesParam::ProfDataTypeID, FieldType::Integer},
                                          {ProfDataTypesParam::DependantsExists, FieldType::Boolean, ParamDirection::InputOutput, 0, false}});

    spProfDataListItemAdd = AddStoredProc(QStringLiteral("spProfDataListItemAdd"), QStringLiteral("dbo.spProfDataListItemAdd"),
                                          {db::ReturnValue,
                                           {ProfDataTypesParam::ProfDataTypeID, FieldType::Integer},
                                           {ProfDataTypesParam::Name, FieldType::WideString, ParamDirection::Input, 50},
                                           {ProfDataTypesParam::ProfListItemID, FieldType::Integer, ParamDirection::InputOutput}});

    // Takes a single item ID, so DeleteRemovedListItems runs it once for each removed item.
    spProfDataListItemDelete = AddStoredProc(QStringLiteral("spProfDataListItemDelete"), QStringLiteral("dbo.spProfDataListItemDelete"),
                                             {db::ReturnValue, {ProfDataTypesParam::ProfListItemID, FieldType::Integer}});

    spProfDataListItemUpdate = AddStoredProc(QStringLiteral("spProfDataListItemUpdate"), QStringLiteral("dbo.spProfDataListItemUpdate"),
                                             {db::ReturnValue,
                                              {ProfDataTypesParam::ProfListItemID, FieldType::Integer},
                                              {ProfDataTypesParam::Name, FieldType::WideString, ParamDirection::Input, 50}});
}

db::DataSet* TdmProfileDataTypes::GetViewDataset() { return qryViewProfDataTypes; }

// Hands out a factory, so that each call of it makes a fresh, empty profile data type.
TdmDataDef TdmProfileDataTypes::GetDataDef() const
{
    return {[] { return IOrvoPersistentObjectPtr(std::make_shared<TOrvoProfileDataType>()); }, QString()};
}

// The same row that BeforeSave patches with the new ID.
db::DataSet* TdmProfileDataTypes::GetDataSet() { return qryGetProfDataType; }
db::DataSet* TdmProfileDataTypes::ItemViewDataSet() const { return qryViewProfListItems; }

// Writes the type first and its list items second, because a new type's items need the ID that the
// first procedure returns. An exception on the way leaves objects with IDs already set; Save puts
// them back.
void TdmProfileDataTypes::BeforeSave(IOrvoPersistentObject& Object)
{
    TdmData::BeforeSave(Object);
    auto& type = dynamic_cast<IOrvoProfileDataType&>(Object);
    // Must be read before SetID below, after which a new type can no longer be told from a stored
    // one.
    const bool wasStored = Object.GetID() != -1;
    spProfDataTypeUpdate->ParamByName(ProfDataTypesParam::ProfDataTypeID).SetAsInteger(Object.GetID());
    dbproc::SetDBIntParamValue(spProfDataTypeUpdate->ParamByName(ProfDataTypesParam::BaseTypeID), type.GetBaseTypeID());
    dbproc::SetDbParamValue(spProfDataTypeUpdate->ParamByName(ProfDataTypesParam::Name), type.GetName());
    spProfDataTypeUpdate->ParamByName(ProfDataTypesParam::AllowMultiple).SetAsBoolean(type.GetAllowMultiple());
    spProfDataTypeUpdate->ParamByName(ProfDataTypesParam::AllowNull).SetAsBoolean(type.GetAllowNull());
    spProfDataTypeUpdate->ParamByName(ProfDataTypesParam::ApplicableCust).SetAsBoolean(type.GetApplicCust());
    spProfDataTypeUpdate->ParamByName(ProfDataTypesParam::ApplicableContact).SetAsBoolean(type.GetApplicContact());
    spProfDataTypeUpdate->ExecProc();
    const int id = spProfDataTypeUpdate->ParamByName(ProfDataTypesParam::ProfDataTypeID).AsInteger();
    Object.SetID(id);
    // The base save takes a new object's ID from the row's first column.
    db::DataSet& row = *qryGetProfDataType;
    // A row that already carries the ID is left alone. For a new type the field is null, so the
    // ID, say 42, is put into the row; with cached updates on, Post keeps this in memory and
    // writes nothing to the table.
    if (row.FieldByName(QStringLiteral("ProfDataTypeID")).IsNull() || row.FieldByName(QStringLiteral("ProfDataTypeID")).AsInteger() != id) {
        row.Edit();
        row.FieldByName(QStringLiteral("ProfDataTypeID")).SetAsInteger(id);
        row.Post();
    }

    // Types with another base type end here, and their list items are neither written nor deleted.
    if (type.GetBaseTypeID() != ProfDataListBaseType)
        return;
    const IOwnedItemListPtr items = type.GetProfListItems();
    // A new type has no stored items that could have been removed.
    if (wasStored)
        DeleteRemovedListItems(id, *items);
    // Suppose 3, 5 and 8 are stored and the list now holds 5, 8 and a new item with ID -1. Then 3
    // has just been deleted, 5 and 8 are updated here, and the new item is added and gets its ID.
    for (int i = 0; i < items->Count(); ++i) {
        const auto item = IntfCast<IIDStringWithSubItems>(items->Item(i));
        if (item->getId() == -1) {
            spProfDataListItemAdd->ParamByName(ProfDataTypesParam::ProfDataTypeID).SetAsInteger(id);
            spProfDataListItemAdd->ParamByName(ProfDataTypesParam::Name).SetAsString(item->getDescription());
            // The parameter also carries output, so without this the ID returned for the previous
            // item would be sent in with the next one.
            spProfDataListItemAdd->ParamByName(ProfDataTypesParam::ProfListItemID).Clear();
            spProfDataListItemAdd->ExecProc();
            // Read back, so that the next save updates the item instead of
            // adding it once more.
            item->setId(spProfDataListItemAdd->ParamByName(ProfDataTypesParam::ProfListItemID).AsInteger());
            // Remembered so that Save can set the ID back to -1 if a later step fails.
            FAddedItems.push_back(item);
        } else {
            spProfDataListItemUpdate->ParamByName(ProfDataTypesParam::ProfListItemID).SetAsInteger(item->getId());
            spProfDataListItemUpdate->ParamByName(ProfDataTypesParam::Name).SetAsString(item->getDescription());
            spProfDataListItemUpdate->ExecProc();
        }
    }
}

// Wraps the base save so that the IDs in memory match the database after a failure. Without this,
// a second attempt would try to update a type and items that were never stored.
void TdmProfileDataTypes::Save(IOrvoPersistentObject& Object)
{
    const int oldID = Object.GetID();
    // BeforeSave only appends, so each save has to start with an empty record of added items.
    FAddedItems.clear();
    try {
        TdmData::Save(Object);
    } catch (...) {
        // The transaction was rolled back: what it stored is gone, so the
        // type and its items are new again.
        Object.SetID(oldID);
        for (const IIDStringWithSubItemsPtr& item : FAddedItems)
            item->setId(-1);
        FAddedItems.clear();
        // The caller still gets the original exception once the IDs are restored.
        throw;
    }
    // Drops the references, which would otherwise keep the items alive until the next save.
    FAddedItems.clear();
}

// Deletes the stored top-level items of the type that are no longer in Items, matching by ID only,
// so a renamed item counts as kept.
void TdmProfileDataTypes::DeleteRemovedListItems(int TypeID, const IOwnedItemList& Items)
{
    // New items put -1 into the set, which does no harm since stored rows are looked up by their
    // own IDs.
    QSet<int> kept;
    for (int i = 0; i < Items.Count(); ++i)
        kept.insert(IntfCast<IIDStringWithSubItems>(Items.Item(i))->getId());
    db::Query& q = *qryViewProfListItems;
    q.Close();
    q.ParamByName(ProfDataTypesParam::ProfDataTypeID).SetAsInteger(TypeID);
    // Null limits the query to the top level, the level that Items holds. A parent ID left from
    // another call would compare the wrong rows.
    q.ParamByName(ProfDataTypesParam::ParentProfListItemID).Clear();
    // The IDs are collected first and deleted after the query is closed, so no row is deleted
    // while the result is still being read.
    std::vector<int> removed;
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const int itemID = q.FieldByName(QStringLiteral("ProfListItemID")).AsInteger();
        if (!kept.contains(itemID))
            removed.push_back(itemID);
    }
    q.Close();
    for (const int itemID : removed) {
        spProfDataListItemDelete->ParamByName(ProfDataTypesParam::ProfListItemID).SetAsInteger(itemID);
        spProfDataListItemDelete->ExecProc();
    }
}

// The type comes first, because loading the items takes the type's ID from the object. The
// recursion below leaves the parent parameter at the last item it visited.
void TdmProfileDataTypes::Load(int ID, IOrvoPersistentObject& Object)
{
    TdmData::Load(ID, Object);
    LoadProfDataListSubItems(dynamic_cast<IOrvoProfileDataType&>(Object), nullptr);
    // Back to the top level, where GetProfDataListItems expects it.
    qryViewProfListItems->ParamByName(ProfDataTypesParam::ParentProfListItemID).Clear();
}

// Loads one level of items and then calls itself for each item on it; a null Parent means the top
// level. With top items 1 and 2, and 7 below 2, the query runs with the parents null, 1, 2 and 7,
// and an item without rows ends its branch. The stored items must form a tree, since a loop among
// parents would never end.
void TdmProfileDataTypes::LoadProfDataListSubItems(IOrvoProfileDataType& Type, const IIDStringWithSubItemsPtr& Parent)
{
    db::Query& q = *qryViewProfListItems;
    q.ParamByName(ProfDataTypesParam::ProfDataTypeID).SetAsInteger(Type.GetID());
    IOwnedItemListPtr target;
    if (!Parent) {
        target = Type.GetProfListItems();
        // Loading into an object that already has items replaces them instead of adding to them.
        target->Clear();
        q.ParamByName(ProfDataTypesParam::ParentProfListItemID).Clear();
    } else {
        q.ParamByName(ProfDataTypesParam::ParentProfListItemID).SetAsInteger(Parent->getId());
    }
    // Holds this level's items for the recursion, which reuses the one query and would lose the
    // current position if it ran inside the reading loop.
    std::vector<IIDStringWithSubItemsPtr> created;
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        const IIDStringWithSubItemsPtr item =
            Parent ? Parent->AddSubItem() : IntfCast<IIDStringWithSubItems>(target->Add());
        item->setId(q.FieldByName(QStringLiteral("ProfListItemID")).AsInteger());
        item->setDescription(q.FieldByName(QStringLiteral("Name")).AsString());
        created.push_back(item);
    }
    q.Close();
    for (const IIDStringWithSubItemsPtr& item : created)
        LoadProfDataListSubItems(Type, item);
}

// Appends the base types to List without clearing it, so a caller can put lines of its own in
// front. Each line's object slot holds the ID as a number, not a pointer to an object.
void TdmProfileDataTypes::GetBaseTypes(rtl::TStringList& List)
{
    db::Query& q = *qryViewProfBaseDataTypes;
    q.ParamByName(ProfDataTypesParam::ProfDataTypeGroupID).SetAsInteger(-1);
    q.Close();
    q.Open();
    List.BeginUpdate();
    // Both exits have to call EndUpdate and close the query, otherwise List would stay in its
    // update state after an exception.
    try {
        for (q.First(); !q.Eof(); q.Next())
            List.AddObject(q.FieldByName(QStringLiteral("Name")).AsString(),
                           rtl::TStringList::ObjectSlot(q.FieldByName(QStringLiteral("ProfBaseDataTypeID")).AsInteger()));
    } catch (...) {
        List.EndUpdate();
        q.Close();
        throw;
    }
    List.EndUpdate();
    q.Close();
}

// Replaces the content of List with the items of one data list, keeping each ID in the line's
// object slot. It does not set the parent parameter and relies on it being null, as Load leaves
// it. The query is also the one behind SetViewedDataListID, so a viewed list is closed and the
// viewed ID becomes ProfDataListID.
void TdmProfileDataTypes::GetProfDataListItems(int ProfDataListID, rtl::TStringList& List)
{
    List.Clear();
    db::Query& q = *qryViewProfListItems;
    q.ParamByName(ProfDataTypesParam::ProfDataTypeID).SetAsInteger(ProfDataListID);
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        List.AddObject(q.FieldByName(QStringLiteral("Name")).AsString(),
                       rtl::TStringList::ObjectSlot(q.FieldByName(QStringLiteral("ProfListItemID")).AsInteger()));
    q.Close();
}

// Fills AList through the same query that backs the search view. The filters set here stay in its
// parameters, and the view is closed at the end, so GetSelTypeID returns -1 until it is opened
// again.
void TdmProfileDataTypes::GetProfDataTypes(TOrvoProfDataTypeInfoList& AList, bool ForCust, bool ForContact)
{
    AList.Clear();
    db::Query& q = *qryViewProfDataTypes;
    if (ForCust || ForContact)
        q.ParamByName(SearchColumnParam.Name).SetAsString(QString());
    q.ParamByName(SearchTextParam.Name).SetAsString(QStringLiteral("%"));
    SetForCust(ForCust);
    SetForContact(ForContact);
    q.Close();
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        // The cast holds only because this list type creates TOrvoProfDataTypeInfo items; a list
        // whose Add made another type would break it.
        auto* item = static_cast<TOrvoProfDataTypeInfo*>(AList.Add());
        item->SetID(q.FieldByName(QStringLiteral("ProfDataTypeID")).AsInteger());
        item->SetDescription(q.FieldByName(QStringLiteral("Name")).AsString());
        item->SetBaseTypeID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("BaseTypeID"))));
    }
    q.Close();
}

// Asks the procedure to delete the type and reports through DependantsExists what it said about
// dependants. The caller must look at that flag, because no exception is raised here when it comes
// back true.
void TdmProfileDataTypes::DeleteProfDataType(int ProfDataTypeID, bool& DependantsExists)
{
    // Set before the call, so the caller sees false if ExecProc raises.
    DependantsExists = false;
    spDeleteProfDataType->ParamByName(ProfDataTypesParam::ProfDataTypeID).SetAsInteger(ProfDataTypeID);
    // Resets the two-way parameter, which still holds the answer of the previous call.
    spDeleteProfDataType->ParamByName(ProfDataTypesParam::DependantsExists).SetAsBoolean(false);
    spDeleteProfDataType->ExecProc();
    const db::Param& out = spDeleteProfDataType->ParamByName(ProfDataTypesParam::DependantsExists);
    // A null answer counts as no dependants.
    DependantsExists = !out.IsNull() && out.AsBoolean();
}

// The filter has no field of its own; the query parameter holds it, and null reads as false.
bool TdmProfileDataTypes::GetForCust() const
{
    const db::Param& p = qryViewProfDataTypes->ParamByName(ProfDataTypesParam::ForCust);
    return !p.IsNull() && p.AsBoolean();
}
// Changes only the parameter; rows already fetched stay until the query is opened again.
void TdmProfileDataTypes::SetForCust(bool Value) { qryViewProfDataTypes->ParamByName(ProfDataTypesParam::ForCust).SetAsBoolean(Value); }

bool TdmProfileDataTypes::GetForContact() const
{
    const db::Param& p = qryViewProfDataTypes->ParamByName(ProfDataTypesParam::ForContact);
    return !p.IsNull() && p.AsBoolean();
}
// Like SetForCust, this takes effect at the next opening of the view.
void TdmProfileDataTypes::SetForContact(bool Value)
{
    qryViewProfDataTypes->ParamByName(ProfDataTypesParam::ForContact).SetAsBoolean(Value);
}

// Answers from the item query's parameter, so it also reflects a type ID set there by loading,
// saving or GetProfDataListItems.
int TdmProfileDataTypes::GetViewedDataListID() const
{
    return dbproc::GetDBIntParamValue(qryViewProfListItems->ParamByName(ProfDataTypesParam::ProfDataTypeID));
}

// Shows the items of another data list by closing the query, changing its type ID and opening it
// again. With -1 it stays closed, so nothing is listed. The parent parameter is used as it stands,
// which is the top level as long as it is null.
void TdmProfileDataTypes::SetViewedDataListID(int Value)
{
    qryViewProfListItems->Close();
    qryViewProfListItems->ParamByName(ProfDataTypesParam::ProfDataTypeID).SetAsInteger(Value);
    if (Value != -1)
        qryViewProfListItems->Open();
}

// Returns the type ID of the view's current row, or -1 when there is none.
int TdmProfileDataTypes::GetSelTypeID() const
{
    const db::DataSet& v = *qryViewProfDataTypes;
    // Tested in this order so that a closed view is never asked for its rows or fields.
    if (!v.Active() || v.IsEmpty())
        return -1;
    return dbproc::GetDBIntFieldValue(v.FieldByName(QStringLiteral("ProfDataTypeID")));
}

// Reads the group from the same current row as GetSelTypeID, so the two answers belong together as
// long as the view does not move between the calls.
int TdmProfileDataTypes::GetSelTypeGroupID() const
{
    const db::DataSet& v = *qryViewProfDataTypes;
    if (!v.Active() || v.IsEmpty())
        return -1;
    return dbproc::GetDBIntFieldValue(v.FieldByName(QStringLiteral("ProfDataTypeGroupID")));
}

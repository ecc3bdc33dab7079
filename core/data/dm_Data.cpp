/*
 * Loads, lists and saves records through two datasets that the derived module supplies, one for a
 * single record and one for the list. An ID of -1 marks an unsaved object: Add opens the record
 * dataset with it and inserts a row, Load fills in the given ID, and Save picks insert or modify
 * by it. Save works in one transaction, with BeforeSave and AfterSave as hooks around the update.
 * The list methods hand over the search texts before reading.
 */
#include "dm_Data.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/domain/un_Identity.h"
#include "core/domain/un_OrvoID.h"
#include "core/lists/un_ItemList.h"
#include "core/lists/un_OrvoLists.h"
#include "un_dbProcedures.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

TdmData::TdmData()
{
    qryScopeIdentity = AddQuery(QStringLiteral("qryScopeIdentity"), QStringLiteral("select scope_identity()"));
    // In a constructor this virtual call reaches no override in a derived module.
    SetDatabaseConnection(nullptr);   // the session connection
}

void TdmData::BeforeSave(IOrvoPersistentObject&) {}

void TdmData::AfterSave(IOrvoPersistentObject& Object)
{
    // An override that does not call this version keeps the event from firing.
    if (DataSaveEvent)
        DataSaveEvent(Object);
}

static void DmDataSetTextParam(db::DataSet* DS, const QString& Name, const QString& Value)
{
    db::Params* params = nullptr;
    if (auto* q = dynamic_cast<db::Query*>(DS))
        params = &q->Params();
    else if (auto* p = dynamic_cast<db::StoredProc*>(DS))
        params = &p->Params();
    if (!params)
        return;
    // A statement without this parameter is left alone, so a list need not support searching.
    if (db::Param* p = params->FindParam(Name))
        p->SetAsString(Value);
}

void TdmData::SetSearchParams()
{
    db::DataSet* view = GetViewDataset();
    DmDataSetTextParam(view, QStringLiteral("SearchColumn"), SearchColumn);
    DmDataSetTextParam(view, QStringLiteral("SearchText"), SearchText);
}

static db::Params* DmDataParamsOf(db::DataSet& DS)
{
    if (auto* q = dynamic_cast<db::Query*>(&DS))
        return &q->Params();
    if (auto* p = dynamic_cast<db::StoredProc*>(&DS))
        return &p->Params();
    return nullptr;
}

// The get dataset's first parameter is the record's ID.
static void DmDataOpenWithID(db::DataSet& DS, int ID)
{
    // Closed first so that Open runs the statement again with the new ID.
    DS.Close();
    if (db::Params* params = DmDataParamsOf(DS); params && params->Count() > 0)
        (*params)[0].SetAsInteger(ID);
    DS.Open();
}

void TdmData::Add()
{
    db::DataSet& ds = *GetDataSet();
    DmDataOpenWithID(ds, -1);
    ds.Insert();
    dbproc::SetDataSetFieldsToOurDefaultStatus(ds);
    SetDataMode(TUpdateKind::ukInsert);
}

void TdmData::Delete(IOrvoPersistentObject&)
{
    throw EValidationException(QStringLiteral("Deleting domain objects is prohibited"));
}

void TdmData::GetEntities(TOrvoIDStringList& List)
{
    SetSearchParams();
    dbproc::GetIDListFromDB(List, *GetViewDataset(), 1, 0);
}

void TdmData::GetEntities(IOwnedItemList& List)
{
    // The IDs are read into a temporary first, so if reading fails List keeps its contents.
    TOrvoIDStringList ids;
    GetEntities(ids);
    List.Clear();
    for (int i = 0; i < ids.Count(); ++i) {
        const auto item = std::dynamic_pointer_cast<IIdentityDescription>(List.Add());
        if (!item)
            RaiseIntfCastError();
        item->setId(ids.GetObjectID(i));
        item->setDescription(ids.GetDescriptionValue(i));
    }
}

void TdmData::GetEntities(TOrvoItemList& List)
{
    TOrvoIDStringList ids;
    GetEntities(ids);
    List.Clear();
    for (int i = 0; i < ids.Count(); ++i) {
        TOrvoItem* item = List.Add();
        item->SetID(ids.GetObjectID(i));
        item->SetDescription(ids.GetDescriptionValue(i));
        item->SetSelected(true);
    }
}

QString TdmData::ObjectName() const
{
    // The class name as it is ("TdmCustomers"); only a name that itself
    // begins with "dm" loses those two letters.
    QString name = ClassName();
    if (name.startsWith(QLatin1String("dm")))
        name.remove(0, 2);
    return name;
}

void TdmData::Load(int ID, IOrvoPersistentObject& Object)
{
    db::DataSet& ds = *GetDataSet();
    DmDataOpenWithID(ds, ID);
    // An empty result is accepted for -1 only; for another ID it raises before the object's ID and
    // the data mode change.
    if (ID != -1 && ds.IsEmpty())
        throw EDataSetIsEmpty(ID, ObjectName());
    dbproc::SetDataSetFieldsToOurDefaultStatus(ds);
    Object.SetID(ID);
    SetDataMode(TUpdateKind::ukModify);
}

void TdmData::LoadViewDataSet()
{
    SetSearchParams();
    dbproc::RefreshIt(*GetViewDataset(), true);
    // Reached only if the refresh did not raise.
    ViewDatasetLoaded = true;
}

void TdmData::CloseDMData() { GetDataSet()->Close(); }

QString TdmData::GetTableName() const { return QStringLiteral("MinSearchLen_") + GetDataDef().TableName; }

void TdmData::Save(IOrvoPersistentObject& Object)
{
    db::DataSet& ds = *GetDataSet();
    // Clears just the update bit and keeps the other flags; names the dataset lacks are skipped.
    for (const QString& name : GetFieldsExcludedFromUpdate())
        if (db::Field* f = ds.FindField(name))
            f->Flags = db::ProviderFlags(f->Flags & ~db::pfInUpdate);
    SetDataMode(Object.GetID() == -1 ? TUpdateKind::ukInsert : TUpdateKind::ukModify);
    InTransaction([&] {
        ds.ResolveConnection()->ExecSQL(QStringLiteral("SET NOCOUNT ON"));
        ds.CheckBrowseMode();
        BeforeSave(Object);
        if (ds.CachedUpdates() && ds.UpdatesPending())
            ds.ApplyUpdates(-1);
        // Taken from the data mode, because the object's ID is about to change.
        const bool inserting = GetDataMode() == TUpdateKind::ukInsert;
        if (inserting) {
            // A first field of 42 becomes the ID; if it is null, scope_identity is asked, and if
            // that is null too, the object keeps -1.
            int newID = -1;
            if (ds.FieldCount() > 0 && !ds.Fields(0).IsNull()) {
                newID = ds.Fields(0).AsInteger();
            } else {
                qryScopeIdentity->Close();
                qryScopeIdentity->Open();
                if (!qryScopeIdentity->Fields(0).IsNull())
                    newID = qryScopeIdentity->Fields(0).AsInteger();
                qryScopeIdentity->Close();
            }
            // Set before AfterSave, so that it and DataSaveEvent see the new ID.
            Object.SetID(newID);
        }
        try {
            AfterSave(Object);
        } catch (...) {
            if (inserting) {
                // Once more a new, unsaved object with a fresh row; the unit
                // of work rolls the row back.
                Object.SetID(-1);
                ds.Close();
                Add();
            }
            // Rethrown so that InTransaction learns of the failure.
            throw;
        }
        // Done last, so a failing AfterSave leaves the cached changes uncommitted.
        if (ds.CachedUpdates())
            ds.CommitUpdates();
    });
}

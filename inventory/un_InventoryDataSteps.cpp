/*
 * Wraps a list query and a record save so that an exception in the caller's callback leaves the
 * query closed and a new record still marked as new.
 */
#include "un_InventoryDataSteps.h"
#include "core/data/dm_Data.h"
#include "core/domain/un_OrvoID.h"
#include "platform/data/DataSet.h"

void InventoryReadRows(db::Query& Query, const std::function<void(db::Query&)>& ToDo)
{
    Query.Close();
    try {
        Query.Open();
        for (Query.First(); !Query.Eof(); Query.Next())
            ToDo(Query);
    } catch (...) {
        Query.Close();
        throw;
    }
    Query.Close();
}

void InventorySaveThroughProc(TdmData& Module, IOrvoPersistentObject& Object, const std::function<void()>& WriteRow)
{
    // Read before the save, because WriteRow gives a new object its ID and the test would then
    // fail.
    const bool inserting = Object.GetID() <= 0;
    Module.SetDataMode(inserting ? TUpdateKind::ukInsert : TUpdateKind::ukModify);
    try {
        Module.InTransaction([&] {
            Module.BeforeSave(Object);
            WriteRow();
            Module.AfterSave(Object);
        });
    } catch (...) {
        // An ID already set by WriteRow would turn a retry into an update.
        if (inserting) {
            Object.SetID(-1);
            Module.SetDataMode(TUpdateKind::ukInsert);
        }
        throw;
    }
    Module.SetDataMode(TUpdateKind::ukModify);
}

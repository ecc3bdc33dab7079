#pragma once
// Steps the inventory data modules share: reading every row of a list
// statement, and saving a record through its own procedure in one unit of
// work, after which a new record that failed is new again.
#include <functional>

namespace db {
class Query;
}
class IOrvoPersistentObject;
class TdmData;

// Reopens Query with the parameters already set, runs ToDo once per row in
// order, and closes it again, also when a row fails.
void InventoryReadRows(db::Query& Query, const std::function<void(db::Query&)>& ToDo);

// Sets the data mode from the object's ID (insert for an ID of 0 or less),
// runs the before-save step, WriteRow (which gives a new record its ID) and
// the after-save step in one transaction on the module's connection; on
// failure a new object goes back to ID -1 and the module to insert.
void InventorySaveThroughProc(TdmData& Module, IOrvoPersistentObject& Object, const std::function<void()>& WriteRow);

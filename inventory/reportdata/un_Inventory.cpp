/*
 * Binds the stored procedure spViewInventoryForCustGroup to the shared report module: the
 * constructor registers the query and makes it the report's view, and the accessors reach its two
 * integer parameters by name.
 */
#include "un_Inventory.h"
#include "platform/data/DataSet.h"

namespace un_Inventory {

namespace {
// Both names must match the placeholders in the query text, because the accessors look the
// parameters up by them.
const QString CustGroupIdParam = QStringLiteral("custGroupId");
const QString CustIdParam = QStringLiteral("custId");
} // namespace

TdmInventory::TdmInventory()
{
    qryViewInventoryForCustGroup =
        AddQuery(QStringLiteral("qryViewInventoryForCustGroup"),
                 QStringLiteral("exec dbo.spViewInventoryForCustGroup @custGroupId = :custGroupId, @custId = :custId"),
                 {{CustGroupIdParam, db::FieldType::Integer}, {CustIdParam, db::FieldType::Integer}});
    SetReport(QStringLiteral("Inventory Report"), qryViewInventoryForCustGroup);
}

int TdmInventory::GetCustID() const { return GetIntParam(CustIdParam); }
void TdmInventory::SetCustID(int Value) { SetIntParam(CustIdParam, Value); }
int TdmInventory::GetCustGroupID() const { return GetIntParam(CustGroupIdParam); }
void TdmInventory::SetCustGroupID(int Value) { SetIntParam(CustGroupIdParam, Value); }

} // namespace un_Inventory

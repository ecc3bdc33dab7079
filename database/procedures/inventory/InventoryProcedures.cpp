// View procedures of the inventory subsystem that the lookup registry reads.
#include "InventoryDatabase.h"
#include "database/engine/ProcToolkit.h"

using namespace dbengine::proc;

// The select ends in "where 1 = 1" so that further conditions can follow as plain "and ..." text,
// and the order by clause is kept apart because SQL wants it after them.
void RegisterInventoryProcedures()
{
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewStockClassifications"),
                        .Select = QStringLiteral("select stockClassificationID, description, Note from dbo.StockClassification "
                                                 "where 1 = 1"),
                        .Columns = {{QStringLiteral("stockClassificationID"), QStringLiteral("stockClassificationID")},
                                    {QStringLiteral("description"), QStringLiteral("description")}},
                        .OrderBy = QStringLiteral("order by description")});
}

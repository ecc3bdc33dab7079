// View procedures of the inventory subsystem that the lookup registry reads.
#include "InventoryDatabase.h"
#include "database/procedures/core/SearchViews.h"

void RegisterInventoryProcedures()
{
    dbviews::RegisterSearchView({QStringLiteral("dbo.spViewStockClassifications"),
                                 QStringLiteral("select stockClassificationID, description, Note from dbo.StockClassification "
                                                "where 1 = 1"),
                                 {{QStringLiteral("stockClassificationID"), QStringLiteral("stockClassificationID")},
                                  {QStringLiteral("description"), QStringLiteral("description")}},
                                 QStringLiteral("order by description")});
}

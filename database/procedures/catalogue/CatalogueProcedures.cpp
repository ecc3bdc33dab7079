// View procedures of the service catalogue that the lookup registry reads.
#include "CatalogueDatabase.h"
#include "database/engine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterCatalogueProcedures()
{
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewCountries"),
                        .Select = QStringLiteral("select countryID, description, currencyCode, currencyDesc, vatPercent, "
                                                 "mainComparativeTelecomSupplier, mainCellularTelecomSupplier from dbo.Country "
                                                 "where 1 = 1"),
                        .Columns = {{QStringLiteral("countryID"), QStringLiteral("countryID")},
                                    {QStringLiteral("description"), QStringLiteral("description")},
                                    {QStringLiteral("currencyCode"), QStringLiteral("currencyCode")}},
                        .OrderBy = QStringLiteral("order by description")});

    // @Inbound null lists both kinds.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewServiceGroups"),
                        .Select = QStringLiteral("select serviceGroupID, description, defaultContractLeasCount, inbound "
                                                 "from dbo.ServiceGroup where 1 = 1"),
                        .Columns = {{QStringLiteral("serviceGroupID"), QStringLiteral("serviceGroupID")},
                                    {QStringLiteral("description"), QStringLiteral("description")}},
                        .OrderBy = QStringLiteral("order by description"),
                        .Extra = {Bit("@Inbound").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            if (!c.IsNull(QStringLiteral("@Inbound"))) {
                                sql += QStringLiteral(" and inbound = ?");
                                values << (c.ArgBool(QStringLiteral("@Inbound")) ? 1 : 0);
                            }
                        }});
}

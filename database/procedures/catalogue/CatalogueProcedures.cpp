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

    RegisterSearchView({.Name = QStringLiteral("dbo.spViewPTTs"),
                        .Select = QStringLiteral("select pttID, description, CountryID from dbo.PTT where 1 = 1"),
                        .Columns = {{QStringLiteral("pttID"), QStringLiteral("pttID")},
                                    {QStringLiteral("description"), QStringLiteral("description")}},
                        .OrderBy = QStringLiteral("order by description")});

    // Filters left null do not restrict the list.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewTariffTypes"),
                        .Select = QStringLiteral("select t.tariffTypeID, t.description, t.pttId, p.description as ptt, t.IsActive, "
                                                 "t.Prepaid from dbo.TariffType t left join dbo.PTT p on p.pttID = t.pttId where 1 = 1"),
                        .Columns = {{QStringLiteral("tariffTypeID"), QStringLiteral("t.tariffTypeID")},
                                    {QStringLiteral("description"), QStringLiteral("t.description")},
                                    {QStringLiteral("ptt"), QStringLiteral("p.description")}},
                        .OrderBy = QStringLiteral("order by t.description"),
                        .Types = {TextColumn("ptt")},
                        .Extra = {Int("@ServiceID").Opt(), Bit("@FullTariffsOnly").Opt(), Bit("@ActiveOnly").Opt(),
                                  Int("@VASTariffTypeGroup").Opt(), Bit("@PrepaidFilter").Opt(), Int("@InTariffTypeFilterId").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            if (!c.IsNull(QStringLiteral("@ActiveOnly")) && c.ArgBool(QStringLiteral("@ActiveOnly")))
                                sql += QStringLiteral(" and coalesce(t.IsActive, 0) = 1");
                            if (!c.IsNull(QStringLiteral("@PrepaidFilter"))) {
                                sql += QStringLiteral(" and coalesce(t.Prepaid, 0) = ?");
                                values << (c.ArgBool(QStringLiteral("@PrepaidFilter")) ? 1 : 0);
                            }
                        }});
}

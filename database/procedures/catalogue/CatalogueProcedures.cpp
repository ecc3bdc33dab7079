// View procedures of the service catalogue that the lookup registry reads.
#include "CatalogueDatabase.h"
#include "database/procedures/core/SearchViews.h"

using namespace dbengine;
using db::FieldType;

void RegisterCatalogueProcedures()
{
    using dbviews::RegisterSearchView;
    RegisterSearchView({QStringLiteral("dbo.spViewCountries"),
                        QStringLiteral("select countryID, description, currencyCode, currencyDesc, vatPercent, "
                                       "mainComparativeTelecomSupplier, mainCellularTelecomSupplier from dbo.Country where 1 = 1"),
                        {{QStringLiteral("countryID"), QStringLiteral("countryID")},
                         {QStringLiteral("description"), QStringLiteral("description")},
                         {QStringLiteral("currencyCode"), QStringLiteral("currencyCode")}},
                        QStringLiteral("order by description")});

    // @Inbound null lists both kinds.
    RegisterSearchView({QStringLiteral("dbo.spViewServiceGroups"),
                        QStringLiteral("select serviceGroupID, description, defaultContractLeasCount, inbound "
                                       "from dbo.ServiceGroup where 1 = 1"),
                        {{QStringLiteral("serviceGroupID"), QStringLiteral("serviceGroupID")},
                         {QStringLiteral("description"), QStringLiteral("description")}},
                        QStringLiteral("order by description"),
                        {},
                        {InOpt(QStringLiteral("@Inbound"), FieldType::Boolean)},
                        [](ProcContext& c, QString& sql, QVariantList& values) {
                            if (!c.IsNull(QStringLiteral("@Inbound"))) {
                                sql += QStringLiteral(" and inbound = ?");
                                values << (c.ArgBool(QStringLiteral("@Inbound")) ? 1 : 0);
                            }
                        }});

    RegisterSearchView({QStringLiteral("dbo.spViewPTTs"),
                        QStringLiteral("select pttID, description, CountryID from dbo.PTT where 1 = 1"),
                        {{QStringLiteral("pttID"), QStringLiteral("pttID")},
                         {QStringLiteral("description"), QStringLiteral("description")}},
                        QStringLiteral("order by description")});

    // Filters left null do not restrict the list.
    RegisterSearchView({QStringLiteral("dbo.spViewTariffTypes"),
                        QStringLiteral("select t.tariffTypeID, t.description, t.pttId, p.description as ptt, t.IsActive, t.Prepaid "
                                       "from dbo.TariffType t left join dbo.PTT p on p.pttID = t.pttId where 1 = 1"),
                        {{QStringLiteral("tariffTypeID"), QStringLiteral("t.tariffTypeID")},
                         {QStringLiteral("description"), QStringLiteral("t.description")},
                         {QStringLiteral("ptt"), QStringLiteral("p.description")}},
                        QStringLiteral("order by t.description"),
                        {{QStringLiteral("ptt"), FieldType::WideString}},
                        {InOpt(QStringLiteral("@ServiceID"), FieldType::Integer), InOpt(QStringLiteral("@FullTariffsOnly"), FieldType::Boolean),
                         InOpt(QStringLiteral("@ActiveOnly"), FieldType::Boolean),
                         InOpt(QStringLiteral("@VASTariffTypeGroup"), FieldType::Integer),
                         InOpt(QStringLiteral("@PrepaidFilter"), FieldType::Boolean),
                         InOpt(QStringLiteral("@InTariffTypeFilterId"), FieldType::Integer)},
                        [](ProcContext& c, QString& sql, QVariantList& values) {
                            if (!c.IsNull(QStringLiteral("@ActiveOnly")) && c.ArgBool(QStringLiteral("@ActiveOnly")))
                                sql += QStringLiteral(" and coalesce(t.IsActive, 0) = 1");
                            if (!c.IsNull(QStringLiteral("@PrepaidFilter"))) {
                                sql += QStringLiteral(" and coalesce(t.Prepaid, 0) = ?");
                                values << (c.ArgBool(QStringLiteral("@PrepaidFilter")) ? 1 : 0);
                            }
                        }});
}

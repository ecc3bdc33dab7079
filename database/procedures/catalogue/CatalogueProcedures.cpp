// View procedures of the service catalogue that the lookup registry reads
// (the countries' are in CountriesProcedures.cpp).
#include "CatalogueDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterCatalogueProcedures()
{
    // @Inbound null lists both kinds. The allocation type's name is the
    // server's text for the stored ordinal.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewServiceGroups"),
                        .Select = QStringLiteral("select GroupID, description, defaultContractLeasCount, inbound, "
                                                 "case coalesce(DefaultAllocateType, 0) when 1 then 'Line' when 2 then 'Hardware' "
                                                 "else 'None' end as DefaultAllocateTypeDescr from dbo.GroupService where 1 = 1"),
                        .Columns = {{QStringLiteral("GroupID"), QStringLiteral("GroupID")},
                                    {QStringLiteral("description"), QStringLiteral("description")}},
                        .OrderBy = QStringLiteral("order by description"),
                        .Types = {TextColumn("DefaultAllocateTypeDescr")},
                        .Extra = {Bit("@Inbound").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            if (!c.IsNull(QStringLiteral("@Inbound"))) {
                                sql += QStringLiteral(" and inbound = ?");
                                values << (c.ArgBool(QStringLiteral("@Inbound")) ? 1 : 0);
                            }
                        }});
}

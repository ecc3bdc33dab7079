/*
 * Configures the generic lookup record and data module for VAS tariff type groups: the column, the
 * key parameter and the two stored procedures that get one group and list them.
 */
#include "un_VASTariffTypeGroups.h"

// The client does not check the description: it goes to the database as typed.
TOrvoVASCountractOutTariffTypeGroup::TOrvoVASCountractOutTariffTypeGroup()
    : TOrvoLookupID(DataModuleClassOf<TdmVASCountractOutTariffTypeGroup>(), {QStringLiteral("Description"), false, QString()})
{
}

// The two query members are second names for the base's qryGet and qryView, set once the base is
// built, and are not queries of their own.
TdmVASCountractOutTariffTypeGroup::TdmVASCountractOutTariffTypeGroup()
    : TdmLookup({LookupClassOf<TOrvoVASCountractOutTariffTypeGroup>(), QStringLiteral("VASTariffTypeGroup"),
                 QStringLiteral("exec dbo.spVASTariffTypeGroup @VASTariffTypeGroup = :VASTariffTypeGroup"),
                 QStringLiteral("VASTariffTypeGroup"),
                 QStringLiteral("exec dbo.spViewVASTariffTypeGroup @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                 QStringLiteral("TdmVASCountractOutTariffTypeGroup")}),
      qryGetVASTariffGroup(qryGet),
      qryViewVASTariffGroup(qryView)
{
}

#pragma once
// VAS tariff type groups: the named groups the value-added-service tariff
// types are sorted into. The record, its data module (the lookup pattern's
// get and list queries) and the data-access front. The group list offered
// with the tariff types comes from TOrvoTariffTypes::GetTariffTypeGroups.
#include "shell/lookups/un_Lookups.h"

class IOrvoVASContractOutTariffTypeGroup : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{A2133D84-8F71-45B1-A308-38B507A3B425}")};
};
using IOrvoVASContractOutTariffTypeGroupPtr = std::shared_ptr<IOrvoVASContractOutTariffTypeGroup>;

// Description.
inline void CopyOrvoVASContractOutTariffTypeGroup(const IOrvoVASContractOutTariffTypeGroup& Source,
                                                  IOrvoVASContractOutTariffTypeGroup& Destination)
{
    CopyOrvoLookupDescription(Source, Destination);
}

class TOrvoVASCountractOutTariffTypeGroup : public TOrvoLookupID<IOrvoVASContractOutTariffTypeGroup> {
public:
    TOrvoVASCountractOutTariffTypeGroup();
};

class TdmVASCountractOutTariffTypeGroup : public TdmLookup {
public:
    TdmVASCountractOutTariffTypeGroup();
    db::Query* const qryGetVASTariffGroup;
    db::Query* const qryViewVASTariffGroup;
};

class TOrvoVASCountractOutTariffTypeGroups : public TDataInterface {
public:
    TOrvoVASCountractOutTariffTypeGroups() : TDataInterface(std::make_unique<TdmVASCountractOutTariffTypeGroup>()) {}
};

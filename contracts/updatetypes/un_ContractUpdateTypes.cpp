/*
 * Gives windows a data object for contract update sub-types that owns its TdmContractUpdateTypes
 * and forwards calls to it unchanged. Filter and query state therefore belong to one instance and
 * are not shared with another.
 */
#include "un_ContractUpdateTypes.h"
#include "dm_ContractUpdateTypes.h"

namespace un_ContractUpdateTypes {

TOrvoContractUpdateTypes::TOrvoContractUpdateTypes() : TDataInterface(std::make_unique<TdmContractUpdateTypes>()) {}

// Gives the owned module back under its concrete type, which matches the one created in the
// constructor.
TdmContractUpdateTypes& TOrvoContractUpdateTypes::Dm() const { return Module<TdmContractUpdateTypes>(); }

void TOrvoContractUpdateTypes::EnumUpdateTypes(const std::function<void(int ID, const QString& Description)>& Proc)
{
    Dm().EnumUpdateTypes(Proc);
}
void TOrvoContractUpdateTypes::GetUpdateTypes(TOrvoIDStringList& List) { Dm().GetUpdateTypes(List); }
void TOrvoContractUpdateTypes::GetFilteredUpdateSubTypes(int FilterKind, int OutServiceID, IOwnedItemList& List)
{
    Dm().GetFilteredUpdateSubTypes(FilterKind, OutServiceID, List);
}
void TOrvoContractUpdateTypes::LoadContractUpdateTypeApplicableServices(int SubTypeID, IOwnedItemList& List)
{
    Dm().LoadContractUpdateTypeApplicableServices(SubTypeID, List);
}
// The name differs from the module's method, but the meaning is the same: a ticked item is an
// excluded service. No transaction is opened here.
void TOrvoContractUpdateTypes::SaveContractUpdateTypeApplicableServices(int SubTypeID, const IOwnedItemList& List)
{
    Dm().SaveContractUpdateTypeExcludedServices(SubTypeID, List);
}
int TOrvoContractUpdateTypes::GetTypeIDFilter() const { return Dm().GetTypeIDFilter(); }
void TOrvoContractUpdateTypes::SetTypeIDFilter(int Value) { Dm().SetTypeIDFilter(Value); }

} // namespace un_ContractUpdateTypes

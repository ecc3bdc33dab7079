#pragma once
// The data-access object through which the windows reach contract update
// types and sub-types; it forwards to its private TdmContractUpdateTypes.
//
//   un_ContractUpdateTypes::TOrvoContractUpdateTypes updateTypes;
//   updateTypes.GetFilteredUpdateSubTypes(2, contract->GetOutServiceID(), reasons);   // disconnection reasons
//
// The domain object of the same name is in dm_ContractUpdateTypes.h.
#include "core/data/un_DataInterface.h"
#include <functional>

class IOwnedItemList;
class TdmContractUpdateTypes;
class TOrvoIDStringList;

namespace un_ContractUpdateTypes {

class TOrvoContractUpdateTypes : public TDataInterface {
public:
    TOrvoContractUpdateTypes();

    void EnumUpdateTypes(const std::function<void(int ID, const QString& Description)>& Proc);
    void GetUpdateTypes(TOrvoIDStringList& List);
    void GetFilteredUpdateSubTypes(int FilterKind, int OutServiceID, IOwnedItemList& List);
    void LoadContractUpdateTypeApplicableServices(int SubTypeID, IOwnedItemList& List);
    void SaveContractUpdateTypeApplicableServices(int SubTypeID, const IOwnedItemList& List);
    int GetTypeIDFilter() const;
    void SetTypeIDFilter(int Value);

private:
    TdmContractUpdateTypes& Dm() const;
};

} // namespace un_ContractUpdateTypes

#pragma once
// What the service form needs of subsystems built after this one, reached
// through hooks they fill at start-up. Until a hook is filled its tab does
// not show and its part of the service is kept as loaded: no excluded update
// types or allowed changes of service are written, the charges and the LCR
// units are written back as the record holds them, and "Valid SIM types"
// offers no stock dialog. Tests set a hook through orvotest::ScopedHook.
#include "core/lists/un_OrvoLists.h"
#include <functional>

class QWidget;
class IOrvoServiceRequiredStock;

// The frame of contract update sub-types excluded for an outbound service.
class IServiceExcludedUpdateTypesFrame {
public:
    virtual ~IServiceExcludedUpdateTypesFrame() = default;
    virtual QWidget* Widget() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    // The frame's top level as a list the services front fills with update
    // types and their sub-types (IIDStringWithSubItems), ticked where excluded.
    virtual IOwnedItemListPtr TopLevelList() = 0;
    // Every row's tick becomes its starting state.
    virtual void SetWasChecked() = 0;
    virtual void CheckViewPerm() = 0;
    // TIdentityDescriptionCheckable per sub-type whose tick differs from its
    // starting state: the sub-type ID and the new tick.
    virtual IOwnedItemListPtr GetChangedItems() = 0;
};

// The frame of the outbound services a contract of this service may be changed to.
class IServiceAllowChangeFrame {
public:
    virtual ~IServiceAllowChangeFrame() = default;
    virtual QWidget* Widget() = 0;
    // Empties the grid; for an ID above 0 lists the services with their ticks.
    virtual void LoadForFromService(int FromServiceID) = 0;
    // Writes the rows whose tick changed, on the session connection.
    virtual void Save() = 0;
};

// The charges frame of an outbound service (items: IServiceCharge).
class IServiceChargesFrame {
public:
    virtual ~IServiceChargesFrame() = default;
    virtual QWidget* Widget() = 0;
    virtual void SetServiceId(int ID) = 0;
    // A copy of the given list is shown; GetCharges gives the frame's own list.
    virtual void SetCharges(const IOwnedItemListPtr& Charges) = 0;
    virtual IOwnedItemListPtr GetCharges() = 0;
};

class TServiceFormSeams {
public:
    // Installed by: the contracts subsystem's init (contracts/un_ContractsInit.cpp, with contracts/updatetypes/fr_OutServiceExcludedContractUpdateTypes).
    static inline std::function<IServiceExcludedUpdateTypesFrame*(QWidget* Parent)> ExcludedUpdateTypesFrame;
    // Installed by: the contracts subsystem's init (contracts/un_ContractsInit.cpp, with contracts/updatetypes/fr_OutServiceAllowChangeContractTo).
    static inline std::function<IServiceAllowChangeFrame*(QWidget* Parent)> AllowChangeContractToFrame;
    // Installed by: the inventory subsystem's init (inventory/un_InventoryInit.cpp, with inventory/servicestock/fr_OutServiceCharges).
    static inline std::function<IServiceChargesFrame*(QWidget* Parent)> ChargesFrame;
    // Fills List (TIdentityDescription) with the stock types of a stock classification.
    // Installed by: the inventory subsystem's init (inventory/un_InventoryInit.cpp).
    static inline std::function<void(int ClassificationID, IOwnedItemList& List)> StockByClassification;
    // The dialog "Stock assignable to lines with this inbound service" over
    // Stock, filled from it; true on OK with Stock holding the dialog's values.
    // Installed by: the inventory subsystem's init (inventory/un_InventoryInit.cpp, with inventory/servicestock/fm_ServiceStock).
    static inline std::function<bool(QWidget* Owner, IOrvoServiceRequiredStock& Stock)> EditServiceStock;
};

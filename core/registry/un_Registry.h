#pragma once
// The lookup registry: the process-wide cache of small reference lists. Each
// list is read on its first request and read again on a request once it is
// RefreshInterval (600) seconds old; cached lists are shared and read-only,
// the flat lists are new copies the caller owns. It keeps no data modules.
#include "un_RegistryItems.h"
#include "platform/rtl/DateTime.h"
#include <functional>

class IRegistryOwnedItemList : public virtual IOwnedItemList {
public:
    static inline const QUuid IID{QStringLiteral("{9A3E5F20-7B1C-4D8E-A6F2-3C5B8D1E7A40}")};
    virtual rtl::TDateTime GetLastRefreshDateTime() const = 0;
    virtual void SetLastRefreshDateTime(rtl::TDateTime Value) = 0;
    virtual bool IsRefreshDue() const = 0;
    virtual int GetRefreshInterval() const = 0;
};
using IRegistryOwnedItemListPtr = std::shared_ptr<IRegistryOwnedItemList>;

class TRegistryVanillaOwnedItemList : public TOrvoVanillaOwnedItemList, public virtual IRegistryOwnedItemList {
public:
    explicit TRegistryVanillaOwnedItemList(TInterfacedClass ItemClass) : TOrvoVanillaOwnedItemList(std::move(ItemClass)) {}
    rtl::TDateTime GetLastRefreshDateTime() const override { return FLastRefreshDateTime; }
    void SetLastRefreshDateTime(rtl::TDateTime Value) override { FLastRefreshDateTime = Value; }
    // Never loaded, or at least RefreshInterval whole seconds old (either way).
    bool IsRefreshDue() const override;
    int GetRefreshInterval() const override { return FRefreshInterval; }
    void SetRefreshInterval(int Value) { FRefreshInterval = Value; }

private:
    rtl::TDateTime FLastRefreshDateTime{0};
    int FRefreshInterval = 600;
};

class TOrvoRegistry {
public:
    static TOrvoRegistry& getInstance();
    // Frees the instance (program end, and tests between databases).
    static void FreeInstance();
    // Whether an instance exists (lists may be cached in it).
    static bool HasInstance();
    // The clock the lists are aged by; empty = the workstation clock.
    static void SetClock(std::function<rtl::TDateTime()> Clock);
    static rtl::TDateTime Now();

    void getDefaults(IOwnedItemListPtr& List);
    void getTaskCategories(IOwnedItemListPtr& List);
    void getTaskSubCategories(IOwnedItemListPtr& List);
    void getTaskStatuses(IOwnedItemListPtr& List);
    void getTaskPriorities(IOwnedItemListPtr& List);
    void getJobTitles(IOwnedItemListPtr& List);
    // Companies by name, each with copies of its offices; rebuilds the
    // offices with them.
    void getCompanies(IOwnedItemListPtr& List);
    // A new list of copies of the offices, by description; loads the
    // companies when there are none yet.
    void getOffices(IOwnedItemListPtr& List);
    void getCountries(IOwnedItemListPtr& List);
    void getGroupServices(IOwnedItemListPtr& List);
    void getServices(IOwnedItemListPtr& List);
    void getPtts(IOwnedItemListPtr& List);
    void getTariffTypes(IOwnedItemListPtr& List);
    void getGroupAccountCodes(IOwnedItemListPtr& List);
    void getAccountCodes(IOwnedItemListPtr& List);
    void getCustomerCategoryStatuses(IOwnedItemListPtr& List);
    void getCustomerOrigins(IOwnedItemListPtr& List);
    void getCustomerAccountTypes(IOwnedItemListPtr& List);
    void getCustomerTypes(IOwnedItemListPtr& List);
    void getCustomerProfilePrecedences(IOwnedItemListPtr& List);
    void getCustomerProfileBusinesses(IOwnedItemListPtr& List);
    void getCustomerProfileVolumes(IOwnedItemListPtr& List);
    void getCustomerStrategyTypes(IOwnedItemListPtr& List);
    void getTelephoneTypes(IOwnedItemListPtr& List);
    void getStockClassifications(IOwnedItemListPtr& List);
    void getContactLoginStatus(IOwnedItemListPtr& List);
    void getChargeInterestTypes(IOwnedItemListPtr& List);
    void getContractUpdateTypes(IOwnedItemListPtr& List);
    void getContractUpdateSubTypes(IOwnedItemListPtr& List);
    void getDeptContacts(IOwnedItemListPtr& List);
    void getCPAConsumerType(IOwnedItemListPtr& List);

private:
    IRegistryOwnedItemListPtr FAccountCodes, FCompanies, FOffices, FContactLoginStatuses, FContractUpdateTypes, FCountries, FCPAConsumerType,
        FCustomerAccountTypes, FCustomerCategoryStatus, FCustomerOrigins, FCustomerProfilePrecedences,
        FCustomerProfileBusinesses, FCustomerProfileVolumes, FCustomerStrategyTypes, FCustomerTypes, FDefaults,
        FDeptContacts, FGroupAccountCodes, FGroupServices, FInterestChargeTypes, FJobTitles, FPtts,
        FStockClassifications, FTaskCategories, FTaskPriorities, FTaskStatuses, FTelephoneTypes;
};

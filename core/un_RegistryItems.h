/*
 * Pairs the interface of each lookup value with a class that stores it. Plain values come from a
 * macro, while richer ones add accessors or public fields to the shared ID and description.
 * Parents derive from TParentIdentity, which holds one list of children and serves it through a
 * getter named for its content. Ownership runs from parent to list to child; where a child refers
 * back, it does so through a weak pointer, so the two do not keep each other alive. Code that
 * follows such a reference has to lock it and allow for an empty result.
 */
#pragma once
// The value types of the lookup registry's lists: plain ID/description values
// and the few nested ones (a parent with an owned list of children). The
// subsystems that own the listed things extend these interfaces' users; the
// registry sets only what it reads.
#include "un_Identity.h"
#include "un_NullDateTime.h"
#include "un_OrvoLists.h"
#include "platform/rtl/Currency.h"

// Declares a plain ID/description interface and its value class.
#define ORVO_REGISTRY_PLAIN_ITEM(IName, TName, Guid)                                              \
    class IName : public virtual IIdentityDescription {                                           \
    public:                                                                                       \
        static inline const QUuid IID{QStringLiteral(Guid)};                                      \
    };                                                                                            \
    class TName : public TIdentityDescription, public virtual IName {                             \
    public:                                                                                       \
        using TIdentityDescription::TIdentityDescription;                                         \
    };

// Each line yields an interface and its class, with the constructors of TIdentityDescription. The
// GUID identifies the interface, so a line copied for a new type needs a GUID of its own.
ORVO_REGISTRY_PLAIN_ITEM(ITaskStatus, TTaskStatus, "{0CC26FC2-6A77-4F63-AB12-DFEAEC58875B}")
ORVO_REGISTRY_PLAIN_ITEM(ITaskPriority, TTaskPriority, "{D4F66347-6121-4C86-924B-F2B6F11E70C5}")
ORVO_REGISTRY_PLAIN_ITEM(IJobTitle, TJobTitle, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E01}")
ORVO_REGISTRY_PLAIN_ITEM(IStockClassification, TStockClassification, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E02}")
ORVO_REGISTRY_PLAIN_ITEM(ICustomerType, TCustomerType, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E03}")
ORVO_REGISTRY_PLAIN_ITEM(ICustomerOrigin, TCustomerOrigin, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E04}")
ORVO_REGISTRY_PLAIN_ITEM(ICustomerAccountType, TCustomerAccountType, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E05}")
ORVO_REGISTRY_PLAIN_ITEM(ICustomerStrategyType, TCustomerStrategyType, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E06}")
ORVO_REGISTRY_PLAIN_ITEM(IContactLoginStatus, TContactLoginStatus, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E07}")
ORVO_REGISTRY_PLAIN_ITEM(IInterestChargeType, TInterestChargeType, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E08}")
ORVO_REGISTRY_PLAIN_ITEM(ITelephoneType, TTelephoneType, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E09}")

// ---- a value with an owned list of children, created on first request

class TParentIdentity : public TIdentityDescription {
public:
    using TIdentityDescription::TIdentityDescription;
    // Not const, because a call may create the list; the getters built on it are not const either.
    // TPtt, TGroupService and the like each pass one fixed child class, so a single list member is
    // enough.
    IOwnedItemListPtr Children(const TInterfacedClass& ChildClass);

private:
    // Shared with callers of the getters, so entries added through a returned pointer belong to
    // this parent as well.
    IOwnedItemListPtr FChildren;
};

// ---- tasks

class ITaskCategory : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{7DC6074C-4CC8-467F-80CC-7240DB92719F}")};
    virtual IOwnedItemListPtr getSubcategories() = 0;
};
using ITaskCategoryPtr = std::shared_ptr<ITaskCategory>;

// A sub-category knows its category but does not own it. The reference goes in and out as a shared
// pointer, while the class below keeps only a weak one.
class ITaskSubCategory : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{36CA555C-4138-48C0-AD1F-55B34C2B40A2}")};
    virtual ITaskCategoryPtr getCategory() const = 0;
    virtual void setCategory(const ITaskCategoryPtr& Value) = 0;
    virtual bool isSystemUse() const = 0;
    virtual void setSystemUse(bool Value) = 0;
};

// The copy call receives general interface references, so an override has to obtain the specific
// interface from both sides before it can reach any fields beyond those.
class TTaskCategoryInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};
class TTaskSubcategoryInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

// The ID and description come from the class side and the getter from the interface side. Virtual
// inheritance merges both into a single IIdentityDescription, so one implementation serves both.
// It also rules out a static_cast from that base down to a derived type; a dynamic cast is needed.
class TTaskCategory : public TParentIdentity, public virtual ITaskCategory {
public:
    using TParentIdentity::TParentIdentity;
    IOwnedItemListPtr getSubcategories() override;
    IInterfaceCopierPtr GetInterfaceCopier() override;
};

class TTaskSubCategory : public TIdentityDescription, public virtual ITaskSubCategory {
public:
    // Has to be spelled out, since the constructor below suppresses the implicit one. An item made
    // this way has no category until setCategory is called.
    TTaskSubCategory() = default;
    TTaskSubCategory(int ID, const ITaskCategoryPtr& Category, const QString& Description);
    // Gives an empty pointer if no category was set or the category has since been destroyed, so
    // test the result. While the caller holds it, the category stays alive.
    ITaskCategoryPtr getCategory() const override { return FCategory.lock(); }
    // ENullPointerException "category (ITaskCategory)" for an empty reference.
    void setCategory(const ITaskCategoryPtr& Value) override;
    bool isSystemUse() const override { return FSystemUse; }
    void setSystemUse(bool Value) override { FSystemUse = Value; }
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    // A shared pointer here would close a ring from category to list to sub-category and back, and
    // none of them would be freed.
    std::weak_ptr<ITaskCategory> FCategory;   // the category owns its sub-categories
    bool FSystemUse = false;
};

// ---- parties

class ICPAConsumerType : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E10}")};
    virtual bool getUseCPA() const = 0;
    virtual void setUseCPA(bool Value) = 0;
};
class TCPAConsumerType : public TIdentityDescription, public virtual ICPAConsumerType {
public:
    bool getUseCPA() const override { return FUseCPA; }
    void setUseCPA(bool Value) override { FUseCPA = Value; }

private:
    // Off until set, so a type loaded without this value counts as not using it.
    bool FUseCPA = false;
};

class ICustomerCategoryStatus : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E11}")};
    virtual QString getColor() const = 0;
    virtual void setColor(const QString& Value) = 0;
    virtual bool getCheckData() const = 0;
    virtual void setCheckData(bool Value) = 0;
};
class TCustomerCategoryStatus : public TIdentityDescription, public virtual ICustomerCategoryStatus {
public:
    QString getColor() const override { return FColor; }
    // The text is stored as given, with no check that it names a colour; it is empty until set.
    void setColor(const QString& Value) override { FColor = Value; }
    bool getCheckData() const override { return FCheckData; }
    void setCheckData(bool Value) override { FCheckData = Value; }

private:
    QString FColor;
    bool FCheckData = false;
};

// Built on IIdentity alone, so it has an ID but no description. The description belongs to the
// rank that refers to it.
class ICustomerProfilePrecedence : public virtual IIdentity {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E12}")};
    virtual int getPrecedence() const = 0;
    virtual void setPrecedence(int Value) = 0;
    virtual int getFrequencyOfCustomerServiceCalls() const = 0;
    virtual void setFrequencyOfCustomerServiceCalls(int Value) = 0;
    virtual int getServiceCallTaskDueDays() const = 0;
    virtual void setServiceCallTaskDueDays(int Value) = 0;
};
using ICustomerProfilePrecedencePtr = std::shared_ptr<ICustomerProfilePrecedence>;
class TCustomerProfilePrecedence : public TIdentity, public virtual ICustomerProfilePrecedence {
public:
    int getPrecedence() const override { return FPrecedence; }
    void setPrecedence(int Value) override { FPrecedence = Value; }
    int getFrequencyOfCustomerServiceCalls() const override { return FFreq; }
    void setFrequencyOfCustomerServiceCalls(int Value) override { FFreq = Value; }
    int getServiceCallTaskDueDays() const override { return FDueDays; }
    void setServiceCallTaskDueDays(int Value) override { FDueDays = Value; }

private:
    // These three start at 0, so a value never set cannot be told from a stored 0.
    int FPrecedence = 0;
    int FFreq = 0;
    int FDueDays = 0;
};

// A profile business or volume: a description with its precedence.
class ICustomerProfileRank : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E13}")};
    // Empty until one is set, so test it before reading the precedence number.
    virtual ICustomerProfilePrecedencePtr getPrecedence() const = 0;
    virtual void setPrecedence(const ICustomerProfilePrecedencePtr& Value) = 0;
};
class TCustomerProfileRank : public TIdentityDescription, public virtual ICustomerProfileRank {
public:
    ICustomerProfilePrecedencePtr getPrecedence() const override { return FPrecedence; }
    // Keeps a reference, not a copy. Two ranks given the same object both see a later change to
    // it.
    void setPrecedence(const ICustomerProfilePrecedencePtr& Value) override { FPrecedence = Value; }

private:
    ICustomerProfilePrecedencePtr FPrecedence;
};
// Differs from TCustomerProfileVolume in C++ type only. Both answer to the same interface and IID,
// so a query by interface cannot tell them apart.
class TCustomerProfileBusiness : public TCustomerProfileRank {};
class TCustomerProfileVolume : public TCustomerProfileRank {};

// A department with its persons (ID/description items).
class IDeptContact : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E14}")};
    virtual IOwnedItemListPtr getContacts() = 0;
};
class TDeptContacts : public TParentIdentity, public virtual IDeptContact {
public:
    // The persons are plain ID and description items with no reference back to their department.
    IOwnedItemListPtr getContacts() override { return Children(InterfacedClassOf<TIdentityDescription>()); }
};

// ---- catalogue

class ICountry : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E15}")};
    // Public fields instead of accessors: any holder of the interface can change them directly,
    // and no code runs when they change.
    QString CurrencyCode, CurrencyDescription, MainComparativeTelecomSupplier, MainCellularTelecomSupplier;
    rtl::Currency VatPercent;
};
// Does not inherit the ID and description constructors, so a country is default-constructed and
// filled in afterwards.
class TCountry : public TIdentityDescription, public virtual ICountry {};

// Declared ahead because the tariff type refers to its parent before IPtt is defined; a weak
// pointer accepts an incomplete type.
class IPtt;
class ITariffType : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E16}")};
    // Lock it before use. The result is empty when the reference was never set or the parent is
    // gone.
    std::weak_ptr<IPtt> Ptt;
};
class TTariffType : public TIdentityDescription, public virtual ITariffType {
public:
    IInterfaceCopierPtr GetInterfaceCopier() override;
};
class IPtt : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E17}")};
    virtual IOwnedItemListPtr getTariffTypes() = 0;
};
class TPtt : public TParentIdentity, public virtual IPtt {
public:
    // Names the child class, which is why TTariffType is defined above its parent. The other
    // parents follow the same order.
    IOwnedItemListPtr getTariffTypes() override { return Children(InterfacedClassOf<TTariffType>()); }
};

class IGroupService;
class IService : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E18}")};
    // A new service starts at -1 rather than 0, so test for that value to find one without a
    // company.
    int CompanyID = -1;   // -1: none
    // All flags start false, so a new service is neither active nor billable until the code that
    // fills it says so.
    bool AutoLineNo = false, Billable = false, BillInArrears = false, Active = false, Blocked = false,
         ProRataItemisedBill = false, ProRataMinMonthlyCharge = false, AllowedSLA = false;
    std::weak_ptr<IGroupService> Group;
};
class TService : public TIdentityDescription, public virtual IService {
public:
    // A field added to IService reaches a copy only if the copier returned here carries it over.
    IInterfaceCopierPtr GetInterfaceCopier() override;
};
class IGroupService : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E19}")};
    bool Inbound = false;
    // Stays 0 until filled in, which looks the same as a stored count of 0.
    int DefaultContractLeaseCount = 0;
    virtual IOwnedItemListPtr getServices() = 0;
};
class TGroupService : public TParentIdentity, public virtual IGroupService {
public:
    IOwnedItemListPtr getServices() override { return Children(InterfacedClassOf<TService>()); }
};

// ---- contracts

class IContractUpdateType;
class IContractUpdateSubType : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E20}")};
    std::weak_ptr<IContractUpdateType> ContractUpdateType;
    // Only a mark: getSubTypes does not filter on it, so a caller that wants current sub-types has
    // to skip the deprecated ones itself.
    bool Deprecated = false;
};
class TContractUpdateSubType : public TIdentityDescription, public virtual IContractUpdateSubType {
public:
    using TIdentityDescription::TIdentityDescription;
    IInterfaceCopierPtr GetInterfaceCopier() override;
};
class IContractUpdateType : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E21}")};
    virtual IOwnedItemListPtr getSubTypes() = 0;
};
// Inherits the ID and description constructors, as its sub-type does, so both can be built in one
// step, unlike the service and tariff types above.
class TContractUpdateType : public TParentIdentity, public virtual IContractUpdateType {
public:
    using TParentIdentity::TParentIdentity;
    IOwnedItemListPtr getSubTypes() override { return Children(InterfacedClassOf<TContractUpdateSubType>()); }
};

// ---- billing

class IGroupAccountCode;
class IAccountCode : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E22}")};
    QString ShortDescription;
    // Starts as an empty pointer, so test it before calling through it.
    INullDateTimePtr BillingDate;   // empty when the month has no billing date
    // Weak for the same reason as the other back references: the group owns its account codes
    // through the list.
    std::weak_ptr<IGroupAccountCode> Group;
};
class TAccountCode : public TIdentityDescription, public virtual IAccountCode {
public:
    IInterfaceCopierPtr GetInterfaceCopier() override;
};
class IGroupAccountCode : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E23}")};
    virtual IOwnedItemListPtr getAccountCodes() = 0;
};
class TGroupAccountCode : public TParentIdentity, public virtual IGroupAccountCode {
public:
    // Returns the group's own list, not a copy, so adding or removing a code through it changes
    // the group.
    IOwnedItemListPtr getAccountCodes() override { return Children(InterfacedClassOf<TAccountCode>()); }
};

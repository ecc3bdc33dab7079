#pragma once
// The value types of the lookup registry's lists: plain ID/description values
// and the few nested ones (a parent with an owned list of children). The
// subsystems that own the listed things extend these interfaces' users; the
// registry sets only what it reads.
#include "core/domain/un_Identity.h"
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_OrvoLists.h"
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

ORVO_REGISTRY_PLAIN_ITEM(ITaskStatus, TTaskStatus, "{0CC26FC2-6A77-4F63-AB12-DFEAEC58875B}")
ORVO_REGISTRY_PLAIN_ITEM(ITaskPriority, TTaskPriority, "{D4F66347-6121-4C86-924B-F2B6F11E70C5}")
ORVO_REGISTRY_PLAIN_ITEM(IJobTitle, TJobTitle, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E01}")
ORVO_REGISTRY_PLAIN_ITEM(IStockClassification, TStockClassification, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E02}")
ORVO_REGISTRY_PLAIN_ITEM(ICustomerType, TCustomerType, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E03}")
ORVO_REGISTRY_PLAIN_ITEM(ICustomerOrigin, TCustomerOrigin, "{9C7E46A7-6B37-48FB-B64B-281B206BC470}")
ORVO_REGISTRY_PLAIN_ITEM(ICustomerAccountType, TCustomerAccountType, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E05}")
ORVO_REGISTRY_PLAIN_ITEM(ICustomerStrategyType, TCustomerStrategyType, "{3457BA1F-E82C-4AD7-A73F-CF99E981CE56}")
ORVO_REGISTRY_PLAIN_ITEM(IContactLoginStatus, TContactLoginStatus, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E07}")
ORVO_REGISTRY_PLAIN_ITEM(IInterestChargeType, TInterestChargeType, "{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E08}")

// ---- a value with an owned list of children, created on first request

class TParentIdentity : public TIdentityDescription {
public:
    using TIdentityDescription::TIdentityDescription;
    IOwnedItemListPtr Children(const TInterfacedClass& ChildClass);

private:
    IOwnedItemListPtr FChildren;
};

// ---- tasks

class ITaskCategory : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{7DC6074C-4CC8-467F-80CC-7240DB92719F}")};
    virtual IOwnedItemListPtr getSubcategories() = 0;
};
using ITaskCategoryPtr = std::shared_ptr<ITaskCategory>;

class ITaskSubCategory : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{36CA555C-4138-48C0-AD1F-55B34C2B40A2}")};
    virtual ITaskCategoryPtr getCategory() const = 0;
    virtual void setCategory(const ITaskCategoryPtr& Value) = 0;
    virtual bool isSystemUse() const = 0;
    virtual void setSystemUse(bool Value) = 0;
};

class TTaskCategoryInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};
class TTaskSubcategoryInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

class TTaskCategory : public TParentIdentity, public virtual ITaskCategory {
public:
    using TParentIdentity::TParentIdentity;
    IOwnedItemListPtr getSubcategories() override;
    IInterfaceCopierPtr GetInterfaceCopier() override;
};

class TTaskSubCategory : public TIdentityDescription, public virtual ITaskSubCategory {
public:
    TTaskSubCategory() = default;
    TTaskSubCategory(int ID, const ITaskCategoryPtr& Category, const QString& Description);
    ITaskCategoryPtr getCategory() const override { return FCategory.lock(); }
    // ENullPointerException "category (ITaskCategory)" for an empty reference.
    void setCategory(const ITaskCategoryPtr& Value) override;
    bool isSystemUse() const override { return FSystemUse; }
    void setSystemUse(bool Value) override { FSystemUse = Value; }
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    std::weak_ptr<ITaskCategory> FCategory;   // the category owns its sub-categories
    bool FSystemUse = false;
};

// ---- parties

class ICPAConsumerType : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{90E8F93C-5E37-427E-8F6E-8569531DB69F}")};
    virtual bool getUseCPA() const = 0;
    virtual void setUseCPA(bool Value) = 0;
};
// ID, description, UseCPA.
class TCPAConsumerTypeInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};
class TCPAConsumerType : public TIdentityDescription, public virtual ICPAConsumerType {
public:
    bool getUseCPA() const override { return FUseCPA; }
    void setUseCPA(bool Value) override { FUseCPA = Value; }
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    bool FUseCPA = false;
};

// A master status as the lookup cache holds it: the colour is the stored
// text, unconverted.
class ICustomerCategoryStatus : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{677D0533-8333-4177-B554-BE057FD65796}")};
    virtual QString getColor() const = 0;
    virtual void setColor(const QString& Value) = 0;
    virtual bool isCheckData() const = 0;
    virtual void setCheckData(bool Value) = 0;
};
using ICustomerCategoryStatusPtr = std::shared_ptr<ICustomerCategoryStatus>;

// ID and description, then the check-data flag, then the colour text.
class TCustomerCategoryStatusInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

class TCustomerCategoryStatus : public TIdentityDescription, public virtual ICustomerCategoryStatus {
public:
    using TIdentityDescription::TIdentityDescription;
    QString getColor() const override { return FColor; }
    void setColor(const QString& Value) override { FColor = Value; }
    bool isCheckData() const override { return FCheckData; }
    void setCheckData(bool Value) override { FCheckData = Value; }
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    QString FColor;
    bool FCheckData = false;
};

class ICustomerProfilePrecedence : public virtual IIdentity {
public:
    static inline const QUuid IID{QStringLiteral("{F4E9DF1C-0968-4DC5-9C7F-7E06B308B266}")};
    virtual quint8 getPrecedence() const = 0;
    virtual void setPrecedence(quint8 Value) = 0;
    virtual quint16 getFrequencyOfCustomerServiceCalls() const = 0;
    virtual void setFrequencyOfCustomerServiceCalls(quint16 Value) = 0;
    virtual quint16 getServiceCallTaskDueDays() const = 0;
    virtual void setServiceCallTaskDueDays(quint16 Value) = 0;
};
using ICustomerProfilePrecedencePtr = std::shared_ptr<ICustomerProfilePrecedence>;
// ID, FrequencyOfCustomerServiceCalls, Precedence, ServiceCallTaskDueDays.
class TCustomerProfilePrecedenceInterfaceCopier : public TIdentityInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};
class TCustomerProfilePrecedence : public TIdentity, public virtual ICustomerProfilePrecedence {
public:
    quint8 getPrecedence() const override { return FPrecedence; }
    void setPrecedence(quint8 Value) override { FPrecedence = Value; }
    quint16 getFrequencyOfCustomerServiceCalls() const override { return FFreq; }
    void setFrequencyOfCustomerServiceCalls(quint16 Value) override { FFreq = Value; }
    quint16 getServiceCallTaskDueDays() const override { return FDueDays; }
    void setServiceCallTaskDueDays(quint16 Value) override { FDueDays = Value; }
    IInterfaceCopierPtr GetInterfaceCopier() override;
    // A new precedence with the values of Source; none for none.
    static ICustomerProfilePrecedencePtr CopyOf(const ICustomerProfilePrecedencePtr& Source);

private:
    quint8 FPrecedence = 0;
    quint16 FFreq = 0;
    quint16 FDueDays = 0;
};

// What a business and a volume profile share: a description and a precedence
// held by value (reading gives a new copy, writing stores a new copy).
class ICustomerProfileRank : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E13}")};
    virtual ICustomerProfilePrecedencePtr getPrecedence() const = 0;
    virtual void setPrecedence(const ICustomerProfilePrecedencePtr& Value) = 0;
};
class ICustomerProfileBusiness : public virtual ICustomerProfileRank {
public:
    static inline const QUuid IID{QStringLiteral("{19315B14-3DDF-41A4-B7A8-09376ADA052A}")};
};
class ICustomerProfileVolume : public virtual ICustomerProfileRank {
public:
    static inline const QUuid IID{QStringLiteral("{70212B69-15F3-4E92-BB88-6B1147DB233D}")};
};
// ID, description, Precedence.
class TCustomerProfileRankInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};
class TCustomerProfileRank : public TIdentityDescription, public virtual ICustomerProfileRank {
public:
    ICustomerProfilePrecedencePtr getPrecedence() const override { return TCustomerProfilePrecedence::CopyOf(FPrecedence); }
    void setPrecedence(const ICustomerProfilePrecedencePtr& Value) override { FPrecedence = TCustomerProfilePrecedence::CopyOf(Value); }
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    ICustomerProfilePrecedencePtr FPrecedence;
};
class TCustomerProfileBusiness : public TCustomerProfileRank, public virtual ICustomerProfileBusiness {};
class TCustomerProfileVolume : public TCustomerProfileRank, public virtual ICustomerProfileVolume {};

// A department with its persons (ID/description items).
class IDeptContact : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E14}")};
    virtual IOwnedItemListPtr getContacts() = 0;
};
// ID and description, then the persons through the list's own copier.
class TDeptContactsInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};
class TDeptContacts : public TParentIdentity, public virtual IDeptContact {
public:
    IOwnedItemListPtr getContacts() override { return Children(InterfacedClassOf<TIdentityDescription>()); }
    IInterfaceCopierPtr GetInterfaceCopier() override;
};

// ---- catalogue

// A country as lists and addresses hold it: name, currency and VAT.
class ICountry : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E15}")};
    // The currency's symbol.
    virtual QString getCurrencyCode() const = 0;
    virtual void setCurrencyCode(const QString& Value) = 0;
    // The currency's name.
    virtual QString getCurrencyDescription() const = 0;
    virtual void setCurrencyDescription(const QString& Value) = 0;
    // VAT as a percentage.
    virtual rtl::Currency getVatPercent() const = 0;
    virtual void setVatPercent(rtl::Currency Value) = 0;
    virtual QString getMainComparativeTelecomSupplier() const = 0;
    virtual void setMainComparativeTelecomSupplier(const QString& Value) = 0;
    virtual QString getMainCellularTelecomSupplier() const = 0;
    virtual void setMainCellularTelecomSupplier(const QString& Value) = 0;
};

// ID and description, then currency code, currency description, main
// cellular supplier, main comparative supplier and VAT percent.
class TCountryInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

class TCountry : public TIdentityDescription, public virtual ICountry {
public:
    using TIdentityDescription::TIdentityDescription;
    QString getCurrencyCode() const override { return FCurrencyCode; }
    void setCurrencyCode(const QString& Value) override { FCurrencyCode = Value; }
    QString getCurrencyDescription() const override { return FCurrencyDescription; }
    void setCurrencyDescription(const QString& Value) override { FCurrencyDescription = Value; }
    rtl::Currency getVatPercent() const override { return FVatPercent; }
    void setVatPercent(rtl::Currency Value) override { FVatPercent = Value; }
    QString getMainComparativeTelecomSupplier() const override { return FMainComparativeTelecomSupplier; }
    void setMainComparativeTelecomSupplier(const QString& Value) override { FMainComparativeTelecomSupplier = Value; }
    QString getMainCellularTelecomSupplier() const override { return FMainCellularTelecomSupplier; }
    void setMainCellularTelecomSupplier(const QString& Value) override { FMainCellularTelecomSupplier = Value; }
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    QString FCurrencyCode, FCurrencyDescription, FMainComparativeTelecomSupplier, FMainCellularTelecomSupplier;
    rtl::Currency FVatPercent;
};

// The light PTT and tariff type values of the registry: a PTT (network
// operator) with its tariff types, and a tariff type with its PTT.
class IPtt;
using IPttPtr = std::shared_ptr<IPtt>;
class ITariffType : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E16}")};
    virtual IPttPtr getPtt() const = 0;
    virtual void setPtt(const IPttPtr& Value) = 0;
    virtual QString getCode() const = 0;
    virtual void setCode(const QString& Value) = 0;
};
using ITariffTypePtr = std::shared_ptr<ITariffType>;

// ID and description, then Code, then the PTT (the reference, not a copy).
class TTariffTypeInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

class TTariffType : public TIdentityDescription, public virtual ITariffType {
public:
    using TIdentityDescription::TIdentityDescription;
    IPttPtr getPtt() const override { return FPtt.lock(); }
    void setPtt(const IPttPtr& Value) override { FPtt = Value; }
    QString getCode() const override { return FCode; }
    void setCode(const QString& Value) override { FCode = Value; }
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    std::weak_ptr<IPtt> FPtt;   // the PTT owns its tariff types
    QString FCode;
};

class IPtt : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E17}")};
    // Items are TTariffType; the list is made empty on first use.
    virtual IOwnedItemListPtr getTariffTypes() = 0;
};

// ID and description, then the tariff types through their list's copier.
class TPttInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

class TPtt : public TParentIdentity, public virtual IPtt {
public:
    using TParentIdentity::TParentIdentity;
    IOwnedItemListPtr getTariffTypes() override { return Children(InterfacedClassOf<TTariffType>()); }
    IInterfaceCopierPtr GetInterfaceCopier() override;
};

class IGroupService;
class ICompany;
// A service as the lookup cache holds it, in its group (the group's own list
// owns it; the service refers to the group without keeping it alive).
class IService : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{724F0044-D05F-4906-ACD9-F50DD823A1CA}")};
    // The registry's company; empty when the service has none.
    virtual std::shared_ptr<ICompany> getCompany() const = 0;
    virtual void setCompany(const std::shared_ptr<ICompany>& Value) = 0;
    virtual bool isAutoLineNo() const = 0;
    virtual void setAutoLineNo(bool Value) = 0;
    virtual bool isBillable() const = 0;
    virtual void setBillable(bool Value) = 0;
    virtual bool isBillInArrears() const = 0;
    virtual void setBillInArrears(bool Value) = 0;
    virtual bool isActive() const = 0;
    virtual void setActive(bool Value) = 0;
    virtual bool isBlocked() const = 0;
    virtual void setBlocked(bool Value) = 0;
    virtual bool isProRataItemisedBill() const = 0;
    virtual void setProRataItemisedBill(bool Value) = 0;
    virtual bool isProRataMinMonthlyCharge() const = 0;
    virtual void setProRataMinMonthlyCharge(bool Value) = 0;
    virtual bool isAllowedSLA() const = 0;
    virtual void setAllowedSLA(bool Value) = 0;
    virtual std::shared_ptr<IGroupService> getGroup() const = 0;
    virtual void setGroup(const std::shared_ptr<IGroupService>& Value) = 0;
    // Light tariff types (TTariffType), an owned list made on first use.
    virtual IOwnedItemListPtr getTariffTypes() = 0;
};
using IServicePtr = std::shared_ptr<IService>;

// ID and description, then Active, AllowedSLA, AutoLineNo, Billable,
// BillInArrears, Blocked, Company, ProRataItemisedBill,
// ProRataMinMonthlyCharge, Group, and last the tariff types (by the source
// list's own copier).
class TServiceInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

class TService : public TIdentityDescription, public virtual IService {
public:
    using TIdentityDescription::TIdentityDescription;
    std::shared_ptr<ICompany> getCompany() const override { return FCompany; }
    void setCompany(const std::shared_ptr<ICompany>& Value) override { FCompany = Value; }
    bool isAutoLineNo() const override { return FAutoLineNo; }
    void setAutoLineNo(bool Value) override { FAutoLineNo = Value; }
    bool isBillable() const override { return FBillable; }
    void setBillable(bool Value) override { FBillable = Value; }
    bool isBillInArrears() const override { return FBillInArrears; }
    void setBillInArrears(bool Value) override { FBillInArrears = Value; }
    bool isActive() const override { return FActive; }
    void setActive(bool Value) override { FActive = Value; }
    bool isBlocked() const override { return FBlocked; }
    void setBlocked(bool Value) override { FBlocked = Value; }
    bool isProRataItemisedBill() const override { return FProRataItemisedBill; }
    void setProRataItemisedBill(bool Value) override { FProRataItemisedBill = Value; }
    bool isProRataMinMonthlyCharge() const override { return FProRataMinMonthlyCharge; }
    void setProRataMinMonthlyCharge(bool Value) override { FProRataMinMonthlyCharge = Value; }
    bool isAllowedSLA() const override { return FAllowedSLA; }
    void setAllowedSLA(bool Value) override { FAllowedSLA = Value; }
    std::shared_ptr<IGroupService> getGroup() const override { return FGroup.lock(); }
    void setGroup(const std::shared_ptr<IGroupService>& Value) override { FGroup = Value; }
    IOwnedItemListPtr getTariffTypes() override;
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    std::shared_ptr<ICompany> FCompany;
    bool FAutoLineNo = false, FBillable = false, FBillInArrears = false, FActive = false, FBlocked = false,
         FProRataItemisedBill = false, FProRataMinMonthlyCharge = false, FAllowedSLA = false;
    std::weak_ptr<IGroupService> FGroup;   // the group's list owns the service
    IOwnedItemListPtr FTariffTypes;
};

// A service group with its services (an owned list of TService).
class IGroupService : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{44272C45-59CC-4713-A72E-7EA4B41F4655}")};
    virtual bool isInbound() const = 0;
    virtual void setInbound(bool Value) = 0;
    virtual int getDefaultContractLeaseCount() const = 0;
    virtual void setDefaultContractLeaseCount(int Value) = 0;
    virtual IOwnedItemListPtr getServices() = 0;
};
using IGroupServicePtr = std::shared_ptr<IGroupService>;

// ID, description, Inbound, DefaultContractLeaseCount and the services.
class TGroupServiceInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

class TGroupService : public TParentIdentity, public virtual IGroupService {
public:
    using TParentIdentity::TParentIdentity;
    bool isInbound() const override { return FInbound; }
    void setInbound(bool Value) override { FInbound = Value; }
    int getDefaultContractLeaseCount() const override { return FDefaultContractLeaseCount; }
    void setDefaultContractLeaseCount(int Value) override { FDefaultContractLeaseCount = Value; }
    IOwnedItemListPtr getServices() override { return Children(InterfacedClassOf<TService>()); }
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    bool FInbound = false;
    int FDefaultContractLeaseCount = 0;
};

// ---- contracts

// A category of contract change and its sub-types, the reasons a user picks.
class IContractUpdateType;
using IContractUpdateTypePtr = std::shared_ptr<IContractUpdateType>;
class IContractUpdateSubType : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{837AEBC8-1615-43F6-AF3C-7ED2DC0D2D05}")};
    virtual IContractUpdateTypePtr getContractUpdateType() const = 0;
    // ENullPointerException "ContractUpdateType (IContractUpdateType)" for none.
    virtual void setContractUpdateType(const IContractUpdateTypePtr& Value) = 0;
    virtual bool isDeprecated() const = 0;
    virtual void setDeprecated(bool Value) = 0;
};
class TContractUpdateSubType : public TIdentityDescription, public virtual IContractUpdateSubType {
public:
    using TIdentityDescription::TIdentityDescription;
    IContractUpdateTypePtr getContractUpdateType() const override { return FContractUpdateType.lock(); }
    void setContractUpdateType(const IContractUpdateTypePtr& Value) override;
    bool isDeprecated() const override { return FDeprecated; }
    void setDeprecated(bool Value) override { FDeprecated = Value; }
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    std::weak_ptr<IContractUpdateType> FContractUpdateType;   // the type owns its sub-types
    bool FDeprecated = false;
};
class IContractUpdateType : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{B1197F04-034D-462D-93E2-EDE3AD21F42B}")};
    virtual IOwnedItemListPtr getSubTypes() = 0;
};
class TContractUpdateType : public TParentIdentity, public virtual IContractUpdateType {
public:
    using TParentIdentity::TParentIdentity;
    IOwnedItemListPtr getSubTypes() override { return Children(InterfacedClassOf<TContractUpdateSubType>()); }
    IInterfaceCopierPtr GetInterfaceCopier() override;
};
// ID and description, then the sub-type list through the list's own copier.
class TContractUpdateTypeInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};
// ID and description, the deprecated flag, then the update type (the same
// object, not a copy).
class TContractUpdateSubTypeInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

// ---- billing

class IGroupAccountCode;
using IGroupAccountCodePtr = std::shared_ptr<IGroupAccountCode>;
class IAccountCode : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E22}")};
    virtual QString getShortDescription() const = 0;
    virtual void setShortDescription(const QString& Value) = 0;
    // A fresh copy, or nullptr when the run has no billing date.
    virtual INullDateTimePtr getBillingDate() const = 0;
    // Keeps a copy of the value; nullptr clears it.
    virtual void setBillingDate(const INullDateTimePtr& Value) = 0;
    virtual IGroupAccountCodePtr getGroup() const = 0;
    // ENullPointerException "groupAccountCode (IGroupAccountCode)" for none.
    virtual void setGroup(const IGroupAccountCodePtr& Value) = 0;
};
class TAccountCode : public TIdentityDescription, public virtual IAccountCode {
public:
    QString getShortDescription() const override { return FShortDescription; }
    void setShortDescription(const QString& Value) override { FShortDescription = Value; }
    INullDateTimePtr getBillingDate() const override;
    void setBillingDate(const INullDateTimePtr& Value) override;
    IGroupAccountCodePtr getGroup() const override { return FGroup.lock(); }
    void setGroup(const IGroupAccountCodePtr& Value) override;
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    QString FShortDescription;
    INullDateTimePtr FBillingDate;
    std::weak_ptr<IGroupAccountCode> FGroup;   // the group owns its account codes
};
class IGroupAccountCode : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E23}")};
    virtual IOwnedItemListPtr getAccountCodes() = 0;
};
class TGroupAccountCode : public TParentIdentity, public virtual IGroupAccountCode {
public:
    IOwnedItemListPtr getAccountCodes() override { return Children(InterfacedClassOf<TAccountCode>()); }
};

// ---- companies and offices (the parts the registry fills; the parties
// subsystem owns the full values)

enum class TBankAccountType { atNone, atCheque, atCurrent };
// The stored name of a value ("atCheque"); any other text gives atNone.
TBankAccountType BankAccountTypeFromName(const QString& Name);
QString BankAccountTypeName(TBankAccountType Value);

class IBank : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E24}")};
    virtual QString getName() const = 0;
    virtual void setName(const QString& Value) = 0;
    virtual QString getBranchName() const = 0;
    virtual void setBranchName(const QString& Value) = 0;
    virtual QString getBranchNo() const = 0;
    virtual void setBranchNo(const QString& Value) = 0;
    virtual TBankAccountType getAccountType() const = 0;
    virtual void setAccountType(TBankAccountType Value) = 0;
    virtual QString getAccountNo() const = 0;
    virtual void setAccountNo(const QString& Value) = 0;
};
using IBankPtr = std::shared_ptr<IBank>;

// Account number, account type, branch number, branch name and name, in
// that order, from one IBank onto another.
class TBankInterfaceCopier : public TInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

// The bank details that companies, offices and customers carry. Copies
// through its own copier, made on first use and kept.
class TBank : public TInterfacedObject, public virtual IBank, public virtual IInterfaceCopier {
public:
    QString getName() const override { return FName; }
    void setName(const QString& Value) override { FName = Value; }
    QString getBranchName() const override { return FBranchName; }
    void setBranchName(const QString& Value) override { FBranchName = Value; }
    QString getBranchNo() const override { return FBranchNo; }
    void setBranchNo(const QString& Value) override { FBranchNo = Value; }
    TBankAccountType getAccountType() const override { return FAccountType; }
    void setAccountType(TBankAccountType Value) override { FAccountType = Value; }
    QString getAccountNo() const override { return FAccountNo; }
    void setAccountNo(const QString& Value) override { FAccountNo = Value; }
    IInterfaceCopierPtr GetInterfaceCopier();
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;

private:
    QString FName, FBranchName, FBranchNo, FAccountNo;
    TBankAccountType FAccountType = TBankAccountType::atNone;
    IInterfaceCopierPtr FInterfaceCopier;
};

// A telephone number, stored and shown as "+<country> (<area>) <number>".
class ITelephoneNo : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E25}")};
    virtual QString getCountryCode() const = 0;
    virtual void setCountryCode(const QString& Value) = 0;
    virtual QString getAreaCode() const = 0;
    virtual void setAreaCode(const QString& Value) = 0;
    virtual QString getNumber() const = 0;
    virtual void setNumber(const QString& Value) = 0;
    virtual QString ToString() const = 0;
};
using ITelephoneNoPtr = std::shared_ptr<ITelephoneNo>;

// Country code, area code and number from one ITelephoneNo onto another.
class TTelephoneNoInterfaceCopier : public TInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

// Copies through its own copier, made on first use and kept.
class TTelephoneNo : public TInterfacedObject, public virtual ITelephoneNo, public virtual IInterfaceCopier {
public:
    TTelephoneNo() = default;
    TTelephoneNo(const QString& CountryCode, const QString& AreaCode, const QString& Number)
        : FCountryCode(CountryCode), FAreaCode(AreaCode), FNumber(Number) {}
    // Cuts text in the display form into its three parts. Nothing is checked:
    // other text is cut at the same places (a text without a blank has no
    // country code), never refused.
    static ITelephoneNoPtr parse(const QString& Text);
    QString getCountryCode() const override { return FCountryCode; }
    void setCountryCode(const QString& Value) override { FCountryCode = Value; }
    QString getAreaCode() const override { return FAreaCode; }
    void setAreaCode(const QString& Value) override { FAreaCode = Value; }
    QString getNumber() const override { return FNumber; }
    void setNumber(const QString& Value) override { FNumber = Value; }
    // "+%s (%s) %s" of country code, area code and number.
    QString ToString() const override;
    IInterfaceCopierPtr GetInterfaceCopier();
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;

private:
    QString FCountryCode, FAreaCode, FNumber;
    IInterfaceCopierPtr FInterfaceCopier;
};

// A telephone type (work, home, cell, fax ...) with its short description.
class ITelephoneType : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{5E0B7C61-2D1F-4F0B-9E7A-6A3C1D9B2E09}")};
    virtual QString getShortDescription() const = 0;
    virtual void setShortDescription(const QString& Value) = 0;
};
using ITelephoneTypePtr = std::shared_ptr<ITelephoneType>;

// ID and description, then the short description.
class TTelephoneTypeInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

class TTelephoneType : public TIdentityDescription, public virtual ITelephoneType {
public:
    using TIdentityDescription::TIdentityDescription;
    QString getShortDescription() const override { return FShortDescription; }
    void setShortDescription(const QString& Value) override { FShortDescription = Value; }
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    QString FShortDescription;
};

using ICountryPtr = std::shared_ptr<ICountry>;

// A postal address of up to three lines, city, region, postal code and country.
class IAddress : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{8901BC0D-E4E5-4023-ACB8-200F8F8171AA}")};
    virtual QString getLine1() const = 0;
    virtual void setLine1(const QString& Value) = 0;
    virtual QString getLine2() const = 0;
    virtual void setLine2(const QString& Value) = 0;
    virtual QString getLine3() const = 0;
    virtual void setLine3(const QString& Value) = 0;
    virtual QString getCity() const = 0;
    virtual void setCity(const QString& Value) = 0;
    virtual QString getRegion() const = 0;
    virtual void setRegion(const QString& Value) = 0;
    virtual QString getPostalCode() const = 0;
    virtual void setPostalCode(const QString& Value) = 0;
    virtual ICountryPtr getCountry() const = 0;
    virtual void setCountry(const ICountryPtr& Value) = 0;
    virtual QString toDelimitedString(const QString& Delimiter) const = 0;
};
using IAddressPtr = std::shared_ptr<IAddress>;

// Lines 1 to 3, city, region, postal code and country, getter to setter.
class TAddressInterfaceCopier : public TInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

// The country is held by value: reading gives a new copy, writing stores a
// new copy, so no two addresses share one.
class TAddress : public TInterfacedObject, public virtual IAddress, public virtual IInterfaceCopier {
public:
    // Splits at every character of Delimiter; blank parts are dropped, the rest
    // fill line 1 to postal code in turn, a seventh names the country (ID -1),
    // further parts are ignored. An empty Delimiter raises EOrvoException.
    static IAddressPtr parse(const QString& Text, const QString& Delimiter);
    QString getLine1() const override { return FLines[0]; }
    void setLine1(const QString& Value) override { FLines[0] = Value; }
    QString getLine2() const override { return FLines[1]; }
    void setLine2(const QString& Value) override { FLines[1] = Value; }
    QString getLine3() const override { return FLines[2]; }
    void setLine3(const QString& Value) override { FLines[2] = Value; }
    QString getCity() const override { return FLines[3]; }
    void setCity(const QString& Value) override { FLines[3] = Value; }
    QString getRegion() const override { return FLines[4]; }
    void setRegion(const QString& Value) override { FLines[4] = Value; }
    QString getPostalCode() const override { return FLines[5]; }
    void setPostalCode(const QString& Value) override { FLines[5] = Value; }
    // None when no country is stored.
    ICountryPtr getCountry() const override { return CopyOfCountry(FCountry); }
    // None clears the country.
    void setCountry(const ICountryPtr& Value) override { FCountry = CopyOfCountry(Value); }
    // Line 1, then each later part that is not empty and the country's name,
    // each after the delimiter: an empty line 1 leaves a leading delimiter.
    QString toDelimitedString(const QString& Delimiter) const override;
    IInterfaceCopierPtr GetInterfaceCopier();
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
    // A new address with the values of Source; none for none.
    static IAddressPtr CopyOf(const IAddressPtr& Source);

private:
    static ICountryPtr CopyOfCountry(const ICountryPtr& Source);

    QString FLines[6];
    ICountryPtr FCountry;
    IInterfaceCopierPtr FInterfaceCopier;
};

// One of the reseller's companies; its description is its name. Its offices
// are copies of the registry's offices.
class ICompany : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{707F555A-C055-44AC-98A1-3A8F446778DC}")};
    virtual QString getName() const = 0;
    virtual void setName(const QString& Value) = 0;
    virtual QString getDisplayAs() const = 0;
    virtual void setDisplayAs(const QString& Value) = 0;
    virtual IBankPtr getBank() const = 0;
    virtual void setBank(const IBankPtr& Value) = 0;
    virtual QString getStatementMessage() const = 0;
    virtual void setStatementMessage(const QString& Value) = 0;
    virtual QString getVatRegNo() const = 0;
    virtual void setVatRegNo(const QString& Value) = 0;
    virtual IAddressPtr getAddress() const = 0;
    virtual void setAddress(const IAddressPtr& Value) = 0;
    virtual QString getLogoName() const = 0;
    virtual void setLogoName(const QString& Value) = 0;
    virtual QString getFooterLogoName() const = 0;
    virtual void setFooterLogoName(const QString& Value) = 0;
    virtual QString getBankLogoName() const = 0;
    virtual void setBankLogoName(const QString& Value) = 0;
    virtual QString getBankDepositSlipInfo() const = 0;
    virtual void setBankDepositSlipInfo(const QString& Value) = 0;
    virtual ICountryPtr getCountry() const = 0;
    virtual void setCountry(const ICountryPtr& Value) = 0;
    virtual int getInvoiceId() const = 0;
    virtual void setInvoiceId(int Value) = 0;
    virtual ITelephoneNoPtr getTelephoneNo() const = 0;
    virtual void setTelephoneNo(const ITelephoneNoPtr& Value) = 0;
    virtual QString getEmailAddress() const = 0;
    virtual void setEmailAddress(const QString& Value) = 0;
    virtual QString getShortDesc() const = 0;
    virtual void setShortDesc(const QString& Value) = 0;
    virtual IOwnedItemListPtr getOffices() = 0;
};
using ICompanyPtr = std::shared_ptr<ICompany>;

// A branch office; its description is its name. Its companies are references
// to the registry's companies.
class IOffice : public virtual IIdentityDescription {
public:
    static inline const QUuid IID{QStringLiteral("{14C49D65-D5CA-4247-8A0E-7A49129E9E4C}")};
    virtual QString getStatementMessage() const = 0;
    virtual void setStatementMessage(const QString& Value) = 0;
    virtual IBankPtr getBank() const = 0;
    virtual void setBank(const IBankPtr& Value) = 0;
    virtual ITelephoneNoPtr getFaxNo() const = 0;
    virtual void setFaxNo(const ITelephoneNoPtr& Value) = 0;
    virtual ITelephoneNoPtr getTelephoneNo() const = 0;
    virtual void setTelephoneNo(const ITelephoneNoPtr& Value) = 0;
    virtual IAddressPtr getAddress() const = 0;
    virtual void setAddress(const IAddressPtr& Value) = 0;
    virtual QString getOpsAdminEmailAddress() const = 0;
    virtual void setOpsAdminEmailAddress(const QString& Value) = 0;
    virtual QString getUpdateUrl() const = 0;
    virtual void setUpdateUrl(const QString& Value) = 0;
    virtual QString getSmtpUrl() const = 0;
    virtual void setSmtpUrl(const QString& Value) = 0;
    virtual rtl::Currency getBlueChipThreshold() const = 0;
    virtual void setBlueChipThreshold(const rtl::Currency& Value) = 0;
    virtual IListPtr getCompanies() = 0;
};
using IOfficePtr = std::shared_ptr<IOffice>;

// The ID and name, then address, bank, blue-chip threshold, fax number,
// operations-admin e-mail address, SMTP URL, statement message, telephone
// number and update URL; last the company list by its own copier (the
// companies stay shared references). The class-only e-mail address stays.
class TOfficeInterfaceCopier : public TIdentityDescriptionInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

// Getters of the bank, the numbers and the address hand out new copies and
// their setters store new copies, so no two offices share a part.
class TOffice : public TIdentityDescription, public virtual IOffice {
public:
    QString getStatementMessage() const override { return FStatementMessage; }
    void setStatementMessage(const QString& Value) override { FStatementMessage = Value; }
    IBankPtr getBank() const override;
    void setBank(const IBankPtr& Value) override;
    ITelephoneNoPtr getFaxNo() const override;
    void setFaxNo(const ITelephoneNoPtr& Value) override;
    ITelephoneNoPtr getTelephoneNo() const override;
    void setTelephoneNo(const ITelephoneNoPtr& Value) override;
    IAddressPtr getAddress() const override { return TAddress::CopyOf(FAddress); }
    void setAddress(const IAddressPtr& Value) override { FAddress = TAddress::CopyOf(Value); }
    // The class's own: the interface and its copier leave it out.
    QString getEmailAddress() const { return FEmailAddress; }
    void setEmailAddress(const QString& Value) { FEmailAddress = Value; }
    QString getOpsAdminEmailAddress() const override { return FOpsAdminEmailAddress; }
    void setOpsAdminEmailAddress(const QString& Value) override { FOpsAdminEmailAddress = Value; }
    QString getUpdateUrl() const override { return FUpdateUrl; }
    void setUpdateUrl(const QString& Value) override { FUpdateUrl = Value; }
    QString getSmtpUrl() const override { return FSmtpUrl; }
    void setSmtpUrl(const QString& Value) override { FSmtpUrl = Value; }
    rtl::Currency getBlueChipThreshold() const override { return FBlueChipThreshold; }
    void setBlueChipThreshold(const rtl::Currency& Value) override { FBlueChipThreshold = Value; }
    // Made empty on first use.
    IListPtr getCompanies() override;
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    QString FStatementMessage, FEmailAddress, FOpsAdminEmailAddress, FUpdateUrl, FSmtpUrl;
    IBankPtr FBank;
    ITelephoneNoPtr FFaxNo, FTelephoneNo;
    IAddressPtr FAddress;
    rtl::Currency FBlueChipThreshold;
    IListPtr FCompanies;
};

// The ID, then address, bank, deposit-slip info, bank logo name, country,
// display-as name, e-mail address, footer logo name, invoice ID, logo name,
// name, statement message, telephone number, VAT registration number and
// short name; last the office list by its own copier. A source without a
// name fails on the name.
class TCompanyInterfaceCopier : public TIdentityInterfaceCopier {
public:
    void copy(const IInterfacePtr& Source, const IInterfacePtr& Destination) override;
};

// A company value: the description is the name, which may not be blank.
// Getters of the bank, address and telephone number hand out new copies and
// their setters store new copies; the country is handed over as it is.
class TCompany : public TIdentity, public virtual ICompany {
public:
    QString getDescription() const override { return FName; }
    void setDescription(const QString& Value) override { setName(Value); }
    // The ID, then the name through setName.
    void setIdDescription(int ID, const QString& Description) override;
    QString getName() const override { return FName; }
    // EOrvoException "TCompany.setName : name may not be empty." for a blank
    // name; any other name is stored as given, blanks included.
    void setName(const QString& Value) override;
    QString getDisplayAs() const override { return FDisplayAs; }
    void setDisplayAs(const QString& Value) override { FDisplayAs = Value; }
    IBankPtr getBank() const override;
    void setBank(const IBankPtr& Value) override;
    QString getStatementMessage() const override { return FStatementMessage; }
    void setStatementMessage(const QString& Value) override { FStatementMessage = Value; }
    QString getVatRegNo() const override { return FVatRegNo; }
    void setVatRegNo(const QString& Value) override { FVatRegNo = Value; }
    IAddressPtr getAddress() const override { return TAddress::CopyOf(FAddress); }
    void setAddress(const IAddressPtr& Value) override { FAddress = TAddress::CopyOf(Value); }
    QString getLogoName() const override { return FLogoName; }
    void setLogoName(const QString& Value) override { FLogoName = Value; }
    QString getFooterLogoName() const override { return FFooterLogoName; }
    void setFooterLogoName(const QString& Value) override { FFooterLogoName = Value; }
    QString getBankLogoName() const override { return FBankLogoName; }
    void setBankLogoName(const QString& Value) override { FBankLogoName = Value; }
    QString getBankDepositSlipInfo() const override { return FBankDepositSlipInfo; }
    void setBankDepositSlipInfo(const QString& Value) override { FBankDepositSlipInfo = Value; }
    ICountryPtr getCountry() const override { return FCountry; }
    void setCountry(const ICountryPtr& Value) override { FCountry = Value; }
    int getInvoiceId() const override { return FInvoiceId; }
    void setInvoiceId(int Value) override { FInvoiceId = Value; }
    ITelephoneNoPtr getTelephoneNo() const override;
    void setTelephoneNo(const ITelephoneNoPtr& Value) override;
    QString getEmailAddress() const override { return FEmailAddress; }
    void setEmailAddress(const QString& Value) override { FEmailAddress = Value; }
    QString getShortDesc() const override { return FShortDesc; }
    void setShortDesc(const QString& Value) override { FShortDesc = Value; }
    // Items are TOffice; made empty on first use.
    IOwnedItemListPtr getOffices() override;
    IInterfaceCopierPtr GetInterfaceCopier() override;

private:
    QString FName, FDisplayAs, FStatementMessage, FVatRegNo, FLogoName, FFooterLogoName, FBankLogoName,
        FBankDepositSlipInfo, FEmailAddress, FShortDesc;
    IBankPtr FBank;
    IAddressPtr FAddress;
    ICountryPtr FCountry;
    int FInvoiceId = 0;
    ITelephoneNoPtr FTelephoneNo;
    IOwnedItemListPtr FOffices;
};

// The first company's name against the second's, case-insensitively under the
// user's locale (negative, zero or positive): the registry's company order.
int CompareCompanyNames(const IInterfacePtr& Item1, const IInterfacePtr& Item2);

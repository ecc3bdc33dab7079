#pragma once
// The interfaces of a service of the catalogue and their copy procedures.
// The record over a database row (un_OrvoService), the service form and the
// in-memory service implement them; values pass between them by the copy
// procedures. A service's direction (Inbound) is its group's and has no
// setter.
#include "un_ServiceCharge.h"
#include "un_ServiceRequiredStock.h"
#include "core/domain/un_OrvoID.h"
#include "core/lists/un_OrvoLists.h"
#include "core/types/un_Types.h"

class TOrvoCompanyList;

class IServicePasswordOptions : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{3B333B5C-4850-4A7D-B1B3-BF412C5F6C25}")};
    virtual bool GetAutoPassword() const = 0;
    virtual void SetAutoPassword(bool Value) = 0;
    virtual qint8 GetPasswordType() const = 0;
    virtual void SetPasswordType(qint8 Value) = 0;
    virtual quint8 GetPasswordMinLength() const = 0;
    virtual void SetPasswordMinLength(quint8 Value) = 0;
    virtual quint8 GetPasswordMaxLength() const = 0;
    virtual void SetPasswordMaxLength(quint8 Value) = 0;
    virtual QString GetSendPasswordEmailAddr() const = 0;
    virtual void SetSendPasswordEmailAddr(const QString& Value) = 0;
};
using IServicePasswordOptionsPtr = std::shared_ptr<IServicePasswordOptions>;

class IOrvoServiceLite : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{534CEAB5-782E-4F8D-9E67-DF4EF08F5103}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual int GetGroupID() const = 0;
    virtual void SetGroupID(int Value) = 0;
    virtual bool GetAutoLineNo() const = 0;
    virtual void SetAutoLineNo(bool Value) = 0;
    virtual bool GetBillable() const = 0;
    virtual void SetBillable(bool Value) = 0;
    virtual bool GetBillInArrears() const = 0;
    virtual void SetBillInArrears(bool Value) = 0;
    virtual bool GetBlocked() const = 0;
    virtual void SetBlocked(bool Value) = 0;
    virtual int GetCompanyID() const = 0;
    virtual void SetCompanyID(int Value) = 0;
    virtual bool GetInbound() const = 0;
    virtual bool GetIsActive() const = 0;
    virtual void SetIsActive(bool Value) = 0;
    virtual bool GetProRataItemisedBill() const = 0;
    virtual void SetProRataItemisedBill(bool Value) = 0;
    virtual bool GetProRataMinMonthlyCharge() const = 0;
    virtual void SetProRataMinMonthlyCharge(bool Value) = 0;
    virtual int GetAlertableBillingDropPercent() const = 0;
    virtual void SetAlertableBillingDropPercent(int Value) = 0;
    virtual bool GetAllowServiceAgreement() const = 0;
    virtual void SetAllowServiceAgreement(bool Value) = 0;
    virtual int GetDefaultLeasecount() const = 0;
    virtual void SetDefaultLeasecount(int Value) = 0;
    // The object itself.
    virtual IServicePasswordOptions& GetServicePasswordOptions() const = 0;
    virtual bool GetCug() const = 0;
    virtual void SetCug(bool Value) = 0;
    virtual bool GetCommissionable() const = 0;
    virtual void SetCommissionable(bool Value) = 0;
    virtual quint8 GetNoOfSipTrunc() const = 0;
    virtual void SetNoOfSipTrunc(quint8 Value) = 0;
    virtual TContractAllocType GetAllocateType() const = 0;
    virtual void SetAllocateType(TContractAllocType Value) = 0;
};
using IOrvoServiceLitePtr = std::shared_ptr<IOrvoServiceLite>;

class IOrvoService : public virtual IOrvoServiceLite {
public:
    static inline const QUuid IID{QStringLiteral("{2DC2CC53-B9AA-413B-AD3E-B83F26ECE960}")};
    virtual IOrvoServiceRequiredStockListPtr GetRequiredStockList() const = 0;
    virtual void SetRequiredStockList(const IOrvoServiceRequiredStockListPtr& Value) = 0;
    // Items: TIdentityDescription (stock ID and description).
    virtual IOwnedItemListPtr GetAutomatedLCRUnitsList() const = 0;
    virtual void SetAutomatedLCRUnitsList(const IOwnedItemListPtr& Value) = 0;
    // Items: IServiceCharge.
    virtual IOwnedItemListPtr GetCharges() const = 0;
    virtual void SetCharges(const IOwnedItemListPtr& Value) = 0;
    // Every company, Selected when the service applies to it.
    virtual TOrvoCompanyList& GetCompanies() const = 0;
    virtual void SetCompanies(const TOrvoCompanyList& Value) = 0;
    // Items: TIdentityDescriptionCheckable (task sub-category; Checked = disabled).
    virtual IOwnedItemListPtr GetTaskFilters() const = 0;
    virtual void SetTaskFilters(const IOwnedItemListPtr& Value) = 0;
};
using IOrvoServicePtr = std::shared_ptr<IOrvoService>;

// AutoPassword, PasswordType, PasswordMinLength, PasswordMaxLength, SendPasswordEmailAddr.
void CopyServicePasswordOptions(const IServicePasswordOptions& Source, IServicePasswordOptions& Destination);
// AutoLineNo, Billable, BillInArrears, Blocked, CompanyID, Description,
// GroupID, ProRataItemisedBill, ProRataMinMonthlyCharge, IsActive,
// AlertableBillingDropPercent, AllowServiceAgreement, DefaultLeasecount, Cug,
// Commissionable, NoOfSipTrunc, AllocateType, then the password options.
void CopyOrvoServiceLite(const IOrvoServiceLite& Source, IOrvoServiceLite& Destination);
// RequiredStockList, AutomatedLCRUnitsList, Charges, Companies, TaskFilters.
void CopyOrvoService(const IOrvoService& Source, IOrvoService& Destination);

// A new owned list of each child kind.
IOwnedItemListPtr NewAutomatedLCRUnitsList();
IOwnedItemListPtr NewServiceChargeList();
IOwnedItemListPtr NewTaskFilterList();

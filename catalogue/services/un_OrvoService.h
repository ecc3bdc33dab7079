#pragma once
// The service record over its database row: the light record (the row and
// the password options) and the full one with its five child lists. A new
// record has ID -1, GroupID and CompanyID -1 and allocation type Line.
// Services are never deleted.
//
//   auto service = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoService>();
//   service->Load(serviceID);
//   service->SetDescription("Fibre 100");
//   service->Save();   // the row and every list, in one transaction
#include "un_IOrvoService.h"
#include <optional>
#include "parties/companyoffice/un_CompanyOfficeLists.h"

class TdmServices;

class TOrvoServiceLite : public TOrvoID, public virtual IServicePasswordOptions, public virtual IOrvoServiceLite {
public:
    TOrvoServiceLite();

    void Copy_(const IOrvoPersistentObject& Source) override;

    QString GetDescription() const override { return GetFieldStr(QStringLiteral("Description")); }
    void SetDescription(const QString& Value) override { SetFieldStrAsIs(QStringLiteral("Description"), Value); }
    // Null reads -1; -1 is written as -1.
    int GetGroupID() const override { return GetFieldInt(QStringLiteral("GroupID")); }
    void SetGroupID(int Value) override { SetIntAsIs(QStringLiteral("GroupID"), Value); }
    int GetCompanyID() const override { return GetFieldInt(QStringLiteral("CompanyID")); }
    void SetCompanyID(int Value) override { SetIntAsIs(QStringLiteral("CompanyID"), Value); }
    // The group's flag, read once per load and again when GroupID changes;
    // a service without a group is outbound.
    bool GetInbound() const override;
    ORVO_FIELD_BOOL(AutoLineNo, "AutoLineNo")
    ORVO_FIELD_BOOL(Billable, "Billable")
    ORVO_FIELD_BOOL(BillInArrears, "BillInArrears")
    ORVO_FIELD_BOOL(Blocked, "Blocked")
    ORVO_FIELD_BOOL(IsActive, "isActive")
    ORVO_FIELD_BOOL(ProRataItemisedBill, "ProRataItemisedBill")
    ORVO_FIELD_BOOL(ProRataMinMonthlyCharge, "ProRataMinMonthlyCharge")
    ORVO_FIELD_BOOL(AllowServiceAgreement, "AllowSLA")
    ORVO_FIELD_BOOL(Cug, "cug")
    ORVO_FIELD_BOOL(Commissionable, "commissionable")
    // Null reads 0.
    int GetAlertableBillingDropPercent() const override;
    void SetAlertableBillingDropPercent(int Value) override;
    // Null reads -1; a negative value is written as 1.
    int GetDefaultLeasecount() const override { return GetFieldInt(QStringLiteral("DefaultContractLeasecount")); }
    void SetDefaultLeasecount(int Value) override;
    quint8 GetNoOfSipTrunc() const override;
    void SetNoOfSipTrunc(quint8 Value) override;
    TContractAllocType GetAllocateType() const override;
    void SetAllocateType(TContractAllocType Value) override;
    IServicePasswordOptions& GetServicePasswordOptions() const override;

    ORVO_FIELD_BOOL(AutoPassword, "AutoPassword")
    // Null reads -1; -1 is written as null.
    qint8 GetPasswordType() const override { return qint8(GetFieldInt(QStringLiteral("PasswordType"))); }
    void SetPasswordType(qint8 Value) override { SetFieldInt(QStringLiteral("PasswordType"), Value); }
    // Null reads 255 (-1 in a byte).
    quint8 GetPasswordMinLength() const override { return quint8(GetFieldInt(QStringLiteral("MinPasswordLength"))); }
    void SetPasswordMinLength(quint8 Value) override { SetIntAsIs(QStringLiteral("MinPasswordLength"), Value, 255); }
    quint8 GetPasswordMaxLength() const override { return quint8(GetFieldInt(QStringLiteral("MaxPasswordLength"))); }
    void SetPasswordMaxLength(quint8 Value) override { SetIntAsIs(QStringLiteral("MaxPasswordLength"), Value, 255); }
    // Blank text is written as null.
    QString GetSendPasswordEmailAddr() const override { return GetFieldStr(QStringLiteral("SendPasswordEmailAddr")); }
    void SetSendPasswordEmailAddr(const QString& Value) override { SetFieldStr(QStringLiteral("SendPasswordEmailAddr"), Value); }

protected:
    // NullReads: what a NULL of the field reads as, which keeps it.
    void SetIntAsIs(const QString& Field, int Value, std::optional<int> NullReads = std::nullopt);
};

class TOrvoService : public TOrvoServiceLite, public virtual IOrvoService {
public:
    TOrvoService();

    // The row, then required stock, charges, companies and task filters
    // (the LCR units come with the ID).
    void Load(int ID) override;
    void Save() override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    // A different ID clears the LCR units and, unless -1, reads those of the
    // new ID; the ID a save gives (or takes back) leaves the list alone.
    void SetID(int Value) override;

    IOrvoServiceRequiredStockListPtr GetRequiredStockList() const override;
    void SetRequiredStockList(const IOrvoServiceRequiredStockListPtr& Value) override;
    IOwnedItemListPtr GetAutomatedLCRUnitsList() const override;
    void SetAutomatedLCRUnitsList(const IOwnedItemListPtr& Value) override;
    IOwnedItemListPtr GetCharges() const override;
    void SetCharges(const IOwnedItemListPtr& Value) override;
    TOrvoCompanyList& GetCompanies() const override;
    void SetCompanies(const TOrvoCompanyList& Value) override;
    IOwnedItemListPtr GetTaskFilters() const override;
    void SetTaskFilters(const IOwnedItemListPtr& Value) override;

private:
    TdmServices& Dm() const;

    bool FSaving = false;
    mutable IOrvoServiceRequiredStockListPtr FRequiredStockList;
    mutable IOwnedItemListPtr FAutomatedLCRUnitsList, FCharges, FTaskFilters;
    mutable std::unique_ptr<TOrvoCompanyList> FCompanies;
};

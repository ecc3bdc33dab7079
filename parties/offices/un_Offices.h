#pragma once
// The reseller's offices (branches): the office record with its contact
// details, bank account, statement message, SMTP and update URLs, blue-chip
// threshold, regional stock account and the companies it works for; its
// copy procedure; and the data-access front of the office lists. The data
// module is in dm_Offices.h.
//
//   auto office = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoOffice>();
//   office->Load(id);                        // the row, then its company links
//   office->GetCompanies().Clear();
//   office->SetRegionalStockAccountCustID(-1);
//   office->Save();                          // row, links and stock account in one transaction
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"
#include "platform/rtl/Currency.h"

#include <memory>

class IOwnedItemList;
class TdmOffices;
class TOrvoCompanyList;
class TOrvoIDStringList;
class TOrvoOfficeList;

class IOrvoOffice : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{E5A8B775-7041-4731-B478-4BB09D4DA6BB}")};
    virtual QString GetBankAcctName() const = 0;
    virtual void SetBankAcctName(const QString& Value) = 0;
    virtual QString GetBankAcctNo() const = 0;
    virtual void SetBankAcctNo(const QString& Value) = 0;
    // The ID of a bank account type; -1 for none.
    virtual int GetBankAcctType() const = 0;
    virtual void SetBankAcctType(int Value) = 0;
    virtual QString GetBankBranchName() const = 0;
    virtual void SetBankBranchName(const QString& Value) = 0;
    virtual QString GetBankBranchNo() const = 0;
    virtual void SetBankBranchNo(const QString& Value) = 0;
    virtual QString GetBankName() const = 0;
    virtual void SetBankName(const QString& Value) = 0;
    // The companies the office works for (ID and display-as name).
    virtual TOrvoCompanyList& GetCompanies() const = 0;
    virtual void SetCompanies(const TOrvoCompanyList& Value) = 0;
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual QString GetEmailAddr() const = 0;
    virtual void SetEmailAddr(const QString& Value) = 0;
    virtual QString GetFaxNo() const = 0;
    virtual void SetFaxNo(const QString& Value) = 0;
    virtual QString GetPostalAddress() const = 0;
    virtual void SetPostalAddress(const QString& Value) = 0;
    virtual QString GetStatementMessage() const = 0;
    virtual void SetStatementMessage(const QString& Value) = 0;
    virtual QString GetTelNo() const = 0;
    virtual void SetTelNo(const QString& Value) = 0;
    virtual QString getUpdateURL() const = 0;
    virtual void setUpdateURL(const QString& Value) = 0;
    virtual QString getSMTPURL() const = 0;
    virtual void setSMTPURL(const QString& Value) = 0;
    // Zero: not applicable.
    virtual rtl::Currency GetBlueChipThreshold() const = 0;
    virtual void SetBlueChipThreshold(rtl::Currency Value) = 0;
    // The customer account holding the office's regional stock; -1 for none.
    virtual int GetRegionalStockAccountCustID() const = 0;
    virtual void SetRegionalStockAccountCustID(int Value) = 0;
};
using IOrvoOfficePtr = std::shared_ptr<IOrvoOffice>;

// The 17 properties in the interface's order; the companies through SetCompanies.
void CopyOrvoOffice(const IOrvoOffice& Source, IOrvoOffice& Destination);

class TOrvoOffice : public TOrvoID, public virtual IOrvoOffice {
public:
    TOrvoOffice();
    ~TOrvoOffice() override;

    ORVO_FIELD_STR(BankAcctName, "bankAcctName")
    ORVO_FIELD_STR(BankAcctNo, "bankAcctNo")
    ORVO_FIELD_INT(BankAcctType, "bankAcctType")
    ORVO_FIELD_STR(BankBranchName, "bankBranchName")
    ORVO_FIELD_STR(BankBranchNo, "bankBranchNo")
    ORVO_FIELD_STR(BankName, "bankName")
    // Made empty on first use.
    TOrvoCompanyList& GetCompanies() const override;
    void SetCompanies(const TOrvoCompanyList& Value) override;
    ORVO_FIELD_STR(Description, "description")
    ORVO_FIELD_STR(EmailAddr, "emailAddr")
    ORVO_FIELD_STR(FaxNo, "faxNo")
    ORVO_FIELD_STR(PostalAddress, "PostalAddress")
    ORVO_FIELD_STR(StatementMessage, "statementMessage")
    ORVO_FIELD_STR(TelNo, "telNo")
    QString getUpdateURL() const override { return GetFieldStr(QStringLiteral("updateUrl")); }
    void setUpdateURL(const QString& Value) override { SetFieldStr(QStringLiteral("updateUrl"), Value); }
    QString getSMTPURL() const override { return GetFieldStr(QStringLiteral("smtpUrl")); }
    void setSMTPURL(const QString& Value) override { SetFieldStr(QStringLiteral("smtpUrl"), Value); }
    ORVO_FIELD_CURR(BlueChipThreshold, "blueChipThreshold")
    ORVO_FIELD_INT(RegionalStockAccountCustID, "RegionalStockAccountCustID")

    // The ID, then every property (the source must be an office).
    void Copy_(const IOrvoPersistentObject& Source) override;

private:
    mutable std::unique_ptr<TOrvoCompanyList> FCompanies;
};

// The office lists and the own-branch account, over a private TdmOffices.
class TOrvoOffices : public TDataInterface {
public:
    TOrvoOffices();

    // The customer ID of the office's own-branch account (-1 for none).
    int GetOfficeBranch(int OfficeID);
    // Every office of the list query under the current search settings.
    void GetOffices(TOrvoIDStringList& List);
    void GetOffices(IOwnedItemList& List);
    // The offices of one company (-1 is sent as null).
    void GetOffices(int CompanyID, TOrvoIDStringList& List);
    // Office items, each selected.
    void GetOffices(TOrvoOfficeList& List);
    void GetOffices(int CompanyID, TOrvoOfficeList& List);

private:
    TdmOffices& Dm() const;
};

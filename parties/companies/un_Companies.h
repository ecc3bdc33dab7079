#pragma once
// The reseller's companies (billing entities): the company record with its
// letterhead, bank details, logos, colours, messages, billing-reminder
// settings and flags; its copy procedure; the data-access front of the
// company lists; and the loader of the plain list the company picker shows.
// The data module is in dm_Companies.h.
//
//   auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
//   company->Load(id);
//   company->SetDisplayAs("Acme Billing");
//   company->Save();                       // validates; row and colours in one transaction
//
//   TOrvoCompanies companies;
//   companies.SetEnabledFilter(TNullBoolean(1));
//   companies.GetCompanies(ids);           // (name, ID) of the enabled companies
#include "core/data/un_DataInterface.h"
#include "core/domain/un_OrvoID.h"
#include "core/types/un_Types.h"
#include "platform/rtl/ColorText.h"
#include "platform/rtl/Currency.h"

#include <memory>

class TdmCompanies;
class TOrvoCompanyList;
class TOrvoCompaniesOfficesList;
class TOrvoIDStringList;
class TOrvoViewCompanyItemList;

class IOrvoCompany : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{8CCF89ED-7545-4D19-A2E3-637A87E93B67}")};
    virtual QString GetBankAccName() const = 0;
    virtual void SetBankAccName(const QString& Value) = 0;
    virtual QString GetBankAccNo() const = 0;
    virtual void SetBankAccNo(const QString& Value) = 0;
    virtual QString GetBankAcctType() const = 0;
    virtual void SetBankAcctType(const QString& Value) = 0;
    virtual QString GetBankBranchName() const = 0;
    virtual void SetBankBranchName(const QString& Value) = 0;
    virtual QString GetBankBranchNo() const = 0;
    virtual void SetBankBranchNo(const QString& Value) = 0;
    virtual QString GetBankName() const = 0;
    virtual void SetBankName(const QString& Value) = 0;
    virtual int GetCountryID() const = 0;
    virtual void SetCountryID(int Value) = 0;
    virtual QString GetDisplayAs() const = 0;
    virtual void SetDisplayAs(const QString& Value) = 0;
    virtual QString GetFooterLogoName() const = 0;
    virtual void SetFooterLogoName(const QString& Value) = 0;
    virtual QString GetLogoName() const = 0;
    virtual void SetLogoName(const QString& Value) = 0;
    virtual QString GetCompanyName() const = 0;
    virtual void SetCompanyName(const QString& Value) = 0;
    // One address line per text line, CR LF between lines.
    virtual QString GetPostalAddress() const = 0;
    virtual void SetPostalAddress(const QString& Value) = 0;
    virtual QString GetStatementMsg() const = 0;
    virtual void SetStatementMsg(const QString& Value) = 0;
    virtual QString GetVatRegNo() const = 0;
    virtual void SetVatRegNo(const QString& Value) = 0;
    virtual QString GetBankLogoName() const = 0;
    virtual void SetBankLogoName(const QString& Value) = 0;
    virtual QString GetBankDespositSlipInfo() const = 0;
    virtual void SetBankDespositSlipInfo(const QString& Value) = 0;
    virtual QString GetBillingReturnEmailAddr() const = 0;
    virtual void SetBillingReturnEmailAddr(const QString& Value) = 0;
    virtual QString GetEnquiriesEmailAddr() const = 0;
    virtual void SetEnquiriesEmailAddr(const QString& Value) = 0;
    virtual QString GetTelephoneNumber() const = 0;
    virtual void SetTelephoneNumber(const QString& Value) = 0;
    virtual QString GetPhysicalAddress() const = 0;
    virtual void SetPhysicalAddress(const QString& Value) = 0;
    virtual QString GetBillingFromEmailAddr() const = 0;
    virtual void SetBillingFromEmailAddr(const QString& Value) = 0;
    virtual rtl::Currency GetBillingReminderMinBalance() const = 0;
    virtual void SetBillingReminderMinBalance(rtl::Currency Value) = 0;
    virtual bool GetBillingReminderDoNotSendCurrent() const = 0;
    virtual void SetBillingReminderDoNotSendCurrent(bool Value) = 0;
    virtual bool GetBillingReminderDoNotSend30DaysAndOver() const = 0;
    virtual void SetBillingReminderDoNotSend30DaysAndOver(bool Value) = 0;
    virtual int GetBillingReminderLineID() const = 0;
    virtual void SetBillingReminderLineID(int Value) = 0;
    // The clear password of the reminders' SMS line (the line's peer needs it).
    virtual QString GetBillingReminderPassword() const = 0;
    virtual void SetBillingReminderPassword(const QString& Value) = 0;
    virtual QString GetCompanyRegNo() const = 0;
    virtual void SetCompanyRegNo(const QString& Value) = 0;
    virtual QString GetAdditionalStatementAndInvoiceMessage() const = 0;
    virtual void SetAdditionalStatementAndInvoiceMessage(const QString& Value) = 0;
    virtual QString getShortDesc() const = 0;
    virtual void setShortDesc(const QString& Value) = 0;
    virtual bool GetBillingSuppressDepositSlip() const = 0;
    virtual void SetBillingSuppressDepositSlip(bool Value) = 0;
    virtual bool GetHideOfficeDetailInBillingFooter() const = 0;
    virtual void SetHideOfficeDetailInBillingFooter(bool Value) = 0;
    virtual bool GetHideOfficeStatementMessage() const = 0;
    virtual void SetHideOfficeStatementMessage(bool Value) = 0;
    virtual QString GetWebsiteURL() const = 0;
    virtual void SetWebsiteURL(const QString& Value) = 0;
    virtual rtl::TColor GetBillingDarkColour() const = 0;
    virtual void SetBillingDarkColour(rtl::TColor Value) = 0;
    virtual rtl::TColor GetBillingLightColour() const = 0;
    virtual void SetBillingLightColour(rtl::TColor Value) = 0;
    virtual bool GetShowPoweredByLable() const = 0;
    virtual void SetShowPoweredByLable(bool Value) = 0;
    virtual bool GetIsEnabled() const = 0;
    virtual void SetIsEnabled(bool Value) = 0;
    virtual bool GetAllowCreditCardBilling() const = 0;
    virtual void SetAllowCreditCardBilling(bool Value) = 0;
    virtual bool GetAllowPrepaymentBilling() const = 0;
    virtual void SetAllowPrepaymentBilling(bool Value) = 0;
    virtual bool GetLowerFooterLogo() const = 0;
    virtual void SetLowerFooterLogo(bool Value) = 0;
    virtual rtl::TColor GetBillingFontColour() const = 0;
    virtual void SetBillingFontColour(rtl::TColor Value) = 0;
    virtual rtl::TColor GetCompanyColour() const = 0;
    virtual void SetCompanyColour(rtl::TColor Value) = 0;
    virtual rtl::TColor GetBillingTitleFontColour() const = 0;
    virtual void SetBillingTitleFontColour(rtl::TColor Value) = 0;
};
using IOrvoCompanyPtr = std::shared_ptr<IOrvoCompany>;

// Every property, each once, in the interface's order.
void CopyOrvoCompany(const IOrvoCompany& Source, IOrvoCompany& Destination);

// Reads and writes the current row of its data module's get query. A new
// company starts grey on white (BillingDarkColour 8421504, BillingLightColour
// 16777215); every other column starts null.
class TOrvoCompany : public TOrvoID, public virtual IOrvoCompany {
public:
    TOrvoCompany();

    ORVO_FIELD_STR(BankAccName, "BankAccName")
    ORVO_FIELD_STR(BankAccNo, "BankAccNo")
    ORVO_FIELD_STR(BankAcctType, "BankAcctType")
    ORVO_FIELD_STR(BankBranchName, "BankBranchName")
    ORVO_FIELD_STR(BankBranchNo, "BankBranchNo")
    ORVO_FIELD_STR(BankName, "BankName")
    ORVO_FIELD_INT(CountryID, "CountryID")
    ORVO_FIELD_STR(DisplayAs, "DisplayAs")
    ORVO_FIELD_STR(FooterLogoName, "FooterLogoName")
    ORVO_FIELD_STR(LogoName, "LogoName")
    ORVO_FIELD_STR(CompanyName, "CompanyName")
    ORVO_FIELD_STR(PostalAddress, "PostalAddress")
    // The two messages are kept exactly as typed (no blank-to-null rule).
    QString GetStatementMsg() const override { return GetFieldMemo(QStringLiteral("StatementMsg")); }
    void SetStatementMsg(const QString& Value) override { SetFieldStrAsIs(QStringLiteral("StatementMsg"), Value); }
    ORVO_FIELD_STR(VatRegNo, "VatRegNo")
    ORVO_FIELD_STR(BankLogoName, "BankLogoName")
    ORVO_FIELD_STR(BankDespositSlipInfo, "BankDespositSlipInfo")
    ORVO_FIELD_STR(BillingReturnEmailAddr, "BillingReturnEmailAddr")
    ORVO_FIELD_STR(EnquiriesEmailAddr, "EnquiriesEmailAddr")
    ORVO_FIELD_STR(TelephoneNumber, "TelephoneNumber")
    ORVO_FIELD_STR(PhysicalAddress, "PhysicalAddress")
    ORVO_FIELD_STR(BillingFromEmailAddr, "FromEmailAddr")
    ORVO_FIELD_CURR(BillingReminderMinBalance, "BillRemindMinBalance")
    ORVO_FIELD_BOOL(BillingReminderDoNotSendCurrent, "BillRemindDontSendCurrent")
    ORVO_FIELD_BOOL(BillingReminderDoNotSend30DaysAndOver, "BillRemindDontSend30Days")
    ORVO_FIELD_INT(BillingReminderLineID, "BillRemindLineID")
    // Sealed in the row (core/security/un_SecretBox.h); the getter opens it,
    // a blank password clears it.
    QString GetBillingReminderPassword() const override;
    void SetBillingReminderPassword(const QString& Value) override;
    // The text the save sends: the row's value, sealed when an older row
    // still holds it in the clear.
    QString GetSealedBillingReminderPassword() const;
    // "" for a blank password, else the sealed text.
    static QString SealPassword(const QString& ClearText);
    ORVO_FIELD_STR(CompanyRegNo, "CompanyRegNo")
    QString GetAdditionalStatementAndInvoiceMessage() const override { return GetFieldMemo(QStringLiteral("InvoiceMSG")); }
    void SetAdditionalStatementAndInvoiceMessage(const QString& Value) override
    {
        SetFieldStrAsIs(QStringLiteral("InvoiceMSG"), Value);
    }
    QString getShortDesc() const override { return GetFieldStr(QStringLiteral("ShortDesc")); }
    void setShortDesc(const QString& Value) override { SetFieldStr(QStringLiteral("ShortDesc"), Value); }
    ORVO_FIELD_BOOL(BillingSuppressDepositSlip, "BillingSuppressDepositSlip")
    ORVO_FIELD_BOOL(HideOfficeDetailInBillingFooter, "HideBillingFooterOfficeDetail")
    ORVO_FIELD_BOOL(HideOfficeStatementMessage, "HideOfficeStatementMessage")
    ORVO_FIELD_STR(WebsiteURL, "WebsiteURL")
    ORVO_FIELD_INT(BillingDarkColour, "BillingDarkColour")
    ORVO_FIELD_INT(BillingLightColour, "BillingLightColour")
    ORVO_FIELD_BOOL(ShowPoweredByLable, "ShowPoweredByLable")
    ORVO_FIELD_BOOL(IsEnabled, "enabled")
    ORVO_FIELD_BOOL(AllowCreditCardBilling, "AllowCreditCardBilling")
    ORVO_FIELD_BOOL(AllowPrepaymentBilling, "AllowPrepaymentBilling")
    ORVO_FIELD_BOOL(LowerFooterLogo, "LowerFooterLogo")
    ORVO_FIELD_INT(BillingFontColour, "BillingFontColour")
    ORVO_FIELD_INT(CompanyColour, "CompanyColour")
    ORVO_FIELD_INT(BillingTitleFontColour, "TitleFontColour")

    // The ID, then every property (the source must be a company).
    void Copy_(const IOrvoPersistentObject& Source) override;
    // Validates and saves; then the company-office matrix reads its lists
    // again on their next use.
    void Save() override;
    // The first failed check raises: names, digits of the bank account and
    // VAT numbers, the two e-mail addresses, the bank details, the country.
    void Validate() override;
};

// The company lists, over a private TdmCompanies.
class TOrvoCompanies : public TDataInterface {
public:
    TOrvoCompanies();

    // (name, ID) of the search list under the enabled filter last set.
    void GetCompanies(TOrvoIDStringList& List);
    void GetCompaniesOffices(TOrvoCompaniesOfficesList& List);
    void GetCompanyOffices(int CompanyID, TOrvoIDStringList& List);
    void GetAllCompanyList(TOrvoCompanyList& List);
    // Null: every company; false or true: the disabled or the enabled ones.
    void SetEnabledFilter(TNullBoolean Value);

private:
    TdmCompanies& Dm() const;
};

// The plain company list of the company picker.
class TOrvoViewCompany {
public:
    TOrvoViewCompany();
    ~TOrvoViewCompany();
    TOrvoViewCompany(const TOrvoViewCompany&) = delete;
    TOrvoViewCompany& operator=(const TOrvoViewCompany&) = delete;

    // Made on first use.
    TOrvoViewCompanyItemList& GetViewCompanyItemList();
    // Refills the list from the database through a data module of its own.
    void Load();

private:
    std::unique_ptr<TOrvoViewCompanyItemList> FItems;
};

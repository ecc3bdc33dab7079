/*
 * Keeps a full set of company properties in plain fields, so a company can be handed around as an
 * IOrvoCompany with no data module behind it. Load has the factory make a database record, loads
 * that and gives it to Copy_, which checks the source's type first and then takes over the ID and
 * the properties through the interface. Each accessor pair shares one field and no setter touches
 * another, so properties may be set in any order. A property added to IOrvoCompany needs a field
 * and accessors here and a line in the copy procedure, or copies lose it.
 */
#pragma once
// A company held in memory: the same interface as the company record, filled
// by copying from a loaded record or by loading one by ID, then read with no
// database access (report letterheads, the signed-in user's company, the
// customer form). A loaded copy does not follow later changes in the
// database; its holder loads again for fresh values.
//
//   auto company = std::make_shared<TOrvoVanillaCompany>();
//   company->Load(companyID);          // a record loaded and copied in
//   QString logo = company->GetLogoName();
#include "un_Companies.h"

// Every property stored and returned unchanged. A new one has ID -1 and
// every property zero, false or empty (no default colours, country 0).
class TOrvoVanillaCompany : public TOrvoVanillaPersistentObject, public virtual IOrvoCompany {
public:
    // The ID, then every property (the source must be a company).
    void Copy_(const IOrvoPersistentObject& Source) override;
    // Nothing to delete or save: the copy is not the row.
    void Delete() override {}
    // Loads the company record with that ID and copies it in; on failure
    // this object is left as it was.
    void Load(int ID) override;
    // Returns without validating or raising, so code that holds this object as an IOrvoCompany
    // gets no sign that nothing was stored. Changed values reach the database only through Save on
    // a company record, such as one the factory makes.
    void Save() override {}

    // The getters return strings by value. QString shares its data until one side changes, so this
    // is cheap, and a caller may alter its copy without altering the company.
    QString GetBankAccName() const override { return FBankAccName; }
    void SetBankAccName(const QString& Value) override { FBankAccName = Value; }
    // Text, not a number, so leading zeros survive: "00123" comes back as "00123". The digits are
    // not checked here; that belongs to the record's Validate.
    QString GetBankAccNo() const override { return FBankAccNo; }
    void SetBankAccNo(const QString& Value) override { FBankAccNo = Value; }
    QString GetBankAcctType() const override { return FBankAcctType; }
    void SetBankAcctType(const QString& Value) override { FBankAcctType = Value; }
    QString GetBankBranchName() const override { return FBankBranchName; }
    void SetBankBranchName(const QString& Value) override { FBankBranchName = Value; }
    QString GetBankBranchNo() const override { return FBankBranchNo; }
    void SetBankBranchNo(const QString& Value) override { FBankBranchNo = Value; }
    QString GetBankName() const override { return FBankName; }
    void SetBankName(const QString& Value) override { FBankName = Value; }
    // Only the ID is kept and nothing is looked up, unlike the company form, whose setter also
    // fetches the country's description.
    int GetCountryID() const override { return FCountryID; }
    void SetCountryID(int Value) override { FCountryID = Value; }
    QString GetDisplayAs() const override { return FDisplayAs; }
    void SetDisplayAs(const QString& Value) override { FDisplayAs = Value; }
    QString GetFooterLogoName() const override { return FFooterLogoName; }
    void SetFooterLogoName(const QString& Value) override { FFooterLogoName = Value; }
    QString GetLogoName() const override { return FLogoName; }
    void SetLogoName(const QString& Value) override { FLogoName = Value; }
    QString GetCompanyName() const override { return FCompanyName; }
    void SetCompanyName(const QString& Value) override { FCompanyName = Value; }
    // The line breaks are not converted here: text set with bare LF comes back with bare LF, so
    // the caller must supply the CR LF the interface asks for.
    QString GetPostalAddress() const override { return FPostalAddress; }
    void SetPostalAddress(const QString& Value) override { FPostalAddress = Value; }
    // Spaces at the ends and blank lines are kept, which matches how the record treats its two
    // messages.
    QString GetStatementMsg() const override { return FStatementMsg; }
    void SetStatementMsg(const QString& Value) override { FStatementMsg = Value; }
    QString GetVatRegNo() const override { return FVatRegNo; }
    void SetVatRegNo(const QString& Value) override { FVatRegNo = Value; }
    QString GetBankLogoName() const override { return FBankLogoName; }
    void SetBankLogoName(const QString& Value) override { FBankLogoName = Value; }
    QString GetBankDespositSlipInfo() const override { return FBankDespositSlipInfo; }
    void SetBankDespositSlipInfo(const QString& Value) override { FBankDespositSlipInfo = Value; }
    QString GetBillingReturnEmailAddr() const override { return FBillingReturnEmailAddr; }
    void SetBillingReturnEmailAddr(const QString& Value) override { FBillingReturnEmailAddr = Value; }
    QString GetEnquiriesEmailAddr() const override { return FEnquiriesEmailAddr; }
    void SetEnquiriesEmailAddr(const QString& Value) override { FEnquiriesEmailAddr = Value; }
    QString GetTelephoneNumber() const override { return FTelephoneNumber; }
    void SetTelephoneNumber(const QString& Value) override { FTelephoneNumber = Value; }
    QString GetPhysicalAddress() const override { return FPhysicalAddress; }
    void SetPhysicalAddress(const QString& Value) override { FPhysicalAddress = Value; }
    // The field takes its name from the record's column, FromEmailAddr, rather than from the
    // property.
    QString GetBillingFromEmailAddr() const override { return FFromEmailAddr; }
    void SetBillingFromEmailAddr(const QString& Value) override { FFromEmailAddr = Value; }
    rtl::Currency GetBillingReminderMinBalance() const override { return FBillingReminderMinBalance; }
    void SetBillingReminderMinBalance(rtl::Currency Value) override { FBillingReminderMinBalance = Value; }
    // The flag is worded in the negative: the starting value false means that reminders for a
    // current balance are not held back.
    bool GetBillingReminderDoNotSendCurrent() const override { return FBillingReminderDoNotSendCurrent; }
    void SetBillingReminderDoNotSendCurrent(bool Value) override { FBillingReminderDoNotSendCurrent = Value; }
    bool GetBillingReminderDoNotSend30DaysAndOver() const override { return FBillingReminderDoNotSend30DaysAndOver; }
    void SetBillingReminderDoNotSend30DaysAndOver(bool Value) override { FBillingReminderDoNotSend30DaysAndOver = Value; }
    int GetBillingReminderLineID() const override { return FBillingReminderLineID; }
    void SetBillingReminderLineID(int Value) override { FBillingReminderLineID = Value; }
    // In memory only, in the clear (the peer's password).
    QString GetBillingReminderPassword() const override { return FBillingReminderPassword; }
    // During a copy the value arrives readable, because the source is read through its getter and
    // the record's getter opens the sealed text. Setting it here changes neither the row nor
    // another copy.
    void SetBillingReminderPassword(const QString& Value) override { FBillingReminderPassword = Value; }
    QString GetCompanyRegNo() const override { return FCompanyRegNo; }
    void SetCompanyRegNo(const QString& Value) override { FCompanyRegNo = Value; }
    QString GetAdditionalStatementAndInvoiceMessage() const override { return FAdditionalStatementAndInvoiceMessage; }
    void SetAdditionalStatementAndInvoiceMessage(const QString& Value) override { FAdditionalStatementAndInvoiceMessage = Value; }
    QString getShortDesc() const override { return FShortDesc; }
    void setShortDesc(const QString& Value) override { FShortDesc = Value; }
    bool GetBillingSuppressDepositSlip() const override { return FBillingSuppressDepositSlip; }
    void SetBillingSuppressDepositSlip(bool Value) override { FBillingSuppressDepositSlip = Value; }
    bool GetHideOfficeDetailInBillingFooter() const override { return FHideOfficeDetailInBillingFooter; }
    void SetHideOfficeDetailInBillingFooter(bool Value) override { FHideOfficeDetailInBillingFooter = Value; }
    bool GetHideOfficeStatementMessage() const override { return FHideOfficeStatementMessage; }
    void SetHideOfficeStatementMessage(bool Value) override { FHideOfficeStatementMessage = Value; }
    QString GetWebsiteURL() const override { return FWebsiteURL; }
    void SetWebsiteURL(const QString& Value) override { FWebsiteURL = Value; }
    rtl::TColor GetBillingDarkColour() const override { return FBillingDarkColour; }
    void SetBillingDarkColour(rtl::TColor Value) override { FBillingDarkColour = Value; }
    rtl::TColor GetBillingLightColour() const override { return FBillingLightColour; }
    void SetBillingLightColour(rtl::TColor Value) override { FBillingLightColour = Value; }
    bool GetShowPoweredByLable() const override { return FBillingShowPoweredByLable; }
    void SetShowPoweredByLable(bool Value) override { FBillingShowPoweredByLable = Value; }
    // Holds the flag and nothing more: setting it to false here does not disable the company's row
    // or change what the company lists return.
    bool GetIsEnabled() const override { return Fenabled; }
    void SetIsEnabled(bool Value) override { Fenabled = Value; }
    bool GetAllowCreditCardBilling() const override { return FAllowCreditCardBilling; }
    void SetAllowCreditCardBilling(bool Value) override { FAllowCreditCardBilling = Value; }
    bool GetAllowPrepaymentBilling() const override { return FAllowPrepaymentBilling; }
    void SetAllowPrepaymentBilling(bool Value) override { FAllowPrepaymentBilling = Value; }
    bool GetLowerFooterLogo() const override { return FLowerFooterLogo; }
    void SetLowerFooterLogo(bool Value) override { FLowerFooterLogo = Value; }
    // Copy_ sets this colour and the company colour itself, after CopyOrvoCompany has run. Without
    // those two lines a copy would keep its previous values, which are 0 in a new object.
    rtl::TColor GetBillingFontColour() const override { return FBillingFontColour; }
    void SetBillingFontColour(rtl::TColor Value) override { FBillingFontColour = Value; }
    rtl::TColor GetCompanyColour() const override { return FCompanyColour; }
    void SetCompanyColour(rtl::TColor Value) override { FCompanyColour = Value; }
    // Has no line of its own in Copy_, unlike the two colours above, so it reaches a copy through
    // CopyOrvoCompany.
    rtl::TColor GetBillingTitleFontColour() const override { return FBillingTitleFontColour; }
    void SetBillingTitleFontColour(rtl::TColor Value) override { FBillingTitleFontColour = Value; }

private:
    // The strings need no initialisers: a QString starts null, and isEmpty() is true for it.
    QString FBankAccName, FBankAccNo, FBankAcctType, FBankBranchName, FBankBranchNo, FBankName;
    // A new object holds 0 here, while the company form uses -1 for "no country". Code that tests
    // for a missing country must know which of the two it is reading.
    int FCountryID = 0;
    QString FDisplayAs, FFooterLogoName, FLogoName, FCompanyName, FPostalAddress, FStatementMsg, FVatRegNo,
        FBankDespositSlipInfo, FBankLogoName, FBillingReturnEmailAddr, FEnquiriesEmailAddr, FTelephoneNumber,
        FPhysicalAddress, FFromEmailAddr;
    // A bool or int member has no value of its own in C++, so the initialisers in this block are
    // what makes a new object read as false and zero.
    bool FBillingReminderDoNotSend30DaysAndOver = false;
    bool FBillingReminderDoNotSendCurrent = false;
    // No initialiser here, so the starting amount comes from the default constructor of
    // rtl::Currency.
    rtl::Currency FBillingReminderMinBalance;
    // As with the country, the start is 0, while the company form marks "no line" with -1.
    int FBillingReminderLineID = 0;
    QString FBillingReminderPassword, FCompanyRegNo, FAdditionalStatementAndInvoiceMessage, FShortDesc;
    bool FBillingSuppressDepositSlip = false;
    bool FHideOfficeDetailInBillingFooter = false;
    bool FHideOfficeStatementMessage = false;
    QString FWebsiteURL;
    // Red sits in the lowest byte, then green, then blue, so 0 is black, 255 is pure red and
    // 16777215 is white. Before a load both billing colours are therefore black, where a new
    // record has 8421504 (128 in each byte) and white.
    rtl::TColor FBillingDarkColour = 0;
    rtl::TColor FBillingLightColour = 0;
    bool FBillingShowPoweredByLable = false;
    // An object that was never loaded reads as disabled, whereas the company form starts with its
    // Enabled box ticked.
    bool Fenabled = false;
    bool FAllowPrepaymentBilling = false;
    bool FAllowCreditCardBilling = false;
    bool FLowerFooterLogo = false;
    rtl::TColor FBillingFontColour = 0;
    rtl::TColor FCompanyColour = 0;
    rtl::TColor FBillingTitleFontColour = 0;
};

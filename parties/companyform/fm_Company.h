#pragma once
// "Company": the editor of one of the reseller's own companies (billing
// entities), over its controls as an IOrvoCompany, so that the company's copy
// procedure moves every property between the record and the form. The record
// validates and saves; a save drops the company-office matrix's lists.
//
// The reminders' password is write-only: the two boxes never show the stored
// password (a stored one shows as a mask in the first box's placeholder);
// leaving both empty keeps it, the "X" beside the first removes it. The
// billing reminder tab needs permission 271, typing or choosing the billing
// colour 519.
//
//   std::unique_ptr<TfmCompany> f(TfmBasic::Create<TfmCompany>());
//   f->DataModule()->SetDataMode(TUpdateKind::ukModify);
//   f->SetID(companyID);
//   if (f->ShowModal() == ui::ModalResult::mrOk) ... saved
#include "parties/companies/un_Companies.h"
#include "shell/base/fm_BasicDBEdit.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;

class TfmCompany : public TfmBasicDBEdit, public virtual IOrvoCompany {
    Q_OBJECT
public:
    explicit TfmCompany(QWidget* AOwner = nullptr);

    QTabWidget* pcMain = nullptr;
    QWidget* tsGeneral = nullptr;
    QWidget* tsBank = nullptr;
    QWidget* tsPostalAddress = nullptr;
    QWidget* tsPhysicalAddress = nullptr;
    QWidget* tsStatementMessage = nullptr;
    QWidget* tsBillingReminder = nullptr;
    QWidget* tsAdditionalMessage = nullptr;
    QWidget* tsBillingReportFormat = nullptr;

    // General
    QLineEdit* edtCompanyName = nullptr;
    QLineEdit* edtDisplayAs = nullptr;
    QLineEdit* edtVatRegNo = nullptr;
    QLineEdit* edtCompanyRegNo = nullptr;
    QLineEdit* edtShortDesc = nullptr;
    QLineEdit* edtWebsiteURL = nullptr;
    QLineEdit* edtCountry = nullptr;
    QToolButton* btnCountry = nullptr;
    QGroupBox* gbxEmail = nullptr;
    QLineEdit* edtBillingReturnEmailAddr = nullptr;
    QLineEdit* edtEnquiriesEmailAddr = nullptr;
    QLineEdit* edtBillingFromEmailAddr = nullptr;
    QLineEdit* edtTelNo = nullptr;
    QToolButton* btnTelNo = nullptr;
    QCheckBox* chkHideOfficeDetailInBillingFooter = nullptr;
    QCheckBox* chkHideOfficeStatementMessage = nullptr;
    QCheckBox* chkShowPoweredByLable = nullptr;
    QCheckBox* chkEnabled = nullptr;
    QCheckBox* chkAllowCreditCardBilling = nullptr;
    QCheckBox* chkAllowPrepaymentBilling = nullptr;
    // Bank
    QLineEdit* edtBankName = nullptr;
    QLineEdit* edtBankBranchName = nullptr;
    QLineEdit* edtBankBranchNo = nullptr;
    QLineEdit* edtBankAcctType = nullptr;
    QLineEdit* edtBankAccNo = nullptr;
    QLineEdit* edtBankAccName = nullptr;
    QLineEdit* edtBankLogoName = nullptr;
    QPlainTextEdit* memBankDespositSlipInfo = nullptr;
    // Addresses and messages
    QPlainTextEdit* memPostalAddress = nullptr;
    QPlainTextEdit* memPhysicalAddress = nullptr;
    QPlainTextEdit* memStatementMsg = nullptr;
    QLabel* lblAdditionalMessage = nullptr;
    QPlainTextEdit* memAdditionalMessage = nullptr;
    // Billing Reminder Management
    QLineEdit* edtBillingReminderMinBalance = nullptr;
    QLineEdit* edtSmsLine = nullptr;
    QToolButton* btnSmsLine = nullptr;
    QToolButton* btnClearSmsLine = nullptr;
    QToolButton* btnClearPassword = nullptr;
    QCheckBox* chkDoNotSendCurrent = nullptr;
    QCheckBox* chkDoNotSend30Days = nullptr;
    QLineEdit* edtPassword = nullptr;
    QLineEdit* edtRetypePassword = nullptr;
    // Billing Report Format
    QLineEdit* edtLogoName = nullptr;
    QLineEdit* edtFooterLogoName = nullptr;
    QLineEdit* edtBillingColour = nullptr;
    QFrame* shpBillingColour = nullptr;
    QToolButton* btnBillingColour = nullptr;
    QCheckBox* chkBillingSuppressDepositSlip = nullptr;
    QCheckBox* chkLowerFooterLogo = nullptr;

    TSecureAction* actSelectCountry = nullptr;
    TSecureAction* secaReminderSmsLine = nullptr;
    TSecureAction* secaViewBillingReminderManagement = nullptr;
    TSecureAction* secaChangeDarkColour = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    // The base copy, then every company property.
    void Copy_(const IOrvoPersistentObject& Src) override;
    // The reminder tab follows permission 271, the billing colour 519.
    void CheckViewPerm() override;
    // "Passwords don't match" when the two boxes differ; else the record's
    // save, then the company-office matrix reads its lists again.
    void Save() override;

    // Opens the colour dialog with the current colour; OK takes its colour.
    void ChangeBillingColour();

    QString GetBankAccName() const override;
    void SetBankAccName(const QString& Value) override;
    QString GetBankAccNo() const override;
    void SetBankAccNo(const QString& Value) override;
    QString GetBankAcctType() const override;
    void SetBankAcctType(const QString& Value) override;
    QString GetBankBranchName() const override;
    void SetBankBranchName(const QString& Value) override;
    QString GetBankBranchNo() const override;
    void SetBankBranchNo(const QString& Value) override;
    QString GetBankName() const override;
    void SetBankName(const QString& Value) override;
    int GetCountryID() const override { return FCountryID; }
    // A new ID other than -1 shows the country's description.
    void SetCountryID(int Value) override;
    QString GetDisplayAs() const override;
    void SetDisplayAs(const QString& Value) override;
    QString GetFooterLogoName() const override;
    void SetFooterLogoName(const QString& Value) override;
    QString GetLogoName() const override;
    void SetLogoName(const QString& Value) override;
    QString GetCompanyName() const override;
    void SetCompanyName(const QString& Value) override;
    QString GetPostalAddress() const override;
    void SetPostalAddress(const QString& Value) override;
    QString GetStatementMsg() const override;
    void SetStatementMsg(const QString& Value) override;
    QString GetVatRegNo() const override;
    void SetVatRegNo(const QString& Value) override;
    QString GetBankLogoName() const override;
    void SetBankLogoName(const QString& Value) override;
    QString GetBankDespositSlipInfo() const override;
    void SetBankDespositSlipInfo(const QString& Value) override;
    QString GetBillingReturnEmailAddr() const override;
    void SetBillingReturnEmailAddr(const QString& Value) override;
    QString GetEnquiriesEmailAddr() const override;
    void SetEnquiriesEmailAddr(const QString& Value) override;
    QString GetTelephoneNumber() const override;
    void SetTelephoneNumber(const QString& Value) override;
    QString GetPhysicalAddress() const override;
    void SetPhysicalAddress(const QString& Value) override;
    QString GetBillingFromEmailAddr() const override;
    void SetBillingFromEmailAddr(const QString& Value) override;
    // The box read as a number and kept to four decimals; shown as "0.00".
    rtl::Currency GetBillingReminderMinBalance() const override;
    void SetBillingReminderMinBalance(rtl::Currency Value) override;
    bool GetBillingReminderDoNotSendCurrent() const override;
    void SetBillingReminderDoNotSendCurrent(bool Value) override;
    bool GetBillingReminderDoNotSend30DaysAndOver() const override;
    void SetBillingReminderDoNotSend30DaysAndOver(bool Value) override;
    int GetBillingReminderLineID() const override { return FBillingReminderLineID; }
    // A new ID other than -1 shows "<line number> (<service>)"; -1 shows nothing.
    void SetBillingReminderLineID(int Value) override;
    // What was typed in the first box, or the stored password when nothing was.
    QString GetBillingReminderPassword() const override;
    // Kept, never shown: both boxes are emptied.
    void SetBillingReminderPassword(const QString& Value) override;
    QString GetCompanyRegNo() const override;
    void SetCompanyRegNo(const QString& Value) override;
    QString GetAdditionalStatementAndInvoiceMessage() const override;
    void SetAdditionalStatementAndInvoiceMessage(const QString& Value) override;
    QString getShortDesc() const override;
    void setShortDesc(const QString& Value) override;
    bool GetBillingSuppressDepositSlip() const override;
    void SetBillingSuppressDepositSlip(bool Value) override;
    bool GetHideOfficeDetailInBillingFooter() const override;
    void SetHideOfficeDetailInBillingFooter(bool Value) override;
    bool GetHideOfficeStatementMessage() const override;
    void SetHideOfficeStatementMessage(bool Value) override;
    QString GetWebsiteURL() const override;
    void SetWebsiteURL(const QString& Value) override;
    rtl::TColor GetBillingDarkColour() const override;
    void SetBillingDarkColour(rtl::TColor Value) override;
    rtl::TColor GetBillingLightColour() const override { return FBillingLightColour; }
    void SetBillingLightColour(rtl::TColor Value) override { FBillingLightColour = Value; }
    bool GetShowPoweredByLable() const override;
    void SetShowPoweredByLable(bool Value) override;
    bool GetIsEnabled() const override;
    void SetIsEnabled(bool Value) override;
    bool GetAllowCreditCardBilling() const override;
    void SetAllowCreditCardBilling(bool Value) override;
    bool GetAllowPrepaymentBilling() const override;
    void SetAllowPrepaymentBilling(bool Value) override;
    bool GetLowerFooterLogo() const override;
    void SetLowerFooterLogo(bool Value) override;
    rtl::TColor GetBillingFontColour() const override { return FBillingFontColour; }
    void SetBillingFontColour(rtl::TColor Value) override { FBillingFontColour = Value; }
    rtl::TColor GetCompanyColour() const override { return FCompanyColour; }
    void SetCompanyColour(rtl::TColor Value) override { FCompanyColour = Value; }
    rtl::TColor GetBillingTitleFontColour() const override { return FBillingTitleFontColour; }
    void SetBillingTitleFontColour(rtl::TColor Value) override { FBillingTitleFontColour = Value; }

protected:
    // The inherited steps (the new company copied in), then "Enabled?"
    // ticked, no SMS line, the General tab, and the permission check.
    void AfterConstruction() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void SelectCountry();
    void SelectSmsLine();
    void ClearSmsLine();
    void ClearPassword();
    void EnterTelephoneNumber();
    void ShowBillingColour();

    int FCountryID = -1;
    int FBillingReminderLineID = -1;
    QString FStoredPassword;
    // Colours without a control pass through the form unchanged.
    rtl::TColor FBillingLightColour = 0;
    rtl::TColor FBillingFontColour = 0;
    rtl::TColor FCompanyColour = 0;
    rtl::TColor FBillingTitleFontColour = 0;
};

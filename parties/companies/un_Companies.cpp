/*
 * Holds the company record, its rules and the front that other code calls. TOrvoCompany checks its
 * values in Validate and keeps the reminder password sealed in its row, opening it in the getter.
 * TOrvoCompanies forwards list requests to the TdmCompanies it owns, so a filter set through it
 * applies to later calls on the same object. TOrvoViewCompany is a list of IDs and names, filled
 * on Load through a short-lived module of its own.
 */
#include "un_Companies.h"
#include "dm_Companies.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/security/un_SecretBox.h"
#include "core/system/un_EmailUtils.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "parties/companyoffice/un_CompanyOfficeMatrix.h"

// Works through the interfaces, so either side may be any IOrvoCompany. No ID is set here, and a
// new property has to be added by hand or a copy will drop it.
void CopyOrvoCompany(const IOrvoCompany& Source, IOrvoCompany& Destination)
{
    Destination.SetBankAccName(Source.GetBankAccName());
    Destination.SetBankAccNo(Source.GetBankAccNo());
    Destination.SetBankAcctType(Source.GetBankAcctType());
    Destination.SetBankBranchName(Source.GetBankBranchName());
    Destination.SetBankBranchNo(Source.GetBankBranchNo());
    Destination.SetBankName(Source.GetBankName());
    Destination.SetCountryID(Source.GetCountryID());
    Destination.SetDisplayAs(Source.GetDisplayAs());
    Destination.SetFooterLogoName(Source.GetFooterLogoName());
    Destination.SetLogoName(Source.GetLogoName());
    Destination.SetCompanyName(Source.GetCompanyName());
    Destination.SetPostalAddress(Source.GetPostalAddress());
    Destination.SetStatementMsg(Source.GetStatementMsg());
    Destination.SetVatRegNo(Source.GetVatRegNo());
    Destination.SetBankLogoName(Source.GetBankLogoName());
    Destination.SetBankDespositSlipInfo(Source.GetBankDespositSlipInfo());
    Destination.SetBillingReturnEmailAddr(Source.GetBillingReturnEmailAddr());
    Destination.SetEnquiriesEmailAddr(Source.GetEnquiriesEmailAddr());
    Destination.SetTelephoneNumber(Source.GetTelephoneNumber());
    Destination.SetPhysicalAddress(Source.GetPhysicalAddress());
    Destination.SetBillingFromEmailAddr(Source.GetBillingFromEmailAddr());
    Destination.SetBillingReminderMinBalance(Source.GetBillingReminderMinBalance());
    Destination.SetBillingReminderDoNotSendCurrent(Source.GetBillingReminderDoNotSendCurrent());
    Destination.SetBillingReminderDoNotSend30DaysAndOver(Source.GetBillingReminderDoNotSend30DaysAndOver());
    Destination.SetBillingReminderLineID(Source.GetBillingReminderLineID());
    // Passes the password in clear: the getter opens it and the destination's setter stores it in
    // its own way, a TOrvoCompany by sealing it again unless it is unchanged.
    Destination.SetBillingReminderPassword(Source.GetBillingReminderPassword());
    Destination.SetCompanyRegNo(Source.GetCompanyRegNo());
    Destination.SetAdditionalStatementAndInvoiceMessage(Source.GetAdditionalStatementAndInvoiceMessage());
    Destination.setShortDesc(Source.getShortDesc());
    Destination.SetBillingSuppressDepositSlip(Source.GetBillingSuppressDepositSlip());
    Destination.SetHideOfficeDetailInBillingFooter(Source.GetHideOfficeDetailInBillingFooter());
    Destination.SetHideOfficeStatementMessage(Source.GetHideOfficeStatementMessage());
    Destination.SetWebsiteURL(Source.GetWebsiteURL());
    Destination.SetBillingDarkColour(Source.GetBillingDarkColour());
    Destination.SetBillingLightColour(Source.GetBillingLightColour());
    Destination.SetShowPoweredByLable(Source.GetShowPoweredByLable());
    Destination.SetIsEnabled(Source.GetIsEnabled());
    Destination.SetAllowCreditCardBilling(Source.GetAllowCreditCardBilling());
    Destination.SetAllowPrepaymentBilling(Source.GetAllowPrepaymentBilling());
    Destination.SetLowerFooterLogo(Source.GetLowerFooterLogo());
    Destination.SetBillingTitleFontColour(Source.GetBillingTitleFontColour());
}

namespace {
const QString CompanyPasswordColumn = QStringLiteral("BillRemindPassword");
} // namespace

TOrvoCompany::TOrvoCompany() : TOrvoID(DataModuleClassOf<TdmCompanies>())
{
    // Equal parts of the three colours: 128 * 65536 + 128 * 256 + 128 = 8421504, so the value is
    // the same whichever of red and blue comes first.
    SetBillingDarkColour(8421504);     // grey
    SetBillingLightColour(16777215);   // white
}

// Blank text, spaces included, becomes an empty string instead of a sealed one, so a missing
// password can still be told from a set one. Other text is sealed untrimmed: " abc" keeps its
// space.
QString TOrvoCompany::SealPassword(const QString& ClearText)
{
    return ClearText.trimmed().isEmpty() ? QString() : TSecretBox::Seal(ClearText);
}

QString TOrvoCompany::GetBillingReminderPassword() const { return TSecretBox::Open(GetFieldStr(CompanyPasswordColumn)); }

void TOrvoCompany::SetBillingReminderPassword(const QString& Value)
{
    // Sealing twice gives two texts: an unchanged password leaves the row as it is.
    if (Value == GetBillingReminderPassword())
        return;
    // Spaces alone count as no password, the same rule as in SealPassword.
    if (Value.trimmed().isEmpty())
        SetFieldStr(CompanyPasswordColumn, QString());
    else
        SetFieldStrAsIs(CompanyPasswordColumn, TSecretBox::Seal(Value));
}

// Gives the text that is written to the database. A value already sealed is returned as stored,
// since sealing it again would wrap the sealed text; one still in clear is sealed now, so saving
// converts it.
QString TOrvoCompany::GetSealedBillingReminderPassword() const
{
    const QString stored = GetFieldStr(CompanyPasswordColumn);
    return TSecretBox::IsSealed(stored) ? stored : SealPassword(stored);
}

// Stricter than the classification records: a source that is no company raises a cast error. That
// happens after the base copy, so the target may already have changed.
void TOrvoCompany::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    const auto* company = dynamic_cast<const IOrvoCompany*>(&Source);
    if (!company)
        RaiseIntfCastError();
    CopyOrvoCompany(*company, *this);
}

// The office matrix's global lists are freed only after the base save has succeeded, so lists
// built before the change are not used after it. A save that throws leaves them alone.
void TOrvoCompany::Save()
{
    TOrvoID::Save();
    TOrvoCompanyOfficeMatrix::FreeGlobalLists();
}

// Stops at the first rule that fails, so the user gets one message at a time, in the order of the
// checks. The base class's own checks come first.
void TOrvoCompany::Validate()
{
    TOrvoID::Validate();
    if (GetCompanyName().isEmpty())
        throw ECannotBeEmpty(QStringLiteral("Company Name"));
    if (GetDisplayAs().isEmpty())
        throw ECannotBeEmpty(QStringLiteral("Display As"));
    if (getShortDesc().isEmpty())
        throw ECannotBeEmpty(QStringLiteral("Short Description"));
    // The numbers and email addresses may stay empty; their form is checked only when they are
    // filled in.
    if (!GetBankAccNo().isEmpty() && !fn::IsNumeric(GetBankAccNo()))
        throw ENotNumeric(QStringLiteral("Bank Account Number"), GetBankAccNo());
    if (!GetVatRegNo().isEmpty() && !fn::IsNumeric(GetVatRegNo()))
        throw ENotNumeric(QStringLiteral("Vat Registration number"), GetVatRegNo());
    if (!GetBillingReturnEmailAddr().isEmpty() && !IsValidEmail(GetBillingReturnEmailAddr()))
        throw EOrvoException(QStringLiteral("You have entered an invalid billing return email address."));
    if (!GetEnquiriesEmailAddr().isEmpty() && !IsValidEmail(GetEnquiriesEmailAddr()))
        throw EOrvoException(QStringLiteral("You have entered an invalid enquiries email address."));
    // A bank name makes the account number, account type and branch name required. Without one,
    // all three may stay empty; the branch number is not asked for in either case.
    if (!GetBankName().isEmpty()) {
        if (GetBankAccNo().isEmpty())
            throw ECannotBeEmpty(QStringLiteral("Bank Acct No"));
        if (GetBankAcctType().isEmpty())
            throw ECannotBeEmpty(QStringLiteral("Bank Acct Type"));
        if (GetBankBranchName().isEmpty())
            throw ECannotBeEmpty(QStringLiteral("Bank Branch Name"));
    }
    // 0 and -1 both count as no country chosen.
    if (GetCountryID() <= 0)
        throw EMustBeSelected(QStringLiteral("Country"));
}

TOrvoCompanies::TOrvoCompanies() : TDataInterface(std::make_unique<TdmCompanies>()) {}

// Hands back the module created in the constructor, so parameters set in one call are still set in
// the next.
TdmCompanies& TOrvoCompanies::Dm() const { return Module<TdmCompanies>(); }

void TOrvoCompanies::GetCompanies(TOrvoIDStringList& List) { Dm().GetCompanies(List); }
void TOrvoCompanies::GetCompaniesOffices(TOrvoCompaniesOfficesList& List) { Dm().GetCompaniesOffices(List); }
void TOrvoCompanies::GetCompanyOffices(int CompanyID, TOrvoIDStringList& List) { Dm().GetCompanyOffices(CompanyID, List); }
void TOrvoCompanies::GetAllCompanyList(TOrvoCompanyList& List) { Dm().GetAllCompanyList(List); }
void TOrvoCompanies::SetEnabledFilter(TNullBoolean Value) { Dm().SetEnabledFilter(Value); }

TOrvoViewCompany::TOrvoViewCompany() = default;
// Defaulted here, where the item list's type is complete, as the unique_ptr needs that to delete
// it.
TOrvoViewCompany::~TOrvoViewCompany() = default;

// Creates the list on first use, so a caller who asks before Load gets an empty one. The object
// owns it and Load refills it in place, so the reference stays valid across loads while the object
// lives.
TOrvoViewCompanyItemList& TOrvoViewCompany::GetViewCompanyItemList()
{
    if (!FItems)
        FItems = std::make_unique<TOrvoViewCompanyItemList>();
    return *FItems;
}

void TOrvoViewCompany::Load()
{
    TOrvoViewCompanyItemList& items = GetViewCompanyItemList();
    // Cleared before the module is created, so a failure from there on leaves no old companies in
    // the list.
    items.Clear();
    // The module is needed only while reading; the items keep their own IDs and names after it is
    // gone.
    TdmCompanies dm;
    dm.ReadViewCompanies(items);
}

// The customer form's side of IOrvoCustomer: each property of the record
// read from and written to its control, so CopyOrvoCustomer moves the whole
// customer between the record and the form in both directions.
#include "fm_Customer.h"
#include "billing/banking/fr_BankingDetails.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_NullDateTime.h"
#include "core/functions/un_functions.h"
#include "core/registry/un_Registry.h"
#include "core/registry/un_RegistryItems.h"
#include "customers/form/fr_CustAccountRelationships.h"
#include "customers/form/fr_CustCharges.h"
#include "customers/form/fr_CustomerAdditional.h"
#include "customers/form/fr_CustomerGeneral.h"
#include "customers/form/fr_CustomerProfile.h"
#include "customers/form/un_CustomerFormControls.h"
#include "customers/form/un_CustomerFormRules.h"
#include "customers/record/un_CustBillingCollections.h"
#include "customers/record/un_SalesIndicators.h"
#include "parties/classification/fr_SelectCPAconsumerType.h"
#include "parties/classification/fr_SelectCustCompanyType.h"
#include "parties/companies/un_Companies.h"
#include "parties/persons/un_CustContacts.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_ColorBox.h"
#include "shell/frames/fr_SelectSVAstatus.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

using namespace customerform::controls;


// The text properties go straight to their edits with no copy kept on the form, so a getter
// returns what the user has typed so far, saved or not. Blanks around the text are cut in both
// directions.
QString TfmCustomer::GetAcctName() const { return Trimmed(edtAccountName); }
void TfmCustomer::SetAcctName(const QString& Value) { edtAccountName->setText(Value.trimmed()); }
// Trimmed on the way in only: text the user types afterwards is returned as typed. The reference,
// URL and master telephone number below are passed unchanged in both directions.
QString TfmCustomer::GetAcctNo() const { return edtAccountNo->text(); }
void TfmCustomer::SetAcctNo(const QString& Value) { edtAccountNo->setText(Value.trimmed()); }
QString TfmCustomer::GetTradingAs() const { return Trimmed(edtTradingAs); }
void TfmCustomer::SetTradingAs(const QString& Value) { edtTradingAs->setText(Value.trimmed()); }
QString TfmCustomer::GetRegNo() const { return Trimmed(edtRegNo); }
void TfmCustomer::SetRegNo(const QString& Value) { edtRegNo->setText(Value.trimmed()); }
QString TfmCustomer::GetVATRegNo() const { return Trimmed(edtVATRegNo); }
void TfmCustomer::SetVATRegNo(const QString& Value) { edtVATRegNo->setText(Value.trimmed()); }
QString TfmCustomer::GetReference() const { return edtReference->text(); }
void TfmCustomer::SetReference(const QString& Value) { edtReference->setText(Value); }
QString TfmCustomer::GetCity() const { return Trimmed(edtCity); }
void TfmCustomer::SetCity(const QString& Value) { edtCity->setText(Value.trimmed()); }
QString TfmCustomer::GetZip() const { return Trimmed(edtZip); }
void TfmCustomer::SetZip(const QString& Value) { edtZip->setText(Value.trimmed()); }
QString TfmCustomer::GetStreetAddress1() const { return Trimmed(edtStreetAddress1); }
void TfmCustomer::SetStreetAddress1(const QString& Value) { edtStreetAddress1->setText(Value.trimmed()); }
QString TfmCustomer::GetStreetAddress2() const { return Trimmed(edtStreetAddress2); }
void TfmCustomer::SetStreetAddress2(const QString& Value) { edtStreetAddress2->setText(Value.trimmed()); }
QString TfmCustomer::GetStreetAddress3() const { return Trimmed(edtStreetAddress3); }
void TfmCustomer::SetStreetAddress3(const QString& Value) { edtStreetAddress3->setText(Value.trimmed()); }
QString TfmCustomer::GetStreetCity() const { return Trimmed(edtStreetCity); }
void TfmCustomer::SetStreetCity(const QString& Value) { edtStreetCity->setText(Value.trimmed()); }
QString TfmCustomer::GetStreetZip() const { return Trimmed(edtStreetZip); }
void TfmCustomer::SetStreetZip(const QString& Value) { edtStreetZip->setText(Value.trimmed()); }
QString TfmCustomer::GetURL() const { return edtURL->text(); }
void TfmCustomer::SetURL(const QString& Value) { edtURL->setText(Value); }
QString TfmCustomer::GetMasterTelNo() const { return edtMasterTelNo->text(); }
void TfmCustomer::SetMasterTelNo(const QString& Value) { edtMasterTelNo->setText(Value); }
QString TfmCustomer::GetSofsQuotationRefNo() const { return Trimmed(edtSofsRef); }
void TfmCustomer::SetSofsQuotationRefNo(const QString& Value) { edtSofsRef->setText(Value.trimmed()); }

// The combo properties exchange the ID of the selected entry rather than its text or position, so
// a combo must hold its entries before its setter can find one.
int TfmCustomer::GetAccountTypeID() const { return ComboID(cboPaymentType); }
void TfmCustomer::SetAccountTypeID(int Value) { SetComboID(cboPaymentType, Value); }
int TfmCustomer::GetChargeInterestID() const { return ComboID(cboChargeInterest); }
void TfmCustomer::SetChargeInterestID(int Value) { SetComboID(cboChargeInterest, Value); }
int TfmCustomer::GetProfileBusinessID() const { return ComboID(cboBusiness); }
void TfmCustomer::SetProfileBusinessID(int Value) { SetComboID(cboBusiness, Value); }
int TfmCustomer::GetProfileStrategyID() const { return ComboID(cboStrategy); }
void TfmCustomer::SetProfileStrategyID(int Value) { SetComboID(cboStrategy, Value); }
int TfmCustomer::GetProfileVolumeID() const { return ComboID(cboVolume); }
void TfmCustomer::SetProfileVolumeID(int Value) { SetComboID(cboVolume, Value); }
// Company type and consumer type sit in picker frames instead of combos. The getters ask the
// picker's item list for the selection, and the setters go through SelectInPicker, as
// SetSVAStatusID does.
int TfmCustomer::GetCompanyTypeId() const { return frCompanyType->GetItems()->GetSelectedID(); }
void TfmCustomer::SetCompanyTypeId(int Value) { SelectInPicker(*frCompanyType, Value); }
QString TfmCustomer::GetCPAConsumerType() const { return frConsumerType->GetItems()->GetSelectedDescription(); }
int TfmCustomer::GetCPAConsumerTypeID() const { return frConsumerType->GetItems()->GetSelectedID(); }
void TfmCustomer::SetCPAConsumerTypeID(int Value) { SelectInPicker(*frConsumerType, Value); }
// Master status, company and office have only their getters here. Their setters stand further down
// because they do more than select an entry: they look up the status, reload the company or
// refresh the staff lists.
int TfmCustomer::GetMasterStatusID() const { return ComboID(cboMasterStatus); }
int TfmCustomer::GetCompanyID() const { return ComboID(cboCompany); }
int TfmCustomer::GetOfficeID() const { return ComboID(cboOffice); }
int TfmCustomer::GetUServiceID() const { return ComboID(cboCSM); }
// Customer service, operations and debt collector are selected through the general page's
// SelectPerson, while reading them back is a plain combo lookup. The BRM and sales admin combos
// below use SetComboID directly.
void TfmCustomer::SetUServiceID(int Value) { frGeneral->SelectPerson(cboCSM, Value); }
int TfmCustomer::GetUTechID() const { return ComboID(cboOperations); }
void TfmCustomer::SetUTechID(int Value) { frGeneral->SelectPerson(cboOperations, Value); }
int TfmCustomer::GetUDebtCollectorID() const { return ComboID(cboDebtCollector); }
void TfmCustomer::SetUDebtCollectorID(int Value) { frGeneral->SelectPerson(cboDebtCollector, Value); }
int TfmCustomer::GetBRMcontactID() const { return ComboID(cboBRM); }
void TfmCustomer::SetBRMcontactID(int Value) { SetComboID(cboBRM, Value); }
int TfmCustomer::GetSalesAdminContactID() const { return ComboID(cboSalesAdmin); }
void TfmCustomer::SetSalesAdminContactID(int Value) { SetComboID(cboSalesAdmin, Value); }

bool TfmCustomer::GetFreqCSCallsOverride() const { return chkCallFreqOverride->isChecked(); }
void TfmCustomer::SetFreqCSCallsOverride(bool Value) { chkCallFreqOverride->setChecked(Value); }
bool TfmCustomer::isVatExempt() const { return chkVatExempt->isChecked(); }
void TfmCustomer::SetVATExempt(bool Value) { chkVatExempt->setChecked(Value); }
bool TfmCustomer::GetNotifyNonBrmChanges() const { return chkNotifyNonBrm->isChecked(); }
void TfmCustomer::SetNotifyNonBrmChanges(bool Value) { chkNotifyNonBrm->setChecked(Value); }
bool TfmCustomer::GetBpManualVetting() const { return chkManualVetting->isChecked(); }
void TfmCustomer::SetBpManualVetting(bool Value) { chkManualVetting->setChecked(Value); }
// A spin box limits what it is given to its own range, so a number outside that range is read back
// as the nearest limit and not as the record had it.
int TfmCustomer::GetFreqCSCalls() const { return speCallFreq->value(); }
void TfmCustomer::SetFreqCSCalls(int Value) { speCallFreq->setValue(Value); }
TCustExtensionCount TfmCustomer::GetExtensionCount() const { return speExtensions->value(); }
void TfmCustomer::SetExtensionCount(TCustExtensionCount Value) { speExtensions->setValue(Value); }

// The bank properties are all forwarded to the frame in pnlBanking. The static_cast makes no check
// at run time, so pnlBanking must already exist and must really be a TfrBankingDetails before one
// of these is called.
int TfmCustomer::getBankId() const { return static_cast<TfrBankingDetails*>(pnlBanking)->getBankId(); }
void TfmCustomer::setBankId(int Value) { static_cast<TfrBankingDetails*>(pnlBanking)->setBankId(Value); }
QString TfmCustomer::GetBankBranchNo() const { return static_cast<TfrBankingDetails*>(pnlBanking)->getBankBranchNo(); }
void TfmCustomer::SetBankBranchNo(const QString& Value) { static_cast<TfrBankingDetails*>(pnlBanking)->setBankBranchNo(Value); }
int TfmCustomer::GetBankAccountType() const { return static_cast<TfrBankingDetails*>(pnlBanking)->getBankAccountType(); }
void TfmCustomer::SetBankAccountType(int Value) { static_cast<TfrBankingDetails*>(pnlBanking)->setBankAccountType(Value); }
QString TfmCustomer::GetBankAccountNo() const { return static_cast<TfrBankingDetails*>(pnlBanking)->getBankAccountNo(); }
void TfmCustomer::SetBankAccountNo(const QString& Value) { static_cast<TfrBankingDetails*>(pnlBanking)->setBankAccountNo(Value); }


// The three edits are offered as one list of lines. FAddress is handed to LinesOf as the list to
// use, which lets the getter return a reference.
rtl::TStringList& TfmCustomer::GetAddress() { return LinesOf(FAddress, {edtAddress1, edtAddress2, edtAddress3}); }
void TfmCustomer::SetAddress(const rtl::TStringList& Value) { ShowLines(Value, {edtAddress1, edtAddress2, edtAddress3}); }

// These are the same three edits that GetStreetAddress1 to GetStreetAddress3 read singly, so the
// list and the single properties are two views of one text, and setting either changes both.
rtl::TStringList& TfmCustomer::GetStreetAddress()
{
    return LinesOf(FStreetAddress, {edtStreetAddress1, edtStreetAddress2, edtStreetAddress3});
}

void TfmCustomer::SetStreetAddress(const rtl::TStringList& Value)
{
    ShowLines(Value, {edtStreetAddress1, edtStreetAddress2, edtStreetAddress3});
}

// Splits the note into lines in FNote, which is refilled on each call, so a reference kept from an
// earlier call shows the newer text.
rtl::TStringList& TfmCustomer::GetNote()
{
    if (!FNote)
        FNote = std::make_unique<rtl::TStringList>();
    FNote->Clear();
    const QString text = memNote->toPlainText();
    // Splitting an empty text would give one empty line, so an empty note is kept at no lines. A
    // blank line inside the text survives: "a", blank, "b" gives three entries.
    if (!text.isEmpty())
        for (const QString& line : text.split(QLatin1Char('\n')))
            FNote->Add(line);
    return *FNote;
}

// Joins the lines with a line feed, the character GetNote splits at. A list holding one empty line
// gives an empty note, which GetNote then returns as no lines.
void TfmCustomer::SetNote(const rtl::TStringList& Value)
{
    QStringList lines;
    for (int i = 0; i < Value.Count(); ++i)
        lines << Value.Strings(i);
    memNote->setPlainText(lines.join(QLatin1Char('\n')));
}

// The edit shows only the country's name, so the ID is kept in FCountryID. The same ID again
// returns early, without looking up the name or touching the edit.
void TfmCustomer::SetCountryID(int Value)
{
    if (Value == FCountryID)
        return;
    FCountryID = Value;
    edtCountry->setText(CountryName(Value));
}

// Works like SetCountryID but with its own ID and edit, so the street address can be in a
// different country from the postal one.
void TfmCustomer::SetStreetCountryID(int Value)
{
    if (Value == FStreetCountryID)
        return;
    FStreetCountryID = Value;
    edtStreetCountry->setText(CountryName(Value));
}

void TfmCustomer::SetSVAStatusID(int Value)
{
    // The picker loads its statuses on first use; a customer without a
    // status (0) shows its "<all>" entry.
    SelectInPicker(*frSVAStatus, Value);
}

// A negative ID from the picker is turned into 0, so callers have one value for "no status".
int TfmCustomer::GetSVAStatusID() const
{
    const int id = frSVAStatus->GetItems()->GetSelectedID();
    return id < 0 ? 0 : id;
}

// For ID 0 the text is left empty; otherwise the picker's "<all>" entry would be returned as if it
// were the customer's status.
QString TfmCustomer::GetSVAStatus() const
{
    return GetSVAStatusID() == 0 ? QString() : frSVAStatus->GetItems()->GetSelectedDescription();
}

TDebitOrderDayOfMonth TfmCustomer::GetDebitOrderDayOfMonth() const
{
    return TDebitOrderDayOfMonth(ComboID(cboDebitOrderDate));
}

void TfmCustomer::SetDebitOrderDayOfMonth(TDebitOrderDayOfMonth Value)
{
    // The combo is filled on first use, and this has to come before the selection, since an empty
    // combo has no entry to select.
    if (cboDebitOrderDate->count() == 0)
        PopultateDebitOrderDateCombo();
    // A value of -1 selects the first entry, or nothing when the combo is still empty after
    // filling. Reading the property afterwards gives that first entry's ID.
    if (Value == -1)
        cboDebitOrderDate->setCurrentIndex(cboDebitOrderDate->count() > 0 ? 0 : -1);
    else
        SetComboID(cboDebitOrderDate, Value);
}

rtl::Currency TfmCustomer::GetDebitOrderSettlementDiscount() const
{
    return customerform::ParseDiscount(edtDiscount->text());
}

// Remembers the value as loaded in FOldDebitOrderSettlementDiscount and shows it with two
// decimals, so 2.5 appears as "2.50". The getter parses the text, so decimals past the second do
// not come back: 1.234 is shown and read as 1.23.
void TfmCustomer::SetDebitOrderSettlementDiscount(rtl::Currency Value)
{
    FOldDebitOrderSettlementDiscount = Value;
    edtDiscount->setText(QString::number(Value.ToDouble(), 'f', 2));
}

// Selects the status and works out FCheckCustData from the matching entry in the registry's list.
// The comparison is with the combo's current selection, so setting the status already shown leaves
// the flag as it is.
void TfmCustomer::SetMasterStatusID(int Value)
{
    if (Value == GetMasterStatusID())
        return;
    SetComboID(cboMasterStatus, Value);
    // Cleared before the lookup, so the flag stays false for no status (-1) and also when the
    // lookup ends in the exception below.
    FCheckCustData = false;
    if (Value == -1)
        return;
    IOwnedItemListPtr list;
    TOrvoRegistry::getInstance().getCustomerCategoryStatuses(list);
    for (int i = 0; list && i < list->Count(); ++i)
        if (auto s = std::dynamic_pointer_cast<ICustomerCategoryStatus>(list->Item(i)); s && s->getId() == Value) {
            FCheckCustData = s->isCheckData();
            return;
        }
    // Reached when the registry gave no list or none of its entries has this ID. The combo has
    // been set by then, so a caller that catches the exception must not assume the form is
    // unchanged.
    throw EOrvoException(QStringLiteral("Master status %1 is not in the list of master statuses.").arg(Value));
}

// ---- account types

TOrvoCustTypeList& TfmCustomer::GetCustTypes() { return frAdditional->GetCustTypes(); }
// The ticked account types are kept by the additional page; the form only passes them on.
void TfmCustomer::SetCustTypes(const TOrvoCustTypeList& Value) { frAdditional->SetCustTypes(Value); }
bool TfmCustomer::CustTypeTicked(int CustTypeID) const { return frAdditional->CustTypeTicked(CustTypeID); }

// Reads the IDs of the account types flagged as owner types once and keeps them for the life of
// the form. An empty result counts as read too, so the query is not repeated.
const QList<int>& TfmCustomer::AcctOwnerCustTypes()
{
    if (!FAcctOwnerCustTypes) {
        QList<int> ids;
        dbproc::QueryDatabase(QStringLiteral("select*from dbo.CustType where AcctOwnerFlag = 'TRUE'"),
                              [&ids](db::DataSet& Row) { ids << Row.FieldByName(QStringLiteral("CustTypeID")).AsInteger(); });
        // Stored only after the query has finished: if it throws, the member stays unset and the
        // next call tries again.
        FAcctOwnerCustTypes = ids;
    }
    return *FAcctOwnerCustTypes;
}

// True when at least one ticked account type is among the owner types. Not const, because the
// first call may have to run the query behind AcctOwnerCustTypes.
bool TfmCustomer::IsOwnerTypeFlagged() { return frAdditional->AnyTicked(AcctOwnerCustTypes()); }

// ---- lists of the record

TOrvoCustAccountRelationshipList& TfmCustomer::GetAccountRelationships() { return frRelationships->GetAccountRelationships(); }
void TfmCustomer::SetAccountRelationships(const TOrvoCustAccountRelationshipList& Value)
{
    frRelationships->SetAccountRelationships(Value);
}
TOrvoStatusList& TfmCustomer::GetStatus() { return frAdditional->GetStatus(); }
void TfmCustomer::SetStatus(const TOrvoStatusList& Value) { frAdditional->SetStatus(Value); }
TOrvoCustTaskFilterList& TfmCustomer::GetTaskFilter() { return frAdditional->GetTaskFilter(); }
// Besides the list, the page is told whether the user holds the right for actTaskFilter.
void TfmCustomer::SetTaskFilter(const TOrvoCustTaskFilterList& Value) { frAdditional->SetTaskFilter(Value, Allowed(actTaskFilter)); }

// Creates the collections on first request through the function set in TCustomerSeams. While none
// is set the result is null, so callers have to check it; a later call tries again.
ICustBillingCollections* TfmCustomer::GetBillingCollections()
{
    if (!FBilling && TCustomerSeams::BillingCollections)
        FBilling = TCustomerSeams::BillingCollections();
    return FBilling.get();
}

// Gives the concrete class behind the interface, or null when there are no collections or they are
// of another class. The const_cast is needed because asking for them may create them, even from a
// const method.
TCustBillingCollections* TfmCustomer::Billing() const
{
    return dynamic_cast<TCustBillingCollections*>(const_cast<TfmCustomer*>(this)->GetBillingCollections());
}

// ---- BP agreement

bool TfmCustomer::GetHasBpAgreement() const { return chkBpExists->isChecked(); }

void TfmCustomer::SetHasBpAgreement(bool Value)
{
    chkBpExists->setChecked(Value);
    // Called directly because a check box signals only a change of its tick: setting the value it
    // already has would otherwise leave the rest of the agreement's controls as they were.
    SetBpExists(Value, true);
}

rtl::TDateTime TfmCustomer::GetBpSignedDate() const { return rtl::FromQDate(dtpBpSigned->date()); }

// A date of 0 stands for "not set" and shows today's date by the server's clock, so the getter
// then returns today and not 0. The cut-off date is worked out again after the new date is in
// place.
void TfmCustomer::SetBpSignedDate(rtl::TDateTime Value)
{
    dtpBpSigned->setDate(double(Value) == 0 ? rtl::ToQDate(rtl::DateOf(fn::ServerDateTime())) : rtl::ToQDate(Value));
    RecalcCutOffDate();
}

rtl::TDateTime TfmCustomer::GetBPRenewalDate() const { return rtl::FromQDate(dtpBpRenewal->date()); }

// Treats 0 as SetBpSignedDate does, but leaves the cut-off date alone.
void TfmCustomer::SetBPRenewalDate(rtl::TDateTime Value)
{
    dtpBpRenewal->setDate(double(Value) == 0 ? rtl::ToQDate(rtl::DateOf(fn::ServerDateTime())) : rtl::ToQDate(Value));
}

std::uint8_t TfmCustomer::GetBpTermInMonths() const { return frGeneral->GetBpTermInMonths(); }
void TfmCustomer::SetBpTermInMonths(std::uint8_t Value) { frGeneral->SetBpTermInMonths(Value); }

// ---- engagement date, sales indicator, profile

INullDateTimePtr TfmCustomer::GetEngagementDate() const
{
    auto value = std::make_shared<TNullDateTime>();
    // Setting the date alone leaves the value null.
    value->SetDateTime(!chkEngagementDate->isChecked(), rtl::FromQDate(dtpEngagementDate->date()));
    return value;
}

// A missing object and a null value both clear the tick. The date picker then keeps its former
// date, which does no harm because GetEngagementDate marks the value null while the box is not
// ticked.
void TfmCustomer::SetEngagementDate(const INullDateTimePtr& Value)
{
    const bool set = Value && !Value->GetIsNull();
    chkEngagementDate->setChecked(set);
    if (set)
        dtpEngagementDate->setDate(rtl::ToQDate(Value->GetDateTime()));
}

// Loaded on first use and then kept by the form; callers get a reference to that one list.
const QList<TSalesIndicator>& TfmCustomer::GetSalesIndicatorList()
{
    if (!FSalesIndicatorList)
        FSalesIndicatorList = LoadSalesIndicators();
    return *FSalesIndicatorList;
}

int TfmCustomer::GetSalesIndicatorId() const { return ComboID(cboSalesIndicator); }
void TfmCustomer::SetSalesIndicatorId(int Value) { SetComboID(cboSalesIndicator, Value); }
QString TfmCustomer::GetSalesIndicatorDescription() const { return cboSalesIndicator->currentText(); }
// Selects by exact text, case included. A description not in the combo gives index -1, which
// clears the selection.
void TfmCustomer::SetSalesIndicatorDescription(const QString& Value) { cboSalesIndicator->setCurrentIndex(cboSalesIndicator->findText(Value)); }

// Colours the combo through its palette's button role. FSalesIndicatorColour keeps the number as
// given, so an unchanged colour skips the palette work.
void TfmCustomer::SetSalesIndicatorColour(int Value)
{
    if (Value == FSalesIndicatorColour)
        return;
    FSalesIndicatorColour = Value;
    QPalette p = cboSalesIndicator->palette();
    p.setColor(QPalette::Button, ui::ToQColor(rtl::TColor(Value)));
    cboSalesIndicator->setPalette(p);
}

// The indicator can be edited only when it does not come from the owner and the user holds the
// right to change it. The clear button follows the same rule, as clearing is a change as well.
void TfmCustomer::SetSalesIndicatorFromOwner(bool Value)
{
    FSalesIndicatorFromOwner = Value;
    const bool editable = !Value && Allowed(secaAllowChangeSalesIndicator);
    cboSalesIndicator->setEnabled(editable);
    btnClearSalesIndicator->setEnabled(editable);
}

// These profile values are held by the profile page, and the form keeps no copy of them.
int TfmCustomer::GetSubIndustryId() const { return frProfile->GetSubIndustryId(); }
void TfmCustomer::SetSubIndustryId(int Value) { frProfile->SetSubIndustryId(Value); }
TNullBoolean TfmCustomer::GetPrimSegInternat() const { return frProfile->GetPrimSegInternat(); }
void TfmCustomer::SetPrimSegInternat(TNullBoolean Value) { frProfile->SetPrimSegInternat(Value); }
std::uint8_t TfmCustomer::GetPropTypeId() const { return frProfile->GetPropTypeId(); }
void TfmCustomer::SetPropTypeId(std::uint8_t Value) { frProfile->SetPropTypeId(Value); }
double TfmCustomer::GetYearsAtProp() const { return frProfile->GetYearsAtProp(); }
void TfmCustomer::SetYearsAtProp(double Value) { frProfile->SetYearsAtProp(Value); }

bool TfmCustomer::IsPotentialCustomer() const
{
    throw EOrvoException(QStringLiteral("not implemented"));
}

// ---- company, office and owner

IOrvoCompanyPtr TfmCustomer::GetCustCompany()
{
    if (!FCustCompany)
        FCustCompany = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
    return FCustCompany;
}

// Gives -1 both when there is no company object and when it is the empty one made by
// GetCustCompany, recognised by its ID of -1.
int TfmCustomer::CustCompanyCountryID() const
{
    return FCustCompany && FCustCompany->GetID() != -1 ? FCustCompany->GetCountryID() : -1;
}

// Loads the company and brings the controls that depend on it into line. The order matters:
// FCustCompany is replaced first because the VAT number's limit is read from it, and the company
// list is filled before an entry is selected in it.
void TfmCustomer::SetCompanyID(int Value)
{
    // No company: GetCustCompany makes an empty one when asked.
    FCustCompany.reset();
    if (Value != -1) {
        auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
        company->Load(Value);
        // Assigned only once loaded, so if Load throws the form is left without a company rather
        // than with a half-filled one.
        FCustCompany = company;
    }
    // Ten characters for a company in the home country, otherwise 50. Lowering the limit cuts a
    // longer text already in the edit, and raising it again does not bring the cut characters
    // back.
    edtVATRegNo->setMaxLength(CustCompanyCountryID() == customerform::HomeCountryID ? 10 : 50);
    frGeneral->FillCompanyList(Value);
    SetComboID(cboCompany, Value);
    // The banking frame takes 0 for "no company" where the form uses -1.
    static_cast<TfrBankingDetails*>(pnlBanking)->SetCompanyID(Value == -1 ? 0 : Value);
    frGeneral->FillOffices();
    // The notice shows as long as either the company or the master status is missing, judging the
    // status by what the combo holds at this moment.
    lblChargesNotice->setVisible(Value == -1 || GetMasterStatusID() == -1);
    frGeneral->FitSalesGroup();
}

// The staff lists are refreshed after the office is selected, and also when the same office is set
// again.
void TfmCustomer::SetOfficeID(int Value)
{
    SetComboID(cboOffice, Value);
    RefreshStaffLists();
}

// The edit shows the owner's name while the ID is kept in FUOwnerID. With -1 the name is cleared
// without a lookup. The staff lists are refreshed last, when the new owner is already stored.
void TfmCustomer::SetUOwnerID(int Value)
{
    if (Value == FUOwnerID)
        return;
    FUOwnerID = Value;
    QString name;
    if (Value != -1)
        name = TOrvoCustContacts().GetContactName(Value);
    edtOwner->setText(name);
    RefreshStaffLists();
}

// The copy procedures as their lists give them: each sets exactly the
// properties it copies, in their order, and leaves the others alone.
#include "billing/addaccounts/un_AdditionalAccounts.h"
#include "contracts/leases/un_ILineAllocationThreshold.h"
#include "contracts/leases/un_LineAllocation.h"
#include "contracts/lines/un_IOrvoLine.h"
#include "contracts/lines/un_OrvoLine.h"
#include "custbills/bills/dm_Bills.h"
#include "custbills/invoices/dm_Invoices.h"
#include "parties/companies/un_Companies.h"
#include "parties/companies/un_VanillaCompany.h"
#include "parties/persons/un_CustContact.h"
#include "reports/requests/un_CustReportParameter.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The setters a copy called on its destination, in order. A setter that calls
// another counts once: only the copy's own calls are recorded.
class TRecorder {
public:
    // Holds the recorded names in call order. Repeats are kept, so a copy that sets a property
    // twice gives a longer list and fails the comparison.
    QStringList Calls;

    // A guard that lives for the length of one setter call. The constructor raises the depth and
    // the destructor lowers it, so the depth is right again even when the setter returns early or
    // throws.
    class TCall {
    public:
        // Takes the recorder by reference and reads the name at once, so the text need not outlive
        // the constructor.
        TCall(TRecorder& ARecorder, const char* AName) : FRecorder(ARecorder)
        {
            // The depth is tested before it is raised. A setter called by the copy finds 0, is
            // recorded and leaves 1; a setter called from inside that one finds 1, raises it to 2
            // and is not recorded. As both guards end, the depth goes back to 1 and then 0.
            if (FRecorder.FDepth++ == 0)
                FRecorder.Calls << QString::fromLatin1(AName);
        }
        // Undoes the increment whether or not the name was recorded, since the constructor raises
        // the depth in both cases.
        ~TCall() { --FRecorder.FDepth; }
        // A copied guard would lower the depth a second time for a single increase, and the next
        // outer call would then find -1 instead of 0 and go unrecorded. Deleting the copies rules
        // this out at compile time.
        TCall(const TCall&) = delete;
        TCall& operator=(const TCall&) = delete;

    private:
        // The guard does not own the recorder. It is a local inside a method of that same object,
        // so the reference stays valid for as long as the guard exists.
        TRecorder& FRecorder;
    };

private:
    // The number of recorded objects' setters now running on this one object; it is 0 between
    // calls. Each recorder has its own depth, so a call on the source does not hide a call on the
    // destination. The nested guard can reach it although it is private.
    int FDepth = 0;
};

// A company that behaves as its base does and also notes which setters were called. The recorder
// sees only setters overridden here: if the copy gains a property, add an override here and the
// name to the table below, or the new call goes unnoticed. The overrides stand in the order in
// which the copy is expected to call them, with the two colours it must not touch at the end.
class ROrvoVanillaCompany : public TOrvoVanillaCompany, public TRecorder {
public:
    // The pattern used by the setters of these recorder classes. The guard must be a named local:
    // an unnamed one would be destroyed at its semicolon, before the base setter runs, and nested
    // setters would then be recorded too. The base call must be qualified, as a plain call would
    // come back to this override without end.
    void SetBankAccName(const QString& Value) override { const TCall call(*this, "BankAccName"); TOrvoVanillaCompany::SetBankAccName(Value); }
    void SetBankAccNo(const QString& Value) override { const TCall call(*this, "BankAccNo"); TOrvoVanillaCompany::SetBankAccNo(Value); }
    void SetBankAcctType(const QString& Value) override { const TCall call(*this, "BankAcctType"); TOrvoVanillaCompany::SetBankAcctType(Value); }
    void SetBankBranchName(const QString& Value) override { const TCall call(*this, "BankBranchName"); TOrvoVanillaCompany::SetBankBranchName(Value); }
    void SetBankBranchNo(const QString& Value) override { const TCall call(*this, "BankBranchNo"); TOrvoVanillaCompany::SetBankBranchNo(Value); }
    void SetBankName(const QString& Value) override { const TCall call(*this, "BankName"); TOrvoVanillaCompany::SetBankName(Value); }
    // The parameter types have to match the base exactly, because override makes the compiler
    // reject a method that would only hide the base setter. A hidden setter would not be reached
    // when the copy works through a reference to the base class.
    void SetCountryID(int Value) override { const TCall call(*this, "CountryID"); TOrvoVanillaCompany::SetCountryID(Value); }
    void SetDisplayAs(const QString& Value) override { const TCall call(*this, "DisplayAs"); TOrvoVanillaCompany::SetDisplayAs(Value); }
    void SetFooterLogoName(const QString& Value) override { const TCall call(*this, "FooterLogoName"); TOrvoVanillaCompany::SetFooterLogoName(Value); }
    void SetLogoName(const QString& Value) override { const TCall call(*this, "LogoName"); TOrvoVanillaCompany::SetLogoName(Value); }
    void SetCompanyName(const QString& Value) override { const TCall call(*this, "CompanyName"); TOrvoVanillaCompany::SetCompanyName(Value); }
    void SetPostalAddress(const QString& Value) override { const TCall call(*this, "PostalAddress"); TOrvoVanillaCompany::SetPostalAddress(Value); }
    void SetStatementMsg(const QString& Value) override { const TCall call(*this, "StatementMsg"); TOrvoVanillaCompany::SetStatementMsg(Value); }
    void SetVatRegNo(const QString& Value) override { const TCall call(*this, "VatRegNo"); TOrvoVanillaCompany::SetVatRegNo(Value); }
    void SetBankLogoName(const QString& Value) override { const TCall call(*this, "BankLogoName"); TOrvoVanillaCompany::SetBankLogoName(Value); }
    // The recorded text has to be spelled exactly as in the table below, odd spelling included,
    // since the two lists are compared as strings.
    void SetBankDespositSlipInfo(const QString& Value) override { const TCall call(*this, "BankDespositSlipInfo"); TOrvoVanillaCompany::SetBankDespositSlipInfo(Value); }
    void SetBillingReturnEmailAddr(const QString& Value) override { const TCall call(*this, "BillingReturnEmailAddr"); TOrvoVanillaCompany::SetBillingReturnEmailAddr(Value); }
    void SetEnquiriesEmailAddr(const QString& Value) override { const TCall call(*this, "EnquiriesEmailAddr"); TOrvoVanillaCompany::SetEnquiriesEmailAddr(Value); }
    void SetTelephoneNumber(const QString& Value) override { const TCall call(*this, "TelephoneNumber"); TOrvoVanillaCompany::SetTelephoneNumber(Value); }
    void SetPhysicalAddress(const QString& Value) override { const TCall call(*this, "PhysicalAddress"); TOrvoVanillaCompany::SetPhysicalAddress(Value); }
    void SetBillingFromEmailAddr(const QString& Value) override { const TCall call(*this, "BillingFromEmailAddr"); TOrvoVanillaCompany::SetBillingFromEmailAddr(Value); }
    // The amount is handed on in the type the base takes; the recorder neither converts nor stores
    // it. A list of calls therefore proves that a property was set, not that it received the right
    // value.
    void SetBillingReminderMinBalance(rtl::Currency Value) override { const TCall call(*this, "BillingReminderMinBalance"); TOrvoVanillaCompany::SetBillingReminderMinBalance(Value); }
    void SetBillingReminderDoNotSendCurrent(bool Value) override { const TCall call(*this, "BillingReminderDoNotSendCurrent"); TOrvoVanillaCompany::SetBillingReminderDoNotSendCurrent(Value); }
    void SetBillingReminderDoNotSend30DaysAndOver(bool Value) override { const TCall call(*this, "BillingReminderDoNotSend30DaysAndOver"); TOrvoVanillaCompany::SetBillingReminderDoNotSend30DaysAndOver(Value); }
    void SetBillingReminderLineID(int Value) override { const TCall call(*this, "BillingReminderLineID"); TOrvoVanillaCompany::SetBillingReminderLineID(Value); }
    // Only the property's name goes into the list, so the password itself does not show up in a
    // failure message.
    void SetBillingReminderPassword(const QString& Value) override { const TCall call(*this, "BillingReminderPassword"); TOrvoVanillaCompany::SetBillingReminderPassword(Value); }
    void SetCompanyRegNo(const QString& Value) override { const TCall call(*this, "CompanyRegNo"); TOrvoVanillaCompany::SetCompanyRegNo(Value); }
    void SetAdditionalStatementAndInvoiceMessage(const QString& Value) override { const TCall call(*this, "AdditionalStatementAndInvoiceMessage"); TOrvoVanillaCompany::SetAdditionalStatementAndInvoiceMessage(Value); }
    // This setter starts with a small letter, unlike its neighbours, and the override must keep
    // that spelling. The recorded name follows the property, ShortDesc, and not the method.
    void setShortDesc(const QString& Value) override { const TCall call(*this, "ShortDesc"); TOrvoVanillaCompany::setShortDesc(Value); }
    void SetBillingSuppressDepositSlip(bool Value) override { const TCall call(*this, "BillingSuppressDepositSlip"); TOrvoVanillaCompany::SetBillingSuppressDepositSlip(Value); }
    void SetHideOfficeDetailInBillingFooter(bool Value) override { const TCall call(*this, "HideOfficeDetailInBillingFooter"); TOrvoVanillaCompany::SetHideOfficeDetailInBillingFooter(Value); }
    void SetHideOfficeStatementMessage(bool Value) override { const TCall call(*this, "HideOfficeStatementMessage"); TOrvoVanillaCompany::SetHideOfficeStatementMessage(Value); }
    void SetWebsiteURL(const QString& Value) override { const TCall call(*this, "WebsiteURL"); TOrvoVanillaCompany::SetWebsiteURL(Value); }
    void SetBillingDarkColour(rtl::TColor Value) override { const TCall call(*this, "BillingDarkColour"); TOrvoVanillaCompany::SetBillingDarkColour(Value); }
    void SetBillingLightColour(rtl::TColor Value) override { const TCall call(*this, "BillingLightColour"); TOrvoVanillaCompany::SetBillingLightColour(Value); }
    void SetShowPoweredByLable(bool Value) override { const TCall call(*this, "ShowPoweredByLable"); TOrvoVanillaCompany::SetShowPoweredByLable(Value); }
    void SetIsEnabled(bool Value) override { const TCall call(*this, "IsEnabled"); TOrvoVanillaCompany::SetIsEnabled(Value); }
    void SetAllowCreditCardBilling(bool Value) override { const TCall call(*this, "AllowCreditCardBilling"); TOrvoVanillaCompany::SetAllowCreditCardBilling(Value); }
    void SetAllowPrepaymentBilling(bool Value) override { const TCall call(*this, "AllowPrepaymentBilling"); TOrvoVanillaCompany::SetAllowPrepaymentBilling(Value); }
    void SetLowerFooterLogo(bool Value) override { const TCall call(*this, "LowerFooterLogo"); TOrvoVanillaCompany::SetLowerFooterLogo(Value); }
    // The last of the 41 properties the company copy must set. It is a colour like the two that
    // follow, but this one is copied and they are not.
    void SetBillingTitleFontColour(rtl::TColor Value) override { const TCall call(*this, "BillingTitleFontColour"); TOrvoVanillaCompany::SetBillingTitleFontColour(Value); }
    // This and the next setter are overridden so that their absence can be checked. Without the
    // overrides a call to them would leave no trace, and the check that the copy leaves them alone
    // would pass whatever the copy did.
    void SetBillingFontColour(rtl::TColor Value) override { const TCall call(*this, "BillingFontColour"); TOrvoVanillaCompany::SetBillingFontColour(Value); }
    void SetCompanyColour(rtl::TColor Value) override { const TCall call(*this, "CompanyColour"); TOrvoVanillaCompany::SetCompanyColour(Value); }
};

// Records the 32 setters that the contact copy is expected to call. The table's LeftAlone list is
// empty for it, so here the test rests on the exact comparison alone.
class ROrvoCustContact : public TOrvoCustContact, public TRecorder {
public:
    void SetActive(bool Value) override { const TCall call(*this, "Active"); TOrvoCustContact::SetActive(Value); }
    void setAllowOwnedCustomers(bool Value) override { const TCall call(*this, "AllowOwnedCustomers"); TOrvoCustContact::setAllowOwnedCustomers(Value); }
    // The date travels as a shared interface pointer and is passed to the base as it came. The
    // recorder does not look inside, so an unset date is handled by the base setter just as it
    // would be without the recorder.
    void SetBirthday(const INullDateTimePtr& Value) override { const TCall call(*this, "Birthday"); TOrvoCustContact::SetBirthday(Value); }
    void SetCustID(int Value) override { const TCall call(*this, "CustID"); TOrvoCustContact::SetCustID(Value); }
    void SetEMailAddr(const QString& Value) override { const TCall call(*this, "EMailAddr"); TOrvoCustContact::SetEMailAddr(Value); }
    void SetCSMQueueEmail(const QString& Value) override { const TCall call(*this, "CSMQueueEmail"); TOrvoCustContact::SetCSMQueueEmail(Value); }
    void SetFirstName(const QString& Value) override { const TCall call(*this, "FirstName"); TOrvoCustContact::SetFirstName(Value); }
    void SetGender(std::int8_t Value) override { const TCall call(*this, "Gender"); TOrvoCustContact::SetGender(Value); }
    void SetReceiveNotifications(bool Value) override { const TCall call(*this, "ReceiveNotifications"); TOrvoCustContact::SetReceiveNotifications(Value); }
    void SetJobTitleID(int Value) override { const TCall call(*this, "JobTitleID"); TOrvoCustContact::SetJobTitleID(Value); }
    void SetLastName(const QString& Value) override { const TCall call(*this, "LastName"); TOrvoCustContact::SetLastName(Value); }
    void setLoginName(const QString& Value) override { const TCall call(*this, "LoginName"); TOrvoCustContact::setLoginName(Value); }
    // The id, the status text and its explanation are three separate steps of the copy, in this
    // order. If one of these base setters called another, that inner call would not count, and the
    // copy's own call would still be needed to fill the list.
    void SetLoginStatusID(int Value) override { const TCall call(*this, "LoginStatusID"); TOrvoCustContact::SetLoginStatusID(Value); }
    void SetLoginStatus(const QString& Value) override { const TCall call(*this, "LoginStatus"); TOrvoCustContact::SetLoginStatus(Value); }
    void SetLoginStatusExplanation(const QString& Value) override { const TCall call(*this, "LoginStatusExplanation"); TOrvoCustContact::SetLoginStatusExplanation(Value); }
    void SetNote(const QString& Value) override { const TCall call(*this, "Note"); TOrvoCustContact::SetNote(Value); }
    void SetPersonTitleID(int Value) override { const TCall call(*this, "PersonTitleID"); TOrvoCustContact::SetPersonTitleID(Value); }
    void SetReceivePromotions(bool Value) override { const TCall call(*this, "ReceivePromotions"); TOrvoCustContact::SetReceivePromotions(Value); }
    // The whole list is one property and gives one entry, however many numbers it holds.
    void SetTelephoneNos(const IListPtr& Value) override { const TCall call(*this, "TelephoneNos"); TOrvoCustContact::SetTelephoneNos(Value); }
    void SetIDNo(const QString& Value) override { const TCall call(*this, "IDNo"); TOrvoCustContact::SetIDNo(Value); }
    void SetIdNoType(std::int8_t Value) override { const TCall call(*this, "IdNoType"); TOrvoCustContact::SetIdNoType(Value); }
    void SetPublishToWebSite(bool Value) override { const TCall call(*this, "PublishToWebSite"); TOrvoCustContact::SetPublishToWebSite(Value); }
    // TNullBoolean is the base's own parameter type, distinct from the plain bool of most flags
    // here; narrowing it to bool in the override would not compile.
    void SetIsCustomerAccountsManager(TNullBoolean Value) override { const TCall call(*this, "IsCustomerAccountsManager"); TOrvoCustContact::SetIsCustomerAccountsManager(Value); }
    void setSuppressFromIntranet(bool Value) override { const TCall call(*this, "SuppressFromIntranet"); TOrvoCustContact::setSuppressFromIntranet(Value); }
    void SetSendSMSdebitOrderNotifications(bool Value) override { const TCall call(*this, "SendSMSdebitOrderNotifications"); TOrvoCustContact::SetSendSMSdebitOrderNotifications(Value); }
    // The picture comes as a plain pointer. The recorder passes it on without reading it, so a
    // null pointer, as well as a real one, reaches the base setter unchanged and no ownership is
    // taken here.
    void SetPicture(const QByteArray* Stream) override { const TCall call(*this, "Picture"); TOrvoCustContact::SetPicture(Stream); }
    void SetCdrFTPAddresses(const IOwnedItemListPtr& Value) override { const TCall call(*this, "CdrFTPAddresses"); TOrvoCustContact::SetCdrFTPAddresses(Value); }
    void SetZipBilling(bool Value) override { const TCall call(*this, "ZipBilling"); TOrvoCustContact::SetZipBilling(Value); }
    void SetLastLoggedInDate(const INullDateTimePtr& Value) override { const TCall call(*this, "LastLoggedInDate"); TOrvoCustContact::SetLastLoggedInDate(Value); }
    void SetMainContact(bool Value) override { const TCall call(*this, "MainContact"); TOrvoCustContact::SetMainContact(Value); }
    void SetTechnicalContact(bool Value) override { const TCall call(*this, "TechnicalContact"); TOrvoCustContact::SetTechnicalContact(Value); }
    void SetAccountContact(bool Value) override { const TCall call(*this, "AccountContact"); TOrvoCustContact::SetAccountContact(Value); }
};

// Records the 28 setters of the line copy, all of which must be called. Some names, such as Note
// and ServiceID, also occur in other recorders, but the lists never mix because each object keeps
// its own.
class ROrvoLine : public TOrvoLine, public TRecorder {
public:
    void SetActiveDate(const INullDateTimePtr& Value) override { const TCall call(*this, "ActiveDate"); TOrvoLine::SetActiveDate(Value); }
    // If the base setter for this property also sets others, those calls run while this guard is
    // alive and are not recorded. A property filled in that way therefore still needs a call of
    // its own from the copy.
    void SetTriggerNo(const QString& Value) override { const TCall call(*this, "TriggerNo"); TOrvoLine::SetTriggerNo(Value); }
    void SetPorted(bool Value) override { const TCall call(*this, "Ported"); TOrvoLine::SetPorted(Value); }
    void SetDisconDate(const INullDateTimePtr& Value) override { const TCall call(*this, "DisconDate"); TOrvoLine::SetDisconDate(Value); }
    void SetExpiryDate(const INullDateTimePtr& Value) override { const TCall call(*this, "ExpiryDate"); TOrvoLine::SetExpiryDate(Value); }
    void SetLineNo(const QString& Value) override { const TCall call(*this, "LineNo"); TOrvoLine::SetLineNo(Value); }
    void SetNote(const QString& Value) override { const TCall call(*this, "Note"); TOrvoLine::SetNote(Value); }
    void SetPhoneSerialNo(const QString& Value) override { const TCall call(*this, "PhoneSerialNo"); TOrvoLine::SetPhoneSerialNo(Value); }
    // This date is a plain TDateTime, while the active, disconnection and expiry dates are
    // interface pointers that can stand for no date. The override has to follow the base in each
    // case.
    void SetReceivedDate(rtl::TDateTime Value) override { const TCall call(*this, "ReceivedDate"); TOrvoLine::SetReceivedDate(Value); }
    void SetServiceID(int Value) override { const TCall call(*this, "ServiceID"); TOrvoLine::SetServiceID(Value); }
    void SetSimCardNo(const QString& Value) override { const TCall call(*this, "SimCardNo"); TOrvoLine::SetSimCardNo(Value); }
    void SetlastModifiedDate(const INullDateTimePtr& Value) override { const TCall call(*this, "lastModifiedDate"); TOrvoLine::SetlastModifiedDate(Value); }
    void SetlastModifiedByContactID(int Value) override { const TCall call(*this, "lastModifiedByContactID"); TOrvoLine::SetlastModifiedByContactID(Value); }
    // Tariff types and renewals are each set as one complete list, so the order checked is that of
    // the two lists among the other properties and says nothing about their entries.
    void SetLineTariffTypes(const TOrvoLineTariffTypeList& Value) override { const TCall call(*this, "LineTariffTypes"); TOrvoLine::SetLineTariffTypes(Value); }
    void SetLineRenewals(const TOrvoLineRenewalList& Value) override { const TCall call(*this, "LineRenewals"); TOrvoLine::SetLineRenewals(Value); }
    // The line copy sets the status text before the status id, the reverse of the contact copy.
    // The order is part of what the test checks, so swapping the two calls makes it fail even if
    // the final values are the same.
    void SetStatus(const QString& Value) override { const TCall call(*this, "Status"); TOrvoLine::SetStatus(Value); }
    void SetStatusID(int Value) override { const TCall call(*this, "StatusID"); TOrvoLine::SetStatusID(Value); }
    void SetNetworkCreditLimit(rtl::Currency Value) override { const TCall call(*this, "NetworkCreditLimit"); TOrvoLine::SetNetworkCreditLimit(Value); }
    void SetGrouping(const QString& Value) override { const TCall call(*this, "Grouping"); TOrvoLine::SetGrouping(Value); }
    void SetCrdbPortId(const QString& Value) override { const TCall call(*this, "CrdbPortId"); TOrvoLine::SetCrdbPortId(Value); }
    void SetSoftLocked(bool Value) override { const TCall call(*this, "SoftLocked"); TOrvoLine::SetSoftLocked(Value); }
    void SetMnp(TNullBoolean Value) override { const TCall call(*this, "Mnp"); TOrvoLine::SetMnp(Value); }
    void SetHuntGroupName(const QString& Value) override { const TCall call(*this, "HuntGroupName"); TOrvoLine::SetHuntGroupName(Value); }
    void SetCallForwardedTo(const QString& Value) override { const TCall call(*this, "CallForwardedTo"); TOrvoLine::SetCallForwardedTo(Value); }
    void SetForwardedAfterSeconds(qint16 Value) override { const TCall call(*this, "ForwardedAfterSeconds"); TOrvoLine::SetForwardedAfterSeconds(Value); }
    // The cancel object is set before the flag that follows it, and the table expects both calls
    // in that order.
    void SetOrvoHuntGroupCancel(const IOrvoHuntGroupCancelPtr& Value) override { const TCall call(*this, "OrvoHuntGroupCancel"); TOrvoLine::SetOrvoHuntGroupCancel(Value); }
    void SetHuntGroupCancelApply(bool Value) override { const TCall call(*this, "HuntGroupCancelApply"); TOrvoLine::SetHuntGroupCancelApply(Value); }
    // Comes last in the copy, long after TriggerNo. Moving it up next to that property would
    // change the recorded order and needs the same move in the table.
    void SetNormalisedTriggerNo(const QString& Value) override { const TCall call(*this, "NormalisedTriggerNo"); TOrvoLine::SetNormalisedTriggerNo(Value); }
};

// Covers the 14 threshold properties that this copy handles, and no other setter of the
// allocation. A call to one that has no override here would not be noticed, so the test cannot
// show that the rest of the allocation stays as it was.
class ROrvoLineAllocation : public TOrvoLineAllocation, public TRecorder {
public:
    // The first threshold is copied whole before the second begins: id, amount, contact id,
    // contact, delete flag and last update, each with the number 1, and then the same six with the
    // number 2.
    void SetThresholdID1(int Value) override { const TCall call(*this, "ThresholdID1"); TOrvoLineAllocation::SetThresholdID1(Value); }
    void SetThresholdAmount1(rtl::Currency Value) override { const TCall call(*this, "ThresholdAmount1"); TOrvoLineAllocation::SetThresholdAmount1(Value); }
    void SetThresholdContactID1(int Value) override { const TCall call(*this, "ThresholdContactID1"); TOrvoLineAllocation::SetThresholdContactID1(Value); }
    void SetThresholdContact1(const QString& Value) override { const TCall call(*this, "ThresholdContact1"); TOrvoLineAllocation::SetThresholdContact1(Value); }
    // The delete flag is copied like the other values. Setting it is recorded as one plain call,
    // and what the flag leads to plays no part in this test.
    void SetThresholdDelete1(bool Value) override { const TCall call(*this, "ThresholdDelete1"); TOrvoLineAllocation::SetThresholdDelete1(Value); }
    void SetThresholdLastUpdated1(const INullDateTimePtr& Value) override { const TCall call(*this, "ThresholdLastUpdated1"); TOrvoLineAllocation::SetThresholdLastUpdated1(Value); }
    void SetThresholdID2(int Value) override { const TCall call(*this, "ThresholdID2"); TOrvoLineAllocation::SetThresholdID2(Value); }
    void SetThresholdAmount2(rtl::Currency Value) override { const TCall call(*this, "ThresholdAmount2"); TOrvoLineAllocation::SetThresholdAmount2(Value); }
    void SetThresholdContactID2(int Value) override { const TCall call(*this, "ThresholdContactID2"); TOrvoLineAllocation::SetThresholdContactID2(Value); }
    void SetThresholdContact2(const QString& Value) override { const TCall call(*this, "ThresholdContact2"); TOrvoLineAllocation::SetThresholdContact2(Value); }
    void SetThresholdDelete2(bool Value) override { const TCall call(*this, "ThresholdDelete2"); TOrvoLineAllocation::SetThresholdDelete2(Value); }
    void SetThresholdLastUpdated2(const INullDateTimePtr& Value) override { const TCall call(*this, "ThresholdLastUpdated2"); TOrvoLineAllocation::SetThresholdLastUpdated2(Value); }
    // The two soft locks follow after both thresholds and are not grouped with the one whose
    // number they share.
    void SetSoftLock1(bool Value) override { const TCall call(*this, "SoftLock1"); TOrvoLineAllocation::SetSoftLock1(Value); }
    void SetSoftLock2(bool Value) override { const TCall call(*this, "SoftLock2"); TOrvoLineAllocation::SetSoftLock2(Value); }
};

// The smallest of the recorders whose whole set of overrides must be called: five properties, with
// nothing listed as left alone.
class ROrvoAdditionalAccount : public TOrvoAdditionalAccount, public TRecorder {
public:
    void SetAcctNo(const QString& Value) override { const TCall call(*this, "AcctNo"); TOrvoAdditionalAccount::SetAcctNo(Value); }
    void SetCustID(int Value) override { const TCall call(*this, "CustID"); TOrvoAdditionalAccount::SetCustID(Value); }
    void SetServiceID(int Value) override { const TCall call(*this, "ServiceID"); TOrvoAdditionalAccount::SetServiceID(Value); }
    void SetUserName(const QString& Value) override { const TCall call(*this, "UserName"); TOrvoAdditionalAccount::SetUserName(Value); }
    // As with the company's password, the value goes to the base and only the name is recorded.
    void SetPassword(const QString& Value) override { const TCall call(*this, "Password"); TOrvoAdditionalAccount::SetPassword(Value); }
};

// Records the seven invoice properties that the copy sets. The order is that of the copy and not
// of the meaning: BillID comes first, and Qty and VAT come after the price and the stock id.
class ROrvoInvoice : public TOrvoInvoice, public TRecorder {
public:
    void SetBillID(int Value) override { const TCall call(*this, "BillID"); TOrvoInvoice::SetBillID(Value); }
    void SetDesc2(const QString& Value) override { const TCall call(*this, "Desc2"); TOrvoInvoice::SetDesc2(Value); }
    void SetDescription(const QString& Value) override { const TCall call(*this, "Description"); TOrvoInvoice::SetDescription(Value); }
    void SetPrice(rtl::Currency Value) override { const TCall call(*this, "Price"); TOrvoInvoice::SetPrice(Value); }
    void SetStockID(int Value) override { const TCall call(*this, "StockID"); TOrvoInvoice::SetStockID(Value); }
    void SetQty(int Value) override { const TCall call(*this, "Qty"); TOrvoInvoice::SetQty(Value); }
    void SetVAT(rtl::Currency Value) override { const TCall call(*this, "VAT"); TOrvoInvoice::SetVAT(Value); }
};

// Records 35 setters: 32 that the copy must call, from PrintFrom to ToDT, and three at the end
// that it must leave alone.
class RCustReportParameter : public TCustReportParameter, public TRecorder {
public:
    void SetPrintFrom(const INullDateTimePtr& Value) override { const TCall call(*this, "PrintFrom"); TCustReportParameter::SetPrintFrom(Value); }
    // Takes the list by const reference and passes it on. Whether the base keeps its own copy or
    // shares the entries is not something this test looks at.
    void SetSelectedLineAllocations(const TOrvoLineAllocationList& Value) override { const TCall call(*this, "SelectedLineAllocations"); TCustReportParameter::SetSelectedLineAllocations(Value); }
    void SetSelectedAccountCodes(const TOrvoIDStringList& Value) override { const TCall call(*this, "SelectedAccountCodes"); TCustReportParameter::SetSelectedAccountCodes(Value); }
    void SetAccID(int Value) override { const TCall call(*this, "AccID"); TCustReportParameter::SetAccID(Value); }
    void SetAccountTypeID(int Value) override { const TCall call(*this, "AccountTypeID"); TCustReportParameter::SetAccountTypeID(Value); }
    void SetBillID(int Value) override { const TCall call(*this, "BillID"); TCustReportParameter::SetBillID(Value); }
    // The enumerations are passed on as they are, without a cast to int, so the base receives
    // exactly the value the copy read.
    void SetCallsViewToUse(TCallsViewToUse Value) override { const TCall call(*this, "CallsViewToUse"); TCustReportParameter::SetCallsViewToUse(Value); }
    void SetComparative(bool Value) override { const TCall call(*this, "Comparative"); TCustReportParameter::SetComparative(Value); }
    void SetCustGroupID(int Value) override { const TCall call(*this, "CustGroupID"); TCustReportParameter::SetCustGroupID(Value); }
    void SetCustID(int Value) override { const TCall call(*this, "CustID"); TCustReportParameter::SetCustID(Value); }
    void SetDontSummarizeData(bool Value) override { const TCall call(*this, "DontSummarizeData"); TCustReportParameter::SetDontSummarizeData(Value); }
    void SetExcludeBankDepositSlip(bool Value) override { const TCall call(*this, "ExcludeBankDepositSlip"); TCustReportParameter::SetExcludeBankDepositSlip(Value); }
    void SetExtension(bool Value) override { const TCall call(*this, "Extension"); TCustReportParameter::SetExtension(Value); }
    // FromDT and ToDT lie far apart in the copy: FromDT is the 14th call and ToDT the 32nd and
    // last. Keep them apart in the table as well, because a regrouped list would no longer match.
    void SetFromDT(const INullDateTimePtr& Value) override { const TCall call(*this, "FromDT"); TCustReportParameter::SetFromDT(Value); }
    void SetGroupByFrom(bool Value) override { const TCall call(*this, "GroupByFrom"); TCustReportParameter::SetGroupByFrom(Value); }
    void SetGroupedByLineNo(bool Value) override { const TCall call(*this, "GroupedByLineNo"); TCustReportParameter::SetGroupedByLineNo(Value); }
    void SetGroupServiceID(int Value) override { const TCall call(*this, "GroupServiceID"); TCustReportParameter::SetGroupServiceID(Value); }
    void SetIncludeArchived(bool Value) override { const TCall call(*this, "IncludeArchived"); TCustReportParameter::SetIncludeArchived(Value); }
    void SetInvNo(const QString& Value) override { const TCall call(*this, "InvNo"); TCustReportParameter::SetInvNo(Value); }
    void SetIsCopyOfInvoice(bool Value) override { const TCall call(*this, "IsCopyOfInvoice"); TCustReportParameter::SetIsCopyOfInvoice(Value); }
    void SetLocGroupTypeID(int Value) override { const TCall call(*this, "LocGroupTypeID"); TCustReportParameter::SetLocGroupTypeID(Value); }
    void SetOption(bool Value) override { const TCall call(*this, "Option"); TCustReportParameter::SetOption(Value); }
    void SetPrintCallDestination(bool Value) override { const TCall call(*this, "PrintCallDestination"); TCustReportParameter::SetPrintCallDestination(Value); }
    void SetReportOptionID(int Value) override { const TCall call(*this, "ReportOptionID"); TCustReportParameter::SetReportOptionID(Value); }
    void SetReportTypeID(int Value) override { const TCall call(*this, "ReportTypeID"); TCustReportParameter::SetReportTypeID(Value); }
    void SetServiceDescription(const QString& Value) override { const TCall call(*this, "ServiceDescription"); TCustReportParameter::SetServiceDescription(Value); }
    void SetServiceID(int Value) override { const TCall call(*this, "ServiceID"); TCustReportParameter::SetServiceID(Value); }
    void SetShowCallTimeSeconds(bool Value) override { const TCall call(*this, "ShowCallTimeSeconds"); TCustReportParameter::SetShowCallTimeSeconds(Value); }
    void SetStatementOption(TOrvoStatementOption Value) override { const TCall call(*this, "StatementOption"); TCustReportParameter::SetStatementOption(Value); }
    void SetSummary(bool Value) override { const TCall call(*this, "Summary"); TCustReportParameter::SetSummary(Value); }
    void SetSuppressCumulativeSaving(bool Value) override { const TCall call(*this, "SuppressCumulativeSaving"); TCustReportParameter::SetSuppressCumulativeSaving(Value); }
    void SetToDT(const INullDateTimePtr& Value) override { const TCall call(*this, "ToDT"); TCustReportParameter::SetToDT(Value); }
    // The last three setters must not be called by the copy. They are overridden all the same, so
    // that a call would appear in the list and fail both the exact comparison and the check by
    // name.
    void SetExludeZeroRated(bool Value) override { const TCall call(*this, "ExludeZeroRated"); TCustReportParameter::SetExludeZeroRated(Value); }
    void SetLocGroupingType(TLocGroupingType Value) override { const TCall call(*this, "LocGroupingType"); TCustReportParameter::SetLocGroupingType(Value); }
    void SetCallCost4Decimals(bool Value) override { const TCall call(*this, "CallCost4Decimals"); TCustReportParameter::SetCallCost4Decimals(Value); }
};

// Payments have three recorded setters, of which the copy calls the first two.
class ROrvoCustPayment : public TOrvoCustPayment, public TRecorder {
public:
    void SetPaymentType(TOrvoCustPaymentType Value) override { const TCall call(*this, "PaymentType"); TOrvoCustPayment::SetPaymentType(Value); }
    void SetTransactionDate(rtl::TDateTime Value) override { const TCall call(*this, "TransactionDate"); TOrvoCustPayment::SetTransactionDate(Value); }
    // A copied payment does not take over the reference; the override exists to catch it if the
    // copy ever starts to do so.
    void SetReference(const QString& Value) override { const TCall call(*this, "Reference"); TOrvoCustPayment::SetReference(Value); }
};

// Built like the payment recorder but kept as a separate class, because the base class and the
// type of the first property differ. The copy must set the adjustment type and the date and leave
// the reference alone.
class ROrvoCustAdjustment : public TOrvoCustAdjustment, public TRecorder {
public:
    void SetAdjustmentType(TOrvoCustAdjustmentType Value) override { const TCall call(*this, "AdjustmentType"); TOrvoCustAdjustment::SetAdjustmentType(Value); }
    void SetTransactionDate(rtl::TDateTime Value) override { const TCall call(*this, "TransactionDate"); TOrvoCustAdjustment::SetTransactionDate(Value); }
    void SetReference(const QString& Value) override { const TCall call(*this, "Reference"); TOrvoCustAdjustment::SetReference(Value); }
};

// Runs one copy between two new recorders and returns what was called on the destination. Both
// objects are built without arguments, and the copier must accept them as source and destination,
// in that order. As the source holds only its starting values, a copy that skipped empty or zero
// properties would give a shorter list and fail.
template <class R, class F> QStringList RecordedCopy(F ACopier)
{
    // The source is a recorder as well, simply because both objects share one type; its own list
    // is never looked at, so a setter called on the source would go unnoticed.
    R source;
    R destination;
    // Starts the list empty just before the copy, so that only the copier's calls count. Setters
    // run by the base constructor would not be in it anyway: at that point virtual calls still go
    // to the base versions, not to the overrides.
    destination.Calls.clear();
    // Passing the two the wrong way round would record the calls on the other object and return an
    // empty list.
    ACopier(source, destination);
    // The names are returned by value, so they outlive both recorders, which are destroyed here.
    return destination.Calls;
}

// Adds nothing of its own; it gives both tests their suite name and the set-up of OrvoDbTest.
class CopyProcedures : public OrvoDbTest {};

TEST_F(CopyProcedures, EachSetsWhatItsListCopiesInTheListsOrderAndNothingItLeavesAlone)
{
    // One row for each copy procedure. To add a procedure, write a recorder for its class, list
    // the expected calls in order and give a lambda that runs RecordedCopy with both.
    const struct {
        // Used only in the failure messages, to tell which row went wrong, since all rows share
        // the same checks.
        const char* Copier;
        // The full expected sequence. It must name the calls as the recorder does, in the order in
        // which the copy makes them.
        QStringList Copied;
        // Properties that must not be set. Each name needs an override in the recorder and the
        // same spelling there; a misspelt name could never be found in the calls, and its check
        // would pass without testing anything.
        QStringList LeftAlone;
        // The recorder types differ from row to row, so the template call is wrapped in a function
        // without arguments; that lets one table hold them all. Nothing runs while the table is
        // being built, only when the loop calls it.
        std::function<QStringList()> Run;
    } cases[] = {
        {"CopyOrvoCompany", {"BankAccName", "BankAccNo", "BankAcctType", "BankBranchName", "BankBranchNo", "BankName", "CountryID", "DisplayAs", "FooterLogoName", "LogoName", "CompanyName", "PostalAddress", "StatementMsg", "VatRegNo", "BankLogoName", "BankDespositSlipInfo", "BillingReturnEmailAddr", "EnquiriesEmailAddr", "TelephoneNumber", "PhysicalAddress", "BillingFromEmailAddr", "BillingReminderMinBalance", "BillingReminderDoNotSendCurrent", "BillingReminderDoNotSend30DaysAndOver", "BillingReminderLineID", "BillingReminderPassword", "CompanyRegNo", "AdditionalStatementAndInvoiceMessage", "ShortDesc", "BillingSuppressDepositSlip", "HideOfficeDetailInBillingFooter", "HideOfficeStatementMessage", "WebsiteURL", "BillingDarkColour", "BillingLightColour", "ShowPoweredByLable", "IsEnabled", "AllowCreditCardBilling", "AllowPrepaymentBilling", "LowerFooterLogo", "BillingTitleFontColour"}, {"BillingFontColour", "CompanyColour"}, [] { return RecordedCopy<ROrvoVanillaCompany>(&CopyOrvoCompany); }},
        {"CopyOrvoCustContact", {"Active", "AllowOwnedCustomers", "Birthday", "CustID", "EMailAddr", "CSMQueueEmail", "FirstName", "Gender", "ReceiveNotifications", "JobTitleID", "LastName", "LoginName", "LoginStatusID", "LoginStatus", "LoginStatusExplanation", "Note", "PersonTitleID", "ReceivePromotions", "TelephoneNos", "IDNo", "IdNoType", "PublishToWebSite", "IsCustomerAccountsManager", "SuppressFromIntranet", "SendSMSdebitOrderNotifications", "Picture", "CdrFTPAddresses", "ZipBilling", "LastLoggedInDate", "MainContact", "TechnicalContact", "AccountContact"}, {}, [] { return RecordedCopy<ROrvoCustContact>(&CopyOrvoCustContact); }},
        {"CopyOrvoLine", {"ActiveDate", "TriggerNo", "Ported", "DisconDate", "ExpiryDate", "LineNo", "Note", "PhoneSerialNo", "ReceivedDate", "ServiceID", "SimCardNo", "lastModifiedDate", "lastModifiedByContactID", "LineTariffTypes", "LineRenewals", "Status", "StatusID", "NetworkCreditLimit", "Grouping", "CrdbPortId", "SoftLocked", "Mnp", "HuntGroupName", "CallForwardedTo", "ForwardedAfterSeconds", "OrvoHuntGroupCancel", "HuntGroupCancelApply", "NormalisedTriggerNo"}, {}, [] { return RecordedCopy<ROrvoLine>(&CopyOrvoLine); }},
        {"CopyLineAllocationThreshold", {"ThresholdID1", "ThresholdAmount1", "ThresholdContactID1", "ThresholdContact1", "ThresholdDelete1", "ThresholdLastUpdated1", "ThresholdID2", "ThresholdAmount2", "ThresholdContactID2", "ThresholdContact2", "ThresholdDelete2", "ThresholdLastUpdated2", "SoftLock1", "SoftLock2"}, {}, [] { return RecordedCopy<ROrvoLineAllocation>(&CopyLineAllocationThreshold); }},
        {"CopyOrvoAdditionalAccount", {"AcctNo", "CustID", "ServiceID", "UserName", "Password"}, {}, [] { return RecordedCopy<ROrvoAdditionalAccount>(&CopyOrvoAdditionalAccount); }},
        {"CopyOrvoInvoice", {"BillID", "Desc2", "Description", "Price", "StockID", "Qty", "VAT"}, {}, [] { return RecordedCopy<ROrvoInvoice>(&CopyOrvoInvoice); }},
        {"CopyCustReportParameter", {"PrintFrom", "SelectedLineAllocations", "SelectedAccountCodes", "AccID", "AccountTypeID", "BillID", "CallsViewToUse", "Comparative", "CustGroupID", "CustID", "DontSummarizeData", "ExcludeBankDepositSlip", "Extension", "FromDT", "GroupByFrom", "GroupedByLineNo", "GroupServiceID", "IncludeArchived", "InvNo", "IsCopyOfInvoice", "LocGroupTypeID", "Option", "PrintCallDestination", "ReportOptionID", "ReportTypeID", "ServiceDescription", "ServiceID", "ShowCallTimeSeconds", "StatementOption", "Summary", "SuppressCumulativeSaving", "ToDT"}, {"ExludeZeroRated", "LocGroupingType", "CallCost4Decimals"}, [] { return RecordedCopy<RCustReportParameter>(&CopyCustReportParameter); }},
        {"CopyOrvoCustPayment", {"PaymentType", "TransactionDate"}, {"Reference"}, [] { return RecordedCopy<ROrvoCustPayment>(&CopyOrvoCustPayment); }},
        {"CopyOrvoCustAdjustment", {"AdjustmentType", "TransactionDate"}, {"Reference"}, [] { return RecordedCopy<ROrvoCustAdjustment>(&CopyOrvoCustAdjustment); }},
    };
    for (const auto& c : cases) {
        // The copy runs once per row, and both checks below look at that one result.
        const QStringList calls = c.Run();
        // Compares length, names and order together, so a missing call, an extra one, a repeated
        // one or two swapped ones all fail here.
        EXPECT_EQ(calls, c.Copied) << c.Copier;
        // An extra call already fails the comparison above. This loop adds a message that names
        // the property, so a deliberate omission that was lost is easy to tell from a mere change
        // of order.
        for (const QString& p : c.LeftAlone)
            EXPECT_FALSE(calls.contains(p)) << c.Copier << " sets " << p.toStdString();
    }
}

// The recorders show which setters are called but not what values arrive, so this test uses plain
// companies and reads the colours back. It sets the two ways of copying side by side:
// CopyOrvoCompany keeps the destination's two colours, and Copy_ takes those of the source.
TEST_F(CopyProcedures, TheCompanyCopyKeepsTheDestinationsTwoColoursAndAnInMemoryCompanyTakesThem)
{
    TOrvoVanillaCompany source;
    // The three colours are all different, so a value that landed in the wrong property would
    // show.
    source.SetBillingFontColour(0x112233);
    source.SetCompanyColour(0x445566);
    source.SetBillingTitleFontColour(0x778899);
    TOrvoVanillaCompany destination;
    // The destination starts with 1 and 2, values the source does not have. If they are still
    // there after the copy, the copy did not touch them.
    destination.SetBillingFontColour(1);
    destination.SetCompanyColour(2);
    CopyOrvoCompany(source, destination);
    EXPECT_EQ(destination.GetBillingFontColour(), 1);
    EXPECT_EQ(destination.GetCompanyColour(), 2);
    // The title colour serves as the counter-check: it proves that the copy did run and that the
    // two kept colours are not simply the result of a copy that did nothing.
    EXPECT_EQ(destination.GetBillingTitleFontColour(), 0x778899);

    TOrvoVanillaCompany copy;
    // A new object is used so that the earlier copy cannot affect the result; the two colours read
    // below can only have come from this call or from the starting values.
    copy.Copy_(source);
    EXPECT_EQ(copy.GetBillingFontColour(), 0x112233);
    EXPECT_EQ(copy.GetCompanyColour(), 0x445566);
}

} // namespace

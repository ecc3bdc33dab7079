/*
 * Edits one usage-tracking record of a customer, with the controls themselves holding most of the
 * values behind the record's getters and setters. Setting the customer fixes the company and the
 * default owner and refills the service list; setting the service then decides whether the service
 * level agreement can be entered. Trigger numbers live in the form's own queue, and the grid rows
 * point into it. Save checks the minimum billing text, carries the ticks into the queue, runs the
 * inherited save and, if the user agreed, passes the new owner on to other accounts.
 */
#include "fm_CustUsageTracking.h"
#include "catalogue/services/un_IOrvoService.h"
#include "catalogue/services/un_OrvoServices.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/record/un_Customers.h"
#include "parties/persons/un_CustContacts.h"
#include "platform/data/DatabaseError.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/fm_ViewUsers.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace CustUsageTrackingForm {

constexpr int SaveSecurityID = 82;
constexpr int SelectOwnerSecurityID = 187;
constexpr int ShowInactiveSecurityID = 424;
constexpr int ColTrigger = 0, ColNormalised = 1;

// Copy, paste, cut, backspace, "." and digits.
bool NumericKey(const QKeyEvent& Key)
{
    if (Key.matches(QKeySequence::Copy) || Key.matches(QKeySequence::Paste) || Key.matches(QKeySequence::Cut))
        return true;
    if (Key.key() == Qt::Key_Backspace)
        return true;
    const QString text = Key.text();
    // A key that yields no single character is refused, and so is anything above Latin-1. The
    // range check matters because isDigit also accepts the decimal digits of other scripts.
    if (text.size() != 1 || text[0].unicode() > 255)
        return false;
    return text[0] == QLatin1Char('.') || text[0].isDigit();
}

// Characters a user sees that are not typing (arrows, Tab, Delete ...) pass.
bool IsTyping(const QKeyEvent& Key) { return !Key.text().isEmpty() && Key.text()[0].isPrint(); }

// The detour through double is for display with two decimals; reading an amount back goes from
// text straight to currency.
QString AmountText(rtl::Currency Value) { return rtl::FormatFloat(QStringLiteral("0.00"), Value.ToDouble()); }

} // namespace CustUsageTrackingForm

using namespace CustUsageTrackingForm;

TfmCustUsageTracking::TfmCustUsageTracking(QWidget* AOwner) : TfmBasicDBEditCust(AOwner)
{
    setObjectName(QStringLiteral("fmCustUsageTracking"));
    setWindowTitle(QStringLiteral("Customer Service Usage Tracking"));
    resize(520, 560);
    actSave->SetSecurityID(SaveSecurityID);
    actSelectOwner = NewSecureAction(ActionList1, "actSelectOwner", QStringLiteral("..."), {}, SelectOwnerSecurityID, [this] { SelectOwner(); });
    secaShowInactiveServices = NewSecureAction(ActionList1, "secaShowInactiveServices", QStringLiteral("+Inactive?"),
                                               QStringLiteral("Don't add inactive services, unless for a very specific reason."),
                                               ShowInactiveSecurityID, [this] { ShowInactiveServicesChanged(); });
    using namespace ui::layout;
    QGroupBox* gbxDate = nullptr;
    QGroupBox* gbxHuntGroups = nullptr;
    Column{Form{{Label{&lblService, "lblService", "Service:"}.Buddy(&cboService),
                 Row{Combo{&cboService, "cboService"}.Grow(1), Check{&chkShowInactiveServices, "chkShowInactiveServices", "+Inactive?"}}},
                {"Estimated Turnover: R", Edit{&edtEstimatedTurnover, "edtEstimatedTurnover"}},
                {"PABX pick-up code:", Edit{&edtPABXPickUpCode, "edtPABXPickUpCode"}},
                {Label{&lblServiceLevelAgreement, "lblServiceLevelAgreement", "Service Level Agreement: "},
                 Edit{&edtGetServiceLevelAgreement, "edtGetServiceLevelAgreement"}},
                {"Min Billing for Service:", Edit{&edtMinBillingForService, "edtMinBillingForService"}},
                {"Owner:", Row{Edit{&edtOwner, "edtOwner"}.ReadOnly().Grow(1), ToolButton{&btnSelectOwner, "btnSelectOwner", "..."}}},
                {"Ported Out To (CRBD):", Edit{&edtPortedOutToCRBD, "edtPortedOutToCRBD"}.MaxLength(50)}},
           Group{&gbxDate, "gbxDate", " &Date ",
                 Row{"Signed:", Check{&chkSignedDate, "chkSignedDate", ""}, DateEdit{&dtpSignedDate, "dtpSignedDate"}.DisplayFormat("yyyy/MM/dd"),
                     Stretch()}},
           Group{&gbxHuntGroups, "gbxHuntGroups", "Provision Hunt Group(s)?",
                 Widget{&elxtProvisionHuntGroupTriggers, "elxtProvisionHuntGroupTriggers"}.Grow(1)}
               .Grow(1)}
        .AddTo(MainLayout());
    // The three numeric fields share this form as their event filter, where eventFilter tells them
    // apart by pointer.
    for (QLineEdit* e : {edtEstimatedTurnover, edtGetServiceLevelAgreement, edtMinBillingForService}) {
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
    }
    btnSelectOwner->setDefaultAction(actSelectOwner);
    chkShowInactiveServices->setToolTip(secaShowInactiveServices->GetHint());
    // Uses clicked, which reacts to the user and not to setChecked, so setting the box from code
    // does not run the action.
    ui::Connect(chkShowInactiveServices, &QCheckBox::clicked, this, [this] { secaShowInactiveServices->Execute(); });
    dtpSignedDate->setToolTip(QStringLiteral("Activation date of line"));
    // The date and its check box are display only here; their values come in through
    // SetSignedDate.
    dtpSignedDate->setEnabled(false);
    chkSignedDate->setEnabled(false);
    elxtProvisionHuntGroupTriggers->AddColumn(QStringLiteral("Trigger Number"), 160);
    elxtProvisionHuntGroupTriggers->AddColumn(QStringLiteral("Normalise Trigger No"), 160);
    elxtProvisionHuntGroupTriggers->SetShowCheckboxes(true);
    // Activated fires when the user picks an entry and not when the index is set in code, so
    // SetServiceID can move the combo without calling itself again.
    ui::Connect(cboService, &QComboBox::activated, this, [this] { SetServiceID(GetServiceID()); });
    // Begins with no service, which also hides and empties the agreement field.
    SetServiceID(-1);
}

TfmCustUsageTracking::~TfmCustUsageTracking() = default;

TfmBasicDBEditDef TfmCustUsageTracking::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoCustUsageTrackings>(), IOrvoCustUsageTracking::IID};
}

bool TfmCustUsageTracking::eventFilter(QObject* Watched, QEvent* Event)
{
    // Returning true swallows the key press. For the turnover and agreement fields, a printable
    // character that NumericKey rejects is dropped, while arrows, Tab and Delete get through
    // because IsTyping is false for them.
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*Event);
            if (Watched == edtEstimatedTurnover || Watched == edtGetServiceLevelAgreement)
                return IsTyping(key) && !NumericKey(key);
            if (Watched == edtMinBillingForService) {
                // A minus is dropped at any cursor position. Negative amounts have no meaning
                // here, and GetMinBillingAmount uses -1 for text that is not an amount.
                if (key.text() == QStringLiteral("-"))
                    return true;
                if (edtMinBillingForService->cursorPosition() == 0)
                    return IsTyping(key) && !NumericKey(key);
            }
        }
        return TfmBasicDBEditCust::eventFilter(Watched, Event);
    });
}

// ---- the interface over the controls

rtl::Currency TfmCustUsageTracking::GetEstimatedTurnover() const
{
    // Decimal text to money without a detour through binary floating point.
    const QString text = edtEstimatedTurnover->text().trimmed();
    // An empty field counts as zero, unlike the minimum billing field, where text that does not
    // convert gives -1.
    return text.isEmpty() ? rtl::Currency() : rtl::StrToCurr(text);
}

void TfmCustUsageTracking::SetEstimatedTurnover(rtl::Currency Value) { edtEstimatedTurnover->setText(AmountText(Value)); }

// Keeps a new object and not the caller's pointer, so later changes to the caller's value do not
// reach the form. A null argument still leaves a default object behind, so the field is not null
// after this call.
void TfmCustUsageTracking::SetLastModified(const INullDateTimePtr& Value)
{
    auto copy = std::make_shared<TNullDateTime>();
    if (Value)
        copy->SetDateTime(Value->GetIsNull(), Value->GetDateTime());
    FLastModified = copy;
}

// Copies the name for the same reason as SetLastModified, and a null argument again leaves an
// empty default object.
void TfmCustUsageTracking::SetLastModifiedBy(const IOrvoNamePtr& Value)
{
    auto copy = std::make_shared<TOrvoName>();
    if (Value)
        copy->Assign(*Value);
    FLastModifiedBy = copy;
}

QString TfmCustUsageTracking::GetPABXPickUpCode() const { return edtPABXPickUpCode->text(); }
void TfmCustUsageTracking::SetPABXPickUpCode(const QString& Value) { edtPABXPickUpCode->setText(Value); }

// Gives -1 when nothing is selected, so callers need not tell an empty combo from an unselected
// one.
int TfmCustUsageTracking::GetServiceID() const
{
    return cboService->currentIndex() < 0 ? -1 : cboService->currentData().toInt();
}

// Selects the service and settles whether the agreement field applies. The service is loaded even
// when the combo lists it, because the inbound and agreement flags are not in the list. A value
// below 1 loads nothing and hides the field.
void TfmCustUsageTracking::SetServiceID(int Value)
{
    // An ID that is not listed gives index -1, which clears the selection and is what the check
    // further down looks for.
    cboService->setCurrentIndex(cboService->findData(Value));
    bool agreement = false;
    if (Value > 0) {
        auto service = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceLite>();
        service->Load(Value);
        // An agreement can be entered for an outbound service that allows one; an inbound service
        // hides the field whatever its other flag says.
        agreement = !service->GetInbound() && service->GetAllowServiceAgreement();
        if (cboService->currentIndex() < 0) {
            // An inactive service, or one of another company: it still shows.
            FServices.Add(service->GetDescription(), Value);
            FServices.AssignTo(*cboService);
            cboService->setCurrentIndex(cboService->findData(Value));
        }
    }
    // Emptied as well as hidden, so the value of a previously chosen service cannot be saved
    // unseen; an empty field reads as 0.
    if (!agreement)
        edtGetServiceLevelAgreement->clear();
    edtGetServiceLevelAgreement->setVisible(agreement);
    lblServiceLevelAgreement->setVisible(agreement);
}

// The check box alone decides whether the date is null. The date in the editor is passed along at
// midnight in either case.
INullDateTimePtr TfmCustUsageTracking::GetSignedDate() const
{
    auto value = std::make_shared<TNullDateTime>();
    value->SetDateTime(!chkSignedDate->isChecked(), rtl::FromQDateTime(QDateTime(dtpSignedDate->date(), QTime(0, 0))));
    return value;
}

void TfmCustUsageTracking::SetSignedDate(const INullDateTimePtr& Value)
{
    const bool null = !Value || Value->GetIsNull();
    chkSignedDate->setChecked(!null);
    // For a null value the editor keeps its old date, which does no harm because the cleared box
    // makes GetSignedDate report null.
    if (!null)
        dtpSignedDate->setDate(rtl::ToQDate(Value->GetDateTime()));
}

double TfmCustUsageTracking::GetServiceLevelAgreement() const
{
    const QString text = edtGetServiceLevelAgreement->text().trimmed();
    // Writes the trimmed text back, so this getter can change what the field shows.
    edtGetServiceLevelAgreement->setText(text);
    return text.isEmpty() ? 0 : double(rtl::StrToFloat(text));
}

void TfmCustUsageTracking::SetServiceLevelAgreement(double Value)
{
    edtGetServiceLevelAgreement->setText(rtl::FormatFloat(QStringLiteral("0.00"), Value));
}

// Looks the name up for an ID above 0 and clears the text otherwise. OwnerChosen already has the
// name and therefore sets both parts itself.
void TfmCustUsageTracking::SetOwnerContactID(int Value)
{
    FOwnerContactID = Value;
    edtOwner->setText(Value > 0 ? TOrvoCustContacts().GetContactName(Value) : QString());
}

// Commas are removed as thousands separators, so "1,250.00" reads as 1250.00. Text that does not
// convert gives -1 here without an error; Save is where it is refused.
rtl::Currency TfmCustUsageTracking::GetMinBillingAmount() const
{
    QString text = edtMinBillingForService->text();
    text.remove(QLatin1Char(','));
    return rtl::StrToCurrDef(text.trimmed(), rtl::Currency(-1));
}

void TfmCustUsageTracking::SetMinBillingAmount(rtl::Currency Value) { edtMinBillingForService->setText(AmountText(Value)); }

void TfmCustUsageTracking::SetProvisionHuntGroups(const TProvionHuntingGroupQueue& Value)
{
    // The grid must be refilled straight after the queue changes, since its rows hold pointers to
    // the queue's items.
    FQueue.AssignFrom(Value);
    FillTriggerTree();
}

QString TfmCustUsageTracking::GetPortedOutToCRBD() const { return edtPortedOutToCRBD->text(); }
void TfmCustUsageTracking::SetPortedOutToCRBD(const QString& Value) { edtPortedOutToCRBD->setText(Value); }

// ---- customer, services, owner

void TfmCustUsageTracking::SetCustomerID(int Value)
{
    TfmBasicDBEditCust::SetCustomerID(Value);
    if (Value < 1) {
        FCompanyID = -1;
    } else {
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(Value);
        SetOwnerContactID(customer->GetUOwnerID());
        FCompanyID = customer->GetCompanyID();
    }
    // Comes last because the service list is filtered by the company set just above.
    ReloadServices();
}

// Fills the list for the current company, without inactive services unless the box is ticked. The
// selection is not restored here; that is left to the caller.
void TfmCustUsageTracking::ReloadServices()
{
    FServices.Clear();
    TOrvoServices().GetServices(false, FServices, !chkShowInactiveServices->isChecked(), FCompanyID);
    FServices.AssignTo(*cboService);
}

void TfmCustUsageTracking::ShowInactiveServicesChanged()
{
    // The selection is remembered by ID because positions change with the reload. If inactive
    // service 40 is selected and the box is then cleared, the new list lacks 40, and SetServiceID
    // adds it back so the record keeps its service.
    const int selected = GetServiceID();
    ReloadServices();
    SetServiceID(selected);
}

void TfmCustUsageTracking::SelectOwner()
{
    std::unique_ptr<TfmViewUsers> users(TfmBasic::Create<TfmViewUsers>());
    // Leaving the dialog in any way but OK keeps the owner and the earlier cascade answer.
    if (users->ShowModal() != ui::ModalResult::mrOk)
        return;
    OwnerChosen(users->GetSelectedID(), users->GetSelectedText());
}

// The question is asked at once, but the cascade itself waits for Save. Choosing an owner again
// replaces the earlier answer, so the last one counts.
void TfmCustUsageTracking::OwnerChosen(int ContactID, const QString& Name)
{
    FOwnerContactID = ContactID;
    edtOwner->setText(Name);
    FCascadeOwner = ui::MessageDlg(QStringLiteral("Cascade Owner changes (downwards only)?"), ui::MsgDlgType::mtConfirmation,
                                   {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbNo}) == ui::ModalResult::mrYes;
}

// ---- the trigger tree

void TfmCustUsageTracking::FillTriggerTree()
{
    ui::GridTreeControl& tree = *elxtProvisionHuntGroupTriggers;
    tree.DoWithinUpdate([&] {
        tree.Clear();
        for (int i = 0; i < FQueue.Count(); ++i) {
            TProvionHuntingGroupQueueItem& item = FQueue.Item(i);
            ui::GridRow* row = tree.AddRow();
            // Points at the item inside FQueue, which is how Save finds the entry behind a row.
            row->SetDataPointer(&item);
            row->SetTag(item.id);
            row->SetCellText(ColTrigger, item.TriggerNo);
            row->SetCellText(ColNormalised, item.NormalisedTriggerNo);
            // Checked decides all three box settings: -1 shows no box, 1 shows a tick that cannot
            // be removed, and 0 shows an empty box the user may tick.
            row->SetShowCheckBox(item.Checked != -1);
            row->SetChecked(item.Checked == 1);
            row->SetCheckBoxEnabled(item.Checked == 0);
        }
    });
}

// ---- data mode, copy, save

void TfmCustUsageTracking::DoDataModeAction()
{
    TfmBasicDBEditCust::DoDataModeAction();
    // A new data mode begins without a pending cascade, so an answer given for one record does not
    // carry over to the next.
    FCascadeOwner = false;
    // Once a record is stored its service is fixed, so the combo can be used only while the record
    // is new.
    const bool stored = DataModule()->GetDataMode() == TUpdateKind::ukModify;
    lblService->setEnabled(!stored);
    cboService->setEnabled(!stored);
}

// The base part is copied first, then the source must turn out to be a usage-tracking record, or a
// cast error is raised. The form is itself the target of the copy, so the values land in the
// controls through its setters.
void TfmCustUsageTracking::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEditCust::Copy_(Source);
    const auto* tracking = dynamic_cast<const IOrvoCustUsageTracking*>(&Source);
    if (!tracking)
        RaiseIntfCastError();
    CopyOrvoCustUsageTracking(*tracking, *this);
}

void TfmCustUsageTracking::Save()
{
    // A text that is no amount at all is refused as such, not as a negative one.
    QString minBilling = edtMinBillingForService->text();
    minBilling.remove(QLatin1Char(','));
    rtl::Currency amount;
    // An empty field passes this check, and the message quotes the text as typed, commas included.
    if (!minBilling.trimmed().isEmpty() && !rtl::TryStrToCurr(minBilling.trimmed(), amount))
        throw EOrvoException(QStringLiteral("'%1' is not a valid minimum billing amount.").arg(edtMinBillingForService->text()));
    // The ticks must be in the queue before the inherited save runs, as the grid is the only place
    // that holds them until then.
    for (int i = 0; i < elxtProvisionHuntGroupTriggers->TopCount(); ++i) {
        ui::GridRow* row = elxtProvisionHuntGroupTriggers->TopRow(i);
        // Counts boxes the user could tick and did. A number that was ticked on loading has a
        // locked box and stays false, so it is not taken for a new request.
        row->DataPointer<TProvionHuntingGroupQueueItem>()->CheckedByUser =
            row->ShowCheckBox() && row->CheckBoxEnabled() && row->Checked();
    }
    try {
        TfmBasicDBEditCust::Save();
    } catch (const db::EDatabaseError& e) {
        // SQL Server reports a violated unique constraint as 2627. It becomes a message naming the
        // selected service, and any other database error is passed on unchanged.
        for (const auto& item : e.Errors())
            if (item.Code == 2627)
                throw EOrvoException(DuplicateServiceText.arg(cboService->currentText()));
        throw;
    }
    // Reached after a successful save only, because a failure above leaves by exception; the other
    // accounts are not touched for a record that was not stored.
    if (FCascadeOwner)
        TOrvoCustomers().CascadeAccountOwner(GetCustomerID(), FOwnerContactID);
}

/*
 * Builds the parameter panels that report forms derive from or embed: account code, service, date
 * range, account or dates, and customer or group. Constructors lay out the widgets through Build,
 * one class level at a time on one shared vertical layout; AfterConstruction then applies account
 * and service defaults and creates the embedded forms. Account, customer and group choices are
 * kept as IDs, with -1 for nothing chosen, and their setters look up the text to show. The "..."
 * buttons run an action that opens a modal list, and an accepted choice goes back into the panel.
 */
#include "fm_RPTParams.h"
#include "catalogue/servicepickers/fr_SelectOutOrInboundService.h"
#include "billing/accountcodes/fm_AccountCodes.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/record/un_Customers.h"
#include "parties/custgroups/fm_ViewCustGroups.h"
#include "parties/custgroups/un_CustGroups.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "shell/users/fm_ViewUsers.h"
#include "platform/ui/ui_Boundary.h"
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Makes the layout on the first call and returns the same one afterwards, so a derived class's
// Build adds its rows below those of its base. A form passed here must not already have a layout
// of another kind, because Qt keeps one layout per widget.
QVBoxLayout& FormLayout(QWidget& Form)
{
    auto* l = qobject_cast<QVBoxLayout*>(Form.layout());
    if (!l) {
        l = new QVBoxLayout(&Form);
        l->setContentsMargins(4, 4, 4, 4);
    }
    return *l;
}

// The button has no handler yet; the caller sets OnButtonClick once its action exists.
TkvxLabelEditButtonX* NewLabelEdit(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* e = new TkvxLabelEditButtonX(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->LabelControl().SetCaption(Caption);
    e->ButtonControl().SetCaption(QStringLiteral("..."));
    return e;
}

} // namespace

// Loads a new domain object on every call, and lets an exception from Load pass to the caller.
QString AccountCodeDescription(int ID)
{
    auto code = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoAccountCode>();
    code->Load(ID);
    return code->GetDescription();
}

// Takes the month from the server's clock, so a workstation with a wrong date still starts on the
// same period as the others.
void SetToServerMonth(ui::NullDateTimePicker& From, ui::NullDateTimePicker& To)
{
    const QDate today = rtl::ToQDate(TOrvoDefaults::ServerDateTime());
    const QDate first(today.year(), today.month(), 1);
    From.SetDate(first);
    // Going to the next month's first day and back one day avoids a table of month lengths: in a
    // leap-year February, 1 February becomes 1 March and then 29 February. December works too, as
    // addMonths carries into the next year.
    To.SetDate(first.addMonths(1).addDays(-1));
}

TfmRPTBasic::TfmRPTBasic(QWidget* AOwner) : TfmBasic(AOwner)
{
    setWindowTitle(QStringLiteral("fmRPTBasic"));
}

TfmRPTBasic::TfmRPTBasic(QWidget* AOwner, QWidget* AParent) : TfmBasic(AOwner, AParent)
{
    setWindowTitle(QStringLiteral("fmRPTBasic"));
}

// ---- account code

TfmRPTAccountID::TfmRPTAccountID(QWidget* AOwner) : TfmRPTBasic(AOwner) { Build(); }
// A call made in a constructor resolves to this class's own Build, so a derived class has to call
// its own Build from its own constructors.
TfmRPTAccountID::TfmRPTAccountID(QWidget* AOwner, QWidget* AParent) : TfmRPTBasic(AOwner, AParent) { Build(); }

void TfmRPTAccountID::Build()
{
    setObjectName(QStringLiteral("fmRPTAccountID"));
    pnlAccID = new QWidget(this);
    pnlAccID->setObjectName(QStringLiteral("pnlAccID"));
    auto* row = new QHBoxLayout(pnlAccID);
    row->setContentsMargins(0, 0, 0, 0);
    lebAccountID = NewLabelEdit(pnlAccID, "lebAccountID", QStringLiteral("A/c Code: "));
    row->addWidget(lebAccountID);
    row->addStretch(1);
    FormLayout(*this).addWidget(pnlAccID);
    actAccountID = NewSecureAction(this, "actAccountID", QStringLiteral("A/c Code: "), QStringLiteral("Account Code"),
                                   [this] { SelectAccountCode(); });
    // The click goes through the action, so the button and any other trigger of actAccountID end
    // in SelectAccountCode.
    lebAccountID->OnButtonClick = [this](QObject*) { actAccountID->Execute(); };
}

void TfmRPTAccountID::AfterConstruction()
{
    TfmRPTBasic::AfterConstruction();
    // Uses the setter so that the stored ID and the displayed description change together.
    SetAccountID(GetOrvoDefaults()->DefaultClosedOffAccountCodeID());
}

void TfmRPTAccountID::SetAccountID(int Value)
{
    // Setting the current ID again returns early and saves the lookup.
    if (Value == FAccountID)
        return;
    // -1 has no record to load, so it clears the text without asking the domain object.
    if (Value == -1) {
        FAccountID = -1;
        lebAccountID->Edit()->clear();
        return;
    }
    // The lookup comes before both assignments: if it throws, the previous ID and its text are
    // still in place and still match.
    const QString description = AccountCodeDescription(Value);
    FAccountID = Value;
    lebAccountID->Edit()->setText(description);
}

void TfmRPTAccountID::SelectAccountCode()
{
    // The list is created without an owner, so the unique_ptr frees it, and it must outlive
    // ShowModal because the selected ID is read from it afterwards. Any result but mrOk leaves the
    // account as it was.
    std::unique_ptr<TfmViewAccountCodes> list(TfmBasic::Create<TfmViewAccountCodes>());
    if (list->ShowModal() == ui::ModalResult::mrOk)
        SetAccountID(list->GetSelectedID());
}

// ---- account code and service

namespace {
int SelectedServiceID(TfrSelectOutOrInboundService& Picker) { return Picker.GetItems()->GetSelectedID(); }
void SelectServiceID(TfrSelectOutOrInboundService& Picker, int ID)
{
    // SelectID needs somewhere to put the item; nothing here reads it afterwards.
    IIdentityDescriptionPtr item;
    Picker.GetItems()->SelectID(ID, item);
}
// Shared by both panels that offer a service, which therefore use the same object name for the
// picker.
TfrSelectOutOrInboundService* NewServicePicker(QWidget* Parent)
{
    auto* picker = TfrBasic::Create<TfrSelectOutOrInboundService>(Parent);
    picker->setObjectName(QStringLiteral("frSelectOutOrInboundService"));
    return picker;
}
} // namespace

// The base constructor has already run its own Build, so the account row exists and the service
// row lands beneath it. The object name set by the base is then replaced.
TfmRPTAccService::TfmRPTAccService(QWidget* AOwner) : TfmRPTAccountID(AOwner) { Build(); }
TfmRPTAccService::TfmRPTAccService(QWidget* AOwner, QWidget* AParent) : TfmRPTAccountID(AOwner, AParent) { Build(); }

void TfmRPTAccService::Build()
{
    setObjectName(QStringLiteral("fmRPTAccService"));
    pnlService = new QWidget(this);
    pnlService->setObjectName(QStringLiteral("pnlService"));
    auto* row = new QHBoxLayout(pnlService);
    row->setContentsMargins(0, 0, 0, 0);
    frSelectOutOrInboundService = NewServicePicker(pnlService);
    row->addWidget(frSelectOutOrInboundService);
    FormLayout(*this).addWidget(pnlService);
}

void TfmRPTAccService::AfterConstruction()
{
    TfmRPTAccountID::AfterConstruction();
    frSelectOutOrInboundService->SetIncludeAllServices(false);
    // The configured default is an outbound service, so it is applied just when the picker stands
    // on outbound; for another type the picker keeps its own selection.
    if (frSelectOutOrInboundService->serviceType() == TServiceType::stOutbound)
        SetServiceID(GetOrvoDefaults()->DefaultOutBoundServiceID());
}

int TfmRPTAccService::GetServiceID() { return SelectedServiceID(*frSelectOutOrInboundService); }
void TfmRPTAccService::SetServiceID(int Value) { SelectServiceID(*frSelectOutOrInboundService, Value); }
TOrvoServiceTypeSet TfmRPTAccService::GetServiceTypes() const { return frSelectOutOrInboundService->GetServiceTypes(); }
void TfmRPTAccService::SetServiceTypes(const TOrvoServiceTypeSet& Value) { frSelectOutOrInboundService->SetServiceTypes(Value); }

// ---- date range

TfmRPTDateRange::TfmRPTDateRange(QWidget* AOwner) : TfmRPTBasic(AOwner) { Build(); }
TfmRPTDateRange::TfmRPTDateRange(QWidget* AOwner, QWidget* AParent) : TfmRPTBasic(AOwner, AParent) { Build(); }
TfmRPTDateRange::~TfmRPTDateRange() = default;

void TfmRPTDateRange::Build()
{
    setObjectName(QStringLiteral("fmRPTDateRange"));
    gbDateRange = new QGroupBox(QStringLiteral(" Date Range "), this);
    gbDateRange->setObjectName(QStringLiteral("gbDateRange"));
    auto* row = new QHBoxLayout(gbDateRange);
    lblFrom = new QLabel(QStringLiteral("From:"), gbDateRange);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    dtpFrom = new ui::NullDateTimePicker(gbDateRange);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    lblTo = new QLabel(QStringLiteral("To:"), gbDateRange);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    dtpTo = new ui::NullDateTimePicker(gbDateRange);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    for (ui::NullDateTimePicker* p : {dtpFrom, dtpTo}) {
        p->SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        // Both check boxes start hidden; SetShowEndDateCheckBox can bring back the one for the end
        // date.
        p->SetShowCheckBox(false);
    }
    row->addWidget(lblFrom);
    row->addWidget(dtpFrom);
    row->addWidget(lblTo);
    row->addWidget(dtpTo);
    row->addStretch(1);
    FormLayout(*this).addWidget(gbDateRange);
    // Runs before the change signals are connected. Otherwise setting From while To still held its
    // initial value could start dtpFromChange halfway through and move To.
    SetToServerMonth(*dtpFrom, *dtpTo);
    ui::Connect(dtpFrom, &ui::NullDateTimePicker::changed, this, [this] { dtpFromChange(); });
    // Both pickers share one handler, since the range can be turned round from either side.
    ui::Connect(dtpTo, &ui::NullDateTimePicker::changed, this, [this] { dtpFromChange(); });
}

// Keeps To from falling before From by moving To, never From. With From on the 10th, choosing the
// 5th in To puts To back on the 10th; moving From to the 20th takes To along. If SetDate signals a
// change in turn, the second pass finds equal dates and stops.
void TfmRPTDateRange::dtpFromChange()
{
    if (dtpTo->Date() < dtpFrom->Date())
        dtpTo->SetDate(dtpFrom->Date());
}

// Creates the adapter over dtpFrom on first use and returns that same object afterwards, so
// callers share one view of the picker instead of receiving separate copies.
INullDateTimePtr TfmRPTDateRange::GetStartDate()
{
    if (!FStartDate)
        FStartDate = std::make_shared<TElDTPNullDateTime>(dtpFrom);
    return FStartDate;
}

void TfmRPTDateRange::SetStartDate(const INullDateTimePtr& Value)
{
    // Assigns into the shared adapter instead of replacing the pointer, so those who already hold
    // it stay attached to this form.
    GetStartDate()->Assign(Value);
}

INullDateTimePtr TfmRPTDateRange::GetEndDate()
{
    if (!FEndDate)
        FEndDate = std::make_shared<TElDTPNullDateTime>(dtpTo);
    return FEndDate;
}

// Checks the new end against the start currently held, so set the start first when moving the
// whole range: going from June back to May, an end in May would be refused while the start is
// still in June.
void TfmRPTDateRange::SetEndDate(const INullDateTimePtr& Value)
{
    const INullDateTimePtr start = GetStartDate();
    // A null pointer, a null end or a null start skips the comparison, and an end equal to the
    // start passes. With a start on the 10th, an end on the 9th throws, without message text,
    // before the picker is touched.
    if (Value && !Value->GetIsNull() && !start->GetIsNull() && Value->GetDateTime().Value < start->GetDateTime().Value)
        throw rtl::EAbort(QString());
    GetEndDate()->Assign(Value);
}

bool TfmRPTDateRange::GetShowEndDateCheckBox() const { return dtpTo->ShowCheckBox(); }
void TfmRPTDateRange::SetShowEndDateCheckBox(bool Value) { dtpTo->SetShowCheckBox(Value); }

// ---- account code or date range

TfmRPTAccDateRange::TfmRPTAccDateRange(QWidget* AOwner) : TfmRPTBasic(AOwner) { Build(); }
TfmRPTAccDateRange::TfmRPTAccDateRange(QWidget* AOwner, QWidget* AParent) : TfmRPTBasic(AOwner, AParent) { Build(); }
TfmRPTAccDateRange::~TfmRPTAccDateRange() = default;

void TfmRPTAccDateRange::Build()
{
    setObjectName(QStringLiteral("fmRPTAccDateRange"));
    auto* row = new QHBoxLayout;
    auto* buttons = new QVBoxLayout;
    rbAccCode = new QRadioButton(QStringLiteral("A/c Code:"), this);
    rbAccCode->setObjectName(QStringLiteral("rbAccCode"));
    // Matches what UpdatePanel shows first once AfterConstruction has run.
    rbAccCode->setChecked(true);
    // Both buttons have the form as parent, and Qt makes sibling radio buttons exclusive, so
    // checking one unchecks the other. Giving them different parents would break that.
    rbDateRange = new QRadioButton(QStringLiteral("Date Range:"), this);
    rbDateRange->setObjectName(QStringLiteral("rbDateRange"));
    buttons->addWidget(rbAccCode);
    buttons->addWidget(rbDateRange);
    buttons->addStretch(1);
    pnl = new QWidget(this);
    pnl->setObjectName(QStringLiteral("pnl"));
    row->addLayout(buttons);
    row->addWidget(pnl, 1);
    FormLayout(*this).addLayout(row);
    auto* actUpdatePanel = NewSecureAction(this, "actUpdatePanel", QString(), QString(), [this] { UpdatePanel(); });
    // Qt emits clicked for user clicks but not for setChecked, so code that changes the choice
    // must call UpdatePanel itself.
    ui::Connect(rbAccCode, &QRadioButton::clicked, actUpdatePanel, &QAction::trigger);
    ui::Connect(rbDateRange, &QRadioButton::clicked, actUpdatePanel, &QAction::trigger);
}

// The embedded forms do not exist until this has run, and UpdatePanel, GetAccountID and both
// selection setters need them, so none of these may be used earlier.
void TfmRPTAccDateRange::AfterConstruction()
{
    TfmRPTBasic::AfterConstruction();
    FAccountForm = TfmBasic::Create<TfmRPTAccountID>(this, pnl);
    // The radio button beside the panel already carries this caption; the date form's title is
    // blanked below for the same reason.
    FAccountForm->lebAccountID->LabelControl().SetCaption(QString());
    FAccountForm->lebAccountID->EditControl().SetWidth(FAccountForm->lebAccountID->EditControl().GetWidth() + 5);
    FDateForm = TfmBasic::Create<TfmRPTDateRange>(this, pnl);
    FDateForm->gbDateRange->setTitle(QString());
    UpdatePanel();
}

// Both forms share pnl and one is shown at a time. The hidden one keeps its values, so switching
// back brings the earlier choice up again.
void TfmRPTAccDateRange::UpdatePanel()
{
    const bool byAccount = rbAccCode->isChecked();
    FAccountForm->setVisible(byAccount);
    FDateForm->setVisible(!byAccount);
}

int TfmRPTAccDateRange::GetAccountID() const
{
    // Reports -1 in date mode even though the hidden account form may still hold a code, so a
    // caller cannot pick up an account that is not on show.
    return rbAccCode->isChecked() ? FAccountForm->GetAccountID() : -1;
}

TOrvoGenerationOption TfmRPTAccDateRange::GetSelection() const
{
    // Choosing by account code stands for generation by billing period.
    return rbAccCode->isChecked() ? TOrvoGenerationOption::goBillingPeriod : TOrvoGenerationOption::goDateRange;
}

// Any value other than goBillingPeriod selects the date range.
void TfmRPTAccDateRange::SetSelection(TOrvoGenerationOption Value)
{
    (Value == TOrvoGenerationOption::goBillingPeriod ? rbAccCode : rbDateRange)->setChecked(true);
    UpdatePanel();
}

// The permitted options are stored nowhere but in the buttons' enabled state. Qt also reports a
// button as disabled while its parent is, so a disabled form yields an empty set.
TOrvoGenerationOptionSet TfmRPTAccDateRange::GetSelectionType() const
{
    TOrvoGenerationOptionSet s;
    if (rbAccCode->isEnabled())
        s.Include(TOrvoGenerationOption::goBillingPeriod);
    if (rbDateRange->isEnabled())
        s.Include(TOrvoGenerationOption::goDateRange);
    return s;
}

// Enables the permitted options and moves the choice to one of them. The account button comes last
// and so wins when both are permitted; with goDateRange alone, the date button is checked and the
// account button disabled. An empty set disables both and leaves the checked button as it was.
void TfmRPTAccDateRange::SetSelectionType(TOrvoGenerationOptionSet Value)
{
    rbDateRange->setEnabled(Value.Contains(TOrvoGenerationOption::goDateRange));
    if (rbDateRange->isEnabled())
        rbDateRange->setChecked(true);
    rbAccCode->setEnabled(Value.Contains(TOrvoGenerationOption::goBillingPeriod));
    if (rbAccCode->isEnabled())
        rbAccCode->setChecked(true);
    UpdatePanel();
}

// ---- account code or date range, and service

TfmRPTAccDateRangeService::TfmRPTAccDateRangeService(QWidget* AOwner) : TfmRPTAccDateRange(AOwner) { Build(); }
TfmRPTAccDateRangeService::TfmRPTAccDateRangeService(QWidget* AOwner, QWidget* AParent) : TfmRPTAccDateRange(AOwner, AParent)
{
    Build();
}

// Adds the picker below the radio button row laid out by the base. Unlike TfmRPTAccService, this
// sets neither a default service nor the all-services option.
void TfmRPTAccDateRangeService::Build()
{
    setObjectName(QStringLiteral("fmRPTAccDateRangeService"));
    frSelectOutOrInboundService = NewServicePicker(this);
    FormLayout(*this).addWidget(frSelectOutOrInboundService);
}

int TfmRPTAccDateRangeService::GetServiceID() { return SelectedServiceID(*frSelectOutOrInboundService); }
void TfmRPTAccDateRangeService::SetServiceID(int Value) { SelectServiceID(*frSelectOutOrInboundService, Value); }
TOrvoServiceTypeSet TfmRPTAccDateRangeService::GetServiceTypes() const { return frSelectOutOrInboundService->GetServiceTypes(); }
void TfmRPTAccDateRangeService::SetServiceTypes(const TOrvoServiceTypeSet& Value)
{
    frSelectOutOrInboundService->SetServiceTypes(Value);
}

// ---- customer or customer group

TfmRPTCustomerOrCustGroup::TfmRPTCustomerOrCustGroup(QWidget* AOwner) : TfmRPTBasic(AOwner) { Build(); }
TfmRPTCustomerOrCustGroup::TfmRPTCustomerOrCustGroup(QWidget* AOwner, QWidget* AParent) : TfmRPTBasic(AOwner, AParent) { Build(); }

void TfmRPTCustomerOrCustGroup::Build()
{
    setObjectName(QStringLiteral("fmRPTCustomerOrCustGroup"));
    QVBoxLayout& l = FormLayout(*this);
    lebCustomer = NewLabelEdit(this, "lebCustomer", QStringLiteral("Customer: "));
    lebGroup = NewLabelEdit(this, "lebGroup", QStringLiteral("Group: "));
    lebCustContact = NewLabelEdit(this, "lebCustContact", QStringLiteral("Person: "));
    auto* lblOr = new QLabel(QStringLiteral("or"), this);
    lblOr->setObjectName(QStringLiteral("lblOr"));
    l.addWidget(lebCustomer);
    l.addWidget(lblOr);
    l.addWidget(lebGroup);
    l.addWidget(lebCustContact);
    // These actions are locals, so the click handlers below capture their pointers.
    auto* actSelectCustomer = NewSecureAction(this, "actSelectCustomer", QStringLiteral("..."), QString(), [this] { SelectCustomer(); });
    auto* actSelectCustGroup = NewSecureAction(this, "actSelectCustGroup", QStringLiteral("..."), QString(), [this] { SelectCustGroup(); });
    auto* actSelectContact = NewSecureAction(this, "actSelectContact", QStringLiteral("..."), QString(), [this] { SelectContact(); });
    lebCustomer->OnButtonClick = [actSelectCustomer](QObject*) { actSelectCustomer->Execute(); };
    lebGroup->OnButtonClick = [actSelectCustGroup](QObject*) { actSelectCustGroup->Execute(); };
    lebCustContact->OnButtonClick = [actSelectContact](QObject*) { actSelectContact->Execute(); };
}

// Leaves the group alone: the rule of one or the other is kept by SelectCustomer and
// SelectCustGroup, so code calling the setters directly must clear the other side with -1.
void TfmRPTCustomerOrCustGroup::SetCustID(int Value)
{
    if (Value == FCustID)
        return;
    FCustID = Value;
    if (Value == -1) {
        lebCustomer->Edit()->clear();
        return;
    }
    auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    customer->Load(Value);
    // The account number follows the name in brackets, which tells customers of the same name
    // apart.
    lebCustomer->Edit()->setText(customer->GetAcctName() + QStringLiteral(" (") + customer->GetAcctNo() + QLatin1Char(')'));
}

// Works like SetCustID: an unchanged ID returns early, -1 clears the text without a load, and
// another ID shows the loaded group's description.
void TfmRPTCustomerOrCustGroup::SetCustGroupID(int Value)
{
    if (Value == FCustGroupID)
        return;
    FCustGroupID = Value;
    if (Value == -1) {
        lebGroup->Edit()->clear();
        return;
    }
    auto group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustGroup>();
    group->Load(Value);
    lebGroup->Edit()->setText(group->GetDescription());
}

void TfmRPTCustomerOrCustGroup::SelectCustomer()
{
    std::unique_ptr<TfmViewCustomers> list(TfmBasic::Create<TfmViewCustomers>());
    if (list->ShowModal() != ui::ModalResult::mrOk)
        return;
    // The group is cleared after the list was accepted, so cancelling keeps the earlier choice,
    // whichever side it was on.
    SetCustGroupID(-1);
    SetCustID(list->GetSelectedID());
}

void TfmRPTCustomerOrCustGroup::SelectCustGroup()
{
    std::unique_ptr<TfmViewCustGroups> list(TfmBasic::Create<TfmViewCustGroups>());
    if (list->ShowModal() != ui::ModalResult::mrOk)
        return;
    // The mirror of SelectCustomer: a chosen group drops the customer, so at most one of the two
    // IDs remains set.
    SetCustID(-1);
    SetCustGroupID(list->GetSelectedID());
}

// The person is independent of the customer or group choice: picking one clears neither, and
// changing those leaves the person in place. The text comes straight from the list, so no record
// is loaded.
void TfmRPTCustomerOrCustGroup::SelectContact()
{
    std::unique_ptr<TfmViewUsers> list(TfmBasic::Create<TfmViewUsers>());
    if (list->ShowModal() != ui::ModalResult::mrOk)
        return;
    lebCustContact->Edit()->setText(list->GetSelectedText());
    FContactID = list->GetSelectedID();
}

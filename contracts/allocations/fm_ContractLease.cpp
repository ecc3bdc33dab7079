/*
 * Edits a lease on a working copy that the dialog owns. SetContractLease assigns the caller's
 * lease to the copy, fills the controls and loads the contract's disconnectable status;
 * GetContractLease and Save copy the controls back. Creating, loading, saving, validating and the
 * editability step are virtual, so calls made here reach the derived dialogs' versions.
 * ApplyLeaseEditability also writes the controls into the copy, so it needs an existing lease and
 * fully loaded controls.
 */
#include "fm_ContractLease.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Default.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QScopeGuard>

namespace {

constexpr int MaxDescriptionLength = 150;

} // namespace

TfmContractLease::TfmContractLease(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmContractLease"));
    setWindowTitle(QStringLiteral("Contract Lease"));
    actUnlockSavedDates = NewSecureAction(ActionList1, "actUnlockSavedDates", QStringLiteral("&Unlock Saved Dates"), {},
                                          157, [this] { UnlockSavedDates(); });
    actUnlockSavedDates->setCheckable(true);
    secaContractDisconBillingStatusDebug = NewSecureAction(
        ActionList1, "secaContractDisconBillingStatusDebug", QStringLiteral("ContractDisconBillingStatusDebug"), {}, 450);

    using namespace ui::layout;
    const auto dateTime = [](bool WithCheckBox) {
        return [WithCheckBox](ui::NullDateTimePicker& Picker) {
            Picker.SetDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
            Picker.SetShowCheckBox(WithCheckBox);
        };
    };
    Form{{"Activated:", Widget{&eldtpActiveDateTime, "eldtpActiveDateTime"}.Setup(dateTime(false))},
         {"Disconnected:", Widget{&eldtpDisconDateTime, "eldtpDisconDateTime"}.Setup(dateTime(true))},
         {"Description:", Edit{&edtDescription, "edtDescription"}},
         {Label{&lblMinDisconDt, "lblMinDisconDt", "Min discon DT:"},
          Edit{&eldtpMinDisconDT, "eldtpMinDisconDT"}.Setup([](QLineEdit& Edit) { Edit.setReadOnly(true); })},
         {Label{&lblBillingStatusAsOnDt, "lblBillingStatusAsOnDt", "As on date time:"},
          Widget{&eldtpAsOnDate, "eldtpAsOnDate"}.Setup(dateTime(true))}}
        .AddTo(MainLayout());
    edtDescription->setMaxLength(MaxDescriptionLength);
    QPalette red = lblMinDisconDt->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblMinDisconDt->setPalette(red);
    lblMinDisconDt->setVisible(false);
    eldtpMinDisconDT->setVisible(false);

    pumForm = new QMenu(this);
    pumForm->setObjectName(QStringLiteral("pumForm"));
    pumForm->addAction(actUnlockSavedDates);
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(this, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pumForm->popup(mapToGlobal(At)); });

    // The lease exists only from AfterConstruction on, and ApplyLeaseEditability dereferences it;
    // a non-zero FLoading means the picker is being filled by code.
    ui::Connect(eldtpActiveDateTime, &ui::NullDateTimePicker::changed, this, [this] {
        if (FLease && FLoading == 0)
            ApplyLeaseEditability();
    });
    eldtpDisconDateTime->OnCheckBoxChange = [this](ui::NullDateTimePicker*) { ApplyLeaseEditability(); };
}

TfmContractLease::~TfmContractLease() = default;

void TfmContractLease::AfterConstruction()
{
    TfmBasicEdit::AfterConstruction();
    FOutServiceID = -1;
    FOutTariffTypeID = -1;
    SetID(-1);
    // Done here and not in the constructor, where a virtual call would not reach a derived class's
    // override and the lease would get the base type.
    FLease = CreateContractLease();
    FLease->SetID(-1);
    const rtl::TDateTime today = TOrvoDefaults::ServerToday();
    FLease->SetActiveDate(today);
    // Keeps the active date's change handler quiet until both pickers hold their starting values.
    ++FLoading;
    ShowDateTime(*eldtpActiveDateTime, today);
    SetDisconDate(CreateNullDateTime());
    --FLoading;
    LoadFromContractLease(*FLease);
    ApplyLeaseEditability();
}

void TfmContractLease::CheckViewPerm()
{
    TfmBasicEdit::CheckViewPerm();
    // Without the action there is no permission to read, so the as-on controls are left alone.
    if (!secaContractDisconBillingStatusDebug)
        return;
    const bool allowed = secaContractDisconBillingStatusDebug->GetAllowEnabled();
    lblBillingStatusAsOnDt->setVisible(allowed);
    eldtpAsOnDate->setVisible(allowed);
    ShowDateTime(*eldtpAsOnDate, TOrvoDefaults::ServerDateTime());
    // Unticked counts as null, so SetContractLease passes a null as-on date to the status load
    // unless the box has been ticked by then.
    eldtpAsOnDate->SetChecked(false);
}

// Drops the milliseconds a picker may carry but does not show: 14:30:05.250 becomes 14:30:05, so
// comparisons and stored dates match what the user sees.
rtl::TDateTime TfmContractLease::PickedDateTime(const ui::NullDateTimePicker& Picker)
{
    QDateTime picked = Picker.DateTime();
    picked.setTime(QTime(picked.time().hour(), picked.time().minute(), picked.time().second()));
    return rtl::FromQDateTime(picked);
}

void TfmContractLease::ShowDateTime(ui::NullDateTimePicker& Picker, rtl::TDateTime Value)
{
    Picker.SetDateTime(rtl::ToQDateTime(Value));
}

INullDateTimePtr TfmContractLease::GetDisconDate() const
{
    INullDateTimePtr value = CreateNullDateTime();
    value->SetDateTime(eldtpDisconDateTime->IsNull(), PickedDateTime(*eldtpDisconDateTime));
    return value;
}

// In both cases the date is set before the tick, so the tick has the last word whatever setting a
// date does to it.
void TfmContractLease::SetDisconDate(const INullDateTimePtr& Value)
{
    if (!Value || Value->GetIsNull()) {
        ShowDateTime(*eldtpDisconDateTime, fn::LastSecondOfDay(TOrvoDefaults::ServerToday()));
        eldtpDisconDateTime->SetChecked(false);
        return;
    }
    ShowDateTime(*eldtpDisconDateTime, Value->GetDateTime());
    eldtpDisconDateTime->SetChecked(true);
}

std::unique_ptr<TOrvoContractLease> TfmContractLease::CreateContractLease() const
{
    return std::make_unique<TOrvoContractLease>();
}

void TfmContractLease::LoadFromContractLease(TOrvoContractLease& Lease)
{
    ++FLoading;
    // Lowers the count even if a step below throws. It covers this method alone: the controls a
    // derived override fills after calling it are filled with the count already lowered.
    const auto loaded = qScopeGuard([this] { --FLoading; });
    ShowDateTime(*eldtpActiveDateTime, Lease.GetActiveDate());
    SetDisconDate(Lease.GetDisconDate());
    edtDescription->setText(Lease.GetDescription());
}

void TfmContractLease::SaveToContractLease(TOrvoContractLease& Lease)
{
    Lease.SetActiveDate(PickedDateTime(*eldtpActiveDateTime));
    Lease.SetDisconDate(GetDisconDate());
    Lease.SetDescription(edtDescription->text());
}

// The dialog keeps ownership, so the pointer is valid only while the dialog lives; callers copy
// the lease out of it.
TOrvoContractLease* TfmContractLease::GetContractLease()
{
    SaveToContractLease(*FLease);
    return FLease.get();
}

void TfmContractLease::ApplyLeaseEditability()
{
    // Fetching the lease copies the controls into it first, so both questions are answered for the
    // dates now on screen.
    const TOrvoContractLease* lease = GetContractLease();
    eldtpActiveDateTime->setEnabled(lease->IsActiveEditable());
    eldtpDisconDateTime->setEnabled(lease->IsDisconEditable());
}

void TfmContractLease::UnlockSavedDates()
{
    // The menu item is checkable, so choosing it a second time locks the saved dates again.
    FLease->SetIsEditable(actUnlockSavedDates->isChecked());
    ApplyLeaseEditability();
}

void TfmContractLease::SetContractLease(const TOrvoContractLease& Value)
{
    FLease->Assign(Value);
    SetID(Value.GetID());
    LoadFromContractLease(*FLease);
    ApplyLeaseEditability();
    // Recorded before the user can change anything; ValidateContractLease uses it to spare a lease
    // that was already disconnected from the minimum date.
    FLeaseWasDisconnected = !eldtpDisconDateTime->IsNull();

    FStatus = std::make_shared<TContractDisconnectableStatus>();
    INullDateTimePtr asOn = CreateNullDateTime();
    asOn->SetDateTime(eldtpAsOnDate->IsNull(), PickedDateTime(*eldtpAsOnDate));
    // The contract ID is the only real ID passed; company and customer go in as -1 on both routes.
    if (StatusLoader)
        StatusLoader(*FStatus, -1, -1, Value.GetContractID(), asOn);
    else
        TContractDisconnectableStatus::Load(*FStatus, -1, -1, Value.GetContractID(), asOn);
    ShowMinDisconDate();
}

void TfmContractLease::ShowMinDisconDate()
{
    const bool applies = StatusApplies();
    lblMinDisconDt->setVisible(applies);
    eldtpMinDisconDT->setVisible(applies);
    if (!applies)
        return;
    // A billing status in progress takes precedence over any minimum date. In the format below
    // "mm" is the month, unlike the pickers' Qt format, where that is "MM".
    if (FStatus->GetbillingStatusId() == TBillingStatus::bsInProgress)
        eldtpMinDisconDT->setText(QStringLiteral("Not allowed"));
    else if (FStatus->GetMinDisconDate()->GetIsNull())
        eldtpMinDisconDT->setText(QStringLiteral("None"));
    else
        eldtpMinDisconDT->setText(rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), FStatus->GetMinDisconDate()->GetDateTime()));
}

void TfmContractLease::ValidateContractLease(TOrvoContractLease& Lease)
{
    const INullDateTimePtr discon = Lease.GetDisconDate();
    // Equal times pass: activation and disconnection both at 10:00:00 are accepted, an activation
    // at 10:00:01 is not.
    if (!discon->GetIsNull() && rtl::CompareDateTime(Lease.GetActiveDate(), discon->GetDateTime()) > 0)
        throw EOrvoException(QStringLiteral("The \"disconnection date\" must be after the activation date."));
    // Binds only a disconnection made in this edit. With a minimum of the 5th at 00:00:00, the 4th
    // at 23:59:59 is refused and the 5th at 00:00:00 passes.
    if (StatusApplies() && !FLeaseWasDisconnected && !eldtpDisconDateTime->IsNull()
        && !FStatus->GetMinDisconDate()->GetIsNull()
        && rtl::CompareDateTime(FStatus->GetMinDisconDate()->GetDateTime(), PickedDateTime(*eldtpDisconDateTime)) > 0)
        throw EOrvoException(QStringLiteral("Contract Discon date may not be before %1")
                                 .arg(fn::TNullableDateTimeToCompactString(FStatus->GetMinDisconDate()->GetDateTime())));
}

void TfmContractLease::Save()
{
    FLease->SetIsModified(true);
    SaveToContractLease(*FLease);
    // Checks the values just copied, so it must follow the copy. A broken rule throws past the
    // base save; the working copy then holds the new values, but the caller's lease is untouched.
    ValidateContractLease(*FLease);
    TfmBasicEdit::Save();
}

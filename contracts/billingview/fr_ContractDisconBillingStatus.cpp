/*
 * Shows how far a billing run has got and turns that state into the text that holds back a
 * disconnection date. The constructor builds the controls and binds one TElDTPNullDateTime to each
 * picker; the date setters assign into those bound values and then redraw the box. The minimum
 * date box depends on three inputs, the date, Fapplicable and FbillingStatusId, which
 * ShowMinDiscon combines. DisconnectMessage reads the same fields, so box and message follow one
 * state. AssignFrom fills everything from another status and finishes with
 * SetupDisconnectableStatus, which settles visibility and the minimum box.
 */
#include "fr_ContractDisconBillingStatus.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/un_ElDTPNullDateTime.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPalette>
#include <QSignalBlocker>
#include <QTabWidget>

// Unity batches put several modules' file-local names side by side.
namespace DisconBillingStatus {

const QString NoneText = QStringLiteral("<none>");
const QString NotAllowedText = QStringLiteral("Not allowed");

// Makes a picker display only. Qt shows the special value text when the edit stands at its
// minimum, and ShowStatusBox relies on that to write words in place of a date.
void SetupStatusBox(ui::NullDateTimePicker* Box)
{
    Box->SetDisplayFormat(QString::fromLatin1(TfrContractDisconBillingStatus::DateTimeFormat));
    Box->SetReadOnly(true);
    Box->setEnabled(false);
    Box->Edit()->setCalendarPopup(false);
    Box->Edit()->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Box->Edit()->setSpecialValueText(NoneText);
}

} // namespace DisconBillingStatus


TfrContractDisconBillingStatus::TfrContractDisconBillingStatus(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frContractDisconBillingStatus"));
    secaContractDisconBillingStatusDebug = new TSecureAction(QStringLiteral("secaContractDisconBillingStatusDebug"), this);
    secaContractDisconBillingStatusDebug->setObjectName(QStringLiteral("secaContractDisconBillingStatusDebug"));
    secaContractDisconBillingStatusDebug->SetSecurityID(DebugSecurityID);
    secaContractDisconBillingStatusDebug->Loaded();

    using namespace ui::layout;
    // The builder gets the addresses of the member pointers, which start as nullptr. Everything
    // below dereferences them, so the layout must be built first.
    Column{Tabs{&pcStatus, "pcStatus",
                Tab{&tsStatus, "tsStatus", QString::fromLatin1(CaptionPrefix) + DisconBillingStatus::NoneText,
                    Form{{"Started at:", Widget{&dtpStarted, "dtpStarted"}},
                         {"Done at:", Widget{&dtpDone, "dtpDone"}},
                         {"Min discon:", Widget{&dtpMinDiscon, "dtpMinDiscon"}},
                         {"Acct. Code:", Edit{&edAcctCode, "edAcctCode"}.ReadOnly()}}},
                Tab{&tsTest, "tsTest", "Test for other dates", Form{{"Date & Time:", Widget{&dtpAsOn, "dtpAsOn"}}}}}}
        .Margins(0)
        .AttachTo(this);
    pcStatus->setStyleSheet(QStringLiteral("QTabBar::tab { height: 15px; }"));
    for (ui::NullDateTimePicker* box : {dtpStarted, dtpDone, dtpMinDiscon})
        DisconBillingStatus::SetupStatusBox(box);
    edAcctCode->setEnabled(false);
    QPalette grey = edAcctCode->palette();
    // The edit is disabled, so its text colour comes from the Disabled group of the palette.
    grey.setColor(QPalette::Disabled, QPalette::Text, Qt::gray);
    edAcctCode->setPalette(grey);
    dtpAsOn->SetDisplayFormat(QString::fromLatin1(DateTimeFormat));
    dtpAsOn->SetShowCheckBox(true);
    dtpAsOn->SetChecked(false);

    FbillingStartedDT = std::make_shared<TElDTPNullDateTime>(dtpStarted);
    FbillingDoneDT = std::make_shared<TElDTPNullDateTime>(dtpDone);
    FMinDisconDate = std::make_shared<TElDTPNullDateTime>(dtpMinDiscon);
    FAsOnDT = std::make_shared<TElDTPNullDateTime>(dtpAsOn);
    // Nulls go in before the first drawing because ShowStatusBox asks the box whether it is null.
    // FAsOnDT is left out: its tick box, cleared above, governs it.
    for (const auto& value : {FbillingStartedDT, FbillingDoneDT, FMinDisconDate})
        value->SetIsNull(true);
    ShowStatusBox(dtpStarted);
    ShowStatusBox(dtpDone);
    ShowMinDiscon();
    pcStatus->setCurrentWidget(tsStatus);
}

TfrContractDisconBillingStatus::~TfrContractDisconBillingStatus() = default;

void TfrContractDisconBillingStatus::AssignFrom(const IContractDisconnectableStatus& Source)
{
    CopyContractDisconnectableStatus(Source, *this);
    // Runs after the copy, so the minimum box comes out right whatever order the fields arrived
    // in.
    SetupDisconnectableStatus();
}

void TfrContractDisconBillingStatus::SetbillingDoneDT(const INullDateTimePtr& Value)
{
    // Assigning into the existing object keeps its tie to the picker and any pointer a getter has
    // already handed out.
    FbillingDoneDT->Assign(Value);
    ShowStatusBox(dtpDone);
}

void TfrContractDisconBillingStatus::SetbillingStartedDT(const INullDateTimePtr& Value)
{
    FbillingStartedDT->Assign(Value);
    ShowStatusBox(dtpStarted);
}

void TfrContractDisconBillingStatus::SetMinDisconDate(const INullDateTimePtr& Value)
{
    FMinDisconDate->Assign(Value);
    // Goes through ShowMinDiscon, not straight to ShowStatusBox, since billing in progress takes
    // precedence over the date.
    ShowMinDiscon();
}

INullDateTimePtr TfrContractDisconBillingStatus::GetbillingDoneDT() const { return FbillingDoneDT; }
INullDateTimePtr TfrContractDisconBillingStatus::GetbillingStartedDT() const { return FbillingStartedDT; }
INullDateTimePtr TfrContractDisconBillingStatus::GetMinDisconDate() const { return FMinDisconDate; }
QString TfrContractDisconBillingStatus::GetAccountCode() const { return edAcctCode->text(); }
void TfrContractDisconBillingStatus::SetAccountCode(const QString& Value) { edAcctCode->setText(Value); }

bool TfrContractDisconBillingStatus::Getapplicable() const { return Fapplicable; }

void TfrContractDisconBillingStatus::Setapplicable(bool Value)
{
    Fapplicable = Value;
    // A frame not placed yet is shown by its host; showing it here would
    // make it a window of its own.
    if (!Value)
        hide();
    else if (parentWidget())
        show();
}

void TfrContractDisconBillingStatus::SetbillingStatusId(TBillingStatus Value)
{
    FbillingStatusId = Value;
    ShowMinDiscon();
}

void TfrContractDisconBillingStatus::SetbillingStatus(const QString& Value)
{
    FbillingStatus = Value;
    // The status text appears only in the tab caption: "Done" gives "Billing Status: Done". The
    // rules use FbillingStatusId, never this text.
    pcStatus->setTabText(pcStatus->indexOf(tsStatus), QString::fromLatin1(CaptionPrefix) + Value);
}

INullDateTimePtr TfrContractDisconBillingStatus::GetAsOnDT() const { return FAsOnDT; }

void TfrContractDisconBillingStatus::SetAsOnDT(const INullDateTimePtr& Value) { FAsOnDT->Assign(Value); }

// Each call resets the test date and time, so a moment ticked earlier is dropped.
void TfrContractDisconBillingStatus::CheckViewPerm()
{
    TfrBasic::CheckViewPerm();
    const bool allowed = TSecureAction::GetSecureActionList()->HasPermission(DebugSecurityID);
    pcStatus->setTabVisible(pcStatus->indexOf(tsTest), allowed);
    // Unticked: the status is asked for now until the user ticks the box.
    dtpAsOn->SetDateTime(rtl::ToQDateTime(fn::ServerDateTime()));
    dtpAsOn->SetChecked(false);
}

void TfrContractDisconBillingStatus::SetupDisconnectableStatus()
{
    // Setting the flag to its own value repeats the show or hide, which matters for a frame that
    // got its parent after the flag was set.
    Setapplicable(Fapplicable);
    ShowMinDiscon();
}

void TfrContractDisconBillingStatus::ShowStatusBox(ui::NullDateTimePicker* Box, bool NotAllowed) const
{
    QDateTimeEdit* edit = Box->Edit();
    // Keeps the edit from signalling these display changes as if a date had been entered.
    const QSignalBlocker quiet(edit);
    edit->setSpecialValueText(NotAllowed ? DisconBillingStatus::NotAllowedText : DisconBillingStatus::NoneText);
    if (NotAllowed || Box->IsNull())
        edit->setDateTime(edit->minimumDateTime());
    else
        edit->setDateTime(Box->DateTime());
}

void TfrContractDisconBillingStatus::ShowMinDiscon() const
{
    ShowStatusBox(dtpMinDiscon, Fapplicable && FbillingStatusId == TBillingStatus::bsInProgress);
}

QString TfrContractDisconBillingStatus::DisconnectMessage(const INullDateTimePtr& DisconDate, bool DisconDateSaved, bool Short) const
{
    if (!Fapplicable || DisconDateSaved || !DisconDate || DisconDate->GetIsNull())
        return {};
    if (FbillingStatusId == TBillingStatus::bsInProgress)
        return Short ? QStringLiteral("Not Allowed") : QStringLiteral("Contract may NOT be disconnected while billing is in progress");
    // A null minimum sets no limit. With a minimum of 2024/05/10 00:00, a date of 2024/05/09 is
    // refused, while one equal to the minimum passes.
    if (!FMinDisconDate->GetIsNull() && DisconDate->CompareTo(FMinDisconDate) < 0)
        return Short ? QStringLiteral("Invalid backdate!")
                     : QStringLiteral("Contract Discon date may not be before %1").arg(FMinDisconDate->GetAsCompactString());
    return {};
}

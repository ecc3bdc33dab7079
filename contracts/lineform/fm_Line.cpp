/*
 * Edits one telephone line in a tabbed form that is itself an IOrvoLine: its getters and setters
 * read and write the controls, so loading is a copy from the stored line into the form. Load runs
 * the base load and then AfterLoad, which fills the date proposals, stock list and hunt group
 * controls; an insert enters at AfterLoad. The chosen service drives which fields are shown or
 * writable, through ServiceChanged and ApplyServiceRules, and FFilling silences that path while
 * code changes the combo. Tariff periods and renewals are edited in dialogs and kept as list rows.
 * Free minutes are fetched only when their tab is open.
 */
#include "fm_Line.h"
#include "shell/base/fr_basic.h"
#include "catalogue/services/un_OrvoServices.h"
#include "catalogue/tarifftypes/un_TariffTypes.h"
#include "contracts/futurestatuses/fr_SelectLineStatus.h"
#include "contracts/lines/dm_Lines.h"
#include "contracts/lines/fm_LineTariffType.h"
#include "contracts/renewals/fm_LineRenewal.h"
#include "core/controls/un_ControlData.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "core/session/un_Default.h"
#include "un_TempTriggerSeam.h"
#include "parties/persons/un_CustContact.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "platform/ui/ui_ColorBox.h"
#include "platform/ui/ui_EditKeys.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

// Named rather than file-local: the library's files are compiled in batches.
namespace LineForm {
// This pattern is in Qt's notation, where MM is the month and mm the minutes. It can't be swapped
// with RowDateFormat, which rtl::FormatDateTime reads.
const QString PickerFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
// In this notation mm is the month after yyyy and the minutes after hh. Text written with it lands
// in tariff rows and is parsed again by RowDate, so the layout must stay one that SetAsString can
// read.
const QString RowDateFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");
constexpr int CreditLimitService = 187;
// ServiceChanged puts this amount, shown as "500.00", on a new line when CreditLimitService is
// chosen, and zero for other services.
const rtl::Currency CreditLimitDefault = rtl::Currency(500);
constexpr int SaveSecurityID = 53;
constexpr int ViewFutureStatusSecurityID = 338;
constexpr int ChangeFutureStatusSecurityID = 339;
constexpr int HuntGroupCancellationSecurityID = 500;
// The columns also fix where hidden ids live under OrvoIDRole: colCaption holds the id of the
// period itself and colActive the id of its tariff type. Insert, edit and the expiry proposal
// depend on that split.
constexpr int colCaption = 0, colActive = 1, colDiscon = 2;

// Gives a list the flat look of a report: no expand arrows, whole-row selection and no typing in
// cells. Changes to rows have to come through code, which keeps the text and the hidden ids of a
// row in step.
QTreeWidget* ReportList(QTreeWidget& List, const QStringList& Columns)
{
    List.setHeaderLabels(Columns);
    List.setRootIsDecorated(false);
    List.setSelectionBehavior(QAbstractItemView::SelectRows);
    List.setEditTriggers(QAbstractItemView::NoEditTriggers);
    return &List;
}

// Turns row text back into a date object, the reverse of DateText. Empty text gives a null date
// rather than a parse attempt, so an open-ended period survives the round trip through the list.
INullDateTimePtr RowDate(const QString& Text)
{
    INullDateTimePtr date = CreateNullDateTime();
    if (!Text.isEmpty())
        date->SetAsString(Text);
    return date;
}

// A null date becomes an empty string. Other code here tests for that empty text to recognise a
// tariff period without an end.
QString DateText(const INullDateTimePtr& Date) { return Date->GetIsNull() ? QString() : Date->GetAsString(); }

} // namespace LineForm


// The order in here matters: actions come first because the menus use them, the layout block then
// creates the widgets and stores their pointers, and only after it can lists, event filters and
// signal handlers be attached. The two line lists exist before the body runs, so the getters can
// dereference them at any time.
TfmLine::TfmLine(QWidget* AOwner)
    : TfmBasicDBEdit(AOwner), FLineRenewals(std::make_unique<TOrvoLineRenewalList>()),
      FLineTariffTypes(std::make_unique<TOrvoLineTariffTypeList>())
{
    setObjectName(QStringLiteral("fmLine"));
    setWindowTitle(QStringLiteral("Line"));
    setMinimumSize(500, 300);
    actSave->SetSecurityID(LineForm::SaveSecurityID);
    secaViewFutureStatus = NewSecureAction(ActionList1, "secaViewFutureStatus", {}, {}, LineForm::ViewFutureStatusSecurityID);
    secaChangeFutureStatus = NewSecureAction(ActionList1, "secaChangeFutureStatus", {}, {}, LineForm::ChangeFutureStatusSecurityID);
    secaHuntGroupCancellation = NewSecureAction(ActionList1, "secaHuntGroupCancellation", QStringLiteral("Hunt Group Cancellation"),
                                                {}, LineForm::HuntGroupCancellationSecurityID);
    secaUnlockHuntGroupName = NewSecureAction(ActionList1, "secaUnlockHuntGroupName", QStringLiteral("Unlock Hunt Group Name"));
    secaUnlockHuntGroupName->setCheckable(true);
    // The box starts read-only and is writable only while this action is checked. The lambda uses
    // the box when it runs, not now, which matters because the layout block further down has yet
    // to create it.
    secaUnlockHuntGroupName->OnExecute = [this](TSecureAction& A) { eledtHuntGroupName->setReadOnly(!A.isChecked()); };
    actInsertLineTariffType = NewSecureAction(ActionList1, "actInsertLineTariffType", QStringLiteral("&Add"), {},
                                              [this] { InsertLineTariffType(); });
    actEditLineTariffType = NewSecureAction(ActionList1, "actEditLineTariffType", QStringLiteral("&Edit"), {},
                                            [this] { EditLineTariffType(); });
    // A new line gets the same proposals and set-up as a loaded one.
    actInsert->OnExecute = [this](TSecureAction&) { AfterLoad(); };
    actInsertRenewal = NewSecureAction(ActionList1, "actInsertRenewal", QStringLiteral("&Add"), {}, [this] { InsertRenewal(); });

    // Builds the set-up step for a date picker. A nullable picker gets a check box, whose unticked
    // state stands for "no date"; the received date is required and so gets none.
    const auto picker = [](bool Nullable) {
        return [Nullable](ui::NullDateTimePicker& P) {
            P.SetShowCheckBox(Nullable);
            P.SetDisplayFormat(LineForm::PickerFormat);
        };
    };
    using namespace ui::layout;
    // The addresses passed here are filled in with the created widgets. A control used before this
    // statement has run would still have no widget behind its pointer.
    Column{
        Widget{&lvCustHistory, "lvCustHistory"}.Hint("This line has been assigned to these customers"),
        Tabs{&pcMain, "pcMain",
             Tab{&tsGeneral, "tsGeneral", "General",
                 Form{{"*Service:", Combo{&cboService, "cboService"}},
                      {Label{&lblLineNo, "lblLineNo", "*&Line No:"}.Buddy(&edtLineNo),
                       Row{Edit{&edtLineNo, "edtLineNo"}, Label{&lblAutoLineNo, "lblAutoLineNo", ""}}},
                      {"*&Received:", Widget{&dtpRecDate, "dtpRecDate"}.Setup(picker(false))},
                      {"&Activated:", Widget{&dtpActiveDate, "dtpActiveDate"}.Setup(picker(true))},
                      {"&Disconnected:", Widget{&dtpDisconDate, "dtpDisconDate"}.Setup(picker(true))},
                      {"Expires:", Widget{&dtpExpiryDate, "dtpExpiryDate"}.Setup(picker(true))},
                      {Widget{&frSelectLineStatus, "frSelectLineStatus"}},
                      {Label{&lblNetworkCreditLimit, "lblNetworkCreditLimit", "Network Credit Limit: "}.Buddy(&edtNetworkCreditLimit),
                       Edit{&edtNetworkCreditLimit, "edtNetworkCreditLimit"}},
                      {Check{&chkPorted, "chkPorted", "Ported/Advertised Number? :"}},
                      {"Sim Ca&rd No:", Edit{&edtSimCardNo, "edtSimCardNo"}},
                      {"P&hone Serial No:", Edit{&edtPhoneSerialNo, "edtPhoneSerialNo"}},
                      {"Trigger No:", Row{Edit{&edtTriggerNo, "edtTriggerNo"}.ReadOnly(),
                                          ToolButton{&btnClearTriggerNo, "btnClearTriggerNo", "X", [this] { SetTriggerNo({}); }}
                                              .Hint("Clear trigger no"),
                                          ToolButton{&btnEnterTriggerNo, "btnEnterTriggerNo", "...", [this] { EnterTriggerNo(); }}
                                              .Hint("Enter trigger no"),
                                          Edit{&edMNP, "edMNP"}.ReadOnly()}},
                      {"CRDB Port ID:", Edit{&edtCrdbPortId, "edtCrdbPortId"}.MaxLength(40)},
                      {"Grouping:", Edit{&edtGrouping, "edtGrouping"}.MaxLength(10)},
                      {Check{&chkSoftLocked, "chkSoftLocked", "Soft Locked?"}},
                      {"Last Modified: ", Row{"By: ", Edit{&edLastModifiedBy, "edLastModifiedBy"}.ReadOnly(), "Date/Time: ",
                                              Edit{&edLastModifiedDate, "edLastModifiedDate"}.ReadOnly()}},
                      {"Call Forwarded To:", Edit{&eledtCallForwardedTo, "eledtCallForwardedTo"}.MaxLength(15)},
                      {"Forwarded after (seconds):", Spin{&elspeForwardedAfterSeconds, "elspeForwardedAfterSeconds"}.Range(0, 999)}},
                 Group{&gbHuntGroup, "gbHuntGroup", "Hunt Group",
                       Form{{"Name:", Edit{&eledtHuntGroupName, "eledtHuntGroupName"}.MaxLength(50).ReadOnly()},
                            {Check{&chkHuntGroupCancel, "chkHuntGroupCancel", "Cancel?"}},
                            {"Status:", Row{Combo{&elcboHuntGroupCancelStatus, "elcboHuntGroupCancelStatus"}.Grow(1),
                                            ToolButton{&btnClearHuntGroupCancelStatus, "btnClearHuntGroupCancelStatus", "X",
                                                       [this] { elcboHuntGroupCancelStatus->setCurrentIndex(-1); }}
                                                .Hint("Clear")}},
                            {"Ref No:", Edit{&eledHuntGroupCancelRefNo, "eledHuntGroupCancelRefNo"}.MaxLength(20)}}},
                 Form{{"&Note:", Memo{&memNote, "memNote"}}},
                 Label{static_cast<QLabel**>(nullptr), "lblRequired", "* denotes a required field"}},
             Tab{&tsTariffType, "tsTariffType", "Tariffs && Renewals",
                 Form{{"Tariffs:", Widget{&lvTariffTypes, "lvTariffTypes"}}, {"Renewals:", Widget{&lvLineRenewals, "lvLineRenewals"}}}},
             Tab{&tsInventoryItems, "tsInventoryItems", "SIM(s)",
                 Row{"Sims: Only the top  SIM is current if it is not", Label{static_cast<QLabel**>(nullptr), "lblWrittenOff", "written off."}
                                                                            .Setup([](QLabel& L) { L.setStyleSheet(QStringLiteral("color: purple")); }),
                     "Otherwise  no SIM is currently associated with the line.", Stretch()},
                 Widget{&eltAssociatedInventoryItems, "eltAssociatedInventoryItems"}},
             Tab{&tsFreeMinutes, "tsFreeMinutes", "Free Minutes", Widget{&eltFreeMinutes, "eltFreeMinutes"}},
             Tab{&tsMtnTempTrigger, "tsMtnTempTrigger", "MTN Temp Trigger"}}}
        .AddTo(MainLayout());

    LineForm::ReportList(*lvCustHistory, {QStringLiteral("Account No"), QStringLiteral("Account Name"), QStringLiteral("Activation"),
                                QStringLiteral("Disconnection")});
    LineForm::ReportList(*lvTariffTypes, {QStringLiteral("Tariff Type"), QStringLiteral("Active Date"), QStringLiteral("Discon Date")});
    lvTariffTypes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LineForm::ReportList(*lvLineRenewals, {QStringLiteral("Renewal Date")});
    LineForm::ReportList(*eltAssociatedInventoryItems, {QStringLiteral("Description"), QStringLiteral("Serial No:"), QStringLiteral("Time Stamped:"),
                                              QStringLiteral("Location:"), QStringLiteral("At Loc since"), QStringLiteral("Write off status")});
    LineForm::ReportList(*eltFreeMinutes, {QStringLiteral("Time Stamp"), QStringLiteral("Minutes")});
    edtNetworkCreditLimit->setAlignment(Qt::AlignRight);
    // The picker says "Status:" elsewhere; here it is the line's next status.
    frSelectLineStatus->lblCaption->setText(QStringLiteral("Future Status:"));
    ui::SelectAllOnEntry(*edtNetworkCreditLimit);
    edMNP->setMaximumWidth(40);
    elcboHuntGroupCancelStatus->setEditable(false);
    chkHuntGroupCancel->setEnabled(false);
    // Zero shows as an empty box.
    elspeForwardedAfterSeconds->setSpecialValueText(QStringLiteral(" "));
    // These boxes have their key presses vetted by eventFilter and KeyAllowed. A new numeric box
    // needs adding here and, if its rules differ, a branch in KeyAllowed.
    for (QLineEdit* edit : {edtLineNo, edtPhoneSerialNo, edLastModifiedDate, edtNetworkCreditLimit})
        edit->installEventFilter(this);

    pmTariffTypes = new QMenu(this);
    pmTariffTypes->addAction(actEditLineTariffType);
    pmTariffTypes->addAction(actInsertLineTariffType);
    lvTariffTypes->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(lvTariffTypes, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        // Edit is offered only when a row is current. EditLineTariffType checks again for itself,
        // since a double click reaches it without this menu.
        actEditLineTariffType->SetEnabled(lvTariffTypes->currentItem() != nullptr);
        pmTariffTypes->popup(lvTariffTypes->viewport()->mapToGlobal(At));
    });
    ui::Connect(lvTariffTypes, &QTreeWidget::itemDoubleClicked, this, [this] { TfrBasic::ExecuteAction(actEditLineTariffType); });
    pmRenewals = new QMenu(this);
    pmRenewals->addAction(actInsertRenewal);
    lvLineRenewals->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(lvLineRenewals, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pmRenewals->popup(lvLineRenewals->viewport()->mapToGlobal(At)); });
    pmHuntGroupName = new QMenu(this);
    pmHuntGroupName->addAction(secaUnlockHuntGroupName);
    eledtHuntGroupName->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(eledtHuntGroupName, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pmHuntGroupName->popup(eledtHuntGroupName->mapToGlobal(At)); });

    // Only a change made by the user should apply the service rules from here. While FFilling is
    // set, the combo is being refilled or set by code, and its passing index changes must not
    // reset the credit limit of a new line.
    ui::Connect(cboService, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling)
            ServiceChanged();
    });
    // Fetches the minutes on the first visit to the tab after SetID has marked them stale; going
    // back to the tab for the same line costs no second query.
    ui::Connect(pcMain, &QTabWidget::currentChanged, this, [this] {
        if (pcMain->currentWidget() == tsFreeMinutes && FFreeMinutesNeedRefresh)
            LoadFreeMinutes();
    });
    // The special text for zero is a single space, because Qt treats an empty special text as none
    // at all. Clearing the box removes that space too. The special text appears at the minimum of
    // the range, so it depends on the range starting at 0.
    ui::Connect(elspeForwardedAfterSeconds, &QSpinBox::valueChanged, this, [this](int Value) {
        if (Value == 0)
            elspeForwardedAfterSeconds->clear();
    });

    pcMain->setCurrentWidget(tsGeneral);
    dtpDisconDate->SetChecked(false);
    dtpExpiryDate->SetChecked(false);
    // The temp trigger frame is optional, so frMtnTempTriggerInfo can stay null and its later
    // users test for that. The tab was declared without content and may have no layout yet, in
    // which case one is attached around the frame.
    if (TTempTriggerSeam::Installed()) {
        frMtnTempTriggerInfo = TTempTriggerSeam::CreateFrame(this);
        frMtnTempTriggerInfo->setObjectName(QStringLiteral("frMtnTempTriggerInfo"));
        if (QLayout* page = tsMtnTempTrigger->layout())
            page->addWidget(frMtnTempTriggerInfo);
        else
            ui::layout::Column{frMtnTempTriggerInfo}.AttachTo(tsMtnTempTrigger);
    }
    // Hidden until AfterLoad has loaded the frame for a particular line and asked whether it
    // applies.
    pcMain->setTabVisible(pcMain->indexOf(tsMtnTempTrigger), false);
    // Each status keeps its Id as item data. SetUpHuntGroupCancel finds the entry by that Id and
    // Save reads it back, so the order by seq affects only what the user sees.
    dbproc::QueryDatabase(QStringLiteral("select*from dbo.HuntGroupCancelStatus order by seq"), [this](db::DataSet& Row) {
        elcboHuntGroupCancelStatus->addItem(Row.FieldByName(QStringLiteral("Description")).AsString(),
                                            Row.FieldByName(QStringLiteral("Id")).AsInteger());
    });
    // Adding the first entry to an empty combo makes Qt select it. Resetting to -1 keeps "no
    // status" as the starting state.
    elcboHuntGroupCancelStatus->setCurrentIndex(-1);
}

TfmLine::~TfmLine() = default;

bool TfmLine::Holds(int SecurityID) { return TSecureAction::GetSecureActionList()->HasPermission(SecurityID); }

// The downcast is unchecked. It holds because GetDefinition names TOrvoLines as the data interface
// of this form; the two must change together.
TOrvoLines& TfmLine::Lines() { return static_cast<TOrvoLines&>(*DataModule()); }

TfmBasicDBEditDef TfmLine::GetDefinition() const { return {DataInterfaceClassOf<TOrvoLines>(), IOrvoLine::IID}; }

void TfmLine::InitControls()
{
    // Passing the current id back through SetID fills the service list, so the combo has entries
    // even before a line is loaded.
    TfmBasicDBEdit::InitControls();
    SetID(GetID());
}

void TfmLine::CheckViewPerm()
{
    TfmBasicDBEdit::CheckViewPerm();
    // Either permission is enough to show the picker: someone allowed to change the future status
    // must be able to see it. The pointer is tested in case the picker has not been created yet.
    if (frSelectLineStatus)
        frSelectLineStatus->setVisible(Holds(LineForm::ViewFutureStatusSecurityID) || Holds(LineForm::ChangeFutureStatusSecurityID));
}

void TfmLine::SetID(int Value)
{
    TfmBasicDBEdit::SetID(Value);
    // Refilling the combo loses its selection, so the chosen id is remembered first and looked up
    // again afterwards. If the new list lacks that id, findData gives -1 and nothing is selected.
    const int serviceID = cboService->currentIndex() < 0 ? -1 : cboService->currentData().toInt();
    TOrvoIDStringList services;
    TOrvoServices().GetServices(true, services, IsNewLine(), -1);
    FFilling = true;
    services.AssignTo(*cboService);
    cboService->setCurrentIndex(cboService->findData(serviceID));
    FFilling = false;
    // The service can be picked only while the line is new; for a stored line the combo just
    // displays it.
    cboService->setEnabled(IsNewLine());
    // The minutes belong to the previous id now. If their tab is already in front, no tab change
    // will arrive to trigger the load, so it is done at once.
    FFreeMinutesNeedRefresh = true;
    if (pcMain->currentWidget() == tsFreeMinutes)
        LoadFreeMinutes();
}

void TfmLine::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEdit::Copy_(Source);
    // A source that is not a line contributes only what the base class copies. For a line, the
    // values go through the setters of this form, after which the rules below can be worked out
    // from the copied service.
    if (const auto* line = dynamic_cast<const IOrvoLine*>(&Source))
        CopyOrvoLine(*line, *this);
    // SetServiceID has applied these rules if the copy set a service, but they also depend on
    // whether the line is new, so they are worked out again once the copy is complete.
    ApplyServiceRules();
    LoadCustomerHistory();
    secaUnlockHuntGroupName->SetEnabled(!IsNewLine());
}

void TfmLine::Load(int ID)
{
    TfmBasicDBEdit::Load(ID);
    AfterLoad();
}

// Completes the form once a line is in it, whether loaded or newly inserted. It only proposes
// values for dates that are null, so dates that came with the line stay as they are.
void TfmLine::AfterLoad()
{
    // Unticked pickers propose today's server date once ticked.
    const rtl::TDateTime today = TOrvoDefaults::ServerToday();
    if (dtpActiveDate->IsNull()) {
        // The value is set before the tick is removed, so the picker ends up null whatever setting
        // a value does to the tick. The order is the same for the two end dates.
        dtpActiveDate->SetDateTime(rtl::ToQDateTime(today));
        dtpActiveDate->SetChecked(false);
    }
    for (ui::NullDateTimePicker* p : {dtpDisconDate, dtpExpiryDate})
        if (p->IsNull()) {
            // End dates run to the last millisecond of the day: a TDateTime counts in days, so
            // adding 23:59:59.999 to today's date gives the end of today, not its start.
            p->SetDateTime(rtl::ToQDateTime(today + rtl::EncodeTime(23, 59, 59, 999)));
            p->SetChecked(false);
        }
    LoadAssociatedStock();
    if (frMtnTempTriggerInfo) {
        TTempTriggerSeam::Load(frMtnTempTriggerInfo, GetID());
        pcMain->setTabVisible(pcMain->indexOf(tsMtnTempTrigger), TTempTriggerSeam::Applicable(frMtnTempTriggerInfo));
    }
    SetUpHuntGroupCancel();
}

// Brings the hunt group controls in line with the record held in FOrvoHuntGroupCancel. The check
// box only reports whether a record exists, since the constructor disables it. Status and
// reference can be edited only when there is a record and the user holds the permission; without a
// record all three are blank.
void TfmLine::SetUpHuntGroupCancel()
{
    // A stored line's record came with the line (its copy into the form).
    if (IsNewLine())
        FOrvoHuntGroupCancel = nullptr;
    const bool hasRecord = FOrvoHuntGroupCancel != nullptr;
    chkHuntGroupCancel->setChecked(hasRecord);
    elcboHuntGroupCancelStatus->setCurrentIndex(hasRecord ? elcboHuntGroupCancelStatus->findData(FOrvoHuntGroupCancel->GetStatusID()) : -1);
    eledHuntGroupCancelRefNo->setText(hasRecord ? FOrvoHuntGroupCancel->GetRefNo() : QString());
    const bool editable = hasRecord && Holds(LineForm::HuntGroupCancellationSecurityID);
    elcboHuntGroupCancelStatus->setEnabled(editable);
    btnClearHuntGroupCancelStatus->setEnabled(editable);
    eledHuntGroupCancelRefNo->setEnabled(editable);
}

// Moves the hunt group edits from the controls into the record before the base save, because the
// record, not the controls, is what GetOrvoHuntGroupCancel-style readers of the line see. An empty
// status box is written as -1.
void TfmLine::Save()
{
    if (FOrvoHuntGroupCancel) {
        FOrvoHuntGroupCancel->SetStatusID(elcboHuntGroupCancelStatus->currentIndex() < 0 ? -1
                                                                                          : elcboHuntGroupCancelStatus->currentData().toInt());
        FOrvoHuntGroupCancel->SetRefNo(eledHuntGroupCancelRefNo->text().trimmed());
    }
    TfmBasicDBEdit::Save();
    // The port is submitted after the base save, so an exception from that save leaves it
    // unsubmitted.
    if (frMtnTempTriggerInfo)
        TTempTriggerSeam::TrySubmitPort(frMtnTempTriggerInfo);
}

void TfmLine::SelectMtnTempTriggerInfoTabIfVisible()
{
    if (pcMain->isTabVisible(pcMain->indexOf(tsMtnTempTrigger)))
        pcMain->setCurrentWidget(tsMtnTempTrigger);
}

void TfmLine::SelectInventoryItemsTab() { pcMain->setCurrentWidget(tsInventoryItems); }

const TStringTable& TfmLine::GetAssociatedStockList()
{
    // A caller may ask before anything has been loaded and then gets an empty six-column table.
    // LoadAssociatedStock refills the same table instead of replacing it, so a reference obtained
    // here stays valid for the life of the form, though its rows change.
    if (!FAssociatedStock)
        FAssociatedStock = std::make_unique<TStringTable>(6);
    return *FAssociatedStock;
}

// ---- rules

void TfmLine::ApplyServiceRules()
{
    const int serviceID = GetServiceID();
    TOrvoServices services;
    const bool autoNumbered = IsNewLine() && serviceID != -1 && services.CheckAutoLineNo(serviceID);
    edtLineNo->setReadOnly(!(IsNewLine() && serviceID != -1));
    lblAutoLineNo->setText(autoNumbered ? QStringLiteral("Line numbers for this service are generated automatically.") : QString());
    edtLineNo->setEnabled(!autoNumbered);
    lblLineNo->setEnabled(!autoNumbered);
    lblNetworkCreditLimit->setVisible(serviceID == LineForm::CreditLimitService);
    edtNetworkCreditLimit->setVisible(serviceID == LineForm::CreditLimitService);
    // Soft locking is offered only for a stored line, and then only if its service supports it.
    chkSoftLocked->setVisible(!IsNewLine() && serviceID != -1 && services.IsServiceSoftLockable(serviceID));
}

void TfmLine::ServiceChanged()
{
    // A stored line keeps the credit limit it came with. On a new line each service change
    // overwrites the limit, including one typed by hand.
    if (IsNewLine())
        SetNetworkCreditLimit(GetServiceID() == LineForm::CreditLimitService ? LineForm::CreditLimitDefault : rtl::Currency(0));
    ApplyServiceRules();
}

void TfmLine::LoadCustomerHistory()
{
    // Six columns are reserved: the first four are shown and the fifth holds the colour text used
    // for the row.
    if (!FCustHistory)
        FCustHistory = std::make_unique<TStringTable>(6);
    FCustHistory->Clear();
    if (!IsNewLine())
        Lines().GetCustomersByLine(GetID(), *FCustHistory);
    lvCustHistory->clear();
    const bool hide = FCustHistory->IsEmpty();
    // The window is resized only when the visibility really flips; without this test, each load
    // would shrink or grow it again. With a list height of 192, hiding it takes a window of 600 to
    // 408, while one of 400 stops at the minimum of 300 instead of 208.
    if (hide != FHistoryHidden) {
        // The form gives up the list's height while it is hidden.
        const int height = lvCustHistory->sizeHint().height();
        lvCustHistory->setVisible(!hide);
        resize(width(), hide ? std::max(minimumHeight(), this->height() - height) : this->height() + height);
        FHistoryHidden = hide;
    }
    for (int row = 0; row < FCustHistory->GetRowCount(); ++row) {
        auto* item = new QTreeWidgetItem(lvCustHistory);
        for (int col = 0; col < 4; ++col)
            item->setText(col, FCustHistory->GetStrings(col, row));
        // The master status's colour as its window stores it: "clRed", "$00BBGGRR" or a number.
        const QColor colour = ui::ColorTextToQColor(FCustHistory->GetStrings(4, row), QColor(Qt::black));
        for (int col = 0; col < 4; ++col)
            item->setForeground(col, colour);
    }
}

void TfmLine::LoadAssociatedStock()
{
    if (!FAssociatedStock)
        FAssociatedStock = std::make_unique<TStringTable>(6);
    Lines().LoadLineAssociatedStockList(GetID(), *FAssociatedStock);
    eltAssociatedInventoryItems->clear();
    for (int row = 0; row < FAssociatedStock->GetRowCount(); ++row) {
        auto* item = new QTreeWidgetItem(eltAssociatedInventoryItems);
        // The last column is the write-off status. Any text in it turns the row purple, the colour
        // that the note above the list uses for "written off"; an empty one leaves it black.
        const QColor colour = FAssociatedStock->GetStrings(5, row).isEmpty() ? QColor(Qt::black) : QColor(QStringLiteral("purple"));
        for (int col = 0; col < 6; ++col) {
            item->setText(col, FAssociatedStock->GetStrings(col, row));
            item->setForeground(col, colour);
            item->setBackground(col, QColor(Qt::white));
        }
    }
}

void TfmLine::LoadFreeMinutes()
{
    // Marks the list as current, so the tab handler does not ask again until SetID names a line
    // anew.
    FFreeMinutesNeedRefresh = false;
    eltFreeMinutes->clear();
    TStringTable minutes(2);
    // Ids of zero and below all mean an unstored line here and are passed on as -1.
    Lines().LoadLineFreeMinutes(GetID() <= 0 ? -1 : GetID(), minutes);
    for (int row = 0; row < minutes.GetRowCount(); ++row) {
        auto* item = new QTreeWidgetItem(eltFreeMinutes);
        item->setText(0, minutes.GetStrings(0, row));
        item->setText(1, minutes.GetStrings(1, row));
    }
}

// Decides whether a key press may reach one of the filtered boxes. Editing keys pass first, then
// keys without text, and only then is the typed character judged by the box: the credit limit has
// its own rule, and the others follow the service of the line.
bool TfmLine::KeyAllowed(QObject* Watched, const QString& Text, int Key, Qt::KeyboardModifiers Modifiers) const
{
    if (ui::IsEditingKey(Key, Modifiers))
        return true;
    // Keys such as arrows and F5 have codes far above the printable range and pass. A key with a
    // printable code but no text is refused, as is one with code 0.
    if (Text.isEmpty())
        return Key != 0 && (Key < Qt::Key_Space || Key > Qt::Key_AsciiTilde);   // caret and function keys
    const QChar c = Text.at(0);
    if (c.unicode() > 255)
        return false;
    // A minus sign counts only at the very start: with the cursor at 0 it is accepted, but after
    // the 5 of "500" it is refused. This looks at one key at a time, so the text as a whole can
    // still be an incomplete number.
    if (Watched == edtNetworkCreditLimit)
        return c.isDigit() || c == u'.' || (c == u'-' && edtNetworkCreditLimit->cursorPosition() == 0);
    // Some services allow letters and symbols in the number. Even then a space is refused, because
    // the range starts at '!', just after it.
    if (fn::DoesInServiceLineNoAllowAnyChars(GetServiceID()))
        return c.unicode() >= '!' && c.unicode() <= '~';
    return c.isDigit() || c == u'.';
}

bool TfmLine::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            // Returning true swallows the key, so the box never sees it. Other events and accepted
            // keys go on to the base filter.
            if (!KeyAllowed(Watched, key->text(), key->key(), key->modifiers()))
                return true;
        }
        return TfmBasicDBEdit::eventFilter(Watched, Event);
    });
}

// ---- tariff periods, renewals, trigger number

void TfmLine::InsertLineTariffType()
{
    std::unique_ptr<TfmLineTariffType> f(TfmBasic::Create<TfmLineTariffType>());
    f->SetServiceID(GetServiceID());
    f->SetTariffTypeIDOutbound(-1);
    // The first period of a line normally spans the line itself, so the dialog starts with the
    // line's activation date and, if there is one, its disconnection date.
    if (lvTariffTypes->topLevelItemCount() == 0) {
        f->SetID(-1);
        f->SetActiveDateOutbound(GetActiveDate());
        if (!GetDisconDate()->GetIsNull())
            f->SetDisconDateOutbound(GetDisconDate());
        // The line keeps its own disconnection date: clearing it here would
        // drop it from the line on save without the user asking.
    }
    f->SetDataMode(TUpdateKind::ukInsert);
    if (ui::ShowModal(*f) != ui::ModalResult::mrOk)
        return;
    auto* row = new QTreeWidgetItem(lvTariffTypes);
    // The row has no stored id yet, hence -1. The tariff type's id goes under the active-date
    // column, where EditLineTariffType and ProposeExpiryDate look for it.
    row->setData(LineForm::colCaption, OrvoIDRole, -1);
    row->setText(LineForm::colCaption, f->GetTariffTypeOutbound());
    row->setText(LineForm::colActive, LineForm::DateText(f->GetActiveDateOutbound()));
    row->setData(LineForm::colActive, OrvoIDRole, f->GetTariffTypeIDOutbound());
    row->setText(LineForm::colDiscon, LineForm::DateText(f->GetDisconDateOutbound()));
    const int index = lvTariffTypes->indexOfTopLevelItem(row);
    // A new open-ended period closes the one just above it, if that is open too, one second before
    // the new one starts: a start at 00:00:00 ends the earlier period at 23:59:59 the day before.
    // An end date already in that row is left alone, and rows further up are not touched.
    if (f->GetDisconDateOutbound()->GetIsNull() && index > 0) {
        QTreeWidgetItem* before = lvTariffTypes->topLevelItem(index - 1);
        if (before->text(LineForm::colDiscon).isEmpty())
            before->setText(LineForm::colDiscon, rtl::FormatDateTime(LineForm::RowDateFormat, f->GetActiveDateOutbound()->GetDateTime() - rtl::EncodeTime(0, 0, 1, 0)));
    }
    lvTariffTypes->setCurrentItem(row);
    ProposeExpiryDate();
}

void TfmLine::EditLineTariffType()
{
    QTreeWidgetItem* row = lvTariffTypes->currentItem();
    if (!row)
        return;
    std::unique_ptr<TfmLineTariffType> f(TfmBasic::Create<TfmLineTariffType>());
    f->SetServiceID(GetServiceID());
    // The dialog is rebuilt from the row alone, taking both ids from their hidden places and the
    // dates from the text. For a row added but not yet saved, the id is -1.
    f->SetID(row->data(LineForm::colCaption, OrvoIDRole).toInt());
    f->SetTariffTypeOutbound(row->text(LineForm::colCaption));
    f->SetTariffTypeIDOutbound(row->data(LineForm::colActive, OrvoIDRole).toInt());
    f->SetActiveDateOutbound(LineForm::RowDate(row->text(LineForm::colActive)));
    f->SetDisconDateOutbound(LineForm::RowDate(row->text(LineForm::colDiscon)));
    f->SetDataMode(TUpdateKind::ukModify);
    // The row is written only after OK, so cancelling leaves the period untouched. Unlike an
    // insert, an edit does not adjust the neighbouring row.
    if (ui::ShowModal(*f) != ui::ModalResult::mrOk)
        return;
    row->setText(LineForm::colCaption, f->GetTariffTypeOutbound());
    row->setText(LineForm::colActive, LineForm::DateText(f->GetActiveDateOutbound()));
    row->setData(LineForm::colActive, OrvoIDRole, f->GetTariffTypeIDOutbound());
    row->setText(LineForm::colDiscon, LineForm::DateText(f->GetDisconDateOutbound()));
    lvTariffTypes->setCurrentItem(row);
    ProposeExpiryDate();
}

// Works out an expiry date from the activation date and the contract length of the open tariff
// periods. It does nothing without periods or an activation date, or when the entity already has
// an expiry date. The entity is asked rather than the picker, so an earlier proposal still on
// screen is worked out afresh when the tariffs change.
void TfmLine::ProposeExpiryDate()
{
    if (lvTariffTypes->topLevelItemCount() == 0 || dtpActiveDate->IsNull())
        return;
    auto line = std::dynamic_pointer_cast<IOrvoLine>(GetEntity());
    if (line && !line->GetExpiryDate()->GetIsNull())
        return;
    const rtl::TDateTime activation = rtl::FromQDateTime(dtpActiveDate->DateTime());
    for (int i = 0; i < lvTariffTypes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvTariffTypes->topLevelItem(i);
        // A period with an end date is over or due to end and has no say in the contract length.
        if (!row->text(LineForm::colDiscon).isEmpty())
            continue;
        auto tariffType = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTariffType>();
        tariffType->Load(row->data(LineForm::colActive, OrvoIDRole).toInt());
        // Types without a standard contract length are passed over. An activation on 15 March with
        // 24 months proposes 15 March two years on; if several open periods have a length, the
        // last one in the list wins.
        if (tariffType->GetStdContractMonths() > 0)
            GetExpiryDate()->SetDateTime(false, rtl::IncMonth(activation, tariffType->GetStdContractMonths()));
    }
}

void TfmLine::InsertRenewal()
{
    std::unique_ptr<TfmLineRenewal> f(TfmBasic::Create<TfmLineRenewal>());
    f->SetRenewalDate(TOrvoDefaults::ServerDateTime());
    if (ui::ShowModal(*f) != ui::ModalResult::mrOk)
        return;
    // Renewals are compared by day: the time is dropped from the text, so 09:00 and 17:00 on the
    // same day count as duplicates. The check comes before anything is added, so after the
    // exception the rows and the renewal list are both unchanged.
    const QString text = rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), f->GetRenewalDate());
    for (int i = 0; i < lvLineRenewals->topLevelItemCount(); ++i)
        if (lvLineRenewals->topLevelItem(i)->text(0) == text)
            throw EOrvoException(QStringLiteral("Duplicate dates not allowed"));
    auto* row = new QTreeWidgetItem(lvLineRenewals);
    row->setText(0, text);
    // The row is what the user sees, while this item is what GetLineRenewals hands out, so both
    // must be added. DateOf drops the time here as well, to match the row.
    auto* renewal = static_cast<TOrvoLineRenewalItem*>(FLineRenewals->Add());
    renewal->SetRenewalDate(rtl::DateOf(f->GetRenewalDate()));
    renewal->SetSelected(false);
}

void TfmLine::EnterTriggerNo()
{
    std::unique_ptr<TfmTelephoneNoEntry> f(TfmBasic::Create<TfmTelephoneNoEntry>());
    f->SetTelNo(GetTriggerNo());
    f->SetRequiredDigitCount(11);
    f->SetCompulsaryCountryCode(QStringLiteral("27"));
    // Cancelling keeps the number that was in the box; removing it is the job of the clear button.
    if (ui::ShowModal(*f) == ui::ModalResult::mrOk)
        SetTriggerNo(f->GetTelNo());
}

// ---- IOrvoLine over the controls

INullDateTimePtr TfmLine::GetActiveDate() const
{
    // The wrapper around the picker is made on first use and then shared, so callers work with the
    // control rather than a copy of its date. ProposeExpiryDate sets the expiry date through such
    // a wrapper.
    if (!FActiveDate)
        FActiveDate = std::make_shared<TElDTPNullDateTime>(dtpActiveDate);
    return FActiveDate;
}
void TfmLine::SetActiveDate(const INullDateTimePtr& Value) { GetActiveDate()->Assign(Value); }
INullDateTimePtr TfmLine::GetDisconDate() const
{
    if (!FDisconDate)
        FDisconDate = std::make_shared<TElDTPNullDateTime>(dtpDisconDate);
    return FDisconDate;
}
void TfmLine::SetDisconDate(const INullDateTimePtr& Value) { GetDisconDate()->Assign(Value); }
INullDateTimePtr TfmLine::GetExpiryDate() const
{
    if (!FExpiryDate)
        FExpiryDate = std::make_shared<TElDTPNullDateTime>(dtpExpiryDate);
    return FExpiryDate;
}
void TfmLine::SetExpiryDate(const INullDateTimePtr& Value) { GetExpiryDate()->Assign(Value); }
QString TfmLine::GetTriggerNo() const { return edtTriggerNo->text(); }
void TfmLine::SetTriggerNo(const QString& Value) { edtTriggerNo->setText(Value); }
void TfmLine::SetPorted(bool Value) { chkPorted->setChecked(Value); }
bool TfmLine::GetPorted() const { return chkPorted->isChecked(); }
QString TfmLine::GetLineNo() const { return edtLineNo->text(); }
void TfmLine::SetLineNo(const QString& Value) { edtLineNo->setText(Value); }
QString TfmLine::GetNote() const { return memNote->toPlainText(); }
void TfmLine::SetNote(const QString& Value) { memNote->setPlainText(Value); }
QString TfmLine::GetPhoneSerialNo() const { return edtPhoneSerialNo->text(); }
void TfmLine::SetPhoneSerialNo(const QString& Value) { edtPhoneSerialNo->setText(Value); }
// The picker can show a time, but only the day counts as the received date, so the time is cut off
// on reading.
rtl::TDateTime TfmLine::GetReceivedDate() const { return rtl::DateOf(rtl::FromQDateTime(dtpRecDate->DateTime())); }
void TfmLine::SetReceivedDate(rtl::TDateTime Value) { dtpRecDate->SetDateTime(rtl::ToQDateTime(Value)); }
int TfmLine::GetServiceID() const { return cboService->currentIndex() < 0 ? -1 : cboService->currentData().toInt(); }
void TfmLine::SetServiceID(int Value)
{
    // The combo's signal is held back and ServiceChanged called directly, so the rules run exactly
    // once, even when the index does not change and Qt would send no signal. On a new line this
    // resets the credit limit, so a limit has to be set after the service, not before.
    FFilling = true;
    cboService->setCurrentIndex(cboService->findData(Value));
    FFilling = false;
    ServiceChanged();
}
QString TfmLine::GetSimCardNo() const { return edtSimCardNo->text(); }
void TfmLine::SetSimCardNo(const QString& Value) { edtSimCardNo->setText(Value); }
// Before a date has been set, callers get a fresh null date and need not test for a null pointer.
INullDateTimePtr TfmLine::GetlastModifiedDate() const { return FLastModifiedDate ? FLastModifiedDate : CreateNullDateTime(); }
void TfmLine::SetlastModifiedDate(const INullDateTimePtr& Value)
{
    // The value is assigned into an object of the form's own, so the form does not hold on to the
    // one the caller passed.
    FLastModifiedDate = CreateNullDateTime();
    FLastModifiedDate->Assign(Value);
    edLastModifiedDate->setText(LineForm::DateText(FLastModifiedDate));
}
void TfmLine::SetlastModifiedByContactID(int Value)
{
    // An id of -1 empties the box, while 0 leaves its text as it was. Any other id loads the
    // contact and shows the last name before the first.
    if (Value == -1) {
        edLastModifiedBy->clear();
        return;
    }
    if (Value == 0)
        return;
    auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
    person->Load(Value);
    edLastModifiedBy->setText(fn::CommaCatenate(QStringList{person->GetLastName(), person->GetFirstName()}));
}
TOrvoLineRenewalList& TfmLine::GetLineRenewals() const { return *FLineRenewals; }
void TfmLine::SetLineRenewals(const TOrvoLineRenewalList& Value) { Value.AssignTo(*lvLineRenewals); }
TOrvoLineTariffTypeList& TfmLine::GetLineTariffTypes() const
{
    // The rows are the working copy, so the list is filled from them on each call. Changes made
    // directly to the returned list do not reach the rows and are not a way to edit the periods.
    FLineTariffTypes->Assign(*lvTariffTypes);
    return *FLineTariffTypes;
}
void TfmLine::SetLineTariffTypes(const TOrvoLineTariffTypeList& Value) { Value.AssignTo(*lvTariffTypes); }
int TfmLine::GetStatusID() const { return frSelectLineStatus->GetSelectedStatusID(); }
void TfmLine::SetStatusID(int Value) { frSelectLineStatus->SelectStatus(Value); }
QString TfmLine::GetStatus() const
{
    IIdentityDescriptionPtr selected = frSelectLineStatus->GetSelected();
    return selected ? selected->getDescription() : QString();
}
rtl::Currency TfmLine::GetNetworkCreditLimit() const
{
    // Thousands separators are removed before conversion, so "1,500.00" is read as 1500.00. The
    // setter writes two decimals and no separators.
    return rtl::Currency(fn::StrToCurr(edtNetworkCreditLimit->text().remove(u',')));
}
void TfmLine::SetNetworkCreditLimit(rtl::Currency Value) { edtNetworkCreditLimit->setText(QString::number(Value.ToDouble(), 'f', 2)); }
QString TfmLine::GetGrouping() const { return edtGrouping->text(); }
void TfmLine::SetGrouping(const QString& Value) { edtGrouping->setText(Value); }
QString TfmLine::GetCrdbPortId() const { return edtCrdbPortId->text(); }
void TfmLine::SetCrdbPortId(const QString& Value) { edtCrdbPortId->setText(Value); }
bool TfmLine::GetSoftLocked() const { return chkSoftLocked->isChecked(); }
void TfmLine::SetSoftLocked(bool Value) { chkSoftLocked->setChecked(Value); }
void TfmLine::SetMnp(TNullBoolean Value)
{
    // Three states are kept: null hides the box, true shows "MNP" and false shows "GNP".
    FMnp = Value;
    edMNP->setVisible(!Value.IsNull());
    edMNP->setText(Value.IsNull() ? QString() : Value.ToBoolean() ? QStringLiteral("MNP") : QStringLiteral("GNP"));
}
QString TfmLine::GetHuntGroupName() const { return eledtHuntGroupName->text(); }
void TfmLine::SetHuntGroupName(const QString& Value) { eledtHuntGroupName->setText(Value); }
QString TfmLine::GetCallForwardedTo() const { return eledtCallForwardedTo->text(); }
void TfmLine::SetCallForwardedTo(const QString& Value) { eledtCallForwardedTo->setText(Value); }
// The spin box is limited to 0 to 999, so narrowing to 16 bits loses nothing.
qint16 TfmLine::GetForwardedAfterSeconds() const { return qint16(elspeForwardedAfterSeconds->value()); }
// Negative values are stored as 0, which the box shows as blank.
void TfmLine::SetForwardedAfterSeconds(qint16 Value) { elspeForwardedAfterSeconds->setValue(Value <= 0 ? 0 : Value); }
void TfmLine::SetOrvoHuntGroupCancel(const IOrvoHuntGroupCancelPtr& Value)
{
    // The form keeps a clone because Save writes the edited status and reference into it; the
    // caller's record must not change along with it.
    FOrvoHuntGroupCancel = CloneOrvoHuntGroupCancel(Value);
}

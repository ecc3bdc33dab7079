/*
 * Collects scanned SIMs in a grid and allocates each of them to one of a customer's free
 * contracts. Setting the customer and service counts the contracts and loads the CUG rate sets and
 * trigger numbers; typing a serial number starts a timer whose match on the server adds a row. The
 * contract count limits how many rows may be scanned, and each change of input runs one validation
 * whose message list decides whether saving is possible. Saving counts the contracts again,
 * fetches their IDs and pairs them with the rows by position inside one transaction. The IDs
 * needed for that travel as tags on the grid cells.
 */
#include "fm_LineAllocationsToContracts.h"
#include "dm_LineAllocationsToContract.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/dialogs/fm_EditTriggerNo.h"
#include "shell/frames/fr_MessageList.h"
#include "platform/ui/ui_Boundary.h"
#include "platform/ui/ui_GridTree.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

// One stocked SIM and its line as the server matched them to a serial number.
struct TBulkSimMatch {
    // The order of the fields matters: MatchSerialNo fills this struct by position, so a field
    // moved or inserted here must be moved or inserted there too.
    QString SerialNo;
    int InventoryID = -1;
    QString StockDescr;
    int StockID = -1;
    QString InService;
    int InServiceID = -1;
    QString LineNo;
    int LineID = -1;
    bool Ported = false;
    QString StockAcctName;
    int StockCustID = -1;
};

namespace {

const QString ActivationFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
const QString MsgNoActivation = QStringLiteral("Activation MUST be selected.");
const QString MsgBackdated = QStringLiteral("Invalid backdated activation.");
const QString MsgNoContracts = QStringLiteral("No new contracts to allocate to.");
const QString MsgNoLines = QStringLiteral("No lines to allocated.");
const QString MsgNoCugRateSets = QStringLiteral("No CUG Rate set(s) available.");
// TriggerNoMessage returns one of these two texts and UpdateValidation compares against both to
// decide which to show. They must stay different, or one missing trigger number would raise both
// messages.
const QString MsgFstTriggerNo = QStringLiteral("Lines allocated to FST contracts needs Trigger No.");
const QString MsgCugTriggerNo = QStringLiteral("CUG Line Nos not starting with zero needs Trigger No.");
// The rate set's location rides beside its type ID.
constexpr int CugLocRole = Qt::UserRole + 1;


// An invalid date becomes an empty QVariant, so the queries receive no value instead of a
// converted invalid date.
QVariant DateParam(const QDateTime& Value)
{
    return Value.isValid() ? QVariant::fromValue(rtl::FromQDateTime(Value)) : QVariant();
}

} // namespace

TfmLineAllocationsToContracts::TfmLineAllocationsToContracts(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmLineAllocationsToContracts"));
    setWindowTitle(QStringLiteral("Allocate SIMs to Contracts"));

    // The actions come before the layout because the layout reads two of their captions. Their
    // handlers may still name controls that do not exist yet, since a handler runs only when its
    // action is triggered.
    SecureAction_Save = NewSecureAction(this, "SecureAction_Save", QStringLiteral("Allocate Line(s)"), {}, [this] { AllocateLines(); });
    SecureAction_Cancel = NewSecureAction(this, "SecureAction_Cancel", QStringLiteral("Cancel"), {},
                                          [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    SecureAction_Cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    // The handler only flips the check box. The box's toggled signal then runs the validation, so
    // a click on the box and the action take the same path.
    secaAllowBackdatedActivation = NewSecureAction(this, "secaAllowBackdatedActivation", QStringLiteral("Allow backdated activation"),
                                                   {}, 404, [this] { chkAllowBackDatedActivation->toggle(); });
    secaAllowCUG = NewSecureAction(this, "secaAllowCUG", QStringLiteral("CUG?"), {}, 369, [this] { CheckBox_CUG->toggle(); });
    secaClearTriggerNo = NewSecureAction(this, "secaClearTriggerNo", QStringLiteral("X"), QStringLiteral("Clear Trigger No"),
                                         [this] { ClearRowTriggerNo(); });
    secaEditTriggerNo = NewSecureAction(this, "secaEditTriggerNo", QStringLiteral("Edit Trigger No"), {}, [this] { EditRowTriggerNo(); });
    secaCopyTree = NewSecureAction(this, "secaCopyTree", QStringLiteral("&Copy All"), {}, [this] { CopyAll(); });
    actDelete = NewSecureAction(this, "actDelete", QStringLiteral("Delete"), {}, [this] { DeleteRow(); });
    actDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    // Limits the Delete key to moments when the focus is in a widget that holds this action, or in
    // a child of it. The grid is given the action further down.
    actDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    ResourceHelper::AddActionImages(ImageList)(SecureAction_Save, QStringLiteral("Save"))(SecureAction_Cancel, QStringLiteral("Cancel"));

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addAction(SecureAction_Save);
    tbMain->addSeparator();
    tbMain->addAction(SecureAction_Cancel);
    ControlBarLayout()->addWidget(tbMain);

    // Created ahead of the layout, which takes this pointer by value. For the other controls it
    // takes the address of the member and fills it in.
    frMessageList = TfrBasic::Create<TfrMessageList>();
    using namespace ui::layout;
    ui::layout::Column{ui::layout::Form{{"Service:", Edit{&LabeledEdit_Service, "LabeledEdit_Service"}.ReadOnly()},
                {"No of unallocated contracts:", Edit{&LabeledEdit_ContractCount, "LabeledEdit_ContractCount"}.ReadOnly()},
                {"Sim Serial No:", Edit{&ElEdit_SN, "ElEdit_SN"}},
                {"Matches:", Edit{&LabeledEdit_Matches, "LabeledEdit_Matches"}.ReadOnly()},
                {"Activation:", Widget{&ElDateTimePicker_ActiveDT, "ElDateTimePicker_ActiveDT"}},
                {Check{&chkAllowBackDatedActivation, "chkAllowBackDatedActivation", secaAllowBackdatedActivation->text()}},
                {Row{Check{&CheckBox_CUG, "CheckBox_CUG", secaAllowCUG->text()}, Combo{&ComboBoxEx_CUG, "ComboBoxEx_CUG"}.Grow(1)}},
                {"Trigger No:", Row{Combo{&elcboTriggerNo, "elcboTriggerNo"}.Grow(1),
                                    ToolButton{&sbtnEdit, "sbtnEdit", "...", [this] { EnterTriggerNo(); }}.Hint("Edit"),
                                    ToolButton{&sbtnClear, "sbtnClear", "X"}}},
                {Label{&lblTrigNoExplanation, "lblTrigNoExplanation",
                       "Trigger no to use for added SIM / Lines. Click ... to enter or select from list. Existing individual "
                       "lines may be  edited or cleared  before allocating."}
                     .Setup([](QLabel& Text) { Text.setWordWrap(true); })},
                {"Validation:", frMessageList}},
           Widget{&ElXTreeLines, "ElXTreeLines"}.Grow(1)}
        .AddTo(MainLayout());

    LabeledEdit_ContractCount->setAlignment(Qt::AlignRight);
    // As default action it lends the button its enabled state, so the button follows
    // UpdateRowActions. It clears the trigger number of the focused row, not the choice in the
    // combo box beside it.
    sbtnClear->setDefaultAction(secaClearTriggerNo);
    sbtnClear->setText(QStringLiteral("X"));
    // The picker shows nothing while unassigned.
    ElDateTimePicker_ActiveDT->SetShowCheckBox(true);
    ElDateTimePicker_ActiveDT->SetDisplayFormat(ActivationFormat);
    // Boxes that stand for secure actions follow their rights.
    for (auto [box, action] : {std::pair{chkAllowBackDatedActivation, secaAllowBackdatedActivation}, std::pair{CheckBox_CUG, secaAllowCUG}}) {
        const auto follow = [box, action] { box->setEnabled(action->isEnabled() && action->isVisible()); };
        ui::Connect(action, &QAction::changed, box, follow);
        // The changed signal reports later changes only, so the current state is applied once by
        // hand.
        follow();
    }
    ui::Connect(chkAllowBackDatedActivation, &QCheckBox::toggled, this, [this] { UpdateValidation(); });
    ui::Connect(CheckBox_CUG, &QCheckBox::toggled, this, [this] { CugModeChanged(); });

    // The captions stand in the order of the column enum, colNo with its empty caption first. A
    // new column needs an entry at the same place in both, or texts land under the wrong heading.
    for (const char* caption : {"", "Sim Serial No", "SIM Description", "Inbound Service", "LineNo", "Trigger No", "Ported?",
                                "Sim Stock Account"})
        ElXTreeLines->AddColumn(QString::fromLatin1(caption), 80, ui::EditorKind::None);
    ElXTreeLines->setRootIsDecorated(false);
    ElXTreeLines->SetReadOnly(true);
    ElXTreeLines->SetRowSelect(true);
    // The row numbers stay in view while the grid scrolls sideways.
    ElXTreeLines->SetFixedColumns(1);
    ElXTreeLines->setContextMenuPolicy(Qt::CustomContextMenu);
    ElXTreeLines->addAction(actDelete);
    pmLines = new QMenu(this);
    pmLines->setObjectName(QStringLiteral("pmLines"));
    pmLines->addAction(secaEditTriggerNo);
    pmLines->addAction(actDelete);
    pmLines->addAction(secaCopyTree);
    // For a scroll area the point arrives in viewport coordinates, so the viewport and not the
    // grid has to map it to the screen.
    ui::Connect(ElXTreeLines, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pmLines->popup(ElXTreeLines->viewport()->mapToGlobal(At)); });
    ElXTreeLines->OnDblClick = [this](ui::GridRow*, int) { TfrBasic::ExecuteAction(secaEditTriggerNo); };
    ElXTreeLines->OnItemFocused = [this](ui::GridRow*) { UpdateRowActions(); };
    // The row actions depend on where the focus is as well as on the row. OnItemFocused reports
    // only the row, so leaving or entering the grid is caught through the application.
    FFocusWatch = ui::Connect(qApp, &QApplication::focusChanged, this, [this] { UpdateRowActions(); });

    tmrSerialNo = new QTimer(this);
    tmrSerialNo->setObjectName(QStringLiteral("tmrSerialNo"));
    tmrSerialNo->setSingleShot(true);
    tmrSerialNo->setInterval(1000);
    ui::Connect(tmrSerialNo, &QTimer::timeout, this, [this] { MatchSerialNo(); });
    // Each change restarts the one-second timer, so the server is asked once typing pauses and not
    // for every character. A third character starts it; going back from three to two stops it, and
    // so does clearing the box after a match.
    ui::Connect(ElEdit_SN, &QLineEdit::textChanged, this, [this](const QString& Text) {
        if (Text.length() > 2)
            tmrSerialNo->start();
        else
            tmrSerialNo->stop();
    });

    // Hidden by hand because the CUG box starts unchecked, and its toggled signal, which otherwise
    // sets the visibility, has not fired yet.
    ComboBoxEx_CUG->setVisible(false);
    ui::Connect(ElDateTimePicker_ActiveDT, &ui::NullDateTimePicker::changed, this, [this] { ActivationChanged(); });

    // Tomorrow by the server's clock, left unassigned until the user sets it.
    {
        // The picker's changed signal is already connected. Blocking it keeps this presetting from
        // running ActivationChanged and its contract count.
        const QSignalBlocker quiet(ElDateTimePicker_ActiveDT);
        ElDateTimePicker_ActiveDT->SetDateTime(rtl::ToQDateTime(TOrvoDefaults::ServerToday()).addDays(1));
        ElDateTimePicker_ActiveDT->SetNull(true);
    }
    // Brings the label, the serial number box and the messages to the state of a window without a
    // customer.
    SetContractCount(0);
    UpdateRowActions();
    ElDateTimePicker_ActiveDT->setFocus();
}

// The application's signal is cut here: the base destructors move the focus
// while they take the controls down, after this window has stopped being one.
TfmLineAllocationsToContracts::~TfmLineAllocationsToContracts() { disconnect(FFocusWatch); }

// Repeats two updates of the constructor, because the base call in between may have changed what
// is enabled.
void TfmLineAllocationsToContracts::AfterConstruction()
{
    TfmControlBar::AfterConstruction();
    // The permission check enables what the user may use; the rows and
    // messages decide beyond that.
    UpdateValidation();
    UpdateRowActions();
}

// ---- properties

void TfmLineAllocationsToContracts::SetCustID(int Value)
{
    // An unchanged ID keeps the scanned rows; a new one discards them. With the service still at
    // -1, the first setter called yields a count of 0 and loads no lists. The second one completes
    // the pair and does the real loading, so the order of the two setters does not matter.
    if (Value == FCustID)
        return;
    FCustID = Value;
    CustOrServiceChanged();
}

void TfmLineAllocationsToContracts::SetOutServiceID(int Value)
{
    if (Value == FOutServiceID)
        return;
    FOutServiceID = Value;
    CustOrServiceChanged();
}

QString TfmLineAllocationsToContracts::GetOutService() const { return LabeledEdit_Service->text(); }
void TfmLineAllocationsToContracts::SetOutService(const QString& Value) { LabeledEdit_Service->setText(Value); }
QString TfmLineAllocationsToContracts::GetSerialNo() const { return ElEdit_SN->text(); }
// Goes through textChanged like typing does: a new text of three or more characters starts the
// timer, and the match follows a second later.
void TfmLineAllocationsToContracts::SetSerialNo(const QString& Value) { ElEdit_SN->setText(Value); }
bool TfmLineAllocationsToContracts::GetIsCUG() const { return CheckBox_CUG->isChecked(); }
// Changing the state fires toggled and so runs CugModeChanged; setting the state it already has
// does nothing.
void TfmLineAllocationsToContracts::SetIsCUG(bool Value) { CheckBox_CUG->setChecked(Value); }

int TfmLineAllocationsToContracts::GetCugRateSetTypeId() const
{
    return GetIsCUG() && ComboBoxEx_CUG->currentIndex() >= 0 ? ComboBoxEx_CUG->currentData().toInt() : -1;
}

int TfmLineAllocationsToContracts::GetCugLocId() const
{
    if (!GetIsCUG() || ComboBoxEx_CUG->currentIndex() < 0)
        return -1;
    // A rate set without a location holds an empty QVariant here. toInt would turn that into 0,
    // which could pass for a location ID, so it is mapped to -1 explicitly.
    const QVariant loc = ComboBoxEx_CUG->currentData(CugLocRole);
    return loc.isNull() ? -1 : loc.toInt();
}

QString TfmLineAllocationsToContracts::GetCUGname() const { return ComboBoxEx_CUG->currentText(); }

// Rows matched for the previous customer or service must not be allocated under the new one, so
// the grid is emptied. The count already refreshed the serial number box and the messages, but
// with the old rows still present; both are therefore refreshed again after the clearing.
void TfmLineAllocationsToContracts::CustOrServiceChanged()
{
    RecountContracts();
    ElXTreeLines->Clear();
    UpdateSerialNoEnabled();
    UpdateValidation();
    if (FCustID > 0 && FOutServiceID > 0)
        LoadCugRateSetsAndTriggerNos();
}

// ---- contracts

void TfmLineAllocationsToContracts::RecountContracts()
{
    int count = 0;
    // With either ID below 1 the server is not asked and the count becomes 0. The values stand in
    // the order of the placeholders in the SQL text, so the two must be changed together.
    if (FCustID >= 1 && FOutServiceID >= 1)
        dbproc::QueryDatabase(QStringLiteral("exec dbo.spCountCustAllocatableServiceContracts @CustID = :CustID, "
                                             "@OutServiceID = :OutServiceID, @ActiveDate = :ActiveDate, "
                                             "@CugRateSetTypeId = :CugRateSetTypeId"),
                              {FCustID, FOutServiceID, DateParam(ElDateTimePicker_ActiveDT->NullableDateTime()), GetCugRateSetTypeId()},
                              [&count](db::DataSet& Row) { count = Row.FieldByName(QStringLiteral("ContractCount")).AsInteger(); });
    SetContractCount(count);
}

// The one place that changes the count. The label, the serial number box and the "no contracts"
// message all depend on it and are refreshed with it.
void TfmLineAllocationsToContracts::SetContractCount(int Value)
{
    FContractCount = Value;
    LabeledEdit_ContractCount->setText(QString::number(Value));
    UpdateSerialNoEnabled();
    UpdateValidation();
}

void TfmLineAllocationsToContracts::LoadCugRateSetsAndTriggerNos()
{
    // Emptied first, because the number of entries after the query decides what is preselected.
    ComboBoxEx_CUG->clear();
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewCugRateSetTypesForCust\r\n@custID = :custID, @OutServiceId = :OutServiceId"),
                          {FCustID, FOutServiceID}, [this](db::DataSet& Row) {
                              ComboBoxEx_CUG->addItem(Row.FieldByName(QStringLiteral("RateSetType")).AsString(),
                                                      Row.FieldByName(QStringLiteral("RateSetTypeID")).AsInteger());
                              // A missing location is stored as an empty value and not as a
                              // number, so GetCugLocId can tell it from a real ID.
                              const db::Field& loc = Row.FieldByName(QStringLiteral("LocID"));
                              ComboBoxEx_CUG->setItemData(ComboBoxEx_CUG->count() - 1,
                                                          loc.IsNull() ? QVariant() : QVariant(loc.AsInteger()), CugLocRole);
                          });
    // A single rate set leaves nothing to choose, so it is selected and CUG mode is switched on.
    if (ComboBoxEx_CUG->count() == 1) {
        ComboBoxEx_CUG->setCurrentIndex(0);
        SetIsCUG(true);
    } else if (ComboBoxEx_CUG->count() > 1) {
        // A combo box selects its first entry by itself when it is filled. With several rate sets
        // that would be a silent choice, so the selection is removed and left to the user.
        ComboBoxEx_CUG->setCurrentIndex(-1);
        SetIsCUG(true);
    }
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewSelectableTriggerCodesForCustOutboundService\r\n"
                                         "@custID = :custID, @OutServiceId = :OutServiceId"),
                          {FCustID, FOutServiceID}, [this](db::DataSet& Row) {
                              const QString trigger = Row.FieldByName(QStringLiteral("TriggerNo")).AsString();
                              // A trigger number that is already in the list is not added again,
                              // whether it came twice from the server or was entered by hand.
                              if (elcboTriggerNo->findText(trigger) < 0)
                                  elcboTriggerNo->addItem(trigger);
                          });
    // New rows copy the text shown in this box. Without this line the first entry would be
    // selected on filling and would end up on each scanned row.
    elcboTriggerNo->setCurrentIndex(-1);
    // Needed even if the CUG box was checked before: toggled does not fire then, yet the number of
    // rate sets may have changed.
    UpdateValidation();
}

// Two messages depend on this mode: the one for missing rate sets and the one for trigger numbers
// of CUG lines.
void TfmLineAllocationsToContracts::CugModeChanged()
{
    ComboBoxEx_CUG->setVisible(GetIsCUG());
    UpdateValidation();
}

// ---- validation

void TfmLineAllocationsToContracts::UpdateSerialNoEnabled()
{
    // The grid never holds more SIMs than there are contracts.
    const bool enabled = FContractCount > 0 && ElXTreeLines->TopCount() < FContractCount;
    // With three contracts the box stays open at two rows and closes with the third; deleting a
    // row opens it again. Being open also pulls the focus to it, so callers that care about the
    // focus must look at it after this call.
    ElEdit_SN->setEnabled(enabled);
    if (enabled)
        ElEdit_SN->setFocus();
}

bool TfmLineAllocationsToContracts::ActivationBeforeToday() const
{
    // An unset activation does not count as backdated, as it has a message of its own. The
    // comparison uses the server's date, so a wrong clock on the workstation does not matter.
    return !ElDateTimePicker_ActiveDT->IsNull() &&
           rtl::FromQDateTime(ElDateTimePicker_ActiveDT->DateTime()) < TOrvoDefaults::ServerToday();
}

QString TfmLineAllocationsToContracts::TriggerNoMessage() const
{
    // These two services are the FST ones. Their rule is stricter and goes first: each row needs a
    // trigger number, whether CUG is checked or not.
    const bool fst = FOutServiceID == 213 || FOutServiceID == 214;
    if (!fst && !GetIsCUG())
        return {};
    for (int i = 0; i < ElXTreeLines->TopCount(); ++i) {
        const ui::GridRow& row = *ElXTreeLines->TopRow(i);
        // Say three CUG rows have line numbers starting 0, 8 and 8, and only the second has a
        // trigger number. The first passes by its zero, the second by its trigger, and the third
        // returns the CUG message. For an FST service the first row would already return its
        // message.
        if (!row.CellText(colTriggerNo).isEmpty())
            continue;
        // CUG lines dialled with a leading zero need no trigger number.
        if (!fst && row.CellText(colLineNo).startsWith(QLatin1Char('0')))
            continue;
        return fst ? MsgFstTriggerNo : MsgCugTriggerNo;
    }
    // Reached with an empty grid as well; that case has a message of its own.
    return {};
}

void TfmLineAllocationsToContracts::UpdateValidation()
{
    // Both pointers are null until the constructor has built the controls.
    if (!frMessageList || !ElXTreeLines)
        return;
    const bool backdated = !chkAllowBackDatedActivation->isChecked() && ActivationBeforeToday();
    const QString trigger = TriggerNoMessage();
    // Each pair is a message and whether it applies now, so a message disappears as soon as its
    // cause does. A new rule for saving only needs another pair here.
    frMessageList->ShowOrHideMessage(MsgNoActivation, ElDateTimePicker_ActiveDT->IsNull())(MsgBackdated, backdated)(
        MsgNoContracts, FContractCount == 0)(MsgNoLines, ElXTreeLines->TopCount() == 0)(
        MsgNoCugRateSets, GetIsCUG() && ComboBoxEx_CUG->count() == 0)(MsgFstTriggerNo, trigger == MsgFstTriggerNo)(
        MsgCugTriggerNo, trigger == MsgCugTriggerNo);
    // Starts from the editor's own palette so that only the text colour changes. The other branch
    // puts the normal colour back once the date is valid again.
    QPalette palette = ElDateTimePicker_ActiveDT->Edit()->palette();
    palette.setColor(QPalette::Text, backdated ? QColor(Qt::red) : QApplication::palette().color(QPalette::Text));
    ElDateTimePicker_ActiveDT->Edit()->setPalette(palette);
    // The message list is what decides about saving: one message left in it is enough to disable
    // the action.
    SecureAction_Save->SetEnabled(frMessageList->Count() == 0);
}

void TfmLineAllocationsToContracts::UpdateRowActions()
{
    // The fixed row-number column is a view of its own with its own focus, so a click there must
    // count as being in the grid too.
    const bool focused = ElXTreeLines->hasFocus() || (ElXTreeLines->FixedView() && ElXTreeLines->FixedView()->hasFocus());
    const bool onRow = focused && ElXTreeLines->ItemFocused() != nullptr;
    secaEditTriggerNo->SetEnabled(onRow);
    secaClearTriggerNo->SetEnabled(onRow);
    actDelete->SetEnabled(onRow);
}

void TfmLineAllocationsToContracts::ActivationChanged()
{
    // The messages follow the new date at once. The count comes next because the server counts
    // contracts for the given activation, and setting it validates again with the new number.
    UpdateValidation();
    RecountContracts();
}

// ---- rows

void TfmLineAllocationsToContracts::MatchSerialNo()
{
    // This method is public and can run before the timer fires. Stopping the timer prevents a
    // second match of the same text.
    tmrSerialNo->stop();
    int matches = 0;
    TBulkSimMatch match;
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spMatchSingleLineAndSIM\r\n@CustID = :CustID, @OutServiceID = :OutServiceID, "
                                         "@SerialNo = :SerialNo, @ActiveDateTime = :ActiveDateTime"),
                          {FCustID, FOutServiceID, ElEdit_SN->text(), DateParam(ElDateTimePicker_ActiveDT->NullableDateTime())},
                          [&](db::DataSet& Row) {
                              const auto text = [&Row](const char* Name) { return Row.FieldByName(QLatin1String(Name)).AsString(); };
                              const auto id = [&Row](const char* Name) { return Row.FieldByName(QLatin1String(Name)).AsInteger(); };
                              matches = id("Matches");
                              // The remaining columns are read only for a unique match. For any
                              // other number, match keeps its defaults and is not used.
                              if (matches != 1)
                                  return;
                              match = {text("SerialNo"), id("InventoryID"), text("StockDescr"), id("StockID"),
                                       text("InService"), id("InServiceID"), text("LineNo"), id("LineID"),
                                       Row.FieldByName(QStringLiteral("ported")).AsBoolean(), text("StockAcctName"), id("StockCustID")};
                          });
    // A result of 0 or 3 stays on show and the typed text stays in the box, so the user can
    // correct or extend it. Without any result row the display is 0 as well.
    LabeledEdit_Matches->setText(QString::number(matches));
    if (matches == 1) {
        AddOrSelectRow(match);
        // Has to follow the adding of the row, since it compares the number of rows with the
        // contracts. The row may have used up the last one.
        UpdateSerialNoEnabled();
        UpdateValidation();
        ElEdit_SN->clear();
        LabeledEdit_Matches->clear();
        // The box is closed when the last contract has found its row, and a disabled control
        // cannot take the focus.
        if (ElEdit_SN->isEnabled())
            ElEdit_SN->setFocus();
    }
    ElXTreeLines->AutoSizeColumns();
}

void TfmLineAllocationsToContracts::AddOrSelectRow(const TBulkSimMatch& Match)
{
    ui::GridRow* row = nullptr;
    // Compares with the serial number the server returned, not with the typed text, so a partial
    // entry still finds its row. A SIM scanned twice only gets the focus back on its row, which
    // keeps its trigger number.
    for (int i = 0; i < ElXTreeLines->TopCount() && !row; ++i)
        if (ElXTreeLines->TopRow(i)->CellText(colSerialNo) == Match.SerialNo)
            row = ElXTreeLines->TopRow(i);
    if (!row) {
        row = ElXTreeLines->AddRow();
        // The row is already in the grid, so the number of rows is its own number: 1 for the
        // first.
        row->SetCellText(colNo, QString::number(ElXTreeLines->TopCount()));
        const auto cell = [row](int Column, const QString& Text, int Tag = 0) {
            row->SetCellText(Column, Text);
            row->SetCellTag(Column, Tag);
        };
        // The text is for the user and the tag carries the ID. AllocateLines reads the SIM, the
        // line and the stock account from the tags of these columns, so a tag may not move to
        // another column without changing that code.
        cell(colSerialNo, Match.SerialNo, Match.InventoryID);
        cell(colStockDescr, Match.StockDescr, Match.StockID);
        cell(colInService, Match.InService, Match.InServiceID);
        cell(colLineNo, Match.LineNo, Match.LineID);
        // Copied at this moment: a later choice in the combo box applies to the rows added after
        // it and leaves this one alone.
        cell(colTriggerNo, elcboTriggerNo->currentText());
        cell(colPorted, Match.Ported ? QStringLiteral("Yes") : QStringLiteral("No"));
        cell(colStockAcct, Match.StockAcctName, Match.StockCustID);
    }
    ElXTreeLines->SetItemFocused(row);
}

void TfmLineAllocationsToContracts::RenumberRows()
{
    // Deleting row 2 of 3 leaves the numbers 1 and 3; this makes them 1 and 2 again.
    for (int i = 0; i < ElXTreeLines->TopCount(); ++i)
        ElXTreeLines->TopRow(i)->SetCellText(colNo, QString::number(i + 1));
}

void TfmLineAllocationsToContracts::DeleteRow()
{
    if (ui::GridRow* row = ElXTreeLines->ItemFocused())
        ElXTreeLines->DeleteRow(row);
    // The shorter grid may open the serial number box, which then takes the focus.
    // UpdateRowActions therefore comes last, when focus and focused row are settled.
    UpdateSerialNoEnabled();
    RenumberRows();
    UpdateValidation();
    UpdateRowActions();
}

void TfmLineAllocationsToContracts::CopyAll()
{
    QStringList lines;
    QStringList captions;
    for (int column = 0; column < colCount; ++column)
        captions << ElXTreeLines->ColumnCaption(column);
    // Tabs between cells and line breaks between rows let a spreadsheet take the text as a table.
    // The first caption is empty, so the heading line starts with a tab and the columns stay
    // aligned with the rows. The IDs in the tags are not copied.
    lines << captions.join(QLatin1Char('\t'));
    for (int i = 0; i < ElXTreeLines->TopCount(); ++i) {
        QStringList cells;
        for (int column = 0; column < colCount; ++column)
            cells << ElXTreeLines->TopRow(i)->CellText(column);
        lines << cells.join(QLatin1Char('\t'));
    }
    QApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

// ---- trigger numbers

void TfmLineAllocationsToContracts::EnterTriggerNo()
{
    std::unique_ptr<TfmTelephoneNoEntry> entry(TfmBasic::Create<TfmTelephoneNoEntry>());
    entry->SetTelNo(elcboTriggerNo->currentText());
    // Cancelling keeps the present choice, while confirming an empty number removes it. Either way
    // the rows already in the grid keep theirs.
    if (ui::ShowModal(*entry) != ui::ModalResult::mrOk)
        return;
    const QString number = entry->GetTelNo();
    if (number.isEmpty()) {
        elcboTriggerNo->setCurrentIndex(-1);
        return;
    }
    // An unknown number is added first, so the lookup below finds an entry whether the number is
    // new or not.
    if (elcboTriggerNo->findText(number) < 0)
        elcboTriggerNo->addItem(number);
    elcboTriggerNo->setCurrentIndex(elcboTriggerNo->findText(number));
}

void TfmLineAllocationsToContracts::EditRowTriggerNo()
{
    ui::GridRow* row = ElXTreeLines->ItemFocused();
    if (!row)
        return;
    std::unique_ptr<TfmEditTriggerNo> dialog(TfmBasic::Create<TfmEditTriggerNo>());
    QStringList triggers;
    // The dialog offers the same numbers as the combo box, including those entered by hand.
    for (int i = 0; i < elcboTriggerNo->count(); ++i)
        triggers << elcboTriggerNo->itemText(i);
    dialog->SetTriggerNoList(triggers);
    dialog->SetTriggerNo(row->CellText(colTriggerNo));
    if (ui::ShowModal(*dialog) != ui::ModalResult::mrOk)
        return;
    // The number goes to this row alone and is not added to the combo box.
    row->SetCellText(colTriggerNo, dialog->GetTriggerNo());
    // A filled or emptied trigger number can settle or raise a trigger message, and with it allow
    // or stop saving.
    UpdateValidation();
}

void TfmLineAllocationsToContracts::ClearRowTriggerNo()
{
    if (ui::GridRow* row = ElXTreeLines->ItemFocused()) {
        row->SetCellText(colTriggerNo, QString());
        UpdateValidation();
    }
}

// ---- allocation

void TfmLineAllocationsToContracts::AllocateLines()
{
    // Validation runs when something changes, not as time passes. A window left open past midnight
    // may still offer saving for a day that is over by now, so the date is checked again here.
    if (!chkAllowBackDatedActivation->isChecked() && ActivationBeforeToday())
        throw EOrvoException(QStringLiteral("Activation Date may NOT be in the past"));
    // One moment for the count and the hand-out: the activation shown.
    const rtl::TDateTime active = rtl::FromQDateTime(ElDateTimePicker_ActiveDT->DateTime());
    QStringList notAllocated;
    TdmLineAllocationsToContract dm;
    dm.InTransaction([&] {
        // Another user may have allocated one of the contracts meanwhile.
        const int shown = FContractCount;
        // This overwrites FContractCount, which is why the old number is copied first. If 5 were
        // shown and 4 remain, the step ends with an error and the window shows 4; the next attempt
        // compares 4 with 4 and goes on.
        RecountContracts();
        if (FContractCount != shown)
            throw EOrvoException(QStringLiteral("No. of unallocated contracts changed from %1 to %2!\r\nCannot Save!")
                                     .arg(shown)
                                     .arg(FContractCount));
        QList<int> contracts;
        // Asks for no more contracts than there are rows. The values again follow the
        // placeholders, whose order differs from the one in RecountContracts.
        dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewCustAllocatableServiceContracts @CustID = :CustID, "
                                             "@OutServiceID = :OutServiceID, @MaxCount = :MaxCount, "
                                             "@CugRateSetTypeId = :CugRateSetTypeId, @ActiveDate = :ActiveDate"),
                              {FCustID, FOutServiceID, ElXTreeLines->TopCount(), GetCugRateSetTypeId(),
                               QVariant::fromValue(active)},
                              [&contracts](db::DataSet& Row) { contracts << Row.FieldByName(QStringLiteral("ContractID")).AsInteger(); });
        // Rows beyond the contracts handed out stay unallocated.
        for (int k = 0; k < ElXTreeLines->TopCount(); ++k) {
            const ui::GridRow& row = *ElXTreeLines->TopRow(k);
            // With five rows and three contracts, rows 0 to 2 are allocated, and the serial
            // numbers of rows 3 and 4 are kept for the message.
            if (k >= contracts.size()) {
                notAllocated << row.CellText(colSerialNo);
                continue;
            }
            // Row k gets contract k, so the order in which the server lists the contracts decides
            // the pairing. Outside CUG mode both CUG IDs go as -1.
            dm.AllocateLine(contracts[k], row.CellTag(colLineNo), row.CellTag(colSerialNo), row.CellTag(colStockAcct), active,
                            GetCugRateSetTypeId(), GetCugLocId(), row.CellText(colTriggerNo), GetIsCUG());
        }
    });
    // Shown after the transaction has ended, so it is not held open while the user reads. In the
    // example above it says 3 contracts for 5 SIMs.
    if (!notAllocated.isEmpty())
        ui::MessageDlg(QStringLiteral("Only %1 unallocated contract(s) were handed out for %2 SIM(s).\r\nNot allocated: %3")
                           .arg(ElXTreeLines->TopCount() - notAllocated.size())
                           .arg(ElXTreeLines->TopCount())
                           .arg(notAllocated.join(QStringLiteral(", "))),
                       ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK, 0, this);
    // An exception in the transaction skips this line, so after a failure the window stays open
    // with its rows. Rows that merely got no contract do not prevent the closing.
    CloseWithResult(ui::ModalResult::mrOk);
}

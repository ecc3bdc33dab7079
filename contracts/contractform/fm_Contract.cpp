/*
 * Edits one contract in a tabbed window whose controls are themselves the contract: the getters
 * near the end read the widgets, the setters fill them, and saving goes through the base form.
 * Copy_ fills everything with FFilling set, which mutes the change handlers, and then applies the
 * locks and the billing message once. Choosing a service matters most, because SetOutServiceID
 * builds the allocation frame that holds the leases and lease counts, so the service must be set
 * before either of them. FSaved remembers which fields were set when the contract was loaded, and
 * the locks and disconnection checks compare against it. Charges, tariff periods and value-added
 * periods live in their grids and are read back on each request.
 */
#include "fm_Contract.h"
#include "shell/base/fr_basic.h"
#include "billing/charges/fm_Charge.h"
#include "catalogue/services/un_IOrvoService.h"
#include "contracts/allocations/fr_ContractLeases.h"
#include "contracts/allocations/fr_InventoryAllocations.h"
#include "contracts/allocations/fr_LineAllocations.h"
#include "contracts/billingview/fr_ContractDisconBillingStatus.h"
#include "contracts/contract/dm_Contracts.h"
#include "contracts/leases/fm_ContractActiveLeaseCounts.h"
#include "contracts/perioddialogs/fm_ContractTariffType.h"
#include "contracts/perioddialogs/fm_VASContractTariffType.h"
#include "contracts/periods/un_ContractTariffTypeElXTreeItem.h"
#include "contracts/renewals/fr_SelectContractTerm.h"
#include "contracts/renewalstab/fr_ContractTerms.h"
#include "contracts/updatetypes/un_ContractUpdateTypes.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/controls/un_ControlData.h"
#include "core/data/un_DataInterface.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_OrvoLists.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Default.h"
#include "customers/record/un_Customers.h"
#include "parties/companies/un_Companies.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "parties/persons/un_CustContacts.h"
#include "platform/ui/ui_EditKeys.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "shell/users/fm_ViewUsers.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QBoxLayout>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

// Named rather than file-local: the library's files are compiled in batches.
namespace ContractForm {
// The first two formats go to the date pickers. RowDateFormat writes the value-added rows, whose
// text EditVASTariff parses back with StdStrToDateTime, so a changed row format must stay readable
// by that function.
const QString LongFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
const QString ShortFormat = QStringLiteral("yyyy/MM/dd");
const QString RowDateFormat = QStringLiteral("yyyy/mm/dd hh:mm:ss");
// These kinds are passed to GetFilteredUpdateSubTypes in RebuildReasonLists and decide which
// reasons each of the three combos offers.
constexpr int NewLineReasonKind = 0, DisconReasonKind = 2, LateDisconReasonKind = 6;
// ReloadTerms preselects this term, provided the term list offers it.
constexpr int DefaultTermID = 3;
// For a company in this country SetCustomerID gives the unlock-disconnection action a different
// security ID.
constexpr int CountryWithOwnDisconRight = 2;
// Column numbers of the value-added tree. The ID role of vasCaption is set to -1 on rows added
// here, the ID role of vasActive holds the tariff type ID, and the hidden vasGroup column holds
// the tariff type group as text.
constexpr int vasCaption = 0, vasActive = 1, vasDiscon = 2, vasLastModified = 3, vasLastModifiedBy = 4, vasGroup = 5;

// Drops the time of Day and adds 23:59:59, so a day at 10:15 gives the same day at 23:59:59 and
// never runs into the next one.
rtl::TDateTime EndOfDay(rtl::TDateTime Day) { return rtl::DateOf(Day).Value + rtl::EncodeTime(23, 59, 59, 0).Value; }

// The number in a cell with its thousands separators, or Default.
rtl::Currency CellAmount(const QString& Text, rtl::Currency Default)
{
    // "1,234.50" becomes "1234.50" before the conversion. Text that still is no number, such as an
    // empty cell, gives Default instead of an exception.
    return rtl::StrToCurrDef(QString(Text).remove(QLatin1Char(',')).trimmed(), Default);
}

// Returns -1 when nothing is selected, which is how the contract's ID properties express "none".
int ComboID(const QComboBox& Combo)
{
    // The combos are filled with addItem, which stores the ID under Qt::UserRole, so this lookup
    // depends on OrvoIDRole being that same role.
    return Combo.currentIndex() < 0 ? -1 : Combo.currentData(OrvoIDRole).toInt();
}

// An ID that the list does not hold makes findData return -1, which clears the selection without
// an error. That is why the lists must be filled before an ID is selected.
void SelectComboID(QComboBox& Combo, int ID)
{
    Combo.setCurrentIndex(ID == -1 ? -1 : Combo.findData(ID, OrvoIDRole));
}

} // namespace ContractForm

// Builds the window in an order that later steps rely on: first the actions, then the layout,
// which fills the control members through the addresses given to it, then columns, menus and
// handlers, and last the date views and the renewals tab. Code that touches a control has to come
// after the layout expression that creates it.
TfmContract::TfmContract(QWidget* AOwner)
    : TfmBasicDBEditCust(AOwner), FCharges(std::make_unique<TOrvoChargeList>()),
      FRenewals(std::make_unique<TOrvoContractRenewalList>()),
      FVASTariffTypes(std::make_unique<TOrvoVASContractTariffTypeList>()),
      FNoLeaseCounts(std::make_unique<TOrvoContractActiveLeaseCountList>())
{
    setObjectName(QStringLiteral("fmContract"));
    setWindowTitle(QStringLiteral("Contract"));
    setMinimumSize(760, 560);
    actSave->SetSecurityID(SaveSecurityID);
    // Undo takes back the term unlock before the record is shown again. FSavedFieldsUnlocked is
    // not reset here and keeps its value.
    actUndo->OnExecute = [this](TSecureAction&) {
        FTermUnlocked = false;
        secaUnlockTerm->setChecked(false);
        ApplyLocks();
        DoDataModeAction();
    };

    actEditCharge = NewSecureAction(ActionList1, "actEditCharge", QStringLiteral("Edit"), {}, EditChargeSecurityID,
                                    [this] { EditCharge(); });
    secaUnlockCharges = NewSecureAction(ActionList1, "secaUnlockCharges", QStringLiteral("Unlock Charges"), {},
                                        UnlockChargesSecurityID, [this] { UnlockCharges(); });
    secaClearOnceOffCompleted = NewSecureAction(ActionList1, "secaClearOnceOffCompleted", QStringLiteral("Clear Once Off Completed"),
                                                {}, ClearOnceOffCompletedSecurityID, [this] { ClearOnceOffCompleted(); });
    secaClearOnceOffCompleted->setCheckable(true);
    actInsertTariffType = NewSecureAction(ActionList1, "actInsertTariffType", QStringLiteral("&Add"), {}, [this] { InsertTariffType(); });
    actEditTariffType = NewSecureAction(ActionList1, "actEditTariffType", QStringLiteral("&Edit"), {}, [this] { EditTariffType(); });
    // Running this merely enables Add again after UpdateTariffActions has disabled it. The effect
    // lasts until the periods are next set, because SetContractTariffTypes applies the rule anew.
    secaAllowChangeZavContractTariff =
        NewSecureAction(ActionList1, "secaAllowChangeZavContractTariff", QStringLiteral("Contract, Zav, Allow tariff change."), {},
                        AllowChangeZavTariffSecurityID, [this] { actInsertTariffType->SetEnabled(true); });
    actVASTariffAdd = NewSecureAction(ActionList1, "actVASTariffAdd", QStringLiteral("&Add"), {}, [this] { AddVASTariff(); });
    actVASTariffEdit = NewSecureAction(ActionList1, "actVASTariffEdit", QStringLiteral("&Edit"), {}, [this] { EditVASTariff(); });
    ResourceHelper::AddActionImages(ImageList)(actInsertTariffType, QStringLiteral("New"))(actEditTariffType, QStringLiteral("Edit"))(
        actVASTariffAdd, QStringLiteral("New"))(actVASTariffEdit, QStringLiteral("Edit"));
    secaChooseOwner = NewSecureAction(ActionList1, "secaChooseOwner", QStringLiteral("Owner: "), {}, [this] { ChooseOwner(); });
    secaAllowChangeContractOwner = NewSecureAction(ActionList1, "secaAllowChangeContractOwner", QStringLiteral("Change contract owner"),
                                                   {}, ChangeOwnerSecurityID);
    secaDisconnectContract = NewSecureAction(ActionList1, "secaDisconnectContract", QStringLiteral("Unlock Discon Date"), {},
                                             UnlockDisconSecurityID, [this] {
                                                 FDisconUnlocked = !FDisconUnlocked;
                                                 secaDisconnectContract->setChecked(FDisconUnlocked);
                                             });
    secaDisconnectContract->setCheckable(true);
    // Both term actions carry the same security ID and run UnlockTerm, which sets the check mark
    // itself according to the outcome.
    secaUnlockTerm = NewSecureAction(ActionList1, "secaUnlockTerm", QStringLiteral("Unlock Term"), {}, UnlockTermSecurityID,
                                     [this] { UnlockTerm(); });
    secaUnlockTerm->setCheckable(true);
    secaAllowChangeTerm = NewSecureAction(ActionList1, "secaAllowChangeTerm", QStringLiteral("Allow change expiry date"), {},
                                          UnlockTermSecurityID, [this] { UnlockTerm(); });
    // The locks are worked out from FSavedFieldsUnlocked, so they are applied again straight after
    // each flip.
    actUnlockSavedFields = NewSecureAction(ActionList1, "actUnlockSavedFields", QStringLiteral("&Unlock certain other Saved fields"),
                                           {}, UnlockSavedFieldsSecurityID, [this] {
                                               FSavedFieldsUnlocked = !FSavedFieldsUnlocked;
                                               actUnlockSavedFields->setChecked(FSavedFieldsUnlocked);
                                               ApplyLocks();
                                           });
    actUnlockSavedFields->setCheckable(true);
    actEditContractActiveLeaseCounts = NewSecureAction(ActionList1, "actEditContractActiveLeaseCounts",
                                                       QStringLiteral("Change Active Lease Counts"), {},
                                                       [this] { EditActiveLeaseCounts(); });

    const auto picker = [](const QString& Format, bool Nullable, bool ReadOnly) {
        return [Format, Nullable, ReadOnly](ui::NullDateTimePicker& P) {
            P.SetShowCheckBox(Nullable);
            P.SetDisplayFormat(Format);
            P.SetReadOnly(ReadOnly);
            P.SetNullText(QStringLiteral("<none>"));
        };
    };
    using ContractForm::LongFormat;
    using ContractForm::ShortFormat;
    using namespace ui::layout;
    // RunGuarded shows a failure in the owner dialog as a message. An exception must not travel
    // out of a handler into the Qt event loop.
    Row{Label{&lblOwner, "lblOwner", "Owner: "},
        ToolButton{&btnOwner, "btnOwner", "...", [this] { RunGuarded([this] { secaChooseOwner->Execute(); }); }},
        Edit{&edtOwner, "edtOwner"}.ReadOnly().Grow(1)}
        .AddTo(MainLayout(), 2);
    // On a line of its own: shown after the window is laid out, beside the
    // owner it would run past the window's right edge.
    Label{&lblNoAllocationWarning, "lblNoAllocationWarning", QStringLiteral("Contract not active \u2013 please allocate a line or inventory item")}
        .Setup([](QLabel& L) { L.setStyleSheet(QStringLiteral("color: red")); })
        .AddTo(MainLayout(), 3);
    // Each address passed here receives its control, so these members are unset until this
    // expression has run. The "X" buttons beside two combos set index -1, because a non-editable
    // combo gives the user no other way back to "no reason" or "no contact". The allocations panel
    // starts with just a placeholder, and SetOutServiceID adds the real frame.
    Tabs{&pcMain, "pcMain",
         Tab{&tsGeneral, "tsGeneral", "General",
             // The fields scroll when the window is lower than they need,
             // instead of being squeezed over one another; the charges stay below them.
             Scroll{&sbGeneral, "sbGeneral",
             Panel{&pnlGeneral, "pnlGeneral",
             Form{{"Service:", Edit{&edtService, "edtService"}.ReadOnly()},
                  {Widget{&frSelectEntity, "frSelectEntity"}},
                  {"No. of SIP Trunks:", Edit{&edtNoOfSipTrunks, "edtNoOfSipTrunks"}.ReadOnly()},
                  {"Signed:", Widget{&dtpSigned, "dtpSigned"}.Setup(picker(LongFormat, false, false))},
                  {"Reason:", Combo{&frNewlineReason, "frNewlineReason"}},
                  {Check{&chkCdrExtension, "chkCdrExtension", "Cdr Extension data?"}.Hint("Get Cdr Extension Data for this contract?")},
                  {"Future Cancellation Date:", Widget{&dtpFutureCancellation, "dtpFutureCancellation"}.Setup(picker(ShortFormat, true, false))},
                  {"Trial end:", Widget{&dtpTrialEnd, "dtpTrialEnd"}.Setup(picker(LongFormat, true, false))},
                  {"Sales Date:", Widget{&dtpSalesDate, "dtpSalesDate"}.Setup(picker(LongFormat, false, true))},
                  {"Reason for late Disconnection:",
                   Row{Combo{&cboLateDisconReason, "cboLateDisconReason"}.Grow(1),
                       ToolButton{&btnClearLateDisconReason, "btnClearLateDisconReason", "X",
                                  [this] { cboLateDisconReason->setCurrentIndex(-1); }}}},
                  {"Active:", Widget{&dtpActive, "dtpActive"}.Setup(picker(LongFormat, true, true))},
                  {"Discon. Sales Date:", Widget{&dtpDisconSalesDate, "dtpDisconSalesDate"}.Setup(picker(LongFormat, true, true))},
                  {Widget{&pnlBillingStatus, "pnlBillingStatus"}},
                  {"Disconnected:", Row{Widget{&dtpDiscon, "dtpDiscon"}.Setup(picker(LongFormat, true, false)),
                                        Label{&lblDisconMessage, "lblDisconMessage", "Invalid backdate!"}.Setup([](QLabel& L) {
                                            L.setStyleSheet(QStringLiteral("color: red"));
                                        })}},
                  {"Reason:", Combo{&frDisconReason, "frDisconReason"}},
                  {Widget{&frSelectContractTerm, "frSelectContractTerm"}},
                  {Label{&lblDetails, "lblDetails", "Details:"}.Buddy(&memDetails), Memo{&memDetails, "memDetails"}},
                  {"Expiry Date:", Widget{&dtpExpiry, "dtpExpiry"}.Setup(picker(ShortFormat, true, true))},
                  {"Sales Rep Code:", Edit{&edtSalesRepCode, "edtSalesRepCode"}.MaxLength(50)},
                  {"Retention:", Row{Combo{&cboRetention, "cboRetention"}.Grow(1),
                                     ToolButton{&btnClearRetention, "btnClearRetention", "X", [this] { cboRetention->setCurrentIndex(-1); }}}}}}}
                 .Setup([](QScrollArea& Area) {
                     Area.setFrameShape(QFrame::NoFrame);
                     Area.setMinimumHeight(260);
                 })
                 .Grow(3),
             Label{static_cast<QLabel**>(nullptr), "lblRecurringCharges", "Recurring Charges:"},
             Widget{&tvCharges, "tvCharges"}},
         Tab{&tsAllocations, "tsAllocations", "Allocations && Tariffs",
             Panel{&pnlAllocations, "pnlAllocations",
                   Column{Label{&lblAllocationsPlaceholder, "lblAllocationsPlaceholder",
                                "Allocations are only available once a service has been selected."}}},
             Form{{"Comparative Tariff:", Combo{&cboComparativeTariff, "cboComparativeTariff"}}},
             Label{static_cast<QLabel**>(nullptr), "lblTariffs", "Tariffs:"},
             Widget{&tvTariffTypes, "tvTariffTypes"},
             Label{static_cast<QLabel**>(nullptr), "lblVASTariffs", "Value Added Service Tariffs:"},
             Widget{&lvVASTariffs, "lvVASTariffs"}},
         Tab{&tsRenewals, "tsRenewals", "Renewals"}}
        .AddTo(MainLayout());
    lblNoAllocationWarning->hide();
    lblDisconMessage->hide();
    frSelectContractTerm->SetComboBoxReadOnly(false);

    PrepareChargeTree(*tvCharges);
    tvCharges->SetSections({QStringLiteral("Description"), QStringLiteral("Qty"), QStringLiteral("Default Charge"),
                            QStringLiteral("Charge per unit"), QStringLiteral("Upsell"), QStringLiteral("Once Off"),
                            QStringLiteral("Once Off Completed"), QStringLiteral("For Dealer"), QStringLiteral("Last Modified By"),
                            QStringLiteral("Last Modified DT"), QStringLiteral("Comments")});
    for (const QString& title : ContractTariffTypeColumnTitles())
        tvTariffTypes->AddColumn(ui::GridColumn{title});
    // Makes the grid create this row type for every row. TariffRow and the tariff methods cast
    // without a check, so the factory has to be set before the first row is added.
    tvTariffTypes->RowFactory = [] { return std::unique_ptr<ui::GridRow>(new TOrvoContractTariffTypeElXTreeItem); };
    // The six columns match the vas constants 0 to 5. The last one has no title because it is
    // hidden.
    lvVASTariffs->setColumnCount(6);
    lvVASTariffs->setHeaderLabels({QStringLiteral("Value Added Tariff"), QStringLiteral("Activation Date"),
                                   QStringLiteral("Disconnection Date"), QStringLiteral("Last Modified"),
                                   QStringLiteral("Last Modified By"), QString()});
    // Hidden, not removed: the tariff type group stored there goes back into the dialog when the
    // row is edited.
    lvVASTariffs->setColumnHidden(ContractForm::vasGroup, true);
    lvVASTariffs->setRootIsDecorated(false);
    lvVASTariffs->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvVASTariffs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (QComboBox* combo : {frNewlineReason, frDisconReason, cboLateDisconReason, cboRetention, cboComparativeTariff})
        combo->setEditable(false);
    // The filter rejects unwanted characters in the sales code as they are typed and turns Enter
    // in the charge tree into an edit; see eventFilter.
    edtSalesRepCode->installEventFilter(this);
    tvCharges->installEventFilter(this);
    // Covers what the key filter does not see, such as pasted text or a value set by code. setText
    // raises textChanged again, and the comparison ends that second round as soon as there is
    // nothing left to remove.
    ui::Connect(edtSalesRepCode, &QLineEdit::textChanged, this, [this](const QString& Text) {
        const QString kept = contractform::SalesRepCodeOnly(Text);
        if (kept != Text)
            edtSalesRepCode->setText(kept);
    });

    // Pop-up menus.
    pmGeneral = new QMenu(this);
    for (QAction* a : {static_cast<QAction*>(secaDisconnectContract), static_cast<QAction*>(secaUnlockTerm),
                       static_cast<QAction*>(actUnlockSavedFields), static_cast<QAction*>(actEditContractActiveLeaseCounts)})
        pmGeneral->addAction(a);
    tsGeneral->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(tsGeneral, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pmGeneral->popup(tsGeneral->mapToGlobal(At)); });
    pmCharges = new QMenu(this);
    pmCharges->addAction(actEditCharge);
    pmCharges->addAction(secaUnlockCharges);
    pmCharges->addAction(secaClearOnceOffCompleted);
    tvCharges->setContextMenuPolicy(Qt::CustomContextMenu);
    // The row under the menu decides what is enabled and visible, so the actions are updated
    // before the menu appears.
    ui::Connect(tvCharges, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        UpdateChargeActions();
        pmCharges->popup(tvCharges->viewport()->mapToGlobal(At));
    });
    ui::Connect(tvCharges, &QTreeWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { TfrBasic::ExecuteAction(actEditCharge); }); });
    ui::Connect(tvCharges, &QTreeWidget::currentItemChanged, this, [this] { UpdateChargeActions(); });
    pmTariffs = new QMenu(this);
    pmTariffs->addAction(actEditTariffType);
    pmTariffs->addAction(actInsertTariffType);
    pmTariffs->addAction(secaAllowChangeZavContractTariff);
    tvTariffTypes->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(tvTariffTypes, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        actEditTariffType->SetEnabled(tvTariffTypes->Selected() != nullptr);
        pmTariffs->popup(tvTariffTypes->viewport()->mapToGlobal(At));
    });
    // Goes straight to EditTariffType, which itself returns when no row is selected.
    ui::Connect(tvTariffTypes, &QAbstractItemView::doubleClicked, this, [this] { RunGuarded([this] { EditTariffType(); }); });
    pmVAS = new QMenu(this);
    pmVAS->addAction(actVASTariffAdd);
    pmVAS->addAction(actVASTariffEdit);
    lvVASTariffs->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(lvVASTariffs, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        actVASTariffEdit->SetEnabled(lvVASTariffs->currentItem() != nullptr);
        pmVAS->popup(lvVASTariffs->viewport()->mapToGlobal(At));
    });
    ui::Connect(lvVASTariffs, &QTreeWidget::itemDoubleClicked, this, [this] { RunGuarded([this] { EditVASTariff(); }); });

    // Date pickers: the handlers first, then the views that chain them.
    dtpDiscon->OnCheckBoxChange = [this](ui::NullDateTimePicker*) {
        if (!FFilling)
            RunGuarded([this] { DisconnectionTicked(); });
    };
    ui::Connect(dtpDiscon, &ui::NullDateTimePicker::changed, this, [this] {
        if (!FFilling)
            DisconnectionChanged(false);
    });
    // Whether an activation date is set is one of the inputs to the locks.
    ui::Connect(dtpActive, &ui::NullDateTimePicker::changed, this, [this] {
        if (!FFilling)
            ApplyLocks();
    });
    // These objects wrap the pickers, and the getters hand out the objects themselves. A caller
    // that keeps one therefore holds the control's value, not a snapshot of it, and assigning to
    // it changes what the window shows.
    FActiveDate = std::make_shared<TElDTPNullDateTime>(dtpActive);
    FDisconDate = std::make_shared<TElDTPNullDateTime>(dtpDiscon);
    FDisconSalesDate = std::make_shared<TElDTPNullDateTime>(dtpDisconSalesDate);
    FExpiryDate = std::make_shared<TElDTPNullDateTime>(dtpExpiry);
    FTrialEndDate = std::make_shared<TElDTPNullDateTime>(dtpTrialEnd);
    FFutureCancellationDate = std::make_shared<TElDTPNullDateTime>(dtpFutureCancellation);
    // Ignored while filling, because selecting the stored term would otherwise compute a new
    // expiry date over the stored one.
    frSelectContractTerm->OnChange = [this](QObject*) {
        if (!FFilling)
            TermChosen();
    };

    // The renewals tab reads the contract through this form, so it gets its pointer here, before
    // SetContractRenewals can ask it to show anything.
    frContractTerms = TfrBasic::Create<TfrContractTerms>(tsRenewals);
    frContractTerms->setObjectName(QStringLiteral("frContractTerms"));
    tsRenewals->layout()->addWidget(frContractTerms);
    frContractTerms->SetContract(this);
    edtNoOfSipTrunks->setText(QStringLiteral("0"));
    pcMain->setCurrentWidget(tsGeneral);
}

// The billing frame may have been created on demand and placed in the panel. Deleting a Qt child
// first is allowed, as it detaches itself from its parent and is not deleted a second time.
TfmContract::~TfmContract()
{
    delete FBillingStatus;
    FBillingStatus = nullptr;
}

// Runs once the object is complete. SetDefaults mutes the handlers, so the locks have to be
// applied explicitly afterwards.
void TfmContract::AfterConstruction()
{
    TfmBasicDBEditCust::AfterConstruction();
    SetDefaults();
    ApplyLocks();
}

TfmBasicDBEditDef TfmContract::GetDefinition() const { return {DataInterfaceClassOf<TOrvoContracts>(), IOrvoContract::IID}; }

// An action without a security ID (-1) is allowed for everybody. If an ID is set but there is no
// action list to ask, the answer is no.
bool TfmContract::Permitted(const TSecureAction* Action)
{
    const int id = Action->GetSecurityID();
    if (id == -1)
        return true;
    TSecureActionList* list = TSecureAction::GetSecureActionList();
    return list && list->HasPermission(id);
}

// Wraps work started from a control's signal: a std::exception ends up as a message to the user,
// and other exception types pass through. Steps can therefore throw to refuse something, as
// DisconnectionTicked does.
void TfmContract::RunGuarded(const std::function<void()>& Step)
{
    try {
        Step();
    } catch (const std::exception& e) {
        ShowError(e);
    }
}

// Adds the rules that depend on the contract to those of the base form. It has to run again
// whenever the service or a security ID changes, which is why SetOutServiceID and SetCustomerID
// call it.
void TfmContract::CheckViewPerm()
{
    // The base class goes first, so the special cases below override what it decided. The null
    // checks allow a call before the actions and the owner button exist.
    TfmBasicDBEditCust::CheckViewPerm();
    if (!secaAllowChangeZavContractTariff)
        return;
    secaAllowChangeZavContractTariff->SetVisible(Permitted(secaAllowChangeZavContractTariff) && FOutServiceID == SmsGatewayServiceID);
    // A new contract's charges may be edited and unlocked by anyone.
    if (IsNewContract()) {
        actEditCharge->SetAllowEnabled(true);
        secaUnlockCharges->SetAllowEnabled(true);
    }
    if (btnOwner)
        btnOwner->setEnabled(IsNewContract() || Permitted(secaAllowChangeContractOwner));
}

// Gives a fresh form its dates without waking the handlers. Signing, sales and activation start at
// the beginning of the server's day, while disconnection, trial end and disconnection sales get
// 23:59:59.
void TfmContract::SetDefaults()
{
    FFilling = true;
    const rtl::TDateTime today = TOrvoDefaults::ServerToday();
    const QDateTime start = rtl::ToQDateTime(today);
    const QDateTime end = rtl::ToQDateTime(ContractForm::EndOfDay(today));
    dtpSigned->SetDateTime(start);
    dtpSalesDate->SetDateTime(start);
    dtpActive->SetDateTime(start);
    // Unticked means null, yet the picker keeps the date put in above and can propose it once the
    // user ticks the box.
    dtpActive->SetChecked(false);
    for (ui::NullDateTimePicker* p : {dtpDiscon, dtpTrialEnd, dtpDisconSalesDate}) {
        p->SetDateTime(end);
        p->SetChecked(false);
    }
    dtpExpiry->SetChecked(false);
    FFilling = false;
}

// ---- persistence

void TfmContract::SetID(int Value)
{
    // Compared before the base class stores the new value, since afterwards the two would be
    // equal.
    const bool changed = Value != GetID();
    TfmBasicDBEditCust::SetID(Value);
    if (!changed || Value <= 0)
        return;
    // Terms and retention contacts are queried by contract ID, so they are fetched again for a
    // stored contract. An ID of 0 or less has nothing to fetch.
    ReloadTerms();
    LoadRetentionList();
}

// Loads the record and then notes what was already set in it. FSaved has to be taken after the
// base load and before the locks, because the locks and the disconnection rules distinguish a
// stored value from one entered in this session.
void TfmContract::Load(int ID)
{
    TfmBasicDBEditCust::Load(ID);
    // Records presence, not the value. A contract loaded with a disconnection date has DisconDate
    // true here even after the user unticks the box.
    FSaved.DisconDate = !dtpDiscon->IsNull();
    FSaved.DisconReason = GetDisconType() != -1;
    FSaved.ActiveDate = !dtpActive->IsNull();
    FSaved.Term = !dtpExpiry->IsNull();
    TfrContractDisconBillingStatus* status = BillingStatus();
    TContractDisconnectableStatus::Load(*status, -1, GetCustomerID(), -1, status->GetAsOnDT());
    // Uses the FSaved values taken above; applied any earlier, the locks would still follow the
    // previous record.
    ApplyLocks();
    RefreshBillingMessage();
}

// Fills all controls from another contract. FFilling stays set throughout, because the handlers
// would otherwise react to half-copied data, for instance by replacing the disconnection sales
// date with today's.
void TfmContract::Copy_(const IOrvoPersistentObject& Source)
{
    FFilling = true;
    try {
        TfmBasicDBEditCust::Copy_(Source);
        // A source that is no contract gives just what the base class copies, and copying the form
        // onto itself is skipped.
        if (const auto* contract = dynamic_cast<const IOrvoContract*>(&Source))
            if (contract != this)
                CopyOrvoContract(*contract, *this);
        // Ticking an empty box proposes the end of the shown day.
        for (ui::NullDateTimePicker* p : {dtpDiscon, dtpDisconSalesDate})
            if (p->IsNull())
                p->SetDateTime(QDateTime(p->Date(), QTime(23, 59, 59)));
        // Proposes tomorrow for a cancellation date that is not set.
        if (dtpFutureCancellation->IsNull())
            dtpFutureCancellation->SetDate(QDate::currentDate().addDays(1));
        // SetOutServiceID rebuilds the reasons when the service changes. This call also covers a
        // source with the same service as before, and it keeps the reasons that were just copied.
        RebuildReasonLists();
    } catch (...) {
        // Without this reset a failed copy would leave the handlers muted for the rest of the
        // form's life.
        FFilling = false;
        throw;
    }
    FFilling = false;
    // The handlers that normally do these two steps were muted during the copy.
    ApplyLocks();
    RefreshBillingMessage();
}

// The entity selector works from the customer, so it is loaded after the base class has dealt with
// the record.
void TfmContract::DoDataModeAction()
{
    TfmBasicDBEditCust::DoDataModeAction();
    frSelectEntity->Load(GetCustomerID());
}

// Checks first, then writes: the billing status, the two reasons, the entity and at last the
// contract. A failed check throws before anything has been stored.
void TfmContract::Save()
{
    const QString billing = BillingStatusMessage(false);
    if (!billing.isEmpty())
        throw EOrvoException(billing);
    // The signing reason is demanded just while its combo is enabled, since a locked one could not
    // be filled in. The tab is switched before the throw so that the user sees the field in
    // question.
    if (frNewlineReason->isEnabled() && GetNewLineType() == -1) {
        pcMain->setCurrentWidget(tsGeneral);
        throw EOrvoException(contractform::SigningReasonText);
    }
    // A ticked disconnection needs a reason; an unticked one has none, because
    // DisconnectionChanged clears it.
    if (dtpDiscon->Checked() && GetDisconType() == -1) {
        pcMain->setCurrentWidget(tsGeneral);
        throw EOrvoException(contractform::DisconReasonText);
    }
    // A pending edit is committed by leaving the control.
    if (QWidget* active = focusWidget()) {
        // Giving up the focus and taking it back makes the active editor finish its input, so that
        // the getters read the new text during the save.
        active->clearFocus();
        active->setFocus();
    }
    // The entity is saved first, so that its ID is there when the contract is written.
    frSelectEntity->Save();
    // Has to be read before the save, after which a new contract no longer counts as new. The
    // restore step after a failure needs to know which case it was.
    const bool inserting = IsNewContract();
    tvCharges->setUpdatesEnabled(false);
    try {
        TfmBasicDBEditCust::Save();
    } catch (...) {
        tvCharges->setUpdatesEnabled(true);
        // The entity was already saved on its own, so a failed contract save has to put the entity
        // object back. The exception is passed on, and the caller learns that nothing was
        // completed.
        RestoreEntityAfterFailedSave(GetEntity(), inserting);
        throw;
    }
    tvCharges->setUpdatesEnabled(true);
}

// Qt sends both accepting and rejecting a dialog through done, so an edit still open in the
// renewals tab is ended on either way out, before the base class closes the window.
void TfmContract::done(int Result)
{
    if (frContractTerms)
        frContractTerms->EndDealsheetEdit(true);
    TfmBasicDBEditCust::done(Result);
}

// ---- customer, service and their lists

void TfmContract::SetCustomerID(int Value)
{
    // Compared before the base class overwrites the old value. Setting the same customer again
    // leaves owner, terms and comparative tariffs alone.
    const bool changed = Value != GetCustomerID();
    TfmBasicDBEditCust::SetCustomerID(Value);
    if (!changed)
        return;
    if (Value > 0) {
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(Value);
        // A new customer brings its own owner, replacing the one shown. Code that wants a
        // different owner has to set it after the customer.
        SetOwnerContactID(customer->GetUOwnerID());
        if (customer->GetCompanyID() > 0) {
            auto company = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCompany>();
            company->Load(customer->GetCompanyID());
            // The action now asks for another right, so the permissions are evaluated again at
            // once.
            if (company->GetCountryID() == ContractForm::CountryWithOwnDisconRight) {
                secaDisconnectContract->SetSecurityID(UnlockDisconCountry2SecurityID);
                CheckViewPerm();
            }
        }
        ReloadTerms();
    }
    // Also runs when the customer is cleared, in which case it empties the list.
    LoadComparativeList();
}

// Refills the term list for the current customer and contract and preselects the default term. The
// previous FFilling value is put back instead of false, because this also runs inside a copy that
// must stay muted.
void TfmContract::ReloadTerms()
{
    const bool filling = FFilling;
    FFilling = true;
    frSelectContractTerm->SetCustId(GetCustomerID());
    // A contract that has not been saved is passed as 0, whatever its placeholder ID is.
    frSelectContractTerm->SetContractID(GetID() > 0 ? GetID() : 0);
    frSelectContractTerm->ReloadItems();
    try {
        if (frSelectContractTerm->Offers(ContractForm::DefaultTermID)) {
            IIdentityDescriptionPtr found;
            frSelectContractTerm->GetItems()->SelectID(ContractForm::DefaultTermID, found);
        }
    } catch (const std::exception&) {
        // A default that cannot be selected is left out.
    }
    FFilling = filling;
}

void TfmContract::LoadRetentionList()
{
    // Read before clear, which would lose the selection. If the refilled list lacks that contact,
    // the combo ends up with nothing selected.
    const int selected = GetRetentionContactID();
    cboRetention->clear();
    if (GetID() > 0)
        dbproc::QueryDatabase(QStringLiteral("exec dbo.spGetRetentionContactList @contractID = :contractID"), {GetID()},
                              [this](db::DataSet& Row) {
                                  cboRetention->addItem(Row.FieldByName(QStringLiteral("PersonName")).AsString(),
                                                        Row.FieldByName(QStringLiteral("contactID")).AsInteger());
                              });
    ContractForm::SelectComboID(*cboRetention, selected);
}

void TfmContract::LoadComparativeList()
{
    // A choice made before the customer is set again stays chosen.
    const int kept = GetComparativeTariffTypeID();
    cboComparativeTariff->clear();
    if (GetCustomerID() <= 0)
        return;
    cboComparativeTariff->addItem(QStringLiteral("<none>"), -1);
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewComparativeTariffTypesCust @custID = :custID, @IsActive = 1"),
                          {GetCustomerID()}, [this](db::DataSet& Row) {
                              cboComparativeTariff->addItem(Row.FieldByName(QStringLiteral("Description")).AsString(),
                                                            Row.FieldByName(QStringLiteral("TariffTypeID")).AsInteger());
                          });
    SetComparativeTariffTypeID(kept);
}

// Switches the form to another service: reasons, allocation frame, trunk count, description and
// permissions all follow from it. The leases live in the frame, so a change of service discards
// the ones entered so far.
void TfmContract::SetOutServiceID(int Value)
{
    if (Value == FOutServiceID)
        return;
    // Loaded before any member changes, so a failing load leaves the form on its old service.
    auto service = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceLite>();
    service->Load(Value);
    // True when the form goes from no service to a real one. The service's charges are loaded in
    // that case alone, and a later switch does not call LoadCharges.
    const bool first = FOutServiceID <= 0 && Value > 0;
    FOutServiceID = Value;
    if (Value == -1) {
        edtNoOfSipTrunks->setText(QStringLiteral("0"));
        return;
    }
    // The pointer is cleared at once because other methods test it to see whether allocations
    // exist, and the switch below may throw before a new frame is there.
    delete FAllocationFrame;
    FAllocationFrame = nullptr;
    lblNoAllocationWarning->hide();
    // Comes after FOutServiceID is set, as the reasons are filtered by it.
    RebuildReasonLists();
    TfrContractLeases* frame = nullptr;
    // The allocate type picks the frame class. All three are handled as TfrContractLeases from
    // here on, so a new type needs a case here and a frame derived from that class.
    switch (service->GetAllocateType()) {
    case TContractAllocType::None:
        frame = TfrBasic::Create<TfrContractLeases>(pnlAllocations);
        break;
    case TContractAllocType::Line: {
        auto* lines = TfrBasic::Create<TfrLineAllocations>(pnlAllocations);
        // Belongs to the line frame alone, so it is set while the pointer still has its own type,
        // and before Initialise runs.
        lines->SetGroupServiceID(service->GetGroupID());
        frame = lines;
        break;
    }
    case TContractAllocType::Hardware:
        frame = TfrBasic::Create<TfrInventoryAllocations>(pnlAllocations);
        break;
    default:
        throw EOrvoException(QStringLiteral("Invalid AllocateType in TfmContract.SetOutServiceID"));
    }
    FAllocationFrame = frame;
    frame->setObjectName(QStringLiteral("frAllocations"));
    // Service, out tariff type and customer are handed over before Initialise, so that the frame
    // can use them there. The callback lets it report lease changes back to the warning label.
    frame->CheckNoAllocationWarningProc = [this] { CheckNoAllocationWarning(); };
    frame->SetOutServiceID(Value);
    frame->SetOutTariffTypeID(LatestOpenOutTariffTypeID());
    frame->SetCustID(GetCustomerID());
    frame->Initialise();
    lblAllocationsPlaceholder->hide();
    pnlAllocations->layout()->addWidget(frame);
    frame->show();
    edtNoOfSipTrunks->setText(QString::number(service->GetNoOfSipTrunc()));
    edtService->setText(service->GetDescription());
    CheckViewPerm();
    if (first)
        TOrvoContracts().LoadCharges(*this);
}

// Returns the out tariff type of the latest period, or -1 if there is no period or the latest one
// is disconnected. An earlier period that is still open does not count.
int TfmContract::LatestOpenOutTariffTypeID() const
{
    const IOrvoContractTariffTypeItemPtr latest = GetContractTariffTypes()->GetLatestTariffType();
    if (!latest || !latest->GetDisconDate()->GetIsNull())
        return -1;
    return latest->GetContractOutTariffTypeId();
}

// Called after the tariff dialogs, whatever their result, to bring the frame in line with the
// grid. Before a service is chosen there is no frame and nothing happens.
void TfmContract::OutTariffTypeToFrame()
{
    if (FAllocationFrame)
        FAllocationFrame->SetOutTariffTypeID(LatestOpenOutTariffTypeID());
}

// Shows the warning when the contract is not disconnected and none of its leases is open. Two
// leases that both have a disconnection date bring it up, one open lease hides it, and having no
// frame counts as having no lease.
void TfmContract::CheckNoAllocationWarning()
{
    bool open = false;
    if (TOrvoContractLeaseList* leases = GetContractLeases())
        for (int i = 0; i < leases->Count() && !open; ++i)
            open = static_cast<TOrvoContractLease*>(leases->GetItem(i))->GetDisconDate()->GetIsNull();
    lblNoAllocationWarning->setVisible(dtpDiscon->IsNull() && !open);
}

// Refills the three reason combos for the current service and keeps what was selected in them. The
// selections are read first because clearing a combo loses them.
void TfmContract::RebuildReasonLists()
{
    const int newLine = GetNewLineType();
    const int discon = GetDisconType();
    // Not one of the two the rules name, but a rebuilt list must not drop a stored late reason.
    const int late = GetLateDisconType();
    un_ContractUpdateTypes::TOrvoContractUpdateTypes updateTypes;
    const struct { int Kind; QComboBox* Combo; } lists[] = {{ContractForm::NewLineReasonKind, frNewlineReason},
                                                            {ContractForm::DisconReasonKind, frDisconReason},
                                                            {ContractForm::LateDisconReasonKind, cboLateDisconReason}};
    for (const auto& l : lists) {
        TOrvoVanillaOwnedItemList reasons(InterfacedClassOf<TIdentityDescription>());
        updateTypes.GetFilteredUpdateSubTypes(l.Kind, FOutServiceID, reasons);
        l.Combo->clear();
        for (int i = 0; i < reasons.Count(); ++i)
            if (auto reason = std::dynamic_pointer_cast<IIdentityDescription>(reasons.Item(i)))
                l.Combo->addItem(reason->getDescription(), reason->getId());
        // A combo selects the first item added to it while empty. Without this reset the form
        // would show a reason that nobody chose.
        l.Combo->setCurrentIndex(-1);
    }
    SelectReason(*frNewlineReason, newLine, true);
    SelectReason(*frDisconReason, discon, true);
    SelectReason(*cboLateDisconReason, late, false);
}

// Selects a reason by ID, including one the service no longer offers. An ID of -1, a listed ID, or
// a call without lookup goes straight to SelectComboID. Otherwise the reason is searched for in
// the registry's full list, and if found it is added to the combo.
void TfmContract::SelectReason(QComboBox& Combo, int ID, bool LookUpObsolete)
{
    if (ID == -1 || Combo.findData(ID, OrvoIDRole) >= 0 || !LookUpObsolete) {
        ContractForm::SelectComboID(Combo, ID);
        return;
    }
    IOwnedItemListPtr all;
    TOrvoRegistry::getInstance().getContractUpdateSubTypes(all);
    IIdentityDescriptionPtr found;
    for (int i = 0; all && i < all->Count() && !found; ++i) {
        auto subType = std::dynamic_pointer_cast<IIdentityDescription>(all->Item(i));
        if (subType && subType->getId() == ID)
            found = subType;
    }
    // The ID is unknown even to the full list, so no text can be shown and the selection is
    // cleared.
    if (!found) {
        Combo.setCurrentIndex(-1);
        return;
    }
    struct TEntry { QString Text; int ID; };
    // The obsolete reason is merged with the present items and the whole list sorted, ignoring
    // case. "Other" added to "Moved" and "Price" therefore lands between them. The items are
    // copied out before the combo is cleared.
    std::vector<TEntry> entries{{found->getDescription(), ID}};
    for (int i = 0; i < Combo.count(); ++i)
        entries.push_back({Combo.itemText(i), Combo.itemData(i, OrvoIDRole).toInt()});
    std::stable_sort(entries.begin(), entries.end(), [](const TEntry& A, const TEntry& B) {
        return QString::compare(A.Text, B.Text, Qt::CaseInsensitive) < 0;
    });
    Combo.clear();
    for (const TEntry& e : entries)
        Combo.addItem(e.Text, e.ID);
    ContractForm::SelectComboID(Combo, ID);
}

// ---- locks and disconnection

void TfmContract::ApplyLocks()
{
    // Collects the state the locks depend on and lets ContractLocks decide, so that the rules stay
    // in one place. It has to be called after every change to one of these inputs: the unlock
    // flags, the disconnection and activation boxes, and FSaved.
    contractform::TLockInput in;
    in.IsNew = IsNewContract();
    in.Unlocked = FSavedFieldsUnlocked;
    in.TermUnlocked = FTermUnlocked;
    in.DisconSet = dtpDiscon->Checked();
    in.DisconEnabled = dtpDiscon->isEnabled();
    in.ActiveSet = dtpActive->Checked();
    in.Saved = FSaved;
    const contractform::TLocks locks = contractform::ContractLocks(in);
    dtpSigned->setEnabled(locks.SignedEnabled);
    frNewlineReason->setEnabled(!locks.SigningReasonReadOnly);
    frDisconReason->setEnabled(!locks.DisconReasonReadOnly);
    lblDetails->setEnabled(locks.DetailsEnabled);
    memDetails->setEnabled(locks.DetailsEnabled);
    dtpTrialEnd->setEnabled(locks.TrialEnabled);
    frSelectContractTerm->SetComboBoxReadOnly(locks.TermReadOnly);
    if (btnOwner)
        btnOwner->setEnabled(IsNewContract() || Permitted(secaAllowChangeContractOwner));
}

// Creates the billing frame on first use and returns the same one afterwards. The panel is given a
// layout if it has none, as the frame could not be added otherwise.
TfrContractDisconBillingStatus* TfmContract::BillingStatus()
{
    if (!FBillingStatus) {
        FBillingStatus = TfrBasic::Create<TfrContractDisconBillingStatus>();
        FBillingStatus->setObjectName(QStringLiteral("frBillingStatus"));
        if (!pnlBillingStatus->layout())
            ui::layout::Column{}.AttachTo(pnlBillingStatus);
        pnlBillingStatus->layout()->addWidget(FBillingStatus);
    }
    return FBillingStatus;
}

// The cast away from const is needed because the first call may create the frame.
// FSaved.DisconDate tells the check whether the contract was already disconnected when loaded. The
// short text is for the label, the long one for the error in Save.
QString TfmContract::BillingStatusMessage(bool Short) const
{
    auto* self = const_cast<TfmContract*>(this);
    return self->BillingStatus()->DisconnectMessage(GetDisconDate(), FSaved.DisconDate, Short);
}

void TfmContract::RefreshBillingMessage()
{
    const QString message = BillingStatusMessage(true);
    lblDisconMessage->setText(message);
    lblDisconMessage->setVisible(!message.isEmpty());
}

// Refuses a tick that the saved state and the user's rights do not allow. Unticking is not checked
// here.
void TfmContract::DisconnectionTicked()
{
    if (dtpDiscon->Checked() && !contractform::MayTickDisconnection(FSaved, Permitted(secaDisconnectContract))) {
        // The box is unticked with the handlers muted, or taking the tick back would count as a
        // disconnection change of its own. The exception is then shown by RunGuarded in the box
        // handler.
        FFilling = true;
        dtpDiscon->SetChecked(false);
        FFilling = false;
        throw EOrvoException(contractform::NotAllowedToDisconnectText);
    }
    DisconnectionChanged(true);
}

// Brings the dependent fields in line with the disconnection box. FromBox is true when the box was
// clicked, and just then is the allocation warning checked again.
void TfmContract::DisconnectionChanged(bool FromBox)
{
    FFilling = true;
    ApplyLocks();
    // A ticked box sets the sales date to the server's current day. Unticking removes that date
    // together with the reason and details, so that no remains of a withdrawn disconnection get
    // saved.
    if (dtpDiscon->Checked()) {
        dtpDisconSalesDate->SetDateTime(rtl::ToQDateTime(TOrvoDefaults::ServerToday()));
        dtpDisconSalesDate->SetChecked(true);
    } else {
        dtpDisconSalesDate->SetChecked(false);
        frDisconReason->setCurrentIndex(-1);
        memDetails->clear();
    }
    FFilling = false;
    RefreshBillingMessage();
    if (FromBox)
        CheckNoAllocationWarning();
}

// Flips the term lock if TermUnlockStep agrees. It looks at whole days since activation, the
// user's right and the number of renewals: a contract activated ten days ago gives 10, one without
// an activation date gives 0.
void TfmContract::UnlockTerm()
{
    using contractform::TTermUnlock;
    const QDateTime active = dtpActive->NullableDateTime();
    const int days = active.isValid() ? rtl::DaysBetween(rtl::DateOf(rtl::FromQDateTime(active)), TOrvoDefaults::ServerToday()) : 0;
    const TTermUnlock step = contractform::TermUnlockStep(FTermUnlocked, active.isValid(), days,
                                                           Permitted(secaAllowChangeTerm), FRenewals->Count());
    // Triggering a checkable action flips its mark by itself. The mark is set back to the real
    // state here, so that each early exit below leaves it correct.
    secaUnlockTerm->setChecked(FTermUnlocked);
    switch (step) {
    case TTermUnlock::NoRight:
        ui::MessageDlg(contractform::TermNotChangeableText, ui::MsgDlgType::mtError, {ui::MsgDlgBtn::mbOK});
        return;
    case TTermUnlock::Renewed:
        throw EOrvoException(contractform::TermRenewedText);
    case TTermUnlock::Confirm:
        if (ui::MessageDlg(contractform::TermConfirmText, ui::MsgDlgType::mtInformation,
                           {ui::MsgDlgBtn::mbOK, ui::MsgDlgBtn::mbCancel}) != ui::ModalResult::mrOk)
            return;
        break;
    case TTermUnlock::Toggle:
        break;
    }
    // Reached when no question was needed or the user confirmed it. The locks are applied
    // afterwards because they read this flag.
    FTermUnlocked = !FTermUnlocked;
    secaUnlockTerm->setChecked(FTermUnlocked);
    ApplyLocks();
}

// Derives the expiry date from the chosen term. It counts from the activation date if that is
// ticked, otherwise from the signing date.
void TfmContract::TermChosen()
{
    const TContractTermItem term = frSelectContractTerm->GetSelectedTermItem();
    const rtl::TDateTime base = dtpActive->Checked() ? GetActiveDate()->GetDateTime() : GetSignedDate();
    const std::optional<rtl::TDateTime> expiry = contractform::ExpiryForTerm(base, term.id, term.months);
    // No value means the term has no expiry date, so the picker goes back to null instead of
    // keeping the date of the previous term.
    if (!expiry) {
        dtpExpiry->SetChecked(false);
        return;
    }
    dtpExpiry->SetDateTime(rtl::ToQDateTime(*expiry));
    dtpExpiry->SetChecked(true);
}

// ---- tariff periods

TOrvoContractTariffTypeElXTreeItem* TfmContract::TariffRow(int Index) const
{
    // The cast relies on the RowFactory set in the constructor. Callers have to pass an index
    // below TopCount.
    return static_cast<TOrvoContractTariffTypeElXTreeItem*>(tvTariffTypes->TopRow(Index));
}

// The SMS gateway service may have one period without further rights, so Add is disabled once it
// has a row. With no rows, or with another service and any number of rows, Add stays enabled. The
// service must be set before the periods for this to be right.
void TfmContract::UpdateTariffActions()
{
    actInsertTariffType->SetEnabled(!(tvTariffTypes->TopCount() > 0 && FOutServiceID == SmsGatewayServiceID));
}

// Adds a tariff period at the top of the grid and closes the one that was there. If periods exist
// the user is asked first, because the current one is about to end.
void TfmContract::InsertTariffType()
{
    const bool hasPeriods = tvTariffTypes->TopCount() > 0;
    if (hasPeriods && ui::MessageDlg(contractform::AddTariffConfirmText, ui::MsgDlgType::mtWarning,
                                     {ui::MsgDlgBtn::mbOK, ui::MsgDlgBtn::mbCancel}) != ui::ModalResult::mrOk)
        return;
    std::unique_ptr<TfmContractTariffType> dialog(TfmBasic::Create<TfmContractTariffType>());
    dialog->SetCustID(GetCustomerID());
    dialog->SetServiceID(FOutServiceID);
    // The in tariff filter is passed on when the frame has no out tariff type; otherwise -1 is
    // passed.
    dialog->SetInTariffTypeFilterId(FAllocationFrame && FAllocationFrame->GetOutTariffTypeID() == -1
                                        ? FAllocationFrame->GetLastInTariffTypeId()
                                        : -1);
    auto period = std::make_shared<TOrvoContractTariffTypeItem>();
    // The first period starts with the signing date, and a later one is proposed from today.
    period->SetActiveDate(hasPeriods ? TOrvoDefaults::ServerToday() : GetSignedDate());
    period->SetTariffTypeID(-1);
    period->SetContractOutTariffTypeId(-1);
    dialog->IntfImpl()->Assign(period);
    dialog->SetDataMode(TUpdateKind::ukInsert);
    if (dialog->ShowModal() == ui::ModalResult::mrOk) {
        // Fetched before the insert, because afterwards index 0 is the new row.
        TOrvoContractTariffTypeElXTreeItem* previous = hasPeriods ? TariffRow(0) : nullptr;
        auto* row = static_cast<TOrvoContractTariffTypeElXTreeItem*>(tvTariffTypes->InsertRow(nullptr, 0));
        if (previous) {
            auto discon = CreateNullDateTime();
            // The old period ends one second before the new one begins, leaving neither gap nor
            // overlap. If the new one starts on the 10th at 00:00:00, the old one ends on the 9th
            // at 23:59:59.
            discon->SetDateTime(false, rtl::IncSecond(dialog->IntfImpl()->GetActiveDate(), -1));
            previous->ContractTariffType()->SetDisconDate(discon);
        }
        row->ContractTariffType()->Assign(dialog->IntfImpl());
    }
    OutTariffTypeToFrame();
}

// The dialog works on its own copy of the period, and the row is changed on OK alone, so
// cancelling leaves the grid as it was. The original goes along separately as the period to
// compare with.
void TfmContract::EditTariffType()
{
    ui::GridRow* selected = tvTariffTypes->Selected();
    if (!selected)
        return;
    auto* row = static_cast<TOrvoContractTariffTypeElXTreeItem*>(selected);
    std::unique_ptr<TfmContractTariffType> dialog(TfmBasic::Create<TfmContractTariffType>());
    dialog->SetCustID(GetCustomerID());
    dialog->SetServiceID(FOutServiceID);
    dialog->IntfImpl()->Assign(row->ContractTariffType());
    dialog->SetOriginalTariffTypeItem(row->ContractTariffType());
    dialog->SetDataMode(TUpdateKind::ukModify);
    if (dialog->ShowModal() == ui::ModalResult::mrOk)
        row->ContractTariffType()->Assign(dialog->IntfImpl());
    OutTariffTypeToFrame();
}

// Builds a new list of copies from the grid on each call. Changing the returned periods does not
// change the form; for that the list must go back through SetContractTariffTypes.
IOrvoContractTariffTypeListPtr TfmContract::GetContractTariffTypes() const
{
    auto list = std::make_shared<TOrvoContractTariffTypeList>();
    for (int i = 0; i < tvTariffTypes->TopCount(); ++i) {
        auto copy = std::make_shared<TOrvoContractTariffTypeItem>();
        copy->Assign(TariffRow(i)->ContractTariffType());
        list->Add(copy);
    }
    return list;
}

// Replaces all rows, and a null list just empties the grid. Whether Add is allowed depends on the
// number of rows, so it is decided at the end.
void TfmContract::SetContractTariffTypes(const IOrvoContractTariffTypeListPtr& Value)
{
    tvTariffTypes->Clear();
    if (Value)
        for (const IOrvoContractTariffTypeItemPtr& period : *Value)
            static_cast<TOrvoContractTariffTypeElXTreeItem*>(tvTariffTypes->AddRow())->ContractTariffType()->Assign(period);
    UpdateTariffActions();
}

// ---- VAS periods

void TfmContract::AddVASTariff()
{
    std::unique_ptr<TfmVASContractTariffType> dialog(TfmBasic::Create<TfmVASContractTariffType>());
    dialog->SetServiceID(FOutServiceID);
    dialog->SetVASTariffTypeIDOutbound(-1);
    // The first value-added period proposes the contract's own activation and disconnection dates.
    // Later ones start without a proposal.
    if (lvVASTariffs->topLevelItemCount() == 0) {
        if (dtpActive->Checked())
            dialog->SetVASActiveDateOutbound(GetActiveDate());
        if (dtpDiscon->Checked())
            dialog->SetVASDisconDateOutbound(GetDisconDate());
    }
    dialog->SetDataMode(TUpdateKind::ukInsert);
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return;
    auto* row = new QTreeWidgetItem(lvVASTariffs);
    // Marks the row as added here. WriteVASRow does not touch this value, so later edits of the
    // row keep it.
    row->setData(ContractForm::vasCaption, OrvoIDRole, -1);
    WriteVASRow(*row, *dialog);
}

// Writes the dialog's result into a row for both adding and editing. What EditVASTariff reads back
// has to be written here, including the tariff type ID in the ID role and the group in the hidden
// column. The two last-modified columns are left as they are.
void TfmContract::WriteVASRow(QTreeWidgetItem& Row, TfmVASContractTariffType& Dialog)
{
    Row.setText(ContractForm::vasCaption, Dialog.GetVASTariffTypeOutbound());
    Row.setData(ContractForm::vasActive, OrvoIDRole, Dialog.GetVASTariffTypeIDOutbound());
    Row.setText(ContractForm::vasActive, Dialog.GetVASActiveDateOutbound()->GetAsFmtOrvoDateTimeString(ContractForm::RowDateFormat));
    Row.setText(ContractForm::vasDiscon, Dialog.GetVASDisconDateOutbound()->GetAsFmtOrvoDateTimeString(ContractForm::RowDateFormat));
    Row.setText(ContractForm::vasGroup, QString::number(Dialog.GetVasTariffTypeGroup()));
    ColourVASRow(Row);
}

// Purple marks a period with a disconnection date, and black one without.
void TfmContract::ColourVASRow(QTreeWidgetItem& Row)
{
    const QColor colour = Row.text(ContractForm::vasDiscon).isEmpty() ? QColor(Qt::black) : QColor(QStringLiteral("purple"));
    for (int c = 0; c < lvVASTariffs->columnCount(); ++c)
        Row.setForeground(c, colour);
}

void TfmContract::EditVASTariff()
{
    QTreeWidgetItem* row = lvVASTariffs->currentItem();
    if (!row)
        return;
    std::unique_ptr<TfmVASContractTariffType> dialog(TfmBasic::Create<TfmVASContractTariffType>());
    dialog->SetServiceID(FOutServiceID);
    dialog->SetVASTariffTypeOutbound(row->text(ContractForm::vasCaption));
    dialog->SetVASTariffTypeIDOutbound(row->data(ContractForm::vasActive, OrvoIDRole).toInt());
    auto active = CreateNullDateTime();
    // The row keeps its dates as text, so the date is parsed back with the precision of
    // RowDateFormat, which is whole seconds.
    active->SetDateTime(false, StdStrToDateTime(row->text(ContractForm::vasActive)));
    dialog->SetVASActiveDateOutbound(active);
    auto discon = CreateNullDateTime();
    // A period that has its own end keeps it. An open one is offered the contract's disconnection
    // date, which is null as long as the contract is not disconnected.
    if (!row->text(ContractForm::vasDiscon).isEmpty())
        discon->SetDateTime(false, StdStrToDateTime(row->text(ContractForm::vasDiscon)));
    else
        discon->Assign(GetDisconDate());
    dialog->SetVASDisconDateOutbound(discon);
    dialog->SetVasTariffTypeGroup(row->text(ContractForm::vasGroup).toInt());
    dialog->SetDataMode(TUpdateKind::ukModify);
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return;
    WriteVASRow(*row, *dialog);
}

// The tree holds the current data, and the member list is refilled from it on each call. The
// returned reference is therefore overwritten by the next call.
TOrvoVASContractTariffTypeList& TfmContract::GetVASContractTariffTypes() const
{
    FVASTariffTypes->Assign(*lvVASTariffs);
    return *FVASTariffTypes;
}

void TfmContract::SetVASContractTariffTypes(const TOrvoVASContractTariffTypeList& Value)
{
    // A caller may pass in the very list the getter returned. Assigning a list to itself is
    // skipped, and the rows are still written from it.
    if (&Value != FVASTariffTypes.get())
        FVASTariffTypes->Assign(Value);
    FVASTariffTypes->AssignTo(*lvVASTariffs);
    for (int i = 0; i < lvVASTariffs->topLevelItemCount(); ++i)
        ColourVASRow(*lvVASTariffs->topLevelItem(i));
}

// ---- charges

void TfmContract::UpdateChargeActions()
{
    // The current item may be missing or not be a charge, and the cast turns both into null, which
    // disables editing. On a stored contract a charge can be edited once its check box is enabled,
    // for instance by UnlockCharges.
    auto* row = dynamic_cast<TChargeElTreeItem*>(tvCharges->currentItem());
    actEditCharge->SetEnabled(row && (IsNewContract() || row->CheckBoxEnabled()));
    const bool completed = row && !row->GetOnceOffCompleted()->GetIsNull();
    secaClearOnceOffCompleted->SetVisible(completed);
    secaClearOnceOffCompleted->setChecked(completed && row->GetClearOnceOffCompleted());
}

// Tests the same condition as UpdateChargeActions again, so the result does not depend on the
// action's state being up to date.
void TfmContract::EditCharge()
{
    auto* row = dynamic_cast<TChargeElTreeItem*>(tvCharges->currentItem());
    if (!row || !(IsNewContract() || row->CheckBoxEnabled()))
        return;
    std::unique_ptr<TfmCharge> dialog(TfmBasic::Create<TfmCharge>());
    bool isNumber = false;
    const int qty = row->CellText(cctQty).trimmed().toInt(&isNumber);
    dialog->SetCharge(ContractForm::CellAmount(row->CellText(cctCharge), rtl::Currency()));
    // A quantity cell that holds no whole number, an empty one for example, is offered as 1.
    dialog->SetQty(isNumber ? qty : 1);
    dialog->SetUpsell(ContractForm::CellAmount(row->CellText(cctUpsell), rtl::Currency()));
    dialog->SetForDealer(row->GetForDealer());
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return;
    // SetColumnText counts columns one lower than the cct constants that CellText takes, hence the
    // "- 1" here and below.
    row->SetColumnText(cctQty - 1, QString::number(dialog->GetQty()));
    row->SetColumnText(cctCharge - 1, FormatChargeAmount(dialog->GetCharge()));
    row->SetColumnText(cctUpsell - 1, FormatChargeAmount(dialog->GetUpsell()));
    row->SetForDealer(dialog->GetForDealer());
    row->SetColumnText(cctForDealer - 1, dialog->GetForDealer() ? QStringLiteral("Yes") : QString());
    row->SetUpsellMustBeSaved(dialog->GetUpsellChecked());
}

// Enables the check box of every charge. The flag is kept because SetCharges rebuilds the rows and
// has to repeat the unlocking for them.
void TfmContract::UnlockCharges()
{
    FChargesUnlocked = true;
    for (int i = 0; i < tvCharges->topLevelItemCount(); ++i)
        if (auto* row = dynamic_cast<ui::TreeItem*>(tvCharges->topLevelItem(i)))
            row->SetCheckBoxEnabled(true);
    UpdateChargeActions();
}

// Red marks a completion that is to be cleared, and the other branch puts the cell back to plain
// black.
void TfmContract::StyleOnceOffCell(ui::TreeItem& Row, bool Marked)
{
    Row.SetCellStyle(OnceOffCompletedColumn, Marked ? ui::TreeItem::CellStyle{true, true, QColor(Qt::red)}
                                                     : ui::TreeItem::CellStyle{false, false, QColor(Qt::black)});
}

// Switches a mark on the row and leaves the completion date itself in place, so a second call
// takes the request back. Rows without a completion date are ignored.
void TfmContract::ClearOnceOffCompleted()
{
    auto* row = dynamic_cast<TChargeElTreeItem*>(tvCharges->currentItem());
    if (!row || row->GetOnceOffCompleted()->GetIsNull())
        return;
    row->SetClearOnceOffCompleted(!row->GetClearOnceOffCompleted());
    secaClearOnceOffCompleted->setChecked(row->GetClearOnceOffCompleted());
    StyleOnceOffCell(*row, row->GetClearOnceOffCompleted());
}

// Reads the charges from the tree on each call into one member list, so a reference from an
// earlier call changes with it.
TOrvoChargeList& TfmContract::GetCharges() const
{
    FCharges->Assign(*tvCharges);
    return *FCharges;
}

// Accepts the list returned by GetCharges as well, in which case the copy is skipped. New rows
// have lost their unlocking and colours, so both are applied again afterwards.
void TfmContract::SetCharges(const TOrvoChargeList& Value)
{
    if (&Value != FCharges.get())
        FCharges->Assign(Value);
    FCharges->AssignTo(*tvCharges);
    if (FChargesUnlocked)
        UnlockCharges();
    if (Permitted(secaClearOnceOffCompleted))
        for (int i = 0; i < tvCharges->topLevelItemCount(); ++i)
            if (auto* row = dynamic_cast<TChargeElTreeItem*>(tvCharges->topLevelItem(i)))
                if (!row->GetOnceOffCompleted()->GetIsNull())
                    StyleOnceOffCell(*row, row->GetClearOnceOffCompleted());
}

// ---- owner, lease counts, sales rep code

void TfmContract::ChooseOwner()
{
    std::unique_ptr<TfmViewUsers> users(TfmBasic::Create<TfmViewUsers>());
    if (users->ShowModal() == ui::ModalResult::mrOk)
        SetOwnerContactID(users->GetSelectedID());
}

void TfmContract::SetOwnerContactID(int Value)
{
    // An unchanged owner is left alone, which saves looking up the name again.
    if (Value == FOwnerContactID)
        return;
    FOwnerContactID = Value;
    ShowOwnerName();
}

void TfmContract::ShowOwnerName()
{
    // An owner ID of 0 or less means no owner and shows an empty field without a lookup.
    edtOwner->setText(FOwnerContactID > 0 ? TOrvoCustContacts().GetContactName(FOwnerContactID) : QString());
}

// The counts belong to the allocation frame, so there is nothing to edit before a service is
// chosen. Changes go back to the frame on OK.
void TfmContract::EditActiveLeaseCounts()
{
    if (!FAllocationFrame)
        return;
    std::unique_ptr<TfmContractActiveLeaseCounts> dialog(TfmBasic::Create<TfmContractActiveLeaseCounts>());
    dialog->SetContractActiveLeaseCounts(FAllocationFrame->GetContractActiveLeaseCounts());
    if (dialog->ShowModal() == ui::ModalResult::mrOk)
        FAllocationFrame->SetContractActiveLeaseCounts(dialog->GetContractActiveLeaseCounts());
}

bool TfmContract::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            // Editing keys and keys without text pass through. For the others a single character
            // not allowed in a sales code discards the whole key press. Pasted text is cleaned by
            // the textChanged handler instead.
            if (Watched == edtSalesRepCode && !key->text().isEmpty() && !ui::IsEditingKey(key->key(), key->modifiers())) {
                for (const QChar c : key->text())
                    if (!contractform::IsSalesRepChar(c))
                        return true;
            }
            // Enter edits the current charge. The event counts as handled even when editing is
            // disabled, because it would otherwise reach the dialog and could press its default
            // button.
            if (Watched == tvCharges && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                RunGuarded([this] {
                    UpdateChargeActions();
                    if (actEditCharge->GetEnabled())
                        actEditCharge->Execute();
                });
                return true;
            }
        }
        return TfmBasicDBEditCust::eventFilter(Watched, Event);
    });
}

// ---- IOrvoContract over the controls

INullDateTimePtr TfmContract::GetActiveDate() const { return FActiveDate; }
// Copies into the wrapper around the picker and does not replace it, so callers already holding
// the getter's result stay connected to the control. The other nullable dates below work the same
// way.
void TfmContract::SetActiveDate(const INullDateTimePtr& Value) { FActiveDate->Assign(Value); }
QString TfmContract::GetAdditionalDisconReasons() const { return memDetails->toPlainText(); }
void TfmContract::SetAdditionalDisconReasons(const QString& Value) { memDetails->setPlainText(Value); }
int TfmContract::GetComparativeTariffTypeID() const
{
    const int index = cboComparativeTariff->currentIndex();
    if (index < 0 || index >= cboComparativeTariff->count())
        return -1;
    return cboComparativeTariff->itemData(index).toInt();
}
void TfmContract::SetComparativeTariffTypeID(int Value) { cboComparativeTariff->setCurrentIndex(cboComparativeTariff->findData(Value)); }
TOrvoContractRenewalList& TfmContract::GetContractRenewals() const { return *FRenewals; }
// The tab is redrawn even if the form's own list is passed in, so a caller can change that list
// directly and then hand it back.
void TfmContract::SetContractRenewals(const TOrvoContractRenewalList& Value)
{
    if (&Value != FRenewals.get())
        FRenewals->Assign(Value);
    frContractTerms->ShowRenewals();
}
TOrvoContractActiveLeaseCountList& TfmContract::GetContractActiveLeaseCounts() const
{
    return FAllocationFrame ? FAllocationFrame->GetContractActiveLeaseCounts() : *FNoLeaseCounts;
}
void TfmContract::SetContractActiveLeaseCounts(const TOrvoContractActiveLeaseCountList& Value)
{
    // Counts given before a service is set are dropped, because there is no frame to hold them.
    // The frame's own list is not assigned to itself.
    if (FAllocationFrame && &Value != &FAllocationFrame->GetContractActiveLeaseCounts())
        FAllocationFrame->SetContractActiveLeaseCounts(Value);
}
// Null until a service is chosen, so callers have to check, as CheckNoAllocationWarning does.
TOrvoContractLeaseList* TfmContract::GetContractLeases() const
{
    return FAllocationFrame ? FAllocationFrame->GetContractLeases() : nullptr;
}
void TfmContract::SetContractLeases(const TOrvoContractLeaseList* Value)
{
    // A null list, the frame's own list or a missing frame changes no leases. The warning is
    // checked in every case, as it depends on the disconnection date too.
    if (FAllocationFrame && Value && Value != FAllocationFrame->GetContractLeases())
        FAllocationFrame->SetContractLeases(*Value);
    CheckNoAllocationWarning();
}
INullDateTimePtr TfmContract::GetDisconDate() const { return FDisconDate; }
void TfmContract::SetDisconDate(const INullDateTimePtr& Value) { FDisconDate->Assign(Value); }
INullDateTimePtr TfmContract::GetDisconSalesDate() const { return FDisconSalesDate; }
void TfmContract::SetDisconSalesDate(const INullDateTimePtr& Value) { FDisconSalesDate->Assign(Value); }
int TfmContract::GetEntityID() const { return frSelectEntity->GetEntityID(); }
void TfmContract::SetEntityID(int Value) { frSelectEntity->SetEntityID(Value); }
// Returns the day alone with the time cut off, unlike GetSignedDate, which keeps the time.
rtl::TDateTime TfmContract::GetSalesDate() const { return rtl::DateOf(rtl::FromQDateTime(dtpSalesDate->DateTime())); }
void TfmContract::SetSalesDate(rtl::TDateTime Value) { dtpSalesDate->SetDateTime(rtl::ToQDateTime(Value)); }
INullDateTimePtr TfmContract::GetExpiryDate() const { return FExpiryDate; }
void TfmContract::SetExpiryDate(const INullDateTimePtr& Value) { FExpiryDate->Assign(Value); }
INullDateTimePtr TfmContract::GetTrialEndDate() const { return FTrialEndDate; }
void TfmContract::SetTrialEndDate(const INullDateTimePtr& Value) { FTrialEndDate->Assign(Value); }
rtl::TDateTime TfmContract::GetSignedDate() const { return rtl::FromQDateTime(dtpSigned->DateTime()); }
void TfmContract::SetSignedDate(rtl::TDateTime Value) { dtpSigned->SetDateTime(rtl::ToQDateTime(Value)); }
int TfmContract::GetNewLineType() const { return ContractForm::ComboID(*frNewlineReason); }
// Looks up obsolete reasons as well, so an old contract still shows the reason it was stored with.
void TfmContract::SetNewLineType(int Value) { SelectReason(*frNewlineReason, Value, true); }
int TfmContract::GetDisconType() const { return ContractForm::ComboID(*frDisconReason); }
void TfmContract::SetDisconType(int Value) { SelectReason(*frDisconReason, Value, true); }
bool TfmContract::getCdrExtensionData() const { return chkCdrExtension->isChecked(); }
void TfmContract::setCdrExtensionData(bool Value) { chkCdrExtension->setChecked(Value); }
int TfmContract::GetTermId() const { return frSelectContractTerm->GetSelectedTermItem().id; }

// Selects the stored term with TermChosen muted, so the stored expiry date is not computed anew.
// The earlier FFilling value is put back because this also runs during a copy.
void TfmContract::SetTermId(int Value)
{
    const bool filling = FFilling;
    FFilling = true;
    IIdentityDescriptionPtr found;
    if (Value == -1) {
        frSelectContractTerm->GetItems()->SelectID(-1, found);
    } else if (frSelectContractTerm->Offers(Value)) {
        frSelectContractTerm->GetItems()->SelectID(Value, found);
    } else {
        // A term no longer offered is still the stored contract's own term.
        TContractTermItem term{Value, QString(), 0};
        // If the table has no such term either, it is still added under its ID, with an empty text
        // and 0 months.
        dbproc::QueryDatabase(QStringLiteral("select description, months from dbo.ContractTerm where id = :id"), {Value},
                              [&term](db::DataSet& Row) {
                                  term.description = Row.FieldByName(QStringLiteral("description")).AsString();
                                  term.months = Row.FieldByName(QStringLiteral("months")).AsInteger();
                              });
        frSelectContractTerm->AddAndSelectTerm(term);
    }
    FFilling = filling;
}

// Blanks at both ends are not part of the code, so they are removed on reading while the field
// keeps them.
QString TfmContract::GetBPSalesRep() const { return edtSalesRepCode->text().trimmed(); }
void TfmContract::SetBPSalesRep(const QString& Value) { edtSalesRepCode->setText(Value); }
INullDateTimePtr TfmContract::GetFutureCancellationDate() const { return FFutureCancellationDate; }
void TfmContract::SetFutureCancellationDate(const INullDateTimePtr& Value) { FFutureCancellationDate->Assign(Value); }
int TfmContract::GetRetentionContactID() const { return ContractForm::ComboID(*cboRetention); }
// The contact must already be in the list, which LoadRetentionList fills for a stored contract. An
// ID not found there reads back as -1.
void TfmContract::SetRetentionContactId(int Value) { ContractForm::SelectComboID(*cboRetention, Value); }
int TfmContract::GetLateDisconType() const { return ContractForm::ComboID(*cboLateDisconReason); }
void TfmContract::SetLateDisconType(int Value) { ContractForm::SelectComboID(*cboLateDisconReason, Value); }

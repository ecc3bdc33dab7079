/*
 * Edits one inventory item, new or stored, with its stock type, SIM codes, line link, hunt-group
 * cancellation and histories. Values come in through Copy_() and the setters and are read back
 * through the getters. DoDataModeAction() loads what depends on the item's ID, and Save() hands
 * the entity the branch, supplier, line removal and IMEIs before the base class stores it.
 * ApplyLocks() opens fields by the unlock actions, CheckViewPerm() by the user's rights. A new
 * stock type or line goes through SetStockID() or LoadHuntGroupCancel(), which refresh the fields
 * that depend on it.
 */
#include "fm_Inventory.h"
#include "fr_InventoryIMEIs.h"
#include "un_InventoryFormSeams.h"
#include "core/data/un_dbProcedures.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "core/session/un_Default.h"
#include "inventory/cart/fm_InventoryCart.h"
#include "inventory/items/dm_Inventories.h"
#include "inventory/items/un_IDCombo.h"
#include "inventory/stock/dm_Stocks.h"
#include "inventory/stock/un_OrvoStock.h"
#include "inventory/stockforms/fm_ViewStocks.h"
#include "inventory/stockforms/un_StockFormRules.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "parties/pickers/fr_SelectCompany.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

namespace {
constexpr int PinMaxLen = 8;
constexpr int PukMaxLen = 10;

// Checks typing only: QLineEdit does not validate setText(), so a mask or a stored value with
// other characters can still be shown. The edit owns its validator.
void DigitsOnly(QLineEdit& Edit)
{
    Edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), &Edit));
}

void SelectByData(QComboBox& Combo, int ID) { Combo.setCurrentIndex(Combo.findData(ID)); }


// An unlock action: a check mark that keeps its field open while set.
TSecureAction* UnlockAction(QObject* Owner, const char* Name, const QString& Caption, int SecurityID, QWidget* Control,
                            std::function<void()> Changed)
{
    TSecureAction* action = TfmBasic::NewSecureAction(Owner, Name, Caption, {}, SecurityID);
    action->setCheckable(true);
    ui::Connect(action, &QAction::toggled, Control, [Changed = std::move(Changed)] { Changed(); });
    Control->setContextMenuPolicy(Qt::ActionsContextMenu);
    Control->addAction(action);
    return action;
}
} // namespace

TfmInventory::TfmInventory(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmInventory"));
    setWindowTitle(QStringLiteral("Inventory"));
    actSave->SetSecurityID(SaveSecurityID);

    using namespace ui::layout;
    Column{Row{Form{{"Serial No:", Edit{&edtSerialNo, "edtSerialNo"}.MaxLength(50)},
                    {"Stock:", Row{Edit{&edtStock, "edtStock"}.ReadOnly(), ToolButton{&btnStock, "btnStock", "...", [this] { PickStock(); }}}},
                    {"Stock Code:", Edit{&edtStockCode, "edtStockCode"}.ReadOnly()},
                    {"IMEI (old):", Edit{&edtIMEI, "edtIMEI"}.MaxLength(20)},
                    {"IMSI:", Edit{&edtIMSI, "edtIMSI"}.MaxLength(15)},
                    {"Provisioning Grouping:", Edit{&edtProvisioningGrouping, "edtProvisioningGrouping"}.MaxLength(15)},
                    {"Provisioning Position:", Combo{&cboProvisioningPosition, "cboProvisioningPosition"}},
                    {"PIN 1:", Edit{&edtPin1, "edtPin1"}.MaxLength(PinMaxLen).Password()},
                    {"PUK 1:", Edit{&edtPuk1, "edtPuk1"}.MaxLength(PukMaxLen).Password()},
                    {"PIN 2:", Edit{&edtPin2, "edtPin2"}.MaxLength(PinMaxLen).Password()},
                    {"PUK 2:", Edit{&edtPuk2, "edtPuk2"}.MaxLength(PukMaxLen).Password()},
                    {"", Check{&chkReveal, "chkReveal", "Reveal"}}},
               Column{Group{&gbxNewItem, "gbxNewItem", " New Inventory Item ",
                            Form{{"Owner:", Widget<TfrSelectCompany>{&frOwner, "frOwner"}},
                                 {"Supplier:", Combo{&cboSupplier, "cboSupplier"}},
                                 {"Initial Branch:", Combo{&cboInitialBranch, "cboInitialBranch"}}}},
                      Form{{"Allocated To:", Label{&lblAllocatedTo, "lblAllocatedTo", QString()}},
                           {"", Widget<TfrSelectEntity>{&frEntity, "frEntity"}},
                           {"Faulty:  ", Check{&chkFaulty, "chkFaulty", QString()}},
                           {"In Transit: ", Check{&chkInTransit, "chkInTransit", QString()}},
                           {"Actual Cost:", Edit{&edtActualCost, "edtActualCost"}},
                           {"Invoice No:", Edit{&edtInvoiceNo, "edtInvoiceNo"}.MaxLength(50)},
                           {"Purchase Date:", Widget<ui::NullDateTimePicker>{&dtpPurchaseDate, "dtpPurchaseDate"}},
                           {"Misc:", Edit{&edtMisc, "edtMisc"}.MaxLength(30)},
                           {"HT bar-code number: ", Edit{&edtHTbarcodeNumber, "edtHTbarcodeNumber"}.MaxLength(20)},
                           {"SVC / Channel: ", Edit{&edtSVC, "edtSVC"}.ReadOnly()},
                           {"RVC / Channel: ", Edit{&edtRVC, "edtRVC"}.ReadOnly()}},
                      Row{Label{&lblLineNo, "lblLineNo", QStringLiteral("Line No: ")}, Edit{&edtLineNo, "edtLineNo"}.ReadOnly(),
                          ToolButton{&btnLine, "btnLine", "...", [this] { PickLine(); }},
                          ToolButton{&btnClearLine, "btnClearLine", "X", [this] { ClearLine(); }}},
                      Form{{"Hunt Group Cancel:", Check{&chkHuntGroupCancel, "chkHuntGroupCancel", QString()}},
                           {"Status:", Row{Combo{&cboHuntGroupStatus, "cboHuntGroupStatus"},
                                           ToolButton{&btnClearHuntGroupStatus, "btnClearHuntGroupStatus", "X",
                                                      [this] { cboHuntGroupStatus->setCurrentIndex(-1); }}
                                               .Hint(QStringLiteral("Clear"))}},
                           {"Ref No:", Edit{&edtHuntGroupRefNo, "edtHuntGroupRefNo"}.MaxLength(20)}}}},
           Tabs{&pcInventory, "pcInventory",
                Tab{&tsHistory, "tsHistory", "History",
                    Column{"Inventory Transaction History:", Widget<QTreeWidget>{&lvTransactionHistory, "lvTransactionHistory"},
                           "Inventory Allocation History:", Widget<QTreeWidget>{&lvAllocationHistory, "lvAllocationHistory"}}},
                Tab{&tsIMEI, "tsIMEI", "IMEI", Widget<TfrInventoryIMEIs>{&frIMEIs, "frIMEIs"}}}}
        .AddTo(MainLayout());

    // Entry 0 stands for no position and entries 1 to 9 follow it, so the index is itself the
    // stored value: position 4 sits at index 4.
    cboProvisioningPosition->addItem(QStringLiteral("<not selected>"));
    for (int i = 1; i <= 9; ++i)
        cboProvisioningPosition->addItem(QString::number(i));
    cboProvisioningPosition->setCurrentIndex(0);
    for (QLineEdit* e : {edtIMEI, edtPin1, edtPuk1, edtPin2, edtPuk2})
        DigitsOnly(*e);
    StockFormRules::InstallMoneyEdit(*edtActualCost);
    edtActualCost->setAlignment(Qt::AlignRight);
    edtActualCost->setText(StockFormRules::ShowMoney(rtl::Currency()));
    chkHuntGroupCancel->setEnabled(false);
    dtpPurchaseDate->SetShowCheckBox(true);
    dtpPurchaseDate->SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    FPurchaseDate = std::make_shared<TElDTPNullDateTime>(dtpPurchaseDate);
    lvTransactionHistory->setHeaderLabels(
        {QStringLiteral("Transaction No"), QStringLiteral("Source Acct"), QStringLiteral("Dest Acct"), QStringLiteral("Timestamp")});
    lvAllocationHistory->setHeaderLabels({QStringLiteral("Acct No."), QStringLiteral("Acct Name"), QStringLiteral("Active Date"),
                                          QStringLiteral("Discon Date"), QStringLiteral("Cutoff Date")});
    for (QTreeWidget* tv : {lvTransactionHistory, lvAllocationHistory})
        tv->setRootIsDecorated(false);
    ui::Connect(lvTransactionHistory, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* Row) {
        if (!TInventoryFormSeams::ShowInventoryTran)
            return;
        // The row's ID was put there by LoadHistories(). That method then runs again to show what
        // has changed meanwhile, and it deletes Row, so nothing may use Row afterwards.
        TInventoryFormSeams::ShowInventoryTran(Row->data(0, Qt::UserRole).toInt());
        LoadHistories();
    });
    pcInventory->setCurrentWidget(tsHistory);

    // Shared by the unlock actions: a toggle recomputes all the locks instead of just its own
    // field.
    const auto locks = [this] { ApplyLocks(); };
    actUnlockSerialNo = UnlockAction(ActionList1, "actUnlockSerialNo", QStringLiteral("Unlock Serial No."), 174, edtSerialNo, locks);
    secaUnlockStock = UnlockAction(ActionList1, "secaUnlockStock", QStringLiteral("Unlock Stock"), 273, edtStock, locks);
    secaUnlockIMEIold = UnlockAction(ActionList1, "secaUnlockIMEIold", QStringLiteral("Unlock IMEI(Old)"), 362, edtIMEI, locks);
    secaUnlockActualCost = UnlockAction(ActionList1, "secaUnlockActualCost", QStringLiteral("Unlock Actual Cost"), 361, edtActualCost, locks);
    secaUnlockInvoiceNo = UnlockAction(ActionList1, "secaUnlockInvoiceNo", QStringLiteral("Unlock Invoice No"), 363, edtInvoiceNo, locks);
    secUnlockPurchaseDate =
        UnlockAction(ActionList1, "secUnlockPurchaseDate", QStringLiteral("Unlock Purchase Date"), 364, dtpPurchaseDate, locks);
    // UnlockAction() takes one control, so the line field and, further down, the other three code
    // fields get the same action added by hand.
    actUnlockLineNo = UnlockAction(ActionList1, "actUnlockLineNo", QStringLiteral("Unlock Line No"), 280, lblLineNo, locks);
    edtLineNo->setContextMenuPolicy(Qt::ActionsContextMenu);
    edtLineNo->addAction(actUnlockLineNo);
    secaUnlockPinAndPuk = UnlockAction(ActionList1, "secaUnlockPinAndPuk", QStringLiteral("Unlock PIN and PUK"), 463, edtPin1, locks);
    for (QLineEdit* e : {edtPuk1, edtPin2, edtPuk2}) {
        e->setContextMenuPolicy(Qt::ActionsContextMenu);
        e->addAction(secaUnlockPinAndPuk);
    }
    secaUnlockOwnerCompany =
        UnlockAction(ActionList1, "secaUnlockOwnerCompany", QStringLiteral("Unlock Owner Company"), 526, gbxNewItem, locks);
    secaRevealPinAndPuk = NewSecureAction(ActionList1, "secaRevealPinAndPuk", QStringLiteral("Reveal"), {}, 481);
    secaHuntGroupCancellation = NewSecureAction(ActionList1, "secaHuntGroupCancellation", QStringLiteral("Hunt Group Cancellation"), {}, 500);
    secaAddInventoryToCart =
        NewSecureAction(ActionList1, "secaAddInventoryToCart", QStringLiteral("Add to Write Off List"), {}, 219, [this] { AddToCart(); });
    TImageList images;
    secaAddInventoryToCart->setIcon(images.Icon(ResourceHelper::AddImageListFromIconResources(images, QStringLiteral("GarbageTruck"))));
    auto* toolBar = new QToolBar(ctrlControlBar);
    toolBar->setObjectName(QStringLiteral("tbInventory"));
    toolBar->addAction(secaAddInventoryToCart);
    ControlBarLayout()->addWidget(toolBar);

    ui::Connect(chkReveal, &QCheckBox::toggled, this, [this](bool On) { Reveal(On); });
    // The activated signal comes from the user's choice only, so filling the list or calling
    // SetInitialBranchCustID() does not reload the groupings.
    ui::Connect(cboInitialBranch, qOverload<int>(&QComboBox::activated), this, [this] { InitialBranchChanged(); });

    // The hunt-group states: one entry per row, description with its ID.
    const TResultset states = dbproc::QueryDatabaseToVariantArray(QStringLiteral("select*from dbo.HuntGroupCancelStatus order by seq"), {});
    // The result is indexed by column first: states[0] holds the IDs and states[1] the
    // descriptions. As the query selects "*", this depends on the table's column order.
    if (states.size() >= 2)
        for (int r = 0; r < states[0].size(); ++r)
            cboHuntGroupStatus->addItem(states[1][r].toString(), states[0][r].toInt());
    cboHuntGroupStatus->setCurrentIndex(-1);
    // SetStockID() returns at once if FStockID is already -1, so the line controls are hidden here
    // directly instead of relying on it.
    SetStockID(-1);
    FStockID = -1;
    lblLineNo->setVisible(false);
    edtLineNo->setVisible(false);
    btnLine->setVisible(false);
    btnClearLine->setVisible(false);
}

TfmInventory::~TfmInventory() = default;

TfmBasicDBEditDef TfmInventory::GetDefinition() const { return {DataInterfaceClassOf<TOrvoInventories>(), IOrvoInventory::IID}; }

// The static cast holds because GetDefinition() names TOrvoInventories as the data module class;
// the two must change together.
TOrvoInventories& TfmInventory::Front() { return *static_cast<TOrvoInventories*>(DataModule()); }

bool TfmInventory::IsNewItem() const { return const_cast<TfmInventory*>(this)->DataModule()->GetDataMode() == TUpdateKind::ukInsert; }

void TfmInventory::AfterConstruction()
{
    // The base class goes first, since its copy of the new object would overwrite the date set
    // below.
    TfmBasicDBEdit::AfterConstruction();
    // The copy of the new object left it empty; a stored item's own date replaces it on load.
    FPurchaseDate->SetDateTime(false, TOrvoDefaults::ServerToday());
}

// The owner and branch lists do not depend on the item and are filled here; the suppliers depend
// on the stock type and are filled in SetStockID().
void TfmInventory::InitControls()
{
    TfmBasicDBEdit::InitControls();
    frOwner->GetItems();
    TOrvoIDStringList branches;
    Front().GetStockAccounts(branches);
    IDCombo::Fill(*cboInitialBranch, branches);
}

void TfmInventory::DoDataModeAction()
{
    TfmBasicDBEdit::DoDataModeAction();
    const bool isNew = IsNewItem();
    if (!isNew) {
        // An account of -1 means the item is allocated to nobody. A new item has no stored
        // allocation or history, so neither is asked for.
        const int allocated = Front().InventoryAllocatedTo(GetID());
        lblAllocatedTo->setText(allocated == -1 ? QStringLiteral("Unassigned") : Front().AccountName(allocated));
        LoadHistories();
    }
    cboSupplier->setEnabled(isNew);
    cboInitialBranch->setEnabled(isNew);
    // The groupings offered belong to the account the item is allocated to; a new item has none
    // until InitialBranchChanged() supplies one.
    frEntity->Load(isNew ? -1 : GetCustID());
    int lineID = -1;
    QString lineNo;
    if (!isNew)
        Front().GetLineInfoForInventoryItem(GetID(), lineID, lineNo);
    // Kept apart from FLineID, which the user may change: Save() compares the two to see that a
    // stored link was removed.
    FLoadedLineID = lineID;
    FLineID = lineID;
    edtLineNo->setText(lineNo);
    LoadHuntGroupCancel();
    // The old IMEI starts open for a new item, and for a stored one when ValidateIMEI15() returns
    // a text for it rather than an empty string.
    const bool imeiOpen = isNew || !fn::ValidateIMEI15(edtIMEI->text()).isEmpty();
    {
        // Without the block the tick would run ApplyLocks() from here, ahead of the call at the
        // end.
        const QSignalBlocker block(secaUnlockIMEIold);
        secaUnlockIMEIold->setChecked(imeiOpen);
    }
    if (!isNew)
        frIMEIs->Load(GetID());
    ApplyLocks();
}

void TfmInventory::ApplyLocks()
{
    const bool isNew = IsNewItem();
    // A new item has these fields open whatever the unlock actions say; a stored one needs the
    // tick.
    const auto open = [isNew](TSecureAction* Unlock) { return isNew || Unlock->isChecked(); };
    fn::EnableControls({edtSerialNo}, open(actUnlockSerialNo));
    btnStock->setEnabled(open(secaUnlockStock));
    fn::EnableControls({edtIMEI}, open(secaUnlockIMEIold));
    fn::EnableControls({edtActualCost}, open(secaUnlockActualCost));
    fn::EnableControls({edtInvoiceNo}, open(secaUnlockInvoiceNo));
    dtpPurchaseDate->setEnabled(open(secUnlockPurchaseDate));
    fn::EnableControls({edtPin1, edtPuk1, edtPin2, edtPuk2}, open(secaUnlockPinAndPuk));
    // Unlike the fields above, the owner needs its unlock even for a new item.
    frOwner->setEnabled(secaUnlockOwnerCompany->isChecked());
    // Without a line, one can be picked freely; replacing an existing one takes the unlock.
    btnLine->setEnabled(actUnlockLineNo->isChecked() || FLineID == -1);
    // Removing a line takes the unlock even for a new item, and the button appears only beside a
    // visible line field.
    btnClearLine->setVisible(actUnlockLineNo->isChecked() && edtLineNo->isVisible());
}

void TfmInventory::CheckViewPerm()
{
    TfmBasicDBEdit::CheckViewPerm();
    if (!chkReveal)
        return;
    chkReveal->setEnabled(secaRevealPinAndPuk->GetAllowEnabled());
    secaAddInventoryToCart->SetVisible(secaAddInventoryToCart->GetAllowEnabled());
    // Both are needed: a cancellation loaded for the current line and the right to edit it.
    // LoadHuntGroupCancel() calls this method so that a change of line takes effect.
    const bool huntGroup = FHasHuntGroupCancel && secaHuntGroupCancellation->GetAllowEnabled();
    for (QWidget* w : {static_cast<QWidget*>(cboHuntGroupStatus), static_cast<QWidget*>(btnClearHuntGroupStatus),
                       static_cast<QWidget*>(edtHuntGroupRefNo)})
        w->setEnabled(huntGroup);
}

void TfmInventory::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEdit::Copy_(Source);
    // A source of another type gets the base copy only. The form is itself the target, so the
    // values arrive through its setters.
    if (const auto* src = dynamic_cast<const IOrvoInventory*>(&Source))
        CopyOrvoInventory(*src, *this);
}

int TfmInventory::GetCustID() { return Front().InventoryAllocatedTo(GetID()); }

// ---- the SIM codes

void TfmInventory::Reveal(bool On)
{
    // The server is asked for the codes until it has given them once; after that, and for a new
    // item, which has no stored codes, the box just switches the echo mode.
    if (On && !FRevealLogged && !IsNewItem() && GetID() >= 0) {
        TSimCodes codes;
        try {
            codes = Front().RevealPinAndPuk(GetID());
        } catch (const std::exception& E) {
            // Refused by the server: the codes stay masked.
            const QSignalBlocker block(chkReveal);
            chkReveal->setChecked(false);
            ShowError(E);
            return;
        }
        // Set after the call succeeded, so a refused request is made again at the next tick.
        FRevealLogged = true;
        // Codes typed over the mask stay as typed.
        const auto show = [](QLineEdit* Edit, const QString& Code) {
            if (Edit->text() == SimCodeMask)
                Edit->setText(Code);
        };
        show(edtPin1, codes.Pin1);
        show(edtPuk1, codes.Puk1);
        show(edtPin2, codes.Pin2);
        show(edtPuk2, codes.Puk2);
    }
    // Unticking hides the codes but leaves them in the fields.
    for (QLineEdit* e : {edtPin1, edtPuk1, edtPin2, edtPuk2})
        e->setEchoMode(On ? QLineEdit::Normal : QLineEdit::Password);
}

// The PIN and PUK getters return the field as it stands, so a code not yet revealed goes out as
// SimCodeMask if that is what the setter received.
QString TfmInventory::GetPin1() const { return edtPin1->text(); }
void TfmInventory::SetPin1(const QString& Value) { edtPin1->setText(Value); }
QString TfmInventory::GetPuk1() const { return edtPuk1->text(); }
void TfmInventory::SetPuk1(const QString& Value) { edtPuk1->setText(Value); }
QString TfmInventory::GetPin2() const { return edtPin2->text(); }
void TfmInventory::SetPin2(const QString& Value) { edtPin2->setText(Value); }
QString TfmInventory::GetPuk2() const { return edtPuk2->text(); }
void TfmInventory::SetPuk2(const QString& Value) { edtPuk2->setText(Value); }

// ---- the stock type

void TfmInventory::SetStockID(int Value)
{
    // Choosing the same stock type again must not put the cost price back over a cost the user has
    // typed.
    if (Value == FStockID)
        return;
    FStockID = Value;
    // No stock type means no line either, so the line controls and their unlock action go too.
    if (Value == -1) {
        edtStock->clear();
        edtStockCode->clear();
        for (QWidget* w : {static_cast<QWidget*>(lblLineNo), static_cast<QWidget*>(edtLineNo), static_cast<QWidget*>(btnLine)})
            w->setVisible(false);
        edtSVC->clear();
        edtRVC->clear();
        actUnlockLineNo->SetVisible(false);
        return;
    }
    // Only a stock type that can be tied to a service shows the line controls.
    const bool associable = TOrvoInventories().StockItemIsServiceAssociable(Value);
    for (QWidget* w : {static_cast<QWidget*>(lblLineNo), static_cast<QWidget*>(edtLineNo), static_cast<QWidget*>(btnLine)})
        w->setVisible(associable);
    auto stock = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoStock>();
    stock->Load(Value);
    edtStock->setText(stock->GetDescription());
    edtStockCode->setText(stock->GetStockCode());
    // A new item starts with the stock type's cost price, while a stored one keeps its own cost.
    // To give a new item another cost, SetActualCost() must therefore come after the stock type is
    // set.
    if (IsNewItem())
        edtActualCost->setText(StockFormRules::ShowMoney(stock->GetCostPrice()));
    // The supplier list belongs to the stock type, so SetSupplierCustID() can find its entry only
    // after this.
    TOrvoIDStringList suppliers;
    TOrvoStocks().GetSuppliers(Value, suppliers);
    IDCombo::Fill(*cboSupplier, suppliers);
    edtSVC->setText(StockFormRules::ShowMoney(stock->GetVoicePathSVC()));
    edtRVC->setText(StockFormRules::ShowMoney(stock->GetVoicePathRVC()));
    actUnlockLineNo->SetVisible(true);
    // Needed again because the clear button depends on whether the line field shows.
    ApplyLocks();
}

void TfmInventory::PickStock()
{
    std::unique_ptr<TfmViewStocks> stocks(TfmBasic::Create<TfmViewStocks>());
    if (stocks->ShowModal() == ui::ModalResult::mrOk)
        SetStockID(stocks->GetSelectedID());
}

// ---- the line and its hunt-group cancellation

void TfmInventory::SetLineID(int Value)
{
    // The text in edtLineNo is left alone; DoDataModeAction() and PickLine() set it with the ID.
    FLineID = Value;
    LoadHuntGroupCancel();
}

void TfmInventory::PickLine()
{
    // Works on copies, so a cancelled pick or an unset PickLine hook changes nothing in the form.
    int lineID = FLineID;
    QString text;
    if (!TInventoryFormSeams::PickLine || !TInventoryFormSeams::PickLine(FStockID, lineID, text))
        return;
    FLineID = lineID;
    edtLineNo->setText(text);
    LoadHuntGroupCancel();
}

void TfmInventory::ClearLine()
{
    // Only the form changes here. The stored link goes at Save(), which sees -1 against the loaded
    // ID.
    FLineID = -1;
    edtLineNo->clear();
    LoadHuntGroupCancel();
}

void TfmInventory::LoadHuntGroupCancel()
{
    int status = -1;
    QString refNo;
    // The checks run left to right: the hook is called only for a positive line ID and only if it
    // is set; otherwise the line counts as having no cancellation.
    FHasHuntGroupCancel =
        FLineID > 0 && TInventoryFormSeams::LoadHuntGroupCancel && TInventoryFormSeams::LoadHuntGroupCancel(FLineID, status, refNo);
    chkHuntGroupCancel->setChecked(FHasHuntGroupCancel);
    if (FHasHuntGroupCancel) {
        SelectByData(*cboHuntGroupStatus, status);
        edtHuntGroupRefNo->setText(refNo.trimmed());
    } else {
        cboHuntGroupStatus->setCurrentIndex(-1);
        edtHuntGroupRefNo->clear();
    }
    // Last, because it enables the status and reference fields from the flag set above.
    CheckViewPerm();
}

// ---- accounts, groupings and histories

void TfmInventory::InitialBranchChanged() { frEntity->Load(IDCombo::DataOf(*cboInitialBranch)); }

// Clears both lists before filling them, so it can be repeated for a stored item without doubling
// rows.
void TfmInventory::LoadHistories()
{
    TOrvoInventoryHistoryList history;
    Front().GetInventoryHistory(GetID(), history);
    lvTransactionHistory->clear();
    for (int i = 0; i < history.Count(); ++i) {
        auto* row = new QTreeWidgetItem(lvTransactionHistory);
        history.Item(i)->AssignTo(*row);
        row->setData(0, Qt::UserRole, history.Item(i)->GetID());
    }
    TOrvoContractLeaseCustHistoryList allocations;
    Front().GetInventoryAllocationCustHistory(GetID(), allocations);
    lvAllocationHistory->clear();
    for (int i = 0; i < allocations.Count(); ++i)
        allocations.GetItem(i)->AssignTo(*new QTreeWidgetItem(lvAllocationHistory));
}

void TfmInventory::AddToCart()
{
    TfmInventoryCart::ShowCart()->AddInventoryItem(GetID());
    // Save() is not called on this path: the item goes into the cart by its ID and the form closes
    // as cancelled.
    CloseWithResult(ui::ModalResult::mrCancel);
}

// ---- save

void TfmInventory::Save()
{
    // These values go to the entity directly, so they must be set before the base Save() stores
    // it.
    auto* item = dynamic_cast<TOrvoInventory*>(GetEntity().get());
    if (item) {
        item->SetInitialBranchCustID(IDCombo::DataOf(*cboInitialBranch));
        item->SetSupplierCustID(IDCombo::DataOf(*cboSupplier));
        // True only when a stored line was cleared: loaded 42 and now -1 asks for removal, while
        // loaded 42 and now 57, or -1 in both as for a new item, leaves the flag false.
        item->SetRemoveLine(FLineID == -1 && FLoadedLineID != -1);
        // The frame learns the item's ID before its rows are taken as the pending IMEIs.
        frIMEIs->SetInventoryID(GetID());
        item->SetPendingIMEIs(frIMEIs->Rows());
    }
    frEntity->Save();
    // The cancellation belongs to the line, not the item, so it is written separately under
    // FLineID, and only if one was loaded.
    if (FHasHuntGroupCancel && TInventoryFormSeams::SaveHuntGroupCancel)
        TInventoryFormSeams::SaveHuntGroupCancel(FLineID, IDCombo::DataOf(*cboHuntGroupStatus), edtHuntGroupRefNo->text().trimmed());
    TfmBasicDBEdit::Save();
    // The line now stored becomes the one to compare with, so a second Save() does not ask for the
    // same removal. If the base Save() throws, this is skipped and the removal stays pending.
    FLoadedLineID = FLineID;
}

// ---- the remaining fields

int TfmInventory::GetCompanyID() const { return const_cast<TfrSelectCompany*>(frOwner)->GetItems()->GetSelectedID(); }

void TfmInventory::SetCompanyID(int Value)
{
    IIdentityDescriptionPtr item;
    frOwner->GetItems()->SelectID(Value, item);
}

// Read from the entity rather than from a control; -1 when there is no inventory entity.
int TfmInventory::GetCurrentCustID() const
{
    const auto item = std::dynamic_pointer_cast<IOrvoInventory>(const_cast<TfmInventory*>(this)->GetEntity());
    return item ? item->GetCurrentCustID() : -1;
}

int TfmInventory::GetEntityID() const { return frEntity->GetEntityID(); }
void TfmInventory::SetEntityID(int Value) { frEntity->SetEntityID(Value); }
QString TfmInventory::GetHTbarcodeNumber() const { return edtHTbarcodeNumber->text(); }
// The bar-code number and the IMSI are trimmed on the way in, unlike the serial number and IMEI,
// which stay as given.
void TfmInventory::SetHTbarcodeNumber(const QString& Value) { edtHTbarcodeNumber->setText(Value.trimmed()); }
QString TfmInventory::GetIMEI() const { return edtIMEI->text(); }
void TfmInventory::SetIMEI(const QString& Value) { edtIMEI->setText(Value); }
QString TfmInventory::GetIMSI() const { return edtIMSI->text(); }
void TfmInventory::SetIMSI(const QString& Value) { edtIMSI->setText(Value.trimmed()); }
QString TfmInventory::GetSerialNo() const { return edtSerialNo->text(); }
void TfmInventory::SetSerialNo(const QString& Value) { edtSerialNo->setText(Value); }
rtl::Currency TfmInventory::getActualCost() const { return StockFormRules::ReadMoney(edtActualCost->text()); }
void TfmInventory::SetActualCost(rtl::Currency Value) { edtActualCost->setText(StockFormRules::ShowMoney(Value)); }
bool TfmInventory::getFaulty() const { return chkFaulty->isChecked(); }
void TfmInventory::setFaulty(bool Value) { chkFaulty->setChecked(Value); }
bool TfmInventory::getInTransit() const { return chkInTransit->isChecked(); }

void TfmInventory::setInTransit(bool Value)
{
    chkInTransit->setChecked(Value);
    // The flag may be cleared here, never set.
    chkInTransit->setEnabled(Value);
}

QString TfmInventory::getInvoiceNo() const { return edtInvoiceNo->text(); }
void TfmInventory::SetInvoiceNo(const QString& Value) { edtInvoiceNo->setText(Value); }
QString TfmInventory::getMiscNumber() const { return edtMisc->text(); }
void TfmInventory::SetMiscNumber(const QString& Value) { edtMisc->setText(Value); }
QString TfmInventory::GetProvisioningGrouping() const { return edtProvisioningGrouping->text(); }
void TfmInventory::SetProvisioningGrouping(const QString& Value) { edtProvisioningGrouping->setText(Value); }
// An empty selection, index -1, reads as 0, the "<not selected>" entry.
int TfmInventory::GetProvisioningPosition() const { return std::max(0, cboProvisioningPosition->currentIndex()); }
// A value outside 0 to 9, say 12, selects nothing and so reads back as 0.
void TfmInventory::SetProvisioningPosition(int Value) { cboProvisioningPosition->setCurrentIndex(Value); }
// Hands out the form's own object, not a snapshot, so later changes of the date show through it.
INullDateTimePtr TfmInventory::getPurchaseDate() const { return FPurchaseDate; }

void TfmInventory::SetPurchaseDate(const INullDateTimePtr& Value)
{
    // The value is assigned into the existing object, since replacing FPurchaseDate would cut its
    // tie to the picker. A null pointer means no date.
    if (Value)
        FPurchaseDate->Assign(Value);
    else
        FPurchaseDate->SetIsNull(true);
}

void TfmInventory::SetInitialBranchCustID(int Value) { SelectByData(*cboInitialBranch, Value); }
// An ID the list does not hold gives index -1 and so leaves no supplier selected.
void TfmInventory::SetSupplierCustID(int Value) { SelectByData(*cboSupplier, Value); }

void TfmInventory::LoadFromSerialNo(const QString& SerialNo)
{
    if (auto item = std::dynamic_pointer_cast<IOrvoInventory>(GetEntity()))
        item->LoadFromSerialNo(SerialNo);
}

bool OpenInventoryItemForm(int InventoryID)
{
    // The form lives for this call only; ukModify opens the stored item, and the result is what
    // ShowInMode() returns.
    std::unique_ptr<TfmInventory> form(TfmBasic::Create<TfmInventory>());
    return form->ShowInMode(TUpdateKind::ukModify, InventoryID);
}

/*
 * Edits one inventory transaction: a source account, a destination account and the items that move
 * between them. FEntries holds the items and the grid shows them, with entry i always belonging to
 * grid row i, so both must be changed together. Ticks in the grid flow back into the entries
 * through the itemChanged handler, while RedrawRow writes the other way under FUpdating. After a
 * change UpdateActions gathers the state, asks the transfer rules for an error text and sets
 * buttons and labels from it. A new transaction can be edited fully, a stored one mainly in its In
 * Transit and Faulty boxes.
 */
#include "fm_InventoryTran.h"
#include "un_TransferFileImport.h"
#include "core/data/dm_Orvo.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "inventory/itemform/fm_ChooseCustomerHardwareContract.h"
#include "inventory/itemlist/fm_ViewInventories.h"
#include "parties/accounttypes/un_CustTypes.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "platform/report/report_PrinterSetup.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/dialogs/fm_InputMemo.h"
#include "shell/frames/fr_SelectAccount.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QToolBar>
#include <QTreeWidget>
#include <memory>

using namespace InventoryTranRules;

namespace {
constexpr int AddSerialNumsSecurityID = 477;
constexpr int ImportCsvSecurityID = 476;
constexpr int AllowFromAnyOfficeSecurityID = 243;
constexpr int AllowMoveWrittenOffSecurityID = 442;
constexpr int SearchDelayMs = 1000;
constexpr int SearchMessageMs = 1500;
const QString DeliveryNote = QStringLiteral("Delivery Note");
const QString ReturnNote = QStringLiteral("Return Note");

// "Save && " only while the transaction may be saved; the printer is the
// global printer setup's, its own "&" drawn as it stands.
QString SaveAndPrintCaption(bool CanSave)
{
    QString printer = report::SharedPrinterSetup().PrinterName;
    printer = printer.isEmpty() ? QStringLiteral("default printer") : printer.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return (CanSave ? QStringLiteral("Save && ") : QString()) + QStringLiteral("Print to ") + printer;
}

QString AccountText(const TTransferAccountInfo& A)
{
    // Both values go into one arg call, so a "%1" inside an account number is not filled in again.
    // Number 100 and name Depot give "(100)Depot".
    return A.CustID == -1 ? QString() : QStringLiteral("(%1)%2").arg(A.AcctNo, A.AcctName);
}
} // namespace

// The actions are made before the layout, because its tool buttons take actGetSrcAcct and
// actGetDestAcct. The layout in turn fills the widget pointers that the rest of the constructor
// uses.
TfmInventoryTran::TfmInventoryTran(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmInventoryTran"));
    setWindowTitle(QStringLiteral("Inventory Transaction"));
    resize(1100, 600);

    actAddEntry = NewSecureAction(ActionList1, "actAddEntry", QStringLiteral("&Add"), {}, [this] { PickItems(); });
    secaAddSerialNums = NewSecureAction(ActionList1, "secaAddSerialNums", QStringLiteral("Add Serial Numbers at Source account"), {},
                                        AddSerialNumsSecurityID, [this] { PasteSerialNumbers(); });
    secaImportCSV = NewSecureAction(ActionList1, "secaImportCSV", QStringLiteral("Import and append from CSV"), {}, ImportCsvSecurityID,
                                    [this] { TransferFileImport::Run(*this); });
    actDeleteEntry = NewSecureAction(ActionList1, "actDeleteEntry", QStringLiteral("&Delete"), {}, [this] { DeleteSelected(); });
    actClearEntries = NewSecureAction(ActionList1, "actClearEntries", QStringLiteral("&Clear All"), {}, [this] { ClearEntries(); });
    actEditEntry = NewSecureAction(ActionList1, "actEditEntry", QStringLiteral("Destination Grouping"), {}, [this] { EditDestination(); });
    actSelectAll = NewSecureAction(ActionList1, "actSelectAll", QStringLiteral("Select All"), {}, [this] { elXtItems->selectAll(); });
    secInTransitFlags = NewSecureAction(ActionList1, "secInTransitFlags", QStringLiteral("In Transit Flags"));
    secSetAllInTransit = NewSecureAction(ActionList1, "secSetAllInTransit", QStringLiteral("Set all"), {}, [this] { SetAllInTransit(true); });
    secClearAllInTransit =
        NewSecureAction(ActionList1, "secClearAllInTransit", QStringLiteral("Clear all"), {}, [this] { SetAllInTransit(false); });
    actGetSrcAcct = NewSecureAction(ActionList1, "actGetSrcAcct", QStringLiteral("Source Account: "), {}, [this] { PickSource(); });
    actGetDestAcct = NewSecureAction(ActionList1, "actGetDestAcct", QStringLiteral("Dest Account: "), {}, [this] { PickDest(); });
    secaSaveAndPrint = NewSecureAction(ActionList1, "secaSaveAndPrint", QStringLiteral("Save And Print to default printer"), {},
                                       [this] { SaveAndPrint(); });
    actDeliveryNote = NewSecureAction(ActionList1, "actDeliveryNote", QStringLiteral("&Delivery Note"), {},
                                      [this] { PrintNote(DeliveryNote, false); });
    actReturnNote = NewSecureAction(ActionList1, "actReturnNote", QStringLiteral("&Return Note"), {}, [this] { PrintNote(ReturnNote, false); });
    secAllowFromAnyOffice = NewSecureAction(ActionList1, "secAllowFromAnyOffice", QStringLiteral("Inventory Transaction, allow from ANY offive"),
                                            {}, AllowFromAnyOfficeSecurityID);
    secaAllowMoveWrittenOff =
        NewSecureAction(ActionList1, "secaAllowMoveWrittenOff", QStringLiteral("secaAllowMoveWrittenOff"), {}, AllowMoveWrittenOffSecurityID);
    // Shows the note last viewed on screen again, as PrintNote keeps its title in FReportTitle.
    // The drop-down menu added below chooses between the two notes.
    actPreview->OnExecute = [this](TSecureAction&) { PrintNote(FReportTitle, false); };

    using namespace ui::layout;
    Column{Row{Form{{"Transaction No:", Edit{&edtTransactionNo, "edtTransactionNo"}.ReadOnly()},
                    {"User:", Label{&lblUser, "lblUser", QString()}},
                    {"", Row{Label{&lblTimestampedCaption, "lblTimestampedCaption", QStringLiteral("Timestamped:")},
                             Label{&lblTimestamped, "lblTimestamped", QString()}}}},
               Form{{"", Row{ToolButton{&btnSource, "btnSource", actGetSrcAcct}, Edit{&edtSource, "edtSource"}.ReadOnly(),
                             Label{&lblSourceKind, "lblSourceKind", QString()}, Label{&lblSourceDealer, "lblSourceDealer", QStringLiteral("Dealer for dest.")}}},
                    {"", Row{ToolButton{&btnDest, "btnDest", actGetDestAcct}, Edit{&edtDest, "edtDest"}.ReadOnly(),
                             Label{&lblDestKind, "lblDestKind", QString()}, Label{&lblDestDealer, "lblDestDealer", QStringLiteral("Dealer for source.")}}},
                    {"", Row{Label{&lblInterOffice, "lblInterOffice", QStringLiteral("(Inter Office Transfer)")},
                             Label{&lblError, "lblError", QString()}}}}},
           Row{Widget<TfrSelectEntity>{&frDefaultGrouping, "frDefaultGrouping"},
               Column{"Search Serial number(s):", Widget<QPlainTextEdit>{&memSearch, "memSearch"}},
               Label{&lblSearchError, "lblSearchError", QString()},
               Form{{"Screen view: ", Combo{&cboScreenView, "cboScreenView"}}, {"Print option:", Combo{&cboPrintOption, "cboPrintOption"}}}},
           Widget<QTreeWidget>{&elXtItems, "elXtItems"}}
        .AddTo(MainLayout());

    memSearch->setMaximumHeight(60);
    frDefaultGrouping->lblGrouping->setText(QStringLiteral("Default Destination Grouping :"));
    memSearch->setToolTip(QStringLiteral("Enter a single serial no directly.\r\nTo enter multiple serial numbers at the same time, click the drop "
                                         "down button, enter the list of serial numbers in the drop down list, and again click the button to "
                                         "close the drop down."));
    cboScreenView->addItems({QStringLiteral("Preview as PDF"), QStringLiteral("Preview Window")});
    cboScreenView->setCurrentIndex(0);
    cboPrintOption->addItems({QStringLiteral("Via PDF"), QStringLiteral("Direct")});
    cboPrintOption->setCurrentIndex(0);
    for (QLabel* l : {lblError, lblSearchError})
        l->setStyleSheet(QStringLiteral("color: red"));
    // Hidden until an account is loaded or a check fails; ShowAccount, ReloadDealerRelationship
    // and UpdateActions show them as needed.
    for (QLabel* l : {lblSourceKind, lblSourceDealer, lblDestKind, lblDestDealer, lblInterOffice, lblError})
        l->setVisible(false);

    elXtItems->setColumnCount(10);
    elXtItems->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Account"), QStringLiteral("Serial No"), QStringLiteral("Description"),
                                QStringLiteral("Reason For Move"), QStringLiteral("Type"), QStringLiteral("Dest Grouping"),
                                QStringLiteral("Hardware Contract"), QStringLiteral("In Transit"), QStringLiteral("Faulty")});
    elXtItems->setRootIsDecorated(false);
    elXtItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui::Connect(elXtItems, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // Execute is called only while the action is enabled, so a double click on a stored
    // transaction does not open the destination dialog.
    ui::Connect(elXtItems, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (actEditEntry->isEnabled())
            actEditEntry->Execute();
    });
    // The one place where a tick reaches its entry, whether the user or SetRowInTransit and
    // SetRowFaulty changed the box. Changes made by RedrawRow are skipped through FUpdating, as
    // they already come from the entry.
    ui::Connect(elXtItems, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item, int Column) {
        if (FUpdating || (Column != colInTransit && Column != colFaulty))
            return;
        const int row = elXtItems->indexOfTopLevelItem(Item);
        const bool ticked = Item->checkState(Column) == Qt::Checked;
        // The grid lets the user click any box, so a tick that the rules do not allow is undone
        // here by drawing the row again from its unchanged entry.
        if (Column == colInTransit && !RowInTransitEnabled(row)) {
            RedrawRow(row);
            return;
        }
        if (Column == colInTransit)
            FEntries[size_t(row)]->setInTransit(ticked);
        else
            FEntries[size_t(row)]->setFaulty(ticked);
        UpdateActions();
    });

    auto* transitMenu = new QMenu(this);
    transitMenu->addAction(secSetAllInTransit);
    transitMenu->addAction(secClearAllInTransit);
    secInTransitFlags->setMenu(transitMenu);
    elXtItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A separate action gives the context menu its own caption. It therefore has to follow the
    // enabled state of actAddEntry by hand, which the changed signal below does.
    auto* addItems = new QAction(QStringLiteral("&Add item(s)"), elXtItems);
    ui::Connect(addItems, &QAction::triggered, this, [this] { actAddEntry->Execute(); });
    ui::Connect(actAddEntry, &QAction::changed, addItems, [this, addItems] { addItems->setEnabled(actAddEntry->isEnabled()); });
    auto* separator = new QAction(elXtItems);
    separator->setSeparator(true);
    elXtItems->addActions({addItems, secaAddSerialNums, secaImportCSV, actDeleteEntry, actClearEntries, actEditEntry, actSelectAll,
                           separator, secInTransitFlags});
    auto* notes = new QMenu(this);
    notes->addAction(actDeliveryNote);
    notes->addAction(actReturnNote);
    actPreview->setMenu(notes);

    // Single shot and restarted by each text change, so the search runs one second after the last
    // keystroke and not for every character of a serial number.
    tmrSearch = new QTimer(this);
    tmrSearch->setSingleShot(true);
    tmrSearch->setInterval(SearchDelayMs);
    ui::Connect(tmrSearch, &QTimer::timeout, this, [this] { ProcessSearchLines(); });
    // Clears a search message after a second and a half by showing an empty one.
    tmrSearchMessage = new QTimer(this);
    tmrSearchMessage->setSingleShot(true);
    tmrSearchMessage->setInterval(SearchMessageMs);
    ui::Connect(tmrSearchMessage, &QTimer::timeout, this, [this] { ShowSearchMessage(QString()); });
    ui::Connect(memSearch, &QPlainTextEdit::textChanged, this, [this] { SearchChanged(); });
    if (tbMain)
        tbMain->addAction(secaSaveAndPrint);

    // The user starts as the person logged in. SetUserID may later replace the user, but
    // FUserOffice keeps the office found here, and that is the one the office rules are given.
    FUserID = OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->GetID();
    FUserOffice = FTransfer.UserOffice(FUserID);
    lblUser->setText(FTransfer.UserName(FUserID));
}

TfmInventoryTran::~TfmInventoryTran() = default;

TfmBasicDBEditDef TfmInventoryTran::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoInventoryTrans>(), IOrvoInventoryTran::IID};
}

// The unchecked cast relies on GetDefinition naming TOrvoInventoryTrans as the data interface
// class. Change both together.
TOrvoInventoryTrans& TfmInventoryTran::Front() { return *static_cast<TOrvoInventoryTrans*>(DataModule()); }

bool TfmInventoryTran::IsNew() const
{
    // True only in insert mode. Most editing rights and the choice between the two rule checks
    // hang on this answer.
    return const_cast<TfmInventoryTran*>(this)->DataModule()->GetDataMode() == TUpdateKind::ukInsert;
}

void TfmInventoryTran::InitControls()
{
    TfmBasicDBEdit::InitControls();
    // The reasons must be loaded before the default is looked up in them. If the default ID is not
    // in the list, new entries still get that ID but an empty reason text.
    FTransfer.Reasons(FReasons);
    FDefaultReasonID = GetOrvoDefaults()->DefaultInventoryTranEntryDescID();
    const int index = FReasons.GetIndexOfID(FDefaultReasonID);
    FDefaultReason = index >= 0 ? FReasons.GetDescriptionValue(index) : QString();
    actDeliveryNote->setText(DeliveryNote);
    actReturnNote->setText(ReturnNote);
}

void TfmInventoryTran::DoDataModeAction()
{
    TfmBasicDBEdit::DoDataModeAction();
    const bool isNew = IsNew();
    // A number is fetched only while the box is empty, so running this again does not replace the
    // number the transaction already has.
    if (isNew && edtTransactionNo->text().isEmpty())
        edtTransactionNo->setText(Front().GetNewTransactionNo());
    if (!isNew) {
        // If the entity is not an inventory transaction, the time that Copy_ may have set earlier
        // stays and is shown.
        if (auto tran = std::dynamic_pointer_cast<IOrvoInventoryTran>(GetEntity()))
            FTimestamped = tran->GetTimestamped();
        lblTimestamped->setText(rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:nn:ss"), FTimestamped));
    }
    lblTimestampedCaption->setVisible(!isNew);
    lblTimestamped->setVisible(!isNew);
    // The grouping is chosen only while a transaction is new, so the column is hidden for stored
    // ones.
    elXtItems->setColumnHidden(colDestGrouping, !isNew);
    RedrawRows();
    UpdateActions();
}

void TfmInventoryTran::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEdit::Copy_(Source);
    // A source of another type gets just the base class copy. The timestamp is taken over on its
    // own, as the form keeps it in a field and not in an edit box.
    if (const auto* src = dynamic_cast<const IOrvoInventoryTran*>(&Source)) {
        CopyOrvoInventoryTran(*src, *this);
        FTimestamped = src->GetTimestamped();
    }
}

QString TfmInventoryTran::GetTransactionNo() const { return edtTransactionNo->text(); }
void TfmInventoryTran::SetTransactionNo(const QString& Value) { edtTransactionNo->setText(Value); }

void TfmInventoryTran::SetUserID(int Value)
{
    FUserID = Value;
    lblUser->setText(FTransfer.UserName(Value));
}

void TfmInventoryTran::ShowAccount(const TTransferAccountInfo& A, QLineEdit& Edit, QLabel& Kind)
{
    Edit.setText(AccountText(A));
    // An account of no kind also gets the text "(dealer)" here, but the next line hides the label
    // for it. Keep both lines together.
    Kind.setText(A.Kind == TAccountType::atStock ? QStringLiteral("(stock)") : QStringLiteral("(dealer)"));
    Kind.setVisible(A.Kind != TAccountType::atNone);
}

void TfmInventoryTran::SetSrcCustID(int Value)
{
    // The account is read again only when the ID changes, which saves the look-ups. An ID without
    // a customer leaves FSource.CustID at -1, so the form then behaves as if no source had been
    // chosen.
    if (Value != FSource.CustID) {
        FSource = FTransfer.Account(Value);
        ShowAccount(FSource, *edtSource, *lblSourceKind);
        ReloadDealerRelationship();
    }
    UpdateActions();
}

void TfmInventoryTran::SetDestCustID(int Value)
{
    if (Value != FDest.CustID) {
        FDest = FTransfer.Account(Value);
        ShowAccount(FDest, *edtDest, *lblDestKind);
        ReloadDealerRelationship();
    }
    // The contracts are loaded even when the ID stays the same, and after FDest is set because
    // they are asked for by its ID. The rows are redrawn since the kind of the destination decides
    // whether the contract column is needed.
    Front().GetHardwareContractsForCust(FDest.CustID, FHardwareContracts);
    RedrawRows();
    UpdateActions();
}

void TfmInventoryTran::ReloadDealerRelationship()
{
    // With either account missing there is nothing to compare, so the result is 0 and the look-up
    // is skipped.
    FDealerRelationship = FSource.CustID == -1 || FDest.CustID == -1 ? 0 : TOrvoCustTypes().GetCustDealerReleationsShip(FSource.CustID, FDest.CustID);
    lblSourceDealer->setVisible(FDealerRelationship == cdrSourceIsDealerOfDest);
    lblDestDealer->setVisible(FDealerRelationship == cdrDestIsDealerOfSource);
}

bool TfmInventoryTran::IsInterOffice() const { return InventoryTranRules::IsInterOffice(FSource.OfficeID, FDest.OfficeID); }

// Builds a fresh snapshot for the rule functions, which thus need no access to the form. Entries
// are added in row order, and the database's last answer goes in as it was when
// DoDataBaseValidation ran.
TTransferState TfmInventoryTran::State() const
{
    TTransferState s;
    s.DatabaseValidation = FDatabaseValidation;
    s.SourceID = FSource.CustID;
    s.DestID = FDest.CustID;
    s.UserOffice = FUserOffice;
    s.SourceOffice = FSource.OfficeID;
    s.DestOffice = FDest.OfficeID;
    s.SourceKind = FSource.Kind;
    s.DestKind = FDest.Kind;
    s.AllowFromAnyOffice = secAllowFromAnyOffice->GetAllowEnabled();
    for (const IInventoryTranItemEntryPtr& e : FEntries)
        s.Entries.push_back({e->getAllocatable(), e->getFaulty(), e->getDestGroupingID(), e->GetHardwareContractID()});
    return s;
}

void TfmInventoryTran::DoDataBaseValidation()
{
    // Only the two accounts and the user are sent, not the items. The answer is kept and used by
    // each later State(), so it has to be asked for again when an account changes.
    FDatabaseValidation = Front().CheckValidInvTrans(FSource.CustID, FDest.CustID, FUserID);
    UpdateActions();
}

bool TfmInventoryTran::RowInTransitEnabled(int Row) const
{
    const IInventoryTranItemEntryPtr& e = FEntries[size_t(Row)];
    // IDs above 0 come from the database; entries made by AddNewEntry carry -1. A new entry is
    // judged by its present flag, a stored one by the flag it was loaded with. Stored entry 12,
    // loaded ticked and then unticked, is still in FStoredInTransit and can be ticked again.
    const bool stored = e->GetInvTranEntryID() > 0;
    // A stored entry's box stays open once loaded in transit, so the receiver may untick and tick again.
    return InTransitBoxEnabled(stored, stored ? FStoredInTransit.count(e->GetInvTranEntryID()) > 0 : e->getInTransit(), State());
}

// Sets every button and label from the current state and keeps nothing from the previous call, so
// it can be run as often as needed. Call it after any change to the accounts, the entries, the
// selection or a box.
void TfmInventoryTran::UpdateActions()
{
    // The grid and the actions come into being step by step, so a call before both exist does
    // nothing.
    if (!elXtItems || !actAddEntry)
        return;
    const bool isNew = IsNew();
    const bool hasRows = !FEntries.empty();
    const bool accounts = FSource.CustID != -1 && FDest.CustID != -1;
    actAddEntry->SetEnabled(isNew && accounts);
    secaAddSerialNums->SetEnabled(isNew && accounts);
    // Hidden altogether for users without the right, instead of being shown disabled.
    secaAddSerialNums->SetVisible(secaAddSerialNums->GetAllowEnabled());
    // Needs only a destination, unlike the other ways to add items, which search at the source
    // account.
    secaImportCSV->SetEnabled(isNew && FDest.CustID != -1);
    actDeleteEntry->SetEnabled(isNew && !elXtItems->selectedItems().isEmpty());
    actClearEntries->SetEnabled(isNew && hasRows);
    actEditEntry->SetEnabled(isNew && hasRows);
    actEditEntry->SetVisible(actEditEntry->GetEnabled());
    actSelectAll->SetEnabled(isNew);
    // Follows the enabled state of actEditEntry, so both are out of sight until a new transaction
    // has a row.
    actSelectAll->SetVisible(actEditEntry->GetEnabled());
    // Locked as soon as there is a row, because the items listed belong to the source account. The
    // destination may still change; PickDest then resets what depended on it.
    actGetSrcAcct->SetEnabled(!hasRows && isNew);
    actGetDestAcct->SetEnabled(isNew);
    memSearch->setEnabled(actAddEntry->GetEnabled());
    // Every row is visited, since one row with an open box is enough to offer the In Transit menu.
    // Both results also go into the check of a stored transaction below.
    bool anyEnabled = false;
    bool anyTicked = false;
    for (int r = 0; r < int(FEntries.size()); ++r) {
        anyEnabled = anyEnabled || RowInTransitEnabled(r);
        anyTicked = anyTicked || FEntries[size_t(r)]->getInTransit();
    }
    secInTransitFlags->SetVisible(anyEnabled);
    secSetAllInTransit->SetEnabled(anyEnabled);
    secClearAllInTransit->SetEnabled(anyEnabled);
    // A new transaction is checked as a whole. A stored one is judged only by its in transit boxes
    // and by the offices of the user and the destination.
    FErrorText = isNew ? CheckNewTransaction(State()) : CheckStoredTransaction(anyEnabled, anyTicked, FUserOffice, FDest.OfficeID);
    lblError->setText(FErrorText);
    lblError->setVisible(!FErrorText.isEmpty());
    lblInterOffice->setVisible(IsInterOffice());
    // An empty error text means the rules are met, but a transaction without rows still cannot be
    // saved.
    actSave->SetEnabled(FErrorText.isEmpty() && hasRows);
    // Printing is supplied from outside through PrintNote. While it is not set, the print actions
    // are disabled, and the save and print button and the preview are hidden too.
    const bool printable = bool(TInventoryTranSeams::PrintNote);
    secaSaveAndPrint->SetEnabled(actSave->GetEnabled() && printable);
    secaSaveAndPrint->SetVisible(printable);
    if (printable)
        secaSaveAndPrint->setText(SaveAndPrintCaption(actSave->GetEnabled()));
    actPreview->SetEnabled(!isNew && printable);
    actPreview->SetVisible(printable);
    actDeliveryNote->SetEnabled(!isNew && printable);
    actReturnNote->SetEnabled(!isNew && printable);
}

// ---- rows

void TfmInventoryTran::AppendRow(const IInventoryTranItemEntryPtr&)
{
    // The entry must already be the last one in FEntries, because RedrawRow finds it by the index
    // of the new row. Adding the grid row first would read past the end of the list.
    auto* item = new QTreeWidgetItem(elXtItems);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    RedrawRow(elXtItems->indexOfTopLevelItem(item));
}

void TfmInventoryTran::RedrawRow(int Row)
{
    QTreeWidgetItem* item = elXtItems->topLevelItem(Row);
    const IInventoryTranItemEntryPtr& e = FEntries[size_t(Row)];
    const bool isNew = IsNew();
    // Setting texts and boxes raises itemChanged. Without this flag the handler would treat the
    // redraw as a user's tick and write back into the entry halfway through.
    FUpdating = true;
    item->setText(colNo, QString::number(Row + 1));
    item->setText(colAccount, e->getAccount());
    item->setText(colSerialNo, e->getSerialNo());
    item->setText(colDescription, e->getStockDescr());
    item->setText(colReason, e->getReason());
    item->setText(colType, e->getStockDescr());
    // An ID of 0 or below means no grouping has been chosen, and the placeholder asks the user for
    // one.
    item->setText(colDestGrouping, e->getDestGroupingID() <= 0 ? QStringLiteral("<required>") : e->getDestGrouping());
    // A contract matters only for an allocatable item of a new transaction going to a kind of
    // account that needs one. Otherwise the cell stays empty, so "<Required>" appears just where
    // something is to be filled in.
    const bool showContract = isNew && e->getAllocatable() && NeedsHardwareContract(FDest.Kind);
    item->setText(colHardwareContract, !showContract                     ? QString()
                                       : e->GetHardwareContractID() <= 0 ? QStringLiteral("<Required>")
                                                                         : QString::number(e->GetHardwareContractID()));
    item->setCheckState(colInTransit, e->getInTransit() ? Qt::Checked : Qt::Unchecked);
    item->setCheckState(colFaulty, e->getFaulty() ? Qt::Checked : Qt::Unchecked);
    item->setData(colInTransit, Qt::UserRole, RowInTransitEnabled(Row));
    FUpdating = false;
}

void TfmInventoryTran::RedrawRows()
{
    for (int r = 0; r < int(FEntries.size()); ++r)
        RedrawRow(r);
    // The whole column disappears when no row could show a contract.
    elXtItems->setColumnHidden(colHardwareContract, !(IsNew() && NeedsHardwareContract(FDest.Kind)));
}

void TfmInventoryTran::SetRowInTransit(int Row, bool Value)
{
    if (!RowInTransitEnabled(Row))
        return;
    // Only the box is set here; the itemChanged handler then writes the entry and updates the
    // actions. Calling this with FUpdating set would leave the entry as it was.
    elXtItems->topLevelItem(Row)->setCheckState(colInTransit, Value ? Qt::Checked : Qt::Unchecked);
}

void TfmInventoryTran::SetRowFaulty(int Row, bool Value)
{
    // Goes through the handler like the in transit box, but has no rule that can refuse the
    // change.
    elXtItems->topLevelItem(Row)->setCheckState(colFaulty, Value ? Qt::Checked : Qt::Unchecked);
}

void TfmInventoryTran::SetEntries(const TInventoryTranItemEntries& Value)
{
    // The lists are emptied before Value is read, so Value must not be the form's own FEntries.
    FEntries.clear();
    elXtItems->clear();
    FStoredInTransit.clear();
    for (const IInventoryTranItemEntryPtr& e : Value) {
        // Noted before the row is added, because AppendRow draws it and asks RowInTransitEnabled,
        // which looks in this set. The set is not touched when the user unticks a box.
        if (e->GetInvTranEntryID() > 0 && e->getInTransit())
            FStoredInTransit.insert(e->GetInvTranEntryID());
        FEntries.push_back(e);
        AppendRow(e);
    }
    UpdateActions();
}

IInventoryTranItemEntryPtr TfmInventoryTran::AddEntry()
{
    auto entry = std::make_shared<TInventoryTranItemEntry>();
    // The row is drawn while the entry is still blank. The caller fills in the fields afterwards,
    // and they show once the row is redrawn.
    FEntries.push_back(entry);
    AppendRow(entry);
    return entry;
}

IInventoryTranItemEntryPtr TfmInventoryTran::AddNewEntry(int InventoryID, const QString& Account, const QString& SerialNo, int ReasonID,
                                                         const QString& Reason, const QString& StockDescr, int DestGroupingID,
                                                         const QString& DestGrouping, bool InTransit, bool Allocatable, bool Faulty)
{
    // An item may be in the transaction only once, so adding it again replaces the earlier entry
    // and puts it last. With items 7, 8 and 9 listed, adding 8 gives 7, 9, 8.
    for (size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i]->GetInventoryID() == InventoryID) {
            FEntries.erase(FEntries.begin() + qsizetype(i));
            // takeTopLevelItem hands the grid row over to the caller, so it has to be deleted
            // here. Entry and row go together to keep the indexes equal.
            delete elXtItems->takeTopLevelItem(int(i));
            break;
        }
    auto entry = std::make_shared<TInventoryTranItemEntry>();
    // Marks the entry as not yet stored, which RowInTransitEnabled tests.
    entry->SetInvTranEntryID(-1);
    entry->SetInventoryID(InventoryID);
    entry->setAccount(Account);
    entry->setSerialNo(SerialNo);
    entry->setReasonID(ReasonID);
    entry->setReason(Reason);
    entry->setStockDescr(StockDescr);
    entry->setDestGroupingID(DestGroupingID);
    entry->setDestGrouping(DestGrouping);
    entry->setInTransit(InTransit);
    entry->setAllocatable(Allocatable);
    entry->setFaulty(Faulty);
    FEntries.push_back(entry);
    AppendRow(entry);
    // Taking out an earlier entry moves the rows behind it up, so the numbers are written again.
    for (int r = 0; r < int(FEntries.size()); ++r)
        elXtItems->topLevelItem(r)->setText(colNo, QString::number(r + 1));
    elXtItems->clearSelection();
    // The new row becomes the only selected one, ready for the destination dialog.
    elXtItems->setCurrentItem(elXtItems->topLevelItem(int(FEntries.size()) - 1));
    UpdateActions();
    return entry;
}

// Any ID that is not above 0 is turned into -1, and the text below is then empty, so ID and text
// always agree.
int TfmInventoryTran::DefaultGroupingID() const { return frDefaultGrouping->GetEntityID() > 0 ? frDefaultGrouping->GetEntityID() : -1; }
QString TfmInventoryTran::DefaultGroupingText() const { return DefaultGroupingID() > 0 ? frDefaultGrouping->GetEntityDescr() : QString(); }

void TfmInventoryTran::DeleteSelected()
{
    // Runs from the last row to the first, so a removal does not shift rows still to be visited.
    // With rows 1 and 3 selected, 3 goes first and row 1 keeps its index.
    for (int r = int(FEntries.size()) - 1; r >= 0; --r)
        if (elXtItems->topLevelItem(r)->isSelected()) {
            FEntries.erase(FEntries.begin() + r);
            delete elXtItems->takeTopLevelItem(r);
        }
    // Also renumbers the rows that moved up.
    RedrawRows();
    UpdateActions();
}

void TfmInventoryTran::ClearEntries()
{
    // Only Yes clears the list; No, Cancel and closing the question leave everything as it is.
    if (ui::MessageDlg(ClearAllQuestion, ui::MsgDlgType::mtConfirmation,
                       {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbNo, ui::MsgDlgBtn::mbCancel})
        != ui::ModalResult::mrYes)
        return;
    FEntries.clear();
    elXtItems->clear();
    UpdateActions();
}

void TfmInventoryTran::SetAllInTransit(bool Value)
{
    // Rows whose box is not open are passed over by SetRowInTransit, so "Set all" and "Clear all"
    // change only what the user could change by hand.
    for (int r = 0; r < int(FEntries.size()); ++r)
        SetRowInTransit(r, Value);
    UpdateActions();
}

// ---- accounts

void TfmInventoryTran::AfterAccountPicked()
{
    // The validation comes last and updates the actions once more, since its answer can change the
    // error text and the save button.
    RedrawRows();
    UpdateActions();
    DoDataBaseValidation();
}

void TfmInventoryTran::PickSource()
{
    // Passes the present account to the picker and takes the chosen one back in the same variable.
    int id = FSource.CustID;
    if (TfrSelectAccount::PickCustomer && TfrSelectAccount::PickCustomer(id)) {
        // Here keep means that the new choice is kept. Entries belong to the old source, so the
        // source changes only if the user agrees to clear them; any answer but Yes leaves both
        // untouched.
        bool keep = true;
        if (!FEntries.empty()) {
            keep = ui::MessageDlg(ClearAllQuestion, ui::MsgDlgType::mtConfirmation,
                                  {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbNo, ui::MsgDlgBtn::mbCancel})
                   == ui::ModalResult::mrYes;
            if (keep) {
                FEntries.clear();
                elXtItems->clear();
            }
        }
        if (keep)
            SetSrcCustID(id);
    }
    AfterAccountPicked();
}

void TfmInventoryTran::PickDest()
{
    int id = FDest.CustID;
    if (TfrSelectAccount::PickCustomer && TfrSelectAccount::PickCustomer(id)) {
        // Contract and grouping belong to the old destination and mean nothing at another one, so
        // they are emptied and the rows ask for them again. Choosing the same account keeps them.
        if (id != FDest.CustID)
            for (const IInventoryTranItemEntryPtr& e : FEntries) {
                e->SetHardwareContractID(-1);
                e->setDestGroupingID(-1);
                e->setDestGrouping(QString());
            }
        SetDestCustID(id);
    }
    // Has to come after SetDestCustID, as it compares the office of the new destination with that
    // of the source. Every entry gets the result, replacing ticks made by hand. The entries are
    // written directly, and AfterAccountPicked then redraws the boxes.
    const bool inter = IsInterOffice();
    for (const IInventoryTranItemEntryPtr& e : FEntries)
        e->setInTransit(inter);
    frDefaultGrouping->Load(FDest.CustID);
    AfterAccountPicked();
}

// ---- adding items

void TfmInventoryTran::PickItems()
{
    std::unique_ptr<TfmViewInventories> f(TfmBasic::Create<TfmViewInventories>());
    // Limits the list to items at the source account that are not in transit, and the user cannot
    // lift the in transit limit. Written off items are left out too, a filter that only users with
    // the matching right may change.
    f->SetAllowOnlyAllocatedCust(true);
    f->SetAllocatedCustID(FSource.CustID);
    f->SetInTransit(TOrvoYesNoBoth::ynbNo);
    f->SetAllowChangeInTransit(false);
    f->SetWrittenOffStatus(TOrvoYesNoBoth::ynbNo);
    f->SetAllowChangeWrittenOffOnly(secaAllowMoveWrittenOff->GetAllowEnabled());
    if (f->ShowModal() != ui::ModalResult::mrOk)
        return;
    TInventoryTranItemEntries items;
    f->GetBookmarkedItems(items);
    // Reason, grouping and in transit flag come from this form's defaults and not from the list,
    // which supplies only the item's own details.
    for (const IInventoryTranItemEntryPtr& i : items)
        AddNewEntry(i->GetInventoryID(), i->getAccount(), i->getSerialNo(), FDefaultReasonID, FDefaultReason, i->getStockDescr(),
                    DefaultGroupingID(), DefaultGroupingText(), IsInterOffice(), i->getAllocatable(), i->getFaulty());
}

void TfmInventoryTran::PasteSerialNumbers()
{
    std::unique_ptr<TfmInputMemo> memo(TfmBasic::Create<TfmInputMemo>());
    memo->SetMemoCaption(QStringLiteral("Add Serial Numbers from account %1").arg(edtSource->text()));
    memo->SetMemoTitle(QStringLiteral("Please copy and paste the serial numbers"));
    memo->SetMemoReadOnly(false);
    if (memo->ShowModal() != ui::ModalResult::mrOk)
        return;
    // Collected first and added only at the end, so the paste is taken as a whole or not at all.
    // If one of three numbers is not found, the other two are not added either, and the user sees
    // the missing one.
    std::vector<TInvXferRec> found;
    QStringList missing;
    for (const QString& raw : memo->GetMemoTextLines()) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const std::vector<TInvXferRec> rows = FTransfer.ListedItemsAtAccount(FSource.CustID, line);
        if (rows.empty())
            missing << line;
        // One serial number can match several items, and all of them are taken. A number pasted
        // twice does no harm, since AddNewEntry replaces the earlier entry.
        found.insert(found.end(), rows.begin(), rows.end());
    }
    if (!missing.isEmpty()) {
        TfmInputMemo::ShowInMemo(QStringLiteral("Serial Numbers NOT at source account"), QString(), missing.join(QStringLiteral("\r\n")), true);
        return;
    }
    for (const TInvXferRec& r : found)
        AddNewEntry(r.InventoryID, r.Account, r.SerialNo, FDefaultReasonID, FDefaultReason, r.StockDescr, DefaultGroupingID(),
                    DefaultGroupingText(), IsInterOffice(), r.Allocatable, r.Faulty);
}

void TfmInventoryTran::SearchChanged()
{
    // Ignores the text change that the form causes itself when it clears the box after a search.
    if (FSearching)
        return;
    // Only the first line decides: when it is blank, or there is no source account, a waiting
    // search is called off.
    const QString first = memSearch->toPlainText().section(QLatin1Char('\n'), 0, 0).trimmed();
    if (!first.isEmpty() && FSource.CustID != -1)
        tmrSearch->start();
    else
        tmrSearch->stop();
}

void TfmInventoryTran::ProcessSearchLines()
{
    tmrSearch->stop();
    // Set for the whole run, so clearing the box at the end does not count as typing. It must be
    // reset on every way out, or later typing would no longer start a search.
    FSearching = true;
    const QStringList lines = memSearch->toPlainText().split(QLatin1Char('\n'));
    try {
        for (const QString& raw : lines) {
            const QString line = raw.trimmed();
            if (line.isEmpty())
                continue;
            QString message;
            const std::vector<TInvXferRec> rows = FTransfer.ItemsAtAccount(FSource.CustID, line);
            if (rows.empty())
                message = NotAtSourceMessage.arg(line);
            for (const TInvXferRec& r : rows) {
                // An item already in transit is not added and the user is told so. Other items
                // with the same serial number are still handled.
                if (r.InTransit) {
                    message = InTransitMessage.arg(r.StockDescr, r.SerialNo);
                    continue;
                }
                AddNewEntry(r.InventoryID, r.Account, r.SerialNo, FDefaultReasonID, FDefaultReason, r.StockDescr, DefaultGroupingID(),
                            DefaultGroupingText(), IsInterOffice(), r.Allocatable, r.Faulty);
            }
            ShowSearchMessage(message);
        }
    } catch (...) {
        // The text stays in the box after a failure, and entries added before it remain in the
        // grid.
        FSearching = false;
        throw;
    }
    memSearch->clear();
    memSearch->setFocus();
    FSearching = false;
}

QString TfmInventoryTran::SearchMessage() const { return FSearchMessage; }

void TfmInventoryTran::ShowSearchMessage(const QString& Message)
{
    FSearchMessage = Message;
    lblSearchError->setText(Message);
    // The timer is started only for a real message. Its timeout calls this method with an empty
    // text, which clears the label and ends there.
    if (!Message.isEmpty())
        tmrSearchMessage->start();
}

// ---- destination details

void TfmInventoryTran::EditDestination()
{
    std::vector<int> rows;
    for (int r = 0; r < int(FEntries.size()); ++r)
        if (elXtItems->topLevelItem(r)->isSelected())
            rows.push_back(r);
    // The action is enabled as soon as there are rows, even with none selected, so this case does
    // occur.
    if (rows.empty())
        return;
    std::unique_ptr<TfmChooseCustomerHardwareContract> d(TfmBasic::Create<TfmChooseCustomerHardwareContract>());
    d->SetReasonForMoveList(FReasons);
    d->SetCustomerID(FDest.CustID);
    // One allocatable item among the selected rows is enough to ask for a contract. It is still
    // not asked for if the kind of destination needs none or if one account is the dealer of the
    // other.
    bool needsContract = false;
    for (const int r : rows)
        needsContract = needsContract || FEntries[size_t(r)]->getAllocatable();
    d->SetAllocatable(needsContract && NeedsHardwareContract(FDest.Kind) && FDealerRelationship != cdrSourceIsDealerOfDest
                      && FDealerRelationship != cdrDestIsDealerOfSource);
    d->SetGroupingOrContractList(FHardwareContracts);
    // A single row opens with its own values. Several rows may differ, so they start from the
    // default reason and the server's time, with no contract or grouping filled in.
    if (rows.size() == 1) {
        const IInventoryTranItemEntryPtr& e = FEntries[size_t(rows.front())];
        d->SetContractID(e->GetHardwareContractID());
        d->SetEntityID(e->getDestGroupingID());
        d->SetReasonForMoveID(e->getReasonID());
        d->SetActiveDate(e->getContractLeaseActiveDate());
    } else {
        d->SetReasonForMoveID(FDefaultReasonID);
        d->SetActiveDate(TOrvoDefaults::ServerDateTime());
    }
    if (d->ShowModal() != ui::ModalResult::mrOk)
        return;
    // Every value of the dialog replaces that of each selected row, also where rows differed
    // before. Leaving the dialog without OK changes none of them.
    for (const int r : rows) {
        const IInventoryTranItemEntryPtr& e = FEntries[size_t(r)];
        e->SetHardwareContractID(d->GetContractID());
        e->setDestGroupingID(d->GetEntityID());
        e->setDestGrouping(d->GetEntityDescr());
        e->setReasonID(d->GetReasonForMoveID());
        e->setReason(d->GetReasonForMoveDescr());
        e->setContractLeaseActiveDate(d->GetActiveDate());
        RedrawRow(r);
    }
    UpdateActions();
}

// ---- saving and printing

void TfmInventoryTran::Save()
{
    // Only new transactions are checked, before anything is written. The save button is normally
    // off in these cases, but Save can also be called directly, and the exception then stops it.
    if (IsNew()) {
        if (FDest.CustID == -1)
            throw EValidationException(QStringLiteral("Please specify a %1 account.").arg(QStringLiteral("destination")));
        if (FSource.CustID == -1)
            throw EValidationException(QStringLiteral("Please specify a %1 account.").arg(QStringLiteral("source")));
        if (FEntries.empty())
            throw EOrvoException(
                QStringLiteral("You are not allowed to save an empty Transaction! Please specify at least one Inventory item."));
        // A grouping newly typed in is stored before the transaction itself. One with a blank
        // description is skipped.
        if (frDefaultGrouping->IsNewEntity() && !frDefaultGrouping->GetNewEntityDescr().trimmed().isEmpty())
            frDefaultGrouping->Save();
    }
    TfmBasicDBEdit::Save();
}

void TfmInventoryTran::SaveAndPrint()
{
    // Save would otherwise close the form, while PrintNote still needs its transaction number and
    // print option. The earlier setting is put back whether or not saving works; if it fails,
    // nothing is printed and the form stays open.
    const bool remain = GetRemainOpenAfterSave();
    SetRemainOpenAfterSave(true);
    try {
        Save();
    } catch (...) {
        SetRemainOpenAfterSave(remain);
        throw;
    }
    SetRemainOpenAfterSave(remain);
    // Held open only for the printout.
    PrintNote(DeliveryNote, true);
    CloseWithResult(ui::ModalResult::mrOk);
}

void TfmInventoryTran::PrintNote(const QString& Title, bool ToPrinter)
{
    if (!TInventoryTranSeams::PrintNote)
        return;
    // Only titles shown on screen are remembered, so printing a delivery note while saving does
    // not change what the preview button shows next.
    if (!ToPrinter)
        FReportTitle = Title;
    // Index 0 is the PDF choice in both boxes, so their order in the constructor must stay as it
    // is.
    const bool viaPdf = ToPrinter ? cboPrintOption->currentIndex() == 0 : cboScreenView->currentIndex() == 0;
    TInventoryTranSeams::PrintNote(GetTransactionNo(), Title, ToPrinter, viaPdf);
}

bool OpenInventoryTransaction(int InvTranID)
{
    // The form belongs to this function and is destroyed on return; the caller learns only what
    // ShowInMode answers.
    std::unique_ptr<TfmInventoryTran> f(TfmBasic::Create<TfmInventoryTran>());
    return f->ShowInMode(TUpdateKind::ukModify, InvTranID);
}

bool NewInventoryTransaction(int SourceCustID, const TInventoryTranItemEntries& Entries)
{
    std::unique_ptr<TfmInventoryTran> f(TfmBasic::Create<TfmInventoryTran>());
    return f->ShowInMode(TUpdateKind::ukInsert, -1, [&] {
        // The source is set before the entries are added, because the state of their boxes and
        // buttons is worked out from the accounts.
        f->SetSrcCustID(SourceCustID);
        // Each entry is copied field by field into a new one with ID -1, so edits in the form do
        // not touch the caller's entries. If two have the same inventory ID, the later one stays.
        for (const IInventoryTranItemEntryPtr& e : Entries)
            f->AddNewEntry(e->GetInventoryID(), e->getAccount(), e->getSerialNo(), e->getReasonID(), e->getReason(), e->getStockDescr(),
                           e->getDestGroupingID(), e->getDestGrouping(), e->getInTransit(), e->getAllocatable(), e->getFaulty());
        // Comes last so that the first error text shown already takes the database's answer into
        // account.
        f->DoDataBaseValidation();
    });
}

/*
 * Lets the user search inventory across accounts and apply one change to everything found. Refresh
 * turns the filter controls into a TViewInventoryExFilter, fills the tree row by row and collects
 * the distinct customer, item and grouping IDs in three member lists. The mass updates work on
 * those lists and not on the selected rows, so they affect the result of the last Refresh even if
 * the filters have been edited since. UpdateActions must run after each change to the filter text
 * or the result, as it decides which commands are enabled.
 */
#include "fm_ViewInventoryEx.h"
#include "un_ViewInventoryExSeams.h"
#include "core/functions/un_functions.h"
#include "inventory/cart/fm_InventoryCart.h"
#include "inventory/stockforms/fm_ViewStocks.h"
#include "inventory/transactions/un_OrvoInventoryTran.h"
#include "parties/groupings/fm_SelectCustEntity.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/trees/un_ElXTreeManagePopup.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSplitter>
#include <algorithm>
#include <unordered_set>

namespace ViewInventoryExForm {
// A tick box keeps its base caption as a property.
const char* const BaseCaption = "BaseCaption";

// Added to a command's caption while it is disabled, so the menu itself tells the user why.
const QString OneCustomerOnly = QStringLiteral(" - Only enabled for cust count = 1.");

QString FlagText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

// Pasted lines arrive trimmed, without the blank ones.
class TSerialNoMemo : public QPlainTextEdit {
public:
    // Left empty, the memo pastes like an ordinary editor; the form sets it to PasteSerialNumbers.
    std::function<void(const QString&)> OnPaste;

protected:
    // Qt calls this for the clipboard and for dropped text alike, so both are tidied, while typed
    // text does not pass through here.
    void insertFromMimeData(const QMimeData* Source) override
    {
        if (OnPaste && Source->hasText())
            OnPaste(Source->text());
        else
            QPlainTextEdit::insertFromMimeData(Source);
    }
};

// Each ID once, in order of first appearance; Seen keeps the list's IDs so
// that a result of 100,000 items is not searched once per item.
void AddIDOnce(std::vector<int>& List, std::unordered_set<int>& Seen, int ID)
{
    // insert reports in second whether the ID was new, so one lookup both tests and records it.
    // The IDs 4, 9, 4 leave 4, 9 in List.
    if (Seen.insert(ID).second)
        List.push_back(ID);
}

// "Clear" above the standard edit commands of an edit's own menu.
void InstallClearMenu(QWidget& Edit, std::function<QMenu*()> Standard, std::function<void()> Clear)
{
    // Without this policy Qt does not emit the signal connected below and shows the standard menu.
    Edit.setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(&Edit, &QWidget::customContextMenuRequested, &Edit, [&Edit, Standard, Clear](const QPoint& Pos) {
        // Standard builds a new menu at each request, so Clear is added to a fresh one and cannot
        // pile up.
        QMenu* menu = Standard();
        QAction* clear = new QAction(QStringLiteral("Clear"), menu);
        ui::Connect(clear, &QAction::triggered, &Edit, Clear);
        // value(0) is the first standard command, or null for an empty menu, in which case
        // insertAction appends. After the insertion that command is at index 1, which is where the
        // separator goes.
        menu->insertAction(menu->actions().value(0), clear);
        menu->insertSeparator(menu->actions().value(1));
        // popup returns at once, so the menu cannot be deleted here; it deletes itself when it
        // closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(Edit.mapToGlobal(Pos));
    });
}
} // namespace ViewInventoryExForm

// The order of the steps matters: the actions come first because the layout's Refresh button takes
// one, the controls have to exist before they are connected, and UpdateActions comes last because
// it reads the memo, the combos and the tree.
TfmViewInventoryEx::TfmViewInventoryEx(QWidget* AOwner) : TfmBasic(AOwner), FData(std::make_unique<TdmViewInventoryEx>())
{
    namespace F = ViewInventoryExForm;
    setObjectName(QStringLiteral("fmViewInventoryEx"));
    setWindowTitle(QStringLiteral("Extended View Inventories"));
    resize(1100, 700);
    auto* actions = new QObject(this);
    actions->setObjectName(QStringLiteral("ActionList1"));
    actRefresh = NewSecureAction(actions, "actRefresh", QStringLiteral("&Refresh"), {}, [this] { Refresh(); });
    secaAddToInvTran = NewSecureAction(actions, "secaAddToInvTran", QStringLiteral("Add To Inventory Tran"), {}, 514, [this] { AddToInvTran(); });
    secaAddToWriteoffList =
        NewSecureAction(actions, "secaAddToWriteoffList", QStringLiteral("Add To Write off List"), {}, 520, [this] { AddToWriteOffList(); });
    // Has no handler because it only supplies the caption of a submenu; the work is done by its
    // False and True actions, which carry the same number.
    secaChangeFaulty = NewSecureAction(actions, "secaChangeFaulty", QStringLiteral("Change Faulty to"), {}, 522);
    secaChangeFaultyFalse = NewSecureAction(actions, "secaChangeFaultyFalse", QStringLiteral("False"), {}, 522,
                                            [this] { ChangeFlag(QStringLiteral("Faulty"), false); });
    secaChangeFaultyTrue = NewSecureAction(actions, "secaChangeFaultyTrue", QStringLiteral("True"), {}, 522,
                                           [this] { ChangeFlag(QStringLiteral("Faulty"), true); });
    secaChangeGrouping = NewSecureAction(actions, "secaChangeGrouping", QStringLiteral("Change Grouping"), {}, 513, [this] { ChangeGrouping(); });
    secaChangeInTransit = NewSecureAction(actions, "secaChangeInTransit", QStringLiteral("Change In Transit to"), {}, 523);
    secaChangeInTransitFalse = NewSecureAction(actions, "secaChangeInTransitFalse", QStringLiteral("False"), {}, 523,
                                               [this] { ChangeFlag(QStringLiteral("In Transit"), false); });
    secaChangeInTransitTrue = NewSecureAction(actions, "secaChangeInTransitTrue", QStringLiteral("True"), {}, 523,
                                              [this] { ChangeFlag(QStringLiteral("In Transit"), true); });
    secaChangeStockDescr =
        NewSecureAction(actions, "secaChangeStockDescr", QStringLiteral("Change Stock Description"), {}, 515, [this] { ChangeStockDescr(); });

    using namespace ui::layout;
    QWidget* filters = nullptr;
    Column{Splitter{Qt::Vertical,
                    {Panel{&filters, "pnlFilters",
                           Row{Form{{"Acct No:", Combo{&cboAcctNo, "cboAcctNo"}},
                                    {"Acct Name:", Combo{&cboAcctName, "cboAcctName"}},
                                    {"Grouping:", Combo{&cboGrouping, "cboGrouping"}},
                                    {"Stock Descr:", Combo{&cboStockDescr, "cboStockDescr"}}},
                               Column{Label{&lblSerialNos, "lblSerialNos", QStringLiteral("Serial No(s):")},
                                      ui::layout::Widget<F::TSerialNoMemo>{&mmoSerialNos, "mmoSerialNos"}},
                               Column{Row{Label{&lblMaxRows, "lblMaxRows", QStringLiteral("Max Rows: 1-%d")},
                                          Spin{&speMaxRows, "speMaxRows"}.Range(1, 100000)},
                                      Check{&chkInTransit, "chkInTransit", "In Transit"}, Check{&chkFaulty, "chkFaulty", "Faulty"},
                                      Check{&chkAllocatable, "chkAllocatable", "Allocatable"},
                                      Check{&chkTrackable, "chkTrackable", "Trackable"},
                                      Check{&chkWrittenOff, "chkWrittenOff", "Written Off"}},
                               Column{Form{{"Cust Count:", Edit{&edtCustCount, "edtCustCount"}.ReadOnly()},
                                           {"Inventory Count:", Edit{&edtInventoryCount, "edtInventoryCount"}.ReadOnly()},
                                           {"Grouping Count:", Edit{&edtGroupingCount, "edtGroupingCount"}.ReadOnly()}},
                                      Button{&btnRefresh, "btnRefresh", actRefresh}, Stretch()}}},
                     ui::layout::Widget<ui::GridTreeControl>{&tvItems, "tvItems"}.Grow(1)}}}
        .AttachTo(this);

    // The cast holds because the layout above creates this memo as a TSerialNoMemo; changing the
    // type there would break it.
    static_cast<F::TSerialNoMemo*>(mmoSerialNos)->OnPaste = [this](const QString& Text) { PasteSerialNumbers(Text); };
    speMaxRows->setValue(1000);
    // Replaces the caption given in the layout, taking the limits from the spin box so that the
    // text follows its range: "Max Rows: 1-100000".
    lblMaxRows->setText(QStringLiteral("Max Rows: %1-%2").arg(speMaxRows->minimum()).arg(speMaxRows->maximum()));
    for (QComboBox* c : {cboAcctNo, cboAcctName, cboGrouping, cboStockDescr}) {
        // Has to come before InstallClearMenu, since a combo box has a line edit only while it is
        // editable.
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::InsertAtTop);
        ui::Connect(c, &QComboBox::editTextChanged, this, [this] { UpdateActions(); });
        // The lambdas copy the pointer c, because the loop variable is gone by the time a menu
        // opens. Clearing the text fires editTextChanged, which updates the actions.
        F::InstallClearMenu(*c->lineEdit(), [c] { return c->lineEdit()->createStandardContextMenu(); }, [c] { c->setEditText({}); });
    }
    F::InstallClearMenu(*mmoSerialNos, [this] { return mmoSerialNos->createStandardContextMenu(); }, [this] { mmoSerialNos->clear(); });
    ui::Connect(mmoSerialNos, &QPlainTextEdit::textChanged, this, [this] { SerialNosChanged(); });
    for (QCheckBox* box : {chkInTransit, chkFaulty, chkAllocatable, chkTrackable, chkWrittenOff}) {
        // The plain caption is saved before ShowCheckState adds the state to it, or the suffixes
        // would build up.
        box->setProperty(F::BaseCaption, box->text());
        box->setTristate(true);
        // Written Off starts unticked and the others start at any, the same defaults as in
        // TViewInventoryExFilter, so a first search leaves out written-off items.
        box->setCheckState(box == chkWrittenOff ? Qt::Unchecked : Qt::PartiallyChecked);
        ShowCheckState(*box);
        // clicked comes only from the user; code that sets a state has to call ShowCheckState
        // itself, as the line above does.
        ui::Connect(box, &QCheckBox::clicked, this, [box] { ShowCheckState(*box); });
    }
    // Together with the minimum height set below, this keeps the user from dragging the filters
    // out of sight. The height is taken after the controls are in place, since it depends on them.
    if (auto* splitter = qobject_cast<QSplitter*>(filters->parentWidget()))
        splitter->setChildrenCollapsible(false);
    filters->setMinimumHeight(filters->sizeHint().height());

    // The captions have to stand in the order of the col constants, because cells are written by
    // those indexes; a new column needs a change in both places.
    for (const char* caption : {"Blank", "#", "Acct No", "Acct Name", "Grouping", "Stock Descr", "Serial No", "In Transit", "Faulty",
                                "Allocatable", "Trackable", "Written Off", "Write Off Reason", "Write Off Note", "Transaction No",
                                "Invoice No", "Supplier"})
        tvItems->AddColumn(QString::fromLatin1(caption), 90);
    tvItems->SetColumnWidth(colBlank, 20);
    tvItems->SetColumnWidth(colRowNo, 50);
    tvItems->setRootIsDecorated(false);
    tvItems->SetRowSelect(true);
    tvItems->SetFixedColumns(1);
    // Each row has to be a TInventoryExELxi, because Item and Refresh cast rows to it without a
    // check. Set this before any row is added.
    tvItems->RowFactory = [] { return std::make_unique<TInventoryExELxi>(); };
    pmMassUpdates = new QMenu(QStringLiteral("Mass Updates"), this);
    pmMassUpdates->setObjectName(QStringLiteral("pmMassUpdates"));
    pmMassUpdates->addAction(secaAddToInvTran);
    pmMassUpdates->addAction(secaAddToWriteoffList);
    // The submenu gets an entry of its own and copies only the caption, so enabling and disabling
    // takes effect on the False and True actions inside it.
    QMenu* faulty = pmMassUpdates->addMenu(secaChangeFaulty->text());
    faulty->menuAction()->setObjectName(QStringLiteral("miChangeFaulty"));
    faulty->addActions({secaChangeFaultyFalse, secaChangeFaultyTrue});
    pmMassUpdates->addAction(secaChangeGrouping);
    QMenu* transit = pmMassUpdates->addMenu(secaChangeInTransit->text());
    transit->addActions({secaChangeInTransitFalse, secaChangeInTransitTrue});
    pmMassUpdates->addAction(secaChangeStockDescr);
    pmMassUpdates->addSeparator();
    QAction* list = pmMassUpdates->addAction(QStringLiteral("List"));
    ListPopup = new TElXTreeManagePopup(tvItems, list, false);
    list->setText(QStringLiteral("List"));   // the standard commands name their entry; here it is "List"
    // The leading blank column is kept out of the commands that show and hide columns.
    ListPopup->ColsToExludeFromShowHide() << colBlank;
    tvItems->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(tvItems, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& Pos) { pmMassUpdates->popup(tvItems->viewport()->mapToGlobal(Pos)); });
    for (QLineEdit* e : {edtCustCount, edtInventoryCount, edtGroupingCount})
        e->setText(QStringLiteral("0"));
    // Checked once, at construction: without the hook there is nowhere to send the items, so the
    // command is hidden and not just disabled.
    secaAddToInvTran->SetVisible(bool(TViewInventoryExSeams::AddToInventoryTran));
    UpdateActions();
}

TfmViewInventoryEx::~TfmViewInventoryEx() = default;

TInventoryExELxi* TfmViewInventoryEx::Item(int Row) const { return static_cast<TInventoryExELxi*>(tvItems->TopRow(Row)); }

// The number is kept as a value and also written as cell text; going through the setter keeps the
// two equal.
void TInventoryExELxi::SetRowNo(int Value)
{
    FRowNo = Value;
    SetCellText(TfmViewInventoryEx::colRowNo, QString::number(Value));
}

// The assignment inside the call stores the flag and passes it on as text, so field and cell
// change together. AddToInvTran later reads the field, not the text.
void TInventoryExELxi::SetInTransit(bool Value) { SetCellText(TfmViewInventoryEx::colInTransit, ViewInventoryExForm::FlagText(FInTransit = Value)); }
void TInventoryExELxi::SetFaulty(bool Value) { SetCellText(TfmViewInventoryEx::colFaulty, ViewInventoryExForm::FlagText(FFaulty = Value)); }
void TInventoryExELxi::SetAllocatable(bool Value)
{
    SetCellText(TfmViewInventoryEx::colAllocatable, ViewInventoryExForm::FlagText(FAllocatable = Value));
}
void TInventoryExELxi::SetTrackable(bool Value) { SetCellText(TfmViewInventoryEx::colTrackable, ViewInventoryExForm::FlagText(FTrackable = Value)); }
void TInventoryExELxi::SetWrittenOff(bool Value) { SetCellText(TfmViewInventoryEx::colWrittenOff, ViewInventoryExForm::FlagText(FWrittenOff = Value)); }

// Rebuilds the caption from the saved base, for example "Faulty (Any)" and, after a click, "Faulty
// (Checked)" or "Faulty (Unchecked)". A partly checked box means that the flag does not restrict
// the search.
void TfmViewInventoryEx::ShowCheckState(QCheckBox& Box)
{
    const QString base = Box.property(ViewInventoryExForm::BaseCaption).toString();
    QString state;
    switch (Box.checkState()) {
    case Qt::Unchecked: state = QStringLiteral("Unchecked"); break;
    case Qt::Checked: state = QStringLiteral("Checked"); break;
    case Qt::PartiallyChecked: state = QStringLiteral("Any"); break;
    }
    Box.setText(base + QStringLiteral(" (") + state + QStringLiteral(")"));
}

void TfmViewInventoryEx::PasteSerialNumbers(const QString& Text)
{
    QStringList lines;
    // \r\n comes first in the pattern so that a Windows line end counts as one break. Pasting " A1
    // \r\n\r\nB2" inserts A1 and B2 on two lines.
    for (const QString& line : Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    // Inserts at the cursor and replaces a selection, as a normal paste does. It triggers
    // textChanged, so the line count and the actions are updated without a call here.
    mmoSerialNos->insertPlainText(lines.join(QLatin1Char('\n')));
}

void TfmViewInventoryEx::SerialNosChanged()
{
    const QString text = mmoSerialNos->toPlainText();
    // Splitting an empty text gives one empty element, so that case is handled apart. Three lines
    // show "Serial No(s) ( 3 ):", an empty memo "Serial No(s):".
    const int lines = text.isEmpty() ? 0 : int(text.split(QLatin1Char('\n')).size());
    lblSerialNos->setText(QStringLiteral("Serial No(s)%1:").arg(lines > 0 ? QStringLiteral(" ( %1 )").arg(lines) : QString()));
    UpdateActions();
}

void TfmViewInventoryEx::UpdateActions()
{
    // A search needs text in at least one combo or the memo; tick boxes and the row limit alone do
    // not enable Refresh, and neither do spaces.
    bool anyText = !mmoSerialNos->toPlainText().trimmed().isEmpty();
    for (QComboBox* c : {cboAcctNo, cboAcctName, cboGrouping, cboStockDescr})
        anyText = anyText || !c->currentText().trimmed().isEmpty();
    actRefresh->SetEnabled(anyText);
    const bool rows = tvItems->TopCount() > 0;
    // Looks at the result of the last Refresh, not at the filters. Groupings and transactions
    // belong to one customer, so a result spanning two accounts, or an empty one, disables both
    // commands.
    const bool oneCustomer = FCustIDs.size() == 1;
    secaAddToInvTran->SetEnabled(oneCustomer);
    secaAddToInvTran->setText(QStringLiteral("Add To Inventory Tran") + (oneCustomer ? QString() : ViewInventoryExForm::OneCustomerOnly));
    secaChangeGrouping->SetEnabled(oneCustomer);
    secaChangeGrouping->setText(QStringLiteral("Change Grouping") + (oneCustomer ? QString() : ViewInventoryExForm::OneCustomerOnly));
    // These changes do not depend on the customer, so any loaded row is enough.
    for (TSecureAction* a : {secaAddToWriteoffList, secaChangeFaulty, secaChangeFaultyFalse, secaChangeFaultyTrue, secaChangeInTransit,
                             secaChangeInTransitFalse, secaChangeInTransitTrue, secaChangeStockDescr})
        a->SetEnabled(rows);
}

void TfmViewInventoryEx::Refresh()
{
    namespace F = ViewInventoryExForm;
    TViewInventoryExFilter filter;
    filter.MaxRows = speMaxRows->value();
    filter.AcctNoFilter = cboAcctNo->currentText();
    filter.AcctNameFilter = cboAcctName->currentText();
    filter.GroupingFilter = cboGrouping->currentText();
    filter.StockDescrFilter = cboStockDescr->currentText();
    filter.SerialNoFilter = mmoSerialNos->toPlainText();
    filter.InTransit = fn::CheckBoxStateToTNullBoolean(chkInTransit->checkState());
    filter.Faulty = fn::CheckBoxStateToTNullBoolean(chkFaulty->checkState());
    filter.Allocatable = fn::CheckBoxStateToTNullBoolean(chkAllocatable->checkState());
    filter.Trackable = fn::CheckBoxStateToTNullBoolean(chkTrackable->checkState());
    filter.WrittenOff = fn::CheckBoxStateToTNullBoolean(chkWrittenOff->checkState());

    // Holds back repainting while rows are added; finish makes the matching EndUpdate call.
    tvItems->BeginUpdate();
    tvItems->Clear();
    // Cleared along with the tree, because the mass updates use these lists; an old ID left behind
    // would change an item that is no longer shown.
    FCustIDs.clear();
    FInventoryIDs.clear();
    FGroupingIDs.clear();
    int rowNo = 0;
    std::unordered_set<int> custs, inventory, groupings;
    // Runs after success and after failure alike. If the search breaks off after 40 rows, those
    // rows stay, and the counts and commands match them.
    auto finish = [&] {
        tvItems->EndUpdate();
        edtCustCount->setText(QString::number(FCustIDs.size()));
        // Counts rows, not distinct IDs: an item that came back on two rows counts twice here but
        // stands once in FInventoryIDs.
        edtInventoryCount->setText(QString::number(tvItems->TopCount()));
        edtGroupingCount->setText(QString::number(FGroupingIDs.size()));
        UpdateActions();
    };
    try {
        FData->ViewInventoryEx(filter, [&](db::DataSet& Row) {
            auto text = [&Row](const char* Name) { return Row.FieldByName(QLatin1String(Name)).AsString(); };
            auto id = [&Row](const char* Name) {
                const db::Field& f = Row.FieldByName(QLatin1String(Name));
                // A NULL ID becomes -1, the same marker for "none" that the filter and the
                // transaction entries use.
                return f.IsNull() ? -1 : f.AsInteger();
            };
            auto flag = [&Row](const char* Name) { return Row.FieldByName(QLatin1String(Name)).AsBoolean(); };
            auto* item = static_cast<TInventoryExELxi*>(tvItems->AddRow());
            item->SetRowNo(++rowNo);
            item->CustID = id("CustID");
            item->StockID = id("StockID");
            item->GroupingId = id("EntityId");
            item->InventoryId = id("InventoryID");
            F::AddIDOnce(FCustIDs, custs, item->CustID);
            F::AddIDOnce(FInventoryIDs, inventory, item->InventoryId);
            // Items without a grouping are left out, so the grouping count covers real groupings
            // only.
            if (item->GroupingId != -1)
                F::AddIDOnce(FGroupingIDs, groupings, item->GroupingId);
            item->SetCellText(colAcctNo, text("AcctNo"));
            item->SetCellText(colAcctName, text("AcctName"));
            item->SetCellText(colGrouping, text("Grouping"));
            item->SetCellText(colStockDescr, text("StockDescr"));
            item->SetCellText(colSerialNo, text("SerialNo"));
            item->SetInTransit(flag("InTransit"));
            item->SetFaulty(flag("faulty"));
            item->SetAllocatable(flag("allocatable"));
            item->SetTrackable(flag("Trackable"));
            item->SetWrittenOff(flag("WrittenOff"));
            item->SetCellText(colWriteOffReason, text("WriteOffReason"));
            item->SetCellText(colWriteOffNote, text("WriteOffNote"));
            item->SetCellText(colTransactionNo, text("TransactionNo"));
            item->SetCellText(colInvoiceNo, text("InvoiceNo"));
            item->SetCellText(colSupplier, text("Supplier"));
        });
    } catch (...) {
        // Must come before the rethrow, or the tree would stay in its update state with outdated
        // counts.
        finish();
        throw;
    }
    finish();
}

// ---- mass updates: each is one array call, then a refresh

void TfmViewInventoryEx::ChangeFlag(const QString& Name, bool Value)
{
    // Anything but OK leaves the data untouched. The question says "all items" because the change
    // covers the whole loaded result, whatever rows are selected.
    if (ui::MessageDlg(QStringLiteral("Change all items \"%1\" to \"%2\".\r\nAre you sure?").arg(Name, ViewInventoryExForm::FlagText(Value)),
                       ui::MsgDlgType::mtConfirmation, ui::mbOKCancel)
        != ui::ModalResult::mrOk)
        return;
    // Name is both the text in the question and the switch between the two calls. Any name other
    // than "Faulty" goes to In Transit, so a third flag would need a branch of its own.
    if (Name == QStringLiteral("Faulty"))
        FData->ChangeInventoryFaulty(FInventoryIDs, Value);
    else
        FData->ChangeInventoryInTransit(FInventoryIDs, Value);
    // Searches again with the current filters, so changed items can drop out: with Faulty checked,
    // setting the flag to False removes them from the list.
    Refresh();
}

void TfmViewInventoryEx::ChangeGrouping()
{
    // Repeats the condition of UpdateActions, because front() below is undefined on an empty list
    // and the dialog loads the groupings of a single customer.
    if (FCustIDs.size() != 1)
        return;
    // The unique_ptr deletes the dialog on every way out, Cancel included; the window passed as
    // owner would otherwise keep it until it is closed itself.
    std::unique_ptr<TfmSelectCustEntity> dialog(TfmBasic::Create<TfmSelectCustEntity>(this));
    dialog->setWindowTitle(QStringLiteral("Select grouping:"));
    dialog->SetPromptCaption(QStringLiteral("Grouping:"));
    dialog->Load(FCustIDs.front());
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return;
    // The chosen grouping is read while the dialog still exists, and it is applied to all loaded
    // items.
    FData->ChangeInventoryEntities(FCustIDs.front(), FInventoryIDs, dialog->frSelectEntity->GetEntityID());
    Refresh();
}

void TfmViewInventoryEx::ChangeStockDescr()
{
    // Uses the ordinary stock list as a picker: shown modally, it supplies the selected stock ID
    // when closed with OK. There is no further question before the change.
    std::unique_ptr<TfmViewStocks> stocks(TfmBasic::Create<TfmViewStocks>(this));
    if (stocks->ShowModal() != ui::ModalResult::mrOk)
        return;
    FData->ChangeInventoryStockIds(FInventoryIDs, stocks->GetSelectedID());
    Refresh();
}

void TfmViewInventoryEx::AddToInvTran()
{
    namespace F = ViewInventoryExForm;
    // Guards the use of front() and the call of the hook, since calling an empty std::function
    // throws.
    if (FCustIDs.size() != 1 || !TViewInventoryExSeams::AddToInventoryTran)
        return;
    TInventoryTranItemEntries entries;
    // Walks the rows and not FInventoryIDs, because an entry also needs the account, stock
    // description, serial number and flags shown there.
    for (int i = 0; i < tvItems->TopCount(); ++i) {
        const TInventoryExELxi* row = Item(i);
        auto entry = std::make_shared<TInventoryTranItemEntry>();
        entry->SetInventoryID(row->InventoryId);
        entry->setAccount(row->CellText(colAcctName));
        entry->setFaulty(row->Faulty());
        entry->setAllocatable(row->Allocatable());
        entry->setInTransit(row->InTransit());
        // -1 marks the destination grouping, and the reason below, as not chosen yet; the search
        // result holds neither.
        entry->setDestGroupingID(-1);
        entry->setStockDescr(row->CellText(colStockDescr));
        entry->setReasonID(-1);
        entry->setSerialNo(row->CellText(colSerialNo));
        entries.push_back(entry);
    }
    TViewInventoryExSeams::AddToInventoryTran(FCustIDs.front(), entries);
    Refresh();
}

void TfmViewInventoryEx::AddToWriteOffList()
{
    // ShowCart can return null, and then nothing is added. A minimized cart is brought back first
    // so that the user sees the items arrive.
    if (TfmInventoryCart* cart = TfmInventoryCart::ShowCart()) {
        if (cart->isMinimized())
            cart->showMaximized();
        // Passes the distinct IDs of the whole result. No Refresh follows, so the list stays as it
        // was.
        cart->AddInventoryItems(FInventoryIDs);
    }
}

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
#include <QTreeWidget>
#include <algorithm>

namespace ViewInventoryExForm {
constexpr int CustIDRole = Qt::UserRole + 1;
constexpr int StockIDRole = Qt::UserRole + 2;
constexpr int GroupingIDRole = Qt::UserRole + 3;
constexpr int InventoryIDRole = Qt::UserRole + 4;
// A tick box keeps its base caption as a property.
const char* const BaseCaption = "BaseCaption";

const QString OneCustomerOnly = QStringLiteral(" - Only enabled for cust count = 1.");

QString FlagText(bool Value) { return Value ? QStringLiteral("True") : QStringLiteral("False"); }

// Pasted lines arrive trimmed, without the blank ones.
class TSerialNoMemo : public QPlainTextEdit {
public:
    std::function<void(const QString&)> OnPaste;

protected:
    void insertFromMimeData(const QMimeData* Source) override
    {
        if (OnPaste && Source->hasText())
            OnPaste(Source->text());
        else
            QPlainTextEdit::insertFromMimeData(Source);
    }
};

void AddIDOnce(std::vector<int>& List, int ID)
{
    if (std::find(List.begin(), List.end(), ID) == List.end())
        List.push_back(ID);
}

// "Clear" above the standard edit commands of an edit's own menu.
void InstallClearMenu(QWidget& Edit, std::function<QMenu*()> Standard, std::function<void()> Clear)
{
    Edit.setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(&Edit, &QWidget::customContextMenuRequested, &Edit, [&Edit, Standard, Clear](const QPoint& Pos) {
        QMenu* menu = Standard();
        QAction* clear = new QAction(QStringLiteral("Clear"), menu);
        ui::Connect(clear, &QAction::triggered, &Edit, Clear);
        menu->insertAction(menu->actions().value(0), clear);
        menu->insertSeparator(menu->actions().value(1));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(Edit.mapToGlobal(Pos));
    });
}
} // namespace ViewInventoryExForm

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
                     ui::layout::Widget<QTreeWidget>{&tvItems, "tvItems"}.Grow(1)}}}
        .AttachTo(this);

    static_cast<F::TSerialNoMemo*>(mmoSerialNos)->OnPaste = [this](const QString& Text) { PasteSerialNumbers(Text); };
    speMaxRows->setValue(1000);
    lblMaxRows->setText(QStringLiteral("Max Rows: %1-%2").arg(speMaxRows->minimum()).arg(speMaxRows->maximum()));
    for (QComboBox* c : {cboAcctNo, cboAcctName, cboGrouping, cboStockDescr}) {
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::InsertAtTop);
        ui::Connect(c, &QComboBox::editTextChanged, this, [this] { UpdateActions(); });
        F::InstallClearMenu(*c->lineEdit(), [c] { return c->lineEdit()->createStandardContextMenu(); }, [c] { c->setEditText({}); });
    }
    F::InstallClearMenu(*mmoSerialNos, [this] { return mmoSerialNos->createStandardContextMenu(); }, [this] { mmoSerialNos->clear(); });
    ui::Connect(mmoSerialNos, &QPlainTextEdit::textChanged, this, [this] { SerialNosChanged(); });
    for (QCheckBox* box : {chkInTransit, chkFaulty, chkAllocatable, chkTrackable, chkWrittenOff}) {
        box->setProperty(F::BaseCaption, box->text());
        box->setTristate(true);
        box->setCheckState(box == chkWrittenOff ? Qt::Unchecked : Qt::PartiallyChecked);
        ShowCheckState(*box);
        ui::Connect(box, &QCheckBox::clicked, this, [box] { ShowCheckState(*box); });
    }
    if (auto* splitter = qobject_cast<QSplitter*>(filters->parentWidget()))
        splitter->setChildrenCollapsible(false);
    filters->setMinimumHeight(filters->sizeHint().height());

    tvItems->setColumnCount(colSupplier + 1);
    tvItems->setHeaderLabels({QStringLiteral("Blank"), QStringLiteral("#"), QStringLiteral("Acct No"), QStringLiteral("Acct Name"),
                              QStringLiteral("Grouping"), QStringLiteral("Stock Descr"), QStringLiteral("Serial No"), QStringLiteral("In Transit"),
                              QStringLiteral("Faulty"), QStringLiteral("Allocatable"), QStringLiteral("Trackable"), QStringLiteral("Written Off"),
                              QStringLiteral("Write Off Reason"), QStringLiteral("Write Off Note"), QStringLiteral("Transaction No"),
                              QStringLiteral("Invoice No"), QStringLiteral("Supplier")});
    tvItems->setRootIsDecorated(false);
    pmMassUpdates = new QMenu(QStringLiteral("Mass Updates"), this);
    pmMassUpdates->setObjectName(QStringLiteral("pmMassUpdates"));
    pmMassUpdates->addAction(secaAddToInvTran);
    pmMassUpdates->addAction(secaAddToWriteoffList);
    QMenu* faulty = pmMassUpdates->addMenu(secaChangeFaulty->text());
    faulty->menuAction()->setObjectName(QStringLiteral("miChangeFaulty"));
    faulty->addActions({secaChangeFaultyFalse, secaChangeFaultyTrue});
    pmMassUpdates->addAction(secaChangeGrouping);
    QMenu* transit = pmMassUpdates->addMenu(secaChangeInTransit->text());
    transit->addActions({secaChangeInTransitFalse, secaChangeInTransitTrue});
    pmMassUpdates->addAction(secaChangeStockDescr);
    tvItems->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(tvItems, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& Pos) { pmMassUpdates->popup(tvItems->viewport()->mapToGlobal(Pos)); });
    for (QLineEdit* e : {edtCustCount, edtInventoryCount, edtGroupingCount})
        e->setText(QStringLiteral("0"));
    secaAddToInvTran->SetVisible(bool(TViewInventoryExSeams::AddToInventoryTran));
    UpdateActions();
}

TfmViewInventoryEx::~TfmViewInventoryEx() = default;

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
    for (const QString& line : Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r"))))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    mmoSerialNos->insertPlainText(lines.join(QLatin1Char('\n')));
}

void TfmViewInventoryEx::SerialNosChanged()
{
    const QString text = mmoSerialNos->toPlainText();
    const int lines = text.isEmpty() ? 0 : int(text.split(QLatin1Char('\n')).size());
    lblSerialNos->setText(QStringLiteral("Serial No(s)%1:").arg(lines > 0 ? QStringLiteral(" ( %1 )").arg(lines) : QString()));
    UpdateActions();
}

void TfmViewInventoryEx::UpdateActions()
{
    bool anyText = !mmoSerialNos->toPlainText().trimmed().isEmpty();
    for (QComboBox* c : {cboAcctNo, cboAcctName, cboGrouping, cboStockDescr})
        anyText = anyText || !c->currentText().trimmed().isEmpty();
    actRefresh->SetEnabled(anyText);
    const bool rows = tvItems->topLevelItemCount() > 0;
    const bool oneCustomer = FCustIDs.size() == 1;
    secaAddToInvTran->SetEnabled(oneCustomer);
    secaAddToInvTran->setText(QStringLiteral("Add To Inventory Tran") + (oneCustomer ? QString() : ViewInventoryExForm::OneCustomerOnly));
    secaChangeGrouping->SetEnabled(oneCustomer);
    secaChangeGrouping->setText(QStringLiteral("Change Grouping") + (oneCustomer ? QString() : ViewInventoryExForm::OneCustomerOnly));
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

    tvItems->setUpdatesEnabled(false);
    tvItems->clear();
    FCustIDs.clear();
    FInventoryIDs.clear();
    FGroupingIDs.clear();
    int rowNo = 0;
    auto finish = [&] {
        tvItems->setUpdatesEnabled(true);
        edtCustCount->setText(QString::number(FCustIDs.size()));
        edtInventoryCount->setText(QString::number(tvItems->topLevelItemCount()));
        edtGroupingCount->setText(QString::number(FGroupingIDs.size()));
        UpdateActions();
    };
    QList<QTreeWidgetItem*> rows;
    try {
        FData->ViewInventoryEx(filter, [&](db::DataSet& Row) {
            auto text = [&Row](const char* Name) { return Row.FieldByName(QLatin1String(Name)).AsString(); };
            auto id = [&Row](const char* Name) {
                const db::Field& f = Row.FieldByName(QLatin1String(Name));
                return f.IsNull() ? -1 : f.AsInteger();
            };
            auto flag = [&Row](const char* Name) { return F::FlagText(Row.FieldByName(QLatin1String(Name)).AsBoolean()); };
            auto* item = new QTreeWidgetItem;
            item->setText(colRowNo, QString::number(++rowNo));
            const int cust = id("CustID"), grouping = id("EntityId"), inventory = id("InventoryID");
            item->setData(colBlank, F::CustIDRole, cust);
            item->setData(colBlank, F::StockIDRole, id("StockID"));
            item->setData(colBlank, F::GroupingIDRole, grouping);
            item->setData(colBlank, F::InventoryIDRole, inventory);
            F::AddIDOnce(FCustIDs, cust);
            F::AddIDOnce(FInventoryIDs, inventory);
            if (grouping != -1)
                F::AddIDOnce(FGroupingIDs, grouping);
            item->setText(colAcctNo, text("AcctNo"));
            item->setText(colAcctName, text("AcctName"));
            item->setText(colGrouping, text("Grouping"));
            item->setText(colStockDescr, text("StockDescr"));
            item->setText(colSerialNo, text("SerialNo"));
            item->setText(colInTransit, flag("InTransit"));
            item->setText(colFaulty, flag("faulty"));
            item->setText(colAllocatable, flag("allocatable"));
            item->setText(colTrackable, flag("Trackable"));
            item->setText(colWrittenOff, flag("WrittenOff"));
            item->setText(colWriteOffReason, text("WriteOffReason"));
            item->setText(colWriteOffNote, text("WriteOffNote"));
            item->setText(colTransactionNo, text("TransactionNo"));
            item->setText(colInvoiceNo, text("InvoiceNo"));
            item->setText(colSupplier, text("Supplier"));
            rows << item;
        });
    } catch (...) {
        tvItems->addTopLevelItems(rows);
        finish();
        throw;
    }
    tvItems->addTopLevelItems(rows);
    finish();
}

// ---- mass updates: each is one array call, then a refresh

void TfmViewInventoryEx::ChangeFlag(const QString& Name, bool Value)
{
    if (ui::MessageDlg(QStringLiteral("Change all items \"%1\" to \"%2\".\r\nAre you sure?").arg(Name, ViewInventoryExForm::FlagText(Value)),
                       ui::MsgDlgType::mtConfirmation, ui::mbOKCancel)
        != ui::ModalResult::mrOk)
        return;
    if (Name == QStringLiteral("Faulty"))
        FData->ChangeInventoryFaulty(FInventoryIDs, Value);
    else
        FData->ChangeInventoryInTransit(FInventoryIDs, Value);
    Refresh();
}

void TfmViewInventoryEx::ChangeGrouping()
{
    if (FCustIDs.size() != 1)
        return;
    std::unique_ptr<TfmSelectCustEntity> dialog(TfmBasic::Create<TfmSelectCustEntity>(this));
    dialog->setWindowTitle(QStringLiteral("Select grouping:"));
    dialog->SetPromptCaption(QStringLiteral("Grouping:"));
    dialog->Load(FCustIDs.front());
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return;
    FData->ChangeInventoryEntities(FCustIDs.front(), FInventoryIDs, dialog->frSelectEntity->GetEntityID());
    Refresh();
}

void TfmViewInventoryEx::ChangeStockDescr()
{
    std::unique_ptr<TfmViewStocks> stocks(TfmBasic::Create<TfmViewStocks>(this));
    if (stocks->ShowModal() != ui::ModalResult::mrOk)
        return;
    FData->ChangeInventoryStockIds(FInventoryIDs, stocks->GetSelectedID());
    Refresh();
}

void TfmViewInventoryEx::AddToInvTran()
{
    namespace F = ViewInventoryExForm;
    if (FCustIDs.size() != 1 || !TViewInventoryExSeams::AddToInventoryTran)
        return;
    TInventoryTranItemEntries entries;
    for (int i = 0; i < tvItems->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = tvItems->topLevelItem(i);
        auto entry = std::make_shared<TInventoryTranItemEntry>();
        entry->SetInventoryID(row->data(colBlank, F::InventoryIDRole).toInt());
        entry->setAccount(row->text(colAcctName));
        entry->setFaulty(row->text(colFaulty) == QStringLiteral("True"));
        entry->setAllocatable(row->text(colAllocatable) == QStringLiteral("True"));
        entry->setInTransit(row->text(colInTransit) == QStringLiteral("True"));
        entry->setDestGroupingID(-1);
        entry->setStockDescr(row->text(colStockDescr));
        entry->setReasonID(-1);
        entry->setSerialNo(row->text(colSerialNo));
        entries.push_back(entry);
    }
    TViewInventoryExSeams::AddToInventoryTran(FCustIDs.front(), entries);
    Refresh();
}

void TfmViewInventoryEx::AddToWriteOffList()
{
    if (TfmInventoryCart* cart = TfmInventoryCart::ShowCart()) {
        if (cart->isMinimized())
            cart->showMaximized();
        cart->AddInventoryItems(FInventoryIDs);
    }
}

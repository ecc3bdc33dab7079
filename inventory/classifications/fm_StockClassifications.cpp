/*
 * Provides an editor for one stock classification and a window that shows classifications beside
 * the stock belonging to the current one. Moving in the classification list triggers ReloadStock,
 * which loads the matching stock, arranges its columns and updates the stock commands. Adding,
 * removing or editing stock works on the current rows and then refreshes both lists. Both
 * current-row lookups use -1 for no row, and the commands test for it.
 */
#include "fm_StockClassifications.h"
#include "inventory/stockforms/fm_Stock.h"
#include "inventory/stockforms/fm_ViewStocks.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <memory>

namespace {
constexpr int StockClassificationDescriptionMaxLen = 50;
const QString StockClassificationIDField = QStringLiteral("ID");
const QString StockClassificationStockIDField = QStringLiteral("stockID");

// Cuts white space, including line breaks, from the end only; leading space stays. "  a \n"
// becomes "  a", and a text of nothing but spaces becomes empty.
QString StockClassificationTrimEnd(QString Text)
{
    while (!Text.isEmpty() && Text.back().isSpace())
        Text.chop(1);
    return Text;
}
} // namespace

TfmStockClassification::TfmStockClassification(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Stock Classification"), QStringLiteral("&Description:"), DataInterfaceClassOf<TOrvoStockClassifications>(),
                     IOrvoStockClassification::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmStockClassification"));
    edtDescription->setMaxLength(StockClassificationDescriptionMaxLen);
    using namespace ui::layout;
    Form{{"Notes: ", Memo{&memNote, "memNote"}}}.AddTo(MainLayout());
}

// The base class copies the common part first. A source that is not a stock classification gets no
// further copying and raises no error.
void TfmStockClassification::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoStockClassification*>(&Src))
        CopyOrvoStockClassification(*src, *this);
}

// Reading and writing trim alike, so trailing blanks in a stored note disappear as soon as it is
// loaded, and the same text comes back out.
QString TfmStockClassification::GetNote() const { return StockClassificationTrimEnd(memNote->toPlainText()); }
void TfmStockClassification::SetNote(const QString& Value) { memNote->setPlainText(StockClassificationTrimEnd(Value)); }

TfmViewStockClassifications::TfmViewStockClassifications(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("Stock Classifications"), DataInterfaceClassOf<TOrvoStockClassifications>(),
                     FormDBEditClassOf<TfmStockClassification>(), StockClassificationIDField,
                     {{QStringLiteral("Description"), QStringLiteral("Classification"), 250}}, QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewStockClassifications"));
    resize(760, 480);
    using namespace ui::layout;
    SetGridPage(Splitter{Qt::Horizontal, {dbgView, Widget{&dbgStock, "dbgStock"}}});
    dbgStock->SetMultiSelect(true);
    actAddStock = NewSecureAction(ActionList, "actAddStock", QStringLiteral("Add Stock"), QString(), [this] { AddStock(); });
    actRemoveStock = NewSecureAction(ActionList, "actRemoveStock", QStringLiteral("Remove Stock"), QString(), [this] { RemoveStock(); });
    actEditStock = NewSecureAction(ActionList, "actEditStock", QStringLiteral("Edit Stock"), QString(), [this] { EditStock(); });
    pumStock = new QMenu(this);
    pumStock->setObjectName(QStringLiteral("pumStock"));
    pumStock->addActions({actAddStock, actRemoveStock, actEditStock});
    dbgStock->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped through the viewport; mapping
    // through the grid itself could misplace the menu by the header's size.
    ui::Connect(dbgStock, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pumStock->popup(dbgStock->viewport()->mapToGlobal(At)); });
    // Goes through the action rather than calling EditStock directly, so double click and menu
    // share one command.
    dbgStock->OnDblClick = [this](int, int) { ExecuteQuietly(actEditStock); };
}

// The scroll handlers capture this window, so they are removed before it goes; a later scroll
// would otherwise call into a destroyed object. The grid is also detached from the stock data set.
TfmViewStockClassifications::~TfmViewStockClassifications()
{
    if (db::DataSet* classifications = DataSource())
        classifications->AfterScroll = nullptr;
    Front().StockDataset()->AfterScroll = nullptr;
    dbgStock->SetDataSet(nullptr);
}

// The base class runs first, and only then are the data sets used. UpdateStockActions at the end
// gives the commands a correct state before any scroll happens.
void TfmViewStockClassifications::AfterConstruction()
{
    TfmViewLookup::AfterConstruction();
    dbgStock->SetDataSet(Front().StockDataset());
    // Every move in the classification list shows that classification's stock.
    DataSource()->AfterScroll = [this](db::DataSet&) { ReloadStock(); };
    Front().StockDataset()->AfterScroll = [this](db::DataSet&) { UpdateStockActions(); };
    UpdateStockActions();
}

// The unchecked cast relies on the constructor passing TOrvoStockClassifications as the data
// class; change both together.
TOrvoStockClassifications& TfmViewStockClassifications::Front() const { return *static_cast<TOrvoStockClassifications*>(DataModule()); }

// Takes the ID from the first field, so the order of the query's fields matters.
int TfmViewStockClassifications::CurrentClassificationID() const
{
    return HasCurrentRow() ? DataSource()->Fields(0).AsInteger() : -1;
}

// Also by position: the stock ID must remain the first field, since editing and removing use this
// value.
int TfmViewStockClassifications::CurrentStockID() const
{
    db::DataSet* stock = Front().StockDataset();
    return stock->Active() && !stock->IsEmpty() ? stock->Fields(0).AsInteger() : -1;
}

// Reloads the stock explicitly instead of counting on the base refresh to raise a scroll event.
void TfmViewStockClassifications::RefreshData()
{
    TfmViewLookup::RefreshData();
    ReloadStock();
}

// Without a current classification this still runs, passing -1 to the load. Titles and column
// order are applied again after every load, and skipped unless both columns are found.
void TfmViewStockClassifications::ReloadStock()
{
    Front().LoadStockForClassification(CurrentClassificationID());
    const int description = dbgStock->ColumnOfField(QStringLiteral("Description"));
    const int id = dbgStock->ColumnOfField(StockClassificationStockIDField);
    if (description >= 0 && id >= 0) {
        // Titles come before the move because both indexes were looked up in the old order. With
        // the ID at 0 and the description at 1, moving the description to 0 can push the ID to 1.
        dbgStock->SetColumnTitle(description, QStringLiteral("Stock Description"));
        dbgStock->SetColumnTitle(id, QStringLiteral("Stock ID"));
        dbgStock->MoveColumn(description, 0);
    }
    UpdateStockActions();
}

// Adding needs only a classification, even one without stock; removing and editing need a current
// stock row.
void TfmViewStockClassifications::UpdateStockActions()
{
    actAddStock->SetEnabled(HasCurrentRow());
    const bool stock = CurrentStockID() != -1;
    actRemoveStock->SetEnabled(stock);
    actEditStock->SetEnabled(stock);
}

void TfmViewStockClassifications::AddStock()
{
    const int classification = CurrentClassificationID();
    if (classification == -1)
        return;
    // The picker is owned here and lives to the end of the method, so its selection can still be
    // read after the dialog closes.
    std::unique_ptr<TfmViewStocks> picker(TfmBasic::Create<TfmViewStocks>());
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    // Stock comes first and classification second, as in RemoveStockClassification. Both are plain
    // integers, so the compiler would not notice a swap.
    Front().AddStockClassification(picker->GetSelectedID(), classification);
    RefreshData();
}

void TfmViewStockClassifications::RemoveStock()
{
    const int stock = CurrentStockID();
    if (stock == -1)
        return;
    // Any answer other than Yes, including closing the dialog, leaves the assignment in place.
    if (ui::MessageDlg(RemoveStockFromClassificationQuestion, ui::MsgDlgType::mtConfirmation, ui::mbYesNo) != ui::ModalResult::mrYes)
        return;
    // Only the current row goes, however many are marked.
    Front().RemoveStockClassification(stock, CurrentClassificationID());
    RefreshData();
}

void TfmViewStockClassifications::EditStock()
{
    const int stock = CurrentStockID();
    if (stock == -1)
        return;
    std::unique_ptr<TfmStock> form(TfmBasic::Create<TfmStock>());
    // Refreshes only when the form reports true, so otherwise both lists are left as they are.
    if (form->ShowInMode(TUpdateKind::ukModify, stock))
        RefreshData();
}

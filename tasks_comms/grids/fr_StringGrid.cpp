/*
 * Shows one page of rows at a time from an exchangeable map object, which supplies the row texts
 * and the paging state, while the column list supplies captions and widths. A new map, a page
 * change and a refresh all end in the same refill, which also renews the page label and the
 * header. Table row 0 and column 0 are fixed cells, so item and column indexes are one lower than
 * table positions.
 */
#include "fr_StringGrid.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTableWidgetItem>

namespace {

// A button that runs an action and follows its enabled state.
QPushButton* ActionButton(QWidget* Owner, const char* Name, QAction* Action)
{
    auto* button = new QPushButton(Action->text(), Owner);
    button->setObjectName(QString::fromLatin1(Name));
    button->setEnabled(Action->isEnabled());
    ui::Connect(button, &QPushButton::clicked, Action, [Action] { TfrBasic::ExecuteAction(Action); });
    ui::Connect(Action, &QAction::changed, button, [button, Action] { button->setEnabled(Action->isEnabled()); });
    return button;
}

} // namespace

TfrStringGrid::TfrStringGrid(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frStringGrid"));
    sgData = new QTableWidget(this);
    sgData->setObjectName(QStringLiteral("sgData"));
    // The fixed row and column are the grid's own cells, as in a plain string grid.
    sgData->horizontalHeader()->hide();
    sgData->verticalHeader()->hide();
    sgData->setSelectionMode(QAbstractItemView::SingleSelection);
    sgData->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The smallest grid: one heading row and one data row, which FillRows keeps even when there
    // are no items.
    sgData->setColumnCount(1);
    sgData->setRowCount(2);
    sgData->setContextMenuPolicy(Qt::CustomContextMenu);

    actNext = TfmBasic::NewSecureAction(this, "actNext", QStringLiteral("Next"), {}, [this] {
        if (FStringGridMap) {
            FStringGridMap->NextPage();
            FillRows();
        }
    });
    actPrevious = TfmBasic::NewSecureAction(this, "actPrevious", QStringLiteral("Previous"), {}, [this] {
        if (FStringGridMap) {
            FStringGridMap->PreviousPage();
            FillRows();
        }
    });
    actRefresh = TfmBasic::NewSecureAction(this, "actRefresh", QStringLiteral("Refresh"), {}, [this] { Refresh(); });
    actAdd = TfmBasic::NewSecureAction(this, "actAdd", QStringLiteral("&Add"), {}, [this] {
        if (OnAdd)
            OnAdd(this);
    });
    actAdd->Loaded();
    actDelete = TfmBasic::NewSecureAction(this, "actDelete", QStringLiteral("&Delete"), {}, [this] {
        if (OnDelete)
            OnDelete(this);
    });

    pumGrid = new QMenu(this);
    pumGrid->setObjectName(QStringLiteral("pumGrid"));
    pumGrid->addAction(actAdd);
    pumGrid->addAction(actDelete);
    // The position arrives in viewport coordinates, so mapping it from the table itself could put
    // the menu off by the frame.
    ui::Connect(sgData, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& Pos) { pumGrid->popup(sgData->viewport()->mapToGlobal(Pos)); });
    ui::Connect(sgData, &QTableWidget::currentCellChanged, this,
                [this](int Row, int Column, int, int) { CellSelected(Row, Column); });

    btnNext = ActionButton(this, "btnNext", actNext);
    btnPrevious = ActionButton(this, "btnPrevious", actPrevious);
    btnRefresh = ActionButton(this, "btnRefresh", actRefresh);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));

    using namespace ui::layout;
    Column{Row{btnPrevious, btnNext, btnRefresh, Stretch()}.Margins(2), Item(sgData).Grow(1), lblStatus}.Margins(0).AttachTo(this);
    SetStringGridReadOnly(true);
    // Needs the label and both paging actions, so it runs after they are made; without a map it
    // shows "Page 1/1".
    UpdatePaging();
}

void TfrStringGrid::SetStringGridMap(const IOrvoStringGridMapPtr& Value)
{
    FStringGridMap = Value;
    if (FStringGridMap)
        FStringGridMap->Reset();
    BuildHeader();
    FillRows();
}

// Works through the edit triggers alone: data cells carry the editable flag in either mode, so
// switching needs no refill.
void TfrStringGrid::SetStringGridReadOnly(bool Value)
{
    FStringGridReadOnly = Value;
    sgData->setEditTriggers(Value ? QAbstractItemView::NoEditTriggers
                                  : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                        QAbstractItemView::AnyKeyPressed);
}

void TfrStringGrid::Refresh()
{
    if (FStringGridMap)
        FStringGridMap->Reset();
    FillRows();
}

void TfrStringGrid::Add()
{
    ExecuteAction(actAdd);
}

void TfrStringGrid::EnableAdd(bool Value)
{
    actAdd->SetEnabled(Value);
}

void TfrStringGrid::EnableDelete(bool Value)
{
    actDelete->SetEnabled(Value);
}

// Column i of the list goes to table column i + 1, so three columns make four. setItem deletes the
// cell it replaces.
void TfrStringGrid::BuildHeader()
{
    sgData->setColumnCount(FColumns.Count() + 1);
    for (int i = 0; i < FColumns.Count(); ++i) {
        const TOrvoStringGridColumn* column = FColumns.Columns(i);
        auto* cell = new QTableWidgetItem(column->Caption);
        cell->setFlags(Qt::ItemIsEnabled);
        sgData->setItem(0, i + 1, cell);
        sgData->setColumnWidth(i + 1, column->Width);
    }
    auto* corner = new QTableWidgetItem;
    corner->setFlags(Qt::ItemIsEnabled);
    sgData->setItem(0, 0, corner);
}

void TfrStringGrid::FillRows()
{
    // Keeps currentCellChanged, and with it OnSelectCell, silent while rows are removed and
    // rebuilt. The block lasts to the end of the method, BuildHeader included.
    const QSignalBlocker block(sgData);
    sgData->setRowCount(2);
    // The data row that stays when there are no items is emptied.
    for (int c = 0; c < sgData->columnCount(); ++c)
        delete sgData->takeItem(1, c);
    const int count = FStringGridMap ? FStringGridMap->GetCount() : 0;
    for (int index = 0; index < count; ++index) {
        QStringList row;
        FStringGridMap->FillRow(index, row);
        // The blank text fills the fixed column and moves the map's values one to the right: item
        // 2 with values A and B becomes table row 3 with blank, A, B.
        row.prepend(QString());
        if (sgData->rowCount() < index + 2)
            sgData->setRowCount(index + 2);
        // A row may bring more values than there are columns. The table widens for the moment, and
        // BuildHeader at the end cuts it back to the column list.
        if (sgData->columnCount() < row.size())
            sgData->setColumnCount(int(row.size()));
        for (int c = 0; c < row.size(); ++c) {
            auto* cell = new QTableWidgetItem(row.at(c));
            cell->setFlags(c == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
            sgData->setItem(index + 1, c, cell);
        }
    }
    sgData->setRowCount(count > 0 ? count + 1 : 2);
    UpdatePaging();
    BuildHeader();
}

// Both actions are enabled whenever there is more than one page, on the first and last page too;
// the buttons follow their actions.
void TfrStringGrid::UpdatePaging()
{
    const int page = FStringGridMap ? FStringGridMap->GetPageNumber() : 1;
    const int pages = FStringGridMap ? FStringGridMap->GetPageCount() : 1;
    lblStatus->setText(QStringLiteral("Page %1/%2").arg(page).arg(pages));
    const bool paging = FStringGridMap && !FStringGridMap->IsSinglePage();
    actNext->SetEnabled(paging);
    actPrevious->SetEnabled(paging);
}

void TfrStringGrid::CellSelected(int Row, int Column)
{
    // Ignores the heading row, the fixed column and the -1 that Qt sends when no cell is current,
    // so the last selection stays.
    if (Row < 1 || Column < 1)
        return;
    // Table row 3, column 2 becomes FSelRow 2, FSelCol 1. Both are set before the handler runs, so
    // that it can read them.
    FSelCol = Column - 1;
    FSelRow = Row - 1;
    if (OnSelectCell)
        OnSelectCell(this);
}

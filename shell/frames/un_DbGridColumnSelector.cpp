/*
 * Shows a popup menu of a grid's columns and applies a tick to the grid at once. Popup rebuilds
 * the menu from the grid's current columns before it opens, so the ticks match the grid. A click
 * closes the menu, so the tick handlers queue a Reopen at the remembered position. The grid is
 * held by a QPointer, and the handlers do nothing to it once it is gone.
 */
#include "un_DbGridColumnSelector.h"
#include "core/data/un_dbProcedures.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Boundary.h"
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTimer>

TDbGridColumnSelector::TDbGridColumnSelector(ui::DataGrid* ADBGrid, QAction* GridPopupMenuItem)
    : QObject(ADBGrid), FDBGrid(ADBGrid)
{
    FpumColumns = new QMenu(ADBGrid);
    if (GridPopupMenuItem)
        ui::Connect(GridPopupMenuItem, &QAction::triggered, this, [this] { Popup(QCursor::pos()); });
    // Restore Columns returns to this layout, so the grid's columns have to be set up before the
    // selector is created.
    if (ADBGrid)
        FSavedColums = ADBGrid->SaveColumnLayout();
}

TDbGridColumnSelector::~TDbGridColumnSelector() = default;

void TDbGridColumnSelector::SetAutoSizeColumns(bool Value)
{
    if (Value == FAutoSizeColumns)
        return;
    FAutoSizeColumns = Value;
    // setChecked emits toggled but not triggered, so AutoSizeProportionalClicked does not run from
    // here.
    if (miAutoSizeProportional)
        miAutoSizeProportional->setChecked(Value);
    if (Value)
        Resize();
}

void TDbGridColumnSelector::Rebuild()
{
    FpumColumns->clear();
    // clear() deletes the actions the menu owns, which would leave these pointers dangling;
    // SetAutoSizeColumns tests one of them before use.
    miAutoSizeProportional = nullptr;
    miSizeFitContents = nullptr;
    if (!FDBGrid)
        return;
    QAction* title = FpumColumns->addAction(QStringLiteral("- Show / Hide columns"));
    title->setEnabled(false);
    for (int c = 0; c < FDBGrid->ColumnCount(); ++c) {
        QAction* item = FpumColumns->addAction(FDBGrid->ColumnTitle(c));
        item->setCheckable(true);
        item->setChecked(FDBGrid->ColumnVisible(c));
        // The column index travels with the action, and ColumnClicked reads it back.
        item->setData(c);
        ui::Connect(item, &QAction::triggered, this, [this, item] { ColumnClicked(item); });
    }
    FpumColumns->addSeparator();
    ui::Connect(FpumColumns->addAction(QStringLiteral("Restore Columns")), &QAction::triggered, this,
            [this] { RestoreColumns(); });
    miAutoSizeProportional = FpumColumns->addAction(QStringLiteral("Autosize Proportional"));
    miAutoSizeProportional->setCheckable(true);
    miAutoSizeProportional->setChecked(FAutoSizeColumns);
    ui::Connect(miAutoSizeProportional, &QAction::triggered, this, [this](bool checked) { AutoSizeProportionalClicked(checked); });
    miSizeFitContents = FpumColumns->addAction(QStringLiteral("Autosize Fit Contents"));
    ui::Connect(miSizeFitContents, &QAction::triggered, this, [this] { SizeFitContents(); });
    // The function is tested first because calling an empty std::function throws.
    if (UserIsOrvoProgrammer && UserIsOrvoProgrammer())
        ui::Connect(FpumColumns->addAction(QStringLiteral("Show Column Info")), &QAction::triggered, this,
                [this] { ShowColumnInfo(); });
}

void TDbGridColumnSelector::Popup(const QPoint& GlobalPos)
{
    ColumnSelectorPopupPos = GlobalPos;
    Rebuild();
    FpumColumns->popup(GlobalPos);
}

// Popup rebuilds the menu and so deletes the clicked action; the zero timer lets that action's
// triggered handler finish first.
void TDbGridColumnSelector::Reopen()
{
    // After the menu has closed from the click.
    ui::SingleShot(0, this, [this] { Popup(ColumnSelectorPopupPos); });
}

void TDbGridColumnSelector::Resize()
{
    if (FDBGrid && FAutoSizeColumns)
        dbproc::SizeGridColumns(FDBGrid, {});
}

void TDbGridColumnSelector::ColumnClicked(QAction* Item)
{
    if (!FDBGrid)
        return;
    // Qt has flipped the tick before triggered arrives, so isChecked is already the wanted state.
    FDBGrid->SetColumnVisible(Item->data().toInt(), Item->isChecked());
    Resize();
    Reopen();
}

void TDbGridColumnSelector::RestoreColumns()
{
    if (FDBGrid)
        FDBGrid->RestoreColumnLayout(FSavedColums);
}

void TDbGridColumnSelector::AutoSizeProportionalClicked(bool Checked)
{
    // Unticking leaves the widths as they stand, because Resize does nothing while the flag is
    // off.
    FAutoSizeColumns = Checked;
    Resize();
    Reopen();
}

void TDbGridColumnSelector::SizeFitContents()
{
    if (FDBGrid)
        dbproc::SetDbGridColumnWidthsBasedOnContents(FDBGrid, 50, 150);
}

void TDbGridColumnSelector::ShowColumnInfo()
{
    if (!FDBGrid)
        return;
    fn::ShowInMemo(QStringLiteral("Column info"), QString(), FDBGrid->SaveColumnLayout(), true);
}

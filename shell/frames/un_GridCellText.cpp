/*
 * Swaps the text of grid cells at drawing time through an item delegate, so the model's data stays
 * as it is. Drawing and GridCellText both take their string from Shown, so a caller gets what is
 * painted.
 */
#include "un_GridCellText.h"
#include "platform/ui/ui_DataGrid.h"

#include "platform/ui/ui_ItemViews.h"
#include <QStyledItemDelegate>

namespace {

class TGridCellTextDelegate : public ui::TextCellDelegate {
public:
    TGridCellTextDelegate(ui::DataGrid* Grid, TGridCellText Text) : ui::TextCellDelegate(Grid), FGrid(Grid), FText(std::move(Text)) {}

    QString Shown(const QModelIndex& Index) const
    {
        const QString raw = Index.data(Qt::DisplayRole).toString();
        // An empty function leaves the model's text in place.
        return FText ? FText(FGrid->ColumnFieldName(Index.column()), Index, raw) : raw;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override
    {
        QStyledItemDelegate::initStyleOption(Option, Index);
        // Set after the base call, which fills the text from the model and would overwrite it.
        Option->text = Shown(Index);
    }

private:
    ui::DataGrid* FGrid;
    TGridCellText FText;
};

} // namespace

void SetGridCellText(ui::DataGrid* Grid, TGridCellText Text) { Grid->setItemDelegate(new TGridCellTextDelegate(Grid, std::move(Text))); }

QString GridCellText(const ui::DataGrid* Grid, int Row, int Column)
{
    const QModelIndex index = Grid->model()->index(Row, Column);
    // Without this delegate on the grid, the model's text is returned.
    if (const auto* d = dynamic_cast<const TGridCellTextDelegate*>(Grid->itemDelegate()))
        return d->Shown(index);
    return index.data(Qt::DisplayRole).toString();
}

QString GridRowFieldText(const ui::DataGrid* Grid, const QModelIndex& Index, const QString& FieldName)
{
    const int column = Grid->ColumnOfField(FieldName);
    // Reads the model past the delegate, so a TGridCellText function can call this without calling
    // itself. A negative column gives an empty string.
    return column < 0 ? QString() : Index.sibling(Index.row(), column).data(Qt::DisplayRole).toString();
}

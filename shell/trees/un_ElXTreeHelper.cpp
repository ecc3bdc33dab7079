/*
 * Does bulk work on grid-tree rows and cells: filling cells from a dataset, setting a column's
 * check boxes and running an action under the update lock. AddDBfields takes the lock through
 * DoWithinUpdate, while SetCheckBoxes takes it directly and ties its release to restoring the
 * selection. Base cells are reached through BaseCellOf, which raises on a cell of another class.
 */
#include "un_ElXTreeHelper.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

void RaiseElXTreeInvalidCast()
{
    throw rtl::EInvalidCast(QStringLiteral("Invalid class typecast"));
}

int TElXTreeCellRowEnumerator::GetListCount() const
{
    if (!FList)
        return 0;
    // A row outside a tree has no columns to go by, so its own cells are counted.
    return FList->Tree() ? FList->Tree()->ColumnCount() : FList->CellCount();
}

TElXOrvoBaseElXTreeCell* TElXTreeCellRowEnumerator::GetListItem(int Index) const
{
    return &BaseCellOf(FList->Cell(Index));
}

TElXOrvoBaseElXTreeCell& GetBaseCell(ui::GridRow& Row, int Index)
{
    return BaseCellOf(Row.Cell(Index));
}

void DoWithinUpdate(ui::GridTreeControl* Tree, const std::function<void()>& Action)
{
    if (!Action)
        return;
    if (!Tree) {
        // Without a tree there is nothing to lock, but the action still runs; AddDBfields relies
        // on this for a row that is in no tree.
        Action();
        return;
    }
    Tree->DoWithinUpdate(Action);
}

void AddDBfields(ui::GridRow* Row, const db::DataSet& DataSet, const QStringList& FieldNames)
{
    if (!Row)
        return;
    DoWithinUpdate(Row->Tree(), [&] {
        for (int i = 0; i < FieldNames.size(); ++i)
            Row->Cell(i).SetText(FieldNames[i].isEmpty()
                                     ? QString()
                                     : dbproc::GetDefaultFormatedFieldAsString(DataSet.FieldByName(FieldNames[i])));
    });
}

void SetCheckBoxes(ui::GridTreeControl* Tree, int Column, int Mode)
{
    if (!Tree)
        return;
    ui::GridRow* remembered = Tree->Selected();
    // The destructor runs on normal exit and on an exception, so the lock is released and the
    // remembered row selected again either way. With no row remembered, the selection ends up
    // empty.
    struct TRestore {
        ui::GridTreeControl* Tree;
        ui::GridRow* Row;
        ~TRestore()
        {
            Tree->EndUpdate();
            Tree->DeselectAll();
            if (Row) {
                Tree->SetItemFocused(Row);
                Row->SetSelected(true);
            }
        }
    };
    Tree->BeginUpdate();
    TRestore restore{Tree, remembered};
    for (ui::GridRow* row : Tree->AllRows()) {
        Tree->DeselectAll();
        Tree->SetItemFocused(row, Column);
        row->SetSelected(true);
        ui::GridCell& cell = row->Cell(Column);
        const bool hasBox = cell.HasCheckBox() || Tree->Column(Column).Editor == ui::EditorKind::CheckBox;
        if (!hasBox)
            continue;
        if (cell.CheckBoxEnabled()) {
            cell.SetCheckBoxVisible(true);
            const bool checked = cell.Checked();
            bool wanted = checked;
            switch (Mode) {
            case 0: wanted = false; break;
            case 1: wanted = true; break;
            case 2: wanted = !checked; break;
            default: break;
            }
            // The click is sent only on a difference: for a checked box, mode 2 gives wanted false
            // and one click, while mode 1 gives none.
            if (wanted != checked)
                Tree->ClickCellCheckBox(row, Column);
        } else {
            cell.SetChecked(false);
            cell.SetCheckBoxVisible(false);
        }
    }
}

#pragma once
// Operations added to the grid-tree: enumerators over its rows, cells and
// header sections, an update lock around an action, filling a row from a
// dataset and setting the check boxes of a column.
#include "un_ElXTreeEnumerators.h"
#include <QStringList>

namespace db { class DataSet; }

template <class T = ui::GridRow> TElXTreeItemsEnumerator<T> ElXTreeItems(const ui::GridTreeControl& Tree)
{
    return TElXTreeItemsEnumerator<T>(Tree);
}
inline TElXTreeCellRowEnumerator ElXTreeCells(ui::GridRow* Row) { return TElXTreeCellRowEnumerator(Row); }
inline TElXHeaderSectionsEnumerator ElXTreeSections(ui::GridTreeControl* Tree) { return TElXHeaderSectionsEnumerator(Tree); }
// The cell as a base cell (rtl::EInvalidCast otherwise).
TElXOrvoBaseElXTreeCell& GetBaseCell(ui::GridRow& Row, int Index);

// Nothing for an empty action; otherwise the rows and the header are locked
// while it runs (unlocked also when it throws).
void DoWithinUpdate(ui::GridTreeControl* Tree, const std::function<void()>& Action);
// Cell I gets the default-formatted text of field FieldNames[I]; an empty name
// empties cell I. An unknown field raises the dataset's field-not-found error.
void AddDBfields(ui::GridRow* Row, const db::DataSet& DataSet, const QStringList& FieldNames);

enum class TElXCheckBoxesMode { Clear = 0, Check = 1, Reverse = 2 };
// Sets the in-cell check boxes of a column through their click (so the owner's
// handlers run as on a user click); disabled ones are unchecked and hidden.
// Any other mode value keeps the states. The selected row is restored.
void SetCheckBoxes(ui::GridTreeControl* Tree, int Column, int Mode);

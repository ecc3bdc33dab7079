#pragma once
// Replaces the text a data grid draws in its cells without touching the
// dataset (the grid's counterpart of a cell-drawing event).
#include <QString>
#include <functional>

class QModelIndex;
namespace ui { class DataGrid; }

// Text(FieldName, Index, Shown): what to draw for the cell of that field;
// Index addresses the grid's model, so siblings give the row's other fields.
using TGridCellText = std::function<QString(const QString& FieldName, const QModelIndex& Index, const QString& Shown)>;
void SetGridCellText(ui::DataGrid* Grid, TGridCellText Text);
// The drawn text of a cell (what the delegate puts on screen).
QString GridCellText(const ui::DataGrid* Grid, int Row, int Column);
// The text of the field FieldName in the row of Index, as the model gives it.
QString GridRowFieldText(const ui::DataGrid* Grid, const QModelIndex& Index, const QString& FieldName);

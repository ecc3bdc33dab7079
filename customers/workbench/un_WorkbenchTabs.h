#pragma once
// What the workbench's tab frames share: the columns their grids show and the
// opening of the item window of a tab's row. (Their actions come from
// TfmBasic::NewSecureAction.)
//
//   ShowTabGridColumns(*dbgThings, {{"ThingName", "Name"}, {"Qty", "Quantity"}});
#include "customers/frames/un_CustWorkbenchFrames.h"

#include <QList>
#include <QString>
#include <utility>
#include <functional>

class TfmBasicDBEdit;
namespace db {
class DataSet;
}
class QWidget;
namespace ui {
class DataGrid;
}

// Shows only the listed (field, title) columns, titled and in that order;
// every other column of the grid is hidden.
void ShowTabGridColumns(ui::DataGrid& Grid, const QList<std::pair<QString, QString>>& Columns);

// Opens Form, an item window of a tab, on the current row of Data, or on a new
// item when adding: nothing without a customer (CustID above 0), an open list,
// or a row unless adding. Bind gives the window its customer (and what else it
// needs) once its data mode is set; the row's ID (its first field) follows
// unless adding. True when the window closes with OK.
bool RunTabItemForm(TfmBasicDBEdit& Form, int CustID, db::DataSet* Data, ICustWorkbenchItems::TItemMode Mode,
                    const std::function<void()>& Bind);

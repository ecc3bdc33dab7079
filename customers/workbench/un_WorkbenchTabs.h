#pragma once
// What the workbench's tab frames share: their secure actions in one
// statement (object name, caption, security ID (-1: unguarded) and handler;
// the frame owns it), the columns their grids show, and the opening of the
// item window of a tab's row.
//
//   actRefresh = NewTabAction(this, "actRefresh", QStringLiteral("Refresh"), -1, [this] { Load(); });
//   ShowTabGridColumns(*dbgThings, {{"ThingName", "Name"}, {"Qty", "Quantity"}});
#include "customers/frames/un_CustWorkbenchFrames.h"

#include <QList>
#include <QString>
#include <utility>
#include <functional>

class QObject;
class TfmBasicDBEdit;
namespace db {
class DataSet;
}
class QWidget;
class TSecureAction;
namespace ui {
class DataGrid;
}

TSecureAction* NewTabAction(QObject* Owner, const char* Name, const QString& Caption, int SecurityID, std::function<void()> Run);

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

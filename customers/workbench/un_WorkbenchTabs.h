#pragma once
// What the workbench's tab frames share: their secure actions in one
// statement (object name, caption, security ID (-1: unguarded) and handler;
// the frame owns it) and the columns their grids show.
//
//   actRefresh = NewTabAction(this, "actRefresh", QStringLiteral("Refresh"), -1, [this] { Load(); });
//   ShowTabGridColumns(*dbgThings, {{"ThingName", "Name"}, {"Qty", "Quantity"}});
#include <QList>
#include <QString>
#include <utility>
#include <functional>

class QObject;
class QWidget;
class TSecureAction;
namespace ui {
class DataGrid;
}

TSecureAction* NewTabAction(QObject* Owner, const char* Name, const QString& Caption, int SecurityID, std::function<void()> Run);

// Shows only the listed (field, title) columns, titled and in that order;
// every other column of the grid is hidden.
void ShowTabGridColumns(ui::DataGrid& Grid, const QList<std::pair<QString, QString>>& Columns);

#pragma once
// What the workbench's tab frames share: their secure actions in one
// statement (object name, caption, security ID (-1: unguarded) and handler;
// the frame owns it), the writer behind their "Save information to text
// file...", and the columns their grids show.
//
//   actRefresh = NewTabAction(this, "actRefresh", QStringLiteral("Refresh"), -1, [this] { Load(); });
//   WriteToFile = NewTabResultsWriter(this, dbgThings);
//   ShowTabGridColumns(*dbgThings, {{"ThingName", "Name"}, {"Qty", "Quantity"}});
#include <QList>
#include <QString>
#include <utility>
#include <functional>

class QObject;
class QWidget;
class TSecureAction;
class TkvxWriteToFile;
namespace ui {
class DataGrid;
}

TSecureAction* NewTabAction(QObject* Owner, const char* Name, const QString& Caption, int SecurityID, std::function<void()> Run);

// Comma-separated, quoted, with a header line, after the file dialog; the file
// proposed is "Results.txt" in the user's temp folder.
TkvxWriteToFile* NewTabResultsWriter(QObject* Owner, QWidget* Control);

// Shows only the listed (field, title) columns, titled and in that order;
// every other column of the grid is hidden.
void ShowTabGridColumns(ui::DataGrid& Grid, const QList<std::pair<QString, QString>>& Columns);

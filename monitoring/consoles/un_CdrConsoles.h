#pragma once
// What the CDR consoles share: the seven consoles with their menu actions,
// security IDs, window classes and the security ID of their copy command;
// the write-off reason prompt; the account number inside a holder's text;
// and the step that shows a customer in the customer services workbench.
//
//   QString reason;
//   if (!CdrConsoles::AskWriteOffReason(reason)) return;
//   CdrConsoles::GoToCustomer(CdrConsoles::CustomerKey(row->CurrentlyAt));
#include <QString>
#include <functional>
#include <vector>

namespace db {
class DataSet;
}
namespace ui {
class TreeControl;
}

namespace CdrConsoles {

struct TConsole {
    QString Action;          // the main menu's action
    QString MenuCaption;
    int SecurityID;
    QString FormClass;
    QString Caption;
    int CopySecurityID;      // of the frame's copy command; -1 unguarded
};
const std::vector<TConsole>& Consoles();
// The console of a window class; nullptr when none.
const TConsole* Find(const QString& FormClass);

inline const QString WriteOffCaption = QStringLiteral("Write-off selected cdr?");
inline const QString WriteOffPrompt =
    QStringLiteral("To write off the selected calls:\r\n  Fill in a reason(min 5 chars), then click OK\r\nOr click Cancel to exit.");
inline constexpr int MinWriteOffReason = 5;
inline constexpr int MaxWriteOffReason = 100;   // what the procedures keep

// Asks until a reason of 5 characters or more comes (each retry shows what
// was typed) or the user cancels (false).
bool AskWriteOffReason(QString& Reason);

// The text between the last "(" and the closing ")" of a text that ends with
// ")" and holds a "(" ("Acme (AC100)" gives "AC100"); else empty.
QString CustomerKey(const QString& Text);

// Shows the customer services workbench searching the search column of that
// index (1, "A/c No", unless told) for Key + "%", on its "History" tab, and
// refreshes it. Nothing for an empty key or before the workbench exists.
void GoToCustomer(const QString& Key, int SearchColumn = 1);

// A CSV cell that a spreadsheet reads as text: in double quotes (inner ones
// doubled), with a ' before a leading "=", "+", "-" or "@".
QString SafeCsvValue(const QString& Text);
// Opens DataSet and writes a line of its field names, then a line per row of
// every field in its default format, each cell a SafeCsvValue, lines ended
// by CR LF; closes DataSet.
void SaveDataSetAsSafeCsvFile(db::DataSet& DataSet, const QString& FileName);

// Runs Then on every selection change of the tree, after what the tree's
// frame already does there.
void AfterSelectionChanges(ui::TreeControl& Tree, std::function<void()> Then);

} // namespace CdrConsoles

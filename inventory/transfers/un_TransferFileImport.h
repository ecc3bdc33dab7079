#pragma once
// Transfer entries from a delimited file: five fields per row (serial number,
// reason for move, expected stock type, destination grouping, in transit),
// shown in the "Import File:" window. Each row becomes an entry of the form or
// gets its error; the window shows again while rows carry errors, until the
// user cancels. Entries added stay when a later row fails.
#include <QString>
#include <QStringList>

class TfmFileImport;
class TfmInventoryTran;

namespace TransferFileImport {

inline const QStringList Columns{QStringLiteral("Serial No"), QStringLiteral("Reason for Move"), QStringLiteral("Type"),
                                 QStringLiteral("Dest Grouping"), QStringLiteral("In Transit")};
inline const QString AllFieldsRequired = QStringLiteral("All fields MUST be specified");
inline const QString SerialNotFound = QStringLiteral("SerialNo not found");
inline const QString AtOtherAccount = QStringLiteral("Serial No is currently at account %1(%2)");
inline const QString WrongStockType =
    QStringLiteral("Stock description should be %1.\r\n\r\nYou MAY use a blank type in the file to use the actual description.");
inline const QString InvalidReason = QStringLiteral("Invalid \"Reason for move\"");
inline const QString NoSuchGrouping = QStringLiteral("Grouping does not exist at dest account.");

// The fifth field: any text sets In Transit, "N" too; only an empty field clears it.
bool InTransitFromText(const QString& Field);

// Every ticked, shown row of the window, in order, onto the form.
void ProcessRows(TfmFileImport& Window, TfmInventoryTran& Form);

// The whole import: the window, the rows, the window again while any row has an error.
void Run(TfmInventoryTran& Form);

} // namespace TransferFileImport

#pragma once
// The rules of the stock form and its dialogs as plain functions, shared by
// the forms and their tests: which keys the money and level edits take, how
// money edits read and show their text, and when a stock type may be saved.
#include "platform/rtl/Currency.h"
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace StockFormRules {

inline constexpr int EditPriceSecurityID = 218;
inline constexpr int SerialNoValidationSecurityID = 191;
inline constexpr int StockSecurityID = 68;

// Ctrl+C, Ctrl+V, Ctrl+X, Backspace, ".", the digits, and "-" only with the
// caret at the start of the edit.
bool MoneyKeyAccepted(const QKeyEvent& Key, int CaretPosition);
// Ctrl+C, Ctrl+V, Ctrl+X, Backspace and the digits.
bool LevelKeyAccepted(const QKeyEvent& Key);

// Commas dropped; text that is no number reads as 0.
rtl::Currency ReadMoney(const QString& Text);
// Fixed notation, two decimals, no thousands separator.
QString ShowMoney(rtl::Currency Value);

// Save needs a description and a group.
inline bool StockMaySave(const QString& Description, int GroupID) { return !Description.isEmpty() && GroupID > 0; }
// Prices are edited with "Edit price", or while the stock type is new.
inline bool PricesEditable(bool MayEditPrice, int StockID) { return MayEditPrice || StockID < 1; }

// The key rules above, on an edit; money edits also rewrite their text when left.
void InstallMoneyEdit(QLineEdit& Edit);
void InstallLevelEdit(QLineEdit& Edit);

} // namespace StockFormRules

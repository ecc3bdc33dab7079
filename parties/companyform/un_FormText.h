#pragma once
// How the company and office forms read and write their texts: a memo's
// lines are stored joined with CR LF (one address line per text line), and
// an amount typed as a number is kept to four decimals (money).
#include "platform/rtl/Currency.h"
#include <QString>

class QPlainTextEdit;

// The memo's lines joined with CR LF.
QString MemoTextCrLf(const QPlainTextEdit& Memo);
// Shows a text whose lines are joined with CR LF.
void SetMemoTextCrLf(QPlainTextEdit& Memo, const QString& Value);
// The text read as a number, times 10000 and rounded; text that is not a
// number raises the conversion error.
rtl::Currency AmountFromText(const QString& Text);

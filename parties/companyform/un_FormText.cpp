/*
 * Converts between what the form's controls hold and what is stored: line breaks both ways, typed
 * amounts one way.
 */
#include "un_FormText.h"
#include "platform/rtl/Format.h"

#include <QPlainTextEdit>

#include <cmath>

namespace {
const QString FormTextLineBreak = QStringLiteral("\r\n");
} // namespace

QString MemoTextCrLf(const QPlainTextEdit& Memo)
{
    QString text = Memo.toPlainText();
    text.replace(QLatin1Char('\n'), FormTextLineBreak);
    return text;
}

void SetMemoTextCrLf(QPlainTextEdit& Memo, const QString& Value)
{
    QString text = Value;
    text.replace(FormTextLineBreak, QStringLiteral("\n"));
    Memo.setPlainText(text);
}

rtl::Currency AmountFromText(const QString& Text)
{
    const long double amount = rtl::StrToFloat(Text.trimmed());
    // With 1.23456 typed, 12345.6 rounds to raw 12346, that is 1.2346; a half rounds away from
    // zero.
    return rtl::Currency::FromRaw(std::llround(amount * rtl::Currency::Scale));
}

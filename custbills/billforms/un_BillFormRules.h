#pragma once
// The rules of the payment and adjustment forms as plain functions, shared
// by the forms and their tests, with the forms' exact texts.
#include "platform/rtl/Currency.h"

#include <QObject>

namespace BillFormTexts {
inline const QString DateFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
} // namespace BillFormTexts

// The three amounts of an adjustment, each in cents.
struct TAdjustmentAmounts {
    rtl::Currency Excl;
    rtl::Currency Vat;
    rtl::Currency Incl;
};

// VAT := Excl × p / 100, Incl := Excl + VAT (both rounded to cents).
TAdjustmentAmounts AdjustmentFromExcl(rtl::Currency Excl, rtl::Currency Percent);
// Excl := Incl / (1 + p / 100), VAT := Incl - Excl; zeros when 1 + p / 100 is 0.
TAdjustmentAmounts AdjustmentFromIncl(rtl::Currency Incl, rtl::Currency Percent);
// The VAT percentage of stored amounts, (Incl / Excl - 1) × 100 to two
// decimals; DefaultPercent when the excluding amount is 0.
rtl::Currency AdjustmentPercent(rtl::Currency Excl, rtl::Currency Incl, rtl::Currency DefaultPercent);
// What the customer owes after the bill: a payment or a credit lowers the
// balance, a debit raises it.
inline rtl::Currency NewBalance(rtl::Currency Balance, rtl::Currency Reduction) { return Balance - Reduction; }

// Lets a money edit take digits, ".", backspace, select-all and the clipboard
// keys (Ctrl+A, Ctrl+C, Ctrl+V, Ctrl+X) only, so that no minus sign can be typed.
class TMoneyKeyFilter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    static bool Accepts(QChar Typed);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
};

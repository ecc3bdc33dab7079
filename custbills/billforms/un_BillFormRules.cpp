/*
 * Works out an adjustment's excluding, VAT and including amounts from either side, recovers the
 * percentage from stored amounts, and filters the key presses of a money edit.
 */
#include "un_BillFormRules.h"
#include "custbills/bills/un_BillAmounts.h"
#include "platform/ui/ui_EditKeys.h"
#include "platform/ui/ui_Boundary.h"

#include <QKeyEvent>

TAdjustmentAmounts AdjustmentFromExcl(rtl::Currency Excl, rtl::Currency Percent)
{
    const rtl::Currency vat = PercentOf(Excl, Percent);
    return {Excl, vat, Excl + vat};
}

TAdjustmentAmounts AdjustmentFromIncl(rtl::Currency Incl, rtl::Currency Percent)
{
    rtl::Currency excl;
    if (!ExclOfIncl(Incl, Percent, excl))
        return {};
    // VAT is what remains after the rounded excluding amount, so the two add up to Incl exactly:
    // 100.00 at 15 % gives 86.96 and 13.04.
    return {excl, Incl - excl, Incl};
}

rtl::Currency AdjustmentPercent(rtl::Currency Excl, rtl::Currency Incl, rtl::Currency DefaultPercent)
{
    rtl::Currency percent;
    if (!PercentBetween(Excl, Incl, percent))
        return DefaultPercent;
    return percent.RoundHalfAway(2);
}

bool TMoneyKeyFilter::Accepts(QChar Typed)
{
    if (Typed.isDigit() || Typed == u'.')
        return true;
    // Backspace, Ctrl+C, Ctrl+V, Ctrl+X; the keys that leave the edit pass too.
    static const QString allowed = QStringLiteral("\b\x03\x16\x18\t\r\n\x1b");
    return allowed.contains(Typed);
}

bool TMoneyKeyFilter::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(Event);
            if (ui::IsEditingKey(key->key(), key->modifiers()))
                return QObject::eventFilter(Watched, Event);
            const QString text = key->text();
            // Returning true swallows the key press. Only the first character is tested; a key
            // without text, such as a lone Shift, is passed on.
            if (!text.isEmpty() && !Accepts(text.at(0)))
                return true;
        }
        return QObject::eventFilter(Watched, Event);
    });
}

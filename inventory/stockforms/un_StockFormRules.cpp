/*
 * Decides which keys the money and level edits accept and applies that through an event filter
 * installed on the edit. The key decisions are plain functions of the key and, for money, the
 * caret position; TStockEditFilter calls them for key presses and swallows what they refuse. When
 * a money edit loses the focus, the filter reads its text with ReadMoney and writes it back with
 * ShowMoney.
 */
#include "un_StockFormRules.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Boundary.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace StockFormRules {

namespace {

bool ClipboardOrBackspace(const QKeyEvent& Key)
{
    if (Key.key() == Qt::Key_Backspace)
        return true;
    return Key.modifiers().testFlag(Qt::ControlModifier)
        && (Key.key() == Qt::Key_C || Key.key() == Qt::Key_V || Key.key() == Qt::Key_X);
}

bool IsDigitKey(const QKeyEvent& Key)
{
    // Tests the typed character rather than the key code, so digits from the number pad count too.
    // Digits of other scripts are refused.
    const QString text = Key.text();
    return text.size() == 1 && text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9');
}

// Keys that type nothing (moving the caret, Tab, Enter) pass: only typing is filtered.
bool TypesText(const QKeyEvent& Key)
{
    return !Key.text().isEmpty() && Key.text()[0].isPrint() && !Key.modifiers().testFlag(Qt::ControlModifier);
}

class TStockEditFilter : public QObject {
public:
    // The edit becomes the parent of the filter and deletes it, so the reference in FEdit does not
    // outlive the edit and the install functions keep no pointer.
    TStockEditFilter(QLineEdit& Edit, bool Money) : QObject(&Edit), FEdit(Edit), FMoney(Money) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        return ui::GuardedEvent(Event, [&]() -> bool {
            if (Watched != &FEdit)
                return false;
            if (Event->type() == QEvent::KeyPress) {
                const auto& key = static_cast<const QKeyEvent&>(*Event);
                const bool accepted = FMoney ? MoneyKeyAccepted(key, FEdit.cursorPosition()) : LevelKeyAccepted(key);
                const bool controlKey = key.modifiers().testFlag(Qt::ControlModifier);
                // True swallows the key. A typed "a" is refused and stopped; Tab is not accepted
                // either but types no printable text, so it passes. Ctrl combinations type no text
                // by the rule of TypesText, hence the separate test: Ctrl+Z is stopped, Ctrl+V is
                // accepted.
                return !accepted && (TypesText(key) || controlKey);
            }
            // Rewrites the text on leaving, for example "12.5" to "12.50", and text that is no
            // number to "0.00". The event is not swallowed, so the edit still handles losing the
            // focus.
            if (FMoney && Event->type() == QEvent::FocusOut)
                FEdit.setText(ShowMoney(ReadMoney(FEdit.text())));
            return false;
        });
    }

private:
    QLineEdit& FEdit;
    bool FMoney;
};

} // namespace

bool MoneyKeyAccepted(const QKeyEvent& Key, int CaretPosition)
{
    if (ClipboardOrBackspace(Key) || IsDigitKey(Key))
        return true;
    if (Key.text() == QLatin1String("."))
        return true;
    return Key.text() == QLatin1String("-") && CaretPosition == 0;
}

bool LevelKeyAccepted(const QKeyEvent& Key) { return ClipboardOrBackspace(Key) || IsDigitKey(Key); }

rtl::Currency ReadMoney(const QString& Text) { return fn::StrToCurrDef(Text, rtl::Currency()); }

// ffFixed without thousands separators, whatever the locale groups by.
QString ShowMoney(rtl::Currency Value) { return rtl::CurrToStrF(Value, 2, rtl::InvariantFormatSettings()); }

void InstallMoneyEdit(QLineEdit& Edit) { Edit.installEventFilter(new TStockEditFilter(Edit, true)); }
void InstallLevelEdit(QLineEdit& Edit) { Edit.installEventFilter(new TStockEditFilter(Edit, false)); }

} // namespace StockFormRules

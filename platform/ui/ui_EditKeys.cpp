/*
 * Makes a line edit select its whole text when focus enters it by Tab or by a click, and tells
 * which keys a filtering edit has to let through. SelectAllOnEntry puts one event filter on the
 * edit, as its child, so the filter goes away with it. Tab selects at once on FocusIn; a click
 * selects on the button release, with FClicked carrying the state between the two events.
 */
#include "ui_EditKeys.h"
#include "ui_Boundary.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace ui {

namespace {

const char* const SelectAllOnEntryName = "selectAllOnEntry";

class TSelectAllOnEntry : public QObject {
public:
    explicit TSelectAllOnEntry(QLineEdit& Edit) : QObject(&Edit), FEdit(Edit)
    {
        setObjectName(QLatin1String(SelectAllOnEntryName));
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        return ui::GuardedEvent(Event, [&]() -> bool {
            if (Watched != &FEdit)
                return false;
            switch (Event->type()) {
            case QEvent::FocusIn: {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
                // The press that gave the focus places the cursor after this
                // event: a click selects on its release instead.
                FClicked = reason == Qt::MouseFocusReason;
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
                    FEdit.selectAll();
                break;
            }
            case QEvent::MouseButtonRelease:
                // A drag that chose part of the text keeps its choice.
                if (FClicked && !FEdit.hasSelectedText())
                    FEdit.selectAll();
                // Only the click that brought the focus selects; a later one just places the
                // cursor.
                FClicked = false;
                break;
            case QEvent::FocusOut:
                FClicked = false;
                break;
            default:
                break;
            }
            // False passes the event on, so the edit still handles it itself.
            return false;
        });
    }

private:
    QLineEdit& FEdit;
    bool FClicked = false;
};

} // namespace

bool IsEditingKey(int Key, Qt::KeyboardModifiers Modifiers)
{
    if (Key == Qt::Key_Backspace)
        return true;
    return (Modifiers & Qt::ControlModifier) &&
           (Key == Qt::Key_A || Key == Qt::Key_C || Key == Qt::Key_V || Key == Qt::Key_X);
}

void SelectAllOnEntry(QLineEdit& Edit)
{
    // The object name set by the constructor marks an edit that already has the filter.
    if (Edit.findChild<QObject*>(QLatin1String(SelectAllOnEntryName), Qt::FindDirectChildrenOnly))
        return;
    Edit.installEventFilter(new TSelectAllOnEntry(Edit));
}

} // namespace ui

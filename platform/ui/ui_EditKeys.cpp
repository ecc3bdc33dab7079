#include "ui_EditKeys.h"

namespace ui {

bool IsEditingKey(int Key, Qt::KeyboardModifiers Modifiers)
{
    if (Key == Qt::Key_Backspace)
        return true;
    return (Modifiers & Qt::ControlModifier) && (Key == Qt::Key_C || Key == Qt::Key_V || Key == Qt::Key_X);
}

} // namespace ui

#pragma once
// Keys that an edit which drops unwanted characters must still let through:
// Backspace and the clipboard shortcuts (what they paste is filtered after).
#include <Qt>

namespace ui {

bool IsEditingKey(int Key, Qt::KeyboardModifiers Modifiers);

} // namespace ui

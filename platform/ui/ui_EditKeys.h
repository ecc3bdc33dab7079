#pragma once
// Keys that an edit which drops unwanted characters must still let through:
// Backspace and the clipboard and select-all shortcuts (what they paste is
// filtered after).
#include <Qt>

class QLineEdit;

namespace ui {

bool IsEditingKey(int Key, Qt::KeyboardModifiers Modifiers);

// A value box (money, a number) takes a new value the way it is entered:
// Tab or a click into it selects all of its text, so that typing replaces
// the value instead of inserting into it. Once per edit; later calls do nothing.
void SelectAllOnEntry(QLineEdit& Edit);

} // namespace ui

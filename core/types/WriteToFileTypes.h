#pragma once
// Settings shared by the write-to-file component and its dialog.
#include <QString>

enum class TSelection { slAll, slCurrent, slSelected, slNotSelected };

// The positions are those of the dialog's delimiter list.
enum class TDelimiter { dlComma, dlDash, dlOther, dlSemicolon, dlTab };

// ",", "-", ";", a tab; empty for dlOther (the user types it).
QString DelimiterText(TDelimiter Value);

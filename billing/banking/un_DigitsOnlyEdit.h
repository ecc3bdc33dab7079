#pragma once
// The banking number edits (branch codes, account numbers): digits 0 to 9
// only, up to a length; every other key, and pasted text holding other
// characters, is dropped. Control keys such as backspace still work.
//
//   AcceptDigitsOnly(*edtBranchNo, 6);
class QLineEdit;

void AcceptDigitsOnly(QLineEdit& Edit, int MaxLength);

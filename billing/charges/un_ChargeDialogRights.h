#pragma once
// How the charge dialogs tie a control to the secure action that guards it:
// the control is usable only while the action is (its right held and the
// dialog's own state allowing it), and follows every later change.
//
//   FollowActionEnabled(*chkForDealer, *secaForDealer);
class QWidget;
class TSecureAction;

void FollowActionEnabled(QWidget& Control, TSecureAction& Action);

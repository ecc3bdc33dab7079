#pragma once
// Alt+letter for tool buttons. Qt's tool buttons show an action's "&Save" as
// "Save" and give it no mnemonic, so Alt+S would type an "s" into the focused
// edit. A filter on the window gives every tool-bar action whose text
// carries a mnemonic that Alt+letter within its window (the top-level window,
// or the MDI child it sits in):
//
//   ui::InstallToolBarMnemonics(*this);   // when shown; the base form does it
//
// The key triggers the first such action that is enabled and visible on a
// visible tool bar. Everything that claims Alt+letter for itself comes first:
// menu bars and other shortcuts (they take the key before any widget sees it)
// and a focused widget that asks for the key (accepts its shortcut override).
class QAction;
class QWidget;

namespace ui {

// Gives the window that holds AWidget the letters (see ui_WindowKeys.h: call
// it when the widget is shown).
void InstallToolBarMnemonics(QWidget& AWidget);
bool ToolBarMnemonicsInstalled(const QWidget& AWidget);

// The tool-bar action that Alt+AKey triggers with the focus on AFocus, a
// widget of the window ATop; null when there is none. AFocus is only handed
// to Qt (it may be another library's control).
QAction* ToolBarMnemonicAction(QWidget& ATop, const QWidget* AFocus, int AKey);

} // namespace ui

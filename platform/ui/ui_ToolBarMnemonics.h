#pragma once
// Alt+letter for tool buttons. Qt's tool buttons show an action's "&Save" as
// "Save" and give it no mnemonic, so Alt+S would type an "s" into the focused
// edit. One application-wide filter gives every tool-bar action whose text
// carries a mnemonic that Alt+letter within its window (the top-level window,
// or the MDI child it sits in):
//
//   ui::InstallToolBarMnemonics();   // once; the base form does it
//
// The key triggers the first such action that is enabled and visible on a
// visible tool bar. Everything that claims Alt+letter for itself comes first:
// menu bars and other shortcuts (they take the key before any widget sees it)
// and a focused widget that asks for the key (accepts its shortcut override).
class QAction;
class QWidget;

namespace ui {

void InstallToolBarMnemonics();
bool ToolBarMnemonicsInstalled();

// The tool-bar action that Alt+AKey triggers with the focus on AFocus; null
// when there is none.
QAction* ToolBarMnemonicAction(QWidget* AFocus, int AKey);

} // namespace ui

#pragma once
// The main window's menu, as one table: each row is a menu item with its
// path of captions, its action, the action's security ID and what it does.
// The main window builds its menus and actions from it.
#include <QString>
#include <span>

class TfmMain;

enum class TMainMenuKind {
    SubMenu,     // opens nothing itself; its action still decides whether it shows
    OpensForm,   // opens FormClass through the registered form classes
    Command,     // a command of the main window (Command)
    NoHandler,   // an item whose action has no handler: it does nothing
    WindowAction // a standard window action of the MDI area (plain, not secure)
};

enum class TMainCommand {
    None,
    PrinterSetup, Exit, RunOrvoMock, RunOrvoOnTestDatabase, RefreshAccessRights,
    RatesMain, ShowRightsForTesting, ShowDisabledMainMenuItems, TestOrvoUpdate,
    WindowCascade, WindowTileHorizontal, WindowTileVertical, WindowArrange, WindowMinimizeAll,
    WindowClose, WindowCloseAll, HelpContents, About, CheckForNewVersion
};

enum class TFormShowMode {
    MaximisedChild,   // the base form's show: a maximised child of the main window
    PlainChild        // a child by its own style, not maximised by the show
};

struct TMainMenuRow {
    const char* Path;        // captions joined by " > "
    const char* Action;      // the action's name; empty: a plain item without action
    int SecurityID;          // -1: unguarded
    bool Secure;             // a secure action (all but the standard window actions)
    TMainMenuKind Kind;
    const char* FormClass;   // OpensForm: the window's class name
    TMainCommand Command;    // Command and WindowAction rows
    const char* ShortCut;    // empty or a key sequence ("Ctrl+P")
    TFormShowMode ShowMode = TFormShowMode::MaximisedChild;
    bool Checkable = false;
    const char* Hint = "";   // the action's hint (the status bar and tool tip text)

    constexpr TMainMenuRow WithHint(const char* AHint) const
    {
        TMainMenuRow row = *this;
        row.Hint = AHint;
        return row;
    }
};

// Every row, parents before their children, in menu order.
std::span<const TMainMenuRow> MainMenuRows();

// The caption of the last path element, and the parent's path ("" at the top).
QString MainMenuCaption(const TMainMenuRow& ARow);
QString MainMenuParentPath(const TMainMenuRow& ARow);

#pragma once
// What the tree frames and their value adaptors share: the view's look, the
// standard commands with their part of the context menu, and the assign of a
// nullable date shown on an item or a cell.
#include "core/domain/un_NullDateTime.h"

class QAction;
class QMenu;
class QString;
class QTreeView;
class QWidget;
class TSecureAction;

// Gives View the standard font (column titles in the normal font), header
// height and row heights; the frame
// lays it out.
void SetupTreeFrameView(QTreeView& View);
// Menu pops up where View is right-clicked.
void AttachTreeFrameMenu(QTreeView* View, QMenu* Menu);
// The "Select.." submenu (object name "miSelect") at the top of a frame's
// context menu, above a separator; the frame adds its choices to it.
QMenu* InsertSelectSubmenu(QMenu* Popup);

// Like TBaseNullDateTime::Assign, but a null source leaves the date alone, so
// a value shown on screen is not written twice.
void AssignShownNullDateTime(INullDateTime& Target, const INullDateTimePtr& Source);

// The standard commands of a tree frame; the frame gives them their handlers.
class TTreeFrameCommands {
public:
    TSecureAction* actRefresh = nullptr;
    TSecureAction* secaEdit = nullptr;
    TSecureAction* secCopy = nullptr;
    TSecureAction* secCopyAll = nullptr;
    TSecureAction* secCopySelected = nullptr;
    TSecureAction* secaCopyCellsOnly = nullptr;
    TSecureAction* secCollapseAll = nullptr;
    TSecureAction* secExpandAll = nullptr;
    TSecureAction* secaFullExpandSelected = nullptr;
    QAction* actHorLines = nullptr;
    QAction* actVertLines = nullptr;
    QAction* actAutosizeColumns = nullptr;
    TSecureAction* secaWriteToFile = nullptr;

protected:
    // Creates the commands in Owner; the copy and expand ones start hidden,
    // the line toggles checked.
    void CreateTreeFrameCommands(QWidget* Owner, const QString& CopyCellsOnlyCaption, const QString& AutosizeCaption);
    // Edit, the Copy submenu (shown as secCopy is), collapse/expand and "Show Lines".
    void AddTreeFrameCommands(QMenu* Menu);
    void EnableSelectionCommands(bool AnySelected);
};

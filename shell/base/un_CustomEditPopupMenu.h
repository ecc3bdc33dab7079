#pragma once
// The standard edit menu (Undo, Cut, Copy, Paste, Delete, Select All) for edit
// boxes, memos and combo boxes.
#include <QObject>
#include <QMenu>
#include <QPointer>

#include <vector>

class QAction;
class QMenu;
class QWidget;

// A control's pop-up menu: shown on the control's context-menu request, with
// the control recorded as the menu's popup component. Passing nullptr gives
// the control its default context menu back.
void SetPopupMenu(QWidget* Control, QMenu* Menu);
QMenu* GetPopupMenu(const QWidget* Control);
// The control a pop-up menu was last opened for, or nullptr.
QWidget* GetPopupComponent(const QMenu* Menu);
void SetPopupComponent(QMenu* Menu, QWidget* Control);

class TCustomEditPopupMenu : public QObject {
    Q_OBJECT
public:
    // Puts the items at the top of the menu (owned by it); existing items
    // follow after a separator.
    explicit TCustomEditPopupMenu(QMenu* APopupMenu);
    // For a control: its pop-up menu, created (owned by the control) when it
    // has none, whose opening now updates these items.
    explicit TCustomEditPopupMenu(QWidget* AWinControl);

    // Shows and enables the items for the target control.
    void Update();
    // The popup component of the menu, else the focused widget.
    QWidget* Target() const;

    QAction* miUndo = nullptr;
    QAction* miCut = nullptr;
    QAction* miCopy = nullptr;
    QAction* miPaste = nullptr;
    QAction* miDelete = nullptr;
    QAction* miSelectAll = nullptr;

    QMenu* ParentMenu() const { return FParentMenuItem; }
    QWidget* WinControl() const { return FWinControl; }
    // The eight items, separators included, in menu order.
    const std::vector<QAction*>& MenuItems() const { return FItems; }

private:
    void Build(QMenu* Menu);
    void DoUndo();
    void DoCut();
    void DoCopy();
    void DoPaste();
    void DoDelete();
    void DoSelectAll();

    QPointer<QMenu> FParentMenuItem;
    QPointer<QWidget> FWinControl;
    std::vector<QAction*> FItems;
};

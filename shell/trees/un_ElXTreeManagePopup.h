#pragma once
// Copy, expand, column and export commands for a grid-tree that is not in a
// grid-tree frame: attached to one menu item of the owner's popup menu, it
// builds the sub-menu under that item and carries the commands out.
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QAction;
class QMenu;
class QTimer;
class TkvxWriteToFile;
namespace ui { class GridTreeControl; }

class TElXTreeManagePopup : public QObject {
    Q_OBJECT
public:
    // Owner: the tree. MultiLevel adds the collapse and expand commands.
    TElXTreeManagePopup(ui::GridTreeControl* AnElXTree, QAction* MenuItem, bool MultiLevel);
    ~TElXTreeManagePopup() override;

    // Columns the column list does not offer.
    QList<int>& ColsToExludeFromShowHide() { return FColsToExludeFromShowHide; }
    TkvxWriteToFile* WriteToFile() const { return FWriteToFile; }
    QMenu* ColumnsMenu() const { return pumColumns; }
    QTimer* AutosizeTimer() const { return tmrAutosizeColumns; }
    // Rebuilds the column list.
    void RebuildColumnList();
    // Opens the column list at a global position (remembered).
    void ShowColumnList(const QPoint& GlobalPos);
    // The caption a header section gets in the column list.
    static QString ColumnListCaption(const QString& SectionText);

    QPoint ColumnSelectorPopupPos;
    QAction* miCopyAll = nullptr;
    QAction* miCopySelectedRows = nullptr;
    QAction* miCopySelectedCells = nullptr;
    QAction* miCollapseAll = nullptr;
    QAction* miExpandAll = nullptr;
    QAction* miFullyExpandSelected = nullptr;
    QAction* miAutosize = nullptr;
    QAction* miShowHide = nullptr;
    QAction* miSelectAll = nullptr;
    QAction* miSaveToFile = nullptr;

private:
    void ColumnItemClicked(QAction* Item);
    QPointer<ui::GridTreeControl> FELXTree;
    QTimer* tmrAutosizeColumns = nullptr;
    QMenu* pumColumns = nullptr;
    TkvxWriteToFile* FWriteToFile = nullptr;
    QList<int> FColsToExludeFromShowHide;
};

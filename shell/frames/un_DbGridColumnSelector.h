#pragma once
// A column chooser for a data grid: a popup with one tick per column, the
// layout the grid had when the chooser was attached, and two ways of sizing
// the columns. List forms attach one to their grid.
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
namespace ui { class DataGrid; }

class TDbGridColumnSelector : public QObject {
    Q_OBJECT
public:
    // Owner: the grid. GridPopupMenuItem (the "Columns" item of the grid's own
    // popup) opens the chooser at the mouse position.
    TDbGridColumnSelector(ui::DataGrid* ADBGrid, QAction* GridPopupMenuItem);
    ~TDbGridColumnSelector() override;

    bool GetAutoSizeColumns() const { return FAutoSizeColumns; }
    void SetAutoSizeColumns(bool Value);

    // Rebuilds the popup and opens it at a global position (remembered).
    void Popup(const QPoint& GlobalPos);
    // Rebuilds the popup without showing it.
    void Rebuild();
    QMenu* Menu() const { return FpumColumns; }
    QPoint ColumnSelectorPopupPos;
    QAction* miAutoSizeProportional = nullptr;
    QAction* miSizeFitContents = nullptr;

    // Whether the current user holds the programmers' view permission; the
    // column info entry shows only then (hidden while nothing is installed).
    // Installed by: the permission helpers (InitializePermissionSet).
    static inline std::function<bool()> UserIsOrvoProgrammer;

private:
    void ColumnClicked(QAction* Item);
    void RestoreColumns();
    void AutoSizeProportionalClicked(bool Checked);
    void SizeFitContents();
    void ShowColumnInfo();
    void Resize();
    void Reopen();

    QPointer<ui::DataGrid> FDBGrid;
    QMenu* FpumColumns = nullptr;
    QString FSavedColums;
    bool FAutoSizeColumns = false;
};

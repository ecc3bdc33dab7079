#pragma once
// The view over a grid-tree's fixed columns: a second tree view laid over the
// left edge of the grid, on the same model and selection, showing only the
// fixed columns, so they stay put while the rest scrolls sideways. Not for
// direct use: GridTreeControl::SetFixedColumns makes and places it.
#include "ui_GridTreeHeader.h"
#include <QTreeView>

namespace ui {

class GridTreeControl;
class GridTreeDelegate;

class FixedHeaderView : public BandedHeaderView {
    Q_OBJECT
public:
    FixedHeaderView(GridTreeControl* grid, QWidget* parent);
    // As tall as the grid's own header, so both views' rows start level.
    QSize sizeHint() const override;

private:
    GridTreeControl* FGrid;
};

class FixedColumnView : public QTreeView {
    Q_OBJECT
public:
    explicit FixedColumnView(GridTreeControl* grid);

    GridTreeDelegate* Delegate() const { return FDelegate; }
    // Copies what the grid's callers may set directly on the view.
    void FollowGridLook();
    bool EditHere(const QModelIndex& index, EditTrigger trigger, QEvent* event) { return edit(index, trigger, event); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    GridTreeControl* FGrid;
    GridTreeDelegate* FDelegate;
};

} // namespace ui

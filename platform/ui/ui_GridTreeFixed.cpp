/*
 * Lays a second tree view over the grid's left edge and keeps it in step with the grid. Both views
 * work on one model and one selection model, so rows, current cell and selection need no syncing.
 * Settings that each view holds for itself are copied by FollowGridLook, at the end of
 * construction and again before each mouse press is handled. Focus and context menus are handed
 * back to the grid, which stays the one control the user talks to.
 */
#include "ui_GridTreeFixed.h"
#include "ui_GridTree.h"
#include "ui_GridTreeModel.h"
#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>

namespace ui {

FixedHeaderView::FixedHeaderView(GridTreeControl* grid, QWidget* parent) : BandedHeaderView(parent), FGrid(grid)
{
    // The base class turns both of these on. Here a stretched or moved section would no longer
    // match the grid's column.
    setStretchLastSection(false);
    setSectionsMovable(false);
}

QSize FixedHeaderView::sizeHint() const
{
    QSize s = BandedHeaderView::sizeHint();
    // Taken from the grid's header, not from this one's bands, so the heights agree even while the
    // bands differ.
    s.setHeight(FGrid->header()->sizeHint().height());
    return s;
}

FixedColumnView::FixedColumnView(GridTreeControl* grid) : QTreeView(grid), FGrid(grid)
{
    setObjectName(QStringLiteral("fixedColumns"));
    // FollowGridLook casts header() to BandedHeaderView unchecked, so this must come before it.
    setHeader(new FixedHeaderView(grid, this));
    setModel(grid->model());
    // Must follow setModel, which gives the view a fresh selection model of its own.
    setSelectionModel(grid->selectionModel());
    // A delegate of its own: a shared one would have both views close each other's editors.
    FDelegate = new GridTreeDelegate(grid);
    // The constructor made the grid its parent; now it goes when this view goes.
    FDelegate->setParent(this);
    setItemDelegate(FDelegate);
    // Keys stay with the grid, which moves the shared current cell.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAutoFillBackground(true);
    header()->setSectionsClickable(grid->header()->sectionsClickable());
    FollowGridLook();
}

// Each value is compared before it is set, so a call that finds nothing changed causes no new
// layout or repaint.
void FixedColumnView::FollowGridLook()
{
    const GridTreeControl* g = FGrid;
    if (uniformRowHeights() != g->uniformRowHeights())
        setUniformRowHeights(g->uniformRowHeights());
    if (selectionBehavior() != g->selectionBehavior())
        setSelectionBehavior(g->selectionBehavior());
    if (selectionMode() != g->selectionMode())
        setSelectionMode(g->selectionMode());
    if (editTriggers() != g->editTriggers())
        setEditTriggers(g->editTriggers());
    if (rootIsDecorated() != g->rootIsDecorated())
        setRootIsDecorated(g->rootIsDecorated());
    if (itemsExpandable() != g->itemsExpandable())
        setItemsExpandable(g->itemsExpandable());
    if (expandsOnDoubleClick() != g->expandsOnDoubleClick())
        setExpandsOnDoubleClick(g->expandsOnDoubleClick());
    if (indentation() != g->indentation())
        setIndentation(g->indentation());
    if (iconSize() != g->iconSize())
        setIconSize(g->iconSize());
    if (wordWrap() != g->wordWrap())
        setWordWrap(g->wordWrap());
    if (alternatingRowColors() != g->alternatingRowColors())
        setAlternatingRowColors(g->alternatingRowColors());
    if (allColumnsShowFocus() != g->allColumnsShowFocus())
        setAllColumnsShowFocus(g->allColumnsShowFocus());
    if (verticalScrollMode() != g->verticalScrollMode())
        setVerticalScrollMode(g->verticalScrollMode());
    if (font() != g->font())
        setFont(g->font());
    if (isHeaderHidden() != g->isHeaderHidden())
        setHeaderHidden(g->isHeaderHidden());
    auto* mine = static_cast<BandedHeaderView*>(header());
    if (const auto* theirs = qobject_cast<const BandedHeaderView*>(g->header())) {
        const auto& a = mine->Bands();
        const auto& b = theirs->Bands();
        // The size test comes first because std::equal reads as many bands from b as a has.
        const bool same = a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const HeaderBand& x, const HeaderBand& y) {
                              return x.Caption == y.Caption && x.FirstColumn == y.FirstColumn && x.LastColumn == y.LastColumn;
                          });
        if (!same)
            mine->SetBands(b);
    }
    if (header()->isSortIndicatorShown() != g->header()->isSortIndicatorShown())
        header()->setSortIndicatorShown(g->header()->isSortIndicatorShown());
    if (header()->sectionsClickable() != g->header()->sectionsClickable())
        header()->setSectionsClickable(g->header()->sectionsClickable());
}

void FixedColumnView::mousePressEvent(QMouseEvent* event)
{
    // Before the base class acts, since selection mode and edit triggers decide what the press
    // does.
    FollowGridLook();
    if (FGrid->focusPolicy() & Qt::ClickFocus)
        FGrid->setFocus(Qt::MouseFocusReason);
    QTreeView::mousePressEvent(event);
}

void FixedColumnView::contextMenuEvent(QContextMenuEvent* event)
{
    // The grid's menu, as if the click had landed on the grid's own viewport.
    QWidget* target = FGrid->viewport();
    // The two viewports have different origins, so the position is mapped again from the global
    // one.
    QContextMenuEvent forwarded(event->reason(), target->mapFromGlobal(event->globalPos()), event->globalPos(),
                                event->modifiers());
    QApplication::sendEvent(target, &forwarded);
    // sendEvent has returned, so the answer is known; an ignored event can go on to the parent.
    event->setAccepted(forwarded.isAccepted());
}

} // namespace ui

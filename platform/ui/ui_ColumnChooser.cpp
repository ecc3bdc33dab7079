/*
 * Fills a menu with checkable entries from a header's current columns and applies each tick to the
 * header at once. Popup rebuilds the entries every time, so ticks and captions match the header
 * when it opens.
 */
#include "ui_ColumnChooser.h"
#include "ui_Boundary.h"
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QMenu>
#include <QTimer>

namespace ui {

ColumnChooser::ColumnChooser(QHeaderView* header, QObject* parent)
    : QObject(parent ? parent : header), FHeader(header), FMenu(new QMenu(header))
{
}

ColumnChooser::~ColumnChooser() = default;

void ColumnChooser::Rebuild()
{
    FMenu->clear();
    if (OnMenuHeader)
        OnMenuHeader(*FMenu);
    QAbstractItemModel* model = FHeader->model();
    // Without a model there are no column entries, but the two menu hooks still run.
    const int n = model ? FHeader->count() : 0;
    for (int col = 0; col < n; ++col) {
        if (ExcludedColumns.contains(col))
            continue;
        QString caption = CaptionFor ? CaptionFor(col)
                                     : model->headerData(col, FHeader->orientation()).toString().replace(QLatin1Char('\n'), QLatin1Char(' '));
        QAction* a = FMenu->addAction(caption);
        a->setCheckable(true);
        a->setChecked(!FHeader->isSectionHidden(col));
        a->setData(col);
        ui::Connect(a, &QAction::triggered, this, [this, col](bool checked) {
            SetColumnVisible(col, checked);
            // Reopening waits for the event loop: Popup runs Rebuild, whose clear() deletes the
            // menu's actions, and this one is still emitting its signal.
            if (ReopenAfterToggle)
                ui::SingleShot(0, this, [this] { Popup(FPos); });
        });
    }
    if (OnMenuFooter)
        OnMenuFooter(*FMenu);
}

void ColumnChooser::Popup(const QPoint& globalPos)
{
    FPos = globalPos;
    Rebuild();
    FMenu->popup(globalPos);
}

void ColumnChooser::InstallOnHeader()
{
    FHeader->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(FHeader, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Popup(FHeader->viewport()->mapToGlobal(pos)); });
}

void ColumnChooser::SetColumnVisible(int column, bool visible)
{
    FHeader->setSectionHidden(column, !visible);
    // Called after the header has changed, so the hook can read the new state.
    if (OnColumnToggled)
        OnColumnToggled(column, visible);
}

} // namespace ui

/*
 * Shows a read-only table of figures per service, with a toolbar button to renew them. The first
 * load comes after construction; the button has the statistics object refresh itself and then runs
 * the same load. Both paths share one statistics object, created when first needed.
 */
#include "fm_Statistics.h"
#include "un_OrvoStatistics.h"
#include "core/types/un_Types.h"
#include "shell/base/un_SecureAction.h"
#include <QHeaderView>
#include <QToolBar>
#include <QTreeWidget>

TfmStatistics::TfmStatistics(QWidget* AOwner) : TfmControlBar(AOwner)
{
    setObjectName(QStringLiteral("fmStatistics"));
    setWindowTitle(QStringLiteral("Statistics"));
    actRefresh = NewSecureAction(this, "actRefresh", "Refresh", "Refresh form details", [this] { actRefreshExecute(); });
    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addAction(actRefresh);
    ControlBarLayout()->addWidget(tbMain);
    ResourceHelper::AddActionImages(ImageList)(actRefresh, QStringLiteral("Refresh"));
    lvStatistics = new QTreeWidget(this);
    lvStatistics->setObjectName(QStringLiteral("lvStatistics"));
    lvStatistics->setRootIsDecorated(false);
    lvStatistics->setSortingEnabled(false);
    lvStatistics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvStatistics->header()->setSectionsClickable(false);
    MainLayout()->addWidget(lvStatistics, 1);
}

// Defined here because the header only forward-declares TOrvoStatistics, and unique_ptr needs the
// complete type to delete it.
TfmStatistics::~TfmStatistics() = default;

void TfmStatistics::AfterConstruction()
{
    TfmControlBar::AfterConstruction();
    LoadStatistics();
}

// Creates the object on the first call and returns the same one afterwards; the form keeps
// ownership.
TOrvoStatistics& TfmStatistics::Statistics()
{
    if (!FStatistics)
        FStatistics = std::make_unique<TOrvoStatistics>();
    return *FStatistics;
}

void TfmStatistics::LoadStatistics()
{
    TOrvoStatisticList list;
    Statistics().GetStatistics(&list);
    lvStatistics->clear();
    list.AssignTo(*lvStatistics);
    lvStatistics->setHeaderLabels({QStringLiteral("Service"), QStringLiteral("Calls: From"), QStringLiteral("Calls: To"),
                                   QStringLiteral("Active Lines"), QStringLiteral("Customers")});
    // Right-aligns the two count columns. Clearing the tree deleted the old rows, so the alignment
    // has to be set again on the new ones at each load.
    for (int col : {3, 4}) {
        lvStatistics->headerItem()->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
        for (int i = 0; i < lvStatistics->topLevelItemCount(); ++i)
            lvStatistics->topLevelItem(i)->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
    }
}

void TfmStatistics::actRefreshExecute()
{
    // This must come before the load, which would otherwise show the figures from before the
    // refresh.
    Statistics().RefreshStatistics();
    LoadStatistics();
}

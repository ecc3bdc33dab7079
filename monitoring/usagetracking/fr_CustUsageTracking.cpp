/*
 * Shows one customer's usage-tracking rows in a grid that cannot be edited in place. Load hands
 * the frame's customer to the list object the frame owns, lets it fetch, then binds the resulting
 * dataset to the grid; Clear undoes that. The grid only borrows the dataset, so it has to be
 * detached before the dataset is closed or destroyed.
 */
#include "fr_CustUsageTracking.h"
#include "un_OrvoCustUsageTracking.h"
#include "customers/workbench/un_WorkbenchTabs.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"

#include <QAbstractItemView>
#include <QVBoxLayout>

TfrCustUsageTracking::TfrCustUsageTracking(QWidget* AOwner) : TfrCustInfo(AOwner), FTrackings(std::make_unique<TOrvoCustUsageTrackings>())
{
    setObjectName(QStringLiteral("frCustUsageTracking"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    dbgUsageTracking = new ui::DataGrid(this);
    dbgUsageTracking->setObjectName(QStringLiteral("dbgUsageTracking"));
    dbgUsageTracking->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(dbgUsageTracking);
}

// FTrackings is destroyed before the base class deletes the child grid, so without this the grid
// would still point at a dead dataset.
TfrCustUsageTracking::~TfrCustUsageTracking() { dbgUsageTracking->SetDataSet(nullptr); }

void TfrCustUsageTracking::Load()
{
    // The customer has to be set before the fetch, which reads it from the data module.
    FTrackings->SetCustID(GetCustID());
    FTrackings->LoadViewDataSet();
    dbgUsageTracking->SetDataSet(FTrackings->ViewDataset());
    ShowTabGridColumns(*dbgUsageTracking, {{QStringLiteral("ServiceDesc"), QStringLiteral("Service")},
                                           {QStringLiteral("EstimatedTurnover"), QStringLiteral("Estimated Turnover")},
                                           {QStringLiteral("AvgTurnover"), QStringLiteral("Average Turnover")},
                                           {QStringLiteral("SignedDate"), QStringLiteral("Signed")},
                                           {QStringLiteral("InstalledDate"), QStringLiteral("Installed")}});
}

void TfrCustUsageTracking::Clear()
{
    TfrCustInfo::Clear();
    dbgUsageTracking->SetDataSet(nullptr);
    if (db::DataSet* data = FTrackings->ViewDataset())
        data->Close();
}

/*
 * Shows queued invoices in a read-only grid fed by the invoice query of a data module that the
 * form owns. Load puts a customer id into that query and runs it, and the button calls Load again
 * with -1 to list the invoices of all customers. The grid's context menu offers the choice of
 * columns and an export to a comma-delimited text file. The constructor only wires these parts
 * together, so a caller runs Load before showing the form.
 */
#include "fm_ViewQueuedInvoices.h"
#include "core/data/un_ParamNames.h"
#include "billing/rocloe/dm_LoeAndRoc.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/data/un_dbProcedures.h"
#include "core/system/un_Paths.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "shell/frames/un_DbGridColumnSelector.h"
#include "platform/ui/ui_Boundary.h"

#include <QMenu>
#include <QPushButton>

TfmViewCustQueuedInvoices::TfmViewCustQueuedInvoices(QWidget* AOwner)
    : TfmBasic(AOwner), FDataModule(std::make_unique<TdmLoeAndRoc>())
{
    setWindowTitle(QStringLiteral("View Queued Invoices"));
    using namespace ui::layout;
    Column{Row{Button{&btnShowAll, "btnShowAll", "Show for all accounts"}, Stretch{}}, Widget{&dbgInvoices, "dbgInvoices"}.Grow(1)}
        .AttachTo(this);
    dbgInvoices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgInvoices->SetDataSet(FDataModule->qryInvoices);
    pmInvoices = new QMenu(dbgInvoices);
    Columns = new TDbGridColumnSelector(dbgInvoices, pmInvoices->addAction(QStringLiteral("Columns")));
    WriteToFile = new TkvxWriteToFile(this);
    WriteToFile->SetWinControl(dbgInvoices);
    WriteToFile->SetDelimiterType(TDelimiter::dlComma);
    WriteToFile->SetSelection(TSelection::slAll);
    WriteToFile->SetOptions({TWriteToFileOption::optShowForm, TWriteToFileOption::optUseQuotes,
                             TWriteToFileOption::optWriteResultsToFile, TWriteToFileOption::optWriteHeaders});
    WriteToFile->SetDefaultExt(QStringLiteral("txt"));
    // The user's own folder rather than a fixed folder of the workstation.
    WriteToFile->SetFileName(TOrvoPaths::UserTempFolder() + QStringLiteral("/Results.txt"));
    miWriteToFile = pmInvoices->addAction(QStringLiteral("Write To File"));
    ui::Connect(miWriteToFile, &QAction::triggered, this, [this] { WriteToFile->Execute(); });
    dbgInvoices->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt reports this point in viewport coordinates for scrolling views, so it is mapped from the
    // viewport; mapping from the grid would misplace the menu by the header's size.
    ui::Connect(dbgInvoices, &QWidget::customContextMenuRequested, pmInvoices,
                [this](const QPoint& At) { pmInvoices->popup(dbgInvoices->viewport()->mapToGlobal(At)); });
    ui::Connect(btnShowAll, &QPushButton::clicked, this, [this] { Load(-1); });
}

// The grid is a child widget, deleted by the base class after FDataModule is gone. Detaching it
// here keeps it from pointing at a destroyed query in between.
TfmViewCustQueuedInvoices::~TfmViewCustQueuedInvoices() { dbgInvoices->SetDataSet(nullptr); }

void TfmViewCustQueuedInvoices::Load(int CustId)
{
    // The query is closed first so that Open runs it afresh with the new id, also when an earlier
    // Load left it open.
    db::Query& q = *FDataModule->qryInvoices;
    q.Close();
    dbproc::SetDBIntParamValue(q.ParamByName(ParamName::CustID), CustId);
    q.Open();
}

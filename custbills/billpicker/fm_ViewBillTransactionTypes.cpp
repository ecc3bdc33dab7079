/*
 * Shows a customer's bills of one kind in a grid and hands back the ID of the one chosen.
 * RefreshData loads them through the form's own TOrvoBills object and binds its data set to the
 * grid, which only borrows it. Select then reads the data set's current row, keeps the ID and
 * closes with OK. FCustID and FTransType must therefore be set before the first refresh.
 */
#include "fm_ViewBillTransactionTypes.h"
#include "custbills/bills/un_MoneyColumns.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"

#include <QHBoxLayout>
#include <algorithm>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// (field, title) in screen order; BillID stays hidden.
const QList<std::pair<QString, QString>> TransactionColumns = {{QStringLiteral("ServiceDesc"), QStringLiteral("Service")},
                                                               {QStringLiteral("Description"), QStringLiteral("Description")},
                                                               {QStringLiteral("Amount"), QStringLiteral("Amount")},
                                                               {QStringLiteral("VAT"), QStringLiteral("VAT")},
                                                               {QStringLiteral("transactionDate"), QStringLiteral("Transaction Date")}};

} // namespace

TfmViewBillTransactionTypes::TfmViewBillTransactionTypes(QWidget* AOwner)
    : TfmControlBar(AOwner), FDataModule(std::make_unique<TOrvoBills>())
{
    setObjectName(QStringLiteral("fmViewBillTransactionTypes"));
    setWindowTitle(QStringLiteral("View Billing Transaction Types"));
    resize(620, 360);
    actSelect = NewSecureAction(this, "actSelect", QStringLiteral("Se&lect"), QStringLiteral("Select Highlighted record and close form"),
                                [this] { Select(); });
    actRefresh = NewSecureAction(this, "actRefresh", QStringLiteral("&Refresh"), QStringLiteral("Refresh Form Data"),
                                 [this] { RefreshData(); });
    actClose = NewSecureAction(this, "actClose", QStringLiteral("&Close"), QStringLiteral("Close Form (ESC)"),
                               [this] { CloseWithResult(ui::ModalResult::mrCancel); });
    actClose->setShortcut(QKeySequence(Qt::Key_Escape));
    // There is nothing to choose until RefreshData has found a row.
    actSelect->SetEnabled(false);

    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addActions({actSelect, actRefresh, actClose});
    ControlBarLayout()->addWidget(tbMain);

    dbgView = new ui::DataGrid(this);
    dbgView->setObjectName(QStringLiteral("dbgView"));
    dbgView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Select() tests for rows itself, so a double-click without a loaded bill closes nothing.
    dbgView->OnDblClick = [this](int, int) { actSelect->Execute(); };
    MainLayout()->addWidget(dbgView);
}

TfmViewBillTransactionTypes::~TfmViewBillTransactionTypes()
{
    // FDataModule is destroyed before the base class deletes its child widgets, the grid among
    // them, so the grid must let go of the data set here.
    if (dbgView)
        dbgView->SetDataSet(nullptr);
}

bool TfmViewBillTransactionTypes::RefreshData()
{
    FDataModule->LoadBillTransactionTypes(FCustID, FTransType);
    db::DataSet* data = FDataModule->DataSetViewTransactionTypes();
    dbgView->SetDataSet(data);
    for (int c = 0; c < dbgView->ColumnCount(); ++c) {
        const QString field = dbgView->ColumnFieldName(c);
        // Names are compared without regard to case. A field missing from TransactionColumns, such
        // as BillID, is hidden but stays in the data set, where Select() reads it.
        const auto shown = std::find_if(TransactionColumns.begin(), TransactionColumns.end(),
                                        [&](const auto& Column) { return Column.first.compare(field, Qt::CaseInsensitive) == 0; });
        dbgView->SetColumnVisible(c, shown != TransactionColumns.end());
        if (shown != TransactionColumns.end())
            dbgView->SetColumnTitle(c, shown->second);
    }
    ShowMoneyColumns(*dbgView, {QStringLiteral("Amount"), QStringLiteral("VAT")}, false);
    // Worked out anew on each refresh, so a reload that finds nothing disables Select again.
    const bool any = data->Active() && !data->IsEmpty();
    actSelect->SetEnabled(any);
    return any;
}

void TfmViewBillTransactionTypes::Select()
{
    db::DataSet* data = FDataModule->DataSetViewTransactionTypes();
    if (!data->Active() || data->IsEmpty())
        return;
    // Stored before closing, so the caller can read it once ShowModal returns; after a cancel
    // without a choice it is still -1.
    FSelectedBillID = dbproc::GetDBIntFieldValue(data->FieldByName(QStringLiteral("BillID")));
    CloseWithResult(ui::ModalResult::mrOk);
}

void TfmViewBillTransactionTypes::FormKeyDown(QKeyEvent* Key)
{
    if (Key->key() == Qt::Key_Escape) {
        actClose->Execute();
        // Escape ends here and does not reach the base form's key handling.
        Key->accept();
        return;
    }
    TfmControlBar::FormKeyDown(Key);
}

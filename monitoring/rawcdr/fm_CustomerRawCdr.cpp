/*
 * Lets the user pick a customer, a service and a run or date range, and lists the matching raw
 * call records in a grid that can be written to a file. Go copies the controls into a search
 * record and hands it to the data module, whose query feeds the grid. The customer frame drives
 * the service frame, both when the user picks a customer and when one is set through the property.
 */
#include "fm_CustomerRawCdr.h"
#include "dm_CustomerRawCdr.h"
#include "core/controls/kvxWriteToFile.h"
#include "customers/list/fr_CustID.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "reporting/frames/fr_RPTProperties.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

TfmCustomerRawCdr::TfmCustomerRawCdr(QWidget* AOwner) : TfmControlBar(AOwner), FDataModule(std::make_unique<TdmCustomerRawCdr>())
{
    setObjectName(QStringLiteral("fmCustomerRawCdr"));
    setWindowTitle(QStringLiteral("Customer 'raw' cdr"));
    resize(1000, 600);
    actGo = NewSecureAction(this, "actGo", QStringLiteral("Go!"), {}, [this] { Go(); });
    actClose = NewSecureAction(this, "actClose", QStringLiteral("&Close"), {}, [this] { close(); });
    tbMain = new QToolBar(ctrlControlBar);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->addAction(actGo);
    tbMain->addSeparator();
    tbMain->addAction(actClose);
    ControlBarLayout()->addWidget(tbMain);

    frCustID = TfrBasic::Create<TfrCustID>(this);
    frAccDateRangeService = TfrBasic::Create<TfrRPTAccDateRangeService>(this);
    dbgRawCdr = new ui::DataGrid(this);
    dbgRawCdr->setObjectName(QStringLiteral("dbgRawCdr"));
    auto* body = new QWidget(this);
    using namespace ui::layout;
    Column{frCustID,
           Row{Item(frAccDateRangeService).Grow(1),
               Form{{QStringLiteral("Call From:"), Edit{&edtCallFrom, "edtCallFrom"}.MaxLength(50)},
                    {QStringLiteral("Call To:"), Edit{&edtCallTo, "edtCallTo"}.MaxLength(50)}}},
           Item(dbgRawCdr).Grow(1)}
        .AttachTo(body);
    MainLayout()->addWidget(body, 1);
    // A customer picked in the frame lists its services.
    frCustID->OnChangeCustID = [this](QObject*) { frAccDateRangeService->SetCustID(frCustID->GetCustID()); };

    // The grid is tied to the query once. Each search reopens this same query, so Go never has to
    // assign it again.
    dbgRawCdr->SetDataSet(FDataModule->qryRawCdr);
    WriteToFile = new TkvxWriteToFile(this);
    WriteToFile->SetWinControl(dbgRawCdr);
    WriteToFile->SetDelimiterType(TDelimiter::dlComma);
    WriteToFile->SetSelection(TSelection::slAll);
    WriteToFile->SetOptions({TWriteToFileOption::optShowForm, TWriteToFileOption::optUseQuotes,
                             TWriteToFileOption::optWriteResultsToFile, TWriteToFileOption::optWriteHeaders});
    WriteToFile->SetDefaultExt(QStringLiteral("csv"));
    actSaveToFile = NewSecureAction(this, "actSaveToFile", QStringLiteral("Save info to file..."), {}, [this] { WriteToFile->Execute(); });
    pmRawCdr = new QMenu(dbgRawCdr);
    pmRawCdr->addAction(actSaveToFile);
    dbgRawCdr->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling widget Qt reports the position relative to the viewport, so the viewport,
    // not the grid, has to map it to the screen.
    ui::Connect(dbgRawCdr, &QWidget::customContextMenuRequested, pmRawCdr,
                [this](const QPoint& At) { pmRawCdr->popup(dbgRawCdr->viewport()->mapToGlobal(At)); });
}

TfmCustomerRawCdr::~TfmCustomerRawCdr()
{
    // Members are destroyed before the base class deletes the child widgets, so the grid outlives
    // the data module. It must let go of the query while that still exists.
    dbgRawCdr->SetDataSet(nullptr);
}

int TfmCustomerRawCdr::getCustId() const { return frCustID->GetCustID(); }

void TfmCustomerRawCdr::setCustId(int Value)
{
    // Setting the customer already shown leaves both frames as they are.
    if (Value == getCustId())
        return;
    frCustID->SetCustID(Value);
    // The service frame is told directly, so this does not depend on the customer frame raising
    // OnChangeCustID for a value set in code.
    frAccDateRangeService->SetCustID(Value);
}

void TfmCustomerRawCdr::Go()
{
    TCustomerRawCdrSearch search;
    search.CustID = frCustID->GetCustID();
    search.OutServiceID = frAccDateRangeService->GetServiceID();
    // The run and the dates are both passed on as shown; Search decides which of them count.
    search.AccID = frAccDateRangeService->GetAccountCodeID();
    search.Start = frAccDateRangeService->GetFrom();
    search.End = frAccDateRangeService->GetTo();
    search.CallFrom = edtCallFrom->text();
    search.CallTo = edtCallTo->text();
    if (!FDataModule->Search(search)) {
        ui::MessageDlg(NoDataText, ui::MsgDlgType::mtInformation, ui::MsgDlgBtn::mbOK);
        return;
    }
    // Makes the first column as wide as 100 capital A's in the grid's font: at 8 pixels each, 800
    // pixels. A search without rows returns earlier and leaves the width alone.
    if (dbgRawCdr->ColumnCount() > 0)
        dbgRawCdr->SetColumnWidth(0, 100 * QFontMetrics(dbgRawCdr->font()).horizontalAdvance(QLatin1Char('A')));
}

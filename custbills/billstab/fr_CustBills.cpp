/*
 * Shows a customer's bills in a grid, filtered by the account code chosen in the picker. A load
 * passes customer and code to the bills object, opens the list, then binds the grid and formats
 * its columns. Changing the picker runs the same load again. The bills object is made on first use
 * and owns the data set that the grid displays, so the grid is detached before that data set is
 * closed or destroyed.
 */
#include "fr_CustBills.h"
#include "billing/accountcodes/fr_SelectAccountCode.h"
#include "custbills/bills/un_MoneyColumns.h"
#include "customers/frames/un_CustWorkbenchFrames.h"
#include "customers/workbench/un_WorkbenchTabs.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/fm_Basic.h"

#include <QAction>
#include <QHeaderView>
#include <QToolBar>

namespace {

const QList<std::pair<QString, QString>> BillColumns = {
    {QStringLiteral("Description"), QStringLiteral("Legend")},   {QStringLiteral("BillType"), QStringLiteral("Bill Type")},
    {QStringLiteral("ServiceDescr"), QStringLiteral("Service")}, {QStringLiteral("TransactionDate"), QStringLiteral("Date")},
    {QStringLiteral("Reference"), QStringLiteral("Reference No")}, {QStringLiteral("Amount"), QStringLiteral("Amount")},
    {QStringLiteral("VAT"), QStringLiteral("VAT")},              {QStringLiteral("Total"), QStringLiteral("Total")},
    {QStringLiteral("UserName"), QStringLiteral("User Name")}};
const QStringList MoneyFields = {QStringLiteral("Amount"), QStringLiteral("VAT"), QStringLiteral("Total")};

} // namespace

TfrCustBills::TfrCustBills(QWidget* AOwner) : TfrCustInfo(AOwner)
{
    setObjectName(QStringLiteral("frCustBills"));
    frSelectAccountCode = TfrBasic::Create<TfrSelectAccountCode>();
    frSelectAccountCode->RemovePending();
    using namespace ui::layout;
    Column{Panel{&pnlTop, "pnlTop", Row{frSelectAccountCode, Widget{&tbBills, "tbBills"}, Stretch()}.Margins(2)},
           Widget{&dbgBills, "dbgBills"}.Grow(1)}
        .Margins(0)
        .AttachTo(this);
    // The picker stays in view while the tab waits to be loaded.
    pnlTop->setProperty(CustTabLockedProperty, true);
    dbgBills->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgBills->SetMultiSelect(true);
    // Without a customer a new choice loads nothing; Load reads the picker itself, so the choice
    // is picked up later.
    frSelectAccountCode->OnChange = [this](QObject*) {
        if (GetCustID() > 0)
            Load();
    };
}

// FBills is destroyed before the base class deletes the child widgets, so the grid has to let go
// of the data set here.
TfrCustBills::~TfrCustBills()
{
    if (dbgBills)
        dbgBills->SetDataSet(nullptr);
}

TOrvoBills& TfrCustBills::Bills()
{
    if (!FBills)
        FBills = std::make_unique<TOrvoBills>();
    return *FBills;
}

// With nothing selected the result is -1, which the bill list receives as null, meaning every
// account code.
int TfrCustBills::GetAccID()
{
    const IIdentityDescriptionPtr code = frSelectAccountCode->GetSelected();
    return code ? code->getId() : -1;
}

void TfrCustBills::Load()
{
    // Runs before the customer check, so the toolbar gets its commands even when no customer is
    // set.
    AddWorkbenchCommands();
    if (GetCustID() <= 0) {
        Clear();
        return;
    }
    TOrvoBills& bills = Bills();
    bills.SetCustID(GetCustID());
    bills.SetAccID(GetAccID());
    bills.LoadViewDataSet();
    dbgBills->SetDataSet(bills.DataSetViewCustBills());
    ShowTabGridColumns(*dbgBills, BillColumns);
    ShowMoneyColumns(*dbgBills, MoneyFields, true);
    // The delegate aligns only the cells; the headings are aligned through the model, once the
    // data set is bound.
    for (const QString& field : MoneyFields)
        if (const int column = dbgBills->ColumnOfField(field); column >= 0)
            dbgBills->model()->setHeaderData(column, Qt::Horizontal, int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
}

void TfrCustBills::Clear()
{
    dbgBills->SetDataSet(nullptr);
    // Tests FBills directly, because Bills() would create the object just to close it.
    if (FBills)
        FBills->DataSetViewCustBills()->Close();
}

void TfrCustBills::AddWorkbenchCommands()
{
    if (FCommandsAdded || !window())
        return;
    // The workbench owns the commands and their rights; the invoice and
    // credit-note forms are not part of this tab yet.
    for (const char* name : {"actInsertBillAdj", "actInsertBillPayment"})
        if (auto* action = window()->findChild<QAction*>(QLatin1String(name))) {
            tbBills->addAction(action);
            // Set once a command is found; until then each Load searches again.
            FCommandsAdded = true;
        }
}

/*
 * Shows one customer's invoices as rows of a tree widget and hands the chosen ones to the report
 * consoles. The row classes keep no data of their own: each wraps a tree item, so the tree is the
 * only store for number, service, bill ID and selection. A change of account, dates, option,
 * archive box or customer leads to Reload, which empties the tree and lets the customers front
 * refill it through the list adapter. Reading the selection wraps the selected tree items afresh.
 */
#include "fr_RPTInvoice.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "platform/ui/ui_Boundary.h"
#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QShortcut>
#include <QTreeWidget>

// The bill ID sits in column 0 under UserRole, so it travels with the row without being displayed;
// a row where it was never set reads as 0.
int TOrvoInvoiceServiceInfo::GetBillID() const { return FItem.data(0, Qt::UserRole).toInt(); }
void TOrvoInvoiceServiceInfo::SetBillID(int Value) { FItem.setData(0, Qt::UserRole, Value); }
QString TOrvoInvoiceServiceInfo::GetInvoiceNo() const { return FItem.text(0); }
void TOrvoInvoiceServiceInfo::SetInvoiceNo(const QString& Value) { FItem.setText(0, Value); }
QString TOrvoInvoiceServiceInfo::GetServiceDesc() const { return FItem.text(1); }
void TOrvoInvoiceServiceInfo::SetServiceDesc(const QString& Value) { FItem.setText(1, Value); }
bool TOrvoInvoiceServiceInfo::GetSelected() const { return FItem.isSelected(); }

int TOrvoInvoiceServiceInfoList::Count() const { return FList.topLevelItemCount(); }

IOrvoInvoiceServiceInfo& TOrvoInvoiceServiceInfoList::Add()
{
    auto* item = new QTreeWidgetItem(&FList);
    // The vector holds pointers, so the reference returned here stays valid while later Adds make
    // the vector grow.
    FAdded.push_back(std::make_unique<TOrvoInvoiceServiceInfo>(*item));
    return *FAdded.back();
}

IOrvoInvoiceServiceInfoPtr TOrvoInvoiceServiceInfoList::Item(int Index) const
{
    // Index must lie between 0 and Count() - 1, because the item is dereferenced unchecked. FAdded
    // is not consulted, so rows added through another list object are found too.
    return std::make_shared<TOrvoInvoiceServiceInfo>(*FList.topLevelItem(Index));
}

void TOrvoInvoiceServiceInfoList::Clear()
{
    // The wrappers hold references to the tree items, so they go before clear() deletes those
    // items.
    FAdded.clear();
    FList.clear();
}

TfrRPTInvoice::TfrRPTInvoice(QWidget* AOwner) : TfrRPTAccDateRange(AOwner)
{
    setObjectName(QStringLiteral("frRPTInvoice"));
    // The cast is unchecked: the base constructor must already have installed a grid layout. This
    // frame fills its rows 2 and 3.
    auto* grid = static_cast<QGridLayout*>(layout());
    chkCopyOfInvoice = new QCheckBox(QStringLiteral("Copy of Invoice?"), this);
    chkCopyOfInvoice->setObjectName(QStringLiteral("chkCopyOfInvoice"));
    chkCopyOfInvoice->setChecked(true);
    chkIncludeArchived = new QCheckBox(QStringLiteral("Include Archived ?"), this);
    chkIncludeArchived->setObjectName(QStringLiteral("chkIncludeArchived"));
    secaAllowIncludeArchived =
        TfmBasic::NewSecureAction(this, "secaAllowIncludeArchived", QStringLiteral("Include Archived ?"), QString(), 320);
    ui::Connect(secaAllowIncludeArchived, &QAction::enabledChanged, chkIncludeArchived, &QCheckBox::setEnabled);
    // enabledChanged reports only later changes, so the starting state has to be copied by hand.
    chkIncludeArchived->setEnabled(secaAllowIncludeArchived->isEnabled());
    lvInvoices = new QTreeWidget(this);
    lvInvoices->setObjectName(QStringLiteral("lvInvoices"));
    lvInvoices->setHeaderLabels({QStringLiteral("Invoice No."), QStringLiteral("Service")});
    lvInvoices->setRootIsDecorated(false);
    lvInvoices->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvInvoices->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvInvoices->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* selectAll = new QShortcut(QKeySequence(QStringLiteral("Ctrl+A")), lvInvoices);
    // The shortcut acts only while the list itself has the focus, leaving Ctrl+A in the edit
    // fields alone.
    selectAll->setContext(Qt::WidgetShortcut);
    ui::Connect(selectAll, &QShortcut::activated, lvInvoices, &QTreeWidget::selectAll);
    grid->addWidget(chkCopyOfInvoice, 2, 1, 1, 2);
    grid->addWidget(chkIncludeArchived, 2, 3, 1, 2);
    grid->addWidget(lvInvoices, 3, 0, 1, 6);
    grid->setRowStretch(3, 1);
    const auto reload = [this](QObject*) { Reload(); };
    OnAccountCodeChange = reload;
    OnDateRangeChange = reload;
    OnOptionChange = reload;
    ui::Connect(chkIncludeArchived, &QCheckBox::toggled, this, [this] { Reload(); });
}

TfrRPTInvoice::~TfrRPTInvoice() = default;

void TfrRPTInvoice::SetCustID(int Value)
{
    // Setting the same customer again does not refresh the list; call Reload for that.
    if (Value == FCustID)
        return;
    FCustID = Value;
    Reload();
}

void TfrRPTInvoice::Reload()
{
    lvInvoices->setUpdatesEnabled(false);
    TOrvoInvoiceServiceInfoList rows(*lvInvoices);
    rows.Clear();
    // -1 means no customer, and the list then stays empty. In the call below the end of the range
    // goes before its start.
    if (FCustID != -1)
        TOrvoCustomers().GetInvoices(FCustID, lebAccountCode->GetID(), rows, IncludeArchived(), !GetOption(), GetTo()->GetDateTime(),
                                     GetFrom()->GetDateTime());
    lvInvoices->setUpdatesEnabled(true);
}

bool TfrRPTInvoice::IsValid() { return !lvInvoices->selectedItems().isEmpty(); }

// The pointers own the wrappers but not the tree items behind them, so use the result before the
// next Reload deletes those items.
std::vector<IOrvoInvoiceServiceInfoPtr> TfrRPTInvoice::GetSelectedInvoices() const
{
    std::vector<IOrvoInvoiceServiceInfoPtr> out;
    for (int i = 0; i < lvInvoices->topLevelItemCount(); ++i)
        if (lvInvoices->topLevelItem(i)->isSelected())
            out.push_back(std::make_shared<TOrvoInvoiceServiceInfo>(*lvInvoices->topLevelItem(i)));
    return out;
}

bool TfrRPTInvoice::IsCopyOfInvoice() const { return chkCopyOfInvoice->isChecked(); }
bool TfrRPTInvoice::IncludeArchived() const { return chkIncludeArchived->isChecked(); }

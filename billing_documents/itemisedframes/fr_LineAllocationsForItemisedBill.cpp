/*
 * Lists a customer's line allocations on one service with a check box each and hands back copies
 * of the ticked ones. CustID and ServiceID are read by Load, so they are set before it. Load fills
 * the frame's own list and stores each item's index in its row; GetSelectedLineAllocations follows
 * those indices back, so rows and list must be refilled together.
 */
#include "fr_LineAllocationsForItemisedBill.h"
#include "contracts/leases/dm_ContractLeases.h"
#include "contracts/leases/un_LineAllocation.h"
#include "platform/rtl/Format.h"
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrLineAllocationsForItemisedBill::TfrLineAllocationsForItemisedBill(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frLineAllocationsForItemisedBill"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lvLineAllocations = new QTreeWidget(this);
    lvLineAllocations->setObjectName(QStringLiteral("lvLineAllocations"));
    lvLineAllocations->setRootIsDecorated(false);
    // Highlighting rows chooses nothing for the bill: only the check boxes are read.
    lvLineAllocations->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvLineAllocations->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLineAllocations->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With sorting off and the headings not clickable, the rows keep the list's order, and so do
    // the chosen copies.
    lvLineAllocations->setSortingEnabled(false);
    lvLineAllocations->header()->setSectionsClickable(false);
    lvLineAllocations->setHeaderLabels(Headings());
    layout->addWidget(lvLineAllocations);
}

// Defined here because the header only declares TOrvoLineAllocationList, and the unique_ptr
// members need the complete type to delete it.
TfrLineAllocationsForItemisedBill::~TfrLineAllocationsForItemisedBill() = default;

QStringList TfrLineAllocationsForItemisedBill::Headings()
{
    return {QStringLiteral("Line No."),        QStringLiteral("Callback No."),       QStringLiteral("Ported"),
            QStringLiteral("Description"),     QStringLiteral("Activation Date"),    QStringLiteral("Disconnection Date"),
            QStringLiteral("Master Tariff"),   QStringLiteral("Supplier Tariff"),    QStringLiteral("Last Modified"),
            QStringLiteral("Last Modified By")};
}

TOrvoLineAllocationList& TfrLineAllocationsForItemisedBill::LineAllocations()
{
    if (!FLineAllocations)
        FLineAllocations = std::make_unique<TOrvoLineAllocationList>();
    return *FLineAllocations;
}

void TfrLineAllocationsForItemisedBill::Load()
{
    TOrvoLineAllocationList& list = LineAllocations();
    list.Clear();
    TOrvoContractLeases().GetLineAllocations(CustID, ServiceID, -1, false, list, true);
    // Painting is held back while the rows are rebuilt; the matching call at the end must be
    // reached or the list stays frozen on screen.
    lvLineAllocations->setUpdatesEnabled(false);
    lvLineAllocations->clear();
    for (int i = 0; i < list.Count(); ++i) {
        auto& a = static_cast<TOrvoLineAllocation&>(*list.GetItem(i));
        auto* row = new QTreeWidgetItem(lvLineAllocations);
        // The values stand in the order of Headings(), so a new column goes into both at the same
        // position.
        const QStringList values{a.GetLineNo(),
                                 a.GetTriggerNo(),
                                 a.GetPorted() ? QStringLiteral("Yes") : QString(),
                                 a.GetDescription(),
                                 rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd hh:mm:ss"), a.GetActiveDate()),
                                 a.GetDisconDate()->GetAsString(),
                                 a.GetMasterTariffDesc(),
                                 a.GetSupplierTariffDesc(),
                                 a.GetLastModifiedDate()->GetAsString(),
                                 a.GetLastModifiedBy()->GetFullName()};
        for (int c = 0; c < values.size(); ++c)
            row->setText(c, values[c]);
        row->setData(0, Qt::UserRole, i);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        // A reload builds new rows, all unticked, so ticks made before it are lost.
        row->setCheckState(0, Qt::Unchecked);
        // Disconnected lines stand out.
        const QColor colour = a.IsActive() ? QColor(Qt::black) : QColor(128, 0, 128);
        for (int c = 0; c < values.size(); ++c)
            row->setForeground(c, colour);
    }
    // Widths are measured from the cell texts, so this follows the filling of the rows.
    for (int c = 0; c < lvLineAllocations->columnCount(); ++c)
        lvLineAllocations->resizeColumnToContents(c);
    lvLineAllocations->setUpdatesEnabled(true);
}

TOrvoLineAllocationList& TfrLineAllocationsForItemisedBill::GetSelectedLineAllocations()
{
    if (!FSelectedLineAllocations)
        FSelectedLineAllocations = std::make_unique<TOrvoLineAllocationList>();
    FSelectedLineAllocations->Clear();
    for (int r = 0; r < lvLineAllocations->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = lvLineAllocations->topLevelItem(r);
        if (row->checkState(0) != Qt::Checked)
            continue;
        // With rows 0 and 2 ticked out of three, the stored indices fetch items 0 and 2, and the
        // result holds two copies.
        FSelectedLineAllocations->Add()->Assign(*LineAllocations().GetItem(row->data(0, Qt::UserRole).toInt()));
    }
    return *FSelectedLineAllocations;
}

/*
 * Moves report settings between a list of items and a check list widget. AssignTo stores both IDs
 * in each line's data roles, and Assign rebuilds the items from them, so a round trip keeps IDs
 * that the line's text does not show.
 */
#include "un_ReportServiceList.h"

#include <QListWidget>

void TOrvoReportServiceItem::Assign(const TOrvoItem& Source)
{
    const auto* report = dynamic_cast<const TOrvoReportServiceItem*>(&Source);
    if (!report)
        return;
    TOrvoItem::Assign(Source);
    FServiceID = report->GetServiceID();
}

TOrvoReportServiceList::TOrvoReportServiceList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoReportServiceItem>()) {}

void TOrvoReportServiceList::Assign(const QListWidget& CheckList)
{
    // The lines hold values, not the items, so a list refilled from its own box reads nothing freed.
    Clear();
    for (int i = 0; i < CheckList.count(); ++i) {
        const QListWidgetItem* line = CheckList.item(i);
        TOrvoReportServiceItem* item = AddReport();
        item->SetReportName(line->text());
        item->SetSelected(line->checkState() == Qt::Checked);
        // A line without this data gets -1; toInt on an invalid variant would give 0, which looks
        // like an ID.
        item->SetReportID(line->data(ReportIDRole).isValid() ? line->data(ReportIDRole).toInt() : -1);
        item->SetServiceID(line->data(ServiceIDRole).isValid() ? line->data(ServiceIDRole).toInt() : -1);
    }
}

void TOrvoReportServiceList::AssignTo(QListWidget& CheckList) const
{
    CheckList.setUpdatesEnabled(false);
    CheckList.clear();
    for (int i = 0; i < Count(); ++i) {
        // Constructing the line with the widget as parent also appends it and gives the widget
        // ownership.
        auto* line = new QListWidgetItem(Report(i)->GetReportName(), &CheckList);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setData(ReportIDRole, Report(i)->GetReportID());
        line->setData(ServiceIDRole, Report(i)->GetServiceID());
        line->setCheckState(Report(i)->GetSelected() ? Qt::Checked : Qt::Unchecked);
    }
    CheckList.setUpdatesEnabled(true);
}

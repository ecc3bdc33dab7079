#include "un_ReportServiceList.h"

#include <QListWidget>

void TOrvoReportServiceItem::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (const auto* report = dynamic_cast<const TOrvoReportServiceItem*>(&Source))
        FServiceID = report->GetServiceID();
}

TOrvoReportServiceList::TOrvoReportServiceList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoReportServiceItem>()) {}

void TOrvoReportServiceList::AssignTo(QListWidget& CheckList) const
{
    CheckList.clear();
    for (int i = 0; i < Count(); ++i) {
        auto* line = new QListWidgetItem(Report(i)->GetReportName(), &CheckList);
        line->setFlags(line->flags() | Qt::ItemIsUserCheckable);
        line->setCheckState(Report(i)->GetSelected() ? Qt::Checked : Qt::Unchecked);
    }
}

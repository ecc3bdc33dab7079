#pragma once
// The reports set up for an outbound service: one item per customer report
// type, Selected when the service's customers get it. The report framework
// owns these items; the services front fills and writes them, and the
// service form's "Reports" check list shows and returns them by assignment.
#include "core/lists/un_ItemList.h"

class QListWidget;

class TOrvoReportServiceItem : public TOrvoItem {
public:
    int GetReportID() const { return GetID(); }
    void SetReportID(int Value) { SetID(Value); }
    QString GetReportName() const { return GetDescription(); }
    void SetReportName(const QString& Value) { SetDescription(Value); }
    int GetServiceID() const { return FServiceID; }
    void SetServiceID(int Value) { FServiceID = Value; }
    using TOrvoItem::Assign;
    // From a report item: its report, name, service and selected flag; from anything else nothing.
    void Assign(const TOrvoItem& Source) override;

private:
    int FServiceID = -1;
};

class TOrvoReportServiceList : public TOrvoItemList {
public:
    // A line of the check list carries its item's report and service IDs in these roles.
    static constexpr int ReportIDRole = Qt::UserRole;
    static constexpr int ServiceIDRole = Qt::UserRole + 1;

    TOrvoReportServiceList();
    TOrvoReportServiceItem* Report(int Index) const { return static_cast<TOrvoReportServiceItem*>(GetItem(Index)); }
    TOrvoReportServiceItem* AddReport() { return static_cast<TOrvoReportServiceItem*>(Add()); }
    using TOrvoItemList::Assign;
    using TOrvoItemList::AssignTo;
    // One item per line: the line's text, check state and IDs.
    void Assign(const QListWidget& CheckList);
    // One checkable line per report, ticked when selected.
    void AssignTo(QListWidget& CheckList) const;
};

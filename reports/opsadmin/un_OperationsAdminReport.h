#pragma once
// The operations admin figures of one month and outbound service: per office
// and service the activations, churned SIMs, renewals, disconnections and
// the lines on up to four tariff types, a total row after each office and
// the network totals at the end, written into a list view.
//
//   TOrvoOperationsAdminReport report;
//   report.GetTariffDetails(*listView, firstOfMonth, tariff1, -1, -1, -1, outServiceID);
#include "core/data/dm_Basic.h"
#include "core/data/un_DataInterface.h"

class QTreeWidget;
namespace db {
class Query;
}

class TdmOperationsAdminReport : public TdmBasic {
public:
    TdmOperationsAdminReport();
    QString ClassName() const override { return QStringLiteral("TdmOperationsAdminReport"); }
    db::Query* qryOperationsAdmin = nullptr;
};

class TOrvoOperationsAdminReport : public TDatabaseInterface {
public:
    TOrvoOperationsAdminReport() : FDm(std::make_unique<TdmOperationsAdminReport>()) {}
    // Empties the list and fills it; a tariff ID of -1 leaves its column out.
    void GetTariffDetails(QTreeWidget& ListView, rtl::TDateTime StartDate, int Tariff1, int Tariff2, int Tariff3, int Tariff4,
                          int OutServiceID);
    // Captions of the rows drawn bold in red.
    static bool IsTotalRow(const QString& Caption);

private:
    std::unique_ptr<TdmOperationsAdminReport> FDm;
};

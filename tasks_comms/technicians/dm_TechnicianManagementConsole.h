#pragma once
// Data module of the technician management console: a customer's technician
// log and bandwidth records, and the HTML page of one entry of each.
#include "core/data/dm_Basic.h"
#include <QString>

class TdmTechnicianManagementConsole : public TdmBasic {
public:
    TdmTechnicianManagementConsole();

    QString ClassName() const override { return QStringLiteral("TdmTechnicianManagementConsole"); }

    db::Query* qryViewTechnicianManagementConsoleForCust = nullptr;
    db::Query* qryGetTechnicianManagementConsoleHtmlForCust = nullptr;
    db::Query* qryViewCustBandwidth = nullptr;
    db::Query* qryGetCustBandwidthHTML = nullptr;

    // Set the parameters, reopen the list and return it.
    db::DataSet* LoadHistoryLog(int CustID, bool IncludeArchived);
    db::DataSet* LoadBandwidth(int CustID);
    // The current row's "id"; -1 when the list has no current row.
    int GetSelectedHistoryLogID() const;
    int GetSelectedBandwidthID() const;
    // The entry's page; empty for an ID of 0 or less or when no row comes back.
    QString GetHistoryLogItemHTML(int ID);
    QString GetCustBandwidthHTML(int ID);
    void CloseAllDatasets();
};

#pragma once
// Data module of the alerts console: one level of the alert tasks under the
// IDs of the row opened, with the columns the procedure returns, and the
// export of every alert's detail to a CSV file.
//
//   TAlertColumns columns;
//   TdmAlertsConsole().LoadData(*items, 1, &columns, -1, -1, -1, -1, false, -1, -1, -1, -1, -1, -1);
#include "core/data/dm_Basic.h"

#include <vector>

class IOwnedItemList;

// A result column from the third field on: its caption and whether it is numeric.
struct TAlertColumn {
    QString Caption;
    bool Numeric = false;
};
using TAlertColumns = std::vector<TAlertColumn>;

class TdmAlertsConsole : public TdmBasic {
public:
    TdmAlertsConsole();

    db::Query* qryAlerts = nullptr;
    db::Query* qryAlertsDetail = nullptr;
    db::Query* qryUserOffice = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmAlertsConsole"); }

    // Items is emptied, then gets one entry per row: the ID, the description
    // and the formatted value of every field from the third on. Columns, when
    // given, is replaced by those fields. Every ID is sent as given, -1 too.
    void LoadData(IOwnedItemList& Items, int Option, TAlertColumns* Columns, int PersonFilterID, int CustCompanyIdFilter,
                  int InServiceFilterID, int ServiceFilterId, bool FilterIsTaskSubcat, int TaskSubCategoryId, int CustOfficeId,
                  int PersonId, int DeptId, int OfficeId, int CompanyId);
    // The office of a user; -1 when none.
    int UserOfficeID(int ContactID);
    // Every field of the detail to FileName as CSV under a line of field names.
    void ExportData(const QString& FileName, int CompanyId, int CustCompanyId, int InServiceID, int ServiceId, bool FilterIsTaskSubcat,
                    int TaskSubCategoryId, int DeptId, int OfficeId);
};

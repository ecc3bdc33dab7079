#pragma once
// The renewal search behind the contract expiry search: the contracts whose
// term expires in a date range, optionally for one owner, office, service
// person and outbound service, and the value lists of its "filter by" choice.
#include "core/data/dm_Basic.h"
#include "core/domain/un_NullDateTime.h"
#include <QVector>

class TOrvoIDStringList;

class TdmContractRenewalSearch : public TdmBasic {
public:
    TdmContractRenewalSearch();
    QString ClassName() const override { return QStringLiteral("TdmContractRenewalSearch"); }

    db::Query* qrySearchContractRenewals = nullptr;
    db::Query* qryContractSearchSelectionList = nullptr;

    // IDs go as given, -1 included; a missing or null date goes as null.
    void ViewCustContractRenewals(int CustID, int OwnerID, int OfficeID, int ServicePersonID, int OutServiceID,
                                  const INullDateTimePtr& FromDate, const INullDateTimePtr& ToDate);
    db::Query* GetViewDataset() const { return qrySearchContractRenewals; }
    // -1 without a current row.
    int GetCurrentContractID() const;
    // The distinct customers of the result (a text that is no number gives
    // -1), sorted as texts; the current row stays current.
    QVector<int> GetViewCustIDs() const;
    // Clears List, then (Description, ID) per row of the option's list.
    void LoadContractSearchSelectionList(int Option, TOrvoIDStringList& List);
};

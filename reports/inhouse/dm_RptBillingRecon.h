#pragma once
// The inbound CDR reconciliation's rows from the server, one call per row.
#include "core/data/dm_Basic.h"
#include "core/domain/un_NullDateTime.h"
#include <functional>

namespace db {
class Query;
}

class TdmRptBillingRecon : public TdmBasic {
public:
    TdmRptBillingRecon();
    // Text: acctNo; Columns: the texts of columns 1 to 25. -1 IDs go as NULL.
    using TAddRow = std::function<void(const QString& Text, const QStringList& Columns)>;
    void Load(int InServiceID, const QString& LineNo, int CountryID, bool UseAccID, int AccID, rtl::TDateTime FromDate,
              rtl::TDateTime ToDate, int IsSummary, const TAddRow& AddRow);
    db::Query* qryViewBillingRecon = nullptr;
};

#pragma once
// The raw CDRs behind a customer's calls on one service: of one billing run,
// or of a date range, optionally by calling and called number.
//
//   TdmCustomerRawCdr dm;
//   if (!dm.Search({.CustID = 12, .OutServiceID = 5, .AccID = 40}))
//       ...   // no rows; the query is closed
#include "core/data/dm_Basic.h"
#include "core/domain/un_NullDateTime.h"

struct TCustomerRawCdrSearch {
    int CustID = -1;
    int OutServiceID = -1;
    int AccID = -1;                 // -1: the date range counts
    INullDateTimePtr Start, End;    // either may be null (or missing)
    QString CallFrom, CallTo;
};

class TdmCustomerRawCdr : public TdmBasic {
public:
    TdmCustomerRawCdr();

    db::Query* qryRawCdr = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmCustomerRawCdr"); }

    // Reopens the query; false (and closed) when it found nothing. With a
    // billing run the dates are sent as null, whatever an earlier search sent.
    bool Search(const TCustomerRawCdrSearch& Search);
};

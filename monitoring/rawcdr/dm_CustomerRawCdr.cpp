/*
 * Fetches a customer's raw call records through one stored procedure and leaves them open in a
 * query that a grid can show. The constructor declares the query with its parameters once; Search
 * then closes it, sets every parameter anew and reopens it, so no value of an earlier search
 * carries over. The caller learns from the result whether there are rows and reads them from the
 * query itself.
 */
#include "dm_CustomerRawCdr.h"
#include "platform/data/DataSet.h"

using db::FieldType;

namespace RawCdrParam {
const QString CustID = QStringLiteral("custId");
const QString OutServiceID = QStringLiteral("outServiceId");
const QString AccID = QStringLiteral("accId");
const QString Start = QStringLiteral("start");
const QString End = QStringLiteral("end");
const QString CallFrom = QStringLiteral("callfrom");
const QString CallTo = QStringLiteral("callto");

void SetDate(db::Param& Param, const INullDateTimePtr& Value)
{
    // A missing pointer and a pointer to a null value both end as SQL null, so callers need not
    // tell the two apart.
    if (!Value || Value->GetIsNull())
        Param.Clear();
    else
        Param.SetAsDateTime(Value->GetDateTime());
}
} // namespace RawCdrParam

TdmCustomerRawCdr::TdmCustomerRawCdr()
{
    using namespace RawCdrParam;
    qryRawCdr = AddQuery(QStringLiteral("qryRawCdr"),
                         QStringLiteral("exec dbo.spViewCustomerRawCdr @custId = :custId, @outServiceId = :outServiceId, @accId = :accId, "
                                        "@start = :start, @end = :end, @callfrom = :callfrom, @callto = :callto"),
                         {{CustID, FieldType::Integer},
                          {OutServiceID, FieldType::Integer},
                          {AccID, FieldType::Integer},
                          {Start, FieldType::DateTime},
                          {End, FieldType::DateTime},
                          {CallFrom, FieldType::WideString},
                          {CallTo, FieldType::WideString}},
                         QStringLiteral("DRMQ"));
}

bool TdmCustomerRawCdr::Search(const TCustomerRawCdrSearch& Search)
{
    using namespace RawCdrParam;
    db::Query& q = *qryRawCdr;
    q.Close();
    q.ParamByName(CustID).SetAsInteger(Search.CustID);
    q.ParamByName(OutServiceID).SetAsInteger(Search.OutServiceID);
    q.ParamByName(CallFrom).SetAsString(Search.CallFrom);
    q.ParamByName(CallTo).SetAsString(Search.CallTo);
    // The run and the dates exclude each other. With AccID 40 the procedure gets 40 and two null
    // dates, even if the caller filled in Start and End; with -1 it gets a null run and the dates
    // as given.
    if (Search.AccID == -1) {
        q.ParamByName(AccID).Clear();
        SetDate(q.ParamByName(Start), Search.Start);
        SetDate(q.ParamByName(End), Search.End);
    } else {
        q.ParamByName(AccID).SetAsInteger(Search.AccID);
        q.ParamByName(Start).Clear();
        q.ParamByName(End).Clear();
    }
    q.Open();
    // Closing here means that a true result is the only one that leaves the query open.
    if (q.IsEmpty()) {
        q.Close();
        return false;
    }
    return true;
}

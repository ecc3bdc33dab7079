/*
 * Loads one quote by running two stored procedures and copying the header and item rows into
 * memory tables. QuoteId must be set before the load, and the customer and service fields are read
 * from the copied header. A quote without a header row or without items ends in
 * EReportDatasetEmpty.
 */
#include "dm_RocLoeQuote.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"

namespace RocLoeQuoteParam {
// The two names differ in case because each matches the placeholder in its own query's text.
const QString QuoteIdHeader = QStringLiteral("QuoteId");
const QString QuoteIdItems = QStringLiteral("QuoteID");
} // namespace RocLoeQuoteParam

void TRocLoeMemTable::CopyFrom(const db::DataSet& Source)
{
    Close();
    FRows = Source.Store();
    // Opening runs Execute, which hands out FRows, so the rows must be in place first.
    Open();
}

// Both queries run on the session connection.
TdmRocLoeQuote::TdmRocLoeQuote()
{
    qryQuote = AddQuery(QStringLiteral("qryQuote"), QStringLiteral("EXEC dbo.spGetQuote @QuoteId = :QuoteId"),
                        {{RocLoeQuoteParam::QuoteIdHeader, db::FieldType::Integer}});
    qryQuoteItems = AddQuery(QStringLiteral("qryQuoteItems"), QStringLiteral("EXEC dbo.spGetQuoteItems @QuoteID = :QuoteID"),
                             {{RocLoeQuoteParam::QuoteIdItems, db::FieldType::Integer}});
    mtblQuote.Name = QStringLiteral("mtblQuote");
    mtblQuoteItems.Name = QStringLiteral("mtblQuoteItems");
}

TdmRocLoeQuote::~TdmRocLoeQuote() = default;

void TdmRocLoeQuote::DoLoad()
{
    const auto copy = [](db::Query& From, TRocLoeMemTable& Into) {
        dbproc::RefreshIt(From, false);
        Into.CopyFrom(From);
        From.Close();
    };
    qryQuote->ParamByName(RocLoeQuoteParam::QuoteIdHeader).SetAsInteger(QuoteId);
    copy(*qryQuote, mtblQuote);
    qryQuoteItems->ParamByName(RocLoeQuoteParam::QuoteIdItems).SetAsInteger(QuoteId);
    copy(*qryQuoteItems, mtblQuoteItems);
    // An unknown quote is no document.
    if (mtblQuote.IsEmpty())
        throw EReportDatasetEmpty(GetReportName());
    // A null ID becomes -1, the same value the fields have before a load.
    const auto id = [this](const char* Name) {
        const db::Field& f = mtblQuote.FieldByName(QString::fromLatin1(Name));
        return f.IsNull() ? -1 : f.AsInteger();
    };
    CustomerID = id("CustID");
    ServiceID = id("ServiceID");
    ServiceDesc = mtblQuote.FieldByName(QStringLiteral("ServiceDesc")).AsString();
    // The view dataset is the items' memory table, which the base's reopen refuses.
    ViewDatasetLoaded = true;
    // A header alone is not enough; by this point the customer and service fields are already
    // filled.
    if (mtblQuoteItems.IsEmpty())
        throw EReportDatasetEmpty(GetReportName());
}

/*
 * Runs the call record summary procedure and turns each row into display text for a caller. The
 * constructor declares the query and its parameter types; Load sets all eight parameters, opens
 * the query and calls AddRow for each row in the order received. Field names and cell texts come
 * from billingrecon, so a change to the column set belongs there and not in the loop.
 */
#include "dm_RptBillingRecon.h"
#include "un_BillingReconRules.h"
#include "core/data/un_dbProcedures.h"
#include "core/data/un_OrvoBaseEnumerators.h"
#include "platform/data/DataSet.h"
#include <QScopeGuard>

namespace BillingReconParam {
// These names serve both the declaration and the lookup, and must stay in step with the ':' names
// in the SQL text.
const QString InServiceID = QStringLiteral("InServiceID");
const QString LineNo = QStringLiteral("lineNo");
const QString CountryID = QStringLiteral("countryID");
const QString UseAccID = QStringLiteral("UseAccID");
const QString AccID = QStringLiteral("accID");
const QString FromDate = QStringLiteral("FromDate");
const QString ToDate = QStringLiteral("ToDate");
const QString IsSummary = QStringLiteral("isSummary");
} // namespace BillingReconParam

TdmRptBillingRecon::TdmRptBillingRecon()
{
    using db::FieldType;
    using namespace BillingReconParam;
    qryViewBillingRecon = AddQuery(QStringLiteral("qryViewBillingRecon"),
                                   QStringLiteral("exec dbo.spViewCdrSummary @InServiceID = :InServiceID, @lineNo = :lineNo, "
                                                  "@countryID = :countryID, @UseAccID = :UseAccID, @accID = :accID, "
                                                  "@FromDate = :FromDate, @ToDate = :ToDate, @isSummary = :isSummary"),
                                   {{InServiceID, FieldType::Integer},
                                    {LineNo, FieldType::WideString},
                                    {CountryID, FieldType::Integer},
                                    {UseAccID, FieldType::Boolean},
                                    {AccID, FieldType::Integer},
                                    {FromDate, FieldType::DateTime},
                                    {ToDate, FieldType::DateTime},
                                    // Declared Boolean by the server's first callers; the level goes as an integer.
                                    {IsSummary, FieldType::Integer}});
}

void TdmRptBillingRecon::Load(int InServiceID, const QString& LineNo, int CountryID, bool UseAccID, int AccID,
                              rtl::TDateTime FromDate, rtl::TDateTime ToDate, int IsSummary, const TAddRow& AddRow)
{
    db::Query& q = *qryViewBillingRecon;
    // Load's arguments have the same names as the constants, so the constants need their namespace
    // here; the bare name is the value to send.
    dbproc::SetDBIntParamValue(q.ParamByName(BillingReconParam::InServiceID), InServiceID);
    dbproc::SetDBIntParamValue(q.ParamByName(BillingReconParam::CountryID), CountryID);
    dbproc::SetDBIntParamValue(q.ParamByName(BillingReconParam::AccID), AccID);
    q.ParamByName(BillingReconParam::LineNo).SetAsString(LineNo);
    q.ParamByName(BillingReconParam::UseAccID).SetAsBoolean(UseAccID);
    q.ParamByName(BillingReconParam::FromDate).SetAsDateTime(FromDate);
    q.ParamByName(BillingReconParam::ToDate).SetAsDateTime(ToDate);
    q.ParamByName(BillingReconParam::IsSummary).SetAsInteger(IsSummary);
    dbproc::RefreshIt(q, false);
    // Closes the query when Load ends, also if AddRow throws halfway through the rows.
    const auto closed = qScopeGuard([&q] { q.Close(); });
    for (db::DataSet& row : TDataSetEnumerator(q)) {
        QStringList columns;
        // Starts at 1 because column 0 travels separately as AddRow's first argument. Column c
        // therefore sits at index c - 1 of the list: column 1 at 0, column 25 at 24. Fields are
        // found by name, so the order in which the server returns them does not matter.
        for (int c = 1; c < billingrecon::ColumnCount; ++c)
            columns << billingrecon::CellText(c, row.FieldByName(billingrecon::ColumnField(c)));
        AddRow(billingrecon::CellText(0, row.FieldByName(billingrecon::ColumnField(0))), columns);
    }
}

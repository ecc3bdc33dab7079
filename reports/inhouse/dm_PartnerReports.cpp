/*
 * Runs two stored procedures that list a partner's royalties and sales, and writes rows of text to
 * a CSV file. A constructor declares its query with typed parameters; Load fills them in and
 * passes the query to EachRow, which opens it, calls the caller's procedure once per row and
 * closes it. No rows are collected here, so the caller has to copy what it needs while its
 * procedure runs. The CSV functions keep no state and work on finished text.
 */
#include "dm_PartnerReports.h"
#include "core/data/un_OrvoBaseEnumerators.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/DataSet.h"
#include "reporting/text/un_ReportText.h"
#include <QSaveFile>
#include <QScopeGuard>

namespace PartnerParam {
// Used to declare the parameter in AddQuery and again to find it in Load, so a rename must also
// reach the :CompanyId in the SQL texts.
const QString CompanyId = QStringLiteral("CompanyId");
const QString AccID = QStringLiteral("AccID");
const QString SimSource = QStringLiteral("SIMsourceCustId");
const QString ActiveDateFrom = QStringLiteral("ActiveDateFrom");
const QString ActiveDateTo = QStringLiteral("ActiveDateTo");
const QString IgnoreDisconnected = QStringLiteral("IgnoreDisconnected");
} // namespace PartnerParam

namespace {

// The guard closes the query however the loop ends, also when Action throws. It needs a name: an
// unnamed guard would be destroyed at once and close the query before the first row.
void EachRow(db::Query& Query, const TPartnerRowProc& Action)
{
    dbproc::RefreshIt(Query, false);
    const auto closed = qScopeGuard([&Query] { Query.Close(); });
    for (db::DataSet& row : TDataSetEnumerator(Query))
        Action(row);
}

} // namespace

TdmRPTCrestovaRoyalty::TdmRPTCrestovaRoyalty()
{
    using db::FieldType;
    gryView = AddQuery(QStringLiteral("gryView"),
                       QStringLiteral("EXEC [dbo].[spViewCrestovaRoyaltyReport] @CompanyId = :CompanyId, @AccID = :AccID, "
                                      "@SIMsourceCustID= :SIMsourceCustID"),
                       {{PartnerParam::CompanyId, FieldType::Integer},
                        {PartnerParam::AccID, FieldType::Integer},
                        {QStringLiteral("SIMsourceCustID"), FieldType::Integer}});
}

void TdmRPTCrestovaRoyalty::Load(int CompanyId, int AccID, const TPartnerRowProc& Action, int SIMsourceCustId)
{
    gryView->ParamByName(PartnerParam::CompanyId).SetAsInteger(CompanyId);
    gryView->ParamByName(PartnerParam::AccID).SetAsInteger(AccID);
    dbproc::SetDBIntParamValue(gryView->ParamByName(PartnerParam::SimSource), SIMsourceCustId);
    EachRow(*gryView, Action);
}

TdmRPTCrestovaSales::TdmRPTCrestovaSales()
{
    using db::FieldType;
    gryView = AddQuery(QStringLiteral("gryView"),
                       QStringLiteral("EXEC [dbo].[spViewCrestovaSalesReport] @CompanyId = :CompanyId, @ActiveDateFrom = :ActiveDateFrom, "
                                      "@ActiveDateTo = :ActiveDateTo, @SIMsourceCustId = :SIMsourceCustId, "
                                      "@IgnoreDisconnected = :IgnoreDisconnected"),
                       {{PartnerParam::CompanyId, FieldType::Integer},
                        {PartnerParam::ActiveDateFrom, FieldType::DateTime},
                        {PartnerParam::ActiveDateTo, FieldType::DateTime},
                        {PartnerParam::SimSource, FieldType::Integer},
                        {PartnerParam::IgnoreDisconnected, FieldType::Boolean}});
}

void TdmRPTCrestovaSales::Load(int CompanyId, const INullDateTimePtr& ActiveDateFrom, const INullDateTimePtr& ActiveDateTo,
                               int SIMsourceCustId, bool IgnoreDisconnected, const TPartnerRowProc& Action)
{
    gryView->ParamByName(PartnerParam::CompanyId).SetAsInteger(CompanyId);
    // The two bounds are set independently, so the list can be open at one end only.
    dbproc::SetDBParamNullDateTimeValue(gryView->ParamByName(PartnerParam::ActiveDateFrom), ActiveDateFrom);
    dbproc::SetDBParamNullDateTimeValue(gryView->ParamByName(PartnerParam::ActiveDateTo), ActiveDateTo);
    dbproc::SetDBIntParamValue(gryView->ParamByName(PartnerParam::SimSource), SIMsourceCustId);
    gryView->ParamByName(PartnerParam::IgnoreDisconnected).SetAsBoolean(IgnoreDisconnected);
    EachRow(*gryView, Action);
}

namespace partner {

QString SimSourceMissingText()
{
    return QStringLiteral("The SIM source account of Crestova (customer %1) was not found.").arg(SimSourceCustID);
}

// Inner quotes are doubled before the outer pair is added, otherwise the outer pair would be
// doubled too: a"b,c becomes "a""b,c". An empty value leaves nothing between its commas, which
// keeps the later columns in place.
QString CsvLine(const QStringList& Values)
{
    QStringList out;
    for (const QString& v : Values) {
        if (v.contains(u',') || v.contains(u'"') || v.contains(u'\n') || v.contains(u'\r'))
            out << u'"' + QString(v).replace(u'"', QStringLiteral("\"\"")) + u'"';
        else
            out << v;
    }
    return out.join(u',');
}

void WriteCsvFile(const QString& FileName, const QList<QStringList>& Rows)
{
    QString text;
    for (const QStringList& row : Rows)
        text += CsvLine(row) + QStringLiteral("\r\n");
    // QSaveFile replaces the target only at commit, so a failed open or write leaves an existing
    // file as it was. The conditions run left to right: nothing is written without an open file or
    // committed after a failed write. Both values go into the message through one arg call, so a
    // "%2" within the file name is not replaced.
    QSaveFile f(FileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(AnsiBytes(text)) < 0 || !f.commit())
        throw EOrvoException(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, f.errorString()));
}

} // namespace partner

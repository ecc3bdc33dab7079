/*
 * Collects the data for one task's job sheet. The task row is loaded first because it supplies the
 * customer ID that six of the seven detail queries need; the notes query goes by task. The two
 * PABX results are copied into lists and their queries closed, while the other five are left open
 * after the refresh.
 */
#include "dm_JobSheet.h"
#include "core/data/un_ParamNames.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include <array>

namespace JobSheetParam {
const QString TaskID = QStringLiteral("TaskID");
const QString StockID = QStringLiteral("StockID");
const QString N = QStringLiteral("n");
} // namespace JobSheetParam

namespace {
const db::QueryParam CustParam{ParamName::CustID, db::FieldType::Integer};
const db::QueryParam TaskParam{JobSheetParam::TaskID, db::FieldType::Integer};
// The rows of a query as records of three texts; the query is closed after.
template <class T> std::vector<T> ReadAndClose(db::Query& Query, const std::array<const char*, 3>& Fields)
{
    // T is built from the three texts in the order of Fields, so that order must follow the
    // members of T. The query must already be open.
    std::vector<T> out;
    const auto text = [&](int i) { return Query.FieldByName(QString::fromLatin1(Fields[size_t(i)])).AsString(); };
    for (Query.First(); !Query.Eof(); Query.Next())
        out.push_back({text(0), text(1), text(2)});
    Query.Close();
    return out;
}
} // namespace

QString TrimOuterEmptyLines(const QString& Text)
{
    // Works on a copy, as replace changes its string in place. Windows line ends become single
    // line feeds first, so the result has line feeds only between its lines.
    QStringList lines = QString(Text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    // A line of blanks counts as empty, but kept lines keep their indent. Blank, "Fix line",
    // blank, "Test", blank becomes "Fix line", blank, "Test"; a text with nothing but blank lines
    // becomes empty.
    while (!lines.isEmpty() && lines.front().trimmed().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

TdmJobSheet::TdmJobSheet()
{
    qryTaskAndCust = AddQuery(QStringLiteral("qryTaskAndCust"), QStringLiteral("exec dbo.spGetTaskForJobSheet @TaskID = :TaskID"),
                              {TaskParam});
    qryReadEntities = AddQuery(QStringLiteral("qryReadEntities"),
                               QStringLiteral("exec dbo.spViewCustEntityItemsForJobSheet @custID = :CustID"), {CustParam});
    qryViewTaskNotesForJobSheetTask =
        AddQuery(QStringLiteral("qryViewTaskNotesForJobSheetTask"),
                 QStringLiteral("exec dbo.spViewTaskNotesForJobSheetTask @TaskID = :TaskID"), {TaskParam});
    qryViewQXOwnedEquipmentAtCust =
        AddQuery(QStringLiteral("qryViewQXOwnedEquipmentAtCust"),
                 QStringLiteral("exec dbo.spViewQXOwnedEquipmentAtCust @CustID = :CustID, @StockID = :StockID"),
                 {CustParam, {JobSheetParam::StockID, db::FieldType::Integer}});
    qryViewCustLastNSiteVisits =
        AddQuery(QStringLiteral("qryViewCustLastNSiteVisits"), QStringLiteral("exec dbo.spViewCustLastNSiteVisits @custID = :custID, @n = :n"),
                 {CustParam, {JobSheetParam::N, db::FieldType::Integer}});
    qryViewNetworksForJobsheet = AddQuery(QStringLiteral("qryViewNetworksForJobsheet"),
                                          QStringLiteral("exec dbo.spViewNetworksForJobsheet @CustID = :CustID"), {CustParam});
    qryCustPABXTech = AddQuery(QStringLiteral("qryCustPABXTech"),
                               QStringLiteral("exec  dbo.spViewPABXTechDetailForJobsheet @CustID = :CustID"), {CustParam});
    qryCustPABX = AddQuery(QStringLiteral("qryCustPABX"), QStringLiteral("exec dbo.spViewPABXDetailForJobsheet @CustID = :CustID"),
                           {CustParam});
}

db::DataSet* TdmJobSheet::GetViewDataset() { return qryTaskAndCust; }

void TdmJobSheet::DoLoad()
{
    // TaskID must be set before loading, as both the task query and the notes query take it from
    // there.
    qryTaskAndCust->ParamByName(JobSheetParam::TaskID).SetAsInteger(TaskID);
    // The task row has to be loaded before the details, since RefreshDetails reads the customer
    // from it.
    TdmReport::DoLoad();
    RefreshDetails();
}

void TdmJobSheet::RefreshDetails()
{
    // Reads the current task row, so calling this on its own requires that the task query is still
    // open.
    const int custID = qryTaskAndCust->FieldByName(ParamName::CustID).AsInteger();
    for (db::Query* q : {qryReadEntities, qryViewQXOwnedEquipmentAtCust, qryViewCustLastNSiteVisits, qryViewNetworksForJobsheet,
                         qryCustPABXTech, qryCustPABX})
        q->ParamByName(ParamName::CustID).SetAsInteger(custID);
    // Any stock type.
    qryViewQXOwnedEquipmentAtCust->ParamByName(JobSheetParam::StockID).Clear();
    qryViewTaskNotesForJobSheetTask->ParamByName(JobSheetParam::TaskID).SetAsInteger(TaskID);
    // Limits the site visits asked for to three.
    qryViewCustLastNSiteVisits->ParamByName(JobSheetParam::N).SetAsInteger(3);
    // All parameters are set by now; a value assigned after this loop would miss this refresh.
    for (db::Query* q : {qryViewQXOwnedEquipmentAtCust, qryCustPABXTech, qryCustPABX, qryReadEntities,
                         qryViewTaskNotesForJobSheetTask, qryViewCustLastNSiteVisits, qryViewNetworksForJobsheet})
        dbproc::RefreshIt(*q, false);

    // Both lists are replaced as a whole, so loading another task leaves no entries of the
    // previous one. The copies stay usable after their queries are closed.
    PabxTechnicians = ReadAndClose<TJobSheetPabxTech>(*qryCustPABXTech, {"Tech", "Company", "TelNos"});
    Pabxs = ReadAndClose<TJobSheetPabx>(*qryCustPABX, {"Model", "Make", "Note"});
}

QString TOrvoJobSheetInterface::GetJobBodyText() const
{
    // The text is taken from the task query at each call and not kept, so the task must be loaded
    // first.
    return TrimOuterEmptyLines(Dm().qryTaskAndCust->FieldByName(QStringLiteral("JobBody")).AsString());
}

/*
 * Feeds a console about one customer with two lists, the history log and the bandwidth entries,
 * and with the HTML page of a single entry from either. The usual path is to load a list, ask for
 * the ID of its current row and pass that ID to the matching HTML getter. An ID of -1 means that
 * no row is selected, and the getters answer it with an empty string. The list queries stay open
 * between calls, while the page queries are open only during a read.
 */
#include "dm_TechnicianManagementConsole.h"
#include "platform/data/DataSet.h"

namespace TechnicianConsoleParam {
// These names have to match the placeholders in the statements declared in the constructor,
// because parameters are looked up by name.
const QString CustID = QStringLiteral("custID");
const QString IncludeArchived = QStringLiteral("IncludeArchived");
const QString TMCId = QStringLiteral("TMCId");
const QString ID = QStringLiteral("id");
} // namespace TechnicianConsoleParam

namespace {

int SelectedID(const db::DataSet* List)
{
    // The order matters: the pointer is tested before it is used, and the dataset is known to be
    // open before it is asked for rows.
    if (!List || !List->Active() || List->IsEmpty())
        return -1;
    return List->FieldByName(QStringLiteral("id")).AsInteger();
}

// The page of one entry; the query is closed again.
QString ReadHTML(db::Query& Query, const QString& Param, const QString& Field, int ID)
{
    // The -1 from SelectedID ends here, so a console without a selection gets an empty page and no
    // query is sent.
    if (ID <= 0)
        return {};
    Query.Close();
    Query.ParamByName(Param).SetAsInteger(ID);
    Query.Open();
    // The text is copied out before the query closes, since the field's value belongs to the open
    // row. An ID without a row gives an empty string.
    const QString html = Query.IsEmpty() ? QString() : Query.FieldByName(Field).AsString();
    Query.Close();
    return html;
}

} // namespace

TdmTechnicianManagementConsole::TdmTechnicianManagementConsole()
{
    namespace P = TechnicianConsoleParam;
    qryViewTechnicianManagementConsoleForCust = AddQuery(
        QStringLiteral("qryViewTechnicianManagementConsoleForCust"),
        QStringLiteral("exec dbo.spViewTechnicianManagementConsoleForCust @custID = :custID, @IncludeArchived = :IncludeArchived"),
        {{P::CustID, db::FieldType::Integer}, {P::IncludeArchived, db::FieldType::Boolean}});
    qryGetTechnicianManagementConsoleHtmlForCust =
        AddQuery(QStringLiteral("qryGetTechnicianManagementConsoleHtmlForCust"),
                 QStringLiteral("exec dbo.spGetTechnicianManagementConsoleHtmlForCust @TMCId = :TMCId"),
                 {{P::TMCId, db::FieldType::Integer}});
    qryViewCustBandwidth = AddQuery(QStringLiteral("qryViewCustBandwidth"),
                                    QStringLiteral("exec dbo.spViewCustBandwidthForTechnicianManagementConsole @custID = :custID"),
                                    {{P::CustID, db::FieldType::Integer}});
    qryGetCustBandwidthHTML = AddQuery(QStringLiteral("qryGetCustBandwidthHTML"),
                                       QStringLiteral("exec dbo.spGetCustBandwidthHTMLItem @id = :id"),
                                       {{P::ID, db::FieldType::Integer}});
    // The braces copy the pointers, so this loop has to come after all four AddQuery assignments.
    for (db::Query* q : {qryViewTechnicianManagementConsoleForCust, qryGetTechnicianManagementConsoleHtmlForCust,
                         qryViewCustBandwidth, qryGetCustBandwidthHTML})
        q->SetCachedUpdates(true);
}

// Returns the module's own query, which the caller must not delete. The next call refills the same
// dataset, so rows from an earlier customer do not survive it.
db::DataSet* TdmTechnicianManagementConsole::LoadHistoryLog(int CustID, bool IncludeArchived)
{
    namespace P = TechnicianConsoleParam;
    db::Query& q = *qryViewTechnicianManagementConsoleForCust;
    // Closing first makes Open run the procedure again with the new values instead of keeping the
    // previous customer's rows.
    q.Close();
    q.ParamByName(P::CustID).SetAsInteger(CustID);
    q.ParamByName(P::IncludeArchived).SetAsBoolean(IncludeArchived);
    q.Open();
    return &q;
}

// Uses a separate query from the history log, so both lists can be open together and each keeps
// its own current row.
db::DataSet* TdmTechnicianManagementConsole::LoadBandwidth(int CustID)
{
    db::Query& q = *qryViewCustBandwidth;
    q.Close();
    q.ParamByName(TechnicianConsoleParam::CustID).SetAsInteger(CustID);
    q.Open();
    return &q;
}

// The result follows the dataset's cursor: it changes when the current row moves and is -1 before
// the first LoadHistoryLog.
int TdmTechnicianManagementConsole::GetSelectedHistoryLogID() const { return SelectedID(qryViewTechnicianManagementConsoleForCust); }
int TdmTechnicianManagementConsole::GetSelectedBandwidthID() const { return SelectedID(qryViewCustBandwidth); }

QString TdmTechnicianManagementConsole::GetHistoryLogItemHTML(int ID)
{
    return ReadHTML(*qryGetTechnicianManagementConsoleHtmlForCust, TechnicianConsoleParam::TMCId, QStringLiteral("HistoryLog"), ID);
}

// Expects an ID from the bandwidth list; history log IDs go to GetHistoryLogItemHTML, which runs
// another procedure.
QString TdmTechnicianManagementConsole::GetCustBandwidthHTML(int ID)
{
    return ReadHTML(*qryGetCustBandwidthHTML, TechnicianConsoleParam::ID, QStringLiteral("BandWidth"), ID);
}

void TdmTechnicianManagementConsole::CloseAllDatasets()
{
    // Once the two lists are closed, the selected-ID getters return -1 until a list is loaded
    // again. The query objects themselves remain and can be reopened.
    for (const auto& ds : DataSets())
        ds->Close();
}

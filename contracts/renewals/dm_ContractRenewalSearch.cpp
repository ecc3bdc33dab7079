/*
 * Runs the contract renewal search and reads from its open result. ViewCustContractRenewals sets
 * the parameters and refreshes the query, which then stays open, so GetCurrentContractID and
 * GetViewCustIDs depend on an earlier search and return -1 or an empty vector while it is closed.
 * LoadContractSearchSelectionList uses a second query, which it closes again once the rows are
 * copied.
 */
#include "dm_ContractRenewalSearch.h"
#include "core/data/un_dbProcedures.h"
#include "core/lists/un_IDStringList.h"
#include "platform/data/DataSet.h"

#include <QStringList>
#include <algorithm>

using db::FieldType;

namespace ContractRenewalSearchParam {
// These names must match the :names in the statements below and the parameter declarations, since
// ParamByName finds the parameters by them.
const QString custid = QStringLiteral("custid");
const QString OwnerID = QStringLiteral("OwnerID");
const QString OfficeID = QStringLiteral("OfficeID");
const QString ServicePersonID = QStringLiteral("ServicePersonID");
const QString OutServiceID = QStringLiteral("OutServiceID");
const QString FromDate = QStringLiteral("FromDate");
const QString ToDate = QStringLiteral("ToDate");
const QString Option = QStringLiteral("Option");
} // namespace ContractRenewalSearchParam


TdmContractRenewalSearch::TdmContractRenewalSearch()
{
    qrySearchContractRenewals =
        AddQuery(QStringLiteral("qrySearchContractRenewals"),
                 QStringLiteral("exec dbo.spViewCustContractRenewalSearch @custid = :custid, @OwnerID = :OwnerID, "
                                "@OfficeID = :OfficeID, @ServicePersonID = :ServicePersonID, @OutServiceID = :OutServiceID, "
                                "@FromDate = :FromDate, @ToDate = :ToDate"),
                 {{ContractRenewalSearchParam::custid, FieldType::Integer},
                  {ContractRenewalSearchParam::OwnerID, FieldType::Integer},
                  {ContractRenewalSearchParam::OfficeID, FieldType::Integer},
                  {ContractRenewalSearchParam::ServicePersonID, FieldType::Integer},
                  {ContractRenewalSearchParam::OutServiceID, FieldType::Integer},
                  {ContractRenewalSearchParam::FromDate, FieldType::DateTime},
                  {ContractRenewalSearchParam::ToDate, FieldType::DateTime}});
    qryContractSearchSelectionList =
        AddQuery(QStringLiteral("qryContractSearchSelectionList"),
                 QStringLiteral("exec dbo.spGetContractSearchSelectionList @Option = :Option"),
                 {{ContractRenewalSearchParam::Option, FieldType::Integer}});
}

void TdmContractRenewalSearch::ViewCustContractRenewals(int CustID, int OwnerID, int OfficeID, int ServicePersonID,
                                                        int OutServiceID, const INullDateTimePtr& FromDate,
                                                        const INullDateTimePtr& ToDate)
{
    db::Query& q = *qrySearchContractRenewals;
    q.ParamByName(ContractRenewalSearchParam::custid).SetAsInteger(CustID);
    q.ParamByName(ContractRenewalSearchParam::OwnerID).SetAsInteger(OwnerID);
    q.ParamByName(ContractRenewalSearchParam::OfficeID).SetAsInteger(OfficeID);
    q.ParamByName(ContractRenewalSearchParam::ServicePersonID).SetAsInteger(ServicePersonID);
    q.ParamByName(ContractRenewalSearchParam::OutServiceID).SetAsInteger(OutServiceID);
    dbproc::SetDBParamNullDateTimeValue(q.ParamByName(ContractRenewalSearchParam::FromDate), FromDate);
    dbproc::SetDBParamNullDateTimeValue(q.ParamByName(ContractRenewalSearchParam::ToDate), ToDate);
    // Comes after all seven parameters are set, so that the statement runs with the new values and
    // not those of the previous search.
    dbproc::RefreshIt(q, false);
}

int TdmContractRenewalSearch::GetCurrentContractID() const
{
    const db::Query* q = qrySearchContractRenewals;
    // Checked before the field is read, since a closed or empty result has no current row to take
    // ContractID from.
    if (!q || !q->Active() || q->IsEmpty())
        return -1;
    return dbproc::GetDBIntFieldValue(q->FieldByName(QStringLiteral("ContractID")));
}

// Walks the whole result and collects the customer texts without duplicates. Sorting happens
// before conversion, so rows with 9, 10 and 9 give "10", "9" and thus the IDs 10 and 9, in that
// order.
QVector<int> TdmContractRenewalSearch::GetViewCustIDs() const
{
    db::Query& q = *qrySearchContractRenewals;
    if (!q.Active())
        return {};
    QStringList texts;
    const QByteArray current = q.GetBookmark();
    // Keeps bound controls from following the cursor through every row. Each way out must call
    // EnableControls again, which is why the loop sits in a try block.
    q.DisableControls();
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            const QString text = q.FieldByName(QStringLiteral("custID")).AsString();
            if (!texts.contains(text))
                texts << text;
        }
    } catch (...) {
        q.EnableControls();
        throw;
    }
    // The former row is restored before the controls are enabled, so they do not show the last row
    // in between. An empty result may give no usable bookmark, hence both tests.
    if (!current.isEmpty() && q.BookmarkValid(current))
        q.GotoBookmark(current);
    q.EnableControls();
    std::sort(texts.begin(), texts.end());
    QVector<int> ids;
    for (const QString& text : texts) {
        bool ok = false;
        const int id = text.toInt(&ok);
        // Duplicates were removed by text, so two different texts that are no numbers add -1
        // twice.
        ids << (ok ? id : -1);
    }
    return ids;
}

void TdmContractRenewalSearch::LoadContractSearchSelectionList(int Option, TOrvoIDStringList& List)
{
    db::Query& q = *qryContractSearchSelectionList;
    q.ParamByName(ContractRenewalSearchParam::Option).SetAsInteger(Option);
    // Runs before List is cleared: if the refresh raises, the caller's list keeps its old entries.
    dbproc::RefreshIt(q, false);
    try {
        List.Clear();
        for (q.First(); !q.Eof(); q.Next())
            List.Add(q.FieldByName(QStringLiteral("Description")).AsString(), q.FieldByName(QStringLiteral("ID")).AsInteger());
    } catch (...) {
        // The query is closed on failure as well; List then holds the rows added up to that point.
        q.Close();
        throw;
    }
    q.Close();
}

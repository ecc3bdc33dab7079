/*
 * Reads, stores and deletes the report subscriptions through stored procedures whose commands the
 * constructor prepares once and the methods reuse. Each call sets its parameters, runs the command
 * and, where rows come back, walks them and closes the query again. Because the query objects are
 * shared members, a read must be finished before the same read starts again on the same object.
 */
#include "dm_CustBillingReports.h"
#include "core/data/un_ParamNames.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_IDStrings.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

TdmCustBillingReports::TdmCustBillingReports()
{
    using namespace CustBillingReportsParam;
    // This query and the next call the same procedure but name a different argument each; the
    // argument left out takes its default in the database.
    qryLoadAllReportsForCust = AddQuery(QStringLiteral("qryLoadAllReportsForCust"),
                                        QStringLiteral("exec dbo.spViewBillingReportsByCustOrContact @custId = :custID"),
                                        {{ParamName::CustID, FieldType::Integer}});
    qryLoadAllReportsForContact = AddQuery(QStringLiteral("qryLoadAllReportsForContact"),
                                           QStringLiteral("exec dbo.spViewBillingReportsByCustOrContact @contactID = :contactID"),
                                           {{ParamName::ContactID, FieldType::Integer}});
    spUpdateContactReport = AddStoredProc(QStringLiteral("spUpdateContactReport"), QStringLiteral("dbo.spUpdateContactReport"),
                                          {{ParamName::ContactID, FieldType::Integer, ParamDirection::Input},
                                           {ParamName::CustID, FieldType::Integer, ParamDirection::Input},
                                           {outServiceId, FieldType::Integer, ParamDirection::Input},
                                           {reportTypeId, FieldType::Integer, ParamDirection::Input},
                                           {reportFormatId, FieldType::Integer, ParamDirection::Input},
                                           {selected, FieldType::Boolean, ParamDirection::Input}});
    spDeleteContactReport = AddStoredProc(QStringLiteral("spDeleteContactReport"), QStringLiteral("dbo.spDeleteContactReport"),
                                          {db::ReturnValue, {ParamName::ID, FieldType::Integer, ParamDirection::Input}});
}

void TdmCustBillingReports::LoadAllForCust(int CustID, IOwnedItemList& AList)
{
    // Emptied before the query runs, so a failing query leaves an empty list and not the rows of
    // the previous customer.
    AList.Clear();
    db::Query& q = *qryLoadAllReportsForCust;
    dbproc::SetDBIntParamValue(q.ParamByName(ParamName::CustID), CustID);
    dbproc::RefreshIt(q, false);
    // Closes the query on leaving the method, also when a missing field or a failed conversion
    // raises in the middle of the loop.
    struct TCloser {
        db::Query& Q;
        ~TCloser() { Q.Close(); }
    } closer{q};
    const auto field = [&q](const char* Name) -> const db::Field& { return q.FieldByName(QLatin1String(Name)); };
    for (q.First(); !q.Eof(); q.Next()) {
        auto item = IntfCast<IIDStringWithSubItems>(AList.Add());
        item->setIdDescription(field("ID").AsInteger(), field("AcctName").AsString());
        const auto sub = [&item](int ID, const QString& Text) { item->AddSubItem()->setIdDescription(ID, Text); };
        // The order of these calls is the contract with CustBillingReportsSubItem: the service
        // lands at index 0, the person at 3 and PersonAt at 6. Moving or inserting a call means
        // changing the enum as well.
        sub(dbproc::GetDBIntFieldValue(field("outServiceId")), field("OutService").AsString());
        sub(dbproc::GetDBIntFieldValue(field("ReportTypeID")), field("ReportType").AsString());
        sub(dbproc::GetDBIntFieldValue(field("reportFormatId")), field("Format").AsString());
        sub(dbproc::GetDBIntFieldValue(field("PersonID")), field("FullName").AsString());
        // The last three sub-items are plain text without an ID of their own, hence -1.
        sub(-1, field("EmailAddr").AsString());
        sub(-1, field("PersonInactive").AsBoolean() ? QStringLiteral("Inactive") : QStringLiteral("Active"));
        sub(-1, field("PersonIsAt").AsString());
    }
}

void TdmCustBillingReports::ForEachReportOfContact(int ContactID, const std::function<void(db::DataSet&)>& ARow)
{
    // Without a person the query isn't run at all, so ARow is not called.
    if (ContactID == -1)
        return;
    db::Query& q = *qryLoadAllReportsForContact;
    // Set directly, without the conversion of -1 to NULL, because -1 has already returned above.
    q.ParamByName(ParamName::ContactID).SetAsInteger(ContactID);
    dbproc::RefreshIt(q, false);
    struct TCloser {
        db::Query& Q;
        ~TCloser() { Q.Close(); }
    } closer{q};
    // ARow gets the query itself, standing on the current row. It should read the fields it needs
    // and leave the cursor alone, and it must not keep the reference, since the query closes after
    // the loop. If ARow raises, the remaining rows are skipped and the query still closes.
    for (q.First(); !q.Eof(); q.Next())
        ARow(q);
}

void TdmCustBillingReports::UpdateContactReport(int contactId, int custId, int outServiceId, int reportTypeId, int reportFormatId,
                                                bool selected)
{
    namespace P = CustBillingReportsParam;
    db::StoredProc& sp = *spUpdateContactReport;
    // For custId 42 and outServiceId -1 the procedure receives 42 and NULL, the NULL standing for
    // all services.
    dbproc::SetDBIntParamValue(sp.ParamByName(ParamName::ContactID), contactId);
    dbproc::SetDBIntParamValue(sp.ParamByName(ParamName::CustID), custId);
    dbproc::SetDBIntParamValue(sp.ParamByName(P::outServiceId), outServiceId);
    dbproc::SetDBIntParamValue(sp.ParamByName(P::reportTypeId), reportTypeId);
    dbproc::SetDBIntParamValue(sp.ParamByName(P::reportFormatId), reportFormatId);
    sp.ParamByName(P::selected).SetAsBoolean(selected);
    dbproc::RefreshIt(sp, false);
}

void TdmCustBillingReports::DeleteContactReport(int ID)
{
    db::StoredProc& sp = *spDeleteContactReport;
    dbproc::SetDBIntParamValue(sp.ParamByName(ParamName::ID), ID);
    dbproc::RefreshIt(sp, false);
}

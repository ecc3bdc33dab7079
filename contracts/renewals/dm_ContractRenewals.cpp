/*
 * Moves a contract's renewals between the database and a renewal list. ReadRenewals runs a view
 * query and turns each row into an item that is selected and not marked for deletion, the state in
 * which WriteRenewals skips it. An edit must therefore clear the selection or set the deletion
 * mark for the item to reach one of the two stored procedures. The statements are prepared once in
 * the constructor and reused for each call.
 */
#include "dm_ContractRenewals.h"
#include "un_ContractRenewals.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"

using db::FieldType;

namespace ContractRenewalsParam {
// Without the at sign this is the :ContractID of the view statement; the names starting with @
// belong to the stored procedures. The two kinds are not interchangeable.
const QString ContractID = QStringLiteral("ContractID");
const QString AtContractRenewalId = QStringLiteral("@contractRenewalId");
const QString AtContractID = QStringLiteral("@ContractID");
const QString AtRenewalDate = QStringLiteral("@RenewalDate");
const QString AtSignedDate = QStringLiteral("@SignedDate");
const QString AtSalesDate = QStringLiteral("@SalesDate");
const QString AtTermId = QStringLiteral("@termId");
const QString AtDealSheetId = QStringLiteral("@dealSheetId");
const QString AtMustDelete = QStringLiteral("@mustDelete");
// Spelled so by the server.
const QString AtContracRenewalId = QStringLiteral("@contracRenewalId");
} // namespace ContractRenewalsParam


TdmContractRenewals::TdmContractRenewals()
{
    qryViewRenewalsForContract =
        AddQuery(QStringLiteral("qryViewRenewalsForContract"),
                 QStringLiteral("exec dbo.spViewContractRenewalsForOrvo @ContractID = :ContractID"),
                 {{ContractRenewalsParam::ContractID, FieldType::Integer}});
    // @mustDelete is declared as the server has it and never set.
    spUpdateContractRenewals = AddStoredProc(QStringLiteral("spUpdateContractRenewals"), QStringLiteral("dbo.spUpdateContractRenewals"),
                                             {db::ReturnValue,
                                              {ContractRenewalsParam::AtContractRenewalId, FieldType::Integer},
                                              {ContractRenewalsParam::AtContractID, FieldType::Integer},
                                              {ContractRenewalsParam::AtRenewalDate, FieldType::DateTime},
                                              {ContractRenewalsParam::AtSignedDate, FieldType::DateTime},
                                              {ContractRenewalsParam::AtSalesDate, FieldType::DateTime},
                                              {ContractRenewalsParam::AtTermId, FieldType::Integer},
                                              {ContractRenewalsParam::AtDealSheetId, FieldType::Integer},
                                              {ContractRenewalsParam::AtMustDelete, FieldType::Boolean}});
    // Takes the renewal ID alone, so a deletion does not depend on the contract ID handed to
    // WriteRenewals.
    spDeleteContractRenewal = AddStoredProc(QStringLiteral("spDeleteContractRenewal"), QStringLiteral("dbo.spDeleteContractRenewal"),
                                            {db::ReturnValue, {ContractRenewalsParam::AtContracRenewalId, FieldType::Integer}});
}

void TdmContractRenewals::ReadRenewals(int ContractID, TOrvoContractRenewalList& List)
{
    // Cleared before the query runs, so a failing refresh leaves the list empty and not filled
    // with another contract's renewals.
    List.Clear();
    db::Query& q = *qryViewRenewalsForContract;
    q.ParamByName(ContractRenewalsParam::ContractID).SetAsInteger(ContractID);
    dbproc::RefreshIt(q, false);
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            TOrvoContractRenewalItem* item = List.AddRenewal();
            // Selected means unchanged here: WriteRenewals passes over such an item unless it is
            // marked for deletion.
            item->SetSelected(true);
            const IContractRenewalItemPtr r = item->GetIntf();
            const int id = dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ContractRenewalID")));
            // The ID is kept in both the list item and its renewal interface. WriteRenewals reads
            // the interface's value, so the two have to be set together.
            item->SetID(id);
            r->SetRenewalId(id);
            // The getter hands out the renewal's own date object and the helper fills it in place,
            // so no setter follows. The three dates below work the same way.
            dbproc::GetDbFieldAsNullDateTime(q.FieldByName(QStringLiteral("ActiveOrRenewalDate")), r->GetRenewalDate());
            dbproc::GetDbFieldAsNullDateTime(q.FieldByName(QStringLiteral("SignedDate")), r->GetSignedDate());
            dbproc::GetDbFieldAsNullDateTime(q.FieldByName(QStringLiteral("SalesDate")), r->GetSalesDate());
            dbproc::GetDbFieldAsNullDateTime(q.FieldByName(QStringLiteral("ExpiryDate")), r->GetExpiryDate());
            r->SetCompletedMonths(float(q.FieldByName(QStringLiteral("CompletedMonths")).AsFloat()));
            r->SetContractTermId(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ContractTermId"))));
            r->SetContractTermDescription(q.FieldByName(QStringLiteral("ContractTermDescription")).AsString());
            r->SetContractTermMonths(q.FieldByName(QStringLiteral("ContractTermMonths")).AsInteger());
            r->SetDealSheetDescription(q.FieldByName(QStringLiteral("DealSheetDescription")).AsString());
            r->SetDealSheetId(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("DealSheetId"))));
            r->SetMayDelete(dbproc::GetDBFieldAsBoolean(q.FieldByName(QStringLiteral("MayDelete"))));
            r->SetMustDelete(false);
        }
    } catch (...) {
        // Closes the query before passing the exception on; items read before the failing row
        // remain in List.
        q.Close();
        throw;
    }
    q.Close();
}

// Gives each item one of three outcomes. With a new unselected item (-1), a selected item 12 and
// an item 7 marked for deletion, it runs the update procedure once, skips 12 and deletes 7. The
// items themselves are not changed, so a new one still has RenewalId -1 afterwards; ReadRenewals
// fetches its stored ID.
void TdmContractRenewals::WriteRenewals(int ContractID, const TOrvoContractRenewalList& List)
{
    for (int i = 0; i < List.Count(); ++i) {
        const TOrvoContractRenewalItem* item = List.Renewal(i);
        const IContractRenewalItemPtr r = item->GetIntf();
        // Tested before the selection, so a marked item is deleted even while selected and is not
        // also written.
        if (r->GetMustDelete()) {
            spDeleteContractRenewal->ParamByName(ContractRenewalsParam::AtContracRenewalId).SetAsInteger(r->GetRenewalId());
            spDeleteContractRenewal->ExecProc();
        } else if (!item->GetSelected()) {
            // One procedure object serves all items, so every value that differs between them has
            // to be set anew in each round, or the previous item's would be sent.
            db::StoredProc& sp = *spUpdateContractRenewals;
            // -1 goes as null (the server inserts); 0, the activation row, as 0.
            dbproc::SetDBIntParamValue(sp.ParamByName(ContractRenewalsParam::AtContractRenewalId), r->GetRenewalId());
            // Taken from the argument, not from the item, so the whole list is written to this one
            // contract.
            sp.ParamByName(ContractRenewalsParam::AtContractID).SetAsInteger(ContractID);
            dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(ContractRenewalsParam::AtRenewalDate), r->GetRenewalDate());
            dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(ContractRenewalsParam::AtSignedDate), r->GetSignedDate());
            dbproc::SetDBParamNullDateTimeValue(sp.ParamByName(ContractRenewalsParam::AtSalesDate), r->GetSalesDate());
            // The term ID goes unchanged, whereas the deal sheet ID below uses the same helper as
            // the renewal ID, so -1 for no deal sheet goes as null.
            sp.ParamByName(ContractRenewalsParam::AtTermId).SetAsInteger(r->GetContractTermId());
            dbproc::SetDBIntParamValue(sp.ParamByName(ContractRenewalsParam::AtDealSheetId), r->GetDealSheetId());
            sp.ExecProc();
        }
    }
}

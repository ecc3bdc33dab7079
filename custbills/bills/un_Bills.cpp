/*
 * Passes a caller's choices to the queries of the bills data module and hands back the result as
 * an open data set or a single value. The customer and account setters fill parameters of the bill
 * list, which is loaded afterwards in a separate call. The balance and the financial summary take
 * their keys as arguments and do not touch the stored selection. Saving payments keeps the objects
 * in memory in step with the database when the transaction fails.
 */
#include "un_Bills.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_OrvoLists.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include "core/data/un_ParamNames.h"

#include <utility>
#include <vector>

void TOrvoBills::SetCustID(int Value)
{
    FCustID = Value;
    dbproc::SetDBIntParamValue(Bills().qryViewCustBills->ParamByName(ParamName::CustID), Value);
}

void TOrvoBills::SetAccID(int Value)
{
    FAccID = Value;
    dbproc::SetDBIntParamValue(Bills().qryViewCustBills->ParamByName(BillsParam::AccID), Value);
}

int TOrvoBills::SelectedCustBill() const
{
    const db::DataSet* list = DataSetViewCustBills();
    if (!list->Active() || list->IsEmpty())
        return -1;
    return dbproc::GetDBIntFieldValue(list->FieldByName(QStringLiteral("BillID")));
}

rtl::Currency TOrvoBills::GetOutstandingBalance(int CustID)
{
    db::Query& q = *Bills().qryOutstandingBalance;
    // Closed first, so that Open runs the query again for this customer. An empty result counts as
    // a zero balance.
    q.Close();
    dbproc::SetDBIntParamValue(q.ParamByName(ParamName::CustID), CustID);
    q.Open();
    const rtl::Currency balance = q.IsEmpty() ? rtl::Currency() : q.Fields(0).AsCurrency();
    q.Close();
    return balance;
}

void TOrvoBills::LoadFinancialSummary(int AccID, const QString& IncludeStr)
{
    db::Query& q = *Bills().qryViewFinancialSummary;
    q.Close();
    dbproc::SetDBIntParamValue(q.ParamByName(BillsParam::AccID), AccID);
    q.ParamByName(BillsParam::IncludeStr).SetAsString(IncludeStr);
    q.Open();
}

void TOrvoBills::LoadFinancialSummaryOptions() { dbproc::RefreshIt(*Bills().qryViewFinancialSummaryOptions, false); }

void TOrvoBills::LoadBillTransactionTypes(int CustID, TOrvoTransPaymentTypes TransactionType)
{
    // The enumerator travels as its integer value, so renumbering the type changes what the query
    // receives.
    Bills().LoadCustDirectDebits(CustID, int(TransactionType));
}

void TOrvoBills::SavePayments(IList& Payments)
{
    // What the new payments held before the save: a rolled-back save leaves
    // them new again, so that saving them once more inserts them.
    std::vector<std::pair<IOrvoCustPaymentPtr, std::shared_ptr<TOrvoCustPayment>>> fresh;
    for (int i = 0; i < Payments.Count(); ++i) {
        const auto payment = std::dynamic_pointer_cast<IOrvoCustPayment>(Payments.Item(i));
        if (!payment)
            RaiseIntfCastError();
        // Only unsaved payments need a snapshot, taken before Save can give them an ID.
        if (payment->GetID() == -1) {
            auto before = std::make_shared<TOrvoCustPayment>();
            before->Copy_(*payment);
            // The copy leaves the reference out; a payment saved again needs it.
            before->SetReference(payment->GetReference());
            fresh.emplace_back(payment, before);
        }
    }
    try {
        dbproc::DoInTransaction(*GetDatabaseConnection(), [&] {
            for (int i = 0; i < Payments.Count(); ++i)
                std::dynamic_pointer_cast<IOrvoCustPayment>(Payments.Item(i))->Save();
        });
    } catch (...) {
        for (const auto& [payment, before] : fresh) {
            // Still -1 means that no ID was assigned, so there is nothing to undo.
            if (payment->GetID() == -1)
                continue;
            if (auto* row = dynamic_cast<TOrvoID*>(payment.get())) {
                row->GetDataModule()->GetDataSet()->Close();
                row->GetDataModule()->Add();
            }
            payment->Copy_(*before);
            payment->SetReference(before->GetReference());
        }
        // Rethrown after the restore, so the caller still learns that the save failed.
        throw;
    }
}

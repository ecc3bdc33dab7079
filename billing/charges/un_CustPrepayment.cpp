/*
 * Loads a customer's prepayment rows and works out a running balance for each service. The balance
 * does not come from the query: LoadCustPrepayments stores the amounts first and then calls
 * CalculateBalances, which walks the list backwards. The setters do not refresh balances, so after
 * a change of amounts, services or order that method has to run again.
 */
#include "un_CustPrepayment.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/data/ParamDecls.h"

namespace CustPrepaymentParam {
const QString CustID = QStringLiteral("CustID");
} // namespace CustPrepaymentParam

void TOrvoCustPrepayment::Assign(const TOrvoItem& Source)
{
    TOrvoItem::Assign(Source);
    if (const auto* src = dynamic_cast<const TOrvoCustPrepayment*>(&Source)) {
        FCustID = src->FCustID;
        FServiceID = src->FServiceID;
        FTransactionAmount = src->FTransactionAmount;
        FBalance = src->FBalance;
        FTimestamped = src->FTimestamped;
    }
}

TOrvoCustPrepaymentList::TOrvoCustPrepaymentList() : TOrvoItemList(TOrvoItemClass::Of<TOrvoCustPrepayment>()) {}

TOrvoCustPrepayment* TOrvoCustPrepaymentList::GetItem(int Index) const
{
    // The cast is unchecked and relies on the item class named in the constructor.
    return static_cast<TOrvoCustPrepayment*>(TOrvoItemList::GetItem(Index));
}

void TOrvoCustPrepaymentList::CalculateBalances()
{
    rtl::Currency running;
    int service = 0;
    // For services 5, 5, 7 with amounts 10, -4, 20 the walk gives 20 to the last item, starts
    // again from zero for service 5 and gives -4, then 6.
    for (int i = Count() - 1; i >= 0; --i) {
        TOrvoCustPrepayment* item = GetItem(i);
        // Only neighbours are compared, so rows of one service that are not adjacent would get
        // separate sums.
        if (i == Count() - 1 || item->GetServiceID() != service)
            running = rtl::Currency();
        service = item->GetServiceID();
        running = running + item->GetTransactionAmount();
        item->SetBalance(running);
    }
}

void LoadCustPrepayments(db::Connection& Connection, int CustID, TOrvoCustPrepaymentList& Prepayments)
{
    db::Query q(&Connection);
    q.SetSQL(QStringLiteral("exec dbo.spViewCustPrepayments @custId = :CustID"));
    db::DeclareParams(q, {{CustPrepaymentParam::CustID, db::FieldType::Integer}});
    q.ParamByName(CustPrepaymentParam::CustID).SetAsInteger(CustID);
    q.Open();
    Prepayments.Clear();
    for (q.First(); !q.Eof(); q.Next()) {
        auto* item = static_cast<TOrvoCustPrepayment*>(Prepayments.Add());
        item->SetID(-1);
        item->SetCustID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("CustID"))));
        item->SetServiceID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ServiceID"))));
        item->SetTransactionAmount(q.FieldByName(QStringLiteral("TransactionAmount")).AsCurrency());
        const db::Field& stamped = q.FieldByName(QStringLiteral("Timestamped"));
        // A null time is stored as 0, the value a new item starts with.
        item->SetTimestamped(stamped.IsNull() ? rtl::TDateTime(0) : stamped.AsDateTime());
    }
    q.Close();
    Prepayments.CalculateBalances();
}

// Procedures of customers' charges and prepayments: the charges offered to a
// customer with its choices, the save of one choice, and the prepayments.
#include "ChargesDatabase.h"
#include "database/procedures/customers/CustomerRecordDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// The view and the save work on the same key of customer, service and stock item: a row in
// dbo.CustOutServiceCharge means the charge is chosen, and no row means it is not.
void RegisterChargesProcedures()
{
    // Every charge the company's services offer under the master status, with
    // the customer's amount where it has chosen the charge. A customer not
    // saved yet (ID 0 or less, or null) gets the preselected charges ticked.
    RegisterProcedure(
        QStringLiteral("dbo.spViewCustOutServiceCharges"), {Int("@CustID"), Int("@CompanyID"), Int("@MasterStatusId").Opt()},
        [](ProcContext& c) {
            // The raw argument is kept because it is bound to the query as it stands; a null or
            // unsaved ID matches no chosen charge there, so the rows fall back to the defaults.
            const QVariant cust = c.Arg(QStringLiteral("@CustID"));
            const bool isNew = cust.isNull() || cust.toInt() <= 0;
            // Values bind by position: new-customer flag, company, customer, master status. A
            // chosen charge of 80 against a default of 100 gives Charge 80 and Selected 1; without
            // a choice Charge is 100, and Selected is 1 only for a new customer's preselected
            // charge. With a null master status only the charges tied to no status remain, as
            // comparing with null is not true.
            c.Select(QStringLiteral(
                         "select d.StockID, coalesce(cc.Charge, d.DefaultCharge) as Charge, d.DefaultCharge, "
                         "st.Description as StockDesc, "
                         "case when cc.CustID is not null then 1 when ? = 1 and d.Preselected = 1 then 1 else 0 end as Selected, "
                         "d.ServiceID, s.Description as ServiceDesc, d.AllowEdit, cc.LastModified, "
                         "trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) as LastModifiedBy, "
                         "coalesce(st.OnceOffCharge, 0) as OnceOff, coalesce(cc.ForDealer, 0) as ForDealer "
                         "from dbo.ServiceDefaultCharge d "
                         "join dbo.Service s on s.serviceID = d.ServiceID and s.CompanyID = ? "
                         "left join dbo.Stock st on st.StockID = d.StockID "
                         "left join dbo.CustOutServiceCharge cc on cc.CustID = ? and cc.ServiceID = d.ServiceID "
                         "and cc.StockID = d.StockID "
                         "left join dbo.CustContact p on p.contactID = cc.LastModifiedByID "
                         "where d.MasterStatusID is null or d.MasterStatusID = ? "
                         "order by s.Description, st.Description, d.StockID"),
                     {isNew ? 1 : 0, c.Arg(QStringLiteral("@CompanyID")), cust, c.Arg(QStringLiteral("@MasterStatusId"))},
                     {IntColumn("Selected"), TextColumn("StockDesc"), TextColumn("ServiceDesc"), TextColumn("LastModifiedBy"),
                      BitColumn("OnceOff"), BitColumn("ForDealer"), {QStringLiteral("Charge"), db::FieldType::Currency},
                      DateColumn("LastModified")});
        });

    // A ticked charge is stored (or its amount and dealer flag changed) with
    // the time and the session's user; an unticked one is removed.
    RegisterProcedure(QStringLiteral("dbo.spUpdateCustOutserviceCharges"),
                      {Int("@CustID"), Int("@ServiceID"), Int("@StockID"), Money("@Charge"), Bit("@ForDealer").Opt(false),
                       Bit("@Selected").Opt(false)},
                      [](ProcContext& c) {
                          // This comes before any write, so a refused user leaves the stored
                          // choice as it was.
                          RequireCustomerFormSaveRight(c);
                          // The order matches both the delete's conditions and the first three
                          // columns of the insert, which share this list.
                          const QVariantList key{c.Arg(QStringLiteral("@CustID")), c.Arg(QStringLiteral("@ServiceID")),
                                                 c.Arg(QStringLiteral("@StockID"))};
                          // Deleting first serves each case: an unticked charge is then done, a
                          // new one finds nothing to delete, and a changed one is written afresh
                          // without a duplicate.
                          c.Exec(QStringLiteral("delete from dbo.CustOutServiceCharge where CustID = ? and ServiceID = ? "
                                                "and StockID = ?"),
                                 key);
                          if (c.ArgBool(QStringLiteral("@Selected"))) {
                              // A session with no contact (0 or less) stores null as the modifier,
                              // and the view then shows an empty name.
                              const int contact = c.GetSession().ContextContactId();
                              c.Exec(QStringLiteral("insert into dbo.CustOutServiceCharge (CustID, ServiceID, StockID, Charge, "
                                                    "ForDealer, LastModified, LastModifiedByID) values (?, ?, ?, ?, ?, getdate(), ?)"),
                                     key + QVariantList{c.Arg(QStringLiteral("@Charge")),
                                                        c.ArgBool(QStringLiteral("@ForDealer")) ? 1 : 0,
                                                        contact > 0 ? QVariant(contact) : QVariant()});
                          }
                          c.SetReturnValue(0);
                      });

    // The ID as last sort key keeps transactions of one service with equal times in a steady
    // order.
    RegisterProcedure(QStringLiteral("dbo.spViewCustPrepayments"), {Int("@custId")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select CustID, ServiceID, TransactionAmount, Timestamped from dbo.CustPrepayment "
                                "where CustID = ? order by ServiceID, Timestamped, ID"),
                 {c.Arg(QStringLiteral("@custId"))});
    });
}

// Procedures of the additional account numbers: one row, a customer's list,
// the search list, and the save of one entry (insert, update or delete).
#include "AdditionalAccountsDatabase.h"
#include "database/procedures/customers/CustomerRecordDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// Four procedures read dbo.Import_Cust and one writes it. They share no state in this code: each
// call works from its own arguments and the table.
void RegisterAdditionalAccountsProcedures()
{
    // Unlike the search view further down, this result includes the Password column, as does the
    // customer's list.
    RegisterProcedure(QStringLiteral("dbo.spGetAdditionalAccount"), {Int("@ID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ID, AcctNo, CustID, ServiceID, Password, UserName from dbo.Import_Cust where ID = ?"),
                 {c.Arg(QStringLiteral("@ID"))});
    });

    // The short form of the procedure above, for a caller that needs only the service and the
    // account number.
    RegisterProcedure(QStringLiteral("dbo.spGetAdditionalActNo"), {Int("@Id")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ServiceID, AcctNo from dbo.Import_Cust where ID = ?"), {c.Arg(QStringLiteral("@Id"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewAdditionalAccNos"), {Int("@CustID")}, [](ProcContext& c) {
        // The left join keeps an account whose service row is missing; its ServiceDesc is then
        // null. The final i.ID gives entries with the same service and number a fixed order.
        c.Select(QStringLiteral("select i.ID, i.AcctNo as acctNo, s.Description as ServiceDesc, i.ServiceID, i.Password, i.UserName "
                                "from dbo.Import_Cust i left join dbo.Service s on s.serviceID = i.ServiceID "
                                "where i.CustID = ? order by s.Description, i.AcctNo, i.ID"),
                 {c.Arg(QStringLiteral("@CustID"))}, {TextColumn("ServiceDesc")});
    });

    // The search list leaves the passwords out: no list shows them.
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewAdditionalAccounts"),
                        .Select = QStringLiteral("select i.ID, i.CustID, i.ServiceID, s.Description as ServiceDesc, i.AcctNo, "
                                                 "i.UserName from dbo.Import_Cust i "
                                                 "left join dbo.Service s on s.serviceID = i.ServiceID where 1 = 1"),
                        .Columns = {{QStringLiteral("ServiceDesc"), QStringLiteral("s.Description")},
                                    {QStringLiteral("AcctNo"), QStringLiteral("i.AcctNo")},
                                    {QStringLiteral("UserName"), QStringLiteral("i.UserName")}},
                        .OrderBy = QStringLiteral("order by s.Description, i.AcctNo"),
                        .Types = {TextColumn("ServiceDesc")},
                        .Extra = {Int("@CustID").Opt()},
                        .Filter = [](ProcContext& c, QString& sql, QVariantList& values) {
                            // Without a customer the search covers the accounts of all customers.
                            // The condition can be appended because the select already ends in a
                            // where clause.
                            if (HasId(c, QStringLiteral("@CustID"))) {
                                sql += QStringLiteral(" and i.CustID = ?");
                                values << c.Arg(QStringLiteral("@CustID"));
                            }
                        }});

    // An entry not stored yet (ID -1, 0 or null) is inserted, unless it is
    // marked for deletion: then it never reached the table and nothing is done.
    // A stored entry is deleted or updated; only the customer's own row is touched.
    RegisterProcedure(QStringLiteral("dbo.spUpdateAdditionalAccNos"),
                      {Int("@ID"), Int("@ServiceID"), Int("@CustID"), Text("@AcctNo", 16), Text("@Password", 200),
                       Text("@UserName", 50), Bit("@DoDelete").Opt(false)},
                      [](ProcContext& c) {
                          // Comes before any argument is read or row changed. No result is checked
                          // here, so a refusal can stop the save only by throwing.
                          RequireCustomerFormSaveRight(c);
                          const QVariant id = c.Arg(QStringLiteral("@ID"));
                          // Decides between the branches below: ID 12 is updated or deleted, while
                          // -1 leads to an insert.
                          const bool stored = !id.isNull() && id.toInt() > 0;
                          const QVariant cust = c.Arg(QStringLiteral("@CustID"));
                          // Tested first, so a marked entry never reaches the update or the
                          // insert, and its other fields are ignored.
                          if (c.ArgBool(QStringLiteral("@DoDelete"))) {
                              if (stored)
                                  c.Exec(QStringLiteral("delete from dbo.Import_Cust where ID = ? and CustID = ?"), {id, cust});
                          } else if (stored) {
                              // CustID is compared but not set, so an account cannot be moved to
                              // another customer here. If the ID belongs to another customer, no
                              // row matches and nothing changes.
                              c.Exec(QStringLiteral("update dbo.Import_Cust set ServiceID = ?, AcctNo = ?, Password = ?, "
                                                    "UserName = ? where ID = ? and CustID = ?"),
                                     {c.Arg(QStringLiteral("@ServiceID")), c.Arg(QStringLiteral("@AcctNo")),
                                      c.Arg(QStringLiteral("@Password")), c.Arg(QStringLiteral("@UserName")), id, cust});
                          } else {
                              // @ID is left out of the insert and the new row's ID is not handed
                              // back, so a caller that needs it has to read the list again.
                              c.Exec(QStringLiteral("insert into dbo.Import_Cust (CustID, ServiceID, AcctNo, Password, UserName) "
                                                    "values (?, ?, ?, ?, ?)"),
                                     {cust, c.Arg(QStringLiteral("@ServiceID")), c.Arg(QStringLiteral("@AcctNo")),
                                      c.Arg(QStringLiteral("@Password")), c.Arg(QStringLiteral("@UserName"))});
                          }
                          // Reached from every branch, also when an update or delete matched no
                          // row. The 0 means that the procedure ran through, not that a row
                          // changed.
                          c.SetReturnValue(0);
                      });
}

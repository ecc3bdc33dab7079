// The billing reports received, for a customer's account (@custID) or by a
// person (@contactID); the other one is null. With neither, nothing. By
// person, then account, then report.
#include "BillingReportRecipientsDatabase.h"
#include "database/engine/ProcToolkit.h"
#include "database/procedures/shell/ShellDatabase.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterBillingReportRecipientsProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewBillingReportsByCustOrContact"), {Int("@custID").Opt(), Int("@contactID").Opt()},
                      [](ProcContext& c) {
                          QString where;
                          QVariantList values;
                          for (const auto& [param, column] : {std::pair{"@custID", "r.CustID"}, std::pair{"@contactID", "r.ContactID"}})
                              if (!c.IsNull(QLatin1String(param))) {
                                  where += QStringLiteral(" and %1 = ?").arg(QLatin1String(column));
                                  values << c.Arg(QLatin1String(param));
                              }
                          if (values.isEmpty())
                              where = QStringLiteral(" and 1 = 0");
                          c.Select(QStringLiteral("select r.BillingReportRecipientID, r.ContactID, %1 as FullName, r.CustID, "
                                                  "cu.AcctName, cu.AcctNo, r.CustReportTypeID, t.Description as ReportDescription "
                                                  "from dbo.BillingReportRecipient r "
                                                  "join dbo.CustContact p on p.contactID = r.ContactID "
                                                  "join dbo.Customer cu on cu.CustID = r.CustID "
                                                  "join dbo.CustReportType t on t.CustReportTypeID = r.CustReportTypeID "
                                                  "where 1 = 1%2 order by 3, r.ContactID, cu.AcctName, r.CustID, t.Description, r.BillingReportRecipientID")
                                       .arg(ShellFullNameSql(QStringLiteral("p")), where),
                                   values, {TextColumn("FullName"), TextColumn("AcctName"), TextColumn("AcctNo"),
                                            TextColumn("ReportDescription")});
                      });
}

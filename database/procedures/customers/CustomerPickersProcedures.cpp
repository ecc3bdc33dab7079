// Writing a customer's SVA status.
#include "CustomerPickersDatabase.h"
#include "database/procedures/customers/CustomerRecordDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterCustomerPickersProcedures()
{
    // A null, 0 or -1 status clears the customer's status (a customer record
    // without a status holds 0). An unknown customer or
    // status is refused rather than silently ignored.
    RegisterProcedure(QStringLiteral("dbo.spSaveCustSVAStatus"),
                      {Int("@custID"), Int("@SVAStatusID")},
                      [](ProcContext& c) {
                          RequireCustomerFormSaveRight(c);
                          const int custID = c.ArgInt(QStringLiteral("@custID"));
                          const QVariant status = c.IsNull(QStringLiteral("@SVAStatusID")) || c.ArgInt(QStringLiteral("@SVAStatusID")) <= 0
                                                      ? QVariant()
                                                      : QVariant(c.ArgInt(QStringLiteral("@SVAStatusID")));
                          if (!status.isNull()
                              && c.Scalar(QStringLiteral("select count(*) from dbo.SVAStatus where id = ?"), {status}).toInt() == 0)
                              c.RaiseError(QStringLiteral("Unknown SVA status %1.").arg(status.toInt()));
                          if (c.Exec(QStringLiteral("update dbo.Customer set SVAStatusID = ? where CustID = ?"), {status, custID}) == 0)
                              c.RaiseError(QStringLiteral("Unknown customer %1.").arg(custID));
                          c.SetReturnValue(0);
                      });
}
